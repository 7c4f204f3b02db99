// Discontinuous transmission: the comfort-noise description (SID frames),
// the decision to send one, and the comfort-noise excitation that keeps the
// encoder's memories in step with what a decoder synthesises.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
// The newest two frames form one current sum and three such pair sums form the past average, so
// the past filter looks back over six frames. The members acf_ and sumAcf_ are sized for exactly
// these counts and must change with them.
constexpr int kNbCurAcf = 2;
constexpr int kNbSumAcf = 3;
// Both limits are Q15 excess ratios: 4855 / 32768 lets the prediction error grow by about 14.8 %
// before the spectrum counts as changed, 3161 / 32768 by about 9.6 % before the past filter is
// refused.
constexpr Word16 kFracThresh1 = 4855;
constexpr Word16 kFracThresh2 = 3161;
constexpr Word16 kFrSidMin = 3;
// Q15 smoothing weights, 0.875 for the old gain and 0.125 for the new one. They add up to 1, so a
// steady level is kept.
constexpr Word16 kAGain0 = 28672;
constexpr Word16 kAGain1 = 4096;
constexpr std::int64_t kGMax = 5000;
constexpr Word32 kLog2Of640Q15 = 305459;    // 2 frames x 80 samples x 4 (the Acf scale)
constexpr Word16 kDbPerLog2Q13 = 24660;     // 3.0103 in Q13

// Integer root rounded down, settling one result bit per step from the highest power of four not
// above v. For v = 10, the bit 4 leaves 6 with r = 4, then the bit 1 leaves 1 with r = 3, and 3 is
// returned. Zero gives zero.
std::uint64_t IntSqrt(std::uint64_t v) {
    std::uint64_t r = 0, bit = static_cast<std::uint64_t>(1) << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

Word16 Clip16(std::int64_t v) {
    return static_cast<Word16>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}
}  // namespace

void G729Codec::InitCodCng() {
    for (Word16& v : sumAcf_) v = 0;
    // Empty slots get a large shift because Calc_sum_acf scales to the smallest shift it finds.
    // Their zero values then add nothing and do not set the scale when a stored frame has a lower
    // shift.
    for (Word16& v : shSumAcf_) v = 40;
    for (Word16& v : acf_) v = 0;
    for (Word16& v : shAcf_) v = 40;
    ener_[0] = ener_[1] = 0;
    shEner_[0] = shEner_[1] = 40;
    enerDb_[0] = enerDb_[1] = 0;
    frCur_ = 0;
    flagChang_ = 0;
    countFr0_ = 0;
    nbEner_ = 0;
    curGain_ = 0;
    sidGain_ = tab_Sidgain[0];
    prevEnergyIdx_ = 0;
    for (int i = 0; i < kOrder; i++) lspSidQ_[i] = lspSid_reset[i];
    for (int i = 0; i <= kOrder; i++) {
        // 4096 is 1.0 in Q12, so the start filter is flat. Calc_RCoeff must run after this so that
        // rCoeff_ matches it: the square doubled is 2^25, which normalises by 5 bits to give
        // rcoeff[0] = 16384.
        pastCoeff_[i] = i == 0 ? 4096 : 0;
        cngOldA_[i] = i == 0 ? 4096 : 0;
    }
    cngOldRc_[0] = cngOldRc_[1] = 0;
    Calc_RCoeff(pastCoeff_, rCoeff_, &shRCoeff_);
}

void G729Codec::InitNoiseLsfPredictor() {
    for (int k = 0; k < kMaNp; k++)
        for (int i = 0; i < kOrder; i++) {
            noiseFg_[0][k][i] = fg[k][i];
            // The second predictor is a blend of the two speech predictors, 0.6 (19660) of the
            // first and 0.4 (13107) of the second in Q15. The noise_fg_sum tables are used with
            // the same index and must fit these coefficients.
            Word32 acc = LMult(fg[k][i], 19660);
            acc = LMac(acc, fg[kMaNp + k][i], 13107);
            noiseFg_[1][k][i] = ExtractH(acc);
        }
}

