// The menu bar: creation in a frame or a dialog, the menus it holds, the
// buttons built from them, its deferred work and its track requests.
#include "ExtMenuControlBar.h"

#include "ExtBarButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"
#include "MenuBarTrackRules.h"
#include "MenuTrackingState.h"

IMPLEMENT_DYNCREATE(CExtMenuControlBar, CExtToolControlBar)

const UINT& CExtMenuControlBar::g_nMsgPrepareSystemMenu = g_nExtMsgIds[kExtMsgPrepareSystemMenu];

namespace {

// Popup commands of the menu bar: created for its top-level items, kept
// out of the usage counts (state bit 0x10) and marked so that a rebuild
// removes them all (0x40).
constexpr DWORD kMenuBarPopupCommand = 0x40;

constexpr SIZE kMenuBarButtonSize = {23, 20};

using extchk::IsLive;

}  // namespace

// OnTimer serves more than real timers: PostMdiChildSync and PostMenuRebuild post WM_TIMER
// themselves to get their work done later.
BEGIN_MESSAGE_MAP(CExtMenuControlBar, CExtToolControlBar)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

// The toolbar takes its mouse buttons and track requests before any
// message map; the menu bar's own handling goes first here.
LRESULT CExtMenuControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // An id of 0 would match WM_NULL, so the id is compared only once it has a value.
  if (g_nMsgTrackButtonMenu != 0 && nMsg == g_nMsgTrackButtonMenu) return OnTrackButtonMenu(wParam, lParam);
  // The casts to short keep negative coordinates, which occur while the mouse is captured: a low
  // word of 0xFFFB becomes -5, not 65531.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (nMsg) {
    case WM_LBUTTONDOWN:
      if (IgnorePressOnOpenButton(point)) return 0;
      break;
    case WM_LBUTTONUP:
      return OnMenuBarLButtonUp(nMsg, wParam, lParam);
    default:
      break;
  }
  return CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
}

CExtMenuControlBar::CExtMenuControlBar() : CExtHookSink(true) {}

CExtMenuControlBar::~CExtMenuControlBar() {
  // OnDestroy removes the bar from the feed as well. Doing it again here is harmless and covers an
  // object that ends without that message, so the feed keeps no dangling pointer.
  ExtMenuBarKeyFeedRemove(this);
  // The default menu is the bar's own only when it loaded it; a menu taken
  // from the frame and the MDI client's frame menus belong to their frame
  // and document templates, which destroy them.
  if (m_bOwnsDefaultMenu) m_menuDefault.DestroyMenu();
  // A CMenu destroys the handle it still holds when it ends. Detaching leaves borrowed menus
  // alive, and does nothing more after DestroyMenu, which has already let go of the handle.
  m_menuDefault.Detach();
  m_menuReplacement.Detach();
}

// The static makes this one object for all menu bars, and it keeps its contents from one key
// message to the next.
menubarkeys::KeyBytes& CExtMenuControlBar::KeyBytes() {
  static menubarkeys::KeyBytes s_bytes;
  return s_bytes;
}

// Creation ---------------------------------------------------------------------

int CExtMenuControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Returning -1 makes the creation of the window fail.
  if (!IsGuiThread()) return -1;
  if (CExtToolControlBar::OnCreate(lpCreateStruct) == -1) return -1;
  CFrameWnd* pFrame = FindDockingFrame();
  // Without a docking frame the bar counts as hosted by a dialog: it hooks its parent and takes
  // over no menu.
  if (pFrame == nullptr) {
    ModifyBarFlags(0, kBarDialogHosted);
    HookHost();
    return 0;
  }
  const HWND hFrame = pFrame->GetSafeHwnd();
  const HMENU hNative = ::GetMenu(hFrame);
  // GetMenu gives no meaningful result for a child window, so its value is used only when the
  // frame is not one.
  if ((::GetWindowLongA(hFrame, GWL_STYLE) & WS_CHILD) == 0 && hNative != NULL) {
    m_menuDefault.Attach(hNative);
    // SetMenu with NULL takes the menu off the frame without destroying it, so the handle and the
    // sub-menus held by the buttons stay valid. The bar only borrows them.
    m_bOwnsDefaultMenu = false;
    RebuildButtonsFromMenu(false);
    ::SetMenu(hFrame, NULL);
  }
  const HWND hTop = GetTopLevelAncestor(hFrame);
  // A frame inside another window has both itself and its top-level window hooked. A failed hook
  // does not undo the creation: without the frame's hook the bar stays out of the key feed, and
  // without the top window's hook it joins the feed but skips the MDI set-up.
  const bool bTopHooked = AttachToWindow(hTop, false, false);
  if (hTop != hFrame && !AttachToWindow(hFrame, false, false)) return 0;
  ExtMenuBarKeyFeedAdd(this);
  if (!bTopHooked) return 0;
  // IsMdiHost lets in a frame that is not a CMDIFrameWnd but whose bar already carries the flag.
  if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) || IsMdiHost()) {
    ModifyMenuBarFlags(0, menubar::kFlagMdiHost);
    const HWND hClient = FindMdiClientWindow();
    if (hClient != NULL) {
      HookMdiClient(hClient);
    } else {
      // The client may not exist yet while the frame is still being created. The timer leads to
      // OnTimer, which searches again.
      m_timers.ArmMdiClientSearch();
      SetTimer(menubar::kTimerFindMdiClient, menubar::kFindMdiClientDelayMs, NULL);
    }
  }
  CExtPopupMenuWnd::PumpWaitingMessages(false);
  return 0;
}

