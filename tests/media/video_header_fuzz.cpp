// Fuzzes the receiver's reading of a video packet: whatever the bytes, an
// accepted header must describe a bitstream that lies inside the packet and
// a picture the decoder can be sized for.
#include "Mpeg4StreamInfo.h"
#include "VideoPacketHeader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::media;
  // The layer-header reader sees the same outside bytes the decoder would.
  int volWidth = 0, volHeight = 0;
  if (ReadMpeg4VolSize(data, size, volWidth, volHeight) == VolSizeResult::Size &&
      (volWidth < 1 || volHeight < 1 || volWidth > 8191 || volHeight > 8191))
    std::abort();
  VideoPacketHeader h;
  if (VideoHeaderToHost(data, size, h) != VideoHeaderResult::Ok) return 0;
  const std::size_t end = static_cast<std::size_t>(h.HeaderBytes()) + h.length;
  if (h.length == 0 || end > size) std::abort();
  if (h.width < 1 || h.height < 1 || h.width > kMaxVideoDimension || h.height > kMaxVideoDimension) std::abort();
  // Touch every byte of the bitstream, so the sanitizer sees any overrun.
  unsigned sum = 0;
  for (std::size_t i = static_cast<std::size_t>(h.HeaderBytes()); i < end; ++i) sum += data[i];
  // A packet made from the header again reads back the same.
  const std::vector<std::uint8_t> again = PackVideoPacket(h, data + h.HeaderBytes(), h.length);
  VideoPacketHeader back;
  if (VideoHeaderToHost(again.data(), again.size(), back) != VideoHeaderResult::Ok) std::abort();
  if (back.width != h.width || back.height != h.height || back.sequence != h.sequence ||
      back.tickCount != h.tickCount || back.length != h.length || back.keyFlag != h.keyFlag)
    std::abort();
  return static_cast<int>(sum & 0);
}
