"""The stand-in's user table. The service must check passwords (login,
authenticate) but never needs to read them back, so only a salted PBKDF2
hash of each is kept, in memory and in the accounts file.

Accounts file: one account per line, "name:pbkdf2_sha256$iterations$salt$hash"
(salt and hash in hex); empty lines and lines beginning with "#" are skipped.

A table may keep the accounts made in it (sign-up) in such a file: each new
account is appended as it is made, and a later stand-in that loads the file
knows them again.
"""

import hashlib
import hmac
import os
import sys
import threading

SCHEME = "pbkdf2_sha256"
# A development tool checks a handful of logins per test: a modest count
# keeps start-up and test runs fast while still not storing the password.
DEFAULT_ITERATIONS = 20000
TEXT = "latin-1"


class AccountError(ValueError):
    pass


def hash_password(password, iterations=DEFAULT_ITERATIONS, salt=None):
    salt = os.urandom(16) if salt is None else salt
    digest = hashlib.pbkdf2_hmac("sha256", password.encode(TEXT), salt,
                                 iterations)
    return "%s$%d$%s$%s" % (SCHEME, iterations, salt.hex(), digest.hex())


def check_password(stored, password):
    try:
        scheme, iterations, salt, digest = stored.split("$")
        if scheme != SCHEME:
            return False
        candidate = hashlib.pbkdf2_hmac("sha256", password.encode(TEXT),
                                        bytes.fromhex(salt), int(iterations))
    except ValueError:
        return False
    return hmac.compare_digest(candidate.hex(), digest)


def account_line(name, password):
    """The accounts-file line for a new account."""
    valid_name(name)
    return "%s:%s" % (name, hash_password(password))


def valid_name(name):
    # Names travel as one line of a command body and as the key of the
    # accounts file.
    if not name or any(c in name for c in "\r\n:"):
        raise AccountError("invalid user name %r" % name)


class Account:
    def __init__(self, name, password_hash, email=""):
        self.name = name
        self.password_hash = password_hash
        self.email = email


class AccountTable:
    """User names are compared exactly (case-sensitive)."""

    def __init__(self):
        self._lock = threading.Lock()   # guards _accounts, _keep_path and the file
        self._accounts = {}
        self._keep_path = None

    def __contains__(self, name):
        with self._lock:
            return name in self._accounts

    def names(self):
        with self._lock:
            return sorted(self._accounts)

    def add(self, name, password, email=""):
        """Adds an account; False when the name is taken or invalid."""
        try:
            valid_name(name)
        except AccountError:
            return False
        if password == "":
            return False
        password_hash = hash_password(password)
        with self._lock:
            if name in self._accounts:
                return False
            self._accounts[name] = Account(name, password_hash, email)
            if self._keep_path is not None:
                try:
                    _append_line(self._keep_path, "%s:%s" % (name, password_hash))
                except OSError as e:
                    # The account works for this run all the same.
                    print("standin: cannot keep the account %r in %s: %s"
                          % (name, self._keep_path, e), file=sys.stderr)
            return True

    def keep_in(self, path):
        """Loads the accounts kept in `path` (when it exists) and keeps every
        account added from now on there too."""
        if os.path.exists(path):
            self.load_file(path)
        with self._lock:
            self._keep_path = path

    def add_hashed(self, name, password_hash):
        valid_name(name)
        if not password_hash.startswith(SCHEME + "$"):
            raise AccountError("account %r: unknown password scheme" % name)
        with self._lock:
            self._accounts[name] = Account(name, password_hash)

    def check(self, name, password):
        with self._lock:
            account = self._accounts.get(name)
        return account is not None and check_password(account.password_hash,
                                                       password)

    def load_file(self, path):
        with open(path, "r", encoding=TEXT) as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\r\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                name, sep, stored = line.partition(":")
                if not sep:
                    raise AccountError("%s:%d: expected name:hash"
                                       % (path, number))
                self.add_hashed(name, stored)


def _append_line(path, line):
    """Appends one line and pushes it to the disk; the file is the user's
    alone (it holds password hashes)."""
    fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o600)
    try:
        os.write(fd, (line + "\n").encode(TEXT))
        os.fsync(fd)
    finally:
        os.close(fd)
