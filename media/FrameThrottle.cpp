/*
 * Drops a frame that follows the last taken one too closely; at 15 frames per second the gap must
 * reach about 56.7 ms.
 */
#include "FrameThrottle.h"

namespace orvo::media {

void FrameThrottle::SetFrameRate(float framesPerSecond) {
  if (framesPerSecond > 0) rate_.store(framesPerSecond);
}

bool FrameThrottle::Take(std::uint32_t nowMs) {
  const float interval = 1000.0f / rate_.load() - 10.0f;
  // The first frame after Reset passes whatever the clock shows.
  if (taken_.load() && static_cast<float>(nowMs - last_.load()) < interval) return false;
  last_.store(nowMs);
  taken_.store(true);
  return true;
}

}  // namespace orvo::media
