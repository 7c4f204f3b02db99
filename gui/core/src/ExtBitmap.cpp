// CExtBitmap: life cycle, conversion to 32 bits, single pixels,
// premultiplication, rectangle extraction and rotated strips.
#include "ExtBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "afxexcept.h"

using namespace ExtImageBlock;

CExtBitmap::CExtBitmap() : m_pImageBuffer(nullptr) {}

// The pointer must be null before the assignment runs, because AssignFromOther first frees
// whatever it holds. A failed copy throws nothing from here and leaves an empty bitmap.
CExtBitmap::CExtBitmap(const CExtBitmap& other) : m_pImageBuffer(nullptr) { AssignFromOther(other, false); }

CExtBitmap& CExtBitmap::operator=(const CExtBitmap& other) {
  if (this != &other) AssignFromOther(other, false);
  return *this;
}

CExtBitmap::~CExtBitmap() {
  // The destructor must not call a derived override; free the block here.
  Free(m_pImageBuffer);
  m_pImageBuffer = nullptr;
}

// The old image is dropped before the copy is attempted, so a failed Clone leaves this bitmap
// empty and not as it was. Copying an empty source counts as success, but does not call
// OnContentChanged.
bool CExtBitmap::AssignFromOther(const CExtBitmap& other, bool bEnableThrowException) {
  // Assigning to itself has to end here, since Empty() would free the very block that is to be
  // cloned.
  if (this == &other) return !IsEmpty();
  Empty();
  if (other.IsEmpty()) return true;
  BITMAPINFOHEADER* pCopy = Clone(other.m_pImageBuffer, bEnableThrowException);
  if (pCopy == nullptr) return false;
  _TakeBlock(pCopy);
  OnContentChanged();
  return true;
}

void CExtBitmap::Empty() {
  Free(m_pImageBuffer);
  m_pImageBuffer = nullptr;
}

bool CExtBitmap::IsEmpty() const { return m_pImageBuffer == nullptr; }

void CExtBitmap::OnLoaded() { OnContentChanged(); }

// The base version does nothing. Methods that change pixels call it once, after the new content is
// complete; Empty() and _StorePixel do not.
void CExtBitmap::OnContentChanged() {}

// Takes ownership of the block and frees the one held before. It does not announce the change:
// callers finish the block, hand it over and then call OnContentChanged. Handing in the block
// already held is a no-op, as freeing it first would leave a dangling pointer.
void CExtBitmap::_TakeBlock(BITMAPINFOHEADER* pBlock) {
  if (pBlock == m_pImageBuffer) return;
  Free(m_pImageBuffer);
  m_pImageBuffer = pBlock;
}

CSize CExtBitmap::GetSize() const {
  if (IsEmpty()) return CSize(0, 0);
  return CSize(m_pImageBuffer->biWidth, m_pImageBuffer->biHeight);
}

WORD CExtBitmap::GetBitsPerPixel() const { return IsEmpty() ? 0 : m_pImageBuffer->biBitCount; }

DWORD CExtBitmap::GetAlphaMask() const { return IsEmpty() ? 0 : GetMasks(m_pImageBuffer).alpha; }

