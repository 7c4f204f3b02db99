"""The rendezvous server: pairing a caller with a callee that holds its push
channel, the answers it sends as datagrams, and what it refuses."""

import socket
import unittest

from orvostandin import wire
from standin_fixture import IO_TIMEOUT_S, StandInCase


class Rendezvous(StandInCase):
    def setUp(self):
        super().setUp()
        self.caller = self._udp()
        self.callee = self._udp()
        self.server = ("127.0.0.1", self.ports["rendezvous_port"])

    def _udp(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind(("127.0.0.1", 0))
        s.settimeout(IO_TIMEOUT_S)
        self.addCleanup(s.close)
        return s

    def port_of(self, s):
        return s.getsockname()[1]

    def test_pairing(self):
        _, reader = self.logged_in_with_push("brisk")
        caller_port, callee_port = self.port_of(self.caller), self.port_of(self.callee)
        self.caller.sendto(b"Dummy", self.server)
        self.caller.sendto(wire.pack_start_request("brisk", "%d|192.168.1.2|" % caller_port),
                           self.server)
        # The callee's program is asked over its push channel.
        _, payload = reader.read_message()
        self.assertEqual(payload, b"=" + b"127.0.0.1\r\n%d" % caller_port)
        self.callee.sendto(b"Dummy", self.server)
        self.callee.sendto(wire.pack_start_response("127.0.0.1", caller_port, "brisk",
                                                    "%d|192.168.1.3|" % callee_port),
                           self.server)
        data, source = self.caller.recvfrom(1024)
        self.assertEqual(source, self.server)
        self.assertEqual(data, b"?success\r\n127.0.0.1\r\n%d" % callee_port)
        # The service now knows where the callee is.
        self.assertEqual(self.command("getClient", "brisk"),
                         (200, b"brisk\r\n127.0.0.1\r\n%d\r\n" % callee_port))
        request = self.wait_event(kind="rendezvous", what="start-request")
        self.assertEqual((request["callee"], request["local_port"], request["local_addresses"]),
                         ("brisk", caller_port, ["192.168.1.2"]))
        self.assertTrue(self.wait_event(kind="rendezvous", what="start-response")["paired"])
        self.assertEqual(len(self.standin.recorder.events(kind="rendezvous", what="opener")), 2)

    def test_relay_announced_in_both_peers_places(self):
        _, reader = self.logged_in_with_push("brisk")
        self.standin.rendezvous.set_relay("brisk", ("127.0.0.1", 7001), ("127.0.0.1", 7002))
        self.caller.sendto(wire.pack_start_request("brisk", "1|"), self.server)
        _, payload = reader.read_message()
        self.assertEqual(payload, b"=127.0.0.1\r\n7002")  # the relay's callee side
        self.callee.sendto(wire.pack_start_response("127.0.0.1", 7002, "brisk", "1|"), self.server)
        data, _ = self.caller.recvfrom(1024)
        self.assertEqual(data, b"?success\r\n127.0.0.1\r\n7001")  # its caller side
        # Without the relay the peers meet directly again.
        self.standin.rendezvous.set_relay("brisk", None, None)
        self.caller.sendto(wire.pack_start_request("brisk", "1|"), self.server)
        _, payload = reader.read_message()
        self.assertEqual(payload, b"=127.0.0.1\r\n%d" % self.port_of(self.caller))

    def test_callee_without_push_channel_fails_at_once(self):
        self.login("brisk")
        for callee in ["brisk", "nobody"]:
            with self.subTest(callee=callee):
                self.caller.sendto(wire.pack_start_request(callee, "1|"), self.server)
                data, source = self.caller.recvfrom(1024)
                self.assertEqual((data, source), (b"?fail", self.server))

    def test_only_the_asked_user_may_answer(self):
        _, reader = self.logged_in_with_push("brisk")
        caller_port = self.port_of(self.caller)
        self.caller.sendto(wire.pack_start_request("brisk", "1|"), self.server)
        reader.read_message()
        for user, address, port in [("tovik", "127.0.0.1", caller_port),
                                    ("brisk", "127.0.0.1", caller_port + 1),
                                    ("brisk", "127.0.0.01", caller_port)]:
            with self.subTest(user=user, address=address, port=port):
                self.callee.sendto(wire.pack_start_response(address, port, user, "2|"),
                                   self.server)
                event = self.wait_event(kind="rendezvous", what="start-response", user=user,
                                        caller="%s:%s" % (address, port))
                self.assertFalse(event["paired"])
        self.assertIsNone(self.standin.service.endpoint("brisk"))
        self.caller.settimeout(0.2)
        with self.assertRaises(socket.timeout):
            self.caller.recvfrom(1024)

    def test_malformed_datagram_is_recorded_and_unanswered(self):
        self.caller.sendto(b"HP2P_C2S_START_REQ\r\nbrisk", self.server)
        event = self.wait_event(kind="rendezvous", what="malformed")
        self.assertEqual(event["data"], b"HP2P_C2S_START_REQ\r\nbrisk")

    def test_control_sends_datagrams_from_the_rendezvous_port(self):
        to = "127.0.0.1:%d" % self.port_of(self.caller)
        for params, body, expected in [({"type": 63}, b"success\r\n10.0.0.1\r\n7", b"?success\r\n10.0.0.1\r\n7"),
                                       ({"type": 64}, b"10.0.0.1\r\n7", b"@10.0.0.1\r\n7"),
                                       ({}, b"\x3dany bytes", b"=any bytes")]:
            with self.subTest(params=params):
                status, _ = self.control("POST", "datagram", body, to=to, **params)
                self.assertEqual(status, 200)
                self.assertEqual(self.caller.recvfrom(1024), (expected, self.server))
        self.assertEqual(self.control("POST", "datagram", b"x", to="nowhere")[0], 400)


if __name__ == "__main__":
    unittest.main()
