// Drawing CExtBitmap into a DC: stretched, nine-part skins (stretched or
// tiled), alpha-blended with msimg32's AlphaBlend or by hand.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "ExtBitmap.h"
#include "ExtGdiPlatform.h"
#include "ExtNineGrid.h"
#include "ExtSelectedBitmapDC.h"

using namespace ExtImageBlock;

namespace {

// Saves the DC's stretch mode, sets the one skins are drawn with, and puts
// the old one back.
class StretchModeScope {
 public:
  // HALFTONE averages the source pixels and is chosen only on the NT family; COLORONCOLOR simply
  // drops the surplus rows and columns.
  StretchModeScope(HDC hDC, bool bSmootherAsPossible) : m_hDC(hDC) {
    const int mode = (bSmootherAsPossible && ExtGdiPlatform::IsNtFamily()) ? HALFTONE : COLORONCOLOR;
    m_nOld = ::SetStretchBltMode(hDC, mode);
    // HALFTONE stretching reads the brush origin, which must be reset after
    // the mode is set; the caller's origin is put back afterwards.
    if (mode == HALFTONE) m_bBrushOrgSet = ::SetBrushOrgEx(hDC, 0, 0, &m_ptOldBrushOrg) != FALSE;
  }
  ~StretchModeScope() {
    if (m_bBrushOrgSet) ::SetBrushOrgEx(m_hDC, m_ptOldBrushOrg.x, m_ptOldBrushOrg.y, NULL);
    // SetStretchBltMode returns 0 on failure, in which case there is no old mode to restore.
    if (m_nOld != 0) ::SetStretchBltMode(m_hDC, m_nOld);
  }
  // A copy would restore the DC's state a second time, so copying is ruled out.
  StretchModeScope(const StretchModeScope&) = delete;
  StretchModeScope& operator=(const StretchModeScope&) = delete;

 private:
  HDC m_hDC;
  int m_nOld;
  POINT m_ptOldBrushOrg = {0, 0};
  bool m_bBrushOrgSet = false;
};

// The parts of a nine-part drawing by method, each drawn by drawPart where
// the DC shows it; the centred method copies its parts unstretched.
template <class DrawPart>
bool DrawNineGridParts(const CExtBitmap& bmp, HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                       int nMethod, bool bDrawMiddlePart, bool bSmootherAsPossible, DrawPart drawPart) {
  // Tested first, so drawing by no method succeeds even with an empty bitmap or a null DC.
  if (nMethod == ExtNineGrid::kMethodNone) return true;
  if (bmp.IsEmpty() || hDC == NULL) return false;
  std::vector<ExtDrawPart> parts;
  ExtNineGrid::MethodParts(rcDst, rcSrc, rcPadding, nMethod, bDrawMiddlePart, parts);
  // The scope is created only for methods that stretch; once created it lasts until the function
  // returns, so all parts are drawn in the same mode.
  std::optional<StretchModeScope> mode;
  if (nMethod != ExtNineGrid::kMethodCenter) mode.emplace(hDC, bSmootherAsPossible);
  for (const ExtDrawPart& part : parts)
    if (::RectVisible(hDC, &part.dst)) drawPart(part);
  return true;
}

}  // namespace

// Takes the source rectangle as StretchDIBits does, measured from the picture's bottom; callers
// that count from the top use DrawTopDown. The result is the number of scan lines copied, or -1
// for an empty bitmap or a null DC.
int CExtBitmap::Draw(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) const {
  if (IsEmpty() || hDC == NULL) return -1;
  const BITMAPINFO* pInfo = reinterpret_cast<const BITMAPINFO*>(m_pImageBuffer);
  // GDI reads BI_RGB 16-bit pixels as 5-5-5 and 32-bit ones as 8-8-8; other
  // layouts (5-6-5 above all) need BI_BITFIELDS with the masks right behind
  // the header, where the block keeps its padding: describe them on the
  // side.
  struct {
    // The masks must follow the header without a gap, because GDI looks for them directly behind
    // its 40 bytes.
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } fields;
  const ExtImageMasks m = GetMasks(m_pImageBuffer);
  const WORD depth = m_pImageBuffer->biBitCount;
  const ExtImageMasks& plain = depth == 16 ? kMasks555 : kMasksRgb;
  // A 5-6-5 picture has a green mask of 0x07E0 where 5-5-5 has 0x03E0, so it takes this branch.
  // Depths other than 16 and 32 pass the block's own header unchanged.
  if ((depth == 16 || depth == 32) && (m.red != plain.red || m.green != plain.green || m.blue != plain.blue)) {
    fields.header = *m_pImageBuffer;
    fields.header.biCompression = BI_BITFIELDS;
    fields.masks[0] = m.red;
    fields.masks[1] = m.green;
    fields.masks[2] = m.blue;
    // The local structure is declared outside this branch so that it is still alive when
    // StretchDIBits reads it.
    pInfo = reinterpret_cast<const BITMAPINFO*>(&fields);
  }
  return ::StretchDIBits(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                         Bits(m_pImageBuffer), pInfo, DIB_RGB_COLORS, dwRop);
}

