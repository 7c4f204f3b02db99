"""Relayed browser requests (message 2 and the upload page) and pushed
downloads (message 4 and the download page)."""

import base64
import gc
import http.client
import json
import socket
import sys
import threading
import unittest
from unittest import mock

from orvostandin import service, wire
from standin_fixture import IO_TIMEOUT_S, StandInCase


class AnsweringProgram:
    """The program's side of relayed requests: reads message 2 from its push
    channel and posts the same answer for each, on one kept-alive
    connection, until the channel ends."""

    def __init__(self, reader, port, user, answer):
        self.reader, self.port, self.user, self.answer = reader, port, user, answer
        self.failure = None
        self.thread = threading.Thread(target=self._run)
        self.thread.start()

    def _run(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=IO_TIMEOUT_S)
        try:
            while True:
                try:
                    _, payload = self.reader.read_message()
                except (EOFError, OSError):
                    return
                req_id, path = payload[1:].split(b"\r\n")[:2]
                conn.request("POST", "/Glintmarch/UploadPage/%s/%s%s"
                             % (self.user, req_id.decode(), path.decode("latin-1")),
                             body=self.answer, headers={"Content-Type": "text/plain"})
                reply = conn.getresponse()
                reply.read()
                if reply.status != 200:
                    self.failure = "the upload page answered %d" % reply.status
                    return
        except (OSError, http.client.HTTPException) as e:
            self.failure = "posting an answer failed: %r" % e
        finally:
            conn.close()

    def stop(self):
        """Ends the channel under the reader, then the thread."""
        try:
            self.reader.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.thread.join()


class Relay(StandInCase):
    def test_request_and_answer(self):
        _, reader = self.logged_in_with_push()
        status, result = self.control("POST", "relay", user="tovik",
                                      path="/_PF_/a b.txt?x=1", extra=["default:lumo", "more"])
        self.assertEqual(status, 200)
        req_id = result["id"]
        _, payload = reader.read_message()
        self.assertEqual(payload, b"\x02" + wire.join_lines(req_id, "/_PF_/a b.txt?x=1",
                                                            "default:lumo", "more"))
        status, reply = self.raw_post("/Glintmarch/UploadPage/tovik/%s/_PF_/a b.txt?x=1" % req_id,
                                      b"\x00\xffbytes", "text/plain")
        self.assertEqual((status, reply), (200, b"ok"))
        status, event = self.control("GET", "wait", kind="upload", id=req_id)
        self.assertEqual(status, 200)
        self.assertEqual(base64.b64decode(event["body_b64"]), b"\x00\xffbytes")
        self.assertEqual((event["content_type"], event["path"], event["requested_path"],
                          event["expected"], event["path_matches"]),
                         ("text/plain", "/_PF_/a b.txt?x=1", "/_PF_/a b.txt?x=1", True, True))
        # An id is answered once.
        self.assertEqual(self.post("/Glintmarch/UploadPage/tovik/%s/x" % req_id, b"")[0], 404)

    def test_held_answer_waits_for_the_release(self):
        """A request relayed with hold: its upload page reads the answer and
        takes it only at the release; the others are taken at once."""
        _, reader = self.logged_in_with_push()
        _, held = self.control("POST", "relay", user="tovik", path="/held.txt", hold="1")
        _, plain = self.control("POST", "relay", user="tovik", path="/plain.txt")
        reader.read_message()
        reader.read_message()
        got = []
        post = threading.Thread(target=lambda: got.append(self.raw_post(
            "/Glintmarch/UploadPage/tovik/%s/held.txt" % held["id"], b"late", "text/plain")))
        post.start()
        try:
            self.assertEqual(self.wait_event(kind="upload-held")["id"], held["id"])
            self.assertEqual(self.raw_post("/Glintmarch/UploadPage/tovik/%s/plain.txt" % plain["id"],
                                           b"now", "text/plain"), (200, b"ok"))
            self.assertEqual(got, [])
            self.assertEqual(self.standin.recorder.events(kind="upload", id=held["id"]), [])
        finally:
            self.control("POST", "upload-release")
            post.join(IO_TIMEOUT_S)
        self.assertEqual(got, [(200, b"ok")])
        self.assertTrue(self.wait_event(kind="upload-resumed", id=held["id"])["released"])
        event = self.wait_event(kind="upload", id=held["id"])
        self.assertEqual((event["body"], event["expected"]), (b"late", True))

    def test_escaped_spaces_match_the_relayed_path(self):
        self.logged_in_with_push()
        _, result = self.control("POST", "relay", user="tovik", path="/a b/\xe9.txt")
        target = "/Glintmarch/UploadPage/tovik/%s/a%%20b/\xe9.txt" % result["id"]
        self.assertEqual(self.raw_post(target, b"", "text/html")[0], 200)
        event = self.wait_event(kind="upload")
        self.assertEqual((event["path"], event["path_matches"]), ("/a%20b/\xe9.txt", True))

    def test_answers_nobody_asked_for(self):
        self.logged_in_with_push()
        _, result = self.control("POST", "relay", user="tovik", path="/")
        for path in ["/Glintmarch/UploadPage/brisk/%s/" % result["id"],
                     "/Glintmarch/UploadPage/tovik/999/",
                     "/Glintmarch/UploadPage/tovik"]:
            with self.subTest(path=path):
                self.assertEqual(self.post(path, b"x")[0], 404)
        self.assertEqual(len(self.standin.recorder.events(kind="upload", expected=False)), 3)
        status, record = self.control("GET", "record", kind="upload", expected="false")
        self.assertEqual((status, len(record["events"])), (200, 3))

    def test_what_is_never_taken_is_forgotten_oldest_first(self):
        """A relayed request never answered and a download page never
        fetched are kept until PENDING_LIMIT newer ones wait."""
        self.logged_in_with_push()
        s = self.standin.service
        cases = [
            ("relay", lambda i: s.relay("tovik", "/r%d" % i),
             lambda req_id: s.handle_upload("/Glintmarch/UploadPage/tovik/%s/x" % req_id,
                                            "text/plain", b"", "test")[0] == 200),
            ("download page", lambda i: s.push_download("tovik", "s", b"x", "text/plain"),
             lambda path: s.handle_download(path, "test") is not None),
        ]
        for name, offer, take in cases:
            with self.subTest(name):
                keys = [offer(i) for i in range(service.PENDING_LIMIT + 1)]
                self.assertNotIn(None, keys)
                self.assertEqual((take(keys[0]), take(keys[1]), take(keys[-1])),
                                 (False, True, True))

    def test_relay_needs_a_push_channel(self):
        self.login()
        self.assertEqual(self.control("POST", "relay", user="tovik", path="/",
                                      timeout=0.2)[0], 409)


