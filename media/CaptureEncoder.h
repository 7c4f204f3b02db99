// The capture side's packing: PCM from the microphone (or a source fed in
// its place) is gathered, and every whole 1280-byte block is encoded into
// one audio packet for the call manager. The codec selector is GSM (2);
// G.729 (0) exists but nothing selects it.
#ifndef ORVO_MEDIA_CAPTUREENCODER_H
#define ORVO_MEDIA_CAPTUREENCODER_H

#include "AudioPacket.h"
#include "CallBacks.h"
#include "GsmCodec.h"
#include "g729_codec.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvo::media {

constexpr std::uint32_t kCodecG729 = 0;
constexpr std::uint32_t kCodecGsm = 2;

class CaptureEncoder {
 public:
  CaptureEncoder();
  void SetSink(CallBackAudio* sink) { sink_.store(sink); }
  // Appends captured bytes and sends a packet for each whole block.
  void Append(const std::uint8_t* data, std::size_t length);
  std::uint32_t Selector() const { return selector_; }

 private:
  void EncodeCaptured(const std::uint8_t* block);

  std::atomic<CallBackAudio*> sink_{nullptr};
  const std::uint32_t selector_ = kCodecGsm;
  std::mutex lock_;  // guards pending_, gsm_, g729_ and packet_
  std::vector<std::uint8_t> pending_;
  GsmCodec gsm_;
  g729::G729Codec g729_;
  std::uint8_t packet_[kCaptureBlockBytes];
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CAPTUREENCODER_H
