// Small filled arrows drawn as characters of the "Marlett" symbol font,
// sized to the rectangle they are centred in; one body for every look.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmFrameLogic.h"

namespace {

// A "Marlett" font of a size in tenths of a point, for the screen.
HFONT CreateMarlett(int nTenths) {
  // The screen DC serves just to read the vertical resolution and is released at once; without
  // one, 96 dpi is assumed.
  HDC hScreen = ::GetDC(NULL);
  const int nDpiY = hScreen != NULL ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
  if (hScreen != NULL) ::ReleaseDC(NULL, hScreen);
  LOGFONTA lf;
  ZeroMemory(&lf, sizeof(lf));
  // A point is 1/72 inch, so tenths of a point divide by 720: 90 tenths at 96 dpi give 90 * 96 /
  // 720 = 12. The minus sign asks GDI for a character height instead of a cell height.
  lf.lfHeight = -::MulDiv(nTenths, nDpiY, 720);
  lf.lfCharSet = SYMBOL_CHARSET;
  lf.lfWeight = FW_NORMAL;
  ::lstrcpynA(lf.lfFaceName, "Marlett", LF_FACESIZE);
  return ::CreateFontIndirectA(&lf);
}

}  // namespace

// Measures the arrow character first, lets Place position its box in rc, then draws it there.
// Returns without drawing when there is no DC or no font.
void CExtPaintManager::PaintArrowGlyph(CDC& dc, const RECT& rc, bool bReverse, bool bHorizontal, bool bEnabled,
                                       bool bPushed, bool bAccent1, bool bAccent2, CObject* pHelperSrc,
                                       LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  const int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSX);
  const int nTenths = ExtPmArrowGlyphLogic::PointSizeTenths(ExtPmArrowGlyphLogic::GlyphSize(rc), nDpi);
  HFONT hFont = CreateMarlett(nTenths);
  if (hFont == NULL) return;
  {
    // The inner block ends the keeper's life before DeleteObject below, because a font must not be
    // deleted while it is selected into a DC.
    ExtDcKeeper keep(hDC);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SelectObject(hDC, hFont);
    const char text[2] = {ExtPmArrowGlyphLogic::Character(bReverse, bHorizontal), 0};
    // DT_CALCRECT draws nothing and overwrites the rectangle it gets, so a copy is measured and rc
    // stays whole for Place.
    RECT rcMeasure = rc;
    ::DrawTextA(hDC, text, 1, &rcMeasure, DT_SINGLELINE | DT_CALCRECT);
    RECT rcText =
        ExtPmArrowGlyphLogic::Place(rc, SIZE{rcMeasure.right - rcMeasure.left, rcMeasure.bottom - rcMeasure.top});
    if (bPushed) {
      const SIZE d = GetPushedOffset();
      ::OffsetRect(&rcText, d.cx, d.cy);
    }
    if (bEnabled) {
      ::SetTextColor(hDC, (bAccent1 && bAccent2) ? RGB(0, 0, 128) : GetColor(COLOR_BTNTEXT, pHelperSrc, lParam));
      ::DrawTextA(hDC, text, 1, &rcText, DT_SINGLELINE);
    } else {
      // A disabled arrow is drawn twice: first the light copy one pixel right and down, then the
      // shadow-coloured one over it. The other order would let the light copy cover the arrow.
      RECT rcLight = rcText;
      ::OffsetRect(&rcLight, 1, 1);
      ::SetTextColor(hDC, GetColor(COLOR_WINDOW, pHelperSrc, lParam));
      ::DrawTextA(hDC, text, 1, &rcLight, DT_SINGLELINE);
      ::SetTextColor(hDC, GetColor(COLOR_3DSHADOW, pHelperSrc, lParam));
      ::DrawTextA(hDC, text, 1, &rcText, DT_SINGLELINE);
    }
  }
  ::DeleteObject(hFont);
}
