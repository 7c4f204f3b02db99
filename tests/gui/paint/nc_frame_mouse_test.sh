#!/bin/bash
# Real mouse input over the themed frame's caption buttons through Wine's
# virtual desktop (xdotool): hovering lights maximize, then close; a press
# on close, dragged out of it, keeps it pressed and unlit; back over it and
# released, the window gets SC_CLOSE and closes. The program
# (nc_frame_mouse_app) says where its buttons are and each state change.
#   nc_frame_mouse_test.sh <wine-run.sh> <build dir> <arch> <program.exe>
set -u
runner=$1 build=$2 arch=$3 prog=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init ncframemouse 200
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
out=nc_frame_mouse.txt
guard_log "$guard_dir/$out"
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" explorer /desktop=orvoframe,1024x768 "$prog"
runner_pid=$guard_pid

close=61536 maximize=61488  # SC_CLOSE, SC_MAXIMIZE
guard_wait_line "$out" '^client ' 120 || guard_fail "nc_frame_mouse_test: the program did not say where its buttons are"
read -r _ cx cy <<<"$(grep '^close ' "$out" | tr -d '\r')"
read -r _ mx my <<<"$(grep '^maximize ' "$out" | tr -d '\r')"
read -r _ kx ky <<<"$(grep '^client ' "$out" | tr -d '\r')"
# The program says when its window is the active one: the first move comes
# after that.
guard_wait_line "$out" '^ready' 60 || guard_fail "nc_frame_mouse_test: the window did not become the active window"

# step WHAT X Y EXPECTED-LINE: moves there (and does WHAT), then waits up
# to 30 s for the line among the lines written after that. A press or a
# release comes where the step before moved, and that step has already
# seen the program take the move: nothing is left to wait for before it.
step() {
  local what=$1 x=$2 y=$3 line=$4 seen until=$((SECONDS + $(guard_scaled 30)))
  seen=$(wc -l <"$out")
  xdotool mousemove --sync "$x" "$y"
  case $what in
    down) guard_mousedown ;;
    up) guard_mouseup ;;
  esac
  until tail -n +"$((seen + 1))" "$out" | tr -d '\r' | grep -qx "$line"; do
    [ "$SECONDS" -lt "$until" ] || guard_fail "nc_frame_mouse_test: after '$what' at $x,$y no line '$line'"
    sleep 0.2
  done
}

step move "$mx" "$my" "state $maximize 0"
step move "$cx" "$cy" "state $close 0"
step down "$cx" "$cy" "state $close $close"
step move "$kx" "$ky" "state 0 $close"
step move "$cx" "$cy" "state $close $close"
step up "$cx" "$cy" "command $close"
guard_wait_line "$out" '^end' 30 || guard_fail "nc_frame_mouse_test: the window did not close"
guard_wait "$runner_pid" 2>/dev/null
grep -q "^command $maximize" "$out" && guard_fail "nc_frame_mouse_test: hovering maximize sent a command"
cat "$out"
echo "nc_frame_mouse_test: ok"
