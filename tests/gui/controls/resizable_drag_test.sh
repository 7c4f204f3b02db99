#!/bin/bash
# Real drags of the resizable dialog's size gripper with xdotool through
# Wine's virtual desktop (resizable_drag_app). First run: the gripper is
# dragged out (the dialog grows by the drag), far in (the dialog stops at
# its minimum size, its size at its first layout), out again, then the
# dialog is moved by its caption; after each drag the four anchored
# controls must sit where their anchors put them, read from the dialog's
# window tree. The dialog then closes and stores its placement as six
# numbers in drag.ini. Second run: the dialog comes back at the stored
# place and size, its controls laid out for it.
#   resizable_drag_test.sh <wine-run.sh> <build dir> <arch> <program.exe>
set -u
runner=$1 build=$2 arch=$3 prog=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init resizabledrag 200
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
guard_log "$guard_dir/drag.txt"

# The anchors: control id, then the percentages of the client width or
# height that its left, top, right and bottom edges follow.
anchors=(
  "5001 0 0 0 0"        # Fixed: top-left corner
  "5002 0 0 100 100"    # the edit box: stretched
  "5003 100 100 100 100" # Corner: bottom-right corner
  "5004 50 0 100 0"     # Right: from the middle of the top edge to its end
)

# start STATES: runs the program in the virtual desktop.
start() {
  guard_desktop "$guard_dir/desktop$1.log" "$runner" --build "$build" --arch "$arch" \
    explorer /desktop=orvodrag,1024x768 "$prog" "$1"
  runner_pid=$guard_pid
}

# Waits until drag.txt has state N; sets the globals of that state.
wait_state() {
  local n=$1
  guard_wait_line drag.txt "^(state $n |timed out)" 60 || guard_fail "resizable_drag_test: state $n did not come"
  grep -q '^timed out' drag.txt && guard_fail "resizable_drag_test: the program timed out before state $n"
  read -r _ _ _ wl wt wr wb _ sx sy cx cy _ gx gy _ mx my <<<"$(grep "^state $n " drag.txt | tr -d '\r')"
}

# The screen rectangle of control ID in the window tree of state N.
tree_rect() {
  sed -n "/^tree $1\r\?$/,/^end tree/p" drag.txt | grep -E " id=$2( |\r?$)" |
    sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/'
}

# MulDiv(a, percent, 100) for a >= 0: rounded, halves up.
muldiv() { echo $((($1 * $2 + 50) / 100)); }

# The anchors' offsets, from the controls' places in state 1 (client
# coordinates; the anchoring divides with truncation).
declare -A offsets
take_offsets() {
  local a id lp tp rp bp l t r b
  for a in "${anchors[@]}"; do
    read -r id lp tp rp bp <<<"$a"
    read -r l t r b <<<"$(tree_rect 1 "$id")"
    [ -n "$l" ] || guard_fail "resizable_drag_test: control $id not in the first tree"
    offsets[$id]="$((l - sx - lp * cx / 100)) $((t - sy - tp * cy / 100)) $((r - sx - rp * cx / 100)) $((b - sy - bp * cy / 100))"
  done
}

# Every control of state N where its anchor puts it.
check_controls() {
  local n=$1 a id lp tp rp bp lo to ro bo got want
  for a in "${anchors[@]}"; do
    read -r id lp tp rp bp <<<"$a"
    read -r lo to ro bo <<<"${offsets[$id]}"
    got=$(tree_rect "$n" "$id")
    want="$((sx + $(muldiv "$cx" "$lp") + lo)) $((sy + $(muldiv "$cy" "$tp") + to)) $((sx + $(muldiv "$cx" "$rp") + ro)) $((sy + $(muldiv "$cy" "$bp") + bo))"
    [ "$got" = "$want" ] ||
      guard_fail "resizable_drag_test: state $n, control $id at ($got), its anchor puts it at ($want) (client $cx x $cy)"
  done
}

