#include "CodedPlayback.h"

#include <algorithm>

namespace orvo::media {

CodedPlayback::CodedPlayback(PlaybackBuffer& buffer, std::uint32_t size) : buffer_(buffer), size_(size) {}

void CodedPlayback::SetObserver(std::shared_ptr<PlaybackObserver> observer) {
  std::lock_guard<std::mutex> hold(lock_);
  observer_ = std::move(observer);
}

std::uint32_t CodedPlayback::Mod(std::int64_t value) const {
  const std::int64_t size = size_;
  return static_cast<std::uint32_t>(((value % size) + size) % size);
}

std::uint32_t CodedPlayback::WriteOffset() const {
  std::lock_guard<std::mutex> hold(lock_);
  return writeOffset_;
}

int CodedPlayback::Marker() const {
  std::lock_guard<std::mutex> hold(lock_);
  return marker_;
}

// Silence from `from` up to `to` going forward, across the end when needed.
void CodedPlayback::SilenceRange(std::uint32_t from, std::uint32_t to) {
  if (from == to) return;
  if (from < to) {
    buffer_.Silence(from, to - from);
  } else {
    buffer_.Silence(from, size_ - from);
    if (to > 0) buffer_.Silence(0, to);
  }
}

// Sound queued ahead of the guard behind the play cursor. The write offset
// is never allowed closer than the guard, so an offset right at the guard
// is a full buffer, not an empty one.
std::uint32_t CodedPlayback::Queued(std::uint32_t play) const {
  const std::uint32_t queued = Mod(std::int64_t(writeOffset_) - (std::int64_t(play) - kPlayCursorGuard));
  return queued == 0 ? size_ : queued;
}

bool CodedPlayback::PlayPacket(const std::uint8_t* data, int length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (data == nullptr || length <= 0) return false;
  const int bytes = GsmDecodePacket(codec_, data, static_cast<std::size_t>(length), decoded_, sizeof decoded_);
  if (bytes <= 0) return false;
  if (buffer_.RestoreIfLost()) {
    buffer_.Silence(0, size_);
  }
  std::uint32_t play = 0, write = 0;
  if (!buffer_.Positions(play, write)) return false;
  const std::uint32_t free = Mod(std::int64_t(play) - writeOffset_);
  if (free < kPlayCursorGuard + 1) {
    if (observer_) observer_->OnPlayed(decoded_, 0);
    return false;  // almost 240 ms still unplayed: this packet is dropped
  }
  const std::uint32_t limit = Mod(std::int64_t(play) - kPlayCursorGuard) & ~1u;
  std::uint32_t written = 0;
  const auto count = static_cast<std::uint32_t>(bytes);
  if (limit > writeOffset_) {
    written = std::min(count, limit - writeOffset_);
    buffer_.Write(writeOffset_, decoded_, written);
  } else {
    written = std::min(count, size_ - writeOffset_);
    buffer_.Write(writeOffset_, decoded_, written);
    const std::uint32_t rest = std::min(count - written, limit);
    if (rest > 0) {
      buffer_.Write(0, decoded_ + written, rest);
      written += rest;
    }
  }
  writeOffset_ = Mod(std::int64_t(writeOffset_) + written);
  marker_ = kWritten;
  if (observer_) {
    observer_->OnPlayed(decoded_, written);
  }
  return written > 0;
}

void CodedPlayback::CheckStarvation() {
  std::lock_guard<std::mutex> hold(lock_);
  if (marker_ == kStarved) return;
  std::uint32_t play = 0, write = 0;
  if (!buffer_.Positions(play, write)) return;
  const std::uint32_t playLimit = Mod(std::int64_t(play) - kPlayCursorGuard);
  const std::uint32_t queued = Queued(play);
  if (queued < kLowQueueBytes) {
    // Running low: what follows the last sound becomes silence, so the
    // card does not loop old sound. Sound still queued is kept: start at
    // the write offset unless the card's write cursor is already past it.
    const std::uint32_t writeAhead = Mod(std::int64_t(write) - play);
    const std::uint32_t queuedAhead = Mod(std::int64_t(writeOffset_) - play);
    const std::uint32_t from = writeAhead > queuedAhead ? write : writeOffset_;
    SilenceRange(from, playLimit);
    marker_ = static_cast<int>(playLimit);
  } else if (marker_ >= 0 && queued > kOvertakenQueueBytes) {
    // The play cursor passed the last sound: silence that too.
    SilenceRange(static_cast<std::uint32_t>(marker_), writeOffset_);
    marker_ = kStarved;
  }
}

}  // namespace orvo::media
