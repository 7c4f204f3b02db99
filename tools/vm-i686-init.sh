#!/bin/bash
# The init (PID 1) of the emulated machine of tools/vm-i686.sh, started by
# its initramfs (tools/vm-i686-initrd.sh) on the host's own root file system
# (read-only, under a writable overlay of the guest's memory). Its kernel
# runs 32-bit code: the i686 build's tests run here under 32-bit Wine as they
# would on such a host.
#
# It reads the job the host wrote (BUILD/vm/job, seen at /mnt/orvo-out/vm:
# the build folder, shared read-write), measures the machine's speed against
# the host's, makes the Wine slots (from the cached template when there is
# one), waits for the host's word when the host is still building the
# folder (AWAIT_GO: BUILD/vm/go says "go"), multiplies the tests' time-outs
# by the speed factor in its own copy of the build folder, runs CTest with
# the job's arguments, writes its output, status and times back to BUILD/vm
# and the files the tests wrote to BUILD/test-output, and powers the
# machine off, on every path.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export LANG=C.UTF-8 HOME=/root
out=/mnt/orvo-out/vm
console=/dev/console

say() { echo "vm: $*" | tee -a "$out/guest.log" >"$console"; }
power_off() {
  sync
  umount /mnt/orvo-out 2>/dev/null
  echo o >/proc/sysrq-trigger
  sleep 60
}
trap power_off EXIT

mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev 2>/dev/null
# What udev would make: process substitution <(...) needs /dev/fd.
ln -sfn /proc/self/fd /dev/fd
ln -sf /proc/self/fd/0 /dev/stdin
ln -sf /proc/self/fd/1 /dev/stdout
ln -sf /proc/self/fd/2 /dev/stderr
mkdir -p /dev/pts /dev/shm
mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
mount -t tmpfs -o mode=755 tmpfs /run
mkdir -p /run/lock /run/user /run/netns && chmod 1777 /run/lock
# /tmp and /var/tmp are the guest's own already, on the root's overlay: the
# host's entries there are hidden but those on the way to the clone and the
# build folder (tools/vm-i686-initrd.sh; a file system mounted over them
# would hide a clone under /tmp).
hostname orvo-vm
ip link set lo up
# Without systemd the kernel's default open-file limit (1024) applies: a
# wine server then runs out of descriptors at about 258 threads of a prefix.
ulimit -Hn 1048576
ulimit -Sn 1048576

# shellcheck disable=SC1091
. "$out/job" || { echo "vm: no job in $out" >"$console"; exit 1; }
# The job: SRC BUILD SLOTS HOST_MS FACTOR MODULES CACHE AWAIT_GO and CTEST_ARGS
# (an array).
: >"$out/guest.log"
say "up at $(date -u '+%F %T'), kernel $(uname -r), $(nproc) processors, $(awk '/MemTotal/ {print int($2 / 1024)}' /proc/meminfo) MB"
echo "$(cut -d' ' -f1 /proc/uptime)" >"$out/boot-seconds"
# The kernel's own modules (veth, nftables... for the tests that make
# network namespaces) from the host's cache.
if [ -d "$MODULES" ]; then
  mkdir -p "/lib/modules/$(uname -r)"
  mount --bind "$MODULES" "/lib/modules/$(uname -r)"
fi
# A network of the machine's own besides the loopback, as every machine the
# program runs on has (the machine has no network card: it reaches nothing,
# but its programs see a local address of their own).
if modprobe dummy 2>/dev/null && ip link add orvo0 type dummy \
  && ip addr add 10.77.0.2/24 dev orvo0 && ip link set orvo0 up; then :
else say "no local network besides the loopback (the dummy device could not be made)"; fi

