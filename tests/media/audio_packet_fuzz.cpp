// Any received audio packet decodes within its bytes and the output buffer.
#include "AudioPacket.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static orvo::media::GsmCodec codec;
  std::vector<std::uint8_t> packet(data, data + size);
  std::uint8_t out[orvo::media::kCaptureBlockBytes];
  const int bytes = orvo::media::GsmDecodePacket(codec, packet.data(), packet.size(), out, sizeof out);
  if (bytes < 0 || bytes > static_cast<int>(sizeof out)) __builtin_trap();
  return 0;
}
