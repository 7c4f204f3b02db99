#!/bin/bash
# Runs a Windows test program with Wine drawing the system's caption and
# borders itself, so that its pictures show the frames of the classic, XP
# and Office 2003 looks. Bare Xvfb has no window manager, and Wine leaves a
# captioned window's caption and borders to one: they stayed black in every
# picture (Wine's own notepad too), and a window that gains and loses its
# caption with a look switch moved its content within the X window. The
# program's per-program Wine setting "Decorated"=N does it; it is removed on
# every way out.
#   system_frames_run.sh <wine-run.sh> <build dir> <arch> <program.exe> [args...]
set -u
runner=$1 build=$2 arch=$3 prog=$4
shift 4
key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$prog")"
wine_reg() { "$runner" --build "$build" --arch "$arch" reg "$@" >/dev/null 2>&1; }
cleanup() { wine_reg delete "$key" /f; }
trap cleanup EXIT
trap 'exit 143' TERM INT
if ! wine_reg add "$key\\X11 Driver" /v Decorated /d N /f; then
  echo "system_frames_run: cannot write $key\\X11 Driver" >&2
  exit 2
fi
"$runner" --build "$build" --arch "$arch" "$prog" "$@"
