#!/bin/bash
# The library's floating frame by real input through Wine's virtual desktop
# (xdotool), checked with LAB's dump and its log (classic look):
#  - a drag of the frame's right border resizes it with the pointer; Escape
#    ends the resize where it is: the size stays, and the pointer moving
#    on with the button still down changes nothing;
#  - a right click on the frame's caption opens the bars menu (event 5);
#  - a drag of the frame's caption to the frame's left inner edge docks
#    the bar there again.
#   floating_frame_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init floatframe 400
. "$(dirname "$0")/lab_script.sh"

tasks=59410 top_dock=59419 left_dock=59420 right_dock=59421 bottom_dock=59422
fail() { guard_fail "floatframe: $*"; }

lab_start "$runner" "$build" "$arch" "$lab"
[ "$(ask look 0)" = ok ] || fail "LAB did not take the classic look"

# mini EXPR: a value of Tasks' floating frame in the last dump
mini() { json "$(bar $tasks)['miniFrame']$1"; }
has_mini() { dump; [ "$(json "'miniFrame' in $(bar $tasks)")" = True ]; }
mode() { mini "['resizeMode']"; }
right_edge() { mini "['window'][2]"; }
resize_mode_is() { dump; [ "$(mode)" = "$1" ]; }
right_is() { dump; [ "$(right_edge)" = "$1" ]; }
place() { json "'%s %s' % ($(bar $tasks)['dockBar'], $(bar $tasks)['floating'])"; }
state_is() { dump; [ "$(place)" = "$1" ]; }

# The inner area (inside the outer dock bars), taken while Tasks is docked.
dump
read -r il it ir ib <<<"$(json "(lambda k: '%d %d %d %d' % (k[$left_dock][2], k[$top_dock][3], k[$right_dock][0], k[$bottom_dock][1]))(dict((x['id'], x['window']) for x in d['dockBars'] if x['ring'] == 0))")"

[ "$(ask float $tasks 420 200)" = ok ] || fail "Tasks did not float"
wait_for "Tasks is not in the library's floating frame" has_mini
read -r l t r b <<<"$(mini "['window']" | tr -d '[],')"
echo "floating frame: $l $t $r $b"

# The right border, 60 pixels out, then Escape.
y=$(((t + b) / 2))
press $((r - 2)) "$y"
wait_for 'pressing the right border started no resize (mode $(mode))' resize_mode_is 11
move_to $((r - 2)) "$y" $((r + 60)) "$y"
wait_for 'the right border did not follow the pointer to $((r + 60)) (it is at $(right_edge))' right_is $((r + 60))
xdotool key Escape
wait_for "Escape did not end the resize" resize_mode_is 0
xdotool mousemove --sync $((r + 90)) "$y"
wait_for 'LAB did not take the move to $((r + 90)),$y (it has $(ask pointer))' pointer_is $((r + 90)) "$y" down
dump
[ "$(mini "['window']" | tr -d '[],')" = "$l $t $((r + 60)) $b" ] ||
  fail "after Escape the frame is $(mini "['window']"), not [$l, $t, $((r + 60)), $b]"
guard_mouseup
wait_for 'LAB did not take the release (it has $(ask pointer))' pointer_is $((r + 90)) "$y" up
dump
[ "$(mini "['window'][2]")" = $((r + 60)) ] || fail "the release changed the frame to $(mini "['window']")"

# A right click on the caption: the bars menu of event 5.
read -r cx cy <<<"$(json "(lambda m: '%d %d' % (m['window'][0] + m['caption'][0] + 20, m['window'][1] + (m['caption'][1] + m['caption'][3]) // 2))($(bar $tasks)['miniFrame'])")"
xdotool mousemove --sync "$cx" "$cy"
sleep 0.3
xdotool click 3
wait_for "a right click on the floating caption opened no menu" menu_tracked
offered() { tr -d '\r' <lab.log | grep -q '^offer 5 after '; }
wait_for 'the bars menu was not offered with event 5: $(tr -d "\r" <lab.log | grep "^offer" | tr "\n" ";")' offered
xdotool key Escape
not_tracked() { ! menu_tracked; }
wait_for "Escape did not close the bars menu" not_tracked

# The caption dragged to the frame's left inner edge: Tasks docks there.
my=$(((it + ib) / 2))
press "$cx" "$cy"
move_to "$cx" "$cy" $((il + 3)) "$my"
guard_mouseup
wait_for 'Tasks dragged by its floating caption to the left edge is at $(place)' state_is "$left_dock False"

lab_stop
echo "floatframe: ok"
