// The codec object's life cycle, the buffer loop and the packed frame format.
#include "g729_codec.h"

#include <cstring>

namespace orvo::g729 {

namespace {

// Field widths per frame type, 0-terminated.
const std::uint8_t kSidWidths[] = {1, 5, 4, 5, 0};
// The widths add up to 64 bits, the payload length PackG729Frame puts in the header for this type.
const std::uint8_t k6k4Widths[] = {8, 10, 8, 9, 2, 6, 4, 9, 2, 6, 0};
const std::uint8_t k8kWidths[] = {8, 10, 8, 1, 13, 4, 7, 5, 13, 4, 7, 0};
// Both 11.8 kbit/s tables add up to 116 bits; the two mode bits written ahead of them make 118.
const std::uint8_t k11k8BwdWidths[] = {8, 1, 13, 10, 7, 7, 7, 7, 5, 13, 10, 7, 7, 7, 7, 0};
const std::uint8_t k11k8FwdWidths[] = {8, 10, 8, 1, 7, 7, 7, 7, 7, 7, 5, 7, 7, 7, 7, 7, 7, 0};
const std::uint8_t kNoWidths[] = {0};

// Largest packed frame a rate selector can produce (types 0 and 1 are smaller).
int MaxFrameBytes(Word16 rate) {
    // One header byte plus 64, 80 or 118 payload bits rounded up to bytes.
    return rate == 0 ? 9 : rate == 1 ? 11 : 16;
}

}  // namespace

G729Codec::G729Codec() {
    ResetState();
}

// Writes fields of dec_ as well as the object's own, so restarting one direction on a shared
// object disturbs the other.
void G729Codec::ResetState() {
    Overflow = 0;
    for (int i = 0; i < kOrder; i++) {
        lspOld_[i] = lsp_old_init[i];
        dec_.lspOld[i] = lsp_old_init[i];
    }
    for (int i = 0; i < 4; i++) {
        pastQuaEn_[i] = -14336;
        dec_.pastQuaEn[i] = -14336;
    }
    for (int i = 0; i < 5; i++) {
        lagBuf_[i] = 20;
        pgainBuf_[i] = 11469;
    }
    smoothFlag_ = 1;
    larOld_[0] = larOld_[1] = 0;
    countBwd_ = countFwd_ = 0;
    mus_ = MusicMemory{};
    mus_.meanPgain = 8192;
    for (Word16& p : dec_.pitchHistory) p = 0;
    dec_.pitchStationarity = dec_.pitchFrac = dec_.pitchCount = 0;
    // Holds only until the next encode call, which reloads the flag from vadOverride_;
    // G729EncoderInit, run right after this, sees 1.
    dtxEnable_ = 1;
    frame_ = 0;
    // Drops the partial frame of an earlier stream, which would otherwise be joined to the first
    // samples of the new one.
    pendingBytes_ = 0;
}

G729Codec& G729Codec::InitForEncoding() {
    ResetState();
    G729EncoderInit();
    return *this;
}

G729Codec& G729Codec::InitForDecoding() {
    ResetState();
    G729DecoderInit();
    return *this;
}

void G729Codec::G729EncoderInit() {
    InitPreProcess();
    InitEncoder(dtxEnable_);
    InitCodCng();
    for (int i = 0; i < 18; i++) parm_[i] = 0;
}

void G729Codec::G729DecoderInit() {
    DecoderState& d = dec_;
    for (Word16& v : d.synthBuf) v = 0;
    for (Word16& v : d.oldExc) v = 0;
    for (Word16& v : d.memSyn) v = 0;
    d.sharp = 3277;
    d.oldT0 = 60;
    for (int k = 0; k < kMaNp; k++)
        for (int i = 0; i < kOrder; i++) d.freqPrev[k][i] = freq_prev_reset[i];
    // A leading 4096 is 1.0 in Q12, so both filters start as the identity.
    for (int i = 0; i <= kOrderBwd; i++) {
        d.bwdFilter[i] = i == 0 ? 4096 : 0;
        d.prevFilter[i] = i == 0 ? 4096 : 0;
    }
    d.cInt = 4506;
    d.gainMute = 32767;
    d.seedFer = 21845;
    d.seedNoise = 11111;
    for (Word16& v : d.resPost) v = 0;
    for (Word16& v : d.memSynPost) v = 0;
    for (Word16& v : d.memStp) v = 0;
    d.gainPrec = 16384;
    d.postHpY2Hi = d.postHpY2Lo = d.postHpY1Hi = d.postHpY1Lo = d.postHpX0 = d.postHpX1 = 0;
    for (int i = 0; i < kOrder; i++) d.lspSid[i] = lspSid_reset[i];
    d.sidGain = tab_Sidgain[0];
    for (int k = 0; k < kMaNp; k++)
        for (int i = 0; i < kOrder; i++) {
            d.noiseFg[0][k][i] = fg[k][i];
            d.noiseFg[1][k][i] = noise_fg[4 + k][i];
        }
    d.extra[0] = 60;
    d.extra[1] = 22938;
    d.extra[2] = 21300;
    d.extra[3] = 8192;
}

int G729Codec::Encode(const std::uint8_t* input, int length, std::uint8_t* output, int capacity, int* taken) {
    return EncodeBuffer(input, length, output, capacity, taken);
}

bool G729Codec::RateSupported(Word16 rate) {
    return rate >= 0 && rate <= 2;
}

// Codes one frame of kFrame samples. An unsupported rate returns before the speech buffer or frame
// counter is touched.
bool G729Codec::EncodeSamples(const Word16* samples, Word16* parm) {
    dtxEnable_ = vadOverride_;
    rate_ = rateOverride_;
    if (!RateSupported(rate_)) return false;
    // The new frame goes at the end of the analysis window and is pre-processed there in place;
    // the caller's samples stay unchanged.
    Word16* newSpeech = oldSpeech_ + kWindow - kFrame;
    Copy(samples, newSpeech, kFrame);
    // The counter wraps to 256 rather than 0, so values below 256 occur only after a reset.
    frame_ = frame_ == 32767 ? 256 : static_cast<Word16>(frame_ + 1);
    PreProcess(newSpeech, kFrame);
    EncodeFrame(parm, frame_, dtxEnable_, rate_);
    return true;
}

int G729Codec::EncodeBuffer(const std::uint8_t* input, int length, std::uint8_t* output, int capacity,
                            int* taken) {
    // Set before the early return, so a refused call reports that it took nothing.
    if (taken != nullptr) *taken = 0;
    dtxEnable_ = vadOverride_;
    rate_ = rateOverride_;
    if (!RateSupported(rate_) || input == nullptr || length <= 0) return 0;
    if (output == nullptr) capacity = 0;
    int total = 0;
    int pos = 0;
    Word16 samples[kFrame];
    bool inputUsedUp = false;
    while (true) {
        int need = kFrameBytes - pendingBytes_;
        // Input is checked before output space: when both run short, the tail still counts as used
        // up and is stored below.
        if (length - pos < need) {
            inputUsedUp = true;
            break;
        }
        // The frame's size is known only after coding, so room for the largest one is required
        // before any input is consumed. At rate 1 that means 11 bytes, even if the result is a
        // 3-byte SID frame. A null output has capacity 0 and stops here.
        if (capacity - total < MaxFrameBytes(rate_)) break;
        for (int i = 0; i < need; i++) pending_[pendingBytes_ + i] = input[pos + i];
        pos += need;
        // The bytes in pending_ now form a whole frame, so the next round starts from an empty
        // buffer.
        pendingBytes_ = 0;
        for (int i = 0; i < kFrame; i++) {
            std::uint16_t v;
            const std::uint8_t* p = pending_ + 2 * i;
            // Host byte order, as the capture buffer holds it.
            std::uint8_t b[2] = {p[0], p[1]};
            std::memcpy(&v, b, 2);
            samples[i] = static_cast<Word16>(v);
        }
        EncodeSamples(samples, parm_);
        total += PackG729Frame(parm_, output + total);
    }
    // A trailing part of a frame is kept for the next call, however full the
    // output is: it codes nothing yet, and dropping it would shift every
    // later sample. Input from a frame that did not fit the output on is not
    // taken, and the caller is told where it begins.
    if (inputUsedUp) {
        // Fewer bytes than needed are left, so pending_ stays short of a full frame.
        for (int i = pos; i < length; i++) pending_[pendingBytes_++] = input[i];
        pos = length;
    }
    if (taken != nullptr) *taken = pos;
    return total;
}

// Bits count from the top of each byte: position 10 is mask 0x20 of byte 1. Zeros are written too,
// so the output need not be cleared first.
void G729Codec::WriteBit(int value, int position, std::uint8_t* payload) {
    std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (position % 8));
    if (value == 1)
        payload[position / 8] |= mask;
    else
        payload[position / 8] &= static_cast<std::uint8_t>(~mask);
}

