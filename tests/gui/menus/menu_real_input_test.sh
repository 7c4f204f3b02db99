#!/bin/bash
# Tracked popup menus with real input: xdotool moves the pointer over the
# menu, clicks and types (--delay 50) through Wine's virtual desktop, where
# keys always arrive. The host program (menu_real_input_host) tracks the menu
# of the scenario and logs what happens (menu_real_input_host.h has the log
# and the commands); the script checks the log. Every wait polls with a
# bound; "nothing came" is only concluded after a sync, which the host
# answers once all input queued before it has been handled.
#   menu_real_input_test.sh <wine-run.sh> <build dir> <arch> <host.exe> <scenario>
# A scenario is the function scenario_<name> below (the same name as the
# host's scenario). With ORVO_REAL_INPUT_LOG=FILE the host's log is copied
# there at the end (to look at a passing run).
set -u
runner=$1 build=$2 arch=$3 prog=$4 scenario=$5
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init "menureal-$scenario" 160
"$runner" --build "$build" --arch "$arch" >/dev/null || exit 2  # display and prefix
export DISPLAY=$(cat "$build/xvfb.display")
cd "$guard_dir" || exit 2
log=$guard_dir/menu_real_input.txt
guard_log "$log"
: >menu_real_input.in

keep_log() { [ -n "${ORVO_REAL_INPUT_LOG:-}" ] && cp "$log" "$ORVO_REAL_INPUT_LOG" 2>/dev/null; }
fail() {
  keep_log
  guard_fail "menu_real_input_test $scenario: $*"
}

# command LINE: one command to the host.
command() { echo "$*" >>menu_real_input.in; }

# wait_line REGEX [SECONDS]: until a line of the log matches.
wait_line() {
  guard_wait_line "$log" "$1" "${2:-60}" || fail "no line '$1' came"
}

# count REGEX [FROM]: lines of the log matching, from line FROM on.
count() { tail -n "+${2:-1}" "$log" 2>/dev/null | tr -d '\r' | grep -cE "$1"; }

