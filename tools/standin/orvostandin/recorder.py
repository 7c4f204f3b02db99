"""What the program sends to the stand-in (its latest events), in arrival
order, for tests to read and wait on."""

import collections
import threading
import time

# The record keeps the latest events only, so that a long development run
# (every request a browser relays leaves three) stays the same size. A test
# reads the events after a point it noted a moment before: a few hundred.
RECORD_LIMIT = 5000


class Recorder:
    def __init__(self):
        self._cond = threading.Condition()   # guards _events, _next_seq
        self._events = collections.deque(maxlen=RECORD_LIMIT)
        self._next_seq = 1

    def add(self, kind, **fields):
        with self._cond:
            event = {"seq": self._next_seq, "time": time.time(), "kind": kind}
            event.update(fields)
            self._next_seq += 1
            self._events.append(event)
            self._cond.notify_all()
            return event

    def events(self, since=0, **match):
        with self._cond:
            return [e for e in self._events
                    if e["seq"] > since and _matches(e, match)]

    def last_seq(self):
        with self._cond:
            return self._next_seq - 1

    def wait(self, timeout, since=0, **match):
        """The first event after since that matches, or None after timeout
        seconds."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for e in self._events:
                    if e["seq"] > since and _matches(e, match):
                        return e
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._cond.wait(left)


def _matches(event, match):
    return all(_same(event.get(k), v) for k, v in match.items() if v is not None)


def _same(value, wanted):
    """Compares as text, as a query string gives the wanted value; a flag
    matches "true"/"false" (any case) or "1"/"0"."""
    if isinstance(value, bool) and isinstance(wanted, str):
        return value == (wanted.lower() in ("true", "1"))
    return str(value) == str(wanted)
