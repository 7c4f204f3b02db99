#!/bin/bash
# djpeg (libjpeg-turbo-progs) must read the file and find the expected size.
set -euo pipefail
file=$1 width=$2 height=$3
command -v djpeg >/dev/null || { echo "djpeg missing (libjpeg-turbo-progs)"; exit 1; }
djpeg -pnm "$file" >decoded.ppm
magic=$(head -c 2 decoded.ppm)
size=$(head -c 64 decoded.ppm | tr '\n' ' ' | awk '{print $2 "x" $3}')
echo "djpeg: $magic $size"
[ "$magic" = P6 ] && [ "$size" = "${width}x${height}" ]
