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

  // Four distinct levels, newest first about 750e6, 536e6, 268e6, 134e6
  // (lag 40 reads the newest value only; gain 2.0 doubles it, 1.4 takes it
  // to 1.4 times). A lag of 20 then reads the newest value alone: one step
  // of gain 1.2 leaves it below the limit of 983040000, only the two steps
  // of a lag inside the subframe take it above, and the oldest value would
  // stay far below even with both.
  G729Codec e;
  e.InitForEncoding();
  for (int i = 0; i < 14; i++) e.update_exc_err(32767, 40);
  e.update_exc_err(22938, 40);
  EXPECT_EQ(e.test_err(20, 0), 0) << "the newest value before the update";
  EXPECT_EQ(e.test_err(143, 0), 0) << "the two oldest values before the update";
  e.update_exc_err(19661, 20);
  EXPECT_EQ(e.test_err(20, 0), 1) << "two steps of 1.2 on the newest value";
  // A lag of 100 reads the second and third values: the one above the
  // limit reaches them with the next update, which moves every value back.
  EXPECT_EQ(e.test_err(100, 0), 0);
  e.update_exc_err(32767, 40);
  EXPECT_EQ(e.test_err(100, 0), 1) << "the value above the limit moved back";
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

// The first subframe searches 7 lags around the open-loop lag, moved
// inside 20..143 at either end.
TEST(G729Stages, FirstSubframeRangeStaysWithinThePitchRange) {
  const Word16 table[][3] = {{20, 20, 26},  {22, 20, 26},  {23, 20, 26},   {24, 21, 27},  {60, 57, 63},
                             {139, 136, 142}, {140, 137, 143}, {141, 137, 143}, {143, 137, 143}};
  for (const auto& t : table) {
    Word16 mn = 0, mx = 0;
    G729Codec::FirstSubframeRange(t[0], &mn, &mx);
    EXPECT_EQ(mn, t[1]) << "open-loop lag " << t[0];
    EXPECT_EQ(mx, t[2]) << "open-loop lag " << t[0];
  }
}

// A reflection coefficient at the edge of stability (above 32750 in
// magnitude) leaves the previous frame's filter and first two reflection
// coefficients in place; a stable autocorrelation gives a new filter,
// which becomes the previous one.
TEST(G729Stages, UnstableAutocorrelationKeepsThePreviousFilter) {
  struct Case {
    Word16 r2;
    bool keeps;
  };
  const Case cases[] = {{32760, true}, {16000, false}};
  for (const Case& k : cases) {
    G729Codec c;
    Word16 rh[kOrderP1] = {32767, 0, k.r2}, rl[kOrderP1] = {};
    Word16 a[kOrderP1], rc[kOrder];
    Word16 oldA[kOrderP1] = {4096, 100, 200}, oldRc[2] = {111, 222};
    Word32 err;
    Word16 errExp;
    c.Levinson(kOrder, rh, rl, a, rc, oldA, oldRc, &err, &errExp);
    const bool kept = a[1] == 100 && a[2] == 200 && rc[0] == 111 && rc[1] == 222;
    EXPECT_EQ(kept, k.keeps) << "r2 " << k.r2 << ": a1 " << a[1] << " a2 " << a[2] << " rc " << rc[0] << " " << rc[1];
    if (!k.keeps) {
      EXPECT_EQ(oldA[2], a[2]) << "the new filter becomes the previous one";
    }
  }
}

// A filter whose polynomials do not give 10 roots on the unit circle (here
// one with a root outside it) keeps the previous LSPs; a stable one gives
// 10 new ones in falling order.
TEST(G729Stages, FewerThanTenRootsKeepThePreviousLsps) {
  const Word16 old[kOrder] = {30000, 26000, 21000, 15000, 8000, 0, -8000, -15000, -21000, -26000};
  const Word16 outside[kOrderP1] = {4096, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8192};
  const Word16 stable[kOrderP1] = {4096, -4000};
  G729Codec c;
  Word16 lsp[kOrder];
  c.LpcToLsp(outside, lsp, old);
  for (int i = 0; i < kOrder; i++) EXPECT_EQ(lsp[i], old[i]) << i;
  c.LpcToLsp(stable, lsp, old);
  bool same = true;
  for (int i = 0; i < kOrder; i++) same = same && lsp[i] == old[i];
  EXPECT_FALSE(same);
  for (int i = 0; i + 1 < kOrder; i++) EXPECT_GT(lsp[i], lsp[i + 1]) << i;
}

