#!/bin/bash
# The pure parts of the emulated machine's stage (tools/vm-i686-lib.sh):
# the speed factor, the time-outs it scales in a build folder's CTest files, the order
# in which the initramfs loads its kernel modules, and when a Wine template counts.
#   vm_i686_lib_test.sh SOURCE_DIR
set -u
src=$1
. "$src/tools/vm-i686-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5vm-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf '%s:\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
    failed=1
  fi
}

# host ms, guest ms, factor
while read -r host guest want; do
  expect "speed factor of $host ms here, $guest ms in the guest" "$want" "$(vm_speed_factor "$host" "$guest")"
done <<'CASES'
100 100 1
100 50 1
100 101 2
100 500 5
100 501 6
3 9000 30
0 500 1
x 500 1
100 - 1
CASES

# Only the tests' time-outs and their watchdogs' budgets change; a factor
# of 1 changes nothing; one that is no number is refused.
mkdir -p "$work/sub/deeper"
echo 'subdirs("sub")' >"$work/CTestTestfile.cmake"
echo 'subdirs("deeper")' >"$work/sub/CTestTestfile.cmake"
cat >"$work/sub/deeper/CTestTestfile.cmake" <<'EOF'
add_test([=[a_test]=] "/b/a_test.exe")
set_tests_properties([=[a_test]=] PROPERTIES  ENVIRONMENT "ORVO_TEST_DATA=/d;ORVO_WATCHDOG_SECONDS=270;X=7" LABELS "wine;gui" TIMEOUT "300" WORKING_DIRECTORY "/b/TIMEOUT 5")
set_tests_properties([=[b_test]=] PROPERTIES  TIMEOUT "1.5" ENVIRONMENT "ORVO_WATCHDOG_SECONDS=45")
EOF
t=$work/sub/deeper/CTestTestfile.cmake
cp "$t" "$work/orig"
vm_scale_ctest_tree "$work" 1
expect "factor 1" "$(cat "$work/orig")" "$(cat "$t")"
vm_scale_ctest_tree "$work" 4
expect "factor 4" \
'add_test([=[a_test]=] "/b/a_test.exe")
set_tests_properties([=[a_test]=] PROPERTIES  ENVIRONMENT "ORVO_TEST_DATA=/d;ORVO_WATCHDOG_SECONDS=1080;X=7" LABELS "wine;gui" TIMEOUT "1200" WORKING_DIRECTORY "/b/TIMEOUT 5")
set_tests_properties([=[b_test]=] PROPERTIES  TIMEOUT "6" ENVIRONMENT "ORVO_WATCHDOG_SECONDS=180")' \
  "$(cat "$t")"
cp "$work/orig" "$t"
vm_scale_ctest_tree "$work" 0 2>/dev/null && { echo "factor 0 was accepted"; failed=1; }
expect "file after a refused factor" "$(cat "$work/orig")" "$(cat "$t")"

# Dependencies first, each module once, whatever order modules.dep has;
# an unknown module fails.
cat >"$work/modules.dep" <<'EOF'
kernel/fs/9p/9p.ko: kernel/fs/netfs/netfs.ko kernel/fs/fscache/fscache.ko kernel/net/9p/9pnet.ko
kernel/net/9p/9pnet_virtio.ko: kernel/net/9p/9pnet.ko kernel/drivers/virtio/virtio.ko kernel/drivers/virtio/virtio_ring.ko
kernel/drivers/virtio/virtio.ko: kernel/drivers/virtio/virtio_ring.ko
kernel/drivers/virtio/virtio_ring.ko:
kernel/net/9p/9pnet.ko:
kernel/fs/fscache/fscache.ko: kernel/fs/netfs/netfs.ko
kernel/fs/netfs/netfs.ko:
kernel/fs/overlayfs/overlay.ko:
EOF
expect "module order" \
'kernel/drivers/virtio/virtio_ring.ko
kernel/drivers/virtio/virtio.ko
kernel/net/9p/9pnet.ko
kernel/net/9p/9pnet_virtio.ko
kernel/fs/netfs/netfs.ko
kernel/fs/fscache/fscache.ko
kernel/fs/9p/9p.ko
kernel/fs/overlayfs/overlay.ko' \
  "$(vm_modules_order "$work" 9pnet-virtio 9p overlay)"
