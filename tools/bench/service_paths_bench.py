#!/usr/bin/env python3
"""Requests per second and memory per request of the program's three ways
of serving friends, each against a fresh stand-in of the service:

  direct   clients fetch a shared file from the program's own web server
  relayed  clients fetch it through the service (the stand-in relays each
           request over the push channel; the program posts the answer)
  pushed   the service pushes small files into the incoming folder

Each path runs in a fresh program for a number of windows (4 of 40 s by
default) with several clients at once; the table gives the requests (or
files landed) per second of each window, the program's resident memory at
each window's end and what it grew by per request, after the first window
and over the whole run, and the same of the stand-in's memory. Pushes are offered closed-loop (at most a few not
yet landed), so that the program's own queue of waiting downloads stays
small and what is measured is what a download leaves behind, not how long
a queue grew; landed files are removed at once.

  tools/bench/service_paths_bench.py [--build DIR] [--arch x86_64|i686]
      [--dir DIR] [--program host|app] [--paths direct,relayed,pushed]
      [--windows 4] [--window-s 40] [--clients 8] [--push-size 20000]
      [--host-exe FILE] [--standin DIR]

--program host (the default) runs the console host (tools/consolehost: the
same service without windows) on a free web-server port; --program app
runs Orvo5.exe itself as README's run command starts it (tools/run.sh
--headless, its web server on port 90). --dir is the bench's folder (kept;
default build/bench). --host-exe and --standin run another console host
or stand-in (a copy kept from before a change) against the same clients.
The load average is printed beside each path's
figures: the machine may be shared.
"""

import argparse
import base64
import json
import multiprocessing
import os
import shutil
import signal
import socket
import subprocess
import sys
import time
import http.client
import urllib.request
import uuid

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
README = b"Hello from brisk.\r\nThese files are shared for the benchmark.\r\n"
# Pushes offered but not landed yet, at most.
PUSHES_IN_FLIGHT = 4
START_LIMIT_S = 300


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build", "x86_64"))
    p.add_argument("--arch", default="x86_64")
    p.add_argument("--dir", default=os.path.join(ROOT, "build", "bench"))
    p.add_argument("--program", choices=("host", "app"), default="host")
    p.add_argument("--paths", default="direct,relayed,pushed")
    p.add_argument("--windows", type=int, default=4)
    p.add_argument("--window-s", type=float, default=40.0)
    p.add_argument("--clients", type=int, default=8)
    p.add_argument("--push-size", type=int, default=20000)
    p.add_argument("--host-exe", help="the console host to run (default: the build's)")
    p.add_argument("--standin", default=os.path.join(ROOT, "tools", "standin"),
                   help="the stand-in's folder (another copy, to compare with)")
    args = p.parse_args(argv)
    args.paths = [x for x in args.paths.split(",") if x]
    for path in args.paths:
        if path not in ("direct", "relayed", "pushed"):
            p.error("unknown path %s" % path)
    args.dir = os.path.abspath(args.dir)
    args.build = os.path.abspath(args.build)
    args.host_exe = os.path.abspath(args.host_exe or os.path.join(args.build, "tools", "consolehost", "Orvo5Host.exe"))
    args.standin = os.path.abspath(args.standin)
    return args


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def winpath(path):
    return "Z:" + path.replace("/", "\\")


