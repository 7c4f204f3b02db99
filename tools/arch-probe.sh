#!/bin/bash
# Prints "i686" when this machine's kernel executes 32-bit x86 code, "x86_64"
# when it refuses it with "Exec format error", and fails (exit 2) when the
# answer is anything else: a probe that cannot decide must never silently
# pick the 64-bit build.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$(dirname "$0")/probe32.py" "$dir/probe32" || { echo "arch-probe: cannot write probe" >&2; exit 2; }
chmod +x "$dir/probe32"
err=$("$dir/probe32" 2>&1); rc=$?
if [ $rc -eq 42 ]; then echo i686; exit 0; fi
if [ $rc -eq 126 ] && grep -q "Exec format error" <<<"$err"; then echo x86_64; exit 0; fi
# bash reports ENOEXEC itself for some kernels: check with a direct exec
if [ $rc -eq 126 ] && grep -qi "cannot execute binary file" <<<"$err"; then echo x86_64; exit 0; fi
echo "arch-probe: undecided (exit $rc: $err)" >&2
exit 2
