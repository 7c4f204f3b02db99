// The tear-off bar of a popup menu and the drag that tears the menu off.
// The floating window the receiver answers with is a control bar floated
// through its dock site (ExtTearOffBar.h); any other window tears nothing
// off.
#include "ExtMenuTearOff.h"

#include <climits>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtWndChecks.h"

namespace {

using extchk::IsLive;

bool IsVisible(HWND hWnd) { return IsLive(hWnd) && ::IsWindowVisible(hWnd); }

bool IsButtonUp(UINT nMessage) {
  switch (nMessage) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
      return true;
    default:
      return false;
  }
}

// Bit 15 of a key's flags (the high word of its key data): released.
bool IsKeyUp(UINT nFlags) { return (nFlags & KF_UP) != 0; }

void HideNoActivate(HWND hWnd) {
  ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_HIDEWINDOW);
}

}  // namespace

bool CExtPopupMenuWnd::g_bMenuShowTips = true;
int CExtPopupMenuWnd::g_nTearOffTipStyle = tearoff::kTearOffTipStyle;

// The bar ---------------------------------------------------------------------------------------------------

int CExtPopupMenuWnd::GetTearOffHeight() const {
  CExtPaintManager* pPM = CurrentPaintManager();
  return pPM != nullptr ? pPM->GetTearOffBarHeight() : 0;
}

void CExtPopupMenuWnd::SyncTearOffBar() {
  m_bTearOff = IsTearOffEnabled();
  m_nTearOffHeight = m_bTearOff ? GetTearOffHeight() : 0;
}

bool CExtPopupMenuWnd::GetTearOffRect(RECT& rcClient) const {
  rcClient = RECT{0, 0, 0, 0};
  if (!m_bTearOff || m_nTearOffHeight <= 0) return false;
  // The top band of the content, right of the left area, one pixel down.
  const RECT rcContent = GetContentRect();
  const RECT m = Services().GetMenuBorderMargins();
  rcClient.left = rcContent.left + m.left + m_nLeftAreaWidth + 1;
  rcClient.right = rcContent.right - m.right - 1;
  rcClient.top = rcContent.top + m.top + 1;
  rcClient.bottom = rcClient.top + m_nTearOffHeight;
  return rcClient.right > rcClient.left;
}

bool CExtPopupMenuWnd::IsPointInTearOffBar(CPoint ptClient) const {
  RECT rc;
  return GetTearOffRect(rc) && ::PtInRect(&rc, ptClient) != FALSE;
}

void CExtPopupMenuWnd::PaintTearOffBar(CDC& dc) {
  RECT rc;
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr || !GetTearOffRect(rc)) return;
  bool bHot = false;
  POINT pt;
  if (GetSafeHwnd() != NULL && !QueryModeFlag() && ::GetCursorPos(&pt)) {
    ::ScreenToClient(m_hWnd, &pt);
    bHot = ::PtInRect(&rc, pt) != FALSE;
  }
  pPM->PaintGripStrip(dc, rc, bHot, bHot, reinterpret_cast<LPARAM>(this), 0);
}

void CExtPopupMenuWnd::ShowTearOffTip() {
  ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
  RECT rc;
  if (!g_bMenuShowTips || GetSafeHwnd() == NULL || GetTrackingState().GetTrackedMenu() != this || !GetTearOffRect(rc))
    return;
  ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
  if (m_wndItemTip.IsShown() && ::EqualRect(&m_wndItemTip.GetHotRect(), &rc)) return;
  CString strText;
  if (!Services().LoadResourceString(tearoff::kStrTearOffTip, strText) || strText.IsEmpty())
    strText = tearoff::kTearOffTipText;
  m_wndItemTip.SetTipStyle(g_nTearOffTipStyle);
  m_wndItemTip.SetText(strText);
  m_wndItemTip.Show(m_hWnd, rc);
}

namespace {

const CExtPopupMenuWnd::TEAROFFNOTIFICATON* RunningTearOff() {
  return dynamic_cast<const CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(g_pExtMenuTearOffListener);
}

}  // namespace

HWND CExtPopupMenuWnd::GetTearOffWindow() {
  const TEAROFFNOTIFICATON* pDrag = RunningTearOff();
  return pDrag != nullptr && IsVisible(pDrag->m_hWndFloating) ? pDrag->m_hWndFloating : NULL;
}

