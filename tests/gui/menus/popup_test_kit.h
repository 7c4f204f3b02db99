// What the pop-up tests under Wine share: a solid backdrop window on the
// screen for a pop-up to appear over (so that the screen beneath it is a
// known colour), and a solid pop-up whose look is one colour.
#pragma once

#include <windows.h>

#include <string>

#include "ExtPopupBaseWnd.h"
#include "png_file.h"

namespace popuptest {

// A visible, inactive top-level window filled with one colour.
class Backdrop {
 public:
  Backdrop() = default;
  ~Backdrop() { Destroy(); }
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  // Shows it at rcScreen and waits (bounded) until the screen shows its
  // colour there.
  bool Create(const RECT& rcScreen, COLORREF clr);
  void Destroy();
  HWND Get() const { return m_hWnd; }

 private:
  HWND m_hWnd = NULL;
  HBRUSH m_hBrush = NULL;
};

// A pop-up painting its whole client area in one colour.
class SolidPopup : public CExtPopupBaseWnd {
 public:
  explicit SolidPopup(COLORREF clr) : m_clr(clr) {}
  void PaintContent(CDC& dc, bool bOffScreen) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Test access to the protected steps.
  void Tick() { OnAnimationTick(); }
  bool PaintFrame(CDC& dc, int nSide) { return PaintAnimationFrame(dc, nSide); }
  bool PaintShadowOf(CDC& dc, const RECT& rcWnd, int nSize) {
    const RECT rcNone{0, 0, 0, 0};
    return PaintShadow(m_shadowMain, dc, rcWnd, rcNone, rcNone, nSize, 75, 100);
  }
  // Joins the pop-up's edge to an exclude rectangle (screen coordinates).
  void Join(const RECT& rcExcludeScreen) {
    m_rcExcludeArea = rcExcludeScreen;
    m_nPlacementFlags |= kPlacementJoined;
  }

  std::string m_steps;  // the step after each animation tick of the timer, space separated
  int m_nTicks = 0;
  int m_nContentPaints = 0;

 private:
  COLORREF m_clr;
};

// The colour at (x, y) of a picture.
COLORREF PixelOf(const orvo::test::Image& image, int x, int y);
// Polls the screen until the pixel at pt has clr (bounded); true when it has.
bool WaitForScreenColor(POINT pt, COLORREF clr, unsigned long timeoutMs = 10000);
// The screen in rc once two captures in a row are alike (bounded: the
// last capture after 10 s).
orvo::test::Image SteadyShot(const RECT& rc);

}  // namespace popuptest
