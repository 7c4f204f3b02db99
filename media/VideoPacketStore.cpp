#include "VideoPacketStore.h"

#include "VideoTrace.h"

namespace orvo::media {

void VideoPacketStore::Add(const std::uint8_t* data, int length) {
  std::vector<std::uint8_t> copy;
  if (data != nullptr && length > 0) copy.assign(data, data + length);
  bool overflow = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (packets_.size() >= kVideoStoreCapacity) {
      packets_.pop_front();
      ++overflows_;
      overflow = true;
    }
    packets_.push_back(std::move(copy));
  }
  if (overflow) VideoTrace("VideoPacketStore::addPacket overflow\r\n");
}

bool VideoPacketStore::HasPacket() const {
  std::lock_guard<std::mutex> hold(lock_);
  return !packets_.empty();
}

std::optional<std::vector<std::uint8_t>> VideoPacketStore::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  if (packets_.empty()) return std::nullopt;
  std::vector<std::uint8_t> oldest = std::move(packets_.front());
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
