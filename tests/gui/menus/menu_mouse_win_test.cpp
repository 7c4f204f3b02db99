// The mouse on a tracked menu under Wine, against the "menuhost" receiver:
// hovering a sub-menu item opens it only when the hover timer has run its
// 500 ms, a menu taller than the screen scrolls 5 pixels a tick and stops
// at its ends, never-used commands wait behind the expand row (unless the
// switch that hides them is off) and resting on that row shows them once, a
// click on a disabled item keeps the menu, a press on the rectangle the
// menu is joined to (its opening button) closes it, and a right click
// inside the menu opens nothing. The cursor is put where the events
// happen (the timers read it) and the events are given through the hook
// procedures, as Windows gives them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ExtPopupColorMenuWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "PopupAnimation.h"
#include "dib_canvas.h"
#include "import_redirect.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "test_support.h"

namespace {

using menuhost::g_commands;
using menuhost::g_log;
using orvo::test::PumpMessagesUntil;

double NowMs() {
  LARGE_INTEGER f, c;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Times at which the receiver was asked to prepare a menu level (a
// sub-menu opening).
std::vector<double> g_opened;

class MenuMouse : public menuhost::MenuHostTest {
 protected:
  void SetUp() override {
    MenuHostTest::SetUp();
    g_opened.clear();
    menuhost::g_answer = [](const std::string& strName, WPARAM, LPARAM) -> LRESULT {
      if (strName == "g_nMsgPrepareOneMenuLevel") g_opened.push_back(NowMs());
      return 0;
    };
  }
  // The cursor goes there and the hook sees the move.
  static void MoveTo(POINT pt) {
    ::SetCursorPos(pt.x, pt.y);
    menuhost::Mouse(WM_MOUSEMOVE, pt);
  }
  static void Click(POINT pt, UINT nDown = WM_LBUTTONDOWN, UINT nUp = WM_LBUTTONUP) {
    MoveTo(pt);
    menuhost::Mouse(nDown, pt);
    menuhost::Mouse(nUp, pt);
  }
  // Commands 100 to 103 of the profile: the first two used ten times each,
  // the last two never (rarely used). Null when the profile refuses one.
  CExtPopupMenuWnd* NewMenuOfUsedAndNeverUsedCommands() const {
    CExtPopupMenuWnd* pNew = new CExtPopupMenuWnd();
    pNew->CreatePopupMenu(m_hHost);
    if (menuhost::AddUsedAndNeverUsedCommands(pNew)) return pNew;
    delete pNew;
    return nullptr;
  }
};

bool IsOpen(CExtPopupMenuWnd* pChild) {
  return pChild != nullptr && pChild->GetSafeHwnd() != NULL && ::IsWindowVisible(pChild->GetSafeHwnd());
}

TEST_F(MenuMouse, ASubMenuOpensOnlyAfterTheCursorRestedOnItsItemForTheHoverTime) {
  CExtPopupMenuWnd* pMenu = NewMenu(1);
  CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd();
  pSub->CreatePopupMenu(m_hHost);
  pSub->ItemInsertCommand(200, -1, "Inner");
  ASSERT_TRUE(pMenu->InsertSubMenu(pSub, -1, "More"));
  pMenu->ItemInsertCommand(102, -1, "Last");
  ASSERT_TRUE(Track(pMenu));
  CExtPopupMenuWnd* pChild = Tracked()->ItemGetPopup(1);
  ASSERT_NE(nullptr, pChild);
  g_opened.clear();

  // About 400 ms on the item, then on to another one: nothing opens, as
  // long as the cursor left before the timer's 500 ms.
  MoveTo(CentreOf(Tracked(), 1));
  const double t0 = NowMs();
  EXPECT_EQ(1, Tracked()->GetCurrentItem());
  PumpMessagesUntil([&] { return NowMs() - t0 >= 400 || !g_opened.empty(); }, 10000);
  MoveTo(CentreOf(Tracked(), 0));
  const double tLeft = NowMs();
  PumpMessagesUntil([] { return !g_opened.empty(); }, 800);
  for (double t : g_opened) EXPECT_GE(t - t0, 495.0) << "opened after " << (t - t0) << " ms of hover";
  if (tLeft - t0 < 495.0) {
    EXPECT_TRUE(g_opened.empty()) << "left after " << (tLeft - t0) << " ms";
  }
  EXPECT_FALSE(IsOpen(pChild));

  // Resting there: the sub-menu opens once the timer ran, not before.
  g_opened.clear();
  MoveTo(CentreOf(Tracked(), 1));
  const double t1 = NowMs();
  ASSERT_TRUE(PumpMessagesUntil([&] { return IsOpen(pChild); }, 20000));
  ASSERT_EQ(1u, g_opened.size());
  EXPECT_GE(g_opened[0] - t1, 495.0) << "opened after " << (g_opened[0] - t1) << " ms of hover";
  EXPECT_EQ(1, Tracked()->GetCurrentItem());
  // Onto the sub-menu's item and a click there gives its command.
  ASSERT_TRUE(menuhost::WaitInput());
  Click(CentreOf(pChild, 0));
  EXPECT_TRUE(PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000));
}

// The colour menu under an item (a toolbar's colour button in a chevron
// menu) opens as any sub-menu does: when the cursor rests on its item, and
// at once by a click on the item. Nothing is delivered for the item.
TEST_F(MenuMouse, AColourSubMenuOpensByHoverAndByAClick) {
  for (bool bClick : {false, true}) {
    SCOPED_TRACE(bClick ? "a click" : "resting on it");
    g_log.clear();
    CExtPopupMenuWnd* pMenu = NewMenu(1);
    CExtPopupColorMenuWnd* pColours = new CExtPopupColorMenuWnd();
    pColours->CreatePopupMenu(m_hHost);
    ASSERT_TRUE(pMenu->InsertSubMenu(pColours, -1, "Colour"));
    // Shown expanded, as the program's menus are: a sub-menu without
    // records is one a collapsed menu hides.
    ASSERT_TRUE(Track(pMenu, CExtPopupMenuWnd::kExpandHidden));
    CExtPopupMenuWnd* pChild = Tracked()->ItemGetPopup(1);
    ASSERT_NE(nullptr, pChild);
    if (bClick)
      Click(CentreOf(Tracked(), 1));
    else
      MoveTo(CentreOf(Tracked(), 1));
    EXPECT_TRUE(PumpMessagesUntil([&] { return !IsMenuTracking() || IsOpen(pChild); }, 20000));
    ASSERT_TRUE(IsMenuTracking()) << menuhost::Joined(g_log);
    EXPECT_TRUE(IsOpen(pChild));
    EXPECT_EQ("", menuhost::Joined(menuhost::LinesStartingWith("WM_COMMAND")));
    CancelMenuTracking();
  }
}

TEST_F(MenuMouse, ATallMenuScrollsFivePixelsATickAndStopsAtBothEnds) {
  ASSERT_TRUE(Track(NewMenu(100)));
  CExtPopupMenuWnd* pMenu = Tracked();
  ASSERT_NE(0u, pMenu->m_dwMenuFlags & ExtPopupMenuCore::kMenuNeedsScrolling);
  const int nMin = pMenu->GetMinScrollOffset();
  ASSERT_LT(nMin, 0);
  EXPECT_EQ(0, pMenu->m_nScrollOffset);
  // Down to the end, then up to the top: each change is one step of 5
  // pixels (the last one may be shorter), and the steps come no faster
  // than the 50 ms timer gives them.
  for (int nEnd : {nMin, 0}) {
    const int nArea = nEnd == nMin ? CExtPopupMenuWnd::kItemScrollDown : CExtPopupMenuWnd::kItemScrollUp;
    MoveTo(CentreOf(pMenu, nArea));
    const double t0 = NowMs();
    std::vector<int> steps;
    int nLast = pMenu->m_nScrollOffset;
    double tLastChange = t0;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
          if (pMenu->m_nScrollOffset != nLast) {
            steps.push_back(pMenu->m_nScrollOffset - nLast);
            nLast = pMenu->m_nScrollOffset;
            tLastChange = NowMs();
          }
          return nLast == nEnd;
        },
        120000))
        << "offset " << pMenu->m_nScrollOffset << " after " << steps.size() << " steps";
    // The pump may run several ticks between two looks at the offset:
    // every change seen is a whole number of 5-pixel steps but the last,
    // which ends at the limit; the number of ticks follows from the
    // distance, and tick n comes no sooner than n periods of the timer.
    ASSERT_FALSE(steps.empty());
    const int nSign = nEnd == nMin ? -1 : 1;
    for (size_t i = 0; i + 1 < steps.size(); ++i)
      ASSERT_TRUE(steps[i] * nSign > 0 && steps[i] % 5 == 0) << "change " << i << ": " << steps[i];
    const int nDistance = -nMin;  // either way
    const int nTicks = (nDistance + 4) / 5;
    EXPECT_GE(tLastChange - t0, 50.0 * nTicks - 25.0) << nTicks << " ticks";
    // At the end the timer has stopped: nothing moves any more.
    menuhost::PumpPosted();
    EXPECT_EQ(nEnd, pMenu->m_nScrollOffset);
    EXPECT_FALSE(::KillTimer(pMenu->GetSafeHwnd(), menuscroll::kTimerScroll)) << "the scroll timer still runs";
  }
}

