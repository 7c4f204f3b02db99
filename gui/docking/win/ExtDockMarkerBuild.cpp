// Building the drag's marker sets: the outer markers round the dock site's
// area inside its outer dock bars, and the cross over the bar or view under
// the pointer. The paint manager makes the windows (DockMarker_Create);
// this file chooses where.
#include "ExtBarKinds.h"
#include "ExtBarLayerState.h"
#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPaintManager.h"
#include "ExtPmDockMarkerLayout.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtWndChecks.h"

namespace {

using extchk::HasVisibleStyle;
using extchk::WindowHolds;

// The innermost visible bar under the pointer among a window's children;
// a nested container is looked into.
HWND InnermostBarAt(HWND hParent, POINT pt, const CExtControlBar* pDragged) {
  for (HWND h = ::GetTopWindow(hParent); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!HasVisibleStyle(h) || !WindowHolds(h, pt)) continue;
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (ExtIsNestedContainer(pWnd) || ExtIsNestedDockBar(pWnd)) {
      const HWND hInner = InnermostBarAt(h, pt, pDragged);
      if (hInner != NULL) return hInner;
      continue;
    }
    CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, pWnd);
    if (pBar != nullptr && pBar != pDragged) return h;
  }
  return NULL;
}

// Step one: a bar of the dock site floating in a visible floating frame
// under the pointer.
HWND FloatingBarAt(CFrameWnd* pDockSite, POINT pt, const CExtControlBar* pDragged) {
  const int nCount = CExtControlBar::GetAllBarsCount();
  for (int i = 0; i < nCount; ++i) {
    CExtControlBar* pBar = CExtControlBar::GetAllBarsAt(i);
    if (pBar == nullptr || pBar == pDragged || pBar->m_hWnd == NULL || !HasVisibleStyle(pBar->m_hWnd)) continue;
    if (pBar->IsFixedMode() || pBar->m_pDockSite != pDockSite || !pBar->BarIsFloating()) continue;
    if (DYNAMIC_DOWNCAST(CDockBar, pBar) != nullptr) continue;
    CFrameWnd* pFrame = pBar->GetParentFrame();
    if (pFrame == nullptr || DYNAMIC_DOWNCAST(CMiniFrameWnd, pFrame) == nullptr || !HasVisibleStyle(pFrame->m_hWnd))
      continue;
    if (!WindowHolds(pFrame->m_hWnd, pt) || !WindowHolds(pBar->m_hWnd, pt)) continue;
    if (ExtIsNestedContainer(pBar)) {
      const HWND hInner = InnermostBarAt(pBar->m_hWnd, pt, pDragged);
      if (hInner != NULL) return hInner;
      continue;
    }
    return pBar->m_hWnd;
  }
  return NULL;
}

// Step two: the view, or a bar in a ring of the dock site.
HWND ChildAt(CFrameWnd* pDockSite, POINT pt, const CExtControlBar* pDragged) {
  for (HWND h = ::GetTopWindow(pDockSite->m_hWnd); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!HasVisibleStyle(h) || !WindowHolds(h, pt)) continue;
    if (static_cast<UINT>(::GetDlgCtrlID(h)) == AFX_IDW_PANE_FIRST) return h;
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(h));
    if (pDock != nullptr && pDock->GetRingNo() >= 1) {
      const HWND hBar = InnermostBarAt(h, pt, pDragged);
      if (hBar != NULL) return hBar;
    }
  }
  return NULL;
}

bool AcceptEachOther(CExtControlBar* pA, CExtControlBar* pB) {
  return (pA->AcceptsInnerMarkersWith(pB) && pB->AcceptsInnerMarkersWith(pA)) ||
         (pA->IsDockableWith(pB) && pB->IsDockableWith(pA));
}

}  // namespace

namespace ExtDockMarkers {

void BuildOuter(CFrameWnd* pDockSite, bool bShow, CExtPaintManager* pPM) {
  if (pDockSite == nullptr || pDockSite->m_hWnd == NULL) return;
  if (pPM == nullptr) pPM = CurrentPaintManager();
  if (pPM == nullptr) return;
  // The area inside the frame's bars but for its rings of resizable bars:
  // inside the outer dock bars with their toolbars, and the status bar.
  // Each ring's dock bar follows the dock bar it lies inside in z-order
  // (the top side's rings come before the bottom's outer dock bar), so the
  // walk steps over the rings and goes on to the bars after them.
  AFX_SIZEPARENTPARAMS layout = {};
  layout.bStretch = TRUE;
  ::GetClientRect(pDockSite->m_hWnd, &layout.rect);
  for (HWND h = ::GetTopWindow(pDockSite->m_hWnd); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (pWnd == nullptr || static_cast<UINT>(::GetDlgCtrlID(h)) == AFX_IDW_PANE_FIRST) continue;
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pWnd);
    if (pDock != nullptr && pDock->GetRingNo() >= 1) continue;
    CExtControlBar::RepositionCalcEffectQuery query;
    query.nMode = reposQuery;
    query.pWnd = pDockSite;
    query.nIdFirst = 0;
    query.nIdLast = 0xFFFF;
    query.nIdLeftOver = AFX_IDW_PANE_FIRST;
    query.nFlags = CExtControlBar::RepositionCalcEffectQuery::kStretch;
    ExtSendPointerMessage(h, kExtMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&query), 0);
    if ((query.nFlags & CExtControlBar::RepositionCalcEffectQuery::kSkip) != 0) continue;
    ::SendMessage(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  RECT rc = layout.rect;
  ::MapWindowPoints(pDockSite->m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
  CExtDynDockMarkerWndArray& outer = Outer();
  outer.m_hWndDock = NULL;
  pPM->DockMarker_Create(nullptr, ExtPmDockMarker::kOuterSet, rc, outer);
  Show(outer, bShow, false);
}

void BuildInner(CFrameWnd* pDockSite, bool bShow, CExtPaintManager* pPM) {
  if (pDockSite == nullptr || pDockSite->m_hWnd == NULL || MarkerAtPointer() != nullptr) return;
  if (pPM == nullptr) pPM = CurrentPaintManager();
  CExtControlBar* pDragged = CExtControlBar::GetDraggedBar();
  POINT pt{0, 0};
  ::GetCursorPos(&pt);
  HWND hChosen = FloatingBarAt(pDockSite, pt, pDragged);
  if (hChosen == NULL) hChosen = ChildAt(pDockSite, pt, pDragged);
  if (hChosen == CrossWnd()) return;
  Destroy(Inner(), true);
  if (hChosen == NULL || pPM == nullptr) return;
  CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hChosen));
  if (pBar != nullptr && (pBar->IsFixedMode() || pDragged == nullptr || !AcceptEachOther(pDragged, pBar))) return;
  CExtDynDockMarkerWndArray& inner = Inner();
  inner.m_hWndDock = hChosen;
  RECT rc;
  ::GetWindowRect(hChosen, &rc);
  pPM->DockMarker_Create(nullptr, ExtPmDockMarker::kCross, rc, inner);
  inner.m_hWndDock = hChosen;  // kept even when no window could be made: the same window is not tried again
  Show(inner, bShow, true);
}

}  // namespace ExtDockMarkers
