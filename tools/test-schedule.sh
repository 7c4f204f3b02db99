# When the test run's later stages may start (sourced, not run; tools/test.sh).
#
#   ctest_still_running LOG  once CTest's output in LOG shows every test of
#                            its run started ("Start N:" lines as many as the
#                            M of its "k/M Test #" lines), prints how many of
#                            them still run (started, not yet ended); false
#                            before. From then on its slots only empty.
ctest_still_running() {
  [ -r "$1" ] || return 1
  awk '
    /^ *Start +[0-9]+: / { started++ }
    match($0, /^ *[0-9]+\/[0-9]+ +Test +#/) {
      ended++
      m = substr($0, RSTART, RLENGTH); sub(/^ *[0-9]+\//, "", m); sub(/ .*/, "", m); total = m + 0
    }
    END {
      if (!(total > 0 && started >= total)) exit 1
      print started - ended
    }' "$1"
}
