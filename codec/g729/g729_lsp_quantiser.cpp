// Switched-predictor two-stage vector quantiser of the LSFs (18 bits per
// frame). Distances compare with 32-bit saturating subtraction; on equal
// distances the first candidate stays.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
// LSF values here are radians in Q13, since Lsp_lsf2 scales by 25736, which is pi * 8192. The
// smallest spacing Lsp_stability enforces, 321, is therefore about 0.039 rad.
constexpr Word16 kGap1 = 10, kGap2 = 5, kGap3 = 321;

// The distances below add products that are never negative (the weights and
// fg_sum are positive, and each factor pair has one sign), so a chain of
// saturating LMac ends at INT32_MAX exactly when the true sum 2 x sum
// exceeds it: the exact 64-bit sum, clipped, is the operators' result.
Word32 SaturatedSum(std::int64_t sum) {
    return 2 * sum > INT32_MAX ? INT32_MAX : static_cast<Word32>(2 * sum);
}

// Gives what a saturating 16-bit subtraction would, from a plain 32-bit difference. Two 16-bit
// values differ by at most 65535, so that difference itself cannot overflow.
Word32 Clamp16(Word32 v) {
    return v > 32767 ? 32767 : v < -32768 ? -32768 : v;
}
// Floor for the first LSF and ceiling for the last, about 0.005 and 3.135 rad, which keeps both
// just inside 0..pi.
constexpr Word16 kLLimit = 40, kMLimit = 25681;
constexpr Word16 kPi04 = 1029, kPi92 = 23677;
}  // namespace

// The search runs on LSFs, so the LSPs are converted on the way in and the quantised result back
// on the way out. Two code words are written to ana. Each call also advances the predictor
// history, so it must run once per frame, in frame order.
void G729Codec::QuantizeLsp(const Word16* lsp, Word16* lspQ, Word16* ana) {
    Word16 lsf[kOrder], lsfQ[kOrder];
    Lsp_lsf2(lsp, lsf, kOrder);
    Lsp_qua_cs(lsf, lsfQ, ana);
    Lsf_lsp2(lsfQ, lspQ, kOrder);
}

// Fills every history row with the same vector. Prediction reads all kMaNp rows, so this has to
// run before the first frame is quantised.
void G729Codec::Lsp_encw_reset() {
    for (int k = 0; k < kMaNp; k++)
        for (int i = 0; i < kOrder; i++) freqPrev_[k][i] = freq_prev_reset[i];
}

void G729Codec::Lsp_qua_cs(const Word16* lsfIn, Word16* lsfOut, Word16* code) {
    Word16 wegt[kOrder];
    Get_wegt(lsfIn, wegt);
    Relspwed(lsfIn, wegt, lsfOut, code);
}

// Runs the full search once per predictor and keeps the closer result. The history is only read
// inside the loop, so both modes start from the same state.
void G729Codec::Relspwed(const Word16* lsp, const Word16* wegt, Word16* lspq, Word16* code) {
    Word16 rbuf[kOrder], buf[kOrder];
    Word16 cand[2], tindex1[2], tindex2[2];
    Word32 tdist[2];
    for (int mode = 0; mode < 2; mode++) {
        // fg holds kMaNp rows for each mode, so mode 1 starts at row kMaNp.
        const Word16(*fgm)[kOrder] = &fg[mode * kMaNp];
        Lsp_prev_extract(lsp, rbuf, fgm, fg_sum_inv[mode]);
        Word16 c;
        Lsp_pre_select(rbuf, &c);
        cand[mode] = c;
        Word16 index;
        Lsp_select_1(rbuf, lspcb1[c], wegt, &index);
        tindex1[mode] = index;
        for (int j = 0; j < kNc; j++) buf[j] = Add(lspcb1[c][j], lspcb2[index][j]);
        // Only the lower half of buf is filled at this point, so the spacing pass must stay within
        // it.
        Lsp_expand_1(buf, kGap1);
        Lsp_select_2(rbuf, lspcb1[c], wegt, &index);
        tindex2[mode] = index;
        for (int j = kNc; j < kOrder; j++) buf[j] = Add(lspcb1[c][j], lspcb2[index][j]);
        Lsp_expand_2(buf, kGap1);
        // Spreading one pair can narrow its neighbour, so a last pass with a smaller gap covers
        // the whole vector.
        Lsp_expand_1_2(buf, kGap2);
        Lsp_get_tdist(wegt, buf, &tdist[mode], rbuf, fg_sum[mode]);
    }
    Word16 m;
    Lsp_last_select(tdist, &m);
    // The mode bit sits above the 7-bit first-stage index: mode 1 with entry 5 gives 133. The
    // second word holds two 5-bit indices: 3 and 4 give 3 * 32 + 4 = 100.
    code[0] = static_cast<Word16>((m << 7) | cand[m]);
    code[1] = static_cast<Word16>((tindex1[m] << 5) | tindex2[m]);
    // The winner is rebuilt from its indices, and only this call updates the history, with the
    // chosen mode's vector.
    Lsp_get_quant(cand[m], tindex1[m], tindex2[m], &fg[m * kMaNp], fg_sum[m], lspq);
}

