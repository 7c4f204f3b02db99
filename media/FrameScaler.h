// Turns a grabbed RGB24 picture into the encoder's picture: a plain copy
// when the sizes agree, else nearest-neighbour scaling. Pure, so that the
// arithmetic runs under the sanitizers.
#ifndef ORVO_MEDIA_FRAMESCALER_H
#define ORVO_MEDIA_FRAMESCALER_H

#include <cstddef>
#include <cstdint>

namespace orvo::media {

// Bytes between rows of an RGB24 DIB of this width (rows padded to 4 bytes).
int Rgb24RowBytes(int width);

// The part of a captured picture that the encoder takes: the width rounded
// down to a multiple of 8 (XviD works on blocks of 8), and the distance of
// the rows in the grabbed sample, which is that of the full captured width.
struct GrabbedPicture {
  int width = 0;       // taken width (multiple of 8)
  int height = 0;
  int rowBytes = 0;    // distance of rows in the sample
  int widthRemainder = 0;
};
GrabbedPicture DescribeGrabbedPicture(int capturedWidth, int capturedHeight);

// Bytes a sample must hold for the picture to be read from it.
std::size_t GrabbedBytesNeeded(const GrabbedPicture& picture);

// Writes target width x target height x 3 bytes (rows packed, in the same
// row order as the source) into out. Equal sizes copy row by row; otherwise
// each target row advances the source row by source height / target height
// and each pixel the source column by source width / target width, both
// accumulated and truncated. False, writing nothing, when the sample is
// smaller than the picture needs or a size is not positive.
bool ScaleGrabbedPicture(const std::uint8_t* sample, std::size_t sampleBytes, const GrabbedPicture& source,
                         int targetWidth, int targetHeight, std::uint8_t* out);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_FRAMESCALER_H
