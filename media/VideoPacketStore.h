// The newest few video packets waiting for the player. Packets are added by
// the thread that received (UDP) or produced (capture) them and taken by the
// player's timer on the UI thread. Holding at most five means a slow display
// shows the newest video and never builds up delay.
//
// Each add sets an auto-reset event, for a reader that would rather wait
// than poll (the player's timer polls).
#ifndef ORVO_MEDIA_VIDEOPACKETSTORE_H
#define ORVO_MEDIA_VIDEOPACKETSTORE_H

#include "CallEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace orvo::media {

constexpr std::size_t kVideoStoreCapacity = 5;
// The flag the player gives every packet it stores.
constexpr std::uint16_t kVideoPacketFlag = 1;

// One stored packet: a heap copy, its length and the flag it was added with.
struct VideoPacketRecord {
  std::unique_ptr<std::uint8_t[]> data;
  int length = 0;
  std::uint16_t flag = 0;
};

class VideoPacketStore {
 public:
  // Copies the packet in; when the store is full the oldest goes (with a
  // trace). The store refuses no packet it can copy; one whose copy cannot
  // be had is dropped with a trace, never thrown at the adding thread.
  void Add(const std::uint8_t* data, int length, std::uint16_t flag);
  bool HasPacket() const;
  // The oldest packet, removed; none when empty.
  std::optional<VideoPacketRecord> Take();
  std::size_t Count() const;
  void Clear();
  // Packets dropped for want of room since construction.
  std::size_t Overflows() const;
  // Set after every add; a wait takes it (and resets it).
  CallEvent& Added() { return added_; }

 private:
  mutable std::mutex lock_;  // guards packets_ and overflows_
  std::deque<VideoPacketRecord> packets_;
  std::size_t overflows_ = 0;
  CallEvent added_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOPACKETSTORE_H
