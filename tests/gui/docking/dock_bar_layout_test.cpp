// The dock bar's layout pass: the size of empty and filled dock bars, rows
// stacked with their one-pixel overlap, bars kept in place, pulled back and
// wrapped, floating dock bars, hidden bars, the row re-merge option and a
// list that changes while the pass asks its bars.
#include "DockBarLayout.h"

#include <gtest/gtest.h>

#include <map>

#include "dock_rows_fixture.h"

namespace {

using namespace extdock;
using docktest::Letters;

struct Bars {
  Letters l;
  CPtrArray arr;
  std::map<char, LayoutBarInfo> looks;
  std::map<char, LaySize> sizes;
  std::function<void(void*)> onSize;  // a bar that changes the list when asked
  void Bar(char c, int cx, int cy, bool wrappable = true, LaySize minExtent = {}) {
    sizes[c] = {cx, cy};
    looks[c].visible = true;
    looks[c].wrappable = wrappable;
    looks[c].minExtent = minExtent;
  }
  DockBarLayoutResult Run(const char* rows, const DockBarLayoutInput& in) {
    l.Parse(rows, arr);
    LayoutBarQuery query;
    query.look = [this](void* p) { return looks.at(l.Name(p)[0]); };
    query.size = [this](void* p) {
      if (onSize) onSize(p);
      return sizes.at(l.Name(p)[0]);
    };
    return LayoutDockBar(arr, in, query);
  }
  // "A(0,0,100,30) B(100,0,220,30)" for the moves, "~A" for delayed shows.
  std::string Moves(const DockBarLayoutResult& r) {
    std::string out;
    for (const LayoutAction& a : r.actions) {
      if (a.kind != LayoutAction::Kind::kMove) continue;
      if (!out.empty()) out += " ";
      out += l.Name(a.bar) + "(" + std::to_string(a.rect.left) + "," + std::to_string(a.rect.top) + "," +
             std::to_string(a.rect.right) + "," + std::to_string(a.rect.bottom) + ")";
    }
    return out;
  }
  std::string Shows(const DockBarLayoutResult& r) {
    std::string out;
    for (const LayoutAction& a : r.actions)
      if (a.kind == LayoutAction::Kind::kDelayShow) out += l.Name(a.bar);
    return out;
  }
};

DockBarLayoutInput Horizontal(int width = 800) {
  DockBarLayoutInput in;
  in.bHorz = true;
  in.available = {width, 600};
  in.base = {32767, 0};  // a top dock bar stretched along the frame
  in.bStretch = true;
  in.bHorzCall = true;
  return in;
}

TEST(DockBarLayout, AnEmptyDockBarGrowsOnlyWhereItsSizeIsNotZero) {
  struct Case {
    LaySize base;
    bool stretch, horz;
    LaySize expected;
  };
  const Case cases[] = {
      {{32767, 0}, true, true, {32767, 0}},
      {{0, 32767}, true, false, {0, 32767}},
      {{32767, 0}, false, true, {32768, 0}},
      {{0, 0}, false, true, {0, 0}},
      {{5, 7}, false, false, {6, 8}},
  };
  for (const Case& c : cases) {
    Bars b;
    DockBarLayoutInput in = Horizontal();
    in.base = c.base;
    in.bStretch = c.stretch;
    in.bHorzCall = c.horz;
    DockBarLayoutResult r = b.Run("", in);
    EXPECT_EQ(r.size.cx, c.expected.cx) << c.base.cx << "x" << c.base.cy;
    EXPECT_EQ(r.size.cy, c.expected.cy) << c.base.cx << "x" << c.base.cy;
    EXPECT_TRUE(r.actions.empty());
  }
}

TEST(DockBarLayout, RowsFollowEachOtherAndOverlapByOnePixel) {
  Bars b;
  b.Bar('A', 100, 30);
  b.Bar('B', 120, 30);
  b.Bar('C', 200, 40);
  DockBarLayoutResult r = b.Run("[A B] [C]", Horizontal());
  EXPECT_EQ(b.Moves(r), "A(0,0,100,30) B(100,0,220,30) C(0,30,200,70)");
  EXPECT_EQ(b.Shows(r), "ABC");
  EXPECT_EQ(r.size.cx, 32767);
  EXPECT_EQ(r.size.cy, 70);
  EXPECT_EQ(b.l.Dump(b.arr), "[A B] [C]");
}

TEST(DockBarLayout, ABarInPlaceIsNotMovedAndOneFurtherOnKeepsItsPlace) {
  Bars b;
  b.Bar('A', 100, 30);
  b.Bar('B', 100, 30);
  b.looks['A'].current = {0, 0, 100, 30};
  b.looks['B'].current = {300, 0, 400, 30};
  DockBarLayoutResult r = b.Run("[A B]", Horizontal());
  EXPECT_EQ(b.Moves(r), "") << "both are where they belong";
  b.looks['B'].current = {300, 5, 400, 35};
  r = b.Run("[A B]", Horizontal());
  EXPECT_EQ(b.Moves(r), "B(300,0,400,30)");
}

TEST(DockBarLayout, ABarThatNoLongerFitsWrapsIntoTheNextRow) {
  {
    // Pulled back, cut, and then narrower than its minimum: wrapped.
    Bars b;
    b.Bar('A', 500, 30);
    b.Bar('B', 400, 26, true, {350, 20});
    DockBarLayoutResult r = b.Run("[A B]", Horizontal());
    EXPECT_EQ(b.l.Dump(b.arr), "[A] [B]");
    EXPECT_EQ(b.Moves(r), "A(0,0,500,30) B(0,30,400,56)");
    EXPECT_EQ(r.size.cy, 56) << "the previous row's thickness counts";
    EXPECT_EQ(r.wraps, 1);
  }
  {
    // Starting at the end of the room: wrapped even without a minimum.
    Bars b;
    b.Bar('A', 800, 30);
    b.Bar('B', 100, 30);
    b.Run("[A B]", Horizontal());
    EXPECT_EQ(b.l.Dump(b.arr), "[A] [B]");
  }
  {
    // A resizable bar is never wrapped: it is pulled back and cut.
    Bars b;
    b.Bar('A', 500, 30);
    b.Bar('B', 400, 30, false, {350, 20});
    DockBarLayoutResult r = b.Run("[A B]", Horizontal());
    EXPECT_EQ(b.l.Dump(b.arr), "[A B]");
    EXPECT_EQ(b.Moves(r), "A(0,0,500,30) B(500,0,800,30)");
  }
  {
    // A bar running past the end is pulled back inside when there is room.
    Bars b;
    b.Bar('A', 100, 30);
    b.Bar('B', 200, 30);
    b.looks['B'].current = {700, 0, 900, 30};
    DockBarLayoutResult r = b.Run("[A B]", Horizontal());
    EXPECT_EQ(b.Moves(r), "A(0,0,100,30) B(600,0,800,30)");
  }
}

TEST(DockBarLayout, AFloatingDockBarNeitherKeepsPlacesNorPullsBack) {
  Bars b;
  b.Bar('A', 100, 30);
  b.Bar('B', 900, 30);
  b.looks['A'].current = {50, 0, 150, 30};
  DockBarLayoutInput in = Horizontal();
  in.bFloating = true;
  in.base = {0, 0};
  in.bStretch = false;
  DockBarLayoutResult r = b.Run("[A B]", in);
  EXPECT_EQ(b.Moves(r), "A(0,0,100,30) B(100,0,1000,30)");
}

TEST(DockBarLayout, AVerticalDockBarIsTheSameTurned) {
  Bars b;
  b.Bar('A', 30, 100);
  b.Bar('B', 40, 500, true, {20, 450});
  b.Bar('C', 30, 200);
  DockBarLayoutInput in;
  in.bHorz = false;
  in.available = {800, 500};
  in.base = {0, 32767};
  in.bStretch = true;
  in.bHorzCall = false;
  DockBarLayoutResult r = b.Run("[A B] [C]", in);
  EXPECT_EQ(b.l.Dump(b.arr), "[A] [B] [C]");
  EXPECT_EQ(b.Moves(r), "A(0,0,30,100) B(30,0,70,500) C(70,0,100,200)");
  EXPECT_EQ(r.size.cx, 100);
  EXPECT_EQ(r.size.cy, 32767);
}

TEST(DockBarLayout, HiddenBarsOnlyApplyTheirDelayedShowUnlessAWrapIsPending) {
  Bars b;
  b.Bar('A', 500, 30);
  b.Bar('B', 400, 30, true, {350, 20});
  b.Bar('H', 10, 10);
  b.looks['H'].visible = false;
  b.Bar('G', 10, 10);
  b.looks['G'].visible = false;
  DockBarLayoutResult r = b.Run("[H A B G]", Horizontal());
  EXPECT_EQ(b.Shows(r), "HABG");
  EXPECT_EQ(b.Moves(r), "A(0,0,500,30) B(0,30,400,60)") << "hidden bars are not moved";
  EXPECT_EQ(b.l.Dump(b.arr), "[H A] [B G]");
}

TEST(DockBarLayout, TheRowReMergeOptionJoinsRowsThatFit) {
  Bars b;
  b.Bar('A', 100, 30);
  b.Bar('B', 100, 30);
  DockBarLayoutInput in = Horizontal();
  DockBarLayoutResult r = b.Run("[A] [B]", in);
  EXPECT_EQ(b.l.Dump(b.arr), "[A] [B]") << "off by default";
  in.bRemergeRows = true;
  r = b.Run("[A] [B]", in);
  EXPECT_EQ(b.l.Dump(b.arr), "[A B]");
  EXPECT_EQ(r.merges, 1);
  EXPECT_EQ(b.Moves(r), "A(0,0,100,30) B(100,0,200,30)");
}

TEST(DockBarLayout, AListChangingUnderThePassStillEnds) {
  // Every bar asked for its size breaks its row before itself, as a row
  // that does not fit does.
  Bars b;
  b.Bar('A', 100, 30);
  b.Bar('B', 100, 30);
  b.Bar('C', 100, 30);
  b.onSize = [&b](void* p) {
    for (int i = 1; i < static_cast<int>(b.arr.GetSize()); ++i)
      if (b.arr.GetAt(i) == p && b.arr.GetAt(i - 1) != nullptr) {
        b.arr.InsertAt(i, static_cast<void*>(nullptr));
        return;
      }
  };
  DockBarLayoutResult r = b.Run("[A B C]", Horizontal());
  EXPECT_EQ(b.l.Dump(b.arr), "[A] [B] [C]");
  EXPECT_EQ(b.Moves(r), "A(0,0,100,30) B(0,30,100,60) C(0,60,100,90)");
  // A bar that breaks its row every time it is asked cannot hold the pass.
  b.onSize = [&b](void* p) {
    for (int i = 1; i < static_cast<int>(b.arr.GetSize()); ++i)
      if (b.arr.GetAt(i) == p) {
        b.arr.InsertAt(i, static_cast<void*>(nullptr));
        return;
      }
  };
  r = b.Run("[A B C]", Horizontal());
  EXPECT_LE(b.arr.GetSize(), 20) << b.l.Dump(b.arr);
}

}  // namespace
