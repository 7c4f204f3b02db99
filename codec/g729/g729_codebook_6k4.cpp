// Algebraic fixed codebook of 6.4 kbit/s: two signed pulses, one on a track
// of 16 positions and one on a track of 32 (11 bits per subframe). The
// position ranks travel Gray-coded, as decoders read them.
#include "g729_codec.h"

namespace orvo::g729 {

// Both h and code are changed in place: the caller gets h back with the pitch sharpening in it. As
// h[i - t0] is already updated, the echoes repeat at multiples of t0; a lag of 40 or more adds
// none.
Word16 G729Codec::ACELP_CodebookD(const Word16* x, Word16* h, Word16 t0, Word16 pitchSharp, Word16* code,
                                  Word16* y, Word16* sign) {
    Word16 rr[kSubframe][kSubframe];
    Word16 dn[kSubframe];
    Word16 sharp = Shl(pitchSharp, 1);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) h[i] = Add(h[i], Mult(h[i - t0], sharp));
    Cor_h(h, rr);
    Cor_h_X(h, x, dn);
    Word16 index = D2i40_11(dn, rr, h, code, y, sign);
    // Only the codeword still needs sharpening here; y was built from the sharpened h and already
    // contains it.
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) code[i] = Add(code[i], Mult(code[i - t0], sharp));
    return index;
}

Word16 G729Codec::D2i40_11(const Word16* dnIn, Word16 (*rr)[kSubframe], const Word16* h, Word16* cod, Word16* y,
                           Word16* sign) {
    Word16 dn[kSubframe], signDn[kSubframe];
    // Each position's sign is fixed from the correlation beforehand, so the search compares
    // magnitudes and the signs matter only in the cross term of the energy.
    for (int i = 0; i < kSubframe; i++) {
        signDn[i] = dnIn[i] >= 0 ? 1 : -1;
        dn[i] = Abs(dnIn[i]);
    }
    // Exhaustive search of the 16 x 32 pairs: maximise ps^2 / alp.
    std::int64_t psk = -1, alpk = 1;
    int r1 = 0, r2 = 0;
    for (int a = 0; a < 16; a++) {
        int p1 = annexD_track1[a];
        for (int b = 0; b < 32; b++) {
            int p2 = annexD_track2[b];
            std::int64_t ps = static_cast<std::int64_t>(dn[p1]) + dn[p2];
            std::int64_t alp = static_cast<std::int64_t>(rr[p1][p1]) + rr[p2][p2] +
                               2 * static_cast<std::int64_t>(rr[p1][p2]) * signDn[p1] * signDn[p2];
            if (alp <= 0) alp = 1;
            std::int64_t ps2 = ps * ps;
            // Cross-multiplying compares the two ratios without a division. Starting from -1 / 1
            // lets the first pair win even with zero correlation, and a tie keeps the earlier
            // pair.
            if (ps2 * alpk > psk * alp) {
                psk = ps2;
                alpk = alp;
                r1 = a;
                r2 = b;
            }
        }
    }
    int p1 = annexD_track1[r1], p2 = annexD_track2[r2];
    for (int i = 0; i < kSubframe; i++) {
        cod[i] = 0;
        y[i] = 0;
    }
    const int pos[2] = {p1, p2};
    for (int p = 0; p < 2; p++) {
        bool positive = signDn[pos[p]] > 0;
        cod[pos[p]] = Add(cod[pos[p]], positive ? 8191 : -8192);
        for (int i = pos[p], j = 0; i < kSubframe; i++, j++) y[i] = positive ? Add(y[i], h[j]) : Sub(y[i], h[j]);
    }
    *sign = static_cast<Word16>((signDn[p1] > 0 ? 1 : 0) | (signDn[p2] > 0 ? 2 : 0));
    // Neighbouring ranks differ in one bit: rank 5 becomes 5 ^ 2 = 7. It sits above the four bits
    // of the first rank, so here it contributes 112 to the index.
    Word16 gray2 = static_cast<Word16>(r2 ^ (r2 >> 1));
    return static_cast<Word16>(grayEncode[r1] | (gray2 << 4));
}

}  // namespace orvo::g729
