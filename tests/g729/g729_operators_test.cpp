// The saturating operators at their edges: saturation and the Overflow flag,
// the 0x8000 cases, shifts by negative and large counts, rounding. A
// checksum over a sweep of edge values pins every result bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "g729_codec.h"
#include "g729_test_signal.h"

using namespace orvo::g729;

namespace {

struct Case {
  const char* what;
  Word32 got, want;
  Word16 overflow, wantOverflow;
};

}  // namespace

TEST(G729Operators, EdgeCasesOfTheSpecifiedBehaviour) {
  G729Codec c;
  std::vector<Case> cases;
  auto run = [&](const char* what, Word32 got, Word32 want, Word16 wantOv) {
    cases.push_back({what, got, want, c.Overflow, wantOv});
  };
  c.Overflow = 0;
  run("Add saturates", c.Add(32767, 1), 32767, 1);
  run("Add in range clears Overflow", c.Add(1, 1), 2, 0);
  c.Overflow = 0;
  run("Sub saturates low", c.Sub(-32768, 1), -32768, 1);
  c.Overflow = 0;
  run("Mult of -32768 squared", c.Mult(-32768, -32768), 32767, 1);
  c.Overflow = 0;
  run("LMult of -32768 squared", c.LMult(-32768, -32768), INT32_MAX, 1);
  c.Overflow = 0;
  run("LMult ordinary", c.LMult(-32768, 32767), -2147418112, 0);
  c.Overflow = 0;
  run("Abs of -32768", G729Codec::Abs(-32768), 32767, 0);
  run("Negate of -32768", G729Codec::Negate(-32768), 32767, 0);
  run("LNegate of min", G729Codec::LNegate(INT32_MIN), INT32_MAX, 0);
  run("LAbs of min", G729Codec::LAbs(INT32_MIN), INT32_MAX, 0);
  c.Overflow = 0;
  run("LShr negative by 31", c.LShr(-5, 31), -1, 0);
  run("LShr negative by 40", c.LShr(-5, 40), -1, 0);
  run("LShr positive by 31", c.LShr(INT32_MAX, 31), 0, 0);
  run("NormL of 0", G729Codec::NormL(0), 0, 0);
  run("NormS of -1", G729Codec::NormS(-1), 15, 0);
  run("NormS of 1", G729Codec::NormS(1), 14, 0);
  run("NormL of -1", G729Codec::NormL(-1), 31, 0);
  c.Overflow = 0;
  run("Shl by a negative count shifts right", c.Shl(-256, -4), -16, 0);
  run("Shr by a negative count shifts left", c.Shr(3, -2), 12, 0);
  c.Overflow = 0;
  run("Shl saturates", c.Shl(16384, 1), 32767, 1);
  c.Overflow = 0;
  run("Shl by 20 saturates negative", c.Shl(-1, 20), -32768, 1);
  c.Overflow = 0;
  run("Shr by 15 of negative", c.Shr(-1, 15), -1, 0);
  run("Shr by -32768", c.Shr(1, -32768), 32767, 1);
  c.Overflow = 0;
  run("LShl saturates", c.LShl(0x40000000, 1), INT32_MAX, 1);
  c.Overflow = 0;
  run("LShl negative saturates", c.LShl(-0x40000001, 1), INT32_MIN, 1);
  c.Overflow = 0;
  run("Round saturates", c.Round(INT32_MAX), 32767, 1);
  c.Overflow = 0;
  run("Round half up", c.Round(0x00018000), 2, 0);
  run("ShrR rounds", c.ShrR(3, 1), 2, 0);
  run("ShrR of -3", c.ShrR(-3, 1), -1, 0);
  run("ShrR by 16", c.ShrR(32767, 16), 0, 0);
  run("LShrR rounds", c.LShrR(3, 1), 2, 0);
  run("LShrR by 32", c.LShrR(INT32_MAX, 32), 0, 0);
  run("MultR rounds", c.MultR(16384, 1), 1, 0);
  run("DivS of equal operands", c.DivS(12345, 12345), 32767, 0);
  run("DivS of 0", c.DivS(0, 7), 0, 0);
  run("DivS half", c.DivS(1, 2), 16384, 0);
  run("ExtractH", G729Codec::ExtractH(static_cast<Word32>(0x8000FFFF)), -32768, 0);
  run("ExtractL", G729Codec::ExtractL(static_cast<Word32>(0x12348000)), -32768, 0);
  run("LDepositH", G729Codec::LDepositH(-1), static_cast<Word32>(0xFFFF0000), 0);
  run(
      "LComp of LExtract",
      [&] {
        Word16 h, l;
        c.LExtract(0x12345678, &h, &l);
        return c.LComp(h, l);
      }(),
      0x12345678, 0);
  c.Overflow = 0;
  run("Pow2 of 1.0 as exponent 0", c.Pow2(0, 0), 1, 0);
  run("InvSqrt of 0", c.InvSqrt(0), 0x3FFFFFFF, 0);
  for (const Case& k : cases) {
    EXPECT_EQ(k.got, k.want) << k.what;
    EXPECT_EQ(k.overflow, k.wantOverflow) << k.what;
  }
}

