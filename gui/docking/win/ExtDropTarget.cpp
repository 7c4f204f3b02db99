// The drop target of a dragged resizable bar: the rectangles, the windows
// under the pointer and the bars' sizes gathered for the search
// (DropSearch.h), its outline drawn in the classic look, and the target
// applied: live at every step (floating, lighting a marker) and for good
// when the button goes up.
//
// Lifetime: floating or docking re-parents the bar and may destroy the
// floating frame it leaves; the bar window is tested after each such call.
#include <algorithm>

#include "BarsMenuRules.h"
#include "DropSearch.h"
#include "ExtBarKinds.h"
#include "ExtBarLayerState.h"
#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "ExtDraggingState.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPmHolder.h"
#include "ExtTrackedArea.h"
#include "ExtWndChecks.h"
#include "FloatingFrameRules.h"

using State = CExtControlBar::InternalDraggingState_t;

// The layout query of the bars (ExtControlBarQueries.cpp).
void RepositionBarsEx(CWnd* pWnd, UINT nIdFirst, UINT nIdLast, UINT nIdLeftOver, UINT nMode, LPRECT lpRectParam,
                      LPCRECT lpRectClient, bool bStretch);

namespace {

using orvo_afx::LayRect;
using orvo_afx::LaySize;

constexpr UINT kSideIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                              AFX_IDW_DOCKBAR_RIGHT};

using extdockwin::Lay;

RECT Win(const LayRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

RECT WindowRectOf(HWND hWnd) {
  RECT rc{0, 0, 0, 0};
  if (hWnd != NULL) ::GetWindowRect(hWnd, &rc);
  return rc;
}

using extchk::WindowHolds;

// Resizable bars of the frame under the pointer, visible, docked anywhere
// or floating.
constexpr DWORD kUnderPointer = barsmenu::kCollectResizable | barsmenu::kCollectResizableAtMinimum |
                                barsmenu::kCollectDockedTop | barsmenu::kCollectDockedBottom |
                                barsmenu::kCollectDockedLeft | barsmenu::kCollectDockedRight |
                                barsmenu::kCollectFloating | barsmenu::kCollectIsVisible |
                                barsmenu::kCollectWindowVisible | barsmenu::kCollectFirstAtPoint;

CExtDockBar* SideDockBar(CFrameWnd* pSite, int nSide) {
  CExtDockBar* p = CExtDockBar::FindRingDockBar(pSite, 0, kSideIds[nSide], false);
  if (p == nullptr) p = DYNAMIC_DOWNCAST(CExtDockBar, pSite->GetControlBar(kSideIds[nSide]));
  return p != nullptr && p->m_hWnd != NULL ? p : nullptr;
}

int SideOfBar(const CExtControlBar* pBar) {
  if (pBar->IsDockedAtBottom()) return 1;
  if (pBar->IsDockedAtLeft()) return 2;
  if (pBar->IsDockedAtRight()) return 3;
  return 0;
}

extdock::DropTargetBar TargetFacts(CExtControlBar* pDragged, CExtControlBar* pTarget) {
  extdock::DropTargetBar t;
  t.present = true;
  t.isDraggedBar = pTarget == pDragged;
  t.floating = pTarget->BarIsFloating();
  // A floating target is tried over its whole floating frame, a docked one
  // over its own window.
  CFrameWnd* pFrame = t.floating ? pTarget->GetParentFrame() : nullptr;
  t.rect = Lay(WindowRectOf(pFrame != nullptr ? pFrame->m_hWnd : pTarget->m_hWnd));
  t.dockBarRect = Lay(WindowRectOf(pTarget->m_pDockBar != nullptr ? pTarget->m_pDockBar->m_hWnd : NULL));
  t.inLibraryDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pTarget->m_pDockBar) != nullptr;
  t.side = SideOfBar(pTarget);
  const CSize min = pTarget->GetMinSize();
  t.minSize = LaySize{min.cx, min.cy};
  t.acceptsEachOther = pTarget->IsDockableWith(pDragged) && pDragged->IsDockableWith(pTarget);
  return t;
}

