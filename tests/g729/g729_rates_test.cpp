// The 6.4 and 11.8 kbit/s coders: fields within their widths, the backward
// LPC mode on harmonically rich music, its statistics and their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "g729_codec.h"
#include "g729_test_signal.h"

using namespace orvo::g729;

namespace {

// A steady chord: three tones (220, 277.18 and 329.63 Hz) with four
// harmonics each (amplitudes 1, 0.6, 0.36, 0.22), about 1500 RMS (-27 dBFS),
// over white noise of about 100 RMS (-24 dB below the chord). Twelve partials
// need more than the forward filter's ten poles; the noise keeps the order-30
// analysis well conditioned, as real recordings are.
std::vector<std::int16_t> Chord(int seconds) {
    const double f0[3] = {220.0, 277.18, 329.63};
    std::uint32_t rng = 99;
    std::vector<std::int16_t> s;
    for (int n = 0; n < seconds * 8000; n++) {
        double v = 0;
        int k = 0;
        for (double f : f0) {
            double a = 1.0;
            for (int h = 1; h <= 4; h++, k++, a *= 0.6) v += a * std::sin(2 * 3.14159265358979 * f * h * n / 8000 + k);
        }
        std::int32_t noise = 0;
        for (int i = 0; i < 4; i++) {
            rng = rng * 1664525u + 1013904223u;
            noise += static_cast<std::int32_t>(rng >> 24) - 128;   // 4 x uniform(-128, 127): about 148 RMS... scaled below
        }
        std::int32_t x = static_cast<std::int32_t>(std::lround(1000 * v)) + noise * 100 / 148;
        s.push_back(static_cast<std::int16_t>(x > 32767 ? 32767 : x < -32768 ? -32768 : x));
    }
    return s;
}

struct Coded {
    std::vector<std::vector<Word16>> parms;
    std::vector<Word16> globStat;
    int overflowFrames = 0;
};

// Each call codes with a coder of its own, so no case depends on another.
Coded Code(const std::vector<std::int16_t>& pcm, Word16 rate, bool vad) {
    G729Codec c;
    c.InitForEncoding();
    c.SetRate(rate);
    c.SetVadEnabled(vad);
    Coded out;
    for (std::size_t p = 0; p + kFrame <= pcm.size(); p += kFrame) {
        std::vector<Word16> parm(kParmSize);
        EXPECT_TRUE(c.EncodeSamples(&pcm[p], parm.data()));
        out.parms.push_back(parm);
        out.globStat.push_back(c.GlobStat());
    }
    out.overflowFrames = c.OverflowCount();
    return out;
}

void ExpectFieldsFit(const Coded& c) {
    for (const auto& parm : c.parms) {
        const std::uint8_t* w = G729Codec::FieldWidths(parm[0], parm[0] == kSpeech11k8 ? parm[1] : 0);
        const Word16* p = parm.data() + (parm[0] == kSpeech11k8 ? 2 : 1);
        for (; *w != 0; w++, p++) {
            EXPECT_GE(*p, 0);
            EXPECT_LT(*p, 1 << *w) << "frame type " << parm[0];
        }
    }
}

}  // namespace

TEST(G729Rates, EveryFieldFitsItsWidthAtEachRate) {
    auto speech = test::SyntheticSignal(4);
    auto music = Chord(2);
    for (Word16 rate : {0, 1, 2}) {
        for (bool vad : {true, false}) {
            ExpectFieldsFit(Code(speech, rate, vad));
            ExpectFieldsFit(Code(music, rate, vad));
        }
    }
}

TEST(G729Rates, MusicAt11k8SwitchesToBackwardModeAndStaysStable) {
    Coded c = Code(Chord(8), 2, true);
    int backward = 0, speech = 0;
    for (const auto& parm : c.parms) {
        EXPECT_TRUE(parm[0] == kSpeech11k8 || parm[0] == kSid || parm[0] == kNoTransmission);
        if (parm[0] == kSpeech11k8) {
            speech++;
            backward += parm[1] == 1;
        }
    }
    EXPECT_GT(backward, static_cast<int>(c.parms.size()) / 3) << "backward frames " << backward;
    EXPECT_GT(speech, static_cast<int>(c.parms.size()) * 9 / 10) << "the music detector keeps music voice";
    EXPECT_LE(c.overflowFrames, static_cast<int>(c.parms.size()) / 100);
    // The statistic gates the mode: a frame is coded backward only when the
    // statistic it starts from (the previous frame's, 10000 at the start) is
    // 13000 or more. A chord held for seconds keeps the backward filter
    // winning, and the run of backward frames carries the statistic up to
    // its ceiling.
    Word16 before = 10000, highest = 0;
    for (std::size_t i = 0; i < c.parms.size(); i++) {
        if (c.parms[i][0] == kSpeech11k8 && c.parms[i][1] == 1) {
            EXPECT_GE(before, 13000) << "frame " << i << " coded backward";
        }
        before = c.globStat[i];
        if (before > highest) highest = before;
    }
    EXPECT_EQ(highest, 32000) << "the highest statistic of the chord";
}

