// The panel bar, the floating toolbar's button backgrounds and the themed
// status bar, in LAB under Wine: a panel measures its child plus margins
// and, in the toolbars' row, leaves them their height; a window on a
// floating toolbar shows the buttons' gradient in the Office looks (and a
// docked toolbar leaves that to the docker fill); the status bar's grip
// answers the corner hit test unless the frame is maximised, its pane
// controls follow a resize (as its window tree shows them), a replaced
// pane control leaves as a removed one does, a pane's tip shows in the
// shared tip window, and it passes the system's notices (the theme's too)
// on to the paint manager's listeners. The library's switch hides the
// grip; a look may erase each pane; a pane's icon and a disabled pane's
// text; tip style 0 answers the framework's tool tips; a right click
// offers the bars (not in help mode). Pictures of the status bar in each
// look go to the test's folder, with the pixels each look must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BarButtonRectsQuery.h"
#include "ExtPaintManager.h"
#include "ExtPanelControlBar.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtStatusControlBar.h"
#include "MenuTrackingState.h"
#include "bars_lab_waits.h"
#include "dib_canvas.h"
#include "lab_test_kit.h"
#include "notice_log_bridge.h"
#include "pm_looks.h"
#include "png_file.h"
#include "prepare_canceller.h"
#include "screen_capture.h"
#include "window_tree.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("BarsLabTest") {}
};
CTestApp theApp;

constexpr char kLogPath[] = "bars_lab.log";
constexpr UINT kPanelId = 0xE830, kStatusId = 0xE831;
constexpr UINT kPaneFirst = 0x8200, kPaneSecond = 0x8201;

using barstest::PumpUntilIdle;
using barstest::WaitUntil;

class BarsLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = labtest::OpenLab(kLogPath, 1, CRect(20, 20, 820, 580), 1000);
    ASSERT_NE(nullptr, m_pFrame);
  }
  void TearDown() override {
    if (IsMenuTracking()) CancelMenuTracking();
    WaitUntil([] { return !IsMenuTracking(); }, 10000);
    // The bars go before the frame: their objects are this test's.
    if (m_status.GetSafeHwnd() != NULL) m_status.DestroyWindow();
    if (m_panel.GetSafeHwnd() != NULL) m_panel.DestroyWindow();
    labtest::CloseLab(m_pFrame, 500);
    std::remove(kLogPath);
  }
  std::string Tree() { return orvo::test::FormatWindowTree(orvo::test::ReadAllWindows(::GetCurrentProcessId())); }

  // A panel bar docked at the top (where the screen rectangle puts it, else
  // in a row of its own), without gripper, holding a borderless child of
  // the given size (none for 0 x 0).
  void MakePanel(SIZE sizeChild, const RECT* prcDock = nullptr) {
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_FIXED;
    ASSERT_TRUE(m_panel.CreateBar("Panel", m_pFrame, kPanelId, dwStyle));
    if (sizeChild.cx > 0) {
      ASSERT_TRUE(m_child.Create("panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, sizeChild.cx, sizeChild.cy), &m_panel, 1));
    }
    m_panel.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&m_panel, AFX_IDW_DOCKBAR_TOP, prcDock);
    m_pFrame->RecalcLayout();
    PumpUntilIdle(500);
  }
  // The themed status bar with a stretching first pane and a second one.
  void MakeStatus() {
    ASSERT_TRUE(m_status.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusId));
    static const UINT kPanes[] = {ID_SEPARATOR, kPaneSecond};
    m_status.SetIndicators(kPanes, 2);
    m_status.SetPaneInfo(1, kPaneSecond, SBPS_NORMAL, 120);
    m_status.SetPaneText(0, "Ready");
    m_status.SetPaneText(1, "Second pane");
    m_pFrame->RecalcLayout();
    PumpUntilIdle(500);
  }
  LRESULT HitAt(int x, int y) {
    POINT pt{x, y};
    m_status.ClientToScreen(&pt);
    return m_status.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  }

  CLabFrame* m_pFrame = nullptr;
  CExtPanelControlBar m_panel;
  CStatic m_child;
  CExtStatusControlBar m_status;
};

TEST_F(BarsLabTest, PanelMeasuresItsChildPlusMargins) {
  MakePanel(SIZE{100, 20});
  const CSize size = m_panel.CalcFixedLayout(FALSE, TRUE);
  EXPECT_EQ(112, size.cx);
  EXPECT_EQ(32, size.cy);
  // The child sits at the margins' corner of the client area.
  CRect rcChild;
  m_child.GetWindowRect(&rcChild);
  m_panel.ScreenToClient(&rcChild);
  EXPECT_EQ(5, rcChild.left);
  EXPECT_EQ(5, rcChild.top);
  EXPECT_EQ(100, rcChild.Width());
  CRect rcWindow;
  m_panel.GetWindowRect(&rcWindow);
  std::printf("panel window %d x %d\n", rcWindow.Width(), rcWindow.Height());
}

