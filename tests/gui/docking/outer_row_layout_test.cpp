// The outer dock bar's toolbar rows: a line packed back toward its start,
// compressed down to the toolbars' minimal lengths before anything wraps,
// the wrap itself, a far edge that reaches the length exactly, the whole-row
// menu bar, preferred places and lengths from the row-position records, the
// thickness of a line, a row widened again after it wrapped, and the row
// order brought to the front.
#include "OuterRowLayout.h"
#include "lay_rect_names.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace extdock;

// Writes a rectangle's extent along the row as near..far, so an expected string can leave out the
// thickness. For (100,0,220,26) in a horizontal row it gives 100..220.
std::string Along(const LayRect& r, bool bHorz) {
  return std::to_string(NearEdge(r, bHorz)) + ".." + std::to_string(FarEdge(r, bHorz));
}

using docktest::R;
using docktest::Str;

// A horizontal toolbar of the given length placed at `at`, 26 pixels thick.
struct Bar {
  int at, length, minLength;
  // Decides whether the item gets a RowPositionRecord. Without one, preferredLength below is not
  // used at all.
  bool record;
  int preferredLength;  // 0: none
};

// Owns both the items and the records they point to. The pointers lead into this object's own
// array, so a copy's items would still refer to the original's records; keep each row in place.
// The array holds eight records and the constructor does not check the count, so a case may list
// at most eight bars.
struct OuterRow {
  std::array<RowPositionRecord, 8> records{};
  std::vector<OuterLayoutItem> items;
  explicit OuterRow(const std::vector<Bar>& bars) {
    for (size_t i = 0; i < bars.size(); ++i) {
      const Bar& b = bars[i];
      OuterLayoutItem it;
      // The record's address serves as a distinct non-null pBar for each item, including a bar
      // whose record pointer is left unset.
      it.pBar = &records[i];
      it.sizeCalc = {b.length, 26};
      it.sizeMin = {b.minLength, 26};
      it.rcPlaced = it.rcCurrent = R(b.at, 0, b.at + b.length, 26);
      it.matchesRowThickness = true;
      if (b.record) {
        records[i].nPreferredLengthHorz = b.preferredLength;
        it.record = &records[i];
      }
      items.push_back(it);
    }
  }
  // Joins the spans along the row with single spaces, in item order rather than in the order that
  // BuildRowOrder returns. PlacedRects does the same with whole rectangles, for tests that also
  // check lines and thickness.
  std::string Placed(bool bHorz = true) const {
    std::string out;
    for (const OuterLayoutItem& it : items) out += (out.empty() ? "" : " ") + Along(it.rcPlaced, bHorz);
    return out;
  }
  std::string PlacedRects() const {
    std::string out;
    for (const OuterLayoutItem& it : items) out += (out.empty() ? "" : " ") + Str(it.rcPlaced);
    return out;
  }
};

TEST(OuterRowFit, PacksBackThenCompressesLastFirstAndFailsBelowTheMinimalLengths) {
  struct Case {
    const char* what;
    std::vector<Bar> bars;
    int length;
    bool fits, canReposition, compressed;
    const char* placed;
  };
  // Traces for two toolbars of 100 with a minimum of 40. At length 150 they are 50 too long, and
  // the last shrinks to 50. At 90 the excess is 110: the last gives 60 and stops at 40, then the
  // first gives the other 50. At 80 both stand at 40, and at 79 nothing can be done. In the first
  // case the far edge 250 moves back by 30 to 220, which the gap of 50 covers without any
  // shrinking.
  const Case cases[] = {
      {"a gap is closed from the end", {{0, 100, 40, false, 0}, {150, 100, 40, false, 0}}, 220, true, true, false,
       "0..100 120..220"},
      {"a gap that suffices is used alone", {{0, 100, 40, false, 0}, {200, 100, 40, false, 0}}, 250, true, true,
       false, "0..100 150..250"},
      {"the last toolbar gives first", {{0, 100, 40, false, 0}, {100, 100, 40, false, 0}}, 150, true, true, true,
       "0..100 100..150"},
      {"then the one before it", {{0, 100, 40, false, 0}, {100, 100, 40, false, 0}}, 90, true, true, true,
       "0..50 50..90"},
      {"exactly the minimal lengths", {{0, 100, 40, false, 0}, {100, 100, 40, false, 0}}, 80, true, true, true,
       "0..40 40..80"},
      {"below the minimal lengths it fails untouched", {{0, 100, 40, false, 0}, {100, 100, 40, false, 0}}, 79, false,
       false, false, "0..100 100..200"},
      {"a row that reaches the length exactly", {{0, 100, 40, false, 0}, {100, 100, 40, false, 0}}, 200, true, true,
       true, "0..100 100..200"},
      {"a lone toolbar compresses but is not flagged", {{0, 300, 60, false, 0}}, 200, true, true, false, "0..200"},
  };
  for (const Case& c : cases) {
    OuterRow row(c.bars);
    const std::vector<int> order = BuildRowOrder(row.items);
    // Makes the two rectangles agree before fitting, so the case at length 79 can show that a
    // failed fit leaves rcPlaced as it went in.
    for (OuterLayoutItem& it : row.items) it.rcPlaced = it.rcCurrent;
    // Both flags start opposite to what the notable cases expect: the failed fit has to clear
    // canReposition, and a compressed row has to set compressed.
    bool canReposition = true, compressed = false;
    // The last index is inclusive, hence the size minus one.
    const bool fits = FitRow(row.items, order, 0, static_cast<int>(row.items.size()) - 1, c.length, true,
                             &canReposition, &compressed);
    EXPECT_EQ(c.fits, fits) << c.what;
    EXPECT_EQ(c.canReposition, canReposition) << c.what;
    EXPECT_EQ(c.compressed, compressed) << c.what;
    EXPECT_EQ(c.placed, row.Placed()) << c.what;
  }
}