. "$SRC/tools/vm-i686-lib.sh"
# The speed factor, measured (unless the job sets it) for the tests: at
# boot, or once the host says go when the machine waits for the build.
# While the host builds, its compilers leave the machine little of the
# processors, which is not what the tests will have; the slots made
# meanwhile wait as long as the largest factor allows (a measurement then
# took 83 s of the machine's way to its tests).
# It is exported for the tests and written back for the host's summary.
measure_factor() {
  if [ -n "${JOB_FACTOR:-}" ]; then FACTOR=$JOB_FACTOR
  else FACTOR=$(vm_speed_factor "$HOST_MS" "$(vm_calibrate)"); fi
  export ORVO_SPEED_FACTOR=$FACTOR
  echo "$FACTOR" >"$out/speed-factor"
}
JOB_FACTOR=${FACTOR:-}
if [ -n "${AWAIT_GO:-}" ] && [ -z "$JOB_FACTOR" ]; then
  FACTOR=$VM_MAX_FACTOR
  export ORVO_SPEED_FACTOR=$FACTOR
else
  measure_factor
fi

# This machine's own Wine places: none of the host's prefixes, slots,
# displays or test records of the folder (the overlay hides them), but the
# 32-bit template the host made for it.
rm -rf "$BUILD/slots" "$BUILD/wine-template.lock" "$BUILD/wineprefix" \
  "$BUILD/winehome" "$BUILD"/xvfb.* "$BUILD/wine-run.lock" "$BUILD/Testing"
vm_template_ready "$BUILD/wine-template" "$wine_stamp" || rm -rf "$BUILD/wine-template"
stamp=/tmp/orvo-vm-stamp
touch "$stamp"

# await_go: waits (AWAIT_GO) until the host says the folder is built;
# false when it never will be. The word comes through the results' share,
# which the guest does not cache.
await_go() {
  [ -n "${AWAIT_GO:-}" ] || return 0
  local start=$SECONDS word=
  say "waiting for the host to finish building the folder"
  while :; do
    word=
    [ -r "$out/go" ] && IFS= read -r word <"$out/go"
    [ "$word" = go ] && break
    sleep 1
  done
  echo $((SECONDS - start)) >"$out/wait-seconds"
  say "the folder is built: the tests start after a wait of $((SECONDS - start)) s"
  measure_factor
}

# end_when_asked PID: the host's time for the run is almost up
# (BUILD/vm/stop, read uncached as the go word is): CTest (PID) is ended,
# the tests it ran with it, so that what the ended ones wrote still goes
# back before the host ends the machine.
end_when_asked() {
  while sleep 2; do
    [ -e "$out/stop" ] || continue
    say "the host's time is almost up: the tests are ended"
    pkill -TERM -P "$1"
    kill -TERM "$1"
    return
  done
}

