#!/bin/sh
# The first init of the emulated machine (tools/vm-i686.sh), in its
# initramfs, under busybox: loads the modules of the shared folders, makes
# the root of the HOST's own file system (shared read-only, tag "root")
# writable in the guest through an overlay on a tmpfs, mounts the results'
# folder (tag "out", read-write) at /mnt/orvo-out, and hands over to
# tools/vm-i686-init.sh of the clone (kernel argument orvo.init=PATH).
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
init=
for a in $(cat /proc/cmdline); do
  case "$a" in orvo.init=*) init=${a#orvo.init=} ;; esac
done
[ -n "$init" ] || fail "no orvo.init= on the kernel's command line"
opts=trans=virtio,version=9p2000.L,msize=512000
mkdir -p /lower /rw /newroot
# The host's files do not change under the guest's run: the guest caches them.
mount -t 9p -o "$opts,ro,cache=loose" root /lower || fail "cannot mount the host's root"
mount -t tmpfs -o mode=755 tmpfs /rw || fail "no tmpfs"
mkdir -p /rw/upper /rw/work
mount -t overlay overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work /newroot \
  || fail "cannot lay the overlay over the host's root"
mkdir -p /newroot/mnt/orvo-out
mount -t 9p -o "$opts" out /newroot/mnt/orvo-out || fail "cannot mount the results' folder"
[ -x "/newroot$init" ] || fail "no $init in the host's root"
umount /proc /sys
exec switch_root /newroot "$init"
