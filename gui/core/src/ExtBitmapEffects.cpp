// Pixel effects of CExtBitmap (disabled and tinted icons, transparency from
// colour keys) and the scan of colour-key regions.
#include <algorithm>
#include <cstring>

#include "ExtBitmap.h"
#include "ExtColor.h"

using namespace ExtImageBlock;

namespace {

// A key colour and its tolerance as per-channel ranges, in COLORREF order
// (low byte, middle byte, high byte).
struct KeyRange {
  BYTE lo[3];
  BYTE hi[3];

  // The tolerance reaches upwards only: a channel of 100 with tolerance 10 accepts 100 to 110 and
  // not 99, and 250 with 10 stops at 255 instead of wrapping round.
  KeyRange(COLORREF clrKey, COLORREF clrTolerance) {
    for (int i = 0; i < 3; ++i) {
      const unsigned k = (clrKey >> (8 * i)) & 0xFF;
      const unsigned t = (clrTolerance >> (8 * i)) & 0xFF;
      lo[i] = static_cast<BYTE>(k);
      hi[i] = static_cast<BYTE>(std::min(255u, k + t));
    }
  }
  bool Contains(BYTE b0, BYTE b1, BYTE b2) const {
    return b0 >= lo[0] && b0 <= hi[0] && b1 >= lo[1] && b1 <= hi[1] && b2 >= lo[2] && b2 <= hi[2];
  }
  bool ContainsColor(COLORREF clr) const { return Contains(GetRValue(clr), GetGValue(clr), GetBValue(clr)); }
};

}  // namespace

// Shifts the colours of the pixels inside the rectangle and leaves out those in the key's range.
// Three zero changes succeed at once without a notification, while a rectangle that misses the
// image returns false.
bool CExtBitmap::AdjustHls(COLORREF clrTransparent, COLORREF clrTolerance, double fHueChange,
                           double fLightnessChange, double fSaturationChange, const RECT* pRect) {
  if (IsEmpty() || GetBitsPerPixel() < 15) return false;
  if (fHueChange == 0.0 && fLightnessChange == 0.0 && fSaturationChange == 0.0) return true;
  RECT rc;
  if (!_ClipRect(pRect, rc)) return false;
  // COLORREF(-1) stands for no key. The range built from it would still match white, so the flag
  // has to be tested before the range.
  const bool bKey = clrTransparent != COLORREF(-1);
  const KeyRange range(clrTransparent, clrTolerance);
  for (LONG y = rc.top; y < rc.bottom; ++y) {
    for (LONG x = rc.left; x < rc.right; ++x) {
      RGBQUAD q = ReadPixel(m_pImageBuffer, x, y);
      const COLORREF clr = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      if (bKey && range.ContainsColor(clr)) continue;
      const COLORREF clrNew = AdjustColorHls(clr, fHueChange, fLightnessChange, fSaturationChange);
      q.rgbRed = GetRValue(clrNew);
      q.rgbGreen = GetGValue(clrNew);
      q.rgbBlue = GetBValue(clrNew);
      // Alpha is left as it was, and the notification waits until the whole rectangle is done.
      _StorePixel(x, y, q, true, true, true, false);
    }
  }
  OnContentChanged();
  return true;
}

bool CExtBitmap::AdjustAlpha(double fAlphaChange, const RECT* pRect) {
  if (IsEmpty() || GetBitsPerPixel() < 15) return false;
  if (fAlphaChange == 0.0) return true;
  RECT rc;
  // Images without an alpha channel and rectangles outside the image have nothing to adjust, which
  // counts as success here, unlike in AdjustHls.
  if (GetBitsPerPixel() != 32 || !_ClipRect(pRect, rc)) return true;
  for (LONG y = rc.top; y < rc.bottom; ++y) {
    BYTE* row = RowFromTop(m_pImageBuffer, y);
    for (LONG x = rc.left; x < rc.right; ++x) {
      BYTE& alpha = row[4 * x + 3];
      // Fully transparent pixels stay so; raising their alpha would bring hidden colours into
      // view.
      if (alpha == 0) continue;
      const double a = ExtAdjustComponent(alpha / 255.0, fAlphaChange);
      const BYTE nNew = static_cast<BYTE>(a * 255.0);
      if (nNew != alpha) alpha = nNew;
    }
  }
  OnContentChanged();
  return true;
}

