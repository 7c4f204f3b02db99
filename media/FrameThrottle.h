// Keeps the camera's frames to the capture's frame rate: a frame is taken
// only when at least 1000 / rate - 10 ms have passed since the last one
// taken, so a frame that comes too soon is dropped before any copy.
#ifndef ORVO_MEDIA_FRAMETHROTTLE_H
#define ORVO_MEDIA_FRAMETHROTTLE_H

#include <atomic>
#include <cstdint>

namespace orvo::media {

class FrameThrottle {
 public:
  void SetFrameRate(float framesPerSecond);
  float FrameRate() const { return rate_.load(); }
  // Whether a frame arriving at `nowMs` (tick count) is taken; a taken frame
  // becomes the last one. The tick count wraps after 49 days: the distance
  // is taken modulo 2^32.
  bool Take(std::uint32_t nowMs);
  void Reset() { last_.store(0); taken_.store(false); }

 private:
  std::atomic<float> rate_{15.0f};  // written by the call's thread, read by DirectShow's
  std::atomic<std::uint32_t> last_{0};
  std::atomic<bool> taken_{false};
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_FRAMETHROTTLE_H
