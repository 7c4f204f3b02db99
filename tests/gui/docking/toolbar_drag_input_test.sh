#!/bin/bash
# Real drags of LAB's toolbars by their grippers through Wine's virtual
# desktop (xdotool), in LAB's own look (dock markers: a toolbar moves live
# at every step of the drag), checked with LAB's dump and window tree and
# photographed before and after each drag:
#  - Format, sharing the top row with Standard, dragged down a row gets a
#    row of its own below Standard's;
#  - dragged up again it goes back into Standard's row, after it;
#  - dragged to the frame's left edge it docks in the left outer dock bar;
#  - dragged off the frame it floats at the pointer while the button is
#    still down, and back over the top dock bar (the same drag) it docks
#    there again;
#  - dropped off the frame it stays floating, its small frame's corner at
#    the pointer.
#   toolbar_drag_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init toolbardrag 580
. "$(dirname "$0")/lab_script.sh"
out="$build/test-output/gui_docking_toolbar_drag_input"
rm -rf "$out" && mkdir -p "$out" || guard_fail "toolbar_drag_input_test: no test-output folder"

standard=59424 format=59425 top_dock=59419 left_dock=59420
lab_start "$runner" "$build" "$arch" "$lab"
dump

# field BAR EXPR: a value of a bar of the last dump (EXPR over b)
field() { json "(lambda b: $2)($(bar "$1"))"; }
shot() {
  [ "$(ask shot "$1.png")" = ok ] && cp "$1.png" "$out/" || guard_fail "toolbar_drag_input_test: no picture $1"
}
# The screen point of a toolbar's gripper: its middle, 3 pixels in from
# the gripper's leading edge.
grip_point() {
  dump
  json "(lambda b: '%d %d' % (b['window'][0] + b['caption'][0] + 3, b['window'][1] + (b['caption'][1] + b['caption'][3]) // 2))($(bar "$1"))"
}
# drag X0 Y0 X1 Y1: the left button down at the first point, moved there in
# steps, up at the second
drag() {
  press "$1" "$2"
  move_to "$@"
  settle
  release
}
# press X Y, move_to X0 Y0 X1 Y1 (the kit's), settle, release: a drag in
# parts; the toolbar moves live, so each step's layout is let finish.
settle() { sleep 0.3; }
release() {
  guard_mouseup
  sleep 0.5
}
state_of() { dump; field "$1" "'%s %s %s' % (b['dockBar'], b['row'], b['floating'])"; }
state_is() { [ "$(state_of "$1")" = "$2" ]; }
not_dragging() { dump; [ "$(field "$1" "b['trackFlags'] & 4")" = 0 ]; }

echo "start: standard $(state_of $standard), format $(state_of $format)"
shot rows_before_drag
[ "$(state_of $standard)" = "$top_dock 0 False" ] || guard_fail "toolbar_drag_input_test: Standard starts at $(state_of $standard)"
[ "$(state_of $format)" = "$top_dock 0 False" ] || guard_fail "toolbar_drag_input_test: Format starts at $(state_of $format)"

# Down a row: a row of its own below Standard's.
read -r gx gy <<<"$(grip_point $format)"
drag "$gx" "$gy" "$gx" $((gy + 32))
wait_for "the drag down did not end" not_dragging $format
wait_for 'Format dragged down a row is at $(state_of $format)' state_is $format "$top_dock 1 False"
[ "$(state_of $standard)" = "$top_dock 0 False" ] || guard_fail "toolbar_drag_input_test: Standard moved to $(state_of $standard)"
shot format_own_row

# Up again: back into Standard's row, after it.
read -r gx gy <<<"$(grip_point $format)"
drag "$gx" "$gy" "$gx" $((gy - 32))
wait_for 'Format dragged up a row is at $(state_of $format)' state_is $format "$top_dock 0 False"
wait_for "the drag up did not end" not_dragging $format
dump
[ "$(json "$(bar $format)['window'][0] >= $(bar $standard)['window'][2]")" = True ] ||
  guard_fail "toolbar_drag_input_test: Format is not after Standard in the row"
shot format_back_in_row

# To the left edge: docked in the left outer dock bar.
dump
read -r fl ft fr fb <<<"$(json "' '.join(str(v) for v in d['frame'])")"
read -r gx gy <<<"$(grip_point $format)"
drag "$gx" "$gy" $((fl + 6)) $(((ft + fb) / 2))
wait_for 'Format dragged to the left edge is at $(state_of $format)' state_is $format "$left_dock 0 False"
shot format_left

# Off the frame and back, in one drag: Format floats at the pointer while
# the button is still down, and docks at the top again over the top dock
# bar.
dump
read -r dl dt dr db <<<"$(json "' '.join(str(v) for v in [k for k in d['dockBars'] if k['id']==$top_dock][0]['window'])")"
read -r gx gy <<<"$(grip_point $format)"
px=$((fr + 60)) py=$((ft + 80))
press "$gx" "$gy"
move_to "$gx" "$gy" "$px" "$py"
settle
wait_for 'Format dragged off the frame is at $(state_of $format)' state_is $format "59423 0 True"
shot format_floating_in_drag
move_to "$px" "$py" $(((dl + dr) / 2)) $(((dt + db) / 2))
settle
release
wait_for 'Format dragged back over the top dock bar is at $(state_of $format)' state_is $format "$top_dock 0 False"
wait_for "the drag back did not end" not_dragging $format
shot format_docked_again

# Off the frame for good: floating, its small frame's top-left corner just
# above and left of the pointer (the gripper's place), in the window tree.
read -r gx gy <<<"$(grip_point $format)"
drag "$gx" "$gy" "$px" "$py"
wait_for 'Format dropped off the frame is at $(state_of $format)' state_is $format "59423 0 True"
ask tree >tree.txt
floating_frame=$(python3 - "$px" "$py" <<'PY'
import re, sys
px, py = int(sys.argv[1]), int(sys.argv[2])
for line in open("tree.txt"):
    m = re.match(r'^\S+ "([^"]*)" "Format" \((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\).* visible$', line.rstrip())
    if m:
        l, t, r, b = map(int, m.groups()[1:])
        ok = l <= px < r and t <= py < b and px - l <= 24 and py - t <= 24
        print("%s %d %d %d %d" % ("near" if ok else "far", l, t, r, b))
        break
else:
    print("none")
PY
)
echo "floating frame: $floating_frame, pointer $px $py"
case "$floating_frame" in
  near*) ;;
  *) guard_fail "toolbar_drag_input_test: the floating frame of Format is $floating_frame for the pointer at $px $py" ;;
esac
shot format_floating

lab_stop
echo "toolbar_drag_input_test: ok"
