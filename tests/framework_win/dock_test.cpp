// Docking built only on the framework: a frame with a status bar, the four
// dock bars of EnableDocking, two fixed bars with grippers and a pane.
// Tables of m_arrBars and of rectangles after DockControlBar into each side
// and beside another bar, wrapping when the frame narrows, FloatControlBar
// into a CMiniDockFrameWnd and back into the placeholder, ToggleDocking by
// double clicks, the idle update of floating bars and the frame's going
// when emptied; a dock bar whose window cannot be made; a screenshot with
// bars docked and floating.
#include "afxext.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "creation_refusal.h"
#include "deletion_watch.h"
#include "dockrows.h"
#include "screen_capture.h"
#include "win_test_util.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

const UINT kIdBarA = AFX_IDW_TOOLBAR + 0x20;
const UINT kIdBarB = AFX_IDW_TOOLBAR + 0x21;
const UINT kCmdGo = 0x8600;

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("FrameworkDockTest") {}
};
CTestApp theApp;

// A fixed bar: 120 x 26 across, 26 x 90 upright, with a gripper.
class CDockTestBar : public CControlBar {
 public:
  std::vector<std::string> m_updates;  // the frame each idle update named

  BOOL Create(CWnd* pParent, const char* pszName, UINT nID) {
    m_dwStyle = CBRS_TOP | CBRS_GRIPPER;
    return CWnd::Create(nullptr, pszName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 26), pParent, nID);
  }
  CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? CSize(120, 26) : CSize(26, 90); }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) override {
    m_updates.push_back(pTarget == m_pDockSite ? "site" : pTarget->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))
                                                              ? "mini frame"
                                                              : "other");
  }
};

class CDockFrame : public CFrameWnd {
 public:
  int m_nGo = 0;
  afx_msg void OnGo() { ++m_nGo; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDockFrame, CFrameWnd)
  ON_COMMAND(kCmdGo, CDockFrame::OnGo)
END_MESSAGE_MAP()

std::string Str(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

struct DockFixture : ::testing::Test {
  CDockFrame* frame = nullptr;
  CStatusBar status;
  CDockTestBar a, b;
  CWnd pane;
  CButton go;

  void SetUp() override {
    frame = new CDockFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Dock test", WS_POPUP | WS_CLIPCHILDREN, CRect(20, 20, 420, 320)));
    ASSERT_TRUE(status.Create(frame));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(a.Create(frame, "Bar A", kIdBarA));
    ASSERT_TRUE(b.Create(frame, "Bar B", kIdBarB));
    ASSERT_TRUE(go.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(60, 3, 110, 23), &a, kCmdGo));
    a.EnableDocking(CBRS_ALIGN_ANY);
    b.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame,
                            AFX_IDW_PANE_FIRST));
    theApp.m_pMainWnd = frame;
  }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;
    if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    orvo::test::TakeQuit();
  }
  CDockBar* Dock(UINT nID) { return static_cast<CDockBar*>(frame->GetControlBar(nID)); }
  std::string Rows(CDockBar* pDock) {
    return orvo_afx::DockRowsDump(pDock->m_arrBars, [this](void* p) {
      return p == &a ? std::string("A") : p == &b ? std::string("B") : std::string("?");
    });
  }
  CRect InFrame(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return r;
  }
  CRect ScreenRectInFrame(int l, int t, int r, int bottom) {
    CRect rect(l, t, r, bottom);
    frame->ClientToScreen(&rect);
    return rect;
  }
  int StatusHeight() { return status.CalcFixedLayout(TRUE, TRUE).cy; }
  UINT DockIdOf(CControlBar& bar) {
    return bar.m_pDockBar != nullptr ? static_cast<UINT>(bar.m_pDockBar->GetDlgCtrlID()) : 0;
  }
};

