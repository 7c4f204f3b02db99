// The menu bar's reach beyond its row: the messages of the windows it
// hooks (the host, the MDI client, the active MDI child), the walk between
// open menus that Right and Left at a menu's top level ask for, and the
// host's and the MDI child's system menus shown as themed popup menus.
#include "ExtMenuControlBar.h"

#include "ExtBarButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtWndChecks.h"
#include "MenuBarTrackRules.h"
#include "MenuTrackingState.h"

namespace {

using extchk::IsLive;

// Style-change notices, which the frame's own menu removal must not follow.
bool IsStyleNotice(UINT nMessage) { return nMessage == WM_STYLECHANGING || nMessage == WM_STYLECHANGED; }

POINT CursorPos() {
  POINT pt = {0, 0};
  ::GetCursorPos(&pt);
  return pt;
}

}  // namespace

// Hooked messages ------------------------------------------------------------------------

bool CExtMenuControlBar::HandleHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                             LPARAM& lParam) {
  // While a bar is being dragged, or once this window is gone, the menu bar's own handling is
  // skipped and the base sink gets the message.
  if (!IsLive(m_hWnd) || GetDraggedBar() != nullptr)
    return CExtHookSink::HandleHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
  bool bHandled = false;
  // The order matters: the MDI client is told apart first, then the active child. In a dialog
  // there is no child, so m_hWndHooked falls through to the host's branch.
  if (hWndHooked == m_hWndMdiClient) {
    bHandled = HandleMdiClientMessage(lResult, nMessage, wParam, lParam);
  } else if (hWndHooked == m_hWndHooked && !IsDialogHosted()) {
    bHandled = HandleMdiChildMessage(lResult, nMessage, wParam, lParam);
  } else {
    bHandled = HandleHostMessage(lResult, hWndHooked, nMessage, wParam, lParam);
  }
  return bHandled || CExtHookSink::HandleHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
}

bool CExtMenuControlBar::IsHookedHostWindow(HWND hWnd) const {
  if (!IsHookedWindow(hWnd) || hWnd == m_hWndMdiClient) return false;
  // The same split as in HandleHookedMessage: in a frame m_hWndHooked is the MDI child, in a
  // dialog it counts as a host.
  return IsDialogHosted() || hWnd != m_hWndHooked;
}

bool CExtMenuControlBar::HandleHostMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam,
                                           LPARAM lParam) {
  // Kept in a local because RemoveFrameMenu may end the bar, after which members must not be read.
  const HWND hSelf = m_hWnd;
  if (nMessage == WM_PARENTNOTIFY && IsMenuTracking()) {
    lResult = 0;
    return true;
  }
  if (!IsDialogHosted() && HandleFrameNcClick(lResult, nMessage, wParam)) return true;
  if (ExtIsMessage(nMessage, kExtMsgNotifyMenuClosed)) {
    // The flag set by TrackSystemMenuOf is cleared when the menu closes, so a later walk does not
    // start from a menu that is gone. False lets others see the notice too.
    m_nTrackState &= static_cast<BYTE>(~menubar::kTrackSystemMenuShown);
    return false;
  }
  if (ExtIsMessage(nMessage, kExtMsgPopupNext) || ExtIsMessage(nMessage, kExtMsgPopupPrev)) {
    // A walk that finds nowhere to go leaves the message unhandled, so the host can act on it.
    if (!WalkToNeighbour(ExtIsMessage(nMessage, kExtMsgPopupNext))) return false;
    lResult = 0;
    return true;
  }
  if (ExtIsMessage(nMessage, kExtMsgNotifyMenuExpanded)) {
    ExtToolbarGlobals::g_bOpenedFromKeyboard = true;
    lResult = 0;
    return true;
  }
  if (!IsDialogHosted() && !IsStyleNotice(nMessage)) {
    // Checking on nearly every host message catches a native menu that other code has put back. It
    // costs little, as RemoveFrameMenu returns at once when the frame has none.
    RemoveFrameMenu();
    if (!IsLive(hSelf)) return false;
  }
  // The keyboard translation takes a MSG, so one is rebuilt from the hooked message; its time and
  // point stay zero.
  MSG msg;
  ::ZeroMemory(&msg, sizeof(msg));
  msg.hwnd = hWnd;
  msg.message = nMessage;
  msg.wParam = wParam;
  msg.lParam = lParam;
  if (!MenuBarTranslateKeyboard(&msg)) return false;
  lResult = 0;
  return true;
}