// Unweighted search of the whole first stage over all coefficients. Index 0 is set beforehand, so
// the result is valid even if every distance saturates at INT32_MAX and none counts as smaller.
void G729Codec::Lsp_pre_select(const Word16* rbuf, Word16* cand) {
    Word32 dmin = INT32_MAX;
    *cand = 0;
    // The first-stage entries lie in 679..23533: from a target of at least
    // 679 - 32768 no difference leaves 16 bits and none needs clamping.
    bool inRange = true;
    for (int j = 0; j < kOrder; j++) inRange = inRange && rbuf[j] >= 23533 - 32768;
    for (int i = 0; i < 128; i++) {
        std::int64_t sum = 0;
        if (inRange) {
            for (int j = 0; j < kOrder; j++) {
                std::int32_t d = static_cast<std::int32_t>(rbuf[j]) - lspcb1[i][j];
                // At the edge of the range d is -9235 - 23533 = -32768, whose square, 2^30, still
                // fits 32 bits.
                sum += d * d;
            }
        } else {
            for (int j = 0; j < kOrder; j++) {
                std::int64_t d = Clamp16(static_cast<Word32>(rbuf[j]) - lspcb1[i][j]);
                sum += d * d;
            }
        }
        Word32 dist = SaturatedSum(sum);
        if (LSub(dist, dmin) < 0) {
            dmin = dist;
            *cand = static_cast<Word16>(i);
        }
    }
}

// Picks the second-stage entry for the lower coefficients: what is left of the target after the
// first stage is compared with each entry under the weights. Only the first kNc elements of buf
// are set.
void G729Codec::Lsp_select_1(const Word16* rbuf, const Word16* row, const Word16* wegt, Word16* index) {
    Word16 buf[kOrder];
    for (int j = 0; j < kNc; j++) buf[j] = Sub(rbuf[j], row[j]);
    Word32 dmin = INT32_MAX;
    *index = 0;
    for (int k = 0; k < 32; k++) {
        std::int64_t sum = 0;
        for (int j = 0; j < kNc; j++) {
            Word32 t = Clamp16(static_cast<Word32>(buf[j]) - lspcb2[k][j]);
            sum += static_cast<std::int64_t>((wegt[j] * t) >> 15) * t;
        }
        Word32 dist = SaturatedSum(sum);
        if (LSub(dist, dmin) < 0) {
            dmin = dist;
            *index = static_cast<Word16>(k);
        }
    }
}

// The same search for the upper coefficients. It reads the other columns of the same lspcb2 rows,
// so the two halves can pick different rows.
void G729Codec::Lsp_select_2(const Word16* rbuf, const Word16* row, const Word16* wegt, Word16* index) {
    Word16 buf[kOrder];
    for (int j = kNc; j < kOrder; j++) buf[j] = Sub(rbuf[j], row[j]);
    Word32 dmin = INT32_MAX;
    *index = 0;
    for (int k = 0; k < 32; k++) {
        std::int64_t sum = 0;
        for (int j = kNc; j < kOrder; j++) {
            Word32 t = Clamp16(static_cast<Word32>(buf[j]) - lspcb2[k][j]);
            sum += static_cast<std::int64_t>((wegt[j] * t) >> 15) * t;
        }
        Word32 dist = SaturatedSum(sum);
        if (LSub(dist, dmin) < 0) {
            dmin = dist;
            *index = static_cast<Word16>(k);
        }
    }
}

