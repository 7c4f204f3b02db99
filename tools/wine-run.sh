#!/bin/bash
# CTest's cross-compiling emulator for the Windows builds, and the launcher
# of the run command:
#
#   wine-run.sh --build DIR --arch i686|x86_64 PROGRAM.exe [ARGS...]
#
# Every build folder has a Wine prefix, a HOME and an Xvfb display of its
# own, so builds and test runs never disturb each other or the user's Wine.
# The prefix is created once (under a lock, since CTest runs tests in
# parallel), the wine server is kept alive between test programs, and
# Mono/Gecko are disabled so that no installer dialog can block a test.
#   wine-run.sh --build DIR --stop     ends that folder's wine server and Xvfb
set -u
build= arch= stop=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    --stop) stop=1; shift ;;
    *) break ;;
  esac
done
[ -n "$build" ] || { echo "wine-run: --build DIR missing" >&2; exit 2; }
build=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"

export WINEPREFIX=$build/wineprefix
export WINEARCH=win64
export WINEDEBUG=${ORVO_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$build/winehome
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy all_proxy ALL_PROXY no_proxy NO_PROXY

if [ -x /usr/lib/wine/wineserver64 ]; then server=/usr/lib/wine/wineserver64; else server=/usr/lib/wine/wineserver32; fi
xpid=$build/xvfb.pid xdisp=$build/xvfb.display

if [ $stop -eq 1 ]; then
  [ -d "$WINEPREFIX" ] && "$server" -k 2>/dev/null
  if [ -f "$xpid" ]; then kill "$(cat "$xpid")" 2>/dev/null; rm -f "$xpid" "$xdisp"; fi
  exit 0
fi

case "$arch" in
  i686) loader=/usr/bin/wine ;;              # 32-bit loader: PE32 through WoW64
  x86_64) loader=/usr/lib/wine/wine64 ;;     # 64-bit loader, present everywhere
  *) echo "wine-run: --arch i686|x86_64 missing" >&2; exit 2 ;;
esac
[ -x "$loader" ] || { echo "wine-run: $loader not installed (run tools/setup.sh)" >&2; exit 2; }
export WINELOADER=$loader
[ "$arch" = x86_64 ] && export WINESERVER=$server

mkdir -p "$HOME"
# DirectSound needs an ALSA device: the null device accepts playback and
# capture without a sound card.
[ -f "$HOME/.asoundrc" ] || printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"

start_xvfb() {
  if [ -f "$xpid" ] && kill -0 "$(cat "$xpid")" 2>/dev/null && [ -s "$xdisp" ]; then return 0; fi
  local fifo=$build/xvfb.fd
  rm -f "$fifo"
  # -displayfd lets Xvfb pick a free display number itself.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac \
    3>"$fifo" 9>&- </dev/null >"$build/xvfb.log" 2>&1 &
  echo $! >"$xpid"
  local i
  for i in $(seq 100); do
    [ -s "$fifo" ] && break
    sleep 0.1
  done
  [ -s "$fifo" ] || { echo "wine-run: Xvfb did not start (see $build/xvfb.log)" >&2; return 1; }
  echo ":$(head -1 "$fifo" | tr -d '[:space:]')" >"$xdisp"
}

install_bridges() {
  # XviD is reached through a Wine builtin bridge (tools/xvid-bridge); a
  # program's static import finds it only in the prefix's system folder
  # (syswow64 for 32-bit programs in this 64-bit prefix).
  local pair src dst
  for pair in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows:system32 \
              /usr/lib/i386-linux-gnu/wine/i386-windows:syswow64; do
    src=${pair%%:*}/xvidcore.dll
    dst=$WINEPREFIX/drive_c/windows/${pair##*:}/xvidcore.dll
    [ -f "$src" ] && [ -d "${dst%/*}" ] && ! cmp -s "$src" "$dst" && cp -f "$src" "$dst"
  done
  return 0
}

# True when this prefix's services.exe runs (then its server does too).
services_up() {
  local pid
  for pid in $(pgrep -f 'services\.exe' 2>/dev/null); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

setup_prefix() {
  if [ ! -f "$WINEPREFIX/.orvo-ready" ]; then
    "$loader" wineboot -i 9>&- </dev/null >"$build/wineboot.log" 2>&1 \
      || { echo "wine-run: wineboot failed (see $build/wineboot.log)" >&2; return 1; }
    # wineboot's server is not persistent: let it end, so that the persistent
    # one below starts the services afresh, detached.
    "$server" -w 9>&-
    touch "$WINEPREFIX/.orvo-ready"
  fi
  install_bridges
}

(
  flock 9
  start_xvfb || exit 1
  # Wine's desktop process starts with the first program and serves every
  # later one: it must see the display, or no window can ever be created.
  export DISPLAY=${ORVO_DISPLAY:-$(cat "$xdisp")}
  setup_prefix || exit 1
  services_up && exit 0
  # Keep the server alive between test programs; --stop ends it. Nothing
  # started here may inherit the lock's descriptor, or it would hold the lock.
  "$server" -p600 9>&- </dev/null >/dev/null 2>&1
  # Wine's system services (services.exe, winedevice, rpcss...) start with the
  # first program and outlive it; started by a test they would inherit its
  # output pipe and keep CTest waiting. Start them here, detached.
  "$loader" cmd.exe /c exit 9>&- </dev/null >>"$build/wineboot.log" 2>&1
  exit 0
) 9>"$build/wine-run.lock" || exit 2

# The run command shows windows on the user's own display when there is one.
export DISPLAY=${ORVO_DISPLAY:-$(cat "$xdisp")}
[ $# -gt 0 ] || exit 0
exec "$loader" "$@"