void GatherFrame(CExtControlBar* pBar, CFrameWnd* pSite, extdock::DropSearchInput& in) {
  RECT rcSide[4] = {};
  for (int i = 0; i < 4; ++i) {
    CExtDockBar* pDock = SideDockBar(pSite, i);
    if (pDock == nullptr) return;  // not a frame of the library's dock bars
    rcSide[i] = WindowRectOf(pDock->m_hWnd);
    CExtDockBar* pInnermost = pDock->GetInnermostDockBar();
    const UINT c = pInnermost != nullptr ? pInnermost->GetRingNo() : 0;
    in.sides[static_cast<size_t>(i)].innermostRing = c;
    bool bEmpty = true;
    static const int kPerpendicular[4][2] = {{2, 3}, {2, 3}, {0, 1}, {0, 1}};
    for (int j : kPerpendicular[i]) {
      CExtDockBar* pPerp = CExtDockBar::FindRingDockBar(pSite, c, kSideIds[j], false);
      if (pPerp != nullptr && !pPerp->IsEmptyDockBar()) bEmpty = false;
    }
    in.sides[static_cast<size_t>(i)].perpendicularRingsEmpty = bEmpty;
  }
  in.innerArea = Lay(RECT{rcSide[2].right, rcSide[0].bottom, rcSide[3].left, rcSide[1].top});
  in.frameWindow = Lay(WindowRectOf(pSite->m_hWnd));
  RECT rcCentral{0, 0, 0, 0};
  RepositionBarsEx(pSite, 0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rcCentral, nullptr, true);
  ::MapWindowPoints(pSite->m_hWnd, NULL, reinterpret_cast<POINT*>(&rcCentral), 2);
  in.centralArea = Lay(rcCentral);
  CExtDockBar* pOwn = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
  in.ownRing = pOwn != nullptr ? pOwn->GetRingNo() : 0;
}

// The marker under the pointer: its kind, and whether what it docks into
// still exists and takes the bar.
void GatherMarker(CExtControlBar* pBar, POINT pt, extdock::DropSearchInput& in, CExtControlBar** ppTarget) {
  CExtDynDockMarkerWnd* pMarker = ExtDockMarkers::MarkerAt(pt);
  if (pMarker == nullptr || pMarker->GetMarkerType() < 0 || pMarker->GetMarkerType() > 3) return;
  in.markerKind = pMarker->GetDropKind();
  const HWND hWndDock = pMarker->GetDockWnd();
  in.markerUsable = hWndDock == NULL || ::IsWindow(hWndDock);
  if (in.markerUsable && in.markerKind >= extdock::kDropMarkerBarTop) {
    CExtControlBar* pTarget = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWndDock));
    in.markerUsable = pTarget != nullptr && pTarget->IsDockableWith(pBar) && pBar->IsDockableWith(pTarget);
    if (in.markerUsable) *ppTarget = pTarget;
  }
}

}  // namespace

