// The menu bar under Wine, in a frame and in a dialog like the main window:
// it takes the frame's native menu and shows its top-level items as
// buttons, loads a menu in the dialog, rebuilds when the MDI client sets a
// new frame menu or other code puts a native menu back, lights a button on
// a posted track request, ignores stray deferred-work timers, and takes
// the keys that the thread's loop takes for a control of its host: Alt
// alone, arrows, Escape (which never reaches the dialog), Alt+letter, and
// F10 through the host's SC_KEYMENU. Docked it shares its row with a
// toolbar while it fits in one row, and wraps into rows (keeping the row
// to itself) to fit its dock bar; the command update leaves its top-level buttons enabled; in
// keyboard mode the mouse takes the selection along; floating, it lays its
// dock site out. A mnemonic reaches a sibling toolbar's command button and
// opens a menu without the animation; clicks on the frame's caption and
// system-menu box open its themed system menu (offered to the dock site
// first), and a walk to a system menu that cannot open passes the request
// on. Keys are posted as the system posts them; the real keyboard is
// menu_bar_real_input_test.sh's.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "ExtBarButton.h"
#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "bars_waits.h"
#include "menu_bar_host_kit.h"
#include "menu_bar_test_ids.h"
#include "prepare_canceller.h"

using barstest::WaitUntil;
using menubarkit::ButtonTexts;
using menubarkit::CBarDialog;
using menubarkit::CBarFrame;
using menubarkit::CBarMdiFrame;
using menubarkit::Drain;
using menubarkit::Joined;
using menubarkit::PostKey;

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("MenuBarTest") {}
};
CTestApp theApp;

constexpr UINT kPressed = 0x20000;  // TBBS_PRESSED

// Every test ends with no menu tracked, keyboard mode of the bars gone with
// them, and the key bytes as a new program has them.
class MenuBarTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CancelMenuTracking();
    Drain();
    CExtMenuControlBar::KeyBytes() = menubarkeys::KeyBytes();
  }
};

// Frame -----------------------------------------------------------------------------------

class FrameBarTest : public MenuBarTest {
 protected:
  void SetUp() override {
    frame = new CBarFrame;
    ASSERT_TRUE(frame->CreateWithBar(RECT{40, 40, 640, 440}));
    Drain();
  }
  void TearDown() override {
    if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();  // deletes the frame
    MenuBarTest::TearDown();
  }
  CBarFrame* frame = nullptr;
};

TEST_F(FrameBarTest, TakesTheNativeMenuAndShowsItsTopLevelItems) {
  EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
  EXPECT_EQ("&File|&Window|-|&Help", Joined(ButtonTexts(frame->m_bar)));
  EXPECT_FALSE(frame->m_bar.IsDialogHosted());
  // Each popup has a command of its own, allocated above the MDI window
  // list's ids.
  for (int i : {0, 1, 3}) {
    const UINT nId = frame->m_bar.GetButtonID(i);
    EXPECT_GE(nId, 0xFF0Au) << i;
    EXPECT_LE(nId, 0xFFFEu) << i;
    CExtBarButton* pButton = frame->m_bar.ToolbarGetButton(i);
    ASSERT_NE(nullptr, pButton);
    EXPECT_NE(nullptr, pButton->GetMenu()) << i;
    EXPECT_TRUE(pButton->IsAbleToTrackMenu()) << i;
  }
}

// Docked in the library's outer dock bar, a menu bar that fits in one row
// keeps no row to itself: a toolbar docked beside it shares its row, after
// its last button.
TEST_F(MenuBarTest, AOneRowBarSharesItsRowWithAToolbar) {
  CBarFrame* pFrame = new CBarFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{40, 40, 640, 440}, false, true));
  Drain();
  CExtMenuControlBar& bar = pFrame->m_bar;
  EXPECT_FALSE(bar.OccupiesWholeRow());
  CExtToolControlBar tools;
  ASSERT_TRUE(tools.CreateBar("Tools", pFrame, 0xE8F2, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
  static const UINT kIds[] = {ID_MB_TILE};
  ASSERT_TRUE(tools.SetButtons(kIds, 1));
  tools.EnableDocking(CBRS_ALIGN_ANY);
  const int nLastRight = bar.ToolbarGetButton(bar.GetButtonsCount() - 1)->GetRect().right;
  RECT rcBar, rcTools;
  bar.GetWindowRect(&rcBar);
  const RECT rcBeside{rcBar.left + nLastRight + 40, rcBar.top, rcBar.left + nLastRight + 100, rcBar.bottom};
  pFrame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP, &rcBeside);
  pFrame->RecalcLayout();
  Drain();
  bar.GetWindowRect(&rcBar);
  tools.GetWindowRect(&rcTools);
  EXPECT_EQ(bar.m_pDockBar, tools.m_pDockBar);
  EXPECT_EQ(rcBar.top, rcTools.top) << "the toolbar went to a row of its own (menu bar " << rcBar.top << "-"
                                    << rcBar.bottom << ", toolbar " << rcTools.top << "-" << rcTools.bottom << ")";
  RECT rcDock;
  bar.m_pDockBar->GetWindowRect(&rcDock);
  const auto places = [&] {
    return "menu bar " + std::to_string(rcBar.left) + "-" + std::to_string(rcBar.right) + " (last button ends at " +
           std::to_string(nLastRight) + "), toolbar " + std::to_string(rcTools.left) + "-" +
           std::to_string(rcTools.right) + ", dock bar " + std::to_string(rcDock.left) + "-" +
           std::to_string(rcDock.right);
  };
  EXPECT_LE(rcBar.right - rcBar.left, nLastRight + 16) << "the menu bar spans past its buttons: " << places();
  EXPECT_GE(rcTools.left, rcBar.right) << places();
  EXPECT_LE(rcTools.right, rcDock.right) << "the toolbar is pushed out of its dock bar: " << places();
  EXPECT_FALSE(bar.OccupiesWholeRow());
  tools.DestroyWindow();
  pFrame->DestroyWindow();  // deletes the frame
}

TEST_F(FrameBarTest, ANativeMenuPutBackIsTakenAgainAndShown) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MB_CHILD_MENU));
  ::SetMenu(frame->m_hWnd, menu.Detach());
  // Any message of the frame removes it; the rebuild is posted.
  frame->SendMessage(WM_NULL);
  EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
  ASSERT_TRUE(WaitUntil([&] { return Joined(ButtonTexts(frame->m_bar)) == "&File|&Document|&Window"; }))
      << Joined(ButtonTexts(frame->m_bar));
}

