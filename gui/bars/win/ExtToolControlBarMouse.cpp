// The toolbar's mouse, tips, drop-downs and command update. Every step
// that may run foreign code (a button's click, a menu, a command handler)
// keeps the bar's window handle and re-checks it, and the button's index,
// before the bar touches either again.
#include "ExtToolControlBar.h"

#include <windowsx.h>

#include "ExtBarMdiRightButton.h"
#include "ExtControlOnToolBar.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtSeenMessage.h"
#include "MenuTrackingState.h"

namespace {

bool IsTrackButtonMenuMessage(UINT nMsg) {
  return CExtToolControlBar::g_nMsgTrackButtonMenu != 0 && nMsg == CExtToolControlBar::g_nMsgTrackButtonMenu;
}

// True for a move to where the cursor stood when the tracked menu was
// opened: the system's own, as a window under the resting cursor came or
// went (the new menu, the one it replaced), not the user's.
bool IsMoveWhereMenuOpened(HWND hWnd, CPoint point) {
  POINT pt = point;
  ::ClientToScreen(hWnd, &pt);
  const POINT ptAt = ExtMenuTrackingState().GetCursorAtTrack();
  return pt.x == ptAt.x && pt.y == ptAt.y;
}

}  // namespace

// Tracking of drop-downs ------------------------------------------------------------------------------------------

void CExtToolControlBar::ToolbarTrackButton(int nIndex) {
  if (m_hWnd == NULL) return;
  if (CExtBarButton* pOld = ToolbarGetButton(m_nTracked)) {
    pOld->ModifyStyle(0, ExtTbbs::kChecked | ExtTbbs::kPressed | ExtTbbs::kIndeterminate);
    pOld->ClearHotKeyboard();
    pOld->RedrawButton();
  }
  m_nTracked = -1;
  if (CExtBarButton* pNew = ToolbarGetButton(nIndex)) {
    m_nTracked = nIndex;
    pNew->ModifyStyle(ExtTbbs::kPressed, ExtTbbs::kChecked | ExtTbbs::kIndeterminate);
    pNew->SetHotKeyboard();
    pNew->RedrawButton();
  }
  UpdateWindow();
}

namespace {

// Every live toolbar stops showing a button as open.
void EndButtonTrackingInAllToolbars() {
  for (int i = 0; i < CExtControlBar::GetAllBarsCount(); ++i) {
    CExtControlBar* pBar = CExtControlBar::GetAllBarsAt(i);
    if (pBar == nullptr || pBar->GetSafeHwnd() == NULL || !::IsWindow(pBar->GetSafeHwnd())) continue;
    if (CExtToolControlBar* pToolBar = DYNAMIC_DOWNCAST(CExtToolControlBar, pBar)) pToolBar->ToolbarTrackButton(-1);
  }
}

// The menus sit below the bars: a top-level menu that closes while a bar's
// menu is tracked cancels the bars' tracking through this (else the flag
// would stay set, and hovering a button would reopen its drop-down).
[[maybe_unused]] const bool g_bCancellerInstalled =
    (SetBarTrackingCanceller(&EndButtonTrackingInAllToolbars), true);

// The controls sit below the bars too: a button or edit placed on a toolbar
// asks through this whether its parent is one.
bool IsExtToolBar(const CWnd* pWnd) { return pWnd->IsKindOf(RUNTIME_CLASS(CExtToolControlBar)); }
[[maybe_unused]] const bool g_bToolBarQueryInstalled = (ExtSetToolBarQuery(&IsExtToolBar), true);

}  // namespace

void CExtToolControlBar::CancelBarTrackingAll() {
  // Clears the tracking flag, ends every toolbar's open button, closes the
  // tracked menu (unless it is closing already) and the tips.
  ::CancelBarTrackingAll();
}

