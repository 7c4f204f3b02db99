// The cross-built libgsm under Wine: a speech-like buffer is encoded frame by
// frame (160 samples to 33 bytes) and written next to its input, so that the
// companion test can compare it with Debian's toast; here the frames are also
// decoded again and must resemble the input.
#include <gtest/gtest.h>

#include <cmath>

extern "C" {
#include <gsm.h>
}

#include "speech_signal.h"
#include "test_support.h"

namespace {

constexpr int kFrameSamples = 160;
constexpr int kFrameBytes = 33;
constexpr int kFrames = 100;   // two seconds

TEST(PlatformGsm, EncodesSpeechAndWritesItForToast) {
  auto pcm = orvo::test::SpeechLikeSignal(kFrames * kFrameSamples);
  gsm enc = gsm_create();
  gsm dec = gsm_create();
  ASSERT_NE(enc, nullptr);
  ASSERT_NE(dec, nullptr);
  std::vector<std::uint8_t> coded(kFrames * kFrameBytes);
  std::vector<std::int16_t> decoded(pcm.size());
  for (int f = 0; f < kFrames; ++f) {
    gsm_encode(enc, pcm.data() + f * kFrameSamples, coded.data() + f * kFrameBytes);
    ASSERT_EQ(gsm_decode(dec, coded.data() + f * kFrameBytes, decoded.data() + f * kFrameSamples), 0);
  }
  gsm_destroy(enc);
  gsm_destroy(dec);

  // GSM frames start with the 0xD signature nibble.
  for (int f = 0; f < kFrames; ++f) EXPECT_EQ(coded[static_cast<std::size_t>(f) * kFrameBytes] >> 4, 0xD);

  // A waveform coder at 13 kbit/s keeps the envelope: compare energies per
  // 20 ms frame (GSM's phase is not sample-exact, so no waveform SNR).
  int loud_frames_kept = 0, loud_frames = 0;
  for (int f = 0; f < kFrames; ++f) {
    double ein = 0, eout = 0;
    for (int i = 0; i < kFrameSamples; ++i) {
      ein += std::pow(pcm[static_cast<std::size_t>(f * kFrameSamples + i)], 2);
      eout += std::pow(decoded[static_cast<std::size_t>(f * kFrameSamples + i)], 2);
    }
    if (ein > 1e6 * kFrameSamples) {
      ++loud_frames;
      if (eout > ein / 4 && eout < ein * 4) ++loud_frames_kept;
    }
  }
  EXPECT_GT(loud_frames, 20);
  EXPECT_GE(loud_frames_kept, loud_frames * 9 / 10);

  ASSERT_TRUE(orvo::test::WriteFile("samples.raw", pcm.data(), pcm.size() * 2));
  ASSERT_TRUE(orvo::test::WriteFile("ours.gsm", coded.data(), coded.size()));
}

}  // namespace
