#!/bin/bash
# The emulated machine (tools/vm-i686.sh) finds the tree it runs wherever it
# lies on the host: a clone under /tmp (the guest has a /tmp of its own),
# with a space in its path, reached through symbolic links from /var/tmp
# (one absolute, one relative), its cache in a folder of its own under
# /tmp. The machine boots for real with a small job: the clone holds the
# stage's scripts and a stand-in of the Wine runner (no Wine slots are
# made), its build folder three tests: one reads a file of the clone by the
# path CMake would write, one finds the kernel's modules, which the guest
# takes from the cache, and one looks for a file the host keeps in its own
# /tmp, off the way to the clone, which the guest must not see (its /tmp is
# its own: an initramfs that hid nothing would still find the clone).
#   vm_i686_tree_test.sh SOURCE_DIR
# Skipped where the machine cannot boot: no qemu, no Wine, or no kernel
# made for this clone's initramfs in the machine's cache (tools/vm-i686.sh
# --prepare makes it; a test fetches nothing, but waits for a preparation
# that holds the cache's lock).
set -u
src=$1
. "$src/tools/vm-i686-lib.sh"
. "$src/tests/tools/vm_i686_fixture.sh"
command -v qemu-system-x86_64 >/dev/null || { echo "no qemu-system-x86_64: skipped"; exit 77; }
real_cache=$(vm_cache_dir)
# A preparation under way (tools/test.sh starts one before its builds)
# holds the cache's lock: its kernel is waited for, not skipped.
if [ -f "$real_cache/lock" ] && ! flock -w 900 "$real_cache/lock" true; then
  echo "the machine's cache $real_cache stayed locked for 15 minutes"
  exit 1
fi
vm_kernel_ready "$real_cache" || { echo "no kernel of this initramfs in $real_cache: skipped"; exit 77; }

# The case wants /tmp and /var/tmp themselves, whatever TMPDIR says.
tmp_dir= cache= var_dir= hidden= run_pid=
trap '[ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null && wait "$run_pid"; rm -rf "$tmp_dir" "$cache" "$var_dir" "$hidden"' EXIT
tmp_dir=$(mktemp -d /tmp/orvo5vm-tree.XXXXXX) && cache=$(mktemp -d /tmp/orvo5vm-cache.XXXXXX) \
  && var_dir=$(mktemp -d /var/tmp/orvo5vm-tree.XXXXXX) && hidden=$(mktemp /tmp/orvo5vm-hidden.XXXXXX) || exit 1
tree="$tmp_dir/the clone" build="$tmp_dir/the clone/build/i686"
mkdir -p "$tree/tools" "$build"
vm_fixture_build "$src" "$build" || { echo "no Wine here: skipped"; exit 77; }
for f in vm-i686.sh vm-i686-lib.sh vm-i686-init.sh vm-i686-initrd.sh wine-template.sh; do
  cp "$src/tools/$f" "$tree/tools/" || exit 1
done
printf '#!/bin/sh\nexit 0\n' >"$tree/tools/wine-run.sh"
chmod +x "$tree/tools/"*.sh
echo "seen in the guest" >"$tree/marker"
{
  printf 'add_test(tree_seen "/bin/cat" "%s/marker")\n' "$tree"
  printf 'add_test(cache_seen "/bin/sh" "-c" "test -f /lib/modules/$(uname -r)/modules.dep")\n'
  printf 'add_test(host_tmp_unseen "/bin/sh" "-c" "! test -e %s")\n' "$hidden"
} >"$build/CTestTestfile.cmake"
ln -s "$real_cache/kernel" "$cache/kernel"
ln -s "$tree" "$var_dir/clone"
ln -s "../../..$build" "$var_dir/build"

# The run ends itself before CTest's time-out, whatever the wait above took.
start=$SECONDS
ORVO_VM_CACHE=$cache ORVO_VM_HOST_MS=100 timeout $((1740 - SECONDS)) \
  bash "$var_dir/clone/tools/vm-i686.sh" --build "$var_dir/build" --cpus 1 --memory 1024 \
  --factor 1 --timeout $((1680 - SECONDS)) -R '_seen|_unseen' >"$tmp_dir/out" 2>&1 &
run_pid=$!
wait "$run_pid"
rc=$? run_pid=
if [ "$rc" -ne 0 ] || ! grep -q "100% tests passed, 0 tests failed out of 3" "$tmp_dir/out"; then
  echo "the machine's run from $var_dir/clone (a link to $tree) ended with status $rc; it printed:"
  sed 's/^/  /' "$tmp_dir/out"
  exit 1
fi
echo "the guest found the tree and not the host's $hidden ($((SECONDS - start)) s from start to power-off)"