TEST_F(FrameBarTest, APostedTrackRequestLightsTheButton) {
  CExtMenuControlBar& bar = frame->m_bar;
  bar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return bar.IsKeyboardMode(); }));
  EXPECT_EQ(0, bar.GetKeyboardIndex());
  EXPECT_EQ(0, bar.GetHighlightedIndex());
  EXPECT_NE(0u, bar.GetButtonStyle(0) & kPressed);
  EXPECT_FALSE(IsMenuTracking());  // lit, not opened
  // Another index moves the light; one out of range ends keyboard mode.
  bar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 3, 0);
  ASSERT_TRUE(WaitUntil([&] { return bar.GetHighlightedIndex() == 3; }));
  EXPECT_EQ(0u, bar.GetButtonStyle(0) & kPressed);
  bar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 99, 0);
  ASSERT_TRUE(WaitUntil([&] { return !bar.IsKeyboardMode(); }));
  EXPECT_EQ(0u, bar.GetButtonStyle(3) & kPressed);
  EXPECT_EQ(-1, bar.GetHighlightedIndex());
}

// Right and Left at the top level of an open menu (the menu posts its
// receiver, the host, the next or previous request): the next button's
// menu opens, skipping the separator, and back.
TEST_F(FrameBarTest, TheOpenMenuMovesToItsNeighbours) {
  CExtMenuControlBar& bar = frame->m_bar;
  ASSERT_TRUE(bar.CExtToolControlBar::TrackButtonMenu(1, false, false, true));
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking(); }));
  frame->PostMessage(ExtMsgId(kExtMsgPopupNext), 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 3; }))
      << "tracked " << bar.GetTrackedIndex() << " menu " << IsMenuTracking() << " bar tracking "
      << g_bExtMenuBarTracking;
  EXPECT_TRUE(g_bExtMenuBarTracking);
  frame->PostMessage(ExtMsgId(kExtMsgPopupPrev), 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 1; }))
      << "tracked " << bar.GetTrackedIndex();
  frame->PostMessage(ExtMsgId(kExtMsgPopupPrev), 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 0; }));
  EXPECT_EQ(0u, bar.GetButtonStyle(1) & kPressed);
  EXPECT_NE(0u, bar.GetButtonStyle(0) & kPressed);
}

// The cursor rests on the open button while Right walks on: the system
// then sends the bar a mouse move at that same point (the window under the
// cursor changed as the old menu went). That is no hover of the user's:
// the walked-to menu stays open. A move that moves opens the hovered
// button's menu as before.
TEST_F(FrameBarTest, AWalkUnderTheRestingCursorKeepsTheMenuItOpened) {
  CExtMenuControlBar& bar = frame->m_bar;
  // The cursor goes back where it was on every path: the next test finds
  // the screen as it was.
  struct CursorBack {
    POINT pt = {0, 0};
    CursorBack() { ::GetCursorPos(&pt); }
    ~CursorBack() { ::SetCursorPos(pt.x, pt.y); }
  } cursorBack;
  const CRect rcButton = bar.ToolbarGetButton(1)->GetRect();
  const POINT ptClient = rcButton.CenterPoint();
  POINT ptScreen = ptClient;
  bar.ClientToScreen(&ptScreen);
  ::SetCursorPos(ptScreen.x, ptScreen.y);
  Drain();
  auto moveTo = [&](int dx) {
    ::SetCursorPos(ptScreen.x + dx, ptScreen.y);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x + dx, ptClient.y));
  };
  ASSERT_TRUE(bar.CExtToolControlBar::TrackButtonMenu(1, false, false, true));
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking(); }));
  frame->PostMessage(ExtMsgId(kExtMsgPopupNext), 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 3; }))
      << "tracked " << bar.GetTrackedIndex() << " menu " << IsMenuTracking();
  moveTo(0);
  Drain();
  EXPECT_TRUE(IsMenuTracking());
  EXPECT_EQ(3, bar.GetTrackedIndex()) << "the system's move at the resting cursor took the menu";
  moveTo(2);
  EXPECT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 1; }))
      << "a real move opened " << bar.GetTrackedIndex();
}

TEST_F(FrameBarTest, ADisabledFrameKeepsTrackRequestsAway) {
  frame->EnableWindow(FALSE);
  frame->m_bar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 0, 0);
  Drain();
  EXPECT_FALSE(frame->m_bar.IsKeyboardMode());
  frame->EnableWindow(TRUE);
}

// A stray WM_TIMER with the bar's ids (anyone may post one) does nothing;
// two rebuild requests give one rebuild.
TEST_F(FrameBarTest, DeferredWorkRunsOnlyWhenPending) {
  CExtMenuControlBar& bar = frame->m_bar;
  CExtBarButton* pFirst = bar.ToolbarGetButton(0);
  for (UINT nId : {13u, 14u, 15u}) bar.PostMessage(WM_TIMER, nId, 0);
  Drain();
  EXPECT_EQ(pFirst, bar.ToolbarGetButton(0)) << "a stray timer rebuilt the buttons";
  bar.PostMenuRebuild();
  bar.PostMenuRebuild();
  EXPECT_NE(0, bar.GetMenuBarFlags() & menubar::kFlagRebuildPending);
  Drain();
  EXPECT_EQ(0, bar.GetMenuBarFlags() & (menubar::kFlagRebuildPending | menubar::kFlagChildSyncPending));
  EXPECT_EQ("&File|&Window|-|&Help", Joined(ButtonTexts(bar)));
}

TEST_F(FrameBarTest, RightToLeftLayoutReversesTheRow) {
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  ASSERT_NE(nullptr, pResources);
  const int nOld = pResources->SetLayoutSetting(1);
  frame->m_bar.RebuildButtonsFromMenu(true);
  const std::string strRow = Joined(ButtonTexts(frame->m_bar));
  pResources->SetLayoutSetting(nOld);
  frame->m_bar.RebuildButtonsFromMenu(true);
  EXPECT_EQ("&Help|-|&Window|&File", strRow);
}

