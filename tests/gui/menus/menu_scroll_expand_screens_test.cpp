// Pictures of a menu's scroll buttons and of its expand effect in each look,
// under Wine. A menu taller than the screen, scrolled to its middle, shows
// both scroll buttons: what they cover, and everything from the frame to
// them, stays the same when the items move one step under them (the items
// are clipped out of the buttons and never drawn over the frame), and each
// button shows a glyph of its own. A menu whose rarely used commands are
// hidden is expanded by resting the pointer on its expand row, which is
// drawn hot under it: the effect's
// frames, painted off-screen from the finished look, start with the old
// items where they were, grow, and end as the screen shows the taller menu.
// Writes menu_scroll_<look>.png, menu_expand_<look>_before.png (with the
// expand row), menu_expand_<look>_hot.png (the row under the pointer),
// menu_expand_<look>_frame50.png (the effect half way; the
// part not grown yet in magenta) and menu_expand_<look>.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "PopupAnimation.h"
#include "dib_canvas.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "popup_test_kit.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using orvo::test::Image;
using orvo::test::PumpMessagesUntil;

const COLORREF kNotPainted = RGB(255, 0, 255);

// Each pixel of rc (coordinates of both pictures) alike; else the first
// that differs.
std::string Difference(const Image& a, const Image& b, const RECT& rc) {
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (popuptest::PixelOf(a, x, y) != popuptest::PixelOf(b, x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " +
               std::to_string(popuptest::PixelOf(a, x, y)) + " vs " + std::to_string(popuptest::PixelOf(b, x, y));
  return std::string();
}

size_t ColoursIn(const Image& image, const RECT& rc) {
  std::set<COLORREF> colours;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) colours.insert(popuptest::PixelOf(image, x, y));
  return colours.size();
}

// Rows of rc that hold a pixel of the colour.
int RowsWith(const Image& image, const RECT& rc, COLORREF clr) {
  int nRows = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (popuptest::PixelOf(image, x, y) == clr) {
        ++nRows;
        break;
      }
  return nRows;
}

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// A menu whose expand effect can be painted at any step.
class ExpandFrameMenu : public CExtPopupMenuWnd {
 public:
  // The effect's frame at nStep painted into a picture of the client size
  // that starts out kNotPainted.
  Image PaintExpandFrame(int nStep) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    orvo::test::DibCanvas canvas(rc.right, rc.bottom);
    if (!canvas.ok()) return Image();
    canvas.Fill(kNotPainted);
    const int nKind = GetAnimationKind(), nWas = m_nAnimationStep;
    SetAnimationKind(popupanim::kExpand);
    m_nAnimationStep = nStep;
    PaintAnimated(*CDC::FromHandle(canvas.dc()));
    m_nAnimationStep = nWas;
    SetAnimationKind(nKind);
    return canvas.ToImage();
  }
};

class MenuScrollExpandScreens : public menuhost::MenuHostTest, public ::testing::WithParamInterface<int> {
 protected:
  MenuScrollExpandScreens() {
    m_nLook = GetParam();
    m_bActivateHost = false;
  }
  void SetUp() override {
    MenuHostTest::SetUp();
    m_bHideRarely = CExtPopupMenuWnd::g_bMenuHideRarely;
  }
  void TearDown() override {
    CExtPopupMenuWnd::g_bMenuHideRarely = m_bHideRarely;
    MenuHostTest::TearDown();
  }
  std::string LookName() const { return pmtest::kLooks[m_nLook].name; }
  // The window of the tracked menu once it shows the same twice in a row,
  // with its rectangle.
  static Image ShotOfMenu(CExtPopupMenuWnd* pMenu, RECT& rcWnd) {
    const HWND hWnd = pMenu->GetSafeHwnd();
    PumpMessagesUntil([hWnd] { return !::GetUpdateRect(hWnd, NULL, FALSE); }, 10000);
    ::GetWindowRect(hWnd, &rcWnd);
    return popuptest::SteadyShot(rcWnd);
  }
  // A menu item's rectangle in the pictures of its window.
  static RECT ItemRect(CExtPopupMenuWnd* pMenu, int nIndex) {
    RECT rc{0, 0, 0, 0};
    pMenu->GetItemRect(nIndex, rc, false);
    return rc;
  }
  bool m_bHideRarely = false;
};

