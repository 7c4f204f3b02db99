#!/bin/bash
# The emulated machine's stage (tools/vm-i686.sh) around its boot, with a
# stand-in for qemu that plays one guest per boot: a kernel that stops
# while it starts is booted once more; one that stops again, or stops after
# the guest's init began, fails the stage with the guest's console. A guest
# still testing near the time limit is asked to end its tests, also when
# the host was too busy to ask in time. A guest that ran no test (its Wine
# slots could not be made) fails the stage, which says why and shows the
# failed slot's log that the guest brought back.
#   vm_i686_boot_test.sh SOURCE_DIR
set -u
src=$1
. "$src/tests/tools/vm_i686_fixture.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5vm-boot.XXXXXX") || exit 1
# A case cut off while it holds the host's loop lets it go on first (a
# held process would stay behind), then ends it.
stalled= run_pid=
trap '[ -n "$stalled" ] && kill -CONT "$stalled" 2>/dev/null; [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null; rm -rf "$work"' EXIT
failed=0

# The cache with a kernel that counts as made, a configured i686 folder
# with a finished Wine template: nothing is prepared.
cache=$work/cache build=$work/build
mkdir -p "$cache/kernel/lib/modules/6.1-test" "$build" "$work/bin"
echo 6.1-test >"$cache/kernel/version"
: >"$cache/kernel/vmlinuz"; : >"$cache/kernel/initrd.img"; : >"$cache/kernel/lib/modules/6.1-test/modules.dep"
cp "$src/tools/vm-i686-initrd.sh" "$cache/kernel/initrd-init"
vm_fixture_build "$src" "$build" || { echo "no Wine here: skipped"; exit 77; }

# The stand-in: each boot takes the next word of the plan.
#   panic       the kernel stops before the guest's init begins
#   panic-late  the init began (boot-seconds), then the kernel stopped
#   pass        the guest ran its tests, status 0
#   asked       the guest's tests run until the host asks it to end them
#               (BUILD/vm/stop, before the run's time is up); it ends them
#               (status 143) and powers off
#   no-slots    a slot's display did not start: no test ran (BUILD/vm/not-run),
#               the slot's log brought back (BUILD/vm/slots/3/xvfb.log)
cat >"$work/bin/qemu-system-x86_64" <<'EOF'
#!/bin/bash
console= out=
while [ $# -gt 0 ]; do
  case "$1" in
    -serial) console=${2#file:}; shift ;;
    -virtfs) case "$2" in *mount_tag=out,*) out=${2#local,path=}; out=${out%%,*}/vm ;; esac; shift ;;
  esac
  shift
done
n=$(( $(cat "$PLAN_DIR/boots" 2>/dev/null || echo 0) + 1 ))
echo $n >"$PLAN_DIR/boots"
word=$(sed -n "${n}p" "$PLAN_DIR/plan")
case "$word" in
  panic) echo "[    0.044000] Kernel panic - not syncing: IO-APIC + timer doesn't work!" >"$console" ;;
  panic-late) echo 4.2 >"$out/boot-seconds"
              echo "[   30.000000] Kernel panic - not syncing: Attempted to kill init!" >"$console" ;;
  pass) echo 4.2 >"$out/boot-seconds"; echo "100% tests passed" >"$out/ctest.log"
        echo 0 >"$out/status"; echo "vm: up" >"$console" ;;
  no-slots) echo 4.2 >"$out/boot-seconds"; echo "vm: no test runs: the Wine slots could not be made" >"$out/guest.log"
            echo "the Wine slots could not be made (after 612 s)" >"$out/not-run"
            mkdir -p "$out/slots/3"; echo "xkbcomp: the keymap took too long" >"$out/slots/3/xvfb.log"
            echo 1 >"$out/status" ;;
  asked) echo 4.2 >"$out/boot-seconds"
         for _ in $(seq 600); do [ -e "$out/stop" ] && break; sleep 0.1; done
         [ -e "$out/stop" ] || exit 0
         echo "the tests were ended" >"$out/ctest.log"; echo 143 >"$out/status" ;;
esac
exit 0
EOF
chmod +x "$work/bin/qemu-system-x86_64"
# The host moves its ask into place (BUILD/vm/stop) with mv. With SLOW_ASK
# set, that move holds the host until the guest has powered off and past
# the guest's grace (10 s here), as a host too busy to look again would be.
cat >"$work/bin/mv" <<'EOF'
#!/bin/bash
/bin/mv "$@" || exit
case "${SLOW_ASK:-}:${2:-}" in
  1:*/vm/stop)
    for _ in $(seq 600); do [ -s "${2%/stop}/status" ] && break; sleep 0.1; done
    sleep 12 ;;