TEST_F(MenuMouse, RestingOnTheExpandRowShowsTheHiddenItemsOnce) {
  // Commands 102 and 103 were never used: rarely used, hidden at first
  // (the library's default).
  CExtPopupMenuWnd* pNew = NewMenuOfUsedAndNeverUsedCommands();
  ASSERT_NE(nullptr, pNew);
  ASSERT_TRUE(Track(pNew));
  CExtPopupMenuWnd* pMenu = Tracked();
  ASSERT_TRUE(pMenu->ItemIsDisplayed(1));
  ASSERT_FALSE(pMenu->ItemIsDisplayed(2));
  const HWND hMenu = pMenu->GetSafeHwnd();
  RECT rcBefore;
  ::GetWindowRect(hMenu, &rcBefore);
  MoveTo(CentreOf(pMenu, CExtPopupMenuWnd::kItemExpand));
  ASSERT_TRUE(PumpMessagesUntil([] { return !menuhost::LinesStartingWith("g_nMsgNotifyMenuExpanded").empty(); }, 20000))
      << menuhost::Joined(g_log);
  EXPECT_TRUE(pMenu->ItemIsDisplayed(2));
  EXPECT_TRUE(pMenu->ItemIsDisplayed(3));
  RECT rcAfter;
  ::GetWindowRect(hMenu, &rcAfter);
  EXPECT_GT(rcAfter.bottom - rcAfter.top, rcBefore.bottom - rcBefore.top);
  // The row's hover timer has stopped: nothing more is expanded.
  ::SetCursorPos(CentreOf(pMenu, 0).x, CentreOf(pMenu, 0).y);
  menuhost::PumpPosted();
  EXPECT_FALSE(::KillTimer(hMenu, menuscroll::kTimerExpandHover)) << "the expand row's hover timer still runs";
  EXPECT_EQ(1u, menuhost::LinesStartingWith("g_nMsgNotifyMenuExpanded").size()) << menuhost::Joined(g_log);
}

