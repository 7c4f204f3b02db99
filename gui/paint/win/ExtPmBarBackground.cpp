// The Office looks' backgrounds of bars. Every window of a frame shows one
// docker fill laid over the whole frame, so that bars, dock bars and the
// windows on them join without seams; a docked toolbar is a rounded
// gradient across its thickness over that fill, with a shadow line along
// its far edge, and the windows placed on it (combo boxes, edits) show the
// same gradient behind them.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"

namespace {

bool IsVisibleIn(CDC& dc, const RECT& rc) {
  return !::IsRectEmpty(&rc) && dc.GetSafeHdc() != NULL && ::RectVisible(dc.GetSafeHdc(), &rc);
}

bool IsToolbar(const CObject* p) { return ExtPmIsKindOfNamed(p, "CExtToolControlBar"); }

bool IsMenuOrPanelBar(const CObject* p) {
  return ExtPmIsKindOfNamed(p, "CExtMenuControlBar") || ExtPmIsKindOfNamed(p, "CExtPanelControlBar");
}

DWORD ToolbarOptions(const CObject* p) {
  const ExtPmControlBarFacts* pBar = dynamic_cast<const ExtPmControlBarFacts*>(p);
  return pBar != nullptr ? pBar->BarToolbarOptions() : 0;
}

bool HasOption(const CObject* p, DWORD dwOption) { return (ToolbarOptions(p) & dwOption) != 0; }

DWORD BarStyle(CObject* p) { return static_cast<CControlBar*>(p)->GetBarStyle(); }

// A toolbar on the way up from a window whose background the window shows.
struct ToolbarStop {
  bool bFound = false;
  bool bFloating = false;
  bool bHorizontal = true;
};

ToolbarStop QualifyingToolbar(CWnd* pWnd) {
  ToolbarStop stop;
  if (!IsToolbar(pWnd)) return stop;
  const ExtPmBarPlace place = ExtPmBarPlaceOf(pWnd);
  if (!place.bHasDockSite) {
    // A toolbar outside a frame's docking paints its gradient only when
    // asked to; it lies as its style says.
    stop.bFound = HasOption(pWnd, ExtPmControlBarFacts::kToolbarOwnGradient);
    stop.bHorizontal = (BarStyle(pWnd) & CBRS_ORIENT_VERT) == 0;
    return stop;
  }
  if (IsMenuOrPanelBar(pWnd) || HasOption(pWnd, ExtPmControlBarFacts::kToolbarInheritBackground) || !place.bInDockBar)
    return stop;
  stop.bFound = true;
  stop.bFloating = place.bFloating;
  stop.bHorizontal = !place.bDockedVertically;
  return stop;
}

// The toolbars that get the rounded gradient as their client area; the
// others show the docker fill or the plain face.
bool TakesRoundedPath(CObject* pSource) {
  if (!IsToolbar(pSource) || ExtPmScreenBits() <= 8) return false;
  if (IsMenuOrPanelBar(pSource)) return true;
  const ExtPmBarPlace place = ExtPmBarPlaceOf(pSource);
  if (place.bHasDockSite) {
    if (place.bInDockBar && !place.bFloating) return !HasOption(pSource, ExtPmControlBarFacts::kToolbarInheritBackground);
    return HasOption(pSource, ExtPmControlBarFacts::kToolbarOwnGradient);
  }
  CWnd* pParent = static_cast<CWnd*>(pSource)->GetParent();
  if (pParent == nullptr) return true;
  CWnd* pFrame = pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? pParent : pParent->GetParentFrame();
  if (pFrame == nullptr || HasOption(pSource, ExtPmControlBarFacts::kToolbarOwnGradient) ||
      ExtPmIsKindOfNamed(pFrame, "CExtMiniDockFrameWnd"))
    return true;
  return ExtPmIsKindOfNamed(pFrame->GetDlgItem(AFX_IDW_DOCKBAR_TOP), "CExtDockOuterBar");
}

// The clip of a docked toolbar's rounded ends: both rounded, or the leading
// end square where the bar's gripper continues its gradient.
HRGN ToolbarRegion(const RECT& rc, SIZE corner, bool bHorizontal, bool bSquareLeadingEnd) {
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (!bSquareLeadingEnd)
    return ::CreateRoundRectRgn(rc.left, rc.top, rc.left + cx - 1, rc.top + cy - 1, corner.cx, corner.cy);
  HRGN hRound = ::CreateRoundRectRgn(rc.left, rc.top, rc.left + cx, rc.top + cy, corner.cx, corner.cy);
  HRGN hSquare = bHorizontal ? ::CreateRectRgn(rc.left, rc.top, rc.left + corner.cx + 2, rc.top + cy - 1)
                             : ::CreateRectRgn(rc.left, rc.top, rc.left + cx - 1, rc.top + corner.cy + 2);
  if (hRound != NULL && hSquare != NULL) ::CombineRgn(hRound, hRound, hSquare, RGN_OR);
  if (hSquare != NULL) ::DeleteObject(hSquare);
  return hRound;
}

// The shadow line along a docked toolbar's far edge: the row above the
// bottom one, or the column left of the right one.
RECT ShadowLineIn(const RECT& rc, bool bHorizontal) {
  return bHorizontal ? RECT{rc.left, rc.bottom - 2, rc.right, rc.bottom - 1}
                     : RECT{rc.right - 2, rc.top, rc.right - 1, rc.bottom};
}

// A toolbar whose rounded background gets its gradient (and the line):
// docked with a live dock site, or one that asks for its own gradient.
bool PaintsOwnGradient(CObject* pBar) {
  const ExtPmToolbarFacts* pToolbar = dynamic_cast<const ExtPmToolbarFacts*>(pBar);
  return (pToolbar != nullptr && pToolbar->ToolbarHasLiveDockSite()) ||
         HasOption(pBar, ExtPmControlBarFacts::kToolbarOwnGradient);
}

}  // namespace

