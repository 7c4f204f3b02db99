/*
 * Gathers captured PCM of any length under one lock, encodes it block by block and hands each
 * packet to the sink on the caller's thread.
 */
#include "CaptureEncoder.h"

namespace orvo::media {

CaptureEncoder::CaptureEncoder() { g729_.InitForEncoding(); }

void CaptureEncoder::Append(const std::uint8_t* data, std::size_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (data != nullptr && length > 0) {
    pending_.insert(pending_.end(), data, data + length);
  }
  std::size_t at = 0;
  // A partial block waits for the next call: 3000 pending bytes give two packets and leave 440.
  while (pending_.size() - at >= static_cast<std::size_t>(kCaptureBlockBytes)) {
    EncodeCaptured(pending_.data() + at);
    at += kCaptureBlockBytes;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CaptureEncoder::EncodeCaptured(const std::uint8_t* block) {
  int length = 0;
  if (selector_ == kCodecGsm) {
    length = GsmEncodePacket(gsm_, block, kCaptureBlockBytes, packet_, sizeof packet_);
  } else if (selector_ == kCodecG729) {
    length = g729_.Encode(block, kCaptureBlockBytes, packet_, sizeof packet_);
  }
  // Loaded once, so the null test and the call see the same pointer even if SetSink runs
  // meanwhile.
  CallBackAudio* sink = sink_.load();
  if (length > 0 && sink != nullptr) {
    sink->SendAudioPacket(packet_, length);
  }
}

}  // namespace orvo::media
