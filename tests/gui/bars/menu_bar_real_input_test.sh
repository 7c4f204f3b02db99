#!/bin/bash
# The menu bar with real input: xdotool types and clicks (--delay 50)
# through Wine's virtual desktop, where keys always arrive, into a frame or
# a dialog that carries the bar (menu_bar_real_input_host.cpp has the log
# and the commands); the script checks the host's log. Every wait polls
# with a bound; "nothing came" is only concluded after a sync, which the
# host answers once all input queued before it has been handled.
#   menu_bar_real_input_test.sh <wine-run.sh> <build dir> <arch> <host.exe> <scenario>
# A scenario is the function scenario_<name> below; its first word (frame
# or dialog) is the host. With ORVO_REAL_INPUT_LOG=FILE the host's log is
# copied there at the end.
set -u
runner=$1 build=$2 arch=$3 prog=$4 scenario=$5
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init "menubarreal-$scenario" 160
# The test's slot: its display and prefix.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
log=$guard_dir/menu_bar_real_input.txt
guard_log "$log"
: >menu_bar_real_input.in

keep_log() { [ -n "${ORVO_REAL_INPUT_LOG:-}" ] && cp "$log" "$ORVO_REAL_INPUT_LOG" 2>/dev/null; }
fail() {
  xdotool keyup Alt_L 2>/dev/null
  keep_log
  guard_fail "menu_bar_real_input_test $scenario: $*"
}

