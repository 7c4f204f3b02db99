// Adaptive codebook: open- and closed-loop pitch, lag coding, the filters
// every stage uses and the taming of the pitch loop.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr Word16 kThreshPit = 27853;            // 0.85 in Q15
// On the scale of excErr_, where update_exc_err adds 0x4000 for 1.0, this is 60000.
constexpr Word32 kThreshErr = 983040000;        // taming threshold
constexpr int kInter4 = 4;
}  // namespace

// Splits the lags into three ranges so that no range holds both a lag and its double: with pitMin
// 20 they are pitMax..80, 79..40 and 39..20. Lag_max picks a winner in each, and the tests at the
// end favour the shorter lags. The signal must be readable from -pitMax.
Word16 G729Codec::Pitch_ol(const Word16* signal, int pitMin, int pitMax, int length) {
    Word16 scal[kPitMax + kFrame];
    Word16* scaled = scal + pitMax;
    // The flag is cleared here because the loop's additions set it but do not reset it, so one
    // test afterwards covers the whole energy sum.
    Overflow = 0;
    Word32 sum = 0;
    for (int i = -pitMax; i < length; i++) sum = LMac(sum, signal[i], signal[i]);
    if (Overflow == 1) {
        for (int i = -pitMax; i < length; i++) scaled[i] = Shr(signal[i], 3);
    } else if (LSub(sum, 1048576) < 0) {
        // A doubled energy below 2^20 means no sample exceeds 724 in magnitude, so eight times it,
        // at most 5792, still fits 16 bits.
        for (int i = -pitMax; i < length; i++) scaled[i] = Shl(signal[i], 3);
    } else {
        for (int i = -pitMax; i < length; i++) scaled[i] = signal[i];
    }
    Word16 max1, max2, max3;
    int j = pitMin * 4;
    Word16 p1 = Lag_max(scaled, length, pitMax, j, &max1);
    int i = j - 1;
    j = pitMin * 2;
    Word16 p2 = Lag_max(scaled, length, i, j, &max2);
    i = j - 1;
    Word16 p3 = Lag_max(scaled, length, i, pitMin, &max3);
    // A shorter lag wins once it passes 85% of the current best, which keeps multiples of the true
    // pitch from being chosen. With max1 = 1000 the product is 850, so max2 = 851 wins and 850
    // does not. max1 is replaced too, because the next test must compare with the winner so far.
    if (Sub(Mult(max1, kThreshPit), max2) < 0) {
        max1 = max2;
        p1 = p2;
    }
    if (Sub(Mult(max1, kThreshPit), max3) < 0) p1 = p3;
    return p1;
}

// Finds the lag with the largest raw correlation, then normalises that winner alone by the root of
// its delayed segment's energy, so that Pitch_ol can compare values from different ranges.
Word16 G729Codec::Lag_max(const Word16* signal, int length, int lagMax, int lagMin, Word16* corMax) {
    Word32 max = INT32_MIN;
    Word16 pMax = static_cast<Word16>(lagMax);
    // Every partial correlation is at most sum |s_j s_(j-i)| <= the energy of
    // the whole span (2|ab| <= a^2 + b^2): when twice that fits 32 bits no
    // step can saturate and plain sums give the operators' results.
    std::int64_t energy = 0;
    for (int j = -lagMax; j < length; j++) energy += static_cast<std::int32_t>(signal[j]) * signal[j];
    bool plain = 2 * energy <= INT32_MAX;
    for (int i = lagMax; i >= lagMin; i--) {
        Word32 t;
        if (plain) {
            t = 2 * PlainDot(signal, signal - i, length);
        } else {
            t = MacFwd(0, signal, signal - i, length);
        }
        // The saturating difference matters on the first pass: subtracting INT32_MIN from a
        // non-negative t would wrap in plain arithmetic. The >= test while i falls gives ties to
        // the shorter lag.
        if (LSub(t, max) >= 0) {
            max = t;
            pMax = static_cast<Word16>(i);
        }
    }
    Word32 t = MacFwd(0, signal - pMax, signal - pMax, length);
    t = InvSqrt(t);
    Word16 mh, ml, eh, el;
    LExtract(max, &mh, &ml);
    LExtract(t, &eh, &el);
    t = Mpy32(mh, ml, eh, el);
    *corMax = ExtractL(t);
    return pMax;
}