# drag DX DY [X Y]: the gripper's centre (or X Y) pressed and moved by
# (DX, DY) in steps, once the press has started the dialog's sizing or
# moving loop (the program says "loop N entered" as it enters its N-th). The
# display sends the moves and the release in order (--sync: each move is
# on the X server before the next), and Wine queues them so.
loops=0
drag() {
  local x1=${3:-$gx} y1=${4:-$gy} i
  local x2=$((x1 + $1)) y2=$((y1 + $2))
  xdotool mousemove --sync "$x1" "$y1"
  guard_mousedown
  loops=$((loops + 1))
  guard_wait_line drag.txt "^loop $loops entered" 60 || guard_fail "resizable_drag_test: the press at $x1,$y1 started no loop"
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
  done
  guard_mouseup
}

# First run: five states, three drags of the gripper and one of the caption.
# The first state comes once the dialog is the active window.
start 5
wait_state 1
w0=$((wr - wl)) h0=$((wb - wt))
[ "$mx $my" = "$w0 $h0" ] || guard_fail "resizable_drag_test: minimum size $mx x $my, the first size is $w0 x $h0"
take_offsets
check_controls 1
# Out: the dialog grows by the drag.
drag 150 100
wait_state 2
[ "$((wr - wl)) $((wb - wt))" = "$((w0 + 150)) $((h0 + 100))" ] ||
  guard_fail "resizable_drag_test: after dragging out: $((wr - wl)) x $((wb - wt)), expected $((w0 + 150)) x $((h0 + 100))"
check_controls 2
# Far in: it stops at the minimum size.
drag -300 -250
wait_state 3
[ "$((wr - wl)) $((wb - wt))" = "$w0 $h0" ] ||
  guard_fail "resizable_drag_test: after dragging far in: $((wr - wl)) x $((wb - wt)), the minimum is $w0 x $h0"
[ "$mx $my" = "$w0 $h0" ] || guard_fail "resizable_drag_test: the minimum size changed to $mx x $my"
check_controls 3
# Out again, to a size of its own for the placement.
drag 61 37
wait_state 4
w4=$((wr - wl)) h4=$((wb - wt))
[ "$w4 $h4" = "$((w0 + 61)) $((h0 + 37))" ] ||
  guard_fail "resizable_drag_test: after dragging out again: $w4 x $h4, expected $((w0 + 61)) x $((h0 + 37))"
check_controls 4
# Moved by its caption, away from where it opens.
moved="$((wl - 120)) $((wt - 90)) $((wr - 120)) $((wb - 90))"
drag -120 -90 $((wl + 100)) $(((wt + sy) / 2))
wait_state 5
window5="$wl $wt $wr $wb"
[ "$window5" = "$moved" ] || guard_fail "resizable_drag_test: moved to ($window5), expected ($moved)"
check_controls 5
guard_wait_line drag.txt '^end' 30 || guard_fail "resizable_drag_test: the first run did not end"
wait "$runner_pid" 2>/dev/null

# The placement: six numbers, the normal rectangle of the last size.
placement=$(grep -i '^Drag=' drag.ini 2>/dev/null | tr -d '\r' | cut -d= -f2)
[[ "$placement" =~ ^-?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$ ]] ||
  guard_fail "resizable_drag_test: stored placement '$placement' is not six numbers"
IFS=, read -r pl pt pr pb pshow _ <<<"$placement"
[ "$((pr - pl)) $((pb - pt)) $pshow" = "$w4 $h4 1" ] ||
  guard_fail "resizable_drag_test: stored placement $placement, the dialog was $w4 x $h4 and normal"
mv drag.txt drag1.txt
guard_log "$guard_dir/drag1.txt"

# Second run: back where it was (not where it opens), controls laid out
# for that size.
start 1
wait_state 1
[ "$wl $wt $wr $wb" = "$window5" ] ||
  guard_fail "resizable_drag_test: restored at ($wl $wt $wr $wb), it was closed at ($window5)"
[ "$mx $my" = "$w0 $h0" ] || guard_fail "resizable_drag_test: second run's minimum $mx x $my, expected $w0 x $h0"
# The anchors were taken at the template's size in both runs: the offsets
# of the first run hold.
check_controls 1
guard_wait_line drag.txt '^end' 30 || guard_fail "resizable_drag_test: the second run did not end"
wait "$runner_pid" 2>/dev/null
echo "resizable_drag_test: ok (first size $w0 x $h0, last $w4 x $h4, placement $placement)"
