#!/bin/bash
# The pure parts of the test run's order and timeline: when CTest's output
# shows every test started, and how many still run then
# (tools/test-schedule.sh: on fewer than four processors the emulated
# machine's tests start once few do), the processors a run may use, and
# the timeline's report of its steps with the share of those processors
# that was busy between two marks (tools/timeline.sh), and what the failed
# tests said first, for the run's last lines.
#   test_schedule_test.sh SOURCE_DIR
set -u
src=$1
. "$src/tools/test-schedule.sh"
. "$src/tools/timeline.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5schedule.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf '%s:\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
    failed=1
  fi
}

# CTest's output, as it grows: each case a log (lines joined by "|"),
# whether every test has started, and how many still run then.
while IFS=';' read -r want running lines; do
  tr '|' '\n' <<<"$lines" >"$work/ctest.log"
  got=no; ctest_still_running "$work/ctest.log" >/dev/null && got=yes
  expect "every test started in: $lines" "$want" "$got"
  got=$(ctest_still_running "$work/ctest.log") || got=-
  expect "tests still running in: $lines" "$running" "$got"
done <<'CASES'
no;-;Test project /b/x86_64
no;-;Test project /b/x86_64|        Start  59: a_test|        Start   7: b_test
no;-;        Start  59: a_test|        Start   7: b_test|  1/3 Test  #7: b_test ...........   Passed    1.02 sec
yes;2;        Start  59: a_test|        Start   7: b_test|  1/3 Test  #7: b_test ...   Passed    1.02 sec|        Start 231: c_test
yes;1;        Start  59: a_test|        Start   7: b_test|  1/3 Test  #7: b_test ...   Passed    1.02 sec|        Start 231: c_test|  2/3 Test #231: c_test ...   Passed   9.00 sec
yes;0;        Start  1: a|        Start  2: b|1/2 Test #1: a ....***Failed   3.00 sec|2/2 Test #2: b ...   Passed   1.00 sec
no;-;      Start 10: a|      Start 11: b|  1/12 Test #10: a ...   Passed   1.00 sec|      Start 12: c
yes;0;      Start 10: a|  1/1 Test #10: a ...   Passed   1.00 sec|100% tests passed, 0 tests failed out of 1
CASES
ctest_still_running "$work/missing.log" && expect "a log that is not there" "no" "yes"

# Cpus_allowed_list as /proc/self/status gives it.
while IFS=';' read -r list want; do
  expect "processors of '$list'" "$want" "$(timeline_cpus "$list")"
done <<'CASES'
0-1;cpu0 cpu1
3;cpu3
0-1,4,6-7;cpu0 cpu1 cpu4 cpu6 cpu7
2,3;cpu2 cpu3
CASES

# The report: minutes:seconds and what, with the busy share since the
# line before (the first line has none, nor one that came within 10 s).
printf '%s\n' "0 100 900 set-up" "75 400 1200 set-up ended" "600 1300 1300 build: x86_64 ended" \
  "605 1302 1308 Windows tests" "3725 2300 3300 Windows tests ended" >"$work/timeline.log"
expect "the timeline's report" \
  "  0:00  set-up|  1:15  set-up ended  (busy 50%)| 10:00  build: x86_64 ended  (busy 90%)| 10:05  Windows tests| 62:05  Windows tests ended  (busy 33%)" \
  "$(timeline_report "$work/timeline.log" | paste -sd '|')"

# A run's own timeline: marks in order, with the run's processors counted.
(
  timeline_start "$work/own.log"
  timeline_mark "first step"
  timeline_mark "second step"
)
expect "marks written" 2 "$(wc -l <"$work/own.log")"
awk 'NF < 4 || $1 !~ /^[0-9]+$/ || $2 !~ /^[0-9]+$/ || $3 !~ /^[0-9]+$/ { bad = 1 } END { exit bad }' "$work/own.log" \
  || { echo "a mark is not \"SECONDS BUSY IDLE WHAT\":"; sed 's/^/  /' "$work/own.log"; failed=1; }
# What the failed tests said, for the run's last lines: the lines that say
# what failed (three at most, cut at 160 characters), else the first two; a
# test whose output ends at the next test's line, CTest's last line or the
# log's end; a test that printed nothing.
long=$(printf 'x%.0s' $(seq 200))
cat >"$work/summary.log" <<LOG
        Start 234: run_test
 40/234 Test #234: run_test .................***Failed   21.76 sec
FAILED: the first run did not become ready
--- first.log (last 40 lines; exit status 1)
run: the prefix could not be made ready (status 1)
run: stopped
        Start 142: b_test
 41/234 Test #142: b_test ....................   Passed   97.26 sec
 42/234 Test  #12: quiet_test ..........***Failed  30.10 sec
first line
second line
third line
 43/234 Test  #13: hung_test ..........***Timeout  30.10 sec
 44/234 Test  #14: noisy_test ..........***Failed  3.00 sec
Error one $long
expected 1, got 2
FAILED: three
FAILED: four
100% tests passed, 0 tests failed out of 1
 45/234 Test  #15: last_test ..........***Failed  3.00 sec
hint
LOG
expect "what the failed tests said" \
  "  run_test (b): FAILED: the first run did not become ready | run: the prefix could not be made ready (status 1)|  quiet_test (b): first line | second line|  hung_test (b): (nothing)|  noisy_test (b): Error one ${long:0:150} | expected 1, got 2 | FAILED: three|  last_test (b): hint" \
  "$(ctest_failures_said "$work/summary.log" b | paste -sd '|')"
[ $failed -eq 0 ] && echo "all cases passed"
exit $failed
