// The frame round a control bar's client area in every look.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"

namespace {

// Paints the ring between a bar's outer and inner rectangles: a fill first, then a frame chosen by
// the floating and caption flags. Both drawing routines leave early for a missing DC, an empty
// outer rectangle or a docked toolbar that inherits its background. They cut the inner rectangle
// out of the clip before filling, so the client area keeps its pixels. The Office looks first
// decide by bar kind and colour depth whether a border is wanted, then fall through to the XP
// routine, which takes the frame colour as a parameter.
bool IsControlBar(const CObject* pSource) { return ExtPmIsKindOfNamed(pSource, "CExtControlBar"); }

bool IsMiniFrame(const CObject* pSource) { return ExtPmIsKindOfNamed(pSource, "CExtMiniDockFrameWnd"); }

// A dotted pen from a checked 8 x 8 pattern; the pen and the pattern are
// deleted with the object, the stock fallback is not.
class DottedPen {
 public:
  explicit DottedPen(COLORREF clrFallback) {
    // Rows of a monochrome bitmap are padded to 16 bits, so each 8-pixel row takes a WORD with its
    // pixels in the low byte: 0xAA is 10101010 and 0x55 is 01010101, which moves the dots by one
    // pixel from row to row.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    m_hPattern = ::CreateBitmap(8, 8, 1, 1, rows);
    if (m_hPattern != NULL) {
      LOGBRUSH lb{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(m_hPattern)};
      m_hPen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 1, &lb, 0, NULL);
    }
    // Only this solid pen uses clrFallback; the pattern pen gets its two colours from the DC's
    // text and background colours.
    if (m_hPen == NULL) m_hPen = ::CreatePen(PS_SOLID, 1, clrFallback);
  }
  ~DottedPen() {
    if (m_hPen != NULL) ::DeleteObject(m_hPen);
    if (m_hPattern != NULL) ::DeleteObject(m_hPattern);
  }
  // A copy would delete the same two handles a second time.
  DottedPen(const DottedPen&) = delete;
  DottedPen& operator=(const DottedPen&) = delete;
  HPEN Get() const { return m_hPen != NULL ? m_hPen : static_cast<HPEN>(::GetStockObject(BLACK_PEN)); }

 private:
  HBITMAP m_hPattern = NULL;
  HPEN m_hPen = NULL;
};

// The dotted outline round a docked bar: a rectangle, or an octagon with
// 2-pixel cut corners. The pen is made before the keeper that selects the
// DC's own pen back, so that it is no longer selected when it is deleted.
void DrawDottedOutline(HDC hDC, const RECT& rc, COLORREF clrFallback, bool bRectangle) {
  DottedPen pen(clrFallback);
  ExtDcKeeper keep(hDC);
  ::SelectObject(hDC, pen.Get());
  // Polyline runs through its points, while a RECT's right and bottom lie just outside it: for 0,
  // 0, 100, 20 the line reaches 99 and 19, and the octagon runs from 2, 0 to 97, 0 and on to 99,
  // 2. Polyline does not close a figure, so both arrays repeat their first point.
  const RECT rcLine{rc.left, rc.top, rc.right - 1, rc.bottom - 1};
  if (bRectangle) {
    const POINT box[] = {{rcLine.left, rcLine.top},
                         {rcLine.right, rcLine.top},
                         {rcLine.right, rcLine.bottom},
                         {rcLine.left, rcLine.bottom},
                         {rcLine.left, rcLine.top}};
    ::Polyline(hDC, box, 5);
  } else {
    const int c = 2;
    const POINT octagon[] = {
        {rcLine.left + c, rcLine.top},     {rcLine.right - c, rcLine.top},    {rcLine.right, rcLine.top + c},
        {rcLine.right, rcLine.bottom - c}, {rcLine.right - c, rcLine.bottom}, {rcLine.left + c, rcLine.bottom},
        {rcLine.left, rcLine.bottom - c},  {rcLine.left, rcLine.top + c},     {rcLine.left + c, rcLine.top}};
    ::Polyline(hDC, octagon, 9);
  }
}

// An empty inner rectangle excludes nothing, so the whole outer one gets painted.
void ExcludeInner(HDC hDC, const RECT& rcInner) {
  if (!::IsRectEmpty(&rcInner)) ::ExcludeClipRect(hDC, rcInner.left, rcInner.top, rcInner.right, rcInner.bottom);
}

}  // namespace

