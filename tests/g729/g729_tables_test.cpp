// The constant tables: each whole, the values the coder's description quotes,
// the inverse index maps and the rules some tables follow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "g729_codec.h"

using namespace orvo::g729;

namespace {
// Taking the array by reference keeps its length in N, so a comparison with a literal list fails
// on a missing or extra element as well as on a wrong value. Widening to int gives every table the
// same vector type whatever its element type.
template <typename T, std::size_t N>
std::vector<int> Vec(const T (&a)[N]) {
    return std::vector<int>(a, a + N);
}
// The caller must keep n at or below N; nothing here checks it.
template <typename T, std::size_t N>
std::vector<int> Head(const T (&a)[N], std::size_t n) {
    return std::vector<int>(a, a + n);
}

// A table's values in memory order, with what they must be.
struct Table {
    const char* name;
    // 64 signed bits hold 16-bit and 32-bit table entries alike with their sign, so one struct
    // serves every table.
    std::vector<std::int64_t> values;
    // Written by hand in each row rather than taken from the array, since a count derived from the
    // array would always agree with it.
    std::size_t count;
    std::int64_t last;
    std::uint64_t hash;
};
template <typename T, std::size_t N>
Table Of(const char* name, const T (&a)[N], std::size_t count, std::int64_t last, std::uint64_t hash) {
    return {name, std::vector<std::int64_t>(a, a + N), count, last, hash};
}
// A two-dimensional array also matches the overload above, with a whole row as T, but this one is
// more specialized and is chosen. The rows lie back to back in memory, so R * C values are read in
// one run, row after row: the 8 rows of 10 in fg give 80.
template <typename T, std::size_t R, std::size_t C>
Table Of(const char* name, const T (&a)[R][C], std::size_t count, std::int64_t last, std::uint64_t hash) {
    return {name, std::vector<std::int64_t>(&a[0][0], &a[0][0] + R * C), count, last, hash};
}

// h = h * P + v (the value's 32-bit pattern), from the FNV offset and prime.
std::uint64_t ValuesHash(const std::vector<std::int64_t>& values) {
    std::uint64_t h = 1469598103934665603ull;
    // The cast makes a negative value its 32-bit two's complement pattern: -26000 enters as
    // 4294941296. Multiplying before adding gives each position its own weight, so two different
    // values that change places alter the result. The product wraps modulo 2^64, which is well
    // defined for unsigned types.
    for (std::int64_t v : values) h = h * 1099511628211ull + static_cast<std::uint32_t>(v);
    return h;
}
}  // namespace

