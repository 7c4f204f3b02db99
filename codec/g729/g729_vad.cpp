// Voice activity detector: frame energy (full and low band), zero-crossing
// rate and spectral distance against a background model, a multi-boundary
// initial decision and four stages of smoothing.
//
// The boundary coefficients, the background-update factors and the other
// thresholds are the equivalents in vad_mb_bcg729, vad_beta_bcg729 and
// vad_const_bcg729, in their units: energies as log10 of the energy per
// sample in Q11, differences in dB Q11 for the boundary tests, the spectral
// distance in Q28 of squared normalised frequencies, the zero-crossing rate in Q15.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
constexpr Word16 kNoise = 0, kVoice = 1;
constexpr int kInitFrames = 32;
constexpr Word16 kEnergyFloor = 3072;                 // 15 dB
constexpr Word32 kSdLimit = 819 * 830;                // 0.1 rad^2 as Q28 of normalised frequency^2
constexpr Word16 kLog10Of2 = 9864;                    // Q15
constexpr Word16 kLog10Of240 = 4875;                  // Q11

Word32 ConstOf(int row) { return vad_const_bcg729[row][0]; }
}  // namespace

void G729Codec::InitVad() {
    for (int i = 0; i < kOrder; i++) {
        vadMeanLsf_[i] = 0;
        vadSumLsf_[i] = 0;
    }
    vadMeanE_ = vadMeanSe_ = vadMeanSle_ = vadMeanSzc_ = 0;
    vadSumZc_ = 0;
    vadInitFrames_ = 0;
    vadLessCount_ = 0;
    for (Word16& m : vadMinBuf_) m = static_cast<Word16>(ConstOf(2));
    vadMinPos_ = 0;
    vadPrevMin_ = 32767;
    vadPrevEnergy_ = 0;
    vadFlag_ = 1;
    vadCountExt_ = 0;
    vadCountSil_ = 0;
    vadCountUpdate_ = 0;
}

Word16 G729Codec::MakeDec(Word32 dS, Word32 dEf, Word32 dEl, Word32 dZc) {
    const std::int64_t vars[4] = {dS, dEf, dEl, dZc};
    for (const auto& row : vad_mb_bcg729) {
        std::int64_t lhs = vars[row[0]];
        std::int64_t rhs = row[5];
        if (row[2] >= 0) rhs += (vars[row[2]] * row[3]) >> row[4];
        bool holds = row[1] > 0 ? lhs > rhs : lhs < rhs;
        if (holds) return kVoice;
    }
    return kNoise;
}

// log10 of an autocorrelation value (normalised, with the exponent of the
// window's energy) per sample of the 240-sample window, in Q11.
Word16 G729Codec::VadLog10Energy(Word32 acc, Word16 expR0) {
    Word16 e, f;
    Log2(acc, &e, &f);
    acc = Mpy32By16(e, f, kLog10Of2);
    acc = LMac(acc, kLog10Of2, Sub(expR0, 2));
    acc = LShl(acc, 11);
    return Sub(ExtractH(acc), kLog10Of240);
}

// Sign changes over the current frame (samples 120..199 of the window).
Word16 G729Codec::VadZeroCrossings(const Word16* sigpp) {
    Word16 zc = 0;
    for (int i = 121; i < 200; i++)
        if ((sigpp[i - 1] < 0) != (sigpp[i] < 0) && sigpp[i - 1] != 0 && sigpp[i] != 0)
            zc = Add(zc, static_cast<Word16>(ConstOf(15)));
    return zc;
}

// The first frames are classified by energy alone and the voiced ones build
// the background model. When none of them reached the energy floor the
// initialisation starts again. Returns true while it decides the frame.
bool G729Codec::VadInitialise(Word16 energy, Word16 zc, const Word16* lsf, Word16* marker) {
    if (vadInitFrames_ >= kInitFrames) return false;
    vadInitFrames_++;
    if (energy < kEnergyFloor) {
        *marker = kNoise;
        vadLessCount_++;
    } else {
        *marker = kVoice;
        vadMeanE_ += energy;
        vadSumZc_ += zc;
        for (int i = 0; i < kOrder; i++) vadSumLsf_[i] += lsf[i];
    }
    if (vadInitFrames_ < kInitFrames) return true;
    int n = kInitFrames - vadLessCount_;
    if (n == 0) {
        vadInitFrames_ = 0;
        vadLessCount_ = 0;
        return true;
    }
    Word32 meanE = vadMeanE_ / n;
    vadMeanSe_ = meanE - ConstOf(4);
    vadMeanSle_ = meanE - ConstOf(5);
    vadMeanSzc_ = vadSumZc_ / n;
    for (int i = 0; i < kOrder; i++) vadMeanLsf_[i] = static_cast<Word16>(vadSumLsf_[i] / n);
    return false;   // frame 32 itself goes through the boundary tests
}