// A sub-menu closed while the cursor rested on its expand row (its hover
// timer running) starts afresh when it opens again: resting on the row
// then shows the hidden items.
TEST_F(MenuMouse, ASubMenuClosedWhileItsExpandRowWaitedExpandsWhenShownAgain) {
  CExtPopupMenuWnd* pMenu = NewMenu({"First", "Second"});
  CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd;
  ASSERT_TRUE(menuhost::AddUsedAndNeverUsedCommands(pSub));
  ASSERT_TRUE(pMenu->InsertSubMenu(pSub, -1, "More"));
  ASSERT_TRUE(Track(pMenu));
  CExtPopupMenuWnd* pTop = Tracked();
  for (int nShowing = 0; nShowing < 2; ++nShowing) {
    SCOPED_TRACE(nShowing == 0 ? "first showing" : "shown again");
    MoveTo(CentreOf(pTop, 2));
    ASSERT_TRUE(PumpMessagesUntil([&] { return IsOpen(pSub); }, 20000));
    ASSERT_TRUE(menuhost::WaitInput());
    ASSERT_FALSE(pSub->ItemIsDisplayed(2)) << "the never-used commands wait behind the expand row";
    g_log.clear();
    MoveTo(CentreOf(pSub, CExtPopupMenuWnd::kItemExpand));
    if (nShowing == 1) break;
    // Away before the row's 1.5 s: onto another item of the top level,
    // which closes the sub-menu while its timer runs.
    MoveTo(CentreOf(pTop, 0));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !IsOpen(pSub); }, 20000));
    EXPECT_TRUE(menuhost::LinesStartingWith("g_nMsgNotifyMenuExpanded").empty()) << menuhost::Joined(g_log);
  }
  EXPECT_TRUE(PumpMessagesUntil([] { return !menuhost::LinesStartingWith("g_nMsgNotifyMenuExpanded").empty(); }, 10000))
      << menuhost::Joined(g_log);
  EXPECT_TRUE(pSub->ItemIsDisplayed(2));
}

