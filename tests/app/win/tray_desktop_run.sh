#!/bin/bash
# Runs a Windows test program in Wine's desktop "shell": a virtual desktop
# with a task bar whose notification area takes tray icons (bare Xvfb has
# none, and the shell refuses an icon there). The program's per-program
# Wine setting names the desktop, so that its exit status comes back as it
# ends; that setting and the desktop's size are removed on every way out,
# and the desktop (its explorer ends with its last program) is waited for.
#   tray_desktop_run.sh <wine-run.sh> <build dir> <arch> <program.exe> [args...]
set -u
runner=$1 build=$2 arch=$3 prog=$4
shift 4
. "$(dirname "$runner")/speed.sh"
. "$(dirname "$runner")/procs.sh"
app_key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$prog")\\Explorer"
desktops_key="HKCU\\Software\\Wine\\Explorer\\Desktops"
wine_reg() { "$runner" --build "$build" --arch "$arch" reg "$@" >/dev/null 2>&1; }
prefix=$("$runner" --build "$build" --arch "$arch" --show prefix) || exit 2
# The desktop's explorer in this prefix, while it runs.
desktop_pids() {
  local p
  for p in $(orvo_prefix_pids "$prefix"); do
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q 'explorer\.exe /desktop=shell' && echo "$p"
  done
}
cleanup() {
  wine_reg delete "${app_key%\\Explorer}" /f
  wine_reg delete "$desktops_key" /v shell /f
  local until=$((SECONDS + $(orvo_scaled 30)))
  while [ -n "$(desktop_pids)" ] && [ "$SECONDS" -lt "$until" ]; do sleep 0.2; done
}
trap cleanup EXIT
trap 'exit 143' TERM INT
if ! wine_reg add "$app_key" /v Desktop /d shell /f || ! wine_reg add "$desktops_key" /v shell /d 1024x768 /f; then
  echo "tray_desktop_run: cannot name the desktop in $app_key" >&2
  exit 2
fi
"$runner" --build "$build" --arch "$arch" "$prog" "$@"
