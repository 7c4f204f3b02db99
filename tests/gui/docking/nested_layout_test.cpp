// Nested docking arithmetic: rows collected from a container's entry list,
// the client area shared out across the rows and along each row (growing,
// shrinking, stopping at the minimums, bounded whatever the sizes), the
// bars' places in both orientations, a docked bar's rectangle split for a
// bar docked beside it, and the drop that "dock next to a bar" stands for.
#include "NestedLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "dock_rows_fixture.h"

namespace {

using namespace extdock;
using docktest::Letters;

// Turns short row text into a layout. Bar and Hidden record sizes under a letter, Collect parses
// the text into entries and passes CollectNestedLayout a lookup into those records, and a test
// then runs RunNestedRowPass on the result. Describe flattens the pass into one string, so a
// single comparison covers order, sizes and rectangles.
struct Nested {
  Letters l;
  CPtrArray arr;
  std::map<char, NestedBarInfo> bars;
  void Bar(char c, int length, int thickness, int minLength = 10, int minThickness = 10) {
    bars[c] = {true, length, thickness, minLength, minThickness};
  }
  // The sizes are large on purpose: a hidden bar counted by mistake would push the expected totals
  // far off.
  void Hidden(char c) { bars[c] = {false, 500, 500, 10, 10}; }
  NestedLayout Collect(const char* rows) {
    l.Parse(rows, arr);
    // Records are found by the first character of the bar's name, and at() throws for a letter
    // that has none, so register each bar before collecting.
    return CollectNestedLayout(arr, [this](void* p) { return bars.at(l.Name(p)[0]); });
  }
  // "A=70x100@[0,0,70,100] B=..." for each placed bar.
  std::string Describe(const NestedPass& pass) {
    std::string out;
    for (const NestedPlacement& p : pass.places) {
      if (!out.empty()) out += " ";
      // Length and thickness are printed apart from the rectangle, so a size that disagrees with
      // its placement shows up in the text.
      out += l.Name(p.bar) + "=" + std::to_string(p.length) + "x" + std::to_string(p.thickness) + "@[" +
             std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) + "," + std::to_string(p.rect.right) +
             "," + std::to_string(p.rect.bottom) + "]";
    }
    return out;
  }
};

TEST(NestedLayout, RowsAreCollectedFromVisibleBarsOnly) {
  Nested n;
  n.Bar('A', 100, 60, 30, 20);
  n.Bar('B', 150, 80, 40, 25);
  n.Hidden('C');
  n.Bar('D', 70, 90, 50, 15);
  // A placeholder and a hidden bar never make a row; a row of only hidden
  // bars is no row.
  const NestedLayout lay = n.Collect("[A #7 B] [C] [D]");
  // Stops the test here on a wrong count, as the lines below index both rows.
  ASSERT_EQ(lay.rows.size(), 2u);
  EXPECT_EQ(lay.nVisibleBars, 3);
  EXPECT_EQ(lay.rows[0].nThickness, 60) << "the first bar's thickness";
  EXPECT_EQ(lay.rows[0].nMinThickness, 20) << "the smallest minimal thickness";
  EXPECT_EQ(lay.rows[0].nLength, 250);
  EXPECT_EQ(lay.rows[1].nThickness, 90);
  EXPECT_EQ(lay.nTotalThickness, 150);
  EXPECT_EQ(lay.nTotalMinThickness, 35);
  // The largest row sum counts: A and B need 30 + 40 = 70, while D alone needs 50.
  EXPECT_EQ(lay.nMaxMinLength, 70) << "A and B's minimal lengths";
  EXPECT_EQ(NestedMinSize(lay, true).cx, 35);
  EXPECT_EQ(NestedMinSize(lay, true).cy, 70);
  EXPECT_EQ(NestedMinSize(lay, false).cx, 70);
  EXPECT_EQ(NestedMinSize(lay, false).cy, 70);
  EXPECT_EQ(n.Collect("[C]").rows.size(), 0u);
}