TEST(OuterRowFit, AToolbarOfHigherPriorityGetsItsPreferredLengthBackFromLowerOnes) {
  struct Case {
    const char* what;
    int firstOrder, secondOrder;
    const char* placed;
  };
  // A lower nOrder means a higher priority. Two toolbars of 100 in 150 first become 100 and 50. If
  // the second has order 1, it grows back to its preferred 100 and the first drops to 50, still
  // above its minimum of 40. If the first has order 1, it already has its preferred length and
  // nothing changes.
  const Case cases[] = {
      // Compressed, the second toolbar gives first; with priority it takes
      // its length back from the first.
      {"the second has priority", 2, 1, "0..50 50..150"},
      {"the first has priority", 1, 2, "0..100 100..150"},
  };
  for (const Case& c : cases) {
    OuterRow row({{0, 100, 40, true, 100}, {100, 100, 40, true, 100}});
    // Bar carries no priority, so the orders are written into the records after construction. This
    // must come before BuildRowOrder, which sorts by them.
    row.records[0].nOrder = c.firstOrder;
    row.records[1].nOrder = c.secondOrder;
    const std::vector<int> order = BuildRowOrder(row.items);
    bool canReposition = true, compressed = false;
    EXPECT_TRUE(FitRow(row.items, order, 0, 1, 150, true, &canReposition, &compressed)) << c.what;
    EXPECT_TRUE(compressed) << c.what;
    EXPECT_EQ(c.placed, row.Placed()) << c.what;
  }
}

