// The control bar's docking operations: floating at a point, docking at a
// frame side (the outer or the innermost ring) or into a given ring,
// docking beside another bar in a new nested container, docking next to a
// bar, and toggling between floating and docked. A drag's drop ends in
// them (ApplyDropTarget); applications may call them directly. Each ends
// with the pass that keeps the framework's OLE-control routing flags right
// for the windows that moved between frames.
//
// Lifetime: every operation re-parents bars and may destroy the floating
// frame or the container a bar leaves (and the bar's own window with a
// frame that its owner destroys meanwhile). Window handles are kept and
// tested after each such call; objects looked up again by them.
#include <set>

#include "ExtBarKinds.h"
#include "ExtBarLayerState.h"
#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "ExtDraggingState.h"
#include "ExtDynControlBar.h"
#include "ExtRegisteredMessages.h"
#include "NestedLayout.h"
#include "afxocc.h"

using extdockwin::LibraryBar;

namespace {

constexpr UINT kReframe = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// The side of a dock bar id: 0 top, 1 bottom, 2 left, 3 right; -1 for
// anything else.
int SideIndex(UINT nSideId) {
  switch (nSideId) {
    case AFX_IDW_DOCKBAR_TOP: return 0;
    case AFX_IDW_DOCKBAR_BOTTOM: return 1;
    case AFX_IDW_DOCKBAR_LEFT: return 2;
    case AFX_IDW_DOCKBAR_RIGHT: return 3;
    default: return -1;
  }
}

CFrameWnd* LiveFrame(HWND hWnd) {
  return ::IsWindow(hWnd) ? DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWnd)) : nullptr;
}

HWND FrameWindowOf(const CExtControlBar* pBar) {
  CFrameWnd* pFrame = pBar->GetParentFrame();
  return pFrame != nullptr ? pFrame->m_hWnd : NULL;
}

// A frame a bar left: a floating frame lays itself out again at once (it
// hides when nothing in it shows), any other frame at its next idle turn.
void RelayoutLeftFrame(HWND hWndFrame, HWND hWndSite) {
  CFrameWnd* pFrame = hWndFrame != hWndSite ? LiveFrame(hWndFrame) : nullptr;
  if (pFrame == nullptr) return;
  if (DYNAMIC_DOWNCAST(CMiniFrameWnd, pFrame) != nullptr) pFrame->RecalcLayout(TRUE);
  else pFrame->DelayRecalcLayout();
}

using extdockwin::LayoutFreeze;

// The bar takes a dock bar's side, all four border lines, and the floating
// style exactly when the dock bar floats.
void TakeSideOf(CControlBar* pBar, const CDockBar* pDock) {
  DWORD dwStyle = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
  dwStyle |= (pDock->m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
  if (pDock->m_bFloating) dwStyle |= CBRS_FLOATING;
  pBar->SetBarStyle(dwStyle);
}

void Reparent(CControlBar* pBar, CWnd* pParent) {
  if (::GetParent(pBar->m_hWnd) == pParent->m_hWnd) return;
  LayoutFreeze freeze{pBar};
  pBar->SetParent(pParent);
}

// Takes a bar's entry out of the dock bar it sits in (that removal only:
// the caller makes its new entry afterwards).
void LeaveDockBar(CControlBar* pBar) {
  CDockBar* pOld = pBar->m_pDockBar;
  if (pOld == nullptr || pOld->m_hWnd == NULL) return;
  CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
  if (pOldExt != nullptr) pOldExt->RemoveBarEntry(pBar, -1, -1, false);
  else pOld->RemoveControlBar(pBar, -1, 0);
  pBar->m_pDockBar = nullptr;
}

bool VisitOleWindows(CWnd* pWnd, bool bCollectFloatingFrames) {
  if (pWnd == nullptr || pWnd->m_hWnd == NULL) return false;
  if (pWnd->m_pCtrlCont != nullptr && pWnd->m_pCtrlCont->m_siteMap.GetCount() > 0) return true;
  bool bFound = false;
  for (HWND h = ::GetWindow(pWnd->m_hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CWnd* pChild = CWnd::FromHandlePermanent(h);
    if (pChild != nullptr && VisitOleWindows(pChild, false)) bFound = true;
  }
  if (bFound) pWnd->m_nFlags |= WF_OLECTLCONTAINER;
  else pWnd->m_nFlags &= ~static_cast<UINT>(WF_OLECTLCONTAINER);
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
  if (!bCollectFloatingFrames || pFrame == nullptr || ExtIsLibraryMiniFrame(pFrame)) return bFound;
  // The frame's bars that float live in frames of their own, outside its
  // window tree.
  std::set<HWND> floating;
  for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
    if (pBar == nullptr || pBar->m_hWnd == NULL || pBar->IsDockBar()) continue;
    CFrameWnd* pBarFrame = pBar->GetParentFrame();
    if (pBarFrame != nullptr && pBarFrame != pFrame && ExtIsLibraryMiniFrame(pBarFrame)) floating.insert(pBarFrame->m_hWnd);
  }
  for (HWND h : floating)
    if (VisitOleWindows(CWnd::FromHandlePermanent(h), false)) bFound = true;
  return bFound;
}

}  // namespace

