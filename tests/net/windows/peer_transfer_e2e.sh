#!/bin/bash
# Two console hosts driven from the shell against the stand-in: a main host
# ("tovik") shares a folder and takes files into its incoming folder; short
# hosts ("brisk") fetch from it and send to it, directly and through a lossy
# UDP relay that the rendezvous announces in both peers' places. Every file
# must arrive byte for byte (SHA-256); a request that climbs out of the
# shared folder must fail with a clear message.
#   peer_transfer_e2e.sh SOURCE_DIR BUILD_DIR ARCH HOST.exe
set -u
src=$1 build=$2 arch=$3 host=$4
. "$src/tests/support/guard.sh"
guard_init e2e 570
work=$guard_dir
fail() { guard_fail "$@"; }
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
guard_bg "$work/standin.log" python3 "$src/tools/standin/standin.py" --web-port 0 --rendezvous-port 0 \
  --control-port 0 --user brisk:brisk --user tovik:lumo --ready-file "$work/ready.json" \
  --record-file "$work/standin-record.txt"
standin=$guard_pid
guard_log "$work/standin-record.txt" "$("$src/tools/wine-run.sh" --build "$build" --arch "$arch" --show dir)/wineserver.log"
guard_until_running "$standin" 120 test -s "$work/ready.json" || fail "stand-in did not start"
ctl() {  # ctl METHOD PATH: prints the answer
  python3 - "$work/ready.json" "$(guard_scaled 60)" "$@" <<'PY'
import json, sys, urllib.request
p = json.load(open(sys.argv[1]))
req = urllib.request.Request("http://127.0.0.1:%d%s" % (p["control_port"], sys.argv[4]), data=b"" if sys.argv[3] == "POST" else None, method=sys.argv[3])
try:
    print(urllib.request.urlopen(req, timeout=int(sys.argv[2])).read().decode())
except Exception as e:
    print("ERROR", e)
PY
}
read -r web push rendezvous < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['web_port'],p['push_port'],p['rendezvous_port'])" "$work/ready.json")
service=(--web-host 127.0.0.1 --web-port "$web" --conference-host 127.0.0.1 --conference-port "$push"
         --rendezvous-host 127.0.0.1 --rendezvous-port "$rendezvous")
mkdir -p "$work/pub" "$work/in" "$work/out"
head -c 1 /dev/urandom >"$work/pub/one.bin"
head -c 507 /dev/urandom >"$work/pub/f507.bin"
head -c 65000 /dev/urandom >"$work/pub/f65k.bin"
head -c 2000000 /dev/urandom >"$work/pub/f2m.bin"
echo secret >"$work/secret.txt"
# host_bg LOG ARGS...: starts a console host under the guard. Its log says
# when its process started and Wine's own errors: a host has been seen to
# end at its start with exit status 1 and an empty log.
host_bg() {
  local log=$1
  shift
  guard_bg "$log" env ORVO_WINEDEBUG=err+all,fixme-all bash -c \
    'echo "host: process $$ started at $(date -u +%T.%N)"; exec "$@"' host \
    "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" "$@"
}
# The main host's own time limit never cuts a slow run short (in the
# emulated machine it ended before the lossy fetches): the watchdog, scaled
# with the machine, comes first.
host_ms=$(( (guard_seconds > 0 ? guard_seconds + 30 : 600) * 1000 ))
host_bg "$work/main.log" --user tovik --password lumo \
  "${service[@]}" --local-web-port 0 --web-server 0 --public-folder "$(winpath "$work/pub")/" \
  --incoming-folder "$(winpath "$work/in")/" --incoming-user friend --incoming-password letmein \
  --stop-file "$(winpath "$work/stop")" --exit-after-ms "$host_ms"