void G729Codec::Update_cng(const Word16* rh, Word16 expR, Word16 vad) {
    // Frames are stored newest first. Copying from the end down keeps each old value until it has
    // been moved.
    for (int i = kNbCurAcf * kOrderP1 - 1; i >= kOrderP1; i--) acf_[i] = acf_[i - kOrderP1];
    for (int i = kNbCurAcf - 1; i >= 1; i--) shAcf_[i] = shAcf_[i - 1];
    shAcf_[0] = Negate(Add(16, expR));
    for (int i = 0; i < kOrderP1; i++) acf_[i] = rh[i];
    frCur_ = Add(frCur_, 1);
    // A pair sum is due every second frame. With vad 0 it is left to the end of
    // EncodeComfortNoise, which adds it only after the past filter has been worked out, so the
    // current pair does not count as its own past.
    if (frCur_ == kNbCurAcf) {
        frCur_ = 0;
        if (vad != 0) Update_sumAcf();
    }
}

void G729Codec::Update_sumAcf() {
    for (int i = kNbSumAcf * kOrderP1 - 1; i >= kOrderP1; i--) sumAcf_[i] = sumAcf_[i - kOrderP1];
    for (int i = kNbSumAcf - 1; i >= 1; i--) shSumAcf_[i] = shSumAcf_[i - 1];
    Calc_sum_acf(acf_, shAcf_, sumAcf_, &shSumAcf_[0], kNbCurAcf);
}

void G729Codec::Calc_sum_acf(const Word16* acf, const Word16* shAcf, Word16* sum, Word16* shSum, int nb) {
    Word16 sh0 = shAcf[0];
    for (int i = 1; i < nb; i++)
        if (shAcf[i] < sh0) sh0 = shAcf[i];
    // The 14 bits place 16-bit values high in the accumulator, yet three of them still fit: 3 x
    // 32767 x 2^14 is below 2^31. With shifts 3 and 5, sh0 becomes 17 and the blocks move left by
    // 14 and 12, which puts them on one scale.
    sh0 = Add(sh0, 14);
    Word32 tab[kOrderP1] = {};
    for (int i = 0; i < nb; i++) {
        Word16 t = Sub(sh0, shAcf[i]);
        for (int j = 0; j < kOrderP1; j++) tab[j] = LAdd(tab[j], LShl(LDepositL(acf[i * kOrderP1 + j]), t));
    }
    // One shift, taken from lag 0, serves all lags so their ratios survive. A lone block with lag
    // 0 = 16384 and shift 3 gives 2^28, t = 2, a sum of 16384 again and a returned shift of 17 + 2
    // - 16 = 3.
    Word16 t = NormL(tab[0]);
    for (int i = 0; i <= kOrder; i++) sum[i] = ExtractH(LShl(tab[i], t));
    *shSum = Add(sh0, Sub(t, 16));
}

void G729Codec::Calc_pastfilt(Word16* coeff) {
    Word16 s[kOrderP1], zero[kOrderP1] = {}, rc[kOrder], sh;
    Calc_sum_acf(sumAcf_, shSumAcf_, s, &sh, kNbSumAcf);
    // Without past energy there is nothing to fit, so the flat filter is returned and the
    // recursion is not run on zeros.
    if (s[0] == 0) {
        coeff[0] = 4096;
        for (int i = 1; i <= kOrder; i++) coeff[i] = 0;
        return;
    }
    // Local start values keep this recursion apart from cngOldA_ and cngOldRc_, which carry over
    // between frames for the current filter.
    Word16 oldA[kOrderP1] = {4096}, oldRc[2] = {};
    Word32 err;
    Word16 errExp;
    Levinson(kOrder, s, zero, coeff, rc, oldA, oldRc, &err, &errExp);
}

void G729Codec::Calc_RCoeff(const Word16* coeff, Word16* rcoeff, Word16* shRCoeff) {
    Word32 acc = 0;
    for (int j = 0; j <= kOrder; j++) acc = LMac(acc, coeff[j], coeff[j]);
    // The shift that normalises lag 0 is applied to the other lags too, and is returned because
    // Cmp_filt needs it to undo the scale.
    Word16 sh = NormL(acc);
    rcoeff[0] = Round(LShl(acc, sh));
    for (int i = 1; i <= kOrder; i++) {
        acc = 0;
        for (int j = 0; j <= kOrder - i; j++) acc = LMac(acc, coeff[j], coeff[j + i]);
        rcoeff[i] = Round(LShl(acc, sh));
    }
    *shRCoeff = sh;
}