// Clicks on the frame's caption and system-menu box show the themed system
// menu instead of the native one.
bool CExtMenuControlBar::HandleFrameNcClick(LRESULT& lResult, UINT nMessage, WPARAM wParam) {
  const bool bSysMenu = wParam == HTSYSMENU, bCaption = wParam == HTCAPTION;
  // The system-menu box reacts to the release of either button, the caption to the right button's
  // press or release.
  const bool bShow = (nMessage == WM_NCLBUTTONUP && bSysMenu) ||
                     (nMessage == WM_NCRBUTTONUP && (bCaption || bSysMenu)) ||
                     (nMessage == WM_NCRBUTTONDOWN && bCaption);
  if (bShow) {
    ExtToolbarGlobals::g_bOpenedFromKeyboard = false;
    const POINT pt = CursorPos();
    const bool bRight = nMessage == WM_NCRBUTTONUP || nMessage == WM_NCRBUTTONDOWN;
    // A right click opens the menu at the cursor. A left click passes no point, and the menu is
    // placed below the caption.
    if (!TrackFrameSystemMenu(bRight ? &pt : nullptr, false)) return false;
    lResult = 0;
    return true;
  }
  // The press on the box is swallowed so that the native menu does not open before the release
  // shows the themed one. This depends on the option that TrackFrameSystemMenu tests as well.
  if ((nMessage == WM_NCLBUTTONDOWN || nMessage == WM_NCRBUTTONDOWN) && bSysMenu &&
      (GetMenuBarFlags() & menubar::kFlagAltSpaceFrameMenu) != 0) {
    lResult = 0;
    return true;
  }
  return false;
}

bool CExtMenuControlBar::HandleMdiClientMessage(LRESULT& lResult, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case WM_MDISETMENU: {
      const HMENU hFrameMenu = reinterpret_cast<HMENU>(wParam);
      // A null handle leaves the present replacement menu as it is.
      if (hFrameMenu != NULL) {
        // The frame menus belong to the frame and its document templates.
        m_menuReplacement.Detach();
        m_menuReplacement.Attach(hFrameMenu);
      }
      RemoveFrameMenu();
      // Zero parameters keep the client's own procedure from putting the menu into the frame,
      // where it would show beside the bar.
      lResult = CallPreviousProcParams(0, 0);
      PostMenuRebuild();
      HookActiveMdiChild();
      // The child has just been hooked directly, so a synchronisation still pending is no longer
      // needed.
      m_timers.ClearChildSync();
      return true;
    }
    case WM_MDIREFRESHMENU:
      lResult = CallPreviousProcParams(0, 0);
      HookActiveMdiChild();
      m_timers.ClearChildSync();
      return true;
    case WM_MDICREATE: {
      // The client activates a new child without a WM_MDIACTIVATE of its
      // own: the bar follows it as it follows an activation.
      if (!IsOleInPlaceActive()) PostMdiChildSync();
      if (!g_PaintManager.m_bIsWinXPorLater) return false;
      bool bMaximised = false;
      GetActiveMdiChild(&bMaximised);
      const auto* pCreate = reinterpret_cast<const MDICREATESTRUCTA*>(lParam);
      // The special creation path is taken when the active child is maximised or the new one asks
      // to be. A child created with plain style over a restored one goes the normal way.
      if (!bMaximised && (pCreate == nullptr || (pCreate->style & WS_MAXIMIZE) == 0)) return false;
      lResult = CreateMdiChildWithoutFlash(wParam, lParam);
      return true;
    }
    case WM_MDIACTIVATE:
      // The synchronisation is posted because the client has not yet carried out the activation at
      // this point.
      if (!IsOleInPlaceActive()) PostMdiChildSync();
      if (!g_PaintManager.m_bIsWinXPorLater) return false;
      lResult = ActivateMdiChildWithoutFlash(wParam, lParam);
      return true;
    case WM_MDIDESTROY:
    case WM_MDINEXT:
    case WM_MDIMAXIMIZE:
    case WM_MDIRESTORE:
      // These messages go on to the client untouched; the bar only schedules a look at the
      // outcome.
      if (!IsOleInPlaceActive()) PostMdiChildSync();
      return false;
    case WM_CONTEXTMENU:
      if (::IsFrameInHelpMode(this)) return false;
      ShowClientBarsMenu();
      lResult = 0;
      return true;
    default:
      return false;
  }
  (void)lParam;
}

