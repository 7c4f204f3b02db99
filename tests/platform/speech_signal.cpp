/*
 * Each sample starts as an excitation chosen by its time segment, passes through two resonators in
 * series, then is scaled and clamped to 16 bits. Filter state, noise seed and pitch phase are
 * local to the call but carry across segments, so the filters ring on into a pause and equal
 * lengths give equal samples.
 */
#include "speech_signal.h"

#include <cmath>

namespace orvo::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Second-order resonator at a formant frequency (Hz) and bandwidth (Hz).
struct Resonator {
  double a1, a2, y1 = 0, y2 = 0;
  Resonator(double f, double bw) {
    // The pole radius stays below 1 for a positive bandwidth, so the ringing dies away; 130 Hz
    // gives about 0.95.
    const double r = std::exp(-kPi * bw / 8000.0);
    a1 = 2 * r * std::cos(2 * kPi * f / 8000.0);
    a2 = -r * r;
  }
  double Step(double x) {
    double y = x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace

std::vector<std::int16_t> SpeechLikeSignal(int samples) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(samples));
  Resonator f1(700, 130), f2(1220, 70);
  std::uint32_t seed = 12345;
  double phase = 0;
  for (int n = 0; n < samples; ++n) {
    const int segment = (n / 1600) % 4;   // 200 ms: voiced, voiced, hiss, pause
    seed = seed * 1103515245u + 12345u;
    const double noise = (static_cast<int>((seed >> 16) & 0x7fff) - 16384) / 16384.0;
    double x = 0;
    if (segment < 2) {
      const double pitch = 110 + 30 * std::sin(2 * kPi * n / 8000.0);
      phase += pitch / 8000.0;
      // Subtracting 1 keeps the fractional overshoot, so pulse spacing follows the pitch on
      // average.
      if (phase >= 1) { phase -= 1; x = 1.0; }
      x += 0.02 * noise;
    } else if (segment == 2) {
      x = 0.15 * noise;
    }
    double y = f2.Step(f1.Step(x)) * 2000;
    if (y > 32767) y = 32767;
    if (y < -32768) y = -32768;
    out[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::lround(y));
  }
  return out;
}

}  // namespace orvo::test