bool CExtToolControlBar::TrackButtonMenu(int nIndex, bool bSelectAny, bool bPost, bool bNoAnimation) {
  if (ExtToolbarGlobals::g_bMenuTracking && m_nTracked == nIndex) return true;
  CExtBarButton* p = ToolbarGetButton(nIndex);
  if (!IsShown() || p == nullptr || p->IsDisabled() || (p->GetStyle() & ExtTbbs::kHidden) || !p->IsAbleToTrackMenu())
    return false;
  CPoint pt;
  if (!::GetCursorPos(&pt)) return false;
  if (bPost) {
    PostMessage(g_nMsgTrackButtonMenu, WPARAM(nIndex), bNoAnimation ? 1 : 0);
    return true;
  }
  ScreenToClient(&pt);
  p->OnTrackPopup(pt, bSelectAny, bNoAnimation);
  return true;
}

LRESULT CExtToolControlBar::HandleTrackButtonMenu(WPARAM wParam, LPARAM lParam) {
  // The window that must take input: the owner (or parent) of a bar
  // outside a frame, else its docking frame.
  CWnd* pGate = IsDialogHosted() ? (GetOwner() != nullptr ? GetOwner() : GetParent()) : GetDockingFrame();
  if ((pGate != nullptr && !pGate->IsWindowEnabled()) || m_buttons.empty()) return 0;
  // The request was posted: the buttons may have changed since. An index
  // that no longer names a button ends every bar's tracking (the menu it
  // meant to move on from closes), as the menu bar does.
  const INT_PTR nIndex = INT_PTR(wParam);
  if (nIndex < 0 || nIndex >= GetButtonsCount()) {
    CancelBarTrackingAll();
    return 0;
  }
  CExtBarButton* p = ToolbarGetButton(int(nIndex));
  if (p->IsAbleToTrackMenu() && IsMenuTracking()) {
    TrackButtonMenu(int(nIndex), true, false, lParam != 0);
  } else {
    CancelBarTrackingAll();
    ReleaseMouse();
  }
  return 0;
}

// Mouse ------------------------------------------------------------------------------------------------------------

void CExtToolControlBar::BringFloatingFrameToTop() {
  CFrameWnd* pFrame = BarIsFloating() ? GetParentFrame() : nullptr;
  const HWND hFrame = pFrame != nullptr ? pFrame->GetSafeHwnd() : NULL;
  // Already above every other window: nothing to move (the frame would
  // get a position change on every mouse move otherwise).
  if (hFrame == NULL || ::GetWindow(hFrame, GW_HWNDPREV) == NULL) return;
  ::SetWindowPos(hFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CExtToolControlBar::OnMouseMoveTracking(UINT nFlags, CPoint point) {
  if (IsMenuTracking() && !ExtToolbarGlobals::g_bMenuTracking) return CExtControlBar::OnMouseMoveTracking(nFlags, point);
  const HWND hWnd = m_hWnd;
  if (ExtToolbarGlobals::g_bFloatingBarToTop) {
    BringFloatingFrameToTop();
    if (!::IsWindow(hWnd)) return true;
  }
  if (m_nTrackFlags & kTrackAny) return CExtControlBar::OnMouseMoveTracking(nFlags, point);
  if (CExtBarButton* pPressed = ToolbarGetButton(m_nPressed)) {
    const bool bOver = HitTest(point) == m_nPressed && ::GetCapture() == hWnd;
    if (!bOver && ::GetCapture() != hWnd) {
      m_nPressed = -1;
      return true;
    }
    const UINT nStyle = bOver ? (pPressed->GetStyle() | ExtTbbs::kPressed) : (pPressed->GetStyle() & ~ExtTbbs::kPressed);
    SetButtonStyle(m_nPressed, nStyle);
    UpdateWindow();
    return true;
  }
  // With a bar's menu open the hovered button's menu opens: only when the
  // mouse moved. A keyboard walk to the next menu under a resting cursor
  // keeps the menu it opened.
  if (ExtToolbarGlobals::g_bMenuTracking && IsMenuTracking() && IsMoveWhereMenuOpened(hWnd, point)) return true;
  int nHit = -1;
  CWnd* pActive = CWnd::GetActiveWindow();
  if (IsMenuTracking() ||
      (pActive != nullptr && AreWindowsInOneTree(hWnd, pActive->GetSafeHwnd(), true, true, true))) {
    nHit = HitTest(point);
    if (nHit >= 0 && IsFrameInHelpMode() && ToolbarGetButton(nHit)->CommandIdFromPoint(point) != -3) nHit = -1;
  }
  if (nHit != m_nHover) {
    if (CExtBarButton* pOld = ToolbarGetButton(m_nHover)) {
      pOld->SetHover(false);
      pOld->RedrawButton();
      bool bSuppress = false;
      pOld->OnHover(point, false, bSuppress);
      if (!::IsWindow(hWnd)) return true;
    }
    m_nHover = nHit;
    CExtBarButton* pNew = ToolbarGetButton(nHit);
    const bool bCaptionGlyphs = pNew != nullptr && pNew->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton));
    if (pNew != nullptr && !(ExtToolbarGlobals::g_bMenuTracking && (pNew->IsDisabled() || bCaptionGlyphs))) {
      pNew->SetHover(true);
      pNew->RedrawButton();
      bool bSuppress = false;
      pNew->OnHover(point, true, bSuppress);
      if (!::IsWindow(hWnd)) return true;
      if (!bSuppress && !IsMenuTracking()) ShowButtonTip(nHit, point);
    }
  }
  if (nHit >= 0 && nHit == m_nHover && !ExtToolbarGlobals::g_bMenuTracking) {
    // The MDI child's caption glyphs share one button: each lights up and
    // has its tip of its own.
    CExtBarButton* pHover = ToolbarGetButton(nHit);
    if (pHover->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton))) {
      pHover->RedrawButton();
      if (!IsMenuTracking()) ShowButtonTip(nHit, point);
    }
  }
  // Hover keeps the mouse; once the pointer has left the bar with nothing
  // hovered, pressed or open, the bar lets it go.
  if (::GetCapture() == hWnd && m_nHover < 0 && m_nPressed < 0 && !ExtToolbarGlobals::g_bMenuTracking) {
    CPoint ptScreen;
    ::GetCursorPos(&ptScreen);
    if (::WindowFromPoint(ptScreen) != hWnd) ReleaseMouse();
  }
  return true;
}

