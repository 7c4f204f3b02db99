#!/bin/bash
# Real drags of LAB's resizable bars by their captions through Wine's
# virtual desktop (xdotool), checked with LAB's dump (the drop target the
# drag shows, where the bars are), its window tree and its log, and
# photographed during the drags:
# classic look (an outline follows the pointer, the bar moves at the drop)
#  - Tasks dragged 3 pixels inside the left inner edge shows the frame's
#    left edge, 4 pixels inside does not; dropped there it docks in a ring
#    inside Properties';
#  - with Ctrl down the same drag only floats, and pressing Ctrl without
#    moving changes the target; the drop floats Tasks;
#  - Escape cancels: Properties stays where it was;
#  - the status line shows the drag's prompt and then the idle text again;
# marker look (the bar floats at once, dock markers show)
#  - during a drag the markers are in the window tree, pointing at an outer
#    marker adds the drop highlight; the drop docks the bar at that side;
#  - a drop on the cross over the view docks at its side;
#  - Escape leaves the bar floating and takes the markers away;
# nested docking (marker look)
#  - the cross stands over the view and over a bar in a ring inside the
#    side dock bars, never over a bar in a side dock bar itself;
#  - a drop on the cross's top arm over a bar docks the dragged bar above
#    it: both share a new nested container in that bar's place;
# floating bars (classic look, the drag loop offering its idle work)
#  - a press in a floating bar's own window, beside its content, drags its
#    floating frame, which comes to the front and active; the thread's idle
#    work runs while the pointer rests; dropped over itself the frame
#    lands where the pointer took it, moved as far as the pointer;
#  - so does a press on the frame's caption.
# The parts run as tests of their own (PART classic, markers, nested or
# floating), each on a LAB of its own.
#   bar_drag_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe> <part>
set -u
runner=$1 build=$2 arch=$3 lab=$4 part=$5
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init "bardrag_$part" 580
. "$(dirname "$0")/lab_script.sh"
out="$build/test-output/gui_docking_bar_drag_input_$part"
rm -rf "$out" && mkdir -p "$out" || guard_fail "bar_drag_input_test: no test-output folder"

properties=59408 output=59409 tasks=59410
top_dock=59419 bottom_dock=59422 left_dock=59420 right_dock=59421 float_dock=59423

# Ctrl is let go on every way out (guard.sh lets go of the mouse button).
ctrl_down=0
ctrl_up() { [ "$ctrl_down" = 1 ] && xdotool keyup ctrl; ctrl_down=0; }
fail() { ctrl_up; guard_fail "bar_drag_input_test: $*"; }

lab_start "$runner" "$build" "$arch" "$lab"

field() { json "(lambda b: $2)($(bar "$1"))"; }
shot() {
  sleep 0.15  # a fade may still run: shapes are checked, not translucency
  [ "$(ask shot "$1.png")" = ok ] && cp "$1.png" "$out/" || fail "no picture $1"
}
# The screen point of a bar's caption: its middle.
caption_point() {
  dump
  json "(lambda b: '%d %d' % (b['window'][0] + (b['caption'][0] + b['caption'][2]) // 2, b['window'][1] + (b['caption'][1] + b['caption'][3]) // 2))($(bar "$1"))"
}
release() { guard_mouseup; }
kind() { dump; json "d['drag']['kind'] if not d['drag']['empty'] else 'none'"; }
kind_is() { [ "$(kind)" = "$1" ]; }
kind_is_not() { local k; k=$(kind); [ "$k" != "$1" ] && [ "$k" != none ]; }
state_of() { dump; field "$1" "'%s %s' % (b['dockBar'], b['floating'])"; }
state_is() { [ "$(state_of "$1")" = "$2" ]; }
dragging() { dump; [ "$(field "$1" "b['trackFlags'] & 4")" = 4 ]; }
not_dragging() { ! dragging "$1"; }
# wait_ctrl WHAT COMMAND...: wait_for that lets go of Ctrl before failing
wait_ctrl() { wait_then fail "$@"; }
# The visible windows of a class in LAB's window tree: "l t r b" lines.
windows_of() {
  ask tree | python3 -c '
import re, sys
for line in sys.stdin:
    m = re.match(r"^\s*\S+ \"%s\" \"[^\"]*\" \((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\).* visible$" % sys.argv[1], line.rstrip())
    if m: print(" ".join(m.groups()))' "$1"
}
count_of() { windows_of "$1" | grep -c .; }
has_windows() { [ "$(count_of "$1")" -ge "$2" ]; }
no_windows() { [ "$(count_of "$1")" = 0 ]; }