// Scrolled to its middle, both buttons show; one more step moves the items
// under them but not what the buttons show.
TEST_P(MenuScrollExpandScreens, BothScrollButtonsShowOverTheClippedItems) {
  ASSERT_TRUE(Track(NewMenu(100)));
  CExtPopupMenuWnd* pMenu = Tracked();
  ASSERT_NE(0u, pMenu->m_dwMenuFlags & ExtPopupMenuCore::kMenuNeedsScrolling);
  const int nMin = pMenu->GetMinScrollOffset();
  ASSERT_LT(nMin, -20);
  const HWND hMenu = pMenu->GetSafeHwnd();
  auto scrollTo = [&](int nOffset) {
    pMenu->m_nScrollOffset = nOffset;
    pMenu->EmptyItemRects();
    ::InvalidateRect(hMenu, NULL, FALSE);
  };
  const int nMiddle = nMin / 2 / 5 * 5;
  scrollTo(nMiddle);
  RECT rcWnd;
  const Image shot = ShotOfMenu(pMenu, rcWnd);
  EXPECT_TRUE(orvo::test::WritePng("menu_scroll_" + LookName() + ".png", shot));
  RECT rcUp, rcDown;
  ASSERT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::kItemScrollUp, rcUp, false));
  ASSERT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::kItemScrollDown, rcDown, false));
  const RECT rcContent = pMenu->GetContentRect();
  EXPECT_TRUE(rcUp.top >= rcContent.top && rcUp.bottom < rcDown.top && rcDown.bottom <= rcContent.bottom)
      << "up " << Text(rcUp) << " down " << Text(rcDown) << " content " << Text(rcContent);
  // Each button is drawn: a glyph on its face, and not the other's.
  EXPECT_GE(ColoursIn(shot, rcUp), 2u) << "the scroll-up button is blank";
  EXPECT_GE(ColoursIn(shot, rcDown), 2u) << "the scroll-down button is blank";
  const RECT rcDownAtUp{rcDown.left, rcDown.top, rcDown.right, rcDown.top + (rcUp.bottom - rcUp.top)};
  Image downMoved = shot;  // the down button's rows moved onto the up button's for the comparison
  for (int y = rcUp.top; y < rcUp.bottom; ++y)
    for (int x = rcUp.left; x < rcUp.right; ++x)
      for (int c = 0; c < shot.channels; ++c)
        downMoved.pixels[(static_cast<size_t>(y) * shot.width + x) * shot.channels + c] =
            shot.pixels[(static_cast<size_t>(y - rcUp.top + rcDownAtUp.top) * shot.width + x) * shot.channels + c];
  EXPECT_NE("", Difference(shot, downMoved, rcUp)) << "both buttons look the same";

  // One step on: the items between the buttons moved, the buttons did not.
  scrollTo(nMiddle - 5);
  const Image next = ShotOfMenu(pMenu, rcWnd);
  const RECT rcBetween{rcUp.left, rcUp.bottom, rcUp.right, rcDown.top};
  EXPECT_NE("", Difference(shot, next, rcBetween)) << "the items did not move";
  EXPECT_EQ("", Difference(shot, next, rcUp)) << "the scroll-up button shows the items moving under it";
  EXPECT_EQ("", Difference(shot, next, rcDown)) << "the scroll-down button shows the items moving under it";
  // Nor do they show anywhere above the scroll-up button or below the
  // scroll-down one: over the frame or beside a button.
  const RECT rcAboveUp{rcContent.left, rcContent.top, rcContent.right, rcUp.bottom};
  const RECT rcBelowDown{rcContent.left, rcDown.top, rcContent.right, rcContent.bottom};
  EXPECT_EQ("", Difference(shot, next, rcAboveUp)) << "the items show above the scroll-up button " << Text(rcAboveUp);
  EXPECT_EQ("", Difference(shot, next, rcBelowDown))
      << "the items show below the scroll-down button " << Text(rcBelowDown);
}

