// A row's length shared among its resizable bars: the single bar, the
// pixel-by-pixel walk growing and shrinking, the surplus of a row at its
// minimums, rows broken where even the minimums do not fit, the available
// length.
#include "RowDistribution.h"

#include <gtest/gtest.h>

#include <map>

#include "dock_rows_fixture.h"

namespace {

using namespace extdock;
using docktest::Letters;

// Bars of a row as the distribution sees them; lengths come back in sizes.
struct Row {
  Letters l;
  CPtrArray arr;
  std::map<char, RowBarInfo> bars;
  void Resizable(char c, int length, int minLength, int thickness = 100) {
    bars[c] = {true, RowBarKind::kResizable, length, thickness, minLength};
  }
  void Fixed(char c, int length) { bars[c] = {true, RowBarKind::kFixed, length, 0, 0}; }
  void Hidden(char c) { bars[c] = {false, RowBarKind::kResizable, 500, 100, 10}; }
  RowDistribution Run(const char* rows, char pThis, int available, int borders2 = 2) {
    l.Parse(rows, arr);
    return DistributeRow(arr, l.Bar(pThis), available, borders2,
                         [this](void* p) { return bars.at(l.Name(p)[0]); });
  }
  // "A=225x100@0 B=175x100@225": stored size of each resizable bar and
  // every placement's offset.
  std::string Describe(const RowDistribution& d) {
    std::string out;
    std::map<void*, RowBarSize> sizes;
    for (const RowBarSize& s : d.sizes) sizes[s.bar] = s;
    for (const RowPlacement& p : d.placements) {
      if (!out.empty()) out += " ";
      out += l.Name(p.bar);
      if (sizes.count(p.bar)) out += "=" + std::to_string(sizes[p.bar].length) + "x" + std::to_string(sizes[p.bar].thickness);
      out += "@" + std::to_string(p.offset);
    }
    return out;
  }
};

TEST(RowDistribution, ASingleBarTakesTheWholeRowButNeverLessThanItsMinimum) {
  Row r;
  r.Resizable('A', 200, 50);
  RowDistribution d = r.Run("[A]", 'A', 400);
  ASSERT_EQ(d.outcome, RowDistribution::Outcome::kDistributed);
  EXPECT_EQ(r.Describe(d), "A=400x100@0");
  r.Resizable('A', 200, 500);
  d = r.Run("[A]", 'A', 400);
  EXPECT_EQ(r.Describe(d), "A=500x100@0");
  // Hidden bars and placeholders do not count as bars of the row.
  r.Resizable('A', 200, 50);
  r.Hidden('H');
  d = r.Run("[H #9 A]", 'A', 400);
  EXPECT_EQ(r.Describe(d), "A=400x100@0");
}

TEST(RowDistribution, PixelByPixelWalk) {
  struct Case {
    const char* what;
    int a, minA, b, minB;
    int available;
    const char* expected;
  };
  const Case cases[] = {
      {"200 and 150 in 400 grow alternately", 200, 50, 150, 50, 400, "A=225x100@0 B=175x100@225"},
      {"an odd pixel goes to the first", 200, 50, 150, 50, 401, "A=226x100@0 B=175x100@226"},
      {"300 and 200 in 400 shrink alternately", 300, 50, 200, 50, 400, "A=250x100@0 B=150x100@250"},
      {"a bar reaching its minimum drops out", 300, 280, 200, 50, 400, "A=280x100@0 B=120x100@280"},
      {"a bar at its minimum does not grow", 100, 100, 150, 50, 400, "A=100x100@0 B=300x100@100"},
      {"every bar at its minimum: the last takes the surplus", 100, 100, 100, 100, 400,
       "A=100x100@0 B=300x100@100"},
      {"lengths below the minimum are raised first", 10, 100, 100, 50, 400, "A=100x100@0 B=300x100@100"},
      {"nothing to hand out", 250, 50, 150, 50, 400, "A=250x100@0 B=150x100@250"},
  };
  for (const Case& c : cases) {
    Row r;
    r.Resizable('A', c.a, c.minA);
    r.Resizable('B', c.b, c.minB);
    RowDistribution d = r.Run("[A B]", 'A', c.available);
    ASSERT_EQ(d.outcome, RowDistribution::Outcome::kDistributed) << c.what;
    EXPECT_EQ(r.Describe(d), c.expected) << c.what;
  }
}

TEST(RowDistribution, OnlyTheFirstResizableBarDistributes) {
  Row r;
  r.Fixed('T', 50);
  r.Resizable('A', 200, 50);
  r.Resizable('B', 150, 50);
  RowDistribution d = r.Run("[T A B]", 'B', 400);
  EXPECT_EQ(d.outcome, RowDistribution::Outcome::kNotFirst);
  EXPECT_EQ(r.l.Dump(r.arr), "[T A B]");
  d = r.Run("[T A B]", 'A', 402);
  ASSERT_EQ(d.outcome, RowDistribution::Outcome::kDistributed);
  // The toolbar's length comes off the room: 352 for 350 of resizable bars.
  EXPECT_EQ(r.Describe(d), "T@0 A=201x100@50 B=151x100@251");
  r.Fixed('X', 10);
  d = r.Run("[X]", 'A', 400);
  EXPECT_EQ(d.outcome, RowDistribution::Outcome::kNotFirst) << "not in the list";
}

TEST(RowDistribution, TheRowTakesItsGreatestThickness) {
  Row r;
  r.Resizable('A', 200, 50, 80);
  r.Resizable('B', 150, 50, 120);
  r.Fixed('T', 50);
  RowDistribution d = r.Run("[A T B]", 'A', 402);
  EXPECT_EQ(r.Describe(d), "A=201x120@0 T@201 B=151x120@251");
}

TEST(RowDistribution, ARowThatDoesNotFitIsBroken) {
  {
    // The toolbars before the bar fill the row: the bar starts the next one.
    Row r;
    r.Fixed('S', 300);
    r.Fixed('T', 200);
    r.Resizable('A', 100, 50);
    RowDistribution d = r.Run("[S T A] [Z]", 'A', 400);
    EXPECT_EQ(d.outcome, RowDistribution::Outcome::kRowBroken);
    EXPECT_TRUE(d.placements.empty());
    EXPECT_EQ(r.l.Dump(r.arr), "[S T] [A] [Z]");
  }
  {
    // Bars after it that do not fit even at their minimums start the next
    // row; the bars that stay shrink to the room.
    Row r;
    r.Resizable('A', 200, 150);
    r.Resizable('B', 300, 200);
    r.Resizable('C', 100, 100);
    RowDistribution d = r.Run("[A B C]", 'A', 400);
    ASSERT_EQ(d.outcome, RowDistribution::Outcome::kDistributed);
    EXPECT_EQ(r.l.Dump(r.arr), "[A B] [C]");
    EXPECT_EQ(r.Describe(d), "A=150x100@0 B=250x100@150");
  }
  {
    // Only the toolbar before it fits: it gets what is left, at least its
    // minimum, and the bars after it go to the next row.
    Row r;
    r.Fixed('T', 390);
    r.Resizable('A', 100, 30);
    r.Resizable('B', 100, 30);
    RowDistribution d = r.Run("[T A B]", 'A', 400);
    ASSERT_EQ(d.outcome, RowDistribution::Outcome::kDistributed);
    EXPECT_EQ(r.l.Dump(r.arr), "[T A] [B]");
    EXPECT_EQ(r.Describe(d), "T@0 A=30x100@390");
    r.Fixed('T', 350);
    d = r.Run("[T A B]", 'A', 400);
    EXPECT_EQ(r.l.Dump(r.arr), "[T A] [B]");
    EXPECT_EQ(r.Describe(d), "T@0 A=50x100@350") << "the bar that stays shrinks to the room";
  }
}

TEST(RowDistribution, AvailableLength) {
  struct Case {
    int layout;
    bool layoutEmpty;
    int client;
    int expected;
  };
  const Case cases[] = {
      {500, false, 300, 500}, {500, true, 300, 300}, {0, false, 250, 250}, {0, true, 0, 3}, {0, true, -5, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AvailableRowLength(c.layout, c.layoutEmpty, c.client), c.expected)
        << c.layout << " " << c.layoutEmpty << " " << c.client;
}

}  // namespace
