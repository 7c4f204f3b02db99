// Algebraic fixed codebook of 8 kbit/s: four signed pulses on interleaved
// tracks (17 bits per subframe), found by a depth-first search whose inner
// loop runs a limited number of times per frame.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr int kStep = 5;
constexpr Word16 kThreshFcb = 13107;   // 0.4 in Q15
constexpr Word16 kMaxTime = 75;
}  // namespace

Word16 G729Codec::ACELP_Codebook(const Word16* x, Word16* h, Word16 t0, Word16 pitchSharp, int iSubfr,
                                 Word16* code, Word16* y, Word16* sign) {
    Word16 rr[kSubframe][kSubframe];
    Word16 dn[kSubframe];
    Word16 sharp = Shl(pitchSharp, 1);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) h[i] = Add(h[i], Mult(h[i - t0], sharp));
    Cor_h(h, rr);
    Cor_h_X(h, x, dn);
    Word16 index = D4i40_17(dn, rr, h, code, y, sign, iSubfr);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) code[i] = Add(code[i], Mult(code[i - t0], sharp));
    return index;
}

void G729Codec::Cor_h_X(const Word16* h, const Word16* x, Word16* d) {
    Word32 y32[kSubframe];
    Word32 max = 0;
    for (int i = 0; i < kSubframe; i++) {
        Word32 s = MacFwd(0, x + i, h, kSubframe - i);
        y32[i] = s;
        s = LAbs(s);
        if (LSub(s, max) > 0) max = s;
    }
    Word16 j = NormL(max);
    if (j > 16) j = 16;
    j = Sub(18, j);
    for (int i = 0; i < kSubframe; i++) d[i] = ExtractL(LShr(y32[i], j));
}

// Correlations of the impulse response for every pair of pulse positions:
// rr[i][j] = sum over k of h[k] h[k + |i - j|], k up to 39 - max(i, j),
// after scaling h for the most precision without overflow.
void G729Codec::Cor_h(const Word16* hIn, Word16 (*rr)[kSubframe]) {
    Word16 h[kSubframe];
    Word32 cor = 0;
    for (int i = 0; i < kSubframe; i++) cor = LMac(cor, hIn[i], hIn[i]);
    if (ExtractH(cor) > 32000) {
        for (int i = 0; i < kSubframe; i++) h[i] = Shr(hIn[i], 1);
    } else {
        Word16 k = Shr(NormL(cor), 1);
        for (int i = 0; i < kSubframe; i++) h[i] = Shl(hIn[i], k);
    }
    for (int d = 0; d < kSubframe; d++) {
        // Accumulate from the end so each prefix sum serves one pair.
        cor = 0;
        for (int k = kSubframe - 1 - d; k >= 0; k--) {
            cor = LMac(cor, h[kSubframe - 1 - d - k], h[kSubframe - 1 - k]);
            int i = k, j = k + d;
            rr[i][j] = ExtractH(cor);
            rr[j][i] = rr[i][j];
        }
    }
}

