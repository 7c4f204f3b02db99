// The packed frame format: header byte, fields most significant bit first,
// bits filling each byte from its top; byte vectors written out by hand.
#include <gtest/gtest.h>

#include <string>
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
// Expected frame from its header byte and its payload written out as a bit
// string, field by field; the byte after the frame stays 0xAA.
std::vector<int> FromBits(int header, const std::string& bits) {
    std::vector<int> v = {header};
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        int b = 0;
        for (std::size_t j = 0; j < 8; j++) b = b * 2 + (i + j < bits.size() ? bits[i + j] - '0' : 0);
        v.push_back(b);
    }
    v.push_back(0xAA);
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
    std::vector<Word16> p = {2, 0xA5, 0x155, 0x3C, 0x1F0, 2, 0x2B, 0x9, 0x00F, 1, 0x30};
    std::string bits = std::string("10100101") + "0101010101" + "00111100" + "111110000" + "10" + "101011" +
                       "1001" + "000001111" + "01" + "110000";
    EXPECT_EQ(Pack(p), FromBits(0x40, bits));
}

TEST(G729Packing, ForwardFrameAt11k8) {
    std::vector<Word16> p = {4, 0, 0x81, 0x3FF, 0x01, 1, 0x7F, 0x00, 0x55, 0x2A, 0x01, 0x40,
                             0x1F, 0x3C, 0x03, 0x70, 0x0F, 0x66, 0x19};
    std::string bits = std::string("00") + "10000001" + "1111111111" + "00000001" + "1" + "1111111" + "0000000" +
                       "1010101" + "0101010" + "0000001" + "1000000" + "11111" + "0111100" + "0000011" +
                       "1110000" + "0001111" + "1100110" + "0011001" + "00";
    ASSERT_EQ(bits.size(), 120u);
    EXPECT_EQ(Pack(p), FromBits(0x76, bits));
}

TEST(G729Packing, BackwardFrameAt11k8) {
    std::vector<Word16> p = {4, 1, 0x96, 0, 0x1234, 0x2AB, 0x11, 0x22, 0x33, 0x44,
                             0x0A, 0x0F0F, 0x155, 0x01, 0x7E, 0x40, 0x3F};
    std::string bits = std::string("11") + "10010110" + "0" + "1001000110100" + "1010101011" + "0010001" +
                       "0100010" + "0110011" + "1000100" + "01010" + "0111100001111" + "0101010101" +
                       "0000001" + "1111110" + "1000000" + "0111111" + "00";
    ASSERT_EQ(bits.size(), 120u);
    EXPECT_EQ(Pack(p), FromBits(0x76, bits));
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
