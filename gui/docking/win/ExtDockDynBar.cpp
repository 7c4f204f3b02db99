// CExtDockDynBar: the dock bar inside a nested container. Its rows share
// the container's client area (NestedLayout.h); once it holds one bar or
// none, the container collapses: the last bar takes the container's place
// and size in the dock bar outside, or the container simply goes.
//
// Lifetime: moving bars runs their window procedures, which may destroy
// windows (a bar's owner may react to its size); collapsing destroys the
// container and, with it, this dock bar. Every window is looked up again
// by its handle after such a call, and nothing of this object is touched
// once the container's window is gone.
#include <vector>

#include "DockEntryList.h"
#include "ExtBarKinds.h"
#include "ExtDockBarBars.h"
#include "ExtDynControlBar.h"

IMPLEMENT_DYNAMIC(CExtDockDynBar, CExtDockBar)

BEGIN_MESSAGE_MAP(CExtDockDynBar, CExtDockBar)
  ON_WM_SIZE()
END_MESSAGE_MAP()

using extdockwin::LibraryBar;

namespace {

constexpr UINT kNestedMove = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;  // 0x0234

using extdockwin::LiveDockBar;

}  // namespace

CExtDockDynBar::CExtDockDynBar() : CExtDockBar(0), m_nNestedFlags(0) { m_bAutoDelete = TRUE; }

CExtDynControlBar* CExtDockDynBar::Container() const {
  return m_hWnd != NULL ? DYNAMIC_DOWNCAST(CExtDynControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)))
                        : nullptr;
}

bool CExtDockDynBar::IsNestedHorizontal() const {
  if (m_hWnd == NULL) return true;
  const UINT nId = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
  return nId == AFX_IDW_DOCKBAR_TOP || nId == AFX_IDW_DOCKBAR_BOTTOM;
}

extdock::NestedLayout CExtDockDynBar::CollectLayout() const {
  const bool bHorz = IsNestedHorizontal();
  return extdock::CollectNestedLayout(m_arrBars, [bHorz](void* p) {
    CControlBar* pBar = static_cast<CControlBar*>(p);
    extdock::NestedBarInfo info;
    if (pBar->m_hWnd == NULL || !pBar->IsVisible()) return info;
    info.visible = true;
    CExtControlBar* pExt = LibraryBar(pBar);
    if (pExt != nullptr) {
      const SIZE size = bHorz ? pExt->GetSizeHorzDocked() : pExt->GetSizeVertDocked();
      info.length = bHorz ? size.cx : size.cy;
      info.thickness = bHorz ? size.cy : size.cx;
      info.minLength = bHorz ? pExt->GetMinExtentHorz() : pExt->GetMinExtentVert();
      info.minThickness = bHorz ? pExt->GetMinExtentVert() : pExt->GetMinExtentHorz();
    } else {
      CRect rect;
      pBar->GetWindowRect(&rect);
      info.length = bHorz ? rect.Width() : rect.Height();
      info.thickness = bHorz ? rect.Height() : rect.Width();
    }
    return info;
  });
}

void CExtDockDynBar::CollectBars(CArray<CControlBar*, CControlBar*>& arr) const {
  for (int i = 1; i < m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = GetDockedControlBar(i);
    if (pBar != nullptr) arr.Add(pBar);
  }
}

void CExtDockDynBar::LeaveFrameList() {
  if ((m_nNestedFlags & kLeftFrameList) != 0 || m_pDockSite == nullptr) return;
  if (m_pDockSite->m_listControlBars.Find(this) == nullptr) return;
  m_pDockSite->RemoveControlBar(this);
  m_nNestedFlags |= kLeftFrameList;
}

void CExtDockDynBar::OnSize(UINT nType, int cx, int cy) {
  CExtDockBar::OnSize(nType, cx, cy);
  LeaveFrameList();
}

BOOL CExtDockDynBar::PreTranslateMessage(MSG* pMsg) { return CDockBar::PreTranslateMessage(pMsg); }

bool CExtDockDynBar::SetLocked(bool bLock) {
  const bool bChanged = CExtDockBar::SetLocked(bLock);
  CExtDynControlBar* pContainer = Container();
  CExtDockBar* pHolder = pContainer != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar) : nullptr;
  if (pHolder != nullptr && pHolder != this) pHolder->SetLocked(bLock);
  return bChanged;
}

CSize CExtDockDynBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  CRect rect(0, 0, 0, 0);
  if (m_hWnd != NULL) GetWindowRect(&rect);
  const CSize size = rect.Size();
  const extdock::NestedLayout layout = CollectLayout();
  if (!layout.rows.empty() && bStretch && size.cx >= 1 && size.cy >= 1) {
    CRect client;
    GetClientRect(&client);
    LayoutNestedRows(layout, client.Size());
  }
  return size;
}

