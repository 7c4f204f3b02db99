// The control bar's slots of drag and dock, docking operations and
// floating frames. Those parts of the layer fill them in derived code and
// here; until then the bar keeps what the framework does: a drag runs the
// framework's dock context (outline, dock or float where the button goes
// up), and floating, docking at a side and toggling use the frame's
// docking.
//
// Lifetime: the framework's drag may float the bar into a new frame or
// destroy it with its frame; the window handle is tested after it.
#include "ExtBarLayerState.h"
#include "ExtControlBar.h"

// Drag and dock ------------------------------------------------------------------------------------

void CExtControlBar::DragDockTrackingLoop(const POINT& ptScreen, const POINT&, int cxThreshold, int cyThreshold) {
  if (IsFrameDockingLocked(m_pDockSite) || !CanStartDragging() || m_pDockContext == nullptr) return;
  const HWND hWnd = m_hWnd;
  if (cxThreshold > 0 && cyThreshold > 0 && !::DragDetect(hWnd, ptScreen)) {
    // A click, not a drag: the bar's content takes the focus.
    const HWND hChild = ::IsWindow(hWnd) ? ::GetWindow(hWnd, GW_CHILD) : NULL;
    const HWND hFocus = hChild != NULL && CWnd::FromHandlePermanent(hChild) != nullptr ? hChild : hWnd;
    if (::IsWindow(hFocus) && QueryFocusChangingEnabledForBar(hFocus) && ::IsWindow(hFocus)) ::SetFocus(hFocus);
    return;
  }
  if (!::IsWindow(hWnd)) return;
  m_nTrackFlags |= kTrackDragging;
  SetDraggedBar(this);
  ShowDragStatusText();
  POINT pt;
  if (!::GetCursorPos(&pt)) pt = ptScreen;
  m_pDockContext->StartDrag(pt);
  if (GetDraggedBar() == this) SetDraggedBar(nullptr);
  if (!::IsWindow(hWnd)) return;
  m_nTrackFlags = static_cast<BYTE>(m_nTrackFlags & ~kTrackDragging);
  ShowIdleStatusText();
}

void CExtControlBar::EndDragTracking(bool) {
  m_nTrackFlags = static_cast<BYTE>(m_nTrackFlags & ~kTrackDragging);
  if (GetDraggedBar() == this) SetDraggedBar(nullptr);
}

void CExtControlBar::OnDragMove(const POINT&, bool) {}

bool CExtControlBar::ApplyDropTarget(const InternalDraggingState_t&, bool) { return false; }

// Docking operations ----------------------------------------------------------------------------------

bool CExtControlBar::DockIntoNestedContainer(CExtControlBar*, UINT, int) { return false; }

bool CExtControlBar::ToggleFloating() {
  if (m_pDockContext == nullptr || m_pDockSite == nullptr || !CanToggleFloat()) return false;
  m_pDockContext->ToggleDocking();
  return true;
}

bool CExtControlBar::FloatBar(POINT ptScreen, DWORD dwAlign) {
  if (m_pDockSite == nullptr || m_hWnd == NULL) return false;
  m_pDockSite->FloatControlBar(this, ptScreen, dwAlign);
  return true;
}

bool CExtControlBar::DockAtFrameSide(UINT nDockBarId, bool, int, bool bRecalc) {
  if (m_pDockSite == nullptr || m_hWnd == NULL || m_pDockSite->GetControlBar(nDockBarId) == nullptr) return false;
  m_pDockSite->DockControlBar(this, nDockBarId);
  if (bRecalc) m_pDockSite->RecalcLayout(TRUE);
  return true;
}

bool CExtControlBar::DockBesideBar(int, CExtControlBar*, UINT) { return false; }
bool CExtControlBar::DockNextToBar(CExtControlBar*, bool) { return false; }
bool CExtControlBar::DockIntoRing(UINT, UINT, bool) { return false; }
bool CExtControlBar::ReservedDockQuery(CExtControlBar*, UINT, LPARAM, LPARAM) { return false; }

// Floating frames --------------------------------------------------------------------------------------

CFrameWnd* CExtControlBar::CreateFloatingFrame(DWORD dwStyle) {
  return m_pDockSite != nullptr ? m_pDockSite->CreateFloatingFrame(dwStyle) : nullptr;
}