bool UpdateOleControlContainerFlags(CWnd* pWnd) { return VisitOleWindows(pWnd, true); }

bool CExtControlBar::ReservedDockQuery(CExtControlBar*, UINT, LPARAM, LPARAM) { return false; }

// Floating -------------------------------------------------------------------------------------------

bool CExtControlBar::MoveLoneFloatingFrame(POINT ptScreen) {
  CDockBar* pDock = m_pDockBar;
  if (pDock == nullptr || !pDock->m_bFloating || pDock->m_hWnd == NULL || !IsVisible() ||
      pDock->GetDockedVisibleCount() != 1)
    return false;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr || pFrame == m_pDockSite) return false;
  const HWND hWndFrame = pFrame->m_hWnd;
  RECT rcBar;
  GetWindowRect(&rcBar);
  RECT rcNew{ptScreen.x, ptScreen.y, ptScreen.x + (rcBar.right - rcBar.left), ptScreen.y + (rcBar.bottom - rcBar.top)};
  // The rectangle travels by pointer: only a frame of this thread gets it.
  ExtSendPointerMessage(hWndFrame, kExtMsgCustomFloatPos, reinterpret_cast<WPARAM>(hWndFrame),
                        reinterpret_cast<LPARAM>(&rcNew));
  if (::IsWindow(hWndFrame))
    ::SetWindowPos(hWndFrame, NULL, ptScreen.x, ptScreen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFloatingPos(ptScreen);
  if (m_pDockSite != nullptr) UpdateOleControlContainerFlags(m_pDockSite);
  return true;
}