TEST_F(DockFixture, EnableDockingMakesTheFourDockBars) {
  struct Side {
    UINT nID;
    DWORD align;
  };
  const Side sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                        {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                        {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
                        {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM}};
  for (const Side& s : sides) {
    CControlBar* pBar = frame->GetControlBar(s.nID);
    ASSERT_NE(pBar, nullptr) << s.nID;
    EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CDockBar))) << s.nID;
    EXPECT_TRUE(pBar->IsDockBar());
    EXPECT_EQ(pBar->m_dwStyle & CBRS_ALIGN_ANY, s.align) << s.nID;
    EXPECT_EQ(pBar->GetParent(), frame);
    EXPECT_TRUE(pBar->m_bAutoDelete);
    CDockBar* pDock = static_cast<CDockBar*>(pBar);
    EXPECT_FALSE(pDock->m_bFloating);
    ASSERT_EQ(pDock->m_arrBars.GetSize(), 1);
    EXPECT_EQ(pDock->m_arrBars[0], nullptr);
  }
  EXPECT_EQ(frame->m_pFloatingFrameClass, RUNTIME_CLASS(CMiniDockFrameWnd));
  // Status bar, four dock bars and the two bars (not docked yet).
  EXPECT_EQ(frame->m_listControlBars.GetCount(), 7);
  frame->EnableDocking(CBRS_ALIGN_ANY);  // again: nothing new
  EXPECT_EQ(frame->m_listControlBars.GetCount(), 7);
  // Empty dock bars take no room.
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP);
  frame->ShowControlBar(&a, FALSE, FALSE);
  frame->ShowControlBar(&b, FALSE, FALSE);
  frame->RecalcLayout();
  EXPECT_EQ(InFrame(pane), CRect(0, 0, 400, 300 - StatusHeight()));
}

// A dock bar whose window cannot be made: EnableDocking throws the
// resource exception, and the dock bar (auto-deleting, already deleted by
// its failed creation) is not deleted again. The sides made before it stay;
// a second call makes the missing ones.
TEST(DockFailure, ADockBarThatCannotBeMadeIsDeletedOnce) {
  for (auto kind : {orvo::test::CreationRefusal::kCreateFails, orvo::test::CreationRefusal::kHookRefuses}) {
    SCOPED_TRACE(orvo::test::CreationRefusal::KindName(kind));
    auto* pFrame = new CDockFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Refused dock bar", WS_POPUP, CRect(20, 20, 420, 320)));
    orvo::test::DeletionWatch watch;
    ASSERT_TRUE(watch.Active());
    bool bThrown = false;
    {
      orvo::test::CreationRefusal refusal("AfxWnd", kind, AFX_IDW_DOCKBAR_BOTTOM);
      ASSERT_TRUE(refusal.Active());
      try {
        pFrame->EnableDocking(CBRS_ALIGN_ANY);
      } catch (CResourceException* e) {
        bThrown = true;
        e->Delete();
      }
      EXPECT_EQ(1, refusal.Refused());
    }
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
    EXPECT_NE(nullptr, pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)) << "the side made first";
    EXPECT_EQ(nullptr, pFrame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    for (UINT nId : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
      EXPECT_NE(nullptr, pFrame->GetControlBar(nId)) << nId;
    pFrame->DestroyWindow();  // deletes the frame
  }
}

TEST_F(DockFixture, DockIntoEachSide) {
  const int h = StatusHeight();
  const int bottom = 300 - h;
  struct Case {
    UINT nDockBar;
    DWORD align;
    CRect dock, bar, pane;
  };
  const Case cases[] = {
      {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP, {0, 0, 400, 26}, {0, 0, 120, 26}, {0, 26, 400, bottom}},
      {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM, {0, bottom - 26, 400, bottom}, {0, bottom - 26, 120, bottom},
       {0, 0, 400, bottom - 26}},
      {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT, {0, 0, 26, bottom}, {0, 0, 26, 90}, {26, 0, 400, bottom}},
      {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT, {374, 0, 400, bottom}, {374, 0, 400, 90}, {0, 0, 374, bottom}},
  };
  frame->ShowControlBar(&b, FALSE, FALSE);  // not docked: out of the way
  for (const Case& c : cases) {
    frame->DockControlBar(&a, c.nDockBar);
    frame->RecalcLayout();
    CDockBar* pDock = Dock(c.nDockBar);
    EXPECT_EQ(a.m_pDockBar, pDock) << c.nDockBar;
    EXPECT_EQ(a.GetParent(), pDock) << c.nDockBar;
    EXPECT_EQ(a.m_dwStyle & CBRS_ALIGN_ANY, c.align) << c.nDockBar;
    EXPECT_FALSE(a.IsFloating());
    EXPECT_EQ(Rows(pDock), "[A]") << c.nDockBar;
    EXPECT_EQ(InFrame(*pDock), c.dock) << c.nDockBar << " " << Str(InFrame(*pDock));
    EXPECT_EQ(InFrame(a), c.bar) << c.nDockBar << " " << Str(InFrame(a));
    EXPECT_EQ(InFrame(pane), c.pane) << c.nDockBar << " " << Str(InFrame(pane));
    EXPECT_EQ(a.m_pDockContext->m_uMRUDockID, c.nDockBar);
    // Moving on left nothing behind (no placeholder between docked sides).
    for (UINT nOther : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM})
      if (nOther != c.nDockBar) {
        EXPECT_EQ(Rows(Dock(nOther)), "") << c.nDockBar << " " << nOther;
      }
  }
  // The first side the bar may dock to when none is named: the top.
  b.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM);
  frame->DockControlBar(&b);
  EXPECT_EQ(DockIdOf(b), static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
}