class Browse(StandInCase):
    """A browser's GET of the user's page becomes message 2; the program's
    answer goes back to the browser with its content type."""

    def _answer_next(self, reader, content_type, body):
        _, payload = reader.read_message()
        lines = payload[1:].split(b"\r\n")
        req_id, path = lines[0].decode(), lines[1].decode("latin-1")
        self.raw_post("/Glintmarch/UploadPage/tovik/%s%s" % (req_id, path), body, content_type)
        return payload

    def _get_async(self, path, headers=None):
        import http.client
        import threading
        result = {}

        def run():
            conn = http.client.HTTPConnection("127.0.0.1", self.ports["web_port"], timeout=IO_TIMEOUT_S)
            conn.request("GET", path, headers=headers or {})
            r = conn.getresponse()
            result["reply"] = (r.status, r.getheader("Content-Type"), r.read())
            conn.close()
        t = threading.Thread(target=run)
        t.start()
        return t, result

    def test_get_of_the_users_page_is_relayed_and_answered(self):
        _, reader = self.logged_in_with_push()
        auth = base64.b64encode(b"pf:secret").decode()
        t, result = self._get_async("/tovik/_PF_/a%20b.txt?thumbnail", {"Authorization": "Basic " + auth})
        payload = self._answer_next(reader, "text/qjdir", b"F x\r\n")
        t.join()
        self.assertEqual(payload.split(b"\r\n")[1:], [b"/_PF_/a b.txt?thumbnail", b"pf:secret"])
        self.assertEqual(result["reply"], (200, "text/qjdir", b"F x\r\n"))
        self.assertTrue(self.wait_event(kind="browse")["answered"])
        # The answer went to the browser: the record keeps its length only.
        upload = self.wait_event(kind="upload")
        self.assertEqual((upload["to_browser"], upload["length"], upload["body"]), (True, 5, None))

    def test_a_long_run_of_answered_requests_keeps_nothing(self):
        """Each browser request answered leaves nothing behind in the
        stand-in once its record is full: a round of requests after the
        first leaves its memory blocks where they were. (The record keeps
        its latest RECORD_LIMIT events, three a request: the first round
        passes that.)"""
        _, reader = self.logged_in_with_push()
        answer = b"Hello from tovik.\r\n" * 20
        program = AnsweringProgram(reader, self.ports["web_port"], "tovik", answer)
        self.addCleanup(program.stop)
        # Longer than the stand-in waits for an answer, so that a missing
        # answer shows as its 504.
        browser = http.client.HTTPConnection("127.0.0.1", self.ports["web_port"],
                                             timeout=IO_TIMEOUT_S * 4)
        self.addCleanup(browser.close)

        def browse(count):
            for i in range(count):
                browser.request("GET", "/tovik/_PUB_/readme%d.txt" % i)
                reply = browser.getresponse()
                got = (reply.status, reply.read())
                self.assertEqual(got, (200, answer), "request %d of %d (the program: %s)"
                                 % (i + 1, count, program.failure or "no failure"))

        first, second = 2000, 1000
        browse(first)
        gc.collect()
        before = sys.getallocatedblocks()
        browse(second)
        gc.collect()
        grown = sys.getallocatedblocks() - before
        # Threads between requests hold a few hundred blocks at the most;
        # a request kept costs tens (its three events about twenty).
        self.assertLess(grown, second,
                        "%d memory blocks more after %d more answered requests "
                        "(%.1f a request); the record holds %d events"
                        % (grown, second, grown / second,
                           len(self.standin.recorder.events())))

    def test_unknown_user_is_not_relayed(self):
        self.logged_in_with_push()
        self.assertEqual(self.get("/nobody/_PUB_/x")[0], 404)
        self.assertEqual(self.standin.recorder.events(kind="pushed"), [])


