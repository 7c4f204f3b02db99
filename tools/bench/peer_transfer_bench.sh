#!/bin/bash
# Throughput of peer file transfer under Wine on loopback: two console hosts
# against the stand-in, one fetching a file from the other's shared folder,
# first directly, then through tools/udprelay at a set loss rate. Reported
# as MB/s (10^6 bytes) and as a share of the protocol's own ceiling: one
# 506-byte block per packet interval of at least 1 ms, 0.506 MB/s.
#
#   tools/bench/peer_transfer_bench.sh [--build DIR] [--arch x86_64|i686]
#       [--mb 20] [--rate 0.05] [--limit-s 900]
# A transfer still running after the limit is reported by the bytes it
# had moved by then.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/x86_64 arch=x86_64 mb=20 rate=0.05 limit=900
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2 ;; --arch) arch=$2 ;; --mb) mb=$2 ;; --rate) rate=$2 ;; --limit-s) limit=$2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
[ -d "$build" ] || "$root/tools/configure.sh" "$arch" "$build" >/dev/null
ninja -C "$build" orvo_consolehost >/dev/null
host=$build/tools/consolehost/Orvo5Host.exe
work=$(mktemp -d /tmp/orvo-peerbench.XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
python3 "$root/tools/standin/standin.py" --web-port 0 --rendezvous-port 0 --control-port 0 \
  --user brisk:brisk --user tovik:lumo --ready-file "$work/ready.json" </dev/null >"$work/standin.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/ready.json" ] && break; sleep 0.1; done
read -r web push rendezvous control < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['web_port'],p['push_port'],p['rendezvous_port'],p['control_port'])" "$work/ready.json")
service=(--web-host 127.0.0.1 --web-port "$web" --conference-host 127.0.0.1 --conference-port "$push"
         --rendezvous-host 127.0.0.1 --rendezvous-port "$rendezvous")
mkdir -p "$work/pub" "$work/out"
head -c $((mb * 1000000)) /dev/urandom >"$work/pub/big.bin"
"$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user tovik --password lumo "${service[@]}" \
  --local-web-port 0 --web-server 0 --public-folder "$(winpath "$work/pub")/" >"$work/main.log" 2>&1 &
pids+=($!)
curl -s "http://127.0.0.1:$control/control/wait?kind=push-open&user=tovik&timeout=60" >/dev/null

run() {  # run LABEL: one fetch, prints the figures
  local log=$work/$1.log
  timeout "$limit" "$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user brisk --password brisk \
    "${service[@]}" --fetch-from tovik --fetch-path /_PUB_/big.bin --fetch-into "$(winpath "$work/out/$1.bin")" \
    >"$log" 2>&1 || true
  python3 - "$log" "$1" "$limit" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
done = re.search(r"DONE: fetched (\d+) bytes in ([\d.]+) s", text)
if done:
    size, secs, state = int(done.group(1)), float(done.group(2)), "complete"
else:
    steps = re.findall(r"fetched (\d+) of (\d+) bytes", text)
    size = int(steps[-1][0]) if steps else 0
    secs, state = float(sys.argv[3]), "unfinished at the limit"
rate = size / secs / 1e6 if secs else 0
print("%-10s %10d bytes %8.1f s %7.3f MB/s  %5.1f%% of 0.506 MB/s  (%s)" % (sys.argv[2], size, secs, rate, 100 * rate / 0.506, state))
PY
}
run direct
cmp -s "$work/pub/big.bin" "$work/out/direct.bin" && echo "direct: byte-identical" || echo "direct: DIFFERS"
python3 "$root/tools/udprelay/udprelay.py" --rate "$rate" --ready-file "$work/relay.json" >"$work/relay.log" 2>&1 &
relay=$!
pids+=($relay)
for _ in $(seq 50); do [ -s "$work/relay.json" ] && break; sleep 0.1; done
read -r a b < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['caller_side'],p['callee_side'])" "$work/relay.json")
curl -s -X POST "http://127.0.0.1:$control/control/rendezvous-relay?user=tovik&caller_side=127.0.0.1:$a&callee_side=127.0.0.1:$b" >/dev/null
run "loss$rate"
cmp -s "$work/pub/big.bin" "$work/out/loss$rate.bin" && echo "loss $rate: byte-identical" || echo "loss $rate: not complete or differs"
kill -TERM "$relay"; sleep 0.5
cat "$work/relay.log"
