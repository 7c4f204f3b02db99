// A source of pictures for the capture engine other than a camera: the
// synthetic test pattern, or frames read from a file. Its pictures enter the
// same grabber callback as a camera's samples, so scaling, throttling,
// encoding and sending are the ones a camera goes through.
#ifndef ORVO_MEDIA_VIDEOFRAMESOURCE_H
#define ORVO_MEDIA_VIDEOFRAMESOURCE_H

#include <cstdint>
#include <vector>

namespace orvo::media {

class VideoFrameSource {
 public:
  virtual ~VideoFrameSource() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // How often the source delivers, as a camera would.
  virtual float FramesPerSecond() const = 0;
  // The next picture, RGB24 bottom-up with rows padded to 4 bytes like a
  // camera's DIB; false when the source has nothing more.
  virtual bool NextFrame(std::vector<std::uint8_t>& picture) = 0;
};

// The moving test pattern with its frame counter (see TestPattern.h).
class TestPatternSource : public VideoFrameSource {
 public:
  TestPatternSource(int width, int height, float framesPerSecond);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  float FramesPerSecond() const override { return rate_; }
  bool NextFrame(std::vector<std::uint8_t>& picture) override;
  std::uint32_t FramesDelivered() const { return next_; }

 private:
  int width_, height_;
  float rate_;
  std::uint32_t next_ = 0;
};

// Frames of a raw video file: packed BGR24 pictures, top row first (what
// "ffmpeg -i any.video -f rawvideo -pix_fmt bgr24" writes), turned bottom-up
// as a camera delivers them. Loops when `loop` is set.
class RawVideoFileSource : public VideoFrameSource {
 public:
  RawVideoFileSource(std::vector<std::uint8_t> contents, int width, int height, float framesPerSecond, bool loop);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  float FramesPerSecond() const override { return rate_; }
  bool NextFrame(std::vector<std::uint8_t>& picture) override;
  std::size_t FrameCount() const;

 private:
  std::vector<std::uint8_t> contents_;
  int width_, height_;
  float rate_;
  bool loop_;
  std::size_t next_ = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOFRAMESOURCE_H
