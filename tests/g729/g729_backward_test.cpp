// The 11.8 kbit/s side of the coder: a coder set up again codes as a new
// one, the filters of a frame after a backward frame, the dominance count,
// the interpolation of backward filters, the return to forward mode, the
// pulse signs, and the music detector's statistics and decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "g729_codec.h"
#include "g729_test_signal.h"

using namespace orvo::g729;

// Named, not anonymous: the test files are compiled as one unit.
namespace backward_test {

// A steady chord (220, 277.18 and 329.63 Hz with four harmonics each, about
// 1500 RMS) over noise of about 100 RMS, which keeps the order-30 analysis
// well conditioned: the backward filter wins on it at 11.8 kbit/s.
std::vector<std::int16_t> ChordFrames(int frames) {
    const double f0[3] = {220.0, 277.18, 329.63};
    std::uint32_t rng = 99;
    std::vector<std::int16_t> s;
    for (int n = 0; n < frames * kFrame; n++) {
        double v = 0;
        int k = 0;
        for (double f : f0) {
            double a = 1.0;
            for (int h = 1; h <= 4; h++, k++, a *= 0.6) v += a * std::sin(2 * 3.14159265358979 * f * h * n / 8000 + k);
        }
        std::int32_t noise = 0;
        for (int i = 0; i < 4; i++) {
            rng = rng * 1664525u + 1013904223u;
            noise += static_cast<std::int32_t>(rng >> 24) - 128;
        }
        s.push_back(static_cast<std::int16_t>(std::lround(1000 * v) + noise * 100 / 148));
    }
    return s;
}

// A held note (262 Hz, five harmonics, 1 % vibrato at 5 Hz, about 600 RMS)
// over noise of about 60 RMS: the voice activity detector learns it as
// background.
std::vector<std::int16_t> HeldNote(int frames) {
    std::uint32_t rng = 3;
    double phase = 0;
    std::vector<std::int16_t> s;
    for (int n = 0; n < frames * kFrame; n++) {
        phase += 2 * 3.14159265358979 * 262 * (1 + 0.01 * std::sin(2 * 3.14159265358979 * 5 * n / 8000)) / 8000;
        double v = 0, a = 800;
        for (int h = 1; h <= 5; h++, a /= 2) v += a * std::sin(h * phase);
        std::int32_t noise = 0;
        for (int i = 0; i < 4; i++) {
            rng = rng * 1664525u + 1013904223u;
            noise += static_cast<std::int32_t>(rng >> 24) - 128;
        }
        s.push_back(static_cast<std::int16_t>(std::lround(v) + noise * 60 / 148));
    }
    return s;
}

// Low-pass noise (one pole at 0.9) of about 700 RMS: a background whose
// spectrum leans far from flat.
std::vector<std::int16_t> LowPassNoise(int frames) {
    std::uint32_t rng = 5;
    std::int32_t y = 0;
    std::vector<std::int16_t> s;
    for (int n = 0; n < frames * kFrame; n++) {
        std::int32_t white = 0;
        for (int i = 0; i < 4; i++) {
            rng = rng * 1664525u + 1013904223u;
            white += static_cast<std::int32_t>(rng >> 24) - 128;
        }
        y = y * 9 / 10 + white * 2;
        s.push_back(static_cast<std::int16_t>(y));
    }
    return s;
}

std::vector<std::vector<Word16>> CodeFrames(G729Codec& c, const std::vector<std::int16_t>& pcm) {
    std::vector<std::vector<Word16>> out;
    for (std::size_t p = 0; p + kFrame <= pcm.size(); p += kFrame) {
        std::vector<Word16> parm(kParmSize);
        c.EncodeSamples(&pcm[p], parm.data());
        out.push_back(parm);
    }
    return out;
}

}  // namespace backward_test

using namespace backward_test;

