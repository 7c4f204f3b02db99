#!/bin/bash
# Real input on LAB's bars through Wine's virtual desktop (xdotool), checked
# with LAB's dump, its log and the window tree:
#  - hovering the docked Properties bar's Close button shows the tip "Hide"
#    (in the window tree) and the bar's prompt on the status line;
#  - the docked Output bar shows its Options button; hovering it shows the
#    tip "Options";
#  - the cursor over the caption and over the row splitters;
#  - during a drag of the caption WM_NCHITTEST answers HTNOWHERE; Escape
#    ends the drag with the bar where it was;
#  - a click on Close hides the bar;
#  - a right click on the top dock bar offers the bars menu to the frame
#    and lists the bars, resizable and fixed-size ones apart; a click on
#    the first item shows Properties again;
#  - when LAB takes the first offer over, the menu stays empty and the
#    second offer still comes.
#   lab_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init labinput 400
. "$(dirname "$0")/lab_script.sh"
status_is() { dump; [ "$(json "d['status']")" = "$1" ]; }
cursor_is() { [ "$(ask cursor)" = "\"$1\"" ]; }
hit_is() { [ "$(ask hittest "$1" "$2" "$3")" = "$4" ]; }
visible_is() { dump; [ "$(json "str($(bar "$1")['visible']).lower()")" = "$2" ]; }
tree_has() { ask tree | grep -q "$1"; }
frame_active() { dump; [ "$(json "str(d['foreground']).lower()")" = true ]; }
menu_input() { [ "$(ask menuinput)" = "$1" ]; }
menu_takes_input() { ask menuinput | grep -q '^current '; }

properties=59408 output=59409 tasks=59410 top_dock=59419
lab_start "$runner" "$build" "$arch" "$lab"
# Tips and prompts come to the active frame: LAB answers before it is.
wait_for "LAB's frame did not become the active window" frame_active
read -r px py <<<"$(json "' '.join(str(v) for v in $(bar $properties)['window'][:2])")"
read -r cl ct cr cb <<<"$(json "' '.join(str(v) for v in $(bar $properties)['captionButtons'][0]['rect'])")"
read -r al at ar ab <<<"$(json "' '.join(str(v) for v in $(bar $properties)['caption'])")"
read -r rl rt rr rb <<<"$(json "' '.join(str(v) for v in $(bar $properties)['rowSplitter'])")"
close_x=$((px + (cl + cr) / 2)) close_y=$((py + (ct + cb) / 2))
caption_x=$((px + al + 12)) caption_y=$((py + (at + ab) / 2))
splitter_x=$((px + (rl + rr) / 2)) splitter_y=$((py + (rt + rb) / 2))

# Hover: the tip and the prompt.
xdotool mousemove --sync "$close_x" "$close_y"
sleep 0.3
xdotool mousemove --sync $((close_x + 1)) "$close_y"
wait_for "no tip \"Hide\" over the Close button" tree_has '"Hide"'
wait_for "no prompt on the status line over the Close button" status_is "Shows or hides the properties"

# The docked Output bar's Options button: shown, and its tip.
[ "$(json "str($(bar $output)['captionButtons'][1]['visible']).lower()")" = true ] ||
  guard_fail "lab_input_test: the docked Output bar shows no Options button"
read -r ox oy <<<"$(json "' '.join(str(v) for v in $(bar $output)['window'][:2])")"
read -r ol ot or ob <<<"$(json "' '.join(str(v) for v in $(bar $output)['captionButtons'][1]['rect'])")"
options_x=$((ox + (ol + or) / 2)) options_y=$((oy + (ot + ob) / 2))
xdotool mousemove --sync "$options_x" "$options_y"
sleep 0.3
xdotool mousemove --sync $((options_x + 1)) "$options_y"
wait_for "no tip \"Options\" over the Output bar's Options button" tree_has '"Options"'

# Cursors: the caption's arrow, the splitter's sizing arrows.
xdotool mousemove --sync "$caption_x" "$caption_y"
wait_for "no arrow over the caption" cursor_is arrow
xdotool mousemove --sync "$splitter_x" "$splitter_y"
wait_for "no west-east cursor over the left bar's row splitter" cursor_is sizewe

# A drag of the caption: no hit anywhere while it runs; Escape cancels it.
before=$(json "$(bar $properties)['window']")
xdotool mousemove --sync "$caption_x" "$caption_y"
guard_mousedown
sleep 0.3
xdotool mousemove --sync $((caption_x + 40)) $((caption_y + 40))
sleep 0.3
xdotool mousemove --sync $((caption_x + 60)) $((caption_y + 60))
wait_for "WM_NCHITTEST during the drag is not HTNOWHERE" hit_is $properties $((al + 12)) $(((at + ab) / 2)) 0
xdotool key Escape
guard_mouseup
drag_ended() { dump; [ "$(json "$(bar $properties)['trackFlags']")" = 16 ]; }
wait_for "the drag did not end" drag_ended
[ "$(json "$(bar $properties)['window']")" = "$before" ] || guard_fail "lab_input_test: Escape moved the bar"

# Close hides the bar.
xdotool mousemove --sync "$close_x" "$close_y"
sleep 0.3
xdotool click 1
wait_for "Close did not hide Properties" visible_is $properties false

# The bars menu of the top dock bar, with the frame active (a click in its
# view: clicks on bars leave the activation where it is).
dump
read -r fl ft fr fb <<<"$(json "' '.join(str(v) for v in d['frame'])")"
xdotool mousemove --sync $(((fl + fr) / 2)) $(((ft + fb) / 2)) click 1
sleep 0.3
read -r dl dt dr db <<<"$(json "' '.join(str(v) for v in [k for k in d['dockBars'] if k['id']==$top_dock][0]['window'])")"
xdotool mousemove --sync $((dr - 10)) $((dt + 6))
sleep 0.3
xdotool click 3
wait_for "no first offer of the dock bar's menu" log_has "offer 0 before 0"
wait_for "no finished menu" log_has "items Properties;Output;Tasks;-;Standard;Format"
wait_for "the bars menu is not tracked" menu_tracked
read -r _ items mx my <menu.txt
[ "$items" = 6 ] || guard_fail "lab_input_test: the bars menu has $items items"
# The menu's opening animation holds input back; the click comes once the
# menu has seen the pointer on its first item.
wait_for "the bars menu's opening did not end" menu_takes_input
xdotool mousemove --sync "$mx" "$my"
wait_for "the bars menu did not take the pointer on its first item" menu_input "current 0"
xdotool click 1
wait_for "choosing Properties sent no command" log_has "command 0xE810"
wait_for "choosing Properties did not show it" visible_is $properties true

# LAB takes the event over: an empty menu, a second offer, nothing shown.
ask offer 1 >/dev/null
xdotool mousemove --sync $((dr - 12)) $((dt + 6))
sleep 0.3
xdotool click 3
last_items_empty() { tr -d '\r' <lab.log | tail -n 1 | grep -qx 'items '; }
wait_for "no second offer after the first was taken" last_items_empty
tr -d '\r' <lab.log | tail -n 3 | grep -qx "offer 0 after 0" || guard_fail "lab_input_test: the second offer saw items"
ask offer 0 >/dev/null

lab_stop
tr -d '\r' <lab.log
echo "lab_input_test: ok"
