"""Wire formats byte for byte: push frames, command bodies, listings, upload
paths, the multipart body of pushed downloads and rendezvous datagrams."""

import unittest

from orvostandin import wire


class PushFrames(unittest.TestCase):
    def test_frame_is_lead_byte_big_endian_length_and_message(self):
        frame = wire.pack_frame(wire.pack_message(61, b"127.0.0.1\r\n5000"))
        self.assertEqual(frame, b"\x00\x00\x00\x00\x10" + b"=127.0.0.1\r\n5000")

    def test_length_above_16_bits_is_big_endian(self):
        frame = wire.pack_frame(b"x" * 0x10203)
        self.assertEqual(frame[:5], b"\x00\x00\x01\x02\x03")

    def test_declared_length_may_differ_from_payload(self):
        self.assertEqual(wire.pack_frame(b"", declared_length=9000),
                         b"\x00\x00\x00\x23\x28")
        self.assertEqual(wire.pack_frame(b"\x01", lead=0x7f),
                         b"\x7f\x00\x00\x00\x01\x01")

    def test_unpack_keeps_incomplete_tail(self):
        stream = wire.pack_frame(b"\x01abc") + wire.pack_frame(b"") + b"\x00\x00\x00"
        payloads, rest = wire.unpack_frames(stream)
        self.assertEqual(payloads, [b"\x01abc", b""])
        self.assertEqual(rest, b"\x00\x00\x00")

    def test_lines_split_like_the_program(self):
        self.assertEqual(wire.split_lines(b"\r\n1\r\n\r\n/a b\n\rx\r\n"),
                         ["1", "/a b", "x"])
        self.assertEqual(wire.join_lines("success", "10.0.0.1", 7),
                         b"success\r\n10.0.0.1\r\n7")


class CommandBodies(unittest.TestCase):
    GOOD = [
        (b"login\r\ntovik\r\nlumo\r\nMyComputer\r\n", "login", ["tovik", "lumo", "MyComputer"]),
        (b"login\r\n\r\n\r\n\r\n", "login", ["", "", ""]),
        (b"logout\r\ntovik\r\nk1\r\n", "logout", ["tovik", "k1"]),
        (b"informLocalWebPort\r\ntovik\r\nk1\r\n90\r\n", "informLocalWebPort", ["tovik", "k1", "90"]),
        (b"getClient\r\nbrisk\r\n", "getClient", ["brisk"]),
        (b"authenticate\r\nu\r\np w\r\n", "authenticate", ["u", "p w"]),
        (b"signup\r\nu\r\np\r\nu@x\r\n", "signup", ["u", "p", "u@x"]),
        (b"syncFolder\r\nu\r\nk\r\n\r\n", "syncFolder", ["u", "k"]),
        (b"login\r\n\xe9t\xe9\r\np\r\nh\r\n", "login", ["\xe9t\xe9", "p", "h"]),
    ]

    BAD = [
        b"login\r\ntovik\r\nlumo\r\nMyComputer",          # last line end missing
        b"login\r\ntovik\r\nlumo\r\nMyComputer\r\n\x00",  # terminating zero sent
        b"login\ntovik\nlumo\nMyComputer\n",              # LF only
        b"login\r\ntovik\r\nlumo\r\n",                    # a field short
        b"logout\r\ntovik\r\nk\r\nextra\r\n",             # a field too many
        b"informLocalWebPort\r\nu\r\nk\r\n9O\r\n",        # port not decimal
        b"getClient\r\na\rb\r\n",                          # stray CR inside a field
        b"syncFolder\r\nu\r\nk\r\n",                       # listing field missing
        b"syncFolder\r\nu\r\nk\r\n/a|1|2\r\n",             # listing not followed by a line end
        b"syncFolder\r\nu\r\nk\r\n/a|x|2\r\n\r\n",         # size not decimal
        b"syncFolder\r\nu\r\nk\r\na|1|2\r\n\r\n",          # name without leading /
        b"Login\r\nu\r\np\r\nh\r\n",                       # words are case-sensitive
        b"",
    ]

    def test_exact_bodies_parse(self):
        for body, name, fields in self.GOOD:
            with self.subTest(body=body):
                cmd = wire.parse_command(body)
                self.assertEqual((cmd.name, cmd.fields), (name, fields))

    def test_other_bodies_are_malformed(self):
        for body in self.BAD:
            with self.subTest(body=body):
                with self.assertRaises(wire.MalformedBody):
                    wire.parse_command(body)

    def test_sync_folder_listing(self):
        body = (b"syncFolder\r\nu\r\nk\r\n/a.txt|12|1700000000\r\n/pics|0|0\r\n"
                b"/pics/b c.jpg|4294967296|-5\r\n\r\n")
        cmd = wire.parse_command(body)
        self.assertEqual(wire.parse_listing(cmd.listing),
                         [("/a.txt", 12, 1700000000), ("/pics", 0, 0),
                          ("/pics/b c.jpg", 4294967296, -5)])

    def test_masked_body_hides_passwords_only(self):
        for body, masked in [
            (b"login\r\ntovik\r\nlumo\r\nPC\r\n", "login\r\ntovik\r\n***\r\nPC\r\n"),
            (b"authenticate\r\nu\r\nsecret\r\n", "authenticate\r\nu\r\n***\r\n"),
            (b"signup\r\nu\r\nsecret\r\nu@x\r\n", "signup\r\nu\r\n***\r\nu@x\r\n"),
            (b"syncFolder\r\nu\r\nk\r\n/a|1|2\r\n\r\n", "syncFolder\r\nu\r\nk\r\n/a|1|2\r\n\r\n"),
        ]:
            with self.subTest(body=body):
                self.assertEqual(wire.parse_command(body).masked_body(), masked)

    def test_replies(self):
        self.assertEqual(wire.reply_line("false"), b"false\r\n")
        self.assertEqual(wire.get_client_reply("brisk", "10.1.2.3", 5000),
                         b"brisk\r\n10.1.2.3\r\n5000\r\n")


