# What the tests of the run command share (sourced after guard_init, with
# src, build and arch set): runs of tools/run.sh in the test's folder, each
# ended with what it started on every path of the test, and looks at the
# windows of a user's Wine desktop.
dir=$guard_dir/run
fail() { guard_fail "$@"; }
# The runs' logs (the program's, Wine's, the stand-in's) go with the test's
# folder; a failure keeps them in the test's output.
guard_keep "$PWD/failed-logs"
# Whatever path the test ends on, the runs end first (their own clean-up
# takes a few seconds: more than the guard gives a process group), then
# what they may have left of their Wine places.
runs=()
end_runs() {
  local p
  for p in "${runs[@]}"; do kill -TERM "$p" 2>/dev/null; done
  local until=$((SECONDS + $(guard_scaled 60)))
  while [ "$SECONDS" -lt "$until" ]; do
    local alive=0
    for p in "${runs[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive -eq 0 ] && break
    sleep 0.1
  done
  local w
  for w in "$dir"/*/wine; do
    [ -d "$w/wineprefix" ] && "$src/tools/wine-run.sh" --build "$w" --stop >/dev/null 2>&1
  done
  [ -d "$dir" ] && orvo_end_prefixes "$dir"
}
trap 'st=$?; end_runs; (exit $st); _guard_exit' EXIT

# start_run LOG ARGS...: tools/run.sh in a process group of its own, as a
# terminal starts it: a script's background job ignores SIGINT, which a
# terminal's Ctrl+C must reach, and Python ignores SIGPIPE, which a
# terminal's shell does not: both are set back before the command starts.
start_run() {
  local log=$1
  shift
  guard_bg "$log" env -u DISPLAY python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
os.execvp(sys.argv[1], sys.argv[1:])' "$src/tools/run.sh" --dir "$dir" --build "$build" --port 0 "$@"
  runs+=("$guard_pid")
}

# The waits below count seconds scaled with the machine's speed factor
# (guard_scaled): a run makes its Wine prefix and starts the program, which
# take many times longer on a slow machine.
# wait_line LOG PID REGEX SECONDS: until a line of the run's output matches
# (false when the run ended or the time is up).
wait_line() {
  local until=$((SECONDS + $(guard_scaled "$4")))
  until grep -qE "$3" "$1"; do
    kill -0 "$2" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
# wait_ready LOG PID: until the run says it is ready (false when it ended).
wait_ready() { wait_line "$1" "$2" 'ready after' 700; }

# ended_within PID SECONDS: the process has ended in time; its status in $status.
ended_within() {
  local until=$((SECONDS + $(guard_scaled "$2")))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.2
  done
  guard_wait "$1"
  status=$?
  return 0
}

# tree USER: the window tree of the user's desktop. An icon's static
# control has a text of raw bytes, which would make grep in a UTF-8 locale
# call the tree binary and hold back its matching lines: such bytes become '?'.
# Status 1 when the dumper's run failed (the tree then shows nothing, which
# proves nothing).
tree() {
  local out
  out=$("$src/tools/wine-run.sh" --build "$dir/$1/wine" --template "$build" --arch "$arch" \
    "$build/tests/support/orvo-wintree.exe" 2>/dev/null) || return 1
  printf '%s\n' "$out" | tr -d '\r' | tr -c '\n\t -~' '?'
}
wait_tree() {  # wait_tree USER REGEX: until a line of the tree matches; the tree in $last
  local until=$((SECONDS + $(guard_scaled 180)))
  while :; do
    last=$(tree "$1")
    grep -qE "$2" <<<"$last" && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
wait_gone() {  # wait_gone USER REGEX: until no line of the tree matches; the tree in $last
  local until=$((SECONDS + $(guard_scaled 180)))
  while :; do
    if last=$(tree "$1"); then
      grep -qE "$2" <<<"$last" || return 0
    fi
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
# wait_focus USER REGEX...: until every REGEX matches a line of what the
# user's desktop says of its foreground window and that window's keyboard
# focus ("foreground ..." and "focus ...", as tree lines); that in $last.
# Keys typed next then reach that window: a window may be shown some time
# before it is activated and its dialog has set its focus (on a slow machine,
# seconds), and until then keys go to the window behind it.
wait_focus() {
  local user=$1 pattern matched until=$((SECONDS + $(guard_scaled 180)))
  shift
  while :; do
    last=$("$src/tools/wine-run.sh" --build "$dir/$user/wine" --template "$build" --arch "$arch" \
      "$build/tests/support/orvo-wintree.exe" --focus 2>/dev/null | tr -d '\r' | tr -c '\n\t -~' '?')
    matched=1
    for pattern in "$@"; do grep -qE "$pattern" <<<"$last" || matched=; done
    [ -n "$matched" ] && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
box_of() {  # box_of REGEX: "left top right bottom" of the first line of $last that matches
  grep -E "$1" <<<"$last" | head -1 |
    sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/'
}
center_of() {  # center_of REGEX: "x y" of the first line of $last that matches
  box_of "$1" | { read -r l t r b && echo "$(((l + r) / 2)) $(((t + b) / 2))"; }
}
xdo() {  # xdo USER ARGS...: xdotool on the user's display (real input)
  local user=$1
  shift
  DISPLAY=$(cat "$dir/$user/wine/xvfb.display") xdotool "$@"
}
click() {  # click USER REGEX: a real click on the middle of the first line of $last that matches
  local x y
  read -r x y <<<"$(center_of "$2")"
  [ -n "$x" ] || fail "nothing to click for '$2' on $1's screen; windows:
$last"
  xdo "$1" mousemove --sync "$x" "$y" click 1
}
shot() {  # shot USER FILE [REGEX]: the user's screen, or the window of the first line of $last that matches
  local crop=() l t r b
  if [ -n "${3:-}" ]; then
    read -r l t r b <<<"$(box_of "$3")"
    [ -n "$l" ] && crop=(-crop "$((r - l))x$((b - t))+$l+$t" +repage)
  fi
  DISPLAY=$(cat "$dir/$1/wine/xvfb.display") import -window root "${crop[@]}" "$2" 2>/dev/null ||
    fail "no picture $2 of $1's screen"
}