TEST(OuterRowLayout, RowsCompressBeforeTheyWrapAndKeepPlacesAndPreferences) {
  struct Case {
    const char* what;
    std::vector<Bar> bars;
    int length;
    bool floating;
    int lines;
    bool compressed;
    const char* placed;
    LaySize size;
  };
  // With two toolbars of 200 in 150, minimums of 60 add up to 120, so one line is enough: the last
  // drops to 60 and the first to 90. Minimums of 80 add up to 160, so the second wraps and each is
  // cut to the 150 available, while the reported cx is still 200. The pair ending at 300 shows
  // when compressed is raised: not at length 301, but at 300, with identical placements.
  const Case cases[] = {
      {"two toolbars side by side", {{0, 100, 40, true, 0}, {100, 120, 40, true, 0}}, 800, false, 1, false,
       "(0,0,100,26) (100,0,220,26)", {220, 25}},
      {"a toolbar left further along stays there", {{0, 100, 40, true, 0}, {300, 120, 40, true, 0}}, 800, false, 1,
       false, "(0,0,100,26) (300,0,420,26)", {420, 25}},
      {"a floating dock bar packs them", {{0, 100, 40, false, 0}, {300, 120, 40, false, 0}}, 800, true, 1, false,
       "(0,0,100,26) (100,0,220,26)", {220, 25}},
      {"a narrow frame compresses on one line", {{0, 200, 60, true, 0}, {200, 200, 60, true, 0}}, 300, false, 1, true,
       "(0,0,200,26) (200,0,300,26)", {300, 25}},
      {"narrower still, both give", {{0, 200, 60, true, 0}, {200, 200, 60, true, 0}}, 150, false, 1, true,
       "(0,0,90,26) (90,0,150,26)", {150, 25}},
      {"only below the minimal lengths does one wrap", {{0, 200, 80, true, 0}, {200, 200, 80, true, 0}}, 150, false,
       2, true, "(0,0,150,26) (0,26,150,52)", {200, 51}},
      {"a far edge one pixel short of the length does not fit", {{0, 150, 40, true, 0}, {150, 150, 40, true, 0}}, 301,
       false, 1, false, "(0,0,150,26) (150,0,300,26)", {300, 25}},
      {"a far edge exactly at the length fits", {{0, 150, 40, true, 0}, {150, 150, 40, true, 0}}, 300, false, 1, true,
       "(0,0,150,26) (150,0,300,26)", {300, 25}},
      {"a whole-row bar takes the available length", {{0, 640, 640, false, 0}}, 640, false, 1, false,
       "(0,0,640,26)", {640, 25}},
  };
  for (const Case& c : cases) {
    OuterRow row(c.bars);
    OuterRowInput in;
    in.available = {c.length, 400};
    in.bFloating = c.floating;
    LaySize size;
    LayRect pt;
    const OuterRowState st = LayoutRow(row.items, in, &size, &pt);
    EXPECT_EQ(c.lines, st.lines) << c.what;
    EXPECT_EQ(c.compressed, st.compressed) << c.what;
    EXPECT_EQ(c.placed, row.PlacedRects()) << c.what;
    EXPECT_EQ(c.size.cx, size.cx) << c.what;
    EXPECT_EQ(c.size.cy, size.cy) << c.what;
    EXPECT_EQ(0, pt.left) << c.what;
    // The reported thickness is one less than the bottom edge, while pt.top is that edge itself:
    // 25 and 26 for one line, 51 and 52 for two.
    EXPECT_EQ(c.size.cy + 1, pt.top) << c.what;
  }
}

TEST(OuterRowLayout, AWrappedRowComesBackToOneLineWhenTheFrameWidensAgain) {
  OuterRow row({{0, 200, 80, true, 0}, {200, 200, 80, true, 0}});
  OuterRowInput in;
  in.available = {150, 400};
  LaySize size;
  LayRect pt;
  // An assertion rather than an expectation, because the widening below proves nothing unless the
  // row really wrapped first.
  ASSERT_EQ(2, LayoutRow(row.items, in, &size, &pt).lines) << row.PlacedRects();
  // Feeds the wrapped result back as the current position, as if the bars had been moved there.
  // The second pass therefore starts from two lines of 150 and has to recover both the single line
  // and the calculated length of 200.
  for (OuterLayoutItem& it : row.items) it.rcCurrent = it.rcPlaced;
  in.available = {800, 400};
  size = {};
  pt = {};
  const OuterRowState st = LayoutRow(row.items, in, &size, &pt);
  EXPECT_EQ(1, st.lines) << row.PlacedRects();
  EXPECT_EQ("(0,0,200,26) (200,0,400,26)", row.PlacedRects());
}

TEST(OuterRowLayout, PreferredPlacesPushNeighboursWithinTheRow) {
  struct Case {
    const char* what;
    int preferredFirst, preferredSecond;  // near edges; -1 = none
    int orderFirst, orderSecond;
    int length;
    const char* placed;
  };
  // The toolbars are 100 and 120 long and start at 0 and 100. A first toolbar wanting 350 ends at
  // 450, so the second is moved there. Wanting 750 leaves too little room for both: 800 less 220
  // puts the first at 580. A second toolbar wanting 20 cannot push the first below 0 and ends up
  // at 100. When both have a wish, order 1 gets its 300 and order 2 is pushed on to 400.
  const Case cases[] = {
      {"a toolbar goes where the user put it", 300, -1, 1, 0, 800, "0..0 300..400 400..520"},
      {"it pushes the next one along", 350, -1, 1, 0, 800, "0..0 350..450 450..570"},
      {"the push stops at the row end", 750, -1, 1, 0, 800, "0..0 580..680 680..800"},
      {"nothing passes the row start", -1, 20, 0, 1, 800, "0..0 0..100 100..220"},
      {"the higher priority wins", 300, 200, 1, 2, 800, "0..0 300..400 400..520"},
  };
  for (const Case& c : cases) {
    // A non-toolbar spacer of no length keeps the row's first item still.
    OuterRow row({{0, 0, 0, false, 0}, {0, 100, 40, true, 0}, {100, 120, 40, true, 0}});
    const int prefs[2] = {c.preferredFirst, c.preferredSecond};
    const int orders[2] = {c.orderFirst, c.orderSecond};
    for (size_t k = 0; k < 2; ++k) {
      // Skips the spacer at index 0, which has no record; the two toolbars are items 1 and 2.
      RowPositionRecord& rec = row.records[k + 1];
      rec.nOrder = orders[k];
      // With -1 the record keeps its initial rcPreferred, so the toolbar states no wish of its
      // own.
      if (prefs[k] >= 0) {
        const int len = row.items[k + 1].sizeCalc.cx;
        rec.rcPreferred = R(prefs[k], 0, prefs[k] + len, 26);
      }
    }
    OuterRowInput in;
    in.available = {c.length, 400};
    LaySize size;
    LayRect pt;
    LayoutRow(row.items, in, &size, &pt);
    EXPECT_EQ(c.placed, row.Placed()) << c.what;
  }
}

