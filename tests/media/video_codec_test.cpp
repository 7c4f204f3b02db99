// The XviD wrappers with the real library (Debian's natively; under Wine
// through the bridge to it): the test pattern survives an encode/decode
// round trip, key frames come every 30 frames, and streams that would make
// the decoder write past its picture are refused. The stream of the round
// trip and its source pictures are written out for the ffprobe/ffmpeg check.
#include "FrameScaler.h"
#include "Mpeg4StreamInfo.h"
#include "TestPattern.h"
#include "VideoCodec.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvo::media {
namespace {

constexpr int kFrames = 40;

double Psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  double se = 0;
  for (std::size_t i = 0; i < n; ++i) se += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  const double mse = se / static_cast<double>(n);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Encoded {
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<int> keys;
};

Encoded EncodePattern(int width, int height, int quantiser, int count, std::vector<std::uint8_t>* sources) {
  VideoCodec encoder(true);
  encoder.SetQuantiser(quantiser);
  EXPECT_TRUE(encoder.CreateEncoder(MakeRgb24Header(width, height)));
  Encoded e;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 3);
  for (int i = 0; i < count; ++i) {
    DrawTestPattern(static_cast<std::uint32_t>(i), width, height, width * 3, picture.data());
    if (sources) sources->insert(sources->end(), picture.begin(), picture.end());
    int key = 0, length = 0;
    const std::uint8_t* bits = encoder.Encode(picture.data(), key, length);
    EXPECT_NE(bits, nullptr) << "frame " << i;
    if (!bits) break;
    e.frames.emplace_back(bits, bits + length);
    e.keys.push_back(key);
  }
  encoder.DestroyEncoder();
  return e;
}

TEST(VideoCodec, TestPatternSurvivesTheRoundTrip) {
  constexpr int w = 320, h = 240;
  std::vector<std::uint8_t> sources;
  const Encoded e = EncodePattern(w, h, 5, kFrames, &sources);
  ASSERT_EQ(e.frames.size(), static_cast<std::size_t>(kFrames));

  std::vector<std::uint8_t> stream;
  for (const auto& f : e.frames) stream.insert(stream.end(), f.begin(), f.end());
  ASSERT_TRUE(test::WriteFile("stream.m4v", stream.data(), stream.size()));
  ASSERT_TRUE(test::WriteFile("source.bgr", sources.data(), sources.size()));

  VideoCodec decoder(false);
  decoder.SetSize(w, h);
  const PictureHeader* header = decoder.CreateDecoder();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biSizeImage, static_cast<std::uint32_t>(w * h * 3));
  double worst = 99;
  for (int i = 0; i < kFrames; ++i) {
    const std::uint8_t* picture =
        decoder.Decode(e.frames[static_cast<std::size_t>(i)].data(), static_cast<int>(e.frames[static_cast<std::size_t>(i)].size()));
    ASSERT_NE(picture, nullptr) << "frame " << i;
    std::uint16_t counter = 0;
    ASSERT_TRUE(ReadTestPatternCounter(picture, w, h, w * 3, counter)) << "frame " << i;
    EXPECT_EQ(counter, i);
    worst = std::min(worst, Psnr(picture, &sources[static_cast<std::size_t>(i) * w * h * 3], w * h * 3));
  }
  std::printf("40 frames 320x240 q5: %zu bytes, worst PSNR %.1f dB\n", stream.size(), worst);
  // Sharp colour bars lose most in XviD's 4:2:0 chroma; a wrong stride or
  // row order would be near 10 dB.
  EXPECT_GT(worst, 24.0);
}

