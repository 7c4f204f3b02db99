// The 32-bit build's check (built with gcc -m32 -static, run directly or
// through qemu-i386): the operator checksum and the coded bytes of the
// synthetic signals must equal those the other builds pin.
//   g729_m32_check DATA_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "g729_codec.h"
#include "g729_test_signal.h"

using namespace orvo::g729;

namespace {

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

bool Check(const std::string& dataDir, const test::PinnedStream& stream) {
    const char* name = stream.file;
    auto pcm = test::ToBytes(stream.Signal());
    static G729Codec c;
    c.InitForEncoding();
    c.SetRate(stream.rate);
    c.SetVadEnabled(stream.vad);
    std::vector<std::uint8_t> got;
    std::uint8_t buf[200];
    for (std::size_t p = 0; p < pcm.size(); p += 1280) {
        int n = c.Encode(pcm.data() + p, static_cast<int>(pcm.size() - p < 1280 ? pcm.size() - p : 1280), buf, sizeof buf);
        got.insert(got.end(), buf, buf + n);
    }
    std::vector<std::uint8_t> want;
    if (!ReadFile(dataDir + "/" + name, want)) {
        std::printf("cannot read %s\n", name);
        return false;
    }
    bool same = got == want;
    std::printf("%s: %zu bytes, %s\n", name, got.size(), same ? "identical" : "DIFFERENT");
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::printf("pointer size %zu\n", sizeof(void*));
    bool ok = test::OperatorSweepChecksum() == test::kOperatorSweepChecksum;
    std::printf("operator checksum %s\n", ok ? "identical" : "DIFFERENT");
    for (const test::PinnedStream& p : test::kPinnedStreams) ok = Check(argv[1], p) && ok;
    return ok ? 0 : 1;
}
