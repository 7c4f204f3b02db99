# Finding and ending the processes of a test run (sourced, not run).
#
# Every program a test starts carries ORVO_RUN_ID in its environment; a
# nested runner appends "/<its own>" to the id it inherited. Wine passes the
# environment on to the Windows programs a program starts, even to those it
# detaches into sessions of their own, so the id finds all of them where a
# process group would miss some. The prefix's shared server and system
# programs are started without an id (tools/wine-run.sh), and are never
# ended here: other tests use them at the same time.

# Wine's shared programs of a prefix (server, services, desktop): a test
# that happens to start one must not end it under the other tests' feet.
ORVO_SHARED_WINE='^(/usr/lib/wine/wineserver|C:\\windows\\system32\\(services|winedevice|plugplay|svchost|rpcss)\.exe|(C:\\windows\\system32\\)?explorer\.exe /desktop ?$|start\.exe /exec explorer\.exe)'

# Pids of the processes whose ORVO_RUN_ID is ID or below it, but for the
# calling shell, Wine's shared programs and the pids given after ID. Ids are
# letters, digits, "-" and "/". grep runs without the id, so that it never
# finds itself.
orvo_run_pids() {
  local id=$1 found f p
  shift
  found=$(env -u ORVO_RUN_ID grep -lzsE "^ORVO_RUN_ID=${id}(/.*)?\$" /proc/[0-9]*/environ)
  for f in $found; do
    p=${f#/proc/}
    p=${p%/environ}
    [ "$p" = "$$" ] || [ "$p" = "$BASHPID" ] && continue
    case " $* " in *" $p "*) continue ;; esac
    tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline" | grep -qE "$ORVO_SHARED_WINE" && continue
    echo "$p"
  done
}

# Pids of the processes of Wine prefixes that lie under DIR (prefixes a test
# made for itself in its temporary folder), Wine's servers and system
# programs included: they carry no run id, yet belong to that test alone.
orvo_prefix_pids() {
  local dir f p
  dir=$(printf '%s' "${1%/}" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
  for f in $(env -u ORVO_RUN_ID -u WINEPREFIX grep -lzsE "^WINEPREFIX=${dir}(/.*)?\$" /proc/[0-9]*/environ); do
    p=${f#/proc/}
    p=${p%/environ}
    [ "$p" = "$$" ] || [ "$p" = "$BASHPID" ] || echo "$p"
  done
}

# The Wine prefixes of the pids given (one a line, each once).
orvo_prefixes_of() {
  local p
  for p in "$@"; do
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | sed -n 's/^WINEPREFIX=//p'
  done | sort -u
}

# Ends the Wine prefixes given: each server is told to end with its
# programs (wineserver -k); what is left after 5 s is killed. The server's
# socket lies under TMPDIR, and wine-run.sh starts every prefix's programs
# without one: so is -k, which otherwise finds no server and leaves a
# folder of its own (wine-XXXXXX) in the caller's TMPDIR.
orvo_end_prefixes() {
  local prefix server=/usr/lib/wine/wineserver64 i pids
  [ -x "$server" ] || server=/usr/lib/wine/wineserver32
  for prefix in "$@"; do
    env -u TMPDIR WINEPREFIX="$prefix" timeout 10 "$server" -k 2>/dev/null
  done
  for prefix in "$@"; do
    for i in $(seq 50); do
      pids=$(orvo_prefix_pids "$prefix")
      [ -n "$pids" ] || break
      sleep 0.1
    done
    # shellcheck disable=SC2086
    [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  done
  return 0
}

# One line per pid: pid, parent, process group, elapsed time, command line.
orvo_describe_pids() {
  local p line command
  for p in "$@"; do
    # A process may end between the listing and these reads: it is skipped.
    line=$(ps -o pid=,ppid=,pgid=,etime= -p "$p" 2>/dev/null | tr -s ' ') || continue
    command=$(tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline") || continue
    printf '  %s %s\n' "$line" "$(sed 's/ *$//' <<<"$command" | cut -c1-200)"
  done
}

# Ends the processes of run ID (TERM, then KILL after 5 s), except the pids
# given after ID; says which it ended, prefixed by the caller's label when
# ORVO_PROCS_LABEL is set. Returns 1 when there were any.
orvo_end_run() {
  local id=$1 label=${ORVO_PROCS_LABEL:-orvo}
  shift
  local pids
  pids=$(orvo_run_pids "$id" "$@")
  [ -n "$pids" ] || return 0
  echo "$label: ending processes left running:"
  # shellcheck disable=SC2086
  orvo_describe_pids $pids
  # shellcheck disable=SC2086
  kill -TERM $pids 2>/dev/null
  local i
  for i in $(seq 50); do
    pids=$(orvo_run_pids "$id" "$@")
    [ -n "$pids" ] || return 1
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null
  return 1
}

# The state letter and start time of process PID (clock ticks since boot;
# both empty when it has ended), with the shell's builtins only (for callers
# that look often: a process started costs hundredths of a second).
#   _orvo_stat STATE_VAR START_VAR PID
_orvo_stat() {
  local -n _state=$1 _started=$2
  local stat=
  _state= _started=
  { IFS= read -r stat <"/proc/$3/stat"; } 2>/dev/null
  # The fields after the name: the state first; the start time is the 22nd
  # of the whole line.
  [[ "${stat##*) }" =~ ^([^ ]+)\ ([^ ]+ ){18}([0-9]+) ]] || return 0
  _state=${BASH_REMATCH[1]} _started=${BASH_REMATCH[3]}
  return 0
}
# The start time of process PID (empty when it has ended): with the pid, it
# names one process, whose pid may be reused later.
#   orvo_start_of VAR PID
orvo_start_of() {
  local _state_of
  _orvo_stat _state_of "$1" "$2"
}
# The same for a process that still runs: empty too when it has ended and
# only waits for its parent to collect it (a zombie keeps its pid and start
# time, but no program runs in it).
#   orvo_running_start_of VAR PID
orvo_running_start_of() {
  local _state_of
  _orvo_stat _state_of "$1" "$2"
  case $_state_of in Z | X | x) printf -v "$1" '' ;; esac
  return 0
}
orvo_start_time() {
  local start
  orvo_start_of start "$1"
  echo "$start"
}

# Ends a process group: TERM, then KILL after 5 s. With START (the leader's
# start time when it was started), a group whose leader has ended and whose
# number now leads someone else's group is left alone: the kernel hands an
# ended process's pid to a new process once nothing of its group is left,
# and a test run starts tens of thousands of processes.
orvo_end_group() {
  local pgid=$1 start=${2-} i now
  if [ $# -ge 2 ]; then
    now=$(orvo_start_time "$pgid")
    [ -n "$now" ] && [ "$now" != "$start" ] && return 0
  fi
  kill -TERM -- "-$pgid" 2>/dev/null || return 0
  for i in $(seq 50); do
    kill -0 -- "-$pgid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$pgid" 2>/dev/null
  return 0
}