// A panel docked in the toolbars' row keeps its own height and leaves the
// toolbars theirs: only toolbars take the thickest height of their row (a
// panel lays its window out along x and never rotates).
TEST_F(BarsLabTest, APanelInTheToolbarsRowLeavesThemTheirHeight) {
  CExtToolControlBar* pStandard = m_pFrame->LabToolbar(kLabStandard);
  CExtToolControlBar* pFormat = m_pFrame->LabToolbar(kLabFormat);
  ASSERT_TRUE(pStandard != nullptr && pFormat != nullptr);
  CRect st0, fo0;
  pStandard->GetWindowRect(&st0);
  pFormat->GetWindowRect(&fo0);
  ASSERT_EQ(st0.top, fo0.top) << "LAB's toolbars are not in one row";
  // Dropped onto the row: its middle inside the row, after Format.
  const RECT rcDock{fo0.right + 4, fo0.top, fo0.right + 4 + 112, fo0.bottom};
  MakePanel(SIZE{100, 60}, &rcDock);
  CRect st, fo, pa;
  pStandard->GetWindowRect(&st);
  pFormat->GetWindowRect(&fo);
  m_panel.GetWindowRect(&pa);
  const auto rows = [&] {
    char sz[128];
    std::snprintf(sz, sizeof(sz), "Standard %d at %d, Format %d at %d, panel %d at %d", st.Height(), int(st.top),
                  fo.Height(), int(fo.top), pa.Height(), int(pa.top));
    return std::string(sz);
  };
  ASSERT_EQ(st.top, pa.top) << "the panel is not in the toolbars' row: " << rows();
  EXPECT_EQ(st0.Height(), st.Height()) << rows();
  EXPECT_EQ(fo0.Height(), fo.Height()) << rows();
  EXPECT_EQ(m_panel.CalcFixedLayout(FALSE, TRUE).cy, pa.Height()) << rows();
}

TEST_F(BarsLabTest, PanelWithoutChildIsTwelveSquare) {
  MakePanel(SIZE{0, 0});
  const CSize size = m_panel.CalcFixedLayout(FALSE, TRUE);
  EXPECT_EQ(12, size.cx);
  EXPECT_EQ(12, size.cy);
}

// Office 2003: a window over a button of the floating Format bar paints
// that button's gradient behind itself; docked, the walk finds nothing.
// floating_toolbar_control_office2003.png.
TEST_F(BarsLabTest, WindowOnAFloatingToolbarShowsTheButtonGradient) {
  pmtest::InstallLook(pmtest::kLooks[2]);
  CExtToolControlBar* pFormat = m_pFrame->LabToolbar(kLabFormat);
  ASSERT_NE(nullptr, pFormat);
  CStatic ctrl;
  ASSERT_TRUE(ctrl.Create("", WS_CHILD, CRect(0, 0, 10, 10), pFormat, 2));
  BarButtonRectsQuery docked;
  EXPECT_FALSE(docked.ScanFromWindow(ctrl.GetSafeHwnd()));
  EXPECT_TRUE(docked.m_arrRects.empty());
  ASSERT_TRUE(pFormat->FloatBar(POINT{300, 300}));
  PumpUntilIdle(800);
  ASSERT_TRUE(pFormat->BarIsFloating());
  const CRect rcButton = pFormat->GetButtonRect(0);
  ASSERT_FALSE(rcButton.IsRectEmpty());
  ctrl.MoveWindow(rcButton.left, rcButton.top, rcButton.Width(), rcButton.Height());
  BarButtonRectsQuery query;
  ASSERT_TRUE(query.ScanFromWindow(ctrl.GetSafeHwnd()));
  EXPECT_EQ(pFormat, query.m_pToolbar);
  EXPECT_FALSE(query.m_arrRects.empty());
  orvo::test::DibCanvas canvas(rcButton.Width(), rcButton.Height());
  orvo::test::DibCanvas expected(rcButton.Width(), rcButton.Height());
  ASSERT_TRUE(canvas.ok() && expected.ok());
  CExtPaintManager* pPM = CurrentPaintManager();
  EXPECT_TRUE(pPM->PaintDockerBackground(true, *CDC::FromHandle(canvas.dc()), &ctrl));
  pPM->PaintBarBackgroundGradient(*CDC::FromHandle(expected.dc()), pFormat, 0,
                                  CRect(0, 0, rcButton.Width(), rcButton.Height()));
  EXPECT_EQ("", canvas.FirstDifference(expected));
  EXPECT_NE(canvas.Color(2, 1), canvas.Color(2, rcButton.Height() - 2)) << "no gradient";
  // The buttons around it stand on the same gradient: down a column inside
  // each button at rest (clear of its icon and text) the bar shows what the
  // window shows behind itself.
  CRect rcBar;
  pFormat->GetClientRect(&rcBar);
  orvo::test::DibCanvas bar(rcBar.Width(), rcBar.Height());
  ASSERT_TRUE(bar.ok());
  pFormat->DoPaint(CDC::FromHandle(bar.dc()));
  int nProbed = 0;
  for (int i = 0; i < pFormat->GetButtonsCount(); ++i) {
    CExtBarButton* pButton = pFormat->ToolbarGetButton(i);
    const CRect rc = pButton->GetRect();
    if (!pButton->IsVisible() || pButton->IsSeparator() || pButton->IsPressed() || pButton->IsHover() ||
        rc.IsRectEmpty() || rc.Height() != rcButton.Height())
      continue;
    for (int y = 0; y < rc.Height(); ++y, ++nProbed)
      EXPECT_EQ(pmtest::RgbText(canvas.Color(1, y)), pmtest::RgbText(bar.Color(rc.left + 1, rc.top + y)))
          << "button " << i << " row " << y;
  }
  EXPECT_GT(nProbed, 20) << "too few buttons at rest";
  bar.SavePng("floating_toolbar_buttons_office2003.png");
  canvas.SavePng("floating_toolbar_control_office2003.png");
  CRect rcFloat;
  pFormat->GetParentFrame()->GetWindowRect(&rcFloat);
  EXPECT_TRUE(orvo::test::WritePng("floating_toolbar_office2003.png", orvo::test::CaptureScreen(rcFloat)));
  ctrl.DestroyWindow();
}