// The pitch gain is the target's projection on the filtered adaptive
// vector, limited to 0 .. 1.2 (19661 in Q14).
TEST(G729Stages, PitchGainIsLimitedTo1Point2) {
  struct Case {
    double scale;
    Word16 gain;
  };
  const Case cases[] = {{0.5, 8192}, {1.0, 16384}, {1.5, 19661}, {2.0, 19661}, {-1.0, 0}};
  Word16 y1[kSubframe];
  for (int i = 0; i < kSubframe; i++) y1[i] = static_cast<Word16>((i * 37 % 23 - 11) * 300);
  for (const Case& k : cases) {
    G729Codec c;
    Word16 xn[kSubframe], g[4];
    for (int i = 0; i < kSubframe; i++) xn[i] = static_cast<Word16>(k.scale * y1[i]);
    EXPECT_NEAR(c.G_pitch(xn, y1, g, kSubframe), k.gain, 2) << "target " << k.scale << " x the filtered vector";
  }
}

// In the first subframe a fraction is searched up to lag 84; from 85 on
// the lag is whole. The second subframe searches fractions at any lag.
TEST(G729Stages, FractionalPitchSearchStopsAfterLag84InTheFirstSubframe) {
  struct Case {
    Word16 lag, frac;  // the target: the past excitation at this delay
    int subframe;
    Word16 wantLag, wantFrac;
  };
  const Case cases[] = {
      {84, 1, 0, 84, 1},  {84, -1, 0, 84, -1}, {85, 1, 0, 85, 0},
      {85, -1, 0, 85, 0}, {86, -1, 0, 86, 0},  {85, 1, kSubframe, 85, 1},
  };
  for (const Case& k : cases) {
    G729Codec c;
    Word16 buf[kPitMax + kInterpol + 1 + kSubframe] = {};
    std::uint32_t r = 1;
    for (int i = 0; i < kPitMax + kInterpol + 1; i++) {
      r = r * 1103515245u + 12345u;
      buf[i] = static_cast<Word16>((static_cast<int>(r >> 16) & 0x7FFF) / 4 - 4096);
    }
    Word16* exc = buf + kPitMax + kInterpol + 1;
    const Word16 h[kSubframe] = {4096};  // a unit impulse response (Q12)
    Word16 xn[kSubframe];
    c.Pred_lt_3(exc, k.lag, k.frac, kSubframe);
    for (int i = 0; i < kSubframe; i++) xn[i] = exc[i];
    Word16 frac = 9;
    Word16 lag = c.Pitch_fr3cp(exc, xn, h, kSubframe, static_cast<Word16>(k.lag - 3), static_cast<Word16>(k.lag + 3),
                               k.subframe, &frac, 1);
    EXPECT_EQ(lag, k.wantLag) << k.lag << " " << k.frac << " in subframe " << k.subframe / kSubframe;
    EXPECT_EQ(frac, k.wantFrac) << k.lag << " " << k.frac << " in subframe " << k.subframe / kSubframe;
  }
}

// Pitch sharpening of the impulse response and of the codevector applies to
// lags below the subframe length only: from 40 on, h is left as it was and
// the codevector holds nothing but its pulses (multiples of 8192, give or
// take one per pulse).
TEST(G729Stages, ALagOf40OrMoreLeavesTheResponseAndCodevectorUnsharpened) {
  enum Book { k8k, k6k4, k11k8Fwd, k11k8Bwd };
  for (Book book : {k8k, k6k4, k11k8Fwd, k11k8Bwd}) {
    for (Word16 t0 : {39, 40, 60}) {
      G729Codec c;
      c.InitForEncoding();
      Word16 x[kSubframe], cn[kSubframe], h[kSubframe], h0[kSubframe], code[kSubframe], y[kSubframe];
      Word16 idx[5], sign;
      for (int i = 0; i < kSubframe; i++) {
        x[i] = static_cast<Word16>((i * 53 % 29 - 14) * 200);
        cn[i] = x[i];
        h0[i] = h[i] = static_cast<Word16>(4096 - 90 * i);
      }
      const Word16 sharp = 8000;  // Q14
      switch (book) {
        case k8k: c.ACELP_Codebook(x, h, t0, sharp, 0, code, y, &sign); break;
        case k6k4: c.ACELP_CodebookD(x, h, t0, sharp, code, y, &sign); break;
        case k11k8Fwd: c.ACELP_10i40_35bits(x, cn, h, t0, sharp, code, y, idx); break;
        case k11k8Bwd: c.ACELP_12i40_44bits(x, cn, h, t0, sharp, code, y, idx); break;
      }
      bool hSame = true, onlyPulses = true;
      for (int i = 0; i < kSubframe; i++) {
        hSame = hSame && h[i] == h0[i];
        int r = (code[i] % 8192 + 8192) % 8192;
        onlyPulses = onlyPulses && (r <= 3 || r >= 8189);
      }
      EXPECT_EQ(hSame, t0 >= kSubframe) << "codebook " << book << ", lag " << t0;
      if (t0 >= kSubframe) {
        EXPECT_TRUE(onlyPulses) << "codebook " << book << ", lag " << t0;
      }
    }
  }
}
