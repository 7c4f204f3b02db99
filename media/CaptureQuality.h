// What a call's bandwidth code asks of the camera and the encoder.
#ifndef ORVO_MEDIA_CAPTUREQUALITY_H
#define ORVO_MEDIA_CAPTUREQUALITY_H

#include <cstdint>

namespace orvo::media {

struct CaptureQuality {
  int code;              // the call's bandwidth code: 10, 20, 30, 40, 50
  float frameRate;       // frames taken per second
  std::uint16_t sizeCode;  // picture size code of the header (1: 160x120, 2: 320x240)
  int quantiser;         // fixed XviD quantiser; 0 lets the library choose
};

extern const CaptureQuality kCaptureQualities[];
extern const int kCaptureQualityCount;

// The row of a bandwidth code, or null for a code that changes nothing.
const CaptureQuality* FindCaptureQuality(int code);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CAPTUREQUALITY_H
