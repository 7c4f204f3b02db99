// The packed frame format: header byte, fields most significant bit first,
// bits filling each byte from its top; byte vectors written out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "g729_codec.h"

using namespace orvo::g729;

namespace {
std::vector<int> Pack(std::vector<Word16> parm, std::uint8_t fill = 0xAA) {
    parm.resize(kParmSize, 0);
    std::uint8_t out[32];
    for (auto& b : out) b = fill;
    int n = G729Codec::PackG729Frame(parm.data(), out);
    std::vector<int> v(out, out + n);
    v.push_back(out[n]);   // the byte after the frame must be untouched
    return v;
}
}  // namespace

TEST(G729Packing, NoTransmissionIsOneZeroByte) {
    EXPECT_EQ(Pack({0}), (std::vector<int>{0x00, 0xAA}));
}

TEST(G729Packing, SidFrameCarriesFifteenBitsAndAZero) {
    // switch 1 | first stage 10110 | second stage 0011 | energy 11001 | 0
    // = 1101 1000 | 1111 0010 -> 0xD8 0xF2
    EXPECT_EQ(Pack({1, 1, 0x16, 0x3, 0x19}, 0xFF), (std::vector<int>{0x10, 0xD8, 0xF2, 0xFF}));
}

TEST(G729Packing, SpeechAt8kWritesElevenFieldsInOrder) {
    // L0=0x81 (8) L1=0x2AB (10) P1=0xF0 (8) P0=1 (1) C1=0x1ABC (13) S1=0x9 (4)
    // GA1/GB1=0x55 (7) P2=0x13 (5) C2=0x0001 (13) S2=0xF (4) G2=0x7F (7)
    const char* bits =
        "10000001" "1010101011" "11110000" "1" "1101010111100" "1001" "1010101" "10011" "0000000000001" "1111"
        "1111111";
    std::vector<int> want = {0x50};
    for (int i = 0; i < 80; i += 8) {
        int b = 0;
        for (int j = 0; j < 8; j++) b = b * 2 + (bits[i + j] - '0');
        want.push_back(b);
    }
    want.push_back(0xAA);
    EXPECT_EQ(Pack({3, 0x81, 0x2AB, 0xF0, 1, 0x1ABC, 0x9, 0x55, 0x13, 0x0001, 0xF, 0x7F}), want);
}

TEST(G729Packing, SpeechAt6k4HasNoParity) {
    std::vector<Word16> p = {2, 0xFF, 0x3FF, 0xFF, 0x1FF, 3, 0x3F, 0xF, 0x1FF, 3, 0x3F};
    std::vector<int> want = {0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA};
    EXPECT_EQ(Pack(p), want);
}

TEST(G729Packing, SpeechAt11k8CarriesTheModeBits) {
    std::vector<Word16> fwd(19, 0);
    fwd[0] = 4;
    fwd[1] = 0;
    std::vector<int> got = Pack(fwd, 0xFF);
    ASSERT_EQ(got.size(), 17u);
    EXPECT_EQ(got[0], 0x76);
    for (int i = 1; i < 16; i++) EXPECT_EQ(got[i], 0) << i;   // all fields 0, padding bits cleared too
    std::vector<Word16> bwd(19, 0);
    bwd[0] = 4;
    bwd[1] = 1;
    bwd[2] = 0xFF;   // pitch delay
    got = Pack(bwd);
    EXPECT_EQ(got[1], 0xFF);   // 1 1 then 111111
    EXPECT_EQ(got[2] & 0xC0, 0xC0);
}

TEST(G729Packing, WideParameterKeepsOnlyItsLowBits) {
    EXPECT_EQ(Pack({1, 3, 0x7F, 0x1F, 0x3F}, 0), (std::vector<int>{0x10, 0xFF, 0xFE, 0x00}));
}

TEST(G729Packing, UnknownFrameTypeWritesNothing) {
    std::vector<Word16> p(kParmSize, 0);
    std::uint8_t out[4] = {7, 7, 7, 7};
    p[0] = 5;
    EXPECT_EQ(G729Codec::PackG729Frame(p.data(), out), 0);
    p[0] = -1;
    EXPECT_EQ(G729Codec::PackG729Frame(p.data(), out), 0);
    EXPECT_EQ(out[0], 7);
}
