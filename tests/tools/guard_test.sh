#!/bin/bash
# The guard of the test scripts (tests/support/guard.sh): a failure stops
# the script with its message and the guard's clean-up, also when it comes
# from a helper that runs in $(...) for its value (the script must not go
# on with the message as that value, as the real-input menu test's clock
# helper once did); a failure in the script itself does the same. A mouse
# button the script holds down (guard_mousedown) is let go on every way out,
# a time-out included, and only then (xdotool is a stand-in that writes
# down its calls and their display).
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
# Scripts that end at once leave nothing that holds their output open: the
# watchdog's timer outlived about every third one when the script's end
# killed the watchdog just after the timer's start, and CTest then waited
# for the output until the budget ran out. Thirty such ends, and no
# process has the output file open.
cat >"$work/quick.sh" <<SCRIPT
. "$src/tests/support/guard.sh"
guard_init guardtest 60
v=\$(echo "a value")
exit 0
SCRIPT
for i in $(seq 30); do TMPDIR=$work bash "$work/quick.sh" >>"$work/quick.out" 2>&1; done
holders=$(find /proc/[0-9]*/fd -lname "$work/quick.out" 2>/dev/null | cut -d/ -f3 | sort -u)
if [ -n "$holders" ]; then
  echo "processes left holding the output of scripts that ended at once:"
  for p in $holders; do echo "  $p: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; kill "$p" 2>/dev/null; done
  failed=1
fi
mkdir -p "$work/bin"
# With XDOTOOL_TERM_UP set, letting the button go also sends the script
# TERM, as a watchdog's late signal would arrive during the clean-up.
cat >"$work/bin/xdotool" <<'FAKE'
#!/bin/bash
echo "$DISPLAY $*" >>"$XDOTOOL_LOG"
[ -n "${XDOTOOL_TERM_UP:-}" ] && [ "$1" = mouseup ] && kill -TERM "$PPID"
exit 0
FAKE
chmod +x "$work/bin/xdotool"

# The budget of a case's guarded script: 8 s where the case is a time-out
# (its body outlasts it), else 60 s, which only a hung case reaches. The
# scripts run with the largest speed factor: the watchdog's grace after it
# has stopped a script (15 s, scaled) then outlasts the script's own clean-up
# on a starved machine, where the watchdog would clean up beside it.
budget_of() { case $1 in *time-out*) echo 8 ;; *) echo 60 ;; esac; }

# check_button NAME BODY CALLS [TERM_UP]: runs BODY in a guarded script
# (budget_of NAME) on display :42; the stand-in's calls, joined by "; ", must
# be CALLS, and the clean-up must have run to its end (no guard folder left).
check_button() {
  local name=$1 body=$2 want=$3 got
  cat >"$work/$name.sh" <<SCRIPT
. "$src/tests/support/guard.sh"
guard_init guardtest $(budget_of "$name")
echo "\$guard_dir" >"$work/$name.dir"
export DISPLAY=:42
$body
SCRIPT
  PATH="$work/bin:$PATH" XDOTOOL_LOG="$work/$name.calls" XDOTOOL_TERM_UP=${4:-} TMPDIR=$work ORVO_SPEED_FACTOR=30 \
    bash "$work/$name.sh" >"$work/$name.out" 2>&1
  got=$(paste -sd';' "$work/$name.calls" 2>/dev/null | sed 's/;/; /g')
  if [ "$got" != "$want" ]; then
    echo "$name: xdotool calls '$got', expected '$want'; the script's output:"
    sed 's/^/  /' "$work/$name.out"
    failed=1
  fi
  if [ -d "$(cat "$work/$name.dir" 2>/dev/null)" ]; then
    echo "$name: the guard folder was left behind (the clean-up did not end); the script's output:"
    sed 's/^/  /' "$work/$name.out"
    failed=1
  fi
}