// Resting on the expand row shows the hidden commands with the expand
// effect; its frames grow from the old menu to the new one.
TEST_P(MenuScrollExpandScreens, TheExpandEffectGrowsFromTheOldItemsToTheTallerMenu) {
  // Commands 102 and 103 were never used: rarely used, hidden at first.
  ExpandFrameMenu* pNew = new ExpandFrameMenu();
  pNew->CreatePopupMenu(m_hHost);
  if (!menuhost::AddUsedAndNeverUsedCommands(pNew)) {
    delete pNew;
    FAIL() << "the profile refused a command";
  }
  CExtPopupMenuWnd::g_bMenuHideRarely = true;
  ASSERT_TRUE(Track(pNew));
  ExpandFrameMenu* pMenu = static_cast<ExpandFrameMenu*>(Tracked());
  ASSERT_EQ(static_cast<CExtPopupMenuWnd*>(pNew), Tracked());
  ASSERT_FALSE(pMenu->ItemIsDisplayed(2));
  const RECT rcOldItems{0, ItemRect(pMenu, 0).top, ItemRect(pMenu, 1).right, ItemRect(pMenu, 1).bottom};
  RECT rcBefore;
  const Image before = ShotOfMenu(pMenu, rcBefore);
  EXPECT_TRUE(orvo::test::WritePng("menu_expand_" + LookName() + "_before.png", before));

  // With the pointer on it the row is drawn hot.
  const POINT ptRow = CentreOf(pMenu, CExtPopupMenuWnd::kItemExpand);
  ::SetCursorPos(ptRow.x, ptRow.y);
  ::RedrawWindow(pMenu->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE);
  RECT rcHot;
  const Image hot = ShotOfMenu(pMenu, rcHot);
  EXPECT_TRUE(orvo::test::WritePng("menu_expand_" + LookName() + "_hot.png", hot));
  RECT rcRow;
  ASSERT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::kItemExpand, rcRow, false));
  EXPECT_NE("", Difference(before, hot, rcRow)) << "the row under the pointer looks as before " << Text(rcRow);
  EXPECT_EQ("", Difference(before, hot, rcOldItems)) << "the items stay as they were";

  menuhost::Mouse(WM_MOUSEMOVE, ptRow);
  ASSERT_TRUE(PumpMessagesUntil([] { return !menuhost::LinesStartingWith("g_nMsgNotifyMenuExpanded").empty(); }, 20000))
      << menuhost::Joined(menuhost::g_log);
  EXPECT_EQ(popupanim::kExpand, pMenu->GetAnimationKind());
  // Away from the menu, so that no item is hot in the pictures.
  ::SetCursorPos(2, 2);
  ASSERT_TRUE(PumpMessagesUntil([pMenu] { return pMenu->IsAnimationEnded(); }, 20000));
  ASSERT_TRUE(menuhost::WaitInput());
  ASSERT_TRUE(pMenu->ItemIsDisplayed(2) && pMenu->ItemIsDisplayed(3));
  RECT rcAfter;
  const Image after = ShotOfMenu(pMenu, rcAfter);
  EXPECT_TRUE(orvo::test::WritePng("menu_expand_" + LookName() + ".png", after));
  EXPECT_GT(rcAfter.bottom - rcAfter.top, rcBefore.bottom - rcBefore.top);
  for (int i : {2, 3}) {
    const RECT rcItem = ItemRect(pMenu, i);
    EXPECT_GE(ColoursIn(after, rcItem), 3u) << "item " << i << " " << Text(rcItem) << " shows no text";
  }

  const Image frame0 = pMenu->PaintExpandFrame(0);
  const Image frame50 = pMenu->PaintExpandFrame(50);
  const Image frame100 = pMenu->PaintExpandFrame(100);
  pMenu->DropCachedImages();
  ASSERT_EQ(after.width, frame50.width);
  ASSERT_EQ(after.height, frame50.height);
  EXPECT_TRUE(orvo::test::WritePng("menu_expand_" + LookName() + "_frame50.png", frame50));
  const RECT rcContent = pMenu->GetContentRect();
  // The first frame shows the old items where the menu showed them before.
  EXPECT_EQ("", Difference(before, frame0, rcOldItems)) << "old items " << Text(rcOldItems);
  // Half way the old items stay in place and the new ones have grown part
  // of their height: less of the content is still to come.
  EXPECT_EQ("", Difference(after, frame50, rcOldItems));
  const int nRows0 = RowsWith(frame0, rcContent, kNotPainted), nRows50 = RowsWith(frame50, rcContent, kNotPainted);
  EXPECT_GT(nRows0, nRows50);
  EXPECT_GT(nRows50, 0);
  // The last frame is the menu as the screen shows it.
  EXPECT_EQ("", Difference(after, frame100, rcContent)) << "content " << Text(rcContent);
  // Nothing moved on the screen meanwhile.
  RECT rcAgain;
  EXPECT_EQ("", Difference(after, ShotOfMenu(pMenu, rcAgain), rcContent));
}

INSTANTIATE_TEST_SUITE_P(EachLook, MenuScrollExpandScreens, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(pmtest::kLooks[info.param].name);
                         });

}  // namespace