TEST(VideoCodec, KeyFramesEveryThirtyFramesAndQuantiserSevenIsSmaller) {
  const Encoded fine = EncodePattern(160, 120, 3, 31, nullptr);
  const Encoded coarse = EncodePattern(160, 120, 7, 31, nullptr);
  ASSERT_EQ(fine.frames.size(), 31u);
  ASSERT_EQ(coarse.frames.size(), 31u);
  EXPECT_EQ(fine.keys[0], 2);
  for (int i = 1; i < 30; ++i) EXPECT_EQ(fine.keys[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(fine.keys[30], 2);
  std::size_t fineBytes = 0, coarseBytes = 0;
  for (const auto& f : fine.frames) fineBytes += f.size();
  for (const auto& f : coarse.frames) coarseBytes += f.size();
  EXPECT_LT(coarseBytes, fineBytes);
}

TEST(Mpeg4StreamInfo, ReadsTheSizeOfXvidStreams) {
  for (auto size : {std::pair<int, int>{176, 144}, {320, 240}, {1280, 1024}}) {
    const Encoded e = EncodePattern(size.first, size.second, 7, 2, nullptr);
    ASSERT_EQ(e.frames.size(), 2u);
    int w = 0, h = 0;
    ASSERT_EQ(ReadMpeg4VolSize(e.frames[0].data(), e.frames[0].size(), w, h), VolSizeResult::Size);
    EXPECT_EQ(w, size.first);
    EXPECT_EQ(h, size.second);
    EXPECT_EQ(ReadMpeg4VolSize(e.frames[1].data(), e.frames[1].size(), w, h), VolSizeResult::NoVol)
        << "a P-frame carries no layer header";
    // Cut inside the layer header: never read past the cut.
    std::size_t volAt = 0;
    while (!(e.frames[0][volAt] == 0 && e.frames[0][volAt + 1] == 0 && e.frames[0][volAt + 2] == 1 &&
             (e.frames[0][volAt + 3] & 0xF0) == 0x20))
      ++volAt;
    for (std::size_t cut = volAt + 4; cut < volAt + 12; ++cut) {
      std::vector<std::uint8_t> part(e.frames[0].begin(), e.frames[0].begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_EQ(ReadMpeg4VolSize(part.data(), part.size(), w, h), VolSizeResult::Unreadable) << cut;
    }
  }
}

TEST(VideoCodec, EncodeWithoutEncoderYieldsNothing) {
  VideoCodec encoder(true);
  std::vector<std::uint8_t> picture(160 * 120 * 3, 0);
  int key = 1, length = 1;
  EXPECT_EQ(encoder.Encode(picture.data(), key, length), nullptr);
  EXPECT_EQ(length, 0);
}

TEST(VideoCodec, AStreamOfAnotherSizeIsDroppedNotDecodedPastThePicture) {
  // A 320x240 stream fed to a decoder made for 160x120 (the header said
  // size code 1): the library would write 230 KB into a 57 KB picture.
  const Encoded big = EncodePattern(320, 240, 5, 2, nullptr);
  ASSERT_EQ(big.frames.size(), 2u);
  VideoCodec decoder(false);
  decoder.SetSize(160, 120);
  ASSERT_NE(decoder.CreateDecoder(), nullptr);
  EXPECT_EQ(decoder.Decode(big.frames[0].data(), static_cast<int>(big.frames[0].size())), nullptr);
  EXPECT_EQ(decoder.Decode(big.frames[1].data(), static_cast<int>(big.frames[1].size())), nullptr);
  // The decoder still serves streams of its own size afterwards.
  const Encoded small = EncodePattern(160, 120, 5, 1, nullptr);
  const std::uint8_t* picture = decoder.Decode(small.frames[0].data(), static_cast<int>(small.frames[0].size()));
  ASSERT_NE(picture, nullptr);
  std::uint16_t counter = 99;
  EXPECT_TRUE(ReadTestPatternCounter(picture, 160, 120, 480, counter));
  EXPECT_EQ(counter, 0);
}

TEST(VideoCodec, GarbageEndsTheDecodeLoop) {
  VideoCodec decoder(false);
  decoder.SetSize(160, 120);
  ASSERT_NE(decoder.CreateDecoder(), nullptr);
  const std::vector<std::vector<std::uint8_t>> inputs = {
      std::vector<std::uint8_t>(1, 0),
      std::vector<std::uint8_t>(100, 0),
      std::vector<std::uint8_t>(100, 0xFF),
      {0x00, 0x00, 0x01, 0xB6, 0x12, 0x34},  // a VOP start code with nothing behind it
  };
  for (const auto& in : inputs) decoder.Decode(in.data(), static_cast<int>(in.size()));  // must return
  EXPECT_EQ(decoder.Decode(nullptr, 0), nullptr);
  // Every truncation of a real key frame returns as well.
  const Encoded e = EncodePattern(160, 120, 5, 1, nullptr);
  for (std::size_t cut = 1; cut < e.frames[0].size(); cut += 97) decoder.Decode(e.frames[0].data(), static_cast<int>(cut));
}

}  // namespace
}  // namespace orvo::media