TEST_F(DockFixture, DockBesideAnotherBarAndInRows) {
  CDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  struct Step {
    const char* what;
    CRect drop;  // frame client coordinates; empty: no rectangle
    std::string rows;
    CRect barB;   // in the frame
    int dockHeight;
  };
  const Step steps[] = {
      {"no rectangle: a new row", CRect(), "[A] [B]", {0, 24, 120, 50}, 50},
      {"right of A: same row, keeps its place", {200, 0, 320, 26}, "[A B]", {200, 0, 320, 26}, 26},
      {"over A's right end: pushed after A", {60, 2, 180, 28}, "[A B]", {118, 0, 238, 26}, 26},
      {"below the row", {10, 30, 130, 56}, "[A] [B]", {10, 24, 130, 50}, 50},
      {"above the first row", {0, -20, 120, 6}, "[B] [A]", {0, 0, 120, 26}, 50},
  };
  for (const Step& s : steps) {
    if (s.drop.IsRectNull()) {
      frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP);
    } else {
      CRect screen = ScreenRectInFrame(s.drop.left, s.drop.top, s.drop.right, s.drop.bottom);
      frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &screen);
    }
    frame->RecalcLayout();
    EXPECT_EQ(Rows(top), s.rows) << s.what;
    EXPECT_EQ(InFrame(b), s.barB) << s.what << " " << Str(InFrame(b));
    EXPECT_EQ(InFrame(*top).Height(), s.dockHeight) << s.what;
    EXPECT_EQ(top->FindBar(&b) > 0, true) << s.what;
  }
}

TEST_F(DockFixture, BarsWrapWhenTheFrameNarrows) {
  CDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  CRect drop = ScreenRectInFrame(200, 0, 320, 26);
  frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &drop);
  frame->RecalcLayout();
  struct Width {
    int cx;
    std::string rows;
    CRect barB;
  };
  const Width widths[] = {
      {400, "[A B]", {200, 0, 320, 26}},
      {250, "[A B]", {130, 0, 250, 26}},   // pulled back inside
      {200, "[A B]", {118, 0, 238, 26}},   // no further than A allows
      {110, "[A] [B]", {0, 24, 120, 50}},  // nothing of it would show: a row of its own
  };
  for (const Width& w : widths) {
    frame->SetWindowPos(nullptr, 0, 0, w.cx, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Rows(top), w.rows) << w.cx;
    EXPECT_EQ(InFrame(b), w.barB) << w.cx << " " << Str(InFrame(b));
  }
}

TEST_F(DockFixture, FloatControlBarAndDockBackIntoThePlaceholder) {
  frame->ShowWindow(SW_SHOWNA);
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  CRect drop = ScreenRectInFrame(200, 0, 320, 26);
  frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &drop);
  frame->RecalcLayout();
  CDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
  frame->FloatControlBar(&a, CPoint(500, 100));
  ASSERT_NE(a.m_pDockBar, nullptr);
  EXPECT_TRUE(a.IsFloating());
  EXPECT_TRUE(a.m_pDockBar->m_bFloating);
  EXPECT_EQ(DockIdOf(a), static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT));
  CMiniDockFrameWnd* mini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, a.GetParentFrame());
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(&mini->m_wndDockBar, a.m_pDockBar);
  EXPECT_EQ(mini->m_wndDockBar.m_pDockSite, frame);  // listed with the main frame
  EXPECT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_FLOAT), &mini->m_wndDockBar);
  EXPECT_EQ(a.m_pDockSite, frame);
  EXPECT_EQ(a.m_dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOATING), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_FLOATING));
  EXPECT_TRUE(mini->IsWindowVisible());
  EXPECT_TRUE(mini->GetExStyle() & WS_EX_TOOLWINDOW);
  CRect rc;
  mini->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(500, 100));
  mini->GetClientRect(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 120, 26));
  CString title;
  mini->GetWindowText(title);
  EXPECT_EQ(title, "Bar A");
  // The top dock bar keeps A's place; B stays where it was.
  EXPECT_EQ(Rows(top), "[#" + std::to_string(kIdBarA) + " B]");
  EXPECT_EQ(InFrame(b), CRect(200, 0, 320, 26));
  EXPECT_EQ(a.m_pDockContext->m_ptMRUFloatPos, CPoint(500, 100));
  // Commands of a floating bar's buttons still reach the main frame.
  go.SendMessage(BM_CLICK);
  EXPECT_EQ(frame->m_nGo, 1);
  // The idle update reaches the floating bar, with the main frame as target.
  a.m_updates.clear();
  theApp.OnIdle(0);
  EXPECT_EQ(a.m_updates, std::vector<std::string>{"site"});
  // Floated again to another place: the same frame moves.
  frame->FloatControlBar(&a, CPoint(520, 140));
  EXPECT_EQ(a.GetParentFrame(), mini);
  mini->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(520, 140));
  // Docked again without a rectangle: back into its placeholder.
  HWND hWndMini = mini->m_hWnd;
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  EXPECT_EQ(Rows(top), "[A B]");
  EXPECT_EQ(InFrame(a), CRect(0, 0, 120, 26));
  EXPECT_FALSE(::IsWindowVisible(hWndMini));  // hidden at once ...
  theApp.OnIdle(0);
  EXPECT_FALSE(::IsWindow(hWndMini));  // ... and gone at idle
  EXPECT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_FLOAT), nullptr);
}

