// Forward LPC analysis: windowed autocorrelation, Levinson-Durbin, the
// conversions between predictor coefficients, LSPs and LSFs, subframe
// interpolation and the adaptive perceptual-weighting factors.
#include "g729_codec.h"

namespace orvo::g729 {

void G729Codec::Autocorrelation(const Word16* x, int m, Word16* rh, Word16* rl, Word16* expR0) {
  if (m < 0 || m > kOrderBwd) {
    // More lags than the window's zero tail holds: a coding fault. The
    // order is kept within it and the fault counted.
    domainFaults_++;
    m = m < 0 ? 0 : kOrderBwd;
  }
  // Zeros after the window let every lag's sum run over the whole window
  // length (the extra products are zero), a length fixed at compile time.
  Word16 y[kWindow + kOrderBwd] = {};
  for (int i = 0; i < kWindow; i++) y[i] = MultR(x[i], hamwindow[i]);
  Word32 sum;
  *expR0 = 1;
  bool overflowed;
  do {
    // Scale the window down until its energy fits. The flag is read into
    // a local at once: Add clears Overflow when its own result fits.
    Overflow = 0;
    sum = MacFwd(1, y, y, kWindow);
    overflowed = Overflow != 0;
    if (overflowed) {
      for (int i = 0; i < kWindow; i++) y[i] = Shr(y[i], 2);
      *expR0 = Add(*expR0, 4);
    }
  } while (overflowed);
  Word16 norm = NormL(sum);
  sum = LShl(sum, norm);
  LExtract(sum, &rh[0], &rl[0]);
  *expR0 = Sub(*expR0, norm);
  // The energy sum did not saturate, so no lag's sum can (2|ab| <= a^2 + b^2):
  // plain sums give the operators' results.
  for (int i = 1; i <= m; i++) {
    sum = 2 * PlainDot<kWindow>(y, y + i);
    sum = LShl(sum, norm);
    LExtract(sum, &rh[i], &rl[i]);
  }
}

void G729Codec::Lag_window(int m, Word16* rh, Word16* rl) {
  for (int i = 1; i <= m; i++) {
    Word32 x = Mpy32(rh[i], rl[i], lag_h[i - 1], lag_l[i - 1]);
    LExtract(x, &rh[i], &rl[i]);
  }
}

void G729Codec::Levinson(int m, const Word16* rh, const Word16* rl, Word16* a, Word16* rc, Word16* oldA, Word16* oldRc,
                         Word32* err, Word16* errExp) {
  Word16 ah[kOrderBwd + 1], al[kOrderBwd + 1], anh[kOrderBwd + 1], anl[kOrderBwd + 1];
  Word16 hi, lo, kh, kl, alpH, alpL;

  Word32 t1 = LComp(rh[1], rl[1]);
  Word32 t2 = LAbs(t1);
  Word32 t0 = Div32(t2, rh[0], rl[0]);
  if (t1 > 0) t0 = LNegate(t0);
  LExtract(t0, &kh, &kl);
  rc[0] = kh;
  t0 = LShr(t0, 4);
  LExtract(t0, &ah[1], &al[1]);

  t0 = Mpy32(kh, kl, kh, kl);
  t0 = LAbs(t0);
  t0 = LSub(INT32_MAX, t0);
  LExtract(t0, &hi, &lo);
  t0 = Mpy32(rh[0], rl[0], hi, lo);
  Word16 alpExp = NormL(t0);
  t0 = LShl(t0, alpExp);
  LExtract(t0, &alpH, &alpL);

  for (int i = 2; i <= m; i++) {
    t0 = 0;
    for (int j = 1; j < i; j++) t0 = LAdd(t0, Mpy32(rh[j], rl[j], ah[i - j], al[i - j]));
    t0 = LShl(t0, 4);
    t1 = LComp(rh[i], rl[i]);
    t0 = LAdd(t0, t1);
    t1 = LAbs(t0);
    t2 = Div32(t1, alpH, alpL);
    if (t0 > 0) t2 = LNegate(t2);
    t2 = LShl(t2, alpExp);
    LExtract(t2, &kh, &kl);
    rc[i - 1] = kh;
    if (Abs(kh) > 32750) {
      // Unstable: keep the previous frame's filter.
      for (int j = 0; j <= m; j++) a[j] = oldA[j];
      rc[0] = oldRc[0];
      rc[1] = oldRc[1];
      *err = LDepositH(alpH);
      *errExp = alpExp;
      return;
    }
    for (int j = 1; j < i; j++) {
      t0 = Mpy32(kh, kl, ah[i - j], al[i - j]);
      t0 = LAdd(t0, LComp(ah[j], al[j]));
      LExtract(t0, &anh[j], &anl[j]);
    }
    t2 = LShr(t2, 4);
    LExtract(t2, &anh[i], &anl[i]);

    t0 = Mpy32(kh, kl, kh, kl);
    t0 = LAbs(t0);
    t0 = LSub(INT32_MAX, t0);
    LExtract(t0, &hi, &lo);
    t0 = Mpy32(alpH, alpL, hi, lo);
    Word16 j = NormL(t0);
    t0 = LShl(t0, j);
    LExtract(t0, &alpH, &alpL);
    alpExp = Add(alpExp, j);
    for (int q = 1; q <= i; q++) {
      ah[q] = anh[q];
      al[q] = anl[q];
    }
  }
  *err = LComp(alpH, alpL);
  *errExp = alpExp;
  a[0] = 4096;
  oldA[0] = 4096;
  for (int i = 1; i <= m; i++) {
    t0 = LComp(ah[i], al[i]);
    a[i] = Round(LShl(t0, 1));
    oldA[i] = a[i];
  }
  oldRc[0] = rc[0];
  oldRc[1] = rc[1];
}

namespace {

// One Chebyshev evaluation in exact 64-bit arithmetic, following the
// operators' sequence step by step. Returns false when any step would have
// left 32 bits (the operators would have saturated there); otherwise *out is
// exactly the operators' result.
bool ChebpsPlain(Word16 x, const Word16* f, int n, const ChebpsScale& c, Word16* out) {
  // Nonzero high bits of v + 2^31 mark a value outside 32 bits.
  std::uint64_t outside = 0;
  auto check = [&outside](std::int64_t v) {
    outside |= (static_cast<std::uint64_t>(v) + 0x80000000u) >> 32;
    return v;
  };
  auto mult = [](std::int64_t a, std::int64_t b) { return 2 * a * b; };
  std::int64_t t = mult(x, c.xFactor);
  t = check(t + check(mult(f[1], c.fFactor)));
  std::int64_t b1h = t >> 16, b1l = (t >> 1) - b1h * 32768;
  std::int64_t b2h = c.b2Start, b2l = 0;
  // Mpy32By16 of (hi, lo) by x: Mult(lo, x) never saturates for lo in 0..32767.
  auto mpy = [&](std::int64_t hi, std::int64_t lo) { return check(check(mult(hi, x)) + mult((lo * x) >> 15, 1)); };
  int i;
  for (i = 2; i < n; i++) {
    t = mpy(b1h, b1l);
    t = check(2 * t);
    t = check(t + check(mult(b2h, -32768)));
    t = check(t - 2 * b2l);
    t = check(t + check(mult(f[i], c.fFactor)));
    b2h = b1h;
    b2l = b1l;
    b1h = t >> 16;
    b1l = (t >> 1) - b1h * 32768;
  }
  t = mpy(b1h, b1l);
  t = check(t + check(mult(b2h, -32768)));
  t = check(t - 2 * b2l);
  t = check(t + check(mult(f[i], c.fFactorLast)));
  t = check(t * (static_cast<std::int64_t>(1) << c.lastShift));
  *out = static_cast<Word16>(t >> 16);
  return outside == 0;
}

}  // namespace

// The Chebyshev polynomial at x, in one of the two fixed-point scales of the
// LSP root search: the exact 64-bit path when no step saturates, else the
// operators' saturating sequence.
Word16 G729Codec::ChebpsScaled(Word16 x, const Word16* f, int n, const ChebpsScale& c) {
  Word16 plain;
  if (ChebpsPlain(x, f, n, c, &plain)) {
    Overflow = 0;  // as the last Mult of the operators' sequence leaves it
    return plain;
  }
  Word16 b0h, b0l, b1h, b1l, b2h = c.b2Start, b2l = 0;
  Word32 t0 = LMult(x, c.xFactor);
  t0 = LMac(t0, f[1], c.fFactor);
  LExtract(t0, &b1h, &b1l);
  int i;
  for (i = 2; i < n; i++) {
    t0 = Mpy32By16(b1h, b1l, x);
    t0 = LShl(t0, 1);
    t0 = LMac(t0, b2h, -32768);
    t0 = LMsu(t0, b2l, 1);
    t0 = LMac(t0, f[i], c.fFactor);
    LExtract(t0, &b0h, &b0l);
    b2l = b1l;
    b2h = b1h;
    b1l = b0l;
    b1h = b0h;
  }
  t0 = Mpy32By16(b1h, b1l, x);
  t0 = LMac(t0, b2h, -32768);
  t0 = LMsu(t0, b2l, 1);
  t0 = LMac(t0, f[i], c.fFactorLast);
  t0 = LShl(t0, static_cast<Word16>(c.lastShift));
  return ExtractH(t0);
}

Word16 G729Codec::Chebps_11(Word16 x, const Word16* f, int n) {
  return ChebpsScaled(x, f, n, ChebpsScale{256, 512, 4096, 2048, 6});
}

Word16 G729Codec::Chebps_10(Word16 x, const Word16* f, int n) {
  return ChebpsScaled(x, f, n, ChebpsScale{128, 256, 8192, 4096, 7});
}

void G729Codec::LpcToLsp(const Word16* a, Word16* lsp, const Word16* oldLsp) {
  Word16 f1[kNc + 1], f2[kNc + 1];
  bool quartered = false;
  f1[0] = 2048;
  f2[0] = 2048;
  Overflow = 0;
  bool ovf = false;
  for (int i = 0; i < kNc; i++) {
    Word32 t0 = LMult(a[i + 1], 16384);
    t0 = LMac(t0, a[kOrder - i], 16384);
    Word16 x = ExtractH(t0);
    f1[i + 1] = Sub(x, f1[i]);
    if (Overflow) ovf = true;
    t0 = LMult(a[i + 1], 16384);
    t0 = LMsu(t0, a[kOrder - i], 16384);
    x = ExtractH(t0);
    f2[i + 1] = Add(x, f2[i]);
    if (Overflow) ovf = true;
  }
  if (ovf) {
    quartered = true;
    f1[0] = 1024;
    f2[0] = 1024;
    for (int i = 0; i < kNc; i++) {
      Word32 t0 = LMult(a[i + 1], 8192);
      t0 = LMac(t0, a[kOrder - i], 8192);
      f1[i + 1] = Sub(ExtractH(t0), f1[i]);
      t0 = LMult(a[i + 1], 8192);
      t0 = LMsu(t0, a[kOrder - i], 8192);
      f2[i + 1] = Add(ExtractH(t0), f2[i]);
    }
  }
  auto cheb = [&](Word16 x, const Word16* f) { return quartered ? Chebps_10(x, f, kNc) : Chebps_11(x, f, kNc); };

  int nf = 0, ip = 0, j = 0;
  const Word16* coef = f1;
  Word16 xlow = grid[0];
  Word16 ylow = cheb(xlow, coef);
  while (nf < kOrder && j < 60) {
    j++;
    Word16 xhigh = xlow, yhigh = ylow;
    xlow = grid[j];
    ylow = cheb(xlow, coef);
    if (LMult(ylow, yhigh) <= 0) {
      for (int i = 0; i < 4; i++) {
        Word16 xmid = Add(Shr(xlow, 1), Shr(xhigh, 1));
        Word16 ymid = cheb(xmid, coef);
        if (LMult(ylow, ymid) <= 0) {
          yhigh = ymid;
          xhigh = xmid;
        } else {
          ylow = ymid;
          xlow = xmid;
        }
      }
      Word16 x = Sub(xhigh, xlow);
      Word16 y = Sub(yhigh, ylow);
      Word16 xint;
      if (y == 0) {
        xint = xlow;
      } else {
        Word16 sign = y;
        y = Abs(y);
        Word16 e = NormS(y);
        y = Shl(y, e);
        y = DivS(16383, y);
        Word32 t0 = LMult(x, y);
        t0 = LShr(t0, Sub(20, e));
        y = ExtractL(t0);
        if (sign < 0) y = Negate(y);
        t0 = LMult(ylow, y);
        t0 = LShr(t0, 11);
        xint = Sub(xlow, ExtractL(t0));
      }
      lsp[nf] = xint;
      xlow = xint;
      nf++;
      ip = 1 - ip;
      coef = ip ? f2 : f1;
      ylow = cheb(xlow, coef);
    }
  }
  if (nf < kOrder)
    for (int i = 0; i < kOrder; i++) lsp[i] = oldLsp[i];
}

void G729Codec::Get_lsp_pol(const Word16* lsp, Word32* f) {
  Word16 hi, lo;
  f[0] = LMult(4096, 2048);
  f[1] = LMsu(0, lsp[0], 512);
  Word32* fp = f + 2;
  const Word16* lp = lsp + 2;
  for (int i = 2; i <= 5; i++) {
    *fp = fp[-2];
    for (int j = 1; j < i; j++, fp--) {
      LExtract(fp[-1], &hi, &lo);
      Word32 t0 = Mpy32By16(hi, lo, *lp);
      t0 = LShl(t0, 1);
      *fp = LAdd(*fp, fp[-2]);
      *fp = LSub(*fp, t0);
    }
    *fp = LMsu(*fp, *lp, 512);
    fp += i;
    lp += 2;
  }
}

void G729Codec::Lsp_Az(const Word16* lsp, Word16* a) {
  Word32 f1[6], f2[6];
  Get_lsp_pol(&lsp[0], f1);
  Get_lsp_pol(&lsp[1], f2);
  for (int i = 5; i > 0; i--) {
    f1[i] = LAdd(f1[i], f1[i - 1]);
    f2[i] = LSub(f2[i], f2[i - 1]);
  }
  a[0] = 4096;
  for (int i = 1, j = 10; i <= 5; i++, j--) {
    a[i] = ExtractL(LShrR(LAdd(f1[i], f2[i]), 13));
    a[j] = ExtractL(LShrR(LSub(f1[i], f2[i]), 13));
  }
}

void G729Codec::Lsp_lsf(const Word16* lsp, Word16* lsf, int m) {
  Word16 ind = 63;
  for (int i = m - 1; i >= 0; i--) {
    while (Sub(table[ind], lsp[i]) < 0 && ind > 0) ind = Sub(ind, 1);
    Word32 t = LMult(Sub(lsp[i], table[ind]), slope[ind]);
    Word16 tmp = Round(LShl(t, 3));
    lsf[i] = Add(tmp, Shl(ind, 8));
  }
}

void G729Codec::Lsf_lsp2(const Word16* lsf, Word16* lsp, int m) {
  for (int i = 0; i < m; i++) {
    Word16 freq = Mult(lsf[i], 20861);
    Word16 ind = Shr(freq, 8);
    Word16 offset = static_cast<Word16>(freq & 0x00FF);
    if (ind > 63) ind = 63;
    if (ind < 0) ind = 0;
    Word32 t = LMult(slope_cos[ind], offset);
    lsp[i] = Add(table2[ind], ExtractL(LShr(t, 13)));
  }
}

void G729Codec::Lsp_lsf2(const Word16* lsp, Word16* lsf, int m) {
  Word16 ind = 63;
  for (int i = m - 1; i >= 0; i--) {
    while (Sub(table2[ind], lsp[i]) < 0) {
      ind = Sub(ind, 1);
      if (ind <= 0) break;
    }
    Word16 offset = Sub(lsp[i], table2[ind]);
    Word32 t = LMult(slope_acos[ind], offset);
    Word16 freq = Add(Shl(ind, 9), ExtractL(LShr(t, 12)));
    lsf[i] = Mult(freq, 25736);
  }
}

void G729Codec::Weight_Az(const Word16* a, Word16 gamma, int m, Word16* ap) {
  ap[0] = a[0];
  Word16 fac = gamma;
  for (int i = 1; i < m; i++) {
    ap[i] = Round(LMult(a[i], fac));
    fac = Round(LMult(fac, gamma));
  }
  ap[m] = Round(LMult(a[m], fac));
}

void G729Codec::Int_qlpc(const Word16* lspOld, const Word16* lspNew, Word16* az) {
  Word16 lsp[kOrder];
  for (int i = 0; i < kOrder; i++) lsp[i] = Add(Shr(lspNew[i], 1), Shr(lspOld[i], 1));
  Lsp_Az(lsp, az);
  Lsp_Az(lspNew, az + kOrderP1);
}

void G729Codec::Int_lpc(const Word16* lspOld, const Word16* lspNew, Word16* lsfInt, Word16* lsfNew, Word16* az) {
  Word16 lsp[kOrder];
  for (int i = 0; i < kOrder; i++) lsp[i] = Add(Shr(lspNew[i], 1), Shr(lspOld[i], 1));
  Lsp_Az(lsp, az);
  Lsp_lsf(lsp, lsfInt, kOrder);
  Lsp_lsf(lspNew, lsfNew, kOrder);
}

// Log-area ratio log((1 + k) / (1 - k)) of a reflection coefficient (Q15)
// in Q11, through Log2.
Word16 G729Codec::LogAreaRatio(Word16 rc) {
  Word16 k = Abs(rc);
  Word16 e1, f1, e2, f2;
  Log2(static_cast<Word32>(32768) + k, &e1, &f1);
  Log2(static_cast<Word32>(32768) - k, &e2, &f2);
  // log2 ratio in Q15, at most about 16 * 32768.
  Word32 d = LAdd(LShl(LDepositL(Sub(e1, e2)), 15), LDepositL(Sub(f1, f2)));
  Word16 hi, lo;
  LExtract(d, &hi, &lo);
  Word32 lar = Mpy32By16(hi, lo, 22713);  // ln 2 in Q15 -> Q15 of ln
  Word16 out = Saturate(LShr(lar, 4));    // Q11
  return rc < 0 ? Negate(out) : out;
}

void G729Codec::perc_var(Word16* gamma1, Word16* gamma2, const Word16* lsfInt, const Word16* lsfNew, const Word16* rc) {
  Word16 larNew[2], lar[2][2];
  for (int i = 0; i < 2; i++) larNew[i] = LogAreaRatio(rc[i]);
  for (int i = 0; i < 2; i++) {
    lar[0][i] = Add(Shr(larNew[i], 1), Shr(larOld_[i], 1));
    lar[1][i] = larNew[i];
    larOld_[i] = larNew[i];
  }
  for (int k = 0; k < 2; k++) {
    Word16 crit0 = lar[k][0], crit1 = lar[k][1];
    if (smoothFlag_ != 0) {
      if (crit0 < -3564 && crit1 > 1331) smoothFlag_ = 0;  // -1.74, 0.65 in Q11
    } else {
      if (crit0 > -3113 || crit1 < 881) smoothFlag_ = 1;  // -1.52, 0.43 in Q11
    }
    if (smoothFlag_ == 0) {
      // Strong spectral tilt: weighting from the closest LSF pair.
      gamma1[k] = 32113;
      const Word16* lsf = k == 0 ? lsfInt : lsfNew;
      Word16 dmin = Sub(lsf[1], lsf[0]);
      for (int i = 1; i < kOrder - 1; i++) {
        Word16 d = Sub(lsf[i + 1], lsf[i]);
        if (d < dmin) dmin = d;
      }
      // gamma2 = 1.0 - 6.0 * dmin with dmin in radians; the LSFs here
      // are Q15 of the normalised frequency, so 6.0 * 2 pi = 37.699.
      Word32 g = LSub(32767, LShr(LMult(dmin, 19302), 10));
      if (g < 13107) g = 13107;
      if (g > 22938) g = 22938;
      gamma2[k] = static_cast<Word16>(g);
    } else {
      gamma1[k] = 30802;
      gamma2[k] = 19661;
    }
  }
}

}  // namespace orvo::g729