// 1 when the filter whose autocorrelation is `rcoeff` predicts the signal of
// autocorrelation `acf` with an error more than (1 + fracThresh) times that
// of the signal's own optimal filter (autocorrelation `refCoeffR`).
Word16 G729Codec::Cmp_filt(const Word16* rcoeff, Word16 shRCoeff, const Word16* acf, const Word16* refCoeffR,
                           Word16 refShR, Word16 fracThresh) {
    // Computes the prediction error energy as the filter's autocorrelation times the signal's. If
    // the sum saturates, it is repeated with the signal one bit lower, so Overflow must be cleared
    // on each pass. The true value is the sum times 2^expOut.
    auto energy = [&](const Word16* r, Word16 shR, Word16* expOut) {
        Word16 sh = 0;
        Word32 sum;
        do {
            Overflow = 0;
            sum = LMult(r[0], Shr(acf[0], sh));
            for (int i = 1; i <= kOrder; i++) {
                Word16 a = Shr(acf[i], sh);
                sum = LMac(sum, r[i], a);   // the lags on both sides of lag 0
                sum = LMac(sum, r[i], a);
            }
            if (Overflow) sh++;
        } while (Overflow && sh < 16);
        *expOut = Sub(sh, shR);
        return sum;
    };
    Word16 eRef, eOpt;
    Word32 ref = energy(rcoeff, shRCoeff, &eRef);
    Word32 opt = energy(refCoeffR, refShR, &eOpt);
    // An optimal error of zero or less allows no ratio. Two zero energies, as for an all-zero
    // signal, count as matching.
    if (opt <= 0) return ref > 0 ? 1 : 0;
    // Bring both to one exponent, with a bit of headroom for the factor.
    ref = LShr(ref, 1);
    Word16 hi, lo;
    LExtract(LShr(opt, 1), &hi, &lo);
    opt = LAdd(LShr(opt, 1), Mpy32By16(hi, lo, fracThresh));
    // A positive d means one unit of ref is worth 2^d units of opt, so opt is shifted down;
    // otherwise ref is. Only right shifts are used, so neither side can overflow here.
    Word16 d = Sub(eRef, eOpt);
    if (d > 0)
        opt = LShr(opt, d);
    else
        ref = LShr(ref, Negate(d));
    return ref > opt ? 1 : 0;
}

