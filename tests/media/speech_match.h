// What a listener heard of a sentence: each decoded packet's played part,
// placed at its 80 ms block, compared with the GSM round trip of the same
// speech (the sound both ends' coders agree on).
#ifndef ORVO_TESTS_MEDIA_SPEECH_MATCH_H
#define ORVO_TESTS_MEDIA_SPEECH_MATCH_H

#include "AudioPacket.h"
#include "CallMedia.h"
#include "CodedPlayback.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace orvo::media::test {

// Feeds a sentence as the microphone would give it.
class BytesSource : public PcmSource {
 public:
  explicit BytesSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    std::lock_guard<std::mutex> hold(lock_);
    const std::size_t n = std::min(capacity, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::mutex lock_;  // guards at_
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Keeps each packet's played part.
class PacketRecorder : public PlaybackObserver {
 public:
  void OnPlayed(const std::uint8_t* pcm, std::size_t bytes) override {
    std::lock_guard<std::mutex> hold(lock_);
    packets_.emplace_back(pcm, pcm + bytes);
  }
  std::vector<std::vector<std::uint8_t>> Packets() {
    std::lock_guard<std::mutex> hold(lock_);
    return packets_;
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> hold(lock_);
    return packets_.size();
  }

 private:
  std::mutex lock_;  // guards packets_
  std::vector<std::vector<std::uint8_t>> packets_;
};

inline std::vector<double> Samples(const std::uint8_t* pcm, std::size_t bytes) {
  std::vector<double> s(bytes / 2);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::int16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8));
  return s;
}

// The sentence through one GSM encoder and decoder, block by block.
inline std::vector<double> GsmRoundTrip(const std::vector<std::uint8_t>& pcm) {
  GsmCodec encoder, decoder;
  std::vector<double> out;
  for (std::size_t at = 0; at + kCaptureBlockBytes <= pcm.size(); at += kCaptureBlockBytes) {
    std::uint8_t packet[kCaptureBlockPacketBytes];
    std::uint8_t decoded[kCaptureBlockBytes];
    const int length = GsmEncodePacket(encoder, pcm.data() + at, kCaptureBlockBytes, packet, sizeof packet);
    const int bytes = GsmDecodePacket(decoder, packet, std::size_t(length), decoded, sizeof decoded);
    const auto s = Samples(decoded, std::size_t(bytes));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

struct SpeechMatch {
  double correlation = 0;  // over the samples heard
  double coverage = 0;     // share of the sentence's samples heard
};

// Places the packets at consecutive blocks, starting at the block that
// matches best (packets sent before the listener's audio ran are never
// heard), and correlates what was heard with the reference.
inline SpeechMatch MatchSpeech(const std::vector<std::vector<std::uint8_t>>& packets,
                               const std::vector<double>& reference) {
  const std::size_t block = kCaptureBlockSamples;
  const std::size_t blocks = reference.size() / block;
  SpeechMatch best;
  for (std::size_t start = 0; start < blocks; ++start) {
    double xy = 0, xx = 0, yy = 0;
    std::size_t heard = 0;
    for (std::size_t k = 0; k < packets.size() && start + k < blocks; ++k) {
      const auto s = Samples(packets[k].data(), packets[k].size());
      for (std::size_t i = 0; i < s.size() && i < block; ++i) {
        const double r = reference[(start + k) * block + i];
        xy += s[i] * r;
        xx += s[i] * s[i];
        yy += r * r;
      }
      heard += std::min(s.size(), block);
    }
    if (xx <= 0 || yy <= 0) continue;
    const double c = xy / std::sqrt(xx * yy);
    if (c > best.correlation) {
      best.correlation = c;
      best.coverage = double(heard) / double(reference.size());
    }
  }
  return best;
}

// The share of a sentence of `sentenceBytes` that a listener must hear,
// `bound` on a machine that plays sound in real time. A slower machine's
// sound device plays less (in the emulated machine under load every packet
// arrived, yet the device took its 240 ms buffer and little more of a
// 3.5 s sentence), and the playback drops what the full buffer cannot take:
// the share shrinks with the machine's speed factor, but never to what a
// device that never plays takes (its first buffer and one packet more).
inline double CoverageBound(double bound, std::size_t sentenceBytes, int speedFactor) {
  const double stalled = double(kPlaybackBufferBytes + kCaptureBlockBytes) / double(sentenceBytes);
  return std::max(bound / std::max(speedFactor, 1), stalled);
}

}  // namespace orvo::media::test

#endif  // ORVO_TESTS_MEDIA_SPEECH_MATCH_H
