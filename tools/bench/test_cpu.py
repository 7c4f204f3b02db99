#!/usr/bin/env python3
"""The processor time each Windows test costs, with everything it causes.

    tools/bench/test_cpu.py --build DIR --out FILE [--interval S] -- CMD...
    tools/bench/test_cpu.py --build DIR --out FILE --idle SECONDS

Runs CMD (a ctest of the Windows build folder DIR; pin it with taskset
before this script) and samples /proc every S seconds (0.5). Every process
of a slot counts for the slot: its Wine prefix (WINEPREFIX under
DIR/slots/N), or for a process of CMD (a mark in its environment) the slot
CTest handed its test (CTEST_RESOURCE_GROUP_0_WINESLOT): the test's
programs and scripts, the servers and services of a prefix of the test's
own, and the slot's own wine server, Xvfb, Wine services and desktop
keeper. A slot's time goes to the test holding the slot at that sample,
else to the slot's idle time. Tests without a slot count what descends
from their CTest process (and the folder's own prefix while one of them
runs). Short-lived processes count through the parent that reaps them (its
children's times in /proc/PID/stat); a process that ends between two
samples with its parent counts through the first that still runs.

With --idle, no command: the slots' resident processes are sampled for
SECONDS with no test (the slots' idle cost).

FILE gets a table: test, wall seconds, CPU seconds (user+system), CPU/wall,
and the five largest processes by name with their seconds; then the slots'
idle time by process name.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys
import time

HZ = os.sysconf("SC_CLK_TCK")
# Set in the environment of the command run here, which every process it
# starts inherits (Wine passes it on to its programs and servers).
MARK_VAR = "ORVO_CPU_SAMPLED"
SLOT_ENV = b"CTEST_RESOURCE_GROUP_0_WINESLOT=id:"


def read_stat(pid):
    """(comm, ppid, own ticks, children's ticks, start) or None."""
    try:
        with open("/proc/%s/stat" % pid, "rb") as f:
            data = f.read()
    except OSError:
        return None
    close = data.rfind(b")")
    comm = data[data.find(b"(") + 1:close].decode("utf-8", "replace")
    fields = data[close + 2:].split()
    # fields[0] is the state: stat's field 3.
    ppid = int(fields[1])
    own = int(fields[11]) + int(fields[12])
    children = int(fields[13]) + int(fields[14])
    return comm, ppid, own, children, int(fields[19])


def read_environ(pid):
    try:
        with open("/proc/%s/environ" % pid, "rb") as f:
            return f.read().split(b"\0")
    except OSError:
        return []


def read_cmdline(pid):
    try:
        with open("/proc/%s/cmdline" % pid, "rb") as f:
            args = f.read().split(b"\0")
    except OSError:
        return []
    while args and args[-1] == b"":
        args.pop()
    return [a.decode("utf-8", "replace") for a in args]


class Sampler:
    def __init__(self, build, ctest_pid):
        self.build = os.path.realpath(build).encode()
        self.mark = ("%s=%d" % (MARK_VAR, os.getpid())).encode()
        self.ctest_pid = ctest_pid
        self.procs = {}  # (pid, start) -> dict(place, comm, ppid, total)
        self.others = set()  # (pid, start) of processes not of this folder
        self.roots = {}  # (pid, start) -> dict(args, slot, first, last)
        self.cpu = collections.defaultdict(float)        # place -> ticks
        self.by_name = collections.defaultdict(float)    # (place, comm) -> ticks
        self.begun = time.monotonic()
        self.boot_ticks = None

    def place_of_env(self, env):
        """('slot', N), ('folder', None) or None from a process' environment:
        its Wine prefix, where that is one of this folder's slots or the
        folder's own; else, for a process of the command run here (it
        carries MARK: the wine servers and services of a test's own prefix
        too, which leave the test's process tree), the slot its test holds."""
        prefix = next((v[len(b"WINEPREFIX="):] for v in env if v.startswith(b"WINEPREFIX=")), None)
        slots = self.build + b"/slots/"
        if prefix is not None and prefix.startswith(slots):
            m = re.match(rb"(\d+)/", prefix[len(slots):])
            if m:
                return ("slot", int(m.group(1)))
        if prefix == self.build + b"/wineprefix":
            return ("folder", None)
        if self.mark not in env:
            return None
        for var in env:
            if var.startswith(SLOT_ENV):
                m = re.match(rb"(\d+)", var[len(SLOT_ENV):])
                if m:
                    return ("slot", int(m.group(1)))
        return None

    def sample(self, first=False):
        now = time.monotonic()
        seen = {}
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            st = read_stat(name)
            if st is not None:
                seen[int(name)] = st
        live = {}
        for pid, (comm, ppid, own, children, start) in seen.items():
            live[(pid, start)] = (comm, ppid, own + children)
        # The test processes: CTest's children.
        for key, (comm, ppid, total) in live.items():
            if ppid == self.ctest_pid and key not in self.roots:
                slot = None
                for var in read_environ(key[0]):
                    m = re.match(rb"(\d+)", var[len(SLOT_ENV):]) if var.startswith(SLOT_ENV) else None
                    if m:
                        slot = int(m.group(1))
                self.roots[key] = {"args": read_cmdline(key[0]), "slot": slot, "first": now, "last": now}
        for key in self.roots:
            if key in live:
                self.roots[key]["last"] = now
        holder = {}  # slot -> root key; None: the folder's (unslotted) test
        for key, root in self.roots.items():
            if key in live:
                holder[root["slot"]] = key
        parent_key = {pid: (pid, st[4]) for pid, st in seen.items()}
        # Children that ended since the last sample: their counted time is
        # in their parent's children's time now; take it off the parent.
        # A parent that ended too hands both on to its own parent, and so
        # on up to the first that still runs.
        credit = collections.defaultdict(int)
        ended = {key[0]: p for key, p in self.procs.items() if key not in live}
        for pid, p in ended.items():
            up, hops = p["ppid"], 0
            while up in ended and hops < 64:
                up, hops = ended[up]["ppid"], hops + 1
            pk = parent_key.get(up)
            if pk is not None and pk in self.procs and pk in live:
                credit[pk] += p["total"]
        for key in [k for k in self.procs if k not in live]:
            del self.procs[key]
        self.others &= set(live)
        for key, (comm, ppid, total) in live.items():
            p = self.procs.get(key)
            if p is None:
                if key in self.others:
                    continue
                place = self.classify(key, ppid, parent_key)
                if place is None:
                    self.others.add(key)
                    continue
                # Present before the sampler started: only what comes later.
                base = total if first else 0
                p = {"place": place, "comm": comm, "ppid": ppid, "total": base}
                self.procs[key] = p
            delta = total - p["total"] - credit.get(key, 0)
            p["total"] = total
            p["ppid"] = ppid
            p["comm"] = comm
            if delta <= 0:
                continue
            self.charge(p["place"], comm, delta, holder)

    def classify(self, key, ppid, parent_key):
        """The place of a new process: its environment's, else its test's."""
        place = self.place_of_env(read_environ(key[0]))
        if place is not None:
            return place
        node, cur = key, ppid
        for _ in range(64):
            if cur == self.ctest_pid:
                return ("root", node)
            if cur <= 1:
                return None
            pk = parent_key.get(cur)
            if pk is None:
                return None
            if pk in self.procs:
                return self.procs[pk]["place"]
            st = read_stat(cur)
            if st is None:
                return None
            node, cur = pk, st[1]
        return None

    def charge(self, place, comm, ticks, holder):
        kind, which = place
        if kind == "slot":
            owner = holder.get(which)
            target = ("test", owner) if owner else ("idle", which)
        elif kind == "folder":
            owner = holder.get(None)
            target = ("test", owner) if owner else ("idle", "folder")
        else:  # root: a descendant of a test process without a place
            target = ("test", which)
        self.cpu[target] += ticks
        self.by_name[(target, comm)] += ticks


def test_names(build):
    """Command line (tuple) -> test name, from ctest's JSON."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                         capture_output=True, text=True).stdout
    names, programs = {}, collections.defaultdict(set)
    for t in json.loads(out).get("tests", []):
        if "command" in t:
            names[command_key(t["command"])] = t["name"]
            programs[t["command"][-1]].add(t["name"])
    # A test script that hands itself over to its program (exec) is seen
    # as that program: its last argument names it, where one test has it.
    for last, tests in programs.items():
        if len(tests) == 1:
            names[("last", last)] = next(iter(tests))
    return names


def command_key(args):
    """A command without its interpreter (the script's #! line or CTest's)."""
    args = list(args)
    if args and os.path.basename(args[0]) in ("bash", "sh"):
        args = args[1:]
    return tuple(args)


def report(s, build, out):
    names = test_names(build) if s.roots else {}
    rows = []
    for key, root in s.roots.items():
        target = ("test", key)
        name = names.get(command_key(root["args"])) \
            or names.get(("last", root["args"][-1] if root["args"] else "")) \
            or " ".join(root["args"])[-60:]
        wall = root["last"] - root["first"]
        cpu = s.cpu.get(target, 0) / HZ
        tops = sorted(((t / HZ, c) for (tg, c), t in s.by_name.items() if tg == target), reverse=True)[:5]
        rows.append((cpu, wall, name, root["slot"], tops))
    rows.sort(reverse=True)
    with open(out, "w") as f:
        total = sum(r[0] for r in rows)
        f.write("# test  wall_s  cpu_s  cpu/wall  slot  largest processes (cpu_s)\n")
        for cpu, wall, name, slot, tops in rows:
            f.write("%-48s %7.1f %7.1f %5.2f %4s  %s\n" % (
                name, wall, cpu, cpu / wall if wall > 0 else 0, slot,
                ", ".join("%s %.1f" % (c, t) for t, c in tops)))
        f.write("# tests' cpu in all: %.1f s over %.1f s\n" % (total, time.monotonic() - s.begun))
        idle = collections.defaultdict(float)
        for (tg, c), t in s.by_name.items():
            if tg[0] == "idle":
                idle[(tg[1], c)] += t / HZ
        f.write("# slots' idle cpu by process (slot, name, cpu_s)\n")
        for (slot, c), t in sorted(idle.items(), key=lambda x: -x[1]):
            f.write("idle %s %-24s %7.2f\n" % (slot, c, t))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--interval", type=float, default=0.5)
    ap.add_argument("--idle", type=float)
    ap.add_argument("cmd", nargs="*")
    a = ap.parse_args()
    if a.idle:
        s = Sampler(a.build, -1)
        s.sample(first=True)
        end = time.monotonic() + a.idle
        while time.monotonic() < end:
            time.sleep(a.interval)
            s.sample()
        report(s, a.build, a.out)
        return 0
    if not a.cmd:
        ap.error("a command to run (after --)")
    env = dict(os.environ)
    env[MARK_VAR] = str(os.getpid())
    child = subprocess.Popen(a.cmd, env=env)
    s = Sampler(a.build, child.pid)
    s.sample(first=True)
    shown = time.monotonic()
    while child.poll() is None:
        time.sleep(a.interval)
        s.sample()
        # The table so far, once a minute: a long run can be read as it goes.
        if time.monotonic() - shown >= 60:
            report(s, a.build, a.out)
            shown = time.monotonic()
    s.sample()
    report(s, a.build, a.out)
    return child.returncode


if __name__ == "__main__":
    sys.exit(main())
