// Music detection for 11.8 kbit/s: the voice activity detector learns a
// steady sound as background, so a held note would fade into comfort
// noise. The detector keeps its own statistics of the frames (their
// spectral shape against the background, how periodic they are, how steady
// their pitch is, and how often the backward filter wins) and at 11.8
// kbit/s turns a noise decision into voice when they point to music.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr Word16 kMusicEnergyFloor = 3072;      // the VAD's floor: quieter frames are never music
constexpr Word16 kMusicRcOld = 29491;           // 0.9 in Q15
constexpr Word16 kMusicRcNew = 3277;            // 0.1
constexpr Word16 kMusicPgainOld = 26214;        // 0.8
constexpr Word16 kMusicPgainNew = 6554;         // 0.2
constexpr Word16 kMusicCountOld = 29491;        // 0.9
constexpr Word16 kMusicCountNew = 3277;         // 0.1
constexpr Word16 kMusicCountStep = 256;         // one voice frame after a backward frame
constexpr Word16 kMusicWindowMask = 63;         // the count is folded every 64 frames
constexpr Word16 kMusicOneFifth = 6554;         // Q15
// The decision: a frame unlike the background (reflection coefficients
// 0.25 away, Q12) and periodic (mean pitch gain 0.5, Q14) is music when the
// backward filter has been winning (8 voice frames after a backward frame
// in this window, or a quarter of the frames on average), or when its pitch
// holds within 2 samples of its mean with a pitch gain of 0.7.
constexpr Word16 kMusicRcDistance = 1024;
constexpr Word16 kMusicPgain = 8192;
constexpr Word16 kMusicCount = 8 * kMusicCountStep;
constexpr Word16 kMusicMeanCount = 16 * kMusicCountStep;
constexpr Word16 kMusicSteadyLag = 10;
constexpr Word16 kMusicSteadyPgain = 11469;
}  // namespace

// Five recent open-loop lags: a lag near twice or three times the recent
// mean is kept as the submultiple.
void G729Codec::UpdateLagBuffer(Word16 tOp) {
    for (int i = 4; i > 0; i--) lagBuf_[i] = lagBuf_[i - 1];
    Word32 sum = 0;
    for (int i = 1; i < 5; i++) sum += lagBuf_[i];
    Word16 avg = static_cast<Word16>((sum * 8192) >> 15);
    Word16 v = tOp;
    if (Abs(Sub(tOp, Shl(avg, 1))) < 4)
        v = Shr(tOp, 1);
    else if (Abs(Sub(tOp, static_cast<Word16>(3 * avg))) < 6)
        v = Mult(tOp, 10923);
    lagBuf_[0] = v;
}

void G729Codec::UpdateGainBuffer(Word16 gainPit) {
    for (int i = 4; i > 0; i--) pgainBuf_[i] = pgainBuf_[i - 1];
    pgainBuf_[0] = gainPit;
}

// Squared distance (Q12) of the frame's reflection coefficients from their
// mean over noise frames: small for a frame shaped like the background.
Word16 G729Codec::MusicRcDistance(const Word16* rc) {
    Word16 d2 = 0;
    for (int i = 0; i < kOrder; i++) {
        Word16 d = Sub(rc[i], mus_.meanRc[i]);
        d2 = Add(d2, Shr(Mult(d, d), 3));
    }
    return d2;
}

// Sum of the distances of the five recent lags from their mean: small when
// the pitch holds still.
Word16 G729Codec::MusicLagSpread() {
    Word16 sum = 0;
    for (Word16 lag : lagBuf_) sum = Add(sum, lag);
    Word16 mean = Mult(sum, kMusicOneFifth);
    Word16 spread = 0;
    for (Word16 lag : lagBuf_) spread = Add(spread, Abs(Sub(lag, mean)));
    return spread;
}

void G729Codec::musdetect(Word16 rate, const Word16* rc, Word16 frame, Word16* vad, Word16 energyDb) {
    Word16 meanGain = 0;
    for (Word16 g : pgainBuf_) meanGain = Add(meanGain, Mult(g, kMusicOneFifth));
    mus_.meanPgain = Add(Mult(mus_.meanPgain, kMusicPgainOld), Mult(meanGain, kMusicPgainNew));

    if (rate == 2 && IsMusic(rc, energyDb)) *vad = 1;

    if (*vad == 1 && prevLpcMode_ == 1) mus_.count = Add(mus_.count, kMusicCountStep);
    if ((frame & kMusicWindowMask) == 0) {
        if (frame == 64)
            mus_.meanCount = mus_.count;
        else
            mus_.meanCount = Add(Mult(mus_.meanCount, kMusicCountOld), Mult(mus_.count, kMusicCountNew));
        mus_.count = 0;
    }
    if (*vad == 0)
        for (int i = 0; i < kOrder; i++)
            mus_.meanRc[i] = Add(Mult(mus_.meanRc[i], kMusicRcOld), Mult(rc[i], kMusicRcNew));
}

// A frame unlike the background and periodic, while the backward filter
// keeps winning or the pitch holds still.
bool G729Codec::IsMusic(const Word16* rc, Word16 energyDb) {
    if (energyDb < kMusicEnergyFloor || MusicRcDistance(rc) < kMusicRcDistance) return false;
    bool backward = mus_.count >= kMusicCount || mus_.meanCount >= kMusicMeanCount;
    if (backward && mus_.meanPgain >= kMusicPgain) return true;
    return MusicLagSpread() <= kMusicSteadyLag && mus_.meanPgain >= kMusicSteadyPgain;
}

}  // namespace orvo::g729