const RECT* CExtPopupMenuWnd::GetTearOffWindowRect() {
  const TEAROFFNOTIFICATON* pDrag = RunningTearOff();
  return pDrag != nullptr && !::IsRectEmpty(&pDrag->m_rcCustomFloatPos) ? &pDrag->m_rcCustomFloatPos : nullptr;
}

bool CExtPopupMenuWnd::DoTearOff(CPoint ptScreen) {
  if (GetSafeHwnd() == NULL || !IsTearOffEnabled()) return false;
  for (CExtPopupMenuWnd* p = GetOpenChild(); p != nullptr; p = p->GetOpenChild()) HideNoActivate(p->GetSafeHwnd());
  m_wndItemTip.Hide();
  // Nothing of this object is read after Start: the drag may end the
  // tracking, and the tracking state deletes the menu.
  TEAROFFNOTIFICATON listener(this, ptScreen);
  return listener.Start();
}

// The listener ----------------------------------------------------------------------------------------------

CExtPopupMenuWnd::TEAROFFNOTIFICATON::TEAROFFNOTIFICATON(CExtPopupMenuWnd* pMenu, POINT ptStart)
    : CExtHookSink(true),
      m_hWndMenu(pMenu->GetSafeHwnd()),
      m_hWndReceiver(pMenu->GetCmdReceiver()),
      m_pMenu(pMenu),
      m_ptStart(ptStart),
      m_tracker(ptStart) {}

