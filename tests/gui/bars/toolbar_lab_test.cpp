// The toolbars in LAB, under Wine: hovering a button puts its prompt on
// the status line and a click sends its WM_COMMAND to the frame; a menu
// button opens its popup, and with one open, hovering the other menu button
// opens that one; the frame's update handlers change the buttons' style
// bits and the chevron's menu shows the same check state; a frame made
// narrower moves buttons into the chevron and choosing one there sends its
// command; the check box cycles through the third state; a posted request
// to open a menu with a bad index ends the tracking; the bar keeps its size
// for each place it takes, grows by a caption of its own while floating,
// and the mouse over a floating bar brings its frame to the top; the
// Office looks' chevron face stays off the bar before it. A hovered
// button's tip shows again once it was hidden; a button may choose the
// cursor; the bar's borders and gripper extents follow the look, and a
// docked size keeps its thickness as the bar's extent; a delayed show lays
// the buttons out; a double click clicks again (on a separator it floats
// the bar); cancel mode and a lost capture release a pressed button. A
// destroyed toolbar closes the menus drawn joined to it, no other.
// Pictures of the toolbars in every look and state go to the test's
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtToolControlBar.h"
#include "MenuTrackingState.h"
#include "bars_lab_waits.h"
#include "behind_look.h"
#include "dib_canvas.h"
#include "lab_test_kit.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"
#include "window_tree.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("ToolbarLabTest") {}
};
CTestApp theApp;

constexpr char kLogPath[] = "toolbar_lab.log";

using barstest::PumpUntilIdle;
using barstest::WaitUntil;

std::string ReadLog() {
  std::ifstream in(kLogPath);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountOf(const std::string& line) {
  const std::string log = "\n" + ReadLog();
  int n = 0;
  for (size_t at = log.find("\n" + line + "\n"); at != std::string::npos; at = log.find("\n" + line + "\n", at + 1)) ++n;
  return n;
}

bool LogHas(const std::string& line) { return ("\n" + ReadLog()).find("\n" + line + "\n") != std::string::npos; }

// The index of a command's button on a bar, -1 when it has none.
int IndexOfCommand(CExtToolControlBar* pBar, UINT nId) {
  for (int i = 0; i < pBar->GetButtonsCount(); ++i)
    if (pBar->GetButtonID(i) == nId) return i;
  return -1;
}

class ToolbarLabTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(1, CRect(20, 20, 820, 580)); }
  void Open(int nLook, const CRect& rc) {
    m_pFrame = labtest::OpenLab(kLogPath, nLook, rc, 1000);
    ASSERT_NE(nullptr, m_pFrame);
    m_pStandard = m_pFrame->LabToolbar(kLabStandard);
    m_pFormat = m_pFrame->LabToolbar(kLabFormat);
    ASSERT_NE(nullptr, m_pStandard);
    ASSERT_NE(nullptr, m_pFormat);
  }
  void TearDown() override {
    if (IsMenuTracking()) CancelMenuTracking();
    WaitUntil([] { return !IsMenuTracking(); }, 10000);
    labtest::CloseLab(m_pFrame, 500);
    std::remove(kLogPath);
  }
  // The index of a command's button on a bar.
  static int IndexOf(CExtToolControlBar* pBar, UINT nId) { return IndexOfCommand(pBar, nId); }
  static LPARAM Centre(CExtToolControlBar* pBar, int nIndex) {
    const CPoint pt = pBar->GetButtonRect(nIndex).CenterPoint();
    return MAKELPARAM(pt.x, pt.y);
  }
  static void Click(CExtToolControlBar* pBar, int nIndex) {
    pBar->SendMessage(WM_MOUSEMOVE, 0, Centre(pBar, nIndex));
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre(pBar, nIndex));
    pBar->SendMessage(WM_LBUTTONUP, 0, Centre(pBar, nIndex));
  }
  // The bar's buttons as "id:bits", bits c check box, C checked, I third
  // state, D disabled, P pressed, H hidden.
  static std::string Styles(CExtToolControlBar* pBar) {
    std::string s;
    for (int i = 0; i < pBar->GetButtonsCount(); ++i) {
      if (pBar->IsContentExpandButton(i)) continue;
      const UINT n = pBar->GetButtonStyle(i);
      char sz[16];
      std::snprintf(sz, sizeof(sz), "%s%X:", s.empty() ? "" : " ", pBar->GetButtonID(i));
      s += sz;
      if (n & ExtTbbs::kCheckBox) s += "c";
      if (n & ExtTbbs::kChecked) s += "C";
      if (n & ExtTbbs::kIndeterminate) s += "I";
      if (n & ExtTbbs::kDisabled) s += "D";
      if (n & ExtTbbs::kPressed) s += "P";
      if (n & ExtTbbs::kHidden) s += "H";
    }
    return s;
  }
  void Update() {
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  // The first pane of the frame's status line.
  std::string StatusText() {
    char sz[256] = "";
    ::GetWindowTextA(::GetDlgItem(m_pFrame->m_hWnd, AFX_IDW_STATUS_BAR), sz, int(sizeof(sz)));
    return sz;
  }
  // A window's line in the window-tree dump shows it visible.
  bool ShownInTree(HWND hWnd) {
    char sz[32];
    std::snprintf(sz, sizeof(sz), "0x%08llX ", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hWnd)));
    const std::string tree = Tree();
    const size_t at = tree.find(sz);
    if (hWnd == NULL || at == std::string::npos) return false;
    const std::string line = tree.substr(at, tree.find('\n', at) - at);
    return line.size() >= 8 && line.compare(line.size() - 8, 8, " visible") == 0;
  }
  // Narrows a docked bar's window: the bar lays its buttons out again in
  // the room it has left.
  void Narrow(CExtToolControlBar* pBar, int cx) {
    CRect rc;
    pBar->GetWindowRect(&rc);
    pBar->SetWindowPos(nullptr, 0, 0, cx, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle(500);
  }
  // Resizes the frame to a width (the user's drag ends in a WM_SIZE) and
  // lets it lay its bars out.
  void ResizeFrame(const CRect& rc, int cx) {
    m_pFrame->SetWindowPos(nullptr, 0, 0, cx, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle(800);
    Update();
    PumpUntilIdle(300);
  }
  // The bar's buttons as the user sees them: "id:shown" or "id:hidden"
  // each, the chevron's state and the commands listed in it.
  static std::string Buttons(CExtToolControlBar* pBar) {
    std::string s;
    CExtBarContentExpandButton* pChevron = pBar->GetChevron();
    for (int i = 0; i < pBar->GetButtonsCount(); ++i) {
      CExtBarButton* p = pBar->ToolbarGetButton(i);
      char sz[48];
      if (p == pChevron)
        std::snprintf(sz, sizeof(sz), " chevron %s", p->IsVisible() ? "shown" : "hidden");
      else
        std::snprintf(sz, sizeof(sz), " %X:%s", p->GetCmdID(false), p->IsVisible() ? "shown" : "hidden");
      s += sz;
    }
    if (pChevron != nullptr)
      for (CExtBarButton* p : pChevron->HiddenButtons()) {
        char sz[32];
        std::snprintf(sz, sizeof(sz), " hidden:%X", p->GetCmdID(false));
        s += sz;
      }
    return s;
  }
  std::string Tree() { return orvo::test::FormatWindowTree(orvo::test::ReadAllWindows(::GetCurrentProcessId())); }
  // The Standard bar's Edit button has its menu (Undo, Redo) open.
  bool EditMenuIsOpen() const {
    CExtPopupMenuWnd* p = ExtMenuTrackingState().GetTrackedMenu();
    return m_pStandard->GetTrackedIndex() == IndexOf(m_pStandard, kLabCmdEdit) && p != nullptr &&
           p->ItemFindPosForCmdID(kLabCmdUndo) >= 0;
  }

  CLabFrame* m_pFrame = nullptr;
  CExtToolControlBar* m_pStandard = nullptr;
  CExtToolControlBar* m_pFormat = nullptr;
};

TEST_F(ToolbarLabTest, HoverShowsThePromptAndAClickSendsTheCommand) {
  const int nOpen = IndexOf(m_pStandard, kLabCmdOpen);
  ASSERT_GE(nOpen, 0);
  m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nOpen));
  EXPECT_EQ(nOpen, m_pStandard->GetHoverIndex());
  // The command item's prompt goes straight into the status line.
  EXPECT_EQ("Opens a document", StatusText());
  Click(m_pStandard, nOpen);
  ASSERT_TRUE(WaitUntil([] { return LogHas("command 0x8101"); }, 5000)) << ReadLog();
  // Leaving the bar gives the mouse back and restores the idle prompt.
  m_pStandard->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
  EXPECT_EQ(-1, m_pStandard->GetHoverIndex());
  EXPECT_NE(m_pStandard->GetSafeHwnd(), ::GetCapture());
  EXPECT_TRUE(LogHas("message-string " + std::to_string(AFX_IDS_IDLEMESSAGE))) << ReadLog();
}

