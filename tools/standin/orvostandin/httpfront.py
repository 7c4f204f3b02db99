"""The service's HTTP side: the command page, the push channel, the upload
page of relayed answers and the download page of pushed downloads. Every
listener serves every page, so the web host and the conference host may be
one port (as the service's port 80) or two."""

import base64
import binascii
import http.server
import urllib.parse
import socketserver

from . import pages
from . import sending
from . import service as svc
from . import wire

# An idle kept-alive connection is dropped after this long, so that no
# handler thread waits for ever.
IDLE_TIMEOUT_S = 30


class ServiceHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "Glintmarch"
    sys_version = ""
    timeout = IDLE_TIMEOUT_S
    # A reply goes out as its head, then its body, and a push frame as soon
    # as it is queued. With Nagle's algorithm the second small write waits
    # for the client's acknowledgement of the first, which the client delays
    # (about 40 ms): every answer on a kept-alive connection, every pushed
    # download and every frame behind another would wait that long.
    disable_nagle_algorithm = True

    # The request target is kept as the program sent it (its ANSI bytes,
    # read as latin-1), even when it holds spaces.
    def parse_request(self):
        line = str(self.raw_requestline, "iso-8859-1").rstrip("\r\n")
        words = line.split(" ")
        if len(words) > 3 and words[-1].startswith("HTTP/"):
            self.target = " ".join(words[1:-1])
            joined = " ".join([words[0], self.target.replace(" ", "%20"), words[-1]])
            self.raw_requestline = (joined + "\r\n").encode("iso-8859-1")
        else:
            self.target = words[1] if len(words) > 1 else ""
        return super().parse_request()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    @property
    def service(self):
        return self.server.service

    def client(self):
        return "%s:%d" % self.client_address[:2]

    def agent(self):
        return self.headers.get("User-Agent")

    def do_POST(self):
        body = self._read_body()
        if body is None:
            return
        content_type = self.headers.get("Content-Type")
        if self.target == wire.COMMAND_PATH:
            status, reply = self.service.handle_command(body, content_type,
                                                        self.client(), self.agent())
            self._reply(status, reply)
        elif self.target.startswith(wire.UPLOAD_PREFIX):
            status, reply = self.service.handle_upload(self.target, content_type,
                                                       body, self.client(),
                                                       self.agent())
            self._reply(status, reply)
        else:
            self._unknown(len(body))

    def do_GET(self):
        if self.target.startswith(wire.PUSH_PREFIX):
            self._push(self.target[len(wire.PUSH_PREFIX):])
        elif self.target.startswith(wire.DOWNLOAD_PREFIX):
            found = self.service.handle_download(
                self.target[len(wire.DOWNLOAD_PREFIX):], self.client(),
                self.agent())
            if found is None:
                self._reply(404, b"The requested page does not exist.")
            else:
                self._download(self.target[len(wire.DOWNLOAD_PREFIX):], *found)
        elif not self._service_page() and not self._browse():
            self._unknown(0)

    def _service_page(self):
        """The service's own pages (information, account pages, a user's
        page); False when the target is none of them."""
        found = pages.service_page(self.target, self.service)
        if found is None:
            return False
        status, name, body = found
        self.service.recorder.add("page", page=name, path=self.target,
                                  status=status, client=self.client(),
                                  agent=self.agent())
        self._reply(status, body, pages.CONTENT_TYPE)
        return True

    def _browse(self):
        """GET /<user>/<path>: the user's page, as a friend's browser asks
        for it. The request is relayed to the user's program as message 2
        (Basic credentials become the extra line "account:password") and the
        program's answer is handed back with its content type."""
        user, sep, rest = self.target[1:].partition("/")
        if not sep or not user or self.service.session_key(user) is None:
            return False
        path, mark, query = ("/" + rest).partition("?")
        path = urllib.parse.unquote(path, encoding=wire.TEXT) + mark + query
        extra = []
        auth = self.headers.get("Authorization", "")
        if auth[:6].lower() == "basic ":
            try:
                extra.append(base64.b64decode(auth[6:].strip(), validate=True).decode(wire.TEXT))
            except (binascii.Error, ValueError):
                pass
        answer = self.service.browse(user, path, extra)
        self.service.recorder.add("browse", user=user, path=path,
                                  answered=answer is not None,
                                  client=self.client(), agent=self.agent())
        if answer is None:
            self._reply(504, b"The program did not answer.")
        else:
            self._reply(200, answer[1], answer[0] or "application/octet-stream")
        return True

    def _push(self, key):
        status, channel = self.service.open_push(key, self.connection, self.client(),
                                                 self.agent())
        self.close_connection = True
        if status == svc.PUSH_CLOSE:
            self.wfile.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
            return
        if channel is None:
            self._reply(status, b"")
            return
        reason = channel.run()
        self.service.push_closed(channel, reason)

    def _read_body(self):
        length = self.headers.get("Content-Length")
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            self._reply(411, b"")
            self.close_connection = True
            return None
        try:
            length = int(length) if length is not None else 0
        except ValueError:
            length = -1
        if not 0 <= length <= svc.BODY_LIMIT:
            self.service.recorder.add("http", method=self.command,
                                      path=self.target, status=413,
                                      client=self.client())
            self._reply(413, b"")
            self.close_connection = True
            return None
        return self.rfile.read(length)

    def _unknown(self, length):
        self.service.recorder.add("http", method=self.command, path=self.target,
                                  length=length, status=404, client=self.client())
        self._reply(404, b"The requested page does not exist.")

    def _download(self, path, content_type, body, hold_at):
        """A download page, sent whole or, with hold_at, in two pieces
        with a wait for the control page's release between them."""
        if hold_at is None or not 0 <= hold_at < len(body):
            self._reply(200, body, content_type)
            return
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        sending.write_in_pieces(self.wfile, body[:hold_at])
        self.wfile.flush()
        self.service.hold_download(path, hold_at)
        sending.write_in_pieces(self.wfile, body[hold_at:])

    def _reply(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        sending.write_in_pieces(self.wfile, body)


class ServiceHTTPServer(socketserver.ThreadingTCPServer):
    # A plain TCP server: the HTTP server class would look the bound address
    # up in DNS, which a machine without a resolver answers slowly.
    daemon_threads = True
    allow_reuse_address = True
    block_on_close = False

    def __init__(self, address, service, verbose=False):
        self.service = service
        self.verbose = verbose
        super().__init__(address, ServiceHandler)