void State::CalcDropTarget(int x, int y, bool bCtrl) {
  CExtControlBar* pBar = m_pBar;
  if (pBar == nullptr || pBar->m_hWnd == NULL) return;
  if (pBar->IsFixedModeForLayout()) {
    CalcFixedModeDrop(x, y, bCtrl);
    return;
  }
  ::SetRectEmpty(&m_rc);
  m_nKind = 0;
  m_nRing = 0;
  m_pTarget = nullptr;
  m_nFlags = static_cast<BYTE>(m_nFlags & ~kSecondOrientation);
  CFrameWnd* pSite = pBar->m_pDockSite;
  if (pSite == nullptr || pSite->m_hWnd == NULL) return;
  const POINT pt{x, y};
  extdock::DropSearchInput in;
  in.x = x;
  in.y = y;
  in.ctrl = bCtrl;
  in.markerLook = pBar->IsDockingWithMarkers();
  in.floating = pBar->BarIsFloating();
  in.dockStyle = pBar->m_dwDockStyle;
  const CSize min = pBar->GetMinSize();
  in.minSize = LaySize{min.cx, min.cy};
  in.dockedHorzSize = LaySize{pBar->GetSizeHorzDocked().cx, pBar->GetSizeHorzDocked().cy};
  in.dockedVertSize = LaySize{pBar->GetSizeVertDocked().cx, pBar->GetSizeVertDocked().cy};
  in.canDockBeside = pBar->CanDockBesideBars();
  CExtControlBar* pMarkerTarget = nullptr;
  if (in.markerLook && !bCtrl && in.floating) GatherMarker(pBar, pt, in, &pMarkerTarget);
  CFrameWnd* pOwnFrame = in.floating ? pBar->GetParentFrame() : nullptr;
  in.pointerInOwnFrame = pOwnFrame != nullptr && DYNAMIC_DOWNCAST(CMiniFrameWnd, pOwnFrame) != nullptr &&
                         WindowHolds(pOwnFrame->m_hWnd, pt);
  in.pointerInOwnDockBar = !in.floating && pBar->m_pDockBar != nullptr && WindowHolds(pBar->m_pDockBar->m_hWnd, pt);
  GatherFrame(pBar, pSite, in);

  CArray<CExtControlBar*, CExtControlBar*> under;
  pBar->CollectFrameBars(true, under, kUnderPointer, pt);
  CExtControlBar* pBeside = under.GetSize() > 0 ? under[0] : nullptr;
  if (pBeside != nullptr) in.beside = TargetFacts(pBar, pBeside);
  pBar->CollectFrameBars(false, under, kUnderPointer, pt);
  CExtControlBar* pSingle = under.GetSize() == 1 ? under[0] : nullptr;
  if (pSingle != nullptr) in.single = TargetFacts(pBar, pSingle);

  // Kind 0's outline: the floating frame's size for a floating bar, else
  // the size the bar floats at. A floating bar's frame keeps the place the
  // pointer took it by. The library's floating frame drags its bar from its
  // caption, whose grab leaves out a part of the bar's caption rectangle:
  // it is added back. In another frame the bar took the press itself, in
  // its own coordinates: its offset in the frame is added.
  const POINT grab = pBar->GetGrabOffset(CExtControlBar::kGrabFloating);
  in.floatGrab = LaySize{grab.x, grab.y};
  if (pOwnFrame != nullptr) {
    const RECT rcFrame = WindowRectOf(pOwnFrame->m_hWnd), rcBar = WindowRectOf(pBar->m_hWnd);
    in.floatSize = LaySize{rcFrame.right - rcFrame.left, rcFrame.bottom - rcFrame.top};
    const POINT shift = ExtIsLibraryMiniFrame(pOwnFrame) ? floatframe::CaptionGrabShift(pBar->GetCaptionRect())
                                                         : POINT{rcBar.left - rcFrame.left, rcBar.top - rcFrame.top};
    in.floatGrab.cx += shift.x;
    in.floatGrab.cy += shift.y;
  } else {
    const SIZE size = pBar->GetSizeFloating();
    const RECT rcBar = WindowRectOf(pBar->m_hWnd);
    in.floatSize = size.cx > 0 && size.cy > 0 ? LaySize{size.cx, size.cy}
                                              : LaySize{rcBar.right - rcBar.left, rcBar.bottom - rcBar.top};
  }
  const RECT rcSite = WindowRectOf(pSite->m_hWnd);
  in.siteOrigin = LaySize{rcSite.left, rcSite.top};

  const extdock::DropSearchResult res = extdock::SearchDropTarget(in);
  m_nKind = res.kind;
  m_nRing = res.ring;
  m_rc = Win(res.rect);
  if (res.secondOrientation) m_nFlags |= kSecondOrientation;
  if (res.kind >= extdock::kDropMarkerOuterTop) m_pTarget = pMarkerTarget;
  else if (res.target == extdock::DropSearchResult::kBeside) m_pTarget = pBeside;
  else if (res.target == extdock::DropSearchResult::kSingle) m_pTarget = pSingle;
}

