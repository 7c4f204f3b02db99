// Comfort noise: the level and spectral shape that SID frames carry, and
// the decoder form of the comfort-noise excitation.
#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <cstdint>
#include <vector>

#include "g729_codec.h"

using namespace orvo::g729;

namespace comfort_noise_test {

// Noise through one pole (0 for white noise), integer arithmetic only.
std::vector<std::int16_t> Noise(int frames, int poleTenths, int scale) {
    std::uint32_t rng = 77;
    std::int32_t y = 0;
    std::vector<std::int16_t> s;
    for (int n = 0; n < frames * kFrame; n++) {
        std::int32_t white = 0;
        for (int i = 0; i < 4; i++) {
            rng = rng * 1664525u + 1013904223u;
            white += static_cast<std::int32_t>(rng >> 24) - 128;
        }
        y = y * poleTenths / 10 + white * scale;
        s.push_back(static_cast<std::int16_t>(y));
    }
    return s;
}

struct Level {
    double rms, tilt;   // tilt: r1 / r0
};

Level Measure(const std::vector<double>& x) {
    double r0 = 1, r1 = 0;
    for (std::size_t i = 0; i < x.size(); i++) {
        r0 += x[i] * x[i];
        if (i + 1 < x.size()) r1 += x[i] * x[i + 1];
    }
    return {std::sqrt(r0 / x.size()), r1 / r0};
}

}  // namespace comfort_noise_test

using namespace comfort_noise_test;

// Over the frames the coder sends as SID or not at all, its synthesis (what
// a decoder rebuilds from the SID frames' energy index and noise LSFs)
// keeps the input's level within 2.5 dB (the energy index moves in steps
// of 2 dB; measured here: 0.8 to 1.9 dB above) and its spectral tilt within
// 0.1.
TEST(G729ComfortNoise, SidFramesReproduceTheLevelAndShapeOfTheNoise) {
    struct Case {
        const char* what;
        int pole, scale;
    };
    const Case cases[] = {{"white noise", 0, 6}, {"low-pass noise", 9, 2}, {"quiet low-pass noise", 9, 1}};
    for (const Case& k : cases) {
        auto pcm = Noise(400, k.pole, k.scale);
        G729Codec c;
        c.InitForEncoding();
        std::vector<double> in, out;
        Word16 parm[kParmSize];
        int quiet = 0;
        for (int f = 0; f < 400; f++) {
            c.EncodeSamples(&pcm[f * kFrame], parm);
            if (f < 50 || parm[0] > kSid) continue;
            quiet++;
            // The synthesis lags the input by 40 samples and is at half scale.
            for (int i = 0; i < kFrame; i++) {
                in.push_back(pcm[f * kFrame + i - 40]);
                out.push_back(2.0 * c.LastSynthesis()[i]);
            }
        }
        ASSERT_GT(quiet, 250) << k.what << ": frames coded as noise";
        Level a = Measure(in), b = Measure(out);
        EXPECT_NEAR(20 * std::log10(b.rms / a.rms), 0, 2.5)
            << k.what << ": input " << a.rms << " RMS, comfort noise " << b.rms;
        EXPECT_NEAR(b.tilt, a.tilt, 0.1) << k.what << ": tilt of the input " << a.tilt << ", of the comfort noise "
                                         << b.tilt;
    }
}

// The excitation is the same in both forms. The decoder form keeps a
// six-entry history of the random lags (newest first), marks the
// excitation stationary (2), keeps the fraction and clears its counter;
// the encoder form leaves that history alone.
TEST(G729ComfortNoise, DecoderFormKeepsTheLagHistory) {
    G729Codec enc, dec;
    enc.InitForEncoding();
    dec.InitForDecoding();
    Word16 excE[kPitMax + kInterpol + 1 + kFrame] = {}, excD[kPitMax + kInterpol + 1 + kFrame] = {};
    // The generator's two low bits count up by one a draw, so from 11111 the
    // second subframe's fraction is always 0; from 11112 it takes -1 and 1
    // in turn, which shows that the drawn fraction is what is kept.
    Word16 seedE = 11112, seedD = 11112;
    Word16 before[6] = {};
    std::set<int> fractions;
    for (int frame = 1; frame <= 12; frame++) {
        // Marks that the frame must write over: a stationarity, a fraction
        // no lag has, and a running counter.
        G729Codec::DecoderState& mark = dec.MarkDecoder();
        mark.pitchStationarity = 7;
        mark.pitchFrac = 9;
        mark.pitchCount = 5;
        enc.ComfortNoiseExcitation(3000, excE + kPitMax + kInterpol + 1, &seedE, true);
        dec.ComfortNoiseExcitation(3000, excD + kPitMax + kInterpol + 1, &seedD, false);
        for (int i = 0; i < kFrame; i++) ASSERT_EQ(excE[kPitMax + kInterpol + 1 + i], excD[kPitMax + kInterpol + 1 + i]);
        ASSERT_EQ(seedE, seedD);

        const G729Codec::DecoderState& d = dec.Decoder();
        for (int i = 0; i < 2; i++) {
            EXPECT_GE(d.pitchHistory[i], 40) << "frame " << frame;
            EXPECT_LE(d.pitchHistory[i], 103) << "frame " << frame;
        }
        for (int i = 2; i < 6; i++) EXPECT_EQ(d.pitchHistory[i], before[i - 2]) << "frame " << frame << ", entry " << i;
        EXPECT_EQ(d.pitchStationarity, 2);
        EXPECT_GE(d.pitchFrac, -1);
        EXPECT_LE(d.pitchFrac, 1);
        fractions.insert(d.pitchFrac);
        EXPECT_EQ(d.pitchCount, 0);
        for (int i = 0; i < 6; i++) before[i] = d.pitchHistory[i];
        for (int i = 0; i < 6; i++) EXPECT_EQ(enc.Decoder().pitchHistory[i], 0);
        EXPECT_EQ(enc.Decoder().pitchStationarity, 0);

        // The frame moves into the past, as the coder's buffer does.
        for (Word16* e : {excE, excD})
            for (int i = 0; i < kPitMax + kInterpol + 1; i++) e[i] = e[i + kFrame];
    }
    // The fraction kept is the random one drawn with the lag, not a fixed value.
    EXPECT_EQ(fractions, (std::set<int>{-1, 1}));
    // A frame without gain is silent and notes the lag just past a
    // subframe, with no fraction, for both subframes.
    G729Codec::DecoderState& mark = dec.MarkDecoder();
    mark.pitchFrac = 1;
    mark.pitchCount = 5;
    dec.ComfortNoiseExcitation(0, excD + kPitMax + kInterpol + 1, &seedD, false);
    const G729Codec::DecoderState& d = dec.Decoder();
    EXPECT_EQ(d.pitchHistory[0], kSubframe + 1);
    EXPECT_EQ(d.pitchHistory[1], kSubframe + 1);
    EXPECT_EQ(d.pitchHistory[2], before[0]);
    EXPECT_EQ(d.pitchFrac, 0);
    EXPECT_EQ(d.pitchCount, 0);
    EXPECT_EQ(d.pitchStationarity, 2);
}