// An image that already has 32 bits keeps its block: with the standard colour masks and no alpha
// mask it only gains the mask, and its fourth bytes stay as they are. Other 32-bit layouts are
// accepted unchanged. Lower depths are redrawn into a new block, and if that cannot be allocated
// the old image survives.
bool CExtBitmap::ConvertTo32Bit(bool bEnableThrowException) {
  if (IsEmpty()) return false;
  if (m_pImageBuffer->biBitCount == 32) {
    const ExtImageMasks m = GetMasks(m_pImageBuffer);
    if (m.red == kMasksRgb.red && m.green == kMasksRgb.green && m.blue == kMasksRgb.blue && m.alpha == 0) {
      MasksOf(m_pImageBuffer)[3] = kMasks32Alpha.alpha;
      OnContentChanged();
    }
    return true;
  }
  const LONG w = m_pImageBuffer->biWidth;
  const LONG h = m_pImageBuffer->biHeight;
  BITMAPINFOHEADER* pNew = Alloc(w, h, 32, kMasks32Alpha, bEnableThrowException);
  if (pNew == nullptr) return false;
  for (LONG y = 0; y < h; ++y) {
    BYTE* out = RowFromTop(pNew, y);
    for (LONG x = 0; x < w; ++x) {
      RGBQUAD q = ReadPixel(m_pImageBuffer, x, y);
      // The sources that reach this loop have fewer than 32 bits, so each pixel is made opaque.
      q.rgbReserved = 255;
      std::memcpy(out + 4 * x, &q, 4);
    }
  }
  pNew->biXPelsPerMeter = m_pImageBuffer->biXPelsPerMeter;
  pNew->biYPelsPerMeter = m_pImageBuffer->biYPelsPerMeter;
  _TakeBlock(pNew);
  OnContentChanged();
  return true;
}

// Palette depths are refused as well as points outside the image; pixel is written only when the
// result is true.
bool CExtBitmap::GetPixel(int x, int y, RGBQUAD& pixel) const {
  if (IsEmpty()) return false;
  if (x < 0 || y < 0 || x >= m_pImageBuffer->biWidth || y >= m_pImageBuffer->biHeight) return false;
  switch (m_pImageBuffer->biBitCount) {
    case 15:
    case 16:
    case 24:
    case 32:
      pixel = ReadPixel(m_pImageBuffer, x, y);
      return true;
    default:
      return false;
  }
}

