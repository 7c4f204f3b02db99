#!/bin/bash
# The main window with real input from xdotool in Wine's virtual desktop:
# a copy of Orvo5.exe with an empty settings file (no account) opens its
# main window and at once the sign-up dialog; the key Escape cancels it and
# Home says that the service is not running; a click on each row of the
# icon list shows that row's page and hides the others (read from the
# window tree); Tab and Shift+Tab move the focus between the list and the
# page, Escape closes nothing; Alt+F opens the menu bar's File menu and
# Escape closes it, F10 then Down opens it too; Help > About and File >
# Close Window chosen with keys; the close question answered with the key
# "n" leaves the window; File > Exit chosen with keys asks too: "n" leaves
# the window, "y" ends the program.
#   main_window_clicks_test.sh <wine-run.sh> <build dir> <arch> <Orvo5.exe> <orvo-wintree.exe> <orvo-winmsg.exe>
set -u
runner=$1 build=$2 arch=$3 prog=$4 wintree=$5 winmsg=$6
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init mainclicks 400
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
cp "$prog" Orvo5.exe || guard_fail "main_window_clicks_test: cannot copy the program"
: >hostcfg.txt

# A control that only its page has, by row: Home's Login, the Control
# Panel's voice button, the two call pages' frames, Shared Folders' upload
# button, the Incoming Folder's "...".
page_marks=(1068 1066 1083 1085 1021 1028)

# The window tree of the desktop; fails (printing nothing) when the dumper
# does, so that no empty tree passes for one without the windows looked for.
tree() {
  local out
  out=$("$runner" --build "$build" --arch "$arch" "$wintree" 2>/dev/null) || return 1
  printf '%s\n' "${out//$'\r'/}"
}
winmsg() { "$runner" --build "$build" --arch "$arch" "$winmsg" "$@" >/dev/null 2>&1; }

# The waits below count seconds (scaled by the machine's speed factor), not
# looks: on a loaded machine one look at the tree takes seconds.
# wait_tree REGEX [SECONDS]: until the tree has a line matching REGEX (at
# most SECONDS, default 60); the tree is in $last.
wait_tree() {
  local until=$((SECONDS + $(guard_scaled "${2:-60}")))
  while :; do
    last=$(tree)
    grep -qE "$1" <<<"$last" && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}

# Waits until no line of the tree matches REGEX; the tree is in $last. A
# tree the dumper did not give proves nothing: it is looked at again.
wait_gone() {
  local until=$((SECONDS + $(guard_scaled 60)))
  while :; do
    if last=$(tree); then
      grep -qE "$1" <<<"$last" || return 0
    fi
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}

# Waits until the pages shown are row ROW's only; the tree is in $last.
wait_row() {
  local until=$((SECONDS + $(guard_scaled 60)))
  while :; do
    last=$(tree)
    [ "$(visible_rows)" = "$1" ] && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}

# Waits until every REGEX matches a line of what wintree --focus prints (the
# foreground window and its thread's keyboard focus): a key pressed next
# reaches that window and not the one behind it, which keeps the focus until
# the new window has been activated.
wait_focus() {
  local until=$((SECONDS + $(guard_scaled 60))) pattern matched
  while :; do
    focus=$("$runner" --build "$build" --arch "$arch" "$wintree" --focus 2>/dev/null | tr -d '\r')
    matched=1
    for pattern in "$@"; do
      grep -qE "$pattern" <<<"$focus" || matched=
    done
    [ -n "$matched" ] && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.5
  done
  echo "$focus" >>trees.txt
  return 1
}

