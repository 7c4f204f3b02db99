// What a menu's opening and end do to their neighbours, under Wine: the
// framework's tool tip is switched off when a track starts, a command that
// ends a bar's menu cancels the bars' button tracking (through the canceller
// the bars register), and in a right-to-left layout the sub-menu of a
// drop-down opens left of its item instead of below it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "afxcmn.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "screen_capture.h"
#include "test_support.h"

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
  const bool bTracked = NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420);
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
  EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !IsMenuTracking() && !::IsWindow(hMenu); }, 10000))
      << "tracking " << IsMenuTracking();
  // Without bar tracking the bars are left alone.
  ASSERT_TRUE(Track(NewMenu()));
  Tracked()->EndTrackingWithCommand(101);
  EXPECT_EQ(g_nBarCancels, 1);
}

// A bar's menu that ends without a command ends the bars' tracking too (no
// button stays open): cancelled by the program, or by a click outside it;
// but a press on the bar button that opened it is left to the bar (which
// must see its menu open when the press arrives, and ends the tracking
// itself), and a menu replaced by the bar's next one keeps the tracking.
TEST_F(MenuOpen, ABarMenuClosedWithoutACommandCancelsTheBars) {
  g_nBarCancels = 0;
  SetBarTrackingCanceller(&CountBarCancel);
  const RECT rcButton{500, 300, 560, 322};
  auto trackBarMenu = [&] {
    g_bExtMenuBarTracking = true;
    return NewMenu()->TrackPopupMenu(CExtPopupMenuWnd::kAlignBelow, -1, -1, &rcButton) && menuhost::WaitInput();
  };
  struct Case {
    const char* name;
    POINT ptPress;  // {-1, -1}: cancelled by the program
    int nCancels;
  } cases[] = {
      {"cancelled", {-1, -1}, 1},
      {"a press elsewhere", {100, 100}, 1},
      {"a press on the opening button", {530, 310}, 0},
  };
  for (const Case& c : cases) {
    g_nBarCancels = 0;
    ASSERT_TRUE(trackBarMenu()) << c.name;
    if (c.ptPress.x < 0) {
      CancelMenuTracking();
    } else {
      menuhost::Mouse(WM_LBUTTONDOWN, c.ptPress);
      MenuHookForgetClosingClick();
    }
    EXPECT_FALSE(IsMenuTracking()) << c.name;
    EXPECT_EQ(g_nBarCancels, c.nCancels) << c.name;
    EXPECT_EQ(g_bExtMenuBarTracking, c.nCancels == 0) << c.name;
  }
  // The next menu of the bar replaces this one: the tracking goes on.
  g_nBarCancels = 0;
  ASSERT_TRUE(trackBarMenu());
  ASSERT_TRUE(trackBarMenu());
  EXPECT_EQ(g_nBarCancels, 0);
  EXPECT_TRUE(g_bExtMenuBarTracking);
  CancelMenuTracking();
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
  menuhost::PumpPosted();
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
    const COLORREF clrFrame = pPM->GetColor(kExtXpClrMenuBorder, pMenu, 0);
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
    EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !::IsWindow(hMenu); }, 10000)) << look.name;
  }
}

