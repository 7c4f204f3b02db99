// LAB's top dock bar under Wine, where the Standard and Format toolbars
// share one row: a frame made narrower (SetWindowPos, as a user's sizing
// would) first compresses the row on its line, and only below the
// toolbars' minimal lengths does Format wrap onto a second line; the entry
// list keeps one row all along, so widening the frame again brings Format
// back beside Standard. A bar that takes a whole row gets the dock bar's
// full length. Standard moved along its row (the drag step's live move)
// pushes Format to the end and swaps with it. Pictures of the rows go to
// the test's folder (outer_rows_*.png).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ExtDockBar.h"
#include "ExtToolControlBar.h"
#include "OuterRowLayout.h"
#include "lab_test_kit.h"
#include "message_pump.h"
#include "png_file.h"
#include "screen_capture.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("OuterDockBarLabTest") {}
};
CTestApp theApp;

constexpr char kLogPath[] = "outer_dock_bar_lab.log";

// A toolbar that keeps a row to itself, as the menu bar does.
class CWholeRowBar : public CExtToolControlBar {
 public:
  bool OccupiesWholeRow() const override { return true; }
};

CRect WindowIn(CWnd* pWnd, CWnd* pTo) {
  CRect rc;
  pWnd->GetWindowRect(&rc);
  pTo->ScreenToClient(&rc);
  return rc;
}

class OuterDockBarLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = labtest::OpenLab(kLogPath, 1, CRect(20, 20, 820, 580), 1000);
    ASSERT_NE(nullptr, m_pFrame);
    m_pStandard = m_pFrame->LabToolbar(kLabStandard);
    m_pFormat = m_pFrame->LabToolbar(kLabFormat);
    m_pTop = DYNAMIC_DOWNCAST(CExtDockOuterBar, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    ASSERT_NE(nullptr, m_pStandard);
    ASSERT_NE(nullptr, m_pFormat);
    ASSERT_NE(nullptr, m_pTop) << "the top dock bar is not the outer dock bar";
  }
  void TearDown() override {
    labtest::CloseLab(m_pFrame, 500);
    std::remove(kLogPath);
  }
  // "[S F]" style: the top dock bar's entries, S Standard, F Format, ? other.
  std::string Entries() const {
    std::string out;
    for (INT_PTR i = 0; i < m_pTop->m_arrBars.GetSize(); ++i) {
      void* p = m_pTop->m_arrBars[i];
      out += p == nullptr ? "|" : p == m_pStandard ? "S" : p == m_pFormat ? "F" : "?";
    }
    return out;
  }
  std::string Seen() const {
    std::ostringstream s;
    const CRect top = WindowIn(m_pTop, m_pFrame), st = WindowIn(m_pStandard, m_pTop), fo = WindowIn(m_pFormat, m_pTop);
    s << "entries " << Entries() << " dock bar " << top.Width() << "x" << top.Height() << " Standard (" << st.left
      << "," << st.top << "," << st.right << "," << st.bottom << ") Format (" << fo.left << "," << fo.top << ","
      << fo.right << "," << fo.bottom << ")";
    return s.str();
  }
  // The frame resized so that the top dock bar is cx long; true once it is.
  bool DockBarLength(int cx) {
    CRect frame;
    m_pFrame->GetWindowRect(&frame);
    const int extra = frame.Width() - WindowIn(m_pTop, m_pFrame).Width();
    m_pFrame->SetWindowPos(nullptr, 0, 0, cx + extra, frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return orvo::test::PumpMessagesUntil([&] { return WindowIn(m_pTop, m_pFrame).Width() == cx; }, 10000);
  }
  // The top dock bar as the screen shows it, into the test's folder.
  void Shot(const std::string& name) {
    labtest::PumpUntilIdle(300);
    CRect rc;
    m_pTop->GetWindowRect(&rc);
    rc.InflateRect(0, 0, 0, 4);
    EXPECT_TRUE(orvo::test::WritePng(name, orvo::test::CaptureScreen(rc))) << name;
  }
  // The drag step's live move of a toolbar along its row: the dock bar's
  // layout rectangle is its window moved to (0, 0) and it is no layout
  // query meanwhile. True when the step reports the row squeezed.
  bool MoveInRow(CExtToolControlBar* pBar, int delta) {
    const BOOL bQuery = m_pTop->m_bLayoutQuery;
    const CRect rcLayout = m_pTop->m_rectLayout;
    const CRect top = WindowIn(m_pTop, m_pFrame);
    m_pTop->m_bLayoutQuery = FALSE;
    m_pTop->m_rectLayout = CRect(0, 0, top.Width(), top.Height());
    bool compressed = false;
    m_pTop->MoveBarInRow(pBar, delta, &compressed);
    m_pTop->m_bLayoutQuery = bQuery;
    m_pTop->m_rectLayout = rcLayout;
    return compressed;
  }
  static extdock::RowPositionRecord& RecordOf(CExtToolControlBar* pBar) {
    return *static_cast<extdock::RowPositionRecord*>(pBar->GetRowPositionRecord());
  }
  static int MinimalLength(CExtToolControlBar* pBar) {
    CRect window, client;
    pBar->GetWindowRect(&window);
    pBar->GetClientRect(&client);
    return pBar->GetMinSize().cx + window.Width() - client.Width();
  }
  CLabFrame* m_pFrame = nullptr;
  CExtToolControlBar* m_pStandard = nullptr;
  CExtToolControlBar* m_pFormat = nullptr;
  CExtDockOuterBar* m_pTop = nullptr;
};

