#!/bin/bash
# Runs a Windows program in one of Wine's virtual desktops and hands back
# its exit status (a desktop's explorer started with the program, "explorer
# /desktop=NAME,WxH program.exe", ends with status 0 whatever the program's
# was). The program's per-program Wine setting names the desktop, so that
# its exit status comes back as it ends; that setting and the desktop's size
# are removed on every way out, and the desktop (its explorer ends with its
# last program) is waited for.
#   desktop_run.sh <wine-run.sh> <build dir> <arch> <NAME,WxH> <program.exe> [args...]
# The desktop named "shell" has a task bar whose notification area takes
# tray icons (bare Xvfb has none, and the shell refuses an icon there).
set -u
runner=$1 build=$2 arch=$3 desktop=$4 prog=$5
shift 5
name=${desktop%%,*} size=${desktop#*,}
. "$(dirname "$runner")/speed.sh"
app_key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$prog")\\Explorer"
desktops_key="HKCU\\Software\\Wine\\Explorer\\Desktops"
wine_reg() { "$runner" --build "$build" --arch "$arch" reg "$@" >/dev/null 2>&1; }
# The desktop's explorer, while it runs: Wine starts it for the program as
# "explorer.exe /desktop" (the desktop's name is not on its command line)
# with the program's environment, so this run's own id finds it.
export ORVO_RUN_ID=${ORVO_RUN_ID:+$ORVO_RUN_ID/}desktop$$
desktop_pids() {
  local f p
  for f in $(env -u ORVO_RUN_ID grep -lzsE "^ORVO_RUN_ID=${ORVO_RUN_ID}(/.*)?\$" /proc/[0-9]*/environ); do
    p=${f#/proc/}
    p=${p%/environ}
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q 'explorer\.exe /desktop' && echo "$p"
  done
}
cleanup() {
  wine_reg delete "${app_key%\\Explorer}" /f
  wine_reg delete "$desktops_key" /v "$name" /f
  local until=$((SECONDS + $(orvo_scaled 30)))
  while [ -n "$(desktop_pids)" ] && [ "$SECONDS" -lt "$until" ]; do sleep 0.2; done
}
trap cleanup EXIT
trap 'exit 143' TERM INT
if ! wine_reg add "$app_key" /v Desktop /d "$name" /f || ! wine_reg add "$desktops_key" /v "$name" /d "$size" /f; then
  echo "desktop_run: cannot name the desktop in $app_key" >&2
  exit 2
fi
"$runner" --build "$build" --arch "$arch" "$prog" "$@"