bool CExtToolControlBar::HandleLButtonDown(CPoint point) {
  if (m_nTrackFlags & kTrackAny) return false;
  const HWND hWnd = m_hWnd;
  ActivateBar();
  if (!::IsWindow(hWnd)) return true;
  m_nPressed = HitTest(point);
  CExtBarButton* p = ToolbarGetButton(m_nPressed);
  if (p == nullptr) {
    m_nPressed = -1;
    return false;
  }
  UpdateButtonCmdUI(m_nPressed);
  if (!::IsWindow(hWnd) || ToolbarGetButton(m_nPressed) != p) return true;
  if ((ExtToolbarGlobals::g_bMenuTracking && m_nTracked == m_nPressed) ||
      (p->IsDisabled() && !p->CanTrackMenuWhenDisabled())) {
    m_nPressed = -1;
    return true;
  }
  const int nIndex = m_nPressed;
  p->ModifyStyle(ExtTbbs::kPressed, 0);
  p->SetHotKeyboard();
  InvalidateButton(nIndex);
  UpdateWindow();
  p->OnClick(point, true);
  if (!::IsWindow(hWnd)) return true;
  if (GetButtonIndex(p) == nIndex && !ExtToolbarGlobals::g_bMenuTracking &&
      (p->GetCtrl() == nullptr || p->GetCtrl()->GetSafeHwnd() == NULL))
    CaptureMouse();
  else
    m_nPressed = -1;
  return true;
}