// Hovering the expand row takes the focus and arms its hover timer
// (0x29E) while the library's switch lets it; with the switch off the row
// takes neither.
TEST_F(MenuMouse, TheHoverSwitchDecidesWhetherTheExpandRowTakesFocusAndArmsItsTimer) {
  for (bool bSwitch : {true, false}) {
    SCOPED_TRACE(bSwitch ? "switch on" : "switch off");
    CExtPopupMenuWnd* pNew = NewMenuOfUsedAndNeverUsedCommands();
    ASSERT_NE(nullptr, pNew);
    ASSERT_TRUE(Track(pNew));
    CExtPopupMenuWnd* pMenu = Tracked();
    ExtMenuTrackingState().SetFocusMenu(nullptr);
    CExtPopupMenuWnd::g_bMenuHoverTakesFocus = bSwitch;
    MoveTo(CentreOf(pMenu, CExtPopupMenuWnd::kItemExpand));
    CExtPopupMenuWnd::g_bMenuHoverTakesFocus = true;
    EXPECT_EQ(bSwitch ? pMenu : nullptr, ExtMenuTrackingState().GetFocusMenu());
    EXPECT_EQ(bSwitch, ::KillTimer(pMenu->GetSafeHwnd(), 0x29E) != FALSE) << "the hover timer";
    CancelMenuTracking();
    g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
}

// The expand row is drawn hot while the cursor lies on it, unless a
// tear-off drag runs.
class NoTearOffDrag : public CExtPopupMenuTearOffListener {
 public:
  bool OnMouseMove(UINT, int, int) override { return false; }
  bool OnMouseButton(UINT, int, int) override { return false; }
  bool OnMouseWheel(UINT, const MOUSEHOOKSTRUCT*) override { return false; }
  bool OnKey(UINT, UINT, UINT) override { return false; }
};

TEST_F(MenuMouse, TheExpandRowIsDrawnHotUnderTheCursorUnlessATearOffRuns) {
  CExtPopupMenuWnd* pNew = NewMenuOfUsedAndNeverUsedCommands();
  ASSERT_NE(nullptr, pNew);
  ASSERT_TRUE(Track(pNew));
  CExtPopupMenuWnd* pMenu = Tracked();
  RECT rcClient, rcExpand;
  ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
  ASSERT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::kItemExpand, rcExpand, false));
  NoTearOffDrag drag;
  struct Shot {
    const char* pszName;
    bool bOnRow, bTearing;
  };
  const Shot kShots[] = {{"away", false, false}, {"hot", true, false}, {"tearing", true, true}};
  std::vector<std::unique_ptr<orvo::test::DibCanvas>> canvases;
  for (const Shot& shot : kShots) {
    const POINT pt = shot.bOnRow ? CentreOf(pMenu, CExtPopupMenuWnd::kItemExpand) : POINT{2, 2};
    ::SetCursorPos(pt.x, pt.y);
    g_pExtMenuTearOffListener = shot.bTearing ? &drag : nullptr;
    canvases.emplace_back(new orvo::test::DibCanvas(rcClient.right, rcClient.bottom));
    pMenu->PaintContent(*CDC::FromHandle(canvases.back()->dc()), false);
    g_pExtMenuTearOffListener = nullptr;
    canvases.back()->SavePng(std::string("menu_expand_row_") + shot.pszName + ".png");
  }
  auto differs = [&](orvo::test::DibCanvas& a, orvo::test::DibCanvas& b) {
    for (int y = rcExpand.top; y < rcExpand.bottom; ++y)
      for (int x = rcExpand.left; x < rcExpand.right; ++x)
        if (a.Color(x, y) != b.Color(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(differs(*canvases[0], *canvases[1])) << "the row under the cursor is hot";
  EXPECT_FALSE(differs(*canvases[0], *canvases[2])) << "not while a tear-off runs";
}

// Once the pointer has left the menu, the expand row is drawn again not
// hot. The pointer is put beside the menu without a move through the
// hooks, as when it goes onto another program's window: only Windows sees
// it leave. The menu's window is read back and its row compared with the
// row painted off-screen with the pointer on it and away.
TEST_F(MenuMouse, TheExpandRowIsDrawnAgainNotHotOnceThePointerHasLeftTheMenu) {
  CExtPopupMenuWnd* pNew = NewMenuOfUsedAndNeverUsedCommands();
  ASSERT_NE(nullptr, pNew);
  ASSERT_TRUE(Track(pNew));
  CExtPopupMenuWnd* pMenu = Tracked();
  const HWND hMenu = pMenu->GetSafeHwnd();
  RECT rcClient, rcExpand, rcWindow;
  ::GetClientRect(hMenu, &rcClient);
  ::GetWindowRect(hMenu, &rcWindow);
  ASSERT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::kItemExpand, rcExpand, false));
  using orvo::test::DibCanvas;
  DibCanvas hot(rcClient.right, rcClient.bottom), cold(rcClient.right, rcClient.bottom);
  DibCanvas shown(rcClient.right, rcClient.bottom);
  auto paint = [&](DibCanvas& canvas) { pMenu->PaintContent(*CDC::FromHandle(canvas.dc()), false); };
  // The first pixel of the row that differs, empty when the rows are alike.
  auto rowDifference = [&](DibCanvas& a, DibCanvas& b) {
    for (int y = rcExpand.top; y < rcExpand.bottom; ++y)
      for (int x = rcExpand.left; x < rcExpand.right; ++x)
        if (a.Color(x, y) != b.Color(x, y)) {
          char sz[96];
          ::wsprintfA(sz, "(%d, %d) 0x%06X vs 0x%06X", x, y, static_cast<unsigned>(a.Color(x, y)),
                      static_cast<unsigned>(b.Color(x, y)));
          return std::string(sz);
        }
    return std::string();
  };
  // The window's row as shown against a painted one.
  auto rowDiffers = [&](DibCanvas& painted) {
    HDC hDC = ::GetDC(hMenu);
    ::BitBlt(shown.dc(), 0, 0, rcClient.right, rcClient.bottom, hDC, 0, 0, SRCCOPY);
    ::ReleaseDC(hMenu, hDC);
    return rowDifference(shown, painted);
  };
  MoveTo(CentreOf(pMenu, CExtPopupMenuWnd::kItemExpand));
  paint(hot);
  std::string strSeen;
  ASSERT_TRUE(PumpMessagesUntil([&] { return (strSeen = rowDiffers(hot)).empty(); }, 10000))
      << "the row under the pointer is not shown hot: " << strSeen;
  const POINT ptAway{rcWindow.right + 30, rcWindow.top + 5};
  ::SetCursorPos(ptAway.x, ptAway.y);
  paint(cold);
  ASSERT_FALSE(rowDifference(hot, cold).empty()) << "hot and not hot look alike";
  EXPECT_TRUE(PumpMessagesUntil([&] { return (strSeen = rowDiffers(cold)).empty(); }, 10000))
      << "the row is still not drawn as with the pointer away: " << strSeen;
  EXPECT_TRUE(::IsWindowVisible(hMenu)) << "the menu stays open";
}

