// Single stages of the coder at the edges their description names.
#include <gtest/gtest.h>

#include "g729_codec.h"

using namespace orvo::g729;

TEST(G729Stages, LspStabilityOrdersSpacesAndBoundsTheLsfs) {
  G729Codec c;
  Word16 lsf[kOrder] = {10, 5000, 4000, 4100, 9000, 9100, 20000, 24500, 24600, 24700};
  c.Lsp_stability(lsf);
  EXPECT_GE(lsf[0], 40);
  for (int i = 0; i + 1 < kOrder; i++) EXPECT_GE(lsf[i + 1] - lsf[i], 321) << i;
  EXPECT_LE(lsf[kOrder - 1], 25681);
  Word16 high[kOrder] = {1000, 3000, 5000, 7000, 9000, 11000, 13000, 15000, 17000, 30000};
  c.Lsp_stability(high);
  EXPECT_EQ(high[kOrder - 1], 25681);
}

TEST(G729Stages, FirstSubframeLagIndexAndSecondSubframeRange) {
  G729Codec c;
  struct Case {
    Word16 t0, frac, index, min, max;
  };
  const Case cases[] = {
      {20, 0, 2, 20, 29},                             // 3 * 20 - 58: the range is raised to 20
      {84, 1, 195, 79, 88},                           // fractional up to 85
      {85, 0, 197, 80, 89},    {86, 0, 198, 81, 90},  // lag + 112 above 85
      {143, 0, 255, 134, 143},                        // the range is lowered to end at 143
  };
  for (const Case& k : cases) {
    Word16 mn = 0, mx = 0;
    EXPECT_EQ(c.Enc_lag3cp(k.t0, k.frac, &mn, &mx, kPitMin, kPitMax, 0, 1), k.index) << k.t0;
    EXPECT_EQ(mn, k.min) << k.t0;
    EXPECT_EQ(mx, k.max) << k.t0;
  }
  Word16 mn = 50, mx = 59;
  EXPECT_EQ(c.Enc_lag3cp(52, -1, &mn, &mx, kPitMin, kPitMax, 1, 1), 3 * 2 + 2 - 1);
}

TEST(G729Stages, SixKilobitSecondSubframeLagUsesFourBits) {
  G729Codec c;
  struct Case {
    Word16 t0, frac, index;
  };
  // Whole lags t0Min..t0Min+3 -> 0..3, thirds from t0Min+3 1/3 to
  // t0Min+5 2/3 -> 4..11, whole lags t0Min+6..t0Min+9 -> 12..15.
  const Case cases[] = {{50, 0, 0},  {53, 0, 3},   {53, 1, 4},  {54, -1, 5},
                        {55, 1, 10}, {56, -1, 11}, {56, 0, 12}, {59, 0, 15}};
  for (const Case& k : cases) {
    Word16 mn = 50, mx = 59;
    EXPECT_EQ(c.Enc_lag3cp(k.t0, k.frac, &mn, &mx, kPitMin, kPitMax, 1, 0), k.index) << k.t0 << " " << k.frac;
  }
}

TEST(G729Stages, ParityCoversTheSixHighBits) {
  G729Codec c;
  EXPECT_EQ(c.Parity_Pitch(0), 1);
  EXPECT_EQ(c.Parity_Pitch(3), 1);  // the two low bits do not count
  EXPECT_EQ(c.Parity_Pitch(4), 0);
  EXPECT_EQ(c.Parity_Pitch(0xFC), 1);  // six ones
  EXPECT_EQ(c.Parity_Pitch(0x84), 1);
}

TEST(G729Stages, TamingLimitsAfterLargeErrorsAndUpdatesTheNewestValueForShortLags) {
  G729Codec c;
  c.InitForEncoding();
  EXPECT_EQ(c.test_err(60, 0), 0);
  for (int i = 0; i < 40; i++) c.update_exc_err(19661, 30);  // gain 1.2 on a lag inside the subframe
  EXPECT_EQ(c.test_err(30, 0), 1);
  G729Codec d;
  d.InitForEncoding();
  d.update_exc_err(16384, 20);  // 0x4000 + 2 x 1.0 x 0x4000 twice over
  EXPECT_EQ(d.test_err(20, 0), 0);
}

// More lags than the coder keeps: the order is held at its largest and the
// fault counted, in every build type.
TEST(G729Stages, AutocorrelationOfTooManyLagsIsHeldAndCounted) {
  G729Codec c;
  c.InitForEncoding();
  Word16 x[kWindow] = {};
  Word16 rh[kOrderBwd + 6] = {}, rl[kOrderBwd + 6] = {}, expR0 = 0;
  c.Autocorrelation(x, 12, rh, rl, &expR0);
  EXPECT_EQ(c.DomainFaultCount(), 0);
  c.Autocorrelation(x, kOrderBwd + 5, rh, rl, &expR0);
  EXPECT_EQ(c.DomainFaultCount(), 1);
  EXPECT_GT(rh[0], 0);
}

TEST(G729Stages, SilentWindowGivesAFlatFilter) {
  G729Codec c;
  c.InitForEncoding();
  Word16 x[kWindow] = {};
  Word16 rh[13], rl[13], expR0, a[kOrderP1], rc[kOrder], oldA[kOrderP1] = {4096}, oldRc[2] = {};
  Word32 err;
  Word16 errExp;
  c.Autocorrelation(x, 12, rh, rl, &expR0);
  EXPECT_GT(rh[0], 0);
  c.Lag_window(12, rh, rl);
  c.Levinson(kOrder, rh, rl, a, rc, oldA, oldRc, &err, &errExp);
  EXPECT_EQ(a[0], 4096);
  for (int i = 1; i <= kOrder; i++) EXPECT_EQ(a[i], 0) << i;
}