// The backward-dominance counts and the music detector's memory belong to
// one stream: a coder set up again must code the next stream as a new coder
// does, at every rate.
TEST(G729Backward, ACoderSetUpAgainCodesAsANewOne) {
    std::vector<std::int16_t> first = ChordFrames(300);
    auto note = HeldNote(100);
    first.insert(first.end(), note.begin(), note.end());
    std::vector<std::int16_t> second = LowPassNoise(100);
    auto chord = ChordFrames(200);
    auto speech = test::SyntheticSignal(2);
    second.insert(second.end(), chord.begin(), chord.end());
    second.insert(second.end(), speech.begin(), speech.end());
    for (Word16 rate : {0, 1, 2}) {
        G729Codec reused;
        reused.InitForEncoding();
        reused.SetRate(rate);
        CodeFrames(reused, first);
        reused.InitForEncoding();
        G729Codec fresh;
        fresh.InitForEncoding();
        fresh.SetRate(rate);
        const G729Codec::MusicMemory& m = reused.Music();
        const G729Codec::MusicMemory& n = fresh.Music();
        for (int i = 0; i < kOrder; i++) EXPECT_EQ(m.meanRc[i], n.meanRc[i]) << "rate " << rate;
        EXPECT_EQ(m.meanPgain, n.meanPgain) << "rate " << rate;
        EXPECT_EQ(m.count, n.count) << "rate " << rate;
        EXPECT_EQ(m.meanCount, n.meanCount) << "rate " << rate;
        auto a = CodeFrames(reused, second);
        auto b = CodeFrames(fresh, second);
        ASSERT_EQ(a.size(), b.size());
        std::size_t firstDifference = a.size();
        for (std::size_t i = 0; i < a.size() && firstDifference == a.size(); i++)
            if (a[i] != b[i]) firstDifference = i;
        EXPECT_EQ(firstDifference, a.size()) << "rate " << rate << ": the frames differ from frame " << firstDifference;
    }
}

// After a backward frame a decoder has no quantised LSPs to interpolate
// from: both subframes' quantised filters come from the new LSPs, and so do
// the unquantised ones. After a forward frame the first subframe lies
// between the old and the new LSPs.
TEST(G729Backward, AfterABackwardFrameBothSubframesTakeTheNewLsps) {
    G729Codec base;
    base.InitForEncoding();
    base.SetRate(2);
    base.SetVadEnabled(false);
    auto chord = ChordFrames(40);
    auto speech = test::SyntheticSignal(1);
    CodeFrames(base, chord);
    std::vector<std::int16_t> voiced(speech.begin() + 4000, speech.begin() + 4000 + 3 * kFrame);
    CodeFrames(base, voiced);   // the LSPs move: old and new differ
    for (Word16 previous : {0, 1}) {
        G729Codec c = base;
        c.SetLpcMode(previous);
        G729Codec::FrameWork w;
        w.rate = 2;
        c.AnalyseFrame(w, 200, 0);
        Word16 az[kOrderP1], lsf[kOrder], parm[kParmSize] = {};
        c.Lsp_Az(w.lspNew, az);
        c.Lsp_lsf(w.lspNew, lsf, kOrder);
        bool firstIsNew = true, lsfIsNew = true;
        for (int i = 0; i <= kOrder; i++) firstIsNew = firstIsNew && w.aT[i] == az[i];
        for (int i = 0; i < kOrder; i++) lsfIsNew = lsfIsNew && w.lsfInt[i] == lsf[i];
        EXPECT_EQ(firstIsNew, previous == 1) << "unquantised filter of the first subframe, previous mode " << previous;
        EXPECT_EQ(lsfIsNew, previous == 1) << "LSFs of the first subframe, previous mode " << previous;
        if (previous == 1) {
            for (int i = 0; i <= kOrder; i++) EXPECT_EQ(w.aT[kOrderP1 + i], az[i]) << "second subframe, " << i;
        }

        c.ChooseFilters(w, parm);
        c.Lsp_Az(w.lspNewQ, az);
        bool qFirstIsNew = true;
        for (int i = 0; i <= kOrder; i++) qFirstIsNew = qFirstIsNew && w.aqT[i] == az[i];
        for (int i = 0; i <= kOrder; i++) EXPECT_EQ(w.aqT[kOrderP1 + i], az[i]) << "quantised, second subframe " << i;
        EXPECT_EQ(qFirstIsNew, previous == 1) << "quantised filter of the first subframe, previous mode " << previous;
    }
}

