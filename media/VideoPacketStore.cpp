/*
 * Keeps a bounded queue between the threads that add packets and the one that takes them. Add
 * copies the bytes before it takes lock_, so allocation and copying never hold up a reader. Take
 * moves the oldest record out, and its buffer then belongs to the caller.
 */
#include "VideoPacketStore.h"

#include "VideoTrace.h"

#include <cstring>
#include <new>

namespace orvo::media {

void VideoPacketStore::Add(const std::uint8_t* data, int length, std::uint16_t flag) {
  VideoPacketRecord record;
  record.flag = flag;
  // Null data or a length below 1 still stores a record, with no buffer and length 0, so a taker
  // must check the length.
  if (data != nullptr && length > 0) {
    record.data.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(length)]);
    if (!record.data) {
      VideoTraceF("VideoPacketStore::addPacket: no memory for %d bytes, packet dropped\r\n", length);
      return;
    }
    std::memcpy(record.data.get(), data, static_cast<std::size_t>(length));
    record.length = length;
  }
  bool overflow = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // With five packets waiting, a sixth removes the first and the count stays at 5.
    if (packets_.size() >= kVideoStoreCapacity) {
      packets_.pop_front();
      ++overflows_;
      overflow = true;
    }
    packets_.push_back(std::move(record));
  }
  if (overflow) VideoTrace("VideoPacketStore::addPacket overflow\r\n");
  added_.Set();
}

bool VideoPacketStore::HasPacket() const {
  std::lock_guard<std::mutex> hold(lock_);
  return !packets_.empty();
}

std::optional<VideoPacketRecord> VideoPacketStore::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  if (packets_.empty()) return std::nullopt;
  VideoPacketRecord oldest = std::move(packets_.front());
  packets_.pop_front();
  return oldest;
}

std::size_t VideoPacketStore::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return packets_.size();
}

void VideoPacketStore::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  packets_.clear();
}

std::size_t VideoPacketStore::Overflows() const {
  std::lock_guard<std::mutex> hold(lock_);
  return overflows_;
}

}  // namespace orvo::media
