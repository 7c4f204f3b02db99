// One GSM 06.10 full-rate coder state (libgsm) and the 33-byte frames it
// makes of 160 samples. Pure code: no Win32 call, so it runs in every build.
#ifndef ORVO_MEDIA_GSMCODEC_H
#define ORVO_MEDIA_GSMCODEC_H

#include <cstddef>
#include <cstdint>

struct gsm_state;

namespace orvo::media {

constexpr int kGsmFrameSamples = 160;  // 20 ms at 8000 Hz
constexpr int kGsmFrameBytes = 33;     // libgsm's standard frame, no options set

class GsmCodec {
 public:
  GsmCodec();
  ~GsmCodec();
  GsmCodec(const GsmCodec&) = delete;
  GsmCodec& operator=(const GsmCodec&) = delete;

  // Whether libgsm gave a state (false only when it ran out of memory).
  bool IsValid() const { return state_ != nullptr; }

  // Encodes 160 samples into one frame.
  void EncodeFrame(const std::int16_t* pcm, std::uint8_t* frame);
  // Decodes one frame into 160 samples; false when libgsm rejects the frame
  // (the samples are then silence).
  bool DecodeFrame(const std::uint8_t* frame, std::int16_t* pcm);

 private:
  gsm_state* state_;  // encoder and decoder share it, as libgsm allows
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_GSMCODEC_H
