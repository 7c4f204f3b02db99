// The encoder as its callers see it: the buffer loop, frame types with and
// without VAD, silence descriptors, the output capacity, a partial frame kept
// between calls, independence of objects, and the pinned bytes of a fixed
// input that every build must reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include "g729_codec.h"
#include "g729_test_signal.h"
#include "test_support.h"

using namespace orvo::g729;

namespace {

std::vector<std::uint8_t> EncodeAll(G729Codec& c, const std::vector<std::uint8_t>& in, int chunk = 1280) {
    std::vector<std::uint8_t> out;
    std::uint8_t buf[16 * 200];
    for (std::size_t pos = 0; pos < in.size(); pos += chunk) {
        int n = static_cast<int>(std::min<std::size_t>(chunk, in.size() - pos));
        int w = c.Encode(in.data() + pos, n, buf, sizeof buf);
        out.insert(out.end(), buf, buf + w);
    }
    return out;
}

// Frame types of a packed stream (by header byte).
std::vector<int> Types(const std::vector<std::uint8_t>& s) {
    std::vector<int> t;
    for (std::size_t p = 0; p < s.size();) {
        int h = s[p];
        t.push_back(h == 0 ? 0 : h == 16 ? 1 : h == 64 ? 2 : h == 80 ? 3 : h == 118 ? 4 : -1);
        p += 1 + (h + 7) / 8;
    }
    return t;
}

std::vector<std::uint8_t> Silence(int frames) { return std::vector<std::uint8_t>(frames * 160, 0); }

// Where a stream coded in pieces leaves the one coded whole ("" when nowhere).
std::string StreamDifference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& whole) {
    std::size_t first = 0;
    while (first < got.size() && first < whole.size() && got[first] == whole[first]) first++;
    if (first == got.size() && first == whole.size()) return "";
    return "the stream (" + std::to_string(got.size()) + " bytes) differs from the whole one (" +
           std::to_string(whole.size()) + " bytes) from byte " + std::to_string(first);
}

}  // namespace

TEST(G729Encoder, EmptyInputWritesNothing) {
    G729Codec c;
    c.InitForEncoding();
    std::uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.Encode(out, 0, out, 4), 0);
    EXPECT_EQ(out[0], 9);
}

TEST(G729Encoder, ACaptureBlockGivesEightFramesOfAllowedTypes) {
    auto pcm = test::ToBytes(test::SyntheticSignal(2));
    G729Codec c;
    c.InitForEncoding();
    std::uint8_t out[200];
    for (std::size_t pos = 0; pos + 1280 <= pcm.size(); pos += 1280) {
        int n = c.Encode(pcm.data() + pos, 1280, out, sizeof out);
        ASSERT_GE(n, 8);
        ASSERT_LE(n, 88);
        std::vector<int> t = Types(std::vector<std::uint8_t>(out, out + n));
        ASSERT_EQ(t.size(), 8u);
        for (int k : t) EXPECT_TRUE(k == 0 || k == 1 || k == 3) << k;
    }
}

TEST(G729Encoder, DigitalSilenceSendsOneSidThenMostlyNothing) {
    G729Codec c;
    c.InitForEncoding();
    std::vector<int> t = Types(EncodeAll(c, Silence(100)));
    ASSERT_EQ(t.size(), 100u);
    EXPECT_EQ(t[0], 1);
    int sid = 0, last = -100;
    for (int i = 0; i < 100; i++) {
        EXPECT_NE(t[i], 3) << i;
        if (t[i] == 1) {
            if (i > 0) {
                EXPECT_GE(i - last, 3) << "SID frames too close at " << i;
            }
            last = i;
            sid++;
        }
    }
    EXPECT_LE(sid, 10);
}

