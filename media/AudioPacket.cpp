/*
 * Turns PCM blocks into call packets and back, one GSM frame at a time. The header carries the
 * true sample count, which lets the decoder cut off the silence that filled the encoder's last
 * frame. Samples and header are put together by shifts, so their layout does not depend on the
 * host's byte order.
 */
#include "AudioPacket.h"

#include <algorithm>
#include <cstring>

namespace orvo::media {

namespace {

void ReadSamples(const std::uint8_t* pcm, std::size_t sampleCount, std::int16_t* samples) {
  for (std::size_t i = 0; i < sampleCount; ++i) {
    // Low byte first: FE FF becomes 0xFFFE, which is -2.
    samples[i] = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
  }
}

void WriteSamples(const std::int16_t* samples, std::size_t sampleCount, std::uint8_t* pcm) {
  for (std::size_t i = 0; i < sampleCount; ++i) {
    const auto value = static_cast<std::uint16_t>(samples[i]);
    pcm[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
    pcm[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
  }
}

}  // namespace

int GsmEncodePacket(GsmCodec& codec, const std::uint8_t* pcm, std::size_t byteCount, std::uint8_t* out,
                    std::size_t outCapacity) {
  const std::size_t samples = byteCount / 2;
  // Rounded up: 640 samples make 4 frames and a packet of 134 bytes, 641 make 5 and 167. An empty
  // block gives just the header, length 2.
  const std::size_t frames = (samples + kGsmFrameSamples - 1) / kGsmFrameSamples;
  const std::size_t length = kAudioPacketHeaderBytes + frames * kGsmFrameBytes;
  if (samples > 0xFFFF || length > outCapacity) {
    return 0;
  }
  out[0] = static_cast<std::uint8_t>(samples >> 8);
  out[1] = static_cast<std::uint8_t>(samples & 0xFF);
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t frame[kGsmFrameSamples] = {};  // the last frame is padded with silence
    const std::size_t first = f * kGsmFrameSamples;
    ReadSamples(pcm + 2 * first, std::min<std::size_t>(kGsmFrameSamples, samples - first), frame);
    codec.EncodeFrame(frame, out + kAudioPacketHeaderBytes + f * kGsmFrameBytes);
  }
  return static_cast<int>(length);
}

int AudioPacketSampleCount(const std::uint8_t* packet, std::size_t length) {
  if (packet == nullptr || length < kAudioPacketHeaderBytes) {
    return 0;
  }
  return (packet[0] << 8) | packet[1];
}

int GsmDecodePacket(GsmCodec& codec, const std::uint8_t* packet, std::size_t length, std::uint8_t* pcmOut,
                    std::size_t pcmCapacity) {
  const std::size_t sampleCount = static_cast<std::size_t>(AudioPacketSampleCount(packet, length));
  if (sampleCount == 0) {
    return 0;
  }
  // A non-zero count proves that the packet holds its header, so this subtraction cannot wrap.
  const std::size_t framesPresent = (length - kAudioPacketHeaderBytes) / kGsmFrameBytes;
  const std::size_t framesRoom = pcmCapacity / (2 * kGsmFrameSamples);
  const std::size_t frames = std::min(framesPresent, framesRoom);
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t samples[kGsmFrameSamples];
    codec.DecodeFrame(packet + kAudioPacketHeaderBytes + f * kGsmFrameBytes, samples);
    WriteSamples(samples, kGsmFrameSamples, pcmOut + f * 2 * kGsmFrameSamples);
  }
  const std::size_t decodedBytes = frames * 2 * kGsmFrameSamples;
  // With a count of 200 and two frames, 400 of the 640 decoded bytes are reported; with a count of
  // 640 and one frame, 320.
  return static_cast<int>(std::min(2 * sampleCount, decodedBytes));
}

}  // namespace orvo::media