void CExtMenuControlBar::PreSubclassWindow() {
  CExtToolControlBar::PreSubclassWindow();
  // A bar made by the dialog manager from a template ("Velmora-ControlBar")
  // and subclassed: it lives outside any frame.
  if (!IsGuiThread() || !IsDialogHosted()) return;
  HookHost();
}

// Safe to call twice, as PreSubclassWindow and OnCreate may both do: a host already stored is
// kept, a host already hooked is not attached again, and the key feed ignores a bar it has.
void CExtMenuControlBar::HookHost() {
  if (m_hWndHooked == NULL) {
    m_hWndHooked = ::GetParent(m_hWnd);
    if (m_hWndHooked != NULL && !IsHookedWindow(m_hWndHooked)) AttachToWindow(m_hWndHooked, false, false);
  }
  ExtMenuBarKeyFeedAdd(this);
}

void CExtMenuControlBar::OnDestroy() {
  // The command goes while the window still exists, because its profile is looked up through
  // m_hWnd.
  if (m_nMdiCmdId != 0) {
    if (CExtCmdManager* pManager = CmdManagerFromHolder())
      pManager->RemoveCommand(CmdProfileNameForWindow(m_hWnd), m_nMdiCmdId);
    m_nMdiCmdId = 0;
  }
  ExtMenuBarKeyFeedRemove(this);
  // The hooks on the surrounding windows end before the handles are cleared and before the base
  // class takes the toolbar down.
  DetachFromAllWindows();
  m_hWndHooked = NULL;
  m_hWndMdiClient = NULL;
  CExtToolControlBar::OnDestroy();
}

// Windows around the bar ----------------------------------------------------------

HWND CExtMenuControlBar::DockingFrameWindow() const {
  CFrameWnd* pFrame = FindDockingFrame();
  return pFrame != nullptr ? pFrame->GetSafeHwnd() : HWND(NULL);
}

// The window whose enabled state decides whether a menu may open (see OnTrackButtonMenu). A child
// window has no owner, so for a bar placed as a control in a dialog this comes to its parent.
HWND CExtMenuControlBar::GateWindow() const {
  if (IsDialogHosted()) {
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    return hOwner != NULL ? hOwner : ::GetParent(m_hWnd);
  }
  return DockingFrameWindow();
}

// The root of the window tree whose keys belong to this bar. For a frame that is its top-level
// ancestor, so focus outside a nested frame still counts.
HWND CExtMenuControlBar::HostWindow() const {
  if (IsDialogHosted()) return m_hWndHooked;
  const HWND hFrame = DockingFrameWindow();
  return hFrame != NULL ? GetTopLevelAncestor(hFrame) : HWND(NULL);
}

bool CExtMenuControlBar::IsInHostTree(HWND hWnd) const {
  const HWND hHost = HostWindow();
  // The host is compared separately because IsChild is false for a window and itself.
  return hHost != NULL && hWnd != NULL && (hWnd == hHost || ::IsChild(hHost, hWnd));
}

bool CExtMenuControlBar::IsMdiHost() const { return (GetMenuBarFlags() & menubar::kFlagMdiHost) != 0; }