down=":42 mousedown 1" up=":42 mouseup 1"
check_button button-failure 'guard_mousedown; guard_fail "mid-drag"' "$down; $up"
check_button button-success 'guard_mousedown; exit 0' "$down; $up"
check_button button-time-out 'guard_mousedown; sleep 60' "$down; $up"
check_button button-let-go 'guard_mousedown; guard_mouseup; guard_fail "after the drag"' "$down; $up"
check_button no-button 'guard_fail "before any drag"' ""
check_button term-in-clean-up 'guard_mousedown; guard_fail "mid-drag"' "$down; $up" 1
check_button term-in-time-out 'guard_mousedown; sleep 60' "$down; $up" 1
# The watchdog's signal is the script's before its stopped command ends: the
# script goes no further (on a busy machine it went on, or it had ended and
# was in its exit trap, whose exit on the late signal ended the shell with
# nothing cleaned up).
check_button time-out-goes-no-further 'guard_mousedown; sleep 60; xdotool key went-on' "$down; $up"
# What a failed test keeps (guard_keep): the text logs below its folder,
# wherever a run put them, in their places; not a Wine prefix's or HOME's,
# not a browser profile's binary journals, no other file, of a large log its
# end; nothing, and no earlier run's, when the test passed.
# check_keep NAME BODY WANT: BODY in a guarded script (budget_of NAME) that
# keeps its logs in $work/NAME.kept (where an earlier run's log lies);
# the files kept ("path:size", sorted) must be WANT.
check_keep() {
  local name=$1 body=$2 want=$3 kept=$work/$1.kept got
  mkdir -p "$kept" && echo "an earlier run" >"$kept/earlier.log"
  cat >"$work/$name.sh" <<SCRIPT
. "$src/tests/support/guard.sh"
guard_init guardtest $(budget_of "$name")
guard_keep "$kept"
cd "\$guard_dir" && mkdir -p run/brisk/wine/wineprefix run/brisk/wine/winehome run/standin chromium
echo "brisk's run" >brisk.log
printf 'logged in\r\n' >run/brisk/orvo5.log
echo "made" >run/brisk/wine/wineprefix/setup.log
echo "home" >run/brisk/wine/winehome/home.log
printf 'journal\0' >chromium/000003.log
echo "arch=i686" >run/brisk/session
{ head -c 5000000 /dev/zero | tr '\\0' x; echo; echo "the end"; } >run/standin/standin.log
$body
SCRIPT
  TMPDIR=$work ORVO_SPEED_FACTOR=30 bash "$work/$name.sh" >"$work/$name.out" 2>&1
  got=$(find "$kept" -type f -printf '%P:%s\n' 2>/dev/null | sort | paste -sd' ')
  if [ "$got" != "$want" ]; then
    echo "$name: kept '$got', expected '$want'; the script's output:"
    sed 's/^/  /' "$work/$name.out"
    failed=1
  elif [ -n "$want" ] && [ "$(tail -1 "$kept/run/standin/standin.log")" != "the end" ]; then
    echo "$name: the large log kept does not end as the log did: $(tail -c 40 "$kept/run/standin/standin.log")"
    failed=1
  fi
}
kept_logs="brisk.log:12 run/brisk/orvo5.log:11 run/standin/standin.log:4194304"
check_keep keep-failure 'guard_fail "no login"' "$kept_logs"
check_keep keep-time-out 'sleep 60' "$kept_logs"
check_keep keep-success 'exit 0' ""
# A script that fails before its watchdog has run at all still has its
# folder in its clean-up, and shows its logs: its end stops the watchdog
# with a signal, and bash hands a subshell the script's exit trap until it
# has dropped it there, so the watchdog cleaned up too and removed the
# folder under the script's own clean-up, whose logs were neither shown nor
# kept (keep-failure, once on a busy machine). With a real-time priority
# on one processor the script goes on after the fork until it first waits,
# and the signal always comes in that moment; where that priority is
# refused, one processor alone makes it come there mostly.
first_cpu=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
at_once=(taskset -c "${first_cpu:-0}")
chrt -f 1 true 2>/dev/null && at_once=(chrt -f 1 "${at_once[@]}")
# Until it waits, the script runs builtins only.
cat >"$work/at-once.sh" <<SCRIPT
. "$src/tests/support/guard.sh"
guard_init guardtest 60
echo "\$guard_dir" >"$work/at-once.dir"
echo "the body's line" >"\$guard_dir/body.log"
guard_log "\$guard_dir/body.log"
guard_fail "at once"
SCRIPT
for i in 1 2 3; do
  TMPDIR=$work "${at_once[@]}" bash "$work/at-once.sh" >"$work/at-once.out" 2>&1
  if ! grep -qx "the body's line" "$work/at-once.out" || grep -q "No such file" "$work/at-once.out"; then
    echo "at-once (run $i, ${at_once[*]}): the log was not shown, or the folder was gone; the script's output:"
    sed 's/^/  /' "$work/at-once.out"
    failed=1
    break
  fi
  if [ -d "$(cat "$work/at-once.dir" 2>/dev/null)" ]; then
    echo "at-once (run $i): the guard folder was left behind"
    failed=1
    break
  fi
