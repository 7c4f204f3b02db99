// The video packet header: the size table, the byte layout, the sequence
// wrap (of the field, and of the sender's count), and the packets a
// receiver must refuse before reading them.
#include "VideoPacketHeader.h"
#include "VideoPacketMaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvo::media {
namespace {

// Checks the video packet header from both sides: packets built by PackVideoPacket or
// VideoPacketMaker are read back through VideoHeaderToHost, and packets written byte by byte by
// Raw reach the reader without the packer's help. The round trips show that the two agree, while
// the fixed byte list and Raw pin the layout itself, which a matching mistake in both would
// otherwise hide. A header is 16 bytes, or 20 when size code 0 puts width and height after the
// fixed part.
struct SizeRow {
  int width, height;
  std::uint16_t code;
  int headerBytes;
};

class VideoHeaderSizes : public ::testing::TestWithParam<SizeRow> {};

// Neither sizeCode nor length is set here: the packer has to derive the code from width and
// height, and take the length from its third argument.
TEST_P(VideoHeaderSizes, PacksCodeAndSizeAndReadsThemBack) {
  const SizeRow row = GetParam();
  VideoPacketHeader h;
  h.keyFlag = kVideoKeyFrameFlag;
  h.width = row.width;
  h.height = row.height;
  h.sequence = 7;
  h.tickCount = 0x01020304;
  const std::uint8_t bits[3] = {0xAA, 0xBB, 0xCC};
  const std::vector<std::uint8_t> packet = PackVideoPacket(h, bits, 3);
  ASSERT_EQ(packet.size(), static_cast<std::size_t>(row.headerBytes) + 3);
  EXPECT_EQ(packet[2], row.code >> 8);
  EXPECT_EQ(packet[3], row.code & 0xFF);

  VideoPacketHeader back;
  ASSERT_EQ(VideoHeaderToHost(packet.data(), packet.size(), back), VideoHeaderResult::Ok);
  EXPECT_EQ(back.sizeCode, row.code);
  EXPECT_EQ(back.width, row.width);
  EXPECT_EQ(back.height, row.height);
  EXPECT_EQ(back.HeaderBytes(), row.headerBytes);
  EXPECT_EQ(back.length, 3u);
  // The bitstream starts right after the header, at byte 16 for a coded size and byte 20 for an
  // explicit one.
  EXPECT_EQ(packet[static_cast<std::size_t>(row.headerBytes)], 0xAA);
}

// 1280x960 shares its width with code 8 but must still travel as code 0, so a match needs both
// dimensions.
INSTANTIATE_TEST_SUITE_P(Table, VideoHeaderSizes,
                         ::testing::Values(SizeRow{160, 120, 1, 16}, SizeRow{320, 240, 2, 16},
                                           SizeRow{640, 480, 4, 16}, SizeRow{1280, 1024, 8, 16},
                                           SizeRow{176, 144, 0, 20}, SizeRow{1280, 960, 0, 20},
                                           SizeRow{352, 288, 0, 20}));

TEST(VideoHeader, FieldsAreInNetworkOrderAtTheirOffsets) {
  VideoPacketHeader h;
  h.keyFlag = 2;
  h.width = 176;
  h.height = 144;
  h.sequence = 0x1234;
  h.tickCount = 0xA1B2C3D4;
  const std::uint8_t bits[1] = {0x55};
  const std::vector<std::uint8_t> p = PackVideoPacket(h, bits, 1);
  // 176x144 has no code, so bytes 2 and 3 are zero and the size fills bytes 16 to 19. Sequence is
  // at 4, tick count at 8 and length at 12, each high byte first.
  const std::vector<std::uint8_t> expected = {2,    0,    0,    0,    0x12, 0x34, 0,    0,    0xA1, 0xB2, 0xC3,
                                              0xD4, 0,    0,    0,    1,    0,    176,  0,    144,  0x55};
  EXPECT_EQ(p, expected);
}

TEST(VideoHeader, CodeEightMeansTwelveEightyByTenTwentyFour) {
  int w = 0, h = 0;
  ASSERT_TRUE(VideoSizeForCode(8, w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
}

// The sender numbers a capture's frames from 0; frame 65536 is 0 again.
TEST(VideoPacketMaker, SequenceCountsFramesAndWrapsFrom65535ToZero) {
  VideoPacketMaker maker;
  const std::uint8_t bit = 1;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a lambda that returns a
  // value.
  auto sequenceOf = [](const std::vector<std::uint8_t>& packet) {
    VideoPacketHeader h;
    EXPECT_EQ(VideoHeaderToHost(packet.data(), packet.size(), h), VideoHeaderResult::Ok);
    return static_cast<int>(h.sequence);
  };
  std::vector<int> seen;
  for (int frame = 0; frame < 65538; ++frame) {
    const auto packet = maker.Make(frame == 0 ? kVideoKeyFrameFlag : 0, 320, 240, &bit, 1, 1000u + frame);
    // Reads only both ends of the run: frames 65534 to 65537 must carry 65534, 65535, 0 and 1.
    if (frame < 2 || frame >= 65534) seen.push_back(sequenceOf(packet));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 65534, 65535, 0, 1}));
  maker.Reset();  // the next capture
  // Without the reset this packet would carry 2, so 0 proves the count restarted.
  EXPECT_EQ(sequenceOf(maker.Make(kVideoKeyFrameFlag, 160, 120, &bit, 1, 5)), 0);
  EXPECT_EQ(maker.NextSequence(), 1);
}

// Declared length and real body size are separate arguments so that they can disagree. Width and
// height are written only for code 0.
std::vector<std::uint8_t> Raw(std::uint16_t code, std::uint32_t length, std::size_t bodyBytes,
                              std::uint16_t width = 0, std::uint16_t height = 0) {
  std::vector<std::uint8_t> p(16, 0);
  p[2] = static_cast<std::uint8_t>(code >> 8);
  p[3] = static_cast<std::uint8_t>(code);
  p[12] = static_cast<std::uint8_t>(length >> 24);
  p[13] = static_cast<std::uint8_t>(length >> 16);
  p[14] = static_cast<std::uint8_t>(length >> 8);
  p[15] = static_cast<std::uint8_t>(length);
  if (code == 0) {
    p.push_back(static_cast<std::uint8_t>(width >> 8));
    p.push_back(static_cast<std::uint8_t>(width));
    p.push_back(static_cast<std::uint8_t>(height >> 8));
    p.push_back(static_cast<std::uint8_t>(height));
  }
  // Grows from the current size, so the body follows either header form.
  p.resize(p.size() + bodyBytes, 0x11);
  return p;
}

struct HostileRow {
  const char* name;
  std::vector<std::uint8_t> packet;
  VideoHeaderResult expected;
};

TEST(VideoHeader, HostilePacketsAreRefused) {
  // Cuts a 17-byte packet inside the fixed header; the next one keeps the fixed 16 bytes and the
  // width but loses the height.
  std::vector<std::uint8_t> fifteen = Raw(2, 1, 1);
  fifteen.resize(15);
  std::vector<std::uint8_t> explicitShort = Raw(0, 1, 0, 176, 144);
  explicitShort.resize(18);
  // The length rows catch different slips. In 32 bits, 16 + 0xFFFFFFFF wraps to 15 and would seem
  // to fit in 20 bytes. With an explicit size, 16 + 9 fits in 28 bytes, but the true header of 20
  // makes it 29.
  const HostileRow rows[] = {
      {"empty", {}, VideoHeaderResult::Short},
      {"fifteen bytes", fifteen, VideoHeaderResult::Short},
      {"explicit size cut short", explicitShort, VideoHeaderResult::Short},
      {"size code 3", Raw(3, 1, 1), VideoHeaderResult::BadSizeCode},
      {"size code 16", Raw(16, 1, 1), VideoHeaderResult::BadSizeCode},
      {"size code 65535", Raw(65535, 1, 1), VideoHeaderResult::BadSizeCode},
      {"width 0", Raw(0, 1, 1, 0, 144), VideoHeaderResult::BadDimensions},
      {"height 0", Raw(0, 1, 1, 176, 0), VideoHeaderResult::BadDimensions},
      {"width 2049", Raw(0, 1, 1, 2049, 144), VideoHeaderResult::BadDimensions},
      {"65535 square", Raw(0, 1, 1, 65535, 65535), VideoHeaderResult::BadDimensions},
      {"length 0", Raw(2, 0, 4), VideoHeaderResult::BadLength},
      {"length one past the body", Raw(2, 5, 4), VideoHeaderResult::BadLength},
      {"length 2^32-1", Raw(2, 0xFFFFFFFFu, 4), VideoHeaderResult::BadLength},
      {"explicit size, length past the body", Raw(0, 9, 8, 176, 144), VideoHeaderResult::BadLength},
  };
  for (const HostileRow& row : rows) {
    VideoPacketHeader h;
    // Raw leaves the sequence bytes zero, so a reader that filled the output before refusing would
    // replace this marker with 0.
    h.sequence = 4242;
    EXPECT_EQ(VideoHeaderToHost(row.packet.data(), row.packet.size(), h), row.expected) << row.name;
    EXPECT_EQ(h.sequence, 4242) << row.name << ": a refused header must leave the output alone";
  }
}

TEST(VideoHeader, EdgesThatAreAccepted) {
  VideoPacketHeader h;
  // 2048 is the largest side accepted, and 20 header bytes plus 4 of body end exactly at the
  // packet's 24.
  EXPECT_EQ(VideoHeaderToHost(Raw(0, 4, 4, 2048, 2048).data(), 24, h), VideoHeaderResult::Ok);
  EXPECT_EQ(h.width, 2048);
  // Bytes beyond the declared bitstream are ignored, not an error.
  const auto longer = Raw(1, 2, 10);
  EXPECT_EQ(VideoHeaderToHost(longer.data(), longer.size(), h), VideoHeaderResult::Ok);
  EXPECT_EQ(h.length, 2u);
  // Any non-zero key flag is a key frame.
  auto key = Raw(1, 1, 1);
  key[0] = 1;
  ASSERT_EQ(VideoHeaderToHost(key.data(), key.size(), h), VideoHeaderResult::Ok);
  EXPECT_TRUE(h.IsKeyFrame());
}

}  // namespace
}  // namespace orvo::media