# not_run WHY: no test will run: says why, and leaves it for the host
# (BUILD/vm/not-run) with the slots' logs (BUILD/vm/slots/N/*.log).
not_run() {
  say "no test runs: $1"
  echo "$1" >"$out/not-run"
  local log dest
  for log in "$BUILD"/slots/*/*.log "$BUILD"/wine-template/*.log; do
    [ -f "$log" ] || continue
    dest=$out/${log#"$BUILD"/}
    mkdir -p "${dest%/*}" && cp "$log" "$dest"
  done
}

# The tests' temporary folder lies on the root's overlay, where the build
# folder's Wine template is: a test's own prefix is made of hard links to
# the template's system files, which cannot cross to another mount.
run() {
  cd "$SRC" || return 1
  export ORVO_RUN_ID=vm$$ TMPDIR=/var/lib/orvo-run ORVO_WINE_SLOTS=$SLOTS
  mkdir -p "$TMPDIR"
  local start=$SECONDS made_here=1
  vm_template_ready "$BUILD/wine-template" "$wine_stamp" && made_here=
  # Each slot's prefix is the template seen through a layer of its own (a
  # copy would first copy the host's 1.2 GB of system files through 9p).
  export ORVO_WINE_LAYERS=/run/orvo-wine-layers ORVO_WINE_TIMES=$out/slot-times.log
  echo "slots begin $(cut -d' ' -f1 /proc/uptime) s after boot" >"$ORVO_WINE_TIMES"
  # A template made here (the host could not: it is made with the first
  # slot) is kept for the next boots (the host moves it into its cache).
  if [ -n "$made_here" ]; then
    tools/wine-run.sh --build "$BUILD" --arch i686 --slots 1 || { not_run "the Wine template could not be made"; return 1; }
    say "Wine template made after $((SECONDS - start)) s"
    tar -C "$BUILD/wine-template" -cf "$out/wine-template.tar.part" . \
      && mv "$out/wine-template.tar.part" "$out/wine-template.tar"
  fi
  # A slot that could not be made is tried once more (those made are found
  # ready at once); should it fail again, no test runs, and the slots' logs
  # go back to the host, which cannot see this machine's own folders.
  if ! tools/wine-run.sh --build "$BUILD" --arch i686 --slots "$SLOTS"; then
    say "a Wine slot could not be made after $((SECONDS - start)) s: tried once more"
    if ! tools/wine-run.sh --build "$BUILD" --arch i686 --slots "$SLOTS"; then
      not_run "the Wine slots could not be made (after $((SECONDS - start)) s)"
      return 1
    fi
  fi
  unset ORVO_WINE_TIMES
  echo $((SECONDS - start)) >"$out/prefix-seconds"
  say "Wine slots ready after $((SECONDS - start)) s"
  await_go
  say "speed factor $FACTOR (time-outs and watchdogs multiplied by it)"
  vm_scale_ctest_tree "$BUILD" "$FACTOR" || say "the time-outs could not be scaled"
  start=$SECONDS
  ctest --test-dir "$BUILD" -j"$SLOTS" --output-on-failure "${CTEST_ARGS[@]}" &
  local ctest_pid=$!
  end_when_asked "$ctest_pid" &
  local asker=$!
  wait "$ctest_pid"
  local rc=$?
  kill "$asker" 2>/dev/null
  echo $((SECONDS - start)) >"$out/ctest-seconds"
  tools/wine-run.sh --build "$BUILD" --stop
  return $rc
}
# What runs, every 30 s: the host shows it when the guest fails.
# And how full its memory and the root's overlay (the tests' files, the Wine
# prefixes) are: one line, MB used, every 30 s; with the share of the
# processors' time that was not idle meanwhile (the rest they waited: on
# timers, on the host's files), which tells whether more slots would run
# more tests or only share the same processors.
( was_busy='' was_idle=''
  while sleep 30; do
    ps -eo pid,etime,time,args --forest >"$out/ps.txt" 2>&1
    read -r _ user nice system idle iowait irq softirq steal _ </proc/stat
    busy=$((user + nice + system + irq + softirq + steal)) idle=$((idle + iowait)) share=
    [ -n "$was_busy" ] && [ $((busy - was_busy + idle - was_idle)) -gt 0 ] \
      && share=", processors busy $((100 * (busy - was_busy) / (busy - was_busy + idle - was_idle)))%"
    was_busy=$busy was_idle=$idle
    echo "$(cut -d' ' -f1 /proc/uptime) s: memory $(free -m | awk '/^Mem:/ {print $3 "/" $2}')," \
      "root $(df -m / | awk 'NR == 2 {print $3 "/" $2}')$share" >>"$out/memory.log"
  done ) &
run 2>&1 | tee "$out/ctest.log" >"$console"
rc=${PIPESTATUS[0]}
echo "$rc" >"$out/status"
# CTest ended before its end keeps its log under a temporary name: the
# first of LastTest* is LastTest.log itself when there is one.
for f in "$BUILD"/Testing/Temporary/LastTest*; do
  [ -f "$f" ] && cp "$f" "$out/LastTest.log"
  break
done
# What the tests wrote (pictures, logs) goes back to the host's folder.
(cd "$BUILD" && find test-output -newer "$stamp" -type f -print0 2>/dev/null \
  | tar --null -T - -cf - | tar -C /mnt/orvo-out --warning=no-timestamp -xf -) 2>>"$out/guest.log"
say "done at $(date -u '+%F %T'), status $rc"