// Each frame counts as backward or forward; at 100 frames both counts are
// halved, so recent frames weigh more. The flag needs at least 10 frames
// and more than four backward frames for each forward one.
TEST(G729Backward, DominanceCountsHalveAtOneHundred) {
    struct Step {
        int frames;
        Word16 mode;
        Word16 flagAfter;
    };
    const Step steps[] = {
        {9, 1, 0},    // 9 frames: too few
        {1, 1, 1},    // 10 backward
        {2, 0, 1},    // 10 : 2
        {1, 0, 0},    // 10 : 3, 12 > 10
        {77, 1, 1},   // 87 : 3
        {10, 0, 1},   // 87 : 13 = 100: halved to 43 : 6
        {4, 0, 1},    // 43 : 10, 40 < 43
        {1, 0, 0},    // 43 : 11 (without the halving 87 : 18 would stay dominant)
    };
    G729Codec c;
    c.InitForEncoding();
    int done = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; i++) c.tst_bwd_dominant(s.mode);
        done += s.frames;
        EXPECT_EQ(c.BwdDominant(), s.flagAfter) << "after " << done << " frames";
    }
}

// Moving to a new backward filter: the weight of the previous filter starts
// at 1 (4506 - 410 in Q12) and falls by 410 per frame to 0; the first
// subframe lies halfway between the second and the previous filter.
TEST(G729Backward, BackwardFiltersAreInterpolatedFromThePreviousFilter) {
    G729Codec c;
    c.InitForEncoding();   // previous filter 1, 0, 0, ...
    const Word16 bwd[4] = {4096, 2000, -1000, 300};
    struct Expect {
        int call;
        Word16 cInt;
        Word16 second1, second2, first1, first2;
    };
    // 410 / 4096 = 0.1001 of the new filter at the second call.
    const Expect table[] = {
        {1, 4096, 0, 0, 0, 0},
        {2, 3686, 200, -100, 100, -50},
        {12, 0, 2000, -1000, 1000, -500},
    };
    int calls = 0;
    for (const Expect& e : table) {
        Word16 a[2 * (kOrderBwd + 1)] = {};
        while (calls < e.call) {
            for (int i = 0; i < 2 * (kOrderBwd + 1); i++) a[i] = 0;
            for (int i = 0; i < 4; i++) a[i] = bwd[i];
            c.int_bwd(a);
            calls++;
        }
        const Word16* first = a;
        const Word16* second = a + kOrderBwd + 1;
        EXPECT_EQ(c.CInt(), e.cInt) << "call " << e.call;
        EXPECT_EQ(second[0], 4096) << "call " << e.call;
        EXPECT_EQ(second[1], e.second1) << "call " << e.call;
        EXPECT_EQ(second[2], e.second2) << "call " << e.call;
        EXPECT_EQ(first[1], e.first1) << "call " << e.call;
        EXPECT_EQ(first[2], e.first2) << "call " << e.call;
    }
}

// Leaving backward coding (another rate, or a noise frame): forward mode,
// no dominance, interpolation factor back to its start, and the global
// stationarity falls by 2621 towards 10000 but never below it.
TEST(G729Backward, ReturnToForwardModeLowersTheStationarityTowards10000) {
    const Word16 table[][2] = {{32000, 29379}, {20000, 17379}, {12000, 10000}, {10000, 10000}, {4000, 4000}};
    for (const auto& t : table) {
        G729Codec c;
        c.InitForEncoding();
        for (int i = 0; i < 12; i++) c.tst_bwd_dominant(1);
        Word16 a[2 * (kOrderBwd + 1)] = {4096};
        c.int_bwd(a);
        c.SetLpcMode(1);
        c.SetGlobStat(t[0]);
        ASSERT_EQ(c.BwdDominant(), 1);
        c.update_bwd();
        EXPECT_EQ(c.GlobStat(), t[1]) << t[0];
        EXPECT_EQ(c.LpcMode(), 0);
        EXPECT_EQ(c.BwdDominant(), 0);
        EXPECT_EQ(c.CInt(), 4506);
    }
}

