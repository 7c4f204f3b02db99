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
    Word16* pWindow = oldSpeech_;
    Word16* speech = oldSpeech_ + kSpeechOff;
    Word16* wsp = oldWsp_ + kWspOff;
    Word16* exc = oldExc_ + kExcOff;
    Word16* error = memErr_ + kOrderBwd;
    Word16* zero = aiZero_ + kOrderBwd + 1;
    constexpr int kBwdP1 = kOrderBwd + 1;
    constexpr int kSynthKeep = kOrderBwd + 35;   // samples the backward window keeps

    Word16 rh[kBwdP1], rl[kBwdP1], rc[kOrderBwd], expR0;
    Word16 rhCng[kOrderP1];
    Word16 aT[2 * kOrderP1], aqT[2 * kOrderP1];
    Word16 aBwd[2 * kBwdP1];
    Word16 lspNew[kOrder], lspNewQ[kOrder], lsfInt[kOrder], lsfNew[kOrder], lspPrev[kOrder];
    Word16 gamma1[2], gamma2[2];
    Word16 ap1[kBwdP1], ap2[kBwdP1];
    Word16 xn[kSubframe], xn2[kSubframe], y1[kSubframe], y2[kSubframe];
    Word16 code[kSubframe], h1[kSubframe], synth[kSubframe];
    Word16 gCoeff[4], gCoeffCs[5], expGCoeffCs[5];
    Word32 err;
    Word16 errExp;

    // 1. Forward LPC analysis.
    Autocorrelation(pWindow, 12, rh, rl, &expR0);
    Copy(rh, rhCng, kOrderP1);
    Lag_window(12, rh, rl);
    Levinson(kOrder, rh, rl, aT + kOrderP1, rc, oldA_, oldRc_, &err, &errExp);
    LpcToLsp(aT + kOrderP1, lspNew, lspOld_);

    // 2. Voice activity (and, at 11.8 kbit/s, music).
    Word16 vad = 1;
    if (dtxEnable == 1) {
        Word16 lsfVad[kOrder];
        Word16 energyDb;
        Lsp_lsf(lspNew, lsfVad, kOrder);
        DetectVoiceActivity(rc[1], lsfVad, rh, rl, expR0, pWindow, frame, pastVad_, ppastVad_, &vad,
                            &energyDb);
        musdetect(rate, rc, frame, &vad, energyDb);
        Update_cng(rhCng, expR0, vad);
    }

    // 3. Backward LPC analysis of the past synthesis (11.8 kbit/s voice).
    if (rate == 2 && vad == 1) {
        Word16 rhB[kBwdP1], rlB[kBwdP1], rcB[kOrderBwd], aNew[kBwdP1];
        autocorr_hyb_window(synthBuf_, rhB, rlB);
        Levinson(kOrderBwd, rhB, rlB, aNew, rcB, oldABwd_, oldRcB_, &err, &errExp);
        bool saturated = false;
        for (int i = 0; i < kBwdP1; i++)
            if (aNew[i] == 32767 || aNew[i] == -32768) saturated = true;
        if (!saturated) Copy(aNew, bwdFilterGood_, kBwdP1);
        Weight_Az(bwdFilterGood_, 32113, kOrderBwd, aBwd);
    }
    if (rate == 2) ShiftLeft(synthBuf_, kSynthKeep + kFrame, kFrame);

    // 4. Unquantised filters of both subframes.
    Copy(lspOld_, lspPrev, kOrder);
    Int_lpc(lspOld_, lspNew, lsfInt, lsfNew, aT);
    Copy(lspNew, lspOld_, kOrder);

    // 5. Quantised filters and the LPC mode.
    Word16 mode = 0;
    if (vad == 1) {
        Word16 savedFreqPrev[kMaNp][kOrder];
        for (int k = 0; k < kMaNp; k++) Copy(freqPrev_[k], savedFreqPrev[k], kOrder);
        QuantizeLsp(lspNew, lspNewQ, parm + (rate == 2 ? 2 : 1));
        Int_qlpc(lspOldQ_, lspNewQ, aqT);
        if (rate == 2) mode = set_lpc_mode(speech, aqT, aBwd, lspNew, lspPrev);
        if (mode == 1) {
            // The LSPs are not sent: the predictor stays as a decoder has it.
            for (int k = 0; k < kMaNp; k++) Copy(savedFreqPrev[k], freqPrev_[k], kOrder);
        } else {
            Copy(lspNewQ, lspOldQ_, kOrder);
        }
    }
    if (vad == 0 || rate != 2) update_bwd();

    // 6. Perceptual weighting factors; 7. weighted speech of the frame.
    const int m = mode == 1 ? kOrderBwd : kOrder;
    const int stride = m + 1;
    const Word16* aW = mode == 1 ? aBwd : aT;
    if (mode == 1)
        perc_vare(gamma1, gamma2);
    else
        perc_var(gamma1, gamma2, lsfInt, lsfNew, rc);
    for (int k = 0; k < 2; k++) {
        Weight_Az(aW + k * stride, gamma1[k], m, ap1);
        Weight_Az(aW + k * stride, gamma2[k], m, ap2);
        Residue(m, ap1, speech + k * kSubframe, wsp + k * kSubframe, kSubframe);
        Syn_filte(m, ap2, wsp + k * kSubframe, wsp + k * kSubframe, kSubframe, memW_ + kOrderBwd - m, true);
    }

    if (vad == 0) {
        // 8. Noise frame: SID or nothing, and the memories follow the
        // comfort noise a decoder synthesises.
        EncodeComfortNoise(exc, pastVad_, lspOldQ_, aqT, parm);
        ppastVad_ = pastVad_;
        pastVad_ = vad;
        for (int k = 0; k < 2; k++) {
            const Word16* aq = aqT + k * kOrderP1;
            int s = k * kSubframe;
            Weight_Az(aq, gamma1[k], kOrder, ap1);
            Weight_Az(aq, gamma2[k], kOrder, ap2);
            Residue(kOrder, aq, speech + s, xn, kSubframe);
            for (int i = 0; i < kSubframe; i++) xn[i] = Sub(xn[i], exc[s + i]);
            Syn_filte(kOrder, aq, xn, error, kSubframe, memErr_ + kOrderBwd - kOrder, false);
            Residue(kOrder, ap1, error, xn, kSubframe);
            Syn_filte(kOrder, ap2, xn, xn, kSubframe, memW0_ + kOrderBwd - kOrder, true);
            Syn_filte(kOrder, aq, exc + s, synth, kSubframe, memSyn_ + kOrderBwd - kOrder, true);
            for (int i = 0; i < kOrderBwd; i++)
                memErr_[i] = Sub(speech[s + kSubframe - kOrderBwd + i], synth[kSubframe - kOrderBwd + i]);
            if (rate == 2) Copy(synth, synthBuf_ + kSynthKeep + s, kSubframe);
            Copy(synth, lastSynth_ + s, kSubframe);
        }
        for (int i = 0; i <= kOrderBwd; i++) prevFilter_[i] = i <= kOrder ? aqT[kOrderP1 + i] : 0;
        sharp_ = kSharpMin;
        ShiftLeft(oldSpeech_, kWindow, kFrame);
        ShiftLeft(oldWsp_, kFrame + kPitMax, kFrame);
        ShiftLeft(oldExc_, kFrame + kExcOff, kFrame);
        return;
    }

    // 9. Speech frame.
    parm[0] = static_cast<Word16>(rate + 2);
    if (dtxEnable == 1) {
        seed_ = 11111;
        ppastVad_ = pastVad_;
        pastVad_ = vad;
    }
    Word16* ana = parm + 3;
    if (rate == 2) {
        parm[1] = mode;
        ana = parm + (mode == 1 ? 2 : 4);
    }

    // 10. Open-loop pitch, and the lag history of the music detector.
    Word16 tOp = Pitch_ol(wsp, kPitMin, kPitMax, kFrame);
    UpdateLagBuffer(tOp);
    Word16 t0Min = static_cast<Word16>(tOp - 3);
    if (t0Min < kPitMin) t0Min = kPitMin;
    Word16 t0Max = static_cast<Word16>(t0Min + 6);
    if (t0Max > kPitMax) {
        t0Max = kPitMax;
        t0Min = static_cast<Word16>(kPitMax - 6);
    }

    // 11. Subframes.
    const Word16* aqAll = mode == 1 ? aBwd : aqT;
    bool overflowed = false;
    for (int k = 0; k < 2; k++) {
        int s = k * kSubframe;
        const Word16* a = aW + k * stride;
        const Word16* aq = aqAll + k * stride;
        Weight_Az(a, gamma1[k], m, ap1);
        Weight_Az(a, gamma2[k], m, ap2);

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

        // Adaptive codebook.
        Word16 frac;
        Word16 t0 = Pitch_fr3cp(exc + s, xn, h1, kSubframe, t0Min, t0Max, s, &frac, rate);
        Word16 index = Enc_lag3cp(t0, frac, &t0Min, &t0Max, kPitMin, kPitMax, k, rate);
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
            if (mode == 1)
                ACELP_12i40_44bits(xn2, h1, t0, sharp_, code, y2, ana);
            else
                ACELP_10i40_35bits(xn2, h1, t0, sharp_, code, y2, ana);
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

        Overflow = 0;
        for (int i = 0; i < kSubframe; i++) {
            Word32 t = LMult(exc[s + i], gainPit);
            t = LMac(t, code[i], gainCode);
            t = LShl(t, 1);
            exc[s + i] = Round(t);
        }
        if (Overflow) overflowed = true;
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
    }
    if (overflowed) overflowFrames_++;
    for (int i = 0; i <= kOrderBwd; i++) prevFilter_[i] = i <= m ? aqAll[stride + i] : 0;
    if (rate == 2) prevLpcMode_ = mode;

    // 12. Shift the signal buffers.
    ShiftLeft(oldSpeech_, kWindow, kFrame);
    ShiftLeft(oldWsp_, kFrame + kPitMax, kFrame);
    ShiftLeft(oldExc_, kFrame + kExcOff, kFrame);
}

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

}  // namespace orvo::g729
