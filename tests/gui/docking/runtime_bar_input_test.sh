#!/bin/bash
# Real input on a run-time bar in LAB's MDI variant (lab.exe --mdi, its
# "runtime" request docks the bar "Run-time" at the left) through Wine's
# virtual desktop (xdotool), checked with LAB's "mdi" dump:
# statemenu
#  - a click on the bar's caption state button opens the state menu; a
#    click on "&Floating" there floats the bar in the floating state;
# resize
#  - Alt puts the frame's menu bar into keyboard mode; a drag of the
#    run-time bar's row splitter takes it out as the drag starts, and it
#    stays out after the drop (which moved the splitter).
# The parts run as tests of their own (PART statemenu or resize), each on a
# LAB of its own.
#   runtime_bar_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe> <part>
set -u
runner=$1 build=$2 arch=$3 lab=$4 part=$5
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init "runtimebar_$part" 280
. "$(dirname "$0")/lab_script.sh"

runtime=59457 floating=0
# LAB's MDI variant dumps with "mdi" (into dump.json, which json and bar read).
mdi_dump() { dump mdi; }
frame_active() { mdi_dump; [ "$(json "str(d['foreground']).lower()")" = true ]; }
keyboard_mode_is() { mdi_dump; [ "$(json "str(d['keyboardMode']).lower()")" = "$1" ]; }
state_is() { mdi_dump; [ "$(json "($(bar $runtime)['barState'], $(bar $runtime)['floating'])")" = "$1" ]; }
tracking() { mdi_dump; [ $(($(json "$(bar $runtime)['trackFlags']") & 1)) = "$1" ]; }
cursor_is() { [ "$(ask cursor)" = "\"$1\"" ]; }
menu_takes_input() { ask menuinput | grep -q '^current '; }
# screen_centre RECT: the screen centre ("x y") of a rectangle in the
# run-time bar's window coordinates
screen_centre() {
  json "' '.join(str(v) for v in [$(bar $runtime)['window'][0] + ($1[0] + $1[2]) // 2, $(bar $runtime)['window'][1] + ($1[1] + $1[3]) // 2])"
}

lab_start "$runner" "$build" "$arch" "$lab" --mdi
[ "$(ask runtime)" = ok ] || guard_fail "runtimebar: LAB made no run-time bar"
# Keys and clicks go to the active frame: LAB answers before it is.
wait_for "LAB's frame did not become the active window" frame_active
state_is "(1, False)" || guard_fail "runtimebar: the new bar is not docked and dockable: $(json "$(bar $runtime)")"

part_statemenu() {
  local button cx cy ix iy
  button="[b for b in $(bar $runtime)['captionButtons'] if b['class']=='CExtDynamicBarNcAreaButtonMenu'][0]"
  [ "$(json "$button['visible']")" = True ] || guard_fail "runtimebar: the caption shows no state button"
  read -r cx cy <<<"$(screen_centre "$button['rect']")"
  click_until "$cx" "$cy" "a click on the caption's state button opened no menu" menu_takes_input
  read -r ix iy <<<"$(ask item 30380)"
  [ -n "${iy:-}" ] || guard_fail "runtimebar: the state menu has no \"&Floating\" ($(ask menu))"
  xdotool mousemove --sync "$ix" "$iy"
  xdotool click 1
  guard_until 30 state_is "($floating, True)" ||
    guard_fail "runtimebar: after \"&Floating\" the bar's state and floating are $(json "($(bar $runtime)['barState'], $(bar $runtime)['floating'])")"
}

part_resize() {
  local sx sy thick
  keyboard_mode_is false || guard_fail "runtimebar: the menu bar is in keyboard mode before Alt"
  xdotool key --delay 50 alt
  wait_for "Alt did not put the menu bar into keyboard mode" keyboard_mode_is true
  mdi_dump
  read -r sx sy <<<"$(screen_centre "$(bar $runtime)['rowSplitter']")"
  thick=$(json "$(bar $runtime)['sizeVertDocked'][0]")
  # The pointer onto the splitter; once LAB shows its cursor there (it has
  # seen the pointer come), the left button down.
  xdotool mousemove --sync $((sx + 1)) "$sy"
  xdotool mousemove --sync "$sx" "$sy"
  wait_for "no sizewe cursor over the row splitter at $sx,$sy (LAB shows \$(ask cursor))" cursor_is sizewe
  guard_mousedown
  wait_for "the press on the row splitter started no row resize" tracking 1
  keyboard_mode_is false || guard_fail "runtimebar: the menu bar stayed in keyboard mode when the row resize started"
  xdotool mousemove --sync $((sx + 20)) "$sy"
  xdotool mousemove --sync $((sx + 40)) "$sy"
  guard_mouseup
  wait_for "the row resize did not end" tracking 0
  [ "$(json "$(bar $runtime)['sizeVertDocked'][0]")" = $((thick + 40)) ] ||
    guard_fail "runtimebar: the row is $(json "$(bar $runtime)['sizeVertDocked'][0]") wide, not $((thick + 40))"
  keyboard_mode_is false || guard_fail "runtimebar: the menu bar is in keyboard mode again after the drop"
}

"part_$part"
lab_stop
echo "runtimebar $part: ok"
