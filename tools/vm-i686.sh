#!/bin/bash
# Runs tests of the i686 build (the product) in an emulated machine whose
# kernel runs 32-bit code, on a host whose kernel refuses it:
#
#   tools/vm-i686.sh [--build DIR] [--cpus N] [--memory MB] [--timeout S]
#                    [--factor F] [--go-file FILE] [--all] [CTEST ARGUMENTS...]
#   tools/vm-i686.sh [--build DIR] --prepare
#
# --prepare only makes the machine's kernel and the folder's 32-bit Wine
# template ready (below) and boots nothing: tools/test.sh does it while the
# folder is still being built.
#
# --go-file FILE boots the machine and makes its Wine slots while DIR is
# still being built, and starts the tests only once FILE holds "go" (the
# build is done): "stop" (the build failed) ends the machine without tests
# (exit status 3). Until then the guest looks at none of the folder's
# programs: it sees the host's files through a cache, which would keep what
# it had seen of a program that was still being linked.
#
# CTest's arguments choose the tests (default: -L i686-vm-smoke, the smoke
# set; --all: every test); e.g. `tools/vm-i686.sh -R framework_win` or, for
# the whole i686 suite, `tools/vm-i686.sh --all --timeout 14400`. DIR defaults to build/i686 of this clone and must be
# built (tools/configure.sh i686 build/i686 && ninja -C build/i686).
#
# The machine: qemu-system-x86_64 (TCG: no KVM is needed; it is used when
# /dev/kvm is there, see accel below) with Debian's own amd64 kernel (package
# linux-image-amd64, unpacked into the cache, never installed). Its root is
# this HOST's root file system, shared read-only over virtio-9p under a
# writable overlay in the guest's memory: wine32 and everything
# tools/setup.sh installed are there already. Its /tmp and /var/tmp are its
# own but for the way to the clone and DIR, which may lie there or beyond
# symbolic links (tools/vm-i686-initrd.sh). DIR is shared read-write: the
# guest's init (tools/vm-i686-init.sh) reads its job from DIR/vm/job and
# writes back DIR/vm/ctest.log (CTest's output), status, LastTest.log, its
# times and speed factor, and the files the tests wrote into
# DIR/test-output. The tests' time-outs are multiplied by the guest's
# measured speed factor (--factor F sets it), never skipped.
#
# The cache (ORVO_VM_CACHE, else /opt/orvo5-vm when writable, else
# ~/.cache/orvo5-vm) keeps the kernel, its modules, the initramfs and a
# 32-bit Wine prefix template made by the first run. Prints CTest's output
# as it comes; a guest that fails shows its console. Exit status: CTest's,
# or 2 when the machine could not run the tests. The machine is ended and
# the run's temporary files removed on every path, a time-out included
# (--timeout S, default 3600, for the whole boot-to-power-off; with
# --go-file, as much again for the wait and counted from "go" after it).
# A tenth of that time (at least 10 s, at most 5 minutes) before it, the
# guest is asked to end its tests (BUILD/vm/stop): it stops CTest and still
# brings back what the tests that ended wrote (their kept logs, pictures,
# LastTest.log). It always gets that time after the ask: a host too busy to
# look in time asks late and waits that much longer.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/vm-i686-lib.sh"

build=$root/build/i686 cpus=4 memory= timeout=3600 factor= all=0 prepare=0 go_file=
while [ $# -gt 0 ]; do
  case "$1" in
    --prepare) prepare=1; shift ;;
    --build) build=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --memory) memory=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --factor) factor=$2; shift 2 ;;
    --go-file) go_file=$2; shift 2 ;;
    --all) all=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