TEST_F(ToolbarLabTest, MenuButtonOpensItsPopupAndHoverMovesToTheOther) {
  const int nInsert = IndexOf(m_pStandard, kLabCmdInsert), nEdit = IndexOf(m_pStandard, kLabCmdEdit);
  Click(m_pStandard, nInsert);
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000));
  EXPECT_EQ(nInsert, m_pStandard->GetTrackedIndex());
  // The open menu is a popup window of the tracked menu, and it holds the
  // Insert button's items.
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  EXPECT_TRUE(ShownInTree(pPopup->GetSafeHwnd())) << Tree();
  const int nPicture = pPopup->ItemFindPosForCmdID(kLabCmdPicture);
  ASSERT_GE(nPicture, 0) << Tree();
  // Its items are updated by the frame the bar works for (whose handlers
  // enable them), not by the dock bar that holds the bar.
  PumpUntilIdle(300);
  EXPECT_NE(0, pPopup->ItemGetInfo(nPicture)->m_nStateFlags & ExtMenuItemData::kStateEnabled) << "Picture disabled";
  m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nEdit));
  ASSERT_TRUE(WaitUntil([&] { return EditMenuIsOpen(); }, 10000))
      << "tracked " << m_pStandard->GetTrackedIndex() << "\n"
      << Tree();
  pPopup = ExtMenuTrackingState().GetTrackedMenu();
  EXPECT_TRUE(ShownInTree(pPopup->GetSafeHwnd())) << Tree();
  EXPECT_LT(pPopup->ItemFindPosForCmdID(kLabCmdPicture), 0);
  EXPECT_FALSE(m_pStandard->ToolbarGetButton(nInsert)->IsPressed());
  // Once the menu is closed no button stays open, and hovering a menu
  // button only hovers it (it opens nothing).
  CancelMenuTracking();
  ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000));
  PumpUntilIdle(300);
  EXPECT_FALSE(ExtToolbarGlobals::g_bMenuTracking);
  EXPECT_EQ(-1, m_pStandard->GetTrackedIndex());
  m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nInsert));
  PumpUntilIdle(300);
  EXPECT_EQ(nInsert, m_pStandard->GetHoverIndex());
  EXPECT_FALSE(IsMenuTracking()) << Tree();
  m_pStandard->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
}

// The request to move to another button's menu comes as a posted message,
// so the buttons may have changed by the time it is taken: an index that
// names no button closes the open menu and ends the bars' tracking (no
// button stays open); a good index opens that button's menu.
TEST_F(ToolbarLabTest, APostedMenuRequestWithABadIndexEndsTheTracking) {
  const int nInsert = IndexOf(m_pStandard, kLabCmdInsert), nEdit = IndexOf(m_pStandard, kLabCmdEdit);
  const auto openInsert = [&]() -> HWND {
    Click(m_pStandard, nInsert);
    if (!WaitUntil([] { return IsMenuTracking(); }, 10000)) return NULL;
    return ExtMenuTrackingState().GetTrackedMenu()->GetSafeHwnd();
  };
  const int nCount = m_pStandard->GetButtonsCount();
  const WPARAM kBad[] = {WPARAM(-1), WPARAM(nCount), WPARAM(nCount + 1000), WPARAM(0x7FFFFFFF), ~WPARAM(0) >> 1};
  for (WPARAM wIndex : kBad) {
    const HWND hMenu = openInsert();
    ASSERT_NE(HWND(NULL), hMenu) << "index " << std::hex << wIndex << ": Insert's menu did not open";
    ASSERT_EQ(nInsert, m_pStandard->GetTrackedIndex());
    m_pStandard->PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, wIndex, 0);
    EXPECT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000))
        << "index " << std::hex << wIndex << " left the menu open\n"
        << Tree();
    PumpUntilIdle(300);
    EXPECT_FALSE(::IsWindow(hMenu) && ::IsWindowVisible(hMenu)) << "index " << std::hex << wIndex << "\n" << Tree();
    EXPECT_EQ(-1, m_pStandard->GetTrackedIndex()) << "index " << std::hex << wIndex;
    EXPECT_FALSE(ExtToolbarGlobals::g_bMenuTracking) << "index " << std::hex << wIndex;
    EXPECT_FALSE(m_pStandard->GetButtonStyle(nInsert) & ExtTbbs::kPressed) << "index " << std::hex << wIndex;
  }
  ASSERT_NE(HWND(NULL), openInsert());
  m_pStandard->PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, WPARAM(nEdit), 0);
  EXPECT_TRUE(WaitUntil([&] { return EditMenuIsOpen(); }, 10000))
      << "tracked " << m_pStandard->GetTrackedIndex() << "\n"
      << Tree();
}

// The bar keeps the size its layout gives it for each of its places, so
// that a drag shows the size it has (or last had) there: docked at the top
// the horizontal record, floating the floating one (at least twice the
// default button wide), docked at the left the vertical one; the records
// of the other places stay as they were.
TEST_F(ToolbarLabTest, TheBarKeepsItsSizeForEachPlace) {
  const auto text = [](SIZE size) { return std::to_string(size.cx) + " x " + std::to_string(size.cy); };
  const CSize sizeTop = m_pFormat->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  EXPECT_EQ(text(sizeTop), text(m_pFormat->GetSizeHorzDocked()));
  ASSERT_TRUE(m_pFormat->FloatBar(POINT{300, 300}));
  PumpUntilIdle(800);
  ASSERT_TRUE(m_pFormat->BarIsFloating());
  const CSize sizeFloating = m_pFormat->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  EXPECT_EQ(text(sizeFloating), text(m_pFormat->GetSizeFloating()));
  EXPECT_GE(sizeFloating.cx, 2 * ExtToolbarGlobals::g_sizeDefaultButton.cx);
  EXPECT_EQ(text(sizeTop), text(m_pFormat->GetSizeHorzDocked())) << "floating changed the docked record";
  ASSERT_TRUE(m_pFormat->DockAtFrameSide(AFX_IDW_DOCKBAR_LEFT));
  m_pFrame->RecalcLayout();
  PumpUntilIdle(800);
  ASSERT_TRUE(m_pFormat->BarIsDockedVertically());
  const CSize sizeLeft = m_pFormat->CalcDynamicLayout(-1, LM_VERTDOCK);
  EXPECT_EQ(text(sizeLeft), text(m_pFormat->GetSizeVertDocked()));
  EXPECT_GT(sizeLeft.cy, sizeLeft.cx) << "docked at the left the bar stands upright";
  EXPECT_EQ(text(sizeFloating), text(m_pFormat->GetSizeFloating())) << "docking changed the floating record";
}

// A floating toolbar's frame dragged narrower by its right border: the bar
// wraps its buttons into more rows and the frame takes the bar's new size
// (the bar's layout keeps that size as its floating record itself, so the
// frame compares with the record from before).
TEST_F(ToolbarLabTest, AFloatingBarsFrameFollowsADragOfItsBorder) {
  ASSERT_TRUE(m_pStandard->FloatBar(POINT{200, 300}));
  PumpUntilIdle(800);
  auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_pStandard->GetParentFrame());
  ASSERT_NE(nullptr, pMini);
  CRect rcBefore;
  pMini->GetWindowRect(&rcBefore);
  const POINT ptStart{rcBefore.right - 2, rcBefore.CenterPoint().y};
  const POINT ptEnd{rcBefore.left + rcBefore.Width() / 2, ptStart.y};
  // The resize loop reads the pointer at each move it takes; a key ends it.
  ::SetCursorPos(ptEnd.x, ptEnd.y);
  pMini->PostMessage(WM_MOUSEMOVE, 0, 0);
  pMini->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  pMini->TrackFrameResize(HTRIGHT, ptStart);
  PumpUntilIdle(500);
  CRect rcAfter;
  pMini->GetWindowRect(&rcAfter);
  EXPECT_LT(rcAfter.Width(), rcBefore.Width() - 20) << "from " << rcBefore.Width() << " x " << rcBefore.Height();
  EXPECT_GT(rcAfter.Height(), rcBefore.Height()) << "from " << rcBefore.Width() << " x " << rcBefore.Height()
                                                 << " to " << rcAfter.Width() << " x " << rcAfter.Height();
  EXPECT_EQ(rcBefore.left, rcAfter.left);
  ::SetCursorPos(0, 0);
}

// A bar that shows a caption of its own while it floats (a subclass's
// choice: the library's bars leave it to their floating frame) is as much
// higher as the caption is thick; without one it is not.
class CCaptionedToolbar : public CExtToolControlBar {
 public:
  bool m_bCaption = false;
  bool HasGripper(bool* pbCaptionOnTop, bool* pbShown) const override {
    if (!m_bCaption || !BarIsFloating()) return CExtToolControlBar::HasGripper(pbCaptionOnTop, pbShown);
    if (pbCaptionOnTop != nullptr) *pbCaptionOnTop = true;
    if (pbShown != nullptr) *pbShown = true;
    return true;
  }
};