void G729Codec::WriteBits(Word16 value, int bits, int first, std::uint8_t* payload) {
    // The highest of the bits goes first, and anything in value above that width is dropped.
    for (int i = 0; i < bits; i++) WriteBit((value >> (bits - 1 - i)) & 1, first + i, payload);
}

const std::uint8_t* G729Codec::FieldWidths(int frameType, int lpcMode) {
    switch (frameType) {
    case kSid: return kSidWidths;
    case kSpeech6k4: return k6k4Widths;
    case kSpeech8k: return k8kWidths;
    case kSpeech11k8: return lpcMode != 0 ? k11k8BwdWidths : k11k8FwdWidths;
    default: return kNoWidths;
    }
}

// parm holds the frame type, then for 11.8 kbit/s the LPC mode, then the fields in table order.
// Returns the bytes written, or 0 for an unknown type, with out untouched.
int G729Codec::PackG729Frame(const Word16* parm, std::uint8_t* out) {
    // The header byte doubles as the payload length in bits, from which the return value is
    // computed: 118 gives 15 bytes plus the header, 16.
    static const std::uint8_t kHeader[] = {0, 16, 64, 80, 118};
    Word16 type = parm[0];
    if (type < 0 || type > 4) return 0;
    out[0] = kHeader[type];
    if (type == kNoTransmission) return 1;
    std::uint8_t* payload = out + 1;
    int bit = 0;
    const Word16* p = parm + 1;
    if (type == kSpeech11k8) {
        // The mode goes out twice, in bits 0 and 1, and is skipped in p so that the fields start
        // at bit 2; the width lookup below reads it again from parm[1].
        int mode = *p++ != 0 ? 1 : 0;
        WriteBit(mode, 0, payload);
        WriteBit(mode, 1, payload);
        bit = 2;
    }
    for (const std::uint8_t* w = FieldWidths(type, type == kSpeech11k8 ? parm[1] : 0); *w != 0; w++) {
        WriteBits(*p++, *w, bit, payload);
        bit += *w;
    }
    // The SID fields fill 15 bits; this clears the sixteenth.
    if (type == kSid) WriteBit(0, 15, payload);
    // The last two bits of an 11.8 kbit/s frame carry nothing; clear them so
    // that no stale byte of the caller's buffer leaves in a frame.
    if (type == kSpeech11k8) {
        WriteBit(0, 118, payload);
        WriteBit(0, 119, payload);
    }
    return 1 + (kHeader[type] + 7) / 8;
}

}  // namespace orvo::g729
