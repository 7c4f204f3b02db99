#!/bin/bash
# Runs every test of Orvo5 from a fresh Debian 12 machine or a warm one:
#   tools/test.sh [ctest arguments, e.g. -L gui or -R framework]
# 1. set-up (Debian packages, cross-built dependencies; idempotent)
# 2. configures the four build folders (native, tsan, i686, x86_64) and
#    builds the Windows build that the tests run on: the i686 build (the
#    product) under 32-bit Wine where this machine runs 32-bit code, else the
#    x86_64 build under wine64. It says which one was tested. On a fresh
#    machine that build starts during set-up, as soon as what it needs is
#    installed.
# 3. runs the Windows tests, one slot per processor (two per processor
#    below four; ORVO_WINE_SLOTS=N
#    sets N; tools/wine-run.sh: a Wine prefix, server and Xvfb display of
#    each slot's own), and beside
#    them, at a lower priority, builds the native folder and runs its tests
#    (sanitizers, fuzzers), builds the ThreadSanitizer folder and runs the
#    tests of the classes that own threads (label "threads"), and at the same
#    time builds the deliverables of the other Windows build (the product,
#    add-ons, tools and their libraries: its test programs would not run
#    here) and runs its build checks; their output follows.
#    Where the kernel refuses 32-bit code, a smoke set of the i686 build
#    (label i686-vm-smoke) runs in an emulated machine whose kernel runs it
#    (tools/vm-i686.sh), beside the Windows tests: the machine boots while
#    that build runs and starts its tests once it is done (with fewer than
#    four processors: it boots after that build, and its tests start once
#    every Windows test has started and at most one per two processors
#    still runs);
#    where qemu-system-x86_64 is missing (or with ORVO_VM_STAGE=0), a smoke
#    set (label i686-smoke) runs instead after them, its 32-bit code through
#    qemu-user.
# 4. reports (and ends, removes) any process or temporary folder that a test
#    left behind: each counts as a failure.
# Every build uses the compiler cache (ccache; its own folder with
# CCACHE_DIR).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/env.sh"
. "$here/procs.sh"
. "$here/timeline.sh"
. "$here/test-schedule.sh"
ctest_args=("$@")
jobs=$(nproc)
# ccache hits across clones in other folders (CI clones afresh each run).
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

step() { printf '\n== %s\n' "$*"; timeline_mark "$*"; }
die() { echo "test: $*" >&2; exit 1; }

arch=$("$here/arch-probe.sh") || die "cannot tell whether this machine runs 32-bit code"
if [ "$arch" = i686 ]; then other=x86_64; how="the i686 build (the product) under 32-bit Wine"
else other=i686; how="the x86_64 build under wine64 (this machine's kernel does not run 32-bit code)"; fi
# The emulated machine's speed factor (below) compares it with this machine
# as it runs now, before set-up, the builds and the tests load it.
host_ms=
if [ "$arch" = x86_64 ]; then
  . "$here/vm-i686-lib.sh"
  host_ms=$(vm_calibrate)
fi

mkdir -p "$root/build"
# Where the run's time goes, shown with its summary (tools/timeline.sh).
timeline_start "$root/build/timeline.log"
configure() {  # configure CFG: once per folder
  local cfg=$1 dir=$root/build/$1
  [ -f "$dir/build.ninja" ] && return 0
  "$here/configure.sh" "$cfg" "$dir" >"$root/build/configure-$cfg.log" 2>&1 \
    || { tail -30 "$root/build/configure-$cfg.log"; echo "test: configuring $cfg failed" >&2; return 1; }
}

# On a fresh machine set-up installs what the Windows folders' builds need
# first; the build the Windows tests run on (the longest way to the end of
# the run) then starts while the other packages install, which take minutes
# of a single processor (dpkg). Its output goes to a log until set-up ends.
# It runs at a lower priority, so that dpkg keeps its processor. Beside it
# set-up still takes about twice as long (7:22 against 4:00 on 8
# processors; 7:50 with the build at the same priority), and ends after
# the build: dpkg waits on the disk behind the build's writes, it seems.
step "set-up"
early_log=$root/build/early-$arch.log ready=$root/build/setup-windows.ready early_pid=
rm -f "$ready"
ORVO_SETUP_WINDOWS_READY=$ready "$here/setup.sh" &
setup_pid=$!
while [ ! -e "$ready" ] && kill -0 "$setup_pid" 2>/dev/null; do sleep 1; done
if [ -e "$ready" ]; then
  { configure "$arch" && nice -n 10 ninja -C "$root/build/$arch" -j"$jobs"; } >"$early_log" 2>&1 &
  early_pid=$!
