/*
 * Produces one padded, bottom-up picture per NextFrame call, either drawn from a running frame
 * number or copied out of file contents held in memory. Pacing is left to the caller; the rate is
 * only reported.
 */
#include "VideoFrameSource.h"

#include "FrameScaler.h"
#include "TestPattern.h"

#include <cstring>

namespace orvo::media {

TestPatternSource::TestPatternSource(int width, int height, float framesPerSecond)
    : width_(width), height_(height), rate_(framesPerSecond) {}

bool TestPatternSource::NextFrame(std::vector<std::uint8_t>& picture) {
  if (width_ < 1 || height_ < 1) return false;
  const int rowBytes = Rgb24RowBytes(width_);
  picture.assign(static_cast<std::size_t>(rowBytes) * height_, 0);
  DrawTestPattern(next_++, width_, height_, rowBytes, picture.data());
  return true;
}

RawVideoFileSource::RawVideoFileSource(std::vector<std::uint8_t> contents, int width, int height,
                                       float framesPerSecond, bool loop)
    : contents_(std::move(contents)), width_(width), height_(height), rate_(framesPerSecond), loop_(loop) {}

std::size_t RawVideoFileSource::FrameCount() const {
  if (width_ < 1 || height_ < 1) return 0;
  // The division drops an incomplete last frame: at 160 x 120 a frame takes 57600 bytes, so 150000
  // bytes hold 2.
  return contents_.size() / (static_cast<std::size_t>(width_) * height_ * 3);
}

bool RawVideoFileSource::NextFrame(std::vector<std::uint8_t>& picture) {
  const std::size_t frames = FrameCount();
  if (frames == 0) return false;
  if (next_ >= frames) {
    if (!loop_) return false;
    next_ = 0;
  }
  const std::size_t packed = static_cast<std::size_t>(width_) * 3;
  const std::size_t rowBytes = static_cast<std::size_t>(Rgb24RowBytes(width_));
  const std::uint8_t* frame = contents_.data() + next_ * packed * height_;
  // Zeroes the padding, which the row copies do not reach.
  picture.assign(rowBytes * height_, 0);
  // The file's top row goes last in memory: with 120 rows, row 0 lands in row 119.
  for (int y = 0; y < height_; ++y)
    std::memcpy(picture.data() + rowBytes * (height_ - 1 - y), frame + packed * y, packed);
  ++next_;
  return true;
}

}  // namespace orvo::media
