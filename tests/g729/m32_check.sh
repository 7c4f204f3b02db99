#!/bin/bash
# Builds the codec and its 32-bit check with gcc -m32 -static (gcc-multilib)
# and runs it: directly where this machine executes 32-bit code, else through
# qemu-i386 (qemu-user). A missing compiler or emulator is a failure.
#   m32_check.sh SOURCE_DIR WORKDIR
set -euo pipefail
src=$1 work=$2
mkdir -p "$work" && cd "$work"
command -v g++ >/dev/null || { echo "g++ missing" >&2; exit 1; }
g++ -m32 -static -O2 -std=c++17 -Wall -Wextra -Werror \
  -I"$src/codec/g729" -I"$src/tests/g729" \
  "$src"/codec/g729/g729_*.cpp "$src/tests/g729/g729_m32_check.cpp" -o g729_m32_check
# ELF class byte: 1 = 32-bit.
[ "$(od -An -tu1 -j4 -N1 g729_m32_check | tr -d ' ')" = 1 ] || { echo "not a 32-bit program" >&2; exit 1; }
rc=0
./g729_m32_check "$src/tests/data/g729" 2>/dev/null || rc=$?
if [ $rc -ne 126 ]; then
  echo "ran natively (exit $rc)"
  exit $rc
fi
command -v qemu-i386 >/dev/null || { echo "cannot run 32-bit code and qemu-i386 missing" >&2; exit 1; }
echo "running through qemu-i386"
qemu-i386 ./g729_m32_check "$src/tests/data/g729"
