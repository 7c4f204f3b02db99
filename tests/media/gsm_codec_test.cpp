/*
 * Checks the GSM codec frame by frame: a tone encoded by one codec and decoded by another must
 * keep its strength, and a frame without the magic nibble must be refused.
 */
#include "GsmCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvo::media {
namespace {

TEST(GsmCodec, FrameRoundTripKeepsATone) {
  GsmCodec encoder;
  GsmCodec decoder;
  ASSERT_TRUE(encoder.IsValid());
  std::vector<std::int16_t> in(kGsmFrameSamples * 10);
  for (size_t i = 0; i < in.size(); ++i) {
    in[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.141592653589793 * 440 * i / 8000.0));
  }
  std::vector<std::int16_t> out(in.size());
  for (size_t f = 0; f < 10; ++f) {
    std::uint8_t frame[kGsmFrameBytes];
    encoder.EncodeFrame(&in[f * kGsmFrameSamples], frame);
    EXPECT_EQ(frame[0] >> 4, 0xD) << "every GSM frame carries the magic nibble";
    EXPECT_TRUE(decoder.DecodeFrame(frame, &out[f * kGsmFrameSamples]));
  }
  double energy = 0;
  // The first five frames are left out, so the start of the stream does not count. A sine of
  // amplitude 8000 has a mean square of 32e6, far above the 1e6 asked for.
  for (size_t i = 5 * kGsmFrameSamples; i < out.size(); ++i) energy += double(out[i]) * out[i];
  EXPECT_GT(energy / (5 * kGsmFrameSamples), 1e6) << "the tone survives the round trip";
}

TEST(GsmCodec, RejectsAFrameWithoutTheMagic) {
  GsmCodec decoder;
  std::uint8_t frame[kGsmFrameBytes] = {};
  std::int16_t pcm[kGsmFrameSamples];
  // Set to non-zero first, so the 0 below proves that the refused decode wrote to the output.
  pcm[0] = 7;
  EXPECT_FALSE(decoder.DecodeFrame(frame, pcm));
  EXPECT_EQ(pcm[0], 0);
}

}  // namespace
}  // namespace orvo::media
