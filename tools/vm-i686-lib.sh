# The pure parts of the emulated machine's stage (tools/vm-i686.sh), kept
# apart so that tests/tools/vm_i686_lib_test.sh checks them natively:
# sourced by the host script and by the guest's init (tools/vm-i686-init.sh).
. "$(dirname "${BASH_SOURCE[0]}")/wine-template.sh"

# vm_speed_factor HOST_MS GUEST_MS: how many times slower the guest ran the
# same calibration (vm_calibrate), rounded up, at least 1 and at most
# VM_MAX_FACTOR. Budgets that only measure speed are multiplied by it.
VM_MAX_FACTOR=30
vm_speed_factor() {
  local host=$1 guest=$2 f
  [[ "$host" =~ ^[0-9]+$ ]] && [[ "$guest" =~ ^[0-9]+$ ]] && [ "$host" -gt 0 ] || { echo 1; return; }
  f=$(( (guest + host - 1) / host ))
  [ "$f" -lt 1 ] && f=1
  [ "$f" -gt "$VM_MAX_FACTOR" ] && f=$VM_MAX_FACTOR
  echo "$f"
}

# vm_template_ready DIR STAMP: true when DIR (a build folder's
# wine-template) holds a Wine template finished by the Wine of STAMP with
# every step of the runner (tools/wine-template.sh: among them SDL turned
# off for Wine's device bus, and the user's folders its own, without which
# the guest's file dialogs show no folder), and its 32-bit half
# (syswow64), which a prefix made where no 32-bit program could run lacks.
# A template made before a step is made anew here, and the cache keeps the
# new one, rather than each boot bringing the step to it in the guest.
vm_template_ready() {
  [ -f "$1/wineprefix/drive_c/windows/syswow64/kernel32.dll" ] && template_current "$1/wineprefix" "$2"
}

# vm_calibrate: milliseconds a fixed piece of work takes here: processes
# started (what a test script and Wine do most) and a loop of the shell;
# the best of three rounds, so that a moment of load elsewhere does not
# count.
vm_calibrate() {
  local start end i round best=
  for round in 1 2 3; do
    start=$(date +%s%N)
    i=0
    while [ $i -lt 10 ]; do /bin/true; i=$((i + 1)); done
    i=0
    while [ $i -lt 5000 ]; do i=$((i + 1)); done
    end=$(date +%s%N)
    i=$(( (end - start) / 1000000 ))
    [ -z "$best" ] || [ "$i" -lt "$best" ] && best=$i
  done
  echo "$best"
}

# vm_scale_ctest_tree BUILD FACTOR: multiplies every test's time-out
# (CTest's TIMEOUT) and its watchdog's budget (ORVO_WATCHDOG_SECONDS) by
# FACTOR, in place, in BUILD/CTestTestfile.cmake and the files of the
# folders it names (subdirs), one process for the tree. Only the guest's own
# copy of the build folder is changed this way.
vm_scale_ctest_tree() {
  local build=$1 factor=$2
  [[ "$factor" =~ ^[1-9][0-9]*$ ]] || { echo "vm: speed factor '$factor' is no number" >&2; return 1; }
  [ "$factor" -eq 1 ] && return 0
  F=$factor perl -e '
    my @dirs = ($ARGV[0]);
    while (defined(my $dir = shift @dirs)) {
      my $file = "$dir/CTestTestfile.cmake";
      open(my $in, "<", $file) or next;
      my $text = do { local $/; <$in> };
      close $in;
      push @dirs, map { m{^/} ? $_ : "$dir/$_" } ($text =~ /^subdirs\("([^"]+)"\)/mg);
      $text =~ s/(ORVO_WATCHDOG_SECONDS=)(\d+)/$1 . ($2 * $ENV{F})/ge;
      $text =~ s/(\bTIMEOUT ")(\d+(?:\.\d+)?)"/$1 . ($2 * $ENV{F}) . q(")/ge;
      open(my $out, ">", $file) or die "vm: cannot write $file: $!\n";
      print $out $text;
      close $out or die "vm: cannot write $file: $!\n";
    }
  ' "$build"
}

# vm_modules_order MODULES_DIR NAME...: the kernel modules that NAME...
# need, dependencies first, one path (relative to MODULES_DIR) a line,
# each once; from MODULES_DIR/modules.dep.
vm_modules_order() {
  local dir=$1; shift
  awk -v want="$*" '
    {
      mod = $1; sub(/:$/, "", mod)
      deps[mod] = ""
      for (i = 2; i <= NF; i++) deps[mod] = deps[mod] " " $i
      n = mod; sub(/.*\//, "", n); sub(/\.ko(\.[a-z]+)?$/, "", n)
      gsub(/-/, "_", n)
      path[n] = mod
    }
    function visit(m,   list, k, c) {
      if (m in seen) return
      seen[m] = 1
      c = split(deps[m], list, " ")
      for (k = c; k >= 1; k--) visit(list[k])
      print m
    }
    END {
      c = split(want, names, " ")
      for (k = 1; k <= c; k++) {
        n = names[k]; gsub(/-/, "_", n)
        if (!(n in path)) { print "vm: no kernel module " names[k] > "/dev/stderr"; bad = 1; continue }
        visit(path[n])
      }
      exit bad
    }
  ' "$dir/modules.dep"
}