vm_modules_order "$work" 9p nosuch >/dev/null 2>"$work/err" && { echo "an unknown module was accepted"; failed=1; }
grep -q "no kernel module nosuch" "$work/err" || { echo "no message for an unknown module: $(cat "$work/err")"; failed=1; }

# A template counts only when finished by this Wine, with its 32-bit half
# and every step of the runner, SDL off and its user's folders its own
# among them: (stamp file, syswow64's kernel32.dll, the step's mark left
# out, stamp asked) -> ready.
tpl=$work/tpl
while read -r made wow missing asked want; do
  rm -rf "$tpl" && mkdir -p "$tpl/wineprefix/drive_c/windows/syswow64"
  [ "$made" = - ] || echo "$made" >"$tpl/wineprefix/.orvo-template"
  [ "$wow" = yes ] && : >"$tpl/wineprefix/drive_c/windows/syswow64/kernel32.dll"
  for mark in "${prefix_marks[@]}"; do [ "$mark" = "$missing" ] || : >"$tpl/wineprefix/$mark"; done
  [ "$asked" = - ] && asked=
  got=no; vm_template_ready "$tpl" "$asked" && got=yes
  expect "template made by '$made', 32-bit half $wow, without '$missing', asked for '$asked'" "$want" "$got"
done <<'CASES'
1700000000 yes - 1700000000 yes
1700000000 no - 1700000000 no
1600000000 yes - 1700000000 no
- yes - 1700000000 no
1700000000 yes - - no
1700000000 yes .orvo-sdl-off 1700000000 no
1700000000 yes .orvo-own-folders 1700000000 no
1700000000 yes .orvo-ready 1700000000 no
CASES
vm_template_ready "$work/none" 1700000000 && { echo "a missing template counted"; failed=1; }

# What the guest keeps in view of the host's /tmp and /var/tmp: each entry
# there on the way to a path, through symbolic links (absolute, relative,
# one leading to another); nothing for a path elsewhere. A path beneath a
# folder the guest mounts its own over, or with a line break, is refused.
t=$(mktemp -d /tmp/orvo5vm-keep.XXXXXX) && v=$(mktemp -d /var/tmp/orvo5vm-keep.XXXXXX) || exit 1
trap 'rm -rf "$work" "$t" "$v"' EXIT
tn=${t#/tmp/} vn=${v#/var/tmp/}
mkdir -p "$t/a clone/build"
ln -s "$t/a clone" "$v/abs"
ln -s "../../..$v/abs" "$v/rel"
expect "a clone under /tmp" "tmp $tn" "$(vm_kept_entries "$t/a clone/build")"
expect "links from /var/tmp, one to another, to /tmp; a path elsewhere" "var/tmp $vn
tmp $tn" "$(vm_kept_entries "$v/rel/build" "$v/abs" /usr/bin)"
for bad in /run/user/0/clone "$t/a"$'\n'"b"; do
  vm_kept_entries "$bad" >/dev/null 2>"$work/err" && { echo "$bad was accepted"; failed=1; }
  [ -s "$work/err" ] || { echo "no message for $bad"; failed=1; }
done

# The guest's upper layer for them: the folders with the host's modes, a
# whiteout (a character device 0, 0) for each other entry there and none
# for those kept.
o=$(mktemp -d /tmp/orvo5vm-other.XXXXXX) || exit 1
trap 'rm -rf "$work" "$t" "$v" "$o"' EXIT
vm_kept_entries "$t/a clone" "$v/abs" | vm_hide_archive >"$work/hide.cpio"
listing=$(cpio -itv <"$work/hide.cpio" 2>/dev/null)
for want in "$(stat -c %A /tmp) .* tmp" "$(stat -c %A /var) .* var" "$(stat -c %A /var/tmp) .* var/tmp" \
  "c--------- .* 0, *0 .* ${o#/}"; do
  grep -qx -- "$want" <<<"$listing" || { echo "no '$want' in the upper layer:"; echo "$listing"; failed=1; }
done
for kept in "tmp/$tn" "var/tmp/$vn"; do
  grep -q " $kept\$" <<<"$listing" && { echo "$kept is hidden:"; echo "$listing"; failed=1; }
done

[ $failed -eq 0 ] && echo "all cases passed"
exit $failed