// The items ask for 26, 22 and 30. The second is raised to 26, the greatest among those that
// match. The third opts out: it keeps its 30 and does not thicken the others, yet it still counts
// for the line, so pt.top is 30.
TEST(OuterRowLayout, ThicknessIsEqualisedAmongToolbarsThatMatchIt) {
  OuterRow row({{0, 100, 40, false, 0}, {100, 100, 40, false, 0}, {200, 100, 40, false, 0}});
  row.items[1].sizeCalc.cy = 22;
  row.items[2].sizeCalc.cy = 30;
  row.items[2].matchesRowThickness = false;
  OuterRowInput in;
  in.available = {800, 400};
  LaySize size;
  LayRect pt;
  LayoutRow(row.items, in, &size, &pt);
  EXPECT_EQ("(0,0,100,26) (100,0,200,26) (200,0,300,30)", row.PlacedRects());
  EXPECT_EQ(30, pt.top);
}

// The axes change roles: available.cy limits the row, so two bars of 200 in 300 leave the second
// with 100. Length is now reported in size.cy as 300, and size.cx carries the thickness less one.
// The items are built by hand because OuterRow lays its bars out horizontally.
TEST(OuterRowLayout, AVerticalRowRunsDownward) {
  std::array<RowPositionRecord, 2> recs{};
  std::vector<OuterLayoutItem> items(2);
  for (size_t i = 0; i < 2; ++i) {
    items[i].record = &recs[i];
    items[i].sizeCalc = {26, 200};
    items[i].sizeMin = {26, 60};
    items[i].rcCurrent = R(0, static_cast<int>(i) * 200, 26, static_cast<int>(i) * 200 + 200);
  }
  OuterRowInput in;
  in.bHorz = false;
  in.available = {400, 300};
  LaySize size;
  LayRect pt;
  const OuterRowState st = LayoutRow(items, in, &size, &pt);
  EXPECT_EQ(1, st.lines);
  EXPECT_TRUE(st.compressed);
  EXPECT_EQ("(0,0,26,200)", Str(items[0].rcPlaced));
  EXPECT_EQ("(0,200,26,300)", Str(items[1].rcPlaced));
  EXPECT_EQ(25, size.cx);
  EXPECT_EQ(300, size.cy);
}

// BuildRowOrder also writes to the records. Bars with a record come first by nOrder, and the one
// without goes last, which gives 0, 2, 1. Record 2 had no order set and gets 10, the next after 9.
// Record 0 takes its missing preferred place and length from the bar, while the stored 500 is cut
// to the 80 that bar 2 asks for.
TEST(OuterRowLayout, RecordsAreCompletedInRowOrder) {
  OuterRow row({{0, 100, 40, true, 0}, {100, 120, 40, false, 0}, {220, 80, 40, true, 500}});
  row.records[0].nOrder = 9;
  const std::vector<int> order = BuildRowOrder(row.items);
  EXPECT_EQ(std::vector<int>({0, 2, 1}), order);
  EXPECT_EQ(9, row.records[0].nOrder);
  EXPECT_EQ(10, row.records[2].nOrder);
  EXPECT_EQ("(0,0,100,26)", Str(row.records[0].rcPreferred));
  EXPECT_EQ(100, row.records[0].nPreferredLengthHorz);
  EXPECT_EQ(80, row.records[2].nPreferredLengthHorz) << "a preferred length is cut to what the bar asks for";
}

