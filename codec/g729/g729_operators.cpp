// Operators of G729Codec that are not in the inner loops: normalisation,
// division, the double-precision helpers and the table-driven functions.
#include "g729_codec.h"

namespace orvo::g729 {

// Rounds by adding the last bit shifted out: 5 shifted by 1 gives 2 + 1 = 3, and -5 gives -3 + 1 =
// -2.
Word16 G729Codec::ShrR(Word16 a, Word16 n) {
  if (n > 15) return 0;
  Word16 out = Shr(a, n);
  if (n > 0 && (a & (1 << (n - 1))) != 0) out++;
  return out;
}

Word32 G729Codec::LShrR(Word32 x, Word16 n) {
  // Shifts past the word width return 0 for negative x too, where a plain arithmetic shift would
  // tend to -1.
  if (n > 31) return 0;
  Word32 out = LShr(x, n);
  if (n > 0 && (x & (static_cast<Word32>(1) << (n - 1))) != 0) out++;
  return out;
}

Word16 G729Codec::NormS(Word16 a) {
  if (a == 0) return 0;
  // The complement of -1 is 0, which the loop below could never shift up to 0x4000, so it needs
  // its own answer, as zero does.
  if (a == -1) return 15;
  Word32 v = a < 0 ? ~static_cast<Word32>(a) : a;
  Word16 n = 0;
  for (; v < 0x4000; n++) v <<= 1;
  return n;
}

Word16 G729Codec::NormL(Word32 x) {
  if (x == 0) return 0;
  if (x == -1) return 31;
  std::uint32_t v = static_cast<std::uint32_t>(x < 0 ? ~x : x);
  Word16 n = 0;
  for (; v < 0x40000000u; n++) v <<= 1;
  return n;
}

Word16 G729Codec::DivS(Word16 num, Word16 den) {
  if (num < 0 || den <= 0 || num > den) {
    // Outside the operator's domain: every caller normalises its operands
    // first, so this is a coding fault. Give the saturated quotient and
    // count it, in every build, instead of ending the caller's process.
    domainFaults_++;
    if (den == 0) return num < 0 ? -32768 : 32767;
    std::int64_t q = static_cast<std::int64_t>(num) * 32768 / den;
    if (q > 32767) return 32767;
    if (q < -32768) return -32768;
    return static_cast<Word16>(q);
  }
  if (num == 0) return 0;
  // 1.0 has no Q15 form, so equal operands give the largest value below it.
  if (num == den) return 32767;
  Word32 lnum = num, lden = den;
  Word16 out = 0;
  // Long division, one quotient bit per pass: 1 / 4 sets a bit in the second pass and ends as
  // 8192, 0.25 in Q15.
  for (int i = 0; i < 15; i++) {
    out = static_cast<Word16>(out << 1);
    lnum <<= 1;
    if (lnum >= lden) {
      lnum -= lden;
      out = static_cast<Word16>(out + 1);
    }
  }
  return out;
}

// Refines a 16-bit reciprocal with one Newton step, then multiplies by num. The denominator must
// be normalised, with denomHi at least 0x4000, or DivS leaves its domain.
Word32 G729Codec::Div32(Word32 num, Word16 denomHi, Word16 denomLo) {
  Word16 approx = DivS(0x3FFF, denomHi);
  Word32 x = Mpy32By16(denomHi, denomLo, approx);
  // The product is in Q30, so INT32_MAX serves as 2.0 in the step approx * (2 - denom * approx).
  x = LSub(INT32_MAX, x);
  Word16 hi, lo;
  LExtract(x, &hi, &lo);
  x = Mpy32By16(hi, lo, approx);
  LExtract(x, &hi, &lo);
  Word16 nHi, nLo;
  LExtract(num, &nHi, &nLo);
  x = Mpy32(nHi, nLo, hi, lo);
  return LShl(x, 2);
}

Word32 G729Codec::Pow2(Word16 exponent, Word16 fraction) {
  Word32 x = LMult(fraction, 32);
  // The top five bits of the fraction pick the table entry and the other ten interpolate towards
  // the next: 16384 gives i = 16, a = 0.
  Word16 i = ExtractH(x);
  x = LShr(x, 1);
  Word16 a = static_cast<Word16>(ExtractL(x) & 0x7FFF);
  x = LDepositH(tabpow[i]);
  Word16 t = Sub(tabpow[i], tabpow[i + 1]);
  x = LMsu(x, t, a);
  return LShrR(x, Sub(30, exponent));
}

void G729Codec::Log2(Word32 x, Word16* exponent, Word16* fraction) {
  if (x <= 0) {
    *exponent = 0;
    *fraction = 0;
    return;
  }
  Word16 exp = NormL(x);
  x = LShl(x, exp);
  *exponent = Sub(30, exp);
  x = LShr(x, 9);
  Word16 i = ExtractH(x);
  x = LShr(x, 1);
  Word16 a = static_cast<Word16>(ExtractL(x) & 0x7FFF);
  // Normalised x gives 32..63 here, so the table starts at 32. For x = 3 the exponent is 1 and the
  // index 48 - 32 = 16.
  i = Sub(i, 32);
  Word32 y = LDepositH(tablog[i]);
  Word16 t = Sub(tablog[i], tablog[i + 1]);
  y = LMsu(y, t, a);
  *fraction = ExtractH(y);
}

Word32 G729Codec::InvSqrt(Word32 x) {
  if (x <= 0) return 0x3FFFFFFF;
  Word16 exp = NormL(x);
  x = LShl(x, exp);
  exp = Sub(30, exp);
  // The exponent is halved below, so its parity is moved into the mantissa first. That widens the
  // index to 16..63, hence the offset of 16.
  if ((exp & 1) == 0) x = LShr(x, 1);
  exp = Shr(exp, 1);
  exp = Add(exp, 1);
  x = LShr(x, 9);
  Word16 i = ExtractH(x);
  x = LShr(x, 1);
  Word16 a = static_cast<Word16>(ExtractL(x) & 0x7FFF);
  i = Sub(i, 16);
  Word32 y = LDepositH(tabsqr[i]);
  Word16 t = Sub(tabsqr[i], tabsqr[i + 1]);
  y = LMsu(y, t, a);
  return LShr(y, exp);
}

void G729Codec::Copy(const Word16* src, Word16* dst, int n) {
  for (int i = 0; i < n; i++) dst[i] = src[i];
}

Word16 G729Codec::NextRandom(Word16* seed) {
  std::uint32_t s = static_cast<std::uint16_t>(*seed);
  // Linear congruential step modulo 65536, returned as a signed value: seed 1 gives 45670, stored
  // as -19866. The caller's seed is the only state, so equal seeds repeat the same sequence.
  s = (s * 31821u + 13849u) & 0xFFFFu;
  *seed = static_cast<Word16>(static_cast<std::int32_t>(s) - ((s & 0x8000u) ? 0x10000 : 0));
  return *seed;
}

}  // namespace orvo::g729
