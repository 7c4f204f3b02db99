#!/bin/bash
# Runs every test of Orvo5 from a fresh Debian 12 machine or a warm one:
#   tools/test.sh [ctest arguments, e.g. -L gui or -R framework]
# 1. set-up (Debian packages, cross-built dependencies; idempotent)
# 2. configures and builds the three configurations: native, i686, x86_64,
#    and the tests of the classes that own threads under ThreadSanitizer
#    (build/tsan)
# 3. runs the native tests (sanitizers, fuzzers) and the ThreadSanitizer
#    tests (label "threads"), then the Windows tests on
#    the i686 build (the product) under 32-bit Wine where this machine runs
#    32-bit code, else on the x86_64 build under wine64; the build checks of
#    the other Windows build run too. It says which one was tested. Where
#    32-bit code runs only through an emulator, a smoke set of the i686
#    build (label i686-smoke) runs there too.
# 4. reports (and ends, removes) any process or temporary folder that a test
#    left behind: each counts as a failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/env.sh"
. "$here/procs.sh"
ctest_args=("$@")
jobs=$(nproc)
# ccache hits across clones in other folders (CI clones afresh each run).
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

step() { printf '\n== %s\n' "$*"; }
die() { echo "test: $*" >&2; exit 1; }

step "set-up"
"$here/setup.sh" || die "set-up failed"

arch=$("$here/arch-probe.sh") || die "cannot tell whether this machine runs 32-bit code"
if [ "$arch" = i686 ]; then other=x86_64; how="the i686 build (the product) under 32-bit Wine"
else other=i686; how="the x86_64 build under wine64 (this machine's kernel does not run 32-bit code)"; fi

mkdir -p "$root/build"
for cfg in native i686 x86_64; do
  step "configure and build: $cfg"
  dir=$root/build/$cfg
  if [ ! -f "$dir/build.ninja" ]; then
    "$here/configure.sh" "$cfg" "$dir" >"$root/build/configure-$cfg.log" 2>&1 \
      || { tail -30 "$root/build/configure-$cfg.log"; die "configuring $cfg failed"; }
  fi
  ninja -C "$dir" -j"$jobs" || die "building $cfg failed"
done
# ThreadSanitizer cannot share a build with AddressSanitizer: a fourth
# folder, holding only the programs of the tests labelled "threads".
step "configure and build: tsan (the tests of the classes that own threads)"
if [ ! -f "$root/build/tsan/build.ninja" ]; then
  "$here/configure.sh" tsan "$root/build/tsan" >"$root/build/configure-tsan.log" 2>&1 \
    || { tail -30 "$root/build/configure-tsan.log"; die "configuring tsan failed"; }
fi
ninja -C "$root/build/tsan" -j"$jobs" thread_tests || die "building tsan failed"

passed=0 failed=0
run_ctest() {     # run_ctest <build> <ctest args...>; adds to the totals
  local dir=$1; shift
  local log=$dir/ctest-summary.log
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure "$@" 2>&1 | tee "$log"
  local line total bad
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    grep -q "No tests were found" "$log" && return 0
    failed=$((failed + 1)); return 0
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
}

# Every process a test starts carries this run's id, and every temporary
# folder lands in this run's own folder: what is left of them at the end was
# left behind by a test.
export ORVO_RUN_ID=t$$
export TMPDIR=$root/build/tmp
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"

step "native tests (AddressSanitizer, UBSan, libFuzzer)"
run_ctest "$root/build/native" "${ctest_args[@]}"

step "tests of the classes that own threads (ThreadSanitizer)"
run_ctest "$root/build/tsan" -L threads "${ctest_args[@]}"

step "Windows tests on $how"
# A fresh wine server and display for this run (a previous run's may still
# linger), and the prefix made and its services started before the tests
# start in parallel.
"$here/wine-run.sh" --build "$root/build/$arch" --stop
"$here/wine-run.sh" --build "$root/build/$arch" --arch "$arch" \
  || die "the Wine prefix of build/$arch could not be prepared"
