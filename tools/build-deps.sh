#!/bin/bash
# Cross-builds the system's third-party libraries for both MinGW targets into
# $ORVO_DEPS/<triple> (outside the work tree: never committed), and builds and
# installs the Wine bridge that stands in for xvidcore.dll in the tests.
#   libgsm, libjpeg-turbo: from Debian's source packages (apt-get source)
#   xvidcore: xvid.h from libxvidcore-dev and an import library for
#             xvidcore.dll made by dlltool
# Each step leaves a stamp that names the inputs it was built from, so a second
# run does nothing and a change to this script rebuilds.
#   build-deps.sh          all of it
#   build-deps.sh cross    only the MinGW libraries (needs only the cross
#                          compilers, cmake, ninja, dpkg-dev, libxvidcore-dev)
#   build-deps.sh bridge   only the Wine bridge
#   build-deps.sh compile-bridge 32|64 DIR
#                          the bridge built into DIR, nothing installed
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
TRIPLES=(i686-w64-mingw32 x86_64-w64-mingw32)
src=$ORVO_DEPS/src
mkdir -p "$src" "$ORVO_DEPS/stamps"
jobs=$(nproc)
key=$(cat "$0" "$here"/xvid-bridge/* | sha1sum | cut -c1-12)

done_stamp() { [ -f "$ORVO_DEPS/stamps/$1.$key" ]; }
mark() { rm -f "$ORVO_DEPS/stamps/$1".*; touch "$ORVO_DEPS/stamps/$1.$key"; }

fetch_source() {            # fetch_source <package> -> prints the unpacked folder
  local pkg=$1 dir
  dir=$(ls -d "$src/$pkg"/*/ 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    mkdir -p "$src/$pkg"
    (cd "$src/$pkg" && apt-get source -q "$pkg" >/dev/null 2>&1) || {
      echo "build-deps: apt-get source $pkg failed (is deb-src enabled? run tools/setup.sh)" >&2; exit 1; }
    dir=$(ls -d "$src/$pkg"/*/ | head -1)
  fi
  echo "${dir%/}"
}

build_gsm() {
  local t=$1 dir obj
  done_stamp "gsm-$t" && return 0
  dir=$(fetch_source libgsm)
  obj=$src/gsm-build-$t
  rm -rf "$obj"; mkdir -p "$obj" "$ORVO_DEPS/$t/lib" "$ORVO_DEPS/$t/include"
  local f
  for f in add code debug decode long_term lpc preprocess rpe gsm_destroy gsm_decode \
           gsm_encode gsm_explode gsm_implode gsm_create gsm_print gsm_option short_term table; do
    "$t-gcc-posix" -O2 -DNeedFunctionPrototypes=1 -DSASR -DWAV49 -DUSE_FLOAT_MUL \
      -I"$dir/inc" -c "$dir/src/$f.c" -o "$obj/$f.o" &
  done
  wait
  rm -f "$ORVO_DEPS/$t/lib/libgsm.a"
  "$t-ar" rcs "$ORVO_DEPS/$t/lib/libgsm.a" "$obj"/*.o
  cp "$dir/inc/gsm.h" "$ORVO_DEPS/$t/include/"
  mark "gsm-$t"
}

build_jpeg() {
  local t=$1 dir obj
  done_stamp "jpeg-$t" && return 0
  dir=$(fetch_source libjpeg-turbo)
  obj=$src/jpeg-build-$t
  rm -rf "$obj"
  cmake -S "$dir" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="${t%%-*}" \
    -DCMAKE_C_COMPILER="$t-gcc-posix" -DCMAKE_RC_COMPILER="$t-windres" \
    -DCMAKE_INSTALL_PREFIX="$ORVO_DEPS/$t" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF \
    -DCMAKE_INSTALL_DOCDIR=share/doc -DCMAKE_INSTALL_MANDIR=share/man >"$obj.log" 2>&1 \
    || { echo "build-deps: configuring libjpeg-turbo for $t failed, see $obj.log" >&2; exit 1; }
  ninja -C "$obj" -j"$jobs" jpeg-static >>"$obj.log" 2>&1 \
    || { echo "build-deps: building libjpeg-turbo for $t failed, see $obj.log" >&2; exit 1; }
  mkdir -p "$ORVO_DEPS/$t/lib" "$ORVO_DEPS/$t/include"
  cp "$obj/libjpeg.a" "$ORVO_DEPS/$t/lib/libjpeg.a"
  cp "$obj/jconfig.h" "$dir/jpeglib.h" "$dir/jmorecfg.h" "$dir/jerror.h" "$ORVO_DEPS/$t/include/"
  mark "jpeg-$t"
}

build_xvid_import() {
  local t=$1
  done_stamp "xvid-$t" && return 0
  mkdir -p "$ORVO_DEPS/$t/lib" "$ORVO_DEPS/$t/include"
  "$t-dlltool" -d "$here/xvid-bridge/xvidcore.def" -l "$ORVO_DEPS/$t/lib/libxvidcore.a"
  cp /usr/include/xvid.h "$ORVO_DEPS/$t/include/"
  mark "xvid-$t"
}

# The bridge: a Wine builtin xvidcore.dll whose exports call Debian's Linux
# libxvidcore. 64-bit always; 32-bit where the machine runs 32-bit Wine,
# natively or through an emulator.
# compile_bridge <32|64> <folder>: both halves of the bridge, built in the
# folder from a copy of their sources. winegcc hands its file names on to
# the tools it runs without quoting them, so a path with a space in it (a
# clone in "a clone", a deps folder of that kind) would be cut at the space:
# it is given bare names from inside the folder instead.
compile_bridge() {
  local bits=$1 out=$2 pe_t=x86_64-w64-mingw32 m=-m64
  [ "$bits" = 32 ] && { pe_t=i686-w64-mingw32; m=-m32; }
  rm -rf "$out"; mkdir -p "$out"
  cp "$here/xvid-bridge/pe.c" "$here/xvid-bridge/xvidcore.spec" "$here/xvid-bridge/unix.c" "$out/"
  ( cd "$out" &&
    winegcc -b "$pe_t" -mno-cygwin -shared -o xvidcore.dll pe.c xvidcore.spec -lwinecrt0 -lntdll -lkernel32 &&
    winebuild --builtin xvidcore.dll &&
    gcc $m -O2 -shared -fPIC -o xvidcore.so unix.c -lxvidcore )
}

build_bridge() {
  local bits=$1 name=bridge-$1 obj=$src/xvid-bridge-$1
  local winelib sub
  if [ "$bits" = 64 ]; then winelib=/usr/lib/x86_64-linux-gnu/wine; sub=x86_64
  else winelib=/usr/lib/i386-linux-gnu/wine; sub=i386; fi
  if done_stamp "$name" && [ -f "$winelib/$sub-windows/xvidcore.dll" ] && [ -f "$winelib/$sub-unix/xvidcore.so" ]; then
    return 0
  fi
  compile_bridge "$bits" "$obj"
  install -m 644 "$obj/xvidcore.dll" "$winelib/$sub-windows/xvidcore.dll"
  install -m 755 "$obj/xvidcore.so" "$winelib/$sub-unix/xvidcore.so"
  mark "$name"
}

# The sources first (both targets build from them), then each target's
# libraries side by side: each is mostly one serial configure step.
cross() {
  local t pid pids=() failed=0
  fetch_source libgsm >/dev/null &
  pids+=($!)
  fetch_source libjpeg-turbo >/dev/null &
  pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || exit 1
  pids=()
  for t in "${TRIPLES[@]}"; do
    ( build_gsm "$t"; build_jpeg "$t"; build_xvid_import "$t" ) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || exit 1
}

bridge() {
  build_bridge 64
  if [ "$("$here/arch-probe.sh")" = i686 ] || "$here/arch-probe.sh" --emulated; then
    build_bridge 32
  fi
}

case "${1:-all}" in
  cross) cross ;;
  bridge) bridge ;;
  # The bridge's build alone, into a folder of the caller's, installing
  # nothing (its test builds it from a tree whose path holds a space).
  compile-bridge) compile_bridge "${2:?bits}" "${3:?folder}"; exit 0 ;;
  all) cross; bridge ;;
  *) echo "usage: $0 [cross|bridge|compile-bridge 32|64 DIR]" >&2; exit 2 ;;
esac
echo "build-deps: ready in $ORVO_DEPS"
