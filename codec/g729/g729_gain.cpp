// Joint quantisation of the pitch and code gains (7 bits per subframe)
// with the MA prediction of the code gain in the log domain.
//
// The quantisers search all pairs of the two conjugate codebooks (8 x 16 at
// 8 kbit/s, 8 x 8 at 6.4 kbit/s): any pair a narrower preselection keeps is
// among them, so the chosen pair's error is never larger, and the index is
// the ordinary gain index.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr Word16 kGp0999 = 16383;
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

// Searches every pair of the two codebooks for the least weighted error
// (skipping pitch gains above 16383 when the loop is being tamed), sets the
// quantised gains and updates the gain predictor.
Word16 G729Codec::GainSearch(const Word16 (*cb1)[2], int n1, const Word16 (*cb2)[2], int n2, const Word16* code,
                             const Word16* gCoeff, const Word16* expCoeff, int length, Word16* gainPit,
                             Word16* gainCode, Word16 tameflag, int* index1, int* index2, Word16 codeQ) {
    // The code-gain factors are Q13 at 8 and 11.8 kbit/s and Q14 at 6.4 kbit/s
    // (twice as fine): bring the sum of the two to Q12 for the search and to
    // Q13 for the predictor update.
    const Word16 toQ12 = static_cast<Word16>(codeQ - 12);
    Word16 gcode0, expGcode0;
    Gain_predict(pastQuaEn_, code, length, &gcode0, &expGcode0);

    Word16 expMin[5];
    expMin[0] = Add(expCoeff[0], 13);
    expMin[1] = Add(expCoeff[1], 14);
    expMin[2] = Add(expCoeff[2], Sub(Shl(expGcode0, 1), 21));
    expMin[3] = Add(expCoeff[3], Sub(expGcode0, 3));
    expMin[4] = Add(expCoeff[4], Sub(expGcode0, 4));
    Word16 eMin = expMin[0];
    for (int i = 1; i < 5; i++)
        if (expMin[i] < eMin) eMin = expMin[i];
    Word16 ch[5], cl[5];
    for (int i = 0; i < 5; i++) {
        Word16 j = Sub(expMin[i], eMin);
        Word32 t = LShr(LDepositH(gCoeff[i]), j);
        LExtract(t, &ch[i], &cl[i]);
    }

    Word32 distMin = INT32_MAX;
    int best1 = -1, best2 = -1;
    for (int i = 0; i < n1; i++) {
        for (int j = 0; j < n2; j++) {
            Word16 gPitch = Add(cb1[i][0], cb2[j][0]);
            if (tameflag == 1 && gPitch > kGp0999) continue;
            Word32 sumCode = LAdd(LDepositL(cb1[i][1]), LDepositL(cb2[j][1]));
            // A code-gain factor below 1024 is one that decoders treat
            // differently (some raise it to 1024): never choose it.
            if (sumCode < 1024) continue;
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
    if (best1 < 0) best1 = best2 = 0;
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
    GainSearch(gbk1, 8, gbk2, 16, code, gCoeff, expCoeff, length, gainPit, gainCode, tameflag, &i1, &i2, 13);
    return Add(static_cast<Word16>(map1[i1] * 16), map2[i2]);
}

Word16 G729Codec::Qua_gain_6k(const Word16* code, const Word16* gCoeff, const Word16* expCoeff, int length,
                              Word16* gainPit, Word16* gainCode, Word16 tameflag) {
    int i1, i2;
    GainSearch(gbk1_6k, 8, gbk2_6k, 8, code, gCoeff, expCoeff, length, gainPit, gainCode, tameflag, &i1, &i2, 14);
    return Add(static_cast<Word16>(map1_6k[i1] * 8), map2_6k[i2]);
}

}  // namespace orvo::g729
