// The rows of a dock bar: insertion by drop rectangle and centre, removal
// with and without placeholders, rows dropped when emptied.
#include "dockrows.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace orvo_afx;

// Fake bars: their addresses stand for the bars, their rectangles are kept
// here (absent = hidden).
struct Bars {
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  // Read by the Geometry callback at the time of each call, so changes made here count for later
  // insertions.
  std::map<void*, LayRect> rects;
  std::map<void*, std::string> names{{&a, "A"}, {&b, "B"}, {&c, "C"}, {&d, "D"}, {&e, "E"}};
  // Captures this, so the Bars object must outlive the callback. Unlike a lookup that throws, an
  // unknown pointer such as a placeholder is reported as hidden.
  std::function<bool(void*, LayRect*)> Geometry() {
    return [this](void* p, LayRect* r) {
      auto it = rects.find(p);
      if (it == rects.end()) return false;
      *r = it->second;
      return true;
    };
  }
  std::string Dump(const CPtrArray& arr) {
    // The count() check keeps names[] from adding an empty entry for an unknown pointer, which
    // shows as "?" instead.
    return DockRowsDump(arr, [this](void* p) { return names.count(p) ? names[p] : std::string("?"); });
  }
};

// The steps build on one array, so their order matters. The leading null is entry 0, and a new row
// brings its own closing null, which is why the first bar lands at 1 and D, after A, C, B and
// their null, at 5.
TEST(DockRows, InsertByRectangleAndCentreOnAHorizontalDockBar) {
  Bars bars;
  CPtrArray arr;
  arr.Add(nullptr);
  auto geo = bars.Geometry();
  struct Step {
    const char* what;
    void* bar;
    LayRect drop;
    // The drop's centre across the rows, y here and x on an upright dock bar. It selects the row,
    // while the drop rectangle gives the place within it.
    int ptMid;
    int index;
    std::string rows;
    LayRect placed;  // where the test then puts the bar
  };
  const Step steps[] = {
      {"first bar: a new row", &bars.a, {0, 0, 100, 26}, 13, 1, "[A]", {0, 0, 100, 26}},
      {"right of A in its row", &bars.b, {150, 0, 250, 26}, 13, 2, "[A B]", {150, 0, 250, 26}},
      {"between A and B", &bars.c, {50, 0, 120, 26}, 10, 2, "[A C B]", {100, 0, 150, 26}},
      {"below the row: a new row", &bars.d, {0, 30, 80, 56}, 40, 5, "[A C B] [D]", {0, 24, 80, 50}},
      {"above the first row: a new first row", &bars.e, {0, -30, 80, -4}, -10, 1, "[E] [A C B] [D]",
       {0, 0, 80, 26}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(DockRowsInsert(arr, s.bar, s.drop, s.ptMid, true, 2, geo), s.index) << s.what;
    EXPECT_EQ(bars.Dump(arr), s.rows) << s.what;
    // Set only after the insertion, so the next step sees this bar as part of its row.
    bars.rects[s.bar] = s.placed;
  }
  EXPECT_EQ(DockRowsBarCount(arr), 5);
  // The array is now null, E, null, A, C, B, null, D, null, which puts D at 7. The count of 5
  // leaves the nulls out.
  EXPECT_EQ(DockRowsFind(arr, &bars.d), 7);
  // The third argument is a position to skip, so D's only entry is not found.
  EXPECT_EQ(DockRowsFind(arr, &bars.d, 7), -1);
}

TEST(DockRows, HiddenBarsAndPlaceholdersDoNotCountForTheRowThickness) {
  Bars bars;
  CPtrArray arr;
  arr.Add(nullptr);
  arr.Add(&bars.a);  // hidden: no rectangle
  arr.Add(DockPlaceholder(9));
  arr.Add(nullptr);
  // The row is 0 thick, so even a drop at its top starts a new row.
  EXPECT_EQ(DockRowsInsert(arr, &bars.b, {0, 0, 10, 10}, 0, true, 2, bars.Geometry()), 4);
  EXPECT_EQ(bars.Dump(arr), "[A #9] [B]");
}

TEST(DockRows, VerticalRowsCountOnePixelLessThanTheirWidth) {
  Bars bars;
  bars.rects[&bars.a] = {0, 0, 30, 100};
  struct Case {
    int ptMid;
    std::string rows;
  };
  // Width 30 counts 29; the leading null and the row each take 2 of
  // overlap: the row reaches x = 25.
  for (const Case& c : {Case{24, "[A B]"}, Case{25, "[A] [B]"}}) {
    CPtrArray arr;
    arr.Add(nullptr);
    arr.Add(&bars.a);
    arr.Add(nullptr);
    DockRowsInsert(arr, &bars.b, {0, 120, 30, 200}, c.ptMid, false, 2, bars.Geometry());
    EXPECT_EQ(bars.Dump(arr), c.rows) << c.ptMid;
  }
}

// Covers how a removal treats placeholders and row ends. A row left without entries loses one of
// its two nulls, so no empty row remains, but a placeholder alone keeps its row, as "[#7] [A]"
// shows.
TEST(DockRows, RemovalWithAndWithoutPlaceholders) {
  Bars bars;
  auto make = [&](CPtrArray& arr, std::initializer_list<void*> entries) {
    arr.RemoveAll();
    for (void* p : entries) arr.Add(p);
  };
  struct Case {
    const char* what;
    std::initializer_list<void*> before;
    void* remove;
    // The id to leave in the bar's place, or 0 for none. If the array already holds a placeholder
    // for that id, no second one is added: C goes, its row with it, and "[A #5]" remains.
    unsigned placeholder;
    // When set, the placeholder with barId is removed too, along with its row if that becomes
    // empty. It may be set when there is no such placeholder, as in the third case.
    bool removeOld;
    unsigned barId;
    std::string after;
  };
  void* n = nullptr;
  const Case cases[] = {
      {"placeholder keeps the place", {n, &bars.a, &bars.c, &bars.b, n}, &bars.c, 5, false, 5, "[A #5 B]"},
      {"an older placeholder of the id wins", {n, &bars.a, DockPlaceholder(5), n, &bars.c, n}, &bars.c, 5, false, 5,
       "[A #5]"},
      {"last bar of a row: the row goes", {n, &bars.a, n, &bars.d, n}, &bars.d, 0, true, 7, "[A]"},
      {"first row emptied", {n, &bars.e, n, &bars.a, n}, &bars.e, 0, false, 0, "[A]"},
      {"and the bar's old placeholder with it", {n, DockPlaceholder(7), n, &bars.a, &bars.d, n}, &bars.d, 0, true,
       7, "[A]"},
      {"placeholders kept when asked", {n, DockPlaceholder(7), n, &bars.a, &bars.d, n}, &bars.d, 0, false, 7,
       "[#7] [A]"},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    make(arr, c.before);
    int nPos = DockRowsFind(arr, c.remove);
    // Entry 0 is the leading null and -1 means not found, so a usable position is above 0.
    ASSERT_GT(nPos, 0) << c.what;
    DockRowsRemoveAt(arr, nPos, c.placeholder, c.removeOld, c.barId);
    EXPECT_EQ(bars.Dump(arr), c.after) << c.what;
  }
  // Out-of-range positions and entry 0 are left alone.
  CPtrArray arr;
  make(arr, {n, &bars.a, n});
  DockRowsRemoveAt(arr, 0, 0, false, 0);
  // The array has three entries, so 3 is the first position past its end.
  DockRowsRemoveAt(arr, 3, 0, false, 0);
  DockRowsRemoveAt(arr, -1, 0, false, 0);
  EXPECT_EQ(bars.Dump(arr), "[A]");
  DockRowsRemovePlaceholder(arr, 4);  // none there
  EXPECT_EQ(bars.Dump(arr), "[A]");
}

// A well-formed array starts with a null and ends its last row with one. The dump gives "!" when
// the first is missing, also for an empty array, and adds "..." when the last row is not closed.
TEST(DockRows, DumpShowsMalformedArrays) {
  Bars bars;
  CPtrArray arr;
  EXPECT_EQ(bars.Dump(arr), "!");
  arr.Add(&bars.a);
  EXPECT_EQ(bars.Dump(arr), "!");
  arr.RemoveAll();
  arr.Add(nullptr);
  arr.Add(&bars.a);
  EXPECT_EQ(bars.Dump(arr), "[A]...");
}

}  // namespace
