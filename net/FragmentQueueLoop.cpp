/*
 * Handles at most one fragment per turn and tests `running` only between turns, so a turn under
 * way finishes first.
 */
#include "FragmentQueueLoop.h"

namespace orvo::net {

void RunFragmentQueue(PacketSplitter& splitter, const std::atomic<bool>& running, const FragmentSend& send,
                      const PacingPause& pause) {
  while (running) {
    if (std::unique_ptr<QueuedFragment> fragment = splitter.PopFragment()) send(*fragment);
    pause(kFragmentPacingMs);
  }
}

}  // namespace orvo::net
