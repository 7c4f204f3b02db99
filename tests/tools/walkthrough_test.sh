#!/bin/bash
# README's walk through the program, driven as a user drives it (real
# clicks and keys from xdotool in each user's Wine desktop, window trees to
# know where and when), with a picture of every window and page in the
# folder walkthrough/ of the test's output: brisk's first login and its box,
# each page of the main window, its menu bar's Help menu and the About box,
# the incoming folder's account set on its page, its shared folder as a
# friend's browser sees it through the service and directly, a pushed file,
# tovik's download of one of brisk's pictures (Save As, the end's box, the
# file whole), tovik sending it back into brisk's incoming folder (the file
# chooser, the sending window's end), a voice call from tovik that brisk
# answers and tovik hangs up, and a video call that brisk answers and hangs
# up.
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
page() {  # page ROW: a real click on the row of brisk's page list; its page shows
  local l t r b
  wait_tree brisk ' id=1048 visible$' || fail "no page list; windows:
$last"
  read -r l t r b <<<"$(box_of ' id=1048 ')"
  # Rows are 40 pixels high, inside the list's 2-pixel edge.
  xdo brisk mousemove --sync $(((l + r) / 2)) $((t + 2 + $1 * 40 + 20)) click 1
  wait_tree brisk " id=${marks[$1]} visible$" || fail "a click on row $1 does not show its page; windows:
$last"
}
for row in 5 4 3 2 1 0; do
  page "$row"
  shot brisk "$pictures/0$((2 + row))-page-${rows[$row]}.png" "$main"
done

# --- the menu bar: Help, then About from it
# The bar is one window; its titles (File, Account, Help) are where the
# screen shows ink across the bar's band: runs of columns darker than the
# bar's face, a gap of more than 8 columns between titles.
menu_title_x() {  # menu_title_x INDEX: the screen x of the middle of that title of brisk's menu bar
  local l t r b
  read -r l t r b <<<"$(box_of ' id=1035 visible$')"
  [ -n "$l" ] || fail "no menu bar; windows:
$last"
  DISPLAY=$(cat "$dir/brisk/wine/xvfb.display") import -window root png:- 2>/dev/null |
    convert - -crop "$((r - l))x$((b - t))+$l+$t" +repage -colorspace gray -scale "$((r - l))x1!" -depth 8 \
      -compress none pgm:- 2>/dev/null | tail -n +4 | tr -s ' \n' '\n' |
    awk -v want="$1" -v left="$l" '
      NF { v[n++] = $1 }
      END {
        g = -1; last = -100
        for (i = 0; i < n; i++) if (v[0] - v[i] > 12) {
          if (i - last > 8) s[++g] = i
          e[g] = i; last = i
        }
        if (want <= g) print left + int((s[want] + e[want]) / 2)
      }'
}
wait_tree brisk ' id=1035 visible$' || fail "no menu bar; windows:
$last"
read -r _ bar_top _ bar_bottom <<<"$(box_of ' id=1035 visible$')"
# The bar is in the tree as soon as it is made; its titles reach the screen
# once the program has painted it and gone idle (Wine hands a program's
# painted windows to X only then): the screen is read until they show.
help_title_shown() { help_x=$(menu_title_x 2); [ -n "$help_x" ]; }
guard_until 60 help_title_shown || fail "brisk's menu bar shows fewer than three titles"
xdo brisk mousemove --sync "$help_x" $(((bar_top + bar_bottom) / 2)) click 1
popup='^0x[0-9A-F]+ "Afx:[^"]*:800:[^"]*" "" .* visible$'
wait_tree brisk "$popup" || fail "a click on Help opens no menu; windows:
$last"
shot brisk "$pictures/08-menu-help.png" "$main"
# Help holds one item, About.
click brisk "$popup"
about='^0x[0-9A-F]+ "#32770" "About Orvo5 Communicator" .* visible$'
wait_tree brisk "$about" || fail "About in the Help menu shows no About box; windows:
$last"
shot brisk "$pictures/09-about.png" "$about"
click brisk '"Button" "OK" .* visible$'
wait_gone brisk "$about" || fail "OK does not close the About box"

# --- the incoming folder gets the account that friends send files with
page 5
click brisk '"Edit" .* id=1025 visible$'
xdo brisk type --delay 50 "friend"
click brisk '"Edit" .* id=1026 visible$'
xdo brisk type --delay 50 "sesame"
click brisk '"Button" "Apply" .* id=1015 visible$'
wait_tree brisk '"The new folder settings have been applied\."' || fail "Apply on the Incoming Folder page says nothing; windows:
$last"
shot brisk "$pictures/10-incoming-folder-account.png"
click brisk '"Button" "OK" .* visible$'
grep -q '^ifUsername=friend' "$dir/brisk/program/hostcfg.txt" && grep -q '^ifPassword=sesame' "$dir/brisk/program/hostcfg.txt" ||
  fail "the incoming folder's account is not in brisk's settings file: $(grep '^if' "$dir/brisk/program/hostcfg.txt")"