# Waits until the keyboard focus of the foreground window is one of the
# question box's buttons, so a key pressed next reaches the box and not the
# main window behind it (which kept the focus until the box was activated).
# If the box does not take the focus by itself, a click on its text gives it.
wait_question_focus() {
  local begun=$SECONDS until=$((SECONDS + $(guard_scaled 60))) clicked= text
  while :; do
    focus=$("$runner" --build "$build" --arch "$arch" "$wintree" --focus 2>/dev/null | tr -d '\r')
    grep -qE '^focus .*"Button" "&?(Yes|No)"' <<<"$focus" && return 0
    if [ -z "$clicked" ] && [ $((SECONDS - begun)) -ge "$(guard_scaled 10)" ]; then
      clicked=1
      text=$(tree | grep -E '"Are you sure that you want to stop' | head -1 |
        sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/')
      read -r tl tt tr tb <<<"$text"
      [ -n "$tl" ] && xdotool mousemove --sync $(((tl + tr) / 2)) $(((tt + tb) / 2)) click 1
    fi
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.5
  done
  echo "$focus" >>trees.txt
  return 1
}

# The visible pages' rows in $last: a page (a dialog at depth 1) is
# visible when its line says so; its row comes from the mark among its
# children.
visible_rows() {
  awk -v marks="${page_marks[*]}" '
    BEGIN { n = split(marks, m, " "); for (i = 1; i <= n; i++) row[m[i]] = i - 1 }
    /^  0x/ { page_visible = ($0 ~ /"#32770"/ && $0 ~ / visible$/); next }
    /^    0x/ {
      if (match($0, / id=[0-9]+ /)) {
        id = substr($0, RSTART + 4, RLENGTH - 5)
        if ((id in row) && page_visible) print row[id]
      }
    }' <<<"$last" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

guard_log "$guard_dir/trees.txt"
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" \
  explorer /desktop=Default,1024x768 Orvo5.exe
runner_pid=$guard_pid
wait_tree '"Orvo5 Communicator V2.0" .* visible$' 120 || guard_fail "main_window_clicks_test: no main window"
echo "$last" >trees.txt

# No account: sign-up opens over the window; Escape cancels it and the
# service stays stopped. The key waits until the dialog's first edit has the
# focus (no window of Home's has an edit that could hold it meanwhile).
wait_tree '"#32770" "Sign Up" .* visible$' 120 || guard_fail "main_window_clicks_test: no sign-up dialog without an account"
echo "== sign-up at start" >>trees.txt
echo "$last" >>trees.txt
wait_focus '^foreground .*"#32770" "Sign Up"' \
  '^focus .*"Edit"' ||
  guard_fail "main_window_clicks_test: the sign-up dialog never had the keyboard focus (last: $focus)"
# The program runs on the slot's own desktop ("Default", which the window
# tree reads), where each of its windows is an X window of its own and no
# window manager hands the X keyboard focus to the dialog that opened: the
# keys would go wherever earlier tests left the focus and the pointer
# (nowhere, in slots used by many runs). The X focus goes to the dialog, as
# a window manager would give it.
xid=$(xdotool search --onlyvisible --name '^Sign Up$' 2>/dev/null | head -1)
[ -n "$xid" ] || guard_fail "main_window_clicks_test: no X window for the sign-up dialog"
xdotool windowfocus --sync "$xid" 2>/dev/null
xdotool key --delay 50 Escape
wait_gone '"#32770" "Sign Up" .* visible$' || guard_fail "main_window_clicks_test: Escape did not cancel the sign-up"
grep -qE '"Orvo5 service is not running. Please login."' <<<"$last" ||
  guard_fail "main_window_clicks_test: after the cancelled sign-up Home does not say that the service is not running"
read -r ll lt lr lb <<<"$(grep -E ' id=1048 ' <<<"$last" |
  sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/')"
[ -n "$ll" ] || guard_fail "main_window_clicks_test: no icon list in the tree"
[ "$(visible_rows)" = "0" ] || guard_fail "main_window_clicks_test: at start the pages shown are '$(visible_rows)', not Home"

# Rows are 40 pixels high (32-pixel icons), inside the list's 2-pixel edge.
for row in 3 1 5 4 2 0; do
  x=$(((ll + lr) / 2)) y=$((lt + 2 + row * 40 + 20))
  xdotool mousemove --sync "$x" "$y"
  sleep 0.2
  xdotool click 1
  ok=
  wait_row "$row" && ok=1
  echo "== after a click on row $row" >>trees.txt
  echo "$last" >>trees.txt
  [ -n "$ok" ] || guard_fail "main_window_clicks_test: a click on row $row shows the pages '$(visible_rows)'"
done

# Keys after the click on Home's row, which left the focus on the list:
# Tab goes into the page shown (Home's link), Shift+Tab back to the list;
# Escape closes nothing (the Tab after it still reaches the link, so the
# window took the Escape first).
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' '^focus .*"ListBox"' ||
  guard_fail "main_window_clicks_test: the icon list does not have the focus after a click on it (last: $focus)"
xdotool key --delay 50 Tab
wait_focus '^focus .*"Button" "http://' ||
  guard_fail "main_window_clicks_test: Tab did not move the focus from the list to Home's link (last: $focus)"
xdotool key --delay 50 shift+Tab
wait_focus '^focus .*"ListBox"' ||
  guard_fail "main_window_clicks_test: Shift+Tab did not bring the focus back to the list (last: $focus)"
xdotool key --delay 50 Escape Tab
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' '^focus .*"Button" "http://' ||
  guard_fail "main_window_clicks_test: after Escape, Tab did not reach Home's link (last: $focus)"
last=$(tree) || guard_fail "main_window_clicks_test: no window tree after Escape"
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" ||
  guard_fail "main_window_clicks_test: Escape hid the main window"
echo "== after Tab, Shift+Tab, Escape, Tab" >>trees.txt
echo "$focus" >>trees.txt

# A popup menu is a top-level popup window of the framework's own class
# (CS_SAVEBITS: 0x800) owned by the main window.
popup='^0x[0-9A-F]+ "Afx:[^"]*:800:[^"]*" "" .* style=0x9[0-9A-F]+ .* visible$'

# Enter: on the list it closes nothing; on a focused push button it presses
# the button (the Control Panel's voice "Disable", reached with Tab).
xdotool key --delay 50 shift+Tab
wait_focus '^focus .*"ListBox"' ||
  guard_fail "main_window_clicks_test: Shift+Tab did not bring the focus back to the list before Enter (last: $focus)"
xdotool key --delay 50 Return Tab
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' '^focus .*"Button" "http://' ||
  guard_fail "main_window_clicks_test: after Enter on the list, Tab did not reach Home's link (last: $focus)"
click_row() {
  xdotool mousemove --sync $(((ll + lr) / 2)) $((lt + 2 + $1 * 40 + 20))
  sleep 0.2
  xdotool click 1
  wait_row "$1" && return 0
  guard_fail "main_window_clicks_test: a click on row $1 shows the pages '$(visible_rows)'"
}
click_row 1
wait_focus '^focus .*"ListBox"' || guard_fail "main_window_clicks_test: the list lost the focus on the Control Panel's row (last: $focus)"
xdotool key --delay 50 Tab
wait_focus '^focus .*"Button" "Disable"' ||
  guard_fail "main_window_clicks_test: Tab did not reach the Control Panel's first Disable (last: $focus)"
last=$(tree) || guard_fail "main_window_clicks_test: no window tree on the Control Panel's row"
grep -qE '"Accept voice calls: Enabled"' <<<"$last" || guard_fail "main_window_clicks_test: voice calls are not enabled at start"
xdotool key --delay 50 Return
wait_tree '"Accept voice calls: Disabled"' 30 ||
  guard_fail "main_window_clicks_test: Enter on the focused Disable did not press it"
echo "== after Enter on the voice row's Disable" >>trees.txt
echo "$last" >>trees.txt
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" || guard_fail "main_window_clicks_test: Enter on a button hid the main window"
xdotool key --delay 50 Return
wait_tree '"Accept voice calls: Enabled"' 30 ||
  guard_fail "main_window_clicks_test: Enter on the focused Enable did not press it"

# Alt+F with the focus on a page's edit (Shared Folders' first path) opens
# File; Escape closes it and the focus stays in the edit.
click_row 4
xdotool key --delay 50 Tab
wait_focus '^focus .*"Edit"' || guard_fail "main_window_clicks_test: Tab did not reach the Shared Folders' first edit (last: $focus)"
xdotool key --delay 50 alt+f
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: Alt+F with the focus on a page's edit opened no menu"
xdotool key --delay 50 Escape Escape
wait_gone "$popup" || guard_fail "main_window_clicks_test: Escape left the menu opened from the edit open"
wait_focus '^focus .*"Edit"' || guard_fail "main_window_clicks_test: the focus left the edit after the menu (last: $focus)"
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" || guard_fail "main_window_clicks_test: Escape in the edit hid the main window"
click_row 0
xdotool key --delay 50 Tab
wait_focus '^focus .*"Button" "http://' || guard_fail "main_window_clicks_test: Tab did not reach Home's link again (last: $focus)"

# The menu bar: Alt+F opens File (a popup menu window in the tree), Escape
# closes it; F10 lights the bar and Down opens File again.
xdotool key --delay 50 alt+f
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: Alt+F opened no menu"
mkdir -p "$build/test-output/app_main_window_clicks_test"
import -window root -crop 600x500+0+0 \
  "$build/test-output/app_main_window_clicks_test/menu_file_open.png" 2>/dev/null
echo "== after Alt+F" >>trees.txt
echo "$last" >>trees.txt
xdotool key --delay 50 Escape Escape
wait_gone "$popup" || guard_fail "main_window_clicks_test: Escape left the File menu open"
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" ||
  guard_fail "main_window_clicks_test: Escape on the menu hid the main window"
xdotool key --delay 50 F10
xdotool key --delay 50 Down
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: F10 then Down opened no menu"
xdotool key --delay 50 Escape Escape
wait_gone "$popup" || guard_fail "main_window_clicks_test: Escape left the menu opened by F10 open"
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" ||
  guard_fail "main_window_clicks_test: Escape on the menu opened by F10 hid the main window"

# Help > About chosen with keys opens the About box, whose Enter closes it;
# File > Close Window chosen with keys hides the window, and the tray
# icon's click (its notice, WM_USER+1 with WM_LBUTTONDOWN) shows it again.
xdotool key --delay 50 alt+h
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: Alt+H opened no menu"
xdotool key --delay 50 a
wait_tree '"About Orvo5 Communicator" .* visible$' 60 ||
  guard_fail "main_window_clicks_test: Help > About by keys opened no About box"
wait_focus '^foreground .*"About Orvo5 Communicator"' ||
  guard_fail "main_window_clicks_test: the About box is not in the foreground (last: $focus)"
xdotool key --delay 50 Return
wait_gone '"About Orvo5 Communicator"' || guard_fail "main_window_clicks_test: Enter left the About box open"
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' ||
  guard_fail "main_window_clicks_test: the main window is not in the foreground after About (last: $focus)"
xdotool key --delay 50 alt+f
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: Alt+F opened no menu before Close Window"
xdotool key --delay 50 c
wait_gone '"Orvo5 Communicator V2.0" .* visible$' ||
  guard_fail "main_window_clicks_test: File > Close Window by keys left the window shown"
grep -qE '"Orvo5 Communicator V2.0"' <<<"$last" || guard_fail "main_window_clicks_test: Close Window ended the program"
winmsg --post "#32770:Orvo5 Communicator V2.0" 1025 0 513
wait_tree '"Orvo5 Communicator V2.0" .* visible$' 30 ||
  guard_fail "main_window_clicks_test: the tray icon's click did not show the window again"
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' ||
  guard_fail "main_window_clicks_test: the window shown again is not in the foreground (last: $focus)"

# Close asks; "n" keeps the window, "y" ends the program.
winmsg --post "#32770:Orvo5 Communicator V2.0" WM_CLOSE 0 0
wait_tree 'Are you sure that you want to stop the Orvo5 service\?' 60 || guard_fail "main_window_clicks_test: Close did not ask"
wait_question_focus || guard_fail "main_window_clicks_test: the question box never had the keyboard focus (last: $focus)"
xdotool key --delay 50 n
wait_gone 'Are you sure' || guard_fail "main_window_clicks_test: the key n did not answer the question"
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" || guard_fail "main_window_clicks_test: after n the window is gone"
# File > Exit chosen with keys asks the same question, and the box takes
# the keys typed into it: F10, Down, x then "n" keeps the window; Alt+F, x
# then "y" ends the program.
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' ||
  guard_fail "main_window_clicks_test: the main window is not in the foreground after the close question (last: $focus)"
xdotool key --delay 50 F10
xdotool key --delay 50 Down
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: F10 then Down opened no menu before Exit"
xdotool key --delay 50 x
wait_tree 'Are you sure that you want to stop the Orvo5 service\?' 60 || guard_fail "main_window_clicks_test: File > Exit by keys did not ask"
wait_question_focus || guard_fail "main_window_clicks_test: the question of Exit by keys never had the keyboard focus (last: $focus)"
xdotool key --delay 50 n
wait_gone 'Are you sure' || guard_fail "main_window_clicks_test: the key n did not answer the question of File > Exit"
grep -qE '"Orvo5 Communicator V2.0" .* visible$' <<<"$last" || guard_fail "main_window_clicks_test: after n to Exit the window is gone"
grep -qE "$popup" <<<"$last" && guard_fail "main_window_clicks_test: the File menu is still open after Exit"
wait_focus '^foreground .*"Orvo5 Communicator V2.0"' ||
  guard_fail "main_window_clicks_test: the main window is not in the foreground after the question (last: $focus)"
xdotool key --delay 50 alt+f
wait_tree "$popup" 30 || guard_fail "main_window_clicks_test: Alt+F opened no menu after the question"
xdotool key --delay 50 x
wait_tree 'Are you sure that you want to stop the Orvo5 service\?' 60 || guard_fail "main_window_clicks_test: Alt+F, x did not ask"
wait_question_focus || guard_fail "main_window_clicks_test: the question of Alt+F, x never had the keyboard focus (last: $focus)"
xdotool key --delay 50 y
wait_gone '"Orvo5 Communicator V2.0"' || guard_fail "main_window_clicks_test: after y to Exit the main window stays"
# The program itself ends, not only its window: no process of the test
# runs Orvo5.exe (the desktop's explorer has it among its arguments only).
program_gone() {
  local p name
  for p in $(orvo_run_pids "$ORVO_RUN_ID"); do
    name=$(head -zn1 "/proc/$p/cmdline" 2>/dev/null | tr -d '\0')
    [[ "$name" == *Orvo5.exe ]] && return 1
  done
  return 0
}
guard_until 30 program_gone || guard_fail "main_window_clicks_test: after y to Exit the program still runs"
echo "main_window_clicks_test: ok (list at $ll,$lt-$lr,$lb)"