// Fits a filter and level to the last two frames, decides whether to send a description, then
// builds the excitation and filters from the last one sent. ana[0] receives the frame type; on a
// SID frame ana[1] to ana[3] take the LSF indexes and ana[4] the gain index. Other frames leave
// those four untouched.
void G729Codec::EncodeComfortNoise(Word16* exc, Word16 pastVad, Word16* lspOldQ, Word16* aq, Word16* ana) {
    Word16 curAcf[kOrderP1], shCur, zero[kOrderP1] = {}, rc[kOrder];
    Word16 curCoeff[kOrderP1];
    ener_[1] = ener_[0];
    shEner_[1] = shEner_[0];
    enerDb_[1] = enerDb_[0];
    Calc_sum_acf(acf_, shAcf_, curAcf, &shCur, kNbCurAcf);
    Word32 energyDbQ13;
    if (curAcf[0] == 0) {
        curCoeff[0] = 4096;
        for (int i = 1; i <= kOrder; i++) curCoeff[i] = 0;
        energyDbQ13 = -20 * 8192;
    } else {
        Word32 err;
        Word16 errExp, e, f;
        Levinson(kOrder, curAcf, zero, curCoeff, rc, cngOldA_, cngOldRc_, &err, &errExp);
        // Residual energy per sample in dB: log2 of err * 2^(-errExp-shCur-16) / 640.
        Log2(err, &e, &f);
        // The exponent goes above 15 fraction bits, giving a log2 in Q15. An exponent sum of 10
        // with f = 16384 is 344064; less 305459 it is 38605, or 1.178, and times 3.0103 about 3.55
        // dB in Q13.
        Word32 x = LAdd(LShl(LDepositL(Sub(Sub(Sub(e, errExp), shCur), 16)), 15), LDepositL(f));
        x = LSub(x, kLog2Of640Q15);
        Word16 hi, lo;
        LExtract(x, &hi, &lo);
        energyDbQ13 = Mpy32By16(hi, lo, kDbPerLog2Q13);
    }
    ener_[0] = energyDbQ13;
    Word16 curRa[kOrderP1], curShR;
    Calc_RCoeff(curCoeff, curRa, &curShR);

    Word16 idx, levelDb;
    // With pastVad set, a description is always sent, and the level average restarts from this
    // frame alone so that older energy does not leak in.
    if (pastVad != 0) {
        ana[0] = kSid;
        countFr0_ = 0;
        nbEner_ = 1;
        Qua_Sidgain(ener_, shEner_, nbEner_, &levelDb, &idx);
    } else {
        nbEner_ = nbEner_ < 2 ? static_cast<Word16>(nbEner_ + 1) : 2;
        Qua_Sidgain(ener_, shEner_, nbEner_, &levelDb, &idx);
        if (Cmp_filt(rCoeff_, shRCoeff_, curAcf, curRa, curShR, kFracThresh1) != 0) flagChang_ = 1;
        Word16 diff = Sub(sid_level_dB[prevEnergyIdx_], levelDb);
        if (Abs(diff) > 2) flagChang_ = 1;
        countFr0_ = Add(countFr0_, 1);
        // After a SID frame the next two frames send nothing and the third may. flagChang_ stays
        // set until a description goes out, so a change seen during the wait is still reported.
        // The counter is then held at 3 and cannot grow.
        if (countFr0_ < kFrSidMin) {
            ana[0] = kNoTransmission;
        } else {
            ana[0] = flagChang_ != 0 ? kSid : kNoTransmission;
            countFr0_ = kFrSidMin;
        }
    }

    if (ana[0] == kSid) {
        countFr0_ = 0;
        flagChang_ = 0;
        const Word16* lpc;
        Calc_pastfilt(pastCoeff_);
        Calc_RCoeff(pastCoeff_, rCoeff_, &shRCoeff_);
        // The smoother past filter is preferred while it still suits the current signal. Either
        // way rCoeff_ ends up describing the filter actually sent, which is what later frames are
        // compared with.
        if (Cmp_filt(rCoeff_, shRCoeff_, curAcf, curRa, curShR, kFracThresh2) == 0) {
            lpc = pastCoeff_;
        } else {
            lpc = curCoeff;
            Calc_RCoeff(curCoeff, rCoeff_, &shRCoeff_);
        }
        Word16 lspNew[kOrder];
        LpcToLsp(lpc, lspNew, lspOldQ);
        lsfq_noise(lspNew, lspSidQ_, ana + 1);
        prevEnergyIdx_ = idx;
        ana[4] = idx;
        sidGain_ = tab_Sidgain[idx];
    }

    // The gain jumps to the new level when pastVad is set and otherwise glides: from 800 towards
    // 1600 the next value is 700 + 200 = 900.
    if (pastVad != 0)
        curGain_ = sidGain_;
    else
        curGain_ = Add(MultR(curGain_, kAGain0), MultR(sidGain_, kAGain1));
    ComfortNoiseExcitation(curGain_, exc, &seed_, true);
    // Interpolation needs the previous LSPs, so it must come before the copy that replaces them.
    Int_qlpc(lspOldQ, lspSidQ_, aq);
    Copy(lspSidQ_, lspOldQ, kOrder);
    if (frCur_ == 0) Update_sumAcf();
}

void G729Codec::Qua_Sidgain(const Word32* ener, const Word16* shEner, int nbEner, Word16* enerDb, Word16* index) {
    (void)shEner;
    Word32 x = ener[0];
    // Each level is halved before the addition so the sum cannot overflow. The mean is taken in
    // dB: 20 and 30 dB give 25 dB.
    if (nbEner == 2) x = LAdd(LShr(ener[0], 1), LShr(ener[1], 1));
    *index = Quant_Energy(x);
    *enerDb = sid_level_dB[*index];
}