bool CExtToolControlBar::HandleLButtonUp(CPoint point) {
  if ((m_nPressed < 0 && m_nHover < 0) || (m_nTrackFlags & kTrackAny)) return false;
  const HWND hWnd = m_hWnd;
  CExtBarButton* pHover = ToolbarGetButton(m_nHover);
  m_nHover = -1;
  const int nPressed = m_nPressed;
  CExtBarButton* p = ToolbarGetButton(nPressed);
  m_nPressed = -1;
  UINT nNewStyle = 0;
  bool bOverSelf = false;
  if (p != nullptr) {
    p->ClearHotKeyboard();
    InvalidateButton(nPressed);
    bOverSelf = HitTest(point) == nPressed;
    if (bOverSelf) {
      UpdateButtonCmdUI(nPressed);
      if (!::IsWindow(hWnd) || ToolbarGetButton(nPressed) != p) return true;
    }
    nNewStyle = ExtBarReleaseStyle(p->GetStyle(), bOverSelf);
  }
  ReleaseMouse();
  if (p != nullptr && bOverSelf) {
    p->OnClick(point, false);
    // The command may have removed the button or destroyed the bar.
    if (!::IsWindow(hWnd) || GetButtonIndex(p) != nPressed) return true;
  }
  if (p != nullptr && !ExtToolbarGlobals::g_bMenuTracking) {
    SetButtonStyle(nPressed, nNewStyle);
    UpdateButtonCmdUI(nPressed);
    if (!::IsWindow(hWnd)) return true;
  }
  if (pHover != nullptr && GetButtonIndex(pHover) >= 0) {
    pHover->SetHover(false);
    bool bSuppress = false;
    pHover->OnHover(point, false, bSuppress);
    if (!::IsWindow(hWnd)) return true;
    pHover->RedrawButton();
  }
  UpdateWindow();
  return true;
}

bool CExtToolControlBar::HandleLButtonDblClk(CPoint point) {
  if (m_nTrackFlags & kTrackAny) return false;
  const int nHit = HitTest(point, true);
  CExtBarButton* p = ToolbarGetButton(nHit);
  if (p == nullptr) return !BarIsFloating() ? true : false;
  if (p->OnDoubleClick(point)) return true;
  if (p->IsSeparator()) {
    if (!BarIsFloating() && CanToggleFloat()) ToggleFloating();
    return true;
  }
  const LPARAM lPoint = MAKELPARAM(point.x, point.y);
  SendMessage(WM_LBUTTONUP, 0, lPoint);
  if (m_hWnd != NULL) SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
  return true;
}

void CExtToolControlBar::HandleCancelMode() {
  if (CExtBarButton* p = ToolbarGetButton(m_nPressed)) {
    if (m_nPressed != m_nTracked) p->ModifyStyle(0, ExtTbbs::kPressed);
    p->ClearHotKeyboard();
  }
  m_nPressed = -1;
  if (CExtBarButton* p = ToolbarGetButton(m_nHover)) {
    p->SetHover(false);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    bool bSuppress = false;
    p->OnHover(pt, false, bSuppress);
  }
  m_nHover = -1;
  ReleaseMouse();
  if (m_hWnd != NULL) {
    Invalidate();
    UpdateWindow();
  }
}

LRESULT CExtToolControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (IsTrackButtonMenuMessage(nMsg)) return HandleTrackButtonMenu(wParam, lParam);
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (nMsg) {
    case WM_LBUTTONDOWN:
      if (HandleLButtonDown(point)) return 0;
      break;
    case WM_LBUTTONUP:
      if (HandleLButtonUp(point)) return 0;
      break;
    case WM_LBUTTONDBLCLK:
      if (HandleLButtonDblClk(point)) return 0;
      break;
    case WM_CANCELMODE: {
      const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
      HandleCancelMode();
      return lResult;
    }
    case WM_CAPTURECHANGED:
      if ((m_nPressed >= 0 || m_nHover >= 0) && HWND(lParam) != m_hWnd) SendMessage(WM_CANCELMODE);
      break;
    case WM_DESTROY:
      CloseOwnDropDown();
      break;
    case WM_SETTINGCHANGE: {
      const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
      if (CFrameWnd* pFrame = IsDialogHosted() ? nullptr : GetParentFrame())
        pFrame->DelayRecalcLayout();
      else
        OnFrameIdleCheck();
      return lResult;
    }
    case WM_NCCALCSIZE:
      if (OnSyncBarMetrics() && lParam != 0) {
        NCCALCSIZE_PARAMS* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        p->rgrc[0].left += m_cxLeftBorder;
        p->rgrc[0].top += m_cyTopBorder;
        p->rgrc[0].right -= m_cxRightBorder;
        p->rgrc[0].bottom -= m_cyBottomBorder;
        return 0;
      }
      break;
    case WM_SIZE: {
      const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
      if (m_hWnd == NULL) return lResult;
      if (CExtControlBar::GetDraggedBar() == this)
        ToolbarCalcLayout();
      else
        OnFrameIdleCheck();
      Invalidate();
      if (m_pDockContext == nullptr) UpdateWindow();
      return lResult;
    }
    case WM_WINDOWPOSCHANGED: {
      const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
      if (m_hWnd != NULL) {
        Invalidate();
        if (m_pDockContext == nullptr) UpdateWindow();
      }
      return lResult;
    }
    default:
      break;
  }
  return CExtControlBar::WindowProc(nMsg, wParam, lParam);
}

