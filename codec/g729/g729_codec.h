// G.729 speech encoder (8 kbit/s with voice activity detection, silence
// descriptors and comfort noise) as one plain object. All arithmetic runs
// through the saturating fixed-point operators below, so the coded bytes are
// the same on every compiler and word size.
#ifndef ORVO_G729_G729_CODEC_H
#define ORVO_G729_G729_CODEC_H

#include <cstddef>
#include <cstdint>

#include "g729_tables.h"

namespace orvo::g729 {

// Sizes of the coder.
constexpr int kFrame = 80;  // samples per 10 ms frame
constexpr int kSubframe = 40;
constexpr int kWindow = 240;  // LPC analysis window
constexpr int kOrder = 10;    // forward LPC order
constexpr int kOrderP1 = kOrder + 1;
constexpr int kOrderBwd = 30;  // largest filter order kept in memories
constexpr int kPitMin = 20;
constexpr int kPitMax = 143;
constexpr int kInterpol = 10;  // half-length of the excitation interpolator
constexpr int kNc = 5;         // half of the LSP vector
constexpr int kMaNp = 4;       // MA predictor order of the LSP quantiser
constexpr int kFrameBytes = kFrame * 2;
constexpr int kMaxPackedFrame = 16;  // largest packed frame (11.8 kbit/s)
constexpr int kParmSize = 20;

// Frame types written by the frame coder.
enum FrameType : Word16 { kNoTransmission = 0, kSid = 1, kSpeech6k4 = 2, kSpeech8k = 3, kSpeech11k8 = 4 };

// Fixed-point scale of one of the two Chebyshev evaluations of the LSP root
// search (Chebps_11 and Chebps_10).
struct ChebpsScale {
  Word16 b2Start, xFactor, fFactor, fFactorLast;
  int lastShift;
};

class G729Codec {
 public:
  G729Codec();

  void ResetState();
  G729Codec& InitForEncoding();
  G729Codec& InitForDecoding();
  void G729EncoderInit();
  void G729DecoderInit();

  // Encodes whole 160-byte frames of 16-bit mono PCM (host byte order);
  // a trailing part of a frame is kept and completed by the next call.
  // Never writes more than `capacity` bytes: encoding stops before a frame
  // that might not fit (11 bytes a frame at 8 kbit/s, 9 at 6.4, 16 at
  // 11.8). Returns the number of bytes written.
  // The input of a frame that does not fit, and everything after it, is
  // not taken: the coder is left as if it had never been given, and
  // `*taken` (when given) says how many bytes were, a kept tail included.
  // A caller that sizes its output for every frame always has it all taken.
  int Encode(const std::uint8_t* input, int length, std::uint8_t* output, int capacity, int* taken = nullptr);
  int EncodeBuffer(const std::uint8_t* input, int length, std::uint8_t* output, int capacity, int* taken = nullptr);

  // One 10 ms frame of 80 samples (already in host order) into parm.
  // Returns false, and codes nothing, for a rate outside 0..2.
  bool EncodeSamples(const Word16* samples, Word16* parm);

  static bool RateSupported(Word16 rate);
  static int PackG729Frame(const Word16* parm, std::uint8_t* out);
  static void WriteBits(Word16 value, int bits, int first, std::uint8_t* payload);
  static void WriteBit(int value, int position, std::uint8_t* payload);
  // Bits per parameter of a frame type, in order (0-terminated).
  static const std::uint8_t* FieldWidths(int frameType, int lpcMode);

  // Rate and VAD switch. The buffer loop sets 8 kbit/s with VAD on; these
  // are for tools and tests that code other rates or without VAD.
  void SetRate(Word16 rate) { rateOverride_ = rate; }
  void SetVadEnabled(bool on) { vadOverride_ = on ? 1 : 0; }
  Word16 Rate() const { return rate_; }
  Word16 VadSwitch() const { return dtxEnable_; }
  Word16 FrameCounter() const { return frame_; }
  int PendingBytes() const { return pendingBytes_; }
  int OverflowCount() const { return overflowFrames_; }
  // Operands outside an operator's domain (a coding fault: every caller
  // normalises first). The operator gives its saturated result and counts
  // here, in every build.
  int DomainFaultCount() const { return domainFaults_; }
  // The coder's own synthesis of the last frame (what a decoder rebuilds
  // before its post-filter), for checks of the coding quality.
  const Word16* LastSynthesis() const { return lastSynth_; }

