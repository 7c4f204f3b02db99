// 11.8 kbit/s side of the coder: the backward-adaptive LPC analysis of order
// 30 on the past synthesised speech, the frame-by-frame choice between the
// backward filter and the quantised forward filter, the statistics steering
// that choice, and the music detector watching the VAD decision.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr int kBwdLen = kOrderBwd + 35 + kFrame;   // 145
constexpr Word16 kCIntStart = 4506;

Word16 ClampWord(Word32 v, Word32 lo, Word32 hi) {
    return static_cast<Word16>(v < lo ? lo : v > hi ? hi : v);
}
}  // namespace

// Hybrid window over the synthesis buffer: a recursive part decaying by
// 10368 (Q15) per frame for the older samples and a direct part for the
// newest 35. Sums are exact 64-bit integers.
void G729Codec::autocorr_hyb_window(const Word16* x, Word16* rh, Word16* rl) {
    // hw is stored newest first: hw[0] weights x[144], the latest sample, and hw[144] the oldest.
    Word16 w[kBwdLen];
    for (int i = 0; i < kBwdLen; i++) w[i] = MultR(x[i], hw[kBwdLen - 1 - i]);
    std::int64_t r[kOrderBwd + 1];
    for (int k = 0; k <= kOrderBwd; k++) {
        std::int64_t rec = 0, direct = 0;
        // The sum starts at 30 so that w[i - k] stays inside the array at the largest lag, k = 30.
        for (int i = 30; i < 110; i++) rec += static_cast<std::int64_t>(w[i]) * w[i - k];
        for (int i = 110; i < kBwdLen; i++) direct += static_cast<std::int64_t>(w[i]) * w[i - k];
        // hybMem_ carries one recursive sum per lag from call to call, so this must run exactly
        // once per frame and in frame order; a skipped or repeated call changes every later
        // filter.
        hybMem_[k] = ((hybMem_[k] * 10368) >> 15) + rec / 2;
        r[k] = 2 * hybMem_[k] + direct / 2;
    }
    Lag_window_bwd(r, rh, rl);
}

void G729Codec::Lag_window_bwd(std::int64_t* r, Word16* rh, Word16* rl) {
    // Bring the correlations to 32 bits by one common shift.
    int s = 0;
    while ((r[0] >> s) > 0x3FFFFFFF) s++;
    Word32 r32[kOrderBwd + 1];
    for (int k = 0; k <= kOrderBwd; k++) r32[k] = static_cast<Word32>(r[k] >> s);
    // Lag 0 is not windowed, so the tables start at lag 1 and are read at k - 1.
    for (int k = 1; k <= kOrderBwd; k++) {
        Word16 hi, lo;
        LExtract(r32[k], &hi, &lo);
        r32[k] = Mpy32(hi, lo, lag_h_bwd[k - 1], lag_l_bwd[k - 1]);
    }
    // Adding one keeps lag 0 nonzero when every correlation is zero, so the normalisation below
    // has something to work on.
    for (int k = 0; k <= kOrderBwd; k++) r32[k] = LAdd(r32[k], 1);
    Word16 norm = NormL(r32[0]);
    for (int k = 0; k <= kOrderBwd; k++) LExtract(LShl(r32[k], norm), &rh[k], &rl[k]);
}

