"""The stand-in as the run command and test wrappers start it: a process on
free ports that reports them, answers on its control interface and stops
cleanly on a signal; the accounts signed up in one such process known to the
next of the same folder; the run command's look at a program's login."""

import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from orvostandin.speed import scaled

STANDIN = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       "..", "..", "..", "tools", "standin", "standin.py")
LOGIN_STATE = os.path.join(os.path.dirname(STANDIN), "login_state.py")
# How long the stand-in may take to start, to stop or to run a command of
# its own (an account line, a program against itself): a bound for a hang,
# not a speed. Its start costs a third of a second of a processor; the
# whole suite runs this at a lower priority beside the Windows tests, where
# a start has been seen to take over 10 s. Times the machine's speed factor.
PROCESS_TIMEOUT_S = scaled(120)
# How long a reply on the loopback may take (a bound for a hang).
IO_TIMEOUT_S = scaled(15)


class Process(unittest.TestCase):
    def start(self, *args):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.ready = os.path.join(self.dir, "ready.json")
        self.proc = subprocess.Popen(
            [sys.executable, STANDIN, "--web-port", "0", "--rendezvous-port", "0",
             "--control-port", "0", "--ready-file", self.ready] + list(args),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self._end)
        began = time.monotonic()
        while not os.path.exists(self.ready):
            self.assertIsNone(self.proc.poll(), self.proc.stderr.read() if self.proc.poll() is not None else "")
            self.assertLess(time.monotonic() - began, PROCESS_TIMEOUT_S,
                            "stand-in wrote no ready file in %d s" % PROCESS_TIMEOUT_S)
            time.sleep(0.02)
        with open(self.ready) as f:
            return json.load(f)

    def _end(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(PROCESS_TIMEOUT_S)
        self.proc.stdout.close()
        self.proc.stderr.close()

    def request(self, port, method, path, body=b""):
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=IO_TIMEOUT_S)
        try:
            conn.request(method, path, body=body)
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def test_start_login_control_and_stop(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            self.addCleanup(os.unlink, f.name)  # first: a failed run below leaves it too
            f.write(subprocess.run([sys.executable, STANDIN, "--make-account", "brisk"],
                                   input=b"brisk\n", capture_output=True,
                                   check=True, timeout=PROCESS_TIMEOUT_S).stdout.decode())
        ports = self.start("--accounts", f.name, "--user", "tovik:lumo")
        self.assertEqual(ports["bind"], "127.0.0.1")
        self.assertEqual(ports["web_port"], ports["push_port"])
        for user, password in [("tovik", "lumo"), ("brisk", "brisk")]:
            status, reply = self.request(ports["web_port"], "POST", "/Glintmarch/QJFunc",
                                         ("login\r\n%s\r\n%s\r\nPC\r\n" % (user, password)).encode())
            self.assertEqual(status, 200)
            self.assertRegex(reply, rb"\A[0-9a-f]{32}\r\n\Z")
        status, body = self.request(ports["control_port"], "GET", "/control/sessions")
        self.assertEqual(sorted(s["user"] for s in json.loads(body)["sessions"]),
                         ["brisk", "tovik"])
        status, body = self.request(ports["control_port"], "GET",
                                    "/control/wait?kind=command&name=login&user=brisk")
        self.assertEqual((status, json.loads(body)["reply"][-2:]), (200, "\r\n"))
        status, _ = self.request(ports["control_port"], "GET",
                                 "/control/wait?kind=command&name=logout&timeout=0.1")
        self.assertEqual(status, 408)
        self.assertEqual(self.request(ports["control_port"], "GET", "/control/nothing")[0], 404)
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.proc.wait(PROCESS_TIMEOUT_S), 0)
        out = self.proc.stdout.read().decode()
        self.assertIn("standin ready bind=127.0.0.1 web=%d" % ports["web_port"], out)
        self.assertNotIn("lumo", out)

    def test_runs_a_program_against_itself(self):
        child = ("import http.client, os, sys\n"
                 "assert 'http_proxy' not in os.environ\n"
                 "c = http.client.HTTPConnection(os.environ['ORVO_STANDIN_HOST'],"
                 " int(os.environ['ORVO_STANDIN_WEB_PORT']), timeout=%d)\n"
                 "c.request('POST', '/Glintmarch/QJFunc', 'authenticate\\r\\ntovik\\r\\nlumo\\r\\n')\n"
                 "sys.exit(7 if c.getresponse().read() == b'true\\r\\n' else 1)\n") % IO_TIMEOUT_S
        env = dict(os.environ, http_proxy="http://127.0.0.1:9")
        proc = subprocess.run([sys.executable, STANDIN, "--user", "tovik:lumo",
                               "--web-port", "0", "--rendezvous-port", "0",
                               "--control-port", "0", "--", sys.executable, "-c", child],
                              capture_output=True, timeout=PROCESS_TIMEOUT_S, env=env)
        self.assertEqual(proc.returncode, 7, proc.stderr.decode())
        self.assertTrue(proc.stdout.decode().endswith("standin stopped\n"))

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.proc.wait(PROCESS_TIMEOUT_S), 0)
        self.proc.stdout.close()
        self.proc.stderr.close()

    def login_state(self, port, settings_text):
        settings = os.path.join(self.dir, "hostcfg.txt")
        with open(settings, "wb") as f:
            f.write(settings_text)
        proc = subprocess.run([sys.executable, LOGIN_STATE, str(port), settings],
                              capture_output=True, timeout=PROCESS_TIMEOUT_S)
        return proc.returncode, proc.stdout.decode("latin-1")

    def test_kept_accounts_and_the_login_state_of_a_settings_file(self):
        kept = os.path.join(tempfile.mkdtemp(), "accounts.txt")
        self.addCleanup(shutil.rmtree, os.path.dirname(kept), True)
        ports = self.start("--user", "tovik:lumo", "--keep-accounts", kept)
        control = ports["control_port"]
        signup = b"signup\r\nwren\r\npw1\r\nw@example.org\r\n"
        self.assertEqual(self.request(ports["web_port"], "POST", "/Glintmarch/QJFunc", signup),
                         (200, b"ok\r\n"))
        # The settings file's account as the program reads it: the last
        # "username=" line, trimmed; CR LF line ends.
        self.assertEqual(self.login_state(control, b"username=brisk\r\nusername= wren \r\n"),
                         (0, "waiting known wren\n"))
        self.request(ports["web_port"], "POST", "/Glintmarch/QJFunc",
                     b"login\r\nghost\r\npw\r\nPC\r\n")
        self.assertEqual(self.login_state(control, b"username=ghost\r\n"), (0, "refused unknown ghost\n"))
        self.assertEqual(self.login_state(control, b"password=x\r\n"), (0, "none unknown \n"))
        self.stop()
        with open(kept) as f:
            self.assertEqual([line.split(":")[0] for line in f], ["wren"])

        # The next stand-in of the folder knows the account signed up before.
        ports = self.start("--user", "tovik:lumo", "--keep-accounts", kept)
        status, reply = self.request(ports["web_port"], "POST", "/Glintmarch/QJFunc",
                                     b"login\r\nwren\r\npw1\r\nPC\r\n")
        self.assertRegex(reply, rb"\A[0-9a-f]{32}\r\n\Z")
        self.assertEqual(self.login_state(ports["control_port"], b"username=wren\r\n"),
                         (0, "waiting known wren\n"))
        self.stop()
        self.assertEqual(self.login_state(ports["control_port"], b"username=wren\r\n")[0], 1)

    def test_bad_user_option_fails(self):
        proc = subprocess.run([sys.executable, STANDIN, "--user", "nopassword",
                               "--web-port", "0", "--rendezvous-port", "0",
                               "--control-port", "0"], capture_output=True,
                              timeout=PROCESS_TIMEOUT_S)
        self.assertEqual(proc.returncode, 2)


if __name__ == "__main__":
    unittest.main()
