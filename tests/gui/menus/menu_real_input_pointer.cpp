// Scenarios of the real-input menu host for the pointer resting on and
// dragging over a menu (the scripts: menu_real_input_test.sh):
//   hover-submenu        a menu whose second item opens a sub-menu; the log
//                        says "level prepared" when the receiver is asked to
//                        prepare a menu level (the sub-menu opening) and
//                        "sub shown" once the sub-menu's window is visible.
//   tear-off             a menu with the tear-off bar; the receiver answers
//                        the tear-off's phase 0 with a control bar docked
//                        in a frame of its own (the command "no-answer"
//                        before "track" makes it answer with none). The log
//                        says "phase N" for each notice, and, as they
//                        change, "menu shown|hidden" and "floating shown X
//                        Y" (the top-left of the bar's floating frame) or
//                        "floating hidden".
//   expand-again         a menu whose second item opens a sub-menu with
//                        never-used commands behind its expand row; the log
//                        says "sub shown" (then where its expand row is) and
//                        "sub hidden", and "expanded" when the receiver hears
//                        of the expansion.
#include <string>

#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtMenuTearOff.h"
#include "ExtPopupBaseWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "MenuTrackingState.h"
#include "menu_probe.h"
#include "menu_real_input_host.h"

namespace realinput {

namespace {

const UINT kStateMs = 20;

// Tracks the menu at kTrackAt without an opening animation; the tracked
// menu, or null.
CExtPopupMenuWnd* Track(CExtPopupMenuWnd* pMenu, UINT nFlags) {
  CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
  if (!pMenu->TrackPopupMenu(nFlags | CExtPopupMenuWnd::kNoAnimation, kTrackAt.x, kTrackAt.y)) return nullptr;
  return ExtMenuTrackingState().GetTrackedMenu();
}

bool IsShown(HWND hWnd) { return hWnd != NULL && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd); }

// hover-submenu ---------------------------------------------------------------------------------------------

bool g_bSubShownSaid = false;

void CALLBACK WatchSubMenu(HWND, UINT, UINT_PTR nTimer, DWORD) {
  CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
  if (pMenu == nullptr) {
    ::KillTimer(NULL, nTimer);
    return;
  }
  CExtPopupMenuWnd* pChild = pMenu->GetOpenChild();
  const bool bShown = pChild != nullptr && IsShown(pChild->GetSafeHwnd());
  if (bShown && !g_bSubShownSaid) Say("sub shown");
  if (!bShown && g_bSubShownSaid) Say("sub hidden");
  g_bSubShownSaid = bShown;
}

// tear-off --------------------------------------------------------------------------------------------------

// A frame with a dock site and the control bar the receiver answers with
// (the frame deletes itself with its window, the bar with it).
class BarSiteFrame : public CFrameWnd {
 public:
  CExtControlBar m_bar;
};

struct TearOffState {
  bool bAnswer = true;
  BarSiteFrame* pSite = nullptr;
  HWND hFloating = NULL;  // the bar
  HWND hMenu = NULL;
  int nMenuShown = -1;  // as last said; -1 nothing said yet
  int nFloatingShown = -1;
  POINT ptFloating{0, 0};
};
TearOffState g_tearOff;

// The bar, docked in a frame left of the menu's place.
HWND MakeFloating() {
  BarSiteFrame* pSite = new BarSiteFrame;
  if (!pSite->Create(nullptr, "dock site", WS_OVERLAPPEDWINDOW, CRect(20, 400, 320, 600)) ||
      !CExtControlBar::FrameEnableDocking(pSite) ||
      !pSite->m_bar.CreateBar("Torn", pSite, 0xE900,
                              WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC))
    return NULL;
  pSite->m_bar.EnableDocking(CBRS_ALIGN_ANY);
  pSite->DockControlBar(&pSite->m_bar, AFX_IDW_DOCKBAR_LEFT);
  pSite->RecalcLayout();
  pSite->ShowWindow(SW_SHOWNOACTIVATE);
  g_tearOff.pSite = pSite;
  return pSite->m_bar.m_hWnd;
}

// The bar's floating frame while the bar floats and shows, else null.
HWND FloatingFrame() {
  const TearOffState& s = g_tearOff;
  if (s.pSite == nullptr || !::IsWindow(s.hFloating) || !s.pSite->m_bar.BarIsFloating() || !s.pSite->m_bar.IsVisible())
    return NULL;
  CFrameWnd* pFrame = s.pSite->m_bar.GetParentFrame();
  return pFrame != nullptr && IsShown(pFrame->m_hWnd) ? pFrame->m_hWnd : HWND(NULL);
}

// Says the menu's and the floating bar's state when it changed; runs in
// the host's loop and in the drag's own.
void CALLBACK WatchTearOff(HWND, UINT, UINT_PTR, DWORD) {
  TearOffState& s = g_tearOff;
  const int nMenu = IsShown(s.hMenu) ? 1 : 0;
  if (::IsWindow(s.hMenu) && nMenu != s.nMenuShown) Say(nMenu != 0 ? "menu shown" : "menu hidden");
  if (::IsWindow(s.hMenu)) s.nMenuShown = nMenu;
  if (s.hFloating == NULL) return;
  const HWND hFrame = FloatingFrame();
  const int nFloating = hFrame != NULL ? 1 : 0;
  RECT rc{0, 0, 0, 0};
  if (hFrame != NULL) ::GetWindowRect(hFrame, &rc);
  const bool bMoved = rc.left != s.ptFloating.x || rc.top != s.ptFloating.y;
  if (nFloating != s.nFloatingShown || (nFloating != 0 && bMoved))
    Say(nFloating != 0 ? "floating shown " + std::to_string(rc.left) + " " + std::to_string(rc.top)
                       : std::string("floating hidden"));
  s.nFloatingShown = nFloating;
  s.ptFloating = POINT{rc.left, rc.top};
}

// scroll ----------------------------------------------------------------------------------------------------

int g_nOffsetSaid = 0;

void CALLBACK WatchScroll(HWND, UINT, UINT_PTR nTimer, DWORD) {
  CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
  if (pMenu == nullptr) {
    ::KillTimer(NULL, nTimer);
    return;
  }
  if (pMenu->m_nScrollOffset == g_nOffsetSaid) return;
  g_nOffsetSaid = pMenu->m_nScrollOffset;
  Say("offset " + std::to_string(g_nOffsetSaid));
}

}  // namespace

