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

# vm_cache_dir: the machine's cache (its kernel, initramfs and Wine
# template): ORVO_VM_CACHE, else /opt/orvo5-vm when it can be written, else
# ~/.cache/orvo5-vm.
vm_cache_dir() {
  if [ -n "${ORVO_VM_CACHE:-}" ]; then echo "$ORVO_VM_CACHE"
  elif mkdir -p /opt/orvo5-vm 2>/dev/null && [ -w /opt/orvo5-vm ]; then echo /opt/orvo5-vm
  else echo "${XDG_CACHE_HOME:-$HOME/.cache}/orvo5-vm"; fi
}

# vm_kernel_ready CACHE: the cache holds the machine's kernel, its modules
# and an initramfs made with this clone's tools/vm-i686-initrd.sh.
vm_kernel_ready() {
  local k
  k=$(cat "$1/kernel/version" 2>/dev/null) || return 1
  [ -f "$1/kernel/vmlinuz" ] && [ -f "$1/kernel/initrd.img" ] \
    && [ -f "$1/kernel/lib/modules/$k/modules.dep" ] \
    && cmp -s "$(dirname "${BASH_SOURCE[0]}")/vm-i686-initrd.sh" "$1/kernel/initrd-init"
}

# vm_path_walk PATH: each place that finding PATH (absolute) passes
# through, one a line: the folders on its way and, where one is a symbolic
# link, the places on the way it leads, followed to the end.
vm_path_walk() {
  local at= todo=${1#/} part target hops=0
  while [ -n "$todo" ]; do
    part=${todo%%/*}
    if [ "$part" = "$todo" ]; then todo=; else todo=${todo#*/}; fi
    case "$part" in
      '' | .) continue ;;
      ..) at=${at%/*}; continue ;;
    esac
    at=$at/$part
    printf '%s\n' "$at"
    [ -L "$at" ] || continue
    hops=$((hops + 1))
    [ $hops -le 40 ] || return 1
    target=$(readlink "$at") || return 1
    case "$target" in /*) at= ;; *) at=${at%/*} ;; esac
    todo=${target#/}${todo:+/$todo}
  done
}

# vm_kept_entries PATH...: the entries of the host's /tmp and /var/tmp
# that finding one of PATH... passes through, "DIR NAME" a line (DIR: tmp
# or var/tmp), each once: what the guest keeps in view of the host's
# temporary folders, where it hides every other entry (vm_hide_archive).
# PATH...: what the guest reads of the host's files (the clone, the build
# folder, the cache). Fails, saying why, for a PATH the guest cannot see:
# one with a line break, or one beneath a folder it mounts a file system of
# its own over.
vm_kept_entries() {
  local p places place top name dir line
  local -A seen=()
  for p; do
    case "$p" in *$'\n'*) echo "vm-i686: a path with a line break: $p" >&2; return 1 ;; esac
    places=$(vm_path_walk "$p") || { echo "vm-i686: cannot follow $p" >&2; return 1; }
    while IFS= read -r place; do
      top=${place#/}; top=/${top%%/*}
      case "$top" in
        /run | /dev | /proc | /sys)
          echo "vm-i686: the machine mounts a $top of its own, which hides $p" >&2
          return 1 ;;
      esac
      for dir in tmp var/tmp; do
        name=${place#/"$dir"/}
        [ "$name" != "$place" ] && [ -n "$name" ] && [ "${name#*/}" = "$name" ] || continue
        line="$dir $name"
        [ -n "${seen[$line]:-}" ] && continue
        seen[$line]=1
        printf '%s\n' "$line"
      done
    done <<<"$places"
  done
}

# vm_hide_archive < KEPT: the upper layer of the guest's own /tmp and
# /var/tmp, as a cpio archive (newc) on stdout, for its overlay over the
# host's files: each folder with the host's mode, and in it a whiteout (a
# character device 0, 0) for each of the host's entries there that KEPT
# (vm_kept_entries' lines) does not name. The guest's first init unpacks it
# in one process: a process an entry there, in the initramfs, slowed the
# guest's whole boot by a minute and more. A folder that is a symbolic link
# on the host is left as it is.
vm_hide_archive() {
  perl -e '
    my %keep;
    while (<STDIN>) { chomp; $keep{$1}{$2} = 1 if m{^(tmp|var/tmp) (.+)$}s; }
    my $ino = 0;
    sub entry {
      my ($name, $mode, $links) = @_;
      my $out = sprintf("070701" . ("%08X" x 13), ++$ino, $mode, 0, 0, $links, 0, 0, 0, 0, 0, 0,
                        length($name) + 1, 0) . $name . "\0";
      print $out, "\0" x (-length($out) % 4);
    }
    sub folder { my @st = lstat("/$_[0]"); -d _ && ! -l "/$_[0]" ? $st[2] : undef }
    for my $dir ("tmp", "var/tmp") {
      my $mode = folder($dir);
      next unless defined $mode;
      if ($dir =~ m{^(.+)/}) {
        my $parent = folder($1);
        next unless defined $parent;
        entry($1, $parent, 2);
      }
      entry($dir, $mode, 2);
      opendir(my $d, "/$dir") or die "vm: cannot read /$dir: $!\n";
      for my $name (sort grep { $_ ne "." && $_ ne ".." } readdir($d)) {
        entry("$dir/$name", 020000, 1) unless $keep{$dir}{$name};
      }
    }
    entry("TRAILER!!!", 0, 1);
  '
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