void CExtToolControlBar::CloseOwnDropDown() {
  const CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  const void* pCookie = pTracked != nullptr ? pTracked->GetCombinedCookie() : nullptr;
  if (pCookie == nullptr) return;
  // The bar's drop-downs carry its window object (HostWnd); a menu joined
  // to a caption button closes as the buttons go.
  if (pCookie == static_cast<const void*>(HostWnd())) CancelMenuTracking();
}

// Tips ----------------------------------------------------------------------------------------------------------------

INT_PTR CExtToolControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  if (ExtToolbarGlobals::g_bMenuTracking || IsMenuTracking() || m_bTipsDisabled) return -1;
  if (GetTipWindow() != nullptr) return -1;
  const int nHit = HitTest(point);
  if (CExtBarButton* p = ToolbarGetButton(nHit)) {
    const INT_PTR nId = p->HitTestToolTip(point, pTI);
    if (nId != -1) return nId;
  }
  return CExtControlBar::OnToolHitTest(point, pTI);
}

void CExtToolControlBar::ShowButtonTip(int nIndex, CPoint point) {
  CExtBarButton* p = ToolbarGetButton(nIndex);
  CExtPopupMenuTipWnd* pTip = GetTipWindow();
  if (p == nullptr || pTip == nullptr) return;
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  if (p->HitTestToolTip(point, &ti) == -1) return;
  CString strText;
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) {
    strText = ti.lpszText;
    ::free(ti.lpszText);
  }
  CRect rc(ti.rect);
  if (strText.IsEmpty()) return;
  ClientToScreen(&rc);
  // The tip already shown (or waiting for its delay) over this button is
  // left alone: showing it again on every move would restart its delay.
  // Once it is hidden (the pointer left it, a click, another bar's tip) the
  // tip window forgets the place, and the next hover shows it anew.
  if (pTip->IsShown() && ::EqualRect(&pTip->GetHotRect(), &rc)) return;
  ShowCaptionButtonTip(pTip, rc, strText);
}

// Command update ------------------------------------------------------------------------------------------------------

void CExtToolControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CCmdTarget* pCmdTarget = pTarget;
  if (IsDialogHosted()) {
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr) pOwner = GetParent();
    if (pOwner == nullptr) pOwner = GetParentFrame();
    pCmdTarget = pOwner;
  } else {
    CExtControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    if (CExtControlBar::GetDraggedBar() != nullptr) return;
  }
  if (pCmdTarget == nullptr || m_hWnd == NULL || !IsWindowVisible()) return;
  const HWND hWnd = m_hWnd;
  for (int i = 0; i < GetButtonsCount(); ++i) {
    m_buttons[size_t(i)]->UpdateFromCmdUI(pCmdTarget, bDisableIfNoHndler != FALSE, i);
    if (!::IsWindow(hWnd)) return;
  }
  UpdateDialogControls(pCmdTarget, bDisableIfNoHndler);
}