bool CExtControlBar::FloatIntoNewFrame(POINT ptScreen, DWORD dwAlign) {
  CFrameWnd* pSite = m_pDockSite;
  const HWND hWnd = m_hWnd, hWndSite = pSite->m_hWnd;
  CDockBar* pOldDock = m_pDockBar;
  const HWND hWndOldDock = pOldDock != nullptr ? pOldDock->m_hWnd : NULL;
  const bool bOldDocked = DYNAMIC_DOWNCAST(CExtDockBar, pOldDock) != nullptr && !pOldDock->m_bFloating;
  const HWND hWndOldFrame = FrameWindowOf(this);
  const bool bWasVisible = IsVisible() != FALSE;
  DWORD dwStyle = dwAlign;
  if (m_dwStyle & CBRS_SIZE_DYNAMIC) dwStyle |= CBRS_SIZE_DYNAMIC;
  if (dwStyle & CBRS_ORIENT_VERT) dwStyle = (dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
  // A frame that cannot be made leaves the bar where it is.
  CFrameWnd* pFloat = nullptr;
  try {
    pFloat = CreateFloatingFrame(dwStyle);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  if (pFloat == nullptr || pFloat->m_hWnd == NULL || !::IsWindow(hWnd)) return false;
  const HWND hWndFloat = pFloat->m_hWnd;
  pFloat->SetWindowPos(NULL, ptScreen.x, ptScreen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (pFloat->GetOwner() == nullptr) pFloat->SetOwner(pSite);
  CDockBar* pFloatDock = DYNAMIC_DOWNCAST(CDockBar, pFloat->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT));
  if (pFloatDock == nullptr) {
    pFloat->DestroyWindow();
    return false;
  }
  ExtBarLayerState& layer = ExtBarLayer();
  CExtControlBar* pWasFloating = layer.pFloatingBar;
  layer.pFloatingBar = this;
  {
    LayoutFreeze freeze{this};
    CExtDockBar* pFloatDockExt = DYNAMIC_DOWNCAST(CExtDockBar, pFloatDock);
    if (pFloatDockExt != nullptr) pFloatDockExt->DockControlBar(this);
    else pFloatDock->DockControlBar(this);
  }
  layer.pFloatingBar = pWasFloating;
  if (!::IsWindow(hWnd)) return false;
  if (CFrameWnd* p = LiveFrame(hWndFloat)) {
    p->RecalcLayout(TRUE);
    if (bWasVisible && ::IsWindow(hWndFloat)) {
      p->ShowWindow(SW_SHOWNA);
      p->UpdateWindow();
    }
  }
  SetFloatingPos(ptScreen);
  // The dock bar left behind keeps no place for a resizable bar (the
  // framework's removal left one), and may hold a container with one bar
  // now.
  if (bOldDocked && ::IsWindow(hWndOldDock)) {
    CExtDockBar* pOld = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWndOldDock));
    if (pOld != nullptr && !IsFixedMode()) pOld->RemovePlaceHolder(this);
    if (pOld != nullptr && !pOld->IsLocked()) pOld->CollapseNestedContainers();
  }
  RelayoutLeftFrame(hWndOldFrame, hWndFloat);
  if (!::IsWindow(hWnd) || !::IsWindow(hWndSite)) return ::IsWindow(hWnd) != FALSE;
  if (!IsFixedMode()) {
    // A resizable bar keeps no place in the frame's dock bars.
    for (POSITION pos = pSite->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
      CControlBar* p = static_cast<CControlBar*>(pSite->m_listControlBars.GetNext(pos));
      if (p != nullptr && p->IsDockBar() && !static_cast<CDockBar*>(p)->m_bFloating)
        static_cast<CDockBar*>(p)->RemovePlaceHolder(this);
    }
  }
  pSite->RecalcLayout(TRUE);
  if (::IsWindow(hWnd)) ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, kReframe);
  if (::IsWindow(hWndSite)) UpdateOleControlContainerFlags(pSite);
  return ::IsWindow(hWnd) != FALSE;
}

bool CExtControlBar::ToggleFloating() {
  if (m_pDockSite == nullptr || m_hWnd == NULL) return false;
  if (IsFixedMode()) {
    if (m_pDockContext == nullptr) return false;
    const HWND hWnd = m_hWnd;
    CFrameWnd* pSite = m_pDockSite;
    // The framework floats through CreateFloatingFrame, which throws when
    // no frame can be made: the bar then stays docked.
    try {
      m_pDockContext->ToggleDocking();
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    pSite->DelayRecalcLayout();
    if (::IsWindow(hWnd)) ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, kReframe);
    return true;
  }
  // Only a docked bar floats here; a floating one stays where it is.
  if (m_pDockBar == nullptr || GetDockBarId() == AFX_IDW_DOCKBAR_FLOAT) return false;
  if (DYNAMIC_DOWNCAST(CMiniFrameWnd, GetParentFrame()) != nullptr) return false;
  return FloatAtStoredPosition(CBRS_ALIGN_TOP);
}

// A menu torn off into the bar ---------------------------------------------------------------------------

