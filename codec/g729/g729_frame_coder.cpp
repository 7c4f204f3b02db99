// Pre-processing and the frame coder: the order of the analysis steps of one
// 10 ms frame and the decisions between them.
#include "g729_codec.h"

namespace orvo::g729 {

namespace {
const Word16 b140[3] = {1899, -3798, 1899};
const Word16 a140[3] = {4096, 7807, -3733};
constexpr Word16 kSharpMin = 3277;
constexpr Word16 kSharpMax = 13017;
constexpr Word16 kGpClip = 15564;
constexpr int kSpeechOff = kWindow - kFrame - kSubframe;   // speech view
constexpr int kWspOff = kPitMax;
constexpr int kExcOff = kPitMax + kInterpol + 1;
constexpr int kBwdP1 = kOrderBwd + 1;
constexpr int kSynthKeep = kOrderBwd + 35;   // samples the backward window keeps
}  // namespace

void G729Codec::InitPreProcess() {
    ppX0_ = ppX1_ = 0;
    ppY1Hi_ = ppY1Lo_ = ppY2Hi_ = ppY2Lo_ = 0;
}

void G729Codec::PreProcess(Word16* signal, int length) {
    for (int i = 0; i < length; i++) {
        Word16 x2 = ppX1_;
        ppX1_ = ppX0_;
        ppX0_ = signal[i];
        Word32 t = Mpy32By16(ppY1Hi_, ppY1Lo_, a140[1]);
        t = LAdd(t, Mpy32By16(ppY2Hi_, ppY2Lo_, a140[2]));
        t = LMac(t, ppX0_, b140[0]);
        t = LMac(t, ppX1_, b140[1]);
        t = LMac(t, x2, b140[2]);
        t = LShl(t, 3);
        signal[i] = Round(t);
        ppY2Hi_ = ppY1Hi_;
        ppY2Lo_ = ppY1Lo_;
        LExtract(t, &ppY1Hi_, &ppY1Lo_);
    }
}

void G729Codec::InitEncoder(Word16 dtxEnable) {
    SetZero(oldSpeech_, kWindow);
    SetZero(oldExc_, kExcOff);
    SetZero(oldWsp_, kPitMax);
    SetZero(memSyn_, kOrderBwd);
    SetZero(memW_, kOrderBwd);
    SetZero(memW0_, kOrderBwd);
    SetZero(memErr_, kOrderBwd + kSubframe);
    SetZero(aiZero_, kSubframe + kOrderBwd + 1);
    sharp_ = kSharpMin;
    Copy(lspOld_, lspOldQ_, kOrder);
    Lsp_encw_reset();
    for (Word32& e : excErr_) e = 0x00004000;
    searchExtra_ = 30;
    oldA_[0] = 4096;
    for (int i = 1; i <= kOrder; i++) oldA_[i] = 0;
    oldRc_[0] = oldRc_[1] = 0;
    // Backward-analysis state: forward mode.
    SetZero(synthBuf_, static_cast<int>(sizeof(synthBuf_) / sizeof(synthBuf_[0])));
    prevLpcMode_ = 0;
    bwdDominant_ = 0;
    cInt_ = 4506;
    globStat_ = 10000;
    statBwd_ = valStatBwd_ = 0;
    for (std::int64_t& v : hybMem_) v = 0;
    for (int i = 0; i <= kOrderBwd; i++) {
        Word16 v = i == 0 ? 4096 : 0;
        prevFilter_[i] = bwdFilterGood_[i] = oldABwd_[i] = v;
    }
    oldRcB_[0] = oldRcB_[1] = 0;
    if (dtxEnable == 1) {
        pastVad_ = 1;
        ppastVad_ = 1;
        seed_ = 11111;
        InitVad();
        InitNoiseLsfPredictor();
    }
}

void G729Codec::ShiftLeft(Word16* buf, int total, int by) {
    for (int i = 0; i < total - by; i++) buf[i] = buf[i + by];
}

void G729Codec::EncodeFrame(Word16* parm, Word16 frame, Word16 dtxEnable, Word16 rate) {
    FrameWork w;
    w.rate = rate;
    AnalyseFrame(w, frame, dtxEnable);
    ChooseFilters(w, parm);
    WeightSpeech(w);
    if (w.vad == 0) {
        CodeNoiseFrame(w, parm);
    } else {
        CodeSpeechFrame(w, parm, dtxEnable);
    }
    ShiftBuffers();
}

// Steps 1 to 4: forward LPC analysis, voice activity (and music at 11.8
// kbit/s), the backward analysis of the past synthesis, and the unquantised
// filters of both subframes.
void G729Codec::AnalyseFrame(FrameWork& w, Word16 frame, Word16 dtxEnable) {
    Word16* pWindow = oldSpeech_;
    Word16 rh[kBwdP1], rl[kBwdP1], expR0, rhCng[kOrderP1];
    Word32 err;
    Word16 errExp;

    Autocorrelation(pWindow, 12, rh, rl, &expR0);
    Copy(rh, rhCng, kOrderP1);
    Lag_window(12, rh, rl);
    Levinson(kOrder, rh, rl, w.aT + kOrderP1, w.rc, oldA_, oldRc_, &err, &errExp);
    LpcToLsp(w.aT + kOrderP1, w.lspNew, lspOld_);

    w.vad = 1;
    if (dtxEnable == 1) {
        Word16 lsfVad[kOrder];
        Word16 energyDb;
        Lsp_lsf(w.lspNew, lsfVad, kOrder);
        // The detector's spectral tilt is the second reflection coefficient
        // (rc[1]): its limits of 0.6 and 0.75 spare resonant speech near
        // the noise level. The first one (rc[0]) lies near -0.9 on any
        // voiced or low-pass frame and never reaches them on speech; on
        // hiss it does, and would call noise speech.
        DetectVoiceActivity(w.rc[1], lsfVad, rh, rl, expR0, pWindow, frame, pastVad_, ppastVad_, &w.vad,
                            &energyDb);
        musdetect(w.rate, w.rc, frame, &w.vad, energyDb);
        Update_cng(rhCng, expR0, w.vad);
    }

    if (w.rate == 2 && w.vad == 1) {
        Word16 rhB[kBwdP1], rlB[kBwdP1], rcB[kOrderBwd], aNew[kBwdP1];
        autocorr_hyb_window(synthBuf_, rhB, rlB);
        Levinson(kOrderBwd, rhB, rlB, aNew, rcB, oldABwd_, oldRcB_, &err, &errExp);
        bool saturated = false;
        for (int i = 0; i < kBwdP1; i++)
            if (aNew[i] == 32767 || aNew[i] == -32768) saturated = true;
        if (!saturated) Copy(aNew, bwdFilterGood_, kBwdP1);
        Weight_Az(bwdFilterGood_, 32113, kOrderBwd, w.aBwd);
        // Only a voice frame moves the remembered synthesis on; a noise
        // frame's comfort noise takes the place of the frame behind it.
        ShiftLeft(synthBuf_, kBackwardSynthesisLength, kFrame);
    }

    Copy(lspOld_, w.lspPrev, kOrder);
    if (prevLpcMode_ == 0) {
        Int_lpc(lspOld_, w.lspNew, w.lsfInt, w.lsfNew, w.aT);
    } else {
        // After a backward frame the quantised filters cannot be
        // interpolated (no LSPs were sent); the weighting follows them and
        // takes the new LSPs in both subframes.
        Lsp_Az(w.lspNew, w.aT);
        Copy(w.aT, w.aT + kOrderP1, kOrderP1);
        Lsp_lsf(w.lspNew, w.lsfNew, kOrder);
        Copy(w.lsfNew, w.lsfInt, kOrder);
    }
    Copy(w.lspNew, lspOld_, kOrder);
}

// Step 5: quantised forward filters and, at 11.8 kbit/s, the LPC mode.
void G729Codec::ChooseFilters(FrameWork& w, Word16* parm) {
    w.mode = 0;
    if (w.vad == 1) {
        Word16 savedFreqPrev[kMaNp][kOrder];
        for (int k = 0; k < kMaNp; k++) Copy(freqPrev_[k], savedFreqPrev[k], kOrder);
        QuantizeLsp(w.lspNew, w.lspNewQ, parm + (w.rate == 2 ? 2 : 1));
        if (prevLpcMode_ == 0) {
            Int_qlpc(lspOldQ_, w.lspNewQ, w.aqT);
        } else {
            // A decoder has no quantised LSPs of a backward frame to
            // interpolate from: both subframes take the new ones.
            Lsp_Az(w.lspNewQ, w.aqT);
            Copy(w.aqT, w.aqT + kOrderP1, kOrderP1);
        }
        if (w.rate == 2) w.mode = set_lpc_mode(oldSpeech_ + kSpeechOff, w.aqT, w.aBwd, w.lspNew, w.lspPrev);
        if (w.mode == 1) {
            // The LSPs are not sent: the predictor stays as a decoder has it.
            for (int k = 0; k < kMaNp; k++) Copy(savedFreqPrev[k], freqPrev_[k], kOrder);
        } else {
            Copy(w.lspNewQ, lspOldQ_, kOrder);
        }
    }
    if (w.vad == 0 || w.rate != 2) update_bwd();
    w.m = w.mode == 1 ? kOrderBwd : kOrder;
    w.stride = w.m + 1;
    w.aW = w.mode == 1 ? w.aBwd : w.aT;
}

// Steps 6 and 7: perceptual weighting factors and the weighted speech.
void G729Codec::WeightSpeech(FrameWork& w) {
    Word16* speech = oldSpeech_ + kSpeechOff;
    Word16* wsp = oldWsp_ + kWspOff;
    Word16 ap1[kBwdP1], ap2[kBwdP1];
    if (w.mode == 1)
        perc_vare(w.gamma1, w.gamma2);
    else
        perc_var(w.gamma1, w.gamma2, w.lsfInt, w.lsfNew, w.rc);
    for (int k = 0; k < 2; k++) {
        Weight_Az(w.aW + k * w.stride, w.gamma1[k], w.m, ap1);
        Weight_Az(w.aW + k * w.stride, w.gamma2[k], w.m, ap2);
        Residue(w.m, ap1, speech + k * kSubframe, wsp + k * kSubframe, kSubframe);
        Syn_filte(w.m, ap2, wsp + k * kSubframe, wsp + k * kSubframe, kSubframe, memW_ + kOrderBwd - w.m, true);
    }
}

// Step 8: a noise frame sends a SID frame or nothing, and the memories
// follow the comfort noise a decoder synthesises.
void G729Codec::CodeNoiseFrame(FrameWork& w, Word16* parm) {
    Word16* speech = oldSpeech_ + kSpeechOff;
    Word16* exc = oldExc_ + kExcOff;
    Word16* error = memErr_ + kOrderBwd;
    Word16 ap1[kOrderP1], ap2[kOrderP1], xn[kSubframe], synth[kSubframe];
    EncodeComfortNoise(exc, pastVad_, lspOldQ_, w.aqT, parm);
    ppastVad_ = pastVad_;
    pastVad_ = w.vad;
    for (int k = 0; k < 2; k++) {
        const Word16* aq = w.aqT + k * kOrderP1;
        int s = k * kSubframe;
        Weight_Az(aq, w.gamma1[k], kOrder, ap1);
        Weight_Az(aq, w.gamma2[k], kOrder, ap2);
        Residue(kOrder, aq, speech + s, xn, kSubframe);
        for (int i = 0; i < kSubframe; i++) xn[i] = Sub(xn[i], exc[s + i]);
        Syn_filte(kOrder, aq, xn, error, kSubframe, memErr_ + kOrderBwd - kOrder, false);
        Residue(kOrder, ap1, error, xn, kSubframe);
        Syn_filte(kOrder, ap2, xn, xn, kSubframe, memW0_ + kOrderBwd - kOrder, true);
        Syn_filte(kOrder, aq, exc + s, synth, kSubframe, memSyn_ + kOrderBwd - kOrder, true);
        for (int i = 0; i < kOrderBwd; i++)
            memErr_[i] = Sub(speech[s + kSubframe - kOrderBwd + i], synth[kSubframe - kOrderBwd + i]);
        if (w.rate == 2) Copy(synth, synthBuf_ + kSynthKeep + s, kSubframe);
        Copy(synth, lastSynth_ + s, kSubframe);
    }
    for (int i = 0; i <= kOrderBwd; i++) prevFilter_[i] = i <= kOrder ? w.aqT[kOrderP1 + i] : 0;
    sharp_ = kSharpMin;
}

// Steps 9 to 11: a speech frame's parameters, subframe by subframe.
void G729Codec::CodeSpeechFrame(FrameWork& w, Word16* parm, Word16 dtxEnable) {
    parm[0] = static_cast<Word16>(w.rate + 2);
    if (dtxEnable == 1) {
        seed_ = 11111;
        ppastVad_ = pastVad_;
        pastVad_ = w.vad;
    }
    Word16* ana = parm + 3;
    if (w.rate == 2) {
        parm[1] = w.mode;
        ana = parm + (w.mode == 1 ? 2 : 4);
    }

    // Open-loop pitch, and the lag history of the music detector.
    Word16 tOp = Pitch_ol(oldWsp_ + kWspOff, kPitMin, kPitMax, kFrame);
    UpdateLagBuffer(tOp);
    Word16 t0Min, t0Max;
    FirstSubframeRange(tOp, &t0Min, &t0Max);

    const Word16* aqAll = w.mode == 1 ? w.aBwd : w.aqT;
    bool overflowed = false;
    for (int k = 0; k < 2; k++)
        if (CodeSubframe(w, k, aqAll + k * w.stride, &ana, &t0Min, &t0Max)) overflowed = true;
    if (overflowed) overflowFrames_++;
    for (int i = 0; i <= kOrderBwd; i++) prevFilter_[i] = i <= w.m ? aqAll[w.stride + i] : 0;
    if (w.rate == 2) prevLpcMode_ = w.mode;
}

// The closed-loop search of the first subframe: 7 lags around the open-loop
// lag, kept within 20..143.
void G729Codec::FirstSubframeRange(Word16 tOp, Word16* t0Min, Word16* t0Max) {
    *t0Min = static_cast<Word16>(tOp - 3);
    if (*t0Min < kPitMin) *t0Min = kPitMin;
    *t0Max = static_cast<Word16>(*t0Min + 6);
    if (*t0Max > kPitMax) {
        *t0Max = kPitMax;
        *t0Min = static_cast<Word16>(kPitMax - 6);
    }
}

// Step 11 for subframe k: target, adaptive and fixed codebooks, gains,
// excitation, synthesis and the filter memories. Returns true when the
// excitation saturated.
bool G729Codec::CodeSubframe(FrameWork& w, int k, const Word16* aq, Word16** anaPtr, Word16* t0Min, Word16* t0Max) {
    Word16* speech = oldSpeech_ + kSpeechOff;
    Word16* exc = oldExc_ + kExcOff;
    Word16* error = memErr_ + kOrderBwd;
    Word16* zero = aiZero_ + kOrderBwd + 1;
    Word16 ap1[kBwdP1], ap2[kBwdP1];
    Word16 xn[kSubframe], xn2[kSubframe], y1[kSubframe], y2[kSubframe];
    Word16 code[kSubframe], h1[kSubframe], synth[kSubframe];
    Word16 gCoeff[4], gCoeffCs[5], expGCoeffCs[5];
    const int m = w.m;
    const int s = k * kSubframe;
    const Word16 rate = w.rate;
    Word16*& ana = *anaPtr;
    const Word16* a = w.aW + k * w.stride;
    Weight_Az(a, w.gamma1[k], m, ap1);
    Weight_Az(a, w.gamma2[k], m, ap2);

    // Impulse response of the weighted synthesis filter.
    for (int i = 0; i <= m; i++) aiZero_[i] = ap1[i];
    for (int i = m + 1; i < kSubframe + kOrderBwd + 1; i++) aiZero_[i] = 0;
    Syn_filte(m, aq, aiZero_, h1, kSubframe, zero, false);
    Syn_filte(m, ap2, h1, h1, kSubframe, zero, false);

    // Target signal.
    Residue(m, aq, speech + s, exc + s, kSubframe);
    Syn_filte(m, aq, exc + s, error, kSubframe, memErr_ + kOrderBwd - m, false);
    Residue(m, ap1, error, xn, kSubframe);
    Syn_filte(m, ap2, xn, xn, kSubframe, memW0_ + kOrderBwd - m, false);

    // The LPC residual, before the adaptive-codebook vector takes its place.
    Word16 res[kSubframe];
    Copy(exc + s, res, kSubframe);

    // Adaptive codebook.
    Word16 frac;
    Word16 t0 = Pitch_fr3cp(exc + s, xn, h1, kSubframe, *t0Min, *t0Max, s, &frac, rate);
    Word16 index = Enc_lag3cp(t0, frac, t0Min, t0Max, kPitMin, kPitMax, k, rate);
    *ana++ = index;
    if (k == 0 && rate != 0) *ana++ = Parity_Pitch(index);
    Pred_lt_3(exc + s, t0, frac, kSubframe);
    Convolve(exc + s, h1, y1, kSubframe);
    Word16 gainPit = G_pitch(xn, y1, gCoeff, kSubframe);
    Word16 tame = test_err(t0, frac);
    if (tame == 1 && gainPit > kGpClip) gainPit = kGpClip;
    for (int i = 0; i < kSubframe; i++) {
        Word32 t = LShl(LMult(y1[i], gainPit), 1);
        xn2[i] = Sub(xn[i], ExtractH(t));
    }

    // Fixed codebook.
    if (rate == 0) {
        Word16 sign;
        *ana++ = ACELP_CodebookD(xn2, h1, t0, sharp_, code, y2, &sign);
        *ana++ = sign;
    } else if (rate == 1) {
        Word16 sign;
        *ana++ = ACELP_Codebook(xn2, h1, t0, sharp_, s, code, y2, &sign);
        *ana++ = sign;
    } else {
        // Long-term prediction residual: what the pitch leaves for the pulses.
        Word16 cn[kSubframe];
        for (int i = 0; i < kSubframe; i++) {
            Word32 t = LShl(LMult(exc[s + i], gainPit), 1);
            cn[i] = Sub(res[i], ExtractH(t));
        }
        if (w.mode == 1)
            ACELP_12i40_44bits(xn2, cn, h1, t0, sharp_, code, y2, ana);
        else
            ACELP_10i40_35bits(xn2, cn, h1, t0, sharp_, code, y2, ana);
        ana += 5;
    }

    // Gains.
    gCoeffCs[0] = gCoeff[0];
    expGCoeffCs[0] = Negate(gCoeff[1]);
    gCoeffCs[1] = Negate(gCoeff[2]);
    expGCoeffCs[1] = Negate(Add(gCoeff[3], 1));
    Corr_xy2(xn, y1, y2, gCoeffCs, expGCoeffCs);
    Word16 gainCode;
    *ana++ = rate == 0 ? Qua_gain_6k(code, gCoeffCs, expGCoeffCs, kSubframe, &gainPit, &gainCode, tame)
                       : Qua_gain(code, gCoeffCs, expGCoeffCs, kSubframe, &gainPit, &gainCode, tame);
    UpdateGainBuffer(gainPit);

    sharp_ = gainPit;
    if (sharp_ > kSharpMax) sharp_ = kSharpMax;
    if (sharp_ < kSharpMin) sharp_ = kSharpMin;

    // Excitation, synthesis and memories.
    Overflow = 0;
    for (int i = 0; i < kSubframe; i++) {
        Word32 t = LMult(exc[s + i], gainPit);
        t = LMac(t, code[i], gainCode);
        t = LShl(t, 1);
        exc[s + i] = Round(t);
    }
    bool overflowed = Overflow != 0;
    update_exc_err(gainPit, t0);

    Syn_filte(m, aq, exc + s, synth, kSubframe, memSyn_ + kOrderBwd - m, true);
    if (rate == 2) Copy(synth, synthBuf_ + kSynthKeep + s, kSubframe);
    Copy(synth, lastSynth_ + s, kSubframe);
    for (int i = 0; i < kOrderBwd; i++) {
        int j = kSubframe - kOrderBwd + i;
        memErr_[i] = Sub(speech[s + j], synth[j]);
    }
    for (int i = 0; i < kOrderBwd; i++) {
        int j = kSubframe - kOrderBwd + i;
        Word16 t = ExtractH(LShl(LMult(y1[j], gainPit), 1));
        Word16 c = ExtractH(LShl(LMult(y2[j], gainCode), 2));
        memW0_[i] = Sub(xn[j], Add(t, c));
    }
    return overflowed;
}

// Step 12: the signal buffers move on by one frame.
void G729Codec::ShiftBuffers() {
    ShiftLeft(oldSpeech_, kWindow, kFrame);
    ShiftLeft(oldWsp_, kFrame + kPitMax, kFrame);
    ShiftLeft(oldExc_, kFrame + kExcOff, kFrame);
}

}  // namespace orvo::g729