TEST(G729Encoder, NoiseSendsSidFramesAtLeastThreeFramesApart) {
    std::vector<std::int16_t> s;
    std::uint32_t r = 7;
    for (int i = 0; i < 8000 * 4; i++) {
        r = r * 1664525u + 1013904223u;
        int amp = (i / 4000) % 2 ? 600 : 150;   // the level changes every half second
        s.push_back(static_cast<std::int16_t>((static_cast<std::int32_t>(r >> 16) - 32768) * amp / 32768));
    }
    G729Codec c;
    c.InitForEncoding();
    std::vector<int> t = Types(EncodeAll(c, test::ToBytes(s)));
    int last = -100;
    for (std::size_t i = 0; i < t.size(); i++)
        if (t[i] == 1) {
            if (last >= 0 && t[i - 1] != 3) {
                EXPECT_GE(static_cast<int>(i) - last, 3) << i;
            }
            last = static_cast<int>(i);
        }
}

// Steady hiss (white noise through a first difference, all treble) is
// noise once the detector has learnt it. Its spectral tilt is what the
// detector's smoothing looks at: with the first reflection coefficient in
// place of the second, some of these frames came out as speech.
TEST(G729Encoder, SteadyHissIsNoiseOnceLearnt) {
    std::vector<std::int16_t> s;
    std::uint32_t r = 99;
    std::int32_t previous = 0;
    for (int i = 0; i < 8000 * 10; i++) {
        r = r * 1664525u + 1013904223u;
        const std::int32_t white = (static_cast<std::int32_t>(r >> 16) - 32768) * 300 / 32768;
        s.push_back(static_cast<std::int16_t>(white - previous));
        previous = white;
    }
    G729Codec c;
    c.InitForEncoding();
    std::vector<int> t = Types(EncodeAll(c, test::ToBytes(s)));
    ASSERT_EQ(t.size(), 1000u);
    std::string speech;
    for (std::size_t i = 150; i < t.size(); i++)
        if (t[i] == 3) speech += " " + std::to_string(i);
    EXPECT_TRUE(speech.empty()) << "speech frames:" << speech;
}

TEST(G729Encoder, WithVadOffEveryFrameIsSpeech) {
    G729Codec c;
    c.InitForEncoding();
    c.SetVadEnabled(false);
    std::vector<int> t = Types(EncodeAll(c, Silence(50)));
    ASSERT_EQ(t.size(), 50u);
    for (int k : t) EXPECT_EQ(k, 3);
}

TEST(G729Encoder, VoiceAfterNoiseIsSpeechAgain) {
    auto sig = test::SyntheticSignal(4);   // silence, voice, noise, voice ...
    G729Codec c;
    c.InitForEncoding();
    std::vector<int> t = Types(EncodeAll(c, test::ToBytes(sig)));
    int speechInVoiced = 0;
    for (int k = 60; k < 100; k++) speechInVoiced += t[k] == 3;   // second half-second: voiced
    EXPECT_GT(speechInVoiced, 30);
    int quietInSilence = 0;
    for (int k = 200; k < 250; k++) quietInSilence += t[k] != 3;  // third 2 s block starts with silence
    EXPECT_GT(quietInSilence, 35);
}

TEST(G729Encoder, APartialFrameIsKeptForTheNextCall) {
    auto pcm = test::ToBytes(test::SyntheticSignal(2));
    G729Codec whole, split;
    whole.InitForEncoding();
    split.InitForEncoding();
    std::vector<std::uint8_t> a = EncodeAll(whole, pcm, 1280);
    std::vector<std::uint8_t> b = EncodeAll(split, pcm, 333);   // odd sizes, even cut inside a sample
    EXPECT_EQ(a, b);
    std::uint8_t out[16];
    G729Codec c;
    c.InitForEncoding();
    EXPECT_EQ(c.Encode(pcm.data(), 159, out, sizeof out), 0);
    EXPECT_EQ(c.PendingBytes(), 159);
    EXPECT_GT(c.Encode(pcm.data() + 159, 1, out, sizeof out), 0);
    EXPECT_EQ(c.PendingBytes(), 0);
}

