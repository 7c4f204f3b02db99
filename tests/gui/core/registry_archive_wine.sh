#!/bin/bash
# The registry archive under Wine, read and written by an independent
# reader: a profile saved by the library is exported with `reg export` and
# rebuilt by registry_archive_check.py (bytes, checksum, profile stream);
# a .reg written by the checker is imported and loads; the same with one
# changed byte fails to load and leaves the profile as it was.
#   registry_archive_wine.sh WINE_RUN BUILD ARCH PROBE.exe CHECKER.py
set -u
run=$1 build=$2 arch=$3 probe=$4 checker=$5
key='Software\TestCo\Probe\Velmora254\Profiles\probe\CommandManager'
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo-registry.XXXXXX")
wine() { "$run" --build "$build" --arch "$arch" "$@"; }
cleanup() {
  wine reg delete 'HKEY_CURRENT_USER\Software\TestCo' /f >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
step() {  # step DESCRIPTION COMMAND...: runs it, counts a failure
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# .reg files go through the prefix's Z: drive.
winpath() { echo "Z:${1//\//\\}"; }

export_and_check() {  # export_and_check FILE CHECKER-ARGS...
  local file=$1
  shift
  wine reg export 'HKEY_CURRENT_USER\Software\TestCo' "$(winpath "$file")" /y >/dev/null &&
    python3 "$checker" check "$file" "$key" "$@"
}

wine reg delete 'HKEY_CURRENT_USER\Software\TestCo' /f >/dev/null 2>&1
# One used command: 77 bytes, one block key, chunks 0 to 4.
step "save one command" wine "$probe" save 1 12345
step "export of one command" export_and_check "$work/one.reg" --size 77 --blocks 1 --total 12345 --pair 1000:1
# 300 used commands: 2,469 bytes, chunk 128 and on in block_0x00000001.
step "save 300 commands" wine "$probe" save 300 99999
seq 0 299 | awk '{ printf "%d:%d\n", 1000 + $1, $1 + 1 }' >"$work/pairs.txt"
step "export of 300 commands" export_and_check "$work/many.reg" --size 2469 --blocks 2 --total 99999 \
  --pairs-from "$work/pairs.txt"
# Written by the checker, imported, loaded.
python3 "$checker" write "$work/in.reg" "$key" --total 4242 --pair 1000:7 --pair 1001:9
step "import of the checker's .reg" wine reg import "$(winpath "$work/in.reg")"
step "load of the checker's .reg" wine "$probe" load 4242 1000:7 1001:9 1002:0x4D
# One changed byte: the load fails and the profile stays as it was.
python3 "$checker" write "$work/bad.reg" "$key" --total 4242 --pair 1000:7 --pair 1001:9 --flip 40
step "import of a damaged .reg" wine reg import "$(winpath "$work/bad.reg")"
step "load of a damaged archive fails" wine "$probe" load-fails 1000 1001
echo "$failures failed steps"
[ "$failures" -eq 0 ]
