#!/bin/bash
# Two console hosts hold a voice call on loopback under Wine, through the
# stand-in's rendezvous: tovik logs in, answers and records what it hears;
# brisk calls tovik and talks a spoken sentence (tests/data/media) in place
# of the microphone. The recording must be that sentence: compared with
# Debian's GSM round trip of it (toast, untoast), block by block.
#   voice_consolehost.sh SOURCE_DIR BUILD_DIR ARCH HOST.exe
set -u
src=$1 build=$2 arch=$3 host=$4
. "$src/tests/support/guard.sh"
guard_init voice 400
work=$guard_dir
fail() { guard_fail "$@"; }
guard_filter 'postToServer|HTTP Resp'
guard_bg "$work/standin.log" python3 "$src/tools/standin/standin.py" --web-port 0 --rendezvous-port 0 \
  --control-port 0 --accounts "$src/tools/standin/dev-accounts.txt" --ready-file "$work/ready.json" \
  --record-file "$work/standin-record.txt"
standin=$guard_pid
guard_log "$work/standin-record.txt" "$build/wineserver.log"
guard_until_running "$standin" 120 test -s "$work/ready.json" || fail "stand-in did not start"
read -r web push rendezvous control < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['web_port'],p['push_port'],p['rendezvous_port'],p['control_port'])" "$work/ready.json")
win() { echo "Z:$(echo "$1" | tr / '\\')"; }
# The hosts' own time limits never cut a slow run short: the watchdog comes first.
host_ms=$(( (guard_seconds > 0 ? guard_seconds + 30 : 600) * 1000 ))
common=(--web-host 127.0.0.1 --web-port "$web" --conference-host 127.0.0.1 --conference-port "$push"
        --rendezvous-host 127.0.0.1 --rendezvous-port "$rendezvous" --local-web-port 0 --web-server 0)
sentence="$src/tests/data/media/sentence.raw"
guard_bg "$work/callee.log" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user tovik --password lumo "${common[@]}" \
  --voice-answer 1 --voice-record "$(win "$work/heard.raw")" --stop-file "$(win "$work/stop")" \
  --exit-after-ms "$host_ms"
callee=$guard_pid
# A loaded machine starts a Wine program slowly (the runner alone may wait a
# minute for Wine's desktop): the bounds leave room for that, and the
# watchdog bounds the whole.
curl -s "http://127.0.0.1:$control/control/wait?kind=push-open&user=tovik&timeout=150" | grep -q '"push-open"' \
  || fail "tovik has no push channel"
guard_bg "$work/caller.log" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user brisk --password brisk "${common[@]}" \
  --voice-call tovik --voice-seconds 6 --voice-source "$(win "$sentence")" \
  --exit-after-ms "$host_ms"
guard_wait "$guard_pid"
code=$?
# The callee must see the hang-up before it is told to stop: on a loaded
# machine the stop could come first. A lost hang-up still ends the call
# within the call's 30 s of silence.
[ $code -eq 0 ] && guard_wait_line "$work/callee.log" "voice call disconnected" 60
touch "$work/stop"
guard_wait "$callee"
callee_code=$?
[ $code -eq 0 ] || fail "caller exit status $code"
[ $callee_code -eq 0 ] || fail "callee exit status $callee_code"
grep -q "voice call running" "$work/caller.log" || fail "the caller's call did not start"
grep -q "voice call running" "$work/callee.log" || fail "the callee did not answer"
grep -q "voice call disconnected" "$work/callee.log" || fail "the callee did not hear the hang-up"
cp "$sentence" "$work/sentence.raw"
toast -l -c "$work/sentence.raw" >"$work/sentence.gsm" && untoast -l -c "$work/sentence.gsm" >"$work/reference.raw" \
  || fail "toast/untoast failed"
# A slower machine's sound device plays less of it in real time: the share
# it must cover shrinks with the speed factor, never to what a device that
# never plays takes (its first 240 ms buffer and one 80 ms packet more).
python3 - "$work/heard.raw" "$work/reference.raw" "$(orvo_speed_factor)" <<'PY' || fail "the recording is not the sentence"
import array, math, sys
heard = array.array('h', open(sys.argv[1], 'rb').read())
ref = array.array('h', open(sys.argv[2], 'rb').read())
block = 640
n = len(heard) // block
best = (0.0, 0.0, 0)
for start in range(len(ref) // block):
    xy = xx = yy = 0.0
    covered = 0
    for k in range(n):
        if (start + k + 1) * block > len(ref):
            break
        for i in range(block):
            h = heard[k * block + i]
            if h == 0:
                continue
            r = ref[(start + k) * block + i]
            xy += h * r; xx += h * h; yy += r * r; covered += 1
    if xx > 0 and yy > 0 and xy / math.sqrt(xx * yy) > best[0]:
        best = (xy / math.sqrt(xx * yy), covered / len(ref), start)
bound = max(0.3 / int(sys.argv[3]), (3840 + 1280) / 2 / len(ref))
print("heard %d packets of %d, from the sentence's block %d on; correlation with the GSM round trip %.4f,"
      " coverage %.2f (at least %.2f)" % (n, len(ref) // block, best[2], best[0], best[1], bound))
sys.exit(0 if n >= len(ref) // block - 2 and best[0] > 0.9 and best[1] > bound else 1)
PY
grep "^voice" "$work/callee.log" "$work/caller.log" | tr -d '\r'
echo "voice call between two console hosts: the sentence arrived"