Word16 G729Codec::Quant_Energy(Word32 energyDbQ13) {
    // Thresholds are whole dB scaled to Q13, and a level equal to one moves past it. The search
    // stops at the first threshold above the level, so the table has to rise; the result lies in
    // 0..31.
    Word16 idx = 0;
    while (idx < 31 && energyDbQ13 >= static_cast<Word32>(sid_thr_dB_bcg729[idx]) * 8192) idx++;
    return idx;
}

void G729Codec::lsfq_noise(const Word16* lspNew, Word16* lspq, Word16* idx) {
    Word16 lsf[kOrder], wegt[kOrder], errlsf[2 * kOrder], lsfq[kOrder];
    Lsp_lsf2(lspNew, lsf, kOrder);
    if (lsf[0] < 40) lsf[0] = 40;
    // Working upwards, each value is pushed at least 642 above its already corrected neighbour.
    // The cap on the last one can undo that: 25700 followed by 26342 is capped to 25681, and the
    // neighbour then drops to 25360 to restore the order.
    for (int i = 0; i < kOrder - 1; i++)
        if (Sub(lsf[i + 1], lsf[i]) < 2 * 321) lsf[i + 1] = Add(lsf[i], 2 * 321);
    if (lsf[kOrder - 1] > 25681) lsf[kOrder - 1] = 25681;
    if (lsf[kOrder - 1] < lsf[kOrder - 2]) lsf[kOrder - 2] = Sub(lsf[kOrder - 1], 321);
    Get_wegt(lsf, wegt);
    // The prediction from past frames is removed once per predictor, so Qnt_e can compare both
    // against the same codebooks.
    for (int m = 0; m < 2; m++) Lsp_prev_extract(lsf, errlsf + m * kOrder, noiseFg_[m], noise_fg_sum_inv[m]);
    Qnt_e(errlsf, wegt, idx, lsfq);
    Lsf_lsp2(lsfq, lspq, kOrder);
}

// Full search of both predictors and both SID stages (2 x 32 x 16
// candidates): never worse than an M-best search, same indexes on the wire.
void G729Codec::Qnt_e(const Word16* errlsf, const Word16* wegt, Word16* idx, Word16* lsfq) {
    Word32 best = INT32_MAX;
    int bm = 0, b1 = 0, b2 = 0;
    Word16 cand[kOrder];
    for (int m = 0; m < 2; m++)
        for (int i1 = 0; i1 < 32; i1++)
            for (int i2 = 0; i2 < 16; i2++) {
                // One second-stage index picks two rows, one for the lower five values and another
                // for the upper five.
                for (int j = 0; j < kOrder; j++)
                    cand[j] = Add(lspcb1[PtrTab_1[i1]][j], lspcb2[PtrTab_2[j < kNc ? 0 : 1][i2]][j]);
                Word32 dist;
                Lsp_get_tdist(wegt, cand, &dist, errlsf + m * kOrder, noise_fg_sum[m]);
                // The strict comparison keeps the first of equal candidates, so the indexes do not
                // depend on anything but the search order.
                if (LSub(dist, best) < 0) {
                    best = dist;
                    bm = m;
                    b1 = i1;
                    b2 = i2;
                }
            }
    idx[0] = static_cast<Word16>(bm);
    idx[1] = static_cast<Word16>(b1);
    idx[2] = static_cast<Word16>(b2);
    // Rebuild the quantised LSFs as a decoder does and update the predictor.
    Word16 buf[kOrder];
    for (int j = 0; j < kOrder; j++) buf[j] = Add(lspcb1[PtrTab_1[b1]][j], lspcb2[PtrTab_2[j < kNc ? 0 : 1][b2]][j]);
    Lsp_expand_1_2(buf, 10);
    // Composing reads the predictor history, so it must precede the update that shifts buf into
    // it. The stability correction touches only the output, not the history.
    Lsp_prev_compose(buf, lsfq, noiseFg_[bm], noise_fg_sum[bm]);
    Lsp_prev_update(buf);
    Lsp_stability(lsfq);
}