TEST_F(DockFixture, ToggleDockingByDoubleClicks) {
  frame->ShowWindow(SW_SHOWNA);
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_LEFT);
  frame->RecalcLayout();
  // A double click on the gripper (no item there) floats the bar where it is.
  CRect before;
  a.GetWindowRect(&before);
  a.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 40));
  ASSERT_TRUE(a.IsFloating());
  CMiniDockFrameWnd* mini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, a.GetParentFrame());
  ASSERT_NE(mini, nullptr);
  CRect rc;
  mini->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), before.TopLeft());
  // On the floating frame's caption: docked back into the left side.
  mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rc.left + 10, rc.top + 5));
  EXPECT_EQ(DockIdOf(a), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(Rows(Dock(AFX_IDW_DOCKBAR_LEFT)), "[A]");
  EXPECT_EQ(InFrame(a), CRect(0, 0, 26, 90));
  // Again on the bar: floats at the last floating place.
  a.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 40));
  ASSERT_TRUE(a.IsFloating());
  a.GetParentFrame()->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), before.TopLeft());
  // A double click on an item is the item's.
  go.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(a.IsFloating());
}

TEST_F(DockFixture, ClosingTheFloatingFrameHidesItsBar) {
  frame->ShowWindow(SW_SHOWNA);
  frame->FloatControlBar(&b, CPoint(300, 300));
  CFrameWnd* mini = b.GetParentFrame();
  ASSERT_TRUE(mini != nullptr && mini != frame);
  mini->SendMessage(WM_CLOSE);
  EXPECT_FALSE(b.IsWindowVisible());
  EXPECT_FALSE(mini->IsWindowVisible());
  EXPECT_TRUE(::IsWindow(mini->m_hWnd));  // kept: the bar may be shown again
  frame->ShowControlBar(&b, TRUE, FALSE);
  theApp.OnIdle(0);
  EXPECT_TRUE(mini->IsWindowVisible());
}

TEST_F(DockFixture, DestroyingTheFrameWithAFloatingBar) {
  frame->ShowWindow(SW_SHOWNA);
  frame->FloatControlBar(&b, CPoint(300, 300));
  HWND hWndMini = b.GetParentFrame()->m_hWnd;
  frame->DestroyWindow();
  frame = nullptr;
  EXPECT_FALSE(::IsWindow(hWndMini));
  EXPECT_EQ(b.m_hWnd, nullptr);
  EXPECT_EQ(a.m_hWnd, nullptr);
}

TEST_F(DockFixture, Screenshot) {
  frame->ShowWindow(SW_SHOW);
  frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  frame->FloatControlBar(&b, CPoint(300, 200));
  frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  theApp.OnIdle(0);
  frame->UpdateWindow();
  CRect rcFrame, rcMini;
  frame->GetWindowRect(&rcFrame);
  b.GetParentFrame()->GetWindowRect(&rcMini);
  CRect all;
  all.UnionRect(rcFrame, rcMini);
  all.InflateRect(10, 10);
  // The docked bar's face beside its button is the button face.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const int x = rcFrame.left - all.left + 30, y = rcFrame.top - all.top + 13;
  orvo::test::Image shot =
      orvo::test::CaptureWhen(all, [&](const orvo::test::Image& s) { return orvo::test::PixelAt(s, x, y) == face; });
  ASSERT_TRUE(orvo::test::WritePng("frame_docked_and_floating.png", shot));
  EXPECT_EQ(orvo::test::PixelAt(shot, x, y), face);
}

}  // namespace