// The sign of a pulse position comes from the target correlation and the
// long-term prediction residual, each measured against its own energy:
// where they disagree the one that stands out more decides, and the
// strongest position of each track is where the search starts.
TEST(G729Backward, PulseSignsComeFromTheTargetAndTheResidual) {
    struct Case {
        const char* what;
        Word16 dnAt5, cnElsewhere, cnAt5;
        Word16 sign5;
        int posMax0;
    };
    const Case cases[] = {
        {"the residual stands out", -100, 0, 1000, 1, 5},
        {"the target stands out", -3000, 1000, 10, -1, 5},
        {"both agree, weakly", 100, 1000, 10, 1, 0},
    };
    for (const Case& k : cases) {
        G729Codec c;
        Word16 dn[kSubframe], cn[kSubframe], sign[kSubframe];
        int posMax[5];
        for (int i = 0; i < kSubframe; i++) {
            dn[i] = 100;
            cn[i] = k.cnElsewhere;
        }
        dn[0] = 400;   // track 0's strongest target correlation
        dn[5] = k.dnAt5;
        cn[5] = k.cnAt5;
        c.set_sign(dn, cn, sign, posMax);
        EXPECT_EQ(sign[5], k.sign5) << k.what;
        EXPECT_EQ(sign[0], 1) << k.what;
        EXPECT_EQ(posMax[0], k.posMax0) << k.what;
        for (int t = 1; t < 5; t++) EXPECT_EQ(posMax[t] % 5, t) << k.what;
    }
}

// The detector's statistics: mean reflection coefficients learn from noise
// frames only (0.9 old + 0.1 new), the mean pitch gain follows the gain
// buffer (0.8 old + 0.2 new), a voice frame after a backward frame adds 256
// to the count, and every 64th frame folds the count into its running mean
// (frame 64 copies it, later ones take 0.9 old + 0.1 new).
TEST(G729Backward, MusicStatistics) {
    G729Codec c;
    c.InitForEncoding();
    EXPECT_EQ(c.Music().meanPgain, 8192);
    Word16 rc[kOrderBwd] = {};
    for (int i = 0; i < kOrder; i++) rc[i] = 10000;
    for (int i = 0; i < 5; i++) c.UpdateGainBuffer(16384);

    Word16 vad = 1;
    c.musdetect(1, rc, 1, &vad, 9000);
    EXPECT_NEAR(c.Music().meanPgain, 0.8 * 8192 + 0.2 * 16384, 2);
    for (int i = 0; i < kOrder; i++) EXPECT_EQ(c.Music().meanRc[i], 0) << "a voice frame teaches nothing";
    vad = 0;
    c.musdetect(1, rc, 2, &vad, 9000);
    for (int i = 0; i < kOrder; i++) EXPECT_NEAR(c.Music().meanRc[i], 1000, 1) << i;

    struct Frame {
        Word16 frame, previousMode, vad;
        Word16 count, meanCount;
    };
    const Frame frames[] = {
        {3, 1, 1, 256, 0},     // voice after a backward frame
        {4, 0, 1, 256, 0},     // voice after a forward frame
        {5, 1, 0, 256, 0},     // noise after a backward frame
        {6, 1, 1, 512, 0},
        {64, 0, 1, 0, 512},    // frame 64 copies the count
        {65, 1, 1, 256, 512},
        {66, 1, 1, 512, 512},
        {67, 1, 1, 768, 512},
        {68, 1, 1, 1024, 512},
        {128, 0, 1, 0, 563},   // 0.9 x 512 + 0.1 x 1024
    };
    for (const Frame& f : frames) {
        c.SetLpcMode(f.previousMode);
        vad = f.vad;
        c.musdetect(1, rc, f.frame, &vad, 9000);
        EXPECT_EQ(c.Music().count, f.count) << "frame " << f.frame;
        EXPECT_NEAR(c.Music().meanCount, f.meanCount, 1) << "frame " << f.frame;
    }
}