TEST_F(ToolbarLabTest, AFloatingBarWithACaptionOfItsOwnGrowsByItsThickness) {
  CCaptionedToolbar bar;
  ASSERT_TRUE(bar.CreateBar("Captioned", m_pFrame, 0xE8F0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
  static const UINT kIds[] = {kLabCmdLeft, kLabCmdCentre, kLabCmdRight};
  ASSERT_TRUE(bar.SetButtons(kIds, 3));
  bar.EnableDocking(CBRS_ALIGN_ANY);
  m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  m_pFrame->RecalcLayout();
  ASSERT_TRUE(bar.FloatBar(POINT{300, 360}));
  PumpUntilIdle(800);
  ASSERT_TRUE(bar.BarIsFloating());
  bar.SetCaptionRect(RECT{0, 0, 80, 13});
  const CSize sizePlain = bar.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  bar.m_bCaption = true;
  const CSize sizeCaptioned = bar.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  EXPECT_EQ(sizePlain.cx, sizeCaptioned.cx);
  EXPECT_EQ(sizePlain.cy + 13, sizeCaptioned.cy);
  bar.SetCaptionRect(RECT{0, 0, 9, 30});
  EXPECT_EQ(sizePlain.cy + 9, bar.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH).cy) << "the smaller side counts";
  bar.DestroyWindow();
  PumpUntilIdle(300);
}

// Two floating bars, the Standard bar's frame over the Format bar's: the
// mouse moving over the Format bar brings its frame to the top, without
// taking the activation from the window that has it; with the library's
// option off it stays below.
TEST_F(ToolbarLabTest, TheMouseOverAFloatingBarBringsItsFrameToTheTop) {
  ASSERT_TRUE(m_pFormat->FloatBar(POINT{300, 300}));
  ASSERT_TRUE(m_pStandard->FloatBar(POINT{330, 310}));
  PumpUntilIdle(800);
  ASSERT_TRUE(m_pFormat->BarIsFloating() && m_pStandard->BarIsFloating());
  const HWND hFormat = m_pFormat->GetParentFrame()->m_hWnd, hStandard = m_pStandard->GetParentFrame()->m_hWnd;
  const auto above = [](HWND hUpper, HWND hLower) {
    for (HWND h = ::GetWindow(hUpper, GW_HWNDNEXT); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
      if (h == hLower) return true;
    return false;
  };
  const bool bSaved = ExtToolbarGlobals::g_bFloatingBarToTop;
  for (bool bOption : {false, true}) {
    ExtToolbarGlobals::g_bFloatingBarToTop = bOption;
    ::SetWindowPos(hStandard, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(above(hStandard, hFormat)) << Tree();
    const HWND hActive = ::GetActiveWindow();
    m_pFormat->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PumpUntilIdle(300);
    EXPECT_EQ(bOption, above(hFormat, hStandard)) << "option " << bOption << "\n" << Tree();
    EXPECT_EQ(hActive, ::GetActiveWindow()) << "option " << bOption;
    m_pFormat->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
  }
  ExtToolbarGlobals::g_bFloatingBarToTop = bSaved;
}

TEST_F(ToolbarLabTest, UpdateHandlersSetTheStyleBitsAndTheChevronMenuShowsThem) {
  Update();
  EXPECT_EQ("8100: 8101: 8102:D 0: 8103:c 8104:c 8105:cI 0: 8106: 8107:", Styles(m_pStandard));
  EXPECT_EQ("8108:cC 8109:c 810A:c 0: 8120:D", Styles(m_pFormat)) << "Left is the alignment at first";
  m_pFrame->SendMessage(WM_COMMAND, kLabCmdItalic);
  m_pFrame->SendMessage(WM_COMMAND, kLabCmdCentre);
  Update();
  EXPECT_EQ("8100: 8101: 8102: 0: 8103:c 8104:cC 8105:cI 0: 8106: 8107:", Styles(m_pStandard));
  EXPECT_EQ("8108:c 8109:cC 810A:c 0: 8120:D", Styles(m_pFormat));
  // A Standard bar too short for its buttons: Italic goes into its
  // chevron, whose menu shows it checked, and choosing it there sends its
  // command.
  Narrow(m_pStandard, 120);
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  ASSERT_FALSE(pChevron->HiddenButtons().empty()) << "bar " << m_pStandard->GetButtonRect(0).left;
  const int nChevron = m_pStandard->GetButtonsCount() - 1;
  Click(m_pStandard, nChevron);
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000));
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  const int nItalic = pPopup->ItemFindPosForCmdID(kLabCmdItalic);
  ASSERT_GE(nItalic, 0) << Tree();
  EXPECT_TRUE((pPopup->ItemGetInfo(nItalic)->m_nStateFlags & ExtMenuItemData::kStateChecked) != 0) << "the chevron's item shows the update's check";
  // An icon-only button shows its command's menu text there.
  EXPECT_EQ(std::string("&Italic"), std::string(LPCSTR(pPopup->ItemGetInfo(nItalic)->GetText())));
  pPopup->EndTrackingWithCommand(kLabCmdItalic, nullptr);
  ASSERT_TRUE(WaitUntil([] { return LogHas("command 0x8104"); }, 5000)) << ReadLog();
}

// The frame narrowed by the user: the top dock bar has less room, the
// Standard bar is cut short, its chevron shows and the buttons that no
// longer fit are hidden on the bar and listed in the chevron's menu (where
// choosing one sends its command). Widened again, they come back.
// toolbar_frame_narrowed.png and toolbar_frame_widened.png.
TEST_F(ToolbarLabTest, AFrameNarrowedSendsButtonsIntoTheChevronAndWidenedBringsThemBack) {
  Update();
  CRect rcFrame;
  m_pFrame->GetWindowRect(&rcFrame);
  const std::string strWide = Buttons(m_pStandard);
  ASSERT_EQ(std::string::npos, strWide.find("hidden:8")) << strWide;
  // Narrower than the Standard bar alone needs.
  ResizeFrame(rcFrame, 150);
  const std::string strNarrow = Buttons(m_pStandard);
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron) << strNarrow;
  const std::vector<CExtBarButton*> hidden = pChevron->HiddenButtons();
  ASSERT_FALSE(hidden.empty()) << strNarrow;
  EXPECT_NE(std::string::npos, strNarrow.find("chevron shown")) << strNarrow;
  // Every button the bar still shows lies inside the bar and left of the
  // chevron; every one in the chevron is hidden on the bar.
  CRect rcClient;
  m_pStandard->GetClientRect(&rcClient);
  const CRect rcChevron = pChevron->GetRect();
  for (int i = 0; i < m_pStandard->GetButtonsCount(); ++i) {
    CExtBarButton* p = m_pStandard->ToolbarGetButton(i);
    if (p == pChevron) continue;
    const bool bInChevron = std::find(hidden.begin(), hidden.end(), p) != hidden.end();
    const CRect rc = p->GetRect();
    if (bInChevron) {
      EXPECT_FALSE(p->IsVisible()) << "button " << i << " is in the chevron and on the bar: " << strNarrow;
    } else if (p->IsVisible() && !p->IsSeparator()) {
      EXPECT_TRUE(rc.right <= rcChevron.left && rc.left >= rcClient.left)
          << "button " << i << " shown outside the room left: " << strNarrow;
    }
  }
  // The chevron's menu lists exactly the hidden commands.
  Click(m_pStandard, m_pStandard->GetButtonIndex(pChevron));
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000)) << strNarrow;
  PumpUntilIdle(800);
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  EXPECT_TRUE(ShownInTree(pPopup->GetSafeHwnd())) << Tree();
  // Item texts in order: the hidden buttons' menu texts (a menu button
  // comes as its sub-menu), and nothing of what the bar still shows.
  const char* pszProfile = CmdProfileNameForWindow(m_pFrame->m_hWnd);
  std::string strExpected, strItems;
  UINT nLastPlain = 0;
  for (CExtBarButton* p : hidden) {
    if (p->IsSeparator()) continue;
    const UINT nId = p->GetCmdID(false);
    const CExtCmdItem* pItem = CmdManagerFromHolder()->GetCommand(pszProfile, nId);
    ASSERT_NE(nullptr, pItem) << std::hex << nId;
    strExpected += std::string(strExpected.empty() ? "" : "|") + LPCSTR(pItem->m_sMenuText);
    if (nId != kLabCmdInsert && nId != kLabCmdEdit) nLastPlain = nId;
  }
  for (int i = 0; i < pPopup->ItemGetCount(); ++i) {
    const ExtMenuItemData* pItem = pPopup->ItemGetInfo(i);
    if (pItem == nullptr || pItem->IsSeparator()) continue;
    strItems += std::string(strItems.empty() ? "" : "|") + LPCSTR(pItem->GetText());
  }
  EXPECT_EQ(strExpected, strItems) << strNarrow;
  CRect rcShot, rcMenu;
  m_pFrame->GetWindowRect(&rcShot);
  pPopup->GetWindowRect(&rcMenu);
  rcShot.UnionRect(&rcShot, &rcMenu);
  EXPECT_TRUE(orvo::test::WritePng("toolbar_frame_narrowed.png", orvo::test::CaptureScreen(rcShot)));
  // A plain command there reaches the frame.
  ASSERT_NE(0u, nLastPlain) << strNarrow;
  pPopup->EndTrackingWithCommand(nLastPlain, nullptr);
  char szLine[32];
  std::snprintf(szLine, sizeof(szLine), "command 0x%X", nLastPlain);
  const std::string strLine = szLine;
  EXPECT_TRUE(WaitUntil([&] { return LogHas(strLine); }, 5000)) << strLine << "\n" << ReadLog();
  if (IsMenuTracking()) CancelMenuTracking();
  ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000));
  // Widened again: every button is back on the bar, the chevron empty.
  ResizeFrame(rcFrame, rcFrame.Width());
  const std::string strBack = Buttons(m_pStandard);
  EXPECT_EQ(strWide, strBack);
  m_pFrame->GetWindowRect(&rcShot);
  EXPECT_TRUE(orvo::test::WritePng("toolbar_frame_widened.png", orvo::test::CaptureScreen(rcShot)));
}

