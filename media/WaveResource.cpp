/*
 * Walks the chunks of a RIFF/WAVE image until it has one format and one data chunk, in either
 * order. Nothing is copied but the format fields: samples points into the caller's bytes, which
 * must outlive the view. The view is usable only after a true result.
 */
#include "WaveResource.h"

#include <algorithm>
#include <cstring>

namespace orvo::media {

namespace {

// Little-endian, read bytewise, so p needs no alignment.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool ParseWave(const std::uint8_t* riff, std::size_t length, WaveView& out) {
  out = WaveView();
  if (riff == nullptr || length < 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return false;
  }
  // The chunks end at the RIFF size or the resource's end, whichever
  // comes first.
  const std::size_t end = std::min<std::size_t>(length, std::size_t(U32(riff + 4)) + 8);
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= end && !(haveFormat && haveData)) {
    const std::uint8_t* chunk = riff + at;
    const std::uint32_t size = U32(chunk + 4);
    // The loop condition ensures at + 8 <= end, so this subtraction cannot wrap.
    if (size > end - at - 8) {
      return false;  // a chunk that claims more than there is
    }
    const std::uint8_t* body = chunk + 8;
    if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 14) return false;
      out.format.formatTag = U16(body);
      out.format.channels = U16(body + 2);
      out.format.samplesPerSec = U32(body + 4);
      out.format.avgBytesPerSec = U32(body + 8);
      out.format.blockAlign = U16(body + 12);
      out.format.bitsPerSample = size >= 16 ? U16(body + 14) : 0;
      haveFormat = true;
    } else if (!haveData && std::memcmp(chunk, "data", 4) == 0) {
      out.samples = body;
      out.sampleBytes = size;
      haveData = true;
    }
    // Chunks start at even offsets: a 5-byte body advances 8 + 5 + 1 = 14.
    at += 8 + std::size_t(size) + (size & 1u);
  }
  if (!(haveFormat && haveData)) {
    out = WaveView();
    return false;
  }
  return true;
}

}  // namespace orvo::media
