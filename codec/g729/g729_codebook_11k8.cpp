// Algebraic fixed codebooks of 11.8 kbit/s: ten pulses (two per track,
// 35 bits) in forward mode, twelve (three on tracks 0 and 1, two on the
// others, 44 bits) in backward mode. Five interleaved tracks of 8 positions.
#include "g729_codec.h"

#include <utility>

namespace orvo::g729 {

namespace {
constexpr int kTracks = 5;
constexpr int kMaxPulses = 12;
}  // namespace

// Two pulses of one track in 7 bits: the sign of the first (1 = negative),
// then the two position indexes (3 bits each). The order of the indexes
// carries the second sign: equal signs keep them ascending, opposite signs
// descending.
Word16 G729Codec::q_p(int posA, int posB, bool negA, bool negB) {
    int a = posA / kTracks, b = posB / kTracks;
    if (negA == negB) {
        if (a > b) std::swap(a, b);
    } else {
        if (a < b) {
            std::swap(a, b);
            negA = negB;
        }
    }
    return static_cast<Word16>((negA ? 64 : 0) | (a << 3) | b);
}

// 1/sqrt of a vector's energy in Q30, with the shift that goes with it:
// the energy is brought into 32 bits by steps of 4 so that its square root
// moves by whole bits.
void G729Codec::InvNorm(const Word16* x, Word32* k, Word16* shift) {
    std::int64_t e = 1 + 2 * WideDot<kSubframe>(x, x);
    Word16 s = 0;
    while (e > INT32_MAX) {
        e >>= 2;
        s++;
    }
    *k = InvSqrt(static_cast<Word32>(e));
    *shift = s;
}

// Pulse signs from the backward-filtered target and the long-term
// prediction residual, each normalised by its energy: where the two agree
// the sign is sure, where they differ the larger share decides. Also the
// position of the strongest sum on each track, where the searches place
// their first pulse.
void G729Codec::set_sign(const Word16* dn, const Word16* cn, Word16* sign, int* posMax) {
    Word32 kDn, kCn;
    Word16 sDn, sCn, hiDn, loDn, hiCn, loCn;
    InvNorm(dn, &kDn, &sDn);
    InvNorm(cn, &kCn, &sCn);
    LExtract(LShr(kDn, sDn), &hiDn, &loDn);
    LExtract(LShr(kCn, sCn), &hiCn, &loCn);
    Word32 strongest[kTracks] = {};
    for (int t = 0; t < kTracks; t++) posMax[t] = t;
    for (int i = 0; i < kSubframe; i++) {
        Word32 en = LAdd(Mpy32By16(hiDn, loDn, dn[i]), Mpy32By16(hiCn, loCn, cn[i]));
        sign[i] = en >= 0 ? 1 : -1;
        Word32 a = LAbs(en);
        int t = i % kTracks;
        if (a > strongest[t]) {
            strongest[t] = a;
            posMax[t] = i;
        }
    }
}

// Places the pulses with their signs fixed: from each of the five tracks in
// turn, the first pulse at that track's strongest position, then the others
// track pair by track pair, each pair by an exhaustive 8 x 8 search given
// the pulses already placed; keeps the set with the largest
// correlation^2 / energy. Exact 64-bit arithmetic.
void G729Codec::SearchPulses(const Word16* dn, const Word16* sign, const int* posMax, Word16 (*rr)[kSubframe],
                             const int* perTrack, int total, int* pos) {
    std::int64_t bestPs2 = -1, bestAlp = 1;
    for (int start = 0; start < kTracks; start++) {
        int left[kTracks];
        for (int t = 0; t < kTracks; t++) left[t] = perTrack[t];
        int placed[kMaxPulses], n = 0;
        std::int64_t ps = 0, alp = 0, cor[kSubframe] = {};
        auto place = [&](int p) {
            ps += sign[p] * dn[p];
            alp += rr[p][p] + 2 * cor[p];
            for (int j = 0; j < kSubframe; j++) cor[j] += sign[p] * sign[j] * rr[p][j];
            placed[n++] = p;
        };
        place(posMax[start]);
        left[start]--;
        int t = start;
        while (n < total) {
            while (left[t] == 0) t = (t + 1) % kTracks;
            int ta = t;
            left[ta]--;
            int tb = -1;
            if (n + 1 < total) {
                int u = (ta + 1) % kTracks;
                for (int k = 0; k < kTracks && left[u] == 0; k++) u = (u + 1) % kTracks;
                if (left[u] > 0) {
                    tb = u;
                    left[tb]--;
                }
            }
            std::int64_t bp = -1, ba = 1;
            int pa = ta, pb = -1;
            for (int i = ta; i < kSubframe; i += kTracks) {
                std::int64_t psA = ps + sign[i] * dn[i];
                std::int64_t alpA = alp + rr[i][i] + 2 * cor[i];
                if (tb < 0) {
                    std::int64_t c = psA > 0 ? psA : 0;
                    if (alpA <= 0) alpA = 1;
                    if (bp < 0 || c * c * ba > bp * alpA) {
                        bp = c * c;
                        ba = alpA;
                        pa = i;
                    }
                    continue;
                }
                for (int j = tb; j < kSubframe; j += kTracks) {
                    std::int64_t psB = psA + sign[j] * dn[j];
                    std::int64_t alpB = alpA + rr[j][j] + 2 * cor[j] + 2 * sign[i] * sign[j] * rr[i][j];
                    std::int64_t c = psB > 0 ? psB : 0;
                    if (alpB <= 0) alpB = 1;
                    if (bp < 0 || c * c * ba > bp * alpB) {
                        bp = c * c;
                        ba = alpB;
                        pa = i;
                        pb = j;
                    }
                }
            }
            place(pa);
            if (pb >= 0) place(pb);
            t = (t + 1) % kTracks;
        }
        std::int64_t c = ps > 0 ? ps : 0;
        if (alp <= 0) alp = 1;
        if (bestPs2 < 0 || c * c * bestAlp > bestPs2 * alp) {
            bestPs2 = c * c;
            bestAlp = alp;
            for (int k = 0; k < total; k++) pos[k] = placed[k];
        }
    }
}

namespace {
// Sharpened impulse response, correlations, target correlation and signs.
struct Search {
    Word16 rr[kSubframe][kSubframe];
    Word16 dn[kSubframe];
    Word16 sign[kSubframe];
    int posMax[kTracks];
};
}  // namespace

void G729Codec::ACELP_10i40_35bits(const Word16* x, const Word16* cn, Word16* h, Word16 t0, Word16 pitchSharp,
                                   Word16* code, Word16* y, Word16* indx) {
    Search s;
    Word16 sharp = Shl(pitchSharp, 1);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) h[i] = Add(h[i], Mult(h[i - t0], sharp));
    Cor_h(h, s.rr);
    Cor_h_X(h, x, s.dn);
    set_sign(s.dn, cn, s.sign, s.posMax);
    const int perTrack[kTracks] = {2, 2, 2, 2, 2};
    int pos[kMaxPulses];
    SearchPulses(s.dn, s.sign, s.posMax, s.rr, perTrack, 10, pos);
    for (int i = 0; i < kSubframe; i++) code[i] = y[i] = 0;
    int first[kTracks], second[kTracks];
    for (int t = 0; t < kTracks; t++) first[t] = second[t] = -1;
    for (int k = 0; k < 10; k++) {
        int p = pos[k];
        bool neg = s.sign[p] < 0;
        code[p] = Add(code[p], neg ? -8192 : 8191);
        for (int i = p, j = 0; i < kSubframe; i++, j++) y[i] = neg ? Sub(y[i], h[j]) : Add(y[i], h[j]);
        int t = p % kTracks;
        (first[t] < 0 ? first[t] : second[t]) = p;
    }
    for (int t = 0; t < kTracks; t++)
        indx[t] = q_p(first[t], second[t], s.sign[first[t]] < 0, s.sign[second[t]] < 0);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) code[i] = Add(code[i], Mult(code[i - t0], sharp));
}