TEST_F(ToolbarLabTest, ACheckBoxInTheThirdStateBecomesChecked) {
  Update();
  const int nUnderline = IndexOf(m_pStandard, kLabCmdUnderline);
  ASSERT_TRUE(m_pStandard->ToolbarGetButton(nUnderline)->IsIndeterminate());
  // The click's command reaches the frame's handler (posted; until then
  // the update keeps showing the handler's state), and its update then
  // shows the button checked.
  Click(m_pStandard, nUnderline);
  ASSERT_TRUE(WaitUntil([] { return LogHas("command 0x8105"); }, 5000)) << ReadLog();
  Update();
  const UINT nStyle = m_pStandard->GetButtonStyle(nUnderline);
  EXPECT_EQ(UINT(ExtTbbs::kChecked), nStyle & (ExtTbbs::kChecked | ExtTbbs::kIndeterminate)) << std::hex << nStyle;
  // The next click clears it.
  Click(m_pStandard, nUnderline);
  ASSERT_TRUE(WaitUntil([] { return CountOf("command 0x8105") == 2; }, 5000)) << ReadLog();
  Update();
  EXPECT_EQ(0u, m_pStandard->GetButtonStyle(nUnderline) & (ExtTbbs::kChecked | ExtTbbs::kIndeterminate));
}

// Context help over the toolbar: a command button answers its command; a
// menu button has no topic of its own (-3) unless the frame has a menu,
// and then it opens its drop-down and answers what is chosen while it is
// open (here a posted menu command).
TEST_F(ToolbarLabTest, ContextHelpOverButtons) {
  const CPoint ptOpen = m_pStandard->GetButtonRect(IndexOf(m_pStandard, kLabCmdOpen)).CenterPoint();
  const CPoint ptInsert = m_pStandard->GetButtonRect(IndexOf(m_pStandard, kLabCmdInsert)).CenterPoint();
  m_pFrame->m_bHelpMode = TRUE;
  EXPECT_EQ(int(kLabCmdOpen), m_pStandard->HitTestForHelp(ptOpen.x, ptOpen.y));
  EXPECT_EQ(-3, m_pStandard->HitTestForHelp(ptInsert.x, ptInsert.y)) << "no frame menu";
  HMENU hMenu = ::CreateMenu();
  ::AppendMenuA(hMenu, MF_STRING, kLabCmdNew, "&New");
  ::SetMenu(m_pFrame->m_hWnd, hMenu);
  m_pFrame->PostMessage(WM_COMMAND, kLabCmdTable);
  EXPECT_EQ(int(kLabCmdTable), m_pStandard->HitTestForHelp(ptInsert.x, ptInsert.y));
  EXPECT_TRUE(IsMenuTracking()) << "the drop-down stays open for the help";
  EXPECT_FALSE(LogHas("command 0x8111")) << "the help took the command: " << ReadLog();
  m_pFrame->m_bHelpMode = FALSE;
  ::SetMenu(m_pFrame->m_hWnd, NULL);
  ::DestroyMenu(hMenu);
}

// In the help loop a click over a button or a chosen command answers its
// topic and runs nothing, also when it comes right after the loop looked at
// another message (a timer's, which input and posted messages overtake):
// the loop hands on the message it looked at and meets the click or the
// command next. Should the loop hand either on instead, a fallback command
// (Table) ends it, and a watchdog ends help mode and whatever the bar began
// with the click.
struct HelpWatchdog {
  static HelpWatchdog* s_pThis;
  CFrameWnd* pFrame;
  HWND hBar;
  bool bFired = false;
  UINT_PTR nTimer;
  HelpWatchdog(CFrameWnd* p, HWND h) : pFrame(p), hBar(h) {
    s_pThis = this;
    nTimer = ::SetTimer(NULL, 0, orvo::test::ScaledWaitMs(5000), Fire);
  }
  ~HelpWatchdog() {
    ::KillTimer(NULL, nTimer);
    s_pThis = nullptr;
  }
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
    HelpWatchdog* p = s_pThis;
    if (p == nullptr || p->bFired) return;
    p->bFired = true;
    p->pFrame->m_bHelpMode = FALSE;
    ::PostMessage(p->hBar, WM_LBUTTONUP, 0, 0);
    ::PostMessage(p->hBar, WM_CANCELMODE, 0, 0);
  }
};
HelpWatchdog* HelpWatchdog::s_pThis = nullptr;

TEST_F(ToolbarLabTest, AClickOrACommandRightAfterTheHelpLoopsLookAnswersItsTopic) {
  const CPoint ptOpen = m_pStandard->GetButtonRect(IndexOf(m_pStandard, kLabCmdOpen)).CenterPoint();
  const CPoint ptInsert = m_pStandard->GetButtonRect(IndexOf(m_pStandard, kLabCmdInsert)).CenterPoint();
  struct Case {
    const char* what;
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
    int nTopic;
  };
  const HWND hStandard = m_pStandard->m_hWnd, hFrame = m_pFrame->m_hWnd;
  const Case kCases[] = {
      {"a click on Open", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptOpen.x, ptOpen.y), int(kLabCmdOpen)},
      {"Undo chosen", WM_COMMAND, kLabCmdUndo, 0, int(kLabCmdUndo)},
  };
  HMENU hMenu = ::CreateMenu();
  ::AppendMenuA(hMenu, MF_STRING, kLabCmdNew, "&New");
  ::SetMenu(hFrame, hMenu);
  m_pFrame->m_bHelpMode = TRUE;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    const HWND hTarget = k.nMsg == WM_COMMAND ? hFrame : hStandard;
    orvo::test::BehindTimerLook behind([&] { ::PostMessage(hTarget, k.nMsg, k.wParam, k.lParam); },
                                       [hFrame] { ::PostMessage(hFrame, WM_COMMAND, kLabCmdTable, 0); },
                                       [] { return ExtToolbarGlobals::g_bHelpLoopRunning; });
    int nTopic = 0;
    bool bWatchdog = false;
    {
      HelpWatchdog watchdog(m_pFrame, hStandard);
      nTopic = m_pStandard->HitTestForHelp(ptInsert.x, ptInsert.y);
      bWatchdog = watchdog.bFired;
    }
    m_pFrame->m_bHelpMode = TRUE;
    // The fallback, when the loop did not need it, runs nothing either.
    MSG msg;
    while (::PeekMessage(&msg, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    EXPECT_FALSE(bWatchdog) << "the loop, or what the bar began with the click, went on until the watchdog ended it";
    ASSERT_TRUE(behind.Ran()) << "the help loop never looked at the timer's message";
    EXPECT_EQ(k.nTopic, nTopic) << "the topic (the fallback's is " << int(kLabCmdTable) << ")";
    if (IsMenuTracking()) CancelMenuTracking();
    WaitUntil([] { return !IsMenuTracking(); }, 10000);
  }
  m_pFrame->m_bHelpMode = FALSE;
  ::SetMenu(hFrame, NULL);
  ::DestroyMenu(hMenu);
  PumpUntilIdle(300);
  EXPECT_FALSE(LogHas("command 0x8101") || LogHas("command 0x8112") || LogHas("command 0x8111"))
      << "the help ran a command: " << ReadLog();
}