// Reduces each pixel to one grey level and, with a tint, uses that level as the lightness of the
// tint's hue and saturation. The tint's own lightness has no effect, so a dark and a light shade
// of one hue and saturation give the same picture. Alpha is kept.
void CExtBitmap::MakeMonochrome(COLORREF clrMono, const RECT* pRect) {
  if (IsEmpty() || GetBitsPerPixel() < 15) return;
  RECT rc;
  if (!_ClipRect(pRect, rc)) return;
  double fTintHue = 0.0, fTintSat = 0.0, fTintLight = 0.0;
  const bool bTint = clrMono != COLORREF(-1);
  if (bTint) RgbToHls(clrMono, fTintHue, fTintSat, fTintLight);
  for (LONG y = rc.top; y < rc.bottom; ++y) {
    for (LONG x = rc.left; x < rc.right; ++x) {
      RGBQUAD q = ReadPixel(m_pImageBuffer, x, y);
      // These weights (not the usual luminance ones) give the library's
      // disabled icons their familiar look.
      const double fGrey = std::min(255.0, 0.3 * q.rgbBlue + 0.5 * q.rgbGreen + 0.2 * q.rgbRed);
      // Red 200, green 100 and blue 55 give 40 + 50 + 16.5 = 106.5, cut to 106.
      const BYTE grey = static_cast<BYTE>(fGrey);
      if (bTint) {
        const COLORREF clr = HlsToRgb(fTintHue, grey / 255.0, fTintSat);
        q.rgbRed = GetRValue(clr);
        q.rgbGreen = GetGValue(clr);
        q.rgbBlue = GetBValue(clr);
      } else {
        q.rgbRed = q.rgbGreen = q.rgbBlue = grey;
      }
      _StorePixel(x, y, q, true, true, true, false);
    }
  }
  OnContentChanged();
}

// Changes alpha alone: the matching pixels keep their colour bytes, and those outside the range
// keep their alpha. Images of other depths are left untouched.
void CExtBitmap::SetAlphaForColorRange(COLORREF clrTransparent, COLORREF clrTolerance, BYTE nAlpha,
                                       const RECT* pRect) {
  if (IsEmpty() || GetBitsPerPixel() != 32) return;
  RECT rc;
  if (!_ClipRect(pRect, rc)) return;
  const KeyRange range(clrTransparent, clrTolerance);
  for (LONG y = rc.top; y < rc.bottom; ++y) {
    BYTE* row = RowFromTop(m_pImageBuffer, y);
    for (LONG x = rc.left; x < rc.right; ++x) {
      BYTE* p = row + 4 * x;
      // COLORREF order: red is the key's low byte.
      if (range.Contains(p[2], p[1], p[0])) p[3] = nAlpha;
    }
  }
  OnContentChanged();
}

// Turns the rectangle into pure alpha over black: clrA becomes transparent, clrB opaque and every
// other colour gets nAlpha. The matches are exact, and clrA wins if both are the same. Black reads
// the same premultiplied or not.
void CExtBitmap::FillBlackWithAlpha(const RECT& rcFill, BYTE nAlpha, COLORREF clrA, COLORREF clrB) {
  if (IsEmpty() || GetBitsPerPixel() != 32) return;
  RECT rc;
  if (!_ClipRect(&rcFill, rc)) return;
  for (LONG y = rc.top; y < rc.bottom; ++y) {
    BYTE* row = RowFromTop(m_pImageBuffer, y);
    for (LONG x = rc.left; x < rc.right; ++x) {
      BYTE* p = row + 4 * x;
      // The colour has to be read before the bytes are cleared below, since it decides the alpha.
      const COLORREF clr = RGB(p[2], p[1], p[0]);
      BYTE a = nAlpha;
      if (clrA != COLORREF(-1) && clr == clrA)
        a = 0;
      else if (clrB != COLORREF(-1) && clr == clrB)
        a = 255;
      p[0] = p[1] = p[2] = 0;
      p[3] = a;
    }
  }
  OnContentChanged();
}

// Reports the pixels outside the key range as rectangles one pixel high, row by row from the top
// and left to right. An image wholly in the key's range gives true without a single call; false
// means an empty bitmap or a failed conversion.
bool CExtBitmap::ScanColorKeyRuns(COLORREF clrTransparent, COLORREF clrTolerance,
                                  const std::function<void(const RECT&)>& onRun) const {
  if (IsEmpty()) return false;
  const CExtBitmap* pSource = this;
  CExtBitmap converted;
  // Other depths are scanned through a 32-bit copy, so this bitmap stays as it is. The copy is
  // declared outside the block because pSource points to it until the scan ends.
  if (GetBitsPerPixel() != 32) {
    if (!converted.AssignFromOther(*this, false) || !converted.ConvertTo32Bit(false)) return false;
    pSource = &converted;
  }
  const BITMAPINFOHEADER* pBlock = pSource->m_pImageBuffer;
  // Pixel byte order: the key's low byte meets the pixel's first (blue).
  const KeyRange range(clrTransparent, clrTolerance);
  const LONG w = pBlock->biWidth;
  for (LONG y = 0; y < pBlock->biHeight; ++y) {
    const BYTE* row = RowFromTop(pBlock, y);
    LONG x = 0;
    while (x < w) {
      while (x < w && range.Contains(row[4 * x], row[4 * x + 1], row[4 * x + 2])) ++x;
      if (x >= w) break;
      // In a row of seven pixels with the key at 0, 1 and 5, the runs are 2 to 5 and 6 to 7, right
      // edges excluded.
      const LONG start = x;
      while (x < w && !range.Contains(row[4 * x], row[4 * x + 1], row[4 * x + 2])) ++x;
      RECT rc;
      rc.left = start;
      rc.top = y;
      rc.right = x;
      rc.bottom = y + 1;
      onRun(rc);
    }
  }
  return true;
}
