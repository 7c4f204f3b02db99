#!/bin/bash
# Configures one of the three builds in a folder of your choice:
#   tools/configure.sh native|tsan|i686|x86_64 [BUILD_DIR] [extra cmake args...]
# tsan is the native build under ThreadSanitizer (the thread-owning classes' tests).
# BUILD_DIR defaults to build/<config>. Warnings are errors (as in CI).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/env.sh"
cfg=${1:?native|tsan|i686|x86_64}
dir=${2:-$root/build/$cfg}
shift $(( $# >= 2 ? 2 : 1 ))
args=(-S "$root" -B "$dir" -G Ninja -DORVO_WERROR=ON -DORVO_DEPS="$ORVO_DEPS")
case "$cfg" in
  native) args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  tsan) args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVO_THREAD_SANITIZER=ON) ;;
  i686|x86_64) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$cfg-w64-mingw32.cmake") ;;
  *) echo "configure: unknown configuration $cfg" >&2; exit 2 ;;
esac
cmake "${args[@]}" "$@"