TEST_F(FrameBarTest, TheWindowListPopupIsFoundByItsName) {
  CExtMenuControlBar& bar = frame->m_bar;
  bar.ModifyMenuBarFlags(0, menubar::kFlagMdiHost);
  bar.SetMdiWindowPopupName(" &Win&dow ");
  EXPECT_STREQ("Window", bar.GetMdiWindowPopupName());
  ASSERT_TRUE(bar.RebuildButtonsFromMenu(false));
  EXPECT_FALSE(bar.ToolbarGetButton(0)->IsAppendMdiWindowsMenu());
  EXPECT_TRUE(bar.ToolbarGetButton(1)->IsAppendMdiWindowsMenu());
  bar.ModifyMenuBarFlags(menubar::kFlagMdiHost, 0);
}

// A row or bar resize that starts in the frame takes the frame's menu bar
// out of keyboard mode (after Alt it would else stay lit, taking the keys,
// through the drag and after it) and ends every toolbar's open button; a
// menu bar in another window keeps its keyboard mode.
TEST_F(MenuBarTest, AResizeStartEndsTheBarsTracking) {
  for (const bool bRowResize : {true, false}) {
    SCOPED_TRACE(bRowResize ? "row resize" : "bar resize");
    auto* pFrame = new CBarFrame;
    ASSERT_TRUE(pFrame->CreateWithBar(RECT{40, 40, 640, 440}, false, true));
    CExtControlBar panel;
    panel.SetOwnerManagedLifetime(true);
    ASSERT_TRUE(panel.CreateBar("Panel", pFrame, 0xE940));
    panel.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&panel, AFX_IDW_DOCKBAR_LEFT);
    pFrame->RecalcLayout();
    CBarDialog dialog;
    ASSERT_TRUE(dialog.CreateAt(POINT{700, 60}, false));
    Drain();
    CExtMenuControlBar& frameBar = pFrame->m_bar;
    CExtMenuControlBar& otherBar = dialog.m_bar;
    frameBar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 0, 0);
    otherBar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 1, 0);
    ASSERT_TRUE(WaitUntil([&] { return frameBar.IsKeyboardMode() && otherBar.IsKeyboardMode(); }));
    otherBar.ToolbarTrackButton(2);
    ASSERT_EQ(2, otherBar.GetTrackedIndex());
    ASSERT_NE(0u, frameBar.GetButtonStyle(0) & kPressed) << "lit from the keyboard";
    // Escape, waiting in the queue, ends the resize loop at once.
    panel.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    if (bRowResize) panel.RowResizingStart();
    else panel.BarResizingStart();
    EXPECT_FALSE(frameBar.IsKeyboardMode()) << "the frame's menu bar is still in keyboard mode";
    EXPECT_EQ(0u, frameBar.GetButtonStyle(0) & kPressed) << "the frame's menu bar still shows its lit button";
    EXPECT_EQ(-1, otherBar.GetTrackedIndex()) << "a toolbar's button is still tracked";
    EXPECT_TRUE(otherBar.IsKeyboardMode()) << "the menu bar of another window left keyboard mode";
    Drain();
    dialog.DestroyWindow();
    pFrame->DestroyWindow();  // deletes the frame
    Drain();
  }
}

// Docked in the library's outer dock bar, the menu bar wraps its buttons
// into rows when its dock bar is too short for them (no chevron), and then
// keeps that row of its dock bar to itself; given room again it keeps one
// row and shares it.
TEST_F(MenuBarTest, ADockedBarWrapsIntoRowsToFitItsDockBar) {
  CBarFrame* pFrame = new CBarFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{40, 40, 640, 440}, false, true));
  Drain();
  CExtMenuControlBar& bar = pFrame->m_bar;
  const auto rows = [&] {
    std::vector<int> tops;
    for (int i = 0; i < bar.GetButtonsCount(); ++i) {
      CExtBarButton* p = bar.ToolbarGetButton(i);
      if (p->IsSeparator() || bar.IsContentExpandButton(i)) continue;
      EXPECT_TRUE(p->IsVisible()) << "button " << i << " not shown";
      const int nTop = p->GetRect().top;
      if (std::find(tops.begin(), tops.end(), nTop) == tops.end()) tops.push_back(nTop);
    }
    return int(tops.size());
  };
  struct Step {
    int cx;
    bool bShortened;
    bool bSeveralRows;
  } steps[] = {{600, false, false}, {110, true, true}, {600, false, false}};
  for (const Step& st : steps) {
    pFrame->SetWindowPos(nullptr, 0, 0, st.cx, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout();
    Drain();
    EXPECT_EQ(st.bShortened, bar.OccupiesWholeRow()) << "frame " << st.cx;
    EXPECT_EQ(st.bSeveralRows, rows() > 1) << "frame " << st.cx << ": " << rows() << " rows";
  }
  pFrame->DestroyWindow();  // deletes the frame
}

// The command update leaves the menu bar's top-level buttons enabled
// though no handler answers for their commands (they are no commands of
// their own).
TEST_F(FrameBarTest, AnUpdateWithoutHandlersLeavesTheTopLevelButtonsEnabled) {
  CExtMenuControlBar& bar = frame->m_bar;
  bar.OnUpdateCmdUI(frame, TRUE);
  for (int i : {0, 1, 3}) EXPECT_FALSE(bar.ToolbarGetButton(i)->IsDisabled()) << Joined(ButtonTexts(bar)) << " " << i;
}

// In keyboard mode the mouse moving over another button takes the
// selection there (a menu opens only while one is open).
TEST_F(FrameBarTest, InKeyboardModeTheMouseTakesTheSelectionAlong) {
  CExtMenuControlBar& bar = frame->m_bar;
  bar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return bar.IsKeyboardMode() && bar.GetKeyboardIndex() == 0; }));
  const CPoint pt = bar.GetButtonRect(1).CenterPoint();
  bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  ASSERT_TRUE(WaitUntil([&] { return bar.IsKeyboardMode() && bar.GetKeyboardIndex() == 1; }))
      << "keyboard index " << bar.GetKeyboardIndex();
  EXPECT_EQ(1, bar.GetHighlightedIndex());
  EXPECT_NE(0u, bar.GetButtonStyle(1) & kPressed);
  EXPECT_EQ(0u, bar.GetButtonStyle(0) & kPressed);
  EXPECT_FALSE(IsMenuTracking());
}