// The client's thickness shared out across the rows, a pixel per row in
// turn, never below a row's minimum.
TEST(NestedLayout, RowsShareTheThicknessInTurnAndStopAtTheirMinimum) {
  struct Case {
    const char* name;
    int thickA, minA, thickB, minB, client;
    int wantA, wantB;
    // True in the cases where the rows cannot fit: with 40 + 90 = 130 against a client of 100,
    // both stay at their minimums and run past the client.
    bool bAtMinimum;
  };
  // Growing from 150 to 161 hands out 11 pixels, six to A and five to B. Shrinking 200 to 150
  // takes 10 from B, which then stands at its minimum of 90, and the other 40 from A, leaving 60.
  const Case cases[] = {
      {"equal", 100, 10, 50, 10, 150, 100, 50, false},
      {"grow even", 100, 10, 50, 10, 160, 105, 55, false},
      {"grow odd: the first row first", 100, 10, 50, 10, 161, 106, 55, false},
      {"shrink", 100, 10, 50, 10, 140, 95, 45, false},
      {"shrink past one minimum", 100, 40, 100, 90, 150, 60, 90, false},
      {"shrink below every minimum stops there", 100, 40, 100, 90, 100, 40, 90, true},
      {"a row below its minimum gives nothing", 30, 50, 100, 90, 100, 30, 90, true},
      {"no room at all", 100, 40, 100, 90, 0, 40, 90, true},
  };
  for (const Case& c : cases) {
    Nested n;
    // Both bars are as long as the client, 100, so only the thickness has anything to share out.
    n.Bar('A', 100, c.thickA, 10, c.minA);
    n.Bar('B', 100, c.thickB, 10, c.minB);
    const NestedPass pass = RunNestedRowPass(n.Collect("[A] [B]"), LaySize{100, c.client}, true);
    ASSERT_EQ(pass.places.size(), 2u) << c.name;
    EXPECT_EQ(pass.places[0].thickness, c.wantA) << c.name;
    EXPECT_EQ(pass.places[1].thickness, c.wantB) << c.name;
    EXPECT_EQ(pass.bCrossAtMinimum, c.bAtMinimum) << c.name;
    EXPECT_FALSE(pass.bStepBoundHit) << c.name;
    // Stacked from the top, each row as thick as it came out.
    EXPECT_EQ(pass.places[1].rect.top, c.wantA) << c.name;
    EXPECT_EQ(pass.places[1].rect.bottom, c.wantA + c.wantB) << c.name;
  }
}

TEST(NestedLayout, BarsShareTheRowLengthInTurnAndStopAtTheirMinimum) {
  struct Case {
    const char* name;
    int client;
    const char* want;
  };
  // The 211 case has 11 pixels to add: A gets six, B five. At 150, B gives 20 down to its minimum
  // of 80 and A the remaining 30. At 20 the minimums win and B ends at 110, outside the client.
  const Case cases[] = {
      {"grow", 211, "A=106x60@[0,0,106,60] B=105x60@[106,0,211,60]"},
      {"shrink past B's minimum", 150, "A=70x60@[0,0,70,60] B=80x60@[70,0,150,60]"},
      {"shrink below both minimums", 20, "A=30x60@[0,0,30,60] B=80x60@[30,0,110,60]"},
  };
  for (const Case& c : cases) {
    Nested n;
    n.Bar('A', 100, 60, 30);
    n.Bar('B', 100, 60, 80);
    const NestedPass pass = RunNestedRowPass(n.Collect("[A B]"), LaySize{c.client, 60}, true);
    EXPECT_EQ(n.Describe(pass), c.want) << c.name;
    // 110 is the sum of the two minimal lengths, 30 + 80.
    EXPECT_EQ(pass.bLengthAtMinimum, c.client < 110) << c.name;
  }
}

TEST(NestedLayout, AVerticalDockBarStacksRowsFromTheLeftAndBarsDownward) {
  Nested n;
  n.Bar('A', 120, 70);  // length = height, thickness = width
  n.Bar('B', 80, 70);
  n.Bar('C', 200, 50);
  // The client fits exactly, 70 + 50 across and 120 + 80 or 200 down, so nothing grows or shrinks
  // and only the placement is tested.
  const NestedPass pass = RunNestedRowPass(n.Collect("[A B] [C]"), LaySize{120, 200}, false);
  // A prints as 120x70 although its rectangle is 70 wide and 120 high, because length runs
  // downward here.
  EXPECT_EQ(n.Describe(pass), "A=120x70@[0,0,70,120] B=80x70@[0,120,70,200] C=200x50@[70,0,120,200]");
}

