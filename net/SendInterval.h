// Pacing of a file sender: the pause after each file packet grows when the
// receiver reports losses above the desired rate and shrinks when it
// reports fewer.
#ifndef ORVO_NET_SENDINTERVAL_H
#define ORVO_NET_SENDINTERVAL_H

#include <cstdint>

namespace orvo::net {

constexpr std::uint32_t kStartPacketIntervalMs = 100;
constexpr float kDesiredReceiveRate = 0.98f;

// The next packet interval after a report of `rate` (share of blocks that
// arrived). Halves on a loss-free report (down to 1 ms), keeps it at the
// desired loss, doubles it at twice that loss or more. A rate that is not a
// number between 0 and 1 changes nothing.
std::uint32_t AdjustInterval(std::uint32_t interval, float rate, float desiredRate = kDesiredReceiveRate);

}  // namespace orvo::net

#endif  // ORVO_NET_SENDINTERVAL_H