// A floating menu bar's re-layout also lays its dock site out, while the
// site is shown and not minimised; docked, the frame's own layout does it.
TEST_F(MenuBarTest, AFloatingBarHasItsDockSiteLaidOut) {
  CBarFrame* pFrame = new CBarFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{40, 40, 640, 440}, false, true));
  Drain();
  CExtMenuControlBar& bar = pFrame->m_bar;
  const auto recalcs = [&] {
    const int n = pFrame->m_nRecalcs;
    bar.OnFrameIdleCheck();
    return pFrame->m_nRecalcs - n;
  };
  EXPECT_EQ(0, recalcs()) << "docked";
  ASSERT_TRUE(bar.FloatBar(POINT{300, 300}));
  Drain();
  ASSERT_TRUE(bar.BarIsFloating());
  EXPECT_EQ(1, recalcs()) << "floating";
  pFrame->ShowWindow(SW_MINIMIZE);
  Drain();
  EXPECT_EQ(0, recalcs()) << "the site minimised";
  pFrame->ShowWindow(SW_HIDE);
  Drain();
  EXPECT_EQ(0, recalcs()) << "the site hidden";
  pFrame->DestroyWindow();  // deletes the frame
}

// Keys ---------------------------------------------------------------------------------------

// A mnemonic that no menu-bar button has goes to the frame's other
// toolbars: there it finds a command button, which delivers its command.
TEST_F(FrameBarTest, AMnemonicReachesASiblingToolbarsCommandButton) {
  CExtCmdItem* pTile = CmdManagerFromHolder()->GetCommand(menubarkit::kProfile, ID_MB_TILE);
  ASSERT_NE(nullptr, pTile);
  pTile->m_sToolbarText = "&Tile";
  CExtToolControlBar tools;
  ASSERT_TRUE(tools.CreateBar("Tools", frame, 0xE8F2, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
  static const UINT kIds[] = {ID_MB_TILE};
  ASSERT_TRUE(tools.SetButtons(kIds, 1));
  tools.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  Drain();
  ASSERT_EQ(-1, frame->m_bar.FindButtonByMnemonic('T'));
  PostKey(frame->m_hWnd, WM_SYSKEYDOWN, VK_MENU, true);
  PostKey(frame->m_hWnd, WM_SYSKEYDOWN, 'T', true);
  PostKey(frame->m_hWnd, WM_SYSKEYUP, 'T', true);
  EXPECT_TRUE(WaitUntil([&] {
    return std::find(frame->m_commands.begin(), frame->m_commands.end(), ID_MB_TILE) != frame->m_commands.end();
  }));
  EXPECT_FALSE(IsMenuTracking());
  tools.DestroyWindow();
}

// A mnemonic opens its menu without the opening animation while the bar's
// option says so (the default), with it otherwise.
TEST_F(FrameBarTest, AMnemonicOpensItsMenuWithoutTheAnimation) {
  CExtMenuControlBar& bar = frame->m_bar;
  for (bool bNoAnimation : {true, false}) {
    bar.ModifyMenuBarFlags(menubar::kFlagKeyboardNoAnimation, bNoAnimation ? menubar::kFlagKeyboardNoAnimation : 0);
    PostKey(frame->m_hWnd, WM_SYSKEYDOWN, VK_MENU, true);
    PostKey(frame->m_hWnd, WM_SYSKEYDOWN, 'W', true);
    ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 1; })) << "option " << bNoAnimation;
    CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(bNoAnimation, (pMenu->GetTrackFlags() & CExtPopupMenuWnd::kNoAnimation) != 0)
        << "option " << bNoAnimation << " flags 0x" << std::hex << pMenu->GetTrackFlags();
    PostKey(frame->m_hWnd, WM_SYSKEYUP, 'W', true);
    PostKey(frame->m_hWnd, WM_SYSKEYUP, VK_MENU, true);
    CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }));
    Drain();
  }
  bar.ModifyMenuBarFlags(0, menubar::kFlagKeyboardNoAnimation);
}

// System menus -------------------------------------------------------------------------------

// Clicks on the frame's caption and system-menu box open its system menu
// as the library's popup (a left click on the box when it is released, a
// right click on the caption or the box); the bar first offers the popup
// to its dock site, naming the frame.
TEST_F(FrameBarTest, ClicksOnTheFramesCaptionAndSystemMenuBoxOpenItsSystemMenu) {
  struct Case {
    UINT nMessage;
    WPARAM nHit;
  } cases[] = {{WM_NCLBUTTONUP, HTSYSMENU}, {WM_NCRBUTTONUP, HTCAPTION}, {WM_NCRBUTTONUP, HTSYSMENU},
               {WM_NCRBUTTONDOWN, HTCAPTION}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nMessage) + " hit " + std::to_string(c.nHit));
    frame->m_prepared.clear();
    RECT rc;
    frame->GetWindowRect(&rc);
    ::SetCursorPos(rc.left + 60, rc.top + 10);
    frame->SendMessage(c.nMessage, c.nHit, MAKELPARAM(rc.left + 60, rc.top + 10));
    ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }));
    CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_GE(pMenu->ItemFindPosForCmdID(SC_CLOSE), 0);
    ASSERT_EQ(1u, frame->m_prepared.size());
    EXPECT_EQ(frame->m_hWnd, frame->m_prepared[0]);
    CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }));
    Drain();
  }
  ::SetCursorPos(0, 0);
}

// Right at the last button's open menu walks to the frame's system menu.
// When that menu cannot be shown (here the frame cancels its preparing),
// the request passes on to the frame's own procedure and no menu stays
// open.
TEST_F(FrameBarTest, AWalkToASystemMenuThatCannotOpenPassesTheRequestOn) {
  CExtMenuControlBar& bar = frame->m_bar;
  struct Case {
    bool bSysMenu;
    bool bPassedOn;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bSysMenu ? "the system menu shows" : "the system menu cannot show");
    frame->m_bRefuseSystemMenus = !c.bSysMenu;
    frame->m_nWalksPassedOn = 0;
    ASSERT_TRUE(bar.CExtToolControlBar::TrackButtonMenu(3, false, false, true));
    ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && bar.GetTrackedIndex() == 3; }));
    frame->PostMessage(ExtMsgId(kExtMsgPopupNext), 0, 0);
    if (c.bSysMenu) {
      ASSERT_TRUE(WaitUntil([&] {
        CExtPopupMenuWnd* p = ExtMenuTrackingState().GetTrackedMenu();
        return IsMenuTracking() && p != nullptr && p->ItemFindPosForCmdID(SC_CLOSE) >= 0;
      })) << "the frame's system menu did not open";
    } else {
      ASSERT_TRUE(WaitUntil([&] { return frame->m_nWalksPassedOn == 1; }));
      Drain();
      EXPECT_FALSE(IsMenuTracking()) << "tracked " << bar.GetTrackedIndex();
      EXPECT_EQ(-1, bar.GetTrackedIndex());
    }
    EXPECT_EQ(c.bPassedOn ? 1 : 0, frame->m_nWalksPassedOn);
    CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }));
    Drain();
  }
  frame->m_bRefuseSystemMenus = false;
}