// The place of a rectangle of one window in another's client area.
RECT MapRect(HWND hFrom, HWND hTo, RECT rc) {
  ::MapWindowPoints(hFrom, hTo, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// A tool button that opens a sub-menu, in each look: where the look joins
// menus to their openers (XP and Office 2003; the Office 2007 looks only
// to bars and their buttons) the sub-menu's window covers the button, and
// the parent-item painter draws the button there exactly as the parent
// menu shows it, never over the sub-menu's own content; elsewhere the
// sub-menu opens beside the button, which stays the parent's. The joined
// sub-menus are written for people to look at.
TEST_F(MenuOpen, JoinedSubMenuDrawsTheToolButtonThatOpenedIt) {
  const struct {
    const char* name;
    bool bJoined;
  } kCases[] = {{"classic", false}, {"xp", true}, {"office2003", true}, {"office2007", false}, {"office2007r1", false}};
  for (size_t nLook = 0; nLook < sizeof(kCases) / sizeof(kCases[0]); ++nLook) {
    const pmtest::Look& look = pmtest::kLooks[nLook];
    ASSERT_STREQ(kCases[nLook].name, look.name);
    const bool bJoined = kCases[nLook].bJoined;
    pmtest::InstallLook(look);
    CExtPopupMenuWnd* pTop = NewMenu({"Item 0", "*Tools", "Item 2"});
    ASSERT_TRUE(pTop->ItemSetToolButton(1, true));
    ASSERT_TRUE(Track(pTop)) << look.name;
    const HWND hTop = pTop->GetSafeHwnd();
    pTop->SelectItem(1, true);
    CExtPopupMenuWnd* pSub = pTop->ItemGetPopup(1);
    ASSERT_NE(pSub, nullptr);
    ASSERT_TRUE(orvo::test::PumpMessagesUntil([&] { return ::IsWindowVisible(pSub->GetSafeHwnd()) != FALSE; }, 10000))
        << look.name;
    ASSERT_TRUE(menuhost::WaitInput()) << look.name;
    const HWND hSub = pSub->GetSafeHwnd();
    RECT rcItem, rcInner;
    ASSERT_TRUE(pTop->GetItemRect(1, rcItem, false));
    ASSERT_TRUE(pTop->GetItemRect(1, rcInner, true));
    const RECT rcItemScreen = MapRect(hTop, NULL, rcItem);
    const POINT ptItem{(rcItemScreen.left + rcItemScreen.right) / 2, (rcItemScreen.top + rcItemScreen.bottom) / 2};
    EXPECT_EQ(pSub->GetPlacementSide() != 0, bJoined) << look.name << ": side " << pSub->GetPlacementSide();
    EXPECT_EQ(::WindowFromPoint(ptItem), bJoined ? hSub : hTop) << look.name;
    RECT rcSubClient;
    ::GetClientRect(hSub, &rcSubClient);
    // The parent-item painter alone over a canvas of one colour: where it
    // paints, and that it leaves the sub-menu's content alone.
    const COLORREF kFill = RGB(1, 2, 3);
    pmtest::DibCanvas callback(rcSubClient.right, rcSubClient.bottom, kFill);
    CExtPopupMenuWnd::PaintParentItemCallback(reinterpret_cast<void*>(INT_PTR(1)), callback.Dc(), *pSub, rcItemScreen,
                                              pSub->GetPlacementSide());
    const RECT rcContent = pSub->GetContentRect();
    int nInContent = 0;
    for (int y = rcContent.top; y < rcContent.bottom; ++y)
      for (int x = rcContent.left; x < rcContent.right; ++x)
        if (x >= 0 && y >= 0 && x < rcSubClient.right && y < rcSubClient.bottom) nInContent += callback.Color(x, y) != kFill;
    EXPECT_EQ(nInContent, 0) << look.name << ": the parent item painted over the sub-menu's content";
    if (!bJoined) {
      CancelMenuTracking();
      EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !::IsWindow(hTop); }, 10000)) << look.name;
      continue;
    }
    // The two menus as they paint themselves: the sub-menu's window shows
    // the button (its inner rectangle, moved onto the corner of the item's
    // rectangle) pixel for pixel as the parent shows it, but for the line
    // the two frames share.
    RECT rcTopClient;
    ::GetClientRect(hTop, &rcTopClient);
    pmtest::DibCanvas top(rcTopClient.right, rcTopClient.bottom, kFill);
    pTop->PaintContent(top.Dc());
    pmtest::DibCanvas sub(rcSubClient.right, rcSubClient.bottom, RGB(0, 128, 0));
    pSub->PaintContent(sub.Dc(), true);
    sub.SavePng(std::string("joined_submenu_") + look.name + ".png");
    const RECT rcItemInSub = MapRect(hTop, hSub, rcItem);
    const RECT rcInSub{rcItemInSub.left, rcItemInSub.top, rcItemInSub.left + rcInner.right - rcInner.left,
                       rcItemInSub.top + rcInner.bottom - rcInner.top};
    int nPainted = 0, nWrong = 0;
    std::string first;
    for (int y = rcInSub.top; y < rcInSub.bottom; ++y)
      for (int x = rcInSub.left; x < rcInSub.right; ++x) {
        if (x < 0 || y < 0 || x >= rcSubClient.right || y >= rcSubClient.bottom) continue;
        const POINT ptContent{x, y};
        if (::PtInRect(&rcContent, ptContent) || callback.Color(x, y) == kFill) continue;
        ++nPainted;
        const COLORREF want = top.Color(x - rcInSub.left + rcInner.left, y - rcInSub.top + rcInner.top);
        if (sub.Color(x, y) == want && callback.Color(x, y) == want) continue;
        if (nWrong++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") parent " + std::to_string(want) + " joint " +
                  std::to_string(sub.Color(x, y)) + " painter " + std::to_string(callback.Color(x, y));
      }
    EXPECT_EQ(nWrong, 0) << look.name << ": first " << first;
    EXPECT_GT(nPainted, (rcInSub.right - rcInSub.left) * (rcInSub.bottom - rcInSub.top) / 2) << look.name;
    // And the screen shows the button in the sub-menu's window as it paints
    // it there.
    RECT rcSubScreen, rcShot;
    ::GetWindowRect(hSub, &rcSubScreen);
    ::GetWindowRect(hTop, &rcShot);
    ::UnionRect(&rcShot, &rcShot, &rcSubScreen);
    orvo::test::Image shot = orvo::test::CaptureScreen(rcShot);
    orvo::test::PumpMessagesUntil(
        [&] {
          const orvo::test::Image next = orvo::test::CaptureScreen(rcShot);
          const bool bSteady = next.pixels == shot.pixels;
          shot = next;
          return bSteady;
        },
        10000);
    orvo::test::WritePng(std::string("joined_submenu_screen_") + look.name + ".png", shot);
    int nOffScreen = 0;
    for (int y = rcInSub.top; y < rcInSub.bottom; ++y)
      for (int x = rcInSub.left; x < rcInSub.right; ++x) {
        const int sx = rcSubScreen.left + x - rcShot.left, sy = rcSubScreen.top + y - rcShot.top;
        if (x < 0 || y < 0 || x >= rcSubClient.right || y >= rcSubClient.bottom || sx < 0 || sy < 0 ||
            sx >= shot.width || sy >= shot.height)
          continue;
        const size_t i = (static_cast<size_t>(sy) * shot.width + sx) * shot.channels;
        nOffScreen += RGB(shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]) != sub.Color(x, y);
      }
    EXPECT_EQ(nOffScreen, 0) << look.name << ": pixels of the button on the screen unlike the sub-menu's painting";
    CancelMenuTracking();
    EXPECT_TRUE(orvo::test::PumpMessagesUntil([&] { return !::IsWindow(hTop); }, 10000)) << look.name;
  }
}

}  // namespace
