# The guard of a test script (sourced): a work folder, the processes the
# test starts, the logs it shows when it fails, and a watchdog of its own
# below CTest's time-out, so that the test says what it saw and cleans up on
# every path, a time-out included.
#
#   guard_init NAME [SECONDS]   makes $guard_dir (under $TMPDIR; the test's
#                               temporary folder, removed on exit) and arms the
#                               watchdog: ORVO_WATCHDOG_SECONDS when set
#                               (CTest's time-out less a margin), else SECONDS;
#                               $guard_seconds is that budget (0: none), for
#                               programs that need a bound of their own below it
#   guard_bg LOG CMD [ARGS...]  starts CMD in a process group of its own,
#                               output to LOG (shown on failure, with how
#                               CMD ended); its pid is $guard_pid
#   guard_desktop LOG CMD [ARGS...]
#                               guard_bg for a runner's command that starts a
#                               program on a virtual desktop ("explorer
#                               /desktop=NAME,WxH PROGRAM"): a start that Wine
#                               failed before any of the program ran is made
#                               again (tests/support/wine_start_again.sh)
#   guard_wait PID              waits for a process of guard_bg; its status
#   guard_log FILE...           more files to show on failure
#   guard_keep DIR              on failure, every log left under $guard_dir
#                               (a text file *.log outside Wine prefixes and
#                               HOMEs; of a larger one its last 4 MB) is
#                               copied into DIR, in its place below
#                               $guard_dir, before the folder goes: for a
#                               test's output folder, which outlives the test
#                               (the emulated machine's stage brings it
#                               back). DIR is emptied here: it holds the logs
#                               of the last run only, and only if it failed
#   guard_filter REGEX          lines of the logs not to show (traces)
#   guard_fail MESSAGE          says what failed and exits 1; called in a
#                               subshell (a helper run in $(...) for its
#                               value), it stops the script too
#   guard_wait_line FILE REGEX SECONDS
#                               waits until a line of FILE matches REGEX
#                               (true) or SECONDS (scaled, see guard_scaled)
#                               have passed (false)
#   guard_until SECONDS CMD [ARGS...]
#                               runs CMD every 0.2 s until it succeeds
#                               (true) or SECONDS (scaled) have passed (false)
#   guard_scaled SECONDS        prints the script's own wait budget on this
#                               machine: SECONDS (a whole number) times
#                               ORVO_SPEED_FACTOR, a whole number from 1 to
#                               30 that the emulated machine's stage
#                               measures (1 when unset or anything else);
#                               CTest's time-out and the watchdog are
#                               scaled by the stage already
#   guard_mousedown, guard_mouseup
#                               the left mouse button down and up (xdotool on
#                               $DISPLAY); the display outlives the test, so a
#                               button still down when the script ends (a
#                               failure or time-out mid-drag) is let go then
#
# On exit a mouse button the script left down is let go, the test's
# processes are ended (their process groups, then any process that carries
# the test's ORVO_RUN_ID: Wine programs they started included), then on
# failure the tail of every log is shown, each with the exit status of the
# program that wrote it (or that it was still running), then $guard_dir is
# removed.
_guard_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$_guard_root/tools/procs.sh"
. "$_guard_root/tools/speed.sh"