esac
exit 0
EOF
chmod +x "$work/bin/mv"

# stall_host PID: the host's loop is held (as a host too busy to run it
# would be) from 5 s after the boot, before the moment to ask the guest
# (20 s), until past the whole time (30 s): it looks again only then. A run
# that ends before its boot, or a loop not found to hold, fails the case:
# it would run as the case without the stall and prove nothing of it.
stall_host() {
  local t0
  until [ -s "$work/plan.d/boots" ]; do
    kill -0 "$1" 2>/dev/null || { echo "plan $plan (stall): the run ended before its boot: nothing held"; failed=1; return; }
    sleep 0.1
  done
  t0=$SECONDS
  while [ $((SECONDS - t0)) -lt 5 ]; do sleep 0.2; done
  stalled=$(pgrep -P "$1" -f vm-i686.sh | head -1)
  [ -n "$stalled" ] || { echo "plan $plan (stall): no vm-i686.sh under the run ($1) to hold: nothing held"; failed=1; return; }
  kill -STOP "$stalled"
  while [ $((SECONDS - t0)) -lt 35 ]; do sleep 0.2; done
  kill -CONT "$stalled"
  stalled=
}

# plan, exit status wanted, boots wanted, "booted again" said (yes/no),
# the host's loop held past the time (stall), held as it asks while the
# guest powers off (slow-ask) or not (-)
while read -r plan want boots again stall; do
  rm -rf "$work/plan.d" && mkdir "$work/plan.d"
  tr , '\n' <<<"$plan" >"$work/plan.d/plan"
  slow=; [ "$stall" = slow-ask ] && slow=1
  PATH=$work/bin:$PATH PLAN_DIR=$work/plan.d ORVO_VM_CACHE=$cache ORVO_VM_HOST_MS=100 SLOW_ASK=$slow \
    timeout 150 bash "$src/tools/vm-i686.sh" --build "$build" --timeout 30 >"$work/out" 2>&1 &
  run_pid=$!
  [ "$stall" = stall ] && stall_host "$run_pid"
  wait "$run_pid"
  rc=$? run_pid=
  got_boots=$(cat "$work/plan.d/boots" 2>/dev/null || echo 0)
  said=no; grep -q "booted again" "$work/out" && said=yes
  # Only a guest still testing near the time limit is asked to end.
  case "$plan" in *asked*) ask=yes ;; *) ask=no ;; esac
  told=no; grep -q "the guest is asked to end its tests" "$work/out" && told=yes
  [ "$told" = "$ask" ] || { echo "plan $plan: asked to end: wanted $ask, got $told:"; sed 's/^/  /' "$work/out"; failed=1; }
  # The fixture's template must count as made: nothing is prepared.
  grep -q "Wine template" "$work/out" && { echo "plan $plan: the template was not taken as made:"; sed 's/^/  /' "$work/out"; failed=1; }
  if [ "$rc" != "$want" ] || [ "$got_boots" != "$boots" ] || [ "$said" != "$again" ]; then
    printf 'plan %s (%s): wanted status %s, %s boots, "booted again" %s; got %s, %s, %s. It printed:\n' \
      "$plan" "$stall" "$want" "$boots" "$again" "$rc" "$got_boots" "$said"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
  if [ "$again" = yes ] && ! grep -q "IO-APIC" "$build/vm/console-first-boot.log" 2>/dev/null; then
    echo "plan $plan: the first boot's console was not kept"; failed=1
  fi
  compgen -G "$cache/run.*" >/dev/null && { echo "plan $plan: a run folder was left in the cache"; failed=1; }
  # A guest that ran no test says why, with the log of the slot that failed.
  if [ "$plan" = no-slots ] && ! { grep -q "no test ran: the Wine slots could not be made" "$work/out" \
       && grep -q "slots/3/xvfb.log" "$work/out" && grep -q "xkbcomp: the keymap took too long" "$work/out"; }; then
    echo "plan $plan: the stage did not say that no test ran, and why:"; sed 's/^/  /' "$work/out"; failed=1
  fi
done <<'CASES'
pass 0 1 no -
panic,pass 0 2 yes -
panic,panic 2 2 yes -
panic-late,pass 2 1 no -
asked 143 1 no -
asked 143 1 no stall
asked 143 1 no slow-ask
no-slots 2 1 no -
CASES

[ $failed -eq 0 ] && echo "all cases passed"
exit $failed
