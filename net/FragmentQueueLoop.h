// The pace of large messages: the transport's send-queue loop takes the
// oldest queued fragment, sends it and pauses kFragmentPacingMs whether or
// not there was one, so at most one fragment leaves every 4 ms (about 250
// a second, 127 KB of payload) and a video frame never floods the path.
//
// The loop is given its sending and its pause, so that a test can run it
// on a clock it turns.
#ifndef ORVO_NET_FRAGMENTQUEUELOOP_H
#define ORVO_NET_FRAGMENTQUEUELOOP_H

#include "PacketSplitter.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace orvo::net {

constexpr std::uint32_t kFragmentPacingMs = 4;

using FragmentSend = std::function<void(const QueuedFragment& fragment)>;
using PacingPause = std::function<void(std::uint32_t ms)>;

// Runs while `running` is set.
void RunFragmentQueue(PacketSplitter& splitter, const std::atomic<bool>& running, const FragmentSend& send,
                      const PacingPause& pause);

}  // namespace orvo::net

#endif  // ORVO_NET_FRAGMENTQUEUELOOP_H
