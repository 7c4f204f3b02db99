// The 24-bit picture header that the encoder, the decoder and DrawDib share:
// Windows' BITMAPINFOHEADER, and a field-for-field twin in the native build
// so that the codec wrapper runs under the sanitizers too.
#ifndef ORVO_MEDIA_PICTUREHEADER_H
#define ORVO_MEDIA_PICTUREHEADER_H

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdint>
#endif

namespace orvo::media {

#ifdef _WIN32
using PictureHeader = BITMAPINFOHEADER;
#else
struct PictureHeader {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
#endif

// Size 40, the width and height, one plane, 24 bits, no compression, and the
// image size of rows padded to 4 bytes.
PictureHeader MakeRgb24Header(int width, int height);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_PICTUREHEADER_H
