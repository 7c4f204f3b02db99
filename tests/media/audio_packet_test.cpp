#include "AudioPacket.h"
#include "CaptureEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvo::media {
namespace {

std::vector<std::uint8_t> Tone(std::size_t bytes) {
  std::vector<std::uint8_t> pcm(bytes);
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    const auto s = static_cast<std::uint16_t>((i * 37) % 4000);
    pcm[i] = static_cast<std::uint8_t>(s & 0xFF);
    pcm[i + 1] = static_cast<std::uint8_t>(s >> 8);
  }
  return pcm;
}

TEST(AudioPacket, CaptureBlockMakesA134BytePacketCounting640) {
  GsmCodec codec;
  const auto pcm = Tone(kCaptureBlockBytes);
  std::uint8_t packet[kCaptureBlockBytes];
  ASSERT_EQ(GsmEncodePacket(codec, pcm.data(), pcm.size(), packet, sizeof packet), 134);
  EXPECT_EQ(packet[0], 0x02);
  EXPECT_EQ(packet[1], 0x80);
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(packet[2 + 33 * f] >> 4, 0xD) << "frame " << f;
  }
}

TEST(AudioPacket, EncodedLengths) {
  struct Case {
    std::size_t bytes;
    std::size_t capacity;
    int length;
  };
  const Case cases[] = {
      {0, 1280, 2},     // empty block: the header alone
      {320, 1280, 35},  // one whole frame
      {322, 1280, 68},  // one sample more: a second, padded frame
      {321, 1280, 35},  // an odd last byte is no sample
      {1280, 133, 0},   // does not fit
      {1280, 134, 134},
  };
  GsmCodec codec;
  for (const auto& c : cases) {
    const auto pcm = Tone(c.bytes);
    std::vector<std::uint8_t> out(c.capacity);
    EXPECT_EQ(GsmEncodePacket(codec, pcm.data(), pcm.size(), out.data(), out.size()), c.length)
        << c.bytes << " bytes into " << c.capacity;
  }
}

std::vector<std::uint8_t> EncodedBlock() {
  GsmCodec codec;
  const auto pcm = Tone(kCaptureBlockBytes);
  std::vector<std::uint8_t> packet(kCaptureBlockPacketBytes);
  GsmEncodePacket(codec, pcm.data(), pcm.size(), packet.data(), packet.size());
  return packet;
}

// Received packets are the peer's to choose: whatever the count and the
// length say, only whole frames inside the packet are read and no more
// than the output holds is written.
TEST(AudioPacket, HostilePacketsDecodeOnlyWhatIsThere) {
  struct Case {
    const char* what;
    std::size_t length;  // bytes of the packet given to the decoder
    std::uint16_t count; // header value written into the packet
    std::size_t extraFrames;
    int bytes;
  };
  const Case cases[] = {
      {"header only", 2, 640, 0, 0},
      {"shorter than the header", 1, 640, 0, 0},
      {"count zero", 134, 0, 0, 0},
      {"count beyond the frames present", 35, 640, 0, 320},
      {"trailing partial frame", 2 + 33 + 10, 640, 0, 320},
      {"count beyond a u16 block", 134, 0xFFFF, 0, 1280},
      {"more frames than a block", 134 + 2 * 33, 800, 2, 1280},
      {"small count cuts the frames", 134, 100, 0, 200},
  };
  const auto block = EncodedBlock();
  for (const auto& c : cases) {
    std::vector<std::uint8_t> packet(block);
    for (std::size_t i = 0; i < c.extraFrames; ++i) {
      packet.insert(packet.end(), block.begin() + 2, block.begin() + 35);
    }
    packet.resize(std::max<std::size_t>(packet.size(), c.length));
    packet[0] = static_cast<std::uint8_t>(c.count >> 8);
    packet[1] = static_cast<std::uint8_t>(c.count & 0xFF);
    // Exactly `length` bytes on the heap, so that the sanitizers see any
    // read past the packet.
    std::vector<std::uint8_t> exact(packet.begin(), packet.begin() + c.length);
    std::vector<std::uint8_t> out(kCaptureBlockBytes);
    GsmCodec codec;
    EXPECT_EQ(GsmDecodePacket(codec, exact.data(), exact.size(), out.data(), out.size()), c.bytes) << c.what;
  }
}

TEST(AudioPacket, NullPacketDecodesNothing) {
  GsmCodec codec;
  std::uint8_t out[kCaptureBlockBytes];
  EXPECT_EQ(GsmDecodePacket(codec, nullptr, 0, out, sizeof out), 0);
}

}  // namespace
}  // namespace orvo::media

namespace orvo::media {
namespace {

class PacketCounter : public CallBackAudio {
 public:
  void SendAudioPacket(const std::uint8_t* data, int length) override {
    lengths.push_back(length);
    EXPECT_EQ(data[0], 0x02);
    EXPECT_EQ(data[1], 0x80);
  }
  std::vector<int> lengths;
};

// Captured bytes arrive in chunks of any size; each whole 1280-byte block makes one
// GSM packet, and the rest waits for more.
TEST(CaptureEncoder, WholeBlocksBecomePackets) {
  CaptureEncoder encoder;
  PacketCounter sink;
  encoder.SetSink(&sink);
  EXPECT_EQ(encoder.Selector(), kCodecGsm);
  const auto pcm = Tone(4240);
  const std::size_t chunks[] = {1, 1279, 700, 1000, 1260};
  std::size_t at = 0;
  std::vector<std::size_t> after;
  for (std::size_t chunk : chunks) {
    encoder.Append(pcm.data() + at, chunk);
    at += chunk;
    after.push_back(sink.lengths.size());
  }
  EXPECT_EQ(after, (std::vector<std::size_t>{0, 1, 1, 2, 3}));
  EXPECT_EQ(sink.lengths, (std::vector<int>{134, 134, 134}));
}

}  // namespace
}  // namespace orvo::media