// A pixel of a screen shot taken of the screen rectangle rcShot.
COLORREF ShotPixel(const orvo::test::Image& shot, const CRect& rcShot, int x, int y) {
  return orvo::test::PixelAt(shot, x - rcShot.left, y - rcShot.top);
}

// The chevron of a docked bar at rest, in the Office looks (2003 and both
// 2007 ones share the face): across the bar, a gradient from the expand
// button's light colour to its dark one, over the top three fifths with the
// rest solid dark without the system's theme colours (Office 2003 here),
// over the whole thickness with them. The XP and classic looks give it the
// flat button face, which at rest shows the bar under it.
void ExpectChevronFace(const orvo::test::Image& shot, const CRect& rcShot, const pmtest::Look& look,
                       CExtPaintManager* pm, CExtToolControlBar* pBar) {
  const std::string name = look.name;
  CRect rc = pBar->GetButtonRect(pBar->GetButtonsCount() - 1);
  pBar->ClientToScreen(&rc);
  // Left of the glyphs, clear of the bar's rounded end.
  const int x = rc.left + 2;
  const COLORREF clrTop = ShotPixel(shot, rcShot, x, rc.top + 1);
  const COLORREF clrBottom = ShotPixel(shot, rcShot, x, rc.bottom - 2);
  const COLORREF clrBeside = ShotPixel(shot, rcShot, rc.left - 3, rc.bottom - 2);
  if (name == "office2003" || name == "office2007" || name == "office2007r1") {
    const COLORREF clrDark = pm->GetColor(kExt2003ClrExpandDark), clrLight = pm->GetColor(kExt2003ClrExpandLight);
    const std::string where = name + " (chevron " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" +
                              std::to_string(rc.right) + "," + std::to_string(rc.bottom) + ")";
    // How far a pixel's green is from a colour's.
    auto off = [](COLORREF a, COLORREF b) { return std::abs(GetGValue(a) - GetGValue(b)); };
    if (!pm->IsThemedScheme()) {
      // Without the system's theme colours: a solid lower part.
      EXPECT_EQ(clrDark, clrBottom) << where << ": the solid lower part of the face";
    } else if (clrLight != clrDark) {
      // With them: one gradient over the whole thickness.
      EXPECT_LT(off(clrBottom, clrDark), off(clrBottom, clrLight)) << where << ": the bottom nears the dark end";
    }
    EXPECT_NE(clrDark, clrTop) << where << ": the top of the face is the gradient's light end";
    if (clrLight != clrDark) {
      EXPECT_LT(off(clrTop, clrLight), off(clrTop, clrDark)) << where << ": the top nears the light end";
    }
  } else {
    EXPECT_EQ(clrBeside, clrBottom) << name << ": the chevron at rest shows the bar under it";
  }
}

// The chevron's face in the Office looks, hot and pressed: grown by a pixel
// it reaches the bar's edges but stays off the bar before the chevron (the
// column left of it keeps what was there) and inside the bar's rounded end
// (the outermost corner pixel keeps it too).
TEST_F(ToolbarLabTest, TheOfficeChevronFaceStaysOffTheBarBeforeIt) {
  Narrow(m_pStandard, 160);
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  for (int nLook : {2, 3, 4}) {
    CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[nLook]);
    PumpUntilIdle(300);
    const CRect rc = pChevron->GetRect();
    CRect rcBar;
    m_pStandard->GetClientRect(&rcBar);
    ASSERT_FALSE(rc.IsRectEmpty());
    ASSERT_GT(rc.left, 0);
    for (bool bPressed : {false, true}) {
      const std::string what = std::string(pmtest::kLooks[nLook].name) + (bPressed ? " pressed" : " hot");
      orvo::test::DibCanvas canvas(rcBar.Width(), rcBar.Height());
      ASSERT_TRUE(canvas.ok());
      const COLORREF kUntouched = RGB(1, 2, 3);
      canvas.Fill(kUntouched);
      pm->PaintToolbarExpandButton(*CDC::FromHandle(canvas.dc()), rc, true, false, true, bPressed, !bPressed, pChevron);
      int nFace = 0;
      for (int y = rc.top + 2; y < rc.bottom - 2; ++y) {
        EXPECT_EQ(kUntouched, canvas.Color(rc.left - 1, y)) << what << ": left of the chevron, row " << y;
        nFace += canvas.Color(rc.left, y) != kUntouched ? 1 : 0;
      }
      EXPECT_EQ(rc.Height() - 4, nFace) << what << ": the face's first column";
      EXPECT_EQ(kUntouched, canvas.Color(rcBar.right - 1, 0)) << what << ": the bar's rounded corner";
    }
  }
}

// A hovered button shows its tip in the bar's tip window; moving within
// the button leaves the tip as it is; once the tip has been hidden (the
// pointer left it, a click) hovering the same button shows it again.
TEST_F(ToolbarLabTest, AButtonsTipShowsAgainOnceItWasHidden) {
  const int nOpen = IndexOf(m_pStandard, kLabCmdOpen);
  CExtPopupMenuTipWnd* pTip = ExtMenuTrackingState().GetTipWnd();
  ASSERT_NE(nullptr, pTip);
  pTip->Hide();
  CRect rcOpen = m_pStandard->GetButtonRect(nOpen);
  m_pStandard->ClientToScreen(&rcOpen);
  const auto tipOverOpen = [&] {
    return pTip->IsShown() && CRect(pTip->GetHotRect()) == rcOpen && pTip->GetText() == "Open";
  };
  const auto describe = [&] {
    const CRect rc(pTip->GetHotRect());
    return std::string(pTip->IsShown() ? "shown" : "hidden") + " \"" + pTip->GetText() + "\" at " +
           std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
  };
  for (const char* round : {"first hover", "after the tip was hidden", "once more"}) {
    m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nOpen));
    EXPECT_TRUE(tipOverOpen()) << round << ": " << describe();
    m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nOpen) + 1);
    EXPECT_TRUE(tipOverOpen()) << round << ", moving within the button: " << describe();
    // The pointer leaves the bar; the tip hides as it does when the
    // pointer is no longer over it.
    m_pStandard->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
    pTip->Hide();
  }
}

// A button that chooses its own cursor (a subclass's UpdateCursor) gets
// the point under it in the bar's client coordinates; elsewhere the
// control bar's cursor logic runs.
class CCursorButton : public CExtBarButton {
 public:
  using CExtBarButton::CExtBarButton;
  int m_nCalls = 0;
  CPoint m_pt{-1, -1};
  bool UpdateCursor(int x, int y) override {
    ++m_nCalls;
    m_pt = CPoint(x, y);
    ::SetCursor(::LoadCursor(NULL, IDC_HAND));
    return true;
  }
};

class CCursorToolbar : public CExtToolControlBar {
 public:
  CExtBarButton* OnCreateBarCommandBtn(UINT nCmdId, UINT nStyle) override {
    if (nCmdId == kLabCmdCentre) return new CCursorButton(this, nCmdId, nStyle);
    return CExtToolControlBar::OnCreateBarCommandBtn(nCmdId, nStyle);
  }
};