void G729Codec::ACELP_12i40_44bits(const Word16* x, const Word16* cn, Word16* h, Word16 t0, Word16 pitchSharp,
                                   Word16* code, Word16* y, Word16* indx) {
    Search s;
    Word16 sharp = Shl(pitchSharp, 1);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) h[i] = Add(h[i], Mult(h[i - t0], sharp));
    Cor_h(h, s.rr);
    Cor_h_X(h, x, s.dn);
    set_sign(s.dn, cn, s.sign, s.posMax);
    const int perTrack[kTracks] = {3, 3, 2, 2, 2};
    int pos[kMaxPulses];
    SearchPulses(s.dn, s.sign, s.posMax, s.rr, perTrack, 12, pos);
    for (int i = 0; i < kSubframe; i++) code[i] = y[i] = 0;
    int slot[kTracks][3];
    int count[kTracks] = {};
    for (int k = 0; k < 12; k++) {
        int p = pos[k];
        bool neg = s.sign[p] < 0;
        code[p] = Add(code[p], neg ? -8192 : 8191);
        for (int i = p, j = 0; i < kSubframe; i++, j++) y[i] = neg ? Sub(y[i], h[j]) : Add(y[i], h[j]);
        int t = p % kTracks;
        slot[t][count[t]++] = p;
    }
    // 13 bits: track 0 pair, third positions of tracks 0 and 1; 10 bits:
    // track 1 pair, third signs of tracks 0 and 1, one zero bit; then the
    // pairs of tracks 2, 3 and 4 in 7 bits each.
    auto neg = [&](int p) { return s.sign[p] < 0; };
    Word16 pair0 = q_p(slot[0][0], slot[0][1], neg(slot[0][0]), neg(slot[0][1]));
    Word16 pair1 = q_p(slot[1][0], slot[1][1], neg(slot[1][0]), neg(slot[1][1]));
    indx[0] = static_cast<Word16>((pair0 << 6) | ((slot[0][2] / kTracks) << 3) | (slot[1][2] / kTracks));
    indx[1] = static_cast<Word16>((pair1 << 3) | (neg(slot[0][2]) ? 4 : 0) | (neg(slot[1][2]) ? 2 : 0));
    for (int t = 2; t < kTracks; t++) indx[t] = q_p(slot[t][0], slot[t][1], neg(slot[t][0]), neg(slot[t][1]));
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) code[i] = Add(code[i], Mult(code[i - t0], sharp));
}

}  // namespace orvo::g729
