#!/bin/bash
# Keyboard navigation of a dialog through the dialog manager, with real key
# events: the program runs in Wine's virtual desktop (keys always arrive
# there, without a window manager) and xdotool types Tab Tab Tab Space
# Return. Expected: the focus walks edit -> combo -> list -> check box,
# Space checks the box, Return presses the default button (IDOK = 1).
#   keys_test.sh <wine-run.sh> <build dir> <arch> <program.exe>
set -u
runner=$1 build=$2 arch=$3 prog=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init keys 160
rm -f keys.txt keys.ready
# The display and prefix of the test's slot, made ready.
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" explorer /desktop=orvokeys,1024x768 "$prog" --keys
runner_pid=$guard_pid
# The program says when its dialog is the foreground window with a focused
# control: keys typed before that reach no dialog.
guard_until 60 test -e keys.ready || guard_fail "keys_test: the dialog did not become the active window"
rm -f keys.ready
xdotool key --delay 80 Tab Tab Tab space Return
guard_until 40 test -s keys.txt || guard_fail "keys_test: the dialog wrote no keys.txt after the keys"
guard_wait "$runner_pid" 2>/dev/null
cat keys.txt 2>/dev/null || { echo "keys_test: no keys.txt"; exit 1; }
expected=$'result 1\nfocus 1003 1002 1004\ncheck 1'
if [ "$(tr -d '\r' <keys.txt)" != "$expected" ]; then
  echo "keys_test: expected:"
  echo "$expected"
  exit 1
fi
echo "keys_test: ok"
