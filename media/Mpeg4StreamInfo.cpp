/*
 * Searches a packet for the first video object layer header and reads its fields bit by bit up to
 * the picture size. The fields before the size are optional or vary in length, so each must be
 * consumed exactly or the size would be read from the wrong bits. The first header found decides
 * the result, even when it is unreadable and another follows.
 */
#include "Mpeg4StreamInfo.h"

namespace orvo::media {

namespace {

class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), bits_(size * 8) {}
  // False once a read would pass the end; the value is then 0.
  bool Read(int count, std::uint32_t& value) {
    value = 0;
    // A failed read leaves the position alone, so a shorter read may still succeed after it. ok_
    // stays false from then on, which lets the caller read several fields and test once.
    if (count < 0 || position_ + static_cast<std::size_t>(count) > bits_) {
      ok_ = false;
      return false;
    }
    for (int i = 0; i < count; ++i, ++position_)
      value = (value << 1) | ((data_[position_ / 8] >> (7 - position_ % 8)) & 1u);
    return true;
  }
  std::uint32_t Get(int count) {
    std::uint32_t v = 0;
    Read(count, v);
    return v;
  }
  bool Ok() const { return ok_; }

 private:
  const std::uint8_t* data_;
  std::size_t bits_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

// Gives the bits needed for an increment from 0 to resolution - 1, at least 1 and at most 16. For
// 30 it gives 5, since 16 is too small and 32 is enough.
int BitsFor(std::uint32_t resolution) {
  int bits = 1;
  while (bits < 16 && (1u << bits) < resolution) ++bits;
  return bits;
}

constexpr std::uint32_t kExtendedPar = 15;
constexpr std::uint32_t kShapeRectangular = 0;
constexpr std::uint32_t kShapeGreyscale = 3;

}  // namespace

VolSizeResult ReadMpeg4VolSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  if (data == nullptr) return VolSizeResult::NoVol;
  for (std::size_t i = 0; i + 4 <= size; ++i) {
    if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || (data[i + 3] & 0xF0) != 0x20) continue;
    BitReader r(data + i + 4, size - i - 4);
    r.Get(1);                               // random accessible
    r.Get(8);                               // object type
    std::uint32_t verid = 1;
    if (r.Get(1)) {                         // object layer identifier
      verid = r.Get(4);
      r.Get(3);                             // priority
    }
    if (r.Get(4) == kExtendedPar) r.Get(16);  // aspect ratio, then its width and height
    if (r.Get(1)) {                           // control parameters
      r.Get(2);                               // chroma format
      r.Get(1);                               // low delay
      // Skips 79 bits in one read; the value keeps just the last 32 of them, which is harmless as
      // it is not used.
      if (r.Get(1)) r.Get(79);                // buffer parameters
    }
    const std::uint32_t shape = r.Get(2);
    if (shape == kShapeGreyscale && verid != 1) r.Get(4);
    r.Get(1);                                 // marker
    const std::uint32_t resolution = r.Get(16);
    r.Get(1);                                 // marker
    if (r.Get(1)) r.Get(BitsFor(resolution)); // fixed rate and its increment
    if (!r.Ok() || shape != kShapeRectangular || resolution == 0) return VolSizeResult::Unreadable;
    if (r.Get(1) != 1) return VolSizeResult::Unreadable;
    const std::uint32_t w = r.Get(13);
    if (r.Get(1) != 1) return VolSizeResult::Unreadable;
    const std::uint32_t h = r.Get(13);
    if (r.Get(1) != 1 || !r.Ok() || w == 0 || h == 0) return VolSizeResult::Unreadable;
    // Written only on success, so any other result leaves the caller's width and height as they
    // were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return VolSizeResult::Size;
  }
  return VolSizeResult::NoVol;
}

}  // namespace orvo::media
