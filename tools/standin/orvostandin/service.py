"""The web service's state and its answers: sessions, the command page, the
push channels, relayed requests with their upload page, and pushed
downloads. The HTTP front and the rendezvous server call in here; the
control interface drives it for tests."""

import secrets
import threading
import time
import urllib.parse

from . import pages
from . import speed
from . import wire
from .pushchannel import PushChannel

# Replies of the command page.
LOGIN_FAILED = "false"
TRUE = "true"
FALSE = "false"
SYNC_OK = "success"
SYNC_FAILED = "fail"
SIGNUP_OK = "ok"
SIGNUP_FAILED = "fail"
UPLOAD_OK = "ok"

# Largest request body the service takes (the hosted-folder listing is the
# longest the program sends; relayed answers are at most 10,000,000 bytes).
BODY_LIMIT = 16 * 1024 * 1024

# Push-channel answers a test can ask for instead of a held channel.
PUSH_NORMAL = "normal"
PUSH_STATUS = "status"          # answer with an HTTP error status
PUSH_CLOSE = "close"            # accept, then close at once without a frame
PUSH_MODES = (PUSH_NORMAL, PUSH_STATUS, PUSH_CLOSE)

# Relayed requests still waiting for their answer, and download pages offered
# and not fetched yet, at most: an answer that never comes and a page that is
# never fetched are forgotten, oldest first, once this many newer ones wait.
# A burst of a test leaves a few hundred waiting; a browser's request is
# forgotten by its own time-out.
PENDING_LIMIT = 1000

# How long a friend's browser waits for the program's answer to a relayed
# request, on a machine of speed factor 1 (orvostandin.speed).
BROWSE_WAIT_S = 10.0


class Session:
    def __init__(self, user, key, host_name):
        self.user = user
        self.key = key
        self.host_name = host_name
        self.local_web_port = None
        self.listing = None
        self.push = None            # PushChannel while one is held


