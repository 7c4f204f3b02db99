// The drag step of toolbars and the menu bar: which sides of the frame catch
// the pointer and in what order they are tried, the band of the bar's own
// row, when a drag forgets a toolbar's remembered place, whether a full row
// still takes a bar, where the rows change places and where a floated bar's
// corner goes.
#include "FixedModeDrop.h"
#include "lay_rect_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace extdock;

using docktest::R;
using docktest::Str;

// An 800 x 600 frame area: visible dock bars at the top (30 thick, below a
// 20-pixel caption) and bottom, hidden (zero-thick) ones at the left and
// right.
std::array<FixedDropSide, kDropSides> Frame() {
  std::array<FixedDropSide, kDropSides> s;
  s[kDropTop] = {true, true, R(0, 20, 800, 50)};
  s[kDropBottom] = {true, true, R(0, 560, 800, 580)};
  s[kDropLeft] = {true, false, R(0, 50, 0, 560)};
  s[kDropRight] = {true, false, R(800, 50, 800, 560)};
  return s;
}
const LayRect kArea = R(0, 0, 800, 600);

std::string Plan(const FixedDropPlan& p) {
  if (p.floatAtPointer) return "float";
  static const char* const kNames[] = {"top", "bottom", "left", "right"};
  std::string s = p.firstIsPresent ? "present:" : "";
  for (size_t i = 0; i < p.sides.size(); ++i) s += (i ? "," : "") + std::string(kNames[p.sides[i]]);
  return s;
}

TEST(FixedModeDrop, SidesTriedInOrder) {
  struct Case {
    const char* what;
    int present, x, y;
    bool ctrl;
    const char* expected;
  } cases[] = {
      {"Ctrl floats the bar", kDropTop, 400, 30, true, "float"},
      {"outside the frame area", kDropTop, 900, 300, false, "float"},
      {"in its own row", kDropTop, 400, 30, false, "present:top"},
      {"over the view", kDropTop, 400, 300, false, "float"},
      {"near the hidden left dock bar", kDropTop, 5, 300, false, "left"},
      {"top-left corner, docked at the top", kDropTop, 5, 40, false, "present:top,left"},
      {"top-left corner, docked at the left", kDropLeft, 5, 40, false, "present:left,top"},
      {"visible sides before hidden ones", -1, 5, 40, false, "top,left"},
      {"over the bottom dock bar, docked at the top", kDropTop, 400, 570, false, "bottom"},
      {"floating, over the top dock bar", -1, 400, 30, false, "top"},
      {"within the slack below the top zone", kDropTop, 400, 50 + kCatchInward + kCatchSlack - 1, false,
       "present:top"},
      {"just past the slack", kDropTop, 400, 50 + kCatchInward + kCatchSlack, false, "float"},
      {"present side not under the pointer", kDropLeft, 400, 30, false, "top"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Plan(PlanFixedModeDrop(Frame(), kArea, c.present, c.x, c.y, c.ctrl)), c.expected) << c.what;
}

TEST(FixedModeDrop, SideWithoutDockBarIsNeverTried) {
  auto sides = Frame();
  sides[kDropLeft].exists = false;
  EXPECT_EQ(Plan(PlanFixedModeDrop(sides, kArea, kDropTop, 5, 300, false)), "float");
}

TEST(FixedModeDrop, CatchZones) {
  const auto z = SideCatchZones(Frame(), kArea);
  // Visible: the window reaching 12 inward and out to the area's edge.
  EXPECT_EQ(Str(z[kDropTop]), Str(R(0, 0, 800, 62)));
  EXPECT_EQ(Str(z[kDropBottom]), Str(R(0, 548, 800, 600)));
  // Hidden: the area's edge reaching 12 inward, between the top and bottom
  // zones overlapping each by 12.
  EXPECT_EQ(Str(z[kDropLeft]), Str(R(0, 50, 12, 560)));
  EXPECT_EQ(Str(z[kDropRight]), Str(R(788, 50, 800, 560)));
  EXPECT_EQ(Str(GrowFrameArea(R(10, 10, 20, 20), 1, 2)), Str(R(8, 6, 22, 24)));
}

TEST(FixedModeDrop, RowBand) {
  struct Case {
    int side, across;
    BandPlace expected;
  } cases[] = {
      // A top row from 20 to 46: the band runs from 21 to 47 exclusive.
      {kDropTop, 21, BandPlace::kBefore}, {kDropTop, 22, BandPlace::kInside}, {kDropTop, 46, BandPlace::kInside},
      {kDropTop, 47, BandPlace::kAfter},
      // The same row at the bottom: 19 to 45.
      {kDropBottom, 19, BandPlace::kBefore}, {kDropBottom, 20, BandPlace::kInside},
      {kDropBottom, 45, BandPlace::kAfter},
  };
  const LayRect row = R(0, 20, 300, 46);
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(ClassifyInBand(MakeRowBand(row, c.side), c.across)), static_cast<int>(c.expected))
        << "side " << c.side << " at " << c.across;
  // A left row runs across in x.
  const RowBand left = MakeRowBand(R(0, 50, 26, 300), kDropLeft);
  EXPECT_EQ(left.nearEdge, 1);
  EXPECT_EQ(left.farEdge, 27);
}