class Download(StandInCase):
    def test_pushed_download(self):
        _, reader = self.logged_in_with_push()
        spec = {"files": [{"name": "C:\\docs\\a.txt",
                           "data_b64": base64.b64encode(b"A\r\n--x").decode()}]}
        status, result = self.control("POST", "download", json.dumps(spec).encode(),
                                      user="tovik", subfolder="from brisk", boundary="x")
        self.assertEqual(status, 200)
        path = result["path"]
        self.assertEqual(reader.read_message()[1],
                         b"\x04" + wire.join_lines("from brisk", path))
        status, content_type, body = self.get("/DownloadPage" + path)
        self.assertEqual(status, 200)
        self.assertEqual(content_type, "multipart/form-data; boundary=x")
        self.assertEqual(body, wire.build_multipart([("C:\\docs\\a.txt", b"A\r\n--x")], "x"))
        self.assertTrue(self.wait_event(kind="download-fetch")["found"])
        # The program fetches a page once: it is not kept after that.
        self.assertEqual(self.get("/DownloadPage" + path)[0], 404)
        self.assertEqual([e["found"] for e in self.standin.recorder.events(kind="download-fetch")],
                         [True, False])

    def test_raw_body_is_served_verbatim(self):
        _, reader = self.logged_in_with_push()
        _, result = self.control("POST", "download-raw", b"--b\r\nbroken", user="tovik",
                                 subfolder="s")
        reader.read_message()
        self.assertEqual(self.get("/DownloadPage" + result["path"])[2], b"--b\r\nbroken")
        self.assertEqual(self.get("/DownloadPage/nothing")[0], 404)

    def test_held_download_waits_for_the_release(self):
        _, reader = self.logged_in_with_push()
        _, result = self.control("POST", "download-raw", b"abcdef", user="tovik",
                                 subfolder="s", hold_at="4")
        reader.read_message()
        got = []
        fetch = threading.Thread(target=lambda: got.append(self.get("/DownloadPage" + result["path"])))
        fetch.start()
        try:
            self.assertEqual(self.wait_event(kind="download-held")["sent"], 4)
            self.assertEqual(got, [])
        finally:
            self.control("POST", "download-release")
            fetch.join(IO_TIMEOUT_S)
        self.assertEqual(got[0][2], b"abcdef")
        self.assertTrue(self.wait_event(kind="download-resumed")["released"])


class SlowReader(StandInCase):
    """A reader that takes a large reply slowly (a test program in the
    emulated machine) must still get all of it. A handler's socket time-out
    bounds each send call as a whole, so the stand-in's side is modelled
    by sends that give up when handed more than a slow reader takes within
    that time-out."""

    TAKEN_WITHIN_A_TIMEOUT = 1 << 20

    def setUp(self):
        super().setUp()
        test_thread = threading.current_thread()
        plain = socket.socket.sendall
        limit = self.TAKEN_WITHIN_A_TIMEOUT

        def sendall(sock, data, *flags):
            if threading.current_thread() is not test_thread and len(data) > limit:
                raise socket.timeout("timed out")
            return plain(sock, data, *flags)

        patcher = mock.patch.object(socket.socket, "sendall", sendall)
        patcher.start()
        self.addCleanup(patcher.stop)

    def test_a_large_download_page_and_control_reply_arrive_whole(self):
        big = bytes(range(256)) * (3 * 4096)  # 3 MiB
        _, reader = self.logged_in_with_push()
        _, result = self.control("POST", "download-raw", big, user="tovik", subfolder="s")
        reader.read_message()
        status, _, body = self.get("/DownloadPage" + result["path"])
        self.assertEqual((status, len(body)), (200, len(big)))
        self.assertEqual(body, big)
        self.standin.recorder.add("upload", user="tovik", body=big)
        status, event = self.control("GET", "wait", kind="upload")
        self.assertEqual(status, 200)
        self.assertEqual(base64.b64decode(event["body_b64"]), big)


if __name__ == "__main__":
    unittest.main()