guard_init() {
  local name=$1 seconds=${ORVO_WATCHDOG_SECONDS:-${2:-0}}
  _guard_name=$name
  guard_seconds=0
  [[ "$seconds" =~ ^[1-9][0-9]*$ ]] && guard_seconds=$seconds
  guard_dir=$(mktemp -d "${TMPDIR:-/tmp}/orvo5$name.XXXXXX") || { echo "$name: no temporary folder"; exit 1; }
  : >"$guard_dir/.guard-groups"
  : >"$guard_dir/.guard-logs"
  : >"$guard_dir/.guard-status"
  export ORVO_RUN_ID=${ORVO_RUN_ID:+$ORVO_RUN_ID/}g$$
  export ORVO_PROCS_LABEL=$name
  _guard_main=$BASHPID
  # The programs run under this watchdog, not under one of their own each.
  unset ORVO_WATCHDOG_SECONDS
  trap '_guard_exit' EXIT
  trap 'echo "$_guard_name: stopped by a signal"; exit 143' TERM INT HUP
  # A failure in a subshell (see guard_fail) stops the script.
  trap 'exit 1' USR1
  _guard_watchdog=
  if [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    _guard_arm "$seconds" &
    _guard_watchdog=$!
  fi
}

guard_log() {
  local f
  for f in "$@"; do echo "$f" >>"$guard_dir/.guard-logs"; done
}

guard_keep() {
  rm -rf "$1"
  # A file: the watchdog, started before, reads it too.
  echo "$1" >"$guard_dir/.guard-keep"
}

guard_filter() { echo "$1" >"$guard_dir/.guard-filter"; }

guard_bg() {
  local log=$1
  shift
  guard_log "$log"
  setsid "$@" </dev/null >"$log" 2>&1 &
  guard_pid=$!
  # With its start time: the number of a group that has ended may lead
  # another test's group by the time this one ends.
  local start
  start=$(orvo_start_time "$guard_pid")
  printf '%s %s %s\n' "$guard_pid" "${start:--}" "$log" >>"$guard_dir/.guard-groups"
}

guard_desktop() {
  local log=$1
  shift
  guard_bg "$log" "$_guard_root/tests/support/wine_start_again.sh" "$@"
}

guard_wait() {
  local status
  wait "$1"
  status=$?
  # A signal to the script ends the wait, not the process.
  kill -0 "$1" 2>/dev/null || echo "$1 exit status $status" >>"$guard_dir/.guard-status"
  return $status
}

# How each process of guard_bg ended, before the clean-up ends the rest.
_guard_note_status() {
  local pid start log now status
  while read -r pid start log; do
    grep -q "^$pid " "$guard_dir/.guard-status" && continue
    now=$(orvo_start_time "$pid")
    if [ -n "$now" ] && [ "$now" = "$start" ]; then
      echo "$pid still running (ended by the clean-up)" >>"$guard_dir/.guard-status"
    else
      wait "$pid" 2>/dev/null
      status=$?
      [ $status -eq 127 ] && continue
      echo "$pid exit status $status" >>"$guard_dir/.guard-status"
    fi
  done <"$guard_dir/.guard-groups"
}

guard_fail() {
  if [ "$BASHPID" != "${_guard_main:-$BASHPID}" ]; then
    # In a subshell whose output is the caller's value, the message would
    # become that value and the script would go on with it: it goes to
    # stderr, and the script stops once the subshell has ended.
    echo "FAILED: $*" >&2
    kill -USR1 "$_guard_main" 2>/dev/null
    exit 1
  fi
  echo "FAILED: $*"
  exit 1
}

guard_scaled() { orvo_scaled "$1"; }

# Counts seconds, not rounds: on a loaded machine one look takes a while.
guard_until() {
  local until=$((SECONDS + $(guard_scaled "$1")))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.2
  done
}

# guard_until_running PID SECONDS COMMAND...: guard_until, given up at once
# when PID has ended (a program starting slowly on a busy machine is waited
# for; SECONDS bounds only a hung one).
guard_until_running() {
  local pid=$1 until=$((SECONDS + $(guard_scaled "$2")))
  shift 2
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || { "$@"; return; }
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.2
  done
}

guard_wait_line() {
  guard_until "$3" grep -qE "$2" "$1" 2>/dev/null
}

# The flag file names the display: the watchdog, started before the script
# chose its display, lets the button go there too.
guard_mousedown() {
  echo "$DISPLAY" >"$guard_dir/.guard-button"
  xdotool mousedown 1
}

guard_mouseup() {
  xdotool mouseup 1
  rm -f "$guard_dir/.guard-button"
}

# A button left down would hold the next test's first click on the display.
_guard_release_button() {
  [ -f "$guard_dir/.guard-button" ] || return 0
  DISPLAY=$(cat "$guard_dir/.guard-button") xdotool mouseup 1 2>/dev/null
  rm -f "$guard_dir/.guard-button"
}

_guard_show_logs() {
  local f p s l pid how
  while IFS= read -r f; do
    [ -f "$f" ] || continue
    pid= how=
    while read -r p s l; do [ "$l" = "$f" ] && pid=$p; done <"$guard_dir/.guard-groups"
    [ -n "$pid" ] && how=$(sed -n "s/^$pid //p" "$guard_dir/.guard-status" | tail -1)
    echo "--- ${f#"$guard_dir"/} (last 40 lines${how:+; $how})"
    if [ -s "$guard_dir/.guard-filter" ]; then
      grep -avE "$(cat "$guard_dir/.guard-filter")" "$f" | tail -n 40 | tr -d '\r'
    else
      tail -n 40 "$f" | tr -d '\r'
    fi
  done <"$guard_dir/.guard-logs"
}

_guard_end_processes() {
  local pid start log
  while read -r pid start log; do orvo_end_group "$pid" "$start"; done <"$guard_dir/.guard-groups"
  orvo_end_run "$ORVO_RUN_ID" "$_guard_watchdog"
}

_guard_exit() {
  local status=$?
  # Only the script's own shell cleans up. A subshell (the watchdog, a
  # $(...), a process of guard_bg before its program starts) holds the
  # script's exit trap from its start until bash drops it there, and a
  # signal in that moment runs the trap in the subshell: the watchdog,
  # stopped by a script that failed while it had not yet run (a busy
  # machine), removed the folder under the script's own clean-up, whose
  # logs were then neither shown nor kept. Such a subshell ends as the
  # signal says.
  [ "$BASHPID" = "$_guard_main" ] || return "$status"
  # The clean-up runs to its end: a signal now (the watchdog's, which may
  # follow the end of the command it stopped) would leave a mouse button
  # down on the display and the test's processes and folder behind.
  trap - EXIT
  trap '' TERM INT HUP USR1
  if [ -n "$_guard_watchdog" ]; then
    kill "$_guard_watchdog" 2>/dev/null
    wait "$_guard_watchdog" 2>/dev/null
  fi
  [ "$status" -eq 0 ] || _guard_note_status
  _guard_release_button
  _guard_end_processes
  [ "$status" -eq 0 ] || { _guard_show_logs; _guard_keep_logs; }
  rm -rf "$guard_dir"
  exit "$status"
}

# A browser's profile has binary *.log files (its databases' journals):
# only text is kept.
_guard_keep_logs() {
  local keep= f
  [ -f "$guard_dir/.guard-keep" ] && IFS= read -r keep <"$guard_dir/.guard-keep"
  [ -n "$keep" ] || return 0
  (cd "$guard_dir" && find . \( -name wineprefix -o -name winehome \) -prune -o -name '*.log' -type f -print) |
    while IFS= read -r f; do
      LC_ALL=C grep -Iq . "$guard_dir/$f" || continue
      mkdir -p "$keep/${f%/*}" && tail -c 4M "$guard_dir/$f" >"$keep/$f"
    done
  echo "$_guard_name: its logs are kept in $keep"
}

# The watchdog (a subshell): after SECONDS it says so and stops the script,
# whose exit trap cleans up; a script stuck in a foreground command gets 15 s
# more, then the watchdog cleans up itself. It waits in itself, reading a
# pipe that nobody writes, not in a sleep of its own: the script's end stops
# it with a signal at any moment, and a sleep just forked could take that
# signal before it ran and lose it, then outlive both and hold the test's
# output open until its time was up (seen on a busy machine).
# _guard_pause FD SECONDS: the watchdog's wait, ended early only by a signal.
_guard_pause() {
  if [ -n "$1" ]; then
    read -r -t "$2" -u "$1" _
  else
    sleep "$2"
  fi
}

_guard_arm() {
  local seconds=$1 main=$$ clock= id=$ORVO_RUN_ID
  trap - EXIT
  # What it starts is not the test's processes.
  unset ORVO_RUN_ID
  trap 'exit 0' TERM
  mkfifo "$guard_dir/.guard-clock" 2>/dev/null && exec {clock}<>"$guard_dir/.guard-clock"
  _guard_pause "$clock" "$seconds"
  echo "$_guard_name: still running after $seconds s (watchdog): stopping it"
  # The script's trap runs once its foreground command has ended: end that,
  # after the script has the signal. Signalled after it, a script whose
  # stopped command was its last one could be in its exit trap already, and
  # the trap's exit there would end the shell before the clean-up.
  kill -TERM "$main" 2>/dev/null
  local child
  for child in $(pgrep -P "$main"); do
    [ "$child" = "$BASHPID" ] || kill -TERM "$child" 2>/dev/null
  done
  _guard_pause "$clock" "$(guard_scaled 15)"
  kill -0 "$main" 2>/dev/null || exit 0
  echo "$_guard_name: the script did not stop; cleaning up from the watchdog"
  _guard_release_button
  ORVO_RUN_ID=$id _guard_end_processes
  _guard_show_logs
  _guard_keep_logs
  kill -KILL "$main" 2>/dev/null
  rm -rf "$guard_dir"
  exit 0
}
