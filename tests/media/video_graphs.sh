#!/bin/bash
# The capture engine's alternative graphs under Wine: FFmpeg first writes
# the media file the file graph plays (make_counter_avi.sh, ten seconds),
# then the test program runs with its path in ORVO_MEDIA_AVI.
#   video_graphs.sh SOURCE_DIR BUILD_DIR ARCH TEST.exe [GTEST ARGS...]
set -u
src=$1 build=$2 arch=$3 program=$4
shift 4
. "$src/tests/support/guard.sh"
guard_init video-graphs 200
avi=$guard_dir/counter.avi
bash "$src/tests/media/make_counter_avi.sh" "$avi" 10 || guard_fail "FFmpeg could not write the media file"
ORVO_MEDIA_AVI="Z:$(echo "$avi" | tr / '\\')" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$program" "$@"
