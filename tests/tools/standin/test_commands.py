"""The command page over HTTP: every command's reply, the session rules,
the record, scripted replies, the accounts file, the accounts kept from one
stand-in to the next, and the login state that the run command asks for."""

import http.client
import os
import tempfile
import threading
import unittest

from orvostandin import accounts
from orvostandin.standin import StandIn
from standin_fixture import IO_TIMEOUT_S, StandInCase, command_body


class Login(StandInCase):
    def test_login_replies_a_fresh_key_as_first_line(self):
        status, reply = self.command("login", "tovik", "lumo", "MyComputer")
        self.assertEqual(status, 200)
        self.assertRegex(reply, rb"\A[0-9a-f]{32}\r\n\Z")
        other = self.login()
        self.assertNotEqual(other.encode() + b"\r\n", reply)

    def test_wrong_credentials_reply_false(self):
        for user, password in [("tovik", "LUMO"), ("Tovik", "lumo"),
                               ("nobody", "lumo"), ("tovik", "")]:
            with self.subTest(user=user, password=password):
                self.assertEqual(self.command("login", user, password, "PC"),
                                 (200, b"false\r\n"))
        self.assertEqual(self.standin.service.sessions(), [])

    def test_record_holds_the_body_without_the_password(self):
        self.login(host="Desk 1")
        event = self.wait_event(kind="command", name="login")
        self.assertEqual(event["body"], "login\r\ntovik\r\n***\r\nDesk 1\r\n")
        self.assertEqual(event["fields"], ["tovik", "***", "Desk 1"])
        self.assertTrue(event["exact"])
        self.assertIsNone(event["content_type"])
        for e in self.standin.recorder.events():
            self.assertNotIn("lumo", repr(e))

    def test_headers_are_recorded(self):
        self.post("/Glintmarch/QJFunc", command_body("getClient", "x"),
                  {"Content-Type": "text/plain", "User-Agent": "Glintmarch"})
        event = self.wait_event(kind="command")
        self.assertEqual((event["content_type"], event["agent"]), ("text/plain", "Glintmarch"))


class SessionCommands(StandInCase):
    def test_inform_local_web_port_and_logout(self):
        key = self.login()
        self.assertEqual(self.command("informLocalWebPort", "tovik", key, "90"),
                         (200, b"true\r\n"))
        self.assertEqual(self.standin.service.sessions()[0]["local_web_port"], 90)
        self.assertEqual(self.command("logout", "tovik", key), (200, b"true\r\n"))
        self.assertEqual(self.standin.service.sessions(), [])
        self.assertEqual(self.command("informLocalWebPort", "tovik", key, "90"),
                         (200, b"false\r\n"))
        self.assertEqual(self.command("logout", "tovik", key), (200, b"false\r\n"))

    def test_a_key_is_good_only_for_its_user_and_latest_login(self):
        key = self.login()
        self.login("brisk")
        self.assertEqual(self.command("informLocalWebPort", "brisk", key, "90"),
                         (200, b"false\r\n"))
        newer = self.login()
        self.assertEqual(self.command("informLocalWebPort", "tovik", key, "90"),
                         (200, b"false\r\n"))
        self.assertEqual(self.command("informLocalWebPort", "tovik", newer, "91"),
                         (200, b"true\r\n"))

    def test_sync_folder(self):
        key = self.login()
        listing = "/a.txt|3|1700000000\r\n/pics|0|0\r\n/pics/b.jpg|10|1700000001\r\n"
        self.assertEqual(self.command("syncFolder", "tovik", key, listing),
                         (200, b"success\r\n"))
        self.assertEqual(self.standin.service.sessions()[0]["listing"],
                         [("/a.txt", 3, 1700000000), ("/pics", 0, 0),
                          ("/pics/b.jpg", 10, 1700000001)])
        # An empty hosted folder: the body ends with two line ends in a row.
        status, reply = self.post("/Glintmarch/QJFunc",
                                  ("syncFolder\r\ntovik\r\n%s\r\n\r\n" % key).encode())
        self.assertEqual((status, reply), (200, b"success\r\n"))
        self.assertEqual(self.standin.service.sessions()[0]["listing"], [])
        self.assertEqual(self.command("syncFolder", "tovik", "bad", ""),
                         (200, b"fail\r\n"))

    def test_get_client(self):
        self.assertEqual(self.command("getClient", "brisk"), (200, b"\r\n"))
        self.standin.service.set_endpoint("brisk", "10.0.0.7", 5123)
        self.assertEqual(self.command("getClient", "brisk"),
                         (200, b"brisk\r\n10.0.0.7\r\n5123\r\n"))
        self.assertEqual(self.command("getClient", "Brisk"), (200, b"\r\n"))

    def test_authenticate(self):
        for user, password, reply in [("tovik", "lumo", b"true\r\n"),
                                      ("tovik", "lumo ", b"false\r\n"),
                                      ("ghost", "x", b"false\r\n")]:
            with self.subTest(user=user, password=password):
                self.assertEqual(self.command("authenticate", user, password),
                                 (200, reply))

    def test_signup_adds_an_account_once(self):
        self.assertEqual(self.command("signup", "newbie", "pw1", "n@example.org"),
                         (200, b"ok\r\n"))
        self.assertEqual(self.command("signup", "newbie", "pw2", "n@example.org"),
                         (200, b"fail\r\n"))
        self.assertEqual(self.command("authenticate", "newbie", "pw1"), (200, b"true\r\n"))
        for user, password in [("", "pw"), ("x", ""), ("a:b", "pw")]:
            with self.subTest(user=user):
                self.assertEqual(self.command("signup", user, password, "e"),
                                 (200, b"fail\r\n"))


