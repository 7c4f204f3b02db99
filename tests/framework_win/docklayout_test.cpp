// Dock-bar rows laid out (keeping places, pulling back, wrapping, floating)
// and the dock bar chosen under a drag.
#include "docklayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dockrows.h"

namespace {

using namespace orvo_afx;

// Stands in for a real bar window: the size it asks for, the rectangle it has now, and whether it
// shows. The visible flag comes last with a default, so a two-value initializer gives a shown bar.
struct FakeBar {
  LaySize size;
  LayRect current;
  bool visible = true;
};

// Rectangles are compared as text, so a failed check prints the four coordinates.
std::string Str(const LayRect& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

// Looks up fake bars by the pointers stored in the dock bar's array; names serve only the readable
// output.
struct Layout {
  std::map<void*, FakeBar> bars;
  std::map<void*, std::string> names;
  // The returned callback captures this, so the Layout must outlive it. A hidden bar returns false
  // before either output is written. The lookup uses at(), which throws for an unregistered
  // pointer, so a placeholder handed to the callback would fail the test instead of passing as
  // hidden.
  DockBarInfo Info() {
    return [this](void* p, LaySize* s, LayRect* c) {
      const FakeBar& b = bars.at(p);
      if (!b.visible) return false;
      *s = b.size;
      *c = b.current;
      return true;
    };
  }
  // "A{rect} B{rect}" in the order laid out.
  std::string Placed(const std::vector<DockPlacement>& v) {
    // The order of the vector is kept, so the string checks the order of placement as well as the
    // rectangles.
    std::string out;
    for (const DockPlacement& p : v) out += (out.empty() ? "" : " ") + names[p.bar] + Str(p.rect);
    return out;
  }
};

TEST(DockLayout, HorizontalRowsTable) {
  // Only the addresses of these ints matter, as distinct keys for the bars; their values are not
  // read.
  int a = 0, b = 0, c = 0;
  struct Case {
    const char* what;
    // A nullptr ends a row, so {&a, &c, nullptr, &b, nullptr} is A and C in one row and B in the
    // next.
    std::vector<void*> entries;  // the dock bar's array after entry 0
    LayRect curA, curB, curC;
    bool hiddenB;
    int room;
    LaySize total;
    std::string placed;
    std::string rows;
  };
  // A and B are 120 x 26, C is 60 x 30.
  const Case cases[] = {
      {"one bar", {&a, nullptr}, {}, {}, {}, false, 400, {120, 26}, "A{0,0,120,26}", "[A]"},
      {"two in a row overlap by the border", {&a, &b, nullptr}, {}, {}, {}, false, 400, {238, 26},
       "A{0,0,120,26} B{118,0,238,26}", "[A B]"},
      {"a bar keeps its place further on", {&a, &b, nullptr}, {}, {200, 0, 320, 26}, {}, false, 400, {320, 26},
       "A{0,0,120,26} B{200,0,320,26}", "[A B]"},
      {"pulled back inside the room", {&a, &b, nullptr}, {}, {200, 0, 320, 26}, {}, false, 250, {250, 26},
       "A{0,0,120,26} B{130,0,250,26}", "[A B]"},
      {"past the end: wraps into a row of its own", {&a, &b, nullptr}, {}, {}, {}, false, 110, {120, 50},
       "A{0,0,120,26} B{0,24,120,50}", "[A] [B]"},
      {"two rows, the thicker bar sets the row", {&a, &c, nullptr, &b, nullptr}, {}, {}, {}, false, 400,
       {178, 54}, "A{0,0,120,26} C{118,0,178,30} B{0,28,120,54}", "[A C] [B]"},
      {"a hidden bar and a placeholder take no room",
       {&a, nullptr, reinterpret_cast<void*>(0xE820), &b, nullptr, &c, nullptr}, {}, {}, {}, true, 400, {120, 54},
       "A{0,0,120,26} C{0,24,60,54}", "[A] [#59424 B] [C]"},
      {"nothing visible: no thickness", {reinterpret_cast<void*>(0xE820), nullptr}, {}, {}, {}, false, 400, {0, 0},
       "", "[#59424]"},
  };
  for (const Case& k : cases) {
    // Bars and array are built anew for each case because the layout can change the array: with
    // room 110, B would start at 118, so a row break is put before it.
    Layout l;
    l.names = {{&a, "A"}, {&b, "B"}, {&c, "C"}};
    l.bars[&a] = {{120, 26}, k.curA};
    l.bars[&b] = {{120, 26}, k.curB, !k.hiddenB};
    l.bars[&c] = {{60, 30}, k.curC};
    CPtrArray arr;
    arr.Add(nullptr);
    for (void* p : k.entries) arr.Add(p);
    std::vector<DockPlacement> placed;
    // The flags mean horizontal and not floating, and both overlaps are 2. So B follows a 120 wide
    // A at 120 - 2 = 118, and a row below a 26 thick one starts at 24.
    LaySize total = DockRowsLayout(arr, true, false, {k.room, 300}, 2, 2, l.Info(), &placed);
    EXPECT_EQ(total.cx, k.total.cx) << k.what;
    EXPECT_EQ(total.cy, k.total.cy) << k.what;
    EXPECT_EQ(l.Placed(placed), k.placed) << k.what;
    // Dumped after the layout, so that a row break added by wrapping shows up as "[A] [B]".
    EXPECT_EQ(DockRowsDump(arr, [&l](void* p) { return l.names[p]; }), k.rows) << k.what;
  }
}

TEST(DockLayout, VerticalAndFloating) {
  int a = 0, b = 0;
  Layout l;
  l.names = {{&a, "A"}, {&b, "B"}};
  // A's current top of 40 is what the docked pass must keep. B has an empty rectangle, so it
  // simply follows A at 130 - 2 = 128.
  l.bars[&a] = {{26, 90}, {0, 40, 26, 130}};
  l.bars[&b] = {{26, 90}, {}};
  CPtrArray arr;
  arr.Add(nullptr);
  arr.Add(&a);
  arr.Add(&b);
  arr.Add(nullptr);
  std::vector<DockPlacement> placed;
  // Upright: rows run down, A keeps its place 40 down.
  LaySize total = DockRowsLayout(arr, false, false, {400, 300}, 2, 2, l.Info(), &placed);
  // The length of the column is where B ends, 128 + 90 = 218, which includes the gap of 40 above
  // A.
  EXPECT_EQ(l.Placed(placed), "A{0,40,26,130} B{0,128,26,218}");
  EXPECT_EQ(total.cx, 26);
  EXPECT_EQ(total.cy, 218);
  // Floating: no places kept, no room limit.
  placed.clear();
  // Same bars, but A's old top of 40 is now ignored and B follows at 90 - 2 = 88. The room of 10 x
  // 10 is smaller than either bar, yet nothing wraps or is pulled back.
  total = DockRowsLayout(arr, false, true, {10, 10}, 2, 2, l.Info(), &placed);
  EXPECT_EQ(l.Placed(placed), "A{0,0,26,90} B{0,88,26,178}");
  EXPECT_EQ(total.cy, 178);
}

// Each axis is handled by itself: only the one on which the point lies outside the rectangle
// moves, and the size stays. For x = 100 and a width of 26 the left edge becomes 100 - 13 = 87,
// while top and bottom stay at 10 and 100.
TEST(DockLayout, DragRectAroundThePoint) {
  struct Case {
    LayRect rect;
    int x, y;
    LayRect want;
  };
  const Case cases[] = {
      {{10, 10, 130, 36}, 20, 20, {10, 10, 130, 36}},     // inside: unchanged
      {{10, 10, 36, 100}, 100, 20, {87, 10, 113, 100}},   // centred across on x
      {{10, 10, 130, 36}, 20, 200, {10, 187, 130, 213}},  // centred on y
  };
  for (const Case& c : cases) EXPECT_EQ(Str(DragRectAround(c.rect, c.x, c.y)), Str(c.want));
}

// The result is an index into targets, or -1 to float. Empty dock bars have no thickness, yet they
// must still be hit: the bottom one is the line y = 280, which a drop from 270 to 296 crosses.
TEST(DockLayout, ChooseDockTargetTable) {
  // A frame's four dock bars: top with a row, bottom, left and right empty.
  const std::vector<DockTarget> targets = {
      {{0, 0, 400, 26}, bar::kAlignTop},
      {{0, 280, 400, 280}, bar::kAlignBottom},
      {{0, 26, 0, 280}, bar::kAlignLeft},
      {{400, 26, 400, 280}, bar::kAlignRight},
  };
  const std::uint32_t any = bar::kAlignAny;
  struct Case {
    const char* what;
    // The same drag as a lying and as an upright rectangle. Either can find a target: in the sixth
    // case the lying one starts at x = 20 and misses the left edge, while the upright one spans -5
    // to 21 and hits it.
    LayRect horz, vert;
    bool barHorz;
    std::uint32_t dockStyle;
    bool force;
    int want;
    bool wantHorz;
  };
  const Case cases[] = {
      {"over the top row", {50, 10, 170, 36}, {50, 10, 76, 100}, true, any, false, 0, true},
      {"touching the empty bottom line", {50, 270, 170, 296}, {50, 250, 76, 340}, true, any, false, 1, true},
      {"in the middle: floats", {100, 100, 220, 126}, {100, 100, 126, 190}, true, any, false, -1, true},
      {"control key: floats", {50, 10, 170, 36}, {50, 10, 76, 100}, true, any, true, -1, true},
      {"upright bar at the left edge", {-10, 100, 110, 126}, {-10, 100, 16, 190}, false, any, false, 2, false},
      {"across rect misses, upright rect hits the left", {20, 100, 140, 126}, {-5, 60, 21, 150}, true, any, false,
       2, false},
      {"top not allowed", {50, 10, 170, 36}, {300, 100, 326, 190}, true, bar::kAlignBottom, false, -1, true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the output unset fails
    // the check.
    bool horz = !c.wantHorz;
    EXPECT_EQ(ChooseDockTarget(targets, c.horz, c.vert, c.barHorz, c.dockStyle, c.force, &horz), c.want) << c.what;
    // With no target the orientation is not checked, so wantHorz means nothing in the rows that
    // want -1.
    if (c.want >= 0) {
      EXPECT_EQ(horz, c.wantHorz) << c.what;
    }
  }
}

}  // namespace
