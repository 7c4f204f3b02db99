#!/bin/bash
# The themed controls with real input from xdotool (--delay 50) through
# Wine's virtual desktop: a click on "&Push", on the check box, Space,
# Return and P (its own letter, also with Shift let go before it) on the
# focused push button, Alt+P, a click
# on the split button's arrow part (the drop-down opens, no command) and on
# its main part (the command, no menu). The program (controls_app) writes the points to click
# and every command it receives to controls.txt.
#   controls_keys_test.sh <wine-run.sh> <build dir> <arch> <program.exe>
set -u
runner=$1 build=$2 arch=$3 prog=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init controlskeys 200
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
guard_log "$guard_dir/controls.txt"
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" explorer /desktop=orvoctl,1024x768 "$prog"
runner_pid=$guard_pid

# Waits until controls.txt has a line matching the pattern.
wait_line() {
  guard_wait_line controls.txt "$1" 30 || guard_fail "controls_keys_test: no line '$1'"
}
point() { grep "^at $1 " controls.txt | tr -d '\r' | awk '{print $3, $4}'; }
commands() { grep '^cmd' controls.txt 2>/dev/null | grep -vc '^cmd 1116 '; }
at_least_commands() { [ "$(commands)" -ge "$1" ]; }
wait_commands() {
  guard_until 30 at_least_commands "$1" || guard_fail "controls_keys_test: $1 commands expected, $(commands) came"
}
lines() { grep -c "$1" controls.txt 2>/dev/null; }
at_least_lines() { [ "$(lines "$1")" -ge "$2" ]; }
# The pointer moves there first (--sync: the X server has it there), then
# clicks: the display sends both in this order, and Wine queues them so.
click() {
  xdotool mousemove --sync $1 $2
  xdotool click 1
}

# "ready": the dialog is the active window, its focus on a control.
wait_line '^ready'
click $(point push)
wait_commands 1
click $(point check)
wait_commands 2
click $(point push)          # the focus back on the push button
wait_commands 3
xdotool key --delay 50 space
wait_commands 4
xdotool key --delay 50 Return
wait_commands 5
# Its own letter without Alt: the dialog manager clicks it as the key goes
# down; the release is no second click (the table below has one).
xdotool key --delay 50 p
wait_commands 6
# The letter with Shift, Shift let go first: the release, without Shift
# now, is no second click either.
xdotool keydown shift keydown p keyup shift keyup p
wait_commands 7
xdotool key --delay 50 alt+p
wait_commands 8
click $(point split-arrow)
wait_line '^menu open'
[ "$(commands)" -eq 8 ] ||
  guard_fail "controls_keys_test: $(commands) commands where 8 were expected (a key clicked twice, or the arrow part sent one)"
xdotool key --delay 50 Escape
wait_line '^menu closed'
click $(point split-main)
wait_commands 9
# Shift+F10 in the edit opens its context menu (the second drop-down seen),
# once the edit has the focus (its EN_SETFOCUS notice, 256).
click $(point edit)
guard_until 30 at_least_lines '^cmd 1116 256' 1 || guard_fail "controls_keys_test: the click gave the edit no focus"
xdotool key --delay 50 shift+F10
guard_until 30 at_least_lines '^menu open' 2 || guard_fail "controls_keys_test: Shift+F10 opened no context menu"
xdotool key --delay 50 Escape
guard_until 30 at_least_lines '^menu closed' 2 || guard_fail "controls_keys_test: Escape did not close the context menu"
xdotool mousemove --sync $(point away)
xdotool key --delay 50 Escape
wait_line '^end'
guard_wait "$runner_pid" 2>/dev/null
expected=$'cmd 1101 0\ncmd 1103 0\ncmd 1101 0\ncmd 1101 0\ncmd 1101 0\ncmd 1101 0\ncmd 1101 0\ncmd 1101 0\ncmd 1106 0\ncmd 2 0'
# (the edit's focus notices are not part of the table)
got=$(grep '^cmd' controls.txt | grep -v '^cmd 1116 ' | tr -d '\r')
if [ "$got" != "$expected" ]; then
  echo "controls_keys_test: expected:"; echo "$expected"; echo "got:"; echo "$got"
  guard_fail "controls_keys_test: wrong commands"
fi
grep -q '^menu open' controls.txt || guard_fail "controls_keys_test: no drop-down"
echo "controls_keys_test: ok"