// The opening animation of a level drops the item armed to open by
// hovering: its timer then opens nothing.
TEST_F(MenuMouse, StartingTheAnimationDropsTheItemArmedToOpen) {
  ASSERT_TRUE(Track(NewMenu({"First", "*More"})));
  CExtPopupMenuWnd* pMenu = Tracked();
  CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(1);
  MoveTo(CentreOf(pMenu, 1));  // selects the item and arms its sub-menu
  ASSERT_EQ(1, pMenu->GetCurrentItem());
  pMenu->StartAnimation();
  ASSERT_TRUE(menuhost::WaitInput());
  ::SendMessageA(pMenu->GetSafeHwnd(), WM_TIMER, 0x29B, 0);
  EXPECT_FALSE(IsOpen(pChild));
}

// The cursor leaving an open sub-menu onto another item of its parent: the
// parent selects that item and the sub-menu's window goes.
TEST_F(MenuMouse, LeavingASubMenuForAnotherItemOfItsParentDestroysIt) {
  ASSERT_TRUE(Track(NewMenu({"First", "*More", "Last"})));
  CExtPopupMenuWnd* pMenu = Tracked();
  CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(1);
  MoveTo(CentreOf(pMenu, 1));
  ASSERT_TRUE(PumpMessagesUntil([&] { return IsOpen(pChild); }, 20000));
  ASSERT_TRUE(menuhost::WaitInput());
  MoveTo(CentreOf(pChild, 0));
  EXPECT_EQ(0, pChild->GetCurrentItem());
  const HWND hChild = pChild->GetSafeHwnd();
  MoveTo(CentreOf(pMenu, 2));
  EXPECT_FALSE(::IsWindow(hChild));
  EXPECT_EQ(2, pMenu->GetCurrentItem());
  EXPECT_TRUE(IsMenuTracking());
}