Word16 G729Codec::D4i40_17(Word16* dn, Word16 (*rr)[kSubframe], const Word16* h, Word16* cod, Word16* y,
                           Word16* sign, int iSubfr) {
    Word16 signDn[kSubframe];
    for (int i = 0; i < kSubframe; i++) {
        if (dn[i] >= 0) {
            signDn[i] = 32767;
        } else {
            signDn[i] = -32768;
            dn[i] = Negate(dn[i]);
        }
    }
    // Fold the signs into the off-diagonal correlations: Mult(rr,
    // Mult(si, sj)) with si, sj in {32767, -32768}, whose products stay in 16
    // bits for every rr, so plain arithmetic gives the same words.
    // Mult(si, sj) is 32766 for two positive signs, 32767 for two negative
    // ones and -32767 for mixed signs.
    Word16 factorPos[kSubframe], factorNeg[kSubframe];   // for a row of positive / negative sign
    for (int j = 0; j < kSubframe; j++) {
        factorPos[j] = signDn[j] > 0 ? 32766 : -32767;
        factorNeg[j] = signDn[j] > 0 ? -32767 : 32767;
    }
    for (int i = 0; i < kSubframe; i++) {
        const Word16* f = signDn[i] > 0 ? factorPos : factorNeg;
        Word16 diag = rr[i][i];
        for (int j = 0; j < kSubframe; j++)
            rr[i][j] = static_cast<Word16>((static_cast<Word32>(rr[i][j]) * f[j]) >> 15);
        rr[i][i] = diag;
    }

    // Threshold for entering the fourth pulse loop.
    Word16 max0 = dn[0], max1 = dn[1], max2 = dn[2];
    for (int i = 5; i < kSubframe; i += kStep) {
        if (dn[i] > max0) max0 = dn[i];
        if (dn[i + 1] > max1) max1 = dn[i + 1];
        if (dn[i + 2] > max2) max2 = dn[i + 2];
    }
    max0 = Add(Add(max0, max1), max2);
    Word32 l32 = 0;
    for (int i = 0; i < kSubframe; i += kStep) {
        l32 = LMac(l32, dn[i], 1);
        l32 = LMac(l32, dn[i + 1], 1);
        l32 = LMac(l32, dn[i + 2], 1);
    }
    Word16 mean = ExtractL(LShr(l32, 4));
    Word16 thres = Add(mean, Mult(Sub(max0, mean), kThreshFcb));

    if (iSubfr == 0) searchExtra_ = 30;
    Word16 time = Add(kMaxTime, searchExtra_);
    Word16 psk = -1, alpk = 1;
    int ip0 = 0, ip1 = 1, ip2 = 2, ip3 = 3;
    bool done = false;
    for (int i0 = 0; i0 < kSubframe && !done; i0 += kStep) {
        // As in the fourth loop below, these sums of 16-bit terms cannot
        // saturate: plain arithmetic gives the operators' results.
        Word16 ps0 = dn[i0];
        Word32 alp0 = rr[i0][i0];
        for (int i1 = 1; i1 < kSubframe && !done; i1 += kStep) {
            Word16 ps1 = static_cast<Word16>(ps0 + dn[i1]);
            Word32 alp1 = 2 * (alp0 + rr[i1][i1] + 2 * rr[i0][i1]);
            for (int i2 = 2; i2 < kSubframe && !done; i2 += kStep) {
                Word16 ps2 = static_cast<Word16>(ps1 + dn[i2]);
                if (ps2 <= thres) continue;
                Word32 alp2 = alp1 + 2 * (rr[i2][i2] + 2 * (rr[i0][i2] + rr[i1][i2]));
                for (int track = 3; track <= 4; track++) {
                    for (int i3 = track; i3 < kSubframe; i3 += kStep) {
                        // Correlations are at most 13 bits each and the
                        // energies a sum of sixteen 16-bit terms: none of
                        // these steps can saturate, so plain arithmetic
                        // gives the operators' results.
                        Word16 ps3 = static_cast<Word16>(ps2 + dn[i3]);
                        Word32 alp3 = alp2 + 2 * (rr[i3][i3] + 2 * (rr[i0][i3] + rr[i1][i3] + rr[i2][i3]));
                        Word16 alp = ExtractL(alp3 >> 5);
                        Word16 ps3c = static_cast<Word16>((static_cast<Word32>(ps3) * ps3) >> 15);
                        std::int64_t t = 2 * (static_cast<std::int64_t>(ps3c) * alpk - static_cast<std::int64_t>(psk) * alp);
                        if (t > 0) {
                            psk = ps3c;
                            alpk = alp;
                            ip0 = i0;
                            ip1 = i1;
                            ip2 = i2;
                            ip3 = i3;
                        }
                    }
                }
                time = Sub(time, 1);
                if (time <= 0) done = true;
            }
        }
    }
    searchExtra_ = time;

    const int pos[4] = {ip0, ip1, ip2, ip3};
    return BuildCode4(pos, signDn, h, cod, y, sign);
}

// The codeword of four signed pulses (Q13), its filtered version, the sign
// word and the 13-bit position index.
Word16 G729Codec::BuildCode4(const int* pos, const Word16* signDn, const Word16* h, Word16* cod, Word16* y,
                             Word16* sign) {
    const int ip0 = pos[0], ip1 = pos[1], ip2 = pos[2], ip3 = pos[3];
    Word16 s0 = signDn[ip0], s1 = signDn[ip1], s2 = signDn[ip2], s3 = signDn[ip3];
    for (int i = 0; i < kSubframe; i++) cod[i] = 0;
    cod[ip0] = Shr(s0, 2);
    cod[ip1] = Shr(s1, 2);
    cod[ip2] = Shr(s2, 2);
    cod[ip3] = Shr(s3, 2);
    for (int i = 0; i < kSubframe; i++) y[i] = 0;
    const Word16 sg[4] = {s0, s1, s2, s3};
    for (int p = 0; p < 4; p++) {
        for (int i = pos[p], j = 0; i < kSubframe; i++, j++) y[i] = sg[p] > 0 ? Add(y[i], h[j]) : Sub(y[i], h[j]);
    }
    Word16 sgn = 0;
    if (s0 > 0) sgn = Add(sgn, 1);
    if (s1 > 0) sgn = Add(sgn, 2);
    if (s2 > 0) sgn = Add(sgn, 4);
    if (s3 > 0) sgn = Add(sgn, 8);
    *sign = sgn;
    Word16 q0 = Mult(static_cast<Word16>(ip0), 6554);
    Word16 q1 = Mult(static_cast<Word16>(ip1), 6554);
    Word16 q2 = Mult(static_cast<Word16>(ip2), 6554);
    Word16 i = Mult(static_cast<Word16>(ip3), 6554);
    Word16 j = Add(i, Shl(i, 2));
    j = Sub(static_cast<Word16>(ip3), Add(j, 3));
    Word16 q3 = Add(Shl(i, 1), j);
    Word16 index = Add(q0, Shl(q1, 3));
    index = Add(index, Shl(q2, 6));
    index = Add(index, Shl(q3, 9));
    return index;
}

}  // namespace orvo::g729