// The Office looks: a window in a floating panel bar, or on a floating
// toolbar whose buttons show plain faces (no-rotation mode), stands on no
// button gradient; the docker background then paints its own fill behind
// it (rather than reporting a background it never painted). Pictures:
// floating_plain_bar_child_<case>_<look>.png.
TEST_F(BarsLabTest, AWindowOnAFloatingBarWithoutButtonGradientsGetsTheDockerFill) {
  MakePanel(SIZE{100, 20});
  CExtToolControlBar* pFormat = m_pFrame->LabToolbar(kLabFormat);
  ASSERT_NE(nullptr, pFormat);
  pFormat->SetNoRotateMode(true);
  CStatic onFormat;
  ASSERT_TRUE(onFormat.Create("", WS_CHILD | WS_VISIBLE, CRect(2, 2, 42, 14), pFormat, 2));
  ASSERT_TRUE(m_panel.FloatBar(POINT{300, 300}));
  ASSERT_TRUE(pFormat->FloatBar(POINT{300, 420}));
  PumpUntilIdle(800);
  ASSERT_TRUE(m_panel.BarIsFloating());
  ASSERT_TRUE(pFormat->BarIsFloating());
  struct Case {
    const char* name;
    CWnd* pWnd;
    CExtToolControlBar* pBar;
  } cases[] = {{"panel", &m_child, &m_panel}, {"plain_toolbar", &onFormat, pFormat}};
  constexpr COLORREF kUnpainted = RGB(255, 0, 255);
  for (int nLook = 2; nLook < 5; ++nLook) {
    pmtest::InstallLook(pmtest::kLooks[nLook]);
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + " in " + pmtest::kLooks[nLook].name;
      BarButtonRectsQuery query;
      EXPECT_FALSE(query.ScanFromWindow(c.pWnd->GetSafeHwnd())) << what << ": no button backgrounds to show";
      EXPECT_EQ(c.pBar, query.m_pToolbar) << what;
      CRect rc;
      c.pWnd->GetClientRect(&rc);
      orvo::test::DibCanvas canvas(rc.Width(), rc.Height());
      ASSERT_TRUE(canvas.ok()) << what;
      canvas.Fill(kUnpainted);
      EXPECT_TRUE(CurrentPaintManager()->PaintDockerBackground(true, *CDC::FromHandle(canvas.dc()), c.pWnd)) << what;
      int nLeft = 0;
      for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x) nLeft += canvas.Color(x, y) == kUnpainted ? 1 : 0;
      EXPECT_EQ(0, nLeft) << what << ": pixels left unpainted of " << rc.Width() * rc.Height();
      canvas.SavePng(std::string("floating_plain_bar_child_") + c.name + "_" + pmtest::kLooks[nLook].name + ".png");
    }
  }
  onFormat.DestroyWindow();
}

// The status bar passes the system's notices on to the paint manager's
// listeners with the message's values, as coming from the bar: the colour,
// setting and display changes that Windows tells the frame (and the frame
// its windows), and the theme change that every window hears itself.
TEST_F(BarsLabTest, StatusBarRelaysTheSystemsNotices) {
  MakeStatus();
  pmtest::NoticeLogBridge bridge;
  bridge.RegisterBridge();
  static const char kSection[] = "intl";
  m_status.SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
  m_status.SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
  m_status.SendMessage(WM_THEMECHANGED, 5, 9);
  m_status.SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ("setting 0 intl; display 32 1280x1024; theme 5 9; colours", bridge.Heard(m_status.m_hWnd));
  EXPECT_TRUE(m_status.GetStyle() & WS_VISIBLE);
}

