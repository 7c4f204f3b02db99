#!/bin/bash
# Writes cmake/test-costs.txt anew from the test times of build folders that
# have run the whole suite (CTest keeps them in
# Testing/Temporary/CTestCostData.txt):
#   tools/test-costs.sh WINDOWS_BUILD_DIR [NATIVE_BUILD_DIR]
# A fresh folder (a new clone) has no times of its own; CTest then starts
# the longest tests first by this table (cmake/test-slots/CMakeLists.txt).
# Take the times of a run on an unloaded machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
table=$root/cmake/test-costs.txt
win=${1:?the Windows build folder}
native=${2:-}
costs() {  # costs KIND DIR: "KIND name seconds" for each test that ran
  local data=$2/Testing/Temporary/CTestCostData.txt
  [ -f "$data" ] || { echo "test-costs: $data missing (run the tests there first)" >&2; exit 1; }
  # Lines "name runs seconds" up to the "---" that starts the failed tests.
  awk -v kind="$1" '/^---/ {exit} NF == 3 {printf "%s %s %.0f\n", kind, $1, $3 + 0.5}' "$data" | sort -k3,3nr
}
{
  echo "# Seconds each test took in a whole run (tools/test-costs.sh writes this"
  echo "# file): a fresh build folder starts the longest tests first by it."
  costs windows "$win"
  [ -z "$native" ] || costs native "$native"
} >"$table"
echo "test-costs: $(grep -vc '^#' "$table") tests in $table"