// MDI -------------------------------------------------------------------------------------

TEST_F(MenuBarTest, AFrameMenuSetThroughTheMdiClientRebuildsTheRow) {
  auto* pFrame = new CBarMdiFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{60, 60, 660, 460}));
  Drain();
  EXPECT_TRUE(pFrame->m_bar.IsMdiHost());
  EXPECT_EQ("&File|&Window|-|&Help", Joined(ButtonTexts(pFrame->m_bar)));
  CMenu childMenu;
  ASSERT_TRUE(childMenu.LoadMenu(IDR_MB_CHILD_MENU));
  pFrame->MDISetMenu(&childMenu, CMenu::FromHandle(::GetSubMenu(childMenu.GetSafeHmenu(), 2)));
  EXPECT_EQ(nullptr, ::GetMenu(pFrame->m_hWnd));
  EXPECT_TRUE(WaitUntil([&] { return Joined(ButtonTexts(pFrame->m_bar)) == "&File|&Document|&Window"; }))
      << Joined(ButtonTexts(pFrame->m_bar));
  pFrame->DestroyWindow();
  childMenu.DestroyMenu();
}

// The bar's own menus hand their popups to the tracking: refused by their
// receiver (it cancels their preparing), each popup has been deleted once,
// by the tracking, and no menu stays open. The next button's menu that a
// walk opens, the frame's system menu (a click on its system-menu box)
// and the MDI client's bars menu (its context menu).
TEST_F(MenuBarTest, TheBarsOwnMenusRefusedAreDeletedOnce) {
  struct Case {
    const char* name;
    bool bMdi;
    // Before the receiver refuses menus (null: nothing); false fails.
    bool (*before)(CExtMenuControlBar& bar);
    // Asks for the menu that is refused.
    void (*open)(CFrameWnd& frame);
  };
  static const Case kCases[] = {
      {"the menu a walk opens", false,
       [](CExtMenuControlBar& bar) {
         return bar.CExtToolControlBar::TrackButtonMenu(1, false, false, true) && IsMenuTracking();
       },
       [](CFrameWnd& frame) { frame.SendMessage(ExtMsgId(kExtMsgPopupNext), 0, 0); }},
      {"the frame's system menu", false, nullptr,
       [](CFrameWnd& frame) {
         RECT rc;
         frame.GetWindowRect(&rc);
         frame.SendMessage(WM_NCLBUTTONUP, HTSYSMENU, MAKELPARAM(rc.left + 8, rc.top + 8));
       }},
      {"the MDI client's bars menu", true, nullptr,
       [](CFrameWnd& frame) {
         const HWND hClient = static_cast<CMDIFrameWnd&>(frame).m_hWndMDIClient;
         RECT rc;
         ::GetWindowRect(hClient, &rc);
         ::SendMessageA(hClient, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hClient),
                        MAKELPARAM(rc.left + 20, rc.top + 20));
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CFrameWnd* pFrame = nullptr;
    CExtMenuControlBar* pBar = nullptr;
    if (c.bMdi) {
      auto* pMdi = new CBarMdiFrame;
      pFrame = pMdi;
      pBar = &pMdi->m_bar;
      ASSERT_TRUE(pMdi->CreateWithBar(RECT{60, 60, 660, 460}));
    } else {
      auto* pPlain = new CBarFrame;
      pFrame = pPlain;
      pBar = &pPlain->m_bar;
      ASSERT_TRUE(pPlain->CreateWithBar(RECT{40, 40, 640, 440}));
    }
    Drain();
    if (c.before != nullptr) {
      ASSERT_TRUE(c.before(*pBar));
    }
    {
      bartest::PrepareCanceller canceller;
      ASSERT_TRUE(canceller.Hooked());
      c.open(*pFrame);
      Drain();
      EXPECT_FALSE(IsMenuTracking());
      EXPECT_EQ(-1, pBar->GetTrackedIndex());
      EXPECT_EQ("1: 1", canceller.Describe()) << canceller.Watched();
    }
    pFrame->DestroyWindow();  // deletes the frame
  }
}

// An MDI child that records the non-client clicks reaching its own window
// procedure (the bar's hook passed them on) and does nothing with them, so
// that no press starts a move loop.
class CClickRecordingChild : public CMDIChildWnd {
 public:
  std::vector<UINT> m_heard;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_NCLBUTTONDOWN || nMessage == WM_NCLBUTTONUP || nMessage == WM_NCRBUTTONDOWN ||
        nMessage == WM_NCRBUTTONUP) {
      m_heard.push_back(nMessage);
      return 0;
    }
    return CMDIChildWnd::WindowProc(nMessage, wParam, lParam);
  }
};

