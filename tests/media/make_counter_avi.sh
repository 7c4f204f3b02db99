#!/bin/bash
# Writes the media file of the capture tests with FFmpeg: an uncompressed
# AVI (160 x 120 BGR at 15 frames a second, 8 kHz 16-bit mono PCM) whose
# pictures carry the test pattern's frame counter (16 cells across the top
# third, most significant bit first, light for 1) over a grey picture.
#   make_counter_avi.sh OUT.avi SECONDS
set -u
out=$1 seconds=$2
counter="if(lt(Y,2*trunc(H/6)),16+219*mod(trunc(N/pow(2,15-(trunc(Y/trunc(H/6))*8+trunc(X/trunc(W/8))))),2),128)"
exec ffmpeg -v error -nostdin -f lavfi -i "color=c=gray:size=160x120:rate=15:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=$seconds" \
  -vf "format=gray,geq=lum='$counter'" -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ac 1 -shortest -y "$out"