ExtPmToolbarButtonsPainter g_pfnExtPmPaintToolbarButtons = nullptr;

// Docker backgrounds ------------------------------------------------------------------------

bool CExtPaintManagerOffice2003::PaintDockerBackground(bool bClientArea, CDC& dc, CWnd* pWnd, LPARAM lParam) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL || dc.GetSafeHdc() == NULL) return false;
  if (PaintInheritedBackground(bClientArea, &dc, pWnd, lParam)) return true;
  if (!IsBackgroundInherited(pWnd, 0)) return false;
  // The walk stops at the frame that holds the window, or at a toolbar on
  // the way whose background the window shows.
  CWnd* pStop = pWnd;
  ToolbarStop toolbar;
  while (!pStop->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    if (pStop != pWnd) {
      toolbar = QualifyingToolbar(pStop);
      if (toolbar.bFound) break;
    }
    if ((pStop->GetStyle() & WS_CHILD) == 0) return false;
    pStop = pStop->GetParent();
    if (pStop == nullptr) return false;
  }
  // A window on a floating toolbar shows the gradients of the buttons
  // around it.
  if (g_pfnExtPmPaintToolbarButtons != nullptr && g_pfnExtPmPaintToolbarButtons(dc, pWnd, bClientArea)) return true;
  if (toolbar.bFloating && !FillsFloatingToolbars()) toolbar.bFound = false;
  const RECT rcStop = ExtPmClientRectIn(pStop->GetSafeHwnd(), pWnd->GetSafeHwnd(), bClientArea);
  if (!IsVisibleIn(dc, rcStop)) return false;
  if (!toolbar.bFound) {
    RECT rcClient{0, 0, 0, 0};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rcClient);
    return FillDockerBackground(bClientArea, dc, rcStop, rcClient, 0);
  }
  if (!toolbar.bFloating) {
    PaintDockedToolbarBackground(dc, rcStop, toolbar.bHorizontal);
    return true;
  }
  // A floating toolbar: light at the top, darker at the bottom.
  const COLORREF clrTop = GetColor(kExt2003ClrBackLight), clrBottom = GetColor(kExt2003ClrBackDark);
  if (clrTop == COLORREF(-1)) {
    ExtPmFillSolid(dc.GetSafeHdc(), rcStop, clrBottom);
  } else if ((::GetLayout(dc.GetSafeHdc()) & LAYOUT_RTL) != 0) {
    ExtPmGradientFromTo(dc, rcStop, clrBottom, clrTop, true, 256);
  } else {
    ExtPmGradientFromTo(dc, rcStop, clrTop, clrBottom, true, 256);
  }
  return true;
}

void CExtPaintManagerOffice2003::PaintDockedToolbarBackground(CDC& dc, const RECT& rc, bool bHorizontalBar) {
  if (PaintThemedToolbarShades(dc, rc, bHorizontalBar, 0.77, 0.58, -0.25)) return;
  ExtPmGradientFromTo(dc, rc, GetColor(kExt2003ClrGradientLight), GetColor(kExt2003ClrGradientDark), bHorizontalBar,
                      256);
}

void CExtPaintManagerOffice2007_Impl::PaintDockedToolbarBackground(CDC& dc, const RECT& rc, bool bHorizontalBar) {
  if (!HasOwnBarGradient()) {
    CExtPaintManagerOffice2003::PaintDockedToolbarBackground(dc, rc, bHorizontalBar);
    return;
  }
  ExtPmGradientFromTo(dc, rc, Colors2007().m_clrBarGradientFirst, Colors2007().m_clrBarGradientSecond, bHorizontalBar,
                      256);
}

// The themed looks draw the line in the expand button's darker colour.
int CExtPaintManagerOffice2003::ToolbarShadowRole() const { return IsThemedScheme() ? kExt2003ClrExpandDark : -1; }