done

# The scripts' own waits on a slow machine: ORVO_SPEED_FACTOR counts only
# as a whole number from 1 to 30 (VALUE "-": unset).
. "$src/tests/support/guard.sh"
while read -r value want; do
  if [ "$value" = - ]; then got=$(unset ORVO_SPEED_FACTOR; guard_scaled 60)
  else got=$(ORVO_SPEED_FACTOR=$value guard_scaled 60); fi
  [ "$got" = "$want" ] || { echo "guard_scaled 60 with ORVO_SPEED_FACTOR '$value': $got, expected $want"; failed=1; }
done <<'CASES'
- 60
1 60
6 360
30 1800
31 60
0 60
06 60
-6 60
6x 60
2.5 60
999999999999999999999 60
CASES
# guard_until gives up once its scaled time is up: 1 s times 2.
started=$SECONDS
if ORVO_SPEED_FACTOR=2 guard_until 1 false; then echo "guard_until: false came true"; failed=1; fi
[ $((SECONDS - started)) -ge 2 ] || { echo "guard_until 1 false gave up after $((SECONDS - started)) s, not 2"; failed=1; }
ORVO_SPEED_FACTOR=2 guard_until 1 true || { echo "guard_until: true came false"; failed=1; }
# A process that has ended but waits for its parent to collect it (its
# parent here never does) keeps its pid and start time: it still has a
# start, but does not run; a running one does both.
bash -c 'sleep 0.1 & echo $! >"$1"; exec sleep 30' _ "$work/zombie.pid" &
keeper=$!
zombie_ended() { [ -s "$work/zombie.pid" ] && [ "$(cut -d' ' -f3 "/proc/$(cat "$work/zombie.pid")/stat" 2>/dev/null)" = Z ]; }
if guard_until 30 zombie_ended; then
  zombie=$(cat "$work/zombie.pid")
  orvo_start_of started "$zombie"
  orvo_running_start_of running "$zombie"
  [ -n "$started" ] && [ -z "$running" ] \
    || { echo "an ended, uncollected process: start '$started', running start '$running' (expected one, none)"; failed=1; }
  orvo_running_start_of running "$keeper"
  orvo_start_of started "$keeper"
  [ -n "$running" ] && [ "$running" = "$started" ] \
    || { echo "a running process: running start '$running', start '$started' (expected the same)"; failed=1; }
else
  echo "the ended child never showed as uncollected: $(cat "/proc/$(cat "$work/zombie.pid" 2>/dev/null)/stat" 2>&1)"
  failed=1
fi
kill "$keeper" 2>/dev/null
wait "$keeper" 2>/dev/null
# A program started by name through Wine's start.exe (a virtual desktop's
# explorer) whose start failed before any of its code ran is started again,
# at most three starts in all; any other failure ends at once.
# check_again NAME RUNS STATUS STARTS [PIPE]: the stand-in runner does, at
# its Nth start, what the Nth word of RUNS says (ok; internal: start.exe's
# failure; missing: start.exe's failure for a file that is not there;
# crash: status 5 after the first message again); the wrapper's status
# must be STATUS after STARTS starts. With PIPE its output is a pipe.
cat >"$work/bin/fake-runner" <<'FAKE'
#!/bin/bash
n=$(($(cat "$FAKE_COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE_COUNT"
read -ra runs <<<"$FAKE_RUNS"
fail() { printf 'Application could not be started, or no application associated with the specified file.\r\nShellExecuteEx failed: %s\r\n' "$1"; exit 1; }
case "${runs[n - 1]}" in
  ok) echo "ran: $*"; exit 0 ;;
  internal) fail "Internal error." ;;
  missing) fail "File not found." ;;
  crash) echo "the program crashed"; exit 5 ;;