// Multiplying the error by fgSum takes it from the predictor's residual scale back to the LSF
// scale, which makes the distances of the two modes comparable.
void G729Codec::Lsp_get_tdist(const Word16* wegt, const Word16* buf, Word32* tdist, const Word16* rbuf,
                              const Word16* fgSum) {
    std::int64_t sum = 0;
    for (int j = 0; j < kOrder; j++) {
        Word32 t = Clamp16(static_cast<Word32>(buf[j]) - rbuf[j]);
        t = (t * fgSum[j]) >> 15;
        Word32 acc = 2 * wegt[j] * t;
        // Weighted error with four extra bits, clipped to 16 bits as a saturating shift would do.
        // Weight 16384 and t = 100 give acc = 3276800 and t2 = 800.
        Word32 t2 = acc > 0x07FFFFFF ? 32767 : acc < -0x08000000 ? -32768 : (acc * 16) >> 16;
        sum += static_cast<std::int64_t>(t2) * t;
    }
    *tdist = SaturatedSum(sum);
}

void G729Codec::Lsp_last_select(const Word32* tdist, Word16* modeIndex) {
    *modeIndex = 0;
    if (static_cast<std::int64_t>(tdist[1]) - tdist[0] < 0) *modeIndex = 1;
}

// An LSF whose neighbours lie close together gets a larger weight. buf is the distance between the
// neighbours minus 1 rad (8192); the first and last LSF use the fixed edges 0.04 pi and 0.92 pi
// for the neighbour they lack.
void G729Codec::Get_wegt(const Word16* flsp, Word16* wegt) {
    Word16 buf[kOrder];
    buf[0] = Sub(flsp[1], kPi04 + 8192);
    for (int i = 1; i < kOrder - 1; i++) buf[i] = Sub(Sub(flsp[i + 1], flsp[i - 1]), 8192);
    buf[kOrder - 1] = Sub(kPi92 - 8192, flsp[kOrder - 2]);
    for (int i = 0; i < kOrder; i++) {
        if (buf[i] > 0) {
            wegt[i] = 2048;
        } else {
            // Computes 10 * buf^2 + 1 in Q11. For buf = -4096 (-0.5), t is first 2048, then 5120,
            // and the weight is 7168, which is 3.5.
            Word32 acc = LMult(buf[i], buf[i]);
            Word16 t = ExtractH(LShl(acc, 2));
            acc = LMult(t, 20480);
            t = ExtractH(LShl(acc, 2));
            wegt[i] = Add(t, 2048);
        }
    }
    // 19661 is 0.6 in Q15 and the extra shift doubles it, so the two middle weights grow by 1.2:
    // 2048 becomes 2457.
    wegt[4] = ExtractH(LShl(LMult(wegt[4], 19661), 1));
    wegt[5] = ExtractH(LShl(LMult(wegt[5], 19661), 1));
    Word16 mx = 0;
    for (int i = 0; i < kOrder; i++)
        if (wegt[i] > mx) mx = wegt[i];
    // One common shift brings the largest weight to at least 16384 for precision and leaves the
    // ratios between weights almost unchanged.
    Word16 sft = NormS(mx);
    for (int i = 0; i < kOrder; i++) wegt[i] = Shl(wegt[i], sft);
}

void G729Codec::Lsp_get_quant(Word16 code0, Word16 code1, Word16 code2, const Word16 (*fgm)[kOrder],
                              const Word16* fgSum, Word16* lspq) {
    Word16 buf[kOrder];
    for (int j = 0; j < kNc; j++) buf[j] = Add(lspcb1[code0][j], lspcb2[code1][j]);
    for (int j = kNc; j < kOrder; j++) buf[j] = Add(lspcb1[code0][j], lspcb2[code2][j]);
    Lsp_expand_1_2(buf, kGap1);
    Lsp_expand_1_2(buf, kGap2);
    // Composition must read the history before the update shifts it. The history stores buf, the
    // vector before prediction, and not the final LSFs, so the stability correction never enters
    // it.
    Lsp_prev_compose(buf, lspq, fgm, fgSum);
    Lsp_prev_update(buf);
    Lsp_stability(lspq);
}

