#!/bin/bash
# README's walk through the program, driven as a user drives it (real
# clicks from xdotool in each user's Wine desktop, window trees to know
# where and when), with a picture of every window and page in the folder
# walkthrough/ of the test's output: brisk's first login and its box, each
# page of the main window, its shared folder as a friend's browser sees it
# through the service and directly, a pushed file, tovik's download of one
# of brisk's pictures (Save As, the end's box, the file whole), and a voice
# call from tovik that brisk answers and tovik hangs up.
#   walkthrough_test.sh SOURCE_DIR BUILD_DIR ARCH
set -u
src=$1 build=$2 arch=$3
. "$src/tests/support/guard.sh"
guard_init walkthrough 1500
. "$src/tests/tools/run_kit.sh"
pictures=$PWD/walkthrough
rm -rf "$pictures"
mkdir -p "$pictures"
main='^0x[0-9A-F]+ "#32770" "Orvo5 Communicator V2.0" .* visible$'

# --- brisk logs in: the box with its address, then the pages
start_run "$guard_dir/brisk.log"
brisk=$guard_pid
wait_ready "$guard_dir/brisk.log" "$brisk" || fail "brisk's run did not become ready"
wait_tree brisk 'Your friends can access your Orvo5 service now' || fail "no first-login box; windows:
$last"
shot brisk "$pictures/01-first-login.png"
click brisk '"Button" "OK" .* visible$'
rows=(home control-panel voice-call video-call shared-folders incoming-folder)
# A control that only its page has, by row (see the main window's clicks test).
marks=(1068 1066 1083 1085 1021 1028)
for row in 5 4 3 2 1 0; do
  wait_tree brisk ' id=1048 visible$' || fail "no page list; windows:
$last"
  read -r l t r b <<<"$(grep -E ' id=1048 ' <<<"$last" | head -1 |
    sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/')"
  # Rows are 40 pixels high, inside the list's 2-pixel edge.
  DISPLAY=$(cat "$dir/brisk/wine/xvfb.display") xdotool mousemove --sync $(((l + r) / 2)) $((t + 2 + row * 40 + 20)) click 1
  wait_tree brisk " id=${marks[$row]} visible$" || fail "a click on row $row does not show its page; windows:
$last"
  shot brisk "$pictures/0$((2 + row))-page-${rows[$row]}.png" "$main"
done

# --- the shared folder as a friend's browser sees it, through the service and directly
web=$(sed -n 's|.*curl http://127.0.0.1:\([0-9]*\)/brisk/_PUB_/readme.txt$|\1|p' "$guard_dir/brisk.log")
[ -n "$web" ] || fail "no curl line through the stand-in"
browse() {  # browse URL FILE: headless Chromium's picture of the page
  timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=800,500 \
    --user-data-dir="$guard_dir/chromium" --screenshot="$2" "$1" >"$guard_dir/chromium.log" 2>&1
  [ -s "$2" ] || fail "no picture of $1"
}
guard_log "$guard_dir/chromium.log"
browse "http://127.0.0.1:$web/brisk/_PUB_/" "$pictures/08-browser-through-the-service-listing.png"
browse "http://127.0.0.1:$web/brisk/_PUB_/rose.jpg" "$pictures/09-browser-through-the-service-picture.png"
browse "http://127.0.0.1:90/_PUB_/rose.jpg" "$pictures/10-browser-directly-picture.png"

# --- a file pushed by the service lands in the incoming folder
line=$(grep -A1 '^A file the service pushes' "$guard_dir/brisk.log" | sed -n 's/^  \$ \(curl .*\)$/\1/p')
out=$(bash -c "$line --noproxy '*' -s -m 60")
grep -q '"path"' <<<"$out" || fail "the push was refused: $out"
for _ in $(seq 600); do [ -s "$dir/brisk/Incoming/from friend/note.txt" ] && break; sleep 0.2; done
[ -s "$dir/brisk/Incoming/from friend/note.txt" ] || fail "the pushed file did not arrive"

# --- tovik fetches one of brisk's pictures
start_run "$guard_dir/tovik.log" --user tovik
tovik=$guard_pid
wait_ready "$guard_dir/tovik.log" "$tovik" || fail "tovik's run did not become ready"
wait_tree tovik 'Your friends can access your Orvo5 service now' || fail "no first-login box for tovik"
click tovik '"Button" "OK" .* visible$'
guard_bg "$guard_dir/download.log" env -u DISPLAY "$src/tools/run.sh" --dir "$dir" --user tovik --start 'brisk:/_PUB_/rose.jpg'
download=$guard_pid
wait_tree tovik '^0x[0-9A-F]+ "#32770" "Save As" .* visible$' || fail "no Save As for the download; windows:
$last"

shot tovik "$pictures/11-download-save-as.png" '^0x[0-9A-F]+ "#32770" "Save As" .* visible$'
# The file name box has the focus; a plain name is saved where Save As
# opened: the run's Downloads folder of tovik, not the caller's folder.
DISPLAY=$(cat "$dir/tovik/wine/xvfb.display") xdotool key --delay 50 ctrl+a
DISPLAY=$(cat "$dir/tovik/wine/xvfb.display") xdotool type --delay 50 "rose.jpg"
DISPLAY=$(cat "$dir/tovik/wine/xvfb.display") xdotool key --delay 50 Return
wait_tree tovik 'The file has been downloaded successfully\.' || fail "the download did not end well; windows:
$last"
shot tovik "$pictures/12-download-done.png" '^0x[0-9A-F]+ "#32770" "Orvo5" .* visible$'
click tovik '"Button" "OK" .* visible$'
cmp -s "$dir/brisk/Shared/rose.jpg" "$dir/tovik/Downloads/rose.jpg" || fail "the downloaded picture differs from brisk's"
ended_within "$download" 120 || fail "the download's process did not end after its box"
[ "$status" -eq 0 ] || fail "the download's process ended with status $status"

# --- a voice call from tovik, answered by brisk, hung up by tovik
guard_bg "$guard_dir/call.log" env -u DISPLAY "$src/tools/run.sh" --dir "$dir" --user tovik --start 'brisk:/_AUDIO_/Hello brisk'
call=$guard_pid
wait_tree tovik '"Static" "Call brisk\?" .* visible$' || fail "tovik's call window does not ask; windows:
$last"
shot tovik "$pictures/13-call-asks.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
click tovik '"Button" "Call" .* visible$'
wait_tree brisk '"Static" "Hello brisk" .* visible$' || fail "brisk's program does not ask about the call; windows:
$last"
shot brisk "$pictures/14-call-question.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
click brisk '"Button" "Answer" .* visible$'
wait_tree brisk '"Button" "Hang Up" .* visible$' || fail "brisk's call window does not show; windows:
$last"
shot brisk "$pictures/15-call-brisk.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
wait_tree tovik '"Static" "Connected\." .* visible$' || fail "tovik's call window does not say Connected.; windows:
$last"
shot tovik "$pictures/16-call-tovik.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
click tovik '"Button" "Hang Up" .* visible$'
ended_within "$call" 120 || fail "tovik's call window did not end after Hang Up"
wait_gone brisk '"Button" "Hang Up" .* visible$' || fail "brisk's call window stays after tovik hung up; windows:
$last"
shot brisk "$pictures/17-after-the-call.png"

kill -INT -- "-$tovik"
kill -INT -- "-$brisk"
ended_within "$tovik" 120 || fail "tovik's run did not end on Ctrl+C"
ended_within "$brisk" 120 || fail "brisk's run did not end on Ctrl+C"
ls "$pictures"
echo "walkthrough: 1 passed, 0 failed"