// Logarithmic energy with 2048 units per factor of ten, so a difference of 205 is about 1 dB. It
// splits the energy into a power of two and a mantissa, and interpolates the mantissa's logarithm
// in a table.
Word16 G729Codec::ener_dB(const Word16* x, int length) {
    std::int64_t e = 0;
    for (int i = 0; i < length; i++) e += static_cast<std::int64_t>(x[i]) * x[i];
    // Zero energy has to leave here: its mantissa would be 0 and the table index -16.
    if (e < 1) return 0;
    int top = 0;
    while ((e >> top) > 1) top++;   // floor(log2 e)
    int sh = top - 4;               // mantissa in 16..31
    std::int64_t m, frac;
    if (sh >= 0) {
        m = e >> sh;
        frac = sh >= 15 ? (e >> (sh - 15)) & 0x7FFF : (e << (15 - sh)) & 0x7FFF;
    } else {
        m = e << -sh;
        frac = 0;
    }
    // Index 0..15, and i + 1 is read too, so the table needs 17 entries. For e = 1000: top = 9, sh
    // = 5, m = 31, i = 15, frac = 8192 (a quarter step), and 3082 is added for the shift.
    int i = static_cast<int>(m - 16);
    Word32 v = ener_dB_table[i] + (((ener_dB_table[i + 1] - ener_dB_table[i]) * static_cast<Word32>(frac)) >> 15);
    v += (sh * 1233) / 2;   // 2048 log10(2) = 616.5 per octave
    return ClampWord(v, 0, 32767);
}

void G729Codec::int_bwd(Word16* aBwd) {
    // k is the weight of the previous filter in Q12. From 4506 the first call gives 4096, the
    // previous filter alone; each further call takes off 410, until the eleventh reaches 0 and the
    // new filter stands alone.
    Word16 k = Sub(cInt_, 410);
    if (k < 0) k = 0;
    Word16* a1 = aBwd;
    Word16* a2 = aBwd + kOrderBwd + 1;
    // The new filter is read from the first half of aBwd while the blend goes to the second half,
    // so this loop must finish before the next one overwrites the first half with the midpoint for
    // subframe one.
    for (int i = 0; i <= kOrderBwd; i++) {
        Word32 v = (static_cast<Word32>(4096 - k) * aBwd[i] + static_cast<Word32>(k) * prevFilter_[i] + 2048) >> 12;
        a2[i] = ClampWord(v, -32768, 32767);
    }
    for (int i = 0; i <= kOrderBwd; i++) a1[i] = static_cast<Word16>((static_cast<Word32>(a2[i]) + prevFilter_[i]) >> 1);
    cInt_ = k;
}

void G729Codec::tst_bwd_dominant(Word16 mode) {
    if (mode == 1)
        countBwd_++;
    else
        countFwd_++;
    // Halving both counts keeps their ratio but lets old frames fade: 90 and 10 become 45 and 5,
    // which still counts as dominant because 4 * 5 < 45.
    if (countBwd_ + countFwd_ >= 100) {
        countBwd_ = static_cast<Word16>(countBwd_ >> 1);
        countFwd_ = static_cast<Word16>(countFwd_ >> 1);
    }
    bwdDominant_ = (countBwd_ + countFwd_ >= 10 && 4 * countFwd_ < countBwd_) ? 1 : 0;
}

void G729Codec::calc_stat(Word16 gapBwd, Word16 gapFwd, Word16 mode) {
    Word32 g = globStat_;
    if (mode == 1) {
        if (statBwd_ < 32767) statBwd_++;
        valStatBwd_ = ClampWord(static_cast<Word32>(valStatBwd_) + 250, 0, 32767);
        if (statBwd_ == 20)
            g += 2500;
        else if (statBwd_ > 20)
            g += 500;
    } else if (prevLpcMode_ == 1) {
        // Leaving backward mode after a short run costs confidence: three frames have earned 750,
        // so 4250 is taken off. The cost reaches zero at 20 frames.
        if (statBwd_ < 20) g -= 5000 - valStatBwd_;
        statBwd_ = 0;
        valStatBwd_ = 0;
    }
    Word32 diff = static_cast<Word32>(gapBwd) - gapFwd;
    // A better backward gain raises the statistic only below 13000, the level set_lpc_mode
    // requires for backward mode; a worse one lowers it at any level.
    if (g < 13000) {
        if (diff > 819) g += 3200;
        else if (diff > 614) g += 2400;
        else if (diff > 410) g += 1600;
        else if (diff > 205) g += 800;
        else if (diff > 0) g += 400;
    }
    if (-diff > 955) g -= 6400;
    else if (-diff > 819) g -= 3200;
    else if (-diff > 614) g -= 1600;
    else if (-diff > 410) g -= 800;
    else if (-diff > 205) g -= 400;
    globStat_ = ClampWord(g, 0, 32000);
}