TEST(G729Rates, At8kTheModeIsAlwaysForward) {
    G729Codec c;
    c.InitForEncoding();
    auto music = Chord(3);
    Word16 parm[kParmSize];
    for (std::size_t p = 0; p + kFrame <= music.size(); p += kFrame) {
        c.EncodeSamples(&music[p], parm);
        EXPECT_EQ(c.LpcMode(), 0);
        EXPECT_TRUE(parm[0] == kSpeech8k || parm[0] <= kSid);
    }
}

TEST(G729Rates, SynthesisAt11k8IsCloserThanAt8k) {
    auto speech = test::SyntheticSignal(4);
    double err[3];
    for (Word16 rate : {1, 2}) {
        G729Codec c;
        c.InitForEncoding();
        c.SetRate(rate);
        c.SetVadEnabled(false);
        Word16 parm[kParmSize];
        double e = 0;
        for (std::size_t p = 0; p + kFrame <= speech.size(); p += kFrame) {
            c.EncodeSamples(&speech[p], parm);
            if (p < 2 * kFrame) continue;
            for (int i = 0; i < kFrame; i++) {
                // Synthesis lags the input by 40 samples and is at half scale.
                double d = speech[p + i - 40] / 2.0 - c.LastSynthesis()[i];
                e += d * d;
            }
        }
        err[rate] = e;
    }
    EXPECT_LT(err[2], err[1]);
}

TEST(G729Rates, TwentyBackwardFramesRaiseTheStatisticBy2500) {
    G729Codec c;
    c.InitForEncoding();
    c.SetGlobStat(15000);
    for (int i = 1; i <= 19; i++) c.calc_stat(0, 0, 1);
    EXPECT_EQ(c.GlobStat(), 15000);
    c.calc_stat(0, 0, 1);
    EXPECT_EQ(c.GlobStat(), 17500);
    c.calc_stat(0, 0, 1);
    EXPECT_EQ(c.GlobStat(), 18000);
}

TEST(G729Rates, GlobalStationarityStaysWithinItsRange) {
    G729Codec c;
    c.InitForEncoding();
    for (int i = 0; i < 50; i++) c.calc_stat(-20000, 20000, 0);
    EXPECT_EQ(c.GlobStat(), 0);
    for (int i = 0; i < 200; i++) c.calc_stat(20000, -20000, 1);
    EXPECT_EQ(c.GlobStat(), 32000);
}

TEST(G729Rates, AFrameBelow40dBIsCodedForward) {
    G729Codec c;
    c.InitForEncoding();
    c.SetGlobStat(32000);
    Word16 buf[kOrderBwd + kFrame] = {};
    for (int i = 0; i < kOrderBwd + kFrame; i++) buf[i] = static_cast<Word16>((i % 7) - 3);   // about 10 dB
    Word16 aq[2 * kOrderP1] = {4096};
    aq[kOrderP1] = 4096;
    Word16 aBwd[2 * (kOrderBwd + 1)] = {4096, -2000};
    Word16 lsp[kOrder] = {};
    EXPECT_LT(c.ener_dB(buf + kOrderBwd, kFrame), 8192);
    EXPECT_EQ(c.set_lpc_mode(buf + kOrderBwd, aq, aBwd, lsp, lsp), 0);
    EXPECT_LE(c.GlobStat(), 13000);
}

TEST(G729Rates, EnergyIn205thsOfADecibel) {
    G729Codec c;
    std::vector<Word16> x(80, 0);
    x[0] = 100;   // energy 10^4: 40 dB
    EXPECT_NEAR(c.ener_dB(x.data(), 80), 8192, 3);
    x[0] = 1000;  // 60 dB
    EXPECT_NEAR(c.ener_dB(x.data(), 80), 12288, 3);
    x[0] = 0;
    EXPECT_EQ(c.ener_dB(x.data(), 80), 0);
}
