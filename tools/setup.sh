#!/bin/bash
# Installs everything Orvo5 needs to build and test on Debian 12, from
# Debian's packages only, and cross-builds the third-party libraries for both
# MinGW targets. Idempotent: a second run only checks stamps and returns.
#
#   tools/setup.sh            packages + dependencies
#   tools/setup.sh packages   only the Debian packages
#   tools/setup.sh deps       only the cross-built dependencies
#   tools/setup.sh emulation  only the qemu-user entry for i386 programs (disabled)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/env.sh
. "$here/env.sh"

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

PKGS_COMMON=(
  # build
  cmake ninja-build ccache pkg-config python3 clang libclang-rt-14-dev lld file procps
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  googletest gcc-multilib g++-multilib qemu-user dpkg-dev
  # wine and display
  wine wine64 wine64-tools libwine-dev fonts-wine
  # Wine's DirectShow splitters run on GStreamer (a media file as the camera)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb xauth xdotool x11-apps imagemagick
  # the run command's browser view of a display without a screen
  x11vnc novnc websockify
  # third-party headers and Linux libraries used by the Wine bridges
  libxvidcore-dev libxvidcore4 libbcg729-dev libgsm1-dev libjpeg-dev
  # test oracles
  ffmpeg sox libgsm-tools libjpeg-turbo-progs curl espeak-ng chromium busybox
  # address translation between network namespaces (the hole-punching test)
  nftables iproute2
)
PKGS_I386=(wine32:i386 libwine-dev:i386 libxvidcore4:i386 libxvidcore-dev:i386 libasound2:i386
           gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386)
# Where the kernel refuses 32-bit code, the i686 build's smoke set runs its
# 32-bit Wine under qemu-user (see emulation below): Wine's 32-bit loader
# needs its preloader there, or it cannot map the shared user data.
# The emulated machine whose own kernel runs 32-bit code (tools/vm-i686.sh):
# qemu's whole-system emulator; depmod and cpio make its kernel's module
# index and initramfs (its kernel itself is unpacked into a cache, not
# installed).
PKGS_I386_EMULATED=(wine32-preloader:i386 qemu-system-x86 kmod cpio)

have_all() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || return 1
  done
}

enable_deb_src() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ] && ! grep -q '^Types:.*deb-src' "$f"; then
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    return 0
  fi
  return 1
}

packages() {
  local arch need_update=0
  arch=$("$here/arch-probe.sh")
  local want=("${PKGS_COMMON[@]}" "${PKGS_I386[@]}")
  [ "$arch" = i686 ] || want+=("${PKGS_I386_EMULATED[@]}")
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    need_update=1
  fi
  enable_deb_src && need_update=1
  if [ $need_update -eq 0 ] && have_all "${want[@]}"; then
    return 0
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${want[@]}"
}

deps() {
  "$here/build-deps.sh"
}

# Where the kernel refuses 32-bit code, registers Debian's qemu-i386 for
# i386 programs (binfmt_misc), disabled: tools/test.sh enables it only for
# the i686 build's smoke set (see tools/emulation.sh).
emulation() {
  "$here/emulation.sh" register
}

case "${1:-all}" in
  packages) packages ;;
  deps) deps ;;
  emulation) emulation ;;
  all) packages; emulation; deps ;;
  *) echo "usage: $0 [packages|deps|emulation|all]" >&2; exit 2 ;;
esac
