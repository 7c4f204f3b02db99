/*
 * Doubles the pause over short, empty connections: 100, 200, 400, 800, 1600, 3200, then 5000 ms
 * from there on.
 */
#include "ReconnectPause.h"

namespace orvo::net {

std::uint32_t ReconnectPause::After(int frames, std::uint32_t lastedMs) {
  if (frames > 0 || lastedMs >= kLongestEmptyPauseMs) {
    next_ = kFirstEmptyPauseMs;
    return 0;
  }
  std::uint32_t pause = next_;
  next_ = next_ * 2 > kLongestEmptyPauseMs ? kLongestEmptyPauseMs : next_ * 2;
  return pause;
}

}  // namespace orvo::net