class WebService:
    def __init__(self, accounts, recorder):
        self.accounts = accounts
        self.recorder = recorder
        self._cond = threading.Condition()   # guards every member below
        self._sessions = {}                  # user -> Session
        self._endpoints = {}                 # user -> (address, port) for getClient
        self._relays = {}                    # request id -> (user, path), oldest first
        self._next_relay = 1
        self._browsing = set()               # request ids a browser waits for
        self._answers = {}                   # request id -> (content type, body)
        self._downloads = {}                 # download path -> (content type, body, hold at), oldest first
        self._download_release = threading.Event()
        self._held_uploads = set()           # request ids whose answer the upload page holds
        self._upload_release = threading.Event()
        self._overrides = {}                 # command word -> [(status, body, hold)]
        self._command_release = threading.Event()
        self._push_mode = (PUSH_NORMAL, 0, None)   # mode, status, count left
        self._last_login = {}                # user -> whether the last login was taken

    # --- command page -------------------------------------------------------

    def handle_command(self, body, content_type, client, agent=None):
        """Answers one POST to the command page: (HTTP status, reply)."""
        name = wire.command_word(body)
        try:
            cmd = wire.parse_command(body)
        except wire.MalformedBody as e:
            self.recorder.add("command", name=name, exact=False, error=str(e),
                              length=len(body), client=client, agent=agent,
                              status=400)
            return 400, wire.reply_line("malformed command")
        override = self._take_override(cmd.name)
        if override is not None:
            status, reply, hold = override
            if hold:
                self.hold_command(cmd.name)
        else:
            status, reply = 200, wire.reply_line(self._answer(cmd))
            if cmd.name == "getClient":
                reply = self._get_client(cmd.fields[0])
        self.recorder.add("command", name=cmd.name, exact=True,
                          fields=cmd.masked_fields(), body=cmd.masked_body(),
                          user=cmd.fields[0], content_type=content_type,
                          client=client, agent=agent, status=status,
                          reply=reply.decode(wire.TEXT),
                          overridden=override is not None)
        return status, reply

    def _answer(self, cmd):
        f = cmd.fields
        if cmd.name == "login":
            return self._login(f[0], f[1], f[2])
        if cmd.name == "logout":
            return TRUE if self._end_session(f[0], f[1], "logout") else FALSE
        if cmd.name == "informLocalWebPort":
            with self._cond:
                s = self._session_of(f[0], f[1])
                if s is None:
                    return FALSE
                s.local_web_port = int(f[2])
                return TRUE
        if cmd.name == wire.SYNC_FOLDER:
            with self._cond:
                s = self._session_of(f[0], f[1])
                if s is None:
                    return SYNC_FAILED
                s.listing = wire.parse_listing(cmd.listing)
                return SYNC_OK
        if cmd.name == "authenticate":
            return TRUE if self.accounts.check(f[0], f[1]) else FALSE
        if cmd.name == "signup":
            if pages.is_reserved(f[0]):
                return SIGNUP_FAILED
            return SIGNUP_OK if self.accounts.add(f[0], f[1], f[2]) else SIGNUP_FAILED
        return ""   # getClient: answered by _get_client

    def _login(self, user, password, host_name):
        if not self.accounts.check(user, password):
            with self._cond:
                self._last_login[user] = False
            return LOGIN_FAILED
        key = secrets.token_hex(16)
        with self._cond:
            self._last_login[user] = True
            old = self._sessions.get(user)
            self._sessions[user] = Session(user, key, host_name)
            self._cond.notify_all()
        # One session per user: a new login ends the previous one.
        if old is not None and old.push is not None:
            old.push.close("replaced by a new login")
        return key

    def _end_session(self, user, key, reason):
        with self._cond:
            s = self._session_of(user, key)
            if s is None:
                return False
            del self._sessions[user]
            push = s.push
            self._cond.notify_all()
        if push is not None:
            push.close(reason)
        return True

    def _session_of(self, user, key):
        s = self._sessions.get(user)
        return s if s is not None and s.key == key else None

    def _get_client(self, name):
        with self._cond:
            endpoint = self._endpoints.get(name)
        if endpoint is None:
            return wire.reply_line("")
        return wire.get_client_reply(name, endpoint[0], endpoint[1])

    def _take_override(self, name):
        with self._cond:
            queue = self._overrides.get(name)
            if not queue:
                return None
            return queue.pop(0)

    def override_reply(self, name, status, body, times=1, hold=False):
        """The next `times` requests of the command get this reply instead of
        the service's own answer (and change no state). With hold, each of
        them waits for release_commands before it is answered."""
        with self._cond:
            if hold:
                self._command_release.clear()
            self._overrides.setdefault(name, []).extend([(status, body, hold)] * times)

    def hold_command(self, name, timeout=30.0):
        """Called by the command page for a reply scripted with hold: records
        command-held and waits for release_commands (or the timeout, times
        the machine's speed factor) before it answers."""
        self.recorder.add("command-held", name=name)
        released = self._command_release.wait(speed.scaled(timeout))
        self.recorder.add("command-resumed", name=name, released=released)

    def release_commands(self):
        """Lets every held command page answer, until the next reply is
        scripted with hold."""
        self._command_release.set()

    # --- push channel ---------------------------------------------------------

    def push_mode(self, mode, status=503, count=None):
        if mode not in PUSH_MODES:
            raise ValueError("push mode must be one of %s" % ", ".join(PUSH_MODES))
        with self._cond:
            self._push_mode = (mode, status, count)

    def _take_push_mode(self):
        with self._cond:
            mode, status, count = self._push_mode
            if count is not None:
                count -= 1
                self._push_mode = ((mode, status, count) if count > 0
                                   else (PUSH_NORMAL, 0, None))
            return mode, status

    def open_push(self, key, sock, client, agent=None):
        """Called by the HTTP front for GET /qjsdl/<key>. Returns
        (status, None) to refuse, ("close", None) to accept and close at
        once, or (200, channel) for a held channel that the caller runs."""
        with self._cond:
            session = next((s for s in self._sessions.values() if s.key == key), None)
        if session is None:
            self.recorder.add("push-refused", reason="unknown session key",
                              client=client, status=404)
            return 404, None
        mode, status = self._take_push_mode()
        if mode == PUSH_STATUS:
            self.recorder.add("push-refused", user=session.user,
                              reason="push mode", client=client, status=status)
            return status, None
        if mode == PUSH_CLOSE:
            self.recorder.add("push-closed-at-once", user=session.user,
                              client=client)
            return PUSH_CLOSE, None
        channel = PushChannel(session.user, key, sock)
        with self._cond:
            if self._sessions.get(session.user) is not session:
                channel = None
            else:
                old = session.push
                session.push = channel
                self._cond.notify_all()
        if channel is None:
            self.recorder.add("push-refused", user=session.user,
                              reason="session ended", client=client, status=404)
            return 404, None
        if old is not None:
            old.close("replaced by a new connection")
        self.recorder.add("push-open", user=session.user, client=client,
                          agent=agent)
        return 200, channel

    def push_closed(self, channel, reason):
        with self._cond:
            s = self._sessions.get(channel.user)
            if s is not None and s.push is channel:
                s.push = None
            self._cond.notify_all()
        self.recorder.add("push-close", user=channel.user, reason=reason,
                          bytes_sent=channel.bytes_sent)

    def wait_push(self, user, timeout):
        """The user's open push channel, waiting up to timeout seconds for
        one; None when there is none."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                s = self._sessions.get(user)
                if s is not None and s.push is not None and s.push.is_open():
                    return s.push
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._cond.wait(min(left, 0.05))

    def push_message(self, user, msg_type, body, timeout=5.0, lead=wire.FRAME_LEAD_BYTE):
        """Frames one message into the user's push channel."""
        frame = wire.pack_frame(wire.pack_message(msg_type, body), lead=lead)
        ok = self.push_raw(user, frame, timeout=timeout)
        if ok:
            self.recorder.add("pushed", user=user, type=msg_type,
                              length=len(body))
        return ok

    def push_raw(self, user, data, pieces=None, delay_s=0.0, close_after=False,
                 timeout=5.0):
        channel = self.wait_push(user, timeout)
        return channel is not None and channel.write(data, pieces, delay_s,
                                                     close_after)

    def close_push(self, user, reason="closed on request"):
        with self._cond:
            s = self._sessions.get(user)
            channel = s.push if s is not None else None
        if channel is None:
            return False
        channel.close(reason)
        return True

    def close_all(self):
        with self._cond:
            channels = [s.push for s in self._sessions.values() if s.push]
        for c in channels:
            c.close("stand-in stopping")

    # --- peers known to the service ------------------------------------------------

    def set_endpoint(self, user, address, port):
        """The address and UDP port that getClient answers for the user."""
        with self._cond:
            self._endpoints[user] = (address, int(port))

    def endpoint(self, user):
        with self._cond:
            return self._endpoints.get(user)

    def sessions(self):
        with self._cond:
            return [{"user": s.user, "key": s.key, "host_name": s.host_name,
                     "local_web_port": s.local_web_port,
                     "listing": s.listing,
                     "push_open": s.push is not None and s.push.is_open()}
                    for s in self._sessions.values()]

    def login_state(self, user):
        """Where the user's program stands: "in" (it holds its push
        channel), "refused" (its last login was refused: no such account,
        or another password) or "waiting" (no login yet, or one that has
        not opened its channel yet); and whether the service knows the
        account."""
        with self._cond:
            s = self._sessions.get(user)
            if s is not None and s.push is not None and s.push.is_open():
                state = "in"
            elif self._last_login.get(user) is False:
                state = "refused"
            else:
                state = "waiting"
        return {"user": user, "state": state, "known": user in self.accounts}

    def session_key(self, user):
        with self._cond:
            s = self._sessions.get(user)
            return s.key if s else None

    # --- relayed requests -----------------------------------------------------------

    def relay(self, user, path, extra_lines=(), timeout=5.0, browsing=False, hold=False):
        """Relays a browser request as message 2; returns the request id, or
        None when the user holds no push channel. With browsing, the answer
        is kept for browse(). With hold, the upload page reads the answer and
        then waits for release_uploads before it takes it and replies: a
        service that stalls an answer's POST."""
        if hold:
            self._upload_release.clear()
        with self._cond:
            req_id = str(self._next_relay)
            self._next_relay += 1
            self._relays[req_id] = (user, path)
            _forget_oldest(self._relays, PENDING_LIMIT)
            if browsing:
                self._browsing.add(req_id)
            if hold:
                self._held_uploads.add(req_id)
        body = wire.join_lines(req_id, path, *extra_lines)
        if not self.push_message(user, wire.MSG_GET_PAGE, body, timeout):
            with self._cond:
                self._relays.pop(req_id, None)
                self._browsing.discard(req_id)
                self._held_uploads.discard(req_id)
            return None
        return req_id

    def browse(self, user, path, extra_lines=(), timeout=None):
        """A browser's request for the user's page: relays it as message 2
        and waits for the program's answer. Returns (content type, body), or
        None when the user holds no push channel or no answer came in time.
        Without a timeout it waits BROWSE_WAIT_S times the machine's speed
        factor, for the push and again for the answer: a program that runs
        slower (the emulated machine) answers later, and a browser that gave
        up sooner than its client would see a 504 for a request that works."""
        if timeout is None:
            timeout = speed.scaled(BROWSE_WAIT_S)
        if self.session_key(user) is None:
            return None
        req_id = self.relay(user, path, extra_lines, timeout, browsing=True)
        deadline = time.monotonic() + timeout
        with self._cond:
            try:
                while req_id is not None and req_id not in self._answers:
                    left = deadline - time.monotonic()
                    if left <= 0:
                        self._relays.pop(req_id, None)
                        return None
                    self._cond.wait(left)
                return self._answers.get(req_id) if req_id is not None else None
            finally:
                self._browsing.discard(req_id)
                self._answers.pop(req_id, None)

    def handle_upload(self, path, content_type, body, client, agent=None):
        parsed = wire.parse_upload_path(path)
        if parsed is None:
            self.recorder.add("upload", path=path, expected=False,
                              client=client, status=404)
            return 404, wire.reply_line("unknown request")
        user, req_id, relayed_path = parsed
        with self._cond:
            held = req_id in self._held_uploads
            self._held_uploads.discard(req_id)
        if held:
            self.hold_upload(user, req_id)
        with self._cond:
            pending = self._relays.get(req_id)
            expected = pending is not None and pending[0] == user
            to_browser = expected and req_id in self._browsing
            if expected:
                del self._relays[req_id]
                if to_browser:
                    self._answers[req_id] = (content_type, body)
                    self._cond.notify_all()
        status = 200 if expected else 404
        requested = pending[1] if expected else None
        # The client library may escape spaces (or more) in the request
        # target; either form counts as the relayed path.
        unescaped = urllib.parse.unquote(relayed_path, encoding=wire.TEXT)
        # An answer for a browser is handed to the browser; the record keeps
        # its length only, or every page a browser is shown would stay here.
        self.recorder.add("upload", user=user, id=req_id, path=relayed_path,
                          requested_path=requested,
                          path_matches=requested in (relayed_path, unescaped),
                          content_type=content_type,
                          body=None if to_browser else body,
                          to_browser=to_browser,
                          length=len(body), expected=expected,
                          client=client, agent=agent, status=status)
        return status, (UPLOAD_OK if expected else "unknown request").encode(wire.TEXT)

    def hold_upload(self, user, req_id, timeout=30.0):
        """Called by the upload page for an answer relayed with hold, once
        it has read the answer: records upload-held and waits for
        release_uploads (or the timeout, times the machine's speed factor)
        before the answer is taken."""
        self.recorder.add("upload-held", user=user, id=req_id)
        released = self._upload_release.wait(speed.scaled(timeout))
        self.recorder.add("upload-resumed", user=user, id=req_id, released=released)

    def release_uploads(self):
        """Lets every held upload page take its answer and reply, until the
        next held request is relayed."""
        self._upload_release.set()

    # --- pushed downloads -------------------------------------------------------------

    def push_download(self, user, subfolder, body, content_type, timeout=5.0, hold_at=None):
        """Offers a body at a new download page and sends message 4 with the
        subfolder and the page's path; returns the path, or None when the
        user holds no push channel. With hold_at, the page sends that many
        bytes and then waits for release_downloads before the rest."""
        path = "/" + secrets.token_hex(8)
        if hold_at is not None:
            self._download_release.clear()
        with self._cond:
            self._downloads[path] = (content_type, body, hold_at)
            _forget_oldest(self._downloads, PENDING_LIMIT)
        if not self.push_message(user, wire.MSG_SEND_FILES,
                                 wire.join_lines(subfolder, path), timeout):
            with self._cond:
                self._downloads.pop(path, None)
            return None
        return path

    def handle_download(self, path, client, agent=None):
        """GET /DownloadPage<path>. A page is served once: the program
        fetches each page once and does not ask again when a body breaks
        off, so the page is let go as it is taken."""
        with self._cond:
            found = self._downloads.pop(path, None)
        self.recorder.add("download-fetch", path=path, found=found is not None,
                          client=client, agent=agent)
        return found

    def hold_download(self, path, sent, timeout=30.0):
        """Called by the page of a held download once it sent `sent` bytes:
        records download-held and waits for release_downloads (or the
        timeout, times the machine's speed factor)."""
        self.recorder.add("download-held", path=path, sent=sent)
        released = self._download_release.wait(speed.scaled(timeout))
        self.recorder.add("download-resumed", path=path, released=released)

    def release_downloads(self):
        """Lets every held download page send the rest, until the next
        held download is offered."""
        self._download_release.set()


def _forget_oldest(table, limit):
    """Drops the oldest entries of an insertion-ordered dict beyond limit."""
    while len(table) > limit:
        del table[next(iter(table))]
