/*
 * Gathers the bits of one coded frame first, most significant bit of each field leading, because
 * the length word must precede them in the output, then emits sync, length and bit words.
 */
#include "g729_serial.h"

namespace orvo::g729 {

namespace {
void PutWord(std::uint16_t w, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
}
}  // namespace

void AppendSerialFrame(const Word16* parm, std::vector<std::uint8_t>& out) {
    Word16 type = parm[0];
    std::vector<int> bits;
    const Word16* p = parm + 1;
    if (type == kSpeech11k8) {
        // The mode flag goes out twice, ahead of the fields, and adds two to the length word.
        int mode = *p++ != 0 ? 1 : 0;
        bits.push_back(mode);
        bits.push_back(mode);
    }
    if (type >= kSid && type <= kSpeech11k8) {
        for (const std::uint8_t* w = G729Codec::FieldWidths(type, type == kSpeech11k8 ? parm[1] : 0); *w != 0; w++) {
            for (int i = *w - 1; i >= 0; i--) bits.push_back((*p >> i) & 1);
            p++;
        }
    }
    PutWord(kSerialSync, out);
    PutWord(static_cast<std::uint16_t>(bits.size()), out);
    for (int b : bits) PutWord(b ? kSerialOne : kSerialZero, out);
}

}  // namespace orvo::g729