HWND CExtMenuControlBar::FindMdiClientWindow() const {
  CFrameWnd* pFrame = FindDockingFrame();
  if (pFrame == nullptr) return NULL;
  if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
    const HWND hClient = static_cast<CMDIFrameWnd*>(pFrame)->m_hWndMDIClient;
    // A stored handle that is null or dead falls through to the search by class name, which also
    // serves frames that are not a CMDIFrameWnd.
    if (IsLive(hClient)) return hClient;
  }
  for (HWND hChild = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); hChild != NULL;
       hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    char szClass[32] = {0};
    ::GetClassNameA(hChild, szClass, sizeof(szClass));
    // The comparison ignores case, since the system's class is named MDIClient.
    if (::lstrcmpiA(szClass, "mdiclient") == 0) return hChild;
  }
  return NULL;
}

// Menus and buttons ------------------------------------------------------------------

HMENU CExtMenuControlBar::GetCurrentMenu() const {
  // A replacement menu hides the default one for as long as it is set. Detaching it brings the
  // default back at the next rebuild.
  if (m_menuReplacement.GetSafeHmenu() != NULL) return m_menuReplacement.GetSafeHmenu();
  return m_menuDefault.GetSafeHmenu();
}

void CExtMenuControlBar::SetMdiWindowPopupName(LPCSTR lpszName) {
  // RebuildButtonsFromMenu puts each popup's text through the same normalisation before it
  // compares, so both sides must keep using it. A new name takes effect with the next rebuild.
  m_strMdiWindowPopupName = menubar::NormalizeMdiPopupName(lpszName).c_str();
}

bool CExtMenuControlBar::LoadMenuBar(UINT nMenuResourceId) {
  // The replacement is let go first; otherwise GetCurrentMenu would go on preferring it to the
  // menu loaded here.
  m_menuReplacement.Detach();
  if (m_bOwnsDefaultMenu) m_menuDefault.DestroyMenu();
  m_menuDefault.Detach();
  m_bOwnsDefaultMenu = true;
  if (m_pDockSite != nullptr && (!IsLive(m_hWnd) || m_menuDefault.GetSafeHmenu() != NULL)) return false;
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // UpdateFromMenu has to run before the rebuild, which looks up the plain items' commands by id
  // and does not create them.
  const bool bLoaded = pResources != nullptr &&
                       pResources->LoadMenu(m_menuDefault, MAKEINTRESOURCEA(nMenuResourceId)) && pManager != nullptr &&
                       pManager->UpdateFromMenu(CmdProfileNameForWindow(m_hWnd), m_menuDefault.GetSafeHmenu());
  // The old menus are gone: a load that failed leaves no button holding
  // one of their sub-menus (the row shows what the bar now holds).
  const bool bRebuilt = IsLive(m_hWnd) && RebuildButtonsFromMenu(true);
  // True needs both the load and the rebuild, so a bar without a live window answers false even
  // when its menu was loaded.
  return bLoaded && bRebuilt;
}