// The decision, on a noise frame after eight frames of preparation: music
// (the frame becomes voice) at 11.8 kbit/s when the frame differs from the
// background, is loud enough and periodic, and the backward filter has been
// winning or the pitch holds still; never at the other rates.
TEST(G729Backward, MusicTurnsANoiseFrameIntoVoiceAt11k8) {
    struct Case {
        const char* what;
        Word16 rate;
        bool backward;    // the eight frames followed backward frames
        Word16 pgain;     // pitch gain of the buffer, Q14
        bool steadyLag;
        Word16 rc0;       // first reflection coefficient (the background has 0)
        Word16 energy;
        Word16 vad;
    };
    const Case cases[] = {
        {"backward, periodic", 2, true, 13000, false, -29000, 9000, 1},
        {"the same at 8 kbit/s", 1, true, 13000, false, -29000, 9000, 0},
        {"the same at 6.4 kbit/s", 0, true, 13000, false, -29000, 9000, 0},
        {"backward, not periodic", 2, true, 3000, false, -29000, 9000, 0},
        {"steady pitch, strongly periodic", 2, false, 15000, true, -29000, 9000, 1},
        {"steady pitch, weakly periodic", 2, false, 9000, true, -29000, 9000, 0},
        {"moving pitch, strongly periodic", 2, false, 15000, false, -29000, 9000, 0},
        {"like the background", 2, true, 15000, true, 0, 9000, 0},
        {"too quiet", 2, true, 15000, true, -29000, 2000, 0},
    };
    for (const Case& k : cases) {
        G729Codec c;
        c.InitForEncoding();
        Word16 rc[kOrderBwd] = {};
        rc[0] = k.rc0;
        const Word16 moving[8] = {20, 60, 100, 140, 30, 90, 50, 120};
        for (int f = 1; f <= 8; f++) {
            c.UpdateGainBuffer(k.pgain);
            c.UpdateLagBuffer(k.steadyLag ? 70 : moving[f - 1]);
            c.SetLpcMode(k.backward ? 1 : 0);
            Word16 vad = 1;
            c.musdetect(k.rate, rc, static_cast<Word16>(f), &vad, k.energy);
        }
        Word16 vad = 0;
        c.musdetect(k.rate, rc, 9, &vad, k.energy);
        EXPECT_EQ(vad, k.vad) << k.what;
    }
}

// A held note fades into comfort noise at 8 kbit/s, where the detector
// only keeps its statistics; at 11.8 kbit/s it stays coded as sound.
TEST(G729Backward, AHeldNoteStaysVoiceAt11k8) {
    auto note = HeldNote(400);
    int speech[3] = {};
    for (Word16 rate : {1, 2}) {
        G729Codec c;
        c.InitForEncoding();
        c.SetRate(rate);
        for (const auto& parm : CodeFrames(c, note)) speech[rate] += parm[0] == rate + 2;
    }
    EXPECT_LT(speech[1], 200) << "speech frames at 8 kbit/s of 400";
    EXPECT_GT(speech[2], 360) << "speech frames at 11.8 kbit/s of 400";
}

// The past synthesis that the backward analysis reads moves on with the
// voice frames of 11.8 kbit/s only: a noise frame writes its comfort noise
// in place of the frame before it, and the 65 remembered samples stay.
TEST(G729Backward, OnlyVoiceFramesMoveTheRememberedSynthesisOn) {
    constexpr int kLength = G729Codec::kBackwardSynthesisLength;
    constexpr int kKept = kLength - kFrame;
    // Speech, a pause of low noise the detector learns, speech again.
    std::vector<std::int16_t> pcm = test::SyntheticSignal(1);
    auto pause = LowPassNoise(60);
    for (auto& v : pause) v = static_cast<std::int16_t>(v / 20);
    pcm.insert(pcm.end(), pause.begin(), pause.end());
    auto again = test::SyntheticSignal(1);
    pcm.insert(pcm.end(), again.begin(), again.end());
    G729Codec c;
    c.InitForEncoding();
    c.SetRate(2);
    int voice = 0, noise = 0, voiceAfterNoise = 0;
    bool lastWasNoise = false;
    for (std::size_t p = 0; p + kFrame <= pcm.size(); p += kFrame) {
        const std::vector<Word16> before(c.BackwardSynthesis(), c.BackwardSynthesis() + kLength);
        Word16 parm[kParmSize];
        ASSERT_TRUE(c.EncodeSamples(&pcm[p], parm));
        const bool isVoice = parm[0] == 4;
        const int frame = static_cast<int>(p / kFrame);
        const Word16* after = c.BackwardSynthesis();
        // The remembered part: the newest samples before a voice frame's
        // analysis, or what it was before a noise frame.
        const Word16* kept = isVoice ? before.data() + kFrame : before.data();
        ASSERT_TRUE(std::equal(kept, kept + kKept, after)) << "frame " << frame << (isVoice ? " (voice)" : " (noise)");
        ASSERT_TRUE(std::equal(c.LastSynthesis(), c.LastSynthesis() + kFrame, after + kKept)) << "frame " << frame;
        (isVoice ? voice : noise)++;
        if (isVoice && lastWasNoise) voiceAfterNoise++;
        lastWasNoise = !isVoice;
    }
    EXPECT_GT(noise, 10) << "noise frames: the case is not covered";
    EXPECT_GT(voiceAfterNoise, 0) << "no voice after noise: the case is not covered";
    EXPECT_GT(voice, 100);
}