dump
# The inner area: inside the outer dock bars (Properties fills the left one).
read -r il it ir ib <<<"$(json "(lambda k: '%d %d %d %d' % (k[$left_dock][2], k[$top_dock][3], k[$right_dock][0], k[$bottom_dock][1]))(dict((x['id'], x['window']) for x in d['dockBars'] if x['ring'] == 0))")"
echo "inner area: $il $it $ir $ib"
my=$(((it + ib) / 2))

# Classic look ----------------------------------------------------------------
classic() {
ask look 0 >/dev/null

read -r cx cy <<<"$(caption_point $tasks)"
press "$cx" "$cy"
move_to "$cx" "$cy" $((il + 3)) "$my"
wait_for '3 pixels inside the left inner edge shows kind $(kind), not 11' kind_is 11
xdotool mousemove --sync $((il + 4)) "$my"
wait_for "4 pixels inside the left inner edge still shows kind 11" kind_is_not 11
echo "4 pixels inside the left inner edge: kind $(kind)"
xdotool mousemove --sync $((il + 3)) "$my"
wait_for 'back at 3 pixels inside: kind $(kind), not 11' kind_is 11
release
wait_for "the drag of Tasks did not end" not_dragging $tasks
wait_for 'Tasks dropped at the left edge is at $(state_of $tasks)' state_is $tasks "$left_dock False"
dump
[ "$(json "[x['ring'] for x in d['dockBars'] if x['id'] == $left_dock and $tasks in x['entries']]")" = "[1]" ] ||
  fail "Tasks is not in the left ring 1: $(json "[(x['ring'], x['entries']) for x in d['dockBars'] if x['id'] == $left_dock]")"
[ "$(json "$(bar $tasks)['window'][0] == $(bar $properties)['window'][2]")" = True ] ||
  fail "Tasks is not beside Properties: $(json "$(bar $tasks)['window'], $(bar $properties)['window']")"
shot classic_tasks_left_ring
# The drag's prompt, then the idle text.
tr -d '\r' <lab.log | grep -n '^message-string' >strings.txt
python3 - <<'PY' || fail "the status texts of the drag: $(tr '\n' ' ' <strings.txt)"
lines = [l.strip().split(":", 1) for l in open("strings.txt")]
prompt = [int(n) for n, t in lines if t == "message-string 30057"]
idle = [int(n) for n, t in lines if t == "message-string 57345"]
assert prompt and idle and idle[-1] > prompt[-1], (prompt, idle)
PY

# Ctrl: only floating. Over the top band Tasks would dock at the top edge;
# Ctrl pressed without a move shows floating, let go shows the edge again.
read -r cx cy <<<"$(caption_point $tasks)"
mx=$(((il + ir) / 2 + 40))
press "$cx" "$cy"
move_to "$cx" "$cy" "$mx" $((it + 2))
wait_for 'the top band shows kind $(kind), not 9' kind_is 9
xdotool keydown ctrl && ctrl_down=1
wait_ctrl 'with Ctrl down the top band shows kind $(kind), not 0' kind_is 0
shot classic_ctrl_floating_outline
ctrl_up
wait_for 'Ctrl let go: kind $(kind), not 9' kind_is 9
xdotool keydown ctrl && ctrl_down=1
wait_ctrl 'Ctrl down again: kind $(kind), not 0' kind_is 0
release
wait_ctrl "the Ctrl drag did not end" not_dragging $tasks
ctrl_up
wait_for 'Tasks dropped with Ctrl is at $(state_of $tasks)' state_is $tasks "$float_dock True"

# Escape cancels: nothing moves.
read -r cx cy <<<"$(caption_point $properties)"
press "$cx" "$cy"
move_to "$cx" "$cy" $(((il + ir) / 2)) "$my"
wait_for "the drag of Properties did not start" dragging $properties
xdotool key Escape
wait_for "Escape did not end the drag" not_dragging $properties
release
wait_for 'Properties moved on Escape: $(state_of $properties)' state_is $properties "$left_dock False"
}

