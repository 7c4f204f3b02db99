// Fuzz entry: arbitrary PCM bytes in arbitrary chunks and output capacities.
// The encoder must never read or write outside its buffers and tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "g729_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static orvo::g729::G729Codec codec;
    codec.InitForEncoding();
    codec.SetVadEnabled((data[0] & 1) != 0);
    codec.SetRate(static_cast<orvo::g729::Word16>((data[0] >> 1) % 3));
    int chunk = 1 + data[1] * 7;
    std::vector<std::uint8_t> out(64 * 16 + 1);
    for (std::size_t pos = 2; pos < size; pos += static_cast<std::size_t>(chunk)) {
        int n = static_cast<int>(size - pos < static_cast<std::size_t>(chunk) ? size - pos : chunk);
        int cap = static_cast<int>((data[pos] % 65) * 16);
        std::vector<std::uint8_t> in(data + pos, data + pos + n);   // exact-size copy for ASan
        std::vector<std::uint8_t> o(static_cast<std::size_t>(cap));
        codec.Encode(in.data(), n, cap ? o.data() : nullptr, cap);
    }
    return 0;
}