CExtPopupMenuWnd::TEAROFFNOTIFICATON::~TEAROFFNOTIFICATON() {
  if (g_pExtMenuTearOffListener == this) g_pExtMenuTearOffListener = nullptr;
  DetachFromAllWindows();
  if (m_hWndFloating != NULL && ::GetCapture() == m_hWndFloating) ::ReleaseCapture();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::IsActive() const { return g_pExtMenuTearOffListener == this; }

CExtPopupMenuWnd* CExtPopupMenuWnd::TEAROFFNOTIFICATON::LiveMenu() const {
  // The pointer is only compared until the window shows it is still the
  // menu's: it may point at a deleted object.
  if (!IsLive(m_hWndMenu)) return nullptr;
  const CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndMenu);
  return pWnd != nullptr && pWnd == static_cast<const void*>(m_pMenu) ? m_pMenu : nullptr;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::Notify() {
  if (!IsLive(m_hWndReceiver)) return false;
  ExtSendPointerMessage(m_hWndReceiver, kExtMsgTearOff, reinterpret_cast<WPARAM>(this), 0);
  return true;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::GetTearOffBarScreenRect(RECT& rc) const {
  CExtPopupMenuWnd* pMenu = LiveMenu();
  if (pMenu == nullptr || !pMenu->GetTearOffRect(rc)) return false;
  ::MapWindowPoints(m_hWndMenu, NULL, reinterpret_cast<POINT*>(&rc), 2);
  return true;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::IsPointInTearOffArea(POINT ptScreen) const {
  RECT rcBar;
  const bool bBar = GetTearOffBarScreenRect(rcBar);
  return m_tracker.IsPointInArea(ptScreen, bBar ? &rcBar : nullptr);
}

ExtTearOffBar* CExtPopupMenuWnd::TEAROFFNOTIFICATON::Bar() const {
  CWnd* pWnd = IsLive(m_hWndFloating) ? CWnd::FromHandlePermanent(m_hWndFloating) : nullptr;
  return pWnd != nullptr ? dynamic_cast<ExtTearOffBar*>(pWnd) : nullptr;
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::HookBarFrame() {
  ExtTearOffBar* pBar = Bar();
  const HWND hWndFrame = pBar != nullptr && pBar->TearOffBarFloating() ? pBar->TearOffBarFrame() : NULL;
  if (!IsLive(hWndFrame) || hWndFrame == m_hWndHooked) return;
  // Floating a hidden bar makes it a new frame: the old one is left.
  if (m_hWndHooked != NULL) DetachFromAllWindows();
  m_hWndHooked = AttachToWindow(hWndFrame) ? hWndFrame : NULL;
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::ShowFloating(bool bShow) {
  if (ExtTearOffBar* pBar = Bar()) pBar->TearOffBarShow(bShow);
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::Start() {
  if (!Notify()) return false;  // phase 0: the receiver makes the floating window
  if (!m_tracker.OnStartAnswered(IsLive(m_hWndFloating))) return false;
  return RunDragLoop();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::RunDragLoop() {
  {
    // The hooks give this listener every event until the loop ends, on
    // every way out of it.
    tearoff::ActiveScope<CExtPopupMenuTearOffListener> active(g_pExtMenuTearOffListener, this);
    m_tracker.BeginLoop();
    // The bar is hooked by its floating frame (once it floats). A window
    // that is no control bar ends the drag at its first step.
    if (m_hWndHooked == NULL) HookBarFrame();
    while (m_tracker.ShouldContinue(IsLive(m_hWndMenu), IsLive(m_hWndFloating))) {
      ::MsgWaitForMultipleObjectsEx(0, NULL, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (!PumpWaitingMessages(false)) {
        m_tracker.Cancel();  // WM_QUIT: posted again for the thread's loop
        break;
      }
      DragStep(false);
      PassPaintMessages();
    }
    if (m_hWndFloating != NULL && ::GetCapture() == m_hWndFloating) ::ReleaseCapture();
    DetachFromAllWindows();
    m_hWndHooked = NULL;
  }
  // No longer the active listener: menu tracking may be cancelled now.
  const bool bMenuLive = IsLive(m_hWndMenu);
  const tearoff::EndActions end =
      m_tracker.End(bMenuLive, IsLive(m_hWndReceiver), IsVisible(m_hWndMenu), g_bExtMenuBarTracking);
  if (end.bSendFinished) Notify();
  // The receiver's answer may have closed the menu already.
  if (end.bCancelTracking && IsLive(m_hWndMenu)) CancelMenuTracking();
  // A bar's drop-down that was torn off ends the bars' tracking too, unless
  // the menu's close has ended it already (the bars are told once).
  if (end.bCancelBars && g_bExtMenuBarTracking) CancelBarTrackingAll();
  return m_tracker.IsDone();
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::DragStep(bool) {
  if (m_tracker.IsDone() || !IsLive(m_hWndFloating) || LiveMenu() == nullptr) return;
  Notify();  // phase 1
  CExtPopupMenuWnd* pMenu = LiveMenu();
  if (pMenu == nullptr || !IsLive(m_hWndFloating)) return;
  POINT pt{0, 0};
  const bool bCursorKnown = ::GetCursorPos(&pt) != FALSE;
  RECT rcBar;
  const bool bBar = GetTearOffBarScreenRect(rcBar);
  // Only a control bar docked to a frame's dock site can float. Where its
  // frame lies now: a docked bar lies nowhere yet (it is floated at the
  // first step outside).
  ExtTearOffBar* pBar = Bar();
  const bool bUsable = pBar != nullptr && pBar->TearOffBarReady();
  const bool bFloatingShown = pBar != nullptr && pBar->TearOffBarVisible();
  const HWND hWndPlaced = pBar != nullptr && pBar->TearOffBarFloating() ? pBar->TearOffBarFrame() : NULL;
  RECT rcPlaced{LONG_MIN, LONG_MIN, LONG_MIN, LONG_MIN};
  if (hWndPlaced != NULL) ::GetWindowRect(hWndPlaced, &rcPlaced);
  const tearoff::StepActions a =
      m_tracker.DragStep(pt, bCursorKnown, bUsable, bBar ? &rcBar : nullptr, IsVisible(m_hWndMenu), bFloatingShown,
                         POINT{rcPlaced.left, rcPlaced.top}, hWndPlaced != NULL && m_hWndHooked == hWndPlaced);
  if (a.bCancel) return;
  if (a.bHideBarFirst) ShowFloating(false);
  if (a.bHideMenuTips) {
    pMenu->m_wndItemTip.Hide();
    if (CExtPopupMenuTipWnd* pTip = GetTrackingState().PeekTipWnd()) pTip->Hide();
  }
  if (a.bHideMenu) HideNoActivate(m_hWndMenu);
  if (a.bMoveBar && (pBar = Bar()) != nullptr) pBar->TearOffBarFloatAt(a.ptBar);
  if (a.bHookFrame) HookBarFrame();
  if (a.bShowBar) ShowFloating(true);
  // Floating and showing the bar ran its frame's window procedures.
  if (LiveMenu() == nullptr || !IsLive(m_hWndFloating)) return;
  if (a.bRepaintCoveredPopups) RepaintCoveredPopups(*pMenu);
  if (a.bHideBar) ShowFloating(false);
  if (a.bShowMenu) ShowMenuAgain(*pMenu);
  if (a.bCapture && IsLive(m_hWndFloating) && ::GetCapture() != m_hWndFloating) ::SetCapture(m_hWndFloating);
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::ShowMenuAgain(CExtPopupMenuWnd& menu) {
  m_tracker.SetShowingAgain(true);
  ::SetWindowPos(m_hWndMenu, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW |
                     SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  // The parents' shadows were rendered over what lay beneath them then.
  for (CExtPopupMenuWnd* p = menu.GetParentMenu(); p != nullptr; p = p->GetParentMenu()) {
    p->m_shadowMain.DropKeptStrips();
    if (p->GetSafeHwnd() != NULL) ::RedrawWindow(p->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
  }
  ::RedrawWindow(m_hWndMenu, NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
  m_tracker.SetShowingAgain(false);
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::RepaintCoveredPopups(CExtPopupMenuWnd& menu) const {
  RECT rcFloating;
  if (!::GetWindowRect(m_hWndFloating, &rcFloating)) return;
  for (CExtPopupMenuWnd* p = &menu; p != nullptr; p = p->GetParentMenu()) {
    const HWND hWnd = p->GetSafeHwnd();
    RECT rc, rcCommon;
    if (!IsVisible(hWnd) || !::GetWindowRect(hWnd, &rc) || !::IntersectRect(&rcCommon, &rc, &rcFloating)) continue;
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnFloatingWindowChanged() {
  CExtPopupMenuWnd* pMenu = LiveMenu();
  if (pMenu == nullptr || !pMenu->AreShadowsEnabled()) return;
  for (CExtPopupMenuWnd* p = pMenu; p != nullptr; p = p->GetParentMenu())
    if (p->GetSafeHwnd() != NULL) ::InvalidateRect(p->GetSafeHwnd(), NULL, TRUE);
  m_rcCustomFloatPos = RECT{0, 0, 0, 0};
  PassPaintMessages();
}

// Events ------------------------------------------------------------------------------------------------------

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnMouseWheel(UINT, const MOUSEHOOKSTRUCT*) { return IsActive(); }

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnMouseMove(UINT, int, int) {
  if (!IsActive()) return false;
  DragStep(true);
  return true;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnMouseButton(UINT nMessage, int, int) {
  if (!IsActive()) return false;
  if (IsButtonUp(nMessage)) {
    DragStep(true);
    m_tracker.OnRelease();
  }
  return true;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnKey(UINT, UINT, UINT nFlags) {
  if (!IsActive()) return false;
  // A key pressed ends the drag where the cursor is; the release of a key
  // held before the drag began does not.
  if (!IsKeyUp(nFlags)) {
    DragStep(true);
    m_tracker.OnRelease();
  }
  return true;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::HandleHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                                               WPARAM& wParam, LPARAM& lParam) {
  const bool bHandled = CExtHookSink::HandleHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
  if (hWndHooked != m_hWndHooked) return bHandled;
  bool bChanged = false;
  switch (nMessage) {
    case WM_SHOWWINDOW:
      if (wParam == FALSE) m_tracker.SetShowingAgain(true);
      bChanged = true;
      break;
    default:
      // The frame's new rectangle (a pointer: only from this thread).
      if (ExtIsMessage(nMessage, kExtMsgCustomFloatPos) && reinterpret_cast<HWND>(wParam) == hWndHooked &&
          lParam != 0 && ExtIsOwnPointerMessage(nMessage, wParam, lParam)) {
        m_rcCustomFloatPos = *reinterpret_cast<const RECT*>(lParam);
        bChanged = true;
      }
      break;
  }
  if (bChanged) OnFloatingWindowChanged();
  return bHandled;
}
