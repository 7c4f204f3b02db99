#!/bin/bash
# Debian's toast encodes the same samples; the cross-built library must give
# identical bytes.
set -euo pipefail
samples=$1 ours=$2
command -v toast >/dev/null || { echo "toast missing (libgsm-tools)"; exit 1; }
toast -l -c <"$samples" >toast.gsm
cmp toast.gsm "$ours"
echo "identical: $(stat -c %s "$ours") bytes"