// Bars' client areas -------------------------------------------------------------------------

void CExtPaintManagerOffice2003::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                           LPARAM lParam) {
  if (!IsVisibleIn(dc, rc)) return;
  if (!TakesRoundedPath(pHelperSrc)) {
    CWnd* pWnd = ExtPmHwndOf(pHelperSrc) != NULL ? static_cast<CWnd*>(pHelperSrc) : nullptr;
    if (pWnd != nullptr && IsInheritBackgroundEnabled(pHelperSrc, lParam) && PaintDockerBackground(true, dc, pWnd, lParam))
      return;
    CExtPaintManager::PaintControlBarClientArea(dc, rc, pHelperSrc, lParam);
    return;
  }
  CControlBar* pBar = static_cast<CControlBar*>(pHelperSrc);
  if (pBar->GetSafeHwnd() == NULL) return;
  const ExtPmBarPlace place = ExtPmBarPlaceOf(pBar);
  CWnd* pFrame = place.bHasDockSite ? pBar->GetParentFrame() : pBar->GetParent();
  if (pFrame == nullptr || !IsVisibleIn(dc, ExtPmClientRectIn(pFrame->GetSafeHwnd(), pBar->GetSafeHwnd(), true)))
    return;
  const bool bHorizontal = !place.bDocked || !place.bDockedVertically;
  const bool bDocker = PaintDockerBackground(true, dc, pBar, lParam);
  if (IsMenuOrPanelBar(pBar)) {
    // A menu bar in a dialog has no docker behind it to show: its row gets
    // the classic face, as its buttons have, over the whole width (nothing
    // painted would leave whatever the buffer held right of its last
    // button).
    if (!bDocker) CExtPaintManager::PaintControlBarClientArea(dc, rc, pHelperSrc, lParam);
    return;
  }
  if (!PaintsOwnGradient(pBar)) return;
  const ExtPmToolbarFacts* pToolbar = dynamic_cast<const ExtPmToolbarFacts*>(pHelperSrc);
  HDC hDC = dc.GetSafeHdc();
  ExtDcKeeper keep(hDC);
  SIZE corner = GetToolbarExtraSpace();
  if (g_PaintManager.m_bIsWin9x) {
    if (corner.cx >= 1 && corner.cx <= 4) corner.cx += 3;
    if (corner.cy >= 1 && corner.cy <= 4) corner.cy += 3;
  }
  if (corner.cx > 0 && corner.cy > 0 && place.bDocked) {
    // The toolbar says whether its leading end stays square.
    const bool bSquareLeadingEnd = pToolbar != nullptr && pToolbar->ToolbarKeepsSquareLeadingEnd();
    HRGN hRegion = ToolbarRegion(rc, corner, bHorizontal, bSquareLeadingEnd);
    if (hRegion != NULL) {
      ::ExtSelectClipRgn(hDC, hRegion, RGN_AND);
      ::DeleteObject(hRegion);
    }
  }
  PaintToolbarGradient(dc, rc, bHorizontal, pHelperSrc, lParam, COLORREF(-1), COLORREF(-1));
  const int nShadow = ToolbarShadowRole();
  if (!place.bDocked || nShadow < 0) return;
  ExtPmFillSolid(hDC, ShadowLineIn(rc, bHorizontal), GetColor(nShadow, pHelperSrc, lParam));
}

RECT CExtPaintManagerOffice2003::ToolbarShadowLineRect(CObject* pBar, const RECT& rcClient) {
  if (ToolbarShadowRole() < 0 || !TakesRoundedPath(pBar) || IsMenuOrPanelBar(pBar) || !PaintsOwnGradient(pBar))
    return RECT{0, 0, 0, 0};
  const ExtPmBarPlace place = ExtPmBarPlaceOf(pBar);
  if (!place.bDocked) return RECT{0, 0, 0, 0};
  return ShadowLineIn(rcClient, !place.bDockedVertically);
}

void CExtPaintManagerOffice2003::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  HWND hDockBar = ExtPmHwndOf(pHelperSrc);
  if (IsVisibleIn(dc, rc) && hDockBar != NULL && ExtPmIsKindOfNamed(pHelperSrc, "CExtDockOuterBar") &&
      ExtPmScreenBits() > 8) {
    CFrameWnd* pFrame = static_cast<CWnd*>(pHelperSrc)->GetParentFrame();
    const RECT rcFrame = pFrame != nullptr ? ExtPmClientRectIn(pFrame->GetSafeHwnd(), hDockBar, true) : RECT{0, 0, 0, 0};
    if (IsVisibleIn(dc, rcFrame)) {
      if (!PaintInheritedBackground(true, &dc, pHelperSrc, lParam)) FillDockerBackground(true, dc, rcFrame, rc, 0);
      return;
    }
  }
  CExtPaintManagerXP::PaintDockBarClientArea(dc, rc, pHelperSrc, lParam);
}
