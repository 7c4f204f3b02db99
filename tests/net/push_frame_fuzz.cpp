// Fuzzes the push channel's frame reader: the input is the response body,
// its first byte chooses how the body is cut into reads.
#include "PushFrameReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class FuzzSource : public orvo::net::ByteSource {
 public:
  FuzzSource(const std::uint8_t* data, std::size_t size, unsigned step) : data_(data), size_(size), step_(step) {}
  int Read(std::uint8_t* buffer, int want) override {
    if (pos_ >= size_) return 0;
    std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(want), size_ - pos_, step_});
    std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return static_cast<int>(n);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t step_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  FuzzSource source(data + 1, size - 1, data[0] % 16 + 1);
  std::size_t total = 0;
  orvo::net::ReadPushFrames(
      source, [] { return true; },
      [&](const std::uint8_t* p, int n) {
        if (n > 0) total += p[0] + p[n - 1];
      });
  return total == 0xFFFFFFFF ? 1 : 0;
}
