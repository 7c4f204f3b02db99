// The split button's drop-down and a second press on the button: the press
// on the arrow while the menu is open closes the menu, and the click does
// not open it again (real mouse input in the modal test dialog).
#include <gtest/gtest.h>

#include <string>

#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "controls_dialog.h"
#include "controls_test_kit.h"

namespace {

using orvo::test::CControlsDialog;

TEST(ExtButtonDropDown, APressOnTheButtonClosesItsOpenMenu) {
  std::string strWhat;
  orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    const HWND hSplit = dlg.Item(IDC_CT_SPLIT);
    RECT rc;
    ::GetClientRect(hSplit, &rc);
    const POINT ptArrow = orvo::test::ClientPoint(hSplit, rc.right - 5, rc.bottom / 2);
    orvo::test::ClickAt(ptArrow);
    const bool bOpen = orvo::test::PumpUntil(
        [] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; });
    const HWND hMenu = bOpen ? ExtMenuTrackingState().GetTrackedMenu()->GetSafeHwnd() : HWND(NULL);
    strWhat += bOpen ? "open" : "not open";
    orvo::test::ClickAt(ptArrow);
    strWhat += orvo::test::PumpUntil([hMenu] { return !::IsWindow(hMenu); }) ? " closed" : " still open";
    // Once the click's messages are all handled, no new menu is open.
    orvo::test::PumpUntilQuiet();
    strWhat += IsMenuTracking() ? " reopened" : "";
    CancelMenuTracking();
  });
  EXPECT_EQ("open closed", strWhat);
}

}  // namespace