void CExtDockDynBar::LayoutNestedRows(const extdock::NestedLayout& layout, CSize client) {
  const bool bHorz = IsNestedHorizontal();
  const extdock::NestedPass pass = extdock::RunNestedRowPass(layout, orvo_afx::LaySize{client.cx, client.cy}, bHorz);
  // The sizes are stored first, the windows moved after, each by its
  // handle: a move runs the bar's window procedure.
  std::vector<HWND> windows;
  for (const extdock::NestedPlacement& place : pass.places) {
    CControlBar* pBar = static_cast<CControlBar*>(place.bar);
    CExtControlBar* pExt = LibraryBar(pBar);
    if (pExt != nullptr) {
      if (bHorz) pExt->SetSizeHorzDocked(SIZE{place.length, place.thickness});
      else pExt->SetSizeVertDocked(SIZE{place.thickness, place.length});
    }
    windows.push_back(pBar->m_hWnd);
  }
  HDWP hDwp = ::BeginDeferWindowPos(static_cast<int>(pass.places.size()));
  for (size_t i = 0; i < pass.places.size(); ++i) {
    const orvo_afx::LayRect& r = pass.places[i].rect;
    if (!::IsWindow(windows[i])) continue;
    if (hDwp != NULL) hDwp = ::DeferWindowPos(hDwp, windows[i], NULL, r.left, r.top, r.Width(), r.Height(), kNestedMove);
    // A failed batch is gone: the rest move one by one.
    if (hDwp == NULL) ::SetWindowPos(windows[i], NULL, r.left, r.top, r.Width(), r.Height(), kNestedMove);
  }
  if (hDwp != NULL) ::EndDeferWindowPos(hDwp);
  for (HWND hWnd : windows) {
    if (!::IsWindow(hWnd)) continue;  // gone while the others moved
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWnd));
    if (pExt != nullptr) pExt->AdjustChildToClient(-1, -1, true);
  }
}

void CExtDockDynBar::RelayoutNestedBars() {
  if (IsLocked() || (m_nRelayoutFlags & kRelayoutRunning) || m_hWnd == NULL) return;
  const HWND hWnd = m_hWnd;
  m_nRelayoutFlags |= kRelayoutRunning;
  CalcFixedLayout(TRUE, IsNestedHorizontal());
  if (!::IsWindow(hWnd)) return;
  m_nRelayoutFlags &= static_cast<BYTE>(~kRelayoutRunning);
  CExtDockBar::RelayoutNestedBars();
}

void CExtDockDynBar::CollapseNestedContainers() {
  if (IsLocked() || m_hWnd == NULL) return;
  int nBars = 0, nPlaceholders = 0;
  CControlBar* pLast = nullptr;
  for (int i = 1; i < m_arrBars.GetSize(); ++i) {
    void* p = m_arrBars[i];
    if (p == nullptr) continue;
    if (extdock::IsBarEntry(p)) {
      ++nBars;
      pLast = static_cast<CControlBar*>(p);
    } else {
      ++nPlaceholders;
    }
  }
  if (nBars >= 2 || (nBars == 1 && nPlaceholders >= 1) || nPlaceholders >= 2) {
    CExtDockBar::CollapseNestedContainers();
    return;
  }
  CExtDynControlBar* pContainer = Container();
  if (pContainer == nullptr || pContainer->m_hWnd == NULL) return;
  CDockBar* pOuter = pContainer->m_pDockBar;
  CFrameWnd* pSite = m_pDockSite;
  CFrameWnd* pHolderFrame = GetParentFrame();
  const bool bInMiniFrame = DYNAMIC_DOWNCAST(CMiniFrameWnd, pHolderFrame) != nullptr;
  if (bInMiniFrame) pHolderFrame->DelayRecalcLayout();
  const HWND hWndContainer = pContainer->m_hWnd;
  const HWND hWndOuter = pOuter != nullptr ? pOuter->m_hWnd : NULL;

  if (nBars == 0) {
    pContainer->ClearNestedDockBar();
    LeaveFrameList();
    if (pOuter != nullptr && ::IsWindow(hWndOuter)) pOuter->CDockBar::RemoveControlBar(pContainer, -1, 0);
  } else {
    // The last bar takes the container's entry, size and side.
    const int nEntry = pOuter != nullptr ? pOuter->FindBar(pContainer) : -1;
    if (nEntry > 0) pOuter->m_arrBars.SetAt(nEntry, pLast);
    CExtControlBar* pExt = LibraryBar(pLast);
    if (pExt != nullptr && !pExt->IsFixedMode()) {
      CRect rect;
      pContainer->GetWindowRect(&rect);
      if (pOuter != nullptr && (pOuter->m_dwStyle & CBRS_ORIENT_HORZ)) pExt->SetSizeHorzDocked(rect.Size());
      else pExt->SetSizeVertDocked(rect.Size());
      pExt->SetBarStyle((pExt->GetBarStyle() & ~CBRS_ALIGN_ANY) | (pContainer->GetBarStyle() & CBRS_ALIGN_ANY) |
                        CBRS_BORDER_ANY);
    }
    m_arrBars.RemoveAll();
    m_arrBars.Add(nullptr);
    pLast->m_pDockBar = pOuter;
    if (pOuter != nullptr && ::IsWindow(hWndOuter) && pLast->m_hWnd != NULL) {
      extdockwin::LayoutFreeze freeze{pLast};
      pLast->SetParent(pOuter);
    }
    pContainer->ClearNestedDockBar();
    LeaveFrameList();
  }
  // The container goes, and this dock bar (its child) with it: nothing of
  // this object is touched from here on.
  if (::IsWindow(hWndContainer)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndContainer);
    if (pWnd != nullptr) pWnd->DestroyWindow();
    else ::DestroyWindow(hWndContainer);
  }
  if (!bInMiniFrame && pSite != nullptr && ::IsWindow(pSite->m_hWnd)) pSite->DelayRecalcLayout();
  CExtDockBar* pOuterExt = LiveDockBar(hWndOuter);
  if (pOuterExt != nullptr) pOuterExt->CollapseNestedContainers();
}
