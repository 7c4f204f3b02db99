# The test run's timeline (sourced, not run): when each step of
# tools/test.sh began or ended, and how busy the run's processors were
# between two marks, so that a run's own output says where its time went
# and where processors stood idle (what a change of order can win).
#
#   timeline_start FILE      begins the timeline in FILE (exported as
#                            ORVO_TIMELINE, with the run's processors)
#   timeline_mark WHAT...    appends "SECONDS BUSY IDLE WHAT": the seconds
#                            since the start, and the processors' busy and
#                            idle time so far (clock ticks of /proc/stat,
#                            summed over the processors the run may use)
#   timeline_report FILE     prints each mark as "m:ss  WHAT  (busy N%)":
#                            the share of the processors' time that was busy
#                            since the mark before, where that was 10 s or
#                            more ago (a share of a moment says nothing)
#   timeline_cpus LIST       the /proc/stat names of the processors of a
#                            list such as "0-1,4" (Cpus_allowed_list)
timeline_cpus() {
  local range first last i out=
  local -a ranges
  IFS=, read -ra ranges <<<"$1"
  for range in "${ranges[@]}"; do
    range=${range//[[:space:]]/}
    [[ "$range" =~ ^([0-9]+)(-([0-9]+))?$ ]] || continue
    first=${BASH_REMATCH[1]} last=${BASH_REMATCH[3]:-${BASH_REMATCH[1]}}
    for ((i = first; i <= last; i++)); do out+="${out:+ }cpu$i"; done
  done
  echo "$out"
}

timeline_start() {
  local allowed
  export ORVO_TIMELINE=$1
  allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
  ORVO_TIMELINE_CPUS=$(timeline_cpus "$allowed")
  export ORVO_TIMELINE_CPUS
  export ORVO_TIMELINE_T0=${EPOCHREALTIME%[.,]*}
  : >"$ORVO_TIMELINE"
}

timeline_mark() {
  [ -n "${ORVO_TIMELINE:-}" ] || return 0
  local ticks
  # user nice system idle iowait irq softirq steal: busy is all but idle
  # and iowait.
  ticks=$(awk -v want=" ${ORVO_TIMELINE_CPUS:-} " '
    index(want, " " $1 " ") { busy += $2 + $3 + $4 + $7 + $8 + $9; idle += $5 + $6 }
    END { print busy + 0, idle + 0 }' /proc/stat)
  echo "$(( ${EPOCHREALTIME%[.,]*} - ORVO_TIMELINE_T0 )) $ticks $*" >>"$ORVO_TIMELINE"
}

timeline_report() {
  awk '
    NF >= 4 {
      what = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", what)
      share = ""
      if (seen && $1 - at >= 10 && ($2 - busy) + ($3 - idle) > 0)
        share = sprintf("  (busy %d%%)", 100 * ($2 - busy) / (($2 - busy) + ($3 - idle)))
      printf "%3d:%02d  %s%s\n", int($1 / 60), $1 % 60, what, share
      at = $1; busy = $2; idle = $3; seen = 1
    }' "$1"
}