// The status bar's context menu (the frame's bars) is handed to the
// tracking: refused by its receiver (it cancels the menu's preparing), the
// menu has been deleted once, and nothing stays tracked.
TEST_F(BarsLabTest, TheStatusBarsRefusedBarsMenuIsDeletedOnce) {
  MakeStatus();
  bartest::PrepareCanceller canceller;
  ASSERT_TRUE(canceller.Hooked());
  RECT rc;
  m_status.GetWindowRect(&rc);
  m_status.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_status.m_hWnd), MAKELPARAM(rc.left + 20, rc.top + 5));
  PumpUntilIdle(300);
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_EQ("1: 1", canceller.Describe()) << canceller.Watched();
}

TEST_F(BarsLabTest, GripAnswersTheCornerUnlessTheFrameIsMaximised) {
  MakeStatus();
  CRect rc;
  m_status.GetClientRect(&rc);
  ASSERT_GT(rc.Width(), 100);
  EXPECT_EQ(HTBOTTOMRIGHT, HitAt(rc.right - 2, rc.bottom - 2));
  EXPECT_NE(HTBOTTOMRIGHT, HitAt(rc.right - 40, rc.bottom - 2));
  m_status.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  EXPECT_EQ(HTBOTTOMLEFT, HitAt(rc.right - 2, rc.bottom - 2));
  m_status.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
  m_pFrame->ShowWindow(SW_MAXIMIZE);
  PumpUntilIdle(800);
  ASSERT_TRUE(m_pFrame->IsZoomed());
  m_status.GetClientRect(&rc);
  const LRESULT nBase = m_status.CStatusBar::WindowProc(WM_NCHITTEST, 0, [&] {
    POINT pt{rc.right - 2, rc.bottom - 2};
    m_status.ClientToScreen(&pt);
    return MAKELPARAM(pt.x, pt.y);
  }());
  EXPECT_EQ(nBase, HitAt(rc.right - 2, rc.bottom - 2));
  EXPECT_NE(HTBOTTOMRIGHT, HitAt(rc.right - 2, rc.bottom - 2));
  EXPECT_TRUE(m_status.GetGripRect().IsRectEmpty());
  m_pFrame->ShowWindow(SW_RESTORE);
}

TEST_F(BarsLabTest, PaneControlsFollowAResize) {
  MakeStatus();
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_status, 3));
  HWND hEdit = edit.GetSafeHwnd();
  ASSERT_TRUE(m_status.AddPaneControl(hEdit, kPaneSecond, false));
  auto placed = [&] {
    CRect rcPane = m_status.PaneItemRect(1), rcEdit;
    edit.GetWindowRect(&rcEdit);
    m_status.ScreenToClient(&rcEdit);
    const RECT rcWant = extstatus::PaneControlRect(rcPane, false, m_status.IsSeparatorDrawn(), extstatus::Metrics{
        ::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXVSCROLL),
        ::GetSystemMetrics(SM_CYVSCROLL)});
    char sz[160];
    std::snprintf(sz, sizeof(sz), "edit %ld,%ld-%ld,%ld pane %ld,%ld-%ld,%ld", rcEdit.left, rcEdit.top, rcEdit.right,
                  rcEdit.bottom, rcWant.left, rcWant.top, rcWant.right, rcWant.bottom);
    return std::string(sz);
  };
  // The control as the window tree of the status bar shows it: a visible
  // child of the bar inside the bar's last pane (screen coordinates).
  auto inTree = [&](RECT& rcControl, std::string& tree) {
    const std::vector<orvo::test::WindowInfo> windows = orvo::test::ReadWindowTree(m_status.m_hWnd);
    tree = orvo::test::FormatWindowTree(windows);
    const orvo::test::WindowInfo* pInfo = orvo::test::FindInTree(windows, "Edit", "");
    if (pInfo == nullptr || pInfo->depth != 1 || pInfo->id != 3 || !pInfo->visible) return false;
    rcControl = pInfo->rect;
    RECT rcPane = m_status.PaneItemRect(1), rcInside;
    ::MapWindowPoints(m_status.m_hWnd, NULL, reinterpret_cast<POINT*>(&rcPane), 2);
    return ::IntersectRect(&rcInside, &rcPane, &rcControl) && ::EqualRect(&rcInside, &rcControl);
  };
  RECT rcTreeBefore{}, rcTreeAfter{};
  std::string treeBefore, treeAfter;
  EXPECT_TRUE(inTree(rcTreeBefore, treeBefore)) << treeBefore;
  const std::string before = placed();
  EXPECT_EQ(before.substr(5, before.find(" pane") - 5), before.substr(before.find(" pane") + 6)) << before;
  CRect rcFrame;
  m_pFrame->GetWindowRect(&rcFrame);
  m_pFrame->SetWindowPos(nullptr, 0, 0, rcFrame.Width() - 200, rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER);
  PumpUntilIdle(800);
  const std::string after = placed();
  EXPECT_EQ(after.substr(5, after.find(" pane") - 5), after.substr(after.find(" pane") + 6)) << after;
  EXPECT_NE(before, after);
  // The first pane stretches: the last pane, and its control with it, moves
  // left by what the frame lost and keeps its size.
  EXPECT_TRUE(inTree(rcTreeAfter, treeAfter)) << treeAfter;
  EXPECT_EQ(rcTreeBefore.left - 200, rcTreeAfter.left) << treeBefore << "\n" << treeAfter;
  EXPECT_EQ(rcTreeBefore.right - 200, rcTreeAfter.right) << treeBefore << "\n" << treeAfter;
  EXPECT_EQ(rcTreeBefore.top, rcTreeAfter.top) << treeBefore << "\n" << treeAfter;
  EXPECT_EQ(rcTreeBefore.bottom, rcTreeAfter.bottom) << treeBefore << "\n" << treeAfter;
  // Removed without the destroy flag: hidden, still a window.
  EXPECT_TRUE(m_status.RemovePaneControl(kPaneSecond));
  EXPECT_FALSE(m_status.RemovePaneControl(kPaneSecond));
  EXPECT_TRUE(::IsWindow(hEdit));
  EXPECT_FALSE(::IsWindowVisible(hEdit));
  // A control whose window is gone is still taken out of the list.
  ASSERT_TRUE(m_status.AddPaneControl(hEdit, kPaneSecond, true));
  edit.DestroyWindow();
  EXPECT_TRUE(m_status.RemovePaneControl(kPaneSecond));
  EXPECT_EQ(0, m_status.GetPaneControlCount());
}

