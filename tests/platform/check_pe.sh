#!/bin/bash
# `file` must report the executable format of the build's target.
set -euo pipefail
want=$1; shift
for f in "$@"; do
  out=$(file -b "$f")
  echo "$f: $out"
  grep -Eq "^$want" <<<"$out"
done
