#!/bin/bash
# Runs a command that has the test's runner start a Wine program by name
# (a virtual desktop's explorer: "explorer /desktop=NAME,WxH PROGRAM"), and
# exits with its status:
#   wine_start_again.sh CMD [ARGS...]
# Wine starts a program named without a path through its start.exe, and that
# start has been seen to fail on a loaded machine with "ShellExecuteEx
# failed: Internal error": the new process ended before any of its own code
# ran (Wine reports a process that dies before its start is done as an
# internal error). Nothing of the test ran then, so the command is run again,
# at most twice more, and the output says so. Any other failure is the
# command's own and ends this at once.
# The failure is read from this script's output, which must be a file (the
# log of guard_bg); with any other output the command runs once.
set -u
out=$(readlink "/proc/$$/fd/1" 2>/dev/null)
[ -f "$out" ] || out=
attempt=1
while :; do
  from=0
  [ -n "$out" ] && from=$(stat -c %s "$out")
  "$@"
  status=$?
  [ "$status" -ne 0 ] && [ -n "$out" ] && [ "$attempt" -lt 3 ] || exit "$status"
  tail -c "+$((from + 1))" "$out" | tr -d '\r' | grep -q '^ShellExecuteEx failed: Internal error' \
    || exit "$status"
  attempt=$((attempt + 1))
  echo "wine_start_again: Wine's start failed before the program ran (status $status): start $attempt of 3"
done