int CExtBitmap::DrawTopDown(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                            int nSrcWidth, int nSrcHeight, DWORD dwRop) const {
  if (IsEmpty() || hDC == NULL) return -1;
  // Rows are held bottom-up, where StretchDIBits measures the source from
  // the picture's bottom: a rectangle measured from the top starts at
  // height - top - rectangle height.
  const int nBottomY = m_pImageBuffer->biHeight - nSrcY - nSrcHeight;
  // In a picture 100 rows high, 20 rows from top 10 give nBottomY = 100 - 10 - 20 = 70, that is
  // rows 70 to 89 counted from the bottom.
  return Draw(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nBottomY, nSrcWidth, nSrcHeight, dwRop);
}

int CExtBitmap::DrawWhole(HDC hDC, int x, int y, int cx, int cy, DWORD dwRop) const {
  const CSize size = GetSize();
  return DrawTopDown(hDC, x, y, cx, cy, 0, 0, size.cx, size.cy, dwRop);
}

// Right and bottom edges are exclusive: a source of left 10 and right 30 is 20 pixels wide.
int CExtBitmap::DrawRects(HDC hDC, const RECT& rcDst, const RECT& rcSrc, DWORD dwRop) const {
  return DrawTopDown(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top, rcSrc.left,
                     rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, dwRop);
}

int CExtBitmap::AlphaBlendRects(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nSCA) const {
  return AlphaBlend(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top, rcSrc.left,
                    rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, nSCA);
}

int CExtBitmap::AlphaBlendToRect(HDC hDC, const RECT& rcDst, BYTE nSCA) const {
  const CSize size = GetSize();
  return AlphaBlend(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top, 0, 0, size.cx,
                    size.cy, nSCA);
}

int CExtBitmap::AlphaBlendWhole(HDC hDC, int x, int y, int cx, int cy, BYTE nSCA) const {
  const CSize size = GetSize();
  return AlphaBlend(hDC, x, y, cx, cy, 0, 0, size.cx, size.cy, nSCA);
}

// Differs from the by-method version in taking extra top heights for destination and source, and
// in drawing its parts without asking whether the DC shows them. The results of the single parts
// are dropped, so true means only that there was a bitmap and a DC to draw with.
bool CExtBitmap::DrawNineGrid(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nDstExtraTop,
                              int nSrcExtraTop, bool bDrawMiddlePart, bool bSmootherAsPossible, DWORD dwRop) const {
  if (IsEmpty() || hDC == NULL) return false;
  StretchModeScope mode(hDC, bSmootherAsPossible);
  std::vector<ExtDrawPart> parts;
  ExtNineGrid::StretchParts(rcDst, rcSrc, rcPadding, nDstExtraTop, nSrcExtraTop, bDrawMiddlePart, parts);
  for (const ExtDrawPart& part : parts) DrawRects(hDC, part.dst, part.src, dwRop);
  return true;
}

bool CExtBitmap::DrawNineGridByMethod(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                                      int nMethod, bool bDrawMiddlePart, bool bSmootherAsPossible,
                                      DWORD dwRop) const {
  // The template picks the parts and the stretch mode, while the lambda supplies the raster
  // operation; what DrawRects returns for a part does not reach the caller.
  return DrawNineGridParts(*this, hDC, rcDst, rcSrc, rcPadding, nMethod, bDrawMiddlePart, bSmootherAsPossible,
                           [&](const ExtDrawPart& part) { DrawRects(hDC, part.dst, part.src, dwRop); });
}

