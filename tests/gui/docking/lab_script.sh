# What the real-input scripts on LAB share (sourced after guard.sh's
# guard_init): LAB started in Wine's virtual desktop on the test's slot's
# display, its requests, its dump and its log.
#
#   lab_start RUNNER BUILD ARCH LAB [ARGS...]
#                                     starts LAB (with ARGS) in $guard_dir and waits until it
#                                     answers; $runner_pid is the process that runs it
#                                     (tests/support/desktop_run.sh: its exit status is LAB's)
#   ask REQUEST...                    LAB's answer (through its request file: the
#                                     script runs outside Wine's virtual desktop,
#                                     where messages to LAB do not reach it)
#   dump [VERB]                       LAB's dump (the request VERB, "dump" by default; the
#                                     MDI variant's is "mdi") into dump.json; fails saying
#                                     whether LAB did not answer or what it answered
#   json EXPR                         a value of the last dump, by a Python expression over d
#   python3                           the interpreter itself, found once (see below)
#   bar ID                            the Python expression of a bar of the dump
#   wait_for WHAT COMMAND...          repeats COMMAND (up to 30 s, scaled: guard_scaled) until it succeeds, else fails with WHAT
#                                     (see below: WHAT is expanded when the wait fails)
#   wait_then FAIL WHAT COMMAND...    wait_for that fails through the function FAIL (given the message)
#   seen WHAT                         WHAT expanded now (what wait_for does with it on failure)
#   log_has LINE                      LAB's log holds that line
#   pointer_is X Y up|down            LAB has taken the input that put the pointer there with
#                                     its left button so (the last move or click it handled)
#   press X Y                         the pointer to a point, the left button down there
#   move_to X0 Y0 X1 Y1               the pointer moved from the first point to the second
#                                     in eight steps (a drag that the bars see move)
#   lab_stop                          closes LAB and waits for it and its desktop; fails
#                                     the test when LAB ended with a status other than 0
#                                     (it crashed or failed while closing)
# The left button goes down and up through guard.sh's guard_mousedown and
# guard_mouseup (let go on every exit); lab_start lets go one that an
# earlier run outside the guard left down.

# python3 on PATH may be a version manager's shim, a script that finds the
# interpreter through more processes on every start: on a loaded machine a
# second or more each time, and the scripts ask Python for dozens of
# values (most of their time went there). The interpreter is found once.
_lab_python=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null)
[ -x "$_lab_python" ] || _lab_python=$(command -v python3)
python3() { "$_lab_python" "$@"; }

lab_start() {
  local runner=$1 build=$2 arch=$3
  shift 3
  # The test's slot (or the folder's own place run by hand): display and prefix.
  DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
  export DISPLAY
  xdotool mouseup 1 2>/dev/null
  cd "$guard_dir" || exit 2
  guard_log "$guard_dir/lab.log"
  guard_bg "$guard_dir/desktop.log" "$_guard_root/tests/support/desktop_run.sh" "$runner" "$build" "$arch" \
    orvolab,1024x768 "$@"
  runner_pid=$guard_pid
  wait_for "LAB did not start" _lab_started
}

_lab_started() { ask dump >/dev/null; }

ask() {
  local until=$((SECONDS + $(guard_scaled 30)))
  rm -f lab.reply
  printf '%s' "$*" >lab.request.tmp && mv lab.request.tmp lab.request
  until [ -f lab.reply ]; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
  tr -d '\r' <lab.reply
}

json() { python3 -c "import json,sys; d=json.load(open('dump.json')); print($1)"; }
dump() {
  local verb=${1:-dump}
  ask "$verb" >dump.json || guard_fail "$_guard_name: LAB gave no dump (no answer to \"$verb\" in $(guard_scaled 30) s)"
  grep -q '"bars"' dump.json || guard_fail "$_guard_name: LAB's answer to \"$verb\" is no dump: $(head -c 300 dump.json)"
}
bar() { echo "[b for b in d['bars'] if b['id']==$1][0]"; }

# A wait's message says what was seen when the wait gave up, not what was
# there when it began: WHAT is expanded only then (parameters, $(...) and
# $((...)); quotes in it stay as they are). Give it in single quotes:
#   wait_for 'Ctrl let go: kind $(kind), not 9' kind_is 9
# The caller's variables are read then too; its positional parameters are
# not ($1 there is the wait's own): expand those at the call.
seen() {
  eval "cat <<_SEEN_END_
$1
_SEEN_END_"
}

_lab_fail() { guard_fail "$_guard_name: $*"; }
wait_for() { wait_then _lab_fail "$@"; }

wait_then() {
  local _wait_fail=$1 _wait_what=$2 _wait_until=$((SECONDS + $(guard_scaled 30)))
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$_wait_until" ] || "$_wait_fail" "$(seen "$_wait_what")"
    sleep 0.3
  done
}

# click_until X Y WHAT COMMAND...: clicks at a point until COMMAND holds (a
# click that comes while a menu still animates in may be lost; clicking
# again is harmless where it is used), up to 30 s (scaled); WHAT as
# wait_for's
click_until() {
  local _click_x=$1 _click_y=$2 _click_what=$3 _click_until=$((SECONDS + $(guard_scaled 30))) _click_turn
  shift 3
  xdotool mousemove --sync "$_click_x" "$_click_y"
  while :; do
    xdotool click 1
    for _click_turn in 1 2 3 4 5 6 7 8 9 10; do
      "$@" && return 0
      sleep 0.3
    done
    [ "$SECONDS" -lt "$_click_until" ] || _lab_fail "$(seen "$_click_what")"
  done
}
# The pauses let the desktop deliver the move before the press and the
# press before the first step: a drag loop starts on the press it sees.
press() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.3
  guard_mousedown
  sleep 0.3
}
move_to() {
  local i steps=8
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --sync $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
    sleep 0.15
  done
}

menu_tracked() { ask menu >menu.txt && grep -q '^tracked ' menu.txt; }
log_has() { tr -d '\r' <lab.log | grep -qx "$1"; }
pointer_is() { [ "$(ask pointer)" = "$1 $2 $3" ]; }

lab_stop() {
  local status
  ask close >/dev/null || guard_fail "$_guard_name: LAB did not answer \"close\""
  guard_wait "$runner_pid" 2>/dev/null
  status=$?
  [ "$status" -eq 0 ] || guard_fail "$_guard_name: LAB ended with status $status on close (desktop.log below)"
}
