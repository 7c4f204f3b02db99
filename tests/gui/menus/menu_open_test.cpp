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
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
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

// The opener's painter in a test: a magenta face inside a 2-pixel rim of
// the excluded rectangle, so the frame drawn round it stays visible.
const COLORREF kFace = RGB(255, 0, 255);
int g_nFacePaints = 0;
void PaintFace(void*, CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen, int nSide) {
  ++g_nFacePaints;
  RECT rc = rcExcludeScreen;
  ::MapWindowPoints(NULL, wndPopup.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
  ::InflateRect(&rc, -2, -2);
  dc.FillSolidRect(&rc, kFace);
  EXPECT_EQ(nSide, 1);
}

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// A drop-down joined below its button (over a white window) in each look:
// its window covers the button, which the opener's painter draws into the
// menu's own image; the content's top line is open under the button and
// closed beside it; shadow strips lie right of the button, right of and
// below the menu. The images are written for people to look at.
TEST_F(MenuOpen, JoinedDropDownPaintsItsButtonWithTheSharedEdgeOpen) {
  ::SetWindowPos(m_hHost, NULL, 600, 400, 300, 250, SWP_NOZORDER | SWP_NOACTIVATE);
  orvo::test::PumpMessagesUntil([] { return false; }, 50);
  const RECT rcButton{620, 410, 680, 432};
  for (const pmtest::Look& look : pmtest::kLooks) {
    CExtPaintManager* pPM = pmtest::InstallLook(look);
    g_nFacePaints = 0;
    CExtPopupMenuWnd* pMenu = NewMenu(3);
    ASSERT_TRUE(pMenu->TrackPopupMenu(CExtPopupMenuWnd::kAlignBelow | CExtPopupMenuWnd::kJoinAlways, -1, -1,
                                      &rcButton, nullptr, &PaintFace))
        << look.name;
    ASSERT_TRUE(menuhost::WaitInput()) << look.name;
    const HWND hMenu = pMenu->GetSafeHwnd();
    EXPECT_EQ(pMenu->GetPlacementSide(), 1) << look.name;
    RECT rcWindow, rcClient;
    ::GetWindowRect(hMenu, &rcWindow);
    ::GetClientRect(hMenu, &rcClient);
    EXPECT_EQ(rcWindow.left, rcButton.left) << look.name;
    EXPECT_EQ(rcWindow.top, rcButton.top) << look.name;
    const RECT rcContent = pMenu->GetContentRect();
    EXPECT_EQ(rcContent.top, rcButton.bottom - rcButton.top - 1) << look.name << ": the frames share one line";
    pmtest::DibCanvas canvas(rcClient.right, rcClient.bottom, RGB(0, 128, 0));
    pMenu->PaintContent(canvas.Dc(), true);
    EXPECT_GE(g_nFacePaints, 1) << look.name;
    canvas.SavePng(std::string("joined_dropdown_") + look.name + ".png");
    const COLORREF clrFrame = pPM->GetColor(2007, pMenu, 0);
    const int nMidButton = (rcButton.right - rcButton.left) / 2;
    EXPECT_EQ(canvas.Color(nMidButton, 10), kFace) << look.name << ": the button face";
    if (look.pClass != pmtest::kLooks[0].pClass) {  // the classic frame has its own rings
      EXPECT_NE(canvas.Color(nMidButton, rcContent.top), clrFrame) << look.name << ": open under the button";
      EXPECT_EQ(canvas.Color(rcContent.right - 20, rcContent.top), clrFrame) << look.name << ": closed beside it";
    }
    const int s = pMenu->GetShadowSize();
    ASSERT_GT(s, 0);
    const int nBright = 3 * 255;  // the white window beneath
    struct {
      const char* where;
      int x, y;
    } const strips[] = {
        {"right of the button", rcButton.right - rcButton.left + 1, 2 * s + 4},
        {"right of the menu", rcContent.right + 1, rcContent.top + 3 * s},
        {"below the menu", rcContent.left + 3 * s, rcContent.bottom + 1},
    };
    for (const auto& strip : strips)
      EXPECT_LT(Brightness(canvas.Color(strip.x, strip.y)), nBright) << look.name << ": shadow " << strip.where;
    CancelMenuTracking();
    EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !::IsWindow(hMenu); })) << look.name;
  }
}

}  // namespace
