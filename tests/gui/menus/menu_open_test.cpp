// What a menu's opening and end do to their neighbours, under Wine: the
// framework's tool tip is switched off when a track starts, a command that
// ends a bar's menu cancels the bars' button tracking (through the canceller
// the bars register), and in a right-to-left layout the sub-menu of a
// drop-down opens left of its item instead of below it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "afxcmn.h"
#include "message_pump.h"
#include "pm_looks.h"

namespace {

CommandManagerHolder g_commands;

HWND MakeHost(int x, int y) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "menuopenhost";
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  ::RegisterClassA(&wc);
  HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "menuhost", WS_POPUP, x, y, 200, 150, NULL, NULL,
                                wc.hInstance, NULL);
  // Shown without activation: without a window manager an active window
  // takes about 2 s to go.
  if (hWnd != NULL)
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return hWnd;
}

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

class MenuOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    pmtest::InstallLook(pmtest::kLooks[1]);
    CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
    m_hHost = MakeHost(600, 400);
    ASSERT_NE(HWND(NULL), m_hHost);
  }
  void TearDown() override {
    CancelMenuTracking();
    SetBarTrackingCanceller(nullptr);
    g_bExtMenuBarTracking = false;
    ResourceManagerFromHolder()->SetLayoutSetting(-1);
    if (::IsWindow(m_hHost)) ::DestroyWindow(m_hHost);
    orvo::test::PumpMessagesUntil([] { return false; }, 30);
    CExtPopupBaseWnd::g_nDefaultAnimationKind = 4;
    g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
  CExtPopupMenuWnd* NewMenu(int nItems = 3) const {
    CExtPopupMenuWnd* p = new CExtPopupMenuWnd();
    p->CreatePopupMenu(m_hHost);
    for (int i = 0; i < nItems; ++i) p->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
    return p;
  }
  static bool WaitInput() {
    return orvo::test::PumpMessagesUntil(
        [] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; });
  }
  HWND m_hHost = NULL;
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
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(0, 620, 420));
  ASSERT_TRUE(WaitInput());
  const HWND hMenu = ExtMenuTrackingState().GetTrackedMenu()->GetSafeHwnd();
  ExtMenuTrackingState().GetTrackedMenu()->EndTrackingWithCommand(101);
  EXPECT_EQ(g_nBarCancels, 1);
  EXPECT_FALSE(g_bExtMenuBarTracking);
  // The menu goes as well (WM_CLOSE, then WM_CANCELMODE for a menu still there).
  EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !IsMenuTracking() && !::IsWindow(hMenu); }))
      << "tracking " << IsMenuTracking();
  // Without bar tracking the bars are left alone.
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(0, 620, 420));
  ASSERT_TRUE(WaitInput());
  ExtMenuTrackingState().GetTrackedMenu()->EndTrackingWithCommand(101);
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
    ASSERT_TRUE(WaitInput());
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
