#!/bin/sh
# The first init of the emulated machine (tools/vm-i686.sh), in its
# initramfs, under busybox: loads the modules of the shared folders, makes
# the root of the HOST's own file system (shared read-only, tag "root")
# writable in the guest through an overlay on a tmpfs, mounts the results'
# folder (tag "out", read-write) at /mnt/orvo-out, and hands over to
# tools/vm-i686-init.sh of the clone (named in the results' folder's
# vm/init, which tools/vm-i686.sh writes: a path may hold spaces, which the
# kernel's command line would split, and no symbolic link, which the
# initramfs would follow to its own files).
#
# The guest's /tmp and /var/tmp are its own, as on any machine: no file the
# host's programs kept there when the machine was started is seen in the
# guest. The host lays them out in the overlay's upper layer (vm/hide.cpio,
# written as the machine starts: a whiteout for each of the host's entries
# there but those on the way to the clone and the build folder, which many
# clone under /tmp to try a project); an entry the host makes after that
# may show in the guest. A file system mounted over those folders instead
# would hide them.
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
fail() {
  echo "vm-initrd: $*" >/dev/console
  echo o >/proc/sysrq-trigger
  sleep 60
}
for m in $(cat /modules.order); do
  insmod "/modules/$m" || fail "cannot load $m"
done
opts=trans=virtio,version=9p2000.L,msize=512000
mkdir -p /lower /rw /newroot /out
mount -t 9p -o "$opts" out /out || fail "cannot mount the results' folder"
init=
IFS= read -r init </out/vm/init
[ -n "$init" ] || fail "no vm/init in the results' folder"
# The host's files do not change under the guest's run: the guest caches them.
mount -t 9p -o "$opts,ro,cache=loose" root /lower || fail "cannot mount the host's root"
mount -t tmpfs -o mode=755 tmpfs /rw || fail "no tmpfs"
mkdir -p /rw/upper /rw/work
cd /rw/upper && cpio -i -d -F /out/vm/hide.cpio 2>/dev/null || fail "cannot lay out the guest's /tmp and /var/tmp"
cd /
mount -t overlay overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work /newroot \
  || fail "cannot lay the overlay over the host's root"
mkdir -p /newroot/mnt/orvo-out
mount -o move /out /newroot/mnt/orvo-out || fail "cannot move the results' folder"
[ -x "/newroot$init" ] || fail "no $init in the host's root"
umount /proc /sys
exec switch_root /newroot "$init"