// The expand effect's frames: each band of rows is cut to its height of
// the step (BitBlt), or, with the library's stretch switch on, scaled into
// it (StretchBlt); a menu without rows grows as a whole, scaled with the
// stretch mode of the stretching animations (HALFTONE on this system).
int g_nBitBlts = 0, g_nStretchBlts = 0;
std::vector<int> g_stretchModes;
BOOL WINAPI CountingBitBlt(HDC hDC, int x, int y, int cx, int cy, HDC hSrc, int x1, int y1, DWORD rop) {
  ++g_nBitBlts;
  using Fn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, DWORD);
  static const Fn pfn =
      reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), "BitBlt")));
  return pfn(hDC, x, y, cx, cy, hSrc, x1, y1, rop);
}
BOOL WINAPI CountingStretchBlt(HDC hDC, int x, int y, int cx, int cy, HDC hSrc, int x1, int y1, int cx1, int cy1,
                               DWORD rop) {
  ++g_nStretchBlts;
  using Fn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, DWORD);
  static const Fn pfn =
      reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), "StretchBlt")));
  return pfn(hDC, x, y, cx, cy, hSrc, x1, y1, cx1, cy1, rop);
}
int WINAPI RecordingSetStretchBltMode(HDC hDC, int nMode) {
  g_stretchModes.push_back(nMode);
  using Fn = int(WINAPI*)(HDC, int);
  static const Fn pfn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), "SetStretchBltMode")));
  return pfn(hDC, nMode);
}

