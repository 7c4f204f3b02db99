// The player's choice of which received frame to show and when: pure, with
// the tick count passed in, so that it can be driven by a fake clock.
//
// A frame is taken when it is a key frame or follows the last one shown by
// exactly one (the decoder cannot use a P-frame whose reference was lost).
// A following frame is shown when the sender's clock says it is due, 20 ms
// early per frame so a backlog drains; a late schedule or a key frame after
// a gap is shown at once. The wait is bounded, so a forged time stamp cannot
// freeze the picture.
#ifndef ORVO_MEDIA_PLAYBACKPACER_H
#define ORVO_MEDIA_PLAYBACKPACER_H

#include "VideoPacketHeader.h"

#include <cstdint>

namespace orvo::media {

constexpr std::uint32_t kPlaybackPollMs = 10;     // timer step while nothing is waiting
constexpr std::int32_t kPlaybackLeadMs = 20;      // shown this much sooner than the sender's spacing
constexpr std::int32_t kPlaybackMaxWaitMs = 500;  // longest wait for one frame

class PlaybackPacer {
 public:
  // A new playback: nothing shown yet.
  void Reset(std::uint32_t nowMs);

  // Whether the frame may be shown (the caller drops it otherwise).
  bool Accepts(const VideoPacketHeader& header) const;
  // Schedules an accepted frame; true when it is due at once.
  bool Schedule(const VideoPacketHeader& header, std::uint32_t nowMs);
  // The frame was decoded and shown.
  void Shown(const VideoPacketHeader& header);
  // Nothing was waiting: look again after the poll interval.
  void Idle(std::uint32_t nowMs) { next_ = nowMs + kPlaybackPollMs; }

  std::uint32_t NextDisplayTime() const { return next_; }
  // Milliseconds until the next display time (0 once it has come).
  std::uint32_t Delay(std::uint32_t nowMs) const;

 private:
  bool shownAny_ = false;
  std::uint32_t lastStamp_ = 0;  // sender's tick count of the frame last shown
  std::uint32_t lastSequence_ = 0;
  std::uint32_t next_ = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_PLAYBACKPACER_H
