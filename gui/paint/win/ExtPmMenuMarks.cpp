// The check mark and the radio dot of menu rows: small marks drawn at a
// point in one colour, with a light edge in the inverted colour.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"

namespace {

COLORREF InvertedNearest(HDC hDC, COLORREF clr) {
  return ::GetNearestColor(hDC, RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr)));
}

// The check mark by columns: the first of two rows in the colour, then
// one row of the edge colour under them.
const int kCheckMarkTop[7] = {2, 3, 4, 3, 2, 1, 0};

}  // namespace

void PaintMenuCheckMark(HDC hDC, int x, int y, COLORREF clr) {
  if (hDC == NULL) return;
  const COLORREF clrEdge = InvertedNearest(hDC, clr);
  for (int i = 0; i < 7; ++i) {
    const int yTop = y + kCheckMarkTop[i];
    ::SetPixel(hDC, x + i, yTop, clr);
    ::SetPixel(hDC, x + i, yTop + 1, clr);
    ::SetPixel(hDC, x + i, yTop + 2, clrEdge);
  }
}

void PaintMenuRadioDot(HDC hDC, int x, int y, COLORREF clr) {
  if (hDC == NULL) return;
  const COLORREF clrEdge = InvertedNearest(hDC, clr);
  // Each pen and brush made once for this dot and deleted after the DC
  // has its own back.
  HPEN hEdgePen = ::CreatePen(PS_SOLID, 1, clrEdge);
  HBRUSH hEdgeBrush = ::CreateSolidBrush(clrEdge);
  HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
  HBRUSH hBrush = ::CreateSolidBrush(clr);
  if (hEdgePen != NULL && hEdgeBrush != NULL && hPen != NULL && hBrush != NULL) {
    ExtDcKeeper keep(hDC);
    ::SelectObject(hDC, hEdgePen);
    ::SelectObject(hDC, hEdgeBrush);
    ::Ellipse(hDC, x + 1, y + 1, x + 7, y + 7);
    ::SelectObject(hDC, hPen);
    ::SelectObject(hDC, hBrush);
    ::Ellipse(hDC, x, y, x + 6, y + 6);
  }
  if (hEdgePen != NULL) ::DeleteObject(hEdgePen);
  if (hEdgeBrush != NULL) ::DeleteObject(hEdgeBrush);
  if (hPen != NULL) ::DeleteObject(hPen);
  if (hBrush != NULL) ::DeleteObject(hBrush);
}
