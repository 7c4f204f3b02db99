#!/bin/bash
# Slots laid over the template (ORVO_WINE_LAYERS, as the emulated machine
# makes them): a slot's prefix shows the template's files without copying
# them; what its programs write stays in the slot's own layer, which
# neither the template nor another slot sees and which outlives the slot's
# server; each step of making a slot ready is timed (ORVO_WINE_TIMES).
#   slot_layers_test.sh SOURCE_DIR BUILD_DIR ARCH
# Needs a machine that lets it mount (root): elsewhere it is skipped (77).
set -u
src=$1 build=$2 arch=$3
. "$src/tests/support/guard.sh"
guard_init slot_layers 300
work=$guard_dir
# A folder of slots of its own (a build folder has a CMakeCache.txt), whose
# prefixes come from the build folder's template; the layers on a memory
# file system of the test's own, as in the machine.
folder=$work/folder layers=$work/layers
mkdir -p "$folder" "$layers" && : >"$folder/CMakeCache.txt" || guard_fail "cannot make $folder"
unmount_all() {
  local m
  for m in "$folder"/slots/*/wineprefix "$layers"; do
    mountpoint -q "$m" 2>/dev/null && umount "$m"
  done
}
end_slots() {
  if [ -d "$folder/slots" ]; then
    "$src/tools/wine-run.sh" --build "$folder" --stop >/dev/null 2>&1
    orvo_end_prefixes "$folder"/slots/*/wineprefix
  fi
  unmount_all
}
trap 'st=$?; end_slots; (exit $st); _guard_exit' EXIT
if ! mount -t tmpfs -o mode=755 tmpfs "$layers" 2>"$work/mount.log"; then
  echo "slot_layers: skipped: this machine does not let the test mount ($(cat "$work/mount.log"))"
  exit 77
fi

export ORVO_WINE_LAYERS=$layers
# in_slot N PROGRAM [ARGS...]: PROGRAM in slot N of the folder; the steps of
# making the slot ready go to $work/times.N
in_slot() {
  local n=$1
  shift
  ORVO_WINE_TIMES=$work/times.$n ORVO_WINE_SLOT=$n "$src/tools/wine-run.sh" --build "$folder" --template "$build" --arch "$arch" "$@"
}
probe=drive_c/orvo-layer-probe
prefix1=$folder/slots/1/wineprefix prefix2=$folder/slots/2/wineprefix
template=$build/wine-template/wineprefix

in_slot 1 cmd.exe /c mkdir 'C:\orvo-layer-probe' >"$work/slot1.log" 2>&1 \
  || guard_fail "slot 1's program failed: $(cat "$work/slot1.log")"
mountpoint -q "$prefix1" || guard_fail "slot 1's prefix is no mount: $(ls -a "$prefix1" | head -5)"
[ -d "$prefix1/$probe" ] || guard_fail "slot 1 does not see what its program made"
[ -e "$template/$probe" ] && guard_fail "what slot 1's program made reached the template"
# (A template made where 32-bit code cannot run has no syswow64.)
for f in drive_c/windows/system32/kernel32.dll drive_c/windows/syswow64/kernel32.dll; do
  [ -f "$template/$f" ] || [ "${f%/*}" = drive_c/windows/syswow64 ] || guard_fail "the template has no $f"
  [ -f "$template/$f" ] && ! cmp -s "$template/$f" "$prefix1/$f" && guard_fail "slot 1 does not show the template's $f"
done
# The registry: Wine saves it again while a program runs (every 30 s, and
# at the server's end), so the file need not stay the template's byte for
# byte; but every key keeps the time it was last written, and a prefix
# made anew has other times. Nearly all of the template's keys (a program's
# start writes a few dozen) are in the slot's registry as they were.
reg_keys() { grep '^\[' "$1" | sort -u; }
[ -f "$template/system.reg" ] || guard_fail "the template has no system.reg"
reg_keys "$template/system.reg" >"$work/template.keys"
keys=$(wc -l <"$work/template.keys")
kept=$(comm -12 "$work/template.keys" <(reg_keys "$prefix1/system.reg") | wc -l)
[ "$keys" -gt 1000 ] && [ $((kept * 10)) -ge $((keys * 9)) ] \
  || guard_fail "slot 1 does not show the template's registry: $kept of its $keys keys as they were"
layer_mb=$(du -sm "$layers" | cut -f1)
[ "$layer_mb" -lt 50 ] || guard_fail "the layers hold $layer_mb MB: the template was copied ($(du -sm "$layers"/*/upper/* | sort -rn | head -5 | tr '\n' ' '))"
echo "slot 1 shows the template and its own change; its layer holds $layer_mb MB"

in_slot 2 cmd.exe /c exit >"$work/slot2.log" 2>&1 || guard_fail "slot 2's program failed: $(cat "$work/slot2.log")"
mountpoint -q "$prefix2" || guard_fail "slot 2's prefix is no mount"
[ -e "$prefix2/$probe" ] && guard_fail "slot 2 sees what slot 1's program made"
echo "slot 2 does not see slot 1's change"

# The slot's server and desktop end; the next program finds the same layer
# (laid once, not over itself). The slot is named: the slot CTest handed
# this test would be the one stopped otherwise.
ORVO_WINE_SLOT=1 "$src/tools/wine-run.sh" --build "$folder" --stop >"$work/stop.log" 2>&1
rm -f "$work/times.1"
in_slot 1 cmd.exe /c rmdir 'C:\orvo-layer-probe' >"$work/again.log" 2>&1 \
  || guard_fail "slot 1's second program failed (did it find its folder?): $(cat "$work/again.log")"
[ -e "$prefix1/$probe" ] && guard_fail "slot 1's second program did not remove the folder"
# (findmnt: /proc/mounts writes a space in a path as \040, and a clone's
# path may hold spaces.)
mounts=$(findmnt -n --mountpoint "$prefix1" -t overlay | wc -l)
[ "$mounts" -eq 1 ] || guard_fail "slot 1's prefix is mounted $mounts times"
echo "slot 1 keeps its layer across its server's end"

# The steps of making a slot ready, in order, each timed (seconds from the
# runner's start); a slot already made is not laid again.
want="lock taken|display up|template ready|laid the prefix over the template|prefix ready|server up|services up|desktop up"
steps() {  # steps FILE: the steps of FILE, as in $want
  awk '{ $1 = ""; $NF = ""; sub(/^ /, ""); sub(/ $/, ""); print }' "$1" | paste -sd '|'
}
got=$(steps "$work/times.2")
[ "$got" = "$want" ] || guard_fail "slot 2's steps: '$got', expected '$want'; the record: $(cat "$work/times.2")"
awk '$NF + 0 < last { bad = 1 } { last = $NF + 0 } END { exit bad }' "$work/times.2" \
  || guard_fail "slot 2's times go back: $(cat "$work/times.2")"
# (Whether its server and desktop start again depends on how soon the
# ended ones' processes are gone: not looked at.)
got=$(steps "$work/times.1")
case "$got" in
  "lock taken|display up|prefix ready"|"lock taken|display up|prefix ready|"*) ;;
  *) guard_fail "slot 1's steps when made already: '$got', expected 'lock taken|display up|prefix ready' first" ;;
esac
echo "each step is timed: $(tr '\n' ';' <"$work/times.2")"
echo "slot_layers: passed"