page 0

# --- the shared folder as a friend's browser sees it, through the service and directly
web=$(sed -n 's|.*curl http://127.0.0.1:\([0-9]*\)/brisk/_PUB_/readme.txt$|\1|p' "$guard_dir/brisk.log")
[ -n "$web" ] || fail "no curl line through the stand-in"
browse() {  # browse URL FILE: headless Chromium's picture of the page
  timeout "$(guard_scaled 120)" chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=800,500 \
    --user-data-dir="$guard_dir/chromium" --screenshot="$2" "$1" >"$guard_dir/chromium.log" 2>&1
  [ -s "$2" ] || fail "no picture of $1"
}
guard_log "$guard_dir/chromium.log"
browse "http://127.0.0.1:$web/brisk/_PUB_/" "$pictures/11-browser-through-the-service-listing.png"
browse "http://127.0.0.1:$web/brisk/_PUB_/rose.jpg" "$pictures/12-browser-through-the-service-picture.png"
browse "http://127.0.0.1:90/_PUB_/rose.jpg" "$pictures/13-browser-directly-picture.png"

# --- a file pushed by the service lands in the incoming folder
line=$(grep -A1 '^A file the service pushes' "$guard_dir/brisk.log" | sed -n 's/^  \$ \(curl .*\)$/\1/p')
out=$(bash -c "$line --noproxy '*' -s -m $(guard_scaled 60)")
grep -q '"path"' <<<"$out" || fail "the push was refused: $out"
guard_until 120 test -s "$dir/brisk/Incoming/from friend/note.txt" || fail "the pushed file did not arrive"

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

# The file name box takes the keys once Save As is the foreground window
# and has set its focus; a plain name is saved where Save As opened: the
# run's Downloads folder of tovik, not the caller's folder.
wait_focus tovik '^foreground .*"#32770" "Save As"' '^focus .*"Edit"' || {
  shot tovik "$pictures/14-download-save-as.png"
  fail "Save As does not take the keys; foreground and focus:
$last"
}
wait_tree tovik '^0x[0-9A-F]+ "#32770" "Save As" .* visible$' || fail "Save As went away"
shot tovik "$pictures/14-download-save-as.png" '^0x[0-9A-F]+ "#32770" "Save As" .* visible$'
xdo tovik key --delay 50 ctrl+a
xdo tovik type --delay 50 "rose.jpg"
xdo tovik key --delay 50 Return
wait_tree tovik 'The file has been downloaded successfully\.' || fail "the download did not end well; windows:
$last"
shot tovik "$pictures/15-download-done.png" '^0x[0-9A-F]+ "#32770" "Orvo5" .* visible$'
click tovik '"Button" "OK" .* visible$'
cmp -s "$dir/brisk/Shared/rose.jpg" "$dir/tovik/Downloads/rose.jpg" || fail "the downloaded picture differs from brisk's"
ended_within "$download" 120 || fail "the download's process did not end after its box"
[ "$status" -eq 0 ] || fail "the download's process ended with status $status"

# --- tovik sends the picture back into brisk's incoming folder, with the
# account that brisk's page set; the file chooser opens in tovik's
# Downloads, where the picture now is.
guard_bg "$guard_dir/send.log" env -u DISPLAY "$src/tools/run.sh" --dir "$dir" --user tovik --start 'brisk:/_SF_/tovik|lumo|friend|sesame'
send=$guard_pid
chooser='^0x[0-9A-F]+ "#32770" "Please Choose Files to Send - Orvo5" .* visible$'
wait_tree tovik "$chooser" || fail "no file chooser for the send; windows:
$last"
wait_focus tovik '^foreground .*"#32770" "Please Choose Files to Send - Orvo5"' '^focus .*"Edit"' || {
  shot tovik "$pictures/16-send-files-choose.png"
  fail "the file chooser does not take the keys; foreground and focus:
$last"
}
wait_tree tovik "$chooser" || fail "the file chooser went away"
shot tovik "$pictures/16-send-files-choose.png" "$chooser"
xdo tovik type --delay 50 "rose.jpg"
xdo tovik key --delay 50 Return
wait_tree tovik 'The files have been sent successfully\.' || fail "the send did not end well; windows:
$last"
shot tovik "$pictures/17-send-files-done.png" '^0x[0-9A-F]+ "#32770" "Send Files to brisk - Orvo5" .* visible$'
click tovik '"Button" "OK" .* visible$'
cmp -s "$dir/brisk/Shared/rose.jpg" "$dir/brisk/Incoming/tovik/rose.jpg" || fail "the picture sent into brisk's incoming folder differs: $(ls -lR "$dir/brisk/Incoming")"
ended_within "$send" 120 || fail "the send's process did not end after its box"
[ "$status" -eq 0 ] || fail "the send's process ended with status $status"