HWND CExtControlBar::TearOffBarFrame() const { return FrameWindowOf(this); }

void CExtControlBar::TearOffBarShow(bool bShow) {
  if (m_hWnd == NULL) return;
  const HWND hWnd = m_hWnd;
  ShowBar(bShow, false);
  if (!::IsWindow(hWnd) || !BarIsFloating()) return;
  // The frame that floats the bar shows exactly while a bar in it does
  // (the dock site's layout leaves it alone).
  CFrameWnd* pMini = GetParentFrame();
  if (pMini == nullptr || pMini == m_pDockSite) return;
  const HWND hWndMini = pMini->m_hWnd;
  pMini->RecalcLayout(TRUE);
  if (bShow && ::IsWindow(hWndMini) && ::IsWindow(hWnd) && IsVisible() && !pMini->IsWindowVisible())
    pMini->ShowWindow(SW_SHOWNA);
}

// Docking at a side --------------------------------------------------------------------------------------

bool CExtControlBar::DockAtFrameSide(UINT nDockBarId, bool bInner, CFrameWnd* pFrame, bool bRecalc) {
  if (pFrame == nullptr) pFrame = m_pDockSite;
  if (pFrame == nullptr || m_hWnd == NULL || SideIndex(nDockBarId) < 0) return false;
  CExtDockBar* pSide = CExtDockBar::FindRingDockBar(pFrame, 0, nDockBarId, false);
  if (pSide == nullptr) return false;
  if (BarIsFloating()) {
    CFrameWnd* pMini = GetParentFrame();
    if (pMini != nullptr && pMini != pFrame) pMini->ShowWindow(SW_HIDE);
  }
  // The resizable rings begin at 1; the innermost one lies next to the
  // central area (made when the side has none yet).
  UINT nRing = 1;
  if (bInner) {
    CExtDockBar* pInnermost = pSide->GetInnermostDockBar();
    nRing = pInnermost != nullptr && pInnermost->GetRingNo() > 0 ? pInnermost->GetRingNo() : 1;
  }
  return DockIntoRing(nDockBarId, nRing, pFrame, bRecalc);
}

bool CExtControlBar::DockIntoRing(UINT nDockBarId, UINT nRingNo, CFrameWnd* pFrame, bool bRecalc) {
  if (pFrame == nullptr) pFrame = m_pDockSite;
  if (pFrame == nullptr || m_hWnd == NULL || SideIndex(nDockBarId) < 0) return false;
  CExtDockBar* pDock = CExtDockBar::FindRingDockBar(pFrame, nRingNo, nDockBarId, nRingNo > 0);
  if (pDock == nullptr) return false;
  const HWND hWnd = m_hWnd, hWndFrame = pFrame->m_hWnd;
  pDock->DockControlBar(this);
  if (!::IsWindow(hWndFrame)) return ::IsWindow(hWnd) != FALSE;
  if (bRecalc) pFrame->RecalcLayout(TRUE);
  if (m_pDockSite != nullptr && ::IsWindow(hWnd)) UpdateOleControlContainerFlags(m_pDockSite);
  return ::IsWindow(hWnd) != FALSE;
}

// Docking beside a bar -------------------------------------------------------------------------------------

bool CExtControlBar::DockBesideBar(int nPercent, CExtControlBar* pTarget, UINT nSideId) {
  if (pTarget == nullptr || pTarget == this || pTarget->m_hWnd == NULL || m_hWnd == NULL || m_pDockSite == nullptr ||
      SideIndex(nSideId) < 0)
    return false;
  const HWND hWnd = m_hWnd, hWndSite = m_pDockSite->m_hWnd;
  const HWND hWndOldFrame = FrameWindowOf(this), hWndTargetFrame = FrameWindowOf(pTarget);
  if (IsDockingWithMarkers() && BarIsFloating()) {
    CFrameWnd* pMini = GetParentFrame();
    if (pMini != nullptr && pMini != m_pDockSite) pMini->ShowWindow(SW_HIDE);
  }
  if (!pTarget->DockIntoNestedContainer(this, nSideId, nPercent)) return false;
  if (CFrameWnd* p = LiveFrame(hWndTargetFrame)) p->RecalcLayout(TRUE);
  if (hWndOldFrame != hWndTargetFrame) RelayoutLeftFrame(hWndOldFrame, hWndSite);
  if (CFrameWnd* p = LiveFrame(hWndSite)) {
    p->RecalcLayout(TRUE);
    UpdateOleControlContainerFlags(p);
  }
  return ::IsWindow(hWnd) != FALSE;
}

