/*
 * Paints dock markers in two styles beside drop highlights blended over stripes.
 * PaintMarkersGallery switches the marker style on the shared paint manager before each group and
 * puts the old one back at the end. Marker sets are created as windows and painted into the page
 * through a moved viewport origin. Highlights work on pixels copied from the page, so the stripes
 * must be there before PaintHighlight runs.
 */
#include "pm_gallery_markers.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "ExtDynDockMarkerWnd.h"
#include "ExtPmDockMarker.h"
#include "dib_canvas.h"
#include "pm_gallery.h"

namespace pmtest {

namespace {

using MarkerWindows = CExtDynDockMarkerWndArray;

// Hidden marker windows laid out in page coordinates, each painted at its
// place; the arrow of type nHotType is hot, and so is its arm of the centre.
bool PaintMarkerSet(CExtPaintManager& pm, CDC& dc, int nType, const RECT& rc, int nHotType) {
  // The array owns the marker windows, so they are gone when this function returns.
  MarkerWindows windows;
  if (!pm.DockMarker_Create(nullptr, nType, rc, windows)) return false;
  HWND hHot = NULL;
  // The hot window is looked up in a pass of its own, because the centre needs its handle and may
  // come before the arrow in the array. hHot stays NULL if the set has no marker of that type.
  for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : windows)
    if (p->GetMarkerType() == nHotType) {
      p->SetHoverState(CExtDynDockMarkerWnd::kHovered);
      hHot = p->GetSafeHwnd();
    }
  for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : windows) {
    if (p->GetMarkerType() == ExtPmDockMarker::kCentre) p->SetHotArrowWnd(hHot);
    RECT rcWnd;
    ::GetWindowRect(p->GetSafeHwnd(), &rcWnd);
    // The window's screen position doubles as its page position: a marker at (300, 100) paints its
    // own (0, 0) there. The old origin is put back each time, so offsets don't add up.
    POINT ptOld;
    ::SetViewportOrgEx(dc.GetSafeHdc(), rcWnd.left, rcWnd.top, &ptOld);
    p->PaintMarker(dc);
    ::SetViewportOrgEx(dc.GetSafeHdc(), ptOld.x, ptOld.y, nullptr);
  }
  return true;
}

// A picture of stripes to blend the highlights over.
void PaintStripes(CDC& dc, const RECT& rc) {
  // Four pixels are painted and four left as they were; a width of 120 gives 15 stripes. A last
  // stripe that would pass rc.right is cut there.
  for (int x = rc.left; x < rc.right; x += 8) {
    const RECT rcStripe{x, rc.top, x + 4 < rc.right ? x + 4 : rc.right, rc.bottom};
    ::SetBkColor(dc.GetSafeHdc(), RGB(120, 160, 120));
    ::ExtTextOutA(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &rcStripe, nullptr, 0, nullptr);
  }
}

// The highlight blended over what the page shows in rc, the way the
// highlight window does it over the screen.
void PaintHighlight(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bTab, COLORREF clrFill) {
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  orvo::test::DibCanvas buffer(w, h);
  if (!buffer.ok()) return;
  ::BitBlt(buffer.dc(), 0, 0, w, h, dc.GetSafeHdc(), rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  // The canvas is top-down; the highlight's buffer is bottom row first.
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  // GDI may batch its calls, so the flush above must come before these direct reads. Rows are
  // flipped: with h = 100, page row 0 goes to buffer row 99. The bytes lie blue, green, red and
  // are packed with red highest and the top byte zero.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const BYTE* p = buffer.At(x, y);
      px[static_cast<size_t>(h - 1 - y) * w + x] = (p[2] << 16) | (p[1] << 8) | p[0];
    }
  // The lowest 24 rows are set aside for the tab, so h must be greater than 24. A picture of 120 x
  // 100 gives a body of 120 x 76 and a tab 60 wide and 24 high.
  pm.PaintDragHighlight(reinterpret_cast<DWORD*>(px.data()), w, h, bTab, false, RECT{0, 0, w, h - 24},
                        RECT{12, h - 24, 72, h}, clrFill, COLORREF(-1), 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = px[static_cast<size_t>(h - 1 - y) * w + x];
      ::SetPixelV(dc.GetSafeHdc(), rc.left + x, rc.top + y, RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
}

}  // namespace

bool PaintMarkersGallery(CExtPaintManager& pm, HDC hDC) {
  CDC dc;
  dc.Attach(hDC);
  // The style is a setting of pm that outlasts this page, so it is saved here for the restore at
  // the end.
  const int nStyleBefore = pm.GetDockMarkerStyle();
  bool bOk = true;
  const struct {
    int nStyle;
    const char* label;
    int y;
  } rows[] = {{3, "framed markers (style 3): outer set, cross; the right arrow is hot", 4},
              {1, "plain markers (style 1): outer set, cross; the right arrow is hot", 264}};
  for (const auto& r : rows) {
    pm.SetDockMarkerStyle(r.nStyle);
    GalleryLabel(pm, dc, 8, r.y, r.label);
    const RECT rcOuter{10, r.y + 20, 370, r.y + 250};
    ::FrameRect(hDC, &rcOuter, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    // The call stands before && so that it runs even when bOk is already false; one failed set
    // doesn't stop the others from being painted.
    bOk = PaintMarkerSet(pm, dc, ExtPmDockMarker::kOuterSet, rcOuter, ExtPmDockMarker::kRight) && bOk;
    bOk =
        PaintMarkerSet(pm, dc, ExtPmDockMarker::kCross, RECT{390, r.y + 20, 620, r.y + 250}, ExtPmDockMarker::kRight) &&
        bOk;
  }
  pm.SetDockMarkerStyle(1);
  const struct {
    const char* label;
    int x;
    bool bTab;
    COLORREF clrFill;
    int nStyle;
  } lights[] = {{"look's fill", 630, false, COLORREF(-1), 1}, {"tab shape", 630, true, COLORREF(-1), 1}};
  int y = 24;
  for (const auto& l : lights) {
    pm.SetDockMarkerStyle(l.nStyle);
    GalleryLabel(pm, dc, l.x, y, l.label);
    const RECT rc{l.x, y + 18, l.x + 120, y + 118};
    PaintStripes(dc, rc);
    PaintHighlight(pm, dc, rc, l.bTab, l.clrFill);
    // Each step holds an 18-pixel label line, a picture of 100 and a gap of 12, so the framed
    // sample after the loop starts at 24 + 2 * 130 = 284.
    y += 130;
  }
  pm.SetDockMarkerStyle(3);
  GalleryLabel(pm, dc, 630, y, "framed style");
  const RECT rcFramed{630, y + 18, 750, y + 118};
  PaintStripes(dc, rcFramed);
  PaintHighlight(pm, dc, rcFramed, false, RGB(255, 0, 0));
  pm.SetDockMarkerStyle(nStyleBefore);
  dc.Detach();
  return bOk;
}

bool WriteMarkersGallery(CExtPaintManager& pm, const std::string& base) {
  orvo::test::DibCanvas canvas(kMarkersGalleryWidth, kMarkersGalleryHeight);
  if (!canvas.ok()) return false;
  canvas.Fill(RGB(255, 255, 255), 255);
  const bool bPainted = PaintMarkersGallery(pm, canvas.dc());
  // The page is saved first, so a failed marker set still leaves a picture to look at while the
  // result is false.
  return canvas.SavePng(base + ".png") && bPainted;
}

}  // namespace pmtest