void CExtToolControlBar::UpdateButtonCmdUI(int nIndex) {
  CExtBarButton* p = ToolbarGetButton(nIndex);
  if (p == nullptr) return;
  CWnd* pTarget = GetOwner();
  if (pTarget == nullptr) pTarget = GetParentFrame();
  if (pTarget == nullptr) return;
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pTarget);
  const bool bAutoDisable = pFrame == nullptr || pFrame->m_bAutoMenuEnable;
  p->UpdateFromCmdUI(pTarget, bAutoDisable, nIndex);
}

// Context help ------------------------------------------------------------------------------------------------------

bool CExtToolControlBar::CanRunHelpMenuLoop() {
  if (m_pDockSite == nullptr || m_pDockSite->GetSafeHwnd() == NULL) return false;
  return ::GetMenu(m_pDockSite->m_hWnd) != NULL;
}

namespace {

// The help id of a system command: the frame's own commands have topics of
// their own; any other code is the answer itself.
int HelpIdOfSysCommand(WPARAM wParam) {
  const UINT nCode = UINT(wParam) & 0xFFF0;
  switch (nCode) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
    case SC_TASKLIST: return int((nCode - 0xF000) / 16 + 0x1EF00);
    default: return int(wParam);
  }
}

CExtControlBar* LibraryBarOf(HWND hWnd) {
  return DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWnd));
}

}  // namespace

int CExtToolControlBar::RunHelpMenuLoop() {
  CFrameWnd* pFrame = GetDockingFrame();
  if (ExtToolbarGlobals::g_bHelpLoopRunning || pFrame == nullptr || !pFrame->m_bHelpMode) return -3;
  // The frame, the bar and their objects may go while foreign messages are
  // pumped: every turn starts from the window handles.
  const HWND hBar = m_hWnd, hFrame = pFrame->m_hWnd;
  ExtToolbarGlobals::g_bHelpLoopRunning = true;
  int nResult = -3;
  for (;;) {
    if (!::IsWindow(hBar) || !::IsWindow(hFrame)) break;
    CFrameWnd* pLiveFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hFrame));
    if (pLiveFrame == nullptr || !pLiveFrame->m_bHelpMode) break;
    MSG msg;
    if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      ::WaitMessage();
      continue;
    }
    const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    if (msg.message == WM_LBUTTONDOWN) {
      CExtControlBar* pBar = LibraryBarOf(msg.hwnd);
      const int nHelp = pBar != nullptr ? pBar->HitTestForHelp(point.x, point.y) : -1;
      if (nHelp > 0) {
        ::PeekMessage(&msg, NULL, msg.message, msg.message, PM_REMOVE);
        nResult = nHelp;
        break;
      }
    } else if (msg.message == WM_MOUSEMOVE) {
      CExtControlBar* pBar = LibraryBarOf(msg.hwnd);
      if (pBar != nullptr && pBar->OnMouseMoveTracking(UINT(msg.wParam), point)) {
        ::PeekMessage(&msg, NULL, msg.message, msg.message, PM_REMOVE);
        continue;
      }
    } else if (msg.message == WM_COMMAND && HIWORD(msg.wParam) <= 1) {
      // A command from a menu or an accelerator: its topic.
      ::PeekMessage(&msg, NULL, msg.message, msg.message, PM_REMOVE);
      nResult = int(LOWORD(msg.wParam));
      break;
    } else if (msg.message == WM_SYSCOMMAND) {
      ::PeekMessage(&msg, NULL, msg.message, msg.message, PM_REMOVE);
      nResult = HelpIdOfSysCommand(msg.wParam);
      break;
    }
    // Handed on: the message looked at, so that a click or a command that
    // came meanwhile is met by the tests above. A quit goes back, with its
    // exit code, for the application's own loop.
    if (!ExtPumpSeenMessage(msg)) break;
  }
  ExtToolbarGlobals::g_bHelpLoopRunning = false;
  return nResult;
}

int CExtToolControlBar::HitTestForHelp(int x, int y) const {
  const CPoint point(x, y);
  CExtBarButton* p = ToolbarGetButton(HitTest(point));
  if (p == nullptr) return -1;
  const int nId = p->CommandIdFromPoint(point);
  return nId == -1 || nId == -2 ? -2 : nId;
}
