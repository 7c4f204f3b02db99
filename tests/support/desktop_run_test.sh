#!/bin/bash
# desktop_run.sh hands back the exit status of the program it runs in a
# desktop (Wine's explorer of that desktop ends with 0 whatever the
# program's was), which LAB's stop and the tray test rely on; and it leaves
# no desktop setting of the program's behind.
#   desktop_run_test.sh SOURCE_DIR BUILD_DIR ARCH EXIT_WITH_EXE
set -u
src=$1 build=$2 arch=$3 prog=$4
runner=$src/tools/wine-run.sh
failed=0
fail() { echo "FAILED: $*"; failed=1; }
for want in 3 0; do
  bash "$src/tests/support/desktop_run.sh" "$runner" "$build" "$arch" exitcheck,320x240 "$prog" "$want"
  got=$?
  [ "$got" = "$want" ] || fail "a program that ended with $want came back as $got"
done
key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$prog")"
if left=$("$runner" --build "$build" --arch "$arch" reg query "$key" 2>&1); then
  fail "the program's desktop setting is left: $left"
fi
[ "$failed" = 0 ] && echo "desktop_run handed back 3 and 0"
exit "$failed"