// Adding twelve random values approximates a normal distribution. The sum stays within 12 x 32768,
// so after the shift by 7 it lies within +-3072 and fits 16 bits.
Word16 G729Codec::Gauss(Word16* seed) {
    Word32 acc = 0;
    for (int i = 0; i < 12; i++) acc = LAdd(acc, LDepositL(NextRandom(seed)));
    return ExtractL(LShr(acc, 7));
}

// The root of a 32-bit value in the operators' scale (2 x root^2 <= x). The
// comfort-noise excitation below takes roots of 64-bit values instead (the
// Gaussian vector's level 40 x 2^40 / its energy, up to 2^45, and the pulse
// gain's discriminant, up to 2^34 and more), which this one cannot hold, so it
// uses IntSqrt.
Word16 G729Codec::Sqrt(Word32 x) {
    // Tries bits from 2^14 down to 2^1, so the result is always even. For x = 200, 8 is kept, 12
    // fails as 288 exceeds 200, and 10 fits exactly.
    Word16 rez = 0, exp = 0x4000;
    for (int i = 0; i < 14; i++) {
        Word32 acc = LMult(Add(rez, exp), Add(rez, exp));
        if (x >= acc) rez = Add(rez, exp);
        exp = Shr(exp, 1);
    }
    return rez;
}