TEST(NestedLayout, SizesGoneWrongEndAtTheStepBound) {
  Nested n;
  n.Bar('A', 100, 100);
  n.Bar('B', 100, 100);
  // The rows total 200, so reaching this client a pixel at a time would take about a billion
  // steps; the bound ends the walk early.
  const NestedPass pass = RunNestedRowPass(n.Collect("[A] [B]"), LaySize{100, INT_MAX / 2}, true);
  EXPECT_TRUE(pass.bStepBoundHit);
  ASSERT_EQ(pass.places.size(), 2u);
  // Only growth is checked, since the exact thickness depends on where the bound falls.
  EXPECT_GT(pass.places[0].thickness, 100);
  // Nothing to lay out: nothing placed, no walk.
  const NestedPass empty = RunNestedRowPass(n.Collect(""), LaySize{100, 100}, true);
  EXPECT_TRUE(empty.places.empty());
  EXPECT_FALSE(empty.bStepBoundHit);
}

TEST(NestedLayout, ABarDockedBesideTakesItsShareAtTheSide) {
  struct Case {
    int side, percent;
    LayRect other, target;
  };
  const LayRect rc{10, 20, 210, 121};  // 200 x 101
  // The percentage is the share of the new bar, "other", measured from the given side: 0 top, 1
  // bottom, 2 left, 3 right. Half of 101 rounds to 51, so the top split falls at 20 + 51 = 71 and
  // the bottom one at 121 - 51 = 70. At 0 percent "other" is empty on the right edge and the
  // target keeps the whole rectangle.
  const Case cases[] = {
      {0, 50, {10, 20, 210, 71}, {10, 71, 210, 121}},    // 50.5 rounds up
      {1, 50, {10, 70, 210, 121}, {10, 20, 210, 70}},
      {2, 50, {10, 20, 110, 121}, {110, 20, 210, 121}},
      {3, 50, {110, 20, 210, 121}, {10, 20, 110, 121}},
      {2, 25, {10, 20, 60, 121}, {60, 20, 210, 121}},
      {3, 0, {210, 20, 210, 121}, {10, 20, 210, 121}},
  };
  for (const Case& c : cases) {
    const BesideSplit s = SplitBeside(rc, c.side, c.percent);
    EXPECT_EQ(s.other, c.other) << "side " << c.side << " " << c.percent << "%";
    EXPECT_EQ(s.target, c.target) << "side " << c.side << " " << c.percent << "%";
  }
}

TEST(NestedLayout, DockNextToABarStandsForABesideDrop) {
  struct Case {
    unsigned id;
    bool sideways, after;
    int kind;
    bool second;
  };
  // Covers five ids with all four flag pairs. For a given id, "sideways" picks between kinds 1/2
  // and 3/4, and "after" picks one of the pair. The second orientation goes with kinds 3 and 4,
  // except for 59423, where it is set for all four.
  const Case cases[] = {
      {59419, true, true, 3, true},    {59419, true, false, 4, true},   {59419, false, true, 2, false},
      {59419, false, false, 1, false}, {59422, true, true, 3, true},    {59422, true, false, 4, true},
      {59422, false, true, 1, false},  {59422, false, false, 2, false}, {59420, true, true, 1, false},
      {59420, true, false, 2, false},  {59420, false, true, 4, true},   {59420, false, false, 3, true},
      {59421, true, true, 1, false},   {59421, true, false, 2, false},  {59421, false, true, 3, true},
      {59421, false, false, 4, true},  {59423, true, true, 1, true},    {59423, true, false, 2, true},
      {59423, false, true, 3, true},   {59423, false, false, 4, true},
  };
  for (const Case& c : cases) {
    const NextToBarDrop d = NextToBarDropOf(c.id, c.sideways, c.after);
    EXPECT_EQ(d.kind, c.kind) << c.id << " sideways " << c.sideways << " after " << c.after;
    EXPECT_EQ(d.bSecondOrientation, c.second) << c.id << " sideways " << c.sideways << " after " << c.after;
  }
}

}  // namespace
