// A deterministic speech-like test signal: voiced stretches (a glottal pulse
// train through two formant resonators, with a slowly moving pitch), unvoiced
// hiss and pauses, 16-bit mono at 8 kHz.
#pragma once

#include <cstdint>
#include <vector>

namespace orvo::test {
std::vector<std::int16_t> SpeechLikeSignal(int samples);
}
