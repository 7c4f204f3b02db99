// CExtDockBar: putting a bar into a dock bar (at a rectangle, as a row of
// its own beside another bar's row, as the first or last row).
//
// Order matters here: the bar is re-parented before it leaves its old dock
// bar, because leaving may destroy the old dock bar's floating frame (and
// with it the bar, were it still a child there); and its new entry is made
// before the old one goes, so that the frame-wide clean-up of stale entries
// never takes the new one.
#include <cstdint>

#include "DockEntryList.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "ExtPmHolder.h"

using extdockwin::BarId;
using extdockwin::LibraryBar;
using extdockwin::TakesWholeRow;

namespace {

constexpr UINT kHideForMove = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;   // 0x0097
constexpr UINT kShowAfterMove = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;  // 0x0057
constexpr UINT kShowInRow = kShowAfterMove | SWP_FRAMECHANGED;                                           // 0x0077
constexpr UINT kMoveToRect = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;                             // 0x0114
constexpr UINT kMoveToCorner = kMoveToRect | SWP_NOSIZE;                                                 // 0x0115
constexpr UINT kMoveAgain = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOSENDCHANGING;          // 0x041C

// A floating frame left with no visible bar: hidden while it still holds
// bars, destroyed when it holds none.
void SettleEmptiedFloatingFrame(HWND hWndFrame, CDockBar* pFloatDock) {
  if (hWndFrame == NULL || !::IsWindow(hWndFrame) || pFloatDock == nullptr) return;
  if (pFloatDock->GetDockedVisibleCount() != 0) return;
  CWnd* pFrame = CWnd::FromHandlePermanent(hWndFrame);
  if (pFrame == nullptr) return;
  if (pFloatDock->GetDockedCount() == 0) pFrame->DestroyWindow();
  else pFrame->ShowWindow(SW_HIDE);
}

}  // namespace