void CExtPaintManager::PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&d.Outer) || ExtPmIsInheritingDockedToolbar(d.Source)) return;
  ExtDcKeeper keep(hDC);
  ExcludeInner(hDC, d.Inner);
  ExtPmFillSolid(hDC, d.Outer, GetColor(kExtClr3dFaceOut, d.Source, d.LParam));
  const COLORREF clrLight = GetColor(kExtClr3dHilightOut, d.Source, d.LParam),
                 clrDark = GetColor(kExtClr3dShadowOut, d.Source, d.LParam);
  // A floating bar gets two nested frames, the second one pixel further in; a docked one gets a
  // single frame, or just the fill when CaptionA is set.
  if (d.Floating) {
    ExtPmDraw3dFrame(hDC, d.Outer, GetColor(kExtClr3dFaceOut, d.Source, d.LParam),
                     GetColor(kExtClr3dDkShadowOut, d.Source, d.LParam));
    ExtPmDraw3dFrame(hDC, ExtPmDeflated(d.Outer, 1), clrLight, clrDark);
  } else if (!d.CaptionA) {
    ExtPmDraw3dFrame(hDC, d.Outer, clrLight, clrDark);
  }
}

void CExtPaintManagerXP::PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& d) {
  PaintControlBarBordersXp(dc, d, GetColor(COLOR_3DSHADOW, d.Source, d.LParam));
}

void CExtPaintManagerXP::PaintControlBarBordersXp(CDC& dc, ControlBarBordersPaintData& d, COLORREF clrFrame) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&d.Outer) || ExtPmIsInheritingDockedToolbar(d.Source)) return;
  ExtDcKeeper keep(hDC);
  ExcludeInner(hDC, d.Inner);
  const RECT& rc = d.Outer;
  if (d.Floating) {
    ExtPmFillSolid(hDC, rc, GetColor(d.CaptionA ? kExtXpClrFloatBorderA : kExtXpClrFloatBorderB, d.Source, d.LParam));
    ExtPmDrawCornerlessFrame(hDC, rc, clrFrame, clrFrame);
    ExtPmDrawCornerlessFrame(hDC, ExtPmDeflated(rc, 1), clrFrame, clrFrame);
    // These are the corner pixels of the second frame: for an outer rectangle 0, 0, 100, 50 they
    // are 1, 1 and 98, 1 and 1, 48 and 98, 48.
    for (const POINT& pt : {POINT{rc.left + 1, rc.top + 1}, POINT{rc.right - 2, rc.top + 1},
                            POINT{rc.left + 1, rc.bottom - 2}, POINT{rc.right - 2, rc.bottom - 2}})
      ExtPmFillSolid(hDC, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, clrFrame);
    return;
  }
  // From here on the bar is docked and clrFrame plays no part.
  ExtPmFillSolid(hDC, rc, GetColor(kExtClr3dFaceOut, d.Source, d.LParam));
  if (!d.CaptionA) {
    const COLORREF clr = GetColor(COLOR_3DFACE, d.Source, d.LParam);
    ExtPmDraw3dFrame(hDC, rc, clr, clr);
  }
  // The dotted outline is kept for devices of at most 8 bits per pixel; with more, the fill and
  // the face-coloured frame are the whole border.
  if (d.CaptionB || ExtPmDeviceBits(hDC) > 8) return;
  DrawDottedOutline(hDC, rc, GetColor(COLOR_3DSHADOW, d.Source, d.LParam),
                    (m_dwOptions & kOptionInheritBackground) != 0);
}

void CExtPaintManagerOffice2003::PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& d) {
  // Not even the fill is drawn for such a docked bar, so whatever is already on the DC there stays
  // visible.
  if (IsControlBar(d.Source) && !d.Floating && ExtPmDeviceBits(dc.GetSafeHdc()) > 8) return;
  CExtPaintManagerXP::PaintControlBarBorders(dc, d);
}

void CExtPaintManagerOffice2007_Impl::PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& d) {
  const ExtPmControlBarFacts* pBar = dynamic_cast<const ExtPmControlBarFacts*>(d.Source);
  const bool bCaptionBar = IsControlBar(d.Source) && pBar != nullptr && !pBar->IsBarGripperLike();
  if ((bCaptionBar || IsMiniFrame(d.Source)) && ExtPmDeviceBits(dc.GetSafeHdc()) > 8 &&
      m_clrBarBorder != COLORREF(-1)) {
    // Calling the XP routine directly bypasses the 2003 rule that leaves docked control bars
    // unpainted. A docked caption bar therefore gets the face fill, while the border colour shows
    // only on floating ones.
    PaintControlBarBordersXp(dc, d, m_clrBarBorder);
    return;
  }
  CExtPaintManagerOffice2003::PaintControlBarBorders(dc, d);
}
