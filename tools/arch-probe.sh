#!/bin/bash
# Prints "i686" when this machine's kernel executes 32-bit x86 code, "x86_64"
# when it refuses it with "Exec format error", and fails (exit 2) when the
# answer is anything else: a probe that cannot decide must never silently
# pick the 64-bit build.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A minimal static i386 ELF program (ELF header, one program header, then
# mov eax,1; mov ebx,42; int 0x80): it exits with status 42 and needs no
# compiler, libc or multilib, so the answer depends on the kernel alone.
printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$dir/probe32" || { echo "arch-probe: cannot write probe" >&2; exit 2; }
chmod +x "$dir/probe32"
err=$("$dir/probe32" 2>&1); rc=$?
if [ $rc -eq 42 ]; then echo i686; exit 0; fi
if [ $rc -eq 126 ] && grep -q "Exec format error" <<<"$err"; then echo x86_64; exit 0; fi
# bash reports ENOEXEC itself for some kernels: check with a direct exec
if [ $rc -eq 126 ] && grep -qi "cannot execute binary file" <<<"$err"; then echo x86_64; exit 0; fi
echo "arch-probe: undecided (exit $rc: $err)" >&2
exit 2
