# The emulated machine's tests' build folder (sourced):
#   vm_fixture_build SOURCE_DIR BUILD
# makes BUILD a configured i686 folder whose Wine template counts as
# finished by this machine's Wine, so that tools/vm-i686.sh prepares none;
# false where no Wine is installed. The folder holds no test: the caller
# writes BUILD/CTestTestfile.cmake.
vm_fixture_build() {
  local tpl=$2/wine-template/wineprefix mark
  . "$1/tools/wine-template.sh"
  [ -n "$wine_stamp" ] || return 1
  mkdir -p "$tpl/drive_c/windows/syswow64" || return 1
  : >"$2/CTestTestfile.cmake"
  echo "CMAKE_CXX_COMPILER_AR:FILEPATH=/usr/bin/i686-w64-mingw32-gcc-ar" >"$2/CMakeCache.txt"
  : >"$tpl/drive_c/windows/syswow64/kernel32.dll"
  for mark in "${prefix_marks[@]}"; do : >"$tpl/$mark"; done
  echo "$wine_stamp" >"$tpl/.orvo-template"
}
