// The newest few video packets waiting for the player. Packets are added by
// the thread that received (UDP) or produced (capture) them and taken by the
// player's timer on the UI thread. Holding at most five means a slow display
// shows the newest video and never builds up delay.
#ifndef ORVO_MEDIA_VIDEOPACKETSTORE_H
#define ORVO_MEDIA_VIDEOPACKETSTORE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace orvo::media {

constexpr std::size_t kVideoStoreCapacity = 5;

class VideoPacketStore {
 public:
  // Copies the packet in; when the store is full the oldest goes (with a
  // trace). The store never refuses a packet.
  void Add(const std::uint8_t* data, int length);
  bool HasPacket() const;
  // The oldest packet, removed; none when empty.
  std::optional<std::vector<std::uint8_t>> Take();
  std::size_t Count() const;
  void Clear();
  // Packets dropped for want of room since construction.
  std::size_t Overflows() const;

 private:
  mutable std::mutex lock_;  // guards packets_ and overflows_
  std::deque<std::vector<std::uint8_t>> packets_;
  std::size_t overflows_ = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOPACKETSTORE_H