// A caller that sizes its output by 11 bytes for each frame a call completes
// fills it exactly with voiced frames: the tail behind them is still kept,
// so no sample is lost or shifted by a byte.
TEST(G729Encoder, ATailIsKeptWhenTheFramesFillTheOutput) {
    auto pcm = test::ToBytes(test::SyntheticSignal(2));
    G729Codec whole, split;
    whole.InitForEncoding();
    split.InitForEncoding();
    std::vector<std::uint8_t> expected = EncodeAll(whole, pcm, static_cast<int>(pcm.size()));
    std::vector<std::uint8_t> got;
    const int chunks[] = {1361, 1199, 1280, 801};  // odd tails: a sample cut in two
    int filled = 0;  // calls whose frames filled the output
    std::uint8_t buf[16 * 20];
    for (std::size_t pos = 0, k = 0; pos < pcm.size(); k++) {
        int n = static_cast<int>(std::min<std::size_t>(chunks[k % 4], pcm.size() - pos));
        int capacity = (split.PendingBytes() + n) / kFrameBytes * 11;
        int w = split.Encode(pcm.data() + pos, n, buf, capacity);
        if (w == capacity && w > 0) filled++;
        got.insert(got.end(), buf, buf + w);
        pos += static_cast<std::size_t>(n);
    }
    EXPECT_GT(filled, 5) << "no call of voiced frames only: the case is not covered";
    EXPECT_EQ(StreamDifference(got, expected), "");
}

TEST(G729Encoder, NeverWritesPastTheOutputCapacity) {
    auto pcm = test::ToBytes(test::SyntheticSignal(1));
    for (int cap : {0, 1, 10, 11, 12, 21, 22, 50}) {
        G729Codec c;
        c.InitForEncoding();
        c.SetVadEnabled(false);
        std::vector<std::uint8_t> out(cap + 8, 0xEE);
        int n = c.Encode(pcm.data(), 1280, out.data(), cap);
        EXPECT_LE(n, cap);
        EXPECT_EQ(n, (cap / 11) * 11) << cap;
        for (int i = cap; i < cap + 8; i++) EXPECT_EQ(out[i], 0xEE) << cap;
    }
}

// A caller whose output holds fewer frames than its input makes is told
// how much was taken and offers the rest again: nothing of the frame that
// did not fit, or after it, was taken, so the stream is the one a big enough
// output gives, sample for sample (odd offers cut samples in two).
TEST(G729Encoder, InputWhoseFramesDoNotFitIsLeftToTheCaller) {
    auto pcm = test::ToBytes(test::SyntheticSignal(2));
    G729Codec whole;
    whole.InitForEncoding();
    const std::vector<std::uint8_t> expected = EncodeAll(whole, pcm, static_cast<int>(pcm.size()));
    struct Case {
        int offer;     // bytes offered at most per call
        int capacity;  // output bytes per call
    };
    const Case cases[] = {{1280, 11}, {1280, 21}, {481, 22}, {333, 16}, {1361, 50}};
    for (const Case& k : cases) {
        SCOPED_TRACE("offers of " + std::to_string(k.offer) + " bytes into " + std::to_string(k.capacity));
        G729Codec c;
        c.InitForEncoding();
        std::vector<std::uint8_t> got;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(k.capacity) + 4, 0xEE);
        int shortCalls = 0;  // calls that left input to the caller
        for (std::size_t pos = 0; pos < pcm.size();) {
            const int offered = static_cast<int>(std::min<std::size_t>(k.offer, pcm.size() - pos));
            const int frames = (c.PendingBytes() + offered) / kFrameBytes;
            int taken = -1;
            const int w = c.Encode(pcm.data() + pos, offered, out.data(), k.capacity, &taken);
            ASSERT_TRUE(w >= 0 && w <= k.capacity) << w;
            ASSERT_TRUE(taken > 0 && taken <= offered) << "taken " << taken << " of " << offered;
            if (frames * 11 <= k.capacity) {
                ASSERT_EQ(taken, offered) << "the output held every frame";
            }
            if (taken < offered) shortCalls++;
            got.insert(got.end(), out.begin(), out.begin() + w);
            pos += static_cast<std::size_t>(taken);
        }
        EXPECT_GT(shortCalls, 0) << "no call left input: the case is not covered";
        EXPECT_EQ(StreamDifference(got, expected), "");
    }
    // An output too small for one frame takes nothing of a whole frame.
    G729Codec c;
    c.InitForEncoding();
    std::uint8_t out[16];
    int taken = -1;
    EXPECT_EQ(c.Encode(pcm.data(), 161, out, 10, &taken), 0);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(c.PendingBytes(), 0);
}