# --- a voice call from tovik, answered by brisk, hung up by tovik
guard_bg "$guard_dir/call.log" env -u DISPLAY "$src/tools/run.sh" --dir "$dir" --user tovik --start 'brisk:/_AUDIO_/Hello brisk'
call=$guard_pid
wait_tree tovik '"Static" "Call brisk\?" .* visible$' || fail "tovik's call window does not ask; windows:
$last"
shot tovik "$pictures/18-call-asks.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
click tovik '"Button" "Call" .* visible$'
wait_tree brisk '"Static" "Hello brisk" .* visible$' || fail "brisk's program does not ask about the call; windows:
$last"
shot brisk "$pictures/19-call-question.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
click brisk '"Button" "Answer" .* visible$'
wait_tree brisk '"Button" "Hang Up" .* visible$' || fail "brisk's call window does not show; windows:
$last"
shot brisk "$pictures/20-call-brisk.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
wait_tree tovik '"Static" "Connected\." .* visible$' || fail "tovik's call window does not say Connected.; windows:
$last"
shot tovik "$pictures/21-call-tovik.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Call" .* visible$'
click tovik '"Button" "Hang Up" .* visible$'
ended_within "$call" 120 || fail "tovik's call window did not end after Hang Up"
wait_gone brisk '"Button" "Hang Up" .* visible$' || fail "brisk's call window stays after tovik hung up; windows:
$last"
shot brisk "$pictures/22-after-the-call.png"

# --- a video call from tovik, answered by brisk, hung up by brisk: tovik's
# window says the call is disconnected. Without a camera in Wine the
# pictures stay empty; the windows, their layout and the call's road are
# what a user sees.
guard_bg "$guard_dir/video.log" env -u DISPLAY "$src/tools/run.sh" --dir "$dir" --user tovik --start 'brisk:/_VIDEO_/M/Hello brisk'
video=$guard_pid
wait_tree tovik '"Static" "Call brisk\?" .* visible$' || fail "tovik's video call window does not ask; windows:
$last"
click tovik '"Button" "Call" .* visible$'
wait_tree brisk '"Static" "A video call with the following message is coming:" .* visible$' ||
  fail "brisk's program does not ask about the video call; windows:
$last"
shot brisk "$pictures/23-video-call-question.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Video Call" .* visible$'
click brisk '"Button" "Answer" .* visible$'
wait_tree brisk '"Button" "Hang Up" .* visible$' || fail "brisk's video call window does not show; windows:
$last"
wait_tree tovik '"Static" "Connected\." .* visible$' || fail "tovik's video call window does not say Connected.; windows:
$last"
# Connected, the caller's window grows from its small dialing size to hold both pictures.
read -r l t r b <<<"$(box_of '^0x[0-9A-F]+ "#32770" "Orvo5 Video Call" .* visible$')"
[ "$((r - l))x$((b - t))" = 540x400 ] || fail "tovik's connected video call window is $((r - l))x$((b - t)), not 540x400"
shot tovik "$pictures/24-video-call-tovik.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Video Call" .* visible$'
wait_tree brisk '"Button" "Hang Up" .* visible$' || fail "brisk's video call window went away; windows:
$last"
shot brisk "$pictures/25-video-call-brisk.png" '^0x[0-9A-F]+ "#32770" "Orvo5 Video Call" .* visible$'
click brisk '"Button" "Hang Up" .* visible$'
wait_tree tovik '"Static" "The call is disconnected\." .* visible$' || fail "tovik's window does not say the call ended; windows:
$last"
shot tovik "$pictures/26-video-call-disconnected.png"
click tovik '"Button" "OK" .* visible$'
ended_within "$video" 120 || fail "tovik's video call window did not end after its box"
wait_gone brisk '"Button" "Hang Up" .* visible$' || fail "brisk's video call window stays after its Hang Up; windows:
$last"

kill -INT -- "-$tovik"
kill -INT -- "-$brisk"
ended_within "$tovik" 120 || fail "tovik's run did not end on Ctrl+C"
ended_within "$brisk" 120 || fail "brisk's run did not end on Ctrl+C"
ls "$pictures"
echo "walkthrough: 1 passed, 0 failed"
