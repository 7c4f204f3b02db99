// The gain quantisers: the windows of the preselection around the best
// gains, the search within them, the taming limit, a code gain of zero at
// 6.4 kbit/s, and the order of the gain predictor's memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "g729_codec.h"

using namespace orvo::g729;

namespace gain_test {

// A filtered adaptive vector y1 and a filtered codevector y2 that share no
// sample, so the weighted error of a gain pair has its least value exactly
// where the target was built. The codevector is weak (its energy sets the
// predicted code gain), so that code gains come out large enough to
// resolve every pair.
struct Vectors {
    Word16 code[kSubframe] = {}, y1[kSubframe] = {}, y2[kSubframe] = {};
    Vectors() {
        const int pulses[4] = {1, 11, 21, 31};
        for (int p : pulses) {
            code[p] = p == 11 ? -256 : 256;
            y2[p] = static_cast<Word16>(code[p] * 8);
        }
        for (int i = 0; i < kSubframe; i++)
            if (y2[i] == 0) y1[i] = static_cast<Word16>((i * 37 % 23 - 11) * 150);
    }
};

// The quantiser's input for the target xn, as the frame coder forms it.
Word16 Quantise(G729Codec& c, const Vectors& v, const Word16* xn, Word16 rate, Word16 tame, Word16* gainPit,
                Word16* gainCode) {
    Word16 g[4], coeff[5], exp[5];
    c.G_pitch(xn, v.y1, g, kSubframe);
    coeff[0] = g[0];
    exp[0] = G729Codec::Negate(g[1]);
    coeff[1] = G729Codec::Negate(g[2]);
    exp[1] = G729Codec::Negate(c.Add(g[3], 1));
    c.Corr_xy2(xn, v.y1, v.y2, coeff, exp);
    return rate == 0 ? c.Qua_gain_6k(v.code, coeff, exp, kSubframe, gainPit, gainCode, tame)
                     : c.Qua_gain(v.code, coeff, exp, kSubframe, gainPit, gainCode, tame);
}

// The target whose best gains are pitch gain gp (Q14) and code gain gc (in
// the units of the quantiser's code gain).
void Target(const Vectors& v, std::int32_t gp, std::int32_t gc, Word16* xn) {
    for (int i = 0; i < kSubframe; i++) xn[i] = static_cast<Word16>((v.y1[i] * gp) / 16384 + (v.y2[i] * gc) / 8192);
}

}  // namespace gain_test

using namespace gain_test;

// The preselection's windows (4 entries of gbk1 from cand1, 8 of gbk2 from
// cand2) hold the pair whose gains they were placed by: for every pair of
// the two codebooks but the four with gbk2's one entry of large code gain
// (11), whose code gain reads as gbk1's.
TEST(G729Gain, PreselectionWindowsHoldTheBestPair) {
    G729Codec c;
    const Word16 gcode0 = 16384;
    int outside = 0;
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 16; j++) {
            Word32 best[2] = {gbk1[i][0] + gbk2[j][0], (gbk1[i][1] + gbk2[j][1]) * gcode0 / 65536};
            int cand1 = -1, cand2 = -1;
            c.Gbk_presel(best, gcode0, &cand1, &cand2);
            ASSERT_GE(cand1, 0);
            ASSERT_LE(cand1, 4);
            ASSERT_GE(cand2, 0);
            ASSERT_LE(cand2, 8);
            bool inside = i >= cand1 && i < cand1 + 4 && j >= cand2 && j < cand2 + 8;
            if (j != 11) {
                EXPECT_TRUE(inside) << "pair " << i << ", " << j << ": windows from " << cand1 << ", " << cand2;
            }
            outside += !inside;
        }
    }
    EXPECT_EQ(outside, 4);
}