void State::DrawOutline(bool bErase) {
  CExtControlBar* pBar = m_pBar;
  if (pBar == nullptr || pBar->m_hWnd == NULL || m_nKind == extdock::kDropStay || pBar->IsFixedModeForLayout()) return;
  if (pBar->IsDockingWithMarkers()) {
    // The bar itself floats where the outline would be.
    CFrameWnd* pFrame = pBar->BarIsFloating() ? pBar->GetParentFrame() : nullptr;
    if (pFrame != nullptr && pFrame->m_hWnd != NULL) pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    return;
  }
  if (::IsRectEmpty(&m_rc)) return;
  RECT rc = m_rc;
  CFrameWnd* pSite = pBar->m_pDockSite;
  if (m_nKind == extdock::kDropFloat && pSite != nullptr && pSite->m_hWnd != NULL) {
    const RECT rcSite = WindowRectOf(pSite->m_hWnd);
    ::OffsetRect(&rc, -rcSite.left, -rcSite.top);
  }
  if (m_pTarget != nullptr && m_pTarget->m_pDockBar != nullptr && m_pTarget->m_pDockBar->m_hWnd != NULL) {
    const RECT rcDock = WindowRectOf(m_pTarget->m_pDockBar->m_hWnd);
    if (!::IntersectRect(&rc, &rc, &rcDock)) return;
  }
  if (rc.right - rc.left <= 2 * ::GetSystemMetrics(SM_CXFRAME) + 1 ||
      rc.bottom - rc.top <= 2 * ::GetSystemMetrics(SM_CYFRAME) + 1)
    return;
  const bool bOnSite = m_nKind >= extdock::kDropCentralTop && m_nKind <= 12 && m_pTarget == nullptr;
  ExtDrawOutlineOnWindow(pBar, bOnSite && pSite != nullptr ? pSite->m_hWnd : ::GetDesktopWindow(),
                         TrackedAreaRecord::kDragOutline, rc, bErase);
}

// Applying a target -----------------------------------------------------------------------------------

namespace {

// A docked bar about to float gives its length to the nearest visible bar
// of its row (first after it, then before it).
void GiveSpaceToRow(CExtControlBar* pBar) {
  if (pBar->BarIsFloating() || pBar->m_pDockBar == nullptr) return;
  CExtControlBar::RowBarArray row;
  int nOwn = -1;
  pBar->CollectRowBars(row, nullptr, &nOwn);
  if (nOwn < 0) return;
  CExtControlBar* pNear = nullptr;
  for (INT_PTR i = nOwn + 1; i < row.GetSize() && pNear == nullptr; ++i) {
    CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, row[i]);
    if (p != nullptr && p->IsVisible()) pNear = p;
  }
  for (INT_PTR i = nOwn - 1; i >= 0 && pNear == nullptr; --i) {
    CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, row[i]);
    if (p != nullptr && p->IsVisible()) pNear = p;
  }
  if (pNear == nullptr) return;
  const RECT rc = WindowRectOf(pBar->m_hWnd);
  if (pBar->IsDockedHorizontally()) {
    SIZE size = pNear->GetSizeHorzDocked();
    size.cx += rc.right - rc.left;
    pNear->SetSizeHorzDocked(size);
  } else {
    SIZE size = pNear->GetSizeVertDocked();
    size.cy += rc.bottom - rc.top;
    pNear->SetSizeVertDocked(size);
  }
}

constexpr UINT kMarkerSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                  AFX_IDW_DOCKBAR_RIGHT};

}  // namespace

// A drop at the left or right frame edge puts the bar along that edge in
// a column of its own. The side's dock bars lay columns out from the edge
// inward, and a bar dropped on ring 1's column would share it (stacked with
// the bars there, each with part of the height): when ring 1 of the side
// holds other bars, a new ring 1 is opened first and they move one ring
// inward. (The top and bottom rings lay out before the side rings and run
// along the frame's whole width; there the bar takes its place in ring 1's
// rows where its outline lies.)
void CExtControlBar::PrepareRingsForVerticalDocking(CFrameWnd* pSite, UINT nDockBarId) {
  CExtDockBar* pRing1 = CExtDockBar::FindRingDockBar(pSite, 1, nDockBarId, false);
  if (pRing1 == nullptr || pRing1->IsEmptyDockBar()) return;
  const bool bOnlyThisBar = pRing1->GetDockedCount() == 1 && pRing1->FindBar(this) > 0;
  if (!bOnlyThisBar) CExtDockBar::InsertRing(pSite, 1);
}

