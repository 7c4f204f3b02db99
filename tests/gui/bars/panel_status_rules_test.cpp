// The panel bar's sizes and the themed status bar's geometry and answers,
// without windows.
#include <gtest/gtest.h>

#include "PanelBarLayout.h"
#include "StatusBarRules.h"

namespace {

// All four margins are 5, so a child gains 10 in each direction: 100 x 20 makes a 110 x 30 panel
// before any frame or gripper.
const RECT kMargins{5, 5, 5, 5};

// Sets exactly one of the two docked flags. A test for a bar that is not docked has to clear both
// afterwards.
extpanel::PanelFacts Docked(SIZE sizeChild, bool bHorz) {
  extpanel::PanelFacts f;
  f.bDockedHorz = bHorz;
  f.bDockedVert = !bHorz;
  // Each entry gets the same size, so these tests cannot tell which entry the layout picked.
  for (SIZE& s : f.sizePanel) s = extpanel::PanelSize(sizeChild, kMargins);
  return f;
}

// The frame adds 2 in each direction: 100 + 10 + 2 = 112 and 20 + 10 + 2 = 32. With no child, the
// margins and frame still leave 12 x 12.
TEST(PanelBarLayout, DockedSizeIsChildPlusMarginsPlusFrame) {
  struct Case {
    const char* name;
    SIZE child;
    bool bHorz;
    bool bGripper, bOnTop;
    SIZE expected;
    int nStored;
  } cases[] = {
      {"100x20 child at the top", {100, 20}, true, false, true, {112, 32}, extpanel::kDockedHorz},
      {"no child", {0, 0}, true, false, true, {12, 12}, extpanel::kDockedHorz},
      {"no child at the left", {0, 0}, false, false, true, {12, 12}, extpanel::kDockedVert},
      {"gripper across the top", {100, 20}, true, true, true, {112, 32 + 9}, extpanel::kDockedHorz},
      {"gripper along the left", {100, 20}, true, true, false, {112 + 9, 32}, extpanel::kDockedHorz},
  };
  for (const Case& c : cases) {
    extpanel::PanelFacts f = Docked(c.child, c.bHorz);
    f.bHasGripper = c.bGripper;
    // Chooses the side that pays for the gripper: a caption on top adds its 9 to the height,
    // otherwise the 9 goes to the width.
    f.bCaptionOnTop = c.bOnTop;
    // Set for the rows without a gripper too; their expected sizes show that it is then ignored.
    f.sizeCaption = SIZE{9, 9};
    const extpanel::PanelResult r = extpanel::ComputePanelLayout(f);
    EXPECT_EQ(c.expected.cx, r.size.cx) << c.name;
    EXPECT_EQ(c.expected.cy, r.size.cy) << c.name;
    EXPECT_EQ(c.nStored, r.nStored) << c.name;
  }
}

TEST(PanelBarLayout, FloatingHasNoFrameAndABarWithoutDockSiteGrowsAcross) {
  extpanel::PanelFacts f = Docked(SIZE{100, 20}, true);
  f.bDockedHorz = f.bDockedVert = false;
  f.bFloating = true;
  extpanel::PanelResult r = extpanel::ComputePanelLayout(f);
  EXPECT_EQ(110, r.size.cx);
  EXPECT_EQ(30, r.size.cy);
  EXPECT_EQ(extpanel::kFloating, r.nStored);
  // Neither docked nor floating: a fixed 20 x 20 inside the frame.
  f.bFloating = false;
  // The facts carry over from the floating step with only that flag cleared. The child's size no
  // longer counts: 20 + 2 = 22, and -1 means that no place's record is to be updated.
  r = extpanel::ComputePanelLayout(f);
  EXPECT_EQ(22, r.size.cx);
  EXPECT_EQ(22, r.size.cy);
  EXPECT_EQ(-1, r.nStored);
  // Without a dock site the width grows by 4, or the height when docked
  // along the top or bottom.
  f.bHasDockSite = false;
  r = extpanel::ComputePanelLayout(f);
  EXPECT_EQ(26, r.size.cx);
  EXPECT_EQ(22, r.size.cy);
  // Starts again from a docked bar, since both docked flags were cleared above. The extra 4 now
  // goes to the height: 32 + 4 = 36.
  f = Docked(SIZE{100, 20}, true);
  f.bHasDockSite = false;
  r = extpanel::ComputePanelLayout(f);
  EXPECT_EQ(112, r.size.cx);
  EXPECT_EQ(36, r.size.cy);
}

TEST(StatusBarRules, LastPaneEndsBeforeTheGripOrAtItsWidth) {
  const extstatus::Metrics m;  // edge 2, small icon 16
  const RECT rcClient{0, 0, 400, 22};
  extstatus::LastPane pane;
  // The pane's own right edge, 380, differs from each expected result, so a function that merely
  // returned it would fail.
  pane.rcItem = RECT{100, 2, 380, 20};
  pane.bStretch = true;
  pane.bSizeGrip = true;
  EXPECT_EQ(400 - 16 - 2, extstatus::LastPaneRight(pane, rcClient, m));
  pane.bSizeGrip = false;
  EXPECT_EQ(400, extstatus::LastPaneRight(pane, rcClient, m));
  pane.bStretch = false;
  pane.cxWidth = 50;
  // Without stretching, the client's width plays no part: the pane ends at 156, counted from its
  // left edge.
  EXPECT_EQ(100 + 6 + 50, extstatus::LastPaneRight(pane, rcClient, m));
}

TEST(StatusBarRules, PaneControlSitsInsideThePane) {
  const extstatus::Metrics m;
  const RECT rcPane{10, 2, 110, 20};
  // With both flags off the control is inset by 2 on all four sides.
  const RECT rcBordered = extstatus::PaneControlRect(rcPane, false, false, m);
  EXPECT_EQ(12, rcBordered.left);
  EXPECT_EQ(4, rcBordered.top);
  EXPECT_EQ(108, rcBordered.right);
  EXPECT_EQ(18, rcBordered.bottom);
  // Exactly one flag is set on each pass. Either one reduces the vertical inset to 1 while the
  // horizontal inset stays 2.
  for (const bool bNoBorders : {true, false}) {
    const RECT rc = extstatus::PaneControlRect(rcPane, bNoBorders, !bNoBorders, m);
    EXPECT_EQ(12, rc.left);
    EXPECT_EQ(3, rc.top);
    EXPECT_EQ(108, rc.right);
    EXPECT_EQ(19, rc.bottom);
  }
}

// The rows fix the precedence: a disallowed grip gives the client answer whatever the base said,
// while a frame that cannot be resized, or a point outside the grip, keeps the base answer.
TEST(StatusBarRules, GripAnswersTheCornerOnlyWhenTheFrameCanBeResized) {
  struct Case {
    const char* name;
    bool bAllowed, bResizable, bInGrip, bRtl;
    int nBase, expected;
  } cases[] = {
      {"in the grip", true, true, true, false, 1, extstatus::kHitBottomRight},
      {"in the grip, right to left", true, true, true, true, 1, extstatus::kHitBottomLeft},
      {"maximised: the base answer", true, false, true, false, 1, 1},
      {"maximised, base answer kept", true, false, true, false, 18, 18},
      {"outside the grip", true, true, false, false, 1, 1},
      {"grip off, base not client", false, true, true, false, 18, extstatus::kHitClient},
  };
  for (const Case& c : cases) {
    extstatus::NcHit hit;
    hit.bGripAllowed = c.bAllowed;
    hit.bFrameResizable = c.bResizable;
    hit.bInGrip = c.bInGrip;
    hit.bRightToLeft = c.bRtl;
    hit.nBaseAnswer = c.nBase;
    EXPECT_EQ(c.expected, extstatus::NcHitTestAnswer(hit)) << c.name;
  }
  EXPECT_TRUE(extstatus::CanFrameResize(SIZE{112, 27}, SIZE{800, 600}));
  // One dimension equal to the limit still leaves the frame resizable; it takes both to refuse, as
  // the next line checks.
  EXPECT_TRUE(extstatus::CanFrameResize(SIZE{800, 27}, SIZE{800, 600}));
  EXPECT_FALSE(extstatus::CanFrameResize(SIZE{800, 600}, SIZE{800, 600}));
  // The square is 16 wide and high in the bottom right corner: 400 - 16 = 384 and 22 - 16 = 6.
  const RECT rcSquare = extstatus::GripSquare(RECT{0, 0, 400, 22}, extstatus::Metrics());
  EXPECT_EQ(384, rcSquare.left);
  EXPECT_EQ(6, rcSquare.top);
  // Painting uses the same left edge but starts at the top of the client area, not at the square's
  // top.
  const RECT rcPaint = extstatus::GripPaintRect(RECT{0, 0, 400, 22}, extstatus::Metrics());
  EXPECT_EQ(384, rcPaint.left);
  EXPECT_EQ(0, rcPaint.top);
}

// The values are compared as plain numbers, so renumbering the modes fails here. With the first
// argument true, a nonzero third argument wins over the second, and a nonzero second turns 1 into
// 2.
TEST(StatusBarRules, PaneModeKeepsTheNumbers) {
  EXPECT_EQ(2, extstatus::PaneMode(false, 5, 0));
  EXPECT_EQ(1, extstatus::PaneMode(true, 0, 0));
  EXPECT_EQ(2, extstatus::PaneMode(true, 7, 0));
  EXPECT_EQ(3, extstatus::PaneMode(true, 7, 3));
}

}  // namespace
