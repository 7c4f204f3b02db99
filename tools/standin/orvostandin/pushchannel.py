"""One held push connection: the long GET answered with a body that never
ends, into which the service writes frames whenever it has a message for
the program."""

import select
import socket
import threading
import time

# How often an idle channel looks whether the program has gone away, so that
# the record shows the channel closed soon after the program closes it.
IDLE_POLL_S = 0.05

PUSH_HEADERS = (b"HTTP/1.1 200 OK\r\n"
                b"Content-Type: application/octet-stream\r\n"
                b"Cache-Control: no-cache\r\n"
                b"Connection: close\r\n"
                b"\r\n")


class PushChannel:
    """Owned by the connection's handler thread, which runs run(); other
    threads only queue writes or ask it to close."""

    def __init__(self, user, key, sock):
        self.user = user
        self.key = key
        self._sock = sock
        self._cond = threading.Condition()   # guards _queue, _close_reason
        self._queue = []                      # (delay before, bytes)
        self._close_reason = None
        self.bytes_sent = 0

    def write(self, data, pieces=None, delay_s=0.0, close_after=False):
        """Queues bytes for the program. pieces splits them at the given
        offsets, each piece sent on its own after delay_s, so a test can make
        a frame arrive in several reads."""
        cuts = sorted(set(p for p in (pieces or []) if 0 < p < len(data)))
        bounds = [0] + cuts + [len(data)]
        with self._cond:
            if self._close_reason is not None:
                return False
            for i in range(len(bounds) - 1):
                self._queue.append((delay_s if i else 0.0,
                                    bytes(data[bounds[i]:bounds[i + 1]])))
            if close_after:
                self._queue.append((delay_s if cuts else 0.0, None))
            self._cond.notify_all()
            return True

    def close(self, reason):
        with self._cond:
            if self._close_reason is None:
                self._close_reason = reason
            self._cond.notify_all()

    def is_open(self):
        with self._cond:
            return self._close_reason is None

    def run(self):
        """Sends the response head, then queued writes, until the program
        goes away or the channel is closed. Returns the reason it ended."""
        try:
            self._sock.sendall(PUSH_HEADERS)
        except OSError:
            return self._finish("connection lost")
        while True:
            with self._cond:
                if not self._queue and self._close_reason is None:
                    self._cond.wait(IDLE_POLL_S)
                if self._close_reason is not None:
                    return self._close_reason
                item = self._queue.pop(0) if self._queue else None
            if item is None:
                if self._peer_gone():
                    return self._finish("closed by the program")
                continue
            delay_s, data = item
            if delay_s:
                time.sleep(delay_s)
            if data is None:
                return self._finish("closed on request")
            try:
                self._sock.sendall(data)
                self.bytes_sent += len(data)
            except OSError:
                return self._finish("connection lost")

    def _finish(self, reason):
        with self._cond:
            if self._close_reason is None:
                self._close_reason = reason
            return self._close_reason

    def _peer_gone(self):
        """The program sends nothing on this connection after its request:
        readable means it closed (or reset) its side."""
        try:
            readable, _, _ = select.select([self._sock], [], [], 0)
            if not readable:
                return False
            return self._sock.recv(4096, socket.MSG_DONTWAIT) == b""
        except BlockingIOError:
            return False
        except OSError:
            return True
