"""The rendezvous server on UDP: it pairs a caller that asks for a user
("HP2P_C2S_START_REQ") with that user's program, which it reaches with
message 61 over the push channel, and tells the caller the callee's address
with message 63 once the callee answered ("HP2P_F2S_START_RESP").

The addresses it hands out are the source addresses of the datagrams, as a
server in front of address translators sees them."""

import socket
import threading

from . import wire

# Rendezvous requests waiting for the callee's answer; the oldest go first
# when more are open.
PENDING_LIMIT = 256
RECEIVE_LIMIT = 65536
POLL_S = 0.1


class RendezvousServer:
    def __init__(self, bind, port, service, recorder):
        self.service = service
        self.recorder = recorder
        self._sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._sock.bind((bind, port))
        self._sock.settimeout(POLL_S)
        self.port = self._sock.getsockname()[1]
        self._lock = threading.Lock()   # guards _pending and _relays
        # "address:port" announced to the callee -> (callee's user name,
        # the caller's real address, its port)
        self._pending = {}
        # callee's user name -> (caller side (address, port), callee side
        # (address, port)) of a relay announced in place of both peers
        self._relays = {}
        self._running = threading.Event()
        self._thread = None

    def start(self):
        self._running.set()
        self._thread = threading.Thread(target=self._loop, name="rendezvous",
                                        daemon=True)
        self._thread.start()

    def stop(self):
        self._running.clear()
        if self._thread is not None:
            self._thread.join()
            self._thread = None
        self._sock.close()

    def set_relay(self, callee, caller_side, callee_side):
        """Announces a relay in the peers' places for rendezvous with
        `callee`: the callee is told the relay's callee side as the caller's
        address, the caller the relay's caller side as the callee's. None
        removes it."""
        with self._lock:
            if caller_side is None:
                self._relays.pop(callee, None)
            else:
                self._relays[callee] = (caller_side, callee_side)

    def send(self, address, port, data):
        """Sends a datagram from the rendezvous port, where the program
        expects server messages to come from."""
        try:
            self._sock.sendto(bytes(data), (address, int(port)))
            sent = True
        except (OSError, ValueError, OverflowError):
            sent = False
        self.recorder.add("datagram-sent", to="%s:%s" % (address, port),
                          type=data[0] if data else None, length=len(data),
                          data=bytes(data), sent=sent)
        return sent

    def _loop(self):
        while self._running.is_set():
            try:
                data, source = self._sock.recvfrom(RECEIVE_LIMIT)
            except socket.timeout:
                continue
            except OSError:
                if not self._running.is_set():
                    return
                continue
            self.handle(data, source)

    def handle(self, data, source):
        address, port = source[0], source[1]
        try:
            dgram = wire.parse_rendezvous(data)
        except wire.MalformedBody as e:
            self.recorder.add("rendezvous", what="malformed", error=str(e),
                              data=bytes(data), source="%s:%d" % source)
            return
        if dgram.kind == "opener":
            self.recorder.add("rendezvous", what="opener",
                              source="%s:%d" % source)
        elif dgram.kind == "start-request":
            self._start_request(dgram.fields, address, port)
        else:
            self._start_response(dgram.fields, address, port)

    def _start_request(self, f, address, port):
        callee = f["callee"]
        caller = "%s:%d" % (address, port)
        event = self.recorder.add("rendezvous", what="start-request",
                                  callee=callee, source=caller,
                                  local_port=f["endpoint"].port,
                                  local_addresses=f["endpoint"].addresses)
        with self._lock:
            relay = self._relays.get(callee)
            shown = relay[1] if relay else (address, port)
            announced = "%s:%s" % shown
            self._pending[announced] = (callee, address, port)
            while len(self._pending) > PENDING_LIMIT:
                del self._pending[next(iter(self._pending))]
        # The callee's program answers only when it holds its push channel.
        body = wire.join_lines(shown[0], shown[1])
        if not self.service.push_message(callee, wire.MSG_HP2P_REQUEST, body,
                                         timeout=0):
            with self._lock:
                self._pending.pop(announced, None)
            fail = wire.pack_message(wire.MSG_HP2P_RESULT,
                                           wire.join_lines(wire.HP2P_FAIL))
            self.send(address, port, fail)
            self.recorder.add("rendezvous", what="failed", callee=callee,
                              source=caller, reason="callee not reachable",
                              request_seq=event["seq"])

    def _start_response(self, f, address, port):
        caller = "%s:%s" % (f["caller_address"], f["caller_port"])
        user = f["user"]
        with self._lock:
            pending = self._pending.get(caller)
            paired = pending is not None and pending[0] == user
            if paired:
                del self._pending[caller]
                relay = self._relays.get(user)
        self.recorder.add("rendezvous", what="start-response", caller=caller,
                          user=user, source="%s:%d" % (address, port),
                          local_port=f["endpoint"].port,
                          local_addresses=f["endpoint"].addresses,
                          paired=paired)
        if not paired:
            # Only the user the caller asked for may answer its request.
            return
        self.service.set_endpoint(user, address, port)
        shown = relay[0] if relay else (address, port)
        result = wire.pack_message(wire.MSG_HP2P_RESULT,
                                   wire.join_lines(wire.HP2P_SUCCESS, shown[0], shown[1]))
        self.send(pending[1], pending[2], result)
