#!/bin/bash
# Real input on LAB's colour button and chevron through Wine's virtual
# desktop (xdotool), checked with LAB's log and its requests:
#  - a click on the Fill colour button's arrow opens its colour menu, and a
#    click on the tenth cell (orange) tells the frame the colour with the
#    button's cookie;
#  - with the frame narrowed, a click on the Standard bar's chevron opens
#    the menu of its hidden buttons, and a click on one of them sends that
#    button's command.
#   colour_chevron_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init colourchevroninput 300
. "$(dirname "$0")/../docking/lab_script.sh"
lab_start "$runner" "$build" "$arch" "$lab"
standard=0xE820 colours=0xE822

# button_point BAR ID WHERE: a screen point of the bar's button of command
# ID (-1: the chevron) from buttons.json: its centre, or (WHERE=arrow) 4
# pixels inside its right edge, where the drop arrow is
button_point() {
  python3 -c "
import json
b = [b for b in json.load(open('buttons.json'))['buttons'] if b['id'] == $2 and b['visible']]
if not b: raise SystemExit(1)
l, t, r, bo = b[0]['screen']
print((r - 4) if '$3' == 'arrow' else (l + r) // 2, (t + bo) // 2)"
}
buttons_of() { ask buttons "$1" >buttons.json && grep -q '"buttons"' buttons.json; }

# point_of REQUEST...: LAB's "<x> <y>" answer into point.txt
point_of() { ask "$@" >point.txt && grep -Eq '^-?[0-9]+ -?[0-9]+$' point.txt; }

# The colour button: its arrow, then the orange cell.
[ "$(ask colours)" = ok ] || guard_fail "colour_chevron_input_test: LAB made no Colours bar"
wait_for "LAB gave no dump of the Colours bar" buttons_of $colours
point=$(button_point $colours 0x8130 arrow) || guard_fail "colour_chevron_input_test: Fill colour not shown"
read -r fx fy <<<"$point"
click_until "$fx" "$fy" "the colour menu did not open" point_of cell 9
read -r cx cy <point.txt
click_until "$cx" "$cy" "choosing orange sent no colour" log_has "color-final 0x2068FF cookie 77"
menu_closed() { [ "$(ask menu)" = none ]; }
wait_for "the colour menu stayed open" menu_closed

# The chevron: the frame narrowed until the Standard bar hides buttons.
hidden_plain() {
  buttons_of $standard || return 1
  # A hidden button of a plain command that the frame leaves enabled (New,
  # Open, Bold, Italic, Underline).
  python3 -c "
import json
h = [i for i in json.load(open('buttons.json'))['hidden'] if i in (0x8100, 0x8101, 0x8103, 0x8104, 0x8105)]
if not h: raise SystemExit(1)
print(h[-1])" >hidden.txt
}
[ "$(ask size 250 500)" = ok ] || guard_fail "colour_chevron_input_test: LAB was not narrowed"
wait_for "the narrowed Standard bar hides no plain button" hidden_plain
read -r hid <hidden.txt
point=$(button_point $standard -1 centre) || guard_fail "colour_chevron_input_test: no chevron shown"
read -r vx vy <<<"$point"
click_until "$vx" "$vy" "the chevron's menu did not open" point_of item "$hid"
read -r ix iy <point.txt
line=$(printf 'command 0x%04X' "$hid")
click_until "$ix" "$iy" "choosing the hidden button sent no '$line'" log_has "$line"

lab_stop
exit 0