TEST_F(ToolbarLabTest, TheButtonUnderThePointMayChooseTheCursor) {
  CCursorToolbar bar;
  ASSERT_TRUE(bar.CreateBar("Cursor", m_pFrame, 0xE8F1, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
  static const UINT kIds[] = {kLabCmdLeft, kLabCmdCentre, kLabCmdRight};
  ASSERT_TRUE(bar.SetButtons(kIds, 3));
  bar.EnableDocking(CBRS_ALIGN_ANY);
  m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  m_pFrame->RecalcLayout();
  PumpUntilIdle(500);
  auto* pCentre = dynamic_cast<CCursorButton*>(bar.ToolbarGetButton(1));
  ASSERT_NE(nullptr, pCentre);
  const HCURSOR hArrow = ::LoadCursor(NULL, IDC_ARROW), hHand = ::LoadCursor(NULL, IDC_HAND);
  const CPoint ptCentre = pCentre->GetRect().CenterPoint();
  CPoint ptScreen = ptCentre;
  bar.ClientToScreen(&ptScreen);
  ::SetCursor(hArrow);
  bar.UpdateCursor(ptScreen);
  EXPECT_EQ(hHand, ::GetCursor());
  EXPECT_EQ(1, pCentre->m_nCalls);
  EXPECT_EQ(ptCentre, pCentre->m_pt);
  CPoint ptLeft = bar.GetButtonRect(0).CenterPoint();
  bar.ClientToScreen(&ptLeft);
  ::SetCursor(hArrow);
  bar.UpdateCursor(ptLeft);
  EXPECT_EQ(1, pCentre->m_nCalls) << "a plain button leaves the cursor to the bar";
  EXPECT_NE(hHand, ::GetCursor());
  bar.DestroyWindow();
  PumpUntilIdle(300);
}

// A toolbar destroyed while a menu drawn joined to it is open: its own
// drop-down and its floating caption's Options menu paint the bar (or that
// caption button) through their cookie, so they go with the bar; another
// bar's drop-down stays open.
TEST_F(ToolbarLabTest, ADestroyedToolbarClosesTheMenusJoinedToIt) {
  struct Case {
    const char* name;
    bool bFloat;
    enum Opener { kOwnDropDown, kOptionsButton, kOtherBar } opener;
    bool bClosed;
  } cases[] = {
      {"its own drop-down", false, Case::kOwnDropDown, true},
      {"its floating caption's Options menu", true, Case::kOptionsButton, true},
      {"another bar's drop-down", false, Case::kOtherBar, false},
  };
  const int nInsert = IndexOf(m_pStandard, kLabCmdInsert);
  ASSERT_GE(nInsert, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.CreateBar("Doomed", m_pFrame, 0xE8F2, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    static const UINT kIds[] = {kLabCmdLeft, kLabCmdCentre};
    ASSERT_TRUE(bar.SetButtons(kIds, 2));
    HMENU hMenu = ::CreateMenu(), hPopup = ::CreatePopupMenu();
    ::AppendMenuA(hPopup, MF_STRING, kLabCmdLeft, "&Left");
    ::AppendMenuA(hPopup, MF_STRING, kLabCmdCentre, "&Centre");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "drop-down");
    ASSERT_TRUE(bar.SetButtonMenu(0, hMenu, true, true, false));  // the button's from here on
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->RecalcLayout();
    if (c.bFloat) {
      ASSERT_TRUE(bar.FloatBar(POINT{300, 360}));
      ASSERT_TRUE(bar.BarIsFloating());
    }
    PumpUntilIdle(500);
    const void* pJoinedTo = static_cast<CWnd*>(&bar);  // what the menu paints through
    const HWND hWndBar = bar.m_hWnd;
    switch (c.opener) {
      case Case::kOwnDropDown:
        Click(&bar, 0);
        break;
      case Case::kOptionsButton: {
        bar.CreateCaptionButtons();
        bar.LayoutCaptionButtons();
        CExtBarNcAreaButton* pOptions = nullptr;
        for (int i = 0; i < bar.GetCaptionButtonCount() && pOptions == nullptr; ++i) {
          CExtBarNcAreaButton* p = bar.GetCaptionButton(i);
          if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonMenu)) && p->IsVisible()) pOptions = p;
        }
        ASSERT_NE(nullptr, pOptions) << "no Options button on the floating bar";
        const RECT rc = pOptions->GetRect();
        pOptions->OnClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        pJoinedTo = pOptions;
        break;
      }
      case Case::kOtherBar:
        Click(m_pStandard, nInsert);
        pJoinedTo = static_cast<CWnd*>(m_pStandard);
        break;
    }
    ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000)) << "no menu opened";
    const CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(pJoinedTo, pMenu->GetCombinedCookie()) << "the menu is not drawn joined to its opener";
    bar.DestroyWindow();
    const bool bTracking = IsMenuTracking();
    EXPECT_EQ(!c.bClosed, bTracking) << (bTracking ? "the menu stayed open" : "the menu was closed");
    // A menu left open goes before the bar's object does.
    if (IsMenuTracking()) CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000));
    EXPECT_FALSE(::IsWindow(hWndBar));
    PumpUntilIdle(300);
  }
}

// While a toolbar is dragged the cursor shows what the last step did to
// its row: moved freely, or squeezed a horizontal or a vertical row (then
// the bar can go only along it).
TEST_F(ToolbarLabTest, ADraggedToolbarsCursorShowsWhatItsStepDidToTheRow) {
  CExtToolControlBar bar;
  ASSERT_TRUE(bar.CreateBar("Dragged", m_pFrame, 0xE8F2, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
  static const UINT kIds[] = {kLabCmdLeft, kLabCmdCentre};
  ASSERT_TRUE(bar.SetButtons(kIds, 2));
  bar.EnableDocking(CBRS_ALIGN_ANY);
  m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  m_pFrame->RecalcLayout();
  PumpUntilIdle(500);
  CPoint pt = bar.GetButtonRect(0).CenterPoint();
  bar.ClientToScreen(&pt);
  const struct {
    int nMoveResult;
    LPCSTR idc;
  } cases[] = {{0, IDC_SIZEALL}, {1, IDC_SIZEWE}, {2, IDC_SIZENS}};
  bar.ModifyTrackFlags(0, CExtControlBar::kTrackDragging);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nMoveResult);
    CExtControlBar::SetFixedModeMoveResult(c.nMoveResult);
    ::SetCursor(::LoadCursor(NULL, IDC_IBEAM));
    bar.UpdateCursor(pt);
    EXPECT_EQ(::LoadCursor(NULL, c.idc), ::GetCursor());
  }
  bar.ModifyTrackFlags(CExtControlBar::kTrackDragging, 0);
  CExtControlBar::SetFixedModeMoveResult(0);
  bar.DestroyWindow();
  PumpUntilIdle(300);
}

// A look that gives toolbars borders of its own (a library user's look;
// the shipped ones give none).
class CBorderedLook : public CExtPaintManager {
 public:
  bool Bar_QueryBorders(CObject*, RECT& rcBorders, LPARAM) override {
    rcBorders = RECT{3, 2, 4, 5};
    return true;
  }
};

// The bar's metrics: without the look's borders 1, 1, 0, 0 and the
// gripper's extents 10 and 8 (a new bar has them too); with the look's
// borders those, the extents kept for a bar with a gripper and 0 without
// one, and the caption (gripper) rectangle at the bar's leading end,
// empty while the bar floats.
TEST_F(ToolbarLabTest, TheBarsMetricsFollowTheLooksBordersAndItsGripper) {
  {
    CExtToolControlBar fresh;
    EXPECT_EQ(10, fresh.GetNcExtentX());
    EXPECT_EQ(8, fresh.GetNcExtentY());
  }
  const auto text = [](const CExtToolControlBar& bar) {
    const CRect rc(bar.GetCaptionRect());
    return std::to_string(bar.m_cxLeftBorder) + " " + std::to_string(bar.m_cyTopBorder) + " " +
           std::to_string(bar.m_cxRightBorder) + " " + std::to_string(bar.m_cyBottomBorder) + ", extents " +
           std::to_string(bar.GetNcExtentX()) + " " + std::to_string(bar.GetNcExtentY()) + ", caption " +
           std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
  };
  CRect rcWnd;
  m_pFormat->GetWindowRect(&rcWnd);
  const std::string h = std::to_string(rcWnd.Height());
  const DWORD dwGripper = m_pFormat->GetBarStyle() & CBRS_GRIPPER;
  // In order: the docked bar's extents are its non-client ones at first
  // (the frame and the gripper beside it); each case starts where the one
  // before left them.
  struct Case {
    const char* name;
    bool bBordered, bGripper;
    bool bResult;
    std::string want;
  } cases[] = {
      {"no borders from the look", false, true, false, "1 0 1 0, extents 10 8, caption "},
      {"the look's borders, a gripper", true, true, true, "3 2 4 5, extents 10 8, caption 0,0-10," + h},
      {"the look's borders, no gripper", true, false, true, "3 2 4 5, extents 0 0, caption 0,0-0," + h},
  };
  ASSERT_FALSE(m_pFormat->GetNcExtentX() == 10 && m_pFormat->GetNcExtentY() == 8) << text(*m_pFormat);
  for (const Case& c : cases) {
    if (c.bBordered) InstallPaintManager(new CBorderedLook);
    m_pFormat->SetBarStyle((m_pFormat->GetBarStyle() & ~CBRS_GRIPPER) | (c.bGripper ? CBRS_GRIPPER : 0));
    m_pFormat->SetCaptionRect(RECT{1, 1, 2, 2});
    EXPECT_EQ(c.bResult, m_pFormat->OnSyncBarMetrics()) << c.name;
    std::string got = text(*m_pFormat);
    if (!c.bBordered) got = got.substr(0, got.find("caption ") + 8);  // the caption is the control bar's then
    EXPECT_EQ(c.want, got) << c.name;
  }
  // Floating, the frame shows the caption: the bar's own is empty.
  ASSERT_TRUE(m_pFormat->FloatBar(POINT{300, 300}));
  PumpUntilIdle(800);
  m_pFormat->SetCaptionRect(RECT{1, 1, 2, 2});
  EXPECT_TRUE(m_pFormat->OnSyncBarMetrics());
  EXPECT_TRUE(CRect(m_pFormat->GetCaptionRect()).IsRectNull()) << text(*m_pFormat);
  m_pFormat->SetBarStyle((m_pFormat->GetBarStyle() & ~CBRS_GRIPPER) | dwGripper);
  pmtest::InstallLook(pmtest::kLooks[1]);
}

