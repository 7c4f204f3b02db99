#!/bin/bash
# Splitter drags on LAB by real input through Wine's virtual desktop
# (xdotool), checked with LAB's dump and the outlines its log records:
#  - Tasks docked beside Output: one bottom row, its length shared;
#  - a drag of Output's row splitter 40 pixels up thickens the whole row
#    by 40; the outlines span the dock bar, follow the cursor and the last
#    one is erased;
#  - Escape, or a right click, during such a drag ends it with the sizes
#    unchanged and the outline erased;
#  - a drag of the splitter between Output and Tasks moves 40 pixels of
#    length from Tasks to Output; one of Tasks' leading splitter (the same
#    place, seen from Tasks) 30 pixels back moves 30 pixels to Tasks;
#  - with the Standard toolbar in a row before theirs, Tasks' leading
#    splitter shows the arrow, and a press and drag there moves no length;
#  - Tasks docked into the bottom side's ring 1, inside Output, and
#    Properties beside it there; LAB photographed so in each look.
#   lab_resize_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init labresize 400
. "$(dirname "$0")/lab_script.sh"

properties=59408 output=59409 tasks=59410 standard=59424 top_dock=59419 bottom_dock=59422
lab_start "$runner" "$build" "$arch" "$lab"

# Tasks into Output's row.
[ "$(ask beside $tasks $output)" = ok ] || guard_fail "labresize: Tasks did not dock beside Output"
dump
dock="[k for k in d['dockBars'] if k['id']==$bottom_dock and k['ring']==0][0]"
[ "$(json "$dock['entries']")" = "[None, $output, $tasks, None]" ] ||
  guard_fail "labresize: bottom entries $(json "$dock['entries']")"
shared=$(json "$(bar $output)['sizeHorzDocked'][0] + $(bar $tasks)['sizeHorzDocked'][0] == $dock['window'][2] - $dock['window'][0]")
[ "$shared" = True ] || guard_fail "labresize: the row's length is not shared: $(json "($(bar $output)['sizeHorzDocked'], $(bar $tasks)['sizeHorzDocked'], $dock['window'])")"

# field BAR KEY INDEX: one number of a bar of the last dump
field() { json "$(bar "$1")['$2'][$3]"; }
# centre BAR SPLITTER: the screen centre of a splitter of a bar ("x y")
centre() { json "' '.join(str(v) for v in [$(bar "$1")['window'][0] + ($(bar "$1")['$2'][0] + $(bar "$1")['$2'][2]) // 2, $(bar "$1")['window'][1] + ($(bar "$1")['$2'][1] + $(bar "$1")['$2'][3]) // 2])"; }
# outlines FROM: the outline lines of LAB's log from line FROM on
outlines() { tr -d '\r' <lab.log | tail -n +"$1" | grep '^outline ' || true; }
log_lines() { tr -d '\r' <lab.log | wc -l; }
# drawn_at FROM KIND FIELD VALUE: an outline of that kind was drawn with
# that field (2 left .. 5 bottom, of "outline kind draw l t r b") since FROM
drawn_at() { outlines "$1" | awk -v k="$2" -v f="$3" -v v="$4" '$2==k && $3=="draw" && $(f+2)==v {ok=1} END {exit !ok}'; }
cursor_is() { [ "$(ask cursor)" = "\"$1\"" ]; }
# press_at X Y CURSOR WHAT: the pointer onto a splitter, and once LAB shows
# that splitter's cursor there (it has seen the pointer come), the left
# button down
press_at() {
  xdotool mousemove --sync "$1" $(($2 + 1))
  xdotool mousemove --sync "$1" "$2"
  wait_for "no $3 cursor over $4 at $1,$2 (LAB shows \$(ask cursor))" cursor_is "$3"
  guard_mousedown
}
outlines_kind1() { outlines "$1" | grep -q '^outline 1 draw '; }
idle() { dump; [ $(( $(json "$(bar $output)['trackFlags']") & 3 )) = 0 ]; }
# erased_last FROM: every outline since FROM was erased again, the last one last
erased_last() {
  outlines "$1" | awk '{ r = $2 " " $4 " " $5 " " $6 " " $7 }
    $3 == "draw" { if (open != "") bad = 1; open = r; next }
    $3 == "erase" { if (open != r) bad = 1; open = "" }
    END { exit (bad || open != "" || NR == 0) }'
}

# A row drag, 40 pixels up in two moves.
read -r sx sy <<<"$(centre $output rowSplitter)"
read -r fl ft <<<"$(json "' '.join(str(v) for v in d['frame'][:2])")"
read -r dl dr <<<"$(json "' '.join(str(v) for v in [$dock['window'][0], $dock['window'][2]])")"
s=$(json "$(bar $output)['rowSplitter'][3] - $(bar $output)['rowSplitter'][1]")
thick=$(field $output sizeHorzDocked 1)
from=$(($(log_lines) + 1))
press_at "$sx" "$sy" sizens "Output's row splitter"
wait_for "no outline where the row drag began" drawn_at "$from" 0 3 $((sy - s / 2 - ft))
xdotool mousemove --sync "$sx" $((sy - 20))
wait_for "no outline 20 pixels up" drawn_at "$from" 0 3 $((sy - 20 - s / 2 - ft))
xdotool mousemove --sync "$sx" $((sy - 40))
wait_for "no outline 40 pixels up" drawn_at "$from" 0 3 $((sy - 40 - s / 2 - ft))
guard_mouseup
wait_for "the row drag did not end" idle
outlines "$from" >row-outlines.txt
[ "$(field $output sizeHorzDocked 1)" = $((thick + 40)) ] ||
  guard_fail "labresize: Output's row is $(field $output sizeHorzDocked 1) thick, not $((thick + 40)); outlines: $(cat row-outlines.txt)"