// The hooked MDI child's non-client clicks open its themed system menu,
// and are the menu's only when it opened: with the child's system menu
// switched off (bar flag 0x40 clear) the child handles them itself (its
// native menu, the drag of a minimised child's caption).
TEST_F(MenuBarTest, TheMdiChildsClicksAreTakenOnlyWhenItsMenuOpens) {
  auto* pFrame = new CBarMdiFrame;
  ASSERT_TRUE(pFrame->CreateWithBar(RECT{60, 60, 660, 460}));
  CExtMenuControlBar& bar = pFrame->m_bar;
  auto* pChild = new CClickRecordingChild;
  ASSERT_TRUE(pChild->Create(nullptr, "Document", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200),
                             pFrame));
  const HWND hChild = pChild->m_hWnd;
  ASSERT_TRUE(WaitUntil([&] { return bar.GetHookedWindow() == hChild; }))
      << "hooked " << bar.GetHookedWindow() << " child " << hChild;
  struct Case {
    const char* name;
    UINT nMessage;
    WPARAM nHit;
    bool bMinimised;
  } cases[] = {{"left release on the system-menu box", WM_NCLBUTTONUP, HTSYSMENU, false},
               {"right press on the caption", WM_NCRBUTTONDOWN, HTCAPTION, false},
               {"right release on the caption", WM_NCRBUTTONUP, HTCAPTION, false},
               {"right release on the system-menu box", WM_NCRBUTTONUP, HTSYSMENU, false},
               {"left press on a minimised child's caption", WM_NCLBUTTONDOWN, HTCAPTION, true}};
  for (bool bChildMenu : {true, false}) {
    bar.ModifyMenuBarFlags(bChildMenu ? 0 : menubar::kFlagAltMinusChildMenu,
                           bChildMenu ? menubar::kFlagAltMinusChildMenu : 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(bChildMenu ? "child menu on, " : "child menu off, ") + c.name);
      if (c.bMinimised != (::IsIconic(hChild) != FALSE)) {
        ::ShowWindow(hChild, c.bMinimised ? SW_MINIMIZE : SW_RESTORE);
        Drain();
      }
      ASSERT_EQ(hChild, bar.GetHookedWindow());
      pChild->m_heard.clear();
      RECT rc;
      ::GetWindowRect(hChild, &rc);
      ::SendMessageA(hChild, c.nMessage, c.nHit, MAKELPARAM(rc.left + 30, rc.top + 8));
      const bool bShown = IsMenuTracking();
      EXPECT_EQ(bChildMenu, bShown);
      EXPECT_EQ(bChildMenu ? 0u : 1u, pChild->m_heard.size()) << "the child's own procedure heard the click";
      CancelMenuTracking();
      ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }));
      Drain();
    }
  }
  pFrame->DestroyWindow();  // deletes the frame and its child
}

// Dialog ------------------------------------------------------------------------------------

class DialogBarTest : public MenuBarTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.CreateAt(POINT{80, 60}));
    ::SetFocus(dialog.Edit());
    Drain();
    ASSERT_EQ(dialog.Edit(), ::GetFocus());
  }
  void TearDown() override {
    if (::IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
    MenuBarTest::TearDown();
  }
  // Alt pressed and released alone, as the system posts it to the edit.
  void TypeAlt() {
    PostKey(dialog.Edit(), WM_SYSKEYDOWN, VK_MENU, true);
    PostKey(dialog.Edit(), WM_SYSKEYUP, VK_MENU, true);
    Drain();
  }
  CBarDialog dialog;
};

TEST_F(DialogBarTest, HooksTheDialogAndLoadsTheMenu) {
  CExtMenuControlBar& bar = dialog.m_bar;
  EXPECT_TRUE(bar.IsDialogHosted());
  EXPECT_EQ(dialog.m_hWnd, bar.GetHookedWindow());
  EXPECT_TRUE(bar.IsHookedWindow(dialog.m_hWnd));
  EXPECT_EQ("&File|&Account|&Help", Joined(ButtonTexts(bar)));
  // The bar sits at the top of the dialog, as wide as its client area.
  RECT rcBar, rcClient;
  bar.GetWindowRect(&rcBar);
  dialog.ScreenToClient(&rcBar);
  dialog.GetClientRect(&rcClient);
  EXPECT_EQ(0, rcBar.top);
  EXPECT_EQ(rcClient.right - rcClient.left, rcBar.right - rcBar.left);
  EXPECT_GE(rcBar.bottom - rcBar.top, 20);
}

// A menu that cannot be loaded (no such resource) leaves no button holding
// a sub-menu of the menu it replaced, which the load destroyed: the row is
// empty and the answer false. Loaded again, the row is back.
TEST_F(DialogBarTest, AMenuThatCannotBeLoadedLeavesNoButtonOnAGoneMenu) {
  CExtMenuControlBar& bar = dialog.m_bar;
  ASSERT_EQ("&File|&Account|&Help", Joined(ButtonTexts(bar)));
  EXPECT_FALSE(bar.LoadMenuBar(0x7FFE));
  std::string strStale;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    const HMENU hMenu = bar.ToolbarGetButton(i)->GetMenu();
    if (hMenu != NULL && !::IsMenu(hMenu)) strStale += " " + std::to_string(i);
  }
  EXPECT_EQ("", strStale) << "buttons on a destroyed menu: " << Joined(ButtonTexts(bar));
  EXPECT_EQ("", Joined(ButtonTexts(bar)));
  EXPECT_TRUE(bar.LoadMenuBar(IDR_MB_MENU));
  EXPECT_EQ("&File|&Account|&Help", Joined(ButtonTexts(bar)));
}

// The keys reach the bar with the focus on the edit; Escape leaves keyboard
// mode and neither closes the dialog nor reaches the edit.
TEST_F(DialogBarTest, AltArrowsAndEscapeWithTheFocusOnAnEdit) {
  CExtMenuControlBar& bar = dialog.m_bar;
  TypeAlt();
  ASSERT_TRUE(bar.IsKeyboardMode());
  EXPECT_EQ(0, bar.GetKeyboardIndex());
  EXPECT_NE(0u, bar.GetButtonStyle(0) & kPressed);
  EXPECT_FALSE(IsMenuTracking());
  PostKey(dialog.Edit(), WM_KEYDOWN, VK_RIGHT, false);
  PostKey(dialog.Edit(), WM_KEYUP, VK_RIGHT, false);
  Drain();
  EXPECT_EQ(1, bar.GetKeyboardIndex());
  PostKey(dialog.Edit(), WM_KEYDOWN, VK_LEFT, false);
  PostKey(dialog.Edit(), WM_KEYDOWN, VK_LEFT, false);
  Drain();
  EXPECT_EQ(2, bar.GetKeyboardIndex()) << "Left from the first wraps to the last";
  PostKey(dialog.Edit(), WM_KEYDOWN, VK_ESCAPE, false);
  PostKey(dialog.Edit(), WM_KEYUP, VK_ESCAPE, false);
  Drain();
  EXPECT_FALSE(bar.IsKeyboardMode());
  EXPECT_EQ(0u, bar.GetButtonStyle(2) & kPressed);
  EXPECT_EQ(0, dialog.m_nCancel);
  EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  EXPECT_EQ(dialog.Edit(), ::GetFocus());
}