bool CExtControlBar::ApplyDropTarget(const InternalDraggingState_t& state, bool bFinal) {
  if (state.IsEmpty() || IsFixedModeForLayout() || state.m_nKind < 0 || state.m_nKind > extdock::kDropKindLast)
    return false;
  const HWND hWnd = m_hWnd;
  ExtDockMarkers::SetHighlight(nullptr, false);
  PassPaintMessages(true, true, true);
  const int nKind = state.m_nKind;
  if (nKind >= extdock::kDropMarkerOuterTop) {
    const int nDirection = (nKind - extdock::kDropMarkerOuterTop) % 4;
    if (!bFinal) {
      CExtDynDockMarkerWnd* pMarker = ExtDockMarkers::MarkerAtPointer(nKind);
      if (pMarker != nullptr) ExtDockMarkers::SetHighlight(pMarker, true);
      return true;
    }
    if (nKind < extdock::kDropMarkerBarTop)
      return DockAtFrameSide(kMarkerSides[nDirection], nKind >= extdock::kDropMarkerInnerTop, 0, true);
    return state.m_pTarget != nullptr && DockBesideBar(50, state.m_pTarget, kMarkerSides[nDirection]);
  }
  CFrameWnd* pSite = m_pDockSite;
  if (pSite == nullptr || pSite->m_hWnd == NULL) return false;
  if (nKind == extdock::kDropFloat) {
    GiveSpaceToRow(this);
    const RECT rcSite = WindowRectOf(pSite->m_hWnd);
    const POINT pt{state.m_rc.left - rcSite.left, state.m_rc.top - rcSite.top};
    if (!FloatBar(pt, CBRS_ALIGN_TOP) || !::IsWindow(hWnd)) return false;
    if (m_pDockContext != nullptr) m_pDockContext->m_ptMRUFloatPos = pt;
    if (!IsDockingWithMarkers()) pSite->RecalcLayout(TRUE);
    return true;
  }
  if (nKind <= 4) return state.m_pTarget != nullptr && DockBesideBar(50, state.m_pTarget, kMarkerSides[nKind - 1]);
  if (nKind == extdock::kDropStay) {
    pSite->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
    return true;
  }
  // Kinds 5-12: into a ring of a side, made when missing.
  const int nSide = (nKind - 5) % 4;
  const UINT nRing = nKind >= extdock::kDropEdgeTop ? 1 : state.m_nRing;
  if (nKind < extdock::kDropEdgeTop) {
    if (nSide < 2) SetSizeHorzDocked(SIZE{GetSizeHorzDocked().cx, state.m_rc.bottom - state.m_rc.top});
    else SetSizeVertDocked(SIZE{state.m_rc.right - state.m_rc.left, GetSizeVertDocked().cy});
  }
  if (nKind >= extdock::kDropEdgeTop && nSide >= 2) PrepareRingsForVerticalDocking(pSite, kMarkerSides[nSide]);
  const bool bHadDockBar = m_pDockBar != nullptr;
  CFrameWnd* pOldFrame = GetParentFrame();
  const HWND hWndOldFrame = pOldFrame != nullptr ? pOldFrame->m_hWnd : NULL;
  CExtDockBar* pDock = CExtDockBar::FindRingDockBar(pSite, nRing, kMarkerSides[nSide], true);
  if (pDock == nullptr) pDock = CExtDockBar::FindRingDockBar(pSite, 0, kMarkerSides[nSide], false);
  if (pDock == nullptr) return false;
  RECT rc = state.m_rc;
  pDock->DockControlBar(this, &rc, false);
  if (!::IsWindow(hWnd)) return true;
  if (bHadDockBar) {
    pSite->RecalcLayout(TRUE);
    if (hWndOldFrame != NULL && hWndOldFrame != pSite->m_hWnd && ::IsWindow(hWndOldFrame)) {
      CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndOldFrame));
      if (pOld != nullptr) {
        if (ExtIsLibraryMiniFrame(pOld)) pOld->RecalcLayout(TRUE);
        else pOld->DelayRecalcLayout();
      }
    }
  }
  if (::IsWindow(hWnd))
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return true;
}