class LoginState(StandInCase):
    def state(self, user):
        status, answer = self.control("GET", "login-state", user=user)
        self.assertEqual(status, 200)
        return answer["state"], answer["known"]

    def test_waiting_refused_and_in(self):
        self.assertEqual(self.state("tovik"), ("waiting", True))
        self.assertEqual(self.state("ghost"), ("waiting", False))
        self.command("login", "ghost", "pw", "PC")
        self.command("login", "tovik", "wrong", "PC")
        self.assertEqual(self.state("ghost"), ("refused", False))
        self.assertEqual(self.state("tovik"), ("refused", True))
        # Logged in, but no push channel yet: not in.
        key = self.login("tovik")
        self.assertEqual(self.state("tovik"), ("waiting", True))
        reader = self.open_push(key)
        self.assertIsNotNone(self.standin.service.wait_push("tovik", IO_TIMEOUT_S))
        self.assertEqual(self.state("tovik"), ("in", True))
        reader.close()
        self.command("logout", "tovik", key)
        self.assertEqual(self.state("tovik"), ("waiting", True))


class KeptAccounts(unittest.TestCase):
    def test_signed_up_accounts_outlive_the_stand_in(self):
        def signup(standin, name, password):
            conn = http.client.HTTPConnection("127.0.0.1", standin.ports()["web_port"], timeout=IO_TIMEOUT_S)
            try:
                conn.request("POST", "/Glintmarch/QJFunc", command_body("signup", name, password, "e"))
                return conn.getresponse().read()
            finally:
                conn.close()

        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "kept.txt")
            table = accounts.AccountTable()
            table.keep_in(path)     # no file yet: nothing to load
            with StandIn(table) as first:
                self.assertEqual(signup(first, "wren", "pw1"), b"ok\r\n")
                self.assertEqual(signup(first, "wren", "pw2"), b"fail\r\n")
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
            with open(path) as f:
                text = f.read()
            self.assertNotIn("pw1", text)
            self.assertEqual(len(text.splitlines()), 1)
            # A later stand-in of the same folder knows the account, and
            # keeps the next one beside it.
            again = accounts.AccountTable()
            again.keep_in(path)
            self.assertTrue(again.check("wren", "pw1"))
            with StandIn(again) as second:
                self.assertEqual(signup(second, "wren", "pw3"), b"fail\r\n")
                self.assertEqual(signup(second, "finch", "pw4"), b"ok\r\n")
            third = accounts.AccountTable()
            third.keep_in(path)
            self.assertEqual(third.names(), ["finch", "wren"])

    def test_an_account_not_signed_up_is_not_kept(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "kept.txt")
            table = accounts.AccountTable()
            table.keep_in(path)
            table.add_hashed("tovik", accounts.hash_password("lumo"))
            self.assertFalse(os.path.exists(path))


