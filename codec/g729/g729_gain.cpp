// Joint quantisation of the pitch and code gains (7 bits per subframe)
// with the MA prediction of the code gain in the log domain.
//
// At 8 and 11.8 kbit/s the search looks at 4 of the 8 entries of the first
// codebook and 8 of the 16 of the second, the ones around the best
// unquantised gains (Gbk_presel). At 6.4 kbit/s it searches all 8 x 8 pairs.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr Word16 kGp0999 = 16383;

// Preselection. The first codebook's entries climb mostly in code gain, the
// second's mostly in pitch gain (both tables are sorted that way). The
// window of 4 on the first codebook is placed by the best code-gain factor
// less what an average entry of the second contributes to it, the window of
// 8 on the second by the best pitch gain less an average entry of the
// first. Each threshold is the midpoint between the first entry of a window
// and the first entry past it, so a window moves up by one when the best
// gain lies nearer the entry it would take in than the one it would let go.
constexpr Word16 kGbk2MeanCode = 3128;   // mean of gbk2's code-gain factors, Q13
constexpr Word16 kGbk1MeanPitch = 1455;  // mean of gbk1's pitch gains, Q14
constexpr int kCand1 = 4, kCand2 = 8;    // window sizes
const Word16 kGbk1PreselThr[8 - kCand1] = {5404, 6187, 9889, 16283};   // (gbk1[k][1] + gbk1[k + 4][1]) / 2, Q13
const Word16 kGbk2PreselThr[16 - kCand2] = {7043, 8094, 10137, 10661,   // (gbk2[k][0] + gbk2[k + 8][0]) / 2, Q14
                                            11763, 12616, 13936, 15271};
}  // namespace

void G729Codec::Corr_xy2(const Word16* xn, const Word16* y1, const Word16* y2, Word16* gCoeff, Word16* expGCoeff) {
    Word16 scaledY2[kSubframe];
    for (int i = 0; i < kSubframe; i++) scaledY2[i] = Shr(y2[i], 3);
    Word32 acc = 1;
    for (int i = 0; i < kSubframe; i++) acc = LMac(acc, scaledY2[i], scaledY2[i]);
    Word16 exp = NormL(acc);
    gCoeff[2] = Round(LShl(acc, exp));
    expGCoeff[2] = Add(exp, 19 - 16);

    acc = 1;
    for (int i = 0; i < kSubframe; i++) acc = LMac(acc, xn[i], scaledY2[i]);
    exp = NormL(acc);
    Word16 xny2 = Round(LShl(acc, exp));
    gCoeff[3] = Negate(xny2);
    expGCoeff[3] = Sub(Add(exp, 10 - 16), 1);

    acc = 1;
    for (int i = 0; i < kSubframe; i++) acc = LMac(acc, y1[i], scaledY2[i]);
    exp = NormL(acc);
    gCoeff[4] = Round(LShl(acc, exp));
    expGCoeff[4] = Sub(Add(exp, 10 - 16), 1);
}

void G729Codec::Gain_predict(const Word16* pastQuaEn, const Word16* code, int length, Word16* gcode0,
                             Word16* expGcode0) {
    Word32 t = 0;
    for (int i = 0; i < length; i++) t = LMac(t, code[i], code[i]);
    Word16 exp, frac;
    Log2(t, &exp, &frac);
    t = Mpy32By16(exp, frac, -24660);
    t = LMac(t, 32588, 32);
    t = LShl(t, 10);
    for (int i = 0; i < 4; i++) t = LMac(t, pred[i], pastQuaEn[i]);
    *gcode0 = ExtractH(t);
    t = LMult(*gcode0, 5439);
    t = LShr(t, 8);
    LExtract(t, &exp, &frac);
    *gcode0 = ExtractL(Pow2(14, frac));
    *expGcode0 = Sub(14, exp);
}

