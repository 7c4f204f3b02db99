/*
 * Turns a byte stream into push frames: a loop reads the 5-byte header, takes the length from it,
 * then fills one reused buffer with the payload and hands it on. Header and payload both go
 * through ReadWhole, so a short read does not split a field. A return that sets no reason keeps
 * the default, ConnectionEnded.
 */
#include "PushFrameReader.h"

#include "NetTrace.h"

#include <vector>

namespace orvo::net {
namespace {

// Reads exactly `want` bytes unless the connection ends first.
bool ReadWhole(ByteSource& source, std::uint8_t* buffer, int want) {
  int have = 0;
  while (have < want) {
    int got = source.Read(buffer + have, want - have);
    // A count above what was asked for ends the read as a failure does; otherwise have would pass
    // want.
    if (got <= 0 || got > want - have) return false;
    have += got;
  }
  return true;
}

// Reads and forgets `count` bytes.
bool Skip(ByteSource& source, std::uint32_t count, std::uint8_t* scratch, int scratchSize) {
  while (count > 0) {
    // Compared unsigned before narrowing, so a huge length cannot become a negative chunk; 20000
    // bytes go as 8192, 8192 and 3616.
    int chunk = count < static_cast<std::uint32_t>(scratchSize) ? static_cast<int>(count) : scratchSize;
    if (!ReadWhole(source, scratch, chunk)) return false;
    count -= static_cast<std::uint32_t>(chunk);
  }
  return true;
}

}  // namespace

std::uint32_t PushFrameLength(const std::uint8_t* header) {
  // Each byte is widened before its shift, since 0x80 shifted by 24 does not fit a signed int.
  return (static_cast<std::uint32_t>(header[1]) << 24) | (static_cast<std::uint32_t>(header[2]) << 16) |
         (static_cast<std::uint32_t>(header[3]) << 8) | static_cast<std::uint32_t>(header[4]);
}

PushReadResult ReadPushFrames(ByteSource& source, const std::function<bool()>& keepRunning,
                              const std::function<void(const std::uint8_t*, int)>& deliver) {
  PushReadResult result;
  std::vector<std::uint8_t> payload(kPushPayloadBufferSize);
  std::uint8_t header[kPushFrameHeaderSize];
  for (;;) {
    if (!keepRunning()) {
      result.end = PushEnd::Stopped;
      return result;
    }
    if (!ReadWhole(source, header, kPushFrameHeaderSize)) return result;
    std::uint32_t length = PushFrameLength(header);
    if (length == 0) {
      result.end = PushEnd::ZeroLengthFrame;
      return result;
    }
    if (length > static_cast<std::uint32_t>(kPushPayloadBufferSize)) {
      NetTrace("push frame of %u bytes dropped\r\n", length);
      if (!Skip(source, length, payload.data(), kPushPayloadBufferSize)) return result;
      ++result.droppedFrames;
      continue;
    }
    if (!ReadWhole(source, payload.data(), static_cast<int>(length))) return result;
    ++result.frames;
    deliver(payload.data(), static_cast<int>(length));
  }
}

}  // namespace orvo::net