fi
if ! wait "$setup_pid"; then
  [ -z "$early_pid" ] || { pkill -P "$early_pid"; kill "$early_pid"; wait "$early_pid"; }
  die "set-up failed"
fi
rm -f "$ready"
timeline_mark "set-up ended"

# Where the kernel refuses 32-bit code: the i686 build's smoke set runs in
# an emulated machine whose kernel runs it (tools/vm-i686.sh, label
# i686-vm-smoke), beside the Windows tests, booted while the i686 build
# runs; only where qemu-system-x86_64 is missing (or ORVO_VM_STAGE=0) the
# qemu-user smoke set after them instead.
vm_stage= vm_cpus=$(( jobs < 4 ? jobs : 4 )) vm_alone=
[ "$jobs" -lt 4 ] && vm_alone=1
[ "${ORVO_VM_STAGE:-1}" != 0 ] && [ "$arch" = x86_64 ] && command -v qemu-system-x86_64 >/dev/null && vm_stage=1
[ -n "$vm_stage" ] && [ -n "$host_ms" ] && export ORVO_VM_HOST_MS=$host_ms

# The folders are configured side by side (each is a cmake run of its own,
# a few seconds of one processor).
step "configure: native, tsan, i686, x86_64"
pids=()
for cfg in native tsan i686 x86_64; do [ "$cfg" = "$arch" ] && [ -n "$early_pid" ] || { configure "$cfg" & pids+=($!); }; done
for p in "${pids[@]}"; do wait "$p" || die "configuring failed"; done

# The emulated machine's kernel and its 32-bit Wine template (a few
# minutes on a fresh machine, mostly waiting on the package registry and
# on Wine) are made ready beside the builds; the stage's own run waits for
# them (the cache's lock) and finds them ready.
vm_prepare_log=$root/build/vm-prepare.log vm_prepare_pid=
if [ -n "$vm_stage" ]; then
  nice -n 10 "$here/vm-i686.sh" --build "$root/build/i686" --prepare >"$vm_prepare_log" 2>&1 &
  vm_prepare_pid=$!
fi

# The build the Windows tests run on comes first, alone (when set-up did not
# start it already): it is the longest way to the end of the run.
step "build: $arch (the Windows tests run on it)"
if [ -n "$early_pid" ]; then
  wait "$early_pid"
  echo "test: begun during set-up (its output until then: $early_log)"
  configure "$arch" || die "configuring failed"
fi
ninja -C "$root/build/$arch" -j"$jobs" || die "building $arch failed"
timeline_mark "build: $arch ended"

# Wine slots (tests at once): one per processor; below four processors two
# per processor, as the tests there mostly wait (on Wine, timers, peers):
# with one per processor two cores stood half idle (2,562 s of Windows
# tests, busy 49-85%), with two per processor busy throughout (1,297 s).
export ORVO_WINE_SLOTS=${ORVO_WINE_SLOTS:-$(( jobs < 4 ? 2 * jobs : jobs ))}
passed=0 failed=0
counts=$root/build/test-counts
: >"$counts"
run_ctest() {     # run_ctest <build> <ctest args...>; adds to the totals
  local dir=$1; shift
  local log=$dir/ctest-summary.log
  # Tests at once: one per processor, or per Wine slot (at_once=N).
  ctest --test-dir "$dir" -j"${at_once:-$jobs}" --output-on-failure "$@" 2>&1 | tee "$log"
  count_ctest "$log"
}
count_ctest() {   # count_ctest LOG: adds the CTest run that LOG shows to the totals
  local log=$1 line total bad
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    grep -q "No tests were found" "$log" && return 0
    echo "0 1" >>"$counts"; return 0
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  echo "$((total - bad)) $bad" >>"$counts"
}