void G729Codec::Gain_update(Word16* pastQuaEn, Word32 gbk12) {
    for (int i = 3; i > 0; i--) pastQuaEn[i] = pastQuaEn[i - 1];
    Word16 exp, frac;
    Log2(gbk12, &exp, &frac);
    Word32 acc = LComp(Sub(exp, 13), frac);
    Word16 t = ExtractH(LShl(acc, 13));
    pastQuaEn[0] = Mult(t, 24660);
}

// The five correlations brought to one scale for the weighted error of a
// gain pair (hi and lo parts, as Mpy32By16 takes them).
void G729Codec::GainTerms(const Word16* gCoeff, const Word16* expCoeff, Word16 expGcode0, Word16* ch, Word16* cl) {
    Word16 expMin[5];
    expMin[0] = Add(expCoeff[0], 13);
    expMin[1] = Add(expCoeff[1], 14);
    expMin[2] = Add(expCoeff[2], Sub(Shl(expGcode0, 1), 21));
    expMin[3] = Add(expCoeff[3], Sub(expGcode0, 3));
    expMin[4] = Add(expCoeff[4], Sub(expGcode0, 4));
    Word16 eMin = expMin[0];
    for (int i = 1; i < 5; i++)
        if (expMin[i] < eMin) eMin = expMin[i];
    for (int i = 0; i < 5; i++) {
        Word16 j = Sub(expMin[i], eMin);
        Word32 t = LShr(LDepositH(gCoeff[i]), j);
        LExtract(t, &ch[i], &cl[i]);
    }
}

// The gains that minimise the weighted error
//   c0 gp^2 + c1 gp + c2 gc^2 + c3 gc + c4 gp gc
// (c the hi parts of the terms; gp Q14, gc in the units of the search's
// code gain), from the two equations where its slopes are zero. When the
// two filtered vectors are parallel the equations have no single answer;
// each gain is then taken alone.
void G729Codec::BestGains(const Word16* c, Word32* best) {
    const std::int64_t c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4];
    const std::int64_t det = 4 * c0 * c2 - c4 * c4;
    std::int64_t gp, gc;
    if (det > 0) {
        gp = (c3 * c4 - 2 * c1 * c2) * 32768 / det;
        gc = (c1 * c4 - 2 * c0 * c3) * 32768 / det;
    } else {
        gp = c0 > 0 ? -c1 * 16384 / c0 : 0;
        gc = c2 > 0 ? -c3 * 16384 / c2 : 0;
    }
    auto clamp32 = [](std::int64_t v) {
        return static_cast<Word32>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    };
    best[0] = clamp32(gp);
    best[1] = clamp32(gc);
}

// The windows of 4 entries of gbk1 and 8 of gbk2 around the best gains:
// the first entry of each (0..4 and 0..8).
void G729Codec::Gbk_presel(const Word32* best, Word16 gcode0, int* cand1, int* cand2) {
    // The search's code gain is gcode0 x factor(Q12) / 2^15: the factor in
    // Q13 is the code gain x 2^16 / gcode0 (gcode0 is positive).
    std::int64_t factor = static_cast<std::int64_t>(best[1]) * 65536 / gcode0 - kGbk2MeanCode;
    std::int64_t pitch = static_cast<std::int64_t>(best[0]) - kGbk1MeanPitch;
    *cand1 = 0;
    while (*cand1 < 8 - kCand1 && factor > kGbk1PreselThr[*cand1]) (*cand1)++;
    *cand2 = 0;
    while (*cand2 < 16 - kCand2 && pitch > kGbk2PreselThr[*cand2]) (*cand2)++;
}