# wait_count REGEX N [FROM]: until N lines match (from line FROM on).
wait_count() {
  local until=$((SECONDS + 60))
  until [ "$(count "$1" "${3:-1}")" -ge "$2" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "$2 lines '$1' expected from line ${3:-1}, $(count "$1" "${3:-1}") came"
    sleep 0.1
  done
}

# mark: the number of the next line of the log.
mark() { echo $(($(wc -l <"$log") + 1)); }

# point NAME: "X Y" of the latest "at NAME X Y".
point() {
  local p
  p=$(tr -d '\r' <"$log" | grep "^at $1 " | tail -1 | awk '{print $3, $4}')
  [ -n "$p" ] || fail "the host said no point '$1'"
  echo "$p"
}

# sync: returns once the host has handled every input queued so far.
sync_n=0
sync_host() {
  sync_n=$((sync_n + 1))
  command "sync $sync_n"
  wait_line "^synced $sync_n "
}

# move X Y: the pointer there, once the system has queued the move.
move() {
  local from X Y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X $Y" = "$1 $2" ] && return 0  # no move: nothing to wait for
  from=$(mark)
  xdotool mousemove --sync "$1" "$2"
  wait_count "^input WM_MOUSEMOVE $1 $2 " 1 "$from"
}

# click X Y [REPEAT]: left clicks there, once the system has queued the
# last release.
click() {
  local from n=${3:-1}
  move "$1" "$2"
  from=$(mark)
  xdotool click --repeat "$n" --delay 50 1
  wait_count "^input WM_LBUTTONUP $1 $2 " "$n" "$from"
}

# keys KEY...: typed with 50 ms between keys, once the last one is queued.
keys() {
  local from
  from=$(mark)
  xdotool key --delay 50 "$@"
  wait_count "^input key [0-9]+ up" "$#" "$from"
}

# track: the scenario's menu, once it takes input.
track() {
  local from
  from=$(mark)
  command track
  wait_count "^menu open " 1 "$from"
}

# expect_lines REGEX N FROM WHAT: exactly N lines match from line FROM.
expect_lines() {
  local got
  got=$(count "$1" "$3")
  [ "$got" -eq "$2" ] || fail "$4: $2 lines '$1' expected from line $3, $got came"
}

# A click outside the menu closes it; the window under the pointer gets the
# press, not the release. The next click there is the window's, whole.
scenario_outside-click() {
  local from
  track
  from=$(mark)
  click $(point outside)
  wait_count "^menu closed " 1 "$from"
  sync_host
  expect_lines "^under WM_LBUTTONDOWN $(point outside) tracking=0 " 1 "$from" "the closing click"
  expect_lines "^under WM_LBUTTONUP " 0 "$from" "the closing click"
  expect_lines "^cmd " 0 "$from" "the closing click"
  from=$(mark)
  click $(point outside)
  sync_host
  expect_lines "^under WM_LBUTTON(DOWN|DBLCLK) " 1 "$from" "the click after the close"
  expect_lines "^under WM_LBUTTONUP " 1 "$from" "the click after the close"
}

# A double-click outside goes on untouched and keeps the menu: the window
# opens its menu when the first click's release reaches it (the pointer
# outside the menu), and the second press comes as a double-click while the
# menu is tracked. (The second release, outside the menu, then closes it and
# is eaten, as any release outside a menu does.)
scenario_double-click() {
  local from spot="500 300"
  command open-on-release
  sync_host
  move $spot
  from=$(mark)
  xdotool click --repeat 2 --delay 50 1
  wait_count "^input WM_LBUTTONUP $spot " 2 "$from"
  sync_host
  expect_lines "^opened on release " 1 "$from" "the first click"
  expect_lines "^under WM_LBUTTONDOWN $spot tracking=0 " 1 "$from" "the first click"
  expect_lines "^under WM_LBUTTONDBLCLK $spot tracking=1 " 1 "$from" "the second press"
  expect_lines "^under WM_LBUTTONUP " 1 "$from" "the double-click (the first release only)"
  expect_lines "^cmd " 0 "$from" "the double-click"
}

# The item's tip with the real pointer: it shows while the pointer rests on
# its item; moving onto the tip (outside the menu: the window under the
# pointer is the tip, not the menu) drops the item and hides its tip, so a
# click there is a click outside: it closes the menu, the window beneath
# gets the press and not the release. (A press that does land on a shown
# tip is eaten and keeps the menu: gui_menu_track_test, through the hook.)
scenario_tip() {
  local from
  track
  from=$(mark)
  move $(point item0)
  wait_count "^tip shown " 1 "$from"
  wait_count "^at tip " 1 "$from"
  from=$(mark)
  move $(point tip)
  wait_count "^tip hidden " 1 "$from"
  sync_host
  expect_lines "^(under|cmd|menu closed) " 0 "$from" "the move onto the tip"
  from=$(mark)
  click $(point tip)
  wait_count "^menu closed " 1 "$from"
  sync_host
  expect_lines "^under WM_LBUTTONDOWN $(point tip) tracking=0 " 1 "$from" "the click where the tip was"
  expect_lines "^under WM_LBUTTONUP " 0 "$from" "the click where the tip was"
}

# Down Down Return picks the second item; Escape closes the menu without a
# command.
scenario_keys() {
  local from
  track
  move $(point outside)
  from=$(mark)
  keys Down Down Return
  wait_count "^cmd " 1 "$from"
  wait_count "^menu closed " 1 "$from"
  expect_lines "^cmd 101 " 1 "$from" "Down Down Return"
  expect_lines "^cmd " 1 "$from" "Down Down Return"
  track
  from=$(mark)
  keys Escape
  wait_count "^menu closed " 1 "$from"
  sync_host
  expect_lines "^cmd " 0 "$from" "Escape"
}

# While the opening animation runs (held by the host) clicks on an item and
# outside and keys do nothing; once it has ended the same click picks the
# item.
scenario_animation() {
  local from
  command hold
  from=$(mark)
  command track
  wait_count "^menu animating " 1 "$from"
  from=$(mark)
  click $(point item0)
  click $(point outside)
  keys Return Escape
  sync_host
  expect_lines "^(under|cmd|menu) " 0 "$from" "input during the animation"
  command release
  wait_count "^menu open " 1 "$from"
  from=$(mark)
  click $(point item0)
  wait_count "^cmd " 1 "$from"
  expect_lines "^cmd 100 " 1 "$from" "the click after the animation"
}

guard_bg "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" \
  explorer /desktop=orvomenureal,1024x768 "$prog" "$scenario"
host_pid=$guard_pid
wait_line '^ready '
grep -q '^no input witness' "$log" && fail "the host's low-level input hooks did not install"
"scenario_$scenario"
command stop
wait_line '^end '
guard_wait "$host_pid" 2>/dev/null
keep_log
echo "menu_real_input_test $scenario: ok"