bool CExtBitmap::AlphaBlendNineGrid(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                                    int nMethod, bool bDrawMiddlePart, bool bSmootherAsPossible, BYTE nSCA) const {
  // Each visible part is a separate AlphaBlend call, so a picture without alpha is copied part by
  // part instead of blended.
  return DrawNineGridParts(*this, hDC, rcDst, rcSrc, rcPadding, nMethod, bDrawMiddlePart, bSmootherAsPossible,
                           [&](const ExtDrawPart& part) { AlphaBlendRects(hDC, part.dst, part.src, nSCA); });
}

bool CExtBitmap::DrawNineGridWhole(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nDstExtraTop,
                                   int nSrcExtraTop, bool bDrawMiddlePart, bool bSmootherAsPossible,
                                   DWORD dwRop) const {
  const CSize size = GetSize();
  const RECT rcSrc = {0, 0, size.cx, size.cy};
  return DrawNineGrid(hDC, rcDst, rcSrc, rcPadding, nDstExtraTop, nSrcExtraTop, bDrawMiddlePart, bSmootherAsPossible,
                      dwRop);
}

bool CExtBitmap::DrawNineGridByMethodWhole(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMethod,
                                           bool bDrawMiddlePart, bool bSmootherAsPossible, DWORD dwRop) const {
  const CSize size = GetSize();
  const RECT rcSrc = {0, 0, size.cx, size.cy};
  return DrawNineGridByMethod(hDC, rcDst, rcSrc, rcPadding, nMethod, bDrawMiddlePart, bSmootherAsPossible, dwRop);
}

bool CExtBitmap::AlphaBlendNineGridWhole(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMethod,
                                         bool bDrawMiddlePart, bool bSmootherAsPossible, BYTE nSCA) const {
  const CSize size = GetSize();
  const RECT rcSrc = {0, 0, size.cx, size.cy};
  return AlphaBlendNineGrid(hDC, rcDst, rcSrc, rcPadding, nMethod, bDrawMiddlePart, bSmootherAsPossible, nSCA);
}

// Makes a top-down 32-bit section with the colours multiplied by alpha, the form msimg32's
// AlphaBlend needs. The work is done on a copy, so this picture keeps its plain colours. The
// caller owns the bitmap; null means that the copy, the conversion or the section failed.
HBITMAP CExtBitmap::_CreatePremultipliedSection(HDC hDC) const {
  CExtBitmap copy;
  if (!copy.AssignFromOther(*this, false) || !copy.ConvertTo32Bit(false)) return NULL;
  copy.PremultiplyAlpha(true);
  // At 32 bits a row takes exactly width x 4 bytes with no padding, so rows can be copied whole:
  // with a width of 5, row 2 starts at byte 2 x 5 x 4 = 40.
  const CSize size = copy.GetSize();
  void* pBits = NULL;
  HBITMAP hBitmap = ExtGdiPlatform::CreateSection32(hDC, size.cx, size.cy, &pBits);
  if (hBitmap == NULL || pBits == NULL) {
    if (hBitmap != NULL) ::DeleteObject(hBitmap);
    return NULL;
  }
  // The section is top-down, the block bottom-up.
  for (int y = 0; y < size.cy; ++y)
    std::memcpy(static_cast<BYTE*>(pBits) + static_cast<std::size_t>(y) * size.cx * 4,
                RowFromTop(copy.m_pImageBuffer, y), static_cast<std::size_t>(size.cx) * 4);
  ::GdiFlush();
  return hBitmap;
}

// Chooses among three ways: a plain copy when there is no alpha, blending by hand when the system
// function is missing, and otherwise the system function with a premultiplied section made for
// this one call. Failure of a blend is -1 and success 0, but the plain copy returns a count of
// scan lines, so callers should test for a negative result and not for zero.
int CExtBitmap::AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                           int nSrcWidth, int nSrcHeight, BYTE nSCA) const {
  if (IsEmpty() || hDC == NULL) return -1;
  // Without an alpha channel the picture is drawn opaque, whatever nSCA is.
  if (GetBitsPerPixel() != 32 || GetAlphaMask() == 0)
    return DrawTopDown(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, SRCCOPY);
  ExtGdiPlatform::AlphaBlendProc pAlphaBlend = ExtGdiPlatform::GetAlphaBlend();
  if (pAlphaBlend == NULL)
    return AlphaBlendByHand(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, nSCA);
  HBITMAP hSection = _CreatePremultipliedSection(hDC);
  if (hSection == NULL) return -1;
  int nResult = -1;
  {
    // The inner block ends the memory DC's life before DeleteObject, as GDI does not delete a
    // bitmap that is still selected into a DC.
    CExtSelectedBitmapDC memDC(hDC, hSection);
    if (memDC.Get() != NULL) {
      // nSCA scales the whole picture on top of each pixel's own alpha; 255 leaves the pixel alpha
      // alone.
      BLENDFUNCTION bf = {AC_SRC_OVER, 0, nSCA, AC_SRC_ALPHA};
      if (pAlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, memDC.Get(), nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                      bf))
        nResult = 0;
    }
  }
  ::DeleteObject(hSection);
  return nResult;
}