esac
FAKE
chmod +x "$work/bin/fake-runner"
check_again() {
  local name=$1 runs=$2 want=$3 starts=$4 status got
  local run=(env FAKE_RUNS="$runs" FAKE_COUNT="$work/$name.count" "$src/tests/support/wine_start_again.sh"
             "$work/bin/fake-runner" explorer /desktop=x)
  rm -f "$work/$name.count"
  if [ -n "${5:-}" ]; then
    "${run[@]}" 2>&1 | cat >"$work/$name.out"
    status=${PIPESTATUS[0]}
  else
    "${run[@]}" >"$work/$name.out" 2>&1
    status=$?
  fi
  got=$(cat "$work/$name.count" 2>/dev/null)
  if [ "$status" != "$want" ] || [ "$got" != "$starts" ]; then
    echo "$name: status $status after ${got:-0} starts, expected $want after $starts; the output:"
    sed 's/^/  /' "$work/$name.out"
    failed=1
  fi
}
check_again again-ok "ok" 0 1
check_again again-once "internal ok" 0 2
check_again again-twice "internal internal ok" 0 3
check_again again-gives-up "internal internal internal ok" 1 3
check_again again-not-for-missing "missing ok" 1 1
check_again again-own-failure "internal crash ok" 5 2
check_again again-not-for-a-pipe "internal ok" 1 1 pipe
grep -q "start 2 of 3" "$work/again-once.out" \
  || { echo "again-once: the output does not say the start was made again:"; sed 's/^/  /' "$work/again-once.out"; failed=1; }
# The LAB scripts' waits (tests/gui/docking/lab_script.sh): a wait that
# gives up says what it saw at its end, not what was there when it began;
# quotes and apostrophes in the message stay as they are. The looks
# change what they look at and then let the wait's time run out.
# check_wait NAME CALL WANT: CALL in a guarded script; its output must hold
# the line WANT and not go on.
check_wait() {
  local name=$1 call=$2 want=$3
  cat >"$work/$name.sh" <<SCRIPT
. "$src/tests/support/guard.sh"
guard_init guardtest 60
echo "\$guard_dir" >"$work/$name.dir"
cd "$work" || exit 2
. "$src/tests/gui/docking/lab_script.sh"
kind=before
kind() { echo "\$kind"; }
kind_is() { kind=after; SECONDS=1000000; [ "\$(kind)" = "\$1" ]; }
ctrl_fail() { echo "FAILED with Ctrl let go: \$*"; exit 1; }
$call
echo "went on"
SCRIPT
  TMPDIR=$work bash "$work/$name.sh" >"$work/$name.out" 2>&1
  if ! grep -qxF -- "$want" "$work/$name.out" || grep -q "went on" "$work/$name.out"; then
    echo "$name: expected the line '$want' and no \"went on\"; the script's output:"
    sed 's/^/  /' "$work/$name.out"
    failed=1
  fi
  if [ -d "$(cat "$work/$name.dir" 2>/dev/null)" ]; then
    echo "$name: the guard folder was left behind"
    failed=1
  fi
}
check_wait wait-for-single-quoted \
  "wait_for 'Ctrl let go: kind \$(kind), not 9 (\"the cross'\\''s arm\" \$(printf \"%s\" \"x  y\"))' kind_is 9" \
  "FAILED: guardtest: Ctrl let go: kind after, not 9 (\"the cross's arm\" x  y)"
check_wait wait-for-escaped \
  "wait_for \"the cross's arm: kind \\\$(kind), not 9\" kind_is 9" \
  "FAILED: guardtest: the cross's arm: kind after, not 9"
check_wait wait-then-own-failure \
  "wait_then ctrl_fail 'kind \$kind' kind_is 9" \
  "FAILED with Ctrl let go: kind after"
[ $failed -eq 0 ] && echo "guard_test: passed"
exit $failed