TEST(OuterRowOrder, BringingToFrontKeepsTheOthersInTheirOrder) {
  struct Case {
    std::vector<int> before;  // -1: a bar without a record
    int front;
    std::vector<int> after;
  };
  // The chosen bar becomes 1 and the others are renumbered from 2 in their previous order: 3, 1, 2
  // with the first in front gives 1, 2, 3. Equal orders are told apart by position, so the two
  // zeros become 2 and 3. If the chosen bar has no record, the row stays as it was, without
  // renumbering.
  const Case cases[] = {
      {{1, 2, 3}, 2, {2, 3, 1}},
      {{3, 1, 2}, 0, {1, 2, 3}},
      {{0, 5, 0}, 1, {2, 1, 3}},
      {{2, -1, 1}, 1, {2, -1, 1}},
      {{7}, 0, {1}},
  };
  for (const Case& c : cases) {
    std::vector<RowPositionRecord> recs(c.before.size());
    std::vector<RowPositionRecord*> row;
    // The vector of records got its full size beforehand, so the addresses collected here stay
    // valid.
    for (size_t i = 0; i < c.before.size(); ++i) {
      recs[i].nOrder = c.before[i];
      row.push_back(c.before[i] < 0 ? nullptr : &recs[i]);
    }
    BringToFrontOfRowOrder(row, c.front, 4);
    std::vector<int> after;
    for (size_t i = 0; i < row.size(); ++i) after.push_back(row[i] == nullptr ? -1 : row[i]->nOrder);
    EXPECT_EQ(c.after, after) << "front " << c.front;
  }
}

}  // namespace