bool CExtMenuControlBar::HandleMdiChildMessage(LRESULT& lResult, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // The high word is 0 for a menu choice and 1 for an accelerator; larger notification codes of
  // controls, such as EN_CHANGE, must not close open menus.
  const bool bMenuCommand = nMessage == WM_COMMAND && HIWORD(wParam) <= 1;
  if (nMessage == WM_SIZE || nMessage == WM_WINDOWPOSCHANGED || nMessage == WM_ACTIVATEAPP ||
      nMessage == WM_SYSCOMMAND || bMenuCommand) {
    // Such a change to the child ends keyboard mode and open menus, whose place or target may no
    // longer fit.
    LeaveKeyboardMode(true);
    CancelBarTrackingAll();
    CancelMenuTracking();
    const bool bFrameChanged = nMessage == WM_WINDOWPOSCHANGED && lParam != 0 &&
                               (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) != 0;
    // A plain move or resize skips the native menu check; a changed frame, an application switch
    // or a command does not.
    if (nMessage != WM_SIZE && (nMessage != WM_WINDOWPOSCHANGED || bFrameChanged)) RemoveFrameMenu();
    if (bFrameChanged && WantsMdiButtons()) {
      bool bMaximised = false;
      GetActiveMdiChild(&bMaximised);
      // The row is rebuilt when it does not match the child: the child is no longer maximised, or
      // it is and the document button is missing.
      if (!bMaximised || !IsMdiDocButton(0)) PostMenuRebuild();
    }
    return false;
  }
  if (IsMenuTracking() || IsInPrintPreview()) return false;
  const POINT pt = CursorPos();
  const bool bMinimised = ::IsIconic(m_hWndHooked) != FALSE;
  // A click is the themed menu's only when that menu was shown: otherwise
  // the child's own handling goes on (its native menu, the drag of a
  // minimised child's caption).
  const bool bLeftShows = (nMessage == WM_NCLBUTTONUP && wParam == HTSYSMENU) ||
                          (nMessage == WM_NCLBUTTONDOWN && wParam == HTCAPTION && bMinimised);
  const bool bRightShows = (nMessage == WM_NCRBUTTONDOWN && wParam == HTCAPTION) ||
                           (nMessage == WM_NCRBUTTONUP && (wParam == HTCAPTION || wParam == HTSYSMENU));
  if ((bLeftShows || bRightShows) && TrackMdiChildSystemMenu(bRightShows ? &pt : nullptr, false)) {
    lResult = 0;
    return true;
  }
  // The press is swallowed because the themed menu opens on release. Without the option the
  // child's native handling stays.
  if ((nMessage == WM_NCLBUTTONDOWN || nMessage == WM_NCRBUTTONDOWN) && wParam == HTSYSMENU &&
      (GetMenuBarFlags() & menubar::kFlagAltMinusChildMenu) != 0) {
    lResult = 0;
    return true;
  }
  return false;
}

// Walk between open menus ---------------------------------------------------------------

