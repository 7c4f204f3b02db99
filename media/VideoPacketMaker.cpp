/*
 * Gives each frame the current sequence number and steps it.
 */
#include "VideoPacketMaker.h"

namespace orvo::media {

std::vector<std::uint8_t> VideoPacketMaker::Make(int keyFlag, int width, int height, const std::uint8_t* bitstream,
                                                 std::uint32_t length, std::uint32_t tickCount) {
  VideoPacketHeader header;
  header.keyFlag = static_cast<std::uint8_t>(keyFlag);
  header.flipFlag = 0;
  header.width = width;
  header.height = height;
  // The header gets the value before the step: after 65535 the next frame carries 0, so each call
  // uses up one number.
  header.sequence = sequence_++;
  header.tickCount = tickCount;
  return PackVideoPacket(header, bitstream, length);
}

}  // namespace orvo::media