TEST_F(DialogBarTest, DownOpensTheLitMenu) {
  CExtMenuControlBar& bar = dialog.m_bar;
  TypeAlt();
  ASSERT_TRUE(bar.IsKeyboardMode());
  PostKey(dialog.Edit(), WM_KEYDOWN, VK_DOWN, false);
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking(); }));
  EXPECT_EQ(0, bar.GetTrackedIndex());
  EXPECT_FALSE(bar.IsKeyboardMode());
}

TEST_F(DialogBarTest, AltWithAnotherKeyLightsNothing) {
  PostKey(dialog.Edit(), WM_SYSKEYDOWN, VK_MENU, true);
  PostKey(dialog.Edit(), WM_SYSKEYDOWN, 'Q', true);
  PostKey(dialog.Edit(), WM_SYSKEYUP, 'Q', true);
  PostKey(dialog.Edit(), WM_SYSKEYUP, VK_MENU, true);
  Drain();
  EXPECT_FALSE(dialog.m_bar.IsKeyboardMode());
  EXPECT_FALSE(IsMenuTracking());
}

TEST_F(DialogBarTest, AltAndAMnemonicOpensThatMenu) {
  PostKey(dialog.Edit(), WM_SYSKEYDOWN, VK_MENU, true);
  PostKey(dialog.Edit(), WM_SYSKEYDOWN, 'A', true);
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking(); }));
  EXPECT_EQ(1, dialog.m_bar.GetTrackedIndex());
}

// F10 has no rule of its own: its release reaches the dialog as
// SC_KEYMENU, which lights the first button; F10 again ends keyboard mode.
TEST_F(DialogBarTest, F10ThroughTheHostsKeyMenuCommand) {
  CExtMenuControlBar& bar = dialog.m_bar;
  // SC_KEYMENU sent by any code lights the first button.
  dialog.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
  ASSERT_TRUE(WaitUntil([&] { return bar.IsKeyboardMode(); })) << "SC_KEYMENU sent";
  dialog.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
  Drain();
  ASSERT_FALSE(bar.IsKeyboardMode()) << "SC_KEYMENU again";
  PostKey(dialog.Edit(), WM_SYSKEYDOWN, VK_F10, false);
  PostKey(dialog.Edit(), WM_SYSKEYUP, VK_F10, false);
  ASSERT_TRUE(WaitUntil([&] { return bar.IsKeyboardMode(); })) << "F10";
  EXPECT_EQ(0, bar.GetKeyboardIndex());
  PostKey(dialog.Edit(), WM_SYSKEYDOWN, VK_F10, false);
  PostKey(dialog.Edit(), WM_SYSKEYUP, VK_F10, false);
  Drain();
  EXPECT_FALSE(bar.IsKeyboardMode());
}

// A bar's menu closed by other means than a command (here the program's
// cancel) ends the bar's tracking: no button stays open, and keys reach
// the bar again.
TEST_F(DialogBarTest, AClosedMenuLeavesNoButtonOpen) {
  CExtMenuControlBar& bar = dialog.m_bar;
  ASSERT_TRUE(bar.CExtToolControlBar::TrackButtonMenu(1, false, false, true));
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking(); }));
  EXPECT_TRUE(g_bExtMenuBarTracking);
  EXPECT_EQ(1, bar.GetTrackedIndex());
  EXPECT_NE(0u, bar.GetButtonStyle(1) & kPressed);
  CancelMenuTracking();
  Drain();
  EXPECT_FALSE(g_bExtMenuBarTracking);
  EXPECT_EQ(-1, bar.GetTrackedIndex());
  EXPECT_EQ(0u, bar.GetButtonStyle(1) & kPressed);
  TypeAlt();
  EXPECT_TRUE(bar.IsKeyboardMode());
}

// Clicks outside an open menu, as the menu's mouse hook sees them: a press
// on the button that opened it closes it and opens nothing (the bar takes
// the press), a press elsewhere closes it and ends the tracking.
TEST_F(DialogBarTest, APressOnTheOpenMenusButtonClosesIt) {
  CExtMenuControlBar& bar = dialog.m_bar;
  RECT rcButton = bar.ToolbarGetButton(0)->GetRect();
  bar.ClientToScreen(&rcButton);
  const POINT ptButton{(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2};
  ASSERT_TRUE(bar.CExtToolControlBar::TrackButtonMenu(0, false, false, true));
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; }));
  MOUSEHOOKSTRUCT info = {};
  info.pt = ptButton;
  info.hwnd = bar.m_hWnd;
  // The hook closes the menu; a press it lets through reaches the bar (a
  // menu joined to its button eats the press on it).
  const LRESULT lEaten = MenuHookProcMouse(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<LPARAM>(&info));
  if (lEaten == 0) {
    EXPECT_FALSE(IsMenuTracking());
    EXPECT_TRUE(g_bExtMenuBarTracking) << "the bar must still see its menu open when the press reaches it";
    POINT ptClient = ptButton;
    bar.ScreenToClient(&ptClient);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
  }
  ASSERT_TRUE(WaitUntil([&] { return !IsMenuTracking(); }));
  Drain();
  EXPECT_FALSE(IsMenuTracking()) << "the press opened the menu again";
  EXPECT_FALSE(g_bExtMenuBarTracking);
  EXPECT_EQ(-1, bar.GetTrackedIndex());
  EXPECT_EQ(0u, bar.GetButtonStyle(0) & kPressed);
  MenuHookForgetClosingClick();
  // Elsewhere: the tracking ends with the menu.
  ASSERT_TRUE(bar.CExtToolControlBar::TrackButtonMenu(0, false, false, true));
  ASSERT_TRUE(WaitUntil([&] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; }));
  RECT rcEdit;
  ::GetWindowRect(dialog.Edit(), &rcEdit);
  info.pt = POINT{rcEdit.left + 5, rcEdit.top + 5};
  info.hwnd = dialog.Edit();
  MenuHookProcMouse(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<LPARAM>(&info));
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_FALSE(g_bExtMenuBarTracking);
  EXPECT_EQ(-1, bar.GetTrackedIndex());
  EXPECT_EQ(0u, bar.GetButtonStyle(0) & kPressed);
  MenuHookForgetClosingClick();
}

