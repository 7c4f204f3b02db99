// The ITU serial bitstream form of coded frames ("bit" files): per frame a
// sync word, a length word and one word per bit.
#pragma once

#include <cstdint>
#include <vector>

#include "g729_codec.h"

namespace orvo::g729 {

constexpr std::uint16_t kSerialSync = 0x6B21;
constexpr std::uint16_t kSerialZero = 0x007F;
constexpr std::uint16_t kSerialOne = 0x0081;

// Appends one frame (parameter array as the frame coder writes it) as
// little-endian 16-bit words. Speech frames carry their bits, a SID frame its
// 15 bits, a no-transmission frame only the two header words.
void AppendSerialFrame(const Word16* parm, std::vector<std::uint8_t>& out);

}  // namespace orvo::g729