namespace {

// A row after the first pass of a live move: placed spans (along) with
// preferred near edges (-1: the bar has no record).
struct Placed {
  int nearEdge, farEdge, preferredNear;
};

// The returned items point into recs, so the caller must keep that vector alive and must not
// resize it while using them. Orders follow position, starting at 1. Each item asks for 120 with a
// minimum of 40, whatever its placed span.
std::vector<OuterLayoutItem> PlacedRow(const std::vector<Placed>& spans, std::vector<RowPositionRecord>& recs) {
  recs.assign(spans.size(), RowPositionRecord());
  std::vector<OuterLayoutItem> items(spans.size());
  for (size_t i = 0; i < spans.size(); ++i) {
    const Placed& p = spans[i];
    items[i].rcPlaced = R(p.nearEdge, 0, p.farEdge, 26);
    items[i].sizeCalc = {120, 26};
    items[i].sizeMin = {40, 26};
    if (p.preferredNear >= 0) {
      recs[i].nOrder = static_cast<int>(i) + 1;
      // The preferred rectangle has the placed length but its own near edge, so the distance
      // between the two tells how far the first pass pushed the bar away from its wish.
      recs[i].rcPreferred = R(p.preferredNear, 0, p.preferredNear + (p.farEdge - p.nearEdge), 26);
      recs[i].nPreferredLengthHorz = p.farEdge - p.nearEdge;
      items[i].record = &recs[i];
    }
  }
  return items;
}

const char* KindName(LiveMoveDecision::Kind k) {
  // There is no default label, so a compiler that checks enum switches can point out a kind added
  // later. The final return covers values outside the enum.
  switch (k) {
    case LiveMoveDecision::Kind::kNothing: return "nothing";
    case LiveMoveDecision::Kind::kFollow: return "follow";
    case LiveMoveDecision::Kind::kResize: return "resize";
    case LiveMoveDecision::Kind::kSwapTest: return "swap-test";
  }
  return "?";
}

TEST(OuterRowLiveMove, ADraggedToolbarFollowsResizesOrSwapsWithItsNeighbour) {
  struct Case {
    const char* what;
    std::vector<Placed> row;
    int bar, delta, lines;
    bool compressed;
    const char* kind;
    int swapWith, newLength;
    bool front;
  };
  // In a packed row the last far edge stands at the length of 400 or there is no gap behind, so
  // dragging turns into a swap test. The neighbour placed at 150 but preferring 20 has been pushed
  // 130, more than the dragged bar's 50, so it swaps although the delta is only 5. In a compressed
  // row, a bar at 100..150 dragged by -30 grows from 50 to 80; dragged by 30 it would shrink to 20
  // and is held at its minimum of 40.
  const Case cases[] = {
      {"room ahead: it just follows", {{0, 100, 0}, {100, 220, 100}}, 1, 30, 1, false, "follow", -1, 0, false},
      {"a gap behind: it follows back", {{0, 100, 0}, {150, 270, 150}}, 1, -30, 1, false, "follow", -1, 0, false},
      {"packed: the first dragged past the second swaps", {{0, 100, 0}, {100, 400, 100}}, 0, 300, 1, false,
       "swap-test", 1, 0, true},
      {"packed: the first pushed a little does not swap", {{0, 100, 0}, {100, 400, 100}}, 0, 5, 1, false,
       "swap-test", -1, 0, true},
      {"packed: a neighbour pushed a bar's length past its preferred place swaps",
       {{0, 100, 0}, {100, 150, 100}, {150, 400, 20}}, 1, 5, 1, false, "swap-test", 2, 0, true},
      {"the second dragged onto the first swaps back", {{0, 100, 0}, {100, 220, 100}}, 1, -100, 1, false, "swap-test",
       0, 0, true},
      {"a neighbour without a record never swaps", {{0, 100, -1}, {100, 220, 100}}, 1, -100, 1, false, "swap-test",
       -1, 0, true},
      {"loose lines: nothing", {{0, 100, 0}, {0, 120, 0}}, 1, 30, 2, false, "nothing", -1, 0, false},
      {"compressed, dragged back: longer", {{0, 100, 0}, {100, 150, 100}}, 1, -30, 1, true, "resize", -1, 80, true},
      {"compressed, dragged on: shorter", {{0, 100, 0}, {100, 150, 100}}, 1, 30, 1, true, "resize", -1, 40, true},
      {"compressed first toolbar: swap test, not to front", {{0, 100, 0}, {100, 150, 100}}, 0, 200, 1, true,
       "swap-test", 1, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<RowPositionRecord> recs;
    const std::vector<OuterLayoutItem> items = PlacedRow(c.row, recs);
    OuterRowState first;
    first.lines = c.lines;
    first.compressed = c.compressed;
    const LiveMoveDecision d = DecideLiveMove(items, c.bar, c.delta, first, 400, true);
    EXPECT_STREQ(c.kind, KindName(d.kind)) << c.what;
    EXPECT_EQ(c.swapWith, d.swapWith) << c.what;
    // The newLength of 0 in the other cases is only a filler, so it is compared for a resize
    // alone.
    if (d.kind == LiveMoveDecision::Kind::kResize) {
      EXPECT_EQ(c.newLength, d.newLength) << c.what;
    }
    EXPECT_EQ(c.front, d.bringToFront) << c.what;
  }
}

TEST(OuterRowAdjacentRow, AToolbarLandsInTheTargetRowKeepingItsOrder) {
  struct Case {
    const char* what;
    int barNear, barLength, delta;
    std::vector<AlongSpan> row;
    bool fits;
    int before, nearEdge;
  };
  const std::vector<AlongSpan> two = {{0, 100}, {100, 200}};
  // The near edge after the delta is compared with the middle of each bar. 300 less 250 is 50,
  // exactly the middle of 0..100, and still goes in front; 60 goes after that bar and is moved on
  // to its far edge at 100. An insertBefore of -1 means the end of the row. Room is judged by
  // total length: 250 plus the 200 already there exceeds 400.
  const Case cases[] = {
      {"over the first bar's first half: in front of it", 10, 80, 0, two, true, 0, 0},
      {"past the first bar's middle: after it", 60, 80, 0, two, true, 1, 100},
      {"beyond the last bar: after it", 300, 80, 0, two, true, -1, 300},
      {"the delta moves it first", 300, 80, -240, two, true, 1, 100},
      {"exactly at the middle: in front", 300, 80, -250, two, true, 0, 0},
      {"never before the row start", 5, 80, -50, two, true, 0, 0},
      {"in a gap: in front of the next bar", 110, 40, 0, {{0, 100}, {200, 300}}, true, 1, 110},
      {"into an empty row", 70, 80, 0, {}, true, -1, 70},
      {"no room left in the row", 0, 250, 0, two, false, -1, 0},
  };
  for (const Case& c : cases) {
    const AdjacentRowPlace p = PlaceInAdjacentRow(c.barNear, c.barLength, c.delta, c.row, 400);
    EXPECT_EQ(c.fits, p.fits) << c.what;
    // A toolbar that does not fit has no place to compare, so the remaining columns of that case
    // are fillers.
    if (!p.fits) continue;
    EXPECT_EQ(c.before, p.insertBefore) << c.what;
    EXPECT_EQ(c.nearEdge, p.nearEdge) << c.what;
  }
}

}  // namespace