// The size a docked bar keeps for its place keeps its thickness as the
// bar's extent for that side (where the look's borders leave the extents
// to the bar): the height of its row docked at the top, the width of its
// column docked at the left. Floating, the frame's resize reads them as
// its least width and height: dragged up to nothing by its bottom edge the
// frame still holds a row of buttons.
TEST_F(ToolbarLabTest, ADockedSizeKeepsItsThicknessAsTheBarsExtent) {
  InstallPaintManager(new CBorderedLook);
  m_pFormat->SetBarStyle(m_pFormat->GetBarStyle() | CBRS_GRIPPER);
  m_pFrame->RecalcLayout();
  PumpUntilIdle(500);
  const CSize sizeTop = m_pFormat->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  EXPECT_EQ(sizeTop.cy, m_pFormat->GetMinExtentHorz()) << sizeTop.cx << " x " << sizeTop.cy;
  ASSERT_TRUE(m_pFormat->DockAtFrameSide(AFX_IDW_DOCKBAR_LEFT));
  m_pFrame->RecalcLayout();
  PumpUntilIdle(800);
  ASSERT_TRUE(m_pFormat->BarIsDockedVertically());
  const CSize sizeLeft = m_pFormat->CalcDynamicLayout(-1, LM_VERTDOCK);
  EXPECT_EQ(sizeLeft.cx, m_pFormat->GetMinExtentVert()) << sizeLeft.cx << " x " << sizeLeft.cy;
  EXPECT_EQ(sizeTop.cy, m_pFormat->GetMinExtentHorz()) << "the other side's extent stays";
  ASSERT_TRUE(m_pFormat->FloatBar(POINT{200, 300}));
  PumpUntilIdle(800);
  auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_pFormat->GetParentFrame());
  ASSERT_NE(nullptr, pMini);
  CRect rcBefore;
  pMini->GetWindowRect(&rcBefore);
  const POINT ptStart{rcBefore.CenterPoint().x, rcBefore.bottom - 2};
  ::SetCursorPos(ptStart.x, rcBefore.top - 40);
  pMini->PostMessage(WM_MOUSEMOVE, 0, 0);
  pMini->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  pMini->TrackFrameResize(HTBOTTOM, ptStart);
  PumpUntilIdle(500);
  CRect rcAfter, rcClient;
  pMini->GetWindowRect(&rcAfter);
  m_pFormat->GetClientRect(&rcClient);
  EXPECT_GE(rcAfter.Height(), m_pFormat->GetMinExtentVert());
  CExtBarButton* pFirst = m_pFormat->ToolbarGetButton(0);
  EXPECT_GE(rcClient.Height(), pFirst->GetRect().Height()) << "no room left for a row of buttons";
  ::SetCursorPos(0, 0);
  pmtest::InstallLook(pmtest::kLooks[1]);
}

// A window hosted on Format's Wrap button (an edit of cx x cy), owned by
// the button from then on; the frame lays its bars out again.
CEdit* HostEditOnWrap(CLabFrame* pFrame, CExtToolControlBar* pFormat, int cx, int cy) {
  CExtBarButton* pWrap = pFormat->ToolbarGetButton(IndexOfCommand(pFormat, kLabCmdWrap));
  if (pWrap == nullptr) return nullptr;
  CEdit* pEdit = new CEdit;
  if (!pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, cx, cy), pFormat, 0x300)) {
    delete pEdit;
    return nullptr;
  }
  pWrap->SetCtrl(pEdit);
  pFrame->RecalcLayout();
  PumpUntilIdle(800);
  return pEdit;
}

// A window on a docked toolbar keeps its own size and stands centred on
// its button, which stays in the row (the bar does not stretch its first
// child over the client area as a resizable bar does).
TEST_F(ToolbarLabTest, AWindowOnADockedToolbarKeepsItsSizeOnItsButton) {
  CEdit* pEdit = HostEditOnWrap(m_pFrame, m_pFormat, 60, 18);
  ASSERT_NE(nullptr, pEdit);
  const int nWrap = IndexOf(m_pFormat, kLabCmdWrap);
  CRect rcEdit;
  pEdit->GetWindowRect(&rcEdit);
  m_pFormat->ScreenToClient(&rcEdit);
  const CRect rcButton = m_pFormat->GetButtonRect(nWrap);
  char sz[160];
  std::snprintf(sz, sizeof(sz), "edit %d,%d %dx%d, button %d,%d-%d,%d;", int(rcEdit.left), int(rcEdit.top),
                rcEdit.Width(), rcEdit.Height(), int(rcButton.left), int(rcButton.top), int(rcButton.right),
                int(rcButton.bottom));
  const std::string seen = sz + Buttons(m_pFormat);
  EXPECT_EQ(CSize(60, 18), rcEdit.Size()) << seen;
  EXPECT_TRUE(m_pFormat->ToolbarGetButton(nWrap)->IsVisible()) << seen;
  EXPECT_EQ(rcButton.left, rcEdit.left) << seen;
  EXPECT_EQ(rcButton.top + (rcButton.Height() - 18) / 2, rcEdit.top) << seen;
  EXPECT_TRUE(m_pFormat->GetChevron()->HiddenButtons().empty()) << seen;
  // Floated, the window still keeps its size on its button.
  ASSERT_TRUE(m_pFormat->FloatBar(POINT{300, 300}));
  PumpUntilIdle(800);
  ASSERT_TRUE(m_pFormat->BarIsFloating());
  pEdit->GetWindowRect(&rcEdit);
  m_pFormat->ScreenToClient(&rcEdit);
  const CRect rcFloating = m_pFormat->GetButtonRect(nWrap);
  EXPECT_EQ(CSize(60, 18), rcEdit.Size()) << "floating: edit " << rcEdit.Width() << "x" << rcEdit.Height();
  EXPECT_TRUE(m_pFormat->ToolbarGetButton(nWrap)->IsVisible());
  EXPECT_EQ(rcFloating.left, rcEdit.left) << "floating";
  m_pFormat->ToolbarGetButton(nWrap)->SetCtrl(nullptr);
}

// Standard and Format share the top row. A tall window hosted on Format's
// Wrap button makes Format thicker than Standard; the row brings both to
// the thicker one's height (Standard centres its buttons in the room), and
// once the window is gone both are as thin as before. Pictures:
// toolbar_row_two_heights.png and toolbar_row_one_height.png.
TEST_F(ToolbarLabTest, ToolbarsOfDifferentHeightsInOneRowTakeTheThickestHeight) {
  auto heights = [&] {
    CRect st, fo;
    m_pStandard->GetWindowRect(&st);
    m_pFormat->GetWindowRect(&fo);
    char sz[96];
    std::snprintf(sz, sizeof(sz), "Standard %d at %d, Format %d at %d", st.Height(), int(st.top), fo.Height(),
                  int(fo.top));
    return std::string(sz);
  };
  auto shot = [&](const char* pszName) {
    CRect rc;
    m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&rc);
    rc.InflateRect(0, 0, 0, 4);
    EXPECT_TRUE(orvo::test::WritePng(pszName, orvo::test::CaptureScreen(rc))) << pszName;
  };
  CRect st0, fo0;
  m_pStandard->GetWindowRect(&st0);
  m_pFormat->GetWindowRect(&fo0);
  ASSERT_EQ(st0.top, fo0.top) << "not one row: " << heights();
  const int nThin = st0.Height();
  CEdit* pEdit = HostEditOnWrap(m_pFrame, m_pFormat, 60, nThin + 16);
  ASSERT_NE(nullptr, pEdit);
  const CSize sizeFormat = m_pFormat->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  const CSize sizeStandard = m_pStandard->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  ASSERT_GT(sizeFormat.cy, sizeStandard.cy) << "the hosted window did not make Format thicker";
  CRect st, fo;
  m_pStandard->GetWindowRect(&st);
  m_pFormat->GetWindowRect(&fo);
  EXPECT_EQ(st.top, fo.top) << heights();
  EXPECT_EQ(sizeFormat.cy, fo.Height()) << heights() << ", Format's own " << sizeFormat.cy;
  EXPECT_EQ(sizeFormat.cy, st.Height()) << heights() << ", Format's own " << sizeFormat.cy;
  // Standard's buttons stand in the middle of its taller client area.
  CRect rcClient;
  m_pStandard->GetClientRect(&rcClient);
  const CRect rcNew = m_pStandard->GetButtonRect(IndexOf(m_pStandard, kLabCmdNew));
  EXPECT_LE(std::abs((rcNew.top - rcClient.top) - (rcClient.bottom - rcNew.bottom)), 1)
      << "New at " << rcNew.top << "-" << rcNew.bottom << " in " << rcClient.top << "-" << rcClient.bottom;
  shot("toolbar_row_two_heights.png");
  m_pFormat->ToolbarGetButton(IndexOf(m_pFormat, kLabCmdWrap))->SetCtrl(nullptr);
  m_pFrame->RecalcLayout();
  PumpUntilIdle(800);
  m_pStandard->GetWindowRect(&st);
  m_pFormat->GetWindowRect(&fo);
  EXPECT_EQ(nThin, st.Height()) << heights();
  EXPECT_EQ(fo0.Height(), fo.Height()) << heights();
  shot("toolbar_row_one_height.png");
}

