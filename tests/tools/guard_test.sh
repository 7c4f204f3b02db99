#!/bin/bash
# The guard of the test scripts (tests/support/guard.sh): a failure stops
# the script with its message and the guard's clean-up, also when it comes
# from a helper that runs in $(...) for its value (the script must not go
# on with the message as that value, as the real-input menu test's clock
# helper once did); a failure in the script itself does the same.
#   guard_test.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5guard-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME BODY: runs a guarded script whose body is BODY; it must end
# with status 1, say "FAILED: no value" on its output, not go on ("went
# on"), and leave no guard folder behind.
check() {
  local name=$1 body=$2 status out
  cat >"$work/$name.sh" <<SCRIPT
. "$src/tests/support/guard.sh"
guard_init guardtest 60
echo "\$guard_dir" >"$work/$name.dir"
value() { [ -n "\$1" ] || guard_fail "no value"; echo "\$1"; }
$body
echo "went on"
SCRIPT
  TMPDIR=$work bash "$work/$name.sh" >"$work/$name.out" 2>&1
  status=$?
  out=$(cat "$work/$name.out")
  if [ $status -ne 1 ] || ! grep -q "FAILED: no value" <<<"$out" || grep -q "went on" <<<"$out"; then
    echo "$name: status $status (expected 1, \"FAILED: no value\" and no \"went on\"); its output:"
    sed 's/^/  /' <<<"$out"
    failed=1
  fi
  if [ -d "$(cat "$work/$name.dir" 2>/dev/null)" ]; then
    echo "$name: the guard folder was left behind"
    failed=1
  fi
}

check in-the-script 'guard_fail "no value"'
check in-a-value 'v=$(value ""); echo "the value: $v"'
check in-a-condition 'while [ "$(value "")" -lt 5 ]; do sleep 0.1; done'
[ $failed -eq 0 ] && echo "guard_test: passed"
exit $failed
