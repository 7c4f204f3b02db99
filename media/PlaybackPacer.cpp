/*
 * Decides, one frame at a time, when the picture changes. Accepts filters, Schedule moves next_ by
 * the sender's spacing, and Shown must follow each displayed frame, since both measure from the
 * frame it records.
 */
#include "PlaybackPacer.h"

namespace orvo::media {

namespace {
// The difference read as signed survives the wrap of the tick count: time 5 against now 0xFFFFFFFB
// gives 10, so it is ahead.
bool Ahead(std::uint32_t time, std::uint32_t now) { return static_cast<std::int32_t>(time - now) > 0; }
}  // namespace

void PlaybackPacer::Reset(std::uint32_t nowMs) {
  shownAny_ = false;
  lastStamp_ = 0;
  lastSequence_ = 0;
  next_ = nowMs;
}

bool PlaybackPacer::Accepts(const VideoPacketHeader& header) const {
  if (header.IsKeyFrame()) return true;
  // Plain arithmetic: after 65535 only a key frame (0 is not 65536) goes on.
  return shownAny_ && header.sequence == lastSequence_ + 1;
}

bool PlaybackPacer::Schedule(const VideoPacketHeader& header, std::uint32_t nowMs) {
  const bool follows = shownAny_ && header.sequence == lastSequence_ + 1;
  if (follows) {
    // Stamps 100 ms apart give a step of 80; stamps 10 ms apart give -10, which moves next_ back.
    std::int32_t step = static_cast<std::int32_t>(header.tickCount - lastStamp_) - kPlaybackLeadMs;
    if (step > kPlaybackMaxWaitMs) step = kPlaybackMaxWaitMs;
    next_ += static_cast<std::uint32_t>(step);
    // Never further ahead than one bounded wait, whatever came before.
    if (Ahead(next_, nowMs + static_cast<std::uint32_t>(kPlaybackMaxWaitMs)))
      next_ = nowMs + static_cast<std::uint32_t>(kPlaybackMaxWaitMs);
    if (Ahead(next_, nowMs)) return false;
  }
  // Restarting from now keeps lateness from piling up into later frames.
  next_ = nowMs;
  return true;
}

void PlaybackPacer::Shown(const VideoPacketHeader& header) {
  shownAny_ = true;
  lastStamp_ = header.tickCount;
  lastSequence_ = header.sequence;
}

std::uint32_t PlaybackPacer::Delay(std::uint32_t nowMs) const { return Ahead(next_, nowMs) ? next_ - nowMs : 0; }

}  // namespace orvo::media
