// What a menu's opening and end do to their neighbours, under Wine: the
// framework's tool tip is switched off when a track starts, a command that
// ends a bar's menu cancels the bars' button tracking (through the canceller
// the bars register), and in a right-to-left layout the sub-menu of a
// drop-down opens left of its item instead of below it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "afxcmn.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"

namespace {

// The framework's shared tip, logging what it is told to be.
class LoggingTip : public CToolTipCtrl {
 public:
  std::vector<int> m_activations;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == TTM_ACTIVATE) m_activations.push_back(static_cast<int>(wParam));
    return CToolTipCtrl::WindowProc(message, wParam, lParam);
  }
};

int g_nBarCancels = 0;
void CountBarCancel() { ++g_nBarCancels; }

class MenuOpen : public menuhost::MenuHostTest {
 protected:
  MenuOpen() {
    m_nLook = 1;
    m_bActivateHost = false;
  }
};

TEST_F(MenuOpen, TrackStartSwitchesTheFrameworkTipOff) {
  LoggingTip tip;
  ASSERT_TRUE(tip.Create(CWnd::FromHandle(m_hHost), TTS_ALWAYSTIP));
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  CToolTipCtrl* pOld = pState->m_pToolTip;
  pState->m_pToolTip = &tip;
  tip.SendMessage(TTM_ACTIVATE, TRUE);
  tip.m_activations.clear();
  const bool bTracked = NewMenu()->TrackPopupMenu(0, 620, 420);
  pState->m_pToolTip = pOld;
  EXPECT_TRUE(bTracked);
  ASSERT_EQ(tip.m_activations.size(), 1u);
  EXPECT_EQ(tip.m_activations[0], FALSE);
  tip.DestroyWindow();
}

TEST_F(MenuOpen, CommandEndingABarMenuCancelsTheBars) {
  g_nBarCancels = 0;
  SetBarTrackingCanceller(&CountBarCancel);
  g_bExtMenuBarTracking = true;
  ASSERT_TRUE(Track(NewMenu()));
  const HWND hMenu = Tracked()->GetSafeHwnd();
  Tracked()->EndTrackingWithCommand(101);
  EXPECT_EQ(g_nBarCancels, 1);
  EXPECT_FALSE(g_bExtMenuBarTracking);
  // The menu goes as well (WM_CLOSE, then WM_CANCELMODE for a menu still there).
  EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !IsMenuTracking() && !::IsWindow(hMenu); }))
      << "tracking " << IsMenuTracking();
  // Without bar tracking the bars are left alone.
  ASSERT_TRUE(Track(NewMenu()));
  Tracked()->EndTrackingWithCommand(101);
  EXPECT_EQ(g_nBarCancels, 1);
}

// A drop-down below its button with a sub-menu: left to right the sub-menu
// takes the drop-down's alignment (below its item); right to left it opens
// left of its item.
TEST_F(MenuOpen, RightToLeftSubMenuOfADropDownOpensLeftOfItsItem) {
  for (int nLayout : {0, 1}) {
    ResourceManagerFromHolder()->SetLayoutSetting(nLayout);
    CExtPopupMenuWnd* pTop = NewMenu(2);
    CExtPopupMenuWnd* pSub = NewMenu(2);
    ASSERT_TRUE(pTop->InsertSubMenu(pSub, -1, "More"));
    const RECT rcButton{500, 300, 560, 322};
    ASSERT_TRUE(pTop->TrackPopupMenu(CExtPopupMenuWnd::kAlignBelow, -1, -1, &rcButton));
    ASSERT_TRUE(menuhost::WaitInput());
    RECT rcItem;
    ASSERT_TRUE(pTop->GetItemRect(2, rcItem, false));
    ::MapWindowPoints(pTop->GetSafeHwnd(), NULL, reinterpret_cast<POINT*>(&rcItem), 2);
    ASSERT_TRUE(pSub->ShowPopupMenu(0, -1, -1, &rcItem, NULL, NULL, true)) << "layout " << nLayout;
    RECT rcSub;
    ::GetWindowRect(pSub->GetSafeHwnd(), &rcSub);
    if (nLayout == 1) {
      EXPECT_EQ(pSub->GetTrackFlags() & CExtPopupMenuWnd::kAlignMask, UINT(CExtPopupMenuWnd::kAlignLeftOf));
      EXPECT_EQ(rcSub.right, rcItem.left) << "sub-menu " << rcSub.left << ".." << rcSub.right;
    } else {
      EXPECT_GE(rcSub.top, rcItem.bottom) << "sub-menu top " << rcSub.top << " item bottom " << rcItem.bottom;
      EXPECT_EQ(rcSub.left, rcItem.left);
    }
    CancelMenuTracking();
  }
}

}  // namespace
