#!/bin/bash
# Real input on LAB's Standard toolbar through Wine's virtual desktop
# (xdotool), checked with LAB's log, its toolbar dump and its menu request:
#  - a click on Open sends its command to the frame;
#  - a click on the Insert drop-down opens its menu, and a click on the
#    menu's first item (Picture) sends that item's command.
#   toolbar_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init toolbarinput 300
"$runner" --build "$build" --arch "$arch" >/dev/null || exit 2  # display and prefix
export DISPLAY=$(cat "$build/xvfb.display")
cd "$guard_dir" || exit 2
guard_log "$guard_dir/lab.log"
guard_bg "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" explorer /desktop=orvotoolbar,1024x768 "$lab"
runner_pid=$guard_pid

# ask REQUEST...: LAB's answer through its request file (the script runs
# outside Wine's virtual desktop, where messages to LAB do not reach it)
ask() {
  local until=$((SECONDS + 30))
  rm -f lab.reply
  printf '%s' "$*" >lab.request.tmp && mv lab.request.tmp lab.request
  until [ -f lab.reply ]; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
  tr -d '\r' <lab.reply
}
# wait_for WHAT COMMAND...: repeats COMMAND (up to 30 s) until it succeeds
wait_for() {
  local what=$1 until=$((SECONDS + 30))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || guard_fail "toolbar_input_test: $what"
    sleep 0.3
  done
}
log_has() { tr -d '\r' <lab.log | grep -qx "$1"; }
standard=0xE820
# centre ID: the screen centre of the Standard bar's button of command ID
centre() {
  python3 -c "import json,sys; b=[b for b in json.load(open('buttons.json'))['buttons'] if b['id']==$1][0]['screen']; print((b[0]+b[2])//2, (b[1]+b[3])//2)"
}
lab_started() { ask buttons $standard >buttons.json && grep -q '"buttons"' buttons.json; }
wait_for "LAB did not start" lab_started
ask buttons $standard >buttons.json || guard_fail "toolbar_input_test: no button dump"

# click_until X Y WHAT COMMAND...: clicks at a point until COMMAND holds
# (a click that comes while a menu still animates in may be lost; clicking
# again is harmless in each use here), up to 30 s
click_until() {
  local x=$1 y=$2 what=$3 until=$((SECONDS + 30)) turn
  shift 3
  xdotool mousemove --sync "$x" "$y"
  while :; do
    xdotool click 1
    for turn in 1 2 3 4 5 6 7 8 9 10; do
      "$@" && return 0
      sleep 0.3
    done
    [ "$SECONDS" -lt "$until" ] || guard_fail "toolbar_input_test: $what"
  done
}
menu_tracked() { ask menu >menu.txt && grep -q '^tracked ' menu.txt; }

# A click on Open.
read -r ox oy <<<"$(centre 0x8101)"
click_until "$ox" "$oy" "a click on Open sent no command" log_has "command 0x8101"

# The Insert drop-down and its first item.
read -r ix iy <<<"$(centre 0x8106)"
click_until "$ix" "$iy" "the Insert drop-down did not open" menu_tracked
read -r _ items mx my <menu.txt
[ "$items" = 2 ] || guard_fail "toolbar_input_test: the Insert menu has $items items"
click_until "$mx" "$my" "choosing Picture sent no command" log_has "command 0x8110"

ask close >/dev/null
guard_wait "$runner_pid" 2>/dev/null
exit 0
