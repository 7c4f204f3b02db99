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
  # (cpio reads back the emulated machine's hiding archive in its pure test)
  cpio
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
# What tools/build-deps.sh cross needs (all of them in PKGS_COMMON).
PKGS_CROSS=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev libxvidcore-dev)
# What configuring and building a Windows folder needs besides: the compiler
# cache, GoogleTest's sources, widl with Wine's IDL files and stdole2.tlb
# (the add-on's type library), ImageMagick (a test's bitmap), Python (the
# precompiled headers' units).
PKGS_WINDOWS_BUILD=("${PKGS_CROSS[@]}" ccache googletest mingw-w64-tools libwine-dev imagemagick python3)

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

# dpkg syncs every file it unpacks: on a fresh machine (2 cores) its
# unpacking of about 800 packages took 450 s of set-up's 673 s, and 300 s
# without. Debian's --force-unsafe-io leaves those syncs out, and one sync
# after the install writes it all out. An install cut off half-way is
# mended by running set-up again, as before.
apt_install() {
  local rc=0
  $SUDO apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io "$@" || rc=$?
  sync
  return $rc
}

want=()
# Makes apt ready for what this machine wants (the i386 architecture, the
# source lists) and reads the archive's lists anew when anything is to be
# installed. Returns 0 when everything is installed already, 1 when the
# install is to run, 2 on failure.
prepare() {
  local need_update=0 arch
  arch=$("$here/arch-probe.sh") || return 2
  want=("${PKGS_COMMON[@]}" "${PKGS_I386[@]}")
  [ "$arch" = i686 ] || want+=("${PKGS_I386_EMULATED[@]}")
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386 || return 2
    need_update=1
  fi
  enable_deb_src && need_update=1
  if [ $need_update -eq 0 ] && have_all "${want[@]}"; then
    return 0
  fi
  $SUDO apt-get update -q || return 2
  return 1
}

packages() {
  local rc=0
  prepare || rc=$?
  [ $rc -eq 1 ] || return $rc
  apt_install "${want[@]}"
}

# The installed packages that installing WANT would upgrade.
upgrades() {
  apt-get install -s -q --no-install-recommends "${want[@]}" 2>/dev/null \
    | awk '$1 == "Inst" && $3 ~ /^\[/ {print $2}'
}

# All of set-up. The cross-built libraries and the Windows folders' builds
# need only PKGS_WINDOWS_BUILD: those go in first, after every upgrade that
# the whole install makes (a fresh machine's own libc6, libstdc++6, zlib...),
# so that what is installed later only adds packages and replaces no library
# or compiler that a build runs meanwhile. The libraries build while the
# other packages resolve and download; dpkg itself waits for them (a hook
# before each dpkg run takes the lock they hold).
# With ORVO_SETUP_WINDOWS_READY=FILE set-up makes FILE once the libraries
# are built: from then on a Windows folder can be configured and built while
# the other packages install (tools/test.sh does so).
lock=
all() {
  local rc=0 cross up
  prepare || rc=$?
  [ $rc -ne 2 ] || exit 1
  if [ $rc -eq 1 ]; then
    mapfile -t up < <(upgrades)
    if [ ${#up[@]} -gt 0 ]; then
      apt_install --only-upgrade "${up[@]}" || exit 1
    fi
    apt_install "${PKGS_WINDOWS_BUILD[@]}" || exit 1
    lock=$(mktemp "${TMPDIR:-/tmp}/orvo5-setup.XXXXXX") || exit 1
    trap '[ -z "$lock" ] || rm -f "$lock"' EXIT
    # The builds inherit the locked descriptor; the lock ends with them.
    exec 9>"$lock"
    flock 9
    { "$here/build-deps.sh" cross && windows_ready; } &
    cross=$!
    exec 9>&-
    rc=0
    apt_install -o DPkg::Pre-Invoke::="flock '$lock' true" "${want[@]}" || rc=$?
    wait "$cross" || { echo "setup: the cross-built libraries failed (see above)" >&2; rc=1; }
    [ $rc -eq 0 ] || exit 1
  fi
  emulation
  deps
}

deps() {
  "$here/build-deps.sh"
}

windows_ready() {
  [ -z "${ORVO_SETUP_WINDOWS_READY:-}" ] || : >"$ORVO_SETUP_WINDOWS_READY"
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
  all) all ;;
  *) echo "usage: $0 [packages|deps|emulation|all]" >&2; exit 2 ;;
esac
