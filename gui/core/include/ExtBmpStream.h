// Windows BMP streams of CExtBitmap: the pure pieces that the reader and the
// writer are built from, visible to the tests.
#ifndef ORVO_GUI_EXTBMPSTREAM_H
#define ORVO_GUI_EXTBMPSTREAM_H

#include <vector>

#include "ExtGdiTypes.h"

namespace ExtBmpStream {

constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
// Info headers of this size and more (BITMAPV2INFOHEADER on) carry the
// red, green and blue masks in bytes 40-51; from 56 bytes on the alpha mask
// follows in bytes 52-55.
constexpr DWORD kInfoHeaderWithMasks = 52;
constexpr DWORD kInfoHeaderWithAlphaMask = 56;
// Larger "info headers" are not headers: BITMAPV5HEADER has 124 bytes.
constexpr DWORD kMaxInfoHeaderSize = 4096;

// Appends one RLE8-coded row (its width, not its 4-byte padding) and the
// end-of-row code 0, 0.
void EncodeRle8Row(const BYTE* pRow, int nWidth, std::vector<BYTE>& out);

}  // namespace ExtBmpStream

#endif  // ORVO_GUI_EXTBMPSTREAM_H