// The bar takes this dock bar's side, all four border lines, and the
// floating style exactly when this dock bar floats.
static void TakeDockBarStyle(CControlBar* pBar, const CExtDockBar* pDock) {
  DWORD dwStyle = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
  dwStyle |= (pDock->m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
  if (pDock->m_bFloating) dwStyle |= CBRS_FLOATING;
  pBar->SetBarStyle(dwStyle);
}

// The bar becomes a hidden child of this dock bar (its layout frozen
// meanwhile: the move is the dock bar's, not the user's) and takes its
// style.
static void AdoptBar(CControlBar* pBar, CExtDockBar* pDock) {
  if (::GetParent(pBar->m_hWnd) != pDock->m_hWnd) {
    pBar->ShowWindow(SW_HIDE);
    extdockwin::LayoutFreeze freeze{pBar};
    pBar->SetParent(pDock);
  }
  TakeDockBarStyle(pBar, pDock);
}

void CExtDockBar::TakeFromOldDockBar(CControlBar* pBar, CDockBar* pOld, bool bPlaceholder, bool bDelayRecalc) {
  if (pOld == nullptr || pOld == this || !::IsWindow(pOld->m_hWnd)) return;
  CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
  if (pOldExt == nullptr) {
    pOld->RemoveControlBar(pBar, -1, bPlaceholder ? 1 : 0);
    return;
  }
  const bool bOldFloating = pOldExt->m_bFloating != FALSE;
  // -1: this removal only; stale entries elsewhere are this dock bar's to clear.
  pOldExt->RemoveBarEntry(pBar, -1, bPlaceholder ? 1 : -1, bDelayRecalc);
  if (!bOldFloating && ::IsWindow(pOld->m_hWnd) && !pOldExt->IsLocked()) pOldExt->CollapseNestedContainers();
}

void CExtDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect, bool bMoveToRect) {
  if (pBar == nullptr || pBar->m_hWnd == NULL || m_hWnd == NULL) return;
  CRect rectWindow;
  pBar->GetWindowRect(&rectWindow);
  const int nOldPos = FindBar(pBar);
  if (nOldPos > 0 && (lpRect == NULL || rectWindow == *lpRect)) return;

  if (m_bFloating) {
    // A floating dock bar takes the bar's sizing and, one bar per frame,
    // its caption.
    m_dwStyle |= pBar->m_dwDockStyle & CBRS_FLOAT_MULTI;
    m_dwStyle = (m_dwStyle & ~(CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED)) |
                (pBar->m_dwStyle & (CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED));
    if (!(m_dwStyle & CBRS_FLOAT_MULTI)) {
      CString text;
      pBar->GetWindowText(text);
      SetWindowText(text);
    }
  }
  TakeDockBarStyle(pBar, this);

  CDockBar* pOld = pBar->m_pDockBar;
  const bool bHideForMove = pOld != nullptr && pOld != this && pBar->IsWindowVisible();
  if (bHideForMove) pBar->SetWindowPos(NULL, 0, 0, 0, 0, kHideForMove);

  // The new entry first.
  int nPos;
  CRect rectClient(0, 0, 0, 0);
  if (lpRect != NULL) {
    rectClient = *lpRect;
    ScreenToClient(&rectClient);
    nPos = Insert(pBar, rectClient, rectClient.CenterPoint());
    nPos = extdock::BreakAroundWholeRowBars(m_arrBars, nPos,
                                            [](void* p) { return TakesWholeRow(static_cast<CControlBar*>(p)); });
  } else {
    nPos = extdock::InsertAsEdgeRow(m_arrBars, pBar, false);
  }

  if (::GetParent(pBar->m_hWnd) != m_hWnd) {
    CExtControlBar* pLibrary = LibraryBar(pBar);
    CFrameWnd* pBarFrame = pBar->GetParentFrame();
    if (pLibrary != nullptr && pLibrary->IsFixedMode() && pLibrary->IsFixedModeForLayout() &&
        pBarFrame != nullptr && pBarFrame != pBar->m_pDockSite) {
      pBarFrame->ShowWindow(SW_HIDE);
      PassPaintMessages(true, true, true);
    }
    extdockwin::LayoutFreeze freeze{pBar};
    pBar->SetParent(this);
  }
  if (lpRect != NULL) {
    pBar->SetWindowPos(NULL, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(), kMoveToRect);
  } else {
    pBar->SetWindowPos(NULL, -2 * GetSystemMetrics(SM_CXBORDER), -2 * GetSystemMetrics(SM_CYBORDER), 0, 0,
                       kMoveToCorner);
  }

  // The old place goes.
  if (pOld == this) {
    RemoveBarEntry(pBar, FindBar(pBar, nPos) > 0 ? nPos : -1, -1, true);
    nPos = FindBar(pBar);
  } else {
    TakeFromOldDockBar(pBar, pOld, m_bFloating && (pOld == nullptr || !pOld->m_bFloating), false);
  }
  pBar->m_pDockBar = this;
  if (bMoveToRect && lpRect != NULL && !bHideForMove)
    pBar->SetWindowPos(NULL, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(), kMoveAgain);

  if (!m_bFloating) {
    // Any other entry of the bar in the frame's dock bars is stale now.
    bool bFound = true;
    for (int nGuard = 0; bFound && nGuard < 64; ++nGuard) {
      bFound = false;
      if (m_pDockSite == nullptr) break;
      CPtrList& list = m_pDockSite->m_listControlBars;
      for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !bFound;) {
        CControlBar* pOther = static_cast<CControlBar*>(list.GetNext(pos));
        CDockBar* pDock = pOther != nullptr && pOther->IsDockBar() ? static_cast<CDockBar*>(pOther) : nullptr;
        if (pDock == nullptr) pDock = extdockwin::NestedDockBarOf(pOther);
        if (pDock == nullptr || pDock == this) continue;
        int n = extdock::FindBarOrPlaceholder(pDock->m_arrBars, pBar, BarId(pBar));
        if (n > 0) {
          extdock::RemoveEntryCollapsing(pDock->m_arrBars, n);
          bFound = true;
        }
      }
    }
  }
  nPos = FindBar(pBar);
  if (nPos > 0 && LibraryBar(pBar) != nullptr && LibraryBar(pBar)->OccupiesWholeRow())
    extdock::MoveToOwnRow(m_arrBars, nPos);
  if (bHideForMove) pBar->SetWindowPos(NULL, 0, 0, 0, 0, kShowAfterMove);
  CFrameWnd* pFrame = GetDockingFrame();
  if (pFrame != nullptr) pFrame->DelayRecalcLayout();
}