TEST(G729Encoder, TwoObjectsCodeAsEachAlone) {
    auto a = test::ToBytes(test::SyntheticSignal(2));
    std::vector<std::uint8_t> b(a.rbegin(), a.rend());
    G729Codec ca, cb, alone;
    ca.InitForEncoding();
    cb.InitForEncoding();
    std::vector<std::uint8_t> oa, ob;
    std::uint8_t buf[100];
    for (std::size_t p = 0; p < a.size(); p += 1280) {
        int n = ca.Encode(a.data() + p, 1280, buf, sizeof buf);
        oa.insert(oa.end(), buf, buf + n);
        n = cb.Encode(b.data() + p, 1280, buf, sizeof buf);
        ob.insert(ob.end(), buf, buf + n);
    }
    alone.InitForEncoding();
    EXPECT_EQ(oa, EncodeAll(alone, a));
    alone.InitForEncoding();
    EXPECT_EQ(ob, EncodeAll(alone, b));
}

TEST(G729Encoder, FrameCounterWrapsTo256) {
    G729Codec c;
    c.InitForEncoding();
    auto z = Silence(1);
    std::uint8_t out[16];
    for (int i = 0; i < 32767; i++) c.Encode(z.data(), 160, out, sizeof out);
    EXPECT_EQ(c.FrameCounter(), 32767);
    c.Encode(z.data(), 160, out, sizeof out);
    EXPECT_EQ(c.FrameCounter(), 256);
}

TEST(G729Encoder, OnlyTheBuiltRateIsAccepted) {
    G729Codec c;
    c.InitForEncoding();
    auto z = Silence(1);
    std::uint8_t out[16];
    for (Word16 r : {-1, 3}) {
        c.SetRate(r);
        EXPECT_EQ(c.Encode(z.data(), 160, out, sizeof out), 0) << r;
    }
    c.SetRate(1);
    EXPECT_EQ(c.Encode(z.data(), 160, out, sizeof out), 3);   // the first silent frame is a SID
    c.SetRate(0);
    c.SetVadEnabled(false);
    EXPECT_EQ(c.Encode(z.data(), 160, out, sizeof out), 9);
    EXPECT_EQ(out[0], 0x40);
}

TEST(G729Encoder, At6k4EveryFieldFitsItsWidthAndVoiceIsType2) {
    auto pcm = test::ToBytes(test::SyntheticSignal(4));
    G729Codec c;
    c.InitForEncoding();
    c.SetRate(0);
    std::vector<int> t = Types(EncodeAll(c, pcm));
    int speech = 0;
    for (int k : t) {
        EXPECT_TRUE(k == 0 || k == 1 || k == 2) << k;
        speech += k == 2;
    }
    EXPECT_GT(speech, 50);
}

