#!/bin/bash
# Real input on LAB's Standard toolbar through Wine's virtual desktop
# (xdotool), checked with LAB's log, its toolbar dump, its menu request and
# its window tree:
#  - hovering Open shows its tip, and once the pointer has left the bar and
#    come back, shows it again;
#  - a click on Open sends its command to the frame;
#  - a click on the Insert drop-down opens its menu, and a click on the
#    menu's first item (Picture) sends that item's command;
#  - with both bars floating, the Standard bar's frame over the Format
#    bar's, the pointer moving onto the Format bar brings its frame to the
#    top (LAB's "above" request).
#   toolbar_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init toolbarinput 300
. "$(dirname "$0")/../docking/lab_script.sh"
lab_start "$runner" "$build" "$arch" "$lab"
standard=0xE820
# centre ID: the screen centre of the Standard bar's button of command ID
centre() {
  python3 -c "import json,sys; b=[b for b in json.load(open('buttons.json'))['buttons'] if b['id']==$1][0]['screen']; print((b[0]+b[2])//2, (b[1]+b[3])//2)"
}
buttons_dumped() { ask buttons $standard >buttons.json && grep -q '"buttons"' buttons.json; }
wait_for "LAB gave no button dump" buttons_dumped


# Open's tip (its window, whose text is the tip, in LAB's window tree):
# shown while the pointer is over the button, gone once the pointer has
# left the bar, and shown again when the pointer comes back.
read -r ox oy <<<"$(centre 0x8101)"
tip_shown() { ask tree >tree.txt && grep -F '"Open" (' tree.txt | grep -q ' visible$'; }
tip_hidden() { ask tree >tree.txt && ! grep -F '"Open" (' tree.txt | grep -q ' visible$'; }
xdotool mousemove --sync "$ox" "$oy"
wait_for "hovering Open showed no tip" tip_shown
xdotool mousemove --sync "$ox" $((oy + 200))
wait_for "Open's tip stayed after the pointer left the bar" tip_hidden
xdotool mousemove --sync "$ox" "$oy"
wait_for "hovering Open again showed no tip" tip_shown

# A click on Open.
click_until "$ox" "$oy" "a click on Open sent no command" log_has "command 0x8101"

# The Insert drop-down and its first item.
read -r ix iy <<<"$(centre 0x8106)"
click_until "$ix" "$iy" "the Insert drop-down did not open" menu_tracked
read -r _ items mx my <menu.txt
[ "$items" = 2 ] || guard_fail "toolbar_input_test: the Insert menu has $items items"
click_until "$mx" "$my" "choosing Picture sent no command" log_has "command 0x8110"

# Both bars floating, Standard's frame over the right part of Format's
# (floated last, so on top); the pointer onto Format's first button.
format=0xE821
[ "$(ask float $format 300 300)" = ok ] || guard_fail "toolbar_input_test: Format did not float"
[ "$(ask float $standard 340 310)" = ok ] || guard_fail "toolbar_input_test: Standard did not float"
above() { [ "$(ask above "$1" "$2")" = yes ]; }
wait_for "the Standard bar's frame is not over the Format bar's" above $standard $format
format_dumped() { ask buttons $format >buttons.json && grep -q '"buttons"' buttons.json; }
wait_for "LAB gave no button dump of Format" format_dumped
read -r fx fy <<<"$(python3 -c "import json; b=json.load(open('buttons.json'))['buttons'][0]['screen']; print((b[0]+b[2])//2, (b[1]+b[3])//2)")"
xdotool mousemove --sync $((fx + 20)) $((fy + 40))
xdotool mousemove --sync "$fx" "$fy"
wait_for "the pointer over the Format bar left its frame below" above $format $standard

lab_stop
exit 0
