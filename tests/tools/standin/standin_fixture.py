"""A stand-in per test on free loopback ports, and small clients that speak
to it the way the program does."""

import http.client
import json
import socket
import unittest
import urllib.parse

from orvostandin import accounts, wire
from orvostandin.speed import scaled
from orvostandin.standin import StandIn

# How long a reply on the loopback may take: a bound for a hang, not a speed
# (the suite runs these tests at a lower priority beside the Windows
# tests), times the machine's speed factor.
IO_TIMEOUT_S = scaled(15.0)

# Test accounts; the service keeps only their hashes.
USERS = {"tovik": "lumo", "brisk": "brisk"}


def command_body(name, *fields):
    return (name + "\r\n" + "".join(f + "\r\n" for f in fields)).encode("latin-1")


class PushReader:
    """The program's side of the push channel over a raw socket."""

    def __init__(self, port, key, timeout=IO_TIMEOUT_S):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.sock.sendall(("GET /qjsdl/%s HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "User-Agent: BFQJ\r\n\r\n" % key).encode("latin-1"))
        self.buffer = b""
        head = self._read_until(b"\r\n\r\n")
        self.status = int(head.split(b" ", 2)[1])
        self.headers = head

    def _read_until(self, mark):
        while mark not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("connection closed")
            self.buffer += chunk
        head, self.buffer = self.buffer.split(mark, 1)
        return head

    def read_exact(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("connection closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def read_message(self):
        header = self.read_exact(wire.FRAME_HEADER_SIZE)
        length = int.from_bytes(header[1:5], "big")
        return header, self.read_exact(length)

    def at_end(self):
        """True when the service closed the channel (nothing more comes)."""
        if self.buffer:
            return False
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def close(self):
        self.sock.close()


class StandInCase(unittest.TestCase):
    def setUp(self):
        table = accounts.AccountTable()
        for name, password in USERS.items():
            table.add(name, password)
        self.standin = StandIn(table).start()
        self.ports = self.standin.ports()
        self.addCleanup(self.standin.stop)

    # web service, as the program's client speaks it
    def post(self, path, body, headers=None, port=None):
        conn = http.client.HTTPConnection("127.0.0.1", port or self.ports["web_port"],
                                          timeout=IO_TIMEOUT_S)
        try:
            conn.request("POST", path, body=body, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def raw_post(self, target, body, content_type):
        """A POST whose request target goes out byte for byte (it may hold
        spaces, which the HTTP client library refuses)."""
        with socket.create_connection(("127.0.0.1", self.ports["web_port"]),
                                      timeout=IO_TIMEOUT_S) as sock:
            head = ("POST %s HTTP/1.1\r\nHost: x\r\nContent-Type: %s\r\n"
                    "Content-Length: %d\r\nConnection: close\r\n\r\n"
                    % (target, content_type, len(body)))
            sock.sendall(head.encode("latin-1") + body)
            data = b""
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                data += chunk
        head, _, reply = data.partition(b"\r\n\r\n")
        return int(head.split(b" ", 2)[1]), reply

    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["web_port"],
                                          timeout=IO_TIMEOUT_S)
        try:
            conn.request("GET", path)
            resp = conn.getresponse()
            return resp.status, resp.getheader("Content-Type"), resp.read()
        finally:
            conn.close()

    def command(self, name, *fields):
        return self.post(wire.COMMAND_PATH, command_body(name, *fields))

    def login(self, user="tovik", password=None, host="MyComputer"):
        status, reply = self.command("login", user, password or USERS[user], host)
        self.assertEqual(status, 200)
        key = reply.decode("latin-1").split("\r\n")[0]
        self.assertNotIn(key, ("", "false"))
        return key

    def open_push(self, key):
        reader = PushReader(self.ports["push_port"], key)
        self.addCleanup(reader.close)
        return reader

    def logged_in_with_push(self, user="tovik"):
        key = self.login(user)
        reader = self.open_push(key)
        self.assertEqual(reader.status, 200)
        self.assertIsNotNone(self.standin.service.wait_push(user, IO_TIMEOUT_S))
        return key, reader

    # control interface, as a test program speaks it
    def control(self, method, page, body=b"", **params):
        query = urllib.parse.urlencode(params, doseq=True, encoding="latin-1")
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["control_port"],
                                          timeout=IO_TIMEOUT_S + 5)
        try:
            conn.request(method, "/control/%s?%s" % (page, query), body=body)
            resp = conn.getresponse()
            return resp.status, json.loads(resp.read() or b"null")
        finally:
            conn.close()

    def wait_event(self, timeout=IO_TIMEOUT_S, **match):
        event = self.standin.recorder.wait(timeout, **match)
        self.assertIsNotNone(event, "no event %r" % (match,))
        return event
