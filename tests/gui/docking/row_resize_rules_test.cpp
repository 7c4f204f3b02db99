// The splitter drags' arithmetic: row thickness from the cursor on each
// side, bar length from either splitter, the commit that keeps both bars at
// their minimums, the outline's bounds and rectangle, lengths given back.
#include "RowResizeRules.h"

#include <gtest/gtest.h>

namespace {

using namespace extdock;

// Half the splitter, 2 here, is added to the cursor distance on each side. Top and left bars give
// cursor + 2, so 148 becomes 150. Bottom and right bars grow against the axis and give current -
// cursor + 2, so 150 with the cursor at -50 becomes 202.
TEST(RowResizeRules, RowThicknessFollowsTheCursorOnEachSide) {
  // Frame 800 x 600, minimum extents 30 across both ways, splitter 4.
  struct Case {
    const char* what;
    DockSide side;
    // Only the coordinate across the row matters: y for top and bottom, x for left and right. The
    // values fit a cursor measured from the bar's own top left corner, so a negative one lies
    // outside the bar.
    int x, y;
    int current;
    int expected;
  };
  // The limits are 2 * 30 = 60 below, and 600 - 30 = 570 or 800 - 30 = 770 above. The right bar
  // with the cursor at 500 would come to 150 - 500 + 2 = -348 and is raised to 60.
  const Case cases[] = {
      {"top: the splitter is the bar's bottom edge", DockSide::kTop, 0, 148, 150, 150},
      {"top: dragged down", DockSide::kTop, 0, 198, 150, 200},
      {"bottom: dragged up by 50", DockSide::kBottom, 0, -50, 150, 202},
      {"left", DockSide::kLeft, 118, 0, 120, 120},
      {"right: dragged left by 30", DockSide::kRight, -30, 0, 120, 152},
      {"never below twice the minimum", DockSide::kTop, 0, 10, 150, 60},
      {"never below twice the minimum, right", DockSide::kRight, 500, 0, 150, 60},
      {"at most what the frame leaves (height less the minimum)", DockSide::kTop, 0, 5000, 150, 570},
      {"at most what the frame leaves (width less the minimum)", DockSide::kLeft, 5000, 0, 150, 770},
  };
  for (const Case& c : cases) {
    RowResizeInput in;
    in.side = c.side;
    in.frameWidth = 800;
    in.frameHeight = 600;
    in.minExtentHorz = in.minExtentVert = 30;
    in.cursorX = c.x;
    in.cursorY = c.y;
    in.splitterThickness = 4;
    in.currentThickness = c.current;
    // No valid thickness is negative, so -1 shows whether the output was written.
    int thickness = -1;
    ASSERT_TRUE(NewRowThickness(in, &thickness)) << c.what;
    EXPECT_EQ(thickness, c.expected) << c.what;
  }
}

TEST(RowResizeRules, AFrameTooSmallForAnyRowIgnoresTheMove) {
  RowResizeInput in;
  in.side = DockSide::kTop;
  in.frameWidth = 800;
  in.frameHeight = 30;
  in.minExtentHorz = in.minExtentVert = 30;
  int thickness = -1;
  EXPECT_FALSE(NewRowThickness(in, &thickness));
  // The height is made good again so that the width of 20 alone causes the refusal, although a top
  // row is sized by height.
  in.frameHeight = 600;
  in.frameWidth = 20;
  EXPECT_FALSE(NewRowThickness(in, &thickness)) << "either direction too small";
  // A refused move leaves the caller's value as it was, after both calls.
  EXPECT_EQ(thickness, -1);
}

TEST(RowResizeRules, BarLengthFromEitherSplitter) {
  // Trailing: the splitter is the bar's far edge; leading: its near edge.
  EXPECT_EQ(NewBarLength(true, 198, 4, 200, 40), 200);
  // Trailing adds half the splitter to the cursor: 248 + 2 = 250. The next line gets 10 + 2 = 12,
  // which the minimum raises to 40.
  EXPECT_EQ(NewBarLength(true, 248, 4, 200, 40), 250);
  EXPECT_EQ(NewBarLength(true, 10, 4, 200, 40), 40);
  EXPECT_EQ(NewBarLength(false, 2, 4, 200, 40), 200);
  // Leading subtracts the cursor from the current length and adds half the splitter: 200 + 48 + 2
  // = 250. At 190 that leaves 12, so the minimum of 40 applies again.
  EXPECT_EQ(NewBarLength(false, -48, 4, 200, 40), 250);
  EXPECT_EQ(NewBarLength(false, 190, 4, 200, 40), 40);
}

TEST(RowResizeRules, CommitNeverLeavesABarBelowItsMinimum) {
  struct Case {
    const char* what;
    // A positive trackValue shortens the bar and a negative one lengthens it.
    int length, minLength, neighbour, neighbourMin, trackValue;
    bool hasNeighbour;
    int expLength, expNeighbour;
  };
  // In the shortfall row, -80 would give 280 and 70. The neighbour needs 100, so the missing 30
  // goes back and the result is 250 and 100.
  const Case cases[] = {
      {"shrinking gives the neighbour the length", 200, 40, 150, 40, 50, true, 150, 200},
      {"growing takes it from the neighbour", 200, 40, 150, 40, -50, true, 250, 100},
      {"the neighbour's shortfall returns to the bar", 200, 40, 150, 100, -80, true, 250, 100},
      {"a neighbour already at its minimum gives nothing", 200, 40, 100, 100, -30, true, 200, 100},
      {"without a neighbour nothing changes", 200, 40, 0, 0, 50, false, 200, 0},
      {"no change", 200, 40, 150, 40, 0, true, 200, 150},
  };
  for (const Case& c : cases) {
    BarResizeCommit out =
        CommitBarResize(c.length, c.minLength, c.hasNeighbour, c.neighbour, c.neighbourMin, c.trackValue);
    EXPECT_EQ(out.length, c.expLength) << c.what;
    EXPECT_EQ(out.neighbourLength, c.expNeighbour) << c.what;
    // Length only moves between the two bars, so their sum must stay the same. Without a neighbour
    // there is no pair to add up.
    if (c.hasNeighbour) {
      EXPECT_EQ(out.length + out.neighbourLength, c.length + c.neighbour) << c.what;
    }
  }
}

TEST(RowResizeRules, OutlineBoundsAndRectangle) {
  // A dock bar from 100 to 700; the bar from 300 to 500, minimum 40; the
  // bars before it can shrink to 70 together, those after it to 60.
  OutlineBounds trailing = BarOutlineBounds(true, 300, 500, 40, 100, 700, 70, 60);
  // The far edge stays at least 40 past the bar's start, 300 + 40, and leaves 60 for the bars
  // after it, 700 - 60.
  EXPECT_EQ(trailing.lower, 340);
  EXPECT_EQ(trailing.upper, 640);
  EXPECT_EQ(trailing.Clamp(900), 640);
  EXPECT_EQ(trailing.Clamp(0), 340);
  EXPECT_EQ(trailing.Clamp(400), 400);
  OutlineBounds leading = BarOutlineBounds(false, 300, 500, 40, 100, 700, 70, 60);
  // The near edge leaves 70 for the bars before it, 100 + 70, and stays 40 short of the bar's end,
  // 500 - 40.
  EXPECT_EQ(leading.lower, 170);
  EXPECT_EQ(leading.upper, 460);

  TrackerRect row = TrackerRectAt(true, 10, 810, 200, 4);
  EXPECT_EQ(row.left, 10);
  EXPECT_EQ(row.right, 810);
  EXPECT_EQ(row.top, 198);
  EXPECT_EQ(row.bottom, 202);
  TrackerRect bar = TrackerRectAt(false, 50, 250, 333, 5);
  // With an odd thickness the half is rounded down: 333 - 2 = 331, and the full 5 is then added
  // for the right edge, 336.
  EXPECT_EQ(bar.left, 331);
  EXPECT_EQ(bar.right, 336);
  EXPECT_EQ(bar.top, 50);
  EXPECT_EQ(bar.bottom, 250);
}

TEST(RowResizeRules, ShrinkRoundRobinTakesOnePixelPerBarInTurn) {
  std::vector<int> lengths = {100, 100, 100, 30};
  std::vector<int> minimums = {90, 40, 40, 30};
  std::vector<bool> skip = {false, false, true, false};
  // Bars 0 and 1 give 10 each, bar 0 reaches its 90, and bar 1 gives the last 10. Bar 2 is skipped
  // and bar 3 has nothing to spare. The return value is the length that could not be taken.
  EXPECT_EQ(ShrinkRoundRobin(lengths, minimums, skip, 30), 0);
  EXPECT_EQ(lengths, (std::vector<int>{90, 80, 100, 30}));
  EXPECT_EQ(ShrinkRoundRobin(lengths, minimums, skip, 100), 60) << "only 40 more to take";
  EXPECT_EQ(lengths, (std::vector<int>{90, 40, 100, 30}));
}

TEST(RowResizeRules, AFocusedBarTakesTheRoomOfTheOthers) {
  std::vector<int> lengths = {40, 200, 150};
  std::vector<int> minimums = {40, 50, 60};
  // The others drop to their minimums and free 150 + 90 = 240, which bar 0 adds to its 40. The
  // total stays 390.
  ExpandToFreedLength(lengths, minimums, 0);
  EXPECT_EQ(lengths, (std::vector<int>{280, 50, 60}));
  ExpandToFreedLength(lengths, minimums, 7);  // out of range: nothing
  EXPECT_EQ(lengths, (std::vector<int>{280, 50, 60}));
}

}  // namespace