// Searches the pairs of the two codebooks within the given windows for the
// least weighted error (skipping pitch gains above 16383 when the loop is
// being tamed), sets the quantised gains and updates the gain predictor.
Word16 G729Codec::GainSearch(const Word16 (*cb1)[2], int n1, const Word16 (*cb2)[2], int n2, bool presel,
                             const Word16* code, const Word16* gCoeff, const Word16* expCoeff, int length,
                             Word16* gainPit, Word16* gainCode, Word16 tameflag, int* index1, int* index2,
                             Word16 codeQ) {
    // The code-gain factors are Q13 at 8 and 11.8 kbit/s and Q14 at 6.4 kbit/s
    // (twice as fine): bring the sum of the two to Q12 for the search and to
    // Q13 for the predictor update.
    const Word16 toQ12 = static_cast<Word16>(codeQ - 12);
    Word16 gcode0, expGcode0;
    Gain_predict(pastQuaEn_, code, length, &gcode0, &expGcode0);
    Word16 ch[5], cl[5];
    GainTerms(gCoeff, expCoeff, expGcode0, ch, cl);

    int first1 = 0, count1 = n1, first2 = 0, count2 = n2;
    if (presel) {
        Word32 best[2];
        BestGains(ch, best);
        Gbk_presel(best, gcode0, &first1, &first2);
        count1 = kCand1;
        count2 = kCand2;
    }

    Word32 distMin = INT32_MAX;
    int best1 = -1, best2 = -1;
    for (int i = first1; i < first1 + count1; i++) {
        for (int j = first2; j < first2 + count2; j++) {
            Word16 gPitch = Add(cb1[i][0], cb2[j][0]);
            if (tameflag == 1 && gPitch > kGp0999) continue;
            Word32 sumCode = LAdd(LDepositL(cb1[i][1]), LDepositL(cb2[j][1]));
            Word16 tmp = ExtractL(LShr(sumCode, toQ12));
            Word16 gCode = Mult(gcode0, tmp);
            Word16 g2Pitch = Mult(gPitch, gPitch);
            Word16 g2Code = Mult(gCode, gCode);
            Word16 gPitCod = Mult(gCode, gPitch);
            Word32 t = Mpy32By16(ch[0], cl[0], g2Pitch);
            t = LAdd(t, Mpy32By16(ch[1], cl[1], gPitch));
            t = LAdd(t, Mpy32By16(ch[2], cl[2], g2Code));
            t = LAdd(t, Mpy32By16(ch[3], cl[3], gCode));
            t = LAdd(t, Mpy32By16(ch[4], cl[4], gPitCod));
            if (best1 < 0 || LSub(t, distMin) < 0) {
                distMin = t;
                best1 = i;
                best2 = j;
            }
        }
    }
    // Every window holds a pair below the taming limit; the first pair
    // stands in should none be found.
    if (best1 < 0) {
        best1 = first1;
        best2 = first2;
    }
    *gainPit = Add(cb1[best1][0], cb2[best2][0]);
    Word32 gbk12 = LAdd(LDepositL(cb1[best1][1]), LDepositL(cb2[best2][1]));
    Word16 tmp = ExtractL(LShr(gbk12, toQ12));
    gbk12 = LShr(gbk12, static_cast<Word16>(codeQ - 13));
    Word32 acc = LMult(tmp, gcode0);
    acc = LShl(acc, Add(Negate(expGcode0), -12 - 1 + 1 + 16));
    *gainCode = ExtractH(acc);
    Gain_update(pastQuaEn_, gbk12);
    *index1 = best1;
    *index2 = best2;
    return 0;
}

Word16 G729Codec::Qua_gain(const Word16* code, const Word16* gCoeff, const Word16* expCoeff, int length,
                           Word16* gainPit, Word16* gainCode, Word16 tameflag) {
    int i1, i2;
    GainSearch(gbk1, 8, gbk2, 16, true, code, gCoeff, expCoeff, length, gainPit, gainCode, tameflag, &i1, &i2, 13);
    return Add(static_cast<Word16>(map1[i1] * 16), map2[i2]);
}

Word16 G729Codec::Qua_gain_6k(const Word16* code, const Word16* gCoeff, const Word16* expCoeff, int length,
                              Word16* gainPit, Word16* gainCode, Word16 tameflag) {
    int i1, i2;
    GainSearch(gbk1_6k, 8, gbk2_6k, 8, false, code, gCoeff, expCoeff, length, gainPit, gainCode, tameflag, &i1, &i2, 14);
    return Add(static_cast<Word16>(map1_6k[i1] * 8), map2_6k[i2]);
}

}  // namespace orvo::g729
