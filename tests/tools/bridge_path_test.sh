#!/bin/bash
# The XviD bridge of the Wine tests (tools/build-deps.sh) builds from a
# clone whose path holds a space, into a folder whose path holds one too:
# winegcc passes its file names on unquoted, so a path with a space was cut
# there ("winegcc: File does not exist: .../a") and set-up failed for a
# clone in "a clone". Installs nothing: the build step alone, on copies of
# the script and its sources.
#   bridge_path_test.sh SOURCE_DIR
set -u
src=$1
. "$src/tools/speed.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5-bridge-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

for tool in winegcc winebuild gcc; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
clone="$work/a clone"
mkdir -p "$clone/tools"
cp "$src/tools/build-deps.sh" "$src/tools/env.sh" "$clone/tools/"
cp -r "$src/tools/xvid-bridge" "$clone/tools/"
out="$work/deps folder/bridge out"
if ! ORVO_DEPS="$work/deps folder" timeout "$(orvo_scaled 240)" "$clone/tools/build-deps.sh" compile-bridge 64 "$out" \
     >"$work/log" 2>&1; then
  fail "the bridge did not build from \"$clone\":"
  cat "$work/log"
fi
kind=$(file -b "$out/xvidcore.dll" 2>/dev/null)
case "$kind" in
  PE32+*DLL*) ;;
  *) fail "xvidcore.dll is not a 64-bit DLL: '${kind:-missing}'" ;;
esac
kind=$(file -b "$out/xvidcore.so" 2>/dev/null)
case "$kind" in
  ELF\ 64-bit*shared\ object*) ;;
  *) fail "xvidcore.so is not a 64-bit shared object: '${kind:-missing}'" ;;
esac
[ "$failed" -eq 0 ] && echo "the bridge built from a path with spaces"
exit "$failed"
