// The sending side of the video packet: each encoded frame of a capture
// gets its header (key flag, flip 0, the picture size, the sequence number,
// the tick count) in front of its bitstream. The sequence counts the
// capture's encoded frames from 0 and wraps at 65536, as the 16-bit field
// does; a receiver takes a frame after a gap only when it is a key frame.
//
// Pure: the capture thread owns one and passes the time in.
//
// Classes in this file: VideoPacketMaker.
#ifndef ORVO_MEDIA_VIDEOPACKETMAKER_H
#define ORVO_MEDIA_VIDEOPACKETMAKER_H

#include "VideoPacketHeader.h"

#include <cstdint>
#include <vector>

namespace orvo::media {

class VideoPacketMaker {
 public:
  // A capture starts: its first frame is number 0.
  void Reset() { sequence_ = 0; }
  // The whole packet of one encoded frame of width x height pictures.
  std::vector<std::uint8_t> Make(int keyFlag, int width, int height, const std::uint8_t* bitstream,
                                 std::uint32_t length, std::uint32_t tickCount);
  std::uint16_t NextSequence() const { return sequence_; }

 private:
  std::uint16_t sequence_ = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOPACKETMAKER_H