TEST(G729Operators, Log2AndPow2AreInverseWithinTheirPrecision) {
  G729Codec c;
  for (Word32 x : {1, 3, 1000, 65536, 1 << 20, 123456789, INT32_MAX}) {
    Word16 e, f;
    c.Log2(x, &e, &f);
    Word32 back = c.Pow2(e, f);
    double ratio = static_cast<double>(back) / x;
    EXPECT_NEAR(ratio, 1.0, 0.002) << x;
  }
}

// The comfort noise's generator: seed x 31821 + 13849 in 16 bits, read as a
// signed word. From the coder's starting seed 11111 it gives the values
// below (worked out by hand from that rule), and, its increment odd and its
// multiplier one more than a multiple of 4, it runs through all 65536 words
// before it repeats.
TEST(G729Operators, NextRandomFollowsItsSequenceThroughEveryWord) {
  const Word16 first[] = {10260, -3043, -20782, -31933, 9536, 27225, 20190, 30431, -1236, 4693, -6742, -24005};
  Word16 seed = 11111;
  for (std::size_t i = 0; i < sizeof first / sizeof first[0]; i++) {
    const Word16 got = G729Codec::NextRandom(&seed);
    EXPECT_EQ(got, first[i]) << "value " << i + 1;
    EXPECT_EQ(seed, got) << "the seed is the value returned";
  }
  std::vector<bool> seen(65536, false);
  seed = 11111;
  int period = 0;
  do {
    const std::uint16_t word = static_cast<std::uint16_t>(G729Codec::NextRandom(&seed));
    if (seen[word]) break;
    seen[word] = true;
    ++period;
  } while (seed != 11111 && period <= 65536);
  EXPECT_EQ(period, 65536) << "words before the sequence repeats";
  EXPECT_EQ(seed, 11111);
}

// The same in every build type: a saturated quotient, and a count the
// tests can read.
TEST(G729Operators, DivSOutsideItsDomainSaturatesAndCounts) {
  G729Codec c;
  EXPECT_EQ(c.DivS(1, 2), 16384);
  EXPECT_EQ(c.DomainFaultCount(), 0);
  EXPECT_EQ(c.DivS(2, 1), 32767);
  EXPECT_EQ(c.DivS(1, 0), 32767);
  EXPECT_EQ(c.DivS(-1, 0), -32768);
  EXPECT_EQ(c.DivS(-1, 2), -16384);
  EXPECT_EQ(c.DomainFaultCount(), 4);
}

// Every operator over the cross product of edge values: a checksum of all
// results and Overflow flags pins them in every build.
TEST(G729Operators, EdgeSweepChecksumIsPinned) {
  EXPECT_EQ(orvo::g729::test::OperatorSweepChecksum(), orvo::g729::test::kOperatorSweepChecksum);
}
