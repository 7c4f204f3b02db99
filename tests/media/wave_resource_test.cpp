/*
 * Builds small RIFF images in memory and checks what ParseWave makes of them, both the well-formed
 * and the refused. Chunk and Fmt make the pieces and Riff joins them behind the RIFF header. The
 * size fields that Chunk and Riff write can be made to disagree with the bytes that follow, which
 * is how the tests get images whose headers claim too much.
 */
#include "WaveResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::media {
namespace {

void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// The default ~0u stands for the body's real size. An odd body gets a pad byte that the size field
// leaves out: three bytes of body are stored as four but announced as 3.
std::vector<std::uint8_t> Chunk(const char* id, const std::vector<std::uint8_t>& body, std::uint32_t claimed = ~0u) {
  std::vector<std::uint8_t> v(id, id + 4);
  Put32(v, claimed == ~0u ? std::uint32_t(body.size()) : claimed);
  v.insert(v.end(), body.begin(), body.end());
  if (body.size() & 1) v.push_back(0);
  return v;
}

std::vector<std::uint8_t> Fmt(std::size_t size = 16) {
  // Little-endian fields: tag 1, one channel, 0x1F40 = 8000 samples and 0x3E80 = 16000 bytes a
  // second, 2 bytes a block, 16 bits. Resizing to 12 cuts off the last two fields.
  std::vector<std::uint8_t> f = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0};
  f.resize(size);
  return f;
}

std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks, std::uint32_t claimed = ~0u) {
  std::vector<std::uint8_t> body = {'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<std::uint8_t> v = {'R', 'I', 'F', 'F'};
  Put32(v, claimed == ~0u ? std::uint32_t(body.size()) : claimed);
  v.insert(v.end(), body.begin(), body.end());
  return v;
}

TEST(WaveResource, ParsesFormatAndSamplesPastOtherChunks) {
  // An odd length, so that the view must report 101 bytes and leave out the pad byte.
  const std::vector<std::uint8_t> samples(101, 7);
  const auto wave = Riff({Chunk("LIST", {1, 2, 3}), Chunk("fmt ", Fmt()), Chunk("data", samples)});
  WaveView view;
  ASSERT_TRUE(ParseWave(wave.data(), wave.size(), view));
  EXPECT_EQ(view.format.formatTag, 1);
  EXPECT_EQ(view.format.samplesPerSec, 8000u);
  EXPECT_EQ(view.format.bitsPerSample, 16);
  EXPECT_EQ(view.sampleBytes, 101u);
  EXPECT_EQ(view.samples[100], 7);
}

// Each is refused, and the sanitizers see that none is read past its end.
TEST(WaveResource, BadResourcesAreRefused) {
  const std::vector<std::uint8_t> samples(64, 1);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  auto notWave = Riff({Chunk("fmt ", Fmt()), Chunk("data", samples)});
  // Offset 8 follows the RIFF tag and its size, so the form type now reads AAVE.
  notWave[8] = 'A';
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", std::vector<std::uint8_t>(40, 'x')},
      {"not WAVE", notWave},
      {"short fmt chunk", Riff({Chunk("fmt ", Fmt(12)), Chunk("data", samples)})},
      {"no data chunk", Riff({Chunk("fmt ", Fmt())})},
      {"no fmt chunk", Riff({Chunk("data", samples)})},
      {"data size beyond the resource", Riff({Chunk("fmt ", Fmt()), Chunk("data", samples, 100000)})},
      {"fmt size beyond the resource", Riff({Chunk("fmt ", Fmt(), 0xFFFFFFF0u)})},
      {"RIFF size beyond, data cut", [&] {
         auto w = Riff({Chunk("fmt ", Fmt()), Chunk("data", samples)});
         // The headers still claim all 64 sample bytes, but 54 are left.
         w.resize(w.size() - 10);
         return w;
       }()},
      {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> exact(c.bytes);
    WaveView view;
    EXPECT_FALSE(ParseWave(exact.empty() ? nullptr : exact.data(), exact.size(), view)) << c.what;
    EXPECT_EQ(view.samples, nullptr) << c.what;
  }
}

}  // namespace
}  // namespace orvo::media