// A pane's control replaced by another window: the one it replaces leaves
// the pane as a removed one does (hidden, and destroyed when the bar was to
// destroy it); the same window given again stays.
TEST_F(BarsLabTest, AReplacedPaneControlLeavesThePaneAsARemovedOne) {
  MakeStatus();
  struct Case {
    const char* name;
    bool bDestroyWithBar;
  } const cases[] = {{"the bar destroys it", true}, {"the caller keeps it", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEdit first, second;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_status, 3));
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_status, 4));
    const HWND hFirst = first.m_hWnd, hSecond = second.m_hWnd;
    ASSERT_TRUE(m_status.AddPaneControl(hFirst, kPaneSecond, c.bDestroyWithBar));
    ASSERT_TRUE(m_status.AddPaneControl(hFirst, kPaneSecond, c.bDestroyWithBar));
    EXPECT_TRUE(::IsWindowVisible(hFirst)) << "given again, the same window stays";
    ASSERT_TRUE(m_status.AddPaneControl(hSecond, kPaneSecond, false));
    EXPECT_EQ(1, m_status.GetPaneControlCount());
    EXPECT_TRUE(::IsWindowVisible(hSecond));
    EXPECT_EQ(c.bDestroyWithBar, !::IsWindow(hFirst)) << "the replaced window was not left as a removed one";
    EXPECT_FALSE(::IsWindowVisible(hFirst)) << "the replaced window still shows";
    EXPECT_TRUE(m_status.RemovePaneControl(kPaneSecond));
  }
}

TEST_F(BarsLabTest, PaneTipShowsInTheSharedTipWindow) {
  MakeStatus();
  ASSERT_TRUE(m_status.SetPaneTip(1, "The second pane's tip"));
  EXPECT_EQ(CString(), m_status.GetPaneTip(0));
  EXPECT_EQ(UINT(DT_SINGLELINE | DT_VCENTER), m_status.GetPaneTextFormat(0));
  CRect rcPane;
  m_status.GetItemRect(1, &rcPane);
  CPoint pt = rcPane.CenterPoint();
  CPoint ptScreen = pt;
  m_status.ClientToScreen(&ptScreen);
  ::SetCursorPos(ptScreen.x, ptScreen.y);
  m_status.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  CExtPopupMenuTipWnd* pTip = ExtMenuTrackingState().PeekTipWnd();
  ASSERT_NE(nullptr, pTip);
  ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(pTip->GetSafeHwnd()) != FALSE; }, 5000)) << Tree();
  EXPECT_EQ("The second pane's tip", pTip->GetText());
  const std::string tree = Tree();
  char sz[32];
  std::snprintf(sz, sizeof(sz), "0x%08llX ", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(pTip->GetSafeHwnd())));
  const size_t at = tree.find(sz);
  ASSERT_NE(std::string::npos, at) << tree;
  EXPECT_NE(std::string::npos, tree.substr(at, tree.find('\n', at) - at).find("visible")) << tree;
  pTip->Hide();
  ::SetCursorPos(0, 0);
}

