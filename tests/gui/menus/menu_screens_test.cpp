// Pictures of a tracked menu in each look, taken from the screen: twenty
// items with icons, a sub-menu, a separator, a disabled and a checked item,
// over a solid window, with the menu's drop shadow and an item tip showing
// (a balloon at one item, a rectangle at another). Each picture goes to
// menu_<look>_<tip>.png, and the test checks what the screen shows there:
// the menu exactly as the look paints it off-screen, the shadow darkening
// the window beneath in bands on the right and at the bottom (lifted toward
// the look's shadow colour where it has one), and the tip
// visible beside its item in the info colour.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "dib_canvas.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "popup_test_kit.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using orvo::test::PumpMessagesUntil;

const COLORREF kBackdrop = RGB(96, 144, 192);
const RECT kBackdropRect{40, 20, 560, 640};
const POINT kTrackAt{80, 40};
const int kCommands = 19;   // and the sub-menu row: twenty items
const int kCheckedItem = 3, kDisabledItem = 6, kSeparatorAt = 8, kSubMenuAt = 12;

struct TipCase {
  const char* pszName;
  int nStyle;
  int nItem;
  const char* pszText;
};
const TipCase kTips[] = {
    {"balloon", 1, 2, "Opens a document that was saved before"},
    {"rectangle", 3, 15, "Sends the picture to the printer"},
};

CExtCmdIcon FramedIcon(COLORREF clr) {
  CExtCmdIcon icon;
  if (HICON hIcon = CreateFramedIcon16(clr)) icon.AssignFromHICON(hIcon, false);
  return icon;
}

// The menu of the pictures, for the receiver.
CExtPopupMenuWnd* NewPictureMenu(HWND hReceiver) {
  CExtPopupMenuWnd* p = new CExtPopupMenuWnd();
  p->CreatePopupMenu(hReceiver);
  for (int i = 0; i < kCommands; ++i) {
    const CExtCmdIcon icon = FramedIcon(RGB(30 + 11 * i, 200 - 9 * i, 60 + 7 * i));
    const std::string strText = "Command number " + std::to_string(i + 1);
    const std::string strAccel = "Ctrl+" + std::string(1, static_cast<char>('A' + i));
    p->ItemInsertCommand(300 + i, -1, strText.c_str(), strAccel.c_str(), &icon, i == kCheckedItem ? 1 : 0);
  }
  p->ItemEnable(kDisabledItem, false);
  p->ItemInsertCommand(kMenuCmdSeparator, kSeparatorAt);
  p->ItemInsertCommand(kMenuCmdSubPopup, kSubMenuAt, "More commands");
  const CExtCmdIcon iconSub = FramedIcon(RGB(200, 80, 40));
  p->ItemSetPopupIcon(kSubMenuAt, iconSub);
  if (CExtPopupMenuWnd* pSub = p->ItemGetPopup(kSubMenuAt)) {
    pSub->ItemInsertCommand(400, -1, "Inside the sub-menu");
    pSub->ItemInsertCommand(401, -1, "Another one");
  }
  return p;
}