# Marker look -------------------------------------------------------------------
markers() {
ask look 3 >/dev/null
read -r cx cy <<<"$(caption_point $properties)"
vx=$(((il + ir) / 2 + 60)) vy=$((my - 60))
press "$cx" "$cy"
move_to "$cx" "$cy" "$vx" "$vy"
wait_for 'Properties does not float in a drag with markers: $(state_of $properties)' state_is $properties "$float_dock True"
wait_for "no dock markers in the window tree during the drag" has_windows Velmora-DynDockMarker 8
windows_of Velmora-DynDockMarker >markers.txt
echo "markers: $(tr '\n' ';' <markers.txt)"
shot markers_during_drag
# The outer right marker: the marker furthest right.
read -r rx ry <<<"$(sort -n -k3 markers.txt | tail -1 | awk '{print int(($1 + $3) / 2), int(($2 + $4) / 2)}')"
move_to "$vx" "$vy" "$rx" "$ry"
wait_for 'the outer right marker shows kind $(kind), not 17' kind_is 17
wait_for "no drop highlight over the outer right marker" has_windows Velmora-DynDockHighlightWnd 1
windows_of Velmora-DynDockHighlightWnd >highlight.txt
echo "highlight: $(cat highlight.txt), right marker at $rx $ry"
read -r hl ht hr hb <<<"$(head -1 highlight.txt)"
[ "$hr" -gt "$rx" ] && [ $((hr - hl)) -ge 30 ] && [ "$ht" -lt "$ry" ] && [ "$hb" -gt "$ry" ] ||
  fail "the highlight $hl $ht $hr $hb does not stand at the right side by the marker at $rx $ry"
shot marker_highlight_right
release
wait_for "the drag with markers did not end" not_dragging $properties
wait_for 'Properties dropped on the right marker is at $(state_of $properties)' state_is $properties "$right_dock False"
wait_for "dock markers left after the drop" no_windows Velmora-DynDockMarker
no_windows Velmora-DynDockHighlightWnd || fail "a highlight left after the drop"
shot properties_docked_right

# The cross over the view: its left arm docks at the left. Tasks (floating
# since the Ctrl drop) docks again first, so that only the view is under
# the pointer.
[ "$(ask dock $tasks $right_dock)" = ok ] || fail "LAB did not dock Tasks"
wait_for 'Tasks did not dock again: $(state_of $tasks)' state_is $tasks "$right_dock False"
read -r cx cy <<<"$(caption_point $properties)"
press "$cx" "$cy"
move_to "$cx" "$cy" "$vx" "$vy"
wait_for "no cross over the view" has_windows Velmora-DynDockMarker 9
# The cross's left arm: the leftmost of the small markers inside the
# cross's large centre.
read -r ax ay <<<"$(windows_of Velmora-DynDockMarker | python3 -c '
import sys
w = [list(map(int, l.split())) for l in sys.stdin if l.strip()]
big = max(w, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
mid = lambda r: ((r[0] + r[2]) // 2, (r[1] + r[3]) // 2)
arms = [r for r in w if r != big and big[0] <= mid(r)[0] < big[2] and big[1] <= mid(r)[1] < big[3]]
print(*mid(min(arms, key=lambda r: r[0])))')"
xdotool mousemove --sync "$ax" "$ay"
wait_for "the cross's left arm shows kind \$(kind), not 20" kind_is 20
wait_for "no drop highlight over the cross's left arm" has_windows Velmora-DynDockHighlightWnd 1
shot cross_highlight_left
release
wait_for 'Properties dropped on the cross is at $(state_of $properties)' state_is $properties "$left_dock False"

# Escape leaves the bar floating where it is, and no marker stays.
read -r cx cy <<<"$(caption_point $output)"
press "$cx" "$cy"
move_to "$cx" "$cy" "$vx" "$vy"
wait_for 'Output does not float in the drag: $(state_of $output)' state_is $output "$float_dock True"
xdotool key Escape
wait_for "Escape did not end the drag of Output" not_dragging $output
release
wait_for 'Output is not left floating: $(state_of $output)' state_is $output "$float_dock True"
wait_for "dock markers left after Escape" no_windows Velmora-DynDockMarker
shot output_left_floating
}

# Nested docking -------------------------------------------------------------------
nested() {
ask look 3 >/dev/null
# Properties goes into ring 1 of the left side; Tasks stays in the right
# side dock bar (ring 0).
[ "$(ask ring $properties $left_dock 1)" = ok ] || fail "LAB did not dock Properties into ring 1"
dump
[ "$(json "[x['ring'] for x in d['dockBars'] if x['id'] == $left_dock and $properties in x['entries']]")" = "[1]" ] ||
  fail "Properties is not in the left ring 1: $(json "[(x['ring'], x['entries']) for x in d['dockBars'] if x['id'] == $left_dock]")"
view=$(json "d['view']")
hwnd_of() { dump; field "$1" "b['hwnd']"; }
props_hwnd=$(hwnd_of $properties)
cross() { json "d['drag']['cross']"; }
cross_is() { dump; [ "$(cross)" = "$1" ]; }
centre_of() {
  dump
  json "(lambda b: '%d %d' % ((b['client'][0] + b['client'][2]) // 2, (b['client'][1] + b['client'][3]) // 2))($(bar "$1"))"
}
read -r cx cy <<<"$(caption_point $output)"
vx=$(((il + ir) / 2 + 60)) vy=$((my - 60))
press "$cx" "$cy"
move_to "$cx" "$cy" "$vx" "$vy"
wait_for 'Output does not float in the drag: $(state_of $output)' state_is $output "$float_dock True"
wait_for 'the cross is over $(cross), not the view $view' cross_is "$view"
# Over Tasks in the right side dock bar: no cross.
read -r tx ty <<<"$(centre_of $tasks)"
move_to "$vx" "$vy" "$tx" "$ty"
wait_for 'a cross over Tasks in the side dock bar: $(cross)' cross_is 0
shot nested_no_cross_over_ring0
# Over Properties in ring 1: the cross, and its top arm docks above it.
read -r px py <<<"$(centre_of $properties)"
move_to "$tx" "$ty" "$px" "$py"
wait_for 'the cross is over $(cross), not Properties $props_hwnd' cross_is "$props_hwnd"
read -r ax ay <<<"$(windows_of Velmora-DynDockMarker | python3 -c '
import sys
w = [list(map(int, l.split())) for l in sys.stdin if l.strip()]
mid = lambda r: ((r[0] + r[2]) // 2, (r[1] + r[3]) // 2)
near = [r for r in w if abs(mid(r)[0] - int(sys.argv[1])) < 60 and abs(mid(r)[1] - int(sys.argv[2])) < 60]
big = max(near, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
arms = [r for r in near if r != big and big[0] <= mid(r)[0] < big[2] and big[1] <= mid(r)[1] < big[3]]
print(*mid(min(arms, key=lambda r: r[1])))' "$px" "$py")"
xdotool mousemove --sync "$ax" "$ay"
wait_for "the cross's top arm over Properties shows kind \$(kind), not 22" kind_is 22
wait_for "no drop highlight over the cross's top arm" has_windows Velmora-DynDockHighlightWnd 1
shot nested_highlight_above_properties
release
wait_for "the drag of Output did not end" not_dragging $output
container_holds() {
  dump
  [ "$(json "[b['nested'] for b in d['bars'] if b['class'] == 'CExtDynControlBar']")" = "[[None, $output, $properties, None]]" ]
}
containers() { json "[(b['id'], b.get('nested')) for b in d['bars'] if b['class'] == 'CExtDynControlBar']"; }
wait_for 'no container of Output above Properties: $(containers)' container_holds
dump
[ "$(json "$(bar $output)['window'][3] <= $(bar $properties)['window'][1]")" = True ] ||
  fail "Output is not above Properties: $(json "$(bar $output)['window'], $(bar $properties)['window']")"
[ "$(json "[x['ring'] for x in d['dockBars'] if x['id'] == $left_dock and [b['id'] for b in d['bars'] if b['class'] == 'CExtDynControlBar'][0] in x['entries']]")" = "[1]" ] ||
  fail "the container is not in Properties' place in the left ring 1"
wait_for "dock markers left after the drop" no_windows Velmora-DynDockMarker
shot nested_output_above_properties
}

# Floating bars ---------------------------------------------------------------------
floating() {
ask look 0 >/dev/null
[ "$(ask idle 1)" = ok ] || fail "LAB did not turn the idle work on"
# Over LAB's frame: in the classic look a floating bar's own frame under the
# pointer keeps the drop from docking. Output's frame comes above Tasks'.
[ "$(ask float $tasks 300 120)" = ok ] || fail "LAB did not float Tasks"
[ "$(ask float $output 330 150)" = ok ] || fail "LAB did not float Output"
wait_for 'Tasks does not float: $(state_of $tasks)' state_is $tasks "$float_dock True"
mini() { dump; field "$1" "' '.join(str(v) for v in b['miniFrame']['window'])"; }
mini_is() { [ "$(mini "$1")" = "$2" ]; }
# idle_since FROM: LAB logged the drag loop's idle work since line FROM
idle_since() { tr -d '\r' <lab.log | tail -n +"$1" | grep -qx 'drag-idle 0'; }
# drag_frame WHAT X Y: Tasks' frame dragged from that point 60 right and
# 40 down (still over itself), dropped there; it must have moved as far.
drag_frame() {
  local what=$1 px=$2 py=$3 before after ml mt mr mb from
  before=$(mini $tasks)
  read -r ml mt mr mb <<<"$before"
  from=$(($(tr -d '\r' <lab.log | wc -l) + 1))
  press "$px" "$py"
  move_to "$px" "$py" $((px + 60)) $((py + 40))
  wait_for "Tasks is not dragged by $what" dragging $tasks
  wait_for "no idle work while Tasks is dragged by $what" idle_since "$from"
  shot "floating_drag_by_$(echo "$what" | tr ' ' _)"
  release
  wait_for "the drag of Tasks by $what did not end" not_dragging $tasks
  after="$((ml + 60)) $((mt + 40)) $((mr + 60)) $((mb + 40))"
  wait_for "Tasks' frame dragged by $what from $before is at \$(mini $tasks), not $after" mini_is $tasks "$after"
  [ "$(ask above $tasks $output)" = yes ] || fail "Tasks' frame did not come above Output's ($what)"
}
# Beside the list in Tasks' own window: its client area's corner.
dump
read -r cx cy <<<"$(field $tasks "'%d %d' % (b['client'][0] + 1, b['client'][1] + 1)")"
drag_frame "its own window" "$cx" "$cy"
# On the frame's caption, left of its buttons.
dump
read -r kx ky <<<"$(field $tasks "'%d %d' % (b['miniFrame']['window'][0] + b['miniFrame']['caption'][0] + 20, b['miniFrame']['window'][1] + (b['miniFrame']['caption'][1] + b['miniFrame']['caption'][3]) // 2)")"
drag_frame "the caption" "$kx" "$ky"
[ "$(ask idle 0)" = ok ] || fail "LAB did not turn the idle work off"
}

case "$part" in
  classic) classic ;;
  markers) markers ;;
  nested) nested ;;
  floating) floating ;;
  *) fail "no part $part" ;;
esac
lab_stop
echo "bar_drag_input_test $part: ok"