bool CExtControlBar::DockIntoNestedContainer(CExtControlBar* pOther, UINT nSideId, int nPercent) {
  const int nSide = SideIndex(nSideId);
  CFrameWnd* pSite = m_pDockSite;
  CDockBar* pDock = m_pDockBar;
  if (nSide < 0 || pSite == nullptr || pDock == nullptr || pDock->m_hWnd == NULL || pOther == nullptr ||
      pOther == this || pOther->m_hWnd == NULL || m_hWnd == NULL || IsFixedMode() || pOther->IsFixedMode())
    return false;
  const int nEntry = pDock->FindBar(this);
  if (nEntry <= 0) return false;
  const HWND hWnd = m_hWnd, hWndOther = pOther->m_hWnd, hWndSite = pSite->m_hWnd;

  // The container, with this bar's docked sizes, made on the dock site.
  CExtDynControlBar* pContainer = new CExtDynControlBar;
  pContainer->SetSizeHorzDocked(GetSizeHorzDocked());
  pContainer->SetSizeVertDocked(GetSizeVertDocked());
  const bool bStacked = nSide == 0 || nSide == 1;  // one above the other: a vertical nested dock bar
  const UINT nContainerId = bStacked ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP;
  const DWORD dwStyle = ((GetStyle() | (m_dwStyle & CBRS_ALIGN_ANY)) & ~(WS_DLGFRAME | CBRS_FLOATING)) |
                        CBRS_BORDER_ANY | CBRS_TOOLTIPS;
  // The container is auto-deleting: a failed creation (its nested dock
  // bar's included, which fails its WM_CREATE) has already deleted it.
  if (!pContainer->CreateBar("", pSite, nContainerId, dwStyle)) return false;
  const HWND hWndContainer = pContainer->m_hWnd;
  CExtDockDynBar* pNested = pContainer->GetNestedDockBar();
  if (pNested == nullptr || pNested->m_hWnd == NULL || !::IsWindow(hWnd) || !::IsWindow(hWndOther)) {
    if (::IsWindow(hWndContainer)) pContainer->DestroyWindow();
    return false;
  }
  pContainer->EnableDocking(CBRS_ALIGN_ANY);
  RECT rcOld;
  GetWindowRect(&rcOld);
  {
    LayoutFreeze freeze{this, pOther, pContainer};
    // The container takes this bar's place and dock bar.
    Reparent(pContainer, pDock);
    pDock->m_arrBars.SetAt(nEntry, pContainer);
    pContainer->m_pDockBar = pDock;
    TakeSideOf(pContainer, pDock);
    RECT rcInDock = rcOld;
    ::MapWindowPoints(NULL, pDock->m_hWnd, reinterpret_cast<POINT*>(&rcInDock), 2);
    pContainer->SetWindowPos(NULL, rcInDock.left, rcInDock.top, rcInDock.right - rcInDock.left,
                             rcInDock.bottom - rcInDock.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Both bars move in, the new one first at the top and left sides. The
    // other bar is re-parented before it leaves its old dock bar, whose
    // floating frame may go once emptied.
    m_pDockBar = nullptr;
    Reparent(this, pNested);
    const HWND hWndOldDock = pOther->m_pDockBar != nullptr ? pOther->m_pDockBar->m_hWnd : NULL;
    Reparent(pOther, pNested);
    LeaveDockBar(pOther);
    const bool bOtherFirst = nSide == 0 || nSide == 2;
    CPtrArray& arr = pNested->m_arrBars;
    arr.RemoveAll();
    arr.Add(nullptr);
    arr.Add(bOtherFirst ? static_cast<void*>(pOther) : static_cast<void*>(this));
    arr.Add(bOtherFirst ? static_cast<void*>(this) : static_cast<void*>(pOther));
    arr.Add(nullptr);
    for (CExtControlBar* p : {this, pOther}) {
      p->m_pDockBar = pNested;
      TakeSideOf(p, pNested);
      if (p->m_pDockContext != nullptr) p->m_pDockContext->m_uMRUDockID = static_cast<DWORD>(pNested->GetDlgCtrlID());
    }
    // The old rectangle split between the two.
    const extdock::BesideSplit split = extdock::SplitBeside(
        orvo_afx::LayRect{rcOld.left, rcOld.top, rcOld.right, rcOld.bottom}, nSide, nPercent);
    const struct {
      CExtControlBar* pBar;
      orvo_afx::LayRect rc;
    } parts[] = {{pOther, split.other}, {this, split.target}};
    for (const auto& part : parts) {
      const SIZE size{part.rc.Width(), part.rc.Height()};
      part.pBar->SetSizeHorzDocked(size);
      part.pBar->SetSizeVertDocked(size);
      POINT pt{part.rc.left, part.rc.top};
      ::ScreenToClient(pNested->m_hWnd, &pt);
      part.pBar->SetWindowPos(NULL, pt.x, pt.y, size.cx, size.cy,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    }
    // The other bar's old dock bar may hold a container left with one bar.
    CExtDockBar* pOldExt =
        ::IsWindow(hWndOldDock) ? DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWndOldDock)) : nullptr;
    if (pOldExt != nullptr && pOldExt != pNested && !pOldExt->m_bFloating && !pOldExt->IsLocked())
      pOldExt->CollapseNestedContainers();
  }
  if (!::IsWindow(hWndContainer) || !::IsWindow(hWndSite)) return false;
  pSite->RecalcLayout(TRUE);
  if (!::IsWindow(hWndContainer)) return false;
  pContainer->SetWindowPos(NULL, 0, 0, 0, 0, kReframe);
  pContainer->CreateCaptionButtons();
  if (::IsWindow(pNested->m_hWnd)) pNested->RelayoutNestedBars();
  if (::IsWindow(hWndSite)) UpdateOleControlContainerFlags(pSite);
  return true;
}