TEST_F(DialogBarTest, EnterAndEscapeGoToTheControlOutsideKeyboardMode) {
  PostKey(dialog.Edit(), WM_KEYDOWN, VK_ESCAPE, false);
  PostKey(dialog.Edit(), WM_CHAR, VK_ESCAPE, false);
  Drain();
  EXPECT_FALSE(dialog.m_bar.IsKeyboardMode());
  PostKey(dialog.Edit(), WM_CHAR, 'x', false);
  Drain();
  char szText[16] = {0};
  ::GetWindowTextA(dialog.Edit(), szText, sizeof(szText));
  EXPECT_STREQ("x", szText);
}

// One GUI thread: a menu bar made on another thread while one lives is
// refused.
TEST_F(DialogBarTest, ABarOnAnotherThreadIsRefused) {
  bool bCreated = true;
  std::thread worker([&] {
    CWnd parent;
    if (!parent.CreateEx(0, "Static", "parent", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0)) return;
    CExtMenuControlBar bar;
    bCreated = bar.CreateBar("Menu bar", &parent, AFX_IDW_TOOLBAR) != FALSE;
    if (::IsWindow(bar.m_hWnd)) bar.DestroyWindow();
    parent.DestroyWindow();
  });
  worker.join();
  EXPECT_FALSE(bCreated);
}

// A command chosen by keys from the bar's menu that opens a modal box: the
// box takes the keys typed into it (here "n" answers a Yes/No question),
// whether the menu was opened with Alt+F or with F10 and Down. Real keys
// (SendInput): the menu takes them through its keyboard hook, which must be
// gone by the time the command runs.
class ModalBoxByKeys : public DialogBarTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Keys pressed in turn (VK_MENU held over the ones after it when first),
  // no sooner than 30 ms after the last (a tracked menu takes one key per
  // 20 ms).
  static void RealKeys(std::initializer_list<WORD> keys, bool bAltHeld) {
    static ULONGLONG s_nLast = 0;
    WaitUntil([] { return ::GetTickCount64() - s_nLast > 30; }, 1000);
    std::vector<INPUT> in;
    auto push = [&](WORD vk, bool bUp) {
      INPUT i = {};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = vk;
      i.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
      i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
      in.push_back(i);
    };
    if (bAltHeld) push(VK_MENU, false);
    for (WORD vk : keys) {
      push(vk, false);
      push(vk, true);
    }
    if (bAltHeld) push(VK_MENU, true);
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    s_nLast = ::GetTickCount64();
  }

  // The question box of the thread (any visible dialog but the host).
  struct FindBoxState {
    HWND hHost, hBox;
  };
  static BOOL CALLBACK FindBoxProc(HWND hWnd, LPARAM lParam) {
    FindBoxState& f = *reinterpret_cast<FindBoxState*>(lParam);
    char szClass[16] = {0};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (hWnd == f.hHost || !::IsWindowVisible(hWnd) || lstrcmpA(szClass, "#32770") != 0) return TRUE;
    f.hBox = hWnd;
    return FALSE;
  }
  static HWND FindBox(HWND hHost) {
    FindBoxState find{hHost, NULL};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBoxProc, reinterpret_cast<LPARAM>(&find));
    return find.hBox;
  }

  // Runs inside the box's own loop (a thread timer): once the box has the
  // keyboard focus, "n" is typed once; a box still open 10 s (scaled) later
  // is ended by a message and the test fails.
  struct Answerer {
    HWND hHost = NULL;
    ULONGLONG nStart = 0, nTyped = 0;
    bool bForced = false;
    std::string strFocusAtKey;
  };
  static Answerer s_answerer;
  static void CALLBACK OnAnswerTick(HWND, UINT, UINT_PTR, DWORD) {
    Answerer& a = s_answerer;
    const HWND hBox = FindBox(a.hHost);
    if (hBox == NULL || a.bForced) return;
    const HWND hFocus = ::GetFocus();
    if (a.nTyped == 0 && hFocus != NULL && (hFocus == hBox || ::IsChild(hBox, hFocus))) {
      char sz[32] = {0};
      ::GetWindowTextA(hFocus, sz, sizeof(sz));
      a.strFocusAtKey = sz;
      RealKeys({'N'}, false);
      a.nTyped = ::GetTickCount64();
      return;
    }
    if (::GetTickCount64() - a.nStart > orvo::test::ScaledWaitMs(10000)) {
      a.bForced = true;
      ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
    }
  }

  // Opens File with the keys, chooses Exit with "x" and returns the box's
  // answer.
  int ChooseExitByKeys(bool bF10) {
    ::SetForegroundWindow(dialog.m_hWnd);
    ::SetFocus(dialog.Edit());
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == dialog.m_hWnd; }));
    int nAnswer = 0;
    dialog.m_onCommand = [&](UINT nId) {
      if (nId != ID_MB_EXIT) return;
      s_answerer = Answerer();
      s_answerer.hHost = dialog.m_hWnd;
      s_answerer.nStart = ::GetTickCount64();
      const UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, OnAnswerTick);
      nAnswer = ::MessageBoxA(dialog.m_hWnd, "Stop the service?", "Menu bar dialog", MB_YESNO);
      ::KillTimer(NULL, nTimer);
    };
    if (bF10) {
      RealKeys({VK_F10}, false);
      if (!WaitUntil([&] { return dialog.m_bar.IsKeyboardMode(); })) return -1;
      RealKeys({VK_DOWN}, false);
    } else {
      RealKeys({'F'}, true);
    }
    if (!WaitUntil([&] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; })) return -2;
    RealKeys({'X'}, false);
    WaitUntil([&] { return nAnswer != 0; }, 30000);
    return nAnswer;
  }
};
ModalBoxByKeys::Answerer ModalBoxByKeys::s_answerer;

// The parameter: the menu opened with F10 and Down (true) or Alt+F.
TEST_P(ModalBoxByKeys, ExitChosenByKeyOpensABoxThatTakesKeys) {
  const int nAnswer = ChooseExitByKeys(GetParam());
  EXPECT_EQ(IDNO, nAnswer) << "-1: F10 lit nothing, -2: no menu opened";
  EXPECT_FALSE(s_answerer.bForced) << "the key n typed into the box (focus on '" << s_answerer.strFocusAtKey
                                   << "') did not answer it; the box was ended by a message";
  EXPECT_EQ(std::vector<UINT>{ID_MB_EXIT}, dialog.m_commands);
  EXPECT_FALSE(IsMenuTracking());
}
INSTANTIATE_TEST_SUITE_P(AltFOrF10Down, ModalBoxByKeys, ::testing::Bool());

}  // namespace
