#!/bin/bash
# The native builds' unity batches (cmake/OrvoUnity.cmake), on a small
# project of their own: every unit is compiled exactly once per target that
# lists it; a unit with flags of its own keeps them, alone; a unit that two
# targets of one folder share keeps an object in each (batched for one, it
# would vanish from the other); a batch names its units by their path in
# the tree, never by this machine's folders.
#   unity_batches_test.sh SOURCE_DIR
set -u
src=$1
. "$src/tools/speed.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5-unity-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

proj=$work/tree
mkdir -p "$proj/lib"
cat >"$proj/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(UnityFixture CXX)
set(CMAKE_CXX_STANDARD 17)
list(APPEND CMAKE_MODULE_PATH "$src/cmake")
include(OrvoBuild)
include(OrvoUnity)
add_subdirectory(lib)
CMAKE
cat >"$proj/lib/CMakeLists.txt" <<'CMAKE'
add_executable(many main.cpp a.cpp b.cpp c.cpp d.cpp)
set_source_files_properties(d.cpp PROPERTIES COMPILE_DEFINITIONS OWN_FLAG=4)
add_executable(solo a.cpp)
target_compile_definitions(solo PRIVATE SOLO)
CMAKE
unit() {  # unit NAME BODY: NAME() returns BODY through a helper of its own
  printf '#include <string>\nnamespace { std::string Helper%s() { return %s; } }\nstd::string %s() { return Helper%s(); }\n' \
    "$1" "$2" "$1" "$1" >"$proj/lib/$(echo "$1" | tr 'A-Z' 'a-z').cpp"
}
unit A '"a"'
unit B '"b"'
unit C '"c"'
unit D '"d" + std::to_string(OWN_FLAG)'
cat >>"$proj/lib/a.cpp" <<'CPP'
#ifdef SOLO
#include <cstdio>
int main() { std::printf("%s\n", A().c_str()); }
#endif
CPP
cat >"$proj/lib/main.cpp" <<'CPP'
#include <cstdio>
#include <string>
std::string A();
std::string B();
std::string C();
std::string D();
int main() { std::printf("%s\n", (A() + B() + C() + D()).c_str()); }
CPP

# Two units a batch, no sanitizers and no compiler cache: only the batches
# are under test. Each step has a bound well below CTest's time-out (both
# scaled with the machine's speed factor), so that the script still removes
# its folder.
build=$proj/build
if ! CCACHE_DISABLE=1 timeout "$(orvo_scaled 120)" cmake -S "$proj" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
       -DORVO_UNITY=2 -DORVO_SANITIZE=OFF -DORVO_FUZZ=OFF >"$work/configure.log" 2>&1; then
  fail "configuring the project failed:"; tail -20 "$work/configure.log"
elif ! CCACHE_DISABLE=1 timeout "$(orvo_scaled 120)" ninja -C "$build" >"$work/build.log" 2>&1; then
  fail "building the project failed:"; tail -30 "$work/build.log"
else
  out=$(timeout "$(orvo_scaled 30)" "$build/lib/many" 2>&1)
  [ "$out" = abcd4 ] || fail "many printed '$out', expected 'abcd4' (each unit once, d with its own flag)"
  out=$(timeout "$(orvo_scaled 30)" "$build/lib/solo" 2>&1)
  [ "$out" = a ] || fail "solo printed '$out', expected 'a' (the unit it shares with many)"
  batches=$(cat "$build"/unity/many/batch_*.cpp 2>/dev/null)
  echo "batches of many:"; echo "$batches"
  for u in main b c; do
    n=$(grep -c "^#include \"lib/$u.cpp\"$" <<<"$batches")
    [ "$n" = 1 ] || fail "lib/$u.cpp is in $n batches of many, expected 1"
  done
  for u in a d; do
    grep -q "lib/$u.cpp" <<<"$batches" && fail "lib/$u.cpp is in a batch of many: it must keep an object of its own"
  done
  grep -q -F -- "$work" <<<"$batches" && fail "a batch names this machine's folder $work"
  [ -e "$build/unity/solo" ] && fail "solo, whose only unit is shared, got batches: $(ls "$build/unity/solo")"
fi

[ "$failed" = 0 ] && echo "PASSED: every unit compiled once per target, alone where it must be"
exit "$failed"