# Every process a test starts carries this run's id, and every temporary
# folder lands in this run's own folder: what is left of them at the end was
# left behind by a test.
export ORVO_RUN_ID=t$$
export TMPDIR=$root/build/tmp
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"

# Beside the Windows tests (which mostly wait: on Wine, on the programs'
# timers, on the peers' time-outs) the other builds and their tests run at a
# lower priority, their output kept in logs that are shown once they end.
# Two chains side by side: the other Windows build (the longest of them; run
# after the native chain it was the last thing the run waited for) and the
# native folders' builds and tests; each gets every processor, the lower
# priority lets the Windows tests go first. The other Windows build goes
# before the native chain (which runs lower still): with the emulated
# machine's stage after it, it is the longer way to the run's end.
others_log=$root/build/others.log
# What became of the emulated machine's stage (other_chain writes it).
vm_result=$root/build/vm-stage.result
# The Windows tests' progress (CTest's output) and end, for the chain that
# waits for them (vm_alone).
windows_done=$root/build/windows-tests.done main_pid=$$ windows_log=$root/build/$arch/ctest-summary.log
rm -f "$windows_done" "$windows_log"
native_chain() {
  step "build: native"
  if ninja -C "$root/build/native" -j"$jobs"; then
    step "native tests (AddressSanitizer, UBSan, libFuzzer)"
    run_ctest "$root/build/native" "${ctest_args[@]}"
  else
    echo "test: building native failed"; echo "0 1" >>"$counts"
  fi
  # ThreadSanitizer cannot share a build with AddressSanitizer: a fourth
  # folder, holding only the programs of the tests labelled "threads".
  step "build: tsan (the tests of the classes that own threads)"
  if ninja -C "$root/build/tsan" -j"$jobs" thread_tests; then
    step "tests of the classes that own threads (ThreadSanitizer)"
    run_ctest "$root/build/tsan" -L threads "${ctest_args[@]}"
  else
    echo "test: building tsan failed"; echo "0 1" >>"$counts"
  fi
  timeline_mark "native and tsan tests ended"
}
other_chain() {
  # Its test programs would never run here: the deliverables (the product,
  # the add-ons, the tools, their libraries) and the smoke set's programs
  # (with the emulated machine's stage, that set's programs: vm_smoke).
  local target=deliverables vm_pid= go=$root/build/$other.vm-go log=$root/build/$other/vm-smoke.log
  rm -f "$vm_result"
  [ -n "$vm_stage" ] && target=vm_smoke
  rm -f "$go"
  # The product's smoke set in the emulated machine (tools/vm-i686.sh), at
  # the lower priority of this chain: the machine boots and makes its Wine
  # slots while the folder is built, and its tests start once the build
  # says go. On a machine of fewer than four processors it boots once the
  # folder is built, and its tests wait until every Windows test has
  # started and no more of them run than half the processors (one on two):
  # beside all of them it got so little of the processors that its tests
  # ran out of time, though their time-outs scale with the speed it
  # measured; then the Windows tests' slots only empty, and the machine
  # takes what the last ones leave (the speed it measures at go counts them).
  [ -n "$vm_stage" ] && [ -z "$vm_alone" ] && vm_start
  step "build: $other ($target)"
  if ninja -C "$root/build/$other" -j"$jobs" "$target"; then
    timeline_mark "build: $other ($target) ended"
    [ -n "$vm_stage" ] && [ -n "$vm_alone" ] && vm_start
    [ -n "$vm_pid" ] && [ -z "$vm_alone" ] && vm_word go
    step "build checks of the $other build"
    run_ctest "$root/build/$other" -L build "${ctest_args[@]}"
  else
    echo "test: building $other failed"; echo "0 1" >>"$counts"
    [ -z "$vm_pid" ] || { vm_word stop; wait "$vm_pid"; rm -f "$go"; }
    return 1
  fi
  [ -n "$vm_stage" ] || return 0
  if [ -n "$vm_alone" ]; then
    local most=$(( jobs / 2 > 0 ? jobs / 2 : 1 )) running
    while [ ! -f "$windows_done" ] && kill -0 "$main_pid" 2>/dev/null; do
      running=$(ctest_still_running "$windows_log") && [ "$running" -le "$most" ] && break
      sleep 2
    done
    vm_word go
  fi
  step "smoke set of the i686 build (the product) in an emulated machine whose kernel runs 32-bit code"
  wait "$vm_pid"
  local rc=$? why
  timeline_mark "the emulated machine ended"
  rm -f "$go"
  cat "$log"
  count_ctest "$log"
  # For the summary: the tests ran, or why none did.
  if grep -qE '[0-9]+% tests passed, [0-9]+ tests? failed out of' "$log"; then
    echo ran
  else
    why=$(sed -n 's/^vm-i686: no test ran: //p' "$log" | tail -1)
    [ -n "$why" ] || why="the machine ended without the results of its tests (status $rc)"
    echo "$why"
  fi >"$vm_result"
}
vm_start() {    # boots the emulated machine; its tests wait for vm_word go
  timeline_mark "the emulated machine boots"
  "$root/tools/vm-i686.sh" --build "$root/build/$other" --cpus "$vm_cpus" --go-file "$go" -- \
    "${ctest_args[@]}" -L i686-vm-smoke >"$log" 2>&1 &
  vm_pid=$!
}
vm_word() {     # vm_word go|stop: tells the machine
  echo "$1" >"$go.part" && mv "$go.part" "$go"
  timeline_mark "the emulated machine told: $1"
}
others() {
  ( renice -n 15 -p "$BASHPID" >/dev/null; native_chain ) >"$others_log.native" 2>&1 &
  local native_pid=$! built=0
  other_chain >"$others_log.$other" 2>&1 || built=1
  wait "$native_pid"
  cat "$others_log.native" "$others_log.$other"
  rm -f "$others_log.native" "$others_log.$other"
  return $built
}
step "native builds and tests, and the $other build, beside the Windows tests (shown when they end)"
nice -n 10 bash -c "$(declare -f step timeline_mark ctest_still_running native_chain other_chain vm_start vm_word others run_ctest count_ctest); $(declare -p root jobs counts other ctest_args others_log vm_stage vm_cpus vm_alone windows_done windows_log main_pid vm_result); others" \
  >"$others_log" 2>&1 &