// Docking next to a bar ---------------------------------------------------------------------------------

bool CExtControlBar::DockNextToBar(CExtControlBar* pBar, bool bSideways, bool bAfter, CFrameWnd* pFrame,
                                   bool bRecalc) {
  if (pBar == nullptr || pBar == this || pBar->m_hWnd == NULL || m_hWnd == NULL) return false;
  if (pFrame == nullptr) pFrame = m_pDockSite;
  if (pFrame == nullptr) return false;
  const HWND hWndFrame = pFrame->m_hWnd;
  const extdock::NextToBarDrop drop = extdock::NextToBarDropOf(GetDockBarId(), bSideways, bAfter);
  InternalDraggingState_t state;
  state.SetEmpty(false);
  state.m_pBar = pBar;
  state.m_nKind = drop.kind;
  if (drop.bSecondOrientation) state.m_nFlags |= InternalDraggingState_t::kSecondOrientation;
  GetWindowRect(&state.m_rc);
  state.SetTarget(this);
  // pBar is the bar that moves, so it carries the drop out; this bar is
  // its target (kinds 1-4 dock pBar beside this bar).
  const bool bDone = pBar->ApplyDropTarget(state, true);
  CFrameWnd* pLive = LiveFrame(hWndFrame);
  if (pLive != nullptr) {
    if (bRecalc) pLive->RecalcLayout(TRUE);
    else pLive->DelayRecalcLayout();
    UpdateOleControlContainerFlags(pLive);
  }
  return bDone;
}
