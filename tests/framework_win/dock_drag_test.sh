#!/bin/bash
# Real mouse drags of a docked bar through Wine's virtual desktop
# (xdotool): the bar's gripper is dragged into the middle of the frame
# (it floats: dock bar 59423), the floating frame's caption is dragged back
# to the frame's top edge (docked again: 59419), then a double click on the
# gripper floats it and one on the caption docks it. The program
# (dock_drag_app) says after each change where the next step takes hold.
#   dock_drag_test.sh <wine-run.sh> <build dir> <arch> <program.exe>
set -u
runner=$1 build=$2 arch=$3 prog=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init dockdrag 200
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
guard_log "$guard_dir/dock_drag.txt"
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" explorer /desktop=orvodock,1024x768 "$prog"
runner_pid=$guard_pid

# Waits until dock_drag.txt has N state lines; prints the last one. The
# first comes once the frame is the active window: a drag before that may
# meet a frame that does not take it yet.
states_came() {
  local seen
  seen=$(grep -cE '^(docked|floating)' dock_drag.txt 2>/dev/null)
  [ "${seen:-0}" -ge "$1" ]
}
wait_state() {
  guard_until 60 states_came "$1" || guard_fail "dock_drag_test: state $1 did not come"
  grep -E '^(docked|floating)' dock_drag.txt | sed -n "$1p" | tr -d '\r'
}

# drag X1 Y1 X2 Y2: button down at the first point, moves in steps, up at the second.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove --sync "$x1" "$y1"
  sleep 0.3
  guard_mousedown
  sleep 0.3
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
    sleep 0.1
  done
  sleep 0.3
  guard_mouseup
}

doubleclick() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.3
  xdotool click --repeat 2 --delay 80 1
}

read -r _ id gx gy <<<"$(wait_state 1)"
[ "$id" = 59419 ] || guard_fail "dock_drag_test: the bar starts in dock bar $id, expected 59419"
read -r _ tx ty <<<"$(grep '^target' dock_drag.txt | tr -d '\r')"
drag "$gx" "$gy" $((gx + 150)) $((gy + 150))
read -r what id cx cy <<<"$(wait_state 2)"
[ "$what $id" = "floating 59423" ] || guard_fail "dock_drag_test: after the drag: $what $id, expected floating 59423"
drag "$cx" "$cy" "$tx" "$ty"
read -r what id gx gy <<<"$(wait_state 3)"
[ "$what $id" = "docked 59419" ] || guard_fail "dock_drag_test: after the drag back: $what $id, expected docked 59419"
doubleclick "$gx" "$gy"
read -r what id cx cy <<<"$(wait_state 4)"
[ "$what $id" = "floating 59423" ] || guard_fail "dock_drag_test: after the double click: $what $id, expected floating 59423"
doubleclick "$cx" "$cy"
read -r what id _ _ <<<"$(wait_state 5)"
[ "$what $id" = "docked 59419" ] || guard_fail "dock_drag_test: after the double click on the caption: $what $id"
guard_until 20 grep -q '^end' dock_drag.txt
guard_wait "$runner_pid" 2>/dev/null
grep -q '^end' dock_drag.txt || guard_fail "dock_drag_test: the program did not end"
cat dock_drag.txt
echo "dock_drag_test: ok"
