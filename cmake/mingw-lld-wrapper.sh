#!/bin/bash
# GCC runs the programs of a link through this (g++ -wrapper): its linker
# step (collect2, which would start GNU ld) runs lld instead, given the same
# arguments but GCC's link-time-optimisation plug-in, which lld does not
# take and the build does not use. lld links the test programs of the
# x86_64 build about four times faster than GNU ld (0.5 s against 2.0 s for
# the main window's test), and the Windows builds link 180 programs.
# Every other program GCC starts runs unchanged.
#   mingw-lld-wrapper.sh LLD PROGRAM ARGUMENTS...
lld=$1 tool=$2
shift 2
case "$tool" in
  */collect2|collect2) ;;
  *) exec "$tool" "$@" ;;
esac
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -plugin) shift 2; continue ;;
    -plugin-opt=*) shift; continue ;;
  esac
  args+=("$1")
  shift
done
exec "$lld" "${args[@]}"
