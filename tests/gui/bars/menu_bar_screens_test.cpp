// Pictures of the menu bar in each look, taken from the screen: in a frame
// (the native menu taken over) and in the dialog like the main window,
// idle and with the File menu open under its button. Each goes to
// menu_bar_<look>_<host>_<idle|open>.png for people to look at; the test
// checks what must hold in every look: File shows its text, the menu opens
// below it (or joined to it, where the look draws the menu around its
// button) with its items drawn, and File is shown open. The open title is
// also painted into a DIB (menu_bar_title_<look>_<host>.png) and its
// pixels checked against what each look draws for it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "ExtBarButton.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "bars_waits.h"
#include "dib_canvas.h"
#include "menu_bar_host_kit.h"
#include "pm_looks.h"
#include "screen_capture.h"

using barstest::WaitUntil;
using menubarkit::CBarDialog;
using menubarkit::CBarFrame;
using menubarkit::Drain;
using orvo::test::CaptureScreen;
using orvo::test::Image;

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("MenuBarTest") {}
};
CTestApp theApp;

constexpr UINT kPressed = 0x20000;  // TBBS_PRESSED

// The colours inside a rectangle of the picture (picture coordinates).
std::set<COLORREF> Colours(const Image& img, const RECT& rc) {
  std::set<COLORREF> colours;
  for (int y = std::max<int>(rc.top, 0); y < std::min<int>(rc.bottom, img.height); ++y)
    for (int x = std::max<int>(rc.left, 0); x < std::min<int>(rc.right, img.width); ++x)
      colours.insert(PixelAt(img, x, y));
  return colours;
}

int Differences(const Image& a, const Image& b, const RECT& rc) {
  int n = 0;
  for (int y = std::max<int>(rc.top, 0); y < rc.bottom && y < a.height && y < b.height; ++y)
    for (int x = std::max<int>(rc.left, 0); x < rc.right && x < a.width && x < b.width; ++x)
      if (PixelAt(a, x, y) != PixelAt(b, x, y)) ++n;
  return n;
}

// Opens the bar's first menu (File) as the keyboard does and waits until
// it shows and takes input; its window, or null when it did not show.
HWND OpenFirstMenu(CExtMenuControlBar& bar) {
  if (!bar.CExtToolControlBar::TrackButtonMenu(0, false, false, true)) return NULL;
  HWND hMenu = NULL;
  const bool bShown = WaitUntil([&] {
    CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
    hMenu = pMenu != nullptr ? pMenu->GetSafeHwnd() : HWND(NULL);
    return hMenu != NULL && ::IsWindowVisible(hMenu) && ExtMenuTrackingState().GetInputLock() == nullptr;
  });
  return bShown ? hMenu : HWND(NULL);
}

RECT Offset(RECT rc, POINT origin) {
  ::OffsetRect(&rc, -origin.x, -origin.y);
  return rc;
}