def find_process(marker, exe_name):
    """The Wine process of the program: its command line names the exe and
    its environment holds this run's marker."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read()
            if exe_name.encode() not in cmdline:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if marker.encode() in f.read():
                    return int(pid)
        except OSError:
            continue
    return None


def resident_bytes(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


class Program:
    """The program under test, its stand-in and their folder."""

    def __init__(self, args, place):
        self.args = args
        self.place = place
        self.marker = "ORVO_BENCH_RUN=" + uuid.uuid4().hex
        self.procs = []
        self.pid = None
        self.standin_pid = None

    def environment(self):
        env = dict(os.environ)
        for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)
        env["no_proxy"] = env["NO_PROXY"] = "127.0.0.1,localhost"
        key, value = self.marker.split("=")
        env[key] = value
        return env

    def start(self):
        shutil.rmtree(self.place, ignore_errors=True)
        os.makedirs(self.place)
        if self.args.program == "host":
            self._start_host()
        else:
            self._start_app()
        until = time.monotonic() + START_LIMIT_S
        while self.pid is None and time.monotonic() < until:
            self.pid = find_process(self.marker, self.exe_name)
            time.sleep(0.2)
        if self.pid is None:
            raise RuntimeError("the program's process was not found")

    def _start_host(self):
        self.exe_name = "Orvo5Host.exe"
        ready = os.path.join(self.place, "ready.json")
        self._spawn([sys.executable, os.path.join(self.args.standin, "standin.py"), "--web-port", "0",
                     "--rendezvous-port", "0", "--control-port", "0",
                     "--accounts", os.path.join(self.args.standin, "dev-accounts.txt"),
                     "--ready-file", ready], "standin.log")
        ports = self._wait_ready(ready)
        self.web, self.control = ports["web_port"], ports["control_port"]
        self.shared = os.path.join(self.place, "Shared")
        self.incoming = os.path.join(self.place, "Incoming")
        for d in (self.shared, self.incoming):
            os.makedirs(d)
        with open(os.path.join(self.shared, "readme.txt"), "wb") as f:
            f.write(README)
        self.direct_port = free_port()
        self.stop_file = os.path.join(self.place, "stop")
        host = self.args.host_exe
        self._spawn([os.path.join(ROOT, "tools/wine-run.sh"), "--build", os.path.join(self.place, "wine"),
                     "--template", self.args.build, "--arch", self.args.arch, host,
                     "--user", "brisk", "--password", "brisk",
                     "--web-host", "127.0.0.1", "--web-port", str(self.web),
                     "--conference-host", "127.0.0.1", "--conference-port", str(ports["push_port"]),
                     "--rendezvous-host", "127.0.0.1", "--rendezvous-port", str(ports["rendezvous_port"]),
                     "--local-web-port", str(self.direct_port), "--stop-file", winpath(self.stop_file),
                     "--public-folder", winpath(self.shared),
                     "--incoming-folder", winpath(self.incoming)], "program.log")
        self._wait_logged_in()

    def _start_app(self):
        self.exe_name = "Orvo5.exe"
        self.stop_file = None
        run = os.path.join(self.place, "run")
        self._spawn([os.path.join(ROOT, "tools/run.sh"), "--dir", run, "--headless", "--port", "0",
                     "--build", self.args.build], "run.log")
        ports = self._wait_ready(os.path.join(run, "standin", "ready.json"))
        self.web, self.control = ports["web_port"], ports["control_port"]
        self._wait_logged_in()
        self.shared = os.path.join(run, "brisk", "Shared")
        self.incoming = os.path.join(run, "brisk", "Incoming")
        with open(os.path.join(self.shared, "readme.txt"), "wb") as f:
            f.write(README)
        self.direct_port = 90

    def _spawn(self, command, log):
        out = open(os.path.join(self.place, log), "wb")
        self.procs.append(subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                           env=self.environment(), start_new_session=True))

    def _wait_ready(self, path):
        until = time.monotonic() + START_LIMIT_S
        while time.monotonic() < until:
            if os.path.exists(path) and os.path.getsize(path) > 0:
                with open(path) as f:
                    return json.load(f)
            if any(p.poll() is not None for p in self.procs):
                break
            time.sleep(0.1)
        raise RuntimeError("the stand-in did not start (see %s)" % self.place)

    def _wait_logged_in(self):
        until = time.monotonic() + START_LIMIT_S
        url = "http://127.0.0.1:%d/control/sessions" % self.control
        while time.monotonic() < until:
            try:
                sessions = json.load(urllib.request.urlopen(url, timeout=10))["sessions"]
                if any(s["user"] == "brisk" and s["push_open"] for s in sessions):
                    return
            except OSError:
                pass
            if any(p.poll() is not None for p in self.procs):
                break
            time.sleep(0.5)
        raise RuntimeError("the program did not log in (see %s)" % self.place)

    def resident(self):
        """The program's resident memory and the stand-in's (its queues and
        records are no part of the program's figures)."""
        if self.standin_pid is None:
            self.standin_pid = find_process(self.marker, "standin.py")
        return resident_bytes(self.pid), self.standin_pid and resident_bytes(self.standin_pid)

    def stop(self):
        if self.stop_file:
            open(self.stop_file, "w").close()
        for proc in reversed(self.procs):
            if self.stop_file and proc is self.procs[-1]:
                try:
                    proc.wait(60)
                    continue
                except subprocess.TimeoutExpired:
                    pass
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except OSError:
                pass
            try:
                proc.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        if self.args.program == "host":
            subprocess.run([os.path.join(ROOT, "tools/wine-run.sh"), "--build", os.path.join(self.place, "wine"),
                            "--stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# --- clients -----------------------------------------------------------------

def fetch_loop(port, path, keep_alive, began, window_s, windows, results):
    """One client: fetches until the last window ends; counts right answers
    per window and every failure."""
    counts = [0] * windows
    failures = 0
    end = began + window_s * windows
    conn = None
    while True:
        now = time.monotonic()
        if now >= end:
            break
        try:
            if conn is None:
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            conn.request("GET", path)
            reply = conn.getresponse()
            body = reply.read()
            if reply.status == 200 and body == README:
                done = time.monotonic()
                slot = int((done - began) // window_s)
                if slot < windows:
                    counts[slot] += 1
            else:
                failures += 1
            if not keep_alive or reply.will_close:
                conn.close()
                conn = None
        except (OSError, http.client.HTTPException):
            failures += 1
            if conn is not None:
                conn.close()
            conn = None
    results.put((counts, failures))


def run_fetchers(args, program, path_name):
    if path_name == "direct":
        port, path, keep_alive = program.direct_port, "/_PUB_/readme.txt", False
    else:
        port, path, keep_alive = program.web, "/brisk/_PUB_/readme.txt", True
    results = multiprocessing.Queue()
    began = time.monotonic() + 1.0
    workers = [multiprocessing.Process(target=fetch_loop,
                                       args=(port, path, keep_alive, began, args.window_s, args.windows, results))
               for _ in range(args.clients)]
    for w in workers:
        w.start()
    memory = sample_memory(program, began, args)
    counts, failures = [0] * args.windows, 0
    for _ in workers:
        c, f = results.get()
        counts = [a + b for a, b in zip(counts, c)]
        failures += f
    for w in workers:
        w.join()
    return counts, failures, memory


def sample_memory(program, began, args):
    """The resident memory at the start and at each window's end."""
    while time.monotonic() < began:
        time.sleep(0.01)
    memory = [program.resident()]
    for i in range(1, args.windows + 1):
        while time.monotonic() < began + i * args.window_s:
            time.sleep(0.05)
        memory.append(program.resident())
    return memory


def control_post(program, query, body):
    request = urllib.request.Request("http://127.0.0.1:%d%s" % (program.control, query), data=body, method="POST")
    with urllib.request.urlopen(request, timeout=30) as reply:
        return reply.status


def run_pushes(args, program):
    """Offers pushes closed-loop and counts the files landed per window."""
    folder = os.path.join(program.incoming, "bench")
    data = base64.b64encode(os.urandom(args.push_size)).decode("ascii")
    began = time.monotonic() + 1.0
    end = began + args.window_s * args.windows
    counts = [0] * args.windows
    failures = 0
    memory = [None]
    waiting = set()
    serial = 0
    while time.monotonic() < began:
        time.sleep(0.01)
    memory[0] = program.resident()
    next_sample = began + args.window_s
    while True:
        now = time.monotonic()
        if now >= next_sample:
            memory.append(program.resident())
            next_sample += args.window_s
        if now >= end:
            break
        while len(waiting) < PUSHES_IN_FLIGHT:
            serial += 1
            name = "f%d.bin" % serial
            body = json.dumps({"files": [{"name": name, "data_b64": data}]}).encode("ascii")
            try:
                control_post(program, "/control/download?user=brisk&subfolder=bench", body)
                waiting.add(name)
            except OSError:
                failures += 1
        landed = []
        try:
            for entry in os.scandir(folder):
                if entry.name in waiting and entry.stat().st_size == args.push_size:
                    landed.append(entry.name)
        except FileNotFoundError:
            pass
        done = time.monotonic()
        for name in landed:
            waiting.discard(name)
            os.remove(os.path.join(folder, name))
            slot = int((done - began) // args.window_s)
            if slot < args.windows:
                counts[slot] += 1
        if not landed:
            time.sleep(0.002)
    while len(memory) < args.windows + 1:
        memory.append(program.resident())
    return counts, failures, memory


# --- report ------------------------------------------------------------------

def report_memory(whose, memory, counts, each):
    """One process's resident memory at the start and each window's end,
    and what it grew by per request."""
    if None in memory:
        print("  %smemory: the process could not be read" % whose)
        return
    mb = ", ".join("%.1f" % (m / 1e6) for m in memory)
    print("  %sresident MB at the start and each window's end: %s" % (whose, mb))
    per = []
    for i, c in enumerate(counts):
        grown = memory[i + 1] - memory[i]
        per.append("%+.0f" % (grown / c) if c else "-")
    print("  bytes per %s, each window: %s" % (each, ", ".join(per)))
    later = sum(counts[1:])
    if later:
        print("  bytes per %s after the first window: %+.1f  (whole run: %+.1f)" % (
            each, (memory[-1] - memory[1]) / later, (memory[-1] - memory[0]) / max(1, sum(counts))))


def report(path_name, args, counts, failures, memory, load_before, load_after):
    rates = ["%.1f" % (c / args.window_s) for c in counts]
    unit = "files landed/s" if path_name == "pushed" else "requests/s"
    each = "file" if path_name == "pushed" else "request"
    print("%s: %s per %g s window: %s  (%d in all, %d failed)" % (
        path_name, unit, args.window_s, ", ".join(rates), sum(counts), failures))
    report_memory("", [m[0] for m in memory], counts, each)
    if len(counts) >= 2 and counts[1]:
        print("  last window's rate / second window's: %.0f%%" % (100.0 * counts[-1] / counts[1]))
    report_memory("the stand-in (not the program): ", [m[1] for m in memory], counts, each)
    print("  load average before: %s, after: %s" % (load_before, load_after))
    sys.stdout.flush()


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if args.program == "host":
        subprocess.run(["ninja", "-C", args.build, "orvo_consolehost"], check=True, stdout=subprocess.DEVNULL)
    os.makedirs(args.dir, exist_ok=True)
    print("service paths bench: %s program, %s build, %d clients, %d windows of %g s, %d processors" % (
        args.program, args.build, args.clients, args.windows, args.window_s, os.cpu_count()))
    for path_name in args.paths:
        program = Program(args, os.path.join(args.dir, path_name))
        try:
            program.start()
            load_before = load()
            if path_name == "pushed":
                counts, failures, memory = run_pushes(args, program)
            else:
                counts, failures, memory = run_fetchers(args, program, path_name)
            report(path_name, args, counts, failures, memory, load_before, load())
        finally:
            program.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
