#!/usr/bin/env python3
"""A small lossy UDP relay for testing peer transfer on one machine.

It listens on two ports: the caller side and the callee side. Whatever
arrives on one side goes out of the other to the last address heard there
(so each peer sees the relay as the other peer). At a set rate each datagram
is dropped, sent twice, or held back and sent after the next one.

The stand-in's rendezvous announces the two sides in the peers' places
(POST /control/rendezvous-relay).

    udprelay.py [--bind 127.0.0.1] [--rate 0.05] [--seed N] [--ready-file F]

prints "udprelay ready caller_side=P callee_side=P" and, when it ends
(SIGTERM or SIGINT), the counts of what it forwarded, dropped, doubled and
reordered."""

import argparse
import json
import os
import random
import select
import signal
import socket
import sys

HOLD_S = 0.02  # a held datagram goes out at the latest after this


class Side:
    def __init__(self, bind):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((bind, 0))
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
        self.port = self.sock.getsockname()[1]
        self.peer = None     # last address heard on this side
        self.held = None     # a datagram held back for this side's peer


class Relay:
    def __init__(self, bind, rate, seed):
        self.rate = rate
        self.rng = random.Random(seed)
        self.caller = Side(bind)
        self.callee = Side(bind)
        self.counts = {"forwarded": 0, "dropped": 0, "doubled": 0, "reordered": 0}
        self.running = True

    def _send(self, side, data):
        try:
            side.sock.sendto(data, side.peer)
        except OSError:
            pass

    def _forward(self, out, data):
        """Sends `data` out of side `out` to its peer, perhaps lossily."""
        if out.peer is None:
            self.counts["dropped"] += 1
            return
        roll = self.rng.random()
        if roll < self.rate:
            self.counts["dropped"] += 1
            return
        held, out.held = out.held, None
        if roll < 2 * self.rate and held is None:
            out.held = data
            self.counts["reordered"] += 1
            return
        self._send(out, data)
        self.counts["forwarded"] += 1
        if roll < 3 * self.rate:
            self._send(out, data)
            self.counts["doubled"] += 1
        if held is not None:
            self._send(out, held)

    def run(self):
        sides = {self.caller.sock: (self.caller, self.callee),
                 self.callee.sock: (self.callee, self.caller)}
        while self.running:
            try:
                readable, _, _ = select.select(list(sides), [], [], HOLD_S)
            except (OSError, ValueError):
                break
            if not readable:
                for side in (self.caller, self.callee):
                    if side.held is not None:
                        self._send(side, side.held)
                        side.held = None
                continue
            for sock in readable:
                inside, out = sides[sock]
                try:
                    data, source = sock.recvfrom(65536)
                except OSError:
                    continue
                inside.peer = source
                self._forward(out, data)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--bind", default="127.0.0.1")
    p.add_argument("--rate", type=float, default=0.05,
                   help="share of datagrams dropped, and again doubled, and again held back")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--ready-file")
    a = p.parse_args()
    if not 0 <= a.rate <= 0.3:
        p.error("--rate must be between 0 and 0.3")
    relay = Relay(a.bind, a.rate, a.seed)

    def stop(*_):
        relay.running = False
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    ports = {"caller_side": relay.caller.port, "callee_side": relay.callee.port}
    if a.ready_file:
        with open(a.ready_file + ".tmp", "w") as f:
            json.dump(ports, f)
        os.replace(a.ready_file + ".tmp", a.ready_file)
    print("udprelay ready caller_side=%d callee_side=%d" % (relay.caller.port, relay.callee.port), flush=True)
    relay.run()
    print("udprelay " + " ".join("%s=%d" % kv for kv in relay.counts.items()), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
