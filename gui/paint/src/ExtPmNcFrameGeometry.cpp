/*
 * Computes where the parts of a themed window frame lie and which cell of a glyph strip to draw,
 * without painting or calling into a window. HitRect maps a hit-test code to a rectangle in the
 * coordinates of rcWindow. LayoutCaption starts from its caption rectangle and cuts buttons, icon
 * and text out of it. GlyphCell turns a button state into a cell index, which GlyphCellRect can
 * turn into a source rectangle.
 */
#include "ExtPmNcFrameGeometry.h"

namespace ExtPmNcFrame {

namespace {

using namespace ExtNcFrame;

// Needs all of dwBits to be set, unlike HasCaption, which accepts either bit of kWsCaption.
bool Has(DWORD dwStyle, DWORD dwBits) { return (dwStyle & dwBits) == dwBits; }
// A caption window while the themed frame draws it has lost WS_BORDER, the
// other half of WS_CAPTION: either half means a caption.
bool HasCaption(DWORD dwStyle) { return (dwStyle & kWsCaption) != 0; }

}  // namespace

CRect HitRect(UINT nHitTest, const WindowFacts& wnd, const Metrics& m, bool bResizeH, bool bResizeV,
              int nIconWidth) {
  const CRect& w = wnd.rcWindow;
  const RECT& b = m.borders;
  // A direction that can't be resized contributes no border, so the caption and the remaining
  // edges extend over that strip.
  const int t = bResizeV ? b.top : 0, bt = bResizeV ? b.bottom : 0;
  const int l = bResizeH ? b.left : 0, r = bResizeH ? b.right : 0;
  const int nTop = m.TopWithCaption();
  const bool bEdges = !wnd.bZoomed;
  switch (nHitTest) {
    case kHtCaption:
      if (!HasCaption(wnd.dwStyle)) break;
      if (wnd.bZoomed) return CRect(w.left, w.top, w.right, w.top + nTop);
      // TopWithCaption is measured from the window's top edge and so is not added to t.
      return CRect(w.left + l, w.top + t, w.right - r, w.top + nTop);
    case kHtSysMenu:
      if (!Has(wnd.dwStyle, kWsSysMenu)) break;
      // A negative nIconWidth gives a rectangle of zero width, while 16 gives one 18 wide.
      return CRect(w.left + l, w.top + t, w.left + l + (nIconWidth >= 0 ? nIconWidth + 2 : 0), w.top + nTop);
    case kHtLeft:
      // The side strip starts below t and ends above bt, leaving the corners to the diagonal
      // codes. Without vertical resizing both are 0 and the strip runs the full height.
      if (bEdges && bResizeH) return CRect(w.left, w.top + t, w.left + b.left, w.bottom - bt);
      break;
    case kHtRight:
      if (bEdges && bResizeH) return CRect(w.right - b.right, w.top + t, w.right, w.bottom - bt);
      break;
    case kHtTop:
      if (bEdges && bResizeV) return CRect(w.left + l, w.top, w.right - r, w.top + b.top);
      break;
    case kHtBottom:
      if (bEdges && bResizeV) return CRect(w.left + l, w.bottom - b.bottom, w.right - r, w.bottom);
      break;
    case kHtTopLeft:
      if (bEdges && bResizeH && bResizeV) return CRect(w.left, w.top, w.left + b.left, w.top + b.top);
      break;
    case kHtTopRight:
      if (bEdges && bResizeH && bResizeV) return CRect(w.right - b.right, w.top, w.right, w.top + b.top);
      break;
    case kHtBottomLeft:
      if (bEdges && bResizeH && bResizeV) return CRect(w.left, w.bottom - b.bottom, w.left + b.left, w.bottom);
      break;
    case kHtBottomRight:
      if (bEdges && bResizeH && bResizeV) return CRect(w.right - b.right, w.bottom - b.bottom, w.right, w.bottom);
      break;
    default:
      break;
  }
  return CRect(0, 0, 0, 0);
}

CaptionLayout LayoutCaption(const WindowFacts& wnd, const Metrics& m, const SIZE* pIconSize) {
  CaptionLayout out;
  if (!HasCaption(wnd.dwStyle)) return out;
  const CRect c = HitRect(kHtCaption, wnd, m, true, true, -1);
  out.text = c;
  // A zoomed caption starts at the window's outer edge, so the left border has to be added here;
  // otherwise HitRect has already taken it off.
  const int nZoomLeft = wnd.bZoomed ? m.borders.left : 0;
  if (!Has(wnd.dwStyle, kWsSysMenu)) {
    out.text.left += 4 + nZoomLeft;
    out.text.right -= 4;
    return out;
  }
  // Buttons from the right: close, then maximize/restore, then minimize.
  const int h = m.nCaptionHeight;
  int nRight = c.right - (wnd.bZoomed ? m.borders.right : 1);
  auto place = [&](CRect& rc) {
    // Each call moves nRight to the left edge of the button just placed, so the call order is the
    // order on screen. With c.right = 200, h = 20 and no zoom, close spans 181 to 199, maximize
    // 163 to 181, and the text then ends at 159 if minimize follows.
    rc.SetRect(nRight - (h - 2), c.top, nRight, c.top + h - 3);
    nRight = rc.left;
    out.text.right = rc.left - 4;
  };
  place(out.close);
  if (Has(wnd.dwStyle, kWsMaximizeBox)) place(out.maximizeRestore);
  if (Has(wnd.dwStyle, kWsMinimizeBox)) place(out.minimize);
  if (pIconSize == nullptr) {
    out.text.left += 4 + nZoomLeft;
  } else if (pIconSize->cx > 0 && pIconSize->cy > 0) {
    const int nLeft = c.left + nZoomLeft;
    // Centres the icon vertically: a 16-pixel icon in a 22-pixel caption starts 3 pixels down.
    const int nTop = c.top + (c.Height() - pIconSize->cy) / 2;
    out.icon.SetRect(nLeft, nTop, nLeft + pIconSize->cx, nTop + pIconSize->cy);
    out.text.left = out.icon.right + 4;
  } else {
    out.text.left += 4;
  }
  return out;
}

// Only the normal state depends on bActive, and state values not listed here are treated as normal
// too.
int GlyphCell(int nState, bool bActive, const GlyphIndexes& indexes) {
  switch (nState) {
    case 0: return indexes.nDisabled;
    case 2: return indexes.nHover;
    case 3: return indexes.nPressed;
    default: return bActive ? indexes.nNormalActive : indexes.nNormalInactive;
  }
}

bool GlyphCellRect(int nCell, SIZE sizeCell, int nStripHeight, RECT& rcCell) {
  rcCell = RECT{0, 0, 0, 0};
  if (sizeCell.cx <= 0 || sizeCell.cy <= 0) return false;
  const int nCells = nStripHeight / sizeCell.cy;
  if (nCells <= 0) return false;
  // An index outside the strip is clamped instead of refused: a strip 60 high with cells 15 high
  // has 4 cells, so index 7 gives cell 3, rows 45 to 60. The call fails, with rcCell empty, only
  // when not even one cell fits.
  const int n = nCell < 0 ? 0 : (nCell >= nCells ? nCells - 1 : nCell);
  rcCell = RECT{0, n * sizeCell.cy, sizeCell.cx, (n + 1) * sizeCell.cy};
  return true;
}

}  // namespace ExtPmNcFrame
