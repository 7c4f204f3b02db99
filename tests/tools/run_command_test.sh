#!/bin/bash
# README's run command from start to Ctrl+C, as a user runs it on a machine
# without a display: tools/run.sh starts Orvo5 logged in as brisk against
# the stand-in and prints a browser address; noVNC's page answers there and
# its WebSocket carries the VNC server's RFB greeting; each printed curl
# line works (the program's web server directly, a friend's request relayed
# by the stand-in, a file pushed into the incoming folder), and a folder
# opened on port 90 is sent to its page on the stand-in. A second run as
# tovik joins the first one's stand-in, answers through it, calls brisk
# (its --start, as the browser add-ons start the program: brisk's program
# asks with the caller's text), and ends on SIGTERM with everything it
# started while the first runs on. Ctrl+C then
# ends the first: no Wine server or program, Xvfb, x11vnc, websockify or
# stand-in of the run is left. The same holds for a run whose output is
# piped into tee, which the same Ctrl+C ends.
#   run_command_test.sh SOURCE_DIR BUILD_DIR ARCH
set -u
src=$1 build=$2 arch=$3
. "$src/tests/support/guard.sh"
guard_init runcommand 1000
. "$src/tests/tools/run_kit.sh"

# The processes of one user's run, by what they are, not by what the run
# noted: its Xvfb, x11vnc and websockify (by their ports), and every process
# of its Wine prefix.
processes_of() {  # processes_of USER LOG
  local xpid= display= wport
  [ -f "$dir/$1/wine/xvfb.pid" ] && read -r xpid <"$dir/$1/wine/xvfb.pid"
  [ -f "$dir/$1/wine/xvfb.display" ] && read -r display <"$dir/$1/wine/xvfb.display"
  wport=$(sed -n 's|^Open in a browser: http://[^:]*:\([0-9]*\)/.*|\1|p' "$2")
  [ -n "$xpid" ] && [ -d "/proc/$xpid" ] && echo "$xpid Xvfb"
  [ -n "$display" ] && pgrep -f "^x11vnc -display $display " | sed 's/$/ x11vnc/'
  [ -n "$wport" ] && pgrep -f "websockify .*:$wport " | sed 's/$/ websockify/'
  orvo_prefix_pids "$dir/$1/wine" | sed 's/$/ wine/'
}
still_running() {  # still_running "PID WHAT" lines...: those whose process runs
  local line
  while read -r line; do
    [ -n "$line" ] && [ -d "/proc/${line%% *}" ] && echo "$line"
  done
}

# The browser page: noVNC's page over HTTP, and its WebSocket reaches the
# VNC server (the RFB greeting comes through websockify).
check_page() {  # check_page LOG
  local url page greeting
  url=$(sed -n 's/^Open in a browser: \(http[^ ]*\)$/\1/p' "$1")
  [ -n "$url" ] || fail "no browser address in what the run printed"
  grep -q '(served on 127.0.0.1: this machine only' "$1" || fail "the run does not say that the page is served on the loopback only"
  page=$(curl -s --noproxy '*' -m "$(guard_scaled 30)" "$url")
  grep -q '<title>noVNC</title>' <<<"$page" || fail "$url does not answer with noVNC's page: $(head -c 300 <<<"$page")"
  greeting=$(python3 - "$url" "$(guard_scaled 30)" <<'PY'
import base64, os, socket, sys, urllib.parse
u = urllib.parse.urlsplit(sys.argv[1])
s = socket.create_connection((u.hostname, u.port), timeout=int(sys.argv[2]))
key = base64.b64encode(os.urandom(16)).decode()
s.sendall(("GET /websockify HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: binary\r\n\r\n"
           % (u.hostname, u.port, key)).encode())
data = b""
while b"\r\n\r\n" not in data:
    chunk = s.recv(4096)
    if not chunk:
        break
    data += chunk
head, _, rest = data.partition(b"\r\n\r\n")
if b" 101 " not in head.split(b"\r\n")[0]:
    print("no upgrade: %r" % head[:200])
    sys.exit(0)
# One server frame (unmasked): its payload is the start of the RFB stream.
while len(rest) < 2 + 12:
    chunk = s.recv(4096)
    if not chunk:
        break
    rest += chunk
length = rest[1] & 0x7F
print(rest[2:2 + min(length, 12)].decode("latin-1"))
PY
)
  [[ "$greeting" == "RFB 003.00"? ]] || fail "the page's WebSocket does not reach the VNC server: '$greeting'"
}

# run_curl LOG WHICH: the printed curl line that follows the line matching
# WHICH, run as printed; its output in $out.
run_curl() {
  local line
  line=$(grep -A1 -E "$2" "$1" | sed -n 's/^  \$ \(curl .*\)$/\1/p' | head -1)
  [ -n "$line" ] || fail "no curl line after '$2' in what the run printed"
  out=$(env -u http_proxy -u HTTP_PROXY bash -c "$line --noproxy '*' -s -m $(guard_scaled 60)" 2>&1)
}