class MalformedAndScripted(StandInCase):
    def test_malformed_body_is_refused_and_recorded(self):
        status, _ = self.post("/Glintmarch/QJFunc", b"login\r\ntovik\r\nlumo\r\nPC")
        self.assertEqual(status, 400)
        event = self.wait_event(kind="command")
        self.assertEqual((event["name"], event["exact"]), ("login", False))
        self.assertNotIn("lumo", repr(event))
        self.assertEqual(self.standin.service.sessions(), [])

    def test_unknown_pages_and_methods(self):
        self.assertEqual(self.post("/Glintmarch/qjfunc", b"x")[0], 404)
        self.assertEqual(self.get("/Glintmarch/QJFunc")[0], 404)
        self.assertEqual(self.wait_event(kind="http", method="POST")["path"],
                         "/Glintmarch/qjfunc")

    def test_scripted_replies_replace_the_next_answers(self):
        long_reply = b"k" * 5000 + b"\r\n"
        status, _ = self.control("POST", "reply", b"<html>Not Found</html>",
                                 command="login", status=404)
        self.assertEqual(status, 200)
        self.control("POST", "reply", long_reply, command="login", times=2)
        self.assertEqual(self.command("login", "tovik", "lumo", "PC"),
                         (404, b"<html>Not Found</html>"))
        self.assertEqual(self.command("login", "tovik", "lumo", "PC"), (200, long_reply))
        self.assertEqual(self.command("login", "tovik", "lumo", "PC"), (200, long_reply))
        self.assertEqual(self.standin.service.sessions(), [])
        self.login()     # back to the service's own answer
        self.assertEqual(self.control("POST", "reply", b"", command="nope")[0], 400)

    def test_a_held_reply_waits_for_the_release(self):
        """A reply scripted with hold: the command page answers it only at
        the release; the next request of the command is answered at once."""
        self.control("POST", "reply", b"success\r\n", command="syncFolder", hold="1")
        got = []
        post = threading.Thread(target=lambda: got.append(
            self.command("syncFolder", "tovik", "key", "/a.txt|1|2\r\n")))
        post.start()
        try:
            self.assertEqual(self.wait_event(kind="command-held")["name"], "syncFolder")
            self.assertEqual(got, [])
            self.assertEqual(self.command("login", "tovik", "lumo", "PC")[0], 200)
            self.assertEqual(got, [])
        finally:
            self.control("POST", "command-release")
            post.join(IO_TIMEOUT_S)
        self.assertEqual(got, [(200, b"success\r\n")])
        self.assertTrue(self.wait_event(kind="command-resumed")["released"])


class AccountsFile(unittest.TestCase):
    def test_file_holds_hashes_and_loads(self):
        line = accounts.account_line("tovik", "lumo")
        self.assertNotIn("lumo", line.split(":", 1)[1])
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "accounts.txt")
            with open(path, "w") as f:
                f.write("# test accounts\n\n" + line + "\n")
            table = accounts.AccountTable()
            table.load_file(path)
        self.assertTrue(table.check("tovik", "lumo"))
        self.assertFalse(table.check("tovik", "lumo2"))
        self.assertEqual(table.names(), ["tovik"])

    def test_bad_lines_are_refused(self):
        for text in ["tovik\n", "tovik:plain\n", ":pbkdf2_sha256$1$00$00\n"]:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "a.txt")
                with open(path, "w") as f:
                    f.write(text)
                with self.assertRaises(accounts.AccountError):
                    accounts.AccountTable().load_file(path)

    def test_damaged_hash_never_matches(self):
        self.assertFalse(accounts.check_password("pbkdf2_sha256$x$zz$00", "a"))
        self.assertFalse(accounts.check_password("md5$1$00$00", "a"))


if __name__ == "__main__":
    unittest.main()
