/*
 * Converts video packet headers between host fields and big-endian bytes, and puts a header and
 * its bitstream together into one packet. Common picture sizes travel as a code; others travel as
 * code 0 with width and height appended. Reading checks the packet's size, the picture size and
 * the bitstream length before the caller's header is touched.
 */
#include "VideoPacketHeader.h"

namespace orvo::media {

namespace {

// Keeps the low 16 bits only; higher bits are dropped.
void PutU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

std::uint32_t GetU32(const std::uint8_t* p) {
  // Each byte is widened to unsigned 32 bits before its shift, as a first byte of 0x80 or more
  // shifted by 24 would not fit a signed int.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::uint16_t VideoSizeCodeFor(int width, int height) {
  if (width == 160 && height == 120) return 1;
  if (width == 320 && height == 240) return 2;
  if (width == 640 && height == 480) return 4;
  if (width == 1280 && height == 1024) return 8;
  return 0;
}

bool VideoSizeForCode(std::uint16_t code, int& width, int& height) {
  if (code != 1 && code != 2 && code != 4 && code != 8) return false;
  // The code is the multiple of 160 x 120, so 4 gives 640 x 480. Code 8 is the exception in
  // height: 8 x 120 would be 960, not 1024.
  width = code * 160;
  height = code == 8 ? 1024 : code * 120;
  return true;
}

int VideoHeaderToNetwork(VideoPacketHeader& header, std::uint8_t* out) {
  // Derived anew from width and height, replacing whatever code the caller had set.
  header.sizeCode = VideoSizeCodeFor(header.width, header.height);
  out[0] = header.keyFlag;
  out[1] = header.flipFlag;
  PutU16(out + 2, header.sizeCode);
  PutU16(out + 4, header.sequence);
  PutU16(out + 6, 0);  // reserved; zero rather than whatever the buffer held
  PutU32(out + 8, header.tickCount);
  PutU32(out + 12, header.length);
  if (header.sizeCode != 0) return kVideoHeaderSize;
  PutU16(out + 16, static_cast<std::uint32_t>(header.width));
  PutU16(out + 18, static_cast<std::uint32_t>(header.height));
  return kVideoHeaderSizeWithDimensions;
}

VideoHeaderResult VideoHeaderToHost(const std::uint8_t* data, std::size_t size, VideoPacketHeader& header) {
  if (data == nullptr || size < static_cast<std::size_t>(kVideoHeaderSize)) return VideoHeaderResult::Short;
  // Filled in a local copy, so a refused packet leaves the caller's header unchanged.
  VideoPacketHeader h;
  h.keyFlag = data[0];
  h.flipFlag = data[1];
  h.sizeCode = GetU16(data + 2);
  h.sequence = GetU16(data + 4);
  h.tickCount = GetU32(data + 8);
  h.length = GetU32(data + 12);
  if (h.sizeCode == 0) {
    // Code 0 needs the longer header, so the size is tested again before offsets 16 to 19 are
    // read.
    if (size < static_cast<std::size_t>(kVideoHeaderSizeWithDimensions)) return VideoHeaderResult::Short;
    h.width = GetU16(data + 16);
    h.height = GetU16(data + 18);
    if (h.width < 1 || h.height < 1 || h.width > kMaxVideoDimension || h.height > kMaxVideoDimension)
      return VideoHeaderResult::BadDimensions;
  } else if (!VideoSizeForCode(h.sizeCode, h.width, h.height)) {
    return VideoHeaderResult::BadSizeCode;
  }
  const std::size_t room = size - static_cast<std::size_t>(h.HeaderBytes());
  // With 984 bytes behind the header, a length of 984 passes and 985 is refused. A smaller length
  // passes too, leaving extra bytes at the end.
  if (h.length == 0 || h.length > room) return VideoHeaderResult::BadLength;
  header = h;
  return VideoHeaderResult::Ok;
}

const char* VideoHeaderResultName(VideoHeaderResult result) {
  switch (result) {
    case VideoHeaderResult::Ok: return "ok";
    case VideoHeaderResult::Short: return "short packet";
    case VideoHeaderResult::BadSizeCode: return "unknown size code";
    case VideoHeaderResult::BadDimensions: return "picture size out of range";
    case VideoHeaderResult::BadLength: return "bitstream length does not match the packet";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

std::vector<std::uint8_t> PackVideoPacket(VideoPacketHeader header, const std::uint8_t* bitstream,
                                          std::uint32_t length) {
  // The header is a by-value copy, so the length and size code set here do not reach the caller's.
  header.length = length;
  // Has room for the longer form; headBytes tells how much of it was written.
  std::uint8_t head[kVideoHeaderSizeWithDimensions];
  const int headBytes = VideoHeaderToNetwork(header, head);
  std::vector<std::uint8_t> packet(head, head + headBytes);
  if (length > 0) packet.insert(packet.end(), bitstream, bitstream + length);
  return packet;
}

}  // namespace orvo::media