bool CExtMenuControlBar::WalkToNeighbour(bool bNext) {
  // This method only gathers facts and carries out the answer; the choice of the next stop is made
  // in DecideWalk.
  menubartrack::WalkFacts f;
  f.bNext = bNext;
  // -1 stands for no button tracked, as when a system menu is the open one.
  f.nTracked = g_bExtMenuBarTracking ? GetTrackedIndex() : -1;
  f.bSystemMenuShown = (m_nTrackState & menubar::kTrackSystemMenuShown) != 0;
  f.bInFrame = !IsDialogHosted();
  f.bPrintPreview = IsInPrintPreview();
  f.bFrameMenuOption = (GetMenuBarFlags() & menubar::kFlagAltSpaceFrameMenu) != 0;
  f.bChildMenuOption = IsMdiHost() && (GetMenuBarFlags() & menubar::kFlagAltMinusChildMenu) != 0;
  bool bMaximised = false;
  f.bChildMaximised = IsMdiHost() && GetActiveMdiChild(&bMaximised) != NULL && bMaximised;
  f.bFirstIsDocButton = IsMdiDocButton(0);
  const int nCount = GetButtonsCount();
  // The searches start at the opposite end and step over it: with 5 buttons, forward from index 4
  // is to reach 0, and backward from 0 is to reach 4.
  f.nFirstVisible = FindNextVisibleButton(nCount - 1, true, false);
  f.nLastVisible = FindNextVisibleButton(0, false, false);
  if (f.nTracked >= 0) f.nStepTarget = FindNextVisibleButton(f.nTracked, bNext, false);
  const menubartrack::WalkStep step = menubartrack::DecideWalk(f);
  bool bShown = true;
  switch (step.eStop) {
    case menubartrack::WalkStop::kNone:
      break;
    case menubartrack::WalkStop::kButton:
      bShown = CExtToolControlBar::TrackButtonMenu(step.nIndex, true, false,
                                                   (GetMenuBarFlags() & menubar::kFlagKeyboardNoAnimation) != 0);
      break;
    case menubartrack::WalkStop::kFrameSystemMenu:
      // True selects the first item, as suits a menu reached from the keyboard.
      bShown = TrackFrameSystemMenu(nullptr, true);
      break;
    case menubartrack::WalkStop::kChildSystemMenu:
      bShown = TrackMdiChildSystemMenu(nullptr, true);
      break;
  }
  // A system menu that could not be shown leaves the message to the host.
  if (!bShown && step.bPassOnWhenNotShown) return false;
  // When no stop is chosen, bShown is still true, so the decision's own answer is returned.
  return step.bConsumed;
}

// System menus -------------------------------------------------------------------------