  // ---- basic operators (they read and write Overflow) ----
  Word16 Overflow = 0;
  Word16 Saturate(Word32 x);
  Word16 Add(Word16 a, Word16 b) { return Saturate(static_cast<Word32>(a) + b); }
  Word16 Sub(Word16 a, Word16 b) { return Saturate(static_cast<Word32>(a) - b); }
  static Word16 Abs(Word16 a) { return a == -32768 ? 32767 : static_cast<Word16>(a < 0 ? -a : a); }
  Word16 Shl(Word16 a, Word16 n);
  Word16 Shr(Word16 a, Word16 n);
  Word16 Mult(Word16 a, Word16 b);
  Word32 LMult(Word16 a, Word16 b);
  static Word16 Negate(Word16 a) { return a == -32768 ? 32767 : static_cast<Word16>(-a); }
  static Word16 ExtractH(Word32 x) { return static_cast<Word16>(x >> 16); }
  static Word16 ExtractL(Word32 x) { return static_cast<Word16>(x & 0xFFFF); }
  Word16 Round(Word32 x) { return ExtractH(LAdd(x, 0x8000)); }
  Word32 LMac(Word32 acc, Word16 a, Word16 b) { return LAdd(acc, LMult(a, b)); }
  Word32 LMsu(Word32 acc, Word16 a, Word16 b) { return LSub(acc, LMult(a, b)); }
  Word32 LAdd(Word32 a, Word32 b);
  Word32 LSub(Word32 a, Word32 b);
  static Word32 LNegate(Word32 a) { return a == INT32_MIN ? INT32_MAX : -a; }
  Word16 MultR(Word16 a, Word16 b);
  Word32 LShl(Word32 x, Word16 n);
  Word32 LShr(Word32 x, Word16 n);
  Word16 ShrR(Word16 a, Word16 n);
  static Word32 LDepositH(Word16 a) {
    return static_cast<Word32>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(a)) << 16);
  }
  static Word32 LDepositL(Word16 a) { return a; }
  Word32 LShrR(Word32 x, Word16 n);
  static Word32 LAbs(Word32 x) { return x == INT32_MIN ? INT32_MAX : (x < 0 ? -x : x); }
  static Word16 NormS(Word16 a);
  Word16 DivS(Word16 num, Word16 den);
  static Word16 NormL(Word32 x);
  void LExtract(Word32 x, Word16* hi, Word16* lo);
  Word32 LComp(Word16 hi, Word16 lo);
  Word32 Mpy32(Word16 hi1, Word16 lo1, Word16 hi2, Word16 lo2);
  Word32 Mpy32By16(Word16 hi, Word16 lo, Word16 n);
  Word32 Div32(Word32 num, Word16 denomHi, Word16 denomLo);
  Word32 Pow2(Word16 exponent, Word16 fraction);
  void Log2(Word32 x, Word16* exponent, Word16* fraction);
  Word32 InvSqrt(Word32 x);
  // Sums of products with the exact result and Overflow of a chain of LMac
  // (or LMsu): summed in 64 bits when no partial sum can leave 32 bits,
  // else operator by operator.
  Word32 MacFwd(Word32 acc, const Word16* x, const Word16* y, int n);
  Word32 MacRev(Word32 acc, const Word16* a, const Word16* xEnd, int n, bool subtract);
  static void SetZero(Word16* x, int n) {
    for (int i = 0; i < n; i++) x[i] = 0;
  }
  static void Copy(const Word16* src, Word16* dst, int n);
  static Word16 NextRandom(Word16* seed);

  // ---- pre-processing and frame coder ----
  void InitPreProcess();
  void PreProcess(Word16* signal, int length);
  void InitEncoder(Word16 dtxEnable);
  void EncodeFrame(Word16* parm, Word16 frame, Word16 dtxEnable, Word16 rate);

  // Per-frame values the stages of EncodeFrame hand on.
  struct FrameWork {
    Word16 rate = 1, vad = 1, mode = 0;
    int m = kOrder, stride = kOrderP1;
    const Word16* aW = nullptr;  // filters for the weighting, order m
    Word16 rc[kOrderBwd] = {};
    Word16 aT[2 * kOrderP1] = {}, aqT[2 * kOrderP1] = {};
    Word16 aBwd[2 * (kOrderBwd + 1)] = {};
    Word16 lspNew[kOrder] = {}, lspNewQ[kOrder] = {}, lspPrev[kOrder] = {};
    Word16 lsfInt[kOrder] = {}, lsfNew[kOrder] = {};
    Word16 gamma1[2] = {}, gamma2[2] = {};
  };
  void AnalyseFrame(FrameWork& w, Word16 frame, Word16 dtxEnable);
  void ChooseFilters(FrameWork& w, Word16* parm);
  void WeightSpeech(FrameWork& w);
  void CodeNoiseFrame(FrameWork& w, Word16* parm);
  void CodeSpeechFrame(FrameWork& w, Word16* parm, Word16 dtxEnable);
  static void FirstSubframeRange(Word16 tOp, Word16* t0Min, Word16* t0Max);
  bool CodeSubframe(FrameWork& w, int k, const Word16* aq, Word16** ana, Word16* t0Min, Word16* t0Max);
  void ShiftBuffers();

  // ---- LPC analysis ----
  void Autocorrelation(const Word16* x, int m, Word16* rh, Word16* rl, Word16* expR0);
  void Lag_window(int m, Word16* rh, Word16* rl);
  void Levinson(int m, const Word16* rh, const Word16* rl, Word16* a, Word16* rc, Word16* oldA, Word16* oldRc,
                Word32* err, Word16* errExp);
  void LpcToLsp(const Word16* a, Word16* lsp, const Word16* oldLsp);
  Word16 Chebps_11(Word16 x, const Word16* f, int n);
  Word16 Chebps_10(Word16 x, const Word16* f, int n);
  Word16 ChebpsScaled(Word16 x, const Word16* f, int n, const ChebpsScale& c);
  void Lsp_Az(const Word16* lsp, Word16* a);
  void Get_lsp_pol(const Word16* lsp, Word32* f);
  void Lsp_lsf(const Word16* lsp, Word16* lsf, int m);
  void Lsf_lsp2(const Word16* lsf, Word16* lsp, int m);
  void Lsp_lsf2(const Word16* lsp, Word16* lsf, int m);
  void Weight_Az(const Word16* a, Word16 gamma, int m, Word16* ap);
  void Int_qlpc(const Word16* lspOld, const Word16* lspNew, Word16* az);
  void Int_lpc(const Word16* lspOld, const Word16* lspNew, Word16* lsfInt, Word16* lsfNew, Word16* az);
  void perc_var(Word16* gamma1, Word16* gamma2, const Word16* lsfInt, const Word16* lsfNew, const Word16* rc);
  Word16 LogAreaRatio(Word16 rc);

  // ---- LSP quantiser ----
  void QuantizeLsp(const Word16* lsp, Word16* lspQ, Word16* ana);
  void Lsp_encw_reset();
  void Lsp_qua_cs(const Word16* lsfIn, Word16* lsfOut, Word16* code);
  void Relspwed(const Word16* lsp, const Word16* wegt, Word16* lspq, Word16* code);
  void Lsp_pre_select(const Word16* rbuf, Word16* cand);
  void Lsp_select_1(const Word16* rbuf, const Word16* lspcb1Row, const Word16* wegt, Word16* index);
  void Lsp_select_2(const Word16* rbuf, const Word16* lspcb1Row, const Word16* wegt, Word16* index);
  void Lsp_get_tdist(const Word16* wegt, const Word16* buf, Word32* tdist, const Word16* rbuf, const Word16* fgSum);
  static void Lsp_last_select(const Word32* tdist, Word16* modeIndex);
  void Get_wegt(const Word16* flsp, Word16* wegt);
  void Lsp_get_quant(Word16 code0, Word16 code1, Word16 code2, const Word16 (*fg)[kOrder], const Word16* fgSum,
                     Word16* lspq);
  void Lsp_expand_1(Word16* buf, Word16 gap);
  void Lsp_expand_2(Word16* buf, Word16 gap);
  void Lsp_expand_1_2(Word16* buf, Word16 gap);
  void Lsp_prev_compose(const Word16* lspEle, Word16* lsp, const Word16 (*fg)[kOrder], const Word16* fgSum);
  void Lsp_prev_extract(const Word16* lsp, Word16* lspEle, const Word16 (*fg)[kOrder], const Word16* fgSumInv);
  void Lsp_prev_update(const Word16* lspEle);
  void Lsp_stability(Word16* buf);

  // ---- pitch, filters and taming ----
  Word16 Pitch_ol(const Word16* signal, int pitMin, int pitMax, int length);
  Word16 Lag_max(const Word16* signal, int length, int lagMax, int lagMin, Word16* corMax);
  Word16 Pitch_fr3cp(const Word16* exc, const Word16* xn, const Word16* h, int length, Word16 t0Min, Word16 t0Max,
                     int iSubfr, Word16* frac, Word16 rate);
  void Norm_Corr(const Word16* exc, const Word16* xn, const Word16* h, int length, int tMin, int tMax,
                 Word16* corrNorm);
  Word16 Enc_lag3cp(Word16 t0, Word16 frac, Word16* t0Min, Word16* t0Max, int pitMin, int pitMax, int subframe,
                    Word16 rate);
  Word16 Parity_Pitch(Word16 index);
  void Pred_lt_3(Word16* exc, Word16 t0, Word16 frac, int length);
  Word16 Interpol_3(const Word16* x, Word16 frac);
  Word16 G_pitch(const Word16* xn, const Word16* y1, Word16* gCoeff, int length);
  void Convolve(const Word16* x, const Word16* h, Word16* y, int length);
  void Residue(int m, const Word16* a, const Word16* x, Word16* y, int length);
  void Syn_filte(int m, const Word16* a, const Word16* x, Word16* y, int length, Word16* mem, bool update);
  Word16 test_err(Word16 t0, Word16 frac);
  void update_exc_err(Word16 gainPit, Word16 t0);

  // ---- fixed codebook, 8 kbit/s ----
  Word16 ACELP_Codebook(const Word16* x, Word16* h, Word16 t0, Word16 sharp, int iSubfr, Word16* code, Word16* y,
                        Word16* sign);
  void Cor_h_X(const Word16* h, const Word16* x, Word16* d);
  void Cor_h(const Word16* h, Word16 (*rr)[kSubframe]);
  Word16 D4i40_17(Word16* dn, Word16 (*rr)[kSubframe], const Word16* h, Word16* cod, Word16* y, Word16* sign,
                  int iSubfr);
  Word16 BuildCode4(const int* pos, const Word16* signDn, const Word16* h, Word16* cod, Word16* y, Word16* sign);

  // ---- fixed codebook, 6.4 kbit/s ----
  Word16 ACELP_CodebookD(const Word16* x, Word16* h, Word16 t0, Word16 sharp, Word16* code, Word16* y, Word16* sign);
  Word16 D2i40_11(const Word16* dn, Word16 (*rr)[kSubframe], const Word16* h, Word16* cod, Word16* y, Word16* sign);

  // ---- gains ----
  void Corr_xy2(const Word16* xn, const Word16* y1, const Word16* y2, Word16* gCoeff, Word16* expGCoeff);
  Word16 Qua_gain(const Word16* code, const Word16* gCoeff, const Word16* expCoeff, int length, Word16* gainPit,
                  Word16* gainCode, Word16 tameflag);
  Word16 Qua_gain_6k(const Word16* code, const Word16* gCoeff, const Word16* expCoeff, int length, Word16* gainPit,
                     Word16* gainCode, Word16 tameflag);
  Word16 GainSearch(const Word16 (*cb1)[2], int n1, const Word16 (*cb2)[2], int n2, bool presel, const Word16* code,
                    const Word16* gCoeff, const Word16* expCoeff, int length, Word16* gainPit, Word16* gainCode,
                    Word16 tameflag, int* index1, int* index2, Word16 codeQ);
  void GainTerms(const Word16* gCoeff, const Word16* expCoeff, Word16 expGcode0, Word16* ch, Word16* cl);
  void BestGains(const Word16* c, Word32* best);
  void Gbk_presel(const Word32* best, Word16 gcode0, int* cand1, int* cand2);
  void Gain_predict(const Word16* pastQuaEn, const Word16* code, int length, Word16* gcode0, Word16* expGcode0);
  void Gain_update(Word16* pastQuaEn, Word32 gbk12);

  // ---- fixed codebooks, 11.8 kbit/s ----
  // cn: the long-term prediction residual (LPC residual minus the pitch
  // contribution), which shares in the choice of the pulse signs.
  void ACELP_10i40_35bits(const Word16* x, const Word16* cn, Word16* h, Word16 t0, Word16 sharp, Word16* code,
                          Word16* y, Word16* indx);
  void ACELP_12i40_44bits(const Word16* x, const Word16* cn, Word16* h, Word16 t0, Word16 sharp, Word16* code,
                          Word16* y, Word16* indx);
  void set_sign(const Word16* dn, const Word16* cn, Word16* sign, int* posMax);
  void InvNorm(const Word16* x, Word32* k, Word16* shift);
  void SearchPulses(const Word16* dn, const Word16* sign, const int* posMax, Word16 (*rr)[kSubframe],
                    const int* perTrack, int total, int* pos);
  static Word16 q_p(int posA, int posB, bool negA, bool negB);

  // ---- backward LPC, LPC-mode decision, music detection ----
  void autocorr_hyb_window(const Word16* x, Word16* rh, Word16* rl);
  void Lag_window_bwd(std::int64_t* r, Word16* rh, Word16* rl);
  Word16 set_lpc_mode(const Word16* speech, const Word16* aqFwd, Word16* aBwd, const Word16* lspNew,
                      const Word16* lspOld);
  void update_bwd();
  void calc_stat(Word16 gapBwd, Word16 gapFwd, Word16 mode);
  void tst_bwd_dominant(Word16 mode);
  void int_bwd(Word16* aBwd);
  Word16 ener_dB(const Word16* x, int length);
  void perc_vare(Word16* gamma1, Word16* gamma2);

  // ---- music detection ----
  void musdetect(Word16 rate, const Word16* rc, Word16 frame, Word16* vad, Word16 energyDb);
  bool IsMusic(const Word16* rc, Word16 energyDb);
  Word16 MusicRcDistance(const Word16* rc);
  Word16 MusicLagSpread();
  void UpdateLagBuffer(Word16 tOp);
  void UpdateGainBuffer(Word16 gainPit);

  // ---- voice activity detection ----
  void InitVad();
  void DetectVoiceActivity(Word16 rc, const Word16* lsf, const Word16* rh, const Word16* rl, Word16 expR0,
                           const Word16* sigpp, Word16 frame, Word16 pastVad, Word16 ppastVad, Word16* marker,
                           Word16* energyDb);
  Word16 MakeDec(Word32 dS, Word32 dEf, Word32 dEl, Word32 dZc);
  Word16 VadLog10Energy(Word32 acc, Word16 expR0);
  Word16 VadZeroCrossings(const Word16* sigpp);
  bool VadInitialise(Word16 energy, Word16 zc, const Word16* lsf, Word16* marker);
  Word16 VadSmooth(Word16 m, Word16 energy, Word16 rc, Word16 frame, Word16 pastVad, Word16 ppastVad);
  void VadUpdateBackground(Word16 energy, Word16 energyLow, Word16 zc, const Word16* lsf, Word16 rc, Word32 sd,
                           Word16 frame, Word16 prevMin);

  // ---- DTX and comfort noise ----
  void InitCodCng();
  void InitNoiseLsfPredictor();
  void Update_cng(const Word16* rh, Word16 expR, Word16 vad);
  void Update_sumAcf();
  void Calc_sum_acf(const Word16* acf, const Word16* shAcf, Word16* sum, Word16* shSum, int nb);
  void Calc_pastfilt(Word16* coeff);
  void Calc_RCoeff(const Word16* coeff, Word16* rcoeff, Word16* shRCoeff);
  Word16 Cmp_filt(const Word16* rcoeff, Word16 shRCoeff, const Word16* acf, const Word16* refCoeffR, Word16 refShR,
                  Word16 fracThresh);
  void EncodeComfortNoise(Word16* exc, Word16 pastVad, Word16* lspOldQ, Word16* aq, Word16* ana);
  void ComfortNoiseExcitation(Word16 curGain, Word16* exc, Word16* seed, bool encoder);
  void NoteComfortNoiseLag(Word16 t0, Word16 frac, bool encoder, Word16 gainPit);
  Word16 Gauss(Word16* seed);
  Word16 Sqrt(Word32 x);
  void Qua_Sidgain(const Word32* ener, const Word16* shEner, int nbEner, Word16* enerDb, Word16* index);
  Word16 Quant_Energy(Word32 energyDbQ13);
  void lsfq_noise(const Word16* lspNew, Word16* lspq, Word16* idx);
  void Qnt_e(const Word16* errlsf, const Word16* wegt, Word16* idx, Word16* lsfq);

 private:
  static void ShiftLeft(Word16* buf, int total, int by);

  // control
  Word16 frame_ = 0;
  Word16 dtxEnable_ = 1;
  Word16 rate_ = 1;
  Word16 rateOverride_ = 1;
  Word16 vadOverride_ = 1;
  Word16 parm_[kParmSize] = {};
  std::uint8_t pending_[kFrameBytes] = {};
  int pendingBytes_ = 0;
  int overflowFrames_ = 0;
  int domainFaults_ = 0;
  Word16 lastSynth_[kFrame] = {};

  // pre-processing
  Word16 ppX0_ = 0, ppX1_ = 0, ppY1Hi_ = 0, ppY1Lo_ = 0, ppY2Hi_ = 0, ppY2Lo_ = 0;

  // signal buffers (views are offsets into them)
  Word16 oldSpeech_[kWindow] = {};
  Word16 oldWsp_[kFrame + kPitMax] = {};
  Word16 oldExc_[kFrame + kPitMax + kInterpol + 1] = {};
  Word16 memSyn_[kOrderBwd] = {};
  Word16 memW_[kOrderBwd] = {};
  Word16 memW0_[kOrderBwd] = {};
  Word16 memErr_[kOrderBwd + kSubframe] = {};
  Word16 aiZero_[kSubframe + kOrderBwd + 1] = {};
  Word16 sharp_ = 3277;

  // LPC and LSP state
  Word16 lspOld_[kOrder] = {};
  Word16 lspOldQ_[kOrder] = {};
  Word16 freqPrev_[kMaNp][kOrder] = {};
  Word16 oldA_[kOrderP1] = {};
  Word16 oldRc_[2] = {};
  Word16 larOld_[2] = {};
  Word16 smoothFlag_ = 1;

  // excitation state
  Word32 excErr_[4] = {};
  Word16 pastQuaEn_[4] = {};
  Word16 searchExtra_ = 30;

  // Annex B: VAD
  Word16 pastVad_ = 1, ppastVad_ = 1, seed_ = 11111;
  Word16 vadMeanLsf_[kOrder] = {};
  Word32 vadMeanE_ = 0;  // Ef means, log10 Q11 (accumulated while initialising)
  Word32 vadMeanSe_ = 0, vadMeanSle_ = 0, vadMeanSzc_ = 0;
  Word32 vadSumLsf_[kOrder] = {};
  Word32 vadSumZc_ = 0;
  Word16 vadInitFrames_ = 0, vadLessCount_ = 0;
  Word16 vadMinBuf_[128] = {};
  Word16 vadMinPos_ = 0;
  Word16 vadPrevMin_ = 0;
  Word16 vadPrevEnergy_ = 0;
  Word16 vadFlag_ = 1, vadCountExt_ = 0, vadCountSil_ = 0, vadCountUpdate_ = 0;
  Word16 vadPrevMarker_ = 1, vadPprevMarker_ = 1;

  // Annex B: comfort-noise encoder
  Word16 acf_[2 * kOrderP1] = {};
  Word16 shAcf_[2] = {};
  Word16 sumAcf_[3 * kOrderP1] = {};
  Word16 shSumAcf_[3] = {};
  Word32 ener_[2] = {};
  Word16 shEner_[2] = {};
  Word16 enerDb_[2] = {};
  Word16 frCur_ = 0, countFr0_ = 0, flagChang_ = 0, nbEner_ = 0;
  Word16 prevEnergyIdx_ = 0, sidGain_ = 0, curGain_ = 0;
  Word16 lspSidQ_[kOrder] = {};
  Word16 pastCoeff_[kOrderP1] = {};
  Word16 rCoeff_[kOrderP1] = {};
  Word16 shRCoeff_ = 0;
  Word16 cngOldA_[kOrderP1] = {};
  Word16 cngOldRc_[2] = {};
  Word16 noiseFg_[2][kMaNp][kOrder] = {};

 public:
  // Decoder state: initialised, and kept by the decoder form of the
  // comfort-noise excitation; nothing here decodes frames.
  struct DecoderState {
    Word16 lspOld[kOrder];
    Word16 pastQuaEn[4];
    Word16 freqPrev[kMaNp][kOrder];
    Word16 synthBuf[145];
    Word16 oldExc[154];
    Word16 memSyn[kOrderBwd];
    Word16 sharp, oldT0;
    Word16 bwdFilter[kOrderBwd + 1], prevFilter[kOrderBwd + 1];
    Word16 cInt, gainMute, seedFer, seedNoise;
    Word16 resPost[152], memSynPost[kOrderBwd], memStp[kOrderBwd];
    Word16 gainPrec;
    Word16 postHpY2Hi, postHpY2Lo, postHpY1Hi, postHpY1Lo, postHpX0, postHpX1;
    Word16 lspSid[kOrder], sidGain;
    Word16 noiseFg[2][kMaNp][kOrder];
    Word16 pitchHistory[6];  // comfort-noise lags, newest first
    Word16 pitchStationarity;
    Word16 pitchFrac;        // fraction of the newest lag
    Word16 pitchCount;
    Word16 extra[4];
  };
  const DecoderState& Decoder() const { return dec_; }
  // Tests put marks into the decoder state to see what a set-up or a
  // comfort-noise frame writes over.
  DecoderState& MarkDecoder() { return dec_; }

  // Music detector's memory: all 0 at reset except the mean pitch gain.
  struct MusicMemory {
    Word16 meanRc[kOrder];  // reflection coefficients of noise frames, Q15
    Word16 meanPgain;       // pitch gain, Q14 (one half at reset)
    Word16 count;           // 256 per voice frame after a backward frame, this 64-frame window
    Word16 meanCount;       // running mean of the window counts
  };
  const MusicMemory& Music() const { return mus_; }

  // Annex E state, readable by tests.
  // The past synthesis the backward analysis reads: 65 remembered samples,
  // then the last frame's.
  const Word16* BackwardSynthesis() const { return synthBuf_; }
  static constexpr int kBackwardSynthesisLength = kOrderBwd + 35 + kFrame;
  Word16 LpcMode() const { return prevLpcMode_; }
  Word16 GlobStat() const { return globStat_; }
  Word16 StatBwd() const { return statBwd_; }
  void SetGlobStat(Word16 v) { globStat_ = v; }
  void SetLpcMode(Word16 mode) { prevLpcMode_ = mode; }
  Word16 BwdDominant() const { return bwdDominant_; }
  Word16 CInt() const { return cInt_; }

 private:
  // Annex E state
  Word16 prevLpcMode_ = 0;
  Word16 bwdDominant_ = 0;
  Word16 cInt_ = 4506;
  Word16 globStat_ = 10000;
  Word16 statBwd_ = 0, valStatBwd_ = 0;
  Word16 countBwd_ = 0, countFwd_ = 0;
  Word16 lagBuf_[5] = {};
  Word16 pgainBuf_[5] = {};
  MusicMemory mus_ = {};
  Word16 synthBuf_[kBackwardSynthesisLength] = {};
  std::int64_t hybMem_[kOrderBwd + 1] = {};
  Word16 prevFilter_[kOrderBwd + 1] = {};
  Word16 bwdFilterGood_[kOrderBwd + 1] = {};
  Word16 oldABwd_[kOrderBwd + 1] = {};
  Word16 oldRcB_[2] = {};

  DecoderState dec_ = {};
};

}  // namespace orvo::g729

#include "g729_operators.h"

#endif  // ORVO_G729_G729_CODEC_H