TEST(FixedModeDrop, RecordForgottenAtTheDragStart) {
  const LaySize client{800, 30};
  RowPositionRecord fresh;
  fresh.nOrder = 2;
  RowPositionRecord used = fresh;
  used.dwFlags = 0;
  used.rcPreferred = R(100, 0, 300, 26);
  RowPositionRecord wide = used;
  wide.rcPreferred = R(0, 0, 800, 26);
  RowPositionRecord tall = used;
  tall.rcPreferred = R(0, 0, 100, 30);
  RowPositionRecord none;
  struct Case {
    const char* what;
    const RowPositionRecord& rec;
    bool wholeRow, horz, expected;
  } cases[] = {
      {"not yet used by a drag", fresh, false, true, true},
      {"used, an ordinary place", used, false, true, false},
      {"used, as wide as the dock bar", wide, false, true, true},
      {"used, as tall as the dock bar", tall, false, true, true},
      {"as wide, in a vertical dock bar", wide, false, false, false},
      {"no order number", none, false, true, false},
      {"a whole-row bar", fresh, true, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShouldResetRecordForDrag(c.rec, c.wholeRow, c.horz, client), c.expected) << c.what;
}

TEST(FixedModeDrop, FullRowTakesTheBarOnlyBelowTheLength) {
  EXPECT_TRUE(FitsInFullRow({300, 200}, 99, 600));
  EXPECT_FALSE(FitsInFullRow({300, 200}, 100, 600));  // exactly the length: no
  EXPECT_TRUE(FitsInFullRow({}, 10, 600));
}

TEST(FixedModeDrop, RowSwapRegion) {
  // Rows of a top dock bar 800 long: the neighbour before from 0 to 26, the
  // bar's own from 25 to 51; after: own 0..26, neighbour 25..55.
  EXPECT_EQ(Str(RowSwapRegion(R(10, 0, 200, 26), R(300, 25, 400, 51), 800, true)), Str(R(0, 25, 800, 51)));
  EXPECT_EQ(Str(RowSwapRegion(R(10, 25, 200, 55), R(300, 0, 400, 26), 800, true)), Str(R(0, 54, 800, 84)));
  // A left dock bar: across is x.
  EXPECT_EQ(Str(RowSwapRegion(R(0, 10, 26, 90), R(25, 5, 51, 60), 500, false)), Str(R(25, 0, 51, 500)));
}

TEST(FixedModeDrop, FloatCorner) {
  int l = 0, t = 0;
  FloatCorner(100, 100, 7, &l, &t);
  EXPECT_EQ(l, 93);
  EXPECT_EQ(t, 97);
  FloatCorner(100, 100, 0, &l, &t);
  EXPECT_EQ(l, 100);
  EXPECT_EQ(t, 100);
}

TEST(FixedModeDrop, SideIds) {
  EXPECT_EQ(DropSideOf(59419), kDropTop);
  EXPECT_EQ(DropSideOf(59422), kDropBottom);
  EXPECT_EQ(DropSideOf(59420), kDropLeft);
  EXPECT_EQ(DropSideOf(59421), kDropRight);
  EXPECT_EQ(DropSideOf(59423), -1);
}

}  // namespace
