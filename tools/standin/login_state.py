#!/usr/bin/env python3
"""Where a program's login stands, for tools/run.sh: the account its
settings file names now (the user may change it with Sign Up, Login As
Another User or the login prompt, and the file keeps it between runs) and
what the stand-in says of that account.

    login_state.py CONTROL_PORT SETTINGS_FILE

prints one line "STATE KNOWN NAME": STATE is "in" (logged in, push channel
held), "refused" (the last login as NAME was refused), "waiting" (not yet)
or "none" (the file names no account: the program asks to sign up); KNOWN
is "known" or "unknown" (whether the stand-in has the account). Exit
status 1 when the stand-in does not answer."""

import json
import sys
import urllib.parse
import urllib.request

TEXT = "latin-1"


def settings_user(path):
    """The user name of a settings file as the program reads it: the last
    "username=" line, its value trimmed; "" without one (or without the
    file)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return ""
    name = ""
    for line in data.decode(TEXT).split("\n"):
        key, sep, value = line.partition("=")
        if sep and key == "username":
            name = value.strip(" \t\r\n")
    return name


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    port, settings = argv[1], argv[2]
    name = settings_user(settings)
    if not name:
        print("none unknown ")
        return 0
    url = "http://127.0.0.1:%s/control/login-state?user=%s" % (
        port, urllib.parse.quote(name, safe="", encoding=TEXT))
    # The stand-in is on this machine: never through a proxy.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        with opener.open(url, timeout=10) as answer:
            state = json.load(answer)
    except (OSError, ValueError):
        return 1
    print("%s %s %s" % (state["state"], "known" if state["known"] else "unknown", name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