// Every table holds its whole initializer: the count the coder indexes, the
// last value (an initializer one value short is filled with a zero there)
// and a hash of all values in their order (one value dropped or moved inside
// shifts the rest). The pinned figures come from the tables' integer text
// form, not from these arrays.
TEST(G729Tables, EachHoldsItsWholeInitializer) {
    // A deliberate change to a table needs its row here changed too. slope and slope_acos carry
    // the same count, last value and hash, so an edit to just one of them breaks its row.
    const Table tables[] = {
        Of("lsp_old_init", lsp_old_init, 10, -26000, 0xB60D4A579F568BABull),
        Of("hamwindow", hamwindow, 240, 971, 0x1530B91D0E20B803ull),
        Of("lag_h", lag_h, 12, 27923, 0x1CD4ABAFA86EC7C4ull),
        Of("lag_l", lag_l, 12, 12928, 0xF4736FCDFEFA9E93ull),
        Of("lspcb1", lspcb1, 1280, 19929, 0x5A1D5ABD3B9FBC20ull),
        Of("lspcb2", lspcb2, 320, 934, 0x7FFA71BD60BA495Dull),
        Of("fg", fg, 80, 2601, 0x696516615F30AC0Eull),
        Of("fg_sum", fg_sum, 20, 15708, 0x935A46DC74FC57E7ull),
        Of("fg_sum_inv", fg_sum_inv, 20, 8544, 0x081901196E4B6F3Eull),
        Of("freq_prev_reset", freq_prev_reset, 10, 23396, 0x40015AE6A0E724FEull),
        Of("inter_3l", inter_3l, 31, 0, 0x594A454243DE5026ull),
        Of("inter_3", inter_3, 13, 0, 0x7BDC7BD4C2323BBFull),
        Of("tab_zone", tab_zone, 153, 3, 0x35B02F9803411C8Cull),
        Of("gbk1", gbk1, 16, 27162, 0xA81C11DC38592FD7ull),
        Of("gbk2", gbk2, 32, 5935, 0x0E4BD1CE37118264ull),
        Of("map1", map1, 8, 2, 0xABC3934996110E1Bull),
        Of("map2", map2, 16, 5, 0x6992C7445CBC1B0Bull),
        Of("imap1", imap1, 8, 3, 0xE936BDB0067618E7ull),
        Of("imap2", imap2, 16, 8, 0xF16A631A5956DBE3ull),
        Of("pred", pred, 4, 1556, 0xF0A0D30B80E57CC2ull),
        Of("gbk1_6k", gbk1_6k, 16, 22294, 0x2FF90282930606F5ull),
        Of("gbk2_6k", gbk2_6k, 16, 15724, 0x8EAACB6597136031ull),
        Of("map1_6k", map1_6k, 8, 3, 0x37ACB07310118455ull),
        Of("map2_6k", map2_6k, 8, 2, 0x6B91CF045346B89Bull),
        Of("imap1_6k", imap1_6k, 8, 6, 0x3237F261AAEDAE15ull),
        Of("imap2_6k", imap2_6k, 8, 3, 0x3862A9B773D2285Bull),
        Of("tablog", tablog, 33, 32767, 0x2E3BB45000D0588Bull),
        Of("tabpow", tabpow, 33, 32767, 0xE33A1787E511180Aull),
        Of("tabsqr", tabsqr, 49, 16384, 0x1334232F5B1824CCull),
        Of("tab_Sidgain", tab_Sidgain, 32, 15962, 0x92440A5FABFB976Cull),
        Of("PtrTab_1", PtrTab_1, 32, 66, 0xE1306A47025AA7A3ull),
        Of("PtrTab_2", PtrTab_2, 32, 31, 0xE1CAD562269DE9DFull),
        Of("noise_fg", noise_fg, 80, 3124, 0xE46680B2BD17F6E0ull),
        Of("noise_fg_sum", noise_fg_sum, 20, 11447, 0x79A85915C343A826ull),
        Of("noise_fg_sum_inv", noise_fg_sum_inv, 20, 11724, 0x625E3E57F8E78043ull),
        Of("lbf_corr", lbf_corr, 13, 4, 0x5BC2BA9D65356078ull),
        Of("lspSid_reset", lspSid_reset, 10, -31441, 0xD238FE2DB5B5385Bull),
        Of("vad_mb_bcg729", vad_mb_bcg729, 84, -4389, 0x60D94915C0DEC019ull),
        Of("vad_beta_bcg729", vad_beta_bcg729, 42, 8192, 0xCBCCEA46D204D5A4ull),
        Of("vad_const_bcg729", vad_const_bcg729, 40, 31, 0x47C95D1C5CB7BB31ull),
        Of("sid_quant_bcg729", sid_quant_bcg729, 18, 12, 0x7D710AA16F03558Bull),
        Of("sid_thr_dB_bcg729", sid_thr_dB_bcg729, 31, 65, 0xE22E320914E70F04ull),
        Of("sid_level_dB", sid_level_dB, 32, 66, 0x2A81ECF0FFF8F77Dull),
        Of("annexD_track1", annexD_track1, 16, 38, 0x67288C176E8891A3ull),
        Of("annexD_track2", annexD_track2, 32, 36, 0xBC6675515527510Bull),
        Of("grayEncode", grayEncode, 16, 8, 0xB4FF8A8525695A13ull),
        Of("grid", grid, 61, -32760, 0xCE6FE6953FC2FF11ull),
        Of("table", table, 65, -32768, 0x415233C936620CF0ull),
        Of("slope", slope, 64, -26887, 0x489171DB9252727Full),
        Of("table2", table2, 64, -32729, 0xD65CEF74FC016750ull),
        Of("slope_cos", slope_cos, 64, -632, 0x268E7B05204BF92Full),
        Of("slope_acos", slope_acos, 64, -26887, 0x489171DB9252727Full),
        Of("hw", hw, 145, 14795, 0x4B8A20F482708FE1ull),
        Of("lag_h_bwd", lag_h_bwd, 30, 32538, 0x319C6B8A55FB0CA9ull),
        Of("lag_l_bwd", lag_l_bwd, 30, 4480, 0x5ECBBAF47F41E3CBull),
        Of("ener_dB_table", ener_dB_table, 17, 3083, 0x10DC5FFFB39D650Eull),
    };
    for (const Table& t : tables) {
        EXPECT_EQ(t.values.size(), t.count) << t.name << ": the count the coder indexes";
        // With a wrong count the last value and the hash would mostly fail as well and only repeat
        // the message; the remaining tables are still checked.
        if (t.values.size() != t.count) continue;
        // inter_3l and inter_3 really end in 0, so for them a short initializer shows up in the
        // hash alone.
        EXPECT_EQ(t.values.back(), t.last) << t.name << ": last value";
        EXPECT_EQ(ValuesHash(t.values), t.hash)
            << t.name << ": values differ from the pinned ones (first " << t.values.front() << ", last "
            << t.values.back() << ")";
    }
}

