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
ninja -C "$build" orvo_consolehost Orvo5 >/dev/null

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
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
stop=$(winpath "$work/stop")
# Folders to serve, so that a browser or curl has something to fetch: a
# public file and picture, a protected file (brisk/brisk), an incoming and
# a hosted folder. Host switches given on the command line replace them.
mkdir -p "$work/public" "$work/protected" "$work/incoming" "$work/hosted"
echo "Hello from Orvo5" >"$work/public/hello.txt"
convert -size 100x30 gradient:navy-gold "$work/public/picture.jpg" 2>/dev/null || true
echo "Only for friends" >"$work/protected/secret.txt"
# The product's web server port is 90; take it when it is free (root), else
# any free port.
if [ "$(id -u)" -eq 0 ] && python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 90))' 2>/dev/null; then
  webport=90
fi
echo "stand-in: command page http://127.0.0.1:$web/Glintmarch/QJFunc, push port $push, rendezvous UDP $rendezvous, control http://127.0.0.1:$control/control/"
echo "host ($arch build): stop with Ctrl+C or: touch $work/stop"
# How the service reaches the host, to try by hand while it runs.
echo "a friend's browser through the service: curl http://127.0.0.1:$web/brisk/_PUB_/hello.txt  (or /brisk/_PUB_/ for the listing)"
echo "a pushed download: curl -d '{\"files\":[{\"name\":\"a.txt\",\"data_b64\":\"aGVsbG8=\"}]}' 'http://127.0.0.1:$control/control/download?user=brisk&subfolder=from%20friend'  -> $work/incoming/from friend/a.txt"
# The download window of Orvo5 against this stand-in: deployment values in
# the build's Wine prefix point the program at it (they stay there until
# removed with regedit or reg delete).
cat >"$work/standin.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Orvo5]
"WebServiceHost"="127.0.0.1"
"WebServicePort"="$web"
"ConferenceHost"="127.0.0.1"
"ConferencePort"="$push"
"RendezvousHost"="127.0.0.1"
"RendezvousPort"="$rendezvous"
REG
echo "a download with the Orvo5 window, from another terminal (ORVO_DISPLAY=:0 shows it on your display):"
echo "  $root/tools/wine-run.sh --build $build --arch $arch regedit /S '$(winpath "$work/standin.reg")'"
echo "  $root/tools/wine-run.sh --build $build --arch $arch $build/app/Orvo5.exe brisk:/_PUB_/hello.txt"
set +e
"$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$build/tools/consolehost/Orvo5Host.exe" \
  --user brisk --password brisk --web-host 127.0.0.1 --web-port "$web" \
  --conference-host 127.0.0.1 --conference-port "$push" \
  --rendezvous-host 127.0.0.1 --rendezvous-port "$rendezvous" \
  --local-web-port "$webport" --stop-file "$stop" \
  --public-folder "$(winpath "$work/public")" --protected-folder "$(winpath "$work/protected")" \
  --protected-user brisk --protected-password brisk \
  --incoming-folder "$(winpath "$work/incoming")" --hosted-folder "$(winpath "$work/hosted")" "$@"
code=$?
exit $code
