# When the test run's later stages may start, and what its failed tests said
# (sourced, not run; tools/test.sh).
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

#   ctest_failures_said LOG BUILD
#                            a line per test that CTest's output in LOG shows
#                            failed, timed out or not run: "  NAME (BUILD): "
#                            and the first three lines of its output that say
#                            what failed (FAILED, a failure, an error, what was
#                            expected, could not, cannot), else its first two
#                            lines, each cut at 160 characters, joined by " | "
ctest_failures_said() {
  awk -v build="$2" '
    function flush() {
      if (name == "") return
      said = (nfail > 0) ? fails : lines
      print "  " name " (" build "): " (said == "" ? "(nothing)" : said)
      name = ""
    }
    function add(list, line) { line = substr(line, 1, 160); return list == "" ? line : list " | " line }
    /\*\*\*(Failed|Timeout|Exception)|\*\*\*Not Run/ {
      flush(); name = $0; sub(/^.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
      lines = fails = ""; nlines = nfail = 0; next
    }
    name != "" && (/^ +Start +[0-9]+:/ || /^ *[0-9]+\/[0-9]+ Test +#/ || /^[0-9]+% tests passed/) { flush(); next }
    name != "" && NF {
      gsub(/\r/, "")
      if (nlines++ < 2) lines = add(lines, $0)
      if (/FAILED|Failure|[Ee]rror|[Ee]xpected|could not|cannot/ && nfail++ < 3) fails = add(fails, $0)
    }
    END { flush() }' "$1"
}
