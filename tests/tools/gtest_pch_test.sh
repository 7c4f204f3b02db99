#!/bin/bash
# The precompiled GoogleTest of the native test programs
# (cmake/OrvoNativePch.cmake) must be the same file whatever folder it is
# made in: the compiler cache hashes it for every unit that loads it, so a
# file that differs between clones makes every test unit of a second clone
# miss, and a file that names the folder of another clone stops that
# clone's build once the other is gone. Checked: the folder's own file names
# neither the tree nor the build folder, and the same command run to a file
# of a temporary folder gives the same bytes.
#   gtest_pch_test.sh SOURCE_DIR BUILD_DIR PCH COMPILER ARGS...
# (the arguments of cmake/pch/make_gtest_pch.sh after its two files)
set -u
src=$1
build=$2
pch=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5-pch-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Folder names of this run that FILE holds, one a line.
folders_in() {
  local dir
  for dir in "$src" "$build" "$work"; do
    grep -a -o -F -- "$dir" "$1" | sort -u
  done
}

if [ ! -s "$pch" ]; then
  echo "FAILED: no precompiled header at $pch (the folder is not built)"
  exit 1
fi
found=$(folders_in "$pch")
[ -z "$found" ] || fail "$pch names folders of this machine's tree or build: $found"

# The same command, to a file of another folder (of another length).
other="$work/another build folder"
mkdir -p "$other"
if ! (cd "$other" && sh "$src/cmake/pch/make_gtest_pch.sh" "$other/gtest.pch" "$other/gtest.pch.d" "$@") \
     >"$work/make.log" 2>&1; then
  fail "making the header in $other failed:"
  cat "$work/make.log"
elif ! cmp -s "$pch" "$other/gtest.pch"; then
  fail "the header made in $other differs from the folder's own:"
  ls -l "$pch" "$other/gtest.pch"
  cmp "$pch" "$other/gtest.pch" | head -1
  found=$(folders_in "$other/gtest.pch")
  [ -z "$found" ] || echo "it names: $found"
fi

[ "$failed" = 0 ] && echo "PASSED: the precompiled GoogleTest is the same in every folder"
exit "$failed"
