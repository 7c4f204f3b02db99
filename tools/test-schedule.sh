# When the test run's later stages may start (sourced, not run; tools/test.sh).
#
#   ctest_all_started LOG   true once CTest's output in LOG shows every test
#                           of its run started ("Start N:" lines as many as
#                           the M of its "k/M Test #" lines): from then on
#                           its slots only empty, one by one, and what is
#                           left is the longest of the tests still running
ctest_all_started() {
  [ -r "$1" ] || return 1
  awk '
    /^ *Start +[0-9]+: / { started++ }
    !total && match($0, /^ *[0-9]+\/[0-9]+ +Test +#/) {
      m = substr($0, RSTART, RLENGTH); sub(/^ *[0-9]+\//, "", m); sub(/ .*/, "", m); total = m + 0
    }
    END { exit !(total > 0 && started >= total) }' "$1"
}
