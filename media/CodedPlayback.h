// The playback side of a call's voice path without DirectSound: received
// audio packets are decoded into a small circular buffer that the sound
// card plays looping, and a check every 20 ms keeps the buffer from
// replaying old sound when the peer stops sending.
//
// The buffer is reached through PlaybackBuffer, so the arithmetic of
// cursors, offsets and silence runs against a fake play cursor in tests.
#ifndef ORVO_MEDIA_CODEDPLAYBACK_H
#define ORVO_MEDIA_CODEDPLAYBACK_H

#include "AudioPacket.h"
#include "CallMedia.h"
#include "GsmCodec.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace orvo::media {

// 240 ms of 8000 Hz 16-bit mono.
constexpr std::uint32_t kPlaybackBufferBytes = 3840;
// How often the playback thread checks for starvation.
constexpr std::uint32_t kStarvationCheckMs = 20;
// Bytes kept clear behind the play cursor.
constexpr std::uint32_t kPlayCursorGuard = 32;
// Below this much queued sound (40 ms) the rest of the buffer becomes silence.
constexpr std::uint32_t kLowQueueBytes = 640;
// More than this "queued" means the play cursor has passed the written sound.
constexpr std::uint32_t kOvertakenQueueBytes = 1600;

// What the playback needs of the sound card's looping buffer.
class PlaybackBuffer {
 public:
  virtual ~PlaybackBuffer() = default;
  // The play cursor and the write cursor (the first byte that is safe to
  // write), as offsets into the buffer.
  virtual bool Positions(std::uint32_t& play, std::uint32_t& write) = 0;
  // Writes `bytes` bytes at `offset` (never past the buffer's end).
  virtual bool Write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) = 0;
  virtual bool Silence(std::uint32_t offset, std::uint32_t bytes) = 0;
  // True when the buffer had been lost and was restored (its sound is then
  // gone and must be refilled).
  virtual bool RestoreIfLost() = 0;
};

class CodedPlayback {
 public:
  static constexpr int kWritten = -1;  // sound was written since the last silence
  static constexpr int kStarved = -2;  // all silent: wait for the next packet

  CodedPlayback(PlaybackBuffer& buffer, std::uint32_t size = kPlaybackBufferBytes);

  void SetObserver(std::shared_ptr<PlaybackObserver> observer);
  // Decodes a received packet and queues its sound; false when nothing was
  // queued (no whole frame, or the buffer too full).
  bool PlayPacket(const std::uint8_t* data, int length);
  // The playback thread's check (every kStarvationCheckMs).
  void CheckStarvation();

  std::uint32_t WriteOffset() const;
  int Marker() const;

 private:
  std::uint32_t Mod(std::int64_t value) const;
  void SilenceRange(std::uint32_t from, std::uint32_t to);
  std::uint32_t Queued(std::uint32_t play) const;

  PlaybackBuffer& buffer_;
  const std::uint32_t size_;
  GsmCodec codec_;
  std::uint8_t decoded_[kCaptureBlockBytes];
  mutable std::mutex lock_;  // guards writeOffset_, marker_, codec_, decoded_ and observer_
  std::uint32_t writeOffset_ = 0;
  int marker_ = kWritten;
  std::shared_ptr<PlaybackObserver> observer_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CODEDPLAYBACK_H