// At 8 kbit/s the search keeps to the windows: a target built from a pair
// inside its own windows gets that pair; one built from a pair outside them
// (gbk1[0] with gbk2[11]) does not, though its error there is nil.
TEST(G729Gain, TheSearchKeepsToTheWindows) {
    Vectors v;
    G729Codec fresh;
    fresh.InitForEncoding();
    // What code gain a factor of 1 (Q13) gives on this codevector.
    Word16 xn[kSubframe], gp, unitGain;
    G729Codec probe = fresh;
    Target(v, 8192, 0, xn);
    Word16 index = Quantise(probe, v, xn, 1, 0, &gp, &unitGain);
    const int factor = gbk1[imap1[index >> 4]][1] + gbk2[imap2[index & 15]][1];
    ASSERT_GT(factor, 0);
    struct Case {
        int i, j;
        bool chosen;
    };
    const Case cases[] = {{0, 10, true}, {5, 3, true}, {7, 14, true}, {0, 11, false}};
    for (const Case& k : cases) {
        G729Codec c = fresh;
        std::int32_t pitch = gbk1[k.i][0] + gbk2[k.j][0];
        std::int32_t code = unitGain * (gbk1[k.i][1] + gbk2[k.j][1]) / factor;
        Target(v, pitch, code, xn);
        Word16 gc;
        Word16 got = Quantise(c, v, xn, 1, 0, &gp, &gc);
        Word16 want = static_cast<Word16>(map1[k.i] * 16 + map2[k.j]);
        EXPECT_EQ(got == want, k.chosen) << "pair " << k.i << ", " << k.j << ": index " << got << ", pair's "
                                         << want << "; gains " << gp << ", " << gc;
    }
}

// With the taming flag the chosen pitch gain stays at or below 16383 (just
// under 1.0 in Q14), at both kinds of gain quantiser; without it a target
// that asks for 1.3 gets more than 1.0.
TEST(G729Gain, TamingKeepsThePitchGainBelowOne) {
    Vectors v;
    Word16 xn[kSubframe];
    Target(v, 21299, 0, xn);   // pitch gain 1.3
    for (Word16 rate : {0, 1}) {
        for (Word16 tame : {0, 1}) {
            G729Codec c;
            c.InitForEncoding();
            Word16 gp = 0, gc = 0;
            Quantise(c, v, xn, rate, tame, &gp, &gc);
            if (tame == 1) {
                EXPECT_LE(gp, 16383) << "rate " << rate;
            } else {
                EXPECT_GT(gp, 16383) << "rate " << rate;
            }
        }
    }
}

// At 6.4 kbit/s a target with nothing for the codevector gets the pair
// whose code-gain factor is 0 (gbk1_6k[0] with gbk2_6k[1]).
TEST(G729Gain, At6k4ACodeGainOfZeroCanBeChosen) {
    Vectors v;
    Word16 xn[kSubframe], gp, gc;
    const Word16 pitch = static_cast<Word16>(gbk1_6k[0][0] + gbk2_6k[1][0]);
    ASSERT_EQ(gbk1_6k[0][1] + gbk2_6k[1][1], 0);
    Target(v, pitch, 0, xn);
    G729Codec c;
    c.InitForEncoding();
    Word16 index = Quantise(c, v, xn, 0, 0, &gp, &gc);
    EXPECT_EQ(index, map1_6k[0] * 8 + map2_6k[1]);
    EXPECT_EQ(gp, pitch);
    EXPECT_EQ(gc, 0);
}

// The gain predictor's memory moves back by one and takes the new
// quantisation error (20 log10 of the code-gain factor, Q10) first.
TEST(G729Gain, PredictorMemoryTakesTheNewestFirst) {
    struct Case {
        Word32 factorQ13;
        double db;
    };
    const Case cases[] = {{8192, 0.0}, {16384, 6.0206}, {4096, -6.0206}};
    for (const Case& k : cases) {
        G729Codec c;
        Word16 past[4] = {-1000, -2000, -3000, -4000};
        c.Gain_update(past, k.factorQ13);
        EXPECT_NEAR(past[0], k.db * 1024, 8) << k.factorQ13;
        EXPECT_EQ(past[1], -1000);
        EXPECT_EQ(past[2], -2000);
        EXPECT_EQ(past[3], -3000);
    }
}