RECT ItemScreenRect(CExtPopupMenuWnd& menu, int nItem) {
  RECT rc{0, 0, 0, 0};
  if (!menu.GetItemRect(nItem, rc, false)) return rc;
  ::MapWindowPoints(menu.GetSafeHwnd(), NULL, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

bool PtIn(const RECT& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// Gap between two rectangles (0 when they touch or overlap).
int Gap(const RECT& a, const RECT& b) {
  const int dx = std::max<int>({0, static_cast<int>(a.left - b.right), static_cast<int>(b.left - a.right)});
  const int dy = std::max<int>({0, static_cast<int>(a.top - b.bottom), static_cast<int>(b.top - a.bottom)});
  return std::max(dx, dy);
}

int Channel(COLORREF clr, int nShift) { return static_cast<int>((clr >> nShift) & 0xFF); }

class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
    ASSERT_TRUE(m_backdrop.Create(kBackdropRect, kBackdrop)) << "the backdrop never reached the screen";
  }
  void TearDown() override {
    CancelMenuTracking();
    m_backdrop.Destroy();
    CExtPopupBaseWnd::g_nDefaultAnimationKind = 4;
    pmtest::InstallLook(pmtest::kLooks[1]);
  }
  popuptest::Backdrop m_backdrop;
};

// Off-screen, the menu's content as its look paints it.
void PaintOffScreen(CExtPopupMenuWnd& menu, orvo::test::DibCanvas& canvas) {
  canvas.Fill(RGB(1, 2, 3));
  menu.PaintContent(*CDC::FromHandle(canvas.dc()));
}

// The screen shows the menu's content as painted off-screen (but where
// the tip covers it); returns what differed.
std::string CompareContent(CExtPopupMenuWnd& menu, const orvo::test::Image& shot, const RECT& rcShot,
                           const RECT& rcTip) {
  const RECT rcContent = menu.GetContentRect();
  const int cx = rcContent.right - rcContent.left, cy = rcContent.bottom - rcContent.top;
  orvo::test::DibCanvas canvas(rcContent.right, rcContent.bottom);
  if (!canvas.ok()) return "no canvas";
  PaintOffScreen(menu, canvas);
  RECT rcWnd;
  ::GetWindowRect(menu.GetSafeHwnd(), &rcWnd);
  int nWrong = 0;
  std::string first;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      const int sx = rcWnd.left + rcContent.left + x, sy = rcWnd.top + rcContent.top + y;
      if (PtIn(rcTip, sx, sy)) continue;
      const COLORREF want = canvas.Color(rcContent.left + x, rcContent.top + y);
      const COLORREF got = popuptest::PixelOf(shot, sx - rcShot.left, sy - rcShot.top);
      if (want == got) continue;
      if (nWrong++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " + std::to_string(want) + " got " +
                std::to_string(got);
    }
  return nWrong == 0 ? std::string() : std::to_string(nWrong) + " pixels, first " + first;
}

// The backdrop's channel darkened to p percent, or, in a look with a
// shadow colour, to p percent lifted toward that colour's channel.
int Darkened(int nShift, int p, bool bTinted, COLORREF clrTint) {
  int f = p;
  if (bTinted) f = std::min(100, ::MulDiv(100 - p, Channel(clrTint, nShift), 255) + p);
  return Channel(kBackdrop, nShift) * f / 100;
}

// The bands right of and below the content darken the backdrop: depth d
// to 75 + d * 25 / s percent. Pixels under the tip are left out.
void ExpectShadowBands(const orvo::test::Image& shot, const RECT& rcShot, const RECT& rcMenuContent, int s,
                       const RECT& rcTip, const std::string& what) {
  ASSERT_GT(s, 0) << what << ": the menu has no shadow strips";
  COLORREF clrBase = 0, clrTint = 0;
  const bool bTinted = CurrentPaintManager()->GetThemedToolbarColors(&clrBase, &clrTint);
  const int w = rcMenuContent.right - rcMenuContent.left, h = rcMenuContent.bottom - rcMenuContent.top;
  for (int d = 0; d < s; ++d) {
    const int p = 75 + d * (100 - 75) / s;
    const POINT probes[] = {{rcMenuContent.left + w / 2, rcMenuContent.bottom + d},
                            {rcMenuContent.right + d, rcMenuContent.top + h * 3 / 4}};
    for (const POINT& pt : probes) {
      if (PtIn(rcTip, pt.x, pt.y)) continue;
      const COLORREF got = popuptest::PixelOf(shot, pt.x - rcShot.left, pt.y - rcShot.top);
      for (int nShift : {0, 8, 16})
        EXPECT_NEAR(Darkened(nShift, p, bTinted, clrTint), Channel(got, nShift), 2)
            << what << ": shadow depth " << d << " at (" << pt.x << ", " << pt.y << ") shift " << nShift;
    }
  }
}

bool HasColorIn(const orvo::test::Image& shot, const RECT& rcShot, const RECT& rc, COLORREF clr) {
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (popuptest::PixelOf(shot, x - rcShot.left, y - rcShot.top) == clr) return true;
  return false;
}

TEST_F(MenuScreens, TrackedMenuWithShadowAndTipInEachLook) {
  for (const pmtest::Look& look : pmtest::kLooks) {
    ASSERT_NE(nullptr, pmtest::InstallLook(look)) << look.name;
    ASSERT_TRUE(NewPictureMenu(m_backdrop.Get())->TrackPopupMenu(kExtTrackAlignAtPoint, kTrackAt.x, kTrackAt.y))
        << look.name;
    CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pMenu);
    const HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return ::IsWindowVisible(hMenu) && ExtMenuTrackingState().GetInputLock() == nullptr; }, 10000))
        << look.name;
    RECT rcWnd;
    ::GetWindowRect(hMenu, &rcWnd);
    const RECT rcContent = pMenu->GetContentRect();
    const RECT rcContentScreen{rcWnd.left + rcContent.left, rcWnd.top + rcContent.top, rcWnd.left + rcContent.right,
                               rcWnd.top + rcContent.bottom};
    const int nShadow = rcWnd.right - rcContentScreen.right;
    ASSERT_LE(rcWnd.bottom + 2, kBackdropRect.bottom) << look.name << ": the menu reaches past the backdrop";
    for (const TipCase& t : kTips) {
      const std::string what = std::string(look.name) + " " + t.pszName;
      // The pointer rests on the item: the item is hot, and the tip stays
      // while the pointer is inside its hot rectangle.
      const RECT rcItem = ItemScreenRect(*pMenu, t.nItem);
      ::SetCursorPos((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);
      EXPECT_TRUE(PumpMessagesUntil([&] { return pMenu->GetCurrentItem() == t.nItem; }, 5000))
          << what << ": the item under the pointer is not hot (" << pMenu->GetCurrentItem() << ")";
      CExtPopupMenuTipWnd& tip = pMenu->GetItemTip();
      tip.SetTipStyle(t.nStyle);
      tip.SetText(t.pszText);
      ASSERT_TRUE(tip.Show(hMenu, rcItem)) << what;
      ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(tip.GetSafeHwnd()) != FALSE; }, 20000))
          << what << ": the tip never showed";
      RECT rcTip;
      ::GetWindowRect(tip.GetSafeHwnd(), &rcTip);
      RECT rcShot = kBackdropRect;
      ::UnionRect(&rcShot, &rcShot, &rcTip);
      const orvo::test::Image shot = popuptest::SteadyShot(rcShot);
      orvo::test::WritePng("menu_" + std::string(look.name) + "_" + t.pszName + ".png", shot);
      ASSERT_TRUE(::IsWindowVisible(tip.GetSafeHwnd())) << what << ": the tip went before the picture";

      EXPECT_EQ("", CompareContent(*pMenu, shot, rcShot, rcTip)) << what << ": the screen shows another menu";
      ExpectShadowBands(shot, rcShot, rcContentScreen, nShadow, rcTip, what);
      EXPECT_LE(Gap(rcTip, rcItem), 16) << what << ": the tip is far from its item";
      EXPECT_TRUE(HasColorIn(shot, rcShot, rcTip, ::GetSysColor(COLOR_INFOBK))) << what << ": no tip body";
      tip.Hide();
    }
    CancelMenuTracking();
    EXPECT_FALSE(::IsWindow(hMenu)) << look.name;
    // The next menu takes the screen beneath it as it opens: the backdrop
    // must show again first.
    for (const POINT& pt : {POINT{(rcWnd.left + rcWnd.right) / 2, (rcWnd.top + rcWnd.bottom) / 2},
                            POINT{rcWnd.right - 1, rcWnd.bottom - 1}})
      ASSERT_TRUE(popuptest::WaitForScreenColor(pt, kBackdrop)) << look.name << ": the menu stayed on the screen";
  }
}

}  // namespace