// Moves a pair that is too close apart by equal amounts around its middle. With gap 10, the values
// 100 and 96 give t = 7 and become 93 and 103.
void G729Codec::Lsp_expand_1(Word16* buf, Word16 gap) {
    for (int j = 1; j < kNc; j++) {
        Word16 t = Shr(Add(Sub(buf[j - 1], buf[j]), gap), 1);
        if (t > 0) {
            buf[j - 1] = Sub(buf[j - 1], t);
            buf[j] = Add(buf[j], t);
        }
    }
}

// The first pair straddles the halves, so buf[kNc - 1] is read and may be lowered; the lower half
// must be filled first.
void G729Codec::Lsp_expand_2(Word16* buf, Word16 gap) {
    for (int j = kNc; j < kOrder; j++) {
        Word16 t = Shr(Add(Sub(buf[j - 1], buf[j]), gap), 1);
        if (t > 0) {
            buf[j - 1] = Sub(buf[j - 1], t);
            buf[j] = Add(buf[j], t);
        }
    }
}

void G729Codec::Lsp_expand_1_2(Word16* buf, Word16 gap) {
    for (int j = 1; j < kOrder; j++) {
        Word16 t = Shr(Add(Sub(buf[j - 1], buf[j]), gap), 1);
        if (t > 0) {
            buf[j - 1] = Sub(buf[j - 1], t);
            buf[j] = Add(buf[j], t);
        }
    }
}

// Weighted sum of the current vector and the past ones, row 0 being the newest. Lsp_prev_extract
// undoes it, so both need the same mode's tables.
void G729Codec::Lsp_prev_compose(const Word16* lspEle, Word16* lsp, const Word16 (*fgm)[kOrder], const Word16* fgSum) {
    for (int j = 0; j < kOrder; j++) {
        Word32 acc = LMult(lspEle[j], fgSum[j]);
        for (int k = 0; k < kMaNp; k++) acc = LMac(acc, freqPrev_[k][j], fgm[k][j]);
        lsp[j] = ExtractH(acc);
    }
}

void G729Codec::Lsp_prev_extract(const Word16* lsp, Word16* lspEle, const Word16 (*fgm)[kOrder], const Word16* fgSumInv) {
    for (int j = 0; j < kOrder; j++) {
        Word32 t = LDepositH(lsp[j]);
        for (int k = 0; k < kMaNp; k++) t = LMsu(t, freqPrev_[k][j], fgm[k][j]);
        Word16 v = ExtractH(t);
        t = LMult(v, fgSumInv[j]);
        // The shift by 3 fits an inverse stored in Q12: a factor of 4096 would leave v unchanged.
        lspEle[j] = ExtractH(LShl(t, 3));
    }
}

void G729Codec::Lsp_prev_update(const Word16* lspEle) {
    // Runs from the oldest row down; the other direction would copy the newest row over all the
    // others.
    for (int k = kMaNp - 1; k > 0; k--) Copy(freqPrev_[k - 1], freqPrev_[k], kOrder);
    Copy(lspEle, freqPrev_[0], kOrder);
}

void G729Codec::Lsp_stability(Word16* buf) {
    for (int j = 0; j < kOrder - 1; j++) {
        if (static_cast<Word32>(buf[j + 1]) - buf[j] < 0) {
            Word16 t = buf[j + 1];
            buf[j + 1] = buf[j];
            buf[j] = t;
        }
    }
    if (buf[0] < kLLimit) buf[0] = kLLimit;
    // Goes upward so that a raised value pushes the next one in turn: 1000, 1100 becomes 1000,
    // 1321. Only the upper value of a pair moves.
    for (int j = 0; j < kOrder - 1; j++) {
        if (static_cast<Word32>(buf[j + 1]) - buf[j] < kGap3) buf[j + 1] = Add(buf[j], kGap3);
    }
    if (buf[kOrder - 1] > kMLimit) buf[kOrder - 1] = kMLimit;
}

}  // namespace orvo::g729
