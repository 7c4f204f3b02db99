#!/bin/bash
# Throughput of the built-in web server under Wine beside busybox httpd
# serving the same folder in the same run, over loopback:
#   - MB/s for one 100 MB file (best of 3 downloads with curl),
#   - requests per second for a 1 KB file from one client (curl, one
#     connection per request, HTTP/1.0).
#
#   tools/bench/webserver_bench.sh [--build DIR] [--arch x86_64|i686] [--requests N]
# The build folder defaults to build/x86_64; webserver_httpd is built there
# if it is missing.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/x86_64 arch=x86_64 requests=500
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2 ;; --arch) arch=$2 ;; --requests) requests=$2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
[ -d "$build" ] || "$root/tools/configure.sh" "$arch" "$build" >/dev/null
ninja -C "$build" webserver_httpd >/dev/null
program=$build/tests/webserver/win/webserver_httpd.exe

work=$(mktemp -d /tmp/orvo-webbench.XXXXXX)
mkdir -p "$work/pub" "$work/prot"
head -c 100000000 /dev/urandom >"$work/pub/big.bin"
head -c 1024 /dev/urandom >"$work/pub/small.bin"

ours= theirs=
cleanup() {
  set +e
  touch "$work/stop"
  [ -n "$theirs" ] && kill "$theirs" 2>/dev/null
  if [ -n "$ours" ]; then
    for _ in $(seq 50); do kill -0 "$ours" 2>/dev/null || break; sleep 0.2; done
    kill "$ours" 2>/dev/null
  fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$program" --public "Z:$work/pub" \
  --protected "Z:$work/prot" --port-file "Z:$work/port" --stop-file "Z:$work/stop" \
  </dev/null >"$work/server.log" 2>&1 &
ours=$!
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
bport=$(free_port)
busybox httpd -f -p "127.0.0.1:$bport" -h "$work/pub" &
theirs=$!
for _ in $(seq 300); do [ -s "$work/port" ] && break; sleep 0.2; done
[ -s "$work/port" ] || { echo "the web server did not start" >&2; exit 1; }
oport=$(tr -d '\r\n' <"$work/port")
sleep 0.5

throughput() {  # url -> best MB/s of 3
  local best=0 s
  for _ in 1 2 3; do
    s=$(curl -s --http1.0 -o /dev/null -w '%{speed_download}' "$1")
    best=$(python3 -c "print(max($best, $s / 1e6))")
  done
  printf '%.1f' "$best"
}
rate() {  # url -> requests per second over $requests sequential requests
  local start end
  start=$(date +%s.%N)
  curl -s --http1.0 "$1?[1-$requests]" >/dev/null
  end=$(date +%s.%N)
  python3 -c "print(f'{$requests / ($end - $start):.0f}')"
}
size_ok() { [ "$(curl -s --http1.0 "$1" | wc -c)" = "$2" ]; }
size_ok "http://127.0.0.1:$oport/big.bin" 100000000 || { echo "wrong size from the web server" >&2; exit 1; }
size_ok "http://127.0.0.1:$bport/big.bin" 100000000 || { echo "wrong size from busybox" >&2; exit 1; }

echo "server                 100 MB file (MB/s)   1 KB file (requests/s, one client)"
printf 'Orvo5 under Wine (%s)  %8s             %8s\n' "$arch" \
  "$(throughput "http://127.0.0.1:$oport/big.bin")" "$(rate "http://127.0.0.1:$oport/small.bin")"
printf 'busybox httpd (native)  %8s             %8s\n' \
  "$(throughput "http://127.0.0.1:$bport/big.bin")" "$(rate "http://127.0.0.1:$bport/small.bin")"
