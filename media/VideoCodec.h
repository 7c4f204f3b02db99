// One XviD encoder or decoder (XviD 1.0 interface) for a video call.
//
// The encoder takes packed BGR pictures (rows width x 3 bytes apart) and
// returns the bitstream in one of four output buffers used in turn, so the
// previous result stays valid while the next frame is encoded. A busy flag
// keeps a second Encode from entering the library while one runs.
//
// The decoder decodes at the size the bitstream declares, not at the size it
// was created with, so every packet whose stream declares another size is
// dropped rather than written past the output picture.
#ifndef ORVO_MEDIA_VIDEOCODEC_H
#define ORVO_MEDIA_VIDEOCODEC_H

#include "PictureHeader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::media {

constexpr int kEncoderOutputBuffers = 4;
constexpr int kEncoderOutputBytes = 1000000;
// Zero bytes behind the bitstream: the library's bit reader fetches whole
// words ahead of the position it decodes.
constexpr int kDecoderInputPadding = 64;

class VideoCodec {
 public:
  explicit VideoCodec(bool encoder);
  ~VideoCodec();
  VideoCodec(const VideoCodec&) = delete;
  VideoCodec& operator=(const VideoCodec&) = delete;

  void SetQuantiser(int quantiser) { quantiser_.store(quantiser); }
  int Quantiser() const { return quantiser_.load(); }
  void SetFrameRate(float rate) { frameRate_ = rate; }
  float FrameRate() const { return frameRate_; }
  // The decoder's picture size (used by CreateDecoder).
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Encoder. The created flag is set even when the library refuses, as the
  // capture side expects; Encode then yields nothing.
  bool CreateEncoder(const PictureHeader& header);
  // The bitstream of one picture of header width x height x 3 bytes, or null
  // (not created, busy, or nothing produced).
  const std::uint8_t* Encode(const std::uint8_t* rgb, int& keyFlag, int& length);
  void DestroyEncoder();
  bool EncoderCreated() const { return encoderCreated_.load(); }

  // Decoder at the current size; returns the output picture's header, or
  // null when the library refused.
  const PictureHeader* CreateDecoder();
  // The picture of one packet's bitstream, or null when none came out (a
  // broken stream, or one that declares another picture size).
  const std::uint8_t* Decode(const std::uint8_t* data, int length);
  void DestroyDecoder();
  bool DecoderCreated() const { return decoderCreated_.load(); }
  const PictureHeader& OutputHeader() const { return outputHeader_; }
  std::size_t OutputBytes() const { return frame_.size(); }

 private:
  bool encoder_;
  PictureHeader encoderHeader_{};
  PictureHeader inputHeader_{};
  PictureHeader outputHeader_{};
  std::vector<std::uint8_t> frame_;       // decoded picture
  std::vector<std::uint8_t> padded_;      // bitstream with its zero padding
  void* encoderHandle_ = nullptr;
  void* decoderHandle_ = nullptr;
  std::atomic<bool> encoderCreated_{false};
  std::atomic<bool> encoderBusy_{false};
  std::atomic<bool> decoderCreated_{false};
  std::atomic<int> quantiser_{0};
  float frameRate_ = 15.0f;
  int width_ = 160;
  int height_ = 120;
  std::unique_ptr<std::uint8_t[]> output_[kEncoderOutputBuffers];
  int nextOutput_ = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOCODEC_H
