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
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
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
  local until=$((SECONDS + $(guard_scaled 60)))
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
  expect_lines "^under WM_LBUTTON(UP|DBLCLK) " 0 "$from" "the closing click"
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

# time_of REGEX [FROM]: the t= of the last line matching (from line FROM on).
time_of() {
  local t
  t=$(tail -n "+${2:-1}" "$log" | tr -d '\r' | grep -E "$1" | tail -1 | sed 's/.* t=//')
  [ -n "$t" ] || fail "no line '$1' to take a time from"
  echo "$t"
}

# arrived_at REGEX FROM: the t= of the first line matching from line FROM on:
# when the pointer came. The system repeats a move at the same point (when a
# window under the pointer changes), and a loaded machine runs this script
# late enough to find a repeat as the last line.
arrived_at() {
  local t
  t=$(tail -n "+$2" "$log" | tr -d '\r' | grep -E "$1" | head -1 | sed 's/.* t=//')
  [ -n "$t" ] || fail "no line '$1' to take a time from"
  echo "$t"
}

# wait_host_time T: until the host's clock (its log's t=) has reached T ms;
# the host answers a sync only when no input waits. A sync first: a scenario
# that has not synced yet has no clock to read.
wait_host_time() {
  local until=$((SECONDS + $(guard_scaled 60)))
  sync_host
  while [ "$(time_of '^synced ')" -lt "$1" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the host's clock never reached $1 ms"
    sync_host
  done
}

# rest_on NAME EVENT MS: the pointer onto the point NAME, resting there
# until a line EVENT comes, which must come no sooner than MS ms after the
# pointer did; rested_at is then that line's time.
rest_on() {
  local from t0
  from=$(mark)
  move $(point "$1")
  t0=$(arrived_at "^input WM_MOUSEMOVE $(point "$1") " "$from")
  wait_count "$2" 1 "$from"
  rested_at=$(time_of "$2" "$from")
  [ $((rested_at - t0)) -ge "$3" ] || fail "'$2' came after $((rested_at - t0)) ms on $1"
}

# press | release: the left button at the pointer, once the system queued it.
press() {
  local from
  from=$(mark)
  guard_mousedown
  wait_count "^input WM_LBUTTONDOWN " 1 "$from"
}
release() {
  local from
  from=$(mark)
  guard_mouseup
  wait_count "^input WM_LBUTTONUP " 1 "$from"
}

# The pointer rests on the sub-menu's item for about 400 ms (host clock) and
# moves on: nothing opens (the hover timer needs 500 ms); resting there
# opens the sub-menu once, no sooner than 500 ms after the pointer came.
scenario_hover-submenu() {
  local from t0 t1 t
  track
  sync_host  # a clock for wait_host_time
  move $(point item0)
  from=$(mark)
  move $(point more)
  t0=$(arrived_at "^input WM_MOUSEMOVE $(point more) " "$from")
  wait_host_time $((t0 + 400))
  move $(point item0)
  t1=$(arrived_at "^input WM_MOUSEMOVE $(point item0) " "$from")
  wait_host_time $((t1 + 700))
  if [ $((t1 - t0)) -lt 495 ]; then
    expect_lines "^(level prepared|sub shown) " 0 "$from" "the pointer left after $((t1 - t0)) ms"
  else
    for t in $(tail -n "+$from" "$log" | tr -d '\r' | grep '^level prepared ' | sed 's/.* t=//'); do
      [ $((t - t0)) -ge 495 ] || fail "a sub-menu opened after $((t - t0)) ms of hover"
    done
  fi
  from=$(mark)
  rest_on more "^level prepared " 495
  wait_count "^sub shown " 1 "$from"
  sync_host
  expect_lines "^level prepared " 1 "$from" "resting on the sub-menu's item"
  expect_lines "^(cmd|menu closed) " 0 "$from" "resting on the sub-menu's item"
}

# steps_to X Y: the pointer there from where it is, in four moves (a drag).
steps_to() {
  local X Y i
  eval "$(xdotool getmouselocation --shell)"
  for i in 1 2 3 4; do
    move $((X + ($1 - X) * i / 4)) $((Y + ($2 - Y) * i / 4))
  done
}

# grab_bar_and_drag_out: the scenario's menu tracked, the left button
# pressed on its tear-off bar (phase 0 told) and the pointer dragged to the
# point "out"; sets the caller's from (the log line before the press), ox
# and oy (the point "out").
grab_bar_and_drag_out() {
  track
  wait_count "^menu shown " 1
  read -r ox oy <<<"$(point out)"
  from=$(mark)
  move $(point bar)
  press
  wait_count "^phase 0 " 1 "$from"
  steps_to $ox $oy
}

# The tear-off bar dragged 100 pixels off the menu: the menu hides and the
# receiver's window shows with its top-left 30, 10 up-left of the pointer;
# back on the bar the menu shows again and the window hides; out again and
# released there, the menu closes and the window stays. The phases come in
# the order 0, 1 (once per step), 2.
scenario_tear-off() {
  local from ox oy phases
  grab_bar_and_drag_out
  wait_count "^floating shown $((ox - 30)) $((oy - 10)) " 1 "$from"
  wait_count "^menu hidden " 1 "$from"
  steps_to $(point bar)
  wait_count "^menu shown " 1 "$from"
  wait_count "^floating hidden " 1 "$from"
  steps_to $ox $oy
  wait_count "^floating shown $((ox - 30)) $((oy - 10)) " 2 "$from"
  release
  wait_count "^phase 2 " 1 "$from"
  wait_count "^menu closed " 1 "$from"
  sync_host
  [ "$(tail -n "+$from" "$log" | tr -d '\r' | grep '^floating ' | tail -1 | awk '{print $2, $3, $4}')" = \
    "shown $((ox - 30)) $((oy - 10))" ] || fail "the window did not stay where the drag left it"
  phases=$(tail -n "+$from" "$log" | tr -d '\r' | grep '^phase ' | awk '{print $2}' | uniq | tr '\n' ' ')
  [ "$phases" = "0 1 2 " ] || fail "phases in the order '$phases', expected '0 1 2 '"
  expect_lines "^cmd " 0 "$from" "the tear-off"
}

# A receiver that answers with no window: the drag tears nothing off and
# the menu stays; the release outside then closes it as any release outside
# a menu does.
scenario_tear-off-no-answer() {
  local from ox oy
  command no-answer
  grab_bar_and_drag_out
  sync_host
  expect_lines "^phase " 1 "$from" "a tear-off without an answer"
  expect_lines "^(floating|menu hidden|menu closed|cmd) " 0 "$from" "a tear-off without an answer"
  # The release outside the menu closes it, as any left button release
  # outside a menu does; nothing was torn off.
  release
  wait_count "^menu closed " 1 "$from"
  sync_host
  expect_lines "^(phase [12]|floating|cmd) " 0 "$from" "the release after a tear-off without an answer"
}

# The pointer rests on the scroll-down area: the offset falls in steps of 5
# pixels (the last one may be shorter), no faster than one step per 50 ms,
# until the menu's end shows; then nothing moves. The same up to the top
# from the scroll-up area.
scenario_scroll() {
  local min end start from t0 t1 prev off sign ticks last
  track
  min=$(tr -d '\r' <"$log" | grep '^min ' | tail -1 | awk '{print $2}')
  [ "$min" -lt 0 ] || fail "the menu does not scroll (lowest offset $min)"
  ticks=$(((-min + 4) / 5))
  for end in "$min" 0; do
    if [ "$end" = 0 ]; then start=$min sign=1; else start=0 sign=-1; fi
    from=$(mark)
    if [ "$end" = 0 ]; then move $(point up); else move $(point down); fi
    t0=$(arrived_at "^input WM_MOUSEMOVE " "$from")
    wait_count "^offset $end " 1 "$from"
    t1=$(time_of "^offset $end " "$from")
    prev=$start
    for off in $(tail -n "+$from" "$log" | tr -d '\r' | grep '^offset ' | awk '{print $2}'); do
      [ "$off" = "$end" ] && break
      [ $(((off - prev) * sign)) -gt 0 ] && [ $(((off - prev) % 5)) -eq 0 ] ||
        fail "a change of the offset from $prev to $off towards $end"
      prev=$off
    done
    [ $((t1 - t0)) -ge $((50 * ticks - 25)) ] || fail "$ticks steps to $end took $((t1 - t0)) ms"
    wait_host_time $((t1 + 300))
    last=$(tail -n "+$from" "$log" | tr -d '\r' | grep '^offset ' | tail -1 | awk '{print $2}')
    [ "$last" = "$end" ] || fail "the offset moved on to $last after the end $end"
  done
}

# Resting on the expand row shows the hidden items (after the hover time of
# about 900 ms) with one notice; resting on where the row was gives no
# second one.
scenario_expand() {
  local from
  track
  sync_host
  from=$(mark)
  rest_on expand "^expanded " 850
  wait_host_time $((rested_at + 1500))
  expect_lines "^expanded " 1 "$from" "resting on the expand row"
  expect_lines "^(cmd|menu closed) " 0 "$from" "resting on the expand row"
}

# A sub-menu closed while the pointer rested on its expand row (for less
# than the row's time) starts afresh when it opens again: resting on the row
# then shows the hidden commands, once.
scenario_expand-again() {
  local from t0 t1
  track
  sync_host
  from=$(mark)
  rest_on more "^sub shown " 495
  wait_count "^at subexpand " 1 "$from"
  # Onto the row and on to the parent's first item 100 ms later, in one go:
  # this script's own waits between two moves can outlast the row's time.
  from=$(mark)
  xdotool mousemove --sync $(point subexpand) sleep 0.1 mousemove --sync $(point item0)
  wait_count "^input WM_MOUSEMOVE $(point item0) " 1 "$from"
  t0=$(arrived_at "^input WM_MOUSEMOVE $(point subexpand) " "$from")
  t1=$(arrived_at "^input WM_MOUSEMOVE $(point item0) " "$from")
  wait_count "^sub hidden " 1 "$from"
  sync_host
  # The row's time is 30 ticks of 30 ms: a pointer that left sooner expanded
  # nothing (a loaded machine may have been slower).
  if [ $((t1 - t0)) -lt 850 ]; then
    expect_lines "^expanded " 0 "$from" "the pointer left the expand row after $((t1 - t0)) ms"
  fi
  from=$(mark)
  rest_on more "^sub shown " 495
  wait_count "^at subexpand " 1 "$from"
  rest_on subexpand "^expanded " 850
  sync_host
  expect_lines "^expanded " 1 "$from" "resting on the expand row of the sub-menu shown again"
  expect_lines "^(cmd|menu closed) " 0 "$from" "resting on the expand row of the sub-menu shown again"
}

# A press on the button the menu is joined to (the one that opened it)
# closes the menu and is the menu's: the window under it gets no press and
# no command comes. The button is released only once the menu has closed:
# a release that X delivers to the menu's window while the press destroys it
# can be lost before it reaches the system's input (seen under load: the
# press came, the release never did).
scenario_joined-button() {
  local from
  track
  wait_count "^placement side 1 " 1
  from=$(mark)
  move $(point button)
  press
  wait_count "^menu closed " 1 "$from"
  release
  sync_host
  expect_lines "^under WM_LBUTTON(DOWN|DBLCLK) " 0 "$from" "the press on the button the menu is joined to"
  expect_lines "^cmd " 0 "$from" "the press on the button the menu is joined to"
}

# A click on a disabled item keeps the menu and gives no command; a click
# on an enabled one then does.
scenario_disabled-click() {
  local from
  track
  from=$(mark)
  click $(point disabled)
  sync_host
  expect_lines "^(cmd|menu closed|under) " 0 "$from" "a click on a disabled item"
  click $(point item0)
  wait_count "^cmd " 1 "$from"
  expect_lines "^cmd 100 " 1 "$from" "a click on the first item"
}

# edit_state "visible=V focus=F text=T": the host's answer to "edit?" (the
# in-place edit of the tracked menu's edit row) is exactly that.
edit_state() {
  local from got
  from=$(mark)
  command "edit?"
  wait_count "^edit " 1 "$from"
  got=$(tail -n "+$from" "$log" | tr -d '\r' | grep -m1 "^edit " | sed 's/ t=[0-9]*$//')
  [ "$got" = "edit $1" ] || fail "edit state '$got', expected 'edit $1'"
}

# The in-place edit by the mouse: a click on the edit field opens the edit
# with the focus; "abc" and Return hand the text to the item's callback and
# close the menu without a command, and the caller's string stays as it
# was. Escape, or a click on the disabled row, after typing: the edit
# closes showing the old text again, nothing is delivered, the menu stays.
scenario_inplace-edit() {
  local from way
  track
  from=$(mark)
  click $(point field)
  sync_host
  edit_state "visible=1 focus=1 text=old"
  keys a b c
  sync_host
  edit_state "visible=1 focus=1 text=abc"
  keys Return
  wait_count "^menu closed " 1 "$from"
  sync_host
  expect_lines "^text abc " 1 "$from" "Return"
  expect_lines "^text " 1 "$from" "Return"
  expect_lines "^cmd " 0 "$from" "Return"
  command "bound?"
  wait_count "^bound " 1 "$from"
  expect_lines "^bound old " 1 "$from" "the caller's string after Return"
  for way in Escape gone; do
    track
    from=$(mark)
    click $(point field)
    keys x
    sync_host
    edit_state "visible=1 focus=1 text=x"
    if [ "$way" = Escape ]; then keys Escape; else click $(point gone); fi
    sync_host
    edit_state "visible=0 focus=0 text=old"
    expect_lines "^(text|cmd|menu closed) " 0 "$from" "$way after typing"
    keys Escape
    wait_count "^menu closed " 1 "$from"
  done
}

# The pointer starts off the host (0,0 800x600) and every menu, in the
# desktop's lower right corner: the display is shared, and where the previous
# test left it may lie on this scenario's menu (a hover there would start as
# the menu opens, before the scenario moves).
park_pointer() {
  local X Y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X $Y" = "1000 740" ] || xdotool mousemove --sync 1000 740
}
park_pointer
start_host() {
  guard_desktop "$guard_dir/$1" "$runner" --build "$build" --arch "$arch" \
    explorer /desktop=orvomenureal,1024x768 "$prog" "$scenario"
  host_pid=$guard_pid
}
# On a loaded machine Wine has once left the desktop's program unstarted for
# a minute, with no output and no error. The host opens its log first thing:
# when even that has not happened, what the run has is shown and ended, and
# the host is started once more. A host that started but never got ready is
# the test's failure.
start_host desktop.log
if ! guard_wait_line "$log" '^ready ' 60; then
  [ -e "$log" ] && fail "no line '^ready ' came"
  echo "menu_real_input_test $scenario: the host did not start within $(guard_scaled 60) s (it opened no log); starting it again"
  orvo_end_run "$ORVO_RUN_ID" "$_guard_watchdog"
  start_host desktop-again.log
  wait_line '^ready '
fi
grep -q '^no input witness' "$log" && fail "the host's low-level input hooks did not install"
"scenario_$scenario"
command stop
wait_line '^end '
guard_wait "$host_pid" 2>/dev/null
keep_log
echo "menu_real_input_test $scenario: ok"