bool TrackSubMenu() {
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  pMenu->ItemInsertCommand(100, -1, "Item 0");
  CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd();
  pSub->CreatePopupMenu(HostWindow());
  pSub->ItemInsertCommand(200, -1, "Inner");
  pMenu->InsertSubMenu(pSub, -1, "More");
  pMenu->ItemInsertCommand(102, -1, "Last");
  CExtPopupMenuWnd* pTracked = Track(pMenu, 0);
  if (pTracked == nullptr) return false;
  g_bSubShownSaid = false;
  ::SetTimer(NULL, 0, kStateMs, WatchSubMenu);
  SayPoint("item0", menuhost::ItemCentre(pTracked, 0));
  SayPoint("more", menuhost::ItemCentre(pTracked, 1));
  return true;
}

bool SubMenuMessage(HWND, UINT nMessage, WPARAM, LPARAM, LRESULT*) {
  if (ExtIsMessage(nMessage, kExtMsgPrepareOneMenuLevel) && IsMenuTracking()) Say("level prepared");
  return false;  // the host logs and answers it as any other
}

bool TrackTearOff() {
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  for (int i = 0; i < 3; ++i) pMenu->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
  CExtPopupMenuWnd* pTracked = Track(pMenu, CExtPopupMenuWnd::kTearOff);
  RECT rcBar, rcMenu;
  if (pTracked == nullptr || !pTracked->GetTearOffRect(rcBar)) return false;
  g_tearOff.hMenu = pTracked->GetSafeHwnd();
  ::SetTimer(NULL, 0, kStateMs, WatchTearOff);
  POINT ptBar{(rcBar.left + rcBar.right) / 2, (rcBar.top + rcBar.bottom) / 2};
  ::ClientToScreen(g_tearOff.hMenu, &ptBar);
  ::GetWindowRect(g_tearOff.hMenu, &rcMenu);
  SayPoint("bar", ptBar);
  SayPoint("out", POINT{rcMenu.right + 100, ptBar.y + 40});
  return true;
}

bool TearOffCommand(const std::string& strCommand) {
  if (strCommand != "no-answer") return false;
  g_tearOff.bAnswer = false;
  return true;
}

bool TearOffMessage(HWND, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (!ExtIsMessage(nMessage, kExtMsgTearOff)) return false;
  *pResult = 0;
  if (!ExtIsOwnPointerMessage(nMessage, wParam, lParam)) {
    Say("tear-off not from this thread");
    return true;
  }
  auto* pListener = reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(wParam);
  Say("phase " + std::to_string(pListener->GetPhase()));
  if (pListener->GetPhase() == 0 && g_tearOff.bAnswer) {
    if (g_tearOff.hFloating == NULL) g_tearOff.hFloating = MakeFloating();
    pListener->m_hWndFloating = g_tearOff.hFloating;
  }
  return true;
}

bool TrackTall() {
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  for (int i = 0; i < 100; ++i) pMenu->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
  CExtPopupMenuWnd* pTracked = Track(pMenu, 0);
  if (pTracked == nullptr || (pTracked->m_dwMenuFlags & ExtPopupMenuCore::kMenuNeedsScrolling) == 0) return false;
  g_nOffsetSaid = pTracked->m_nScrollOffset;
  ::SetTimer(NULL, 0, 10, WatchScroll);
  Say("min " + std::to_string(pTracked->GetMinScrollOffset()));
  SayPoint("down", menuhost::ItemCentre(pTracked, CExtPopupMenuWnd::kItemScrollDown));
  SayPoint("up", menuhost::ItemCentre(pTracked, CExtPopupMenuWnd::kItemScrollUp));
  return true;
}

