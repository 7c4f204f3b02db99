#!/bin/bash
# Reads the XviD stream of the codec round trip with FFmpeg, which no one
# here wrote: it must be MPEG-4 Part 2 of the right size and frame count,
# and FFmpeg's decoding of it must match the source pictures.
#   check_ffprobe.sh STREAM SOURCE WIDTH HEIGHT FRAMES
set -euo pipefail
# One thread each and no reading of the terminal: on a busy machine a
# decoder's threads wait on each other for their turn at a processor.
stream=$1 source=$2 w=$3 h=$4 frames=$5
info=$(ffprobe -v error -threads 1 -select_streams v:0 -count_frames \
  -show_entries stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$stream")
echo "ffprobe: $info"
[ "$info" = "mpeg4,$w,$h,$frames" ] || { echo "expected mpeg4,$w,$h,$frames" >&2; exit 1; }
# Our pictures are bottom-up in memory and XviD takes memory order as is, so
# FFmpeg's top-down frames are byte for byte our source's order.
ffmpeg -nostdin -threads 1 -v error -nostats -i "$stream" -f rawvideo -pix_fmt bgr24 -fps_mode passthrough -y ffmpeg.bgr
raw=(-f rawvideo -pix_fmt bgr24 -s "${w}x${h}")
psnr=$(ffmpeg -nostdin -filter_threads 1 -v error -nostats "${raw[@]}" -i ffmpeg.bgr "${raw[@]}" -i "$source" \
  -lavfi "psnr=stats_file=-" -f null - 2>/dev/null | awk '{for(i=1;i<=NF;i++) if($i ~ /^psnr_avg:/){split($i,a,":"); print a[2]}}')
echo "per-frame PSNR: $(echo $psnr | tr '\n' ' ')"
n=$(echo "$psnr" | grep -c . || true)
[ "$n" -eq "$frames" ] || { echo "FFmpeg compared $n frames, expected $frames" >&2; exit 1; }
echo "$psnr" | awk '{ if ($1 != "inf" && $1 < 24) bad++ } END { exit bad > 0 }' \
  || { echo "a frame FFmpeg decoded is far from its source" >&2; exit 1; }
echo "ok"
