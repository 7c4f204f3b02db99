#!/bin/bash
# The console host against the stand-in: it logs in, announces its web
# port, holds the push channel, prints an injected server message, and on
# its stop file logs out and ends with status 0; a refused push channel
# makes it restart the service. A browser's request for the user's page on
# the service is answered from the public folder, and a pushed download
# lands in the incoming folder. Every step waits for its event; the bounds
# are generous (a loaded machine starts Wine programs slowly) and the
# guard's watchdog bounds the whole, so the host's own end comes after it.
#   consolehost_smoke.sh SOURCE_DIR BUILD_DIR ARCH HOST.exe
set -u
src=$1 build=$2 arch=$3 host=$4
. "$src/tests/support/guard.sh"
guard_init smoke 160
work=$guard_dir
fail() { guard_fail "$@"; }
guard_bg "$work/standin.log" python3 "$src/tools/standin/standin.py" --web-port 0 --rendezvous-port 0 \
  --control-port 0 --user brisk:brisk --ready-file "$work/ready.json" --record-file "$work/standin-record.txt"
standin=$guard_pid
guard_log "$work/standin-record.txt" "$build/wineserver.log"
guard_until_running "$standin" 120 test -s "$work/ready.json" || fail "stand-in did not start"
# The stand-in answers a wait once its event came or its time is up.
reply_seconds=$(guard_scaled 200)
ctl() {  # ctl METHOD PATH [BODY]: prints the answer
  python3 - "$work/ready.json" "$reply_seconds" "$@" <<'PY'
import json, sys, urllib.request
p = json.load(open(sys.argv[1]))
reply_seconds, method, path = int(sys.argv[2]), sys.argv[3], sys.argv[4]
body = sys.argv[5].encode().decode("unicode_escape").encode("latin-1") if len(sys.argv) > 5 else None
req = urllib.request.Request("http://127.0.0.1:%d%s" % (p["control_port"], path), data=body, method=method)
try:
    print(urllib.request.urlopen(req, timeout=reply_seconds).read().decode())
except Exception as e:
    print("ERROR", e)
PY
}
read -r web push rendezvous < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['web_port'],p['push_port'],p['rendezvous_port'])" "$work/ready.json")
# The host's own time limit never cuts a slow run short: the watchdog comes first.
host_ms=$(( (guard_seconds > 0 ? guard_seconds + 30 : 600) * 1000 ))
stop="Z:$(echo "$work/stop" | tr / '\\')"
mkdir -p "$work/public" "$work/incoming"
printf 'Hello from Orvo5\r\n' >"$work/public/hello.txt"
guard_bg "$work/host.log" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user brisk --password brisk \
  --web-host 127.0.0.1 --web-port "$web" --conference-host 127.0.0.1 --conference-port "$push" \
  --rendezvous-host 127.0.0.1 --rendezvous-port "$rendezvous" --local-web-port 0 \
  --public-folder "Z:$(echo "$work/public" | tr / '\\')" --incoming-folder "Z:$(echo "$work/incoming" | tr / '\\')" \
  --stop-file "$stop" --exit-after-ms "$host_ms" --retry-interval-ms 500
hostpid=$guard_pid
ctl GET "/control/wait?kind=push-open&user=brisk&timeout=$(guard_scaled 120)" | grep -q '"push-open"' || fail "no push channel"
ctl GET "/control/record?kind=command&name=informLocalWebPort" | grep -q '"exact": true' || fail "no informLocalWebPort"
ctl POST "/control/push?user=brisk&type=61" '127.0.0.1\r\n5000\r\n' | grep -q '"ok": true' || fail "push refused"
guard_wait_line "$work/host.log" "server message 61" 30
grep -q 'server message 61 from the push channel: 127.0.0.1\\r\\n5000\\r\\n' "$work/host.log" || fail "message 61 not handled"
# A friend's browser asks the user's page on the service: relayed as message 2,
# answered from the public folder with its type.
answer=$(python3 - "$web" "$(guard_scaled 60)" <<'PY'
import sys, urllib.request
r = urllib.request.urlopen("http://127.0.0.1:%s/brisk/_PUB_/hello.txt" % sys.argv[1], timeout=int(sys.argv[2]))
print(r.headers["Content-Type"], repr(r.read()))
PY
)
[ "$answer" = "text/plain b'Hello from Orvo5\\r\\n'" ] || fail "relayed answer: $answer"
grep -q "relayed request 1 /_PUB_/hello.txt" "$work/host.log" || fail "relayed request not shown"
# Files pushed by the service land whole in the incoming folder.
ctl POST "/control/download?user=brisk&subfolder=from%20friend" \
  '{"files":[{"name":"C:\\\\docs\\\\a.txt","data_b64":"aGVsbG8NCmZyaWVuZA=="}]}' | grep -q '"path"' || fail "download refused"
guard_until 30 test -f "$work/incoming/from friend/a.txt"
[ "$(cat "$work/incoming/from friend/a.txt" 2>/dev/null)" = "$(printf 'hello\r\nfriend')" ] || fail "pushed download not stored"
# A push channel refused once: the host stops and starts the service again.
since=$(ctl GET "/control/record?since=999999999" | python3 -c "import json,sys;print(json.load(sys.stdin)['last'])")
ctl POST "/control/push-mode?mode=status&status=503&count=1" >/dev/null
ctl POST "/control/close-push?user=brisk" >/dev/null
ctl GET "/control/wait?kind=push-refused&since=$since&timeout=$(guard_scaled 60)" | grep -q '"push-refused"' || fail "no refused push request"
ctl GET "/control/wait?kind=push-open&since=$since&timeout=$(guard_scaled 60)" | grep -q '"push-open"' || fail "no push channel after the restart"
grep -q "restarting the service" "$work/host.log" || fail "no restart"
touch "$work/stop"
guard_wait "$hostpid"; code=$?
[ $code -eq 0 ] || fail "host exit status $code"
ctl GET "/control/wait?kind=command&name=logout&timeout=$(guard_scaled 5)" | grep -q '"logout"' || fail "no logout"
grep -q "^stopped" "$work/host.log" || fail "no clean stop"
cat "$work/host.log"
echo "console host smoke: 1 passed, 0 failed"
