// The push reader's pause before it connects again. A connection that
// brought at least one frame, or that stayed open at least as long as the
// longest pause, is followed at once by the next, as the service expects:
// an idle connection that the service (or a proxy on the way) ended after a
// while is no spin, and every pause leaves the program unreachable for the
// service. Connections that brought nothing and ended at once (a service
// that accepts and closes) are followed by a pause that grows, so the
// reader cannot spin.
#ifndef ORVO_NET_RECONNECTPAUSE_H
#define ORVO_NET_RECONNECTPAUSE_H

#include <cstdint>

namespace orvo::net {

constexpr std::uint32_t kFirstEmptyPauseMs = 100;
constexpr std::uint32_t kLongestEmptyPauseMs = 5000;

class ReconnectPause {
 public:
  // The pause after a connection that delivered `frames` frames and stayed
  // open `lastedMs` milliseconds.
  std::uint32_t After(int frames, std::uint32_t lastedMs);

 private:
  std::uint32_t next_ = kFirstEmptyPauseMs;
};

}  // namespace orvo::net

#endif  // ORVO_NET_RECONNECTPAUSE_H