// The hash only tells that something changed; these plain numbers show which value it was.
TEST(G729Tables, HoldTheQuotedValues) {
    EXPECT_EQ(Vec(lsp_old_init), (std::vector<int>{30000, 26000, 21000, 15000, 8000, 0, -8000, -15000, -21000, -26000}));
    EXPECT_EQ(Head(hamwindow, 3), (std::vector<int>{2621, 2623, 2629}));
    EXPECT_EQ(grid[0], 32760);
    EXPECT_EQ(std::vector<int>(lspcb1[0], lspcb1[0] + 10),
              (std::vector<int>{1486, 2168, 3751, 9074, 12134, 13944, 17983, 19173, 21190, 21820}));
    // Evenly spaced: entry i is (i + 1) * pi * 8192 / 11 with the fraction dropped, so the last is
    // 23396.3 cut to 23396.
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
    // Positions 1 and 3 of each group of five, all below the subframe length of 40.
    EXPECT_EQ(Vec(annexD_track1), (std::vector<int>{1, 3, 6, 8, 11, 13, 16, 18, 21, 23, 26, 28, 31, 33, 36, 38}));
    // Entry i is i ^ (i >> 1), so neighbours differ in a single bit: entry 5 is 5 ^ 2 = 7.
    EXPECT_EQ(Vec(grayEncode), (std::vector<int>{0, 1, 3, 2, 6, 7, 5, 4, 12, 13, 15, 14, 10, 11, 9, 8}));
}

TEST(G729Tables, IndexMapsAreInversePermutations) {
    // Pointers drop the array length, so n has to carry it and must match both tables.
    struct Pair {
        const Word16* map;
        const Word16* imap;
        int n;
    };
    const Pair pairs[] = {{map1, imap1, 8}, {map2, imap2, 16}, {map1_6k, imap1_6k, 8}, {map2_6k, imap2_6k, 8}};
    for (const Pair& p : pairs) {
        for (int j = 0; j < p.n; j++) {
            // ASSERT ends the test here because the value is used as an index into imap below;
            // going on would read outside the table.
            ASSERT_GE(p.map[j], 0);
            ASSERT_LT(p.map[j], p.n);
            // map1[3] is 7, so imap1[7] must be 3. Passing for every j also rules out duplicates
            // in map, since one imap entry cannot equal two different j.
            EXPECT_EQ(p.imap[p.map[j]], j);
        }
    }
}

// The first four rows are copies of fg; the other four mix both halves of fg with weights 19660 /
// 32768 (about 0.6) and 13107 / 32768 (about 0.4).
TEST(G729Tables, NoisePredictorIsTheBlendOfTheSpeechPredictors) {
    G729Codec c;
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(noise_fg[k][i], fg[k][i]);
            // LMult and LMac double the product, so the high half is the weighted sum with its
            // fraction dropped. If both inputs were 1000, acc would be 65534000 and the high half
            // 999, not 1000; the exact comparison depends on not rounding.
            Word32 acc = c.LMult(fg[k][i], 19660);
            acc = c.LMac(acc, fg[4 + k][i], 13107);
            EXPECT_EQ(noise_fg[4 + k][i], G729Codec::ExtractH(acc));
        }
}

// Integer division gives zones 0 to 3; the last one is short, holding the 33 entries 120 to 152.
TEST(G729Tables, TabZoneMarksFortySampleZones) {
    for (int i = 0; i < 153; i++) EXPECT_EQ(tab_zone[i], i / 40) << i;
}

TEST(G729Tables, GridIsSymmetricAndDecreasing) {
    // At i = 30 an entry is compared with its own negative, so the middle of the grid must be 0.
    for (int i = 0; i <= 60; i++) EXPECT_EQ(grid[i], -grid[60 - i]) << i;
    // Stops at 59 because it reads i + 1. The comparison is strict, so equal neighbours fail.
    for (int i = 0; i < 60; i++) EXPECT_GT(grid[i], grid[i + 1]) << i;
}

// A gain is 8 times the amplitude of its level, rounded to nearest. The last level, 66 dB, gives 8
// * 10^3.3 = 15962.1, hence 15962. Changing either table means changing the other.
TEST(G729Tables, SidLevelsMatchTheSidGains) {
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(tab_Sidgain[i], static_cast<int>(std::lround(8 * std::pow(10.0, sid_level_dB[i] / 20.0)))) << i;
}
