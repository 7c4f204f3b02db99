// The constant tables: sizes, the values the coder's description quotes,
// the inverse index maps and the rules some tables follow.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "g729_codec.h"

using namespace orvo::g729;

namespace {
template <typename T, std::size_t N>
std::vector<int> Vec(const T (&a)[N]) {
    return std::vector<int>(a, a + N);
}
template <typename T, std::size_t N>
std::vector<int> Head(const T (&a)[N], std::size_t n) {
    return std::vector<int>(a, a + n);
}
}  // namespace

TEST(G729Tables, SizesAreThoseTheCoderIndexes) {
    struct Size {
        const char* name;
        std::size_t got, want;
    };
    const Size sizes[] = {
        {"hamwindow", sizeof hamwindow / sizeof(Word16), 240}, {"lag_h", sizeof lag_h / sizeof(Word16), 12},
        {"lag_l", sizeof lag_l / sizeof(Word16), 12},         {"grid", sizeof grid / sizeof(Word16), 61},
        {"table", sizeof table / sizeof(Word16), 65},         {"slope", sizeof slope / sizeof(Word16), 64},
        {"table2", sizeof table2 / sizeof(Word16), 64},       {"slope_cos", sizeof slope_cos / sizeof(Word16), 64},
        {"slope_acos", sizeof slope_acos / sizeof(Word16), 64}, {"lspcb1", sizeof lspcb1 / sizeof(Word16), 1280},
        {"lspcb2", sizeof lspcb2 / sizeof(Word16), 320},      {"fg", sizeof fg / sizeof(Word16), 80},
        {"fg_sum", sizeof fg_sum / sizeof(Word16), 20},       {"fg_sum_inv", sizeof fg_sum_inv / sizeof(Word16), 20},
        {"inter_3", sizeof inter_3 / sizeof(Word16), 13},     {"inter_3l", sizeof inter_3l / sizeof(Word16), 31},
        {"tab_zone", sizeof tab_zone / sizeof(Word16), 153},  {"gbk1", sizeof gbk1 / sizeof(Word16), 16},
        {"gbk2", sizeof gbk2 / sizeof(Word16), 32},           {"tabpow", sizeof tabpow / sizeof(Word16), 33},
        {"tablog", sizeof tablog / sizeof(Word16), 33},       {"tabsqr", sizeof tabsqr / sizeof(Word16), 49},
        {"tab_Sidgain", sizeof tab_Sidgain / sizeof(Word16), 32}, {"PtrTab_1", sizeof PtrTab_1 / sizeof(Word16), 32},
        {"PtrTab_2", sizeof PtrTab_2 / sizeof(Word16), 32},   {"noise_fg", sizeof noise_fg / sizeof(Word16), 80},
        {"lbf_corr", sizeof lbf_corr / sizeof(Word16), 13},   {"hw", sizeof hw / sizeof(Word16), 145},
        {"lag_h_bwd", sizeof lag_h_bwd / sizeof(Word16), 30}, {"ener_dB_table", sizeof ener_dB_table / sizeof(Word16), 17},
    };
    for (const Size& s : sizes) EXPECT_EQ(s.got, s.want) << s.name;
}

TEST(G729Tables, HoldTheQuotedValues) {
    EXPECT_EQ(Vec(lsp_old_init), (std::vector<int>{30000, 26000, 21000, 15000, 8000, 0, -8000, -15000, -21000, -26000}));
    EXPECT_EQ(Head(hamwindow, 3), (std::vector<int>{2621, 2623, 2629}));
    EXPECT_EQ(grid[0], 32760);
    EXPECT_EQ(std::vector<int>(lspcb1[0], lspcb1[0] + 10),
              (std::vector<int>{1486, 2168, 3751, 9074, 12134, 13944, 17983, 19173, 21190, 21820}));
    EXPECT_EQ(Vec(freq_prev_reset),
              (std::vector<int>{2339, 4679, 7018, 9358, 11698, 14037, 16377, 18717, 21056, 23396}));
    EXPECT_EQ(Vec(map1), (std::vector<int>{5, 1, 4, 7, 3, 0, 6, 2}));
    EXPECT_EQ(Vec(map1_6k), (std::vector<int>{0, 4, 6, 5, 2, 1, 7, 3}));
    EXPECT_EQ(Vec(pred), (std::vector<int>{5571, 4751, 2785, 1556}));
    EXPECT_EQ(Head(tab_Sidgain, 4), (std::vector<int>{2, 5, 8, 13}));
    EXPECT_EQ(tab_Sidgain[31], 15962);
    EXPECT_EQ(Head(hw, 4), (std::vector<int>{1565, 3127, 4681, 6225}));
    EXPECT_EQ(Head(ener_dB_table, 3), (std::vector<int>{2466, 2520, 2571}));
    EXPECT_EQ(ener_dB_table[16], 3083);
    EXPECT_EQ(lag_h_bwd[0], 32764);
    EXPECT_EQ(lag_h_bwd[1], 32763);
    EXPECT_EQ(Vec(annexD_track1), (std::vector<int>{1, 3, 6, 8, 11, 13, 16, 18, 21, 23, 26, 28, 31, 33, 36, 38}));
    EXPECT_EQ(Vec(grayEncode), (std::vector<int>{0, 1, 3, 2, 6, 7, 5, 4, 12, 13, 15, 14, 10, 11, 9, 8}));
}

TEST(G729Tables, IndexMapsAreInversePermutations) {
    struct Pair {
        const Word16* map;
        const Word16* imap;
        int n;
    };
    const Pair pairs[] = {{map1, imap1, 8}, {map2, imap2, 16}, {map1_6k, imap1_6k, 8}, {map2_6k, imap2_6k, 8}};
    for (const Pair& p : pairs) {
        for (int j = 0; j < p.n; j++) {
            ASSERT_GE(p.map[j], 0);
            ASSERT_LT(p.map[j], p.n);
            EXPECT_EQ(p.imap[p.map[j]], j);
        }
    }
}

TEST(G729Tables, NoisePredictorIsTheBlendOfTheSpeechPredictors) {
    G729Codec c;
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(noise_fg[k][i], fg[k][i]);
            Word32 acc = c.LMult(fg[k][i], 19660);
            acc = c.LMac(acc, fg[4 + k][i], 13107);
            EXPECT_EQ(noise_fg[4 + k][i], G729Codec::ExtractH(acc));
        }
}

TEST(G729Tables, TabZoneMarksFortySampleZones) {
    for (int i = 0; i < 153; i++) EXPECT_EQ(tab_zone[i], i / 40) << i;
}

TEST(G729Tables, GridIsSymmetricAndDecreasing) {
    for (int i = 0; i <= 60; i++) EXPECT_EQ(grid[i], -grid[60 - i]) << i;
    for (int i = 0; i < 60; i++) EXPECT_GT(grid[i], grid[i + 1]) << i;
}

TEST(G729Tables, SidLevelsMatchTheSidGains) {
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(tab_Sidgain[i], static_cast<int>(std::lround(8 * std::pow(10.0, sid_level_dB[i] / 20.0)))) << i;
}