command() { echo "$*" >>menu_bar_real_input.in; }
wait_line() { guard_wait_line "$log" "$1" "${2:-60}" || fail "no line '$1' came"; }
count() { tail -n "+${2:-1}" "$log" 2>/dev/null | tr -d '\r' | grep -cE "$1"; }
wait_count() {
  local until=$((SECONDS + $(guard_scaled 60)))
  until [ "$(count "$1" "${3:-1}")" -ge "$2" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "$2 lines '$1' expected from line ${3:-1}, $(count "$1" "${3:-1}") came"
    sleep 0.1
  done
}
mark() { echo $(($(wc -l <"$log") + 1)); }
point() {
  local p
  p=$(tr -d '\r' <"$log" | grep "^at $1 " | tail -1 | awk '{print $3, $4}')
  [ -n "$p" ] || fail "the host said no point '$1'"
  echo "$p"
}
sync_n=0
sync_host() {
  sync_n=$((sync_n + 1))
  command "sync $sync_n"
  wait_line "^synced $sync_n "
}
# last_state: the host's latest state line, without its time.
last_state() { tr -d '\r' <"$log" | grep '^state ' | tail -1 | sed 's/ t=[0-9]*$//'; }
# expect_state REGEX WHAT: after a sync, the latest state matches.
expect_state() {
  local until=$((SECONDS + $(guard_scaled 30)))
  sync_host
  until last_state | grep -qE "$1"; do
    [ "$SECONDS" -lt "$until" ] || fail "$2: state '$(last_state)' does not match '$1'"
    sleep 0.1
    sync_host
  done
}
# keys KEY...: typed with 50 ms between keys, once the last is queued.
keys() {
  local from
  from=$(mark)
  xdotool key --delay 50 "$@"
  wait_count "^input key [0-9]+ up" "$#" "$from"
}
move() {
  local from X Y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X $Y" = "$1 $2" ] && return 0
  from=$(mark)
  xdotool mousemove --sync "$1" "$2"
  wait_count "^input WM_MOUSEMOVE $1 $2 " 1 "$from"
}
click() {
  local from
  move "$1" "$2"
  from=$(mark)
  xdotool click --delay 50 1
  wait_count "^input WM_LBUTTONUP $1 $2 " 1 "$from"
}
# click_closing X Y: a click whose press closes the window under the pointer
# (an open menu). X delivers the release to the window that took the press;
# once that window is gone the release may reach no program at all, so only
# the press is waited for.
click_closing() {
  local from
  move "$1" "$2"
  from=$(mark)
  xdotool click --delay 50 1
  wait_count "^input WM_LBUTTONDOWN $1 $2 " 1 "$from"
}
# tree_has CLASS: the host's visible windows include one of that class.
tree_has() {
  local from
  from=$(mark)
  command "tree?"
  wait_count "^tree end" 1 "$from"
  tail -n "+$from" "$log" | tr -d '\r' | grep -q "^window $1 " || fail "no visible window of class '$1' (tree: $(tail -n "+$from" "$log" | tr -d '\r' | grep '^window' | tr '\n' ';'))"
}
tree_lacks() {
  local from
  from=$(mark)
  command "tree?"
  wait_count "^tree end" 1 "$from"
  tail -n "+$from" "$log" | tr -d '\r' | grep -q "^window $1 " && fail "a visible window of class '$1' is left"
  return 0
}
popup_class=ExtPopupMenuWnd

# Alt alone lights the first button and opens nothing; Right moves the
# light and wraps past the end; Escape clears it; Alt then Down opens the
# lit button's menu (a popup window appears); Escape closes it.
alt_walk() {
  local last=$1
  keys alt
  expect_state "kbd=1 lit=0 tracked=-1 menu=0" "Alt alone"
  keys Right
  expect_state "kbd=1 lit=1 " "Right"
  local i
  for i in $(seq 2 "$last"); do keys Right; done
  expect_state "kbd=1 lit=$last " "Right to the last"
  keys Right
  expect_state "kbd=1 lit=0 " "Right past the end wraps"
  keys Escape
  expect_state "kbd=0 lit=-1 tracked=-1 menu=0" "Escape"
  tree_lacks "$popup_class"
  keys alt
  expect_state "kbd=1 lit=0 " "Alt again"
  keys Down
  expect_state "kbd=0 lit=-1 tracked=0 menu=1" "Down opens the lit menu"
  tree_has "$popup_class"
  keys Escape
  expect_state "tracked=-1 menu=0" "Escape closes the menu"
  tree_lacks "$popup_class"
}

# The frame's row: File, Window, a separator, Help (Right skips the
# separator: the third stop is button 3).
scenario_frame-alt() {
  keys alt
  expect_state "kbd=1 lit=0 tracked=-1 menu=0" "Alt alone"
  keys Right Right
  expect_state "kbd=1 lit=3 " "Right over the separator"
  keys Right
  expect_state "kbd=1 lit=0 " "Right past the end wraps"
  keys Escape
  expect_state "kbd=0 lit=-1 tracked=-1 menu=0" "Escape"
  keys alt Down
  expect_state "tracked=0 menu=1" "Down opens the lit menu"
  tree_has "$popup_class"
  keys Escape
  expect_state "tracked=-1 menu=0" "Escape closes the menu"
}

scenario_dialog-alt() { alt_walk 2; }

# Alt+F opens File at once; with it open Right moves to the next menu and
# Left back; a click on the open menu's button closes it and opens
# nothing.
menus_walk() {
  local from
  keys alt+f
  expect_state "kbd=0 lit=-1 tracked=0 menu=1" "Alt+F"
  keys Right
  expect_state "tracked=1 menu=1" "Right to the next menu"
  keys Left
  expect_state "tracked=0 menu=1" "Left back"
  keys Escape
  expect_state "tracked=-1 menu=0" "Escape"
  click $(point button0)
  expect_state "tracked=0 menu=1" "a click on File"
  from=$(mark)
  click_closing $(point button0)
  expect_state "kbd=0 lit=-1 tracked=-1 menu=0" "a click on the open menu's button"
  tree_lacks "$popup_class"
  [ "$(count '^cmd ' "$from")" -eq 0 ] || fail "a command came from the click on the open button"
}
scenario_frame-menus() { menus_walk; }
scenario_dialog-menus() { menus_walk; }

# With the focus on the edit: Alt and F10 light the bar and leave the focus
# there; Escape ends keyboard mode and the dialog stays (Escape outside
# keyboard mode is the edit's too); typing goes into the edit.
scenario_dialog-focus() {
  expect_state "kbd=0 .*focus=edit closed=0" "the start"
  keys alt
  expect_state "kbd=1 lit=0 .*focus=edit closed=0" "Alt with the focus on the edit"
  keys Escape
  expect_state "kbd=0 lit=-1 .*focus=edit closed=0" "Escape in keyboard mode"
  keys F10
  expect_state "kbd=1 lit=0 .*focus=edit closed=0" "F10 with the focus on the edit"
  keys F10
  expect_state "kbd=0 .*focus=edit closed=0" "F10 again"
  keys Escape Return
  expect_state "kbd=0 .*menu=0 focus=edit closed=0" "Escape and Enter outside keyboard mode"
  keys a b
  wait_line "^edit 6162 "
  keys alt+a
  expect_state "tracked=1 menu=1" "Alt+A with the focus on the edit"
  keys Escape
  expect_state "tracked=-1 menu=0 focus=edit closed=0" "Escape closes the menu"
}

# Alt+0196 on the keypad: the keys reach the edit untouched (the edit's
# window gets each keypad key and the Alt release), and the release leaves
# the bar alone. Where the system composes the code, the edit gets its
# character (0xC4 in the Western code page); Wine composes none (the
# digits come as WM_SYSCHAR), so there the keys reaching the edit are what
# is checked.
scenario_dialog-keypad() {
  local from
  expect_state "focus=edit" "the start"
  from=$(mark)
  xdotool keydown --delay 50 Alt_L
  xdotool key --delay 50 KP_0 KP_1 KP_9 KP_6
  xdotool keyup --delay 50 Alt_L
  wait_count "^input key (18|164) up" 1 "$from"
  expect_state "kbd=0 lit=-1 tracked=-1 menu=0 focus=edit" "after Alt+0196"
  [ "$(count '^to-edit WM_SYSKEYDOWN (96|97|98|99|100|101|102|103|104|105|45|35|40|34|37|12|39|36|38|33) ' "$from")" -ge 4 ] ||
    fail "the keypad keys did not all reach the edit"
  [ "$(count '^to-edit WM_(SYS)?KEYUP 18 ' "$from")" -ge 1 ] || fail "the Alt release did not reach the edit"
  if [ "$(count '^to-edit WM_CHAR ' "$from")" -gt 0 ]; then
    wait_line "^edit c4 " 20
  fi
}

# Alt+Space in a frame opens the frame's system menu as a popup menu with
# no button of the bar open; Right walks from it to File and Left back;
# Escape closes it. (In a dialog the bar leaves Alt+Space to the system;
# the MDI child's Alt+minus needs an MDI host, which this program has not.)
scenario_frame-sysmenu() {
  keys alt+space
  expect_state "kbd=0 lit=-1 tracked=-1 menu=1" "Alt+Space"
  tree_has "$popup_class"
  keys Right
  expect_state "tracked=0 menu=1" "Right from the system menu to File"
  keys Left
  expect_state "tracked=-1 menu=1" "Left from File back to the system menu"
  keys Escape
  expect_state "tracked=-1 menu=0" "Escape closes the system menu"
  tree_lacks "$popup_class"
}
park_pointer() {
  local X Y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X $Y" = "1000 740" ] || xdotool mousemove --sync 1000 740
}
park_pointer
xdotool keyup Alt_L Alt_R Control_L Shift_L 2>/dev/null
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" \
  explorer /desktop=orvomenubar,1024x768 "$prog" "${scenario%%-*}"
host_pid=$guard_pid
wait_line '^ready '
grep -q '^no input witness' "$log" && fail "the host's low-level input hooks did not install"
"scenario_$scenario"
command stop
wait_line '^end '
guard_wait "$host_pid" 2>/dev/null
keep_log
echo "menu_bar_real_input_test $scenario: ok"
