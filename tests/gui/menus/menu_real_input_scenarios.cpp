// The scenarios of the real-input menu host: each makes and tracks a menu
// in the host window and says the screen points the script needs. One line
// of the table per scenario; see menu_real_input_host.h for adding one.
#include <string>

#include "ExtPopupBaseWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "PopupAnimation.h"
#include "menu_real_input_host.h"

namespace realinput {

// menu_real_input_pointer.cpp
bool TrackSubMenu();
bool SubMenuMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
bool TrackTearOff();
bool TearOffCommand(const std::string& strCommand);
bool TearOffMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
bool TrackTall();
bool TrackWithHiddenCommands();
bool ExpandMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
bool TrackSubMenuWithHiddenCommands();
bool TrackWithADisabledItem();
bool TrackJoinedToAButton();
// menu_real_input_inplace.cpp
bool TrackInplaceEdit();
bool InplaceEditCommand(const std::string& strCommand);

namespace {

// A menu of commands 100, 101, ... for the host window, tracked at the
// point without a modal loop; says where its items are. With a tip text
// every item has that tip, shown as a balloon.
bool TrackCommands(int nItems, UINT nFlags, int nAnimationKind, POINT ptAt, const char* pszTip = nullptr) {
  CExtPopupBaseWnd::g_nDefaultAnimationKind = nAnimationKind;
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(HostWindow());
  for (int i = 0; i < nItems; ++i) {
    pMenu->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
    if (pszTip != nullptr) pMenu->ItemGetInfo(i)->SetTip(pszTip);
  }
  // The track owns the menu from here, whatever it answers.
  if (!pMenu->TrackPopupMenu(nFlags, ptAt.x, ptAt.y)) return false;
  CExtPopupMenuWnd* pTracked = ExtMenuTrackingState().GetTrackedMenu();
  if (pTracked == nullptr) return false;
  if (pszTip != nullptr) pTracked->GetItemTip().SetTipStyle(2);
  for (int i = 0; i < nItems; ++i) {
    RECT rc;
    if (!pTracked->GetItemRect(i, rc, true)) continue;
    ::MapWindowPoints(pTracked->GetSafeHwnd(), NULL, reinterpret_cast<POINT*>(&rc), 2);
    SayPoint(("item" + std::to_string(i)).c_str(), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
  RECT rcMenu;
  ::GetWindowRect(pTracked->GetSafeHwnd(), &rcMenu);
  Say("menu rect " + std::to_string(rcMenu.left) + " " + std::to_string(rcMenu.top) + " " +
      std::to_string(rcMenu.right) + " " + std::to_string(rcMenu.bottom));
  SayPoint("outside", kOutside);
  return true;
}

const UINT kNoAnimation = CExtPopupMenuWnd::kNoAnimation;

// Three items, no opening animation to wait for.
bool TrackPlain() { return TrackCommands(3, kNoAnimation, 0, kTrackAt); }

// Three items opening with Fade (the script holds the animation).
bool TrackFading() { return TrackCommands(3, 0, popupanim::kFade, kTrackAt); }

// Items with a tip long enough to reach past the menu's right edge; the
// first item's balloon lies above the menu.
bool TrackWithTips() {
  return TrackCommands(3, kNoAnimation, 0, kTrackAt, "A tip long enough to reach past the menu's right edge");
}

// "double-click": after the command "open-on-release" the window tracks the
// menu when the next left button release reaches it, 30 pixels right of and
// below the pointer: the second press of a double-click then comes while
// the menu is tracked.
bool g_bOpenOnRelease = false;

bool DoubleClickCommand(const std::string& strCommand) {
  if (strCommand != "open-on-release") return false;
  g_bOpenOnRelease = true;
  return true;
}

bool DoubleClickMessage(HWND, UINT nMessage, WPARAM, LPARAM lParam, LRESULT*) {
  if (nMessage != WM_LBUTTONUP || !g_bOpenOnRelease) return false;
  g_bOpenOnRelease = false;
  POINT pt{static_cast<short>(LOWORD(lParam)) + 30, static_cast<short>(HIWORD(lParam)) + 30};
  ::ClientToScreen(HostWindow(), &pt);
  Say(TrackCommands(3, kNoAnimation, 0, pt) ? "opened on release" : "track failed");
  return false;  // the host logs the release too
}

const Scenario kScenarios[] = {
    {"outside-click", TrackPlain, nullptr, nullptr},
    {"keys", TrackPlain, nullptr, nullptr},
    {"animation", TrackFading, nullptr, nullptr},
    {"double-click", TrackPlain, DoubleClickCommand, DoubleClickMessage},
    {"tip", TrackWithTips, nullptr, nullptr},
    {"hover-submenu", TrackSubMenu, nullptr, SubMenuMessage},
    {"tear-off", TrackTearOff, TearOffCommand, TearOffMessage},
    {"tear-off-no-answer", TrackTearOff, TearOffCommand, TearOffMessage},
    {"scroll", TrackTall, nullptr, nullptr},
    {"expand", TrackWithHiddenCommands, nullptr, ExpandMessage},
    {"expand-again", TrackSubMenuWithHiddenCommands, nullptr, ExpandMessage},
    {"disabled-click", TrackWithADisabledItem, nullptr, nullptr},
    {"joined-button", TrackJoinedToAButton, nullptr, nullptr},
    {"inplace-edit", TrackInplaceEdit, InplaceEditCommand, nullptr},
};

}  // namespace

const Scenario* FindScenario(const std::string& strName) {
  for (const Scenario& scenario : kScenarios)
    if (strName == scenario.pszName) return &scenario;
  return nullptr;
}

}  // namespace realinput