class MenuBarScreens : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    CancelMenuTracking();
    Drain();
  }

  void Shoot(CExtMenuControlBar& bar, HWND hHost, const std::string& strHost) {
    const std::string strLook = pmtest::kLooks[GetParam()].name;
    const std::string strWhat = strLook + " " + strHost;
    Drain();
    ::SendMessageA(hHost, WM_NCACTIVATE, TRUE, 0);
    ::RedrawWindow(hHost, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Drain();
    RECT rcHost;
    ::GetWindowRect(hHost, &rcHost);
    RECT rcShot = rcHost;
    rcShot.bottom = std::max<LONG>(rcShot.bottom, rcHost.top + 300);  // room for the menu
    const POINT origin{rcShot.left, rcShot.top};
    const Image idle = CaptureScreen(rcShot);
    ASSERT_TRUE(orvo::test::WritePng("menu_bar_" + strLook + "_" + strHost + "_idle.png", idle));
    RECT rcButton = bar.ToolbarGetButton(0)->GetRect();
    bar.ClientToScreen(&rcButton);
    EXPECT_GE(Colours(idle, Offset(rcButton, origin)).size(), 2u) << strWhat << ": no text on File";
    if (strHost == "dialog") {
      // The bar's face spans its whole row: past the last button it is one
      // colour, the one of the idle buttons' face.
      RECT rcBar, rcLast = bar.ToolbarGetButton(bar.GetButtonsCount() - 1)->GetRect();
      bar.ClientToScreen(&rcLast);
      bar.GetWindowRect(&rcBar);
      const RECT rcRest{rcLast.right + 2, rcLast.top + 2, rcBar.right - 2, rcLast.bottom - 2};
      const std::set<COLORREF> rest = Colours(idle, Offset(rcRest, origin));
      const COLORREF clrFace = PixelAt(idle, rcButton.left + 1 - origin.x, rcButton.top + 1 - origin.y);
      EXPECT_EQ(1u, rest.size()) << strWhat << ": the row right of the last button has " << rest.size() << " colours";
      EXPECT_EQ(1u, rest.count(clrFace)) << strWhat << ": the row right of the last button is not the buttons' face "
                                         << std::hex << clrFace;
    }

    const HWND hMenu = OpenFirstMenu(bar);
    ASSERT_NE(HWND(NULL), hMenu) << strWhat << ": the menu did not show";
    Drain();
    const Image open = CaptureScreen(rcShot);
    ASSERT_TRUE(orvo::test::WritePng("menu_bar_" + strLook + "_" + strHost + "_open.png", open));
    RECT rcMenu;
    ::GetWindowRect(hMenu, &rcMenu);
    // Below File, or joined to it (the menu's window then covers File).
    EXPECT_LE(rcMenu.top, rcButton.bottom + 2) << strWhat;
    EXPECT_GT(rcMenu.bottom, rcButton.bottom + 20) << strWhat << ": the menu is not below File";
    EXPECT_LE(std::abs(rcMenu.left - rcButton.left), 3) << strWhat;
    EXPECT_NE(0u, bar.GetButtonStyle(0) & kPressed) << strWhat << ": File is not shown open";
    if (rcMenu.top >= rcButton.bottom - 1) {
      EXPECT_GT(Differences(idle, open, Offset(rcButton, origin)), 10) << strWhat << ": File looks the same open";
    }
    RECT rcItems = Offset(rcMenu, origin);
    rcItems.top = std::max<LONG>(rcItems.top, rcButton.bottom - origin.y) + 4;
    ::InflateRect(&rcItems, -4, 0);
    EXPECT_GT(Colours(open, rcItems).size(), 3u) << strWhat << ": the menu shows no items";
    CancelMenuTracking();
    Drain();
  }
};

// The title of the open menu as it is painted, into a DIB of the title's
// size: where the look joins the menu to its title, the menu's window
// covers the title and paints it (the joint), else the bar paints it.
void PaintTitle(CExtMenuControlBar& bar, HWND hMenu, orvo::test::DibCanvas& out) {
  const RECT rcTitle = bar.ToolbarGetButton(0)->GetRect();
  RECT rcScreen = rcTitle, rcMenu{0, 0, 0, 0}, rcBoth;
  ::MapWindowPoints(bar.m_hWnd, NULL, reinterpret_cast<POINT*>(&rcScreen), 2);
  if (hMenu != NULL) ::GetWindowRect(hMenu, &rcMenu);
  const bool bJoined = hMenu != NULL && ::IntersectRect(&rcBoth, &rcMenu, &rcScreen) && ::EqualRect(&rcBoth, &rcScreen);
  const HWND hPainter = bJoined ? hMenu : bar.m_hWnd;
  RECT rcClient, rcIn = rcScreen;
  ::GetClientRect(hPainter, &rcClient);
  ::MapWindowPoints(NULL, hPainter, reinterpret_cast<POINT*>(&rcIn), 2);
  orvo::test::DibCanvas whole(rcClient.right, rcClient.bottom);
  if (!whole.ok()) return;
  if (bJoined)
    ExtMenuTrackingState().GetTrackedMenu()->PaintContent(*CDC::FromHandle(whole.dc()), false);
  else
    bar.DoPaint(CDC::FromHandle(whole.dc()));
  ::BitBlt(out.dc(), 0, 0, out.width(), out.height(), whole.dc(), rcIn.left, rcIn.top, SRCCOPY);
}

