#!/bin/bash
# Prints "i686" when this machine's kernel executes 32-bit x86 code itself,
# "x86_64" when it does not, and fails (exit 2) when the answer is anything
# else: a probe that cannot decide must never silently pick the 64-bit build.
#
# Where the kernel refuses 32-bit code, tools/setup.sh may hand i386
# programs to an emulator (qemu-user through binfmt_misc); then an i386
# program runs too, but slowly, and the whole suite must not move to the
# i686 build. So the probe looks at which program the kernel really started:
# the probe itself (native) or the emulator.
#   arch-probe.sh            i686 or x86_64, as above
#   arch-probe.sh --emulated exit 0 when i386 programs run through an
#                            emulator here, or would once its disabled
#                            entry is enabled (tools/emulation.sh), 1
#                            otherwise
set -u
dir=$(mktemp -d)
probe=
cleanup() {
  exec 4>&- 2>/dev/null
  [ -n "$probe" ] && kill "$probe" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# A minimal static i386 ELF program (ELF header, one program header, then
# read(0, esp, 1); exit(42)): it waits for its input to end and exits with
# status 42. It needs no compiler, libc or multilib, so the answer depends
# on the kernel (and its binfmt_misc entries) alone.
printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x70\x00\x00\x00\x70\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x03\x00\x00\x00\x31\xdb\x89\xe1\xba\x01\x00\x00\x00\xcd\x80\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$dir/probe32" || { echo "arch-probe: cannot write probe" >&2; exit 2; }
chmod +x "$dir/probe32"
mkfifo "$dir/in" || { echo "arch-probe: cannot make a pipe" >&2; exit 2; }

# Started on a pipe that stays open until its program has been looked at.
"$dir/probe32" <"$dir/in" 2>"$dir/err" &
probe=$!
exec 4>"$dir/in"
shell=$(readlink "/proc/$$/exe")
exe=
for _ in $(seq 200); do
  exe=$(readlink "/proc/$probe/exe" 2>/dev/null) || break
  [ "$exe" != "$shell" ] && break
  sleep 0.05
done
exec 4>&-
wait "$probe"
rc=$?
probe=
err=$(cat "$dir/err")

if [ $rc -eq 42 ]; then
  case "$exe" in
    "$dir/probe32") native=1 ;;
    *qemu*) native=0 ;;
    *) echo "arch-probe: undecided (the i386 probe ran as $exe)" >&2; exit 2 ;;
  esac
elif [ $rc -eq 126 ] && grep -qi "Exec format error\|cannot execute binary file" <<<"$err"; then
  native=0
  if [ "${1:-}" = --emulated ]; then
    grep -qx 'interpreter /usr/bin/qemu-i386' /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null && exit 0
    exit 1
  fi
else
  echo "arch-probe: undecided (exit $rc: $err)" >&2
  exit 2
fi

if [ "${1:-}" = --emulated ]; then
  [ $native -eq 0 ] && exit 0
  exit 1
fi
if [ $native -eq 1 ]; then echo i686; else echo x86_64; fi