[ "$(field $tasks sizeHorzDocked 1)" = $((thick + 40)) ] || guard_fail "labresize: Tasks did not take the row's thickness"
erased_last "$from" || guard_fail "labresize: the outlines were not erased in turn: $(cat row-outlines.txt)"
# Every outline spans the dock bar and is as thick as the splitter.
awk -v l=$((dl - fl)) -v r=$((dr - fl)) -v s="$s" '$4 != l || $6 != r || $7 - $5 != s {bad = 1} END {exit bad}' row-outlines.txt ||
  guard_fail "labresize: outlines not across the dock bar ($((dl - fl))..$((dr - fl)), $s thick): $(cat row-outlines.txt)"

# Escape, then a right click, during a drag: nothing changes.
cancel_with() {
  dump
  read -r sx sy <<<"$(centre $output rowSplitter)"
  local thick before from
  thick=$(field $output sizeHorzDocked 1)
  from=$(($(log_lines) + 1))
  press_at "$sx" "$sy" sizens "Output's row splitter"
  wait_for "no outline where the drag began ($1)" drawn_at "$from" 0 3 $((sy - s / 2 - ft))
  # Down into Output's list: a right click there opens no menu.
  xdotool mousemove --sync "$sx" $((sy + 30))
  wait_for "no outline 30 pixels down ($1)" drawn_at "$from" 0 3 $((sy + 30 - s / 2 - ft))
  if [ "$1" = escape ]; then xdotool key Escape; else xdotool click 3; fi
  wait_for "the drag did not end on $1" idle
  guard_mouseup
  dump
  [ "$(field $output sizeHorzDocked 1)" = "$thick" ] ||
    guard_fail "labresize: $1 changed the row from $thick to $(field $output sizeHorzDocked 1)"
  erased_last "$from" || guard_fail "labresize: $1 left an outline: $(outlines "$from")"
}
cancel_with escape
cancel_with right-click

# A bar drag: the splitter between Output and Tasks, 40 pixels right.
dump
read -r bx by <<<"$(centre $output trailingSplitter)"
lo=$(field $output sizeHorzDocked 0) lt=$(field $tasks sizeHorzDocked 0)
from=$(($(log_lines) + 1))
press_at "$bx" "$by" sizewe "the splitter between Output and Tasks"
wait_for "no outline where the bar drag began" outlines_kind1 "$from"
xdotool mousemove --sync $((bx + 40)) "$by"
bs=$(json "$(bar $output)['trailingSplitter'][2] - $(bar $output)['trailingSplitter'][0]")
wait_for "no outline 40 pixels right" drawn_at "$from" 1 2 $((bx + 40 - bs / 2 - fl))
guard_mouseup
wait_for "the bar drag did not end" idle
[ "$(field $output sizeHorzDocked 0) $(field $tasks sizeHorzDocked 0)" = "$((lo + 40)) $((lt - 40))" ] ||
  guard_fail "labresize: lengths $(field $output sizeHorzDocked 0) $(field $tasks sizeHorzDocked 0), not $((lo + 40)) $((lt - 40))"
erased_last "$from" || guard_fail "labresize: the bar outline was not erased: $(outlines "$from")"

# A drag of Tasks' leading splitter (its left edge, beside Output) 30
# pixels left: 30 pixels of length go from Output to Tasks; the outline is
# as thick as that splitter.
idle_tasks() { dump; [ $(( $(json "$(bar $tasks)['trackFlags']") & 3 )) = 0 ]; }
dump
read -r lx ly <<<"$(centre $tasks leadingSplitter)"
ls=$(json "$(bar $tasks)['leadingSplitter'][2] - $(bar $tasks)['leadingSplitter'][0]")
[ "$ls" -gt 0 ] || guard_fail "labresize: Tasks has no leading splitter: $(json "$(bar $tasks)['leadingSplitter']")"
lo=$(field $output sizeHorzDocked 0) lt=$(field $tasks sizeHorzDocked 0)
from=$(($(log_lines) + 1))
press_at "$lx" "$ly" sizewe "Tasks' leading splitter"
wait_for "no outline where the leading drag began" outlines_kind1 "$from"
xdotool mousemove --sync $((lx - 30)) "$ly"
wait_for "no outline 30 pixels left" drawn_at "$from" 1 2 $((lx - 30 - ls / 2 - fl))
guard_mouseup
wait_for "the leading drag did not end" idle_tasks
[ "$(field $output sizeHorzDocked 0) $(field $tasks sizeHorzDocked 0)" = "$((lo - 30)) $((lt + 30))" ] ||
  guard_fail "labresize: lengths after the leading drag $(field $output sizeHorzDocked 0) $(field $tasks sizeHorzDocked 0), not $((lo - 30)) $((lt + 30))"