bool CExtMenuControlBar::TrackWindowSystemMenu(HWND hWnd, const POINT* pPoint, bool bSelectAny,
                                               const RECT* pExclude, UINT nAlign, bool bKeepButtonPressed) {
  LeaveKeyboardMode(true);
  const HWND hSelf = m_hWnd;
  // Both values are read before the cancelling call resets them; they are put back once the popup
  // has been filled.
  const int nTracked = GetTrackedIndex();
  const bool bWasTracking = g_bExtMenuBarTracking;
  CancelBarTrackingAll();
  // Cancelling can run other code, so the bar and the target window are both checked again.
  if (!IsLive(hSelf) || !IsLive(hWnd)) return false;
  const HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
  if (hSysMenu == NULL) return false;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  CMenu menu;
  menu.Attach(hSysMenu);
  const bool bFilled = pPopup->CreatePopupMenu(hWnd) && pPopup->UpdateFromMenu(hWnd, &menu, false, true, true);
  // Detached at once, filled or not, because CMenu's destructor would otherwise destroy the
  // window's system menu.
  menu.Detach();
  if (!bFilled) {
    delete pPopup;
    return false;
  }
  const bool bRtl = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  POINT pt;
  if (pPoint != nullptr) {
    pt = *pPoint;
  } else {
    RECT rcWindow, rcClient;
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    POINT ptClient = {0, 0};
    ::ClientToScreen(hWnd, &ptClient);
    // Just inside the frame and level with the client area's top: with a frame of 8, a window
    // whose left edge is 100 gives 108, and a right-to-left one whose right edge is 900 gives 892.
    pt.x = bRtl ? rcWindow.right - ::GetSystemMetrics(SM_CXFRAME) : rcWindow.left + ::GetSystemMetrics(SM_CXFRAME);
    pt.y = ptClient.y;
  }
  // -1 means that the caller has no wish. It must become 0 before the next test, since with all
  // bits set it would pass for a chosen alignment.
  if (nAlign == static_cast<UINT>(-1)) nAlign = 0;
  // The low four bits hold the alignment, and a default is filled in only when they are empty.
  // DocMenuAlignment's choice is kept this way.
  if ((nAlign & 0x0F) == 0) nAlign |= bRtl ? CExtPopupMenuWnd::kAlignLeftOf : CExtPopupMenuWnd::kAlignBelow;
  if (bSelectAny) nAlign |= CExtPopupMenuWnd::kSelectFirst;
  if (bWasTracking) nAlign |= CExtPopupMenuWnd::kExpandHidden;
  // Tracking carries over only when a selection was asked for and the bars were tracking before;
  // it is set for good once the popup is shown.
  g_bExtMenuBarTracking = bSelectAny && bWasTracking;
  if (nTracked >= 0) ToolbarTrackButton(nTracked);
  const HWND hTarget = m_pDockSite != nullptr ? m_pDockSite->GetSafeHwnd() : ::GetParent(hSelf);
  // The host may change the filled popup before it appears. Its handler may also end the bar,
  // hence the check that follows.
  if (IsLive(hTarget))
    ExtSendPointerMessage(hTarget, kExtMsgPrepareSystemMenu, reinterpret_cast<WPARAM>(pPopup),
                          reinterpret_cast<LPARAM>(hWnd));
  if (!IsLive(hSelf)) {
    delete pPopup;
    return false;
  }
  // For a right-to-left window the point moves right by the menu's width, so 892 with a menu 200
  // wide becomes 1092.
  if (bRtl && !bKeepButtonPressed) pt.x += pPopup->GetMenuSize().cx;
  // Without a rectangle to keep clear, an empty one at the final point is used, so it must be
  // built after the shift above.
  RECT rcExclude = pExclude != nullptr ? *pExclude : RECT{pt.x, pt.y, pt.x, pt.y};
  UINT nFlags = nAlign | CExtPopupMenuWnd::kCustomDraw;
  if (bKeepButtonPressed) nFlags |= CExtPopupMenuWnd::kJoinByLook;
  // The popup is the tracking state's from here on, whatever the answer.
  const bool bTracked =
      pPopup->TrackPopupMenu(nFlags, pt.x, pt.y, &rcExclude, bKeepButtonPressed ? HostWnd() : nullptr,
                             bKeepButtonPressed ? CExtPopupBaseWnd::g_pfnBarButtonPainter : nullptr, nullptr, true);
  if (!bTracked) {
    // The failed attempt may have ended the bar, so its window is tested before the tracking is
    // cleared.
    if (IsLive(hSelf)) CancelBarTrackingAll();
    return false;
  }
  g_bExtMenuBarTracking = true;
  return true;
}

bool CExtMenuControlBar::TrackFrameSystemMenu(const POINT* pPoint, bool bSelectAny) {
  if ((GetMenuBarFlags() & menubar::kFlagAltSpaceFrameMenu) == 0) return false;
  const HWND hFrame = DockingFrameWindow();
  // With no docking frame, as in a dialog, the hooked window's own system menu is shown.
  const HWND hWnd = hFrame != NULL ? GetTopLevelAncestor(hFrame) : m_hWndHooked;
  if (!IsLive(hWnd)) return false;
  return TrackSystemMenuOf(hWnd, pPoint, bSelectAny);
}

bool CExtMenuControlBar::TrackMdiChildSystemMenu(const POINT* pPoint, bool bSelectAny) {
  if ((GetMenuBarFlags() & menubar::kFlagAltMinusChildMenu) == 0 || !IsMdiHost()) return false;
  // When the document button is in the row, the menu opens from it and the given point and
  // selection are not used.
  if (GetButtonsCount() > 0 && IsMdiDocButton(0)) {
    SendCancelModeToFocus();
    return CExtToolControlBar::TrackButtonMenu(0);
  }
  const HWND hChild = GetActiveMdiChild(nullptr);
  if (hChild == NULL) return false;
  return TrackSystemMenuOf(hChild, pPoint, bSelectAny);
}

