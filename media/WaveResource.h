// The RIFF/WAVE layout of a sound resource: the "fmt " chunk and the
// samples of the "data" chunk. Resources are part of the program, but a
// bad one must still play nothing rather than read past its end, so every
// size is checked against the resource's length.
#ifndef ORVO_MEDIA_WAVERESOURCE_H
#define ORVO_MEDIA_WAVERESOURCE_H

#include <cstddef>
#include <cstdint>

namespace orvo::media {

// The format fields every "fmt " chunk has (14 bytes), and bits per sample
// when the chunk has them.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

struct WaveView {
  WaveFormat format;
  const std::uint8_t* samples = nullptr;
  std::uint32_t sampleBytes = 0;
};

// False for data that is not RIFF/WAVE, a "fmt " chunk shorter than 14
// bytes, a chunk or RIFF size beyond `length`, or no "data" chunk.
bool ParseWave(const std::uint8_t* riff, std::size_t length, WaveView& out);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_WAVERESOURCE_H