bool TrackWithHiddenCommands() {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr) return false;
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  for (UINT nId = 100; nId < 104; ++nId) {
    CExtCmdItem* pCmd = pManager->AllocateCommand(nullptr, nId);
    if (pCmd == nullptr) break;
    pCmd->m_sMenuText = ("Command " + std::to_string(nId)).c_str();
    for (int i = 0; nId < 102 && i < 10; ++i) pCmd->IncrementUsage();
    pMenu->InsertCommandItem(nId);
  }
  CExtPopupMenuWnd::g_bMenuHideRarely = true;
  CExtPopupMenuWnd* pTracked = Track(pMenu, 0);
  RECT rc;
  if (pTracked == nullptr || !pTracked->GetItemRect(CExtPopupMenuWnd::kItemExpand, rc, false)) return false;
  SayPoint("expand", menuhost::ItemCentre(pTracked, CExtPopupMenuWnd::kItemExpand));
  SayPoint("item0", menuhost::ItemCentre(pTracked, 0));
  return true;
}

bool ExpandMessage(HWND, UINT nMessage, WPARAM, LPARAM, LRESULT*) {
  if (ExtIsMessage(nMessage, kExtMsgNotifyMenuExpanded)) Say("expanded");
  return false;
}

namespace {

// expand-again: says where the sub-menu's expand row is each time the
// sub-menu shows ("sub shown", then "at subexpand X Y"), and "sub hidden".
bool g_bExpandSubShownSaid = false;

void CALLBACK WatchSubMenuWithExpandRow(HWND, UINT, UINT_PTR nTimer, DWORD) {
  CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
  if (pMenu == nullptr) {
    ::KillTimer(NULL, nTimer);
    return;
  }
  CExtPopupMenuWnd* pChild = pMenu->GetOpenChild();
  const bool bShown = pChild != nullptr && IsShown(pChild->GetSafeHwnd());
  if (bShown && !g_bExpandSubShownSaid) {
    Say("sub shown");
    SayPoint("subexpand", menuhost::ItemCentre(pChild, CExtPopupMenuWnd::kItemExpand));
  }
  if (!bShown && g_bExpandSubShownSaid) Say("sub hidden");
  g_bExpandSubShownSaid = bShown;
}

}  // namespace

bool TrackSubMenuWithHiddenCommands() {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr) return false;
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  pMenu->ItemInsertCommand(300, -1, "Item 0");
  CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd();
  for (UINT nId = 100; nId < 104; ++nId) {
    CExtCmdItem* pCmd = pManager->AllocateCommand(nullptr, nId);
    if (pCmd == nullptr) break;
    pCmd->m_sMenuText = ("Command " + std::to_string(nId)).c_str();
    for (int i = 0; nId < 102 && i < 10; ++i) pCmd->IncrementUsage();
    pSub->InsertCommandItem(nId);
  }
  pMenu->InsertSubMenu(pSub, -1, "More");
  CExtPopupMenuWnd::g_bMenuHideRarely = true;
  CExtPopupMenuWnd* pTracked = Track(pMenu, 0);
  if (pTracked == nullptr) return false;
  g_bExpandSubShownSaid = false;
  ::SetTimer(NULL, 0, kStateMs, WatchSubMenuWithExpandRow);
  SayPoint("item0", menuhost::ItemCentre(pTracked, 0));
  SayPoint("more", menuhost::ItemCentre(pTracked, 1));
  return true;
}

bool TrackWithADisabledItem() {
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  for (int i = 0; i < 3; ++i) pMenu->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
  pMenu->ItemEnable(1, false);
  CExtPopupMenuWnd* pTracked = Track(pMenu, 0);
  if (pTracked == nullptr) return false;
  SayPoint("item0", menuhost::ItemCentre(pTracked, 0));
  SayPoint("disabled", menuhost::ItemCentre(pTracked, 1));
  return true;
}

bool TrackJoinedToAButton() {
  const RECT rcButton{150, 100, 230, 124};  // screen coordinates, on the host window
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  for (int i = 0; i < 3; ++i) pMenu->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
  CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
  const UINT nFlags = CExtPopupMenuWnd::kAlignBelow | CExtPopupMenuWnd::kJoinAlways | CExtPopupMenuWnd::kNoAnimation;
  if (!pMenu->TrackPopupMenu(nFlags, -1, -1, &rcButton)) return false;
  CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  if (pTracked == nullptr) return false;
  Say("placement side " + std::to_string(pTracked->GetPlacementSide()));
  SayPoint("button", POINT{(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2});
  return true;
}

}  // namespace realinput
