// g729enc: encodes raw 16-bit mono 8 kHz PCM (little-endian) into the packed
// G.729 frame stream, and optionally into the ITU serial "bit" form.
//
//   g729enc [--rate 8] [--vad-off] [--serial OUT.bit] [--synth OUT.pcm] IN.pcm OUT
//
// --vad-off and --synth are test entries: the product always codes with VAD
// on; --synth writes the coder's own synthesis (what a decoder rebuilds
// before its post-filter, at the input's scale) so that decoders can be
// compared with it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "g729_codec.h"
#include "g729_serial.h"

using orvo::g729::G729Codec;
using orvo::g729::Word16;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: g729enc [--rate 6.4|8|11.8] [--vad-off] [--serial OUT.bit] [--synth OUT.pcm] IN.pcm OUT\n");
    return 2;
}

bool ReadAll(const char* path, std::vector<unsigned char>& data) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

bool WriteAll(const char* path, const std::vector<unsigned char>& data) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    Word16 rate = 1;
    bool vad = true;
    const char* serialPath = nullptr;
    const char* synthPath = nullptr;
    std::vector<const char*> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--rate" && i + 1 < argc) {
            std::string r = argv[++i];
            if (r == "6.4") rate = 0;
            else if (r == "8") rate = 1;
            else if (r == "11.8") rate = 2;
            else {
                std::fprintf(stderr, "g729enc: unknown rate %s\n", r.c_str());
                return 2;
            }
        } else if (a == "--vad-off") {
            vad = false;
        } else if (a == "--serial" && i + 1 < argc) {
            serialPath = argv[++i];
        } else if (a == "--synth" && i + 1 < argc) {
            synthPath = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2) return Usage();
    std::vector<unsigned char> pcm;
    if (!ReadAll(files[0], pcm)) {
        std::fprintf(stderr, "g729enc: cannot read %s\n", files[0]);
        return 1;
    }
    static G729Codec codec;
    codec.InitForEncoding();
    codec.SetRate(rate);
    codec.SetVadEnabled(vad);
    std::vector<unsigned char> packed, serial, synth;
    Word16 parm[orvo::g729::kParmSize];
    unsigned char frame[orvo::g729::kMaxPackedFrame];
    for (size_t pos = 0; pos + orvo::g729::kFrameBytes <= pcm.size(); pos += orvo::g729::kFrameBytes) {
        Word16 samples[orvo::g729::kFrame];
        for (int i = 0; i < orvo::g729::kFrame; i++)
            samples[i] = static_cast<Word16>(pcm[pos + 2 * i] | (pcm[pos + 2 * i + 1] << 8));
        if (!codec.EncodeSamples(samples, parm)) return 2;
        int n = G729Codec::PackG729Frame(parm, frame);
        packed.insert(packed.end(), frame, frame + n);
        if (serialPath) orvo::g729::AppendSerialFrame(parm, serial);
        for (int i = 0; synthPath && i < orvo::g729::kFrame; i++) {
            int v = codec.LastSynthesis()[i] * 2;   // the coder works on half the input's scale
            v = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
            synth.push_back(static_cast<unsigned char>(v & 0xFF));
            synth.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        }
    }
    if (!WriteAll(files[1], packed) || (serialPath && !WriteAll(serialPath, serial)) ||
        (synthPath && !WriteAll(synthPath, synth))) {
        std::fprintf(stderr, "g729enc: cannot write output\n");
        return 1;
    }
    return 0;
}