// The four smoothing stages of the initial decision m.
Word16 G729Codec::VadSmooth(Word16 m, Word16 energy, Word16 rc, Word16 frame, Word16 pastVad, Word16 ppastVad) {
    bool vFlag = false;
    // 1: noise right after voice stays voice while the energy is clearly
    // above the background.
    if (pastVad == kVoice && m == kNoise && energy > vadMeanSe_ + ConstOf(7) && energy > kEnergyFloor) {
        m = kVoice;
        vFlag = true;
    }
    // 2: after two voice frames, a steady energy keeps voice, for a limited
    // number of frames.
    if (vadFlag_ == 1) {
        Word32 step = energy - vadPrevEnergy_;
        if (step < 0) step = -step;
        if (ppastVad == kVoice && pastVad == kVoice && m == kNoise && step <= ConstOf(8)) {
            vadCountExt_++;
            m = kVoice;
            vFlag = true;
            if (vadCountExt_ > ConstOf(9)) {
                vadCountExt_ = 0;
                vadFlag_ = 0;
            }
        }
    } else {
        vadFlag_ = 1;
    }
    if (m == kNoise) vadCountSil_++;
    // 3: an isolated voice decision in a long run of noise without an energy
    // rise is noise.
    if (m == kVoice && vadCountSil_ > ConstOf(10) && energy - vadPrevEnergy_ <= ConstOf(11)) {
        m = kNoise;
        vadCountSil_ = 0;
    }
    if (m == kVoice) vadCountSil_ = 0;
    // 4: near the background energy with a flat spectrum is noise.
    if (energy < vadMeanSe_ + ConstOf(12) && frame > 128 && !vFlag && rc < 19661) m = kNoise;
    return m;
}

// Background model update and the minimum rule.
void G729Codec::VadUpdateBackground(Word16 energy, Word16 energyLow, Word16 zc, const Word16* lsf, Word16 rc,
                                    Word32 sd, Word16 frame, Word16 prevMin) {
    if (energy < vadMeanSe_ + ConstOf(12) && rc < 24576 && sd < kSdLimit) {
        if (vadCountUpdate_ < 32767) vadCountUpdate_++;
        int r = 0;
        while (r < 5 && vadCountUpdate_ >= vad_beta_bcg729[r][0]) r++;
        // new mean = mean * beta + value * (1 - beta), beta = 1 - the table's
        // complement (so that the two always add up to one).
        auto blend = [](Word32 mean, Word32 value, Word16 oneMinus) {
            std::int64_t beta = 32768 - oneMinus;
            return (static_cast<std::int64_t>(mean) * beta + static_cast<std::int64_t>(value) * oneMinus) >> 15;
        };
        vadMeanSe_ = static_cast<Word32>(blend(vadMeanSe_, energy, vad_beta_bcg729[r][2]));
        vadMeanSle_ = static_cast<Word32>(blend(vadMeanSle_, energyLow, vad_beta_bcg729[r][2]));
        vadMeanSzc_ = static_cast<Word32>(blend(vadMeanSzc_, zc, vad_beta_bcg729[r][4]));
        for (int i = 0; i < kOrder; i++)
            vadMeanLsf_[i] = static_cast<Word16>(blend(vadMeanLsf_[i], lsf[i], vad_beta_bcg729[r][6]));
    }
    if (frame > 128 && ((vadMeanSe_ < prevMin && sd < kSdLimit) || vadMeanSe_ > prevMin + ConstOf(13))) {
        vadMeanSe_ = prevMin;
        vadCountUpdate_ = 0;
    }
}

void G729Codec::DetectVoiceActivity(Word16 rc, const Word16* lsf, const Word16* rh, const Word16* rl, Word16 expR0,
                                    const Word16* sigpp, Word16 frame, Word16 pastVad, Word16 ppastVad,
                                    Word16* marker, Word16* energyDb) {
    // Full-band energy, and the low band through the low-pass filter's
    // autocorrelation.
    Word16 energy = VadLog10Energy(LComp(rh[0], rl[0]), expR0);
    *energyDb = energy;
    Word32 acc = 0;
    for (int i = 1; i <= 12; i++) acc = LMac(acc, rh[i], lbf_corr[i]);
    acc = LShl(acc, 1);
    acc = LMac(acc, rh[0], lbf_corr[0]);
    Word16 energyLow = acc > 0 ? VadLog10Energy(acc, expR0) : static_cast<Word16>(-32768);
    Word16 zc = VadZeroCrossings(sigpp);

    // Minimum energy over the last 128 frames.
    vadMinBuf_[vadMinPos_] = energy;
    vadMinPos_ = static_cast<Word16>((vadMinPos_ + 1) % 128);
    Word16 prevMin = 32767;
    for (Word16 m : vadMinBuf_)
        if (m < prevMin) prevMin = m;
    vadPrevMin_ = prevMin;

    if (VadInitialise(energy, zc, lsf, marker)) {
        vadPrevEnergy_ = energy;
        return;
    }

    // Differences against the background model.
    Word32 sd = 0;
    for (int i = 0; i < kOrder; i++) {
        Word16 d = Sub(lsf[i], vadMeanLsf_[i]);
        sd = LAdd(sd, LShr(LMult(d, d), 3));
    }
    Word32 dEf = (vadMeanSe_ - energy) * 10;
    Word32 dEl = (vadMeanSle_ - energyLow) * 10;
    Word32 dZc = vadMeanSzc_ - zc;

    Word16 m = energy < kEnergyFloor ? kNoise : MakeDec(sd, dEf, dEl, dZc);
    m = VadSmooth(m, energy, rc, frame, pastVad, ppastVad);
    VadUpdateBackground(energy, energyLow, zc, lsf, rc, sd, frame, prevMin);
    vadPrevEnergy_ = energy;
    *marker = m;
}

}  // namespace orvo::g729
