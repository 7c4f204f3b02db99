// The pure half of the thumbnail pipeline: the size of a thumbnail (and of
// a picture in the scaling routine's other modes), the size checks that
// come before any width x height arithmetic, the choice of resampler, and
// the two resamplers of 24-bit pictures (area averaging when both sides
// shrink, interpolation when both grow), with weights in 1/4096 units.
//
// Pictures here are 24-bit blue-green-red rows, each padded to a multiple of
// 4 bytes, as GetDIBits gives them.
#ifndef ORVO_WEBSERVER_PICTURESCALING_H
#define ORVO_WEBSERVER_PICTURESCALING_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::web {

constexpr int kThumbnailBox = 48;
// Decoded pictures larger than this are sent whole rather than scaled: the
// 24-bit copy alone would take 3 bytes a pixel of a 32-bit process.
constexpr int kMaxScaledSide = 16384;
constexpr std::int64_t kMaxScaledPixels = 25 * 1000 * 1000;

constexpr int kWeightOne = 4096;

// Bytes of one 24-bit row padded to 4 bytes.
std::size_t Rgb24Stride(int width);

// True when a picture of w x h may be scaled (both sides positive, within
// the limits above).
bool IsScalableSize(int width, int height);

// The size a picture gets to fit into a box of `box`, keeping its aspect
// ratio and only shrinking. False when it fits already (both sides at most
// the box). A side that would scale to 0 becomes 1.
bool FitToBox(int width, int height, int box, int& newWidth, int& newHeight);

// The ways the scaling routine resizes a picture into a square box.
enum ScaleMode {
  kScaleFitShrinkOnly = 0,  // keep the aspect ratio, only shrink (the thumbnails)
  kScaleFit = 1,            // keep the aspect ratio, shrink or grow until the longer side is the box
  kScaleFill = 2,           // fill the whole box, whatever the aspect ratio
};

// The size a picture gets in `mode`; false when it keeps its size (in the
// thumbnail mode: when it fits already) or the mode or box is unknown. A
// side that would scale to 0 becomes 1.
bool ScaledSize(ScaleMode mode, int width, int height, int box, int& newWidth, int& newHeight);

enum class Resampler {
  kAreaAverage,  // both sides shrink (or one stays)
  kInterpolate,  // both sides grow (or one stays)
  kStretch,      // one side grows and the other shrinks: the system's StretchBlt, source copy
};
Resampler ChooseResampler(int width, int height, int newWidth, int newHeight);

struct Rgb24Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of Rgb24Stride(width) bytes
};

// Each source pixel adds to the one or two destination pixels it overlaps in
// each direction, weighted by the share of it that falls in each; every
// destination colour is its weighted sum divided by its total weight.
// Both sides must shrink (or stay).
Rgb24Picture ResampleAreaAverage(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                 int height);

// Bilinear interpolation between the four nearest source pixels; both sides
// must grow (or stay).
Rgb24Picture ResampleInterpolate(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                 int height);

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_PICTURESCALING_H
