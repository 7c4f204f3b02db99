#!/bin/bash
# Runs the console host under Wine against a local stand-in of the service:
# builds the host if needed, starts the stand-in on free loopback ports with
# the development accounts (brisk/brisk, tovik/lumo), logs in as brisk and
# prints where the web server listens. Ctrl+C or the printed stop file ends
# the host, then the stand-in.
#   tools/consolehost/run-host.sh [--build DIR] [--arch i686|x86_64] [host switches...]
# Host switches (see Orvo5Host.exe without arguments) override the defaults,
# e.g. --user tovik --password lumo --public-folder 'Z:\tmp\pub'.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/tools/env.sh"
build= arch=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$arch" ] || arch=$("$root/tools/arch-probe.sh")
[ -n "$build" ] || build=$root/build/$arch
[ -f "$build/build.ninja" ] || "$root/tools/configure.sh" "$arch" "$build" >/dev/null
ninja -C "$build" orvo_consolehost >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5host.XXXXXX")
standin_pid=
cleanup() {
  [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null && wait "$standin_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The stand-in runs in its own session so that Ctrl+C reaches only the host,
# which then still logs out.
setsid python3 "$root/tools/standin/standin.py" --web-port 0 --rendezvous-port 0 --control-port 0 \
  --accounts "$root/tools/standin/dev-accounts.txt" --ready-file "$work/ready.json" \
  </dev/null >"$work/standin.log" 2>&1 &
standin_pid=$!
for _ in $(seq 100); do [ -s "$work/ready.json" ] && break; sleep 0.1; done
[ -s "$work/ready.json" ] || { echo "run-host: the stand-in did not start:" >&2; cat "$work/standin.log" >&2; exit 1; }
read -r web push rendezvous control webport < <(python3 - "$work/ready.json" <<'PY'
import json, socket, sys
p = json.load(open(sys.argv[1]))
s = socket.socket(); s.bind(("127.0.0.1", 0)); free = s.getsockname()[1]; s.close()
print(p["web_port"], p["push_port"], p["rendezvous_port"], p["control_port"], free)
PY
)
stop="Z:$(echo "$work/stop" | tr / '\\')"
echo "stand-in: command page http://127.0.0.1:$web/Glintmarch/QJFunc, push port $push, rendezvous UDP $rendezvous, control http://127.0.0.1:$control/control/"
echo "host ($arch build): stop with Ctrl+C or: touch $work/stop"
set +e
"$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$build/tools/consolehost/Orvo5Host.exe" \
  --user brisk --password brisk --web-host 127.0.0.1 --web-port "$web" \
  --conference-host 127.0.0.1 --conference-port "$push" \
  --rendezvous-host 127.0.0.1 --rendezvous-port "$rendezvous" \
  --local-web-port "$webport" --stop-file "$stop" "$@"
code=$?
exit $code