// Empties the row and fills it again from GetCurrentMenu, one button per top-level item, followed
// by the chevron and, in an MDI host, the child's buttons. Without a menu the loop does not run
// and only those last buttons are added. False means that an item could not be read or added.
bool CExtMenuControlBar::RebuildButtonsFromMenu(bool bRelayout) {
  RemoveAllButtons();
  CExtCmdManager* pManager = CmdManagerFromHolder();
  LPCTSTR lpszProfile = CmdProfileNameForWindow(m_hWnd);
  // Each rebuild allocates new commands for the popups, so those of the last one are removed here
  // or they would pile up. The buttons that used them are already gone.
  if (pManager != nullptr) pManager->RemoveCommandsByFlags(lpszProfile, kMenuBarPopupCommand, 0, false, false);
  const HMENU hMenu = GetCurrentMenu();
  const int nCount = hMenu != NULL ? ::GetMenuItemCount(hMenu) : 0;
  for (int i = 0; i < nCount; ++i) {
    // Inserting at 0 each time reverses the row for right-to-left layouts: File, Edit, View ends
    // up as View, Edit, File.
    const int nInsert = IsLayoutRightToLeft() ? 0 : i;
    char szText[1024 + 1] = {0};
    MENUITEMINFOA mii;
    ::ZeroMemory(&mii, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    mii.dwTypeData = szText;
    mii.cch = 1024;
    // TRUE asks by position, which also reaches separators and popups that have no id of their own
    // to ask for.
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii)) return false;
    szText[1024] = '\0';
    UINT nCmdId = mii.wID;
    CExtCmdItem* pCmd = nullptr;
    bool bMdiWindowsPopup = false;
    if (mii.hSubMenu != NULL) {
      // A popup item is not a command by itself, yet its button needs an id, so one is allocated
      // and replaces the item's own.
      pCmd = pManager != nullptr ? pManager->AllocateCommand(lpszProfile, 0) : nullptr;
      if (pCmd == nullptr) return false;
      pCmd->SetStateBit(kMenuBarPopupCommand, true);
      pCmd->SetUsageExempt(true);
      nCmdId = pCmd->m_nCmdId;
      if (IsMdiHost() && !m_strMdiWindowPopupName.IsEmpty())
        bMdiWindowsPopup = m_strMdiWindowPopupName == menubar::NormalizeMdiPopupName(szText).c_str();
    } else if (nCmdId != 0) {
      // A plain item keeps its id and uses the command already registered for it. If there is
      // none, the button is still inserted and only the texts are skipped.
      pCmd = pManager != nullptr ? pManager->GetCommand(lpszProfile, nCmdId) : nullptr;
    } else {
      // An item with neither sub-menu nor id is a separator and becomes a button with id 0.
      if (!InsertButton(nInsert, 0, false)) return false;
      continue;
    }
    if (pCmd != nullptr) {
      // Only empty texts are filled, so a text the command already has is not overwritten by the
      // menu's.
      if (pCmd->m_sMenuText.IsEmpty()) pCmd->m_sMenuText = szText;
      if (pCmd->m_sToolbarText.IsEmpty()) pCmd->m_sToolbarText = szText;
    }
    if (!InsertButton(nInsert, nCmdId, false)) return false;
    CExtBarButton* pButton = ToolbarGetButton(nInsert);
    if (mii.hSubMenu != NULL && pButton != nullptr) {
      // The handle is the drop-down itself; the bar's menu owns it.
      pButton->SetMenu(mii.hSubMenu, false, false);
      if (bMdiWindowsPopup) pButton->SetAppendMdiWindowsMenu(true);
    }
  }
  // The chevron must be in place before SyncMdiButtons runs, which puts the right button in front
  // of it.
  AppendContentExpandButton();
  bool bForceRelayout = false;
  if (IsMdiHost()) {
    // Passing false leaves the layout to the call below, so the row is laid out once. A changed
    // row is laid out even when the caller did not ask for it.
    if (!IsOleInPlaceActive()) bForceRelayout = SyncMdiButtons(false);
    HookActiveMdiChild();
  }
  if (bRelayout || bForceRelayout) Relayout();
  return true;
}

void CExtMenuControlBar::AppendContentExpandButton() {
  // The chevron is null under kFlagNoChevron, and the row then simply has none. Otherwise
  // m_pChevron and the list hold the same object, which is how other methods recognise it by
  // pointer.
  m_pChevron = OnCreateContentExpandButton();
  if (m_pChevron != nullptr) m_buttons.push_back(m_pChevron);
}