// Closed-loop search: finds the best whole lag from the correlations of Norm_Corr, then refines it
// in thirds by interpolating those correlations. The result is the returned lag plus frac / 3,
// with frac in -1..1, the form Enc_lag3cp expects.
Word16 G729Codec::Pitch_fr3cp(const Word16* exc, const Word16* xn, const Word16* h, int length,
                              Word16 t0Min, Word16 t0Max, int iSubfr, Word16* frac, Word16 rate) {
    // Normalised correlations of lags tMin..tMax, stored from index 0.
    Word16 corr[kPitMax + 2 * kInter4 + 1];
    // The margin is exactly what Interpol_3 reaches: for lag t0Min and fraction -2 it reads down
    // to corr[0], and for t0Max up to the entry of tMax.
    int tMin = t0Min - kInter4;
    int tMax = t0Max + kInter4;
    Norm_Corr(exc, xn, h, length, tMin, tMax, corr);

    Word16 max = corr[t0Min - tMin];
    Word16 lag = t0Min;
    for (int i = t0Min + 1; i <= t0Max; i++) {
        // The >= test gives ties to the longer lag.
        if (Sub(corr[i - tMin], max) >= 0) {
            max = corr[i - tMin];
            lag = static_cast<Word16>(i);
        }
    }
    if (rate == 0 && iSubfr != 0) {
        // 6.4 kbit/s second subframe (4-bit lag): whole lags t0Min..t0Min+3
        // and t0Min+6..t0Max, thirds only between t0Min+3 and t0Min+6.
        Word16 best = 0;
        int bestD = -1;
        for (int d = 3 * t0Min; d <= 3 * t0Max; d++) {
            int rel = d - 3 * t0Min;
            // rel counts thirds above t0Min. With a ten-lag window, 0, 3, 6, 9, then 10..17, then
            // 18, 21, 24, 27 pass, which makes the 16 values a 4-bit index can hold.
            bool allowed = (rel % 3 == 0 && (rel <= 9 || rel >= 18)) || (rel > 9 && rel < 18);
            if (!allowed) continue;
            Word16 c = Interpol_3(&corr[d / 3 - tMin], static_cast<Word16>(d % 3));
            if (bestD < 0 || Sub(c, best) > 0) {
                best = c;
                bestD = d;
            }
        }
        Word16 t = static_cast<Word16>(bestD / 3);
        Word16 f = static_cast<Word16>(bestD % 3);
        // Two thirds up is rewritten as one third below the next lag: d = 152 gives 50 and 2,
        // which becomes 51 and -1, still 152 thirds.
        if (f == 2) {
            t++;
            f = -1;
        }
        *frac = f;
        return t;
    }
    // Longer lags in the first subframe stay whole because Enc_lag3cp has no fractional codes for
    // them.
    if (iSubfr == 0 && lag > 84) {
        *frac = 0;
        return lag;
    }
    max = Interpol_3(&corr[lag - tMin], -2);
    Word16 f = -2;
    for (Word16 i = -1; i <= 2; i++) {
        Word16 c = Interpol_3(&corr[lag - tMin], i);
        if (Sub(c, max) > 0) {
            max = c;
            f = i;
        }
    }
    // The ends of the search fold into the neighbouring lag: 50 - 2/3 becomes 49 + 1/3. The lag
    // can therefore end one step outside t0Min..t0Max, which the index formula in Enc_lag3cp
    // allows for.
    if (f == -2) {
        f = 1;
        lag = Sub(lag, 1);
    }
    if (f == 2) {
        f = -1;
        lag = Add(lag, 1);
    }
    *frac = f;
    return lag;
}

