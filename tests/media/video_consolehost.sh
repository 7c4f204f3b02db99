#!/bin/bash
# Two console hosts hold a video call on loopback under Wine, through the
# stand-in's rendezvous: tovik logs in and answers; brisk calls tovik until
# tovik has decoded 15 frames, both sending the test pattern as their camera. The frame
# counters tovik's player decodes must rise without a gap in their order,
# and FFmpeg must read tovik's recording (the last frame becomes
# callee-last.png, for people to look at). With "media" after the folders,
# the caller's camera is a media file instead, played through the capture
# engine's file graph (make_counter_avi.sh writes it).
#   video_consolehost.sh SOURCE_DIR BUILD_DIR ARCH HOST.exe OUT_DIR [media]
set -u
src=$1 build=$2 arch=$3 host=$4 out=$5 camera=${6:-pattern}
. "$src/tests/support/guard.sh"
guard_init video 400
work=$guard_dir
fail() { guard_fail "$@"; }
guard_filter '^video frame|postToServer|HTTP Resp'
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
guard_bg "$work/callee.log" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user tovik --password lumo "${common[@]}" \
  --video-answer 1 --video-record "$(win "$work/callee.bgr")" --stop-file "$(win "$work/stop")" \
  --exit-after-ms "$host_ms"
callee=$guard_pid
# A loaded machine starts a Wine program slowly (the runner alone may wait a
# minute for Wine's desktop): the bounds leave room for that, and the
# watchdog bounds the whole.
curl -s "http://127.0.0.1:$control/control/wait?kind=push-open&user=tovik&timeout=150" | grep -q '"push-open"' \
  || fail "tovik has no push channel"
source=()
if [ "$camera" = media ]; then
  bash "$src/tests/media/make_counter_avi.sh" "$work/camera.avi" 20 || fail "FFmpeg could not write the media file"
  source=(--video-media "$(win "$work/camera.avi")")
fi
# The call lasts until tovik has decoded enough frames, not a fixed time: on
# a loaded machine far fewer frames a second come through. The caller's stop
# file hangs up; its own limit of 120 s and the watchdog bound a call whose
# frames never come.
want=15
guard_bg "$work/caller.log" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$host" --user brisk --password brisk "${common[@]}" \
  ${source[@]+"${source[@]}"} --video-call tovik --video-seconds 120 --video-bandwidth 20 --video-record "$(win "$work/caller.bgr")" \
  --stop-file "$(win "$work/caller-stop")" --exit-after-ms "${VIDEO_CALLER_MS:-$host_ms}"
caller=$guard_pid
if guard_wait_line "$work/callee.log" "video call running" 150; then
  until=$((SECONDS + $(guard_scaled 120)))
  while [ "$(grep -c '^video frame' "$work/callee.log")" -lt $want ] && [ $SECONDS -lt $until ] &&
        kill -0 "$caller" 2>/dev/null; do
    sleep 0.2
  done
fi
touch "$work/caller-stop"
guard_wait "$caller"
code=$?
# The callee must see the hang-up before it is told to stop: on a loaded
# machine the stop could come first. A lost hang-up still ends the call
# within the call's 30 s of silence.
[ $code -eq 0 ] && guard_wait_line "$work/callee.log" "video call disconnected" 60
touch "$work/stop"
guard_wait "$callee"
callee_code=$?
[ $code -eq 0 ] || fail "caller exit status $code"
[ $callee_code -eq 0 ] || fail "callee exit status $callee_code"
grep -q "video call running: video on" "$work/caller.log" || fail "the caller's call did not start"
grep -q "video call running: video on" "$work/callee.log" || fail "the callee did not answer"
grep -q "video call disconnected" "$work/callee.log" || fail "the callee did not hear the hang-up"
counters=$(tr -d '\r' <"$work/callee.log" | grep '^video frame' | awk '{print $NF}')
n=$(echo "$counters" | grep -c '^[0-9]' || true)
[ "$n" -ge $want ] || fail "the callee decoded only $n frames"
echo "$counters" | grep -q '^-$' && fail "a decoded frame without a readable counter"
echo "$counters" | awk 'NR > 1 && $1 + 0 <= last + 0 { bad = 1 } { last = $1 } END { exit bad }' || fail "frames out of order"
grep '^video summary' "$work/callee.log" "$work/caller.log"
# FFmpeg reads what the callee recorded: as many 320x240 frames as it decoded.
frames=$(ffprobe -v error -f rawvideo -pixel_format bgr24 -video_size 320x240 -count_frames \
  -show_entries stream=nb_read_frames -of csv=p=0 "$work/callee.bgr")
recorded=$(grep -c '^video frame' "$work/callee.log")
[ "$frames" = "$recorded" ] || fail "FFmpeg read $frames frames of $recorded recorded"
mkdir -p "$out"
ffmpeg -v error -f rawvideo -pixel_format bgr24 -video_size 320x240 -i "$work/callee.bgr" \
  -vf "select=eq(n\,$((frames - 1)))" -frames:v 1 -y "$out/callee-last.png" || fail "FFmpeg could not take the last frame"
grep -v '^video frame' "$work/callee.log" | tail -8
[ "$camera" != media ] || grep -q "media file through the file graph" "$work/caller.log" \
  || fail "the caller did not take the media file"
echo "video call between two console hosts ($camera): $n frames in order"