void CExtMenuControlBar::Relayout() {
  if (!IsLive(m_hWnd)) return;
  Invalidate();
  CFrameWnd* pParentFrame = GetParentFrame();
  if (!IsDialogHosted() && pParentFrame != nullptr) {
    pParentFrame->RecalcLayout();
    // A row of the same size is not laid out again by the frame: the
    // buttons of a rebuilt row still need their places.
    ToolbarCalcLayout();
  } else {
    ToolbarCalcLayout();
  }
  // The row is painted at once here and does not wait for the next paint message.
  UpdateWindow();
  if (m_pDockSite != nullptr && pParentFrame != nullptr &&
      pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
    pParentFrame->SetWindowPos(NULL, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE |
                                   SWP_NOOWNERZORDER);
}

void CExtMenuControlBar::OnFrameIdleCheck() {
  CExtToolControlBar::OnFrameIdleCheck();
  if (!IsLive(m_hWnd) || !BarIsFloating() || m_pDockSite == nullptr) return;
  const HWND hSite = m_pDockSite->GetSafeHwnd();
  // A site that is gone, hidden, minimised or locked against docking changes is left alone until a
  // later idle check.
  if (!IsLive(hSite) || !::IsWindowVisible(hSite) || ::IsIconic(hSite) || IsFrameDockingLocked(m_pDockSite)) return;
  m_pDockSite->RecalcLayout();
}

// Deferred work -----------------------------------------------------------------------

void CExtMenuControlBar::PostMdiChildSync() {
  // The post goes out only when m_timers agrees, and the work runs after the current message is
  // done. The last argument is 0 because a WM_TIMER with a value there is dispatched as a
  // callback.
  if (IsLive(m_hWnd) && m_timers.PostMdiChildSync()) PostMessage(WM_TIMER, menubar::kTimerChildSync, 0);
}

void CExtMenuControlBar::PostMenuRebuild() {
  // CarryOutKeyStep asks for a rebuild in the middle of a key message. Posting it keeps the
  // buttons in place until that handling has finished.
  if (IsLive(m_hWnd) && m_timers.PostMenuRebuild()) PostMessage(WM_TIMER, menubar::kTimerRebuild, 0);
}

void CExtMenuControlBar::OnTimer(UINT_PTR nIDEvent) {
  const menubar::TimerStep step = m_timers.OnTimer(nIDEvent);
  // The timer stops before its action runs, so an action that pumps messages is not entered again
  // by the same timer.
  if (step.bKillTimer) KillTimer(nIDEvent);
  switch (step.eAction) {
    case menubar::TimerAction::kHookActiveChild:
      HookActiveMdiChild();
      // The child may have been maximised or restored before the bar
      // hooked it (a child activated and maximised at once): its frame
      // change was not seen, the row follows it here.
      if (IsMdiHost() && !IsOleInPlaceActive() && IsLive(m_hWnd)) SyncMdiButtons(true);
      break;
    case menubar::TimerAction::kRebuild:
      RebuildButtonsFromMenu(true);
      break;
    case menubar::TimerAction::kFindMdiClient: {
      const HWND hClient = FindMdiClientWindow();
      // A search that finds no client changes nothing here; whether the timer fires again was
      // settled by bKillTimer above.
      if (hClient != NULL) HookMdiClient(hClient);
      break;
    }
    case menubar::TimerAction::kRemoveFrameMenu:
      RemoveFrameMenu();
      break;
    case menubar::TimerAction::kToolbar:
      CExtToolControlBar::OnTimer(nIDEvent);
      break;
    case menubar::TimerAction::kNone:
      break;
  }
}

// Track requests and keyboard mode ------------------------------------------------------

bool CExtMenuControlBar::TrackButtonMenu(int nIndex, bool /*bSelectAny*/, bool /*bPost*/, bool bNoAnimation) {
  // This override opens nothing itself. It posts a request that WindowProc passes to
  // OnTrackButtonMenu, so true means posted or already open, not that a new menu is showing. Code
  // that must open a menu at once calls CExtToolControlBar::TrackButtonMenu by its qualified name.
  switch (menubartrack::DecideTrackRequest(g_bExtMenuBarTracking, GetTrackedIndex(), nIndex, IsShown())) {
    case menubartrack::TrackRequest::kAlreadyOpen:
      return true;
    case menubartrack::TrackRequest::kRefused:
      return false;
    case menubartrack::TrackRequest::kPost:
      break;
  }
  LeaveKeyboardMode(true);
  // Leaving keyboard mode may send messages to a dropped combo box, and their handlers may destroy
  // this bar.
  if (!IsLive(m_hWnd)) return false;
  PostMessage(g_nMsgTrackButtonMenu, static_cast<WPARAM>(nIndex), bNoAnimation ? 1 : 0);
  return true;
}

LRESULT CExtMenuControlBar::OnTrackButtonMenu(WPARAM wParam, LPARAM lParam) {
  menubartrack::TrackMessageFacts f;
  const HWND hGate = GateWindow();
  f.bHostEnabled = hGate != NULL && ::IsWindowEnabled(hGate);
  f.nButtons = GetButtonsCount();
  // Going through INT_PTR keeps the sign of the posted index: -1 travels as all one bits and comes
  // back as -1.
  f.nIndex = static_cast<int>(static_cast<INT_PTR>(wParam));
  const CExtBarButton* pButton = ToolbarGetButton(f.nIndex);
  f.bCanTrack = pButton != nullptr && pButton->IsAbleToTrackMenu();
  f.bPopupTracking = IsMenuTracking();
  f.bKeyboardMode = IsKeyboardMode();
  const menubartrack::TrackMessageStep step = menubartrack::DecideTrackMessage(f);
  // The handle is copied because the steps below can destroy the window, and perhaps the object
  // with it. The checks then read the local copy and no member.
  const HWND hSelf = m_hWnd;
  switch (step.eAction) {
    case menubartrack::TrackMessageAction::kNothing:
      break;
    case menubartrack::TrackMessageAction::kOpenMenu:
      // The qualified call matters: the bar's own override would only post this same request
      // again.
      CExtToolControlBar::TrackButtonMenu(f.nIndex, true, false, lParam != 0);
      break;
    case menubartrack::TrackMessageAction::kLightButton:
      CancelBarTrackingAll();
      if (!IsLive(hSelf)) return 0;
      // Capture is released only when this bar holds it, so another window's drag is not cut
      // short.
      if (::GetCapture() == hSelf) ::ReleaseCapture();
      if (step.bCancelModeToFocus) {
        const HWND hFocus = ::GetFocus();
        if (hFocus != NULL) ::SendMessageA(hFocus, WM_CANCELMODE, 0, 0);
        if (!IsLive(hSelf)) return 0;
      }
      // Mode and index are set before the call, because UpdateKeyboardHighlight works from both.
      m_nTrackState |= menubar::kTrackKeyboardMode;
      m_nKeyboardIndex = f.nIndex;
      UpdateKeyboardHighlight(true);
      break;
    case menubartrack::TrackMessageAction::kLeaveAndCancel:
      LeaveKeyboardMode(true);
      CancelBarTrackingAll();
      break;
  }
  return 0;
}

bool CExtMenuControlBar::IsFocusComboDropped() const { return FocusDroppedCombo() != NULL; }

HWND CExtMenuControlBar::FocusDroppedCombo() {
  const HWND hFocus = ::GetFocus();
  // In a CBS_DROPDOWN box the focus is on the inner edit control, so the parent is looked at too.
  // A CBS_DROPDOWNLIST box has the focus itself.
  for (HWND h : {hFocus, hFocus != NULL ? ::GetParent(hFocus) : HWND(NULL)}) {
    if (h == NULL) continue;
    char szClass[16] = {0};
    ::GetClassNameA(h, szClass, sizeof(szClass));
    if (::lstrcmpiA(szClass, "ComboBox") != 0) continue;
    // The low two bits hold the combo type: 1 is simple, 2 drop-down and 3 drop-down list. A
    // simple box shows its list permanently and does not count as dropped.
    const DWORD dwType = static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE)) & 0x3;
    if ((dwType == CBS_DROPDOWN || dwType == CBS_DROPDOWNLIST) && ::SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0) != 0)
      return h;
  }
  return NULL;
}