others_pid=$!

step "Windows tests on $how"
# A fresh wine server and display for this run (a previous run's may still
# linger), and the slots made ready (each a prefix copied from the folder's
# template, with its server, services and desktop started) before the tests
# start in parallel, one slot per test that runs.
# ORVO_WINE_SLOTS=N sets another number of slots (and of tests at once).
# Without them the Windows tests cannot run: that counts as a failure, and
# the run goes on to the other chain's results and its own clean-up rather
# than leaving that chain running behind it.
"$here/wine-run.sh" --build "$root/build/$arch" --stop
if "$here/wine-run.sh" --build "$root/build/$arch" --arch "$arch" --slots "$ORVO_WINE_SLOTS"; then
  # Where the whole suite runs on the i686 build, the emulated machine's
  # cut-down copies of its tests (label smoke-subset) would only run them
  # twice.
  windows_args=("${ctest_args[@]}")
  [ "$arch" = i686 ] && [ ${#ctest_args[@]} -eq 0 ] && windows_args=(-LE smoke-subset)
  at_once=$ORVO_WINE_SLOTS run_ctest "$root/build/$arch" "${windows_args[@]}"
else
  echo "test: the Wine prefixes of build/$arch could not be prepared: no Windows test ran"
  echo "0 1" >>"$counts"
fi
"$here/wine-run.sh" --build "$root/build/$arch" --stop
timeline_mark "Windows tests ended"
: >"$windows_done"

wait "$others_pid"
other_built=$?
rm -f "$windows_done"
cat "$others_log"
if [ -n "$vm_prepare_pid" ]; then
  wait "$vm_prepare_pid" || { echo "test: the emulated machine could not be prepared:"; cat "$vm_prepare_log"; }
fi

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
  if "$here/wine-run.sh" --build "$root/build/i686" --arch i686 --slots "$ORVO_WINE_SLOTS"; then
    at_once=$ORVO_WINE_SLOTS run_ctest "$root/build/i686" -L i686-smoke "${ctest_args[@]}"
  else
    echo "test: the Wine prefixes of build/i686 could not be prepared"
    echo "0 1" >>"$counts"
  fi
  smoke_end
  trap - EXIT TERM INT HUP
}
smoke=
if [ "$arch" = x86_64 ] && [ -z "$vm_stage" ] && [ "$other_built" -eq 0 ] && "$here/arch-probe.sh" --emulated; then
  smoke=1
  step "smoke set of the i686 build (the product) under 32-bit Wine through qemu-user"
  exec 8>>"$("$here/emulation.sh" lock-file)"
  if flock -w 900 8; then
    smoke_step 8>&-
  else
    echo "test: another run's smoke set kept the emulator's lock for 15 minutes"
    echo "0 1" >>"$counts"
  fi
  exec 8>&-
fi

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
if [ $left -eq 0 ]; then echo "nothing"; else echo "0 1" >>"$counts"; fi
read -r passed failed < <(awk '{p += $1; f += $2} END {print p + 0, f + 0}' "$counts")

# A failed test's output lies in the middle of the run's long output, where
# a reader of its tail (a CI page that keeps its start and end) never sees
# it: it is shown once more here, the first 80 lines of each.
vm_said=
[ -n "$vm_stage" ] && [ "$other_built" -eq 0 ] && vm_said=$(cat "$vm_result" 2>/dev/null)
if [ "$failed" -ne 0 ]; then
  step "what the failed tests printed"
  for log in "$root"/build/*/ctest-summary.log "$root/build/$other/vm-smoke.log"; do
    [ -f "$log" ] || continue
    awk '/\*\*\*(Failed|Timeout|Exception)|\*\*\*Not Run/ { show = 1; n = 0; print; next }
         show && (/^ +Start +[0-9]+:/ || /^ *[0-9]+\/[0-9]+ Test +#/ || /^[0-9]+% tests passed/) { show = 0 }
         show && n++ < 80 { print }' "$log"
  done
  if [ -n "$vm_stage" ] && [ "$other_built" -eq 0 ] && [ "$vm_said" != ran ]; then
    echo "The emulated machine's stage ran no test: ${vm_said:-it left no result}. The end of its output ($other/vm-smoke.log):"
    tail -n 40 "$root/build/$other/vm-smoke.log" 2>/dev/null | sed 's/^/  /'
  fi
fi

step "summary"
echo "Windows code was tested on $how."
if [ "$arch" = x86_64 ]; then
  if [ -n "$vm_stage" ] && [ "$other_built" -eq 0 ] && [ "$vm_said" = ran ]; then echo "The i686 build's smoke set (label i686-vm-smoke) ran in an emulated machine."
  elif [ -n "$vm_stage" ] && [ "$other_built" -eq 0 ]; then
    echo "The i686 build's smoke set (label i686-vm-smoke) did not run in the emulated machine: ${vm_said:-its stage left no result}."
  elif [ -n "$smoke" ]; then echo "The i686 build's smoke set (label i686-smoke) ran under emulation."
  elif [ "$other_built" -ne 0 ]; then echo "The i686 build did not run: it failed to build."
  else echo "The i686 build did not run: this machine runs no 32-bit code, not even through an emulator."; fi
fi
timeline_mark "the end"
# Tests the cost table does not know start first (cmake/test-slots): worth
# a new table once they have run.
untimed=$(grep -c . "$root/build/$arch/cmake/test-slots/untimed.txt" 2>/dev/null)
[ "${untimed:-0}" -gt 0 ] && echo "$untimed of the tests have no time in cmake/test-costs.txt and started first" \
  "(build/$arch/cmake/test-slots/untimed.txt); tools/test-costs.sh build/$arch build/native writes it anew."
echo "Where the time went (minutes:seconds from the start; the share of this run's processors busy since the line before):"
timeline_report "$ORVO_TIMELINE" | sed 's/^/  /'
# The run's very end is what a reader of its tail sees for sure: each failed
# test once more, with the first lines of its output that say what failed.
if [ "$failed" -ne 0 ]; then
  echo "The failed tests, and what each said first:"
  for log in "$root"/build/*/ctest-summary.log "$root/build/$other/vm-smoke.log"; do
    [ -f "$log" ] || continue
    ctest_failures_said "$log" "$(basename "$(dirname "$log")")"
  done
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
