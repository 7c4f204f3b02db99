// Encoded test-pattern streams as a sender makes them, for the player and
// call tests, and the frame counter read off a picture of the screen.
#pragma once

#include "TestPattern.h"
#include "VideoCodec.h"
#include "VideoPacketHeader.h"

#include <cstdint>
#include <vector>

#ifdef _WIN32
#include "png_file.h"
#endif

namespace orvo::media::test {

// `count` packets of the test pattern at one size, sequence from `first`,
// time stamps `spacingMs` apart.
inline std::vector<std::vector<std::uint8_t>> EncodePatternPackets(int width, int height, int count,
                                                                   std::uint16_t first = 0,
                                                                   std::uint32_t spacingMs = 66) {
  VideoCodec encoder(true);
  encoder.SetQuantiser(5);
  encoder.CreateEncoder(MakeRgb24Header(width, height));
  std::vector<std::vector<std::uint8_t>> packets;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 3);
  for (int i = 0; i < count; ++i) {
    DrawTestPattern(static_cast<std::uint32_t>(i), width, height, width * 3, picture.data());
    int key = 0, length = 0;
    const std::uint8_t* bits = encoder.Encode(picture.data(), key, length);
    if (bits == nullptr) break;
    VideoPacketHeader h;
    h.keyFlag = static_cast<std::uint8_t>(key);
    h.width = width;
    h.height = height;
    h.sequence = static_cast<std::uint16_t>(first + i);
    h.tickCount = 100000 + spacingMs * static_cast<std::uint32_t>(i);
    packets.push_back(PackVideoPacket(h, bits, static_cast<std::uint32_t>(length)));
  }
  return packets;
}

#ifdef _WIN32
// The test pattern's counter in a screen picture (rows top down, red
// first), which the pattern's reader takes bottom up and blue first.
inline bool ScreenCounter(const orvo::test::Image& shot, std::uint16_t& counter) {
  if (shot.width <= 0 || shot.height <= 0) return false;
  std::vector<std::uint8_t> bottomUp(shot.pixels.size());
  const std::size_t row = static_cast<std::size_t>(shot.width) * 3;
  if (shot.pixels.size() < row * static_cast<std::size_t>(shot.height)) return false;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* in = &shot.pixels[row * y + x * 3];
      std::uint8_t* out = &bottomUp[row * (shot.height - 1 - y) + x * 3];
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  return ReadTestPatternCounter(bottomUp.data(), shot.width, shot.height, static_cast<int>(row), counter);
}
#endif

}  // namespace orvo::media::test