// Every start value of the decoder state, written over marks: an object set
// up for decoding after any earlier use starts as a fresh decoder.
TEST(G729Encoder, InitForDecodingSetsTheDecoderState) {
    G729Codec c;
    std::memset(&c.MarkDecoder(), 0x5A, sizeof(G729Codec::DecoderState));
    c.InitForDecoding();
    const G729Codec::DecoderState& d = c.Decoder();
    auto all = [](const Word16* v, std::size_t n, Word16 value) {
        for (std::size_t i = 0; i < n; i++)
            if (v[i] != value) return ::testing::AssertionFailure() << "entry " << i << " is " << v[i];
        return ::testing::AssertionSuccess();
    };
    const Word16 lspOld[10] = {30000, 26000, 21000, 15000, 8000, 0, -8000, -15000, -21000, -26000};
    const Word16 freqReset[10] = {2339, 4679, 7018, 9358, 11698, 14037, 16377, 18717, 21056, 23396};
    for (int i = 0; i < 10; i++) EXPECT_EQ(d.lspOld[i], lspOld[i]) << i;
    EXPECT_TRUE(all(d.pastQuaEn, 4, -14336));
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 10; i++) EXPECT_EQ(d.freqPrev[k][i], freqReset[i]) << k << "," << i;
    EXPECT_TRUE(all(d.synthBuf, 145, 0));
    EXPECT_TRUE(all(d.oldExc, 154, 0));
    EXPECT_TRUE(all(d.memSyn, 30, 0));
    EXPECT_EQ(d.sharp, 3277);
    EXPECT_EQ(d.oldT0, 60);
    for (const Word16* filter : {d.bwdFilter, d.prevFilter}) {
        EXPECT_EQ(filter[0], 4096);
        EXPECT_TRUE(all(filter + 1, 30, 0));
    }
    EXPECT_EQ(d.cInt, 4506);
    EXPECT_EQ(d.gainMute, 32767);
    EXPECT_EQ(d.seedFer, 21845);
    EXPECT_EQ(d.seedNoise, 11111);
    EXPECT_TRUE(all(d.resPost, 152, 0));
    EXPECT_TRUE(all(d.memSynPost, 30, 0));
    EXPECT_TRUE(all(d.memStp, 30, 0));
    EXPECT_EQ(d.gainPrec, 16384);
    const Word16 highPass[6] = {d.postHpY2Hi, d.postHpY2Lo, d.postHpY1Hi, d.postHpY1Lo, d.postHpX0, d.postHpX1};
    EXPECT_TRUE(all(highPass, 6, 0));
    for (int i = 0; i < 10; i++) EXPECT_EQ(d.lspSid[i], lspSid_reset[i]) << i;
    EXPECT_EQ(d.sidGain, 2) << "the first SID gain";
    // The noise predictor: the speech predictor's first set, then 0.6 of the
    // first and 0.4 of the second (Q15).
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(d.noiseFg[0][k][i], fg[k][i]) << k << "," << i;
            const std::int32_t blend = (2 * 19660 * fg[k][i] + 2 * 13107 * fg[4 + k][i]) >> 16;
            EXPECT_EQ(d.noiseFg[1][k][i], blend) << k << "," << i;
        }
    EXPECT_TRUE(all(d.pitchHistory, 6, 0));
    const Word16 extra[4] = {60, 22938, 21300, 8192};
    for (int i = 0; i < 4; i++) EXPECT_EQ(d.extra[i], extra[i]) << i;
    EXPECT_EQ(c.FrameCounter(), 0);
}

// The same input gives the same bytes in the native, Windows and 32-bit
// builds: the expected streams are kept in the test data.
TEST(G729Encoder, SyntheticSignalGivesThePinnedBytes) {
    for (const test::PinnedStream& p : test::kPinnedStreams) {
        auto pcm = test::ToBytes(p.Signal());
        G729Codec c;
        c.InitForEncoding();
        c.SetRate(p.rate);
        c.SetVadEnabled(p.vad);
        std::vector<std::uint8_t> got = EncodeAll(c, pcm);
        orvo::test::WriteFile(p.file, got.data(), got.size());
        std::vector<std::uint8_t> want;
        ASSERT_TRUE(orvo::test::ReadFile(orvo::test::DataPath(std::string("g729/") + p.file), want)) << p.file;
        EXPECT_EQ(got, want) << p.file;
    }
}