// Brings the pressed look of the buttons in line with the keyboard mode: m_nHighlighted is the
// button lit last, m_nKeyboardIndex the one wanted now, and DecideHighlight turns the two into one
// button to clear and one to light.
void CExtMenuControlBar::UpdateKeyboardHighlight(bool bRepaint) {
  menubartrack::HighlightFacts f{IsKeyboardMode(), m_nKeyboardIndex, m_nHighlighted, bRepaint};
  const menubartrack::HighlightStep step = menubartrack::DecideHighlight(f);
  if (step.bOnlyLeaveKeyboardMode) {
    m_nTrackState &= static_cast<BYTE>(~menubar::kTrackKeyboardMode);
    return;
  }
  const HWND hSelf = m_hWnd;
  // An open combo list is closed first. The message is sent, so the host's handlers run before it
  // returns, and the bar is checked again afterwards.
  if (const HWND hCombo = FocusDroppedCombo()) ::SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
  if (!IsLive(hSelf)) return;
  if (CExtBarButton* pOld = ToolbarGetButton(step.nClear)) {
    pOld->ModifyStyle(0, step.nClearMask);
    if (step.bRedrawButtons) InvalidateButton(step.nClear);
  }
  if (CExtBarButton* pNew = ToolbarGetButton(step.nSet)) {
    pNew->ModifyStyle(menubartrack::kStylePressed, 0);
    if (step.bRedrawButtons) InvalidateButton(step.nSet);
  }
  // The stored indexes change only after both buttons were restyled, and the paint follows last,
  // so it finds styles and indexes in agreement.
  m_nHighlighted = step.nNewHighlighted;
  m_nKeyboardIndex = step.nNewKeyboardIndex;
  if (step.bUpdateBar) UpdateWindow();
}