# --- brisk, as README's run command starts it
start_run "$guard_dir/brisk.log"
brisk=$guard_pid
wait_ready "$guard_dir/brisk.log" "$brisk" || fail "the run command did not become ready"
grep -q "Orvo5 logged in as brisk" "$guard_dir/brisk.log" || fail "the run does not say that Orvo5 logged in"
! grep -E 'command not found|^/.*: line [0-9]+: |Traceback' "$guard_dir/brisk.log" ||
  fail "the run printed the errors above"
check_page "$guard_dir/brisk.log"
readme=$(cat "$dir/brisk/Shared/readme.txt")
[ -n "$readme" ] || fail "no readme.txt in brisk's shared folder"
for f in rose.jpg wizard.png sunset.jpg; do
  [ -s "$dir/brisk/Shared/$f" ] || fail "no picture $f in brisk's shared folder"
done
run_curl "$guard_dir/brisk.log" '^Its web server directly'
[ "$out" = "$readme" ] || fail "the direct curl line gave '$out', not readme.txt ('$readme')"
run_curl "$guard_dir/brisk.log" '^A friend.s browser through the service'
[ "$out" = "$readme" ] || fail "the curl line through the stand-in gave '$out', not readme.txt"
# A friend who opens a folder on port 90 is sent to brisk's page for it on
# the service that the run points the program at (the stand-in), which
# answers with the folder's listing.
sweb=$(sed -n 's|^  \$ curl http://127.0.0.1:\([0-9]*\)/brisk/_PUB_/readme.txt$|\1|p' "$guard_dir/brisk.log")
[ -n "$sweb" ] || fail "no stand-in web port in the curl line through the service"
mkdir -p "$dir/brisk/Shared/album" && echo inner >"$dir/brisk/Shared/album/inner.txt"
for folder in _PUB_/:readme.txt _PUB_/album:inner.txt; do
  listed=${folder#*:} folder=${folder%:*}
  location=$(curl -s -o /dev/null -w '%{redirect_url}' --noproxy '*' -m "$(guard_scaled 30)" "http://127.0.0.1:90/$folder")
  [ "$location" = "http://127.0.0.1:$sweb/brisk/${folder%/}/" ] ||
    fail "port 90 sends /$folder to '$location', not to brisk's page for it on the stand-in (port $sweb)"
  page=$(curl -s -w '\n%{http_code}' --noproxy '*' -m "$(guard_scaled 60)" "$location")
  [ "${page##*$'\n'}" = 200 ] && grep -qF "$listed" <<<"$page" ||
    fail "the stand-in's page $location does not list $listed: $(head -c 300 <<<"$page")"
done
run_curl "$guard_dir/brisk.log" '^A file the service pushes'
grep -q '"path"' <<<"$out" || fail "the push curl line was refused: $out"
note="$dir/brisk/Incoming/from friend/note.txt"
note_whole() { [ "$(cat "$note" 2>/dev/null)" = "$(printf 'Hello from a friend\r')" ]; }
guard_until 120 note_whole ||
  fail "the pushed file did not arrive whole: '$(cat "$note" 2>&1)'"
DISPLAY=$(cat "$dir/brisk/wine/xvfb.display") import -window root "$PWD/run-command-brisk.png" 2>/dev/null
brisk_procs=$(processes_of brisk "$guard_dir/brisk.log")
grep -q ' Xvfb$' <<<"$brisk_procs" && grep -q ' x11vnc$' <<<"$brisk_procs" && grep -q ' websockify$' <<<"$brisk_procs" &&
  grep -q ' wine$' <<<"$brisk_procs" || fail "brisk's run does not show its processes: $brisk_procs"
read -r standin _ <"$dir/standin/pid"
[ -d "/proc/$standin" ] || fail "no stand-in process"

# --- tovik, the README's second command: joins brisk's stand-in
start_run "$guard_dir/tovik.log" --user tovik
tovik=$guard_pid
wait_ready "$guard_dir/tovik.log" "$tovik" || fail "the second run did not become ready"
grep -q "the one of the run already going" "$guard_dir/tovik.log" || fail "the second run did not join the first one's stand-in"
check_page "$guard_dir/tovik.log"
run_curl "$guard_dir/tovik.log" '^A friend.s browser through the service'
[ "$out" = "$(cat "$dir/tovik/Shared/readme.txt")" ] || fail "tovik's curl line through the stand-in gave '$out'"
# Port 90 is brisk's program's: tovik's run does not offer it as its own
# web server, and says whose it is.
! grep -q '^Its web server directly' "$guard_dir/tovik.log" ||
  fail "tovik's run offers port 90, brisk's program's, as its own web server"
grep -A1 "port 90 is another program's" "$guard_dir/tovik.log" | grep -qF "prefix $dir/brisk/wine/" ||
  fail "tovik's run does not say that port 90 is brisk's program's: $(grep -A2 '^Its web server' "$guard_dir/tovik.log")"
tovik_procs=$(processes_of tovik "$guard_dir/tovik.log")

# tovik calls brisk: the caller's window asks first ("Call"), then brisk's
# program shows the call's question with tovik's text.
guard_bg "$guard_dir/call.log" env -u DISPLAY "$src/tools/run.sh" --dir "$dir" --user tovik --start 'brisk:/_AUDIO_/Hello brisk'
wait_tree tovik '"Static" "Call brisk\?" .* visible$' ||
  fail "tovik's call window does not ask 'Call brisk?'; windows:
$last"
read -r x y <<<"$(center_of '"Button" "Call" .* visible$')"
[ -n "$x" ] || fail "no Call button in tovik's call window:
$last"
DISPLAY=$(cat "$dir/tovik/wine/xvfb.display") xdotool mousemove --sync "$x" "$y" click 1
wait_tree brisk '"Static" "Hello brisk" .* visible$' ||
  fail "brisk's program shows no call question with tovik's text; windows:
$last"
DISPLAY=$(cat "$dir/brisk/wine/xvfb.display") import -window root "$PWD/run-command-call-brisk.png" 2>/dev/null
DISPLAY=$(cat "$dir/tovik/wine/xvfb.display") import -window root "$PWD/run-command-call-tovik.png" 2>/dev/null
kill -TERM "$tovik"
ended_within "$tovik" 120 || fail "the second run did not end within 120 s of SIGTERM"
[ "$status" -eq 143 ] || fail "the second run ended with status $status after SIGTERM, not 143"
left=$(still_running <<<"$tovik_procs"; orvo_prefix_pids "$dir/tovik/wine")
[ -z "$left" ] || fail "after SIGTERM the second run left: $left"
[ -d "/proc/$standin" ] || fail "the second run ended the first one's stand-in"
run_curl "$guard_dir/brisk.log" '^A friend.s browser through the service'
[ "$out" = "$readme" ] || fail "after the second run ended brisk no longer answers through the stand-in: '$out'"

# --- Ctrl+C ends the first run and everything it started
kill -INT -- "-$brisk"
ended_within "$brisk" 120 || fail "the run command did not end within 120 s of Ctrl+C"
[ "$status" -eq 130 ] || fail "the run command ended with status $status after Ctrl+C, not 130"
grep -q 'nothing of this run is left running' "$guard_dir/brisk.log" || fail "the run did not say that it ended"
left=$(still_running <<<"$brisk_procs"; [ -d "/proc/$standin" ] && echo "$standin stand-in"; orvo_prefix_pids "$dir")
[ -z "$left" ] || fail "after Ctrl+C the run left: $left"
cat "$guard_dir/brisk.log"

# --- the run again from its kept folder, its output piped into tee as a
# person keeps a log of it. Ctrl+C reaches the whole pipeline, tee
# included, and which of the two goes first is the scheduler's choice: here
# tee goes first, so that the run's clean-up finds its output without a
# reader, and it still ends everything the run started. (As a terminal's
# shell starts it, SIGPIPE is not ignored: a write to the pipe then ends a
# shell that does not see to it.)
guard_bg "$guard_dir/piped.log" env -u DISPLAY python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
os.execvp("bash", ["bash", "-c", "\"$@\" 2>&1 | tee \"$0\"", *sys.argv[1:]])' \
  "$guard_dir/piped-tee.log" "$src/tools/run.sh" --dir "$dir" --build "$build" --port 0
piped=$guard_pid
runs+=("$piped")
wait_ready "$guard_dir/piped-tee.log" "$piped" || fail "the piped run did not become ready"
piped_procs=$(processes_of brisk "$guard_dir/piped-tee.log")
read -r standin _ <"$dir/standin/pid"
tee_pid=$(pgrep -g "$piped" -x tee)
[ -n "$tee_pid" ] || fail "no tee in the piped run's process group"
kill -INT "$tee_pid"
guard_until 30 eval '! kill -0 "$tee_pid" 2>/dev/null' || fail "tee did not end on Ctrl+C"
kill -INT -- "-$piped"
ended_within "$piped" 30 || fail "the piped run did not end within 30 s of Ctrl+C"
left=$(still_running <<<"$piped_procs"; [ -d "/proc/$standin" ] && echo "$standin stand-in"; orvo_prefix_pids "$dir"
       pgrep -f "tools/run\.sh --dir $dir" | sed 's/$/ run.sh/')
[ -z "$left" ] || fail "30 s after Ctrl+C the piped run left: $left"
echo "run command: 1 passed, 0 failed"
