// A packed DIB (40-byte BITMAPINFOHEADER, colour table, rows padded to 4
// bytes) compressed into a baseline JPEG file with libjpeg.
#ifndef ORVO_WEBSERVER_JPEGWRITER_H
#define ORVO_WEBSERVER_JPEGWRITER_H

#include <afx.h>

#include <cstddef>
#include <cstdint>

namespace orvo::web {

constexpr int kThumbnailQuality = 80;

// Reads one row (`row` counts from the top of the picture) of a packed DIB
// as 8-bit red, green, blue. False for an unsupported bit count.
struct DibView {
  int width = 0;
  int height = 0;  // always positive
  bool topDown = false;
  int bitCount = 0;
  const std::uint8_t* colourTable = nullptr;  // 4 bytes an entry (blue, green, red, 0)
  int colours = 0;
  const std::uint8_t* bits = nullptr;
  std::size_t stride = 0;
};

// Checks the header against the block's size: false for anything that
// would read outside it (or a compression other than none).
bool ReadDibView(const std::uint8_t* dib, std::size_t size, DibView& view);

bool DibRowToRgb(const DibView& view, int row, std::uint8_t* rgb);

// The error text says why it failed ("Invalid input data", "Cannot open
// <name>", "Invalid bitmap bit count", or libjpeg's own message).
bool WriteJpegFile(const std::uint8_t* dib, std::size_t size, const char* fileName, int quality, CString& error);

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_JPEGWRITER_H