// Can be called in any state. The flag is cleared before the highlight is updated, since
// UpdateKeyboardHighlight reads it, and outside keyboard mode no button is touched.
void CExtMenuControlBar::LeaveKeyboardMode(bool bRepaint) {
  const bool bWasOn = IsKeyboardMode();
  m_nTrackState &= static_cast<BYTE>(~menubar::kTrackKeyboardMode);
  if (bWasOn) UpdateKeyboardHighlight(bRepaint);
}

// Mouse ----------------------------------------------------------------------------------

bool CExtMenuControlBar::IgnorePressOnOpenButton(CPoint point) {
  // The press that closed this button's open menu (the menu's hook closed
  // it and let the press through) must not open it again; it ends the
  // button's tracking instead.
  if (IsKeyboardMode() || !g_bExtMenuBarTracking) return false;
  const int nHit = HitTest(point);
  if (nHit < 0 || nHit != GetTrackedIndex()) return false;
  // While a popup is still being tracked the tracking is left alone; the press is swallowed in
  // both cases.
  if (!IsMenuTracking()) CancelBarTrackingAll();
  return true;
}

LRESULT CExtMenuControlBar::OnMenuBarLButtonUp(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  const bool bKeyboard = IsKeyboardMode();
  if (bKeyboard) {
    m_nTrackState &= static_cast<BYTE>(~menubar::kTrackKeyboardMode);
    // The highlight goes without a repaint because the base class still has the click to handle.
    // The whole bar is invalidated afterwards, if it survived the click.
    UpdateKeyboardHighlight(false);
  }
  const HWND hSelf = m_hWnd;
  const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
  if (bKeyboard && IsLive(hSelf)) Invalidate();
  return lResult;
}

bool CExtMenuControlBar::OnMouseMoveTracking(UINT nFlags, CPoint point) {
  if (IsKeyboardMode()) {
    const int nHit = HitTest(point);
    // Moving onto another button asks for its menu, and that request ends keyboard mode. Over the
    // lit button or beside the buttons, the move goes to the base class.
    if (nHit >= 0 && nHit != m_nKeyboardIndex) {
      TrackButtonMenu(nHit);
      return true;
    }
  }
  return CExtToolControlBar::OnMouseMoveTracking(nFlags, point);
}

// Overrides --------------------------------------------------------------------------------

BOOL CExtMenuControlBar::PreTranslateMessage(MSG* pMsg) {
  // Outside a frame the bar's key handling sees the thread's messages for
  // its host already (ExtMenuBarKeyFeed), before any loop's translation.
  return CExtToolControlBar::PreTranslateMessage(pMsg);
}

void CExtMenuControlBar::ShowDragStatusText() {
  // Keyboard mode and an open menu's tracking both end before the base class goes on with the
  // drag.
  LeaveKeyboardMode(true);
  if (g_bExtMenuBarTracking) CancelBarTrackingAll();
  CExtToolControlBar::ShowDragStatusText();
}

bool CExtMenuControlBar::ShowIdleStatusText() {
  const bool bResult = CExtToolControlBar::ShowIdleStatusText();
  if (IsMdiHost() && IsLive(m_hWnd)) {
    // This repeats the comparison with the active child at idle, so the row catches up with a
    // change that no hook reported.
    SyncMdiButtons(true);
    ToolbarCalcLayout();
  }
  return bResult;
}

CExtBarContentExpandButton* CExtMenuControlBar::OnCreateContentExpandButton() {
  if ((GetMenuBarFlags() & menubar::kFlagNoChevron) != 0) return nullptr;
  return CExtToolControlBar::OnCreateContentExpandButton();
}

bool CExtMenuControlBar::IsRightToLeftRows() const { return IsLayoutRightToLeft(); }

bool CExtMenuControlBar::IsLayoutRightToLeft() const {
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  // Without a resource manager the layout counts as left to right.
  return pResources != nullptr && pResources->GetLayoutDirection() == 1;
}

CSize CExtMenuControlBar::GetDefaultButtonSize() const { return CSize(kMenuBarButtonSize); }

bool CExtMenuControlBar::IsMultiRowLayout() const {
  if (IsDialogHosted() || BarIsFloating()) return false;
  // Several rows and the chevron exclude each other: a bar docked in a frame wraps only when it
  // has no chevron to take the buttons that do not fit.
  return (GetMenuBarFlags() & menubar::kFlagNoChevron) != 0;
}

