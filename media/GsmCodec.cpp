/*
 * Wraps one libgsm state that turns 160 samples into a 33-byte frame and back; without a state,
 * encoding gives a frame of zero bytes and decoding gives silence.
 */
#include "GsmCodec.h"

#include <gsm.h>

#include <cstring>

namespace orvo::media {

GsmCodec::GsmCodec() : state_(gsm_create()) {}

GsmCodec::~GsmCodec() {
  if (state_ != nullptr) {
    gsm_destroy(state_);
  }
}

void GsmCodec::EncodeFrame(const std::int16_t* pcm, std::uint8_t* frame) {
  if (state_ == nullptr) {
    std::memset(frame, 0, kGsmFrameBytes);
    return;
  }
  // libgsm takes a non-const pointer but only reads the samples.
  gsm_signal samples[kGsmFrameSamples];
  std::memcpy(samples, pcm, sizeof samples);
  gsm_encode(state_, samples, frame);
}

bool GsmCodec::DecodeFrame(const std::uint8_t* frame, std::int16_t* pcm) {
  gsm_byte bytes[kGsmFrameBytes];
  std::memcpy(bytes, frame, sizeof bytes);
  // Decoded into a local buffer first, so that a rejected frame leaves none of its partial output
  // in pcm.
  gsm_signal samples[kGsmFrameSamples];
  if (state_ == nullptr || gsm_decode(state_, bytes, samples) != 0) {
    std::memset(pcm, 0, sizeof samples);
    return false;
  }
  std::memcpy(pcm, samples, sizeof samples);
  return true;
}

}  // namespace orvo::media
