// Deterministic test material for the coder shared by the test programs of
// every build (GoogleTest and the 32-bit check): a synthetic signal with
// silence, voiced bursts of moving pitch and loudness, and noise; a chord
// taking turns with it; and a checksum over the operators at their edge
// values.
#pragma once

#include <cstdint>
#include <vector>

#include "g729_codec.h"

namespace orvo::g729::test {

// FNV-1a over bytes.
inline std::uint64_t Fnv1a(const std::uint8_t* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    for (std::size_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// 16-bit samples of the synthetic signal; integer arithmetic only, so the
// same on every platform.
inline std::vector<std::int16_t> SyntheticSignal(int seconds) {
    std::vector<std::int16_t> out;
    std::uint32_t rng = 12345;
    auto noise = [&]() {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<std::int32_t>(rng >> 16) - 32768;
    };
    const int total = seconds * 8000;
    std::int32_t phase = 0;
    for (int n = 0; n < total; n++) {
        int segment = (n / 4000) % 4;   // half-second segments
        std::int32_t v = 0;
        if (segment == 0) {
            v = 0;                                      // digital silence
        } else if (segment == 1 || segment == 3) {
            // Voiced: a pulse train through a crude resonance, pitch moving
            // between 100 and 200 Hz, loudness ramping.
            int period = 40 + (n / 97) % 40;
            phase++;
            if (phase >= period) phase = 0;
            std::int32_t pulse = phase < 3 ? 12000 : 0;
            std::int32_t ramp = 1 + (n % 4000) / 500;
            v = pulse * ramp / 8 + noise() / 64;
        } else {
            v = noise() / 16;                            // background noise
        }
        if (v > 32767) v = 32767;
        if (v < -32768) v = -32768;
        out.push_back(static_cast<std::int16_t>(v));
    }
    // Smooth the voiced pulses into a decaying resonance.
    std::int32_t y1 = 0, y2 = 0;
    for (auto& s : out) {
        std::int32_t y = s + (y1 * 3 / 2) - (y2 * 3 / 4);
        if (y > 32767) y = 32767;
        if (y < -32768) y = -32768;
        y2 = y1;
        y1 = y;
        s = static_cast<std::int16_t>(y);
    }
    return out;
}

// Sine of a 16-bit phase (65536 = a full turn) in Q14, by Bhaskara's
// rational approximation (within 0.002 of the sine): integer arithmetic, so
// the same on every platform.
inline std::int32_t IntSin(std::uint32_t phase) {
    std::int64_t half = phase & 0x7FFF;
    std::int64_t q = half * (32768 - half);
    std::int32_t v = static_cast<std::int32_t>((q << 18) / ((5ll << 30) - 4 * q));
    return (phase & 0x8000) ? -v : v;
}

// A steady chord (220, 277.18 and 329.63 Hz, four harmonics each with
// amplitudes 1000, 600, 360, 216, the k-th partial starting at phase k
// radians) over noise of about 100 RMS: the backward filter wins on it at
// 11.8 kbit/s. Integer arithmetic only.
inline std::vector<std::int16_t> SyntheticChord(int seconds) {
    // Phase steps of the fundamentals: f x 2^32 / 8000.
    const std::uint32_t step[3] = {118111601u, 148809879u, 176968759u};
    const std::int32_t amp[4] = {1000, 600, 360, 216};
    std::uint32_t rng = 99;
    std::vector<std::int16_t> out;
    for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(seconds) * 8000u; n++) {
        std::int32_t v = 0;
        for (int t = 0; t < 3; t++)
            for (int h = 0; h < 4; h++)
                v += amp[h] * IntSin(((step[t] * static_cast<std::uint32_t>(h + 1) * n) >> 16) + (t * 4u + h) * 10430u) /
                     16384;
        std::int32_t noise = 0;
        for (int i = 0; i < 4; i++) {
            rng = rng * 1664525u + 1013904223u;
            noise += static_cast<std::int32_t>(rng >> 24) - 128;
        }
        out.push_back(static_cast<std::int16_t>(v + noise * 100 / 148));
    }
    return out;
}

// Music and speech taking turns, 6 s: each second of the chord is followed
// by a second of the synthetic signal (from its first voiced half-second
// on), so that backward frames give way to forward, noise and silent ones.
inline std::vector<std::int16_t> SyntheticMusic() {
    std::vector<std::int16_t> chord = SyntheticChord(3), speech = SyntheticSignal(4), out;
    for (int k = 0; k < 3; k++) {
        out.insert(out.end(), chord.begin() + k * 8000, chord.begin() + (k + 1) * 8000);
        out.insert(out.end(), speech.begin() + (2 * k + 1) * 4000, speech.begin() + (2 * k + 3) * 4000);
    }
    return out;
}

// Little-endian bytes of samples, as the capture buffer holds them on x86.
inline std::vector<std::uint8_t> ToBytes(const std::vector<std::int16_t>& s) {
    std::vector<std::uint8_t> b;
    for (std::int16_t v : s) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return b;
}

inline std::uint64_t OperatorSweepChecksum() {
    static const Word16 e16[] = {-32768, -32767, -16384, -16383, -256, -2, -1, 0, 1, 2, 255, 16383, 16384, 32766, 32767};
    static const Word32 e32[] = {INT32_MIN, INT32_MIN + 1, -1073741824, -65536, -32768, -1, 0, 1, 32767, 65536,
                                 1073741823, 1073741824, INT32_MAX - 1, INT32_MAX};
    static const Word16 sh[] = {-40, -32, -31, -17, -16, -15, -1, 0, 1, 2, 15, 16, 17, 31, 32, 40};
    G729Codec c;
    std::uint64_t h = 1469598103934665603ull;
    auto put = [&](Word32 v) {
        std::uint8_t b[5] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24),
                             static_cast<std::uint8_t>(c.Overflow)};
        h = Fnv1a(b, 5, h);
    };
    for (Word16 a : e16) {
        for (Word16 b : e16) {
            c.Overflow = 0; put(c.Add(a, b));
            c.Overflow = 0; put(c.Sub(a, b));
            c.Overflow = 0; put(c.Mult(a, b));
            c.Overflow = 0; put(c.MultR(a, b));
            c.Overflow = 0; put(c.LMult(a, b));
            c.Overflow = 0; put(c.LMac(12345678, a, b));
            c.Overflow = 0; put(c.LMsu(-12345678, a, b));
            if (a >= 0 && b > 0 && a <= b) { c.Overflow = 0; put(c.DivS(a, b)); }
        }
        for (Word16 s : sh) {
            c.Overflow = 0; put(c.Shl(a, s));
            c.Overflow = 0; put(c.Shr(a, s));
            c.Overflow = 0; put(c.ShrR(a, s));
        }
        put(G729Codec::Abs(a));
        put(G729Codec::Negate(a));
        put(G729Codec::NormS(a));
        put(G729Codec::LDepositH(a));
        put(G729Codec::LDepositL(a));
    }
    for (Word32 a : e32) {
        for (Word32 b : e32) {
            c.Overflow = 0; put(c.LAdd(a, b));
            c.Overflow = 0; put(c.LSub(a, b));
        }
        for (Word16 s : sh) {
            c.Overflow = 0; put(c.LShl(a, s));
            c.Overflow = 0; put(c.LShr(a, s));
            c.Overflow = 0; put(c.LShrR(a, s));
        }
        c.Overflow = 0; put(c.Round(a));
        put(G729Codec::LAbs(a));
        put(G729Codec::LNegate(a));
        put(G729Codec::NormL(a));
        put(G729Codec::ExtractH(a));
        put(G729Codec::ExtractL(a));
        Word16 hi, lo;
        c.Overflow = 0;
        c.LExtract(a, &hi, &lo);
        put(hi); put(lo); put(c.LComp(hi, lo));
        for (Word16 m : e16) { c.Overflow = 0; put(c.Mpy32By16(hi, lo, m)); }
        c.Overflow = 0; put(c.Mpy32(hi, lo, hi, lo));
        Word16 e, f;
        c.Log2(a, &e, &f); put(e); put(f);
        c.Overflow = 0; put(c.InvSqrt(a));
        if (hi >= 16384) { c.Overflow = 0; put(c.Div32(a / 4 < 0 ? -(a / 4) : a / 4, hi, lo)); }
    }
    for (Word16 e = 0; e <= 30; e++)
        for (Word16 f : {0, 1, 16383, 16384, 32767}) { c.Overflow = 0; put(c.Pow2(e, f)); }
    Word16 seed = 11111;
    for (int i = 0; i < 64; i++) put(G729Codec::NextRandom(&seed));
    return h;
}

constexpr std::uint64_t kOperatorSweepChecksum = 1379499805928137553ull;

// Streams pinned in tests/data/g729: the synthetic signal (6 s) at each
// rate, with and without VAD, and the music at 11.8 kbit/s.
struct PinnedStream {
    const char* file;
    Word16 rate;
    bool vad;
    bool music;

    std::vector<std::int16_t> Signal() const { return music ? SyntheticMusic() : SyntheticSignal(6); }
};
constexpr PinnedStream kPinnedStreams[] = {
    {"synthetic_8k.g729", 1, true, false},
    {"synthetic_8k_vadoff.g729", 1, false, false},
    {"synthetic_6k4.g729", 0, true, false},
    {"synthetic_6k4_vadoff.g729", 0, false, false},
    {"synthetic_11k8.g729", 2, true, false},
    {"synthetic_11k8_vadoff.g729", 2, false, false},
    {"synthetic_music_11k8.g729", 2, true, true},
    {"synthetic_music_11k8_vadoff.g729", 2, false, true},
};

}  // namespace orvo::g729::test
