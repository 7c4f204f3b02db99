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

// Places the pulses track pair by track pair, each pair by an exhaustive
// 8 x 8 search given the pulses already placed, from each of the five
// starting tracks; keeps the set with the largest correlation^2 / energy.
// Signs follow the backward-filtered target. Exact 64-bit arithmetic.
void G729Codec::SearchPulses(const Word16* dn, Word16 (*rr)[kSubframe], const int* perTrack, int total, int* pos) {
    std::int64_t bestPs2 = -1, bestAlp = 1;
    int sgn[kSubframe];
    for (int i = 0; i < kSubframe; i++) sgn[i] = dn[i] >= 0 ? 1 : -1;
    for (int start = 0; start < kTracks; start++) {
        int left[kTracks];
        for (int t = 0; t < kTracks; t++) left[t] = perTrack[t];
        int placed[kMaxPulses], n = 0;
        std::int64_t ps = 0, alp = 0, cor[kSubframe] = {};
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
                std::int64_t psA = ps + (dn[i] < 0 ? -dn[i] : dn[i]);
                std::int64_t alpA = alp + rr[i][i] + 2 * cor[i];
                if (tb < 0) {
                    if (psA * psA * ba > bp * alpA || bp < 0) {
                        bp = psA * psA;
                        ba = alpA > 0 ? alpA : 1;
                        pa = i;
                    }
                    continue;
                }
                for (int j = tb; j < kSubframe; j += kTracks) {
                    std::int64_t psB = psA + (dn[j] < 0 ? -dn[j] : dn[j]);
                    std::int64_t alpB = alpA + rr[j][j] + 2 * cor[j] + 2 * sgn[i] * sgn[j] * rr[i][j];
                    if (alpB <= 0) alpB = 1;
                    if (bp < 0 || psB * psB * ba > bp * alpB) {
                        bp = psB * psB;
                        ba = alpB;
                        pa = i;
                        pb = j;
                    }
                }
            }
            const int chosen[2] = {pa, pb};
            for (int c = 0; c < 2; c++) {
                int p = chosen[c];
                if (p < 0) continue;
                ps += dn[p] < 0 ? -dn[p] : dn[p];
                alp += rr[p][p] + 2 * cor[p];
                for (int j = 0; j < kSubframe; j++) cor[j] += sgn[p] * sgn[j] * rr[p][j];
                placed[n++] = p;
            }
            t = (t + 1) % kTracks;
        }
        if (alp <= 0) alp = 1;
        if (bestPs2 < 0 || ps * ps * bestAlp > bestPs2 * alp) {
            bestPs2 = ps * ps;
            bestAlp = alp;
            for (int k = 0; k < total; k++) pos[k] = placed[k];
        }
    }
}

namespace {
// Sharpened impulse response, correlations and target correlation.
struct Search {
    Word16 rr[kSubframe][kSubframe];
    Word16 dn[kSubframe];
};
}  // namespace

void G729Codec::ACELP_10i40_35bits(const Word16* x, Word16* h, Word16 t0, Word16 pitchSharp, Word16* code,
                                   Word16* y, Word16* indx) {
    Search s;
    Word16 sharp = Shl(pitchSharp, 1);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) h[i] = Add(h[i], Mult(h[i - t0], sharp));
    Cor_h(h, s.rr);
    Cor_h_X(h, x, s.dn);
    const int perTrack[kTracks] = {2, 2, 2, 2, 2};
    int pos[kMaxPulses];
    SearchPulses(s.dn, s.rr, perTrack, 10, pos);
    for (int i = 0; i < kSubframe; i++) code[i] = y[i] = 0;
    int first[kTracks], second[kTracks];
    for (int t = 0; t < kTracks; t++) first[t] = second[t] = -1;
    for (int k = 0; k < 10; k++) {
        int p = pos[k];
        bool neg = s.dn[p] < 0;
        code[p] = Add(code[p], neg ? -8192 : 8191);
        for (int i = p, j = 0; i < kSubframe; i++, j++) y[i] = neg ? Sub(y[i], h[j]) : Add(y[i], h[j]);
        int t = p % kTracks;
        (first[t] < 0 ? first[t] : second[t]) = p;
    }
    for (int t = 0; t < kTracks; t++) indx[t] = q_p(first[t], second[t], s.dn[first[t]] < 0, s.dn[second[t]] < 0);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) code[i] = Add(code[i], Mult(code[i - t0], sharp));
}

void G729Codec::ACELP_12i40_44bits(const Word16* x, Word16* h, Word16 t0, Word16 pitchSharp, Word16* code,
                                   Word16* y, Word16* indx) {
    Search s;
    Word16 sharp = Shl(pitchSharp, 1);
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) h[i] = Add(h[i], Mult(h[i - t0], sharp));
    Cor_h(h, s.rr);
    Cor_h_X(h, x, s.dn);
    const int perTrack[kTracks] = {3, 3, 2, 2, 2};
    int pos[kMaxPulses];
    SearchPulses(s.dn, s.rr, perTrack, 12, pos);
    for (int i = 0; i < kSubframe; i++) code[i] = y[i] = 0;
    int slot[kTracks][3];
    int count[kTracks] = {};
    for (int k = 0; k < 12; k++) {
        int p = pos[k];
        bool neg = s.dn[p] < 0;
        code[p] = Add(code[p], neg ? -8192 : 8191);
        for (int i = p, j = 0; i < kSubframe; i++, j++) y[i] = neg ? Sub(y[i], h[j]) : Add(y[i], h[j]);
        int t = p % kTracks;
        slot[t][count[t]++] = p;
    }
    // 13 bits: track 0 pair, third positions of tracks 0 and 1; 10 bits:
    // track 1 pair, third signs of tracks 0 and 1, one zero bit; then the
    // pairs of tracks 2, 3 and 4 in 7 bits each.
    auto neg = [&](int p) { return s.dn[p] < 0; };
    Word16 pair0 = q_p(slot[0][0], slot[0][1], neg(slot[0][0]), neg(slot[0][1]));
    Word16 pair1 = q_p(slot[1][0], slot[1][1], neg(slot[1][0]), neg(slot[1][1]));
    indx[0] = static_cast<Word16>((pair0 << 6) | ((slot[0][2] / kTracks) << 3) | (slot[1][2] / kTracks));
    indx[1] = static_cast<Word16>((pair1 << 3) | (neg(slot[0][2]) ? 4 : 0) | (neg(slot[1][2]) ? 2 : 0));
    for (int t = 2; t < kTracks; t++) indx[t] = q_p(slot[t][0], slot[t][1], neg(slot[t][0]), neg(slot[t][1]));
    if (t0 < kSubframe)
        for (int i = t0; i < kSubframe; i++) code[i] = Add(code[i], Mult(code[i - t0], sharp));
}

}  // namespace orvo::g729