mainpid=$guard_pid
# The wait asks every 10 s while the host runs: a host that ends first is
# named at once, and one that starts slowly in a loaded slot is not taken
# for one that failed.
wait_push=$(guard_scaled 240)
until=$((SECONDS + wait_push))
until ctl GET "/control/wait?kind=push-open&user=tovik&timeout=10" | grep -q '"push-open"'; do
  kill -0 "$mainpid" 2>/dev/null || fail "the main host ended before it held a push channel"
  [ "$SECONDS" -lt "$until" ] || fail "the main host holds no push channel after $wait_push s"
  sleep 1  # the stand-in may refuse at once rather than wait
done

short() {  # short LOG ARGS...: runs a short host as brisk; its exit status
  local log=$1
  shift
  host_bg "$work/$log.log" --user brisk --password brisk "${service[@]}" \
    --connect-timeout-ms "$(( $(guard_scaled 30) * 1000 ))" "$@"
  guard_wait "$guard_pid"
}
same() { [ "$(sha256sum <"$1")" = "$(sha256sum <"$2")" ]; }
fetch() {  # fetch LOG NAME
  short "$1-fetch-$2" --fetch-from tovik --fetch-path "/_PUB_/$2" --fetch-into "$(winpath "$work/out/$1-$2")" ||
    fail "$1: fetch of $2 failed (exit status $?)"
  same "$work/pub/$2" "$work/out/$1-$2" || fail "$1: fetched $2 differs"
}
send() {  # send LOG NAME
  short "$1-send-$2" --send-to tovik --send-file "$(winpath "$work/pub/$2")" --send-name "$1-$2" \
    --folder-account friend --folder-password letmein || fail "$1: send of $2 failed (exit status $?)"
  same "$work/pub/$2" "$work/in/$1-$2" || fail "$1: sent $2 differs"
}

fetch direct one.bin
fetch direct f2m.bin
send direct f507.bin
send direct f2m.bin
grep -q "^DONE: fetched 2000000 bytes" "$work/direct-fetch-f2m.bin.log" || fail "no result line"
# A request outside the shared folder: a clear failure, nothing written.
short hostile --fetch-from tovik --fetch-path "/_PUB_/../secret.txt" --fetch-into "$(winpath "$work/out/secret.txt")" &&
  fail "a request outside the shared folder was served"
grep -q "FAILED: the file is not available" "$work/hostile.log" || fail "no clear message for a refused request"
[ ! -e "$work/out/secret.txt" ] || fail "a refused request wrote a file"
# A wrong folder password: the send is refused before any byte goes.
short badlogin --send-to tovik --send-file "$(winpath "$work/pub/one.bin")" --folder-account friend \
  --folder-password nope --connect-timeout-ms "$(( $(guard_scaled 8) * 1000 ))" &&
  fail "a wrong folder password was accepted"
grep -q "refused the login" "$work/badlogin.log" || fail "no clear message for a refused login"

# The same through the lossy relay.
guard_bg "$work/relay.log" python3 "$src/tools/udprelay/udprelay.py" --rate 0.05 --ready-file "$work/relay.json"
relaypid=$guard_pid
guard_until_running "$relaypid" 120 test -s "$work/relay.json" || fail "the relay did not start"
read -r a b < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['caller_side'],p['callee_side'])" "$work/relay.json")
ctl POST "/control/rendezvous-relay?user=tovik&caller_side=127.0.0.1:$a&callee_side=127.0.0.1:$b" | grep -q '"ok"' ||
  fail "the stand-in did not take the relay"
fetch lossy f507.bin
fetch lossy f65k.bin
send lossy f65k.bin
kill -TERM "$relaypid"; wait "$relaypid" 2>/dev/null
grep -q "dropped=[1-9]" "$work/relay.log" || fail "the relay dropped nothing: the lossy path was not used"

touch "$work/stop"
guard_wait "$mainpid"; code=$?
[ $code -eq 0 ] || fail "main host exit status $code"
cat "$work/relay.log"
grep "^DONE" "$work"/*.log | sed "s|$work/||"
echo "peer transfer end to end: passed"