// The frame's layout applies a delayed show: the bar lays its buttons out
// at once (its size may stay the same, so no WM_SIZE comes to do it); a
// delayed hide leaves them as they are.
TEST_F(ToolbarLabTest, ADelayedShowLaysTheButtonsOut) {
  struct Case {
    const char* name;
    bool bShow;
    bool bPlaced;
  } cases[] = {{"delayed show", true, true}, {"delayed hide", false, false}};
  for (const Case& c : cases) {
    m_pFrame->ShowControlBar(m_pFormat, c.bShow ? FALSE : TRUE, FALSE);
    PumpUntilIdle(500);
    CExtBarButton* p = m_pFormat->ToolbarGetButton(0);
    p->SetRect(CRect(0, 0, 0, 0));
    m_pFormat->DelayShow(c.bShow ? TRUE : FALSE);
    AFX_SIZEPARENTPARAMS layout = {};
    const DWORD dwStyle = m_pFormat->RecalcDelayShow(&layout);
    EXPECT_EQ(c.bShow, (dwStyle & WS_VISIBLE) != 0) << c.name;
    EXPECT_EQ(c.bPlaced, !p->GetRect().IsRectEmpty()) << c.name;
  }
  m_pFrame->ShowControlBar(m_pFormat, TRUE, FALSE);
  PumpUntilIdle(500);
}

// A double click on a button is taken as a release and a press (so a
// quick second click is a click too); on a separator of a docked bar it
// floats the bar.
TEST_F(ToolbarLabTest, ADoubleClickClicksAgainAndOnASeparatorFloatsTheBar) {
  const int nOpen = IndexOf(m_pStandard, kLabCmdOpen);
  Click(m_pStandard, nOpen);
  m_pStandard->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Centre(m_pStandard, nOpen));
  m_pStandard->SendMessage(WM_LBUTTONUP, 0, Centre(m_pStandard, nOpen));
  EXPECT_TRUE(WaitUntil([] { return CountOf("command 0x8101") == 2; }, 5000)) << ReadLog();
  m_pStandard->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
  int nSeparator = -1;
  for (int i = 0; i < m_pStandard->GetButtonsCount() && nSeparator < 0; ++i)
    if (m_pStandard->ToolbarGetButton(i)->IsSeparator() && m_pStandard->ToolbarGetButton(i)->IsVisible())
      nSeparator = i;
  ASSERT_GE(nSeparator, 0) << Buttons(m_pStandard);
  ASSERT_FALSE(m_pStandard->BarIsFloating());
  m_pStandard->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Centre(m_pStandard, nSeparator));
  PumpUntilIdle(800);
  EXPECT_TRUE(m_pStandard->BarIsFloating()) << Tree();
}

// A pressed button gives everything up when the bar is told to cancel
// (WM_CANCELMODE) or loses the mouse to another window: it shows released,
// nothing is hovered or pressed, the bar holds no capture and no command
// goes out.
TEST_F(ToolbarLabTest, CancelModeAndALostCaptureReleaseThePressedButton) {
  const int nOpen = IndexOf(m_pStandard, kLabCmdOpen);
  for (const char* how : {"WM_CANCELMODE", "capture taken"}) {
    m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nOpen));
    m_pStandard->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Centre(m_pStandard, nOpen));
    ASSERT_EQ(nOpen, m_pStandard->GetPressedIndex()) << how;
    ASSERT_EQ(m_pStandard->GetSafeHwnd(), ::GetCapture()) << how;
    ASSERT_TRUE(m_pStandard->GetButtonStyle(nOpen) & ExtTbbs::kPressed) << how;
    if (std::string(how) == "WM_CANCELMODE")
      m_pStandard->SendMessage(WM_CANCELMODE);
    else
      ::SetCapture(m_pFrame->m_hWnd);
    EXPECT_EQ(-1, m_pStandard->GetPressedIndex()) << how;
    EXPECT_EQ(-1, m_pStandard->GetHoverIndex()) << how;
    EXPECT_FALSE(m_pStandard->GetButtonStyle(nOpen) & ExtTbbs::kPressed) << how;
    EXPECT_NE(m_pStandard->GetSafeHwnd(), ::GetCapture()) << how;
    ::ReleaseCapture();
    m_pStandard->SendMessage(WM_LBUTTONUP, 0, Centre(m_pStandard, nOpen));
  }
  PumpUntilIdle(300);
  EXPECT_EQ(0, CountOf("command 0x8101")) << ReadLog();
}

// The toolbars in every look, photographed from the screen: the two bars
// docked with a hovered, a pressed, a checked, a third-state and a disabled
// button and their separators; the Insert drop-down open (the menu joined
// to its button); the Standard bar cut short with its chevron, and the
// chevron's menu open. toolbar_<look>.png, toolbar_dropdown_<look>.png,
// toolbar_chevron_<look>.png, toolbar_chevron_menu_<look>.png.
TEST_F(ToolbarLabTest, PicturesOfEachLook) {
  for (const pmtest::Look& look : pmtest::kLooks) {
    CExtPaintManager* pm = pmtest::InstallLook(look);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pFrame->RecalcLayout();
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!m_pFrame->IsBold()) m_pFrame->SendMessage(WM_COMMAND, kLabCmdBold);  // Bold checked, Save enabled
    Update();
    const int nNew = IndexOf(m_pStandard, kLabCmdNew), nOpen = IndexOf(m_pStandard, kLabCmdOpen);
    m_pStandard->SetButtonStyle(nNew, m_pStandard->GetButtonStyle(nNew) | ExtTbbs::kPressed);
    // The pointer itself over Open: a mouse move from where the real
    // pointer stands would take the hover away again.
    CPoint ptOpen = m_pStandard->GetButtonRect(nOpen).CenterPoint();
    m_pStandard->ClientToScreen(&ptOpen);
    ::SetCursorPos(ptOpen.x, ptOpen.y);
    m_pStandard->SendMessage(WM_MOUSEMOVE, 0, Centre(m_pStandard, nOpen));
    PumpUntilIdle(500);
    EXPECT_EQ(nOpen, m_pStandard->GetHoverIndex()) << look.name;
    CRect rcBars;
    m_pStandard->GetWindowRect(&rcBars);
    CRect rcFormat;
    m_pFormat->GetWindowRect(&rcFormat);
    rcBars.UnionRect(&rcBars, &rcFormat);
    rcBars.InflateRect(4, 4);
    const std::string name = look.name;
    EXPECT_TRUE(orvo::test::WritePng("toolbar_" + name + ".png", orvo::test::CaptureScreen(rcBars))) << name;
    ::SetCursorPos(0, 0);
    m_pStandard->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
    m_pStandard->SetButtonStyle(nNew, m_pStandard->GetButtonStyle(nNew) & ~ExtTbbs::kPressed);

    // The Insert drop-down open.
    Click(m_pStandard, IndexOf(m_pStandard, kLabCmdInsert));
    ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000)) << name;
    PumpUntilIdle(800);
    CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pPopup);
    CRect rcMenu;
    pPopup->GetWindowRect(&rcMenu);
    CRect rcShot;
    rcShot.UnionRect(&rcBars, &rcMenu);
    rcShot.InflateRect(4, 4);
    EXPECT_TRUE(orvo::test::WritePng("toolbar_dropdown_" + name + ".png", orvo::test::CaptureScreen(rcShot))) << name;
    CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000)) << name;

    // Cut short: the chevron lists the buttons that do not fit.
    Narrow(m_pStandard, 160);
    ASSERT_NE(nullptr, m_pStandard->GetChevron());
    EXPECT_FALSE(m_pStandard->GetChevron()->HiddenButtons().empty()) << name;
    m_pStandard->GetWindowRect(&rcBars);
    rcBars.InflateRect(4, 4);
    const orvo::test::Image chevronShot = orvo::test::CaptureScreen(rcBars);
    EXPECT_TRUE(orvo::test::WritePng("toolbar_chevron_" + name + ".png", chevronShot)) << name;
    ExpectChevronFace(chevronShot, rcBars, look, pm, m_pStandard);
    Click(m_pStandard, m_pStandard->GetButtonsCount() - 1);
    ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000)) << name;
    PumpUntilIdle(800);
    pPopup = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pPopup);
    pPopup->GetWindowRect(&rcMenu);
    rcShot.UnionRect(&rcBars, &rcMenu);
    rcShot.InflateRect(4, 4);
    EXPECT_TRUE(orvo::test::WritePng("toolbar_chevron_menu_" + name + ".png", orvo::test::CaptureScreen(rcShot)))
        << name;
    CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000)) << name;
  }
}

}  // namespace