// Blends without msimg32: the destination is copied into one section, the source is stretched into
// another, the two are mixed pixel by pixel, and the mixture is copied back. Returns 0 when it got
// that far and -1 when a section or DC could not be made.
int CExtBitmap::AlphaBlendByHand(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                                 int nSrcWidth, int nSrcHeight, BYTE nSCA) const {
  if (IsEmpty() || hDC == NULL) return -1;
  // An empty destination counts as drawn; no sections are created for it.
  if (nDstWidth <= 0 || nDstHeight <= 0) return 0;
  void* pDstBits = NULL;
  void* pSrcBits = NULL;
  HBITMAP hDst = ExtGdiPlatform::CreateSection32(hDC, nDstWidth, nDstHeight, &pDstBits);
  // The source section has the destination's size, so after stretching, pixel i of one section
  // belongs to pixel i of the other.
  HBITMAP hSrc = ExtGdiPlatform::CreateSection32(hDC, nDstWidth, nDstHeight, &pSrcBits);
  int nResult = -1;
  if (hDst != NULL && hSrc != NULL && pDstBits != NULL && pSrcBits != NULL) {
    CExtSelectedBitmapDC dstDC(hDC, hDst);
    CExtSelectedBitmapDC srcDC(hDC, hSrc);
    if (dstDC.Get() != NULL && srcDC.Get() != NULL) {
      ::BitBlt(dstDC.Get(), 0, 0, nDstWidth, nDstHeight, hDC, nDstX, nDstY, SRCCOPY);
      ::SetStretchBltMode(srcDC.Get(), COLORONCOLOR);
      // COLORONCOLOR, set just above, repeats or drops whole pixels and does not average
      // neighbours, so a colour is not mixed with one of a different alpha.
      DrawTopDown(srcDC.Get(), 0, 0, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, SRCCOPY);
      ::GdiFlush();
      // GDI may hold drawing calls back in a batch; the flush above completes them before the bits
      // are read directly.
      BYTE* d = static_cast<BYTE*>(pDstBits);
      const BYTE* s = static_cast<const BYTE*>(pSrcBits);
      const std::size_t n = static_cast<std::size_t>(nDstWidth) * nDstHeight;
      for (std::size_t i = 0; i < n; ++i, d += 4, s += 4) {
        const int a = s[3];
        // The constant alpha scales the source alpha too, so the destination
        // keeps 255 - a x k / 255 of itself (as AlphaBlend computes it): a
        // half-transparent blend of an opaque pixel must not lose the
        // destination.
        const int aEff = (nSCA == 255) ? a : ::MulDiv(nSCA, a, 255);
        // Take a = 128, nSCA = 128, source 200 and destination 100. aEff is 64; the source part is
        // 128 x 200 / 255 = 100, then 128 x 100 / 255 = 50; the destination keeps 191 x 100 / 255
        // = 75, and the result is 125.
        for (int c = 0; c < 3; ++c) {
          int sc = ::MulDiv(a, s[c], 255);
          if (nSCA != 255) sc = ::MulDiv(nSCA, sc, 255);
          const int v = ::MulDiv(255 - aEff, d[c], 255) + sc;
          d[c] = static_cast<BYTE>(std::min(v, 255));
        }
        // Alpha builds up by the same rule: an aEff of 64 over 0 gives 64, and over 255 gives 64 +
        // 191 = 255.
        d[3] = static_cast<BYTE>(std::min(aEff + ::MulDiv(255 - aEff, d[3], 255), 255));
      }
      ::BitBlt(hDC, nDstX, nDstY, nDstWidth, nDstHeight, dstDC.Get(), 0, 0, SRCCOPY);
      nResult = 0;
    }
  }
  // Either section may have been created without the other, so each is tested on its own. Both DC
  // objects are out of scope by now.
  if (hDst != NULL) ::DeleteObject(hDst);
  if (hSrc != NULL) ::DeleteObject(hSrc);
  return nResult;
}
