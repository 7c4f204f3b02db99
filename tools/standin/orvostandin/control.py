"""The control interface through which tests drive the stand-in: push
messages or raw bytes into a user's push channel, send datagrams from the
rendezvous port, relay browser requests, offer pushed downloads, script
replies and push-channel failures, and read what the program sent.

HTTP on its own port; parameters in the query string, a message body or raw
bytes as the request body; answers are JSON. Status 200 means done, 400 a
bad parameter, 404 an unknown page, 408 a wait that timed out, 409 no push
channel held by the user."""

import base64
import http.server
import json
import socketserver
import urllib.parse

from . import sending, speed, wire

# A control request's wait when it names none, and the longest it may name
# (both times the machine's speed factor).
DEFAULT_TIMEOUT_S = 5.0
WAIT_LIMIT_S = 120.0


def wait_seconds(asked):
    """The wait of a control request that asked for `asked` seconds (None:
    it named none)."""
    if asked is None:
        return speed.scaled(DEFAULT_TIMEOUT_S)
    return min(float(asked), speed.scaled(WAIT_LIMIT_S))


class ControlError(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


def to_json(value):
    """Bytes become base64 text under the key name with "_b64" appended."""
    if isinstance(value, dict):
        out = {}
        for k, v in value.items():
            if isinstance(v, (bytes, bytearray)):
                out[k + "_b64"] = base64.b64encode(v).decode("ascii")
            else:
                out[k] = to_json(v)
        return out
    if isinstance(value, (list, tuple)):
        return [to_json(v) for v in value]
    return value


class ControlHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30
    # Its head and body are two writes too (see the service's handler).
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def do_GET(self):
        self._run(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self._run(self.rfile.read(length))

    def _run(self, body):
        url = urllib.parse.urlsplit(self.path)
        self.query = urllib.parse.parse_qs(url.query, keep_blank_values=True,
                                           encoding="latin-1")
        self.body = body
        route = ROUTES.get((self.command, url.path))
        try:
            if route is None:
                raise ControlError(404, "unknown control page")
            status, result = 200, route(self, self.server.standin)
        except ControlError as e:
            status, result = e.status, {"error": str(e)}
        except (KeyError, ValueError) as e:
            status, result = 400, {"error": "bad parameter: %s" % e}
        data = json.dumps(to_json(result)).encode("ascii")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        sending.write_in_pieces(self.wfile, data)

    # parameters
    def arg(self, name, default=KeyError):
        values = self.query.get(name)
        if not values:
            if default is KeyError:
                raise KeyError(name)
            return default
        return values[0]

    def args(self, name):
        return self.query.get(name, [])

    def timeout_arg(self):
        return wait_seconds(self.arg("timeout", None))


def _match(h):
    skip = {"since", "timeout"}
    return {k: v[0] for k, v in h.query.items() if k not in skip}


def status_page(h, s):
    return s.ports()


def sessions_page(h, s):
    return {"sessions": s.service.sessions()}


def login_state_page(h, s):
    return s.service.login_state(h.arg("user"))


def record_page(h, s):
    since = int(h.arg("since", 0))
    return {"events": s.recorder.events(since, **_match(h)),
            "last": s.recorder.last_seq()}


def wait_page(h, s):
    event = s.recorder.wait(h.timeout_arg(), int(h.arg("since", 0)), **_match(h))
    if event is None:
        raise ControlError(408, "no such event in time")
    return event


def _pushed(ok):
    if not ok:
        raise ControlError(409, "the user holds no push channel")
    return {"ok": True}


def push_page(h, s):
    return _pushed(s.service.push_message(h.arg("user"), int(h.arg("type")),
                                          h.body, h.timeout_arg(),
                                          int(h.arg("lead", wire.FRAME_LEAD_BYTE))))


def push_raw_page(h, s):
    split = [int(x) for x in h.arg("split", "").split(",") if x]
    return _pushed(s.service.push_raw(h.arg("user"), h.body, split,
                                      int(h.arg("delay_ms", 0)) / 1000.0,
                                      h.arg("close", "0") == "1",
                                      h.timeout_arg()))


def close_push_page(h, s):
    return _pushed(s.service.close_push(h.arg("user")))


def push_mode_page(h, s):
    count = h.arg("count", None)
    s.service.push_mode(h.arg("mode"), int(h.arg("status", 503)),
                        int(count) if count is not None else None)
    return {"ok": True}


def reply_page(h, s):
    name = h.arg("command")
    if name not in wire.COMMANDS:
        raise ValueError("command")
    s.service.override_reply(name, int(h.arg("status", 200)), h.body,
                             int(h.arg("times", 1)), hold=h.arg("hold", "0") == "1")
    return {"ok": True}


def command_release_page(h, s):
    s.service.release_commands()
    return {}


def endpoint_page(h, s):
    s.service.set_endpoint(h.arg("user"), h.arg("address"), int(h.arg("port")))
    return {"ok": True}


def _endpoint_arg(h, name):
    address, _, port = h.arg(name).rpartition(":")
    try:
        return address, int(port)
    except ValueError:
        raise ControlError(400, "%s must be address:port" % name)


def rendezvous_relay_page(h, s):
    if h.arg("clear", None) is not None:
        s.rendezvous.set_relay(h.arg("user"), None, None)
    else:
        s.rendezvous.set_relay(h.arg("user"), _endpoint_arg(h, "caller_side"),
                               _endpoint_arg(h, "callee_side"))
    return {"ok": True}


def relay_page(h, s):
    req_id = s.service.relay(h.arg("user"), h.arg("path"), h.args("extra"),
                             h.timeout_arg(), hold=h.arg("hold", "0") == "1")
    if req_id is None:
        raise ControlError(409, "the user holds no push channel")
    return {"id": req_id}


def download_page(h, s):
    spec = json.loads(h.body.decode("utf-8") or "{}")
    files = [(f["name"], base64.b64decode(f.get("data_b64", "")))
             for f in spec.get("files", [])]
    boundary = h.arg("boundary", "OrvoStandinBoundary")
    body = wire.build_multipart(files, boundary)
    return _download(h, s, body, "multipart/form-data; boundary=" + boundary)


def download_raw_page(h, s):
    hold_at = h.arg("hold_at", None)
    return _download(h, s, h.body, h.arg("content_type", "multipart/form-data"),
                     None if hold_at is None else int(hold_at))


def download_release_page(h, s):
    s.service.release_downloads()
    return {}


def _download(h, s, body, content_type, hold_at=None):
    path = s.service.push_download(h.arg("user"), h.arg("subfolder"), body,
                                   content_type, h.timeout_arg(), hold_at)
    if path is None:
        raise ControlError(409, "the user holds no push channel")
    return {"path": path}


def upload_release_page(h, s):
    s.service.release_uploads()
    return {}


def datagram_page(h, s):
    address, _, port = h.arg("to").rpartition(":")
    data = h.body
    msg_type = h.arg("type", None)
    if msg_type is not None:
        data = wire.pack_message(int(msg_type), data)
    if not s.rendezvous.send(address, int(port), data):
        raise ControlError(400, "datagram not sent")
    return {"ok": True}


ROUTES = {
    ("GET", "/control/status"): status_page,
    ("GET", "/control/sessions"): sessions_page,
    ("GET", "/control/login-state"): login_state_page,
    ("GET", "/control/record"): record_page,
    ("GET", "/control/wait"): wait_page,
    ("POST", "/control/push"): push_page,
    ("POST", "/control/push-raw"): push_raw_page,
    ("POST", "/control/close-push"): close_push_page,
    ("POST", "/control/push-mode"): push_mode_page,
    ("POST", "/control/reply"): reply_page,
    ("POST", "/control/command-release"): command_release_page,
    ("POST", "/control/endpoint"): endpoint_page,
    ("POST", "/control/relay"): relay_page,
    ("POST", "/control/upload-release"): upload_release_page,
    ("POST", "/control/rendezvous-relay"): rendezvous_relay_page,
    ("POST", "/control/download"): download_page,
    ("POST", "/control/download-raw"): download_raw_page,
    ("POST", "/control/download-release"): download_release_page,
    ("POST", "/control/datagram"): datagram_page,
}


class ControlServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    block_on_close = False

    def __init__(self, address, standin, verbose=False):
        self.standin = standin
        self.verbose = verbose
        super().__init__(address, ControlHandler)