// The failure value has all 32 bits set, while RGB() leaves the high byte zero, so no real colour,
// not even white, can be mistaken for it. On failure *pAlpha is left alone.
COLORREF CExtBitmap::GetPixelColor(int x, int y, BYTE* pAlpha) const {
  RGBQUAD q;
  if (!GetPixel(x, y, q)) return COLORREF(-1);
  if (pAlpha != nullptr) *pAlpha = q.rgbReserved;
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

bool CExtBitmap::SetPixel(int x, int y, const RGBQUAD& pixel, bool bSetRed, bool bSetGreen, bool bSetBlue,
                          bool bSetAlpha) {
  if (!_StorePixel(x, y, pixel, bSetRed, bSetGreen, bSetBlue, bSetAlpha)) return false;
  OnContentChanged();
  return true;
}

// SetPixel without the notification, so that loops over many pixels can call OnContentChanged once
// at their end.
bool CExtBitmap::_StorePixel(int x, int y, const RGBQUAD& pixel, bool bSetRed, bool bSetGreen, bool bSetBlue,
                             bool bSetAlpha) {
  if (IsEmpty()) return false;
  if (x < 0 || y < 0 || x >= m_pImageBuffer->biWidth || y >= m_pImageBuffer->biHeight) return false;
  BYTE* row = RowFromTop(m_pImageBuffer, y);
  switch (m_pImageBuffer->biBitCount) {
    case 15:
    case 16: {
      const BYTE r = bSetRed ? pixel.rgbRed : 0;
      const BYTE g = bSetGreen ? pixel.rgbGreen : 0;
      const BYTE b = bSetBlue ? pixel.rgbBlue : 0;
      const WORD word = Is565(m_pImageBuffer) ? Pack565(r, g, b) : Pack555(r, g, b);
      row[2 * x] = static_cast<BYTE>(word & 0xFF);
      row[2 * x + 1] = static_cast<BYTE>(word >> 8);
      break;
    }
    case 24:
    case 32: {
      BYTE* p = row + (m_pImageBuffer->biBitCount / 8) * x;
      if (bSetBlue) p[0] = pixel.rgbBlue;
      if (bSetGreen) p[1] = pixel.rgbGreen;
      if (bSetRed) p[2] = pixel.rgbRed;
      // With 24 bits p[3] is already the next pixel's blue or the row's padding, so the depth is
      // checked before alpha is written.
      if (bSetAlpha && m_pImageBuffer->biBitCount == 32) p[3] = pixel.rgbReserved;
      break;
    }
    default:
      return false;
  }
  return true;
}

// Both directions truncate, so a round trip can lose a step: 200 at alpha 128 becomes 100, and 100
// comes back as 199. At alpha 0 premultiplying turns the colour black, and the way back skips such
// pixels because it divides by alpha.
void CExtBitmap::PremultiplyAlpha(bool bPremultiply) {
  if (IsEmpty() || m_pImageBuffer->biBitCount != 32) return;
  BYTE* p = Bits(m_pImageBuffer);
  // Rows of 32-bit pixels have no padding, so the whole block can be walked as one run, whatever
  // the order of its rows.
  const std::size_t n = RowStride(m_pImageBuffer) / 4 * static_cast<std::size_t>(m_pImageBuffer->biHeight);
  for (std::size_t i = 0; i < n; ++i, p += 4) {
    const unsigned a = p[3];
    if (bPremultiply) {
      for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(p[c] * a / 255);
    } else if (a != 0) {
      // A colour larger than its alpha (an image that was never
      // premultiplied) would overflow the byte: keep it at 255.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(std::min(255u, p[c] * 255u / a));
    }
  }
  OnContentChanged();
}

// A null rectangle means the whole image. Otherwise the part inside the image is returned: {-4, 2,
// 10, 20} on a 16 x 16 image gives {0, 2, 10, 16}. False means that no pixel is left, and rcOut
// must not be used then.
bool CExtBitmap::_ClipRect(const RECT* pRect, RECT& rcOut) const {
  if (IsEmpty()) return false;
  const LONG w = m_pImageBuffer->biWidth;
  const LONG h = m_pImageBuffer->biHeight;
  if (pRect == nullptr) {
    rcOut.left = rcOut.top = 0;
    rcOut.right = w;
    rcOut.bottom = h;
  } else {
    rcOut.left = std::max<LONG>(pRect->left, 0);
    rcOut.top = std::max<LONG>(pRect->top, 0);
    rcOut.right = std::min<LONG>(pRect->right, w);
    rcOut.bottom = std::min<LONG>(pRect->bottom, h);
  }
  return rcOut.left < rcOut.right && rcOut.top < rcOut.bottom;
}

// The result is always 32 bits deep and only as large as the clipped rectangle, not padded to the
// size asked for. Alpha is copied as ReadPixel reports it, where ConvertTo32Bit sets 255. The
// source may be this bitmap, because its block is freed only after the new one is filled.
bool CExtBitmap::ExtractRect(const CExtBitmap& source, const RECT& rcSource) {
  if (source.IsEmpty()) return false;
  RECT rc;
  if (!source._ClipRect(&rcSource, rc)) return false;
  const LONG w = rc.right - rc.left;
  const LONG h = rc.bottom - rc.top;
  BITMAPINFOHEADER* pNew = Alloc(w, h, 32, kMasks32Alpha, false);
  if (pNew == nullptr) return false;
  for (LONG y = 0; y < h; ++y) {
    BYTE* out = RowFromTop(pNew, y);
    for (LONG x = 0; x < w; ++x) {
      const RGBQUAD q = ReadPixel(source.m_pImageBuffer, rc.left + x, rc.top + y);
      std::memcpy(out + 4 * x, &q, 4);
    }
  }
  _TakeBlock(pNew);
  OnContentChanged();
  return true;
}

// Turns each frame clockwise in its own place; the order of the frames stays the same, while the
// strip may change between horizontal and vertical. Depth and masks are the source's. As in
// ExtractRect, the source may be this bitmap.
bool CExtBitmap::CreateRotatedStrip(const CExtBitmap& source, int nAngle, int nFrameCount, int nFrameWidth,
                                    int nFrameHeight, bool bSourceHorizontal, bool bResultHorizontal) {
  if (source.IsEmpty() || source.GetBitsPerPixel() < 15) return false;
  if (nFrameCount < 1 || nFrameWidth < 1 || nFrameHeight < 1) return false;
  if (nAngle != 0 && nAngle != 90 && nAngle != 180 && nAngle != 270 && nAngle != 360) return false;
  const BITMAPINFOHEADER* pSrc = source.m_pImageBuffer;
  // The frames must lie inside the source picture.
  const long long needW = bSourceHorizontal ? static_cast<long long>(nFrameWidth) * nFrameCount : nFrameWidth;
  const long long needH = bSourceHorizontal ? nFrameHeight : static_cast<long long>(nFrameHeight) * nFrameCount;
  if (needW > pSrc->biWidth || needH > pSrc->biHeight) return false;

  const bool bSwap = (nAngle == 90 || nAngle == 270);
  const int w = bSwap ? nFrameHeight : nFrameWidth;  // rotated frame size
  const int h = bSwap ? nFrameWidth : nFrameHeight;
  const long long totalW = bResultHorizontal ? static_cast<long long>(w) * nFrameCount : w;
  const long long totalH = bResultHorizontal ? h : static_cast<long long>(h) * nFrameCount;
  // A strip can outgrow a LONG when its direction changes, for instance wide frames stacked
  // vertically that are laid side by side, so the totals are computed in 64 bits and checked
  // before the casts.
  if (totalW > 0x7FFFFFFF || totalH > 0x7FFFFFFF) return false;
  BITMAPINFOHEADER* pNew = Alloc(static_cast<LONG>(totalW), static_cast<LONG>(totalH), pSrc->biBitCount,
                                 GetMasks(pSrc), false);
  if (pNew == nullptr) return false;
  const int bpp = pSrc->biBitCount / 8;
  for (int f = 0; f < nFrameCount; ++f) {
    const int sx0 = bSourceHorizontal ? f * nFrameWidth : 0;
    const int sy0 = bSourceHorizontal ? 0 : f * nFrameHeight;
    const int dx0 = bResultHorizontal ? f * w : 0;
    const int dy0 = bResultHorizontal ? 0 : f * h;
    for (int y = 0; y < nFrameHeight; ++y) {
      const BYTE* in = RowFromTop(pSrc, sy0 + y);
      for (int x = 0; x < nFrameWidth; ++x) {
        int tx = x, ty = y;
        switch (nAngle) {
          // A 3 x 2 frame becomes w = 2, h = 3: its top left pixel (0, 0) goes to the top right
          // (1, 0), and its last pixel (2, 1) to (0, 2).
          case 90:
            tx = w - 1 - y;
            ty = x;
            break;
          case 180:
            tx = w - 1 - x;
            ty = h - 1 - y;
            break;
          case 270:
            tx = y;
            ty = h - 1 - x;
            break;
          default:
            break;
        }
        std::memcpy(RowFromTop(pNew, dy0 + ty) + bpp * (dx0 + tx), in + bpp * (sx0 + x), bpp);
      }
    }
  }
  _TakeBlock(pNew);
  OnContentChanged();
  return true;
}

// The return value is the bit depth, not a count; the number of distinct colours is the size of
// the map. Counts are added to what the caller's map already holds, and alpha is ignored.
WORD CExtBitmap::CountColors(std::map<COLORREF, UINT>* pMap, std::vector<COLORREF>* pList) const {
  if (IsEmpty()) return 0;
  std::map<COLORREF, UINT> local;
  std::map<COLORREF, UINT>& counts = pMap != nullptr ? *pMap : local;
  const LONG w = m_pImageBuffer->biWidth;
  const LONG h = m_pImageBuffer->biHeight;
  for (LONG y = 0; y < h; ++y) {
    for (LONG x = 0; x < w; ++x) {
      const RGBQUAD q = ReadPixel(m_pImageBuffer, x, y);
      const COLORREF clr = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      UINT& n = counts[clr];
      // A colour enters the list when its count leaves zero, so the list follows the order of
      // first appearance, and colours already counted in a caller's map are not listed again.
      if (n++ == 0 && pList != nullptr) pList->push_back(clr);
    }
  }
  return m_pImageBuffer->biBitCount;
}
