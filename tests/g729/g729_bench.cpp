// Benchmark (not a test): frames per second of the whole encoder (8 kbit/s,
// VAD on) on a PCM file, and of bcg729's encoder on the same file in the
// same run where the library is at hand (native build with G729_BENCH_BCG729).
//   g729_bench IN.pcm [REPEATS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "g729_codec.h"

#ifdef G729_BENCH_BCG729
extern "C" {
#include <bcg729/encoder.h>
}
#endif

namespace {

// An unopenable file gives an empty vector, the same as an empty file; main then counts zero
// frames and exits with 2.
std::vector<std::uint8_t> ReadAll(const char* path) {
    std::vector<std::uint8_t> d;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return d;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    return d;
}

// A frame lasts 10 ms, so 100 frames/s is real time: 50000 frames in 0.5 s give 100000 frames/s,
// 1000x and 10 us per frame.
void Report(const char* who, double frames, double seconds) {
    double fps = frames / seconds;
    std::printf("%-8s %9.0f frames in %6.3f s: %9.0f frames/s, %7.1fx real time, %6.2f us/frame\n", who, frames,
                seconds, fps, fps / 100.0, 1e6 / fps);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::vector<std::uint8_t> pcm = ReadAll(argv[1]);
    int repeats = argc > 2 ? std::atoi(argv[2]) : 20;
    // 80 samples of 16 bits make a frame; a shorter tail is dropped, so both encoders get the same
    // whole frames.
    std::size_t frames = pcm.size() / 160;
    if (frames == 0) return 2;
    using Clock = std::chrono::steady_clock;

    static orvo::g729::G729Codec codec;
    // A speech frame takes at most 11 bytes here, one header byte and 10 of payload, so a whole
    // pass fits.
    std::vector<std::uint8_t> out(frames * 11 + 16);
    auto t0 = Clock::now();
    std::size_t bytes = 0;
    for (int r = 0; r < repeats; r++) {
        // Each pass starts from the initial state and so yields the same bytes, which makes the
        // average printed below the size of one pass.
        codec.InitForEncoding();
        bytes += static_cast<std::size_t>(codec.Encode(pcm.data(), static_cast<int>(frames * 160), out.data(),
                                                        static_cast<int>(out.size())));
    }
    double ours = std::chrono::duration<double>(Clock::now() - t0).count();
    Report("ours", static_cast<double>(frames) * repeats, ours);
    std::printf("(%zu bytes per pass)\n", bytes / repeats);

#ifdef G729_BENCH_BCG729
    std::vector<std::int16_t> x(frames * 80);
    // Joins low byte first (0x34, 0x12 gives 0x1234), before the second clock starts.
    for (std::size_t i = 0; i < x.size(); i++) x[i] = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    auto t1 = Clock::now();
    for (int r = 0; r < repeats; r++) {
        // A new channel per pass matches the set-up above; the argument 1 turns VAD on.
        bcg729EncoderChannelContextStruct* e = initBcg729EncoderChannel(1);
        for (std::size_t k = 0; k < frames; k++) {
            std::uint8_t bits[10], len;
            bcg729Encoder(e, &x[80 * k], bits, &len);
        }
        closeBcg729EncoderChannel(e);
    }
    double theirs = std::chrono::duration<double>(Clock::now() - t1).count();
    Report("bcg729", static_cast<double>(frames) * repeats, theirs);
    // Both times cover the same number of frames, so their ratio holds per frame; below 1 means
    // ours is faster.
    std::printf("time per frame, ours / bcg729: %.2f\n", ours / theirs);
#endif
    return 0;
}
