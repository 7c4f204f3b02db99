// The sink through which the capture engine hands each encoded video packet
// (header and bitstream) to the call that sends it.
#ifndef ORVO_MEDIA_CALLBACKVIDEO_H
#define ORVO_MEDIA_CALLBACKVIDEO_H

#include <cstdint>

namespace orvo::media {

class CallBackVideo {
 public:
  virtual ~CallBackVideo() = default;
  // Slot 0: a video packet is ready (called on the capture thread).
  virtual void SendVideoPacket(const std::uint8_t* data, int length) = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLBACKVIDEO_H
