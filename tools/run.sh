#!/bin/bash
# Starts Orvo5: set-up if needed, builds the product (the i686 build where
# this machine runs 32-bit code, else its x86_64 twin) and runs it under Wine.
# Windows appear on $DISPLAY when there is one; otherwise on a virtual X
# display of the build folder (tools/wine-run.sh prints nothing; take a look
# with: DISPLAY=$(cat build/<arch>/xvfb.display) import -window root shot.png).
#   tools/run.sh [arguments of Orvo5, e.g. _AfterInstall_]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/env.sh"
"$here/setup.sh" >/dev/null
arch=$("$here/arch-probe.sh")
dir=$root/build/$arch
[ -f "$dir/build.ninja" ] || "$here/configure.sh" "$arch" "$dir" >/dev/null
ninja -C "$dir" Orvo5 >/dev/null
# The wine server of the build folder may serve the virtual display: restart
# it on the user's own.
if [ -n "${DISPLAY:-}" ]; then export ORVO_DISPLAY=$DISPLAY; "$here/wine-run.sh" --build "$dir" --stop; fi
echo "Orvo5 ($arch build) is starting under Wine; display: ${DISPLAY:-$(cat "$dir/xvfb.display" 2>/dev/null || echo virtual)}"
exec "$here/wine-run.sh" --build "$dir" --arch "$arch" "$dir/app/Orvo5.exe" "$@"