run_ctest "$root/build/$arch" "${ctest_args[@]}"
"$here/wine-run.sh" --build "$root/build/$arch" --stop

# Where 32-bit code runs only through qemu-user (tools/setup.sh registers
# it), the product itself still runs: a smoke set of the i686 build, under
# 32-bit Wine in a prefix of its own. Never the whole suite: emulation is
# far too slow for it, and Debian 12's qemu-user does not carry all of
# 32-bit Wine: programs with sockets and threads (the web server, the
# console host, relayed requests) crash at random ("qemu: uncaught target
# signal 11") or hang, and an exception thrown while a window is created
# crashes its program every time. The set holds what runs reliably there.
# The emulator's entry is enabled only for this step (tools/emulation.sh),
# on every path: while it is, new x86_64 prefixes are slow to make. The
# lock keeps a concurrent run's set-up from disabling it meanwhile; no
# program started here inherits it.
# A run stopped by a signal during the step ends the i686 folder's server and
# display too, not only the emulator's entry.
smoke_end() {
  "$here/wine-run.sh" --build "$root/build/i686" --stop
  "$here/emulation.sh" off
}
smoke_step() {
  "$here/emulation.sh" on
  trap smoke_end EXIT
  trap 'exit 143' TERM INT HUP
  "$here/wine-run.sh" --build "$root/build/i686" --stop
  if "$here/wine-run.sh" --build "$root/build/i686" --arch i686; then
    run_ctest "$root/build/i686" -L i686-smoke "${ctest_args[@]}"
  else
    echo "test: the Wine prefix of build/i686 could not be prepared"
    failed=$((failed + 1))
  fi
  smoke_end
  trap - EXIT TERM INT HUP
}
smoke=
if [ "$arch" = x86_64 ] && "$here/arch-probe.sh" --emulated; then
  smoke=1
  step "smoke set of the i686 build (the product) under 32-bit Wine through qemu-user"
  exec 8>>"$("$here/emulation.sh" lock-file)"
  if flock -w 900 8; then
    smoke_step 8>&-
  else
    echo "test: another run's smoke set kept the emulator's lock for 15 minutes"
    failed=$((failed + 1))
  fi
  exec 8>&-
fi

step "build checks of the $other build"
run_ctest "$root/build/$other" -L build "${ctest_args[@]}"

step "left behind"
left=0
pids=$(orvo_run_pids "$ORVO_RUN_ID")
if [ -n "$pids" ]; then
  echo "test: processes left behind by the tests:"
  # shellcheck disable=SC2086
  orvo_describe_pids $pids
  ORVO_PROCS_LABEL=test orvo_end_run "$ORVO_RUN_ID" >/dev/null
  left=1
fi
# Wine prefixes a test made for itself under the run's folder have servers
# and system programs of their own, which carry no run id.
pids=$(orvo_prefix_pids "$TMPDIR")
if [ -n "$pids" ]; then
  echo "test: Wine programs left behind in the tests' own prefixes:"
  # shellcheck disable=SC2086
  orvo_describe_pids $pids
  # shellcheck disable=SC2086
  orvo_end_prefixes $(orvo_prefixes_of $pids)
  left=1
fi
stray=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 2>/dev/null)
if [ -n "$stray" ]; then
  echo "test: temporary files left behind by the tests:"
  sed 's/^/  /' <<<"$stray"
  left=1
fi
rm -rf "$TMPDIR"
if [ $left -eq 0 ]; then echo "nothing"; else failed=$((failed + 1)); fi

step "summary"
echo "Windows code was tested on $how."
if [ "$arch" = x86_64 ]; then
  if [ -n "$smoke" ]; then echo "The i686 build's smoke set (label i686-smoke) ran under emulation."
  else echo "The i686 build did not run: this machine runs no 32-bit code, not even through an emulator."; fi
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
