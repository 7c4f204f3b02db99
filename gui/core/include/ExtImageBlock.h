// The image block of CExtBitmap: one 16-byte aligned allocation holding the
// four channel masks, a BITMAPINFOHEADER, the palette and the pixel rows
// (bottom-up, 4-byte strides), so that the header pointer can be handed to
// StretchDIBits, SetDIBits and AlphaBlend as it is.
//
// Functions here are pure (no GDI): allocation with size checks, layout
// queries and single-pixel reads and writes. A block is identified by its
// header pointer; the masks sit in the 16 bytes before it.
#ifndef ORVO_GUI_EXTIMAGEBLOCK_H
#define ORVO_GUI_EXTIMAGEBLOCK_H

#include <cstddef>
#include <cstdint>

#include "ExtGdiTypes.h"

struct ExtImageMasks {
  DWORD red;
  DWORD green;
  DWORD blue;
  DWORD alpha;  // 0: the image has no alpha
};

namespace ExtImageBlock {

// Mask sets of the kinds of image the library keeps.
extern const ExtImageMasks kMasksNone;       // palette images
extern const ExtImageMasks kMasks32Alpha;    // 0xFF0000, 0xFF00, 0xFF, 0xFF000000
extern const ExtImageMasks kMasksRgb;        // 24 bits and 32 bits without alpha
extern const ExtImageMasks kMasks555;        // 16-bit default
extern const ExtImageMasks kMasks565;

// The largest pixel area a block may have. Blocks are built from outside
// input (BMP resources, files, serialised profiles): a header that asks for
// more is refused rather than allocated. 128 MiB holds a 4096 x 8192 32-bit
// picture, far beyond any icon, skin or dock marker.
constexpr std::uint64_t kMaxPixelBytes = 128u * 1024u * 1024u;
// The limit in force (kMaxPixelBytes unless lowered, as the stream fuzzer
// does to keep each run short). GUI thread only.
std::uint64_t MaxPixelBytes();
void SetMaxPixelBytes(std::uint64_t nBytes);

// A requested depth that is not 1, 4, 8, 16, 24 or 32 becomes 8.
WORD NormalizeDepth(unsigned bitsPerPixel);
// 2, 16 or 256 entries below 16 bits, else 0.
DWORD PaletteEntries(WORD bitsPerPixel);
// Whole bytes of one row rounded up to a multiple of 4; 0 when the width is
// not positive or the row would not fit the size limit.
std::uint64_t Stride(LONG width, WORD bitsPerPixel);
// Stride x height, or 0 when either is out of range or the product exceeds
// kMaxPixelBytes.
std::uint64_t PixelBytes(LONG width, LONG height, WORD bitsPerPixel);

// A new zero-filled block, or null when the size is out of range or memory
// runs out. With bThrow an out-of-memory ends in AfxThrowMemoryException
// (a size out of range still gives null).
BITMAPINFOHEADER* Alloc(LONG width, LONG height, unsigned bitsPerPixel, const ExtImageMasks& masks,
                        bool bThrow);
void Free(BITMAPINFOHEADER* pHeader);
// A copy of the whole block (masks, header, palette, rows) or null.
BITMAPINFOHEADER* Clone(const BITMAPINFOHEADER* pHeader, bool bThrow);

ExtImageMasks GetMasks(const BITMAPINFOHEADER* pHeader);
void SetMasks(BITMAPINFOHEADER* pHeader, const ExtImageMasks& masks);
DWORD* MasksOf(BITMAPINFOHEADER* pHeader);
RGBQUAD* Palette(BITMAPINFOHEADER* pHeader);
const RGBQUAD* Palette(const BITMAPINFOHEADER* pHeader);
BYTE* Bits(BITMAPINFOHEADER* pHeader);
const BYTE* Bits(const BITMAPINFOHEADER* pHeader);
std::size_t RowStride(const BITMAPINFOHEADER* pHeader);
// Row of the picture counted from its top (rows are held bottom-up).
BYTE* RowFromTop(BITMAPINFOHEADER* pHeader, LONG y);
const BYTE* RowFromTop(const BITMAPINFOHEADER* pHeader, LONG y);

// True for a 16-bit block whose masks are exactly 5-6-5.
bool Is565(const BITMAPINFOHEADER* pHeader);

// The pixel at (x, y from the top) as blue, green, red, alpha. Palette
// depths look the index up (alpha 255); 16 bits expand 5-5-5 or 5-6-5 with
// x * 255 / 31 (or 63) truncating; 24 bits alpha 255; 32 bits the pixel's
// own alpha. The caller keeps x and y inside the image.
RGBQUAD ReadPixel(const BITMAPINFOHEADER* pHeader, LONG x, LONG y);

// Packs channels into a 16-bit pixel word.
WORD Pack565(BYTE red, BYTE green, BYTE blue);
WORD Pack555(BYTE red, BYTE green, BYTE blue);
// Expands a 16-bit pixel word.
RGBQUAD Unpack565(WORD w);
RGBQUAD Unpack555(WORD w);

}  // namespace ExtImageBlock

#endif  // ORVO_GUI_EXTIMAGEBLOCK_H
