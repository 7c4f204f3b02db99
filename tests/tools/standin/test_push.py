"""The push channel: who may hold it, the frames written into it, the ways a
test can break it, and what the record shows."""

import time
import unittest

from orvostandin import wire
from standin_fixture import IO_TIMEOUT_S, PushReader, StandInCase


class Holding(StandInCase):
    def test_key_of_a_session_opens_a_held_channel(self):
        key, reader = self.logged_in_with_push()
        self.assertIn(b"Connection: close", reader.headers)
        self.assertNotIn(b"Content-Length", reader.headers)
        event = self.wait_event(kind="push-open")
        self.assertEqual((event["user"], event["agent"]), ("tovik", "BFQJ"))
        self.assertTrue(self.standin.service.sessions()[0]["push_open"])

    def test_unknown_key_is_refused(self):
        self.login()
        for key in ["0" * 32, "false", ""]:
            with self.subTest(key=key):
                reader = PushReader(self.ports["push_port"], key)
                self.assertEqual(reader.status, 404)
                reader.close()

    def test_program_closing_is_recorded(self):
        _, reader = self.logged_in_with_push()
        reader.close()
        event = self.wait_event(kind="push-close")
        self.assertEqual(event["reason"], "closed by the program")

    def test_logout_and_new_login_end_the_channel(self):
        key, reader = self.logged_in_with_push()
        self.command("logout", "tovik", key)
        self.assertTrue(reader.at_end())
        self.assertEqual(self.wait_event(kind="push-close")["reason"], "logout")
        _, reader = self.logged_in_with_push()
        self.login()
        self.assertTrue(reader.at_end())

    def test_reconnect_replaces_the_old_channel(self):
        key, first = self.logged_in_with_push()
        second = self.open_push(key)
        self.assertEqual(second.status, 200)
        self.assertTrue(first.at_end())
        self.assertTrue(self.standin.service.push_message("tovik", 1, b"brisk"))
        self.assertEqual(second.read_message()[1], b"\x01brisk")

    def test_stopping_the_stand_in_ends_held_channels(self):
        _, reader = self.logged_in_with_push()
        self.standin.stop()
        self.assertTrue(reader.at_end())
        self.assertEqual(self.wait_event(kind="push-close")["reason"], "stand-in stopping")
        self.standin.stop()     # a second stop (the test's clean-up) is harmless

    def test_separate_conference_port(self):
        self.standin.stop()
        from orvostandin.standin import StandIn
        self.standin = StandIn(self.standin.accounts, push_port=0).start()
        self.ports = self.standin.ports()
        self.assertNotEqual(self.ports["web_port"], self.ports["push_port"])
        key = self.login()
        self.assertEqual(self.open_push(key).status, 200)


class Frames(StandInCase):
    def test_server_messages_arrive_framed(self):
        _, reader = self.logged_in_with_push()
        for msg_type, body in [(1, b"brisk"), (3, b"x\r\n10.0.0.1\r\n4000"),
                               (61, b"127.0.0.1\r\n5000"), (63, b"fail"),
                               (64, b"10.0.0.2\r\n6000"), (4, b"sub\r\n/dl")]:
            with self.subTest(type=msg_type):
                status, _ = self.control("POST", "push", body, user="tovik", type=msg_type)
                self.assertEqual(status, 200)
                header, payload = reader.read_message()
                self.assertEqual(header, b"\x00" + len(body + b"x").to_bytes(4, "big"))
                self.assertEqual(payload, bytes([msg_type]) + body)

    def test_raw_bytes_in_pieces(self):
        _, reader = self.logged_in_with_push()
        frame = wire.pack_frame(b"\x02" + wire.join_lines("9", "/a.txt"))
        before = time.monotonic()
        status, _ = self.control("POST", "push-raw", frame, user="tovik",
                                 split="1,5,6", delay_ms=50)
        self.assertEqual(status, 200)
        self.assertEqual(reader.read_message()[1], b"\x029\r\n/a.txt")
        self.assertGreaterEqual(time.monotonic() - before, 0.12)

    def test_oversize_and_zero_frames_are_sent_as_asked(self):
        _, reader = self.logged_in_with_push()
        big = wire.pack_frame(b"\x01" + b"n" * 9000)
        self.control("POST", "push-raw", big + wire.pack_frame(b""), user="tovik")
        self.assertEqual(len(reader.read_message()[1]), 9001)
        self.assertEqual(reader.read_message(), (b"\x00\x00\x00\x00\x00", b""))

    def test_close_after_writing(self):
        _, reader = self.logged_in_with_push()
        self.control("POST", "push-raw", b"\x00\x00\x00", user="tovik", close=1)
        self.assertEqual(reader.read_exact(3), b"\x00\x00\x00")
        self.assertTrue(reader.at_end())
        self.assertEqual(self.wait_event(kind="push-close")["reason"], "closed on request")

    def test_no_channel_is_409(self):
        self.login()
        status, _ = self.control("POST", "push", b"x", user="tovik", type=1, timeout=0.2)
        self.assertEqual(status, 409)
        self.assertEqual(self.control("POST", "close-push", user="tovik")[0], 409)

    def test_push_waits_for_a_channel_opened_later(self):
        key = self.login()
        import threading
        from unittest import mock
        service = self.standin.service
        # The channel opens once the push is waiting for one.
        waiting = threading.Event()
        real_wait = service.wait_push

        def wait_push(user, timeout):
            waiting.set()
            return real_wait(user, timeout)
        result = {}
        with mock.patch.object(service, "wait_push", side_effect=wait_push):
            t = threading.Thread(target=lambda: result.update(
                r=self.control("POST", "push", b"brisk", user="tovik", type=1)))
            t.start()
            self.assertTrue(waiting.wait(IO_TIMEOUT_S), "the push never waited for a channel")
            reader = self.open_push(key)
            t.join(IO_TIMEOUT_S)
        self.assertEqual(result["r"][0], 200)
        self.assertEqual(reader.read_message()[1], b"\x01brisk")


class Failures(StandInCase):
    def test_status_mode_for_a_count_of_connections(self):
        key = self.login()
        self.assertEqual(self.control("POST", "push-mode", mode="status",
                                      status=503, count=2)[0], 200)
        for _ in range(2):
            reader = PushReader(self.ports["push_port"], key)
            self.assertEqual(reader.status, 503)
            reader.close()
        self.assertEqual(self.open_push(key).status, 200)

    def test_close_mode_accepts_and_closes_without_a_frame(self):
        key = self.login()
        self.control("POST", "push-mode", mode="close")
        for _ in range(2):
            reader = PushReader(self.ports["push_port"], key)
            self.assertEqual(reader.status, 200)
            self.assertTrue(reader.at_end())
            reader.close()
        self.assertEqual(len(self.standin.recorder.events(kind="push-closed-at-once")), 2)
        self.control("POST", "push-mode", mode="normal")
        self.assertEqual(self.open_push(key).status, 200)
        self.assertEqual(self.control("POST", "push-mode", mode="sideways")[0], 400)


if __name__ == "__main__":
    unittest.main()