// What the status bar's client area shows on the screen, in its own
// coordinates.
class StatusShot {
 public:
  explicit StatusShot(CWnd& bar) {
    bar.GetClientRect(&m_rc);
    bar.ClientToScreen(&m_rc);
    m_image = orvo::test::CaptureScreen(m_rc);
  }
  COLORREF At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * m_image.width + x) * m_image.channels;
    return RGB(m_image.pixels[i], m_image.pixels[i + 1], m_image.pixels[i + 2]);
  }
  // Pixels of a rectangle that stand out from `face` (text, lines).
  int InkIn(const CRect& rc, COLORREF face) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += Distance(At(x, y), face) > 120 ? 1 : 0;
    return n;
  }
  // Where a row from x0 on first shows another colour than at x0 (x1 when
  // it has one colour up to x1).
  int UniformTo(int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x)
      if (At(x, y) != At(x0, y)) return x;
    return x1;
  }
  static int Distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
  }
  static int Level(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }
  int Width() const { return m_image.width; }
  int Height() const { return m_image.height; }

 private:
  CRect m_rc;
  orvo::test::Image m_image;
};

std::string Hex(COLORREF c) {
  char sz[16];
  std::snprintf(sz, sizeof(sz), "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return sz;
}

// The library's switch that hides every status bar's grip: the corner then
// answers as the framework's bar does and no grip is painted there.
TEST_F(BarsLabTest, TheLibrarysSwitchHidesTheGrip) {
  MakeStatus();
  CRect rc;
  m_status.GetClientRect(&rc);
  ASSERT_EQ(HTBOTTOMRIGHT, HitAt(rc.right - 2, rc.bottom - 2));
  CExtStatusControlBar::g_bHideSizeGrip = true;
  EXPECT_FALSE(m_status.IsGripAllowed());
  EXPECT_NE(HTBOTTOMRIGHT, HitAt(rc.right - 2, rc.bottom - 2));
  CExtStatusControlBar::g_bHideSizeGrip = false;
  EXPECT_TRUE(m_status.IsGripAllowed());
  EXPECT_EQ(HTBOTTOMRIGHT, HitAt(rc.right - 2, rc.bottom - 2));
}

// A library user's look that gives panes a background of their own
// (StatusBar_ErasePane): the bar asks it for every pane it paints, with the
// pane's rectangle, before the pane's content.
class CPaneErasingLook : public CExtPaintManager {
 public:
  std::vector<std::string> m_erased;
  bool StatusBar_ErasePane(CDC& dc, int nPaneIndex, const RECT& rcPane, CObject*, LPARAM) override {
    m_erased.push_back(std::to_string(nPaneIndex) + " " + std::to_string(rcPane.left) + "-" +
                       std::to_string(rcPane.right));
    dc.FillSolidRect(&rcPane, RGB(250, 0, 250));
    return true;
  }
};

TEST_F(BarsLabTest, TheLookErasesEachPane) {
  MakeStatus();
  auto* pLook = new CPaneErasingLook;  // the holder's from here on
  InstallPaintManager(pLook);
  pLook->m_erased.clear();
  m_status.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CRect first = m_status.PaneItemRect(0), second = m_status.PaneItemRect(1);
  const std::string want = "0 " + std::to_string(first.left) + "-" + std::to_string(first.right) + ", 1 " +
                           std::to_string(second.left) + "-" + std::to_string(second.right);
  std::string got;
  for (const std::string& e : pLook->m_erased) got += (got.empty() ? "" : ", ") + e;
  EXPECT_EQ(want, got);
  // Around the text the pane shows the look's background.
  PumpUntilIdle(300);
  const StatusShot shot(m_status);
  EXPECT_EQ(Hex(RGB(250, 0, 250)), Hex(shot.At(second.left + 30, second.top + 2)));
  pmtest::InstallLook(pmtest::kLooks[1]);
}

// A pane's icon stands one pixel in from its left edge and its text after
// it; a disabled pane shows no text (the bar's default), or, with that
// behaviour off, its text in the shadow colour.
TEST_F(BarsLabTest, PaneIconAndDisabledPaneText) {
  MakeStatus();
  pmtest::DibCanvas canvas(200, 24, RGB(255, 255, 255));
  const CRect rc(10, 2, 190, 22);
  const HICON hIcon = CreateSolidIcon16(RGB(200, 0, 0));
  ASSERT_NE(HICON(NULL), hIcon);
  CDC& dc = canvas.Dc();
  ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
  ::SetTextColor(dc.GetSafeHdc(), RGB(0, 0, 0));
  m_status.PaintPane(dc, 1, rc, SBPS_NOBORDERS, hIcon, "Icon", DT_SINGLELINE | DT_VCENTER);
  const int yMid = (rc.top + rc.bottom) / 2;
  EXPECT_EQ(Hex(RGB(255, 255, 255)), Hex(canvas.Color(rc.left, yMid))) << "the icon's gap";
  EXPECT_EQ(Hex(RGB(200, 0, 0)), Hex(canvas.Color(rc.left + 1, yMid)));
  EXPECT_EQ(Hex(RGB(200, 0, 0)), Hex(canvas.Color(rc.left + 16, yMid)));
  const auto ink = [&](COLORREF clr) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left + 18; x < rc.right; ++x) n += canvas.Color(x, y) == clr ? 1 : 0;
    return n;
  };
  EXPECT_GT(ink(RGB(0, 0, 0)), 10) << "the text after the icon";
  ::DestroyIcon(hIcon);
  struct Case {
    bool bHideDisabledText;
    bool bText;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    canvas.Fill(RGB(255, 255, 255));
    const BYTE nKept = m_status.m_nBehaviour;
    if (!c.bHideDisabledText) m_status.m_nBehaviour &= BYTE(~CExtStatusControlBar::kHideDisabledText);
    m_status.PaintPane(dc, 1, rc, SBPS_NOBORDERS | SBPS_DISABLED, NULL, "Disabled", DT_SINGLELINE | DT_VCENTER);
    m_status.m_nBehaviour = nKept;
    int nText = 0, nShadow = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        nText += canvas.Color(x, y) != RGB(255, 255, 255) ? 1 : 0;
        nShadow += canvas.Color(x, y) == m_status.m_clrShadow ? 1 : 0;
      }
    EXPECT_EQ(c.bText, nText > 10) << "hide disabled text " << c.bHideDisabledText << ": " << nText;
    if (c.bText) {
      EXPECT_GT(nShadow, 10) << "the text in the shadow colour " << Hex(m_status.m_clrShadow);
    }
  }
}

