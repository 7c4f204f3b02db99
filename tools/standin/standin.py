#!/usr/bin/env python3
"""Starts the local stand-in of the maker's servers. See README.md."""

import argparse
import getpass
import json
import os
import signal
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvostandin import accounts as acc          # noqa: E402
from orvostandin import standin as si            # noqa: E402


def parse_args(argv):
    p = argparse.ArgumentParser(description="Local stand-in of the service: "
                                "command page, push channel, upload and "
                                "download pages, rendezvous server.")
    p.add_argument("--bind", default=si.LOOPBACK,
                   help="address to listen on (default 127.0.0.1)")
    p.add_argument("--web-port", type=int, default=None,
                   help="web host port (default 80 as root, else 8080; 0 = any free)")
    p.add_argument("--push-port", type=int, default=None,
                   help="conference host port (default: the web host's listener)")
    p.add_argument("--rendezvous-port", type=int, default=si.RENDEZVOUS_PORT,
                   help="rendezvous server UDP port (default 4445; 0 = any free)")
    p.add_argument("--control-port", type=int, default=si.CONTROL_PORT,
                   help="control interface port (default 4446; 0 = any free)")
    p.add_argument("--accounts", action="append", default=[],
                   help="accounts file (name:hash lines); may be repeated")
    p.add_argument("--keep-accounts", metavar="FILE",
                   help="accounts file that keeps the accounts signed up in "
                   "this stand-in (loaded when it exists, new accounts "
                   "appended), so that a later stand-in knows them")
    p.add_argument("--user", action="append", default=[],
                   help="NAME:PASSWORD account for this run; may be repeated")
    p.add_argument("--ready-file",
                   help="write the bound ports to this file as JSON once listening")
    p.add_argument("--record-file",
                   help="write what the program sent (the record) here, one "
                        "event a line, when the stand-in stops")
    p.add_argument("--make-account", metavar="NAME",
                   help="print an accounts-file line for NAME (password read "
                   "from standard input) and exit")
    p.add_argument("--verbose", action="store_true", help="log every request")
    p.add_argument("command", nargs=argparse.REMAINDER,
                   help="after --: a program to run against the stand-in, with "
                   "its ports in ORVO_STANDIN_* variables; the stand-in stops "
                   "when it ends and exits with its exit code")
    args = p.parse_args(argv)
    if args.command and args.command[0] == "--":
        args.command = args.command[1:]
    return args


def make_account(name):
    password = (getpass.getpass("Password: ") if sys.stdin.isatty()
                else sys.stdin.readline().rstrip("\r\n"))
    print(acc.account_line(name, password))


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if args.make_account:
        make_account(args.make_account)
        return 0
    table = acc.AccountTable()
    try:
        for path in args.accounts:
            table.load_file(path)
    except (OSError, acc.AccountError) as e:
        print("standin: cannot read the accounts: %s" % e, file=sys.stderr)
        return 2
    for entry in args.user:
        name, sep, password = entry.partition(":")
        if not sep or not table.add(name, password):
            print("standin: bad --user %r" % name, file=sys.stderr)
            return 2
    # Only what is signed up from here on is kept: the accounts of the
    # options above come back with them.
    if args.keep_accounts:
        try:
            table.keep_in(args.keep_accounts)
        except (OSError, acc.AccountError) as e:
            print("standin: cannot read the kept accounts: %s" % e, file=sys.stderr)
            return 2
    web_port = si.default_service_port() if args.web_port is None else args.web_port
    standin = si.StandIn(table, args.bind, web_port, args.push_port,
                         args.rendezvous_port, args.control_port, args.verbose)
    stop = threading.Event()
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    standin.start()
    ports = standin.ports()
    if args.ready_file:
        tmp = args.ready_file + ".tmp"
        with open(tmp, "w") as f:
            json.dump(ports, f)
        os.replace(tmp, args.ready_file)
    print("standin ready bind=%(bind)s web=%(web_port)d push=%(push_port)d "
          "rendezvous=%(rendezvous_port)d control=%(control_port)d" % ports,
          flush=True)
    code = 0
    if args.command:
        code = run_command(args.command, ports, stop)
    else:
        while not stop.wait(0.5):
            pass
    standin.stop()
    if args.record_file:
        write_record(standin.recorder.events(), args.record_file)
    if code != 0:
        show_record(standin.recorder.events())
    print("standin stopped", flush=True)
    return code


def record_line(event):
    return json.dumps(event, default=repr)[:400]


def write_record(events, path):
    with open(path, "w") as f:
        for event in events:
            f.write(record_line(event) + "\n")


# A program that failed: the last of what it sent, for the test's output.
RECORD_SHOWN = 40


def show_record(events):
    print("standin: the program failed; the last %d of %d recorded events:"
          % (min(RECORD_SHOWN, len(events)), len(events)), file=sys.stderr)
    for event in events[-RECORD_SHOWN:]:
        print("  " + record_line(event), file=sys.stderr)
    sys.stderr.flush()


def command_environment(ports):
    env = dict(os.environ)
    env.update({"ORVO_STANDIN_HOST": ports["bind"],
                "ORVO_STANDIN_WEB_PORT": str(ports["web_port"]),
                "ORVO_STANDIN_PUSH_PORT": str(ports["push_port"]),
                "ORVO_STANDIN_RENDEZVOUS_PORT": str(ports["rendezvous_port"]),
                "ORVO_STANDIN_CONTROL_PORT": str(ports["control_port"])})
    # The program must reach the stand-in directly, never through a proxy.
    for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                 "all_proxy", "ALL_PROXY"):
        env.pop(name, None)
    env["no_proxy"] = env["NO_PROXY"] = "127.0.0.1,localhost"
    return env


def run_command(command, ports, stop):
    try:
        child = subprocess.Popen(command, env=command_environment(ports))
    except OSError as e:
        print("standin: cannot run %s: %s" % (command[0], e), file=sys.stderr)
        return 127
    while True:
        try:
            return child.wait(0.2)
        except subprocess.TimeoutExpired:
            if stop.is_set():
                child.terminate()
                return child.wait()


if __name__ == "__main__":
    sys.exit(main())