erased_last "$from" || guard_fail "labresize: the leading outline was not erased: $(outlines "$from")"

# The Standard toolbar in a row of its own before Output's and Tasks': no
# length can go through it, so Tasks' leading splitter answers HTNOWHERE
# (the arrow), and a press and drag there starts no resize. (Wine hands
# the bar no press where it answers HTNOWHERE; a press the bar is sent
# there anyway is dock_bar_win_test's.) Once the pointer is then over
# Output's row splitter LAB has taken the press, the moves and the
# release.
[ "$(ask row $standard $output 1)" = ok ] || guard_fail "labresize: Standard did not take a row before Output's"
dump
[ "$(json "$dock['entries']")" = "[None, $standard, None, $output, $tasks, None]" ] ||
  guard_fail "labresize: bottom entries with Standard: $(json "$dock['entries']")"
read -r lx ly <<<"$(centre $tasks leadingSplitter)"
read -r wx wy <<<"$(json "' '.join(str(v) for v in $(bar $tasks)['window'][:2])")"
[ "$(ask hittest $tasks $((lx - wx)) $((ly - wy)))" = 0 ] ||
  guard_fail "labresize: Tasks' leading splitter answers $(ask hittest $tasks $((lx - wx)) $((ly - wy))) with Standard before it"
lo=$(field $output sizeHorzDocked 0) lt=$(field $tasks sizeHorzDocked 0)
from=$(($(log_lines) + 1))
press_at "$lx" "$ly" arrow "Tasks' refused leading splitter"
xdotool mousemove --sync $((lx - 30)) "$ly"
guard_mouseup
read -r sx sy <<<"$(centre $output rowSplitter)"
xdotool mousemove --sync "$sx" $((sy + 1))
xdotool mousemove --sync "$sx" "$sy"
wait_for "no sizens cursor over Output's row splitter after the refused press" cursor_is sizens
dump
[ "$(field $output sizeHorzDocked 0) $(field $tasks sizeHorzDocked 0)" = "$lo $lt" ] ||
  guard_fail "labresize: a press on the refused splitter moved length: $(field $output sizeHorzDocked 0) $(field $tasks sizeHorzDocked 0), not $lo $lt"
[ -z "$(outlines "$from")" ] || guard_fail "labresize: a press on the refused splitter drew: $(outlines "$from")"
[ "$(ask dock $standard $top_dock)" = ok ] || guard_fail "labresize: Standard did not go back to the top"
dump
[ "$(json "$dock['entries']")" = "[None, $output, $tasks, None]" ] ||
  guard_fail "labresize: bottom entries after Standard left: $(json "$dock['entries']")"

# Tasks into the bottom side's ring 1: inside Output's thickened row, its
# own row as thick; Properties beside it there; photographed in each look
# (lab-rings-<look>.png in the test's output folder).
[ "$(ask ring $tasks $bottom_dock 1)" = ok ] || guard_fail "labresize: Tasks did not dock into ring 1"
dump
ring1="[k for k in d['dockBars'] if k['id']==$bottom_dock and k['ring']==1][0]"
[ "$(json "($dock['entries'], $ring1['entries'])")" = "([None, $output, None], [None, $tasks, None])" ] ||
  guard_fail "labresize: entries after docking into ring 1: $(json "($dock['entries'], $ring1['entries'])")"
[ "$(json "$(bar $tasks)['window'][3] <= $(bar $output)['window'][1]")" = True ] ||
  guard_fail "labresize: ring 1 does not lie inside ring 0: $(json "($(bar $tasks)['window'], $(bar $output)['window'])")"
# Properties beside Tasks: ring 1's row shared, its length split.
[ "$(ask beside $properties $tasks)" = ok ] || guard_fail "labresize: Properties did not dock beside Tasks"
dump
[ "$(json "$ring1['entries']")" = "[None, $tasks, $properties, None]" ] ||
  guard_fail "labresize: ring 1 entries $(json "$ring1['entries']")"
[ "$(json "$(bar $tasks)['sizeHorzDocked'][0] + $(bar $properties)['sizeHorzDocked'][0] == $ring1['window'][2] - $ring1['window'][0]")" = True ] ||
  guard_fail "labresize: ring 1's row is not shared: $(json "($(bar $tasks)['sizeHorzDocked'], $(bar $properties)['sizeHorzDocked'], $ring1['window'])")"
out="$build/test-output/gui_docking_lab_resize_input"
mkdir -p "$out" || exit 2
looks=(classic xp office2003 office2007 office2007r1)
for n in 0 1 2 3 4; do
  [ "$(ask look $n)" = ok ] || guard_fail "labresize: look $n"
  [ "$(ask shot lab-rings.png)" = ok ] || guard_fail "labresize: no picture in look $n"
  mv lab-rings.png "$out/lab-rings-${looks[n]}.png" || exit 2
done

lab_stop
echo "labresize: ok"
