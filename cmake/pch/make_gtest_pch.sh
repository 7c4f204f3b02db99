#!/bin/sh
# Precompiles GoogleTest's header for the native test programs
# (cmake/OrvoNativePch.cmake):
#   make_gtest_pch.sh OUTPUT DEPFILE COMPILER ARGS...
# The compiler runs in / and writes the header to its standard output: clang
# records the folder it ran in and the folder of its output in the file, and
# nothing of the build folder may be in it. Made so, the file is the same
# byte for byte in every build folder with the same flags, and the compiler
# cache, which hashes it for every unit that uses it, hits across clones.
set -eu
out=$1
dep=$2
shift 2
tmp="$out.tmp.$$"
trap 'rm -f "$tmp"' EXIT
(cd / && "$@" -MD -MT "$out" -MF "$dep" -o -) >"$tmp"
mv -f "$tmp" "$out"
trap - EXIT
