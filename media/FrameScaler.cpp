/*
 * Works out which part of a captured RGB24 picture is used, how many bytes that takes, and copies
 * or scales it to the target size. DescribeGrabbedPicture makes the description that the other two
 * functions rely on; a size it can't use gives zeros, which the scaler refuses.
 */
#include "FrameScaler.h"

#include <cstring>

namespace orvo::media {

// Rounds up to a multiple of 4: width 5 has 15 bytes, and (15 + 3) & ~3 is 16.
int Rgb24RowBytes(int width) { return (width * 3 + 3) & ~3; }

GrabbedPicture DescribeGrabbedPicture(int capturedWidth, int capturedHeight) {
  GrabbedPicture p;
  if (capturedWidth < 1 || capturedHeight < 1) return p;
  // For a width of 357 this takes 352 and leaves 5, while rowBytes becomes 1072.
  p.width = capturedWidth & ~7;
  p.widthRemainder = capturedWidth & 7;
  p.height = capturedHeight;
  // The camera's rows keep their full width; taking them width-rounded-down
  // apart would skew every row after the first.
  p.rowBytes = Rgb24RowBytes(capturedWidth);
  return p;
}

// The last row counts without its unused tail and padding: 357 x 2 needs 1072 + 352 * 3 = 2128
// bytes.
std::size_t GrabbedBytesNeeded(const GrabbedPicture& picture) {
  if (picture.width < 1 || picture.height < 1) return 0;
  return static_cast<std::size_t>(picture.rowBytes) * static_cast<std::size_t>(picture.height - 1) +
         static_cast<std::size_t>(picture.width) * 3;
}

bool ScaleGrabbedPicture(const std::uint8_t* sample, std::size_t sampleBytes, const GrabbedPicture& source,
                         int targetWidth, int targetHeight, std::uint8_t* out) {
  if (sample == nullptr || out == nullptr || source.width < 1 || source.height < 1 || targetWidth < 1 ||
      targetHeight < 1)
    return false;
  if (sampleBytes < GrabbedBytesNeeded(source)) return false;
  const std::size_t outRow = static_cast<std::size_t>(targetWidth) * 3;
  if (source.width == targetWidth && source.height == targetHeight) {
    for (int y = 0; y < targetHeight; ++y)
      std::memcpy(out + outRow * y, sample + static_cast<std::size_t>(source.rowBytes) * y, outRow);
    return true;
  }
  // Going from 240 rows to 160 the step is 1.5, so source rows 0, 1, 3, 4 and so on are taken.
  const double rowStep = static_cast<double>(source.height) / targetHeight;
  const double columnStep = static_cast<double>(source.width) / targetWidth;
  double sy = 0;
  for (int y = 0; y < targetHeight; ++y, sy += rowStep) {
    int row = static_cast<int>(sy);
    // Guards against rounding in the running sum carrying the last rows past the source.
    if (row >= source.height) row = source.height - 1;
    const std::uint8_t* in = sample + static_cast<std::size_t>(source.rowBytes) * row;
    std::uint8_t* o = out + outRow * y;
    double sx = 0;
    for (int x = 0; x < targetWidth; ++x, sx += columnStep) {
      int column = static_cast<int>(sx);
      if (column >= source.width) column = source.width - 1;
      std::memcpy(o + x * 3, in + column * 3, 3);
    }
  }
  return true;
}

}  // namespace orvo::media