// Correlates the target with the filtered past excitation of each lag and divides by the root of
// that excitation's energy. Only tMin is convolved in full; each later lag is derived from the one
// before, so the lags must be visited in rising order.
void G729Codec::Norm_Corr(const Word16* exc, const Word16* xn, const Word16* h, int length,
                          int tMin, int tMax, Word16* corrNorm) {
    Word16 excf[kSubframe], scaledExcf[kSubframe];
    int k = -tMin;
    Convolve(&exc[k], h, excf, length);
    for (int j = 0; j < length; j++) scaledExcf[j] = Shr(excf[j], 2);
    Word32 s = MacFwd(0, excf, excf, length);
    Word16* sExcf;
    Word16 hFac, scaling;
    // Above 2^26 the filtered excitation is used at a quarter of its size, which divides its
    // energy by 16. The correlation and the root of the energy shrink alike, so their ratio is
    // kept apart from rounding.
    if (LSub(s, 67108864) <= 0) {
        sExcf = excf;
        hFac = 15 - 12;
        scaling = 0;
    } else {
        sExcf = scaledExcf;
        // New contributions must carry the same quarter scale as scaledExcf, hence two bits less
        // of left shift.
        hFac = 15 - 12 - 2;
        scaling = 2;
    }
    std::int64_t exn = 0;
    for (int j = 0; j < length; j++) exn += static_cast<std::int32_t>(xn[j]) * xn[j];
    for (int i = tMin; i <= tMax; i++) {
        // Exact 64-bit sums, used as they are when no step of the saturating
        // chain could have saturated (2|ab| <= a^2 + b^2 bounds the
        // correlation's partial sums).
        std::int64_t eexc = 0, cxy = 0;
        if (length == kSubframe) {
            eexc = WideDot<kSubframe>(sExcf, sExcf);
            cxy = WideDot<kSubframe>(xn, sExcf);
        } else {
            for (int j = 0; j < length; j++) {
                eexc += static_cast<std::int32_t>(sExcf[j]) * sExcf[j];
                cxy += static_cast<std::int32_t>(xn[j]) * sExcf[j];
            }
        }
        s = 2 * eexc <= INT32_MAX ? static_cast<Word32>(2 * eexc) : MacFwd(0, sExcf, sExcf, length);
        s = InvSqrt(s);
        Word16 nh, nl, ch, cl;
        LExtract(s, &nh, &nl);
        s = exn + eexc <= INT32_MAX ? static_cast<Word32>(2 * cxy) : MacFwd(0, xn, sExcf, length);
        LExtract(s, &ch, &cl);
        s = Mpy32(ch, cl, nh, nl);
        // A loud target can exceed 16 bits here; saturate rather than wrap.
        corrNorm[i - tMin] = Saturate(s);
        if (i != tMax) {
            // One more lag means one sample further back enters at the front of the segment.
            k--;
            // LMult then LShl by hFac, as one exact product clamped to 32
            // bits (the saturated words of both steps); no caller reads
            // Overflow from here (each resets it before its own test).
            const std::int64_t scale = static_cast<std::int64_t>(2) << hFac;
            // Runs downwards because sExcf[j - 1] must still hold the previous lag's value when it
            // is shifted up. With hFac 3 the scale is 16: exc 1000 and h 4096 give 65536000, whose
            // high word is 1000 again.
            for (int j = length - 1; j > 0; j--) {
                std::int64_t p = static_cast<std::int64_t>(exc[k]) * h[j] * scale;
                Word32 v = p > INT32_MAX ? INT32_MAX : p < INT32_MIN ? INT32_MIN : static_cast<Word32>(p);
                Word32 sum = (v >> 16) + sExcf[j - 1];
                sExcf[j] = static_cast<Word16>(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
            }
            // The new sample enters without a multiplication by h[0], which agrees with the
            // convolution when h[0] is 4096, that is 1.0 in Q12.
            sExcf[0] = Shr(exc[k], scaling);
        }
    }
}

// Turns lag and fraction into the transmitted index. Subframe 0 also writes the window
// *t0Min..*t0Max; later subframes code relative to that *t0Min, so subframe 0 must be coded first.
Word16 G729Codec::Enc_lag3cp(Word16 t0, Word16 frac, Word16* t0Min, Word16* t0Max, int pitMin, int pitMax,
                             int subframe, Word16 rate) {
    Word16 index;
    if (subframe == 0) {
        // Thirds run up to index 197 for lag 85, and whole lags continue at 86 + 112 = 198. Lag 19
        // with fraction 1 gives index 0.
        if (t0 <= 85)
            index = Add(Sub(Add(Add(t0, t0), t0), 58), frac);
        else
            index = Add(t0, 112);
        *t0Min = Sub(t0, 5);
        if (*t0Min < pitMin) *t0Min = static_cast<Word16>(pitMin);
        *t0Max = Add(*t0Min, 9);
        // The window keeps its ten lags at the upper limit by moving down: with pitMax 143 and t0
        // 143, 138..147 becomes 134..143.
        if (*t0Max > pitMax) {
            *t0Max = static_cast<Word16>(pitMax);
            *t0Min = Sub(*t0Max, 9);
        }
    } else if (rate == 0) {
        // 4 bits: 0..3 whole lags from t0Min, 4..11 thirds from t0Min + 3 1/3
        // to t0Min + 5 2/3, 12..15 whole lags from t0Min + 6.
        Word16 d = Add(Sub(Add(Add(t0, t0), t0), Add(Add(*t0Min, *t0Min), *t0Min)), frac);
        // d is the distance from *t0Min in thirds: 9 maps to 3, 10 to 4, 17 to 11, 18 to 12 and 27
        // to 15.
        if (d <= 9)
            index = static_cast<Word16>(d / 3);
        else if (d < 18)
            index = static_cast<Word16>(d - 6);
        else
            index = static_cast<Word16>(d / 3 + 6);
    } else {
        // i runs from -1 to 10 for results of Pitch_fr3cp, so the offset 2 makes the index start
        // at 0 (i = -1, frac = 1) and end at 31 (i = 10, frac = -1).
        Word16 i = Sub(t0, *t0Min);
        index = Add(Add(Add(Add(i, i), i), 2), frac);
    }
    return index;
}

// Parity over bits 2 to 7 of the index; the two lowest bits do not count. The sum starts at 1, so
// index 0 yields 1 and index 4 yields 0.
Word16 G729Codec::Parity_Pitch(Word16 index) {
    Word16 temp = Shr(index, 1);
    Word16 sum = 1;
    for (int i = 0; i <= 5; i++) {
        temp = Shr(temp, 1);
        sum = Add(sum, static_cast<Word16>(temp & 1));
    }
    return static_cast<Word16>(sum & 1);
}

// Writes the past excitation delayed by t0 + frac / 3 into exc itself. When t0 is shorter than
// length, later samples are built from ones written earlier in the same loop, so it must run
// forwards and in place.
void G729Codec::Pred_lt_3(Word16* exc, Word16 t0, Word16 frac, int length) {
    Word16* x0 = &exc[-t0];
    // A longer delay means an earlier position, hence the sign change: frac 1 becomes -1, then 2
    // with x0 moved back one, and -1 + 2/3 is the wanted -1/3.
    frac = Negate(frac);
    if (frac < 0) {
        frac = Add(frac, 3);
        x0--;
    }
    for (int j = 0; j < length; j++) {
        Word16* x1 = x0++;
        Word16* x2 = x0;
        // The filter table holds three interleaved phases: c1 weighs samples at and before the
        // position, c2 those after it, each stepping by three entries per sample.
        const Word16* c1 = &inter_3l[frac];
        const Word16* c2 = &inter_3l[3 - frac];
        Word32 s = 0;
        for (int i = 0, k = 0; i < kInterpol; i++, k += 3) {
            s = LMac(s, x1[-i], c1[k]);
            s = LMac(s, x2[i], c2[k]);
        }
        exc[j] = Round(s);
    }
}

// Here frac is a position ahead of x[0], not a delay as in Pred_lt_3, so it is not negated: -2
// becomes 1/3 past x[-1].
Word16 G729Codec::Interpol_3(const Word16* x, Word16 frac) {
    if (frac < 0) {
        frac = Add(frac, 3);
        x--;
    }
    const Word16* x1 = &x[0];
    const Word16* x2 = &x[1];
    const Word16* c1 = &inter_3[frac];
    const Word16* c2 = &inter_3[3 - frac];
    Word32 s = 0;
    for (int i = 0, k = 0; i < kInter4; i++, k += 3) {
        s = LMac(s, x1[-i], c1[k]);
        s = LMac(s, x2[i], c2[k]);
    }
    return Round(s);
}

// Gain is the correlation of xn with y1 over the energy of y1, in Q14. Both terms are also left in
// gCoeff as mantissa and exponent pairs.
Word16 G729Codec::G_pitch(const Word16* xn, const Word16* y1, Word16* gCoeff, int length) {
    Word16 scaledY1[kSubframe];
    for (int i = 0; i < length; i++) scaledY1[i] = Shr(y1[i], 2);
    Word16 expYy, yy, expXy, xy;
    Overflow = 0;
    // Starting at 1 keeps the energy above zero, so a silent y1 still gives a valid divisor.
    Word32 s = 1;
    for (int i = 0; i < length; i++) s = LMac(s, y1[i], y1[i]);
    if (Overflow == 0) {
        expYy = NormL(s);
        yy = Round(LShl(s, expYy));
    } else {
        s = 1;
        for (int i = 0; i < length; i++) s = LMac(s, scaledY1[i], scaledY1[i]);
        expYy = NormL(s);
        yy = Round(LShl(s, expYy));
        // y1 at a quarter of its size enters the energy twice, a factor of 16, so four bits come
        // off the exponent. The correlation below holds it once and loses two.
        expYy = Sub(expYy, 4);
    }
    Overflow = 0;
    s = 0;
    for (int i = 0; i < length; i++) s = LMac(s, xn[i], y1[i]);
    if (Overflow == 0) {
        expXy = NormL(s);
        xy = Round(LShl(s, expXy));
    } else {
        s = 0;
        for (int i = 0; i < length; i++) s = LMac(s, xn[i], scaledY1[i]);
        expXy = NormL(s);
        xy = Round(LShl(s, expXy));
        expXy = Sub(expXy, 2);
    }
    gCoeff[0] = yy;
    gCoeff[1] = Sub(15, expYy);
    gCoeff[2] = xy;
    gCoeff[3] = Sub(15, expXy);
    if (xy <= 0) {
        gCoeff[3] = -15;
        return 0;
    }
    // DivS needs a numerator no larger than its divisor; a halved 16-bit value stays below a
    // normalised yy of at least 16384. The halving also turns the Q15 quotient into Q14: equal
    // mantissas of 16384 and equal exponents give 16384, a gain of 1.0.
    xy = Shr(xy, 1);
    Word16 gain = DivS(xy, yy);
    gain = Shr(gain, Sub(expXy, expYy));
    // 19661 is 1.2 in Q14.
    if (gain > 19661) gain = 19661;
    return gain;
}

void G729Codec::Convolve(const Word16* x, const Word16* h, Word16* y, int length) {
    // Every partial sum of x[i] h[n - i] is at most (energy of x + energy of
    // h) / 2 (2|ab| <= a^2 + b^2): when that sum fits, plain sums are exact.
    std::int64_t ex = 0, eh = 0;
    for (int i = 0; i < length; i++) {
        ex += static_cast<std::int32_t>(x[i]) * x[i];
        eh += static_cast<std::int32_t>(h[i]) * h[i];
    }
    bool plain = ex + eh <= INT32_MAX;
    for (int n = 0; n < length; n++) {
        Word32 s;
        if (plain) {
            Word32 sum = 0;
            for (int i = 0; i <= n; i++) sum += static_cast<Word32>(x[i]) * h[n - i];
            s = 2 * sum;
        } else {
            s = 0;
            for (int i = 0; i <= n; i++) s = LMac(s, x[i], h[n - i]);
        }
        // Taking the high word after this shift divides the products by 4096, so h is in Q12.
        s = LShl(s, 3);
        y[n] = ExtractH(s);
    }
}

// Sum over j = 1..M of a[j] x[-j] in plain arithmetic (callers have proved
// it fits); the fixed order lets the compiler unroll it completely.
// The coefficients come reversed (rev[k] = a[M - k]) so that both rows run
// forward, which the compiler turns into multiply-add vector instructions.
template <int M>
static inline Word32 PlainTaps(const Word16* rev, const Word16* x) {
    const Word16* v = x - M;
    // Whole groups of eight go through PlainDot and the rest through the scalar loop: M = 10
    // splits into 8 and 2.
    constexpr int kVector = M / 8 * 8;
    Word32 s = PlainDot<kVector>(rev, v);
    for (int k = kVector; k < M; k++) s += static_cast<Word32>(rev[k]) * v[k];
    return s;
}

// rev holds a[M] down to a[1]; the caller applies a[0] itself.
template <int M>
static inline void Reversed(const Word16* a, Word16* rev) {
    for (int k = 0; k < M; k++) rev[k] = a[M - k];
}

// Sum of |a_j| of a filter: with it at most 32767 every partial sum of a
// filter step stays within 2 x 32767 x 32768, inside 32 bits.
static bool FilterCannotSaturate(const Word16* a, int m) {
    Word32 sum = 0;
    // The negation is done in 32 bits, so a coefficient of -32768 counts as 32768 and fails the
    // test instead of wrapping.
    for (int j = 0; j <= m; j++) sum += a[j] < 0 ? -static_cast<Word32>(a[j]) : a[j];
    return sum <= 32767;
}

// Filters x with a in Q12. The m samples before x must be valid history, and y must not overlap x,
// since later outputs still read earlier inputs.
void G729Codec::Residue(int m, const Word16* a, const Word16* x, Word16* y, int length) {
    if (FilterCannotSaturate(a, m)) {
        Word16 rev[kOrder];
        Reversed<kOrder>(a, rev);
        for (int i = 0; i < length; i++) {
            Word32 s = static_cast<Word32>(a[0]) * x[i];
            if (m == kOrder) {
                s += PlainTaps<kOrder>(rev, x + i);
            } else {
                for (int j = 1; j <= m; j++) s += static_cast<Word32>(a[j]) * x[i - j];
            }
            y[i] = Round(LShl(2 * s, 3));
        }
        return;
    }
    for (int i = 0; i < length; i++) {
        Word32 s = MacRev(LMult(x[i], a[0]), a, x + i, m, false);
        s = LShl(s, 3);
        y[i] = Round(s);
    }
}

// Outputs are built in tmp behind the m history samples, so each step finds its past at yy[-j]. y
// is written only after x has been read in full, so both may be the same buffer. With update
// false, mem is untouched and the call can serve as a trial.
void G729Codec::Syn_filte(int m, const Word16* a, const Word16* x, Word16* y, int length, Word16* mem, bool update) {
    Word16 tmp[kSubframe + kOrderBwd];
    Word16* yy = tmp;
    for (int i = 0; i < m; i++) *yy++ = mem[i];
    if (FilterCannotSaturate(a, m)) {
        Word16 rev[kOrder];
        Reversed<kOrder>(a, rev);
        for (int i = 0; i < length; i++) {
            Word32 s = static_cast<Word32>(x[i]) * a[0];
            if (m == kOrder) {
                s -= PlainTaps<kOrder>(rev, yy);
            } else {
                for (int j = 1; j <= m; j++) s -= static_cast<Word32>(a[j]) * yy[-j];
            }
            *yy++ = Round(LShl(2 * s, 3));
        }
    } else {
        for (int i = 0; i < length; i++) {
            Word32 s = MacRev(LMult(x[i], a[0]), a, yy, m, true);
            s = LShl(s, 3);
            *yy++ = Round(s);
        }
    }
    for (int i = 0; i < length; i++) y[i] = tmp[i + m];
    // Memories hold the last 30 outputs (mem points at the newest m of
    // them), so that a change of filter order finds its history.
    if (update) {
        // kOrderBwd - m samples in front of mem are written as well, so mem must point inside a
        // larger buffer, and length must be at least kOrderBwd.
        Word16* base = mem + m - kOrderBwd;
        for (int i = 0; i < kOrderBwd; i++) base[i] = y[length - kOrderBwd + i];
    }
}

// Returns 1 when the largest error bound among the zones this lag reads from is above the taming
// threshold. It relies on the history kept by update_exc_err.
Word16 G729Codec::test_err(Word16 t0, Word16 frac) {
    Word16 t1 = frac > 0 ? Add(t0, 1) : t0;
    int i = t1 - (kSubframe + kInterpol);
    if (i < 0) i = 0;
    Word16 zone1 = tab_zone[i];
    i = t1 + (kInterpol - 2);
    Word16 zone2 = tab_zone[i];
    Word32 maxloc = -1;
    for (int z = zone2; z >= zone1; z--)
        if (LSub(excErr_[z], maxloc) > 0) maxloc = excErr_[z];
    return LSub(maxloc, kThreshErr) > 0 ? 1 : 0;
}

// Advances the worst-case error of the pitch loop by one subframe: each bound e becomes gain * e +
// 1.0, with the gain in Q14 and 1.0 as 0x4000, and the largest result is stored.
void G729Codec::update_exc_err(Word16 gainPit, Word16 t0) {
    Word32 worst = -1;
    Word16 hi, lo;
    int n = t0 - kSubframe;
    // A lag shorter than the subframe repeats its own output, so the gain is applied twice: with e
    // and gain at 1.0 the first pass gives 2.0 and the second 3.0.
    if (n < 0) {
        LExtract(excErr_[0], &hi, &lo);
        Word32 t = Mpy32By16(hi, lo, gainPit);
        t = LShl(t, 1);
        t = LAdd(0x00004000, t);
        if (LSub(t, worst) > 0) worst = t;
        LExtract(t, &hi, &lo);
        t = Mpy32By16(hi, lo, gainPit);
        t = LShl(t, 1);
        t = LAdd(0x00004000, t);
        if (LSub(t, worst) > 0) worst = t;
    } else {
        Word16 zone1 = tab_zone[n];
        Word16 zone2 = tab_zone[t0 - 1];
        for (int i = zone1; i <= zone2; i++) {
            LExtract(excErr_[i], &hi, &lo);
            Word32 t = Mpy32By16(hi, lo, gainPit);
            t = LShl(t, 1);
            t = LAdd(0x00004000, t);
            if (LSub(t, worst) > 0) worst = t;
        }
    }
    // Moves the oldest entry first, so that no bound is overwritten before it is copied.
    for (int i = 3; i >= 1; i--) excErr_[i] = excErr_[i - 1];
    excErr_[0] = worst;
}

}  // namespace orvo::g729