// Comfort-noise excitation of one frame: per subframe a random adaptive
// vector (random lag and gain), a Gaussian vector at half the target level,
// and four random signed pulses whose gain brings the subframe's energy to
// 40 x gain^2. Integer arithmetic, exact on every platform.
void G729Codec::ComfortNoiseExcitation(Word16 curGain, Word16* exc, Word16* seed, bool encoder) {
    if (curGain == 0) {
        // Silence draws no random numbers, so the seed stays as it was. Both subframes still
        // report a lag, with zero gain, to keep the memories moving.
        for (int i = 0; i < kFrame; i++) exc[i] = 0;
        for (int k = 0; k < 2; k++) NoteComfortNoiseLag(kSubframe + 1, 0, encoder, 0);
        return;
    }
    const std::int64_t g = curGain;   // Q3
    for (int s = 0; s < kFrame; s += kSubframe) {
        Word16* cur = exc + s;
        // This word is used up completely: 2 bits of fraction, 6 of lag (40..103), then two pulses
        // of 3 position bits and 1 sign bit. The order of draws is part of the result, since
        // another generator with the same seed must take the same bits.
        Word16 r = NextRandom(seed);
        Word16 frac = static_cast<Word16>((r & 3) - 1);
        // Four codes map to three fractions, so 0 comes up twice as often as -1 or 1.
        if (frac == 2) frac = 0;
        r = Shr(r, 2);
        Word16 t0 = static_cast<Word16>((r & 0x3F) + 40);
        r = Shr(r, 6);
        int pos[4], sgn[4];
        pos[0] = (r & 7) * 5;
        r = Shr(r, 3);
        sgn[0] = r & 1;
        r = Shr(r, 1);
        pos[1] = (r & 7) * 5 + 1;
        r = Shr(r, 3);
        sgn[1] = r & 1;
        r = NextRandom(seed);
        pos[2] = (r & 7) * 5 + 2;
        r = Shr(r, 3);
        sgn[2] = r & 1;
        r = Shr(r, 1);
        // The last pulse uses one bit to choose between two tracks. All four positions differ
        // modulo 5, so pulses never coincide, which the gain equation below relies on.
        pos[3] = ((r >> 1) & 7) * 5 + 3 + (r & 1);
        r = Shr(r, 4);
        sgn[3] = r & 1;
        Word16 gp = static_cast<Word16>(NextRandom(seed) & 0x1FFF);   // Q14, below 0.5

        Word16 excg[kSubframe];
        std::int64_t eg = 0;
        for (int i = 0; i < kSubframe; i++) {
            excg[i] = Gauss(seed);
            eg += static_cast<std::int64_t>(excg[i]) * excg[i];
        }
        // Avoids a division by zero. The root below is 2^20 x sqrt(40 / eg), and the shift by 4
        // removes the Q3 of g and halves the amplitude. With eg = 40 x 512^2 and g = 80 (10.0) the
        // factor is 10240, which turns a sample of 512 into 5.
        if (eg == 0) eg = 1;
        // Gaussian part at half the target amplitude: factor in Q20.
        std::int64_t factQ20 = (g * static_cast<std::int64_t>(IntSqrt((static_cast<std::uint64_t>(40) << 40) / static_cast<std::uint64_t>(eg)))) >> 4;

        // Writes the adaptive vector into cur from the excitation before it, so exc needs valid
        // history in front and the first subframe must be finished before the second. build reads
        // cur again, so cur is not overwritten until the gain is known.
        Pred_lt_3(cur, t0, frac, kSubframe);
        Word16 ex1[kSubframe];
        auto build = [&](Word16 gain) {
            std::int64_t e1 = 0;
            for (int i = 0; i < kSubframe; i++) {
                std::int64_t v = ((static_cast<std::int64_t>(cur[i]) * gain) >> 14) + ((excg[i] * factQ20) >> 20);
                ex1[i] = Clip16(v);
                e1 += static_cast<std::int64_t>(ex1[i]) * ex1[i];
            }
            return e1;
        };
        std::int64_t e1 = build(gp);
        // The shift by 6 removes the squared Q3 scale: g = 80 gives 40 x 6400 / 64 = 4000.
        const std::int64_t target = (40 * g * g) >> 6;
        std::int64_t b = 0;
        for (int p = 0; p < 4; p++) b += sgn[p] ? -ex1[pos[p]] : ex1[pos[p]];
        // Four pulses of size x change the energy to e1 + 2bx + 4x^2, and setting that equal to
        // the target gives this discriminant. With e1 = 3000, b = 20 and target 4000 it is 4400,
        // the root is 66, and the solutions are 11 and -21.
        std::int64_t delta = b * b - 4 * (e1 - target);
        // No pulse size can reach the target because the energy is already too high. The adaptive
        // part is dropped and the equation set up again; a discriminant still negative becomes 0
        // so the unsigned root is not fed a wrapped value.
        if (delta < 0) {
            gp = 0;
            e1 = build(0);
            b = 0;
            for (int p = 0; p < 4; p++) b += sgn[p] ? -ex1[pos[p]] : ex1[pos[p]];
            delta = b * b - 4 * (e1 - target);
            if (delta < 0) delta = 0;
        }
        std::int64_t root = static_cast<std::int64_t>(IntSqrt(static_cast<std::uint64_t>(delta)));
        std::int64_t x1 = (-b + root) / 4, x2 = (-b - root) / 4;
        // The smaller solution reaches the same energy with the weaker pulses, 11 rather than -21
        // above. If it is then limited to 5000, the subframe misses the target energy.
        std::int64_t x = (x1 < 0 ? -x1 : x1) < (x2 < 0 ? -x2 : x2) ? x1 : x2;
        if (x > kGMax) x = kGMax;
        if (x < -kGMax) x = -kGMax;
        for (int i = 0; i < kSubframe; i++) cur[i] = ex1[i];
        for (int p = 0; p < 4; p++) cur[pos[p]] = Clip16(static_cast<std::int64_t>(cur[pos[p]]) + (sgn[p] ? -x : x));
        NoteComfortNoiseLag(t0, frac, encoder, gp);
    }
}

// What a subframe of comfort noise leaves behind. The encoder keeps its
// taming memory in step; a decoder instead keeps its six-entry lag history
// for pitch tracking (the random lag goes first), marks the excitation
// stationary (state 2), keeps the fraction and restarts its counter.
void G729Codec::NoteComfortNoiseLag(Word16 t0, Word16 frac, bool encoder, Word16 gainPit) {
    if (encoder) {
        // gainPit is the gain actually used, so it is 0 when the adaptive part was dropped.
        update_exc_err(gainPit, t0);
        return;
    }
    for (int i = 5; i > 0; i--) dec_.pitchHistory[i] = dec_.pitchHistory[i - 1];
    dec_.pitchHistory[0] = t0;
    dec_.pitchStationarity = 2;
    dec_.pitchFrac = frac;
    dec_.pitchCount = 0;
}

}  // namespace orvo::g729
