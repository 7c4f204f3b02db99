/*
 * Keeps a bottom-up DIB in one 16-byte aligned heap block: four colour masks, a BITMAPINFOHEADER,
 * the palette, padding and the pixel rows. Callers hold a pointer to the header, not to the start
 * of the block, so the pointer must come from Alloc or Clone and go back through Free. Sizes run
 * from Stride through PixelBytes to Alloc, where zero means refused, and are held against one
 * process-wide byte limit. ReadPixel joins row lookup, palette and masks to give one colour at the
 * supported depths.
 */
#include "ExtImageBlock.h"

#include <cstring>
#include <new>

#include "afxexcept.h"

namespace ExtImageBlock {

const ExtImageMasks kMasksNone = {0, 0, 0, 0};
const ExtImageMasks kMasks32Alpha = {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
const ExtImageMasks kMasksRgb = {0xFF0000u, 0xFF00u, 0xFFu, 0};
const ExtImageMasks kMasks555 = {0x7C00u, 0x3E0u, 0x1Fu, 0};
const ExtImageMasks kMasks565 = {0xF800u, 0x7E0u, 0x1Fu, 0};

namespace {

// Room for the masks before the header. Being a multiple of 16, it keeps the header on a 16-byte
// boundary too.
constexpr std::size_t kMaskBytes = 16;
// Read on each Stride call, so it also bears on blocks that already exist, not just on new ones.
std::uint64_t g_nMaxPixelBytes = kMaxPixelBytes;
constexpr std::align_val_t kAlign{16};

// Distance from the header to the first row, rounded up to 16 so the rows start aligned. At 8
// bits, 40 + 4 * 256 = 1064 becomes 1072; at 24 bits there is no palette and 40 becomes 48.
std::size_t HeaderAndPaletteBytes(WORD bitsPerPixel) {
  const std::size_t n = sizeof(BITMAPINFOHEADER) + 4 * PaletteEntries(bitsPerPixel);
  return (n + 15) & ~static_cast<std::size_t>(15);
}

BYTE* StartOf(BITMAPINFOHEADER* pHeader) { return reinterpret_cast<BYTE*>(pHeader) - kMaskBytes; }

}  // namespace

std::uint64_t MaxPixelBytes() { return g_nMaxPixelBytes; }
void SetMaxPixelBytes(std::uint64_t nBytes) { g_nMaxPixelBytes = nBytes; }

// An unsupported depth is not refused but becomes 8, so asking for 15 bits gives a 256-colour
// image.
WORD NormalizeDepth(unsigned bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return static_cast<WORD>(bitsPerPixel);
    default:
      return 8;
  }
}

DWORD PaletteEntries(WORD bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// Rounds the row up to whole bytes, then to a multiple of four as DIB rows require: 5 pixels at 24
// bits are 15 bytes, stored as 16. Zero stands for a width below 1 or a row over the limit.
std::uint64_t Stride(LONG width, WORD bitsPerPixel) {
  if (width <= 0) return 0;
  const std::uint64_t bytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
  const std::uint64_t stride = (bytes + 3) & ~static_cast<std::uint64_t>(3);
  return stride > g_nMaxPixelBytes ? 0 : stride;
}

std::uint64_t PixelBytes(LONG width, LONG height, WORD bitsPerPixel) {
  if (height <= 0) return 0;
  const std::uint64_t stride = Stride(width, bitsPerPixel);
  if (stride == 0) return 0;
  // Multiplied in 64 bits, since a valid stride times a valid height can pass 32 bits before the
  // limit is applied.
  const std::uint64_t total = stride * static_cast<std::uint64_t>(height);
  return total > g_nMaxPixelBytes ? 0 : total;
}

// A refused size gives null even with bThrow set; the exception is kept for a failed heap request.
// Negative heights are refused, so rows are always stored bottom-up.
BITMAPINFOHEADER* Alloc(LONG width, LONG height, unsigned bitsPerPixel, const ExtImageMasks& masks, bool bThrow) {
  const WORD depth = NormalizeDepth(bitsPerPixel);
  const std::uint64_t pixelBytes = PixelBytes(width, height, depth);
  if (pixelBytes == 0) return nullptr;
  const std::size_t total = kMaskBytes + HeaderAndPaletteBytes(depth) + static_cast<std::size_t>(pixelBytes);
  // Aligned new has to be paired with the aligned delete in Free.
  void* p = ::operator new(total, kAlign, std::nothrow);
  if (p == nullptr) {
    if (bThrow) AfxThrowMemoryException();
    return nullptr;
  }
  // Clears the header fields not set below, such as biSizeImage, along with palette, padding and
  // pixels.
  std::memset(p, 0, total);
  BITMAPINFOHEADER* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(static_cast<BYTE*>(p) + kMaskBytes);
  pHeader->biSize = sizeof(BITMAPINFOHEADER);
  pHeader->biWidth = width;
  pHeader->biHeight = height;
  pHeader->biPlanes = 1;
  pHeader->biBitCount = depth;
  // Stays BI_RGB even for 565 data, so the 16-bit layout is told by the masks before the header
  // and not by this field.
  pHeader->biCompression = BI_RGB;
  pHeader->biClrUsed = pHeader->biClrImportant = PaletteEntries(depth);
  SetMasks(pHeader, masks);
  return pHeader;
}

void Free(BITMAPINFOHEADER* pHeader) {
  if (pHeader == nullptr) return;
  ::operator delete(StartOf(pHeader), kAlign);
}

// Builds a new block of the same size and depth, then copies the contents over. Null comes back
// for a null source or when Alloc gives null.
BITMAPINFOHEADER* Clone(const BITMAPINFOHEADER* pHeader, bool bThrow) {
  if (pHeader == nullptr) return nullptr;
  BITMAPINFOHEADER* pCopy =
      Alloc(pHeader->biWidth, pHeader->biHeight, pHeader->biBitCount, GetMasks(pHeader), bThrow);
  if (pCopy == nullptr) return nullptr;
  // Everything behind the header: palette, padding and rows; the header
  // itself keeps the fresh layout except the resolution fields.
  pCopy->biXPelsPerMeter = pHeader->biXPelsPerMeter;
  pCopy->biYPelsPerMeter = pHeader->biYPelsPerMeter;
  // Bytes from the end of the header to the end of the last row. Both blocks share width, height
  // and depth, so one length fits both.
  const std::size_t tail = HeaderAndPaletteBytes(pHeader->biBitCount) - sizeof(BITMAPINFOHEADER) +
                           RowStride(pHeader) * static_cast<std::size_t>(pHeader->biHeight);
  std::memcpy(pCopy + 1, pHeader + 1, tail);
  return pCopy;
}

// Reads the 16 bytes in front of the header, which belong to the image only in blocks made by
// Alloc; a plain BITMAPINFOHEADER has no masks there.
ExtImageMasks GetMasks(const BITMAPINFOHEADER* pHeader) {
  ExtImageMasks m;
  std::memcpy(&m, reinterpret_cast<const BYTE*>(pHeader) - kMaskBytes, sizeof m);
  return m;
}

void SetMasks(BITMAPINFOHEADER* pHeader, const ExtImageMasks& masks) {
  std::memcpy(StartOf(pHeader), &masks, sizeof masks);
}

// Gives the masks in place, so writing through the pointer changes the image, unlike the copy from
// GetMasks.
DWORD* MasksOf(BITMAPINFOHEADER* pHeader) { return reinterpret_cast<DWORD*>(StartOf(pHeader)); }

RGBQUAD* Palette(BITMAPINFOHEADER* pHeader) { return reinterpret_cast<RGBQUAD*>(pHeader + 1); }
const RGBQUAD* Palette(const BITMAPINFOHEADER* pHeader) { return reinterpret_cast<const RGBQUAD*>(pHeader + 1); }

BYTE* Bits(BITMAPINFOHEADER* pHeader) {
  return reinterpret_cast<BYTE*>(pHeader) + HeaderAndPaletteBytes(pHeader->biBitCount);
}
const BYTE* Bits(const BITMAPINFOHEADER* pHeader) {
  return reinterpret_cast<const BYTE*>(pHeader) + HeaderAndPaletteBytes(pHeader->biBitCount);
}

std::size_t RowStride(const BITMAPINFOHEADER* pHeader) {
  return static_cast<std::size_t>(Stride(pHeader->biWidth, pHeader->biBitCount));
}

// Row 0 is the top of the picture but the last in memory: with a height of 10, y = 0 is stored row
// 9. y must lie within 0 to biHeight - 1, as it is not checked here.
BYTE* RowFromTop(BITMAPINFOHEADER* pHeader, LONG y) {
  return Bits(pHeader) + RowStride(pHeader) * static_cast<std::size_t>(pHeader->biHeight - 1 - y);
}
const BYTE* RowFromTop(const BITMAPINFOHEADER* pHeader, LONG y) {
  return Bits(pHeader) + RowStride(pHeader) * static_cast<std::size_t>(pHeader->biHeight - 1 - y);
}

// The alpha mask is not compared. ReadPixel takes a 16-bit image with other masks, or none, as
// 555.
bool Is565(const BITMAPINFOHEADER* pHeader) {
  const ExtImageMasks m = GetMasks(pHeader);
  return pHeader->biBitCount == 16 && m.red == kMasks565.red && m.green == kMasks565.green &&
         m.blue == kMasks565.blue;
}

// Drops the low bits of each channel: red 255, green 128, blue 0 give 0xF800 | 0x0400 = 0xFC00.
WORD Pack565(BYTE red, BYTE green, BYTE blue) {
  return static_cast<WORD>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}

// Green keeps five bits here and the top bit stays clear: 255, 128, 0 give 0x7C00 | 0x0200 =
// 0x7E00.
WORD Pack555(BYTE red, BYTE green, BYTE blue) {
  return static_cast<WORD>(((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3));
}

// Scales instead of shifting so that full intensity returns to 255; 31 << 3 would stop at 248. The
// result is opaque.
RGBQUAD Unpack565(WORD w) {
  RGBQUAD q;
  q.rgbRed = static_cast<BYTE>(((w >> 11) & 0x1F) * 255 / 31);
  q.rgbGreen = static_cast<BYTE>(((w >> 5) & 0x3F) * 255 / 63);
  q.rgbBlue = static_cast<BYTE>((w & 0x1F) * 255 / 31);
  q.rgbReserved = 255;
  return q;
}

RGBQUAD Unpack555(WORD w) {
  RGBQUAD q;
  q.rgbRed = static_cast<BYTE>(((w >> 10) & 0x1F) * 255 / 31);
  q.rgbGreen = static_cast<BYTE>(((w >> 5) & 0x1F) * 255 / 31);
  q.rgbBlue = static_cast<BYTE>((w & 0x1F) * 255 / 31);
  q.rgbReserved = 255;
  return q;
}

// x and y must lie inside the image. An unknown depth falls through to opaque black.
RGBQUAD ReadPixel(const BITMAPINFOHEADER* pHeader, LONG x, LONG y) {
  const BYTE* row = RowFromTop(pHeader, y);
  RGBQUAD q = {0, 0, 0, 255};
  switch (pHeader->biBitCount) {
    case 1: {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      const unsigned index = (row[x / 8] >> (7 - (x % 8))) & 1u;
      q = Palette(pHeader)[index];
      // The reserved byte of a palette entry is no alpha value, so the colour is made opaque.
      q.rgbReserved = 255;
      break;
    }
    case 4: {
      // An even x takes the high half of the byte, an odd x the low half.
      const unsigned index = (x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F);
      q = Palette(pHeader)[index];
      q.rgbReserved = 255;
      break;
    }
    case 8:
      q = Palette(pHeader)[row[x]];
      q.rgbReserved = 255;
      break;
    case 16: {
      const WORD w = static_cast<WORD>(row[2 * x] | (row[2 * x + 1] << 8));
      q = Is565(pHeader) ? Unpack565(w) : Unpack555(w);
      break;
    }
    case 24:
      q.rgbBlue = row[3 * x];
      q.rgbGreen = row[3 * x + 1];
      q.rgbRed = row[3 * x + 2];
      break;
    case 32:
      // The stored bytes already have RGBQUAD order. The fourth is returned as it stands, so a
      // pixel can come back with alpha 0 here.
      std::memcpy(&q, row + 4 * x, 4);
      break;
    default:
      break;
  }
  return q;
}

}  // namespace ExtImageBlock