// A menu-bar title shows its menu open, in every look: the title differs
// from the title at rest; where the look joins the menu to the title (the
// XP and Office looks), the menu's frame runs on round the title and the
// title's inside is what the look puts behind an open bar button (XP: the
// bar face; Office: the bar button's gradient), the title's text over it.
TEST_P(MenuBarScreens, TheOpenTitleShowsItsMenuOpen) {
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[GetParam()]);
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
  // The pointer off the bars: no title is hovered at rest.
  ::SetCursorPos(0, 0);
  CBarDialog dialog;
  ASSERT_TRUE(dialog.CreateAt(POINT{40, 40}));
  auto* pFrame = new CBarFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{60, 360, 500, 600}, true));
  for (CExtMenuControlBar* pBar : {&dialog.m_bar, &pFrame->m_bar}) {
    CExtMenuControlBar& bar = *pBar;
    const std::string strHost = pBar == &dialog.m_bar ? "dialog" : "frame";
    const std::string strWhat = std::string(pmtest::kLooks[GetParam()].name) + " " + strHost;
    Drain();
    const CRect rcTitle = bar.ToolbarGetButton(0)->GetRect();
    orvo::test::DibCanvas rest(rcTitle.Width(), rcTitle.Height()), open(rcTitle.Width(), rcTitle.Height()),
        inside(rcTitle.Width(), rcTitle.Height());
    ASSERT_TRUE(rest.ok() && open.ok() && inside.ok()) << strWhat;
    PaintTitle(bar, NULL, rest);
    const HWND hMenu = OpenFirstMenu(bar);
    ASSERT_NE(HWND(NULL), hMenu) << strWhat << ": the menu did not show";
    Drain();
    PaintTitle(bar, hMenu, open);
    RECT rcMenu, rcScreen = rcTitle, rcBoth;
    ::GetWindowRect(hMenu, &rcMenu);
    bar.ClientToScreen(&rcScreen);
    const bool bJoined = ::IntersectRect(&rcBoth, &rcMenu, &rcScreen) && ::EqualRect(&rcBoth, &rcScreen);
    open.SavePng("menu_bar_title_" + std::string(pmtest::kLooks[GetParam()].name) + "_" + strHost + ".png");
    int nDifferent = 0;
    for (int y = 0; y < rcTitle.Height(); ++y)
      for (int x = 0; x < rcTitle.Width(); ++x) nDifferent += rest.Color(x, y) != open.Color(x, y) ? 1 : 0;
    EXPECT_GT(nDifferent, rcTitle.Width() + rcTitle.Height()) << strWhat << ": the open title looks as at rest";
    const bool bXpFamily = pm->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP));
    EXPECT_EQ(bXpFamily, bJoined) << strWhat << ": the menu is " << (bJoined ? "" : "not ") << "joined to its title";
    if (bJoined) {
      const COLORREF clrFrame = pm->GetColor(kExtXpClrMenuBorder, &bar);
      EXPECT_EQ(pmtest::RgbText(clrFrame), pmtest::RgbText(open.Color(0, 0))) << strWhat << ": the frame's corner";
      EXPECT_EQ(pmtest::RgbText(clrFrame), pmtest::RgbText(open.Color(rcTitle.Width() - 1, rcTitle.Height() / 2)))
          << strWhat << ": the frame's side";
      if (pm->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2003))) {
        ::SetViewportOrgEx(inside.dc(), -rcTitle.left, -rcTitle.top, nullptr);
        pm->PaintBarButtonBackground(*CDC::FromHandle(inside.dc()), bar.ToolbarGetButton(0), 0);
        ::SetViewportOrgEx(inside.dc(), 0, 0, nullptr);
      } else {
        inside.Fill(pm->GetColor(kExtXpClrBarFace, &bar));
      }
      for (int y = 1; y < rcTitle.Height() - 1; ++y)
        EXPECT_EQ(pmtest::RgbText(inside.Color(1, y)), pmtest::RgbText(open.Color(1, y)))
            << strWhat << ": inside the title at (1," << y << ")";
    }
    CancelMenuTracking();
    Drain();
  }
  pFrame->DestroyWindow();
  Drain();
  dialog.DestroyWindow();
}

TEST_P(MenuBarScreens, FrameAndDialog) {
  pmtest::InstallLook(pmtest::kLooks[GetParam()]);
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
  auto* pFrame = new CBarFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{40, 40, 480, 360}, true));
  Shoot(pFrame->m_bar, pFrame->m_hWnd, "frame");
  pFrame->DestroyWindow();
  Drain();
  CBarDialog dialog;
  ASSERT_TRUE(dialog.CreateAt(POINT{40, 40}));
  Shoot(dialog.m_bar, dialog.m_hWnd, "dialog");
  dialog.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Looks, MenuBarScreens, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(pmtest::kLooks[info.param].name);
                         });

}  // namespace