// Another bar entry of the row that holds entry n, or null.
CControlBar* CExtDockBar::RowCompanion(int n) const {
  for (int step : {-1, 1})
    for (int i = n + step; i > 0 && i < m_arrBars.GetSize() && m_arrBars[i] != nullptr; i += step)
      if (extdock::IsBarEntry(m_arrBars[i])) return static_cast<CControlBar*>(m_arrBars[i]);
  return nullptr;
}

void CExtDockBar::InsertBarAsRow(CControlBar* pRefBar, CControlBar* pBar, bool bBefore) {
  if (pBar == nullptr || pBar->m_hWnd == NULL || m_hWnd == NULL) return;
  CDockBar* pOld = pBar->m_pDockBar;
  HWND hWndOld = pOld != nullptr ? pOld->m_hWnd : NULL;
  HWND hWndOldFrame = NULL;
  if (pOld != nullptr && pOld->m_bFloating && pOld != this) hWndOldFrame = ::GetParent(pOld->m_hWnd);
  AdoptBar(pBar, this);
  if (pOld == this) {
    int n = FindBar(pBar);
    // The bar as its own reference: its row is the one it shares with the
    // others, so one of them stands for it once its entry is gone.
    if (pRefBar == pBar) pRefBar = n > 0 ? RowCompanion(n) : nullptr;
    if (n > 0) extdock::RemoveEntryCollapsing(m_arrBars, n);
  } else {
    TakeFromOldDockBar(pBar, pOld, false, true);
  }
  int nRef = pRefBar != nullptr ? FindBar(pRefBar) : -1;
  if (nRef <= 0) nRef = bBefore ? 1 : static_cast<int>(m_arrBars.GetSize()) - 1;
  extdock::InsertAsRow(m_arrBars, nRef, pBar, bBefore);
  pBar->m_pDockBar = this;
  if (pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_uMRUDockID = GetDlgCtrlID();
  if (hWndOldFrame != NULL && ::IsWindow(hWndOld))
    SettleEmptiedFloatingFrame(hWndOldFrame, DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(hWndOld)));
  pBar->SetWindowPos(NULL, 0, 0, 0, 0, kShowInRow);
  RelayoutNestedBars();
  if (hWndOld != NULL && ::IsWindow(hWndOld) && hWndOld != m_hWnd) {
    CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWndOld));
    if (pOldExt != nullptr) pOldExt->RelayoutNestedBars();
  }
  if (DYNAMIC_DOWNCAST(CMiniFrameWnd, GetParentFrame()) == nullptr) RemoveEmptyRings();
}

void CExtDockBar::InsertBarAsEdgeRow(CControlBar* pBar, bool bFar) {
  if (pBar == nullptr || pBar->m_hWnd == NULL || m_hWnd == NULL) return;
  const UINT nId = GetDlgCtrlID();
  const bool bFirst = bFar && (nId == AFX_IDW_DOCKBAR_RIGHT || nId == AFX_IDW_DOCKBAR_BOTTOM);
  CDockBar* pOld = pBar->m_pDockBar;
  if (pOld == this) {
    const int nPos = FindBar(pBar);
    if (bFirst && nPos == 1) return;  // already the first row's first bar
    if (nPos > 0) extdock::RemoveEntryCollapsing(m_arrBars, nPos);
  } else {
    HWND hWndOldFrame = pOld != nullptr && pOld->m_bFloating ? ::GetParent(pOld->m_hWnd) : NULL;
    HWND hWndOld = pOld != nullptr ? pOld->m_hWnd : NULL;
    AdoptBar(pBar, this);
    if (pOld != nullptr && pOld->m_bFloating) {
      pOld->RemoveControlBar(pBar, -1, 0);
      if (hWndOldFrame != NULL && ::IsWindow(hWndOld))
        SettleEmptiedFloatingFrame(hWndOldFrame, DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(hWndOld)));
    } else {
      TakeFromOldDockBar(pBar, pOld, false, true);
    }
  }
  extdock::InsertAsEdgeRow(m_arrBars, pBar, bFirst);
  pBar->m_pDockBar = this;
  if (pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_uMRUDockID = nId;
  pBar->SetWindowPos(NULL, 0, 0, 0, 0, kShowInRow);
  RemoveEmptyRings();
}
