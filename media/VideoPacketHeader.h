// The header in front of every encoded video frame (the body of message 130):
//
//   0  u8   key flag (XviD's key-frame output bit, 2; any non-zero = key)
//   1  u8   flip flag (0 from us; a receiver flips the picture when set)
//   2  u16  size code: width / 160 for 160x120, 320x240, 640x480, 1280x1024;
//           0 for any other size, which then follows at 16 and 18
//   4  u16  sequence number of the encoded frame, wrapping at 65536
//   6  u16  reserved (never set, never read)
//   8  u32  sender's tick count when the frame was encoded (ms)
//   12 u32  length of the XviD bitstream behind the header
//   16 u16  width   } only with size code 0
//   18 u16  height  }
//
// Every field is in network byte order. The packer and the parser are pure;
// the parser is fed bytes straight from the network, so it checks everything
// against the bytes present before it reads.
#ifndef ORVO_MEDIA_VIDEOPACKETHEADER_H
#define ORVO_MEDIA_VIDEOPACKETHEADER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::media {

constexpr int kVideoHeaderSize = 16;
constexpr int kVideoHeaderSizeWithDimensions = 20;
constexpr std::uint8_t kVideoKeyFrameFlag = 2;
// Largest picture a receiver accepts from an explicit size; a peer that
// declares more is either broken or hostile, and the decoder's buffers are
// sized from these numbers.
constexpr int kMaxVideoDimension = 2048;

struct VideoPacketHeader {
  std::uint8_t keyFlag = 0;
  std::uint8_t flipFlag = 0;
  std::uint16_t sizeCode = 0;
  std::uint16_t sequence = 0;
  std::uint32_t tickCount = 0;
  std::uint32_t length = 0;  // bytes of bitstream behind the header
  int width = 0;             // the picture size, from the code or explicit
  int height = 0;

  bool IsKeyFrame() const { return keyFlag != 0; }
  int HeaderBytes() const { return sizeCode == 0 ? kVideoHeaderSizeWithDimensions : kVideoHeaderSize; }
};

// The size code of a picture: 1, 2, 4 or 8 for the four standard sizes,
// 0 for any other.
std::uint16_t VideoSizeCodeFor(int width, int height);

// The picture of a non-zero size code: code x 160 by code x 120, except
// code 8, which is 1280 x 1024. False for 0 and for codes no sender makes
// (anything but 1, 2, 4, 8).
bool VideoSizeForCode(std::uint16_t code, int& width, int& height);

// Writes the header (16 or 20 bytes, by the size code of header.width and
// header.height, which also sets header.sizeCode) into out, which must hold
// kVideoHeaderSizeWithDimensions bytes. Returns the bytes written.
int VideoHeaderToNetwork(VideoPacketHeader& header, std::uint8_t* out);

enum class VideoHeaderResult {
  Ok,
  Short,           // fewer bytes than the header needs
  BadSizeCode,     // a code no sender makes
  BadDimensions,   // explicit width or height 0 or beyond kMaxVideoDimension
  BadLength,       // the bitstream length is 0 or more than the packet holds
};

// Reads the header of a received packet of `size` bytes. Only Ok fills
// `header`; the bitstream then starts at header.HeaderBytes() and its
// header.length bytes all lie inside the packet.
VideoHeaderResult VideoHeaderToHost(const std::uint8_t* data, std::size_t size, VideoPacketHeader& header);

const char* VideoHeaderResultName(VideoHeaderResult result);

// A whole packet: the header (its size code from the picture size) and a
// copy of the bitstream.
std::vector<std::uint8_t> PackVideoPacket(VideoPacketHeader header, const std::uint8_t* bitstream,
                                          std::uint32_t length);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOPACKETHEADER_H