ctest_args=("$@")
[ ${#ctest_args[@]} -gt 0 ] || [ $all -eq 1 ] || ctest_args=(-L i686-vm-smoke)
# The guest's files live in its memory (the root's overlay may take half of
# it): four Wine slots take 1.6 GB there, and the whole suite's tests make
# Wine prefixes of their own beside them (the NAT test's peers, the run
# command's users), so it gets more.
[ -n "$memory" ] || { [ $all -eq 1 ] && memory=6144 || memory=4096; }
die() { echo "vm-i686: $*" >&2; exit 2; }
for n in "$cpus" "$memory" "$timeout"; do [[ "$n" =~ ^[1-9][0-9]*$ ]] || die "not a number: $n"; done
[ -z "$factor" ] || [[ "$factor" =~ ^[1-9][0-9]*$ ]] || die "--factor: a whole number"
build=$(cd "$build" 2>/dev/null && pwd) || die "no build folder"
[ -f "$build/CTestTestfile.cmake" ] || die "$build is no configured build folder (tools/configure.sh i686 $build)"
grep -q "^CMAKE_CXX_COMPILER_AR:[A-Z]*=.*i686-w64-mingw32" "$build/CMakeCache.txt" || die "$build is not an i686 build"
command -v qemu-system-x86_64 >/dev/null || die "qemu-system-x86_64 missing (tools/setup.sh packages)"

cache=$(vm_cache_dir)
mkdir -p "$cache" || die "cannot make the cache $cache"

# The kernel, its modules and the initramfs, made once (under the cache's
# lock: two runs may start together).
prepare_kernel() {
  local work deb ver mod
  work=$(mktemp -d "$cache/prepare.XXXXXX") || return 1
  (
    set -e
    cd "$work"
    # The newest amd64 kernel Debian has; apt-get download needs no root.
    deb=$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-[0-9]/ {print $2; exit}')
    [ -n "$deb" ] || { echo "vm-i686: no linux-image-amd64 in the package lists" >&2; exit 1; }
    apt-get download -q "$deb" >download.log 2>&1 || { cat download.log >&2; exit 1; }
    mkdir x && dpkg-deb -x "$deb"_*.deb x
    ver=$(ls x/lib/modules)
    depmod -b x "$ver"
    mkdir -p kernel/lib/modules initrd/bin initrd/modules initrd/dev initrd/proc initrd/sys
    cp x/boot/vmlinuz-"$ver" kernel/vmlinuz
    mv x/lib/modules/"$ver" kernel/lib/modules/
    # The initramfs: busybox (with the libraries it needs), the modules of
    # virtio's PCI transport, 9p and overlayfs, and its init.
    cp /usr/bin/busybox initrd/bin/
    for a in sh mount umount insmod mkdir cat echo sleep switch_root cpio; do ln -s busybox "initrd/bin/$a"; done
    ldd /usr/bin/busybox | grep -o '/[^ ]*' | while read -r l; do
      mkdir -p "initrd$(dirname "$l")"; cp -L "$l" "initrd$l"
    done
    vm_modules_order "kernel/lib/modules/$ver" virtio_pci 9pnet_virtio 9p overlay >order
    while read -r mod; do
      cp "kernel/lib/modules/$ver/$mod" initrd/modules/
      basename "$mod" >>initrd/modules.order
    done <order
    cp "$here/vm-i686-initrd.sh" initrd/init && chmod 755 initrd/init
    cp "$here/vm-i686-initrd.sh" kernel/initrd-init
    (cd initrd && find . | cpio --quiet -o -H newc) | gzip -1 >kernel/initrd.img
    echo "$ver" >kernel/version
  ) || { rm -rf "$work"; return 1; }
  rm -rf "$cache/kernel"
  mv "$work/kernel" "$cache/kernel"
  rm -rf "$work"
}
# The 32-bit Wine template that the guest's slots are copied from, in the
# build folder (BUILD/wine-template, where the guest finds it through its
# view of the host's files). Made here, not in the guest: the prefix is a
# 64-bit one, whose set-up runs under wine64 at the host's full speed; only
# its 32-bit half (wineboot's 32-bit set-up programs) needs 32-bit code,
# which runs through qemu-user's entry (tools/emulation.sh), enabled for
# that minute only. Kept in the cache as a tar for the next clones. Where
# there is no such entry, the guest makes it (about 20 min) and the host
# keeps that one.
template=$build/wine-template
make_template_here() {
  local log=$cache/template.log rc
  "$here/arch-probe.sh" --emulated || return 1
  echo "vm-i686: making the 32-bit Wine template here (wine64, its 32-bit half through qemu-user)"
  (
    exec 8>>"$("$here/emulation.sh" lock-file)"
    flock -w 900 8 || { echo "another run kept the emulator's lock for 15 minutes"; exit 1; }
    trap '"$here/emulation.sh" off; "$here/wine-run.sh" --build "$build" --stop 8>&-' EXIT
    trap 'exit 143' TERM INT HUP
    "$here/emulation.sh" on || exit 1
    "$here/wine-run.sh" --build "$build" --arch i686 --show prefix 8>&- >/dev/null
  ) >"$log" 2>&1
  rc=$?
  # The folder's own prefix, made from the template on the way, serves no
  # one here; left, the guest would remove it (its first minutes, file by
  # file through its overlay).
  rm -rf "$build/wineprefix" "$build/winehome"
  vm_template_ready "$template" "$wine_stamp" && return 0
  echo "vm-i686: the template could not be made here (status $rc; $log):"
  tail -20 "$log"
  tail -20 "$template/wineboot.log" 2>/dev/null
  return 1
}
host_template() {
  vm_template_ready "$template" "$wine_stamp" && return 0
  if [ -f "$cache/wine-template.tar" ]; then
    rm -rf "$template" && mkdir -p "$template" && tar -C "$template" -xf "$cache/wine-template.tar" \
      && vm_template_ready "$template" "$wine_stamp" && return 0
    echo "vm-i686: the cached Wine template is of another Wine, lacks a step of the runner or is unreadable: made anew"
    rm -rf "$template"
  fi
  make_template_here || { rm -rf "$template"; return 1; }
  tar -C "$template" -cf "$cache/wine-template.tar.part" . \
    && mv "$cache/wine-template.tar.part" "$cache/wine-template.tar"
  return 0
}

exec 7>"$cache/lock"
flock 7
if ! vm_kernel_ready "$cache"; then
  echo "vm-i686: preparing the machine's kernel in $cache (once)"
  prepare_kernel || die "cannot prepare the kernel"
fi
prepared=$SECONDS
if host_template; then
  [ $((SECONDS - prepared)) -gt 1 ] && echo "vm-i686: the Wine template ready after $((SECONDS - prepared)) s"
else
  echo "vm-i686: the guest makes the Wine template"
fi
flock -u 7
[ $prepare -eq 0 ] || exit 0
kver=$(cat "$cache/kernel/version")

# The run's place: BUILD/vm (the job, the guest's results) and, while the
# machine runs, a folder of its own under the cache (qemu's pid).
out=$build/vm
rm -rf "$out" && mkdir -p "$out" || die "cannot make $out"
run=$(mktemp -d "$cache/run.XXXXXX") || die "cannot make a run folder"
qemu_pid= tail_pid=
end_qemu() {   # ends the machine: asked first, killed after 5 s
  [ -n "$qemu_pid" ] && kill -0 "$qemu_pid" 2>/dev/null || return 0
  kill "$qemu_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$qemu_pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$qemu_pid" 2>/dev/null
}
cleanup() {
  [ -n "$tail_pid" ] && kill "$tail_pid" 2>/dev/null
  end_qemu
  rm -rf "$run" "$out/wine-template.tar.part" "$cache/wine-template.tar.part"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The host's speed for the guest's factor: measured here, unless the caller
# measured it before its builds and tests loaded the host
# (ORVO_VM_HOST_MS): a busy host's figure made the guest look faster than
# it would run beside them.
host_ms=${ORVO_VM_HOST_MS:-}
[[ "$host_ms" =~ ^[1-9][0-9]*$ ]] || host_ms=$(vm_calibrate)
{
  echo "SRC=$(printf %q "$root")"
  echo "BUILD=$(printf %q "$build")"
  echo "SLOTS=$cpus"
  echo "HOST_MS=$host_ms"
  echo "FACTOR=$factor"
  echo "MODULES=$(printf %q "$cache/kernel/lib/modules/$kver")"
  echo "CACHE=$(printf %q "$cache")"
  echo "AWAIT_GO=${go_file:+1}"
  printf 'CTEST_ARGS=('; [ ${#ctest_args[@]} -eq 0 ] || printf '%q ' "${ctest_args[@]}"; echo ')'
} >"$out/job"
# What the guest's first init needs before the job: its init (the path
# without symbolic links), and the upper layer of its own /tmp and /var/tmp,
# which keeps in view the host's entries there on the way to the files the
# guest reads (the clone, the build folder and the tree it was configured
# from, the kernel's modules) and hides the rest.
configured_from=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
echo "$(cd -P "$here" && pwd)/vm-i686-init.sh" >"$out/init"
kept=$(vm_kept_entries "$root" "$build" ${configured_from:+"$configured_from"} "$cache/kernel/lib/modules/$kver") \
  || die "the machine cannot see the files it needs"
vm_hide_archive <<<"$kept" >"$out/hide.cpio" || die "cannot lay out the machine's /tmp and /var/tmp"

accel=tcg,thread=multi,tb-size=512
# KVM only with the processor's own virtualisation (vmx or svm): a
# /dev/kvm without it is a paravirtual one (kvm-pvm, seen on machines that
# run 32-bit code natively) that runs only kernels built for it, and
# Debian's stops there at once, printing nothing, its processor busy.
[ -w /dev/kvm ] && grep -qwE 'vmx|svm' /proc/cpuinfo && accel=kvm
# -cpu max without SMAP: with it, this qemu's TCG faults the iretq of Wine's
# 64-bit code in user mode (the guest kills wineboot).
cpu=max,-smap,-la57
[ "$accel" = kvm ] && cpu=host
echo "vm-i686: booting ($accel, $cpus processors, $memory MB); CTest ${ctest_args[*]:-(every test)}${go_file:+, once $go_file says go}"
# no_timer_check: the kernel's early test of its timer interrupt waits a few
# ticks by the clock; a TCG machine whose process gets little of a busy
# host's processors (it boots at a lower priority beside the builds) missed
# them and the kernel stopped with "IO-APIC + timer doesn't work!".
boot() {
  qemu-system-x86_64 \
    -machine q35 -accel "$accel" -cpu "$cpu" -smp "$cpus" -m "$memory" \
    -display none -monitor none -serial "file:$out/console.log" -no-reboot -nodefaults \
    -kernel "$cache/kernel/vmlinuz" -initrd "$cache/kernel/initrd.img" \
    -append "console=ttyS0 quiet loglevel=3 panic=-1 mitigations=off no_timer_check" \
    -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap,id=root \
    -virtfs "local,path=${build//,/,,},mount_tag=out,security_model=none,multidevs=remap,id=out" \
    -rtc base=utc -pidfile "$run/qemu.pid" \
    </dev/null >"$run/qemu.log" 2>&1 &
  qemu_pid=$!
}
started=$SECONDS
boot
tail -n +1 -F "$out/ctest.log" 2>/dev/null &
tail_pid=$!
timed_out=0 stopped=0 clock=$started reboots=0 asked=0 asked_at=
grace=$((timeout / 10)); [ $grace -ge 10 ] || grace=10; [ $grace -le 300 ] || grace=300
# ask_to_end: the time is almost up: the guest ends its tests and powers
# off with their results.
ask_to_end() {
  [ $asked -eq 0 ] && [ $((SECONDS - clock)) -ge $((timeout - grace)) ] || return 0
  asked=1 asked_at=$SECONDS
  echo stop >"$out/stop.part" && mv "$out/stop.part" "$out/stop"
  echo "vm-i686: the time is almost up ($((SECONDS - clock)) of $timeout s): the guest is asked to end its tests"
}
# time_is_up: past the time, and the guest has had its grace since it was
# asked. On a busy host this loop may look late, past the moment to ask:
# the guest is asked then and still gets its grace, so that what its ended
# tests wrote comes back. A host held between its ask and this look may
# find the grace over while the machine has already powered off with its
# results: that machine is not late, and its results count.
time_is_up() {
  [ $((SECONDS - clock)) -ge "$timeout" ] && [ $asked -eq 1 ] && [ $((SECONDS - asked_at)) -ge $grace ] &&
    kill -0 "$qemu_pid" 2>/dev/null
}
# pass_go: hands the go file's word to the guest (BUILD/vm/go, which it
# reads uncached) once there is one; true once handed.
go_passed=
pass_go() {
  [ -z "$go_file" ] || [ -n "$go_passed" ] && return 0
  local word=
  [ -r "$go_file" ] && IFS= read -r word <"$go_file"
  case "$word" in
    go) echo go >"$out/go.part" && mv "$out/go.part" "$out/go" || return 1
        go_passed=go clock=$SECONDS
        echo "vm-i686: the build is done: the tests start after $((SECONDS - started)) s" ;;
    stop) go_passed=stop ;;
    *) return 1 ;;
  esac
}
# panicked_early: the guest's kernel stopped before the guest's init began
# (its first act is writing boot-seconds): nothing of the job has run.
panicked_early() {
  [ ! -f "$out/boot-seconds" ] && grep -q "Kernel panic" "$out/console.log" 2>/dev/null
}
while :; do
  while kill -0 "$qemu_pid" 2>/dev/null; do
    if ! pass_go; then
      # Still waiting: the wait has a time-out of its own.
      if [ $((SECONDS - started)) -ge "$timeout" ]; then timed_out=1; break; fi
    elif [ "$go_passed" = stop ]; then
      stopped=1; break
    else
      ask_to_end
      if time_is_up; then timed_out=1; break; fi
    fi
    sleep 1
  done
  [ $((timed_out + stopped)) -eq 0 ] || break
  wait "$qemu_pid" 2>/dev/null
  qemu_rc=$? qemu_pid=
  [ $reboots -eq 0 ] && panicked_early || break
  # A kernel that stops while it starts says nothing of the tests: booted
  # once more, its console kept beside the new one.
  echo "vm-i686: the guest's kernel stopped while starting, booted again: $(grep -m1 'Kernel panic' "$out/console.log")"
  mv "$out/console.log" "$out/console-first-boot.log"
  reboots=1
  boot
done
[ $stopped -eq 1 ] && { end_qemu; echo "vm-i686: the build failed: the machine was ended without tests"; exit 3; }
if [ $timed_out -eq 1 ]; then
  end_qemu
  wait "$qemu_pid" 2>/dev/null
  qemu_rc=$? qemu_pid=
fi
sleep 0.5
kill "$tail_pid" 2>/dev/null; tail_pid=
wall=$((SECONDS - started))

if [ -f "$out/wine-template.tar" ]; then
  mv "$out/wine-template.tar" "$cache/wine-template.tar.new" && mv "$cache/wine-template.tar.new" "$cache/wine-template.tar"
fi
status=$(cat "$out/status" 2>/dev/null)
echo
figures=
for f in boot:boot-seconds "Wine slots:prefix-seconds" "waiting for go:wait-seconds" tests:ctest-seconds; do
  v=$(cut -d. -f1 "$out/${f#*:}" 2>/dev/null) && [ -n "$v" ] && figures+="${figures:+, }${f%%:*} $v s"
done
v=$(cat "$out/speed-factor" 2>/dev/null) && figures+="${figures:+; }speed factor $v"
echo "vm-i686: ${wall} s from boot to power-off${figures:+ ($figures)}; results in $out"
if [ $timed_out -eq 1 ] || ! [[ "$status" =~ ^[0-9]+$ ]]; then
  [ $timed_out -eq 1 ] && echo "vm-i686: the machine did not power off within $timeout s: ended"
  [ $timed_out -eq 1 ] || echo "vm-i686: the machine ended (qemu status $qemu_rc) without the tests' status"
  echo "--- qemu:"; cat "$run/qemu.log"
  echo "--- the guest's console (last 100 lines):"; tail -100 "$out/console.log" 2>/dev/null
  echo "--- the guest's log:"; cat "$out/guest.log" 2>/dev/null
  exit 2
fi
# A guest that could not make its Wine slots (or its template) ran no
# test: it says why, and brings back the slots' logs, which live in its own
# memory and not in the folder the host sees.
if [ -f "$out/not-run" ]; then
  echo "vm-i686: no test ran: $(cat "$out/not-run")"
  echo "--- the guest's log:"; cat "$out/guest.log"
  echo "--- the steps of making the slots (seconds since each slot's runner started):"
  cat "$out/slot-times.log" 2>/dev/null
  for log in "$out"/slots/*/*.log "$out"/wine-template/*.log; do
    [ -s "$log" ] || continue
    echo "--- ${log#"$out"/} (its end):"; tail -n 30 "$log"
  done
  exit 2
fi
[ "$status" -eq 0 ] || { echo "--- the guest's log:"; cat "$out/guest.log"; }
exit "$status"
