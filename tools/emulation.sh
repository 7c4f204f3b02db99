#!/bin/bash
# The qemu-user entry for i386 programs (binfmt_misc), where the kernel
# refuses 32-bit code: the i686 build's smoke set runs its 32-bit Wine
# through it.
#
# The entry stays registered but disabled, and is enabled only while the
# smoke set runs: while it is enabled, every new x86_64 Wine prefix runs its
# own 32-bit set-up programs under qemu too, and takes about twice as long
# to make (the tests that make prefixes of their own would pay that each
# time). Where the kernel runs 32-bit code itself there is never an entry:
# it would take precedence over native execution.
#
#   emulation.sh register    registers the entry, disabled (set-up); an
#                            entry left enabled is disabled
#   emulation.sh available   exit 0 when the entry is registered here
#   emulation.sh on | off    enables | disables it (on: exit 1 when there
#                            is none)
#   emulation.sh lock-file   the file whose lock (flock) a test run holds
#                            from `on` to `off`, so that concurrent runs on
#                            one machine never disable it under each
#                            other's smoke set; `register` waits for it
set -u
here=$(cd "$(dirname "$0")" && pwd)
bm=/proc/sys/fs/binfmt_misc
entry=$bm/qemu-i386
lock=/tmp/orvo5-emulation.lock
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo

set_state() {  # set_state 0|1
  [ -e "$entry" ] || return 1
  echo "$1" | $SUDO tee "$entry" >/dev/null 2>&1 || { echo "emulation: cannot write $entry" >&2; return 1; }
}

ours() { [ -e "$entry" ] && grep -qx 'interpreter /usr/bin/qemu-i386' "$entry"; }

register() {
  [ "$("$here/arch-probe.sh")" = x86_64 ] || return 0
  if [ -e "$entry" ]; then
    ours || { echo "emulation: $entry is not qemu-user's: left as it is" >&2; return 0; }
    # A run that was killed in its smoke set left it enabled.
    (flock -w 900 9 && set_state 0) 9>>"$lock"
    return 0
  fi
  # Some other entry already runs i386 programs through an emulator.
  "$here/arch-probe.sh" --emulated && return 0
  [ -f "$bm/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$bm" 2>/dev/null || {
    echo "emulation: binfmt_misc cannot be mounted: no i686 smoke set on this machine" >&2; return 0; }
  # The ELF header of an i386 executable or shared object.
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:' \
    | $SUDO tee "$bm/register" >/dev/null 2>&1 || {
    echo "emulation: no binfmt_misc entry for i386 programs: no i686 smoke set on this machine" >&2; return 0; }
  set_state 0
  return 0
}

case "${1:-}" in
  register) register ;;
  available) ours ;;
  on) ours && set_state 1 ;;
  off) ! ours || set_state 0 ;;
  lock-file)
    # Every user's runs share it.
    [ -e "$lock" ] || { : >>"$lock" && chmod 666 "$lock"; } 2>/dev/null
    echo "$lock" ;;
  *) echo "usage: $0 register|available|on|off|lock-file" >&2; exit 2 ;;
esac