TEST_F(OuterDockBarLabTest, ANarrowedFrameCompressesTheRowBeforeItWrapsAndAWiderOneUnwrapsIt) {
  const std::string wide = Seen();
  ASSERT_EQ("|SF|", Entries()) << wide;
  const CRect st0 = WindowIn(m_pStandard, m_pTop), fo0 = WindowIn(m_pFormat, m_pTop);
  ASSERT_EQ(st0.top, fo0.top) << wide;
  const int thick = WindowIn(m_pTop, m_pFrame).Height();
  const int full = fo0.right, minimal = MinimalLength(m_pStandard) + MinimalLength(m_pFormat);
  ASSERT_LT(minimal + 20, full) << "the toolbars cannot be compressed at all: " << wide;

  Shot("outer_rows_wide.png");
  struct Step {
    const char* what;
    int length;
    bool oneLine;
    const char* shot;
  };
  const Step steps[] = {
      {"between the full and the minimal lengths", (full + minimal) / 2, true, "outer_rows_compressed.png"},
      {"at the minimal lengths", minimal, true, "outer_rows_minimal.png"},
      {"one pixel below them", minimal - 1, false, "outer_rows_wrapped.png"},
      {"wide again", full + 100, true, "outer_rows_widened.png"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(DockBarLength(step.length)) << step.what << ": " << Seen();
    Shot(step.shot);
    const std::string seen = Seen();
    const CRect st = WindowIn(m_pStandard, m_pTop), fo = WindowIn(m_pFormat, m_pTop);
    EXPECT_EQ("|SF|", Entries()) << step.what << ": the entry list keeps one row; " << seen;
    EXPECT_EQ(step.oneLine, st.top == fo.top) << step.what << ": " << seen;
    if (step.oneLine) {
      EXPECT_LE(st.right, fo.left) << step.what << ": " << seen;
      EXPECT_LE(fo.right, step.length) << step.what << ": " << seen;
      EXPECT_EQ(thick, WindowIn(m_pTop, m_pFrame).Height()) << step.what << ": one line thick; " << seen;
    } else {
      EXPECT_GE(fo.top, st.bottom - 1) << step.what << ": Format on the second line; " << seen;
      EXPECT_GT(WindowIn(m_pTop, m_pFrame).Height(), thick) << step.what << ": two lines thick; " << seen;
    }
  }
  const CRect st = WindowIn(m_pStandard, m_pTop), fo = WindowIn(m_pFormat, m_pTop);
  EXPECT_EQ(st0.Width(), st.Width()) << "Standard's length back: " << wide << " / " << Seen();
  EXPECT_EQ(fo0.Width(), fo.Width()) << "Format's length back: " << wide << " / " << Seen();
}

// Dragged along a row squeezed onto one line, a toolbar that is not the
// row's first changes the length it wants instead of its place: toward the
// row's end it gives up the distance (never below its minimal length),
// toward the row's start it takes it back (never beyond its full length).
// The step reports the row squeezed; the entries keep their order.
TEST_F(OuterDockBarLabTest, AToolbarDraggedInASqueezedRowChangesItsLengthNotItsPlace) {
  ASSERT_EQ("|SF|", Entries()) << Seen();
  const int full = WindowIn(m_pFormat, m_pTop).right;
  const int minimal = MinimalLength(m_pStandard) + MinimalLength(m_pFormat);
  const int fullFormat = WindowIn(m_pFormat, m_pTop).Width();
  ASSERT_LT(minimal + 40, full) << "the toolbars cannot be compressed at all: " << Seen();
  ASSERT_TRUE(DockBarLength((full + minimal) / 2)) << Seen();
  ASSERT_NE(nullptr, m_pFormat->GetRowPositionRecord());
  extdock::RowPositionRecord& rec = RecordOf(m_pFormat);
  m_pFrame->RecalcLayout();
  labtest::PumpUntilIdle(300);
  const int wanted0 = rec.nPreferredLengthHorz;
  ASSERT_GT(wanted0, 0) << "no length wanted yet";
  struct Step {
    int delta;
    int wanted;  // the length Format wants after the step
  };
  const Step steps[] = {{20, wanted0 - 20}, {20, wanted0 - 40}, {-20, wanted0 - 20},
                        {-1000, fullFormat}, {1000, MinimalLength(m_pFormat) - 0}};
  for (const Step& step : steps) {
    const extdock::LayRect place = rec.rcPreferred;
    EXPECT_TRUE(MoveInRow(m_pFormat, step.delta)) << step.delta << ": the row is not reported squeezed; " << Seen();
    labtest::PumpUntilIdle(300);
    EXPECT_EQ("|SF|", Entries()) << step.delta << ": " << Seen();
    EXPECT_EQ(step.wanted, rec.nPreferredLengthHorz) << step.delta << ": " << Seen();
    EXPECT_TRUE(place == rec.rcPreferred) << step.delta << ": the wanted place moved";
    const CRect st = WindowIn(m_pStandard, m_pTop), fo = WindowIn(m_pFormat, m_pTop);
    EXPECT_EQ(st.top, fo.top) << step.delta << ": " << Seen();
    EXPECT_LE(st.right, fo.left) << step.delta << ": " << Seen();
  }
  Shot("outer_rows_squeezed_move.png");
}

TEST_F(OuterDockBarLabTest, ABarThatTakesAWholeRowGetsTheDockBarsLength) {
  CWholeRowBar bar;
  ASSERT_TRUE(bar.CreateBar("Whole", m_pFrame, 0xE8F0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
  static const UINT kButtons[] = {kLabCmdNew, kLabCmdOpen};
  ASSERT_TRUE(bar.SetButtons(kButtons, 2));
  bar.EnableDocking(CBRS_ALIGN_ANY);
  m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  m_pFrame->RecalcLayout();
  labtest::PumpUntilIdle(500);
  for (int length : {700, 520}) {
    ASSERT_TRUE(DockBarLength(length)) << Seen();
    labtest::PumpUntilIdle(300);
    const CRect rc = WindowIn(&bar, m_pTop);
    EXPECT_EQ(0, rc.left) << length;
    EXPECT_EQ(length, rc.right) << length << ": " << Seen();
  }
  bar.DestroyWindow();
}

// The drag step of a toolbar inside its own row: the dock bar's layout
// rectangle is its window moved to (0, 0) and it is not a layout query.
// Standard dragged right in 20-pixel steps pushes Format to the row's end
// and then swaps places with it; dragged back left it swaps back.
TEST_F(OuterDockBarLabTest, TheFirstToolbarDraggedPastTheSecondSwapsWithIt) {
  ASSERT_EQ("|SF|", Entries()) << Seen();
  Shot("outer_rows_before_move.png");
  const int length = WindowIn(m_pTop, m_pFrame).Width();
  auto move = [&](int delta) {
    const BOOL bQuery = m_pTop->m_bLayoutQuery;
    const CRect rcLayout = m_pTop->m_rectLayout;
    m_pTop->m_bLayoutQuery = FALSE;
    m_pTop->m_rectLayout = CRect(0, 0, length, WindowIn(m_pTop, m_pFrame).Height());
    bool compressed = false;
    m_pTop->MoveBarInRow(m_pStandard, delta, &compressed);
    m_pTop->m_bLayoutQuery = bQuery;
    m_pTop->m_rectLayout = rcLayout;
  };
  std::string trail;
  for (int step = 0; step < length / 20 + 5 && Entries() == "|SF|"; ++step) {
    move(20);
    trail += " " + std::to_string(WindowIn(m_pStandard, m_pTop).left);
  }
  ASSERT_EQ("|FS|", Entries()) << "Standard's left edges:" << trail << "; " << Seen();
  Shot("outer_rows_swapped.png");
  CRect st = WindowIn(m_pStandard, m_pTop), fo = WindowIn(m_pFormat, m_pTop);
  EXPECT_EQ(st.top, fo.top) << Seen();
  EXPECT_LE(fo.right, st.left) << Seen();
  EXPECT_LE(st.right, length) << Seen();
  trail.clear();
  for (int step = 0; step < length / 20 + 5 && Entries() == "|FS|"; ++step) {
    move(-20);
    trail += " " + std::to_string(WindowIn(m_pStandard, m_pTop).left);
  }
  ASSERT_EQ("|SF|", Entries()) << "Standard's left edges:" << trail << "; " << Seen();
  Shot("outer_rows_swapped_back.png");
  st = WindowIn(m_pStandard, m_pTop);
  fo = WindowIn(m_pFormat, m_pTop);
  EXPECT_LE(st.right, fo.left) << Seen();
}

// Format in a row of its own below Standard, taken up into Standard's row
// (the drag step's move to the adjacent row, by the distance from its left
// edge to where the drag takes it): over the first half of
// Standard it goes in front of it, further along after it; the emptied row
// goes and the frame's next layout puts both on one line.
TEST_F(OuterDockBarLabTest, AToolbarTakenToTheAdjacentRowLandsThereInOrder) {
  struct Case {
    int nearEdge;  // where the drag takes Format's left edge
    const char* entries;
  };
  const Case cases[] = {{0, "|FS|"}, {200, "|SF|"}, {400, "|SF|"}};
  for (const Case& c : cases) {
    m_pTop->InsertBarAsRow(m_pStandard, m_pFormat, false);
    m_pFrame->RecalcLayout();
    labtest::PumpUntilIdle(300);
    ASSERT_EQ("|S|F|", Entries()) << Seen();
    if (c.nearEdge == 200) Shot("outer_rows_own_row.png");
    CExtControlBar::RowBarArray row;
    row.Add(m_pStandard);
    const int delta = c.nearEdge - WindowIn(m_pFormat, m_pTop).left;
    ASSERT_TRUE(m_pTop->MoveBarToAdjacentRow(m_pFormat, row, delta)) << c.nearEdge << ": " << Seen();
    m_pFrame->RecalcLayout();
    labtest::PumpUntilIdle(300);
    EXPECT_EQ(c.entries, Entries()) << c.nearEdge << ": " << Seen();
    const CRect st = WindowIn(m_pStandard, m_pTop), fo = WindowIn(m_pFormat, m_pTop);
    EXPECT_EQ(st.top, fo.top) << c.nearEdge << ": " << Seen();
    if (c.nearEdge == 200) Shot("outer_rows_moved_up.png");
  }
}

}  // namespace