// With tip style 0 the pane tips go through the framework's tool tips: the
// hit test answers the pane's id with its tip (the callback marker for a
// pane without one); with the shared tip window's style it answers -1.
TEST_F(BarsLabTest, TipStyleZeroAnswersTheFrameworksToolTips) {
  MakeStatus();
  ASSERT_TRUE(m_status.SetPaneTip(1, "Second's tip"));
  struct Case {
    int nStyle;
    int nPane;
    INT_PTR nWant;
    const char* text;  // null: the callback marker
  } cases[] = {{4, 1, -1, ""}, {0, 1, INT_PTR(kPaneSecond), "Second's tip"}, {0, 0, INT_PTR(ID_SEPARATOR), nullptr}};
  for (const Case& c : cases) {
    m_status.m_nTipStyle = c.nStyle;
    const CPoint pt = m_status.PaneItemRect(c.nPane).CenterPoint();
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(c.nWant, m_status.OnToolHitTest(pt, &ti)) << "style " << c.nStyle << " pane " << c.nPane;
    if (c.nWant < 0) continue;
    EXPECT_EQ(m_status.m_hWnd, ti.hwnd);
    EXPECT_EQ(CRect(m_status.PaneItemRect(c.nPane)).left, ti.rect.left);
    if (c.text == nullptr) {
      EXPECT_EQ(LPSTR_TEXTCALLBACKA, ti.lpszText);
    } else {
      ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText);
      EXPECT_STREQ(c.text, ti.lpszText);
      std::free(ti.lpszText);
    }
  }
  m_status.m_nTipStyle = 4;
}

// A right click offers the frame's bars (event 3); in context-help mode it
// offers nothing.
TEST_F(BarsLabTest, ARightClickOffersTheBarsUnlessTheFrameIsInHelpMode) {
  MakeStatus();
  CPoint pt = m_status.PaneItemRect(0).CenterPoint();
  m_status.ClientToScreen(&pt);
  m_pFrame->m_bHelpMode = TRUE;
  m_status.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_status.m_hWnd), MAKELPARAM(pt.x, pt.y));
  PumpUntilIdle(300);
  EXPECT_FALSE(IsMenuTracking());
  m_pFrame->m_bHelpMode = FALSE;
  ::SetCursorPos(pt.x, pt.y);
  m_status.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_status.m_hWnd), MAKELPARAM(pt.x, pt.y));
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000));
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pMenu);
  std::string items;
  for (int i = 0; i < pMenu->ItemGetCount(); ++i) items += std::string(pMenu->ItemGetText(i)) + ";";
  EXPECT_NE(std::string::npos, items.find("Standard")) << items;
  EXPECT_NE(std::string::npos, items.find("Output")) << items;
  CancelMenuTracking();
  ::SetCursorPos(0, 0);
}

