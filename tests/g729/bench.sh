#!/bin/bash
# Runs the encoder benchmark on espeak-ng speech (with a second of silence
# before and after): native (optimised, no sanitizers) against bcg729 in the
# same run, and the Windows build under Wine when its folder is given.
#   bench.sh SOURCE_DIR WORKDIR [WINDOWS_BUILD_DIR]
set -euo pipefail
src=$1 work=$2 win=${3:-}
mkdir -p "$work" && cd "$work"
raw="-t raw -r 8000 -c 1 -b 16 -e signed"
espeak-ng -w speech.wav "The quick brown fox jumps over the lazy dog. Please call me back when you have a moment."
sox speech.wav $raw speech.raw rate 8000
sox -n $raw silence.raw trim 0 1
cat silence.raw speech.raw silence.raw > bench.pcm
g++ -O2 -std=c++17 -DG729_BENCH_BCG729 -I"$src/codec/g729" "$src"/codec/g729/g729_*.cpp \
  "$src/tests/g729/g729_bench.cpp" -lbcg729 -o g729_bench
echo "== native (g++ -O2)"
./g729_bench bench.pcm 30
if [ -n "$win" ]; then
  echo "== Windows build under Wine ($win)"
  "$src/tools/wine-run.sh" --build "$win" --arch "$(basename "$win")" "$win/tests/g729/g729_bench.exe" bench.pcm 30
fi
