// Our GSM packets carry exactly the frames Debian's `toast` makes of the same
// speech, and decode to exactly what `untoast` gives: a peer with any other
// GSM 06.10 coder hears the same sound.
#include "AudioPacket.h"
#include "media_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvo::media {
namespace {

using test::ReadFileBytes;
using test::TestDataPath;
using test::WriteFileBytes;

// `toast -l` reads 16-bit linear samples; -c writes to the standard output
// (without it toast replaces its input file).
std::vector<std::uint8_t> Toast(const std::vector<std::uint8_t>& pcm) {
  WriteFileBytes("speech.raw", pcm);
  EXPECT_EQ(std::system("toast -l -c speech.raw > speech.gsm"), 0);
  return ReadFileBytes("speech.gsm");
}

std::vector<std::uint8_t> Untoast(const std::vector<std::uint8_t>& frames) {
  WriteFileBytes("frames.gsm", frames);
  EXPECT_EQ(std::system("untoast -l -c frames.gsm > frames.raw"), 0);
  return ReadFileBytes("frames.raw");
}

// The capture's path: one packet per 1280-byte block, one codec state for
// the whole call.
std::vector<std::vector<std::uint8_t>> Packets(const std::vector<std::uint8_t>& pcm) {
  GsmCodec codec;
  std::vector<std::vector<std::uint8_t>> packets;
  for (std::size_t at = 0; at < pcm.size(); at += kCaptureBlockBytes) {
    std::uint8_t packet[kCaptureBlockPacketBytes];
    const std::size_t bytes = std::min<std::size_t>(kCaptureBlockBytes, pcm.size() - at);
    const int length = GsmEncodePacket(codec, pcm.data() + at, bytes, packet, sizeof packet);
    packets.emplace_back(packet, packet + length);
  }
  return packets;
}

TEST(GsmOracle, FramesAreThoseOfToast) {
  const auto pcm = ReadFileBytes(TestDataPath("sentence.raw"));
  ASSERT_GT(pcm.size(), 40000u);
  std::vector<std::uint8_t> frames;
  for (const auto& packet : Packets(pcm)) {
    frames.insert(frames.end(), packet.begin() + kAudioPacketHeaderBytes, packet.end());
  }
  const auto expected = Toast(pcm);
  ASSERT_EQ(frames.size(), expected.size());
  EXPECT_TRUE(frames == expected);
}

TEST(GsmOracle, DecodingIsThatOfUntoast) {
  const auto pcm = ReadFileBytes(TestDataPath("sentence.raw"));
  const auto packets = Packets(pcm);
  std::vector<std::uint8_t> frames;
  std::vector<std::uint8_t> decoded;
  GsmCodec codec;
  for (const auto& packet : packets) {
    frames.insert(frames.end(), packet.begin() + kAudioPacketHeaderBytes, packet.end());
    std::uint8_t out[kCaptureBlockBytes];
    const int bytes = GsmDecodePacket(codec, packet.data(), packet.size(), out, sizeof out);
    decoded.insert(decoded.end(), out, out + bytes);
  }
  auto expected = Untoast(frames);
  // untoast writes the padding of the last frame too; the packet's count cuts it.
  ASSERT_GE(expected.size(), decoded.size());
  EXPECT_EQ(decoded.size(), pcm.size() & ~std::size_t{1});
  expected.resize(decoded.size());
  EXPECT_TRUE(decoded == expected);
}

}  // namespace
}  // namespace orvo::media