// A menu that paints one frame of its expand effect at a step.
class ExpandFrames : public CExtPopupMenuWnd {
 public:
  void PaintExpandFrame(CDC& dc, int nStep) {
    SetAnimationKind(popupanim::kExpand);
    m_nAnimationStep = nStep;
    m_nAnimationState &= static_cast<BYTE>(~kAnimationEnded);
    PaintAnimated(dc);
    m_nAnimationState |= kAnimationEnded;
  }
};

TEST_F(MenuMouse, TheExpandEffectCutsItsBandsOrScalesThemWithTheSwitch) {
  struct Case {
    const char* pszWhat;
    bool bRows, bStretchSwitch;
    bool bStretched;  // the bands (or the whole) were scaled
  };
  const Case kCases[] = {
      {"rows, cut", true, false, false},
      {"rows, scaled by the switch", true, true, true},
      {"no rows", false, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    ExpandFrames* pMenu = new ExpandFrames;
    pMenu->CreatePopupMenu(m_hHost);
    if (c.bRows) {
      ASSERT_TRUE(menuhost::AddUsedAndNeverUsedCommands(pMenu));
    }
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation | kExtTrackShowAll, 620, 420));
    RECT rcClient;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    orvo::test::DibCanvas canvas(rcClient.right, rcClient.bottom);
    pMenu->PaintExpandFrame(*CDC::FromHandle(canvas.dc()), 50);  // the look made
    {
      orvo::test::ImportRedirect bitBlt("gdi32.dll", "BitBlt", reinterpret_cast<void*>(&CountingBitBlt));
      orvo::test::ImportRedirect stretchBlt("gdi32.dll", "StretchBlt", reinterpret_cast<void*>(&CountingStretchBlt));
      orvo::test::ImportRedirect mode("gdi32.dll", "SetStretchBltMode",
                                      reinterpret_cast<void*>(&RecordingSetStretchBltMode));
      ASSERT_TRUE(bitBlt.Active() && stretchBlt.Active() && mode.Active());
      g_nBitBlts = g_nStretchBlts = 0;
      g_stretchModes.clear();
      CExtPopupMenuWnd::g_bMenuExpandStretch = c.bStretchSwitch;
      pMenu->PaintExpandFrame(*CDC::FromHandle(canvas.dc()), 50);
      CExtPopupMenuWnd::g_bMenuExpandStretch = false;
    }
    if (c.bStretched) {
      EXPECT_GE(g_nStretchBlts, c.bRows ? 4 : 1) << "a scaled band for each row";
      EXPECT_EQ(0, g_nBitBlts);
      ASSERT_FALSE(g_stretchModes.empty());
      EXPECT_EQ(HALFTONE, g_stretchModes.front());
    } else {
      EXPECT_EQ(0, g_nStretchBlts);
      EXPECT_GE(g_nBitBlts, 4) << "a band cut for each row";
    }
    CancelMenuTracking();
    g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
}

TEST_F(MenuMouse, AClickOnADisabledItemKeepsTheMenuWithNoCurrentItem) {
  CExtPopupMenuWnd* pMenu = NewMenu(3);
  pMenu->ItemEnable(1, false);
  ASSERT_TRUE(Track(pMenu));
  MoveTo(CentreOf(Tracked(), 0));
  EXPECT_EQ(0, Tracked()->GetCurrentItem());
  const POINT pt = CentreOf(Tracked(), 1);
  MoveTo(pt);
  EXPECT_EQ(1, menuhost::Mouse(WM_LBUTTONDOWN, pt));
  EXPECT_EQ(1, menuhost::Mouse(WM_LBUTTONUP, pt));
  menuhost::PumpPosted();
  ASSERT_TRUE(IsMenuTracking());
  EXPECT_EQ(-1, Tracked()->GetCurrentItem());
}

