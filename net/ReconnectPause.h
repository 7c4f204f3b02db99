// The push reader's pause before it connects again. A connection that
// brought at least one frame is followed at once by the next, as the
// service expects; connections that brought nothing (a service that accepts
// and closes at once) are followed by a pause that grows, so the reader
// cannot spin.
#ifndef ORVO_NET_RECONNECTPAUSE_H
#define ORVO_NET_RECONNECTPAUSE_H

#include <cstdint>

namespace orvo::net {

constexpr std::uint32_t kFirstEmptyPauseMs = 100;
constexpr std::uint32_t kLongestEmptyPauseMs = 5000;

class ReconnectPause {
 public:
  // The pause after a connection that delivered `frames` frames.
  std::uint32_t After(int frames);

 private:
  std::uint32_t next_ = kFirstEmptyPauseMs;
};

}  // namespace orvo::net

#endif  // ORVO_NET_RECONNECTPAUSE_H