void G729Codec::update_bwd() {
    prevLpcMode_ = 0;
    bwdDominant_ = 0;
    cInt_ = kCIntStart;
    // Values above 10000 sink by 2621 but stop at 10000, so 12000 becomes 10000; lower values are
    // left as they are.
    if (globStat_ > 10000) globStat_ = globStat_ - 2621 < 10000 ? 10000 : static_cast<Word16>(globStat_ - 2621);
}

void G729Codec::perc_vare(Word16* gamma1, Word16* gamma2) {
    Word16 g1 = bwdDominant_ ? 32112 : 29491;
    gamma1[0] = gamma1[1] = g1;
    gamma2[0] = gamma2[1] = 13107;
}

Word16 G729Codec::set_lpc_mode(const Word16* speech, const Word16* aqFwd, Word16* aBwd, const Word16* lspNew,
                               const Word16* lspOld) {
    Word16 res[kFrame];
    Word16 eSpeech = ener_dB(speech, kFrame);
    Residue(kOrderBwd, aBwd, speech, res, kSubframe);
    Residue(kOrderBwd, aBwd, speech + kSubframe, res + kSubframe, kSubframe);
    Word16 gapBwd = Sub(eSpeech, ener_dB(res, kFrame));
    // int_bwd replaces aBwd with the two subframe filters, so the gain of the pure backward filter
    // has to be measured before this call. The caller gets the interpolated pair back.
    int_bwd(aBwd);
    Residue(kOrderBwd, aBwd, speech, res, kSubframe);
    Residue(kOrderBwd, aBwd + kOrderBwd + 1, speech + kSubframe, res + kSubframe, kSubframe);
    Word16 gapInt = Sub(eSpeech, ener_dB(res, kFrame));
    Residue(kOrder, aqFwd, speech, res, kSubframe);
    Residue(kOrder, aqFwd + kOrderP1, speech + kSubframe, res + kSubframe, kSubframe);
    Word16 gapFwd = Sub(eSpeech, ener_dB(res, kFrame));

    // The margin granted to the backward filter grows with the statistic: 508 at 13000 and 955 at
    // 32000.
    Word16 thresh = Add(static_cast<Word16>(3 * (globStat_ >> 7)), 205);
    Word16 mode = (gapInt > Sub(gapFwd, thresh) && gapBwd > Sub(gapFwd, thresh) && gapBwd > 0 && gapInt > 0) ? 1 : 0;
    if (globStat_ < 13000) mode = 0;
    Word32 dist = 0;
    for (int i = 0; i < kOrder; i++) {
        Word16 d = Sub(lspNew[i], lspOld[i]);
        dist = LMac(dist, d, d);
    }
    // The limit is 0.03 in Q31. Below the top of the statistic it is 0, which a sum of squares
    // cannot undercut, so staying in backward mode on a steady spectrum is possible only at 32000.
    Word32 limit = globStat_ >= 32000 ? 64424509 : 0;
    if (dist < limit && mode == 0 && prevLpcMode_ == 1 && gapBwd > 0 && gapInt > 0) mode = 1;
    if (eSpeech >= 8192) {
        tst_bwd_dominant(mode);
        calc_stat(gapBwd, gapFwd, mode);
    } else {
        mode = 0;
        if (globStat_ > 13000) globStat_ = 13000;
    }
    // A forward frame restarts the fade, so the next backward run begins from the previous filter
    // again.
    if (mode == 0) cInt_ = kCIntStart;
    return mode;
}

}  // namespace orvo::g729