bool CExtMenuControlBar::TrackSystemMenuOf(HWND hWnd, const POINT* pPoint, bool bSelectAny) {
  // Set up before the call because TrackWindowSystemMenu saves and restores this state: tracking
  // is on, but no button is marked.
  g_bExtMenuBarTracking = true;
  ToolbarTrackButton(-1);
  const bool bShown = TrackWindowSystemMenu(hWnd, pPoint, bSelectAny, nullptr, static_cast<UINT>(-1), false);
  if (bShown) {
    // WalkToNeighbour reads this flag to know that the walk starts from a system menu and not from
    // a button.
    m_nTrackState |= menubar::kTrackSystemMenuShown;
  } else {
    m_nTrackState &= static_cast<BYTE>(~menubar::kTrackSystemMenuShown);
  }
  return bShown;
}

// MDI ---------------------------------------------------------------------------------------

HWND CExtMenuControlBar::GetActiveMdiChild(bool* pbMaximised) const {
  // Set first, so that every early return leaves the caller a defined value.
  if (pbMaximised != nullptr) *pbMaximised = false;
  if (!IsMdiHost()) return NULL;
  const HWND hClient = m_hWndMdiClient != NULL ? m_hWndMdiClient : FindMdiClientWindow();
  if (!IsLive(hClient)) return NULL;
  BOOL bMax = FALSE;
  const HWND hChild = reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMax)));
  if (!IsLive(hChild)) return NULL;
  // Either sign is enough: the client's answer or the child's own style bit.
  if (pbMaximised != nullptr) *pbMaximised = bMax != FALSE || (::GetWindowLongA(hChild, GWL_STYLE) & WS_MAXIMIZE) != 0;
  return hChild;
}

void CExtMenuControlBar::HookActiveMdiChild() {
  if (IsDialogHosted() || GetDraggedBar() != nullptr) return;
  const HWND hChild = GetActiveMdiChild(nullptr);
  if (hChild == m_hWndHooked) return;
  // The old child is released before the new one is hooked, and only if its window still exists. A
  // null new child simply leaves none hooked.
  if (m_hWndHooked != NULL && IsLive(m_hWndHooked)) AttachToWindow(m_hWndHooked, true);
  m_hWndHooked = hChild;
  if (hChild != NULL) AttachToWindow(hChild, false, false);
  // The row is laid out again because the document button's icon and the caption glyphs depend on
  // the active child.
  Relayout();
}

void CExtMenuControlBar::HookMdiClient(HWND hWndMdiClient) {
  if (!IsLive(hWndMdiClient)) return;
  if (!AttachToWindow(hWndMdiClient, false, false)) return;
  // Stored only after the hook succeeded, since HandleHookedMessage picks the branch by this
  // handle. The call below makes the client recalculate its frame without moving or resizing it.
  m_hWndMdiClient = hWndMdiClient;
  ::SetWindowPos(hWndMdiClient, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS |
                     SWP_NOOWNERZORDER);
  HookActiveMdiChild();
}

void CExtMenuControlBar::RemoveFrameMenu() {
  if (IsDialogHosted() || IsOleInPlaceActive()) return;
  const HWND hFrame = DockingFrameWindow();
  if (!IsLive(hFrame)) return;
  const HMENU hNative = ::GetMenu(hFrame);
  if (hNative == NULL) return;
  // Other code put a native menu back: the bar shows that one instead.
  if (hNative != GetCurrentMenu()) {
    // The menu currently in charge is the one exchanged: a replacement set through WM_MDISETMENU
    // comes before the default menu.
    if (m_menuReplacement.GetSafeHmenu() != NULL) {
      m_menuReplacement.Detach();
      m_menuReplacement.Attach(hNative);
    } else {
      // Only a default menu owned by the bar is destroyed. One that belongs to others is merely
      // detached and lives on.
      if (m_bOwnsDefaultMenu) m_menuDefault.DestroyMenu();
      m_menuDefault.Detach();
      m_menuDefault.Attach(hNative);
      // The new handle came from other code, so the bar must not destroy it later. Taking it off
      // the frame does not destroy it either.
      m_bOwnsDefaultMenu = false;
    }
  }
  ::SetMenu(hFrame, NULL);
  // Posted and not done here, because this method runs in the middle of handling hooked messages.
  PostMenuRebuild();
}