TEST_F(MenuMouse, APressOnTheRectangleTheMenuIsJoinedToClosesItAndIsEaten) {
  const RECT rcButton{650, 430, 730, 454};  // on the host, like the button that opened the menu
  ASSERT_TRUE(NewMenu(3)->TrackPopupMenu(CExtPopupMenuWnd::kAlignBelow | CExtPopupMenuWnd::kJoinAlways, -1, -1,
                                         &rcButton));
  ASSERT_TRUE(menuhost::WaitInput());
  ASSERT_EQ(1, Tracked()->GetPlacementSide());
  const POINT pt{690, 442};
  ::SetCursorPos(pt.x, pt.y);
  EXPECT_EQ(1, menuhost::Mouse(WM_LBUTTONDOWN, pt));
  EXPECT_FALSE(IsMenuTracking());
  // The release there finds no menu and acts on nothing.
  EXPECT_EQ(0, menuhost::Mouse(WM_LBUTTONUP, pt));
}

TEST_F(MenuMouse, ARightClickInsideTheMenuOpensNothing) {
  CExtPopupMenuWnd* pMenu = NewMenu(3);
  pMenu->ItemInsertCommand(0, 1);  // a separator
  ASSERT_TRUE(Track(pMenu));
  const HWND hMenu = Tracked()->GetSafeHwnd();
  // Real input: the right button pressed and released over the separator.
  const POINT pt = CentreOf(Tracked(), 1);
  ::SetCursorPos(pt.x, pt.y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  menuhost::InputWatch watch;
  ASSERT_EQ(2u, ::SendInput(2, input, sizeof(INPUT)));
  ASSERT_TRUE(watch.WaitForMouse(WM_RBUTTONUP)) << "the release never reached the hooks";
  menuhost::PumpPosted();
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_EQ(hMenu, Tracked()->GetSafeHwnd());
  EXPECT_EQ(nullptr, Tracked()->GetOpenChild());
  EXPECT_EQ(-1, Tracked()->GetCurrentItem());
}

// The switch as the library starts (read before any test can change it;
// the menu's switches are constant-initialised).
const bool g_bHideRarelyAtStart = CExtPopupMenuWnd::g_bMenuHideRarely;

TEST_F(MenuMouse, RarelyUsedCommandsWaitBehindTheExpandRowUnlessTheSwitchIsOff) {
  EXPECT_TRUE(g_bHideRarelyAtStart) << "the library hides rarely used items by default";
  struct Case {
    const char* pszWhat;
    bool bHideRarely;
    bool bHiddenShown;  // the never-used commands 102 and 103
    bool bExpandRow;
  };
  const Case kCases[] = {
      {"as the library starts", g_bHideRarelyAtStart, false, true},
      {"turned off, as the program does", false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    CExtPopupMenuWnd* pNew = NewMenuOfUsedAndNeverUsedCommands();
    ASSERT_NE(nullptr, pNew);
    const bool bWas = CExtPopupMenuWnd::g_bMenuHideRarely;
    CExtPopupMenuWnd::g_bMenuHideRarely = c.bHideRarely;
    const bool bTracked = Track(pNew);
    CExtPopupMenuWnd::g_bMenuHideRarely = bWas;
    ASSERT_TRUE(bTracked);
    CExtPopupMenuWnd* pMenu = Tracked();
    EXPECT_TRUE(pMenu->ItemIsDisplayed(0));
    EXPECT_TRUE(pMenu->ItemIsDisplayed(1));
    EXPECT_EQ(c.bHiddenShown, pMenu->ItemIsDisplayed(2));
    EXPECT_EQ(c.bHiddenShown, pMenu->ItemIsDisplayed(3));
    RECT rcExpand;
    EXPECT_EQ(c.bExpandRow, pMenu->GetItemRect(CExtPopupMenuWnd::kItemExpand, rcExpand, false));
    EXPECT_EQ(c.bExpandRow, (pMenu->m_dwMenuFlags & ExtPopupMenuCore::kMenuHasHidden) != 0);
    CancelMenuTracking();
    ASSERT_TRUE(PumpMessagesUntil([] { return !IsMenuTracking(); }, 10000));
    g_commands.GetManager()->RemoveAllCommands(nullptr);
  }
}

}  // namespace