// The status bar in every look (statusbar_<look>.png), and what each look
// must show there: both panes' texts and the size grip's dots; the second
// pane framed where the look frames panes (a sunken frame in the classic
// look, a flat one in XP and Office 2003) and not in the Office 2007 looks;
// the skinned Office 2007 look's gradient background and the separator
// before the second pane.
TEST_F(BarsLabTest, StatusBarPicturesOfEachLook) {
  MakeStatus();
  m_status.SetPaneStyle(1, SBPS_NORMAL);
  enum Frame { kSunken, kFlat, kNone };
  const struct {
    const char* look;
    Frame frame;
    bool skinned;
  } kExpected[] = {
      {"classic", kSunken, false}, {"xp", kFlat, false},          {"office2003", kFlat, false},
      {"office2007", kNone, false}, {"office2007r1", kNone, true},
  };
  ASSERT_EQ(std::size(kExpected), std::size(pmtest::kLooks));
  for (size_t n = 0; n < std::size(pmtest::kLooks); ++n) {
    const pmtest::Look& look = pmtest::kLooks[n];
    ASSERT_STREQ(kExpected[n].look, look.name);
    SCOPED_TRACE(look.name);
    pmtest::InstallLook(look);
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle(500);
    CRect rc;
    m_status.GetWindowRect(&rc);
    rc.InflateRect(0, 4);
    EXPECT_TRUE(orvo::test::WritePng(std::string("statusbar_") + look.name + ".png", orvo::test::CaptureScreen(rc)));

    const StatusShot shot(m_status);
    CRect first, second;
    m_status.GetItemRect(0, &first);
    m_status.GetItemRect(1, &second);
    ASSERT_GT(second.left, first.left);
    ASSERT_LE(second.right, shot.Width());
    // The face: what the first pane shows right of its text.
    const int y = (first.top + first.bottom) / 2;
    const COLORREF face = shot.At(first.right - 20, y);
    // Each pane's text.
    EXPECT_GE(shot.InkIn(CRect(first.left, first.top, first.left + 60, first.bottom), face), 15)
        << "no \"Ready\" in the first pane";
    EXPECT_GE(shot.InkIn(CRect(second.left + 2, second.top + 2, second.right - 2, second.bottom - 2), face), 30)
        << "no \"Second pane\" in the second pane";
    // The look's size gripper in the bottom-right corner: ridges of the
    // shadow and light colours in the classic and XP looks (the last
    // column's shadow ridge ends one row above the bottom one, the light
    // one three columns in), in the Office looks a dot of 3003 over 3002 at
    // (right - 2, bottom - 2).
    CExtPaintManager* pPM = CurrentPaintManager();
    const int cx = shot.Width(), cy = shot.Height();
    struct GripPixel {
      int x, y, nColorId;
    };
    const std::vector<GripPixel> grip =
        n >= 2  // the Office looks
            ? std::vector<GripPixel>{{cx - 2, cy - 2, 3003}, {cx - 1, cy - 1, 3003}, {cx - 3, cy - 3, 3002}}
            : std::vector<GripPixel>{
                  {cx - 2, cy - 1, COLOR_3DSHADOW}, {cx - 1, cy - 2, COLOR_3DSHADOW}, {cx - 4, cy - 1, COLOR_WINDOW}};
    for (const GripPixel& g : grip)
      EXPECT_EQ(Hex(pPM->GetColor(g.nColorId)), Hex(shot.At(g.x, g.y)))
          << "the grip at " << g.x << "," << g.y << " (colour " << g.nColorId << ")";

    // The second pane's frame: its top and bottom edges, left of the grip.
    const int x0 = second.left + 2, x1 = std::min<int>(second.right, m_status.GetGripRect().left) - 2;
    const COLORREF top = shot.At(x0, second.top), bottom = shot.At(x0, second.bottom - 1);
    const COLORREF inside = shot.At(second.right - 6, (second.top + second.bottom) / 2);
    switch (kExpected[n].frame) {
      case kSunken:
        EXPECT_EQ(x1, shot.UniformTo(second.top, x0, x1))
            << "the frame's top edge is no line from " << x0 << " (pane " << second.left << "-" << second.right << ")";
        EXPECT_LT(StatusShot::Level(top), StatusShot::Level(inside) - 60) << "top edge " << Hex(top);
        EXPECT_GT(StatusShot::Level(bottom), StatusShot::Level(top) + 60)
            << "not sunken: top edge " << Hex(top) << ", bottom edge " << Hex(bottom);
        break;
      case kFlat:
        EXPECT_EQ(x1, shot.UniformTo(second.top, x0, x1))
            << "the frame's top edge is no line from " << x0 << " (pane " << second.left << "-" << second.right << ")";
        EXPECT_LT(StatusShot::Level(top), StatusShot::Level(inside) - 60) << "top edge " << Hex(top);
        EXPECT_EQ(Hex(top), Hex(bottom)) << "the flat frame's edges differ";
        break;
      case kNone:
        EXPECT_LT(StatusShot::Distance(top, inside), 60) << "a frame: top edge " << Hex(top) << " on " << Hex(inside);
        break;
    }
    if (kExpected[n].skinned) {
      // The skin's gradient: the bar's top row and its middle differ.
      const COLORREF upper = shot.At(first.right - 20, 1);
      EXPECT_GT(StatusShot::Distance(upper, face), 12) << "no gradient: " << Hex(upper) << " and " << Hex(face);
      // The separator: a column darker than the face just before the
      // second pane.
      int darkest = 3 * 255;
      for (int x = second.left - 4; x <= second.left + 1; ++x) darkest = std::min(darkest, StatusShot::Level(shot.At(x, y)));
      EXPECT_LT(darkest, StatusShot::Level(face) - 60) << "no separator before the second pane";
    } else {
      // An unskinned bar's face is one colour from top to bottom.
      EXPECT_EQ(Hex(face), Hex(shot.At(first.right - 20, 1))) << "the face is not flat";
    }
  }
}

}  // namespace