class Pages(unittest.TestCase):
    def test_upload_path(self):
        cases = [
            ("/Glintmarch/UploadPage/tovik/7/a/b.txt", ("tovik", "7", "/a/b.txt")),
            ("/Glintmarch/UploadPage/tovik/7/_PF_/x?thumbnail", ("tovik", "7", "/_PF_/x?thumbnail")),
            ("/Glintmarch/UploadPage/tovik/7/", ("tovik", "7", "/")),
            ("/Glintmarch/UploadPage/tovik/12?thumbnail", ("tovik", "12", "?thumbnail")),
            ("/Glintmarch/UploadPage/tovik/7/%2E%2E/x", ("tovik", "7", "/%2E%2E/x")),
            ("/Glintmarch/UploadPage/tovik/7x/a", None),
            ("/Glintmarch/UploadPage/tovik/x/a", None),
            ("/Glintmarch/UploadPage/tovik/7", None),
            ("/Glintmarch/UploadPage//7/a", None),
            ("/Glintmarch/QJFunc", None),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                self.assertEqual(wire.parse_upload_path(path), expected)

    def test_multipart_body(self):
        body = wire.build_multipart([("a.txt", b"A\r\nB"), ("c.bin", b"")], "XyZ")
        self.assertEqual(body, (
            b"--XyZ\r\n"
            b'Content-Disposition: form-data; name="file1"; filename="a.txt"\r\n'
            b"Content-Type: application/octet-stream\r\n"
            b"Content-Transfer-Encoding: binary\r\n"
            b"\r\n"
            b"A\r\nB\r\n--XyZ\r\n"
            b'Content-Disposition: form-data; name="file2"; filename="c.bin"\r\n'
            b"Content-Type: application/octet-stream\r\n"
            b"Content-Transfer-Encoding: binary\r\n"
            b"\r\n"
            b"\r\n--XyZ--\r\n"))
        self.assertEqual(wire.build_multipart([], "b"), b"--b--\r\n")


class RendezvousDatagrams(unittest.TestCase):
    def test_opener(self):
        self.assertEqual(wire.parse_rendezvous(b"Dummy").kind, "opener")

    def test_start_request(self):
        d = wire.parse_rendezvous(wire.pack_start_request("brisk", "5000|192.168.1.2|"))
        self.assertEqual((d.kind, d.fields["callee"]), ("start-request", "brisk"))
        self.assertEqual((d.fields["endpoint"].port, d.fields["endpoint"].addresses),
                         (5000, ["192.168.1.2"]))
        self.assertEqual(wire.pack_start_request("brisk", "1|"),
                         b"HP2P_C2S_START_REQ\r\nbrisk\r\n1|")

    def test_start_response(self):
        raw = b"HP2P_F2S_START_RESP\r\n10.0.0.1\r\n4000\r\ntovik\r\n6000|10.0.0.2|10.0.0.3|"
        d = wire.parse_rendezvous(raw)
        self.assertEqual(d.kind, "start-response")
        self.assertEqual((d.fields["caller_address"], d.fields["caller_port"], d.fields["user"]),
                         ("10.0.0.1", "4000", "tovik"))
        self.assertEqual(d.fields["endpoint"].addresses, ["10.0.0.2", "10.0.0.3"])
        self.assertEqual(wire.pack_start_response("10.0.0.1", 4000, "tovik", "6000|10.0.0.2|10.0.0.3|"), raw)

    def test_endpoint_without_addresses(self):
        # A host whose name does not resolve sends its port and no address.
        self.assertEqual(wire.parse_endpoint("5000|").addresses, [])

    def test_malformed(self):
        for raw in [b"dummy", b"Dummy\x00", b"HP2P_C2S_START_REQ\r\nbrisk",
                    b"HP2P_C2S_START_REQ\r\nbrisk\r\n5000|1.2.3.4|\r\n",
                    b"HP2P_C2S_START_REQ\r\nbrisk\r\nx|1.2.3.4|",
                    b"HP2P_C2S_START_REQ\r\nbrisk\r\n5000|1.2.3.4",
                    b"HP2P_F2S_START_RESP\r\n1.2.3.4\r\n1\r\nu", b""]:
            with self.subTest(raw=raw):
                with self.assertRaises(wire.MalformedBody):
                    wire.parse_rendezvous(raw)


if __name__ == "__main__":
    unittest.main()
