// Encoded test-pattern streams as a sender makes them, for the player and
// call tests.
#pragma once

#include "TestPattern.h"
#include "VideoCodec.h"
#include "VideoPacketHeader.h"

#include <cstdint>
#include <vector>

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

}  // namespace orvo::media::test
