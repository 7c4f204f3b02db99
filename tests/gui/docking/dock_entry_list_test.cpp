// The dock bar's entry list: rows collapsed when emptied, placeholders,
// a bar moved to its own row, rows moved next to rows, rows inserted
// before, after and at the edges, whole-row bars.
#include "DockEntryList.h"

#include <gtest/gtest.h>

#include "dock_rows_fixture.h"

namespace {

using namespace extdock;
using docktest::Letters;

// An entry is one of three kinds: null, a placeholder, or a bar. The kind is told from the pointer
// value alone: 1 to 0xFFFF is a placeholder, and 0x10000 is the first value above that range. Null
// is neither a placeholder nor a bar, so code walking the list has to treat it separately.
TEST(DockEntryList, PlaceholdersAreToldByOneTest) {
  Letters l;
  EXPECT_TRUE(IsDockPlaceholder(DockPlaceholder(1)));
  EXPECT_TRUE(IsDockPlaceholder(DockPlaceholder(0xFFFF)));
  EXPECT_FALSE(IsDockPlaceholder(reinterpret_cast<void*>(std::uintptr_t{0x10000})));
  EXPECT_FALSE(IsDockPlaceholder(nullptr));
  EXPECT_FALSE(IsBarEntry(nullptr));
  EXPECT_FALSE(IsBarEntry(DockPlaceholder(59420)));
  EXPECT_TRUE(IsBarEntry(l.Bar('A')));
}

TEST(DockEntryList, RowAroundAnEntry) {
  Letters l;
  CPtrArray arr;
  l.Parse("[A B] [#7 C D]", arr);  // 0 A B 0 #7 C D 0
  struct Case {
    int pos;
    // A first greater than last marks a case where no row is expected, and the loop then checks
    // only that the span is empty.
    int first, last;
  };
  // Any position inside a row gives the whole row, placeholders included: position 5 (C) gives 4
  // to 6, which starts at #7. The nulls at 0 and 3 belong to no row, and 99 lies past the end, so
  // these give an empty span.
  const Case cases[] = {{1, 1, 2}, {2, 1, 2}, {5, 4, 6}, {4, 4, 6}, {3, 1, 0}, {0, 1, 0}, {99, 1, 0}};
  for (const Case& c : cases) {
    RowSpan span = RowAround(arr, c.pos);
    if (c.first > c.last) {
      EXPECT_TRUE(span.Empty()) << "pos " << c.pos;
    } else {
      EXPECT_EQ(span.first, c.first) << "pos " << c.pos;
      EXPECT_EQ(span.last, c.last) << "pos " << c.pos;
    }
  }
}

TEST(DockEntryList, RemovingTheOnlyBarOfARowRemovesTheRowsNullToo) {
  Letters l;
  struct Case {
    const char* rows;
    char bar;
    const char* after;
  };
  // Removing B from 0 A 0 B 0 C 0 would leave two nulls side by side, an empty row, so one null
  // must go with it. In "[A B] [C]" the row still holds A, so only B's own entry goes.
  const Case cases[] = {
      {"[A B] [C]", 'B', "[A] [C]"},
      {"[A] [C]", 'A', "[C]"},
      {"[A] [C]", 'C', "[A]"},
      {"[A] [B] [C]", 'B', "[A] [C]"},
      {"[A]", 'A', ""},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    RemoveEntryCollapsing(arr, l.IndexOf(arr, c.bar));
    EXPECT_EQ(l.Dump(arr), c.after) << c.rows << " without " << c.bar;
  }
  CPtrArray arr;
  l.Parse("[A]", arr);
  RemoveEntryCollapsing(arr, 0);  // the list's own null stays
  // Parsed "[A]" is 0 A 0, three entries, so 7 is out of range and must change nothing.
  RemoveEntryCollapsing(arr, 7);
  EXPECT_EQ(l.Dump(arr), "[A]");
}

TEST(DockEntryList, RemoveBarEntryWithAndWithoutPlaceholder) {
  Letters l;
  struct Case {
    const char* what;
    const char* rows;
    char bar;
    unsigned id;
    // Position the search must pass over; -1 skips none. With "[A] [A]", held as 0 A 0 A 0,
    // skipping 1 keeps the first A and removes the one at 3 along with its row.
    int skip;
    // Mode 1 leaves a placeholder with the given id where the bar stood; 0 and -1 only remove.
    int mode;
    bool found;
    const char* after;
  };
  // At most one placeholder per id survives here. In "[#7] [A B]" the old #7 goes, its row
  // collapses, and the new #7 takes A's place. The result is true even when only the placeholder
  // was found, and with id 0 no placeholder is left even in mode 1.
  const Case cases[] = {
      {"plain removal", "[A B]", 'A', 7, -1, 0, true, "[B]"},
      {"mode -1 removes too", "[A] [B]", 'A', 7, -1, -1, true, "[B]"},
      {"placeholder left", "[A B]", 'A', 7, -1, 1, true, "[#7 B]"},
      {"the new place wins over an older one", "[#7] [A B]", 'A', 7, -1, 1, true, "[#7 B]"},
      {"an older one in the same row", "[#7 A]", 'A', 7, -1, 1, true, "[#7]"},
      {"found by its placeholder", "[#7 B]", 'A', 7, -1, 0, true, "[B]"},
      {"skipping the position", "[A] [A]", 'A', 7, 1, 0, true, "[A]"},
      {"absent", "[B]", 'A', 7, -1, 0, false, "[B]"},
      {"no id: no placeholder", "[A B]", 'A', 0, -1, 1, true, "[B]"},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    EXPECT_EQ(RemoveBarEntry(arr, l.Bar(c.bar), c.id, c.skip, c.mode), c.found) << c.what;
    EXPECT_EQ(l.Dump(arr), c.after) << c.what;
  }
}

TEST(DockEntryList, MoveToOwnRowLeavesTheBarBetweenTwoNulls) {
  Letters l;
  struct Case {
    const char* rows;
    char bar;
    const char* after;
    // Expected return value: where the bar stands after the move. It grows by one only if a null
    // had to go in before the bar.
    int index;
  };
  // A null is added only on a side that lacks one. B in 0 A B C 0 needs both, giving 0 A 0 B 0 C 0
  // and index 3; B in 0 B C 0 needs only the one after it and stays at 1.
  const Case cases[] = {
      {"[A B C]", 'B', "[A] [B] [C]", 3},
      {"[B]", 'B', "[B]", 1},
      {"[A B]", 'B', "[A] [B]", 3},
      {"[B C]", 'B', "[B] [C]", 1},
      {"[X] [A B C] [Y]", 'B', "[X] [A] [B] [C] [Y]", 5},
      // A whole-row bar dropped between two bars of a row splits the row.
      {"[A W B]", 'W', "[A] [W] [B]", 3},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    int before = static_cast<int>(arr.GetSize());
    EXPECT_EQ(MoveToOwnRow(arr, l.IndexOf(arr, c.bar)), c.index) << c.rows;
    EXPECT_EQ(l.Dump(arr), c.after) << c.rows;
    if (std::string(c.rows) == "[B]") {
      EXPECT_EQ(arr.GetSize(), before) << "nothing inserted";
    }
  }
}

TEST(DockEntryList, MoveRowNextToRow) {
  Letters l;
  struct Case {
    const char* what;
    const char* rows;
    char bar, other;
    const char* after;
  };
  // The direction decides the side: a row coming from above lands after the other row, one from
  // below lands before it. So A moved to B gives "[B] [A] [C]", while C moved to B gives "[A] [C]
  // [B]". The whole row travels, whichever of its bars is named.
  const Case cases[] = {
      {"the last row onto the first row's bar", "[A] [B] [C D]", 'C', 'A', "[C D] [A] [B]"},
      {"down past the last row", "[A B] [C] [D]", 'A', 'D', "[C] [D] [A B]"},
      {"down one row", "[A] [B] [C]", 'A', 'B', "[B] [A] [C]"},
      {"up one row", "[A] [B] [C]", 'C', 'B', "[A] [C] [B]"},
      {"the row keeps its placeholders", "[A #7 B] [C]", 'B', 'C', "[C] [A #7 B]"},
      {"same row: nothing", "[A B] [C]", 'A', 'B', "[A B] [C]"},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    MoveRowNextToRow(arr, l.IndexOf(arr, c.bar), l.IndexOf(arr, c.other));
    EXPECT_EQ(l.Dump(arr), c.after) << c.what;
  }
  // A last row that has lost its null still moves down behind a null.
  CPtrArray arr;
  l.Parse("[A] [B]", arr);
  // This leaves 0 A 0 B. Without a null put in after B, the moved A would join B's row.
  arr.RemoveAt(arr.GetSize() - 1);
  MoveRowNextToRow(arr, l.IndexOf(arr, 'A'), l.IndexOf(arr, 'B'));
  EXPECT_EQ(l.Dump(arr), "[B] [A]");
}

TEST(DockEntryList, IsOnlyBarInRowCountsWhatTheCallerCounts) {
  Letters l;
  // H and G are hidden; T and Z are toolbars, the others resizable bars.
  auto visible = [&](void* p) { return l.Name(p) != "H" && l.Name(p) != "G"; };
  auto fixed = [&](void* p) { return l.Name(p) == "T" || l.Name(p) == "Z"; };
  // The flags field of each case is an index into this array, so the order here must match the
  // numbers used below.
  const std::function<bool(void*)> counts[] = {
      visible,                                           // without flags
      [&](void* p) { return visible(p) && fixed(p); },   // fixed-size bars only
      [&](void* p) { return visible(p) && !fixed(p); },  // resizable bars only
  };
  struct Case {
    const char* what;
    const char* rows;
    int flags;
    bool only;
  };
  // The predicate decides which bars of A's row are counted, and A itself need not be one of them.
  // In "[R T A B]" with index 1 only T counts, so the answer is true; in "[T A Z]" both T and Z
  // count, so it is false though A does not.
  const Case cases[] = {
      {"two visible bars", "[A B]", 0, false},
      {"one visible bar beside hidden ones", "[A H G]", 0, true},
      {"hidden ones before it", "[H A G]", 0, true},
      {"placeholders never count", "[#5 A #6]", 0, true},
      {"the next row does not count", "[A] [B]", 0, true},
      {"the row before does not count", "[B C] [A]", 0, true},
      {"one toolbar, any resizable bars", "[R T A B]", 1, true},
      {"two toolbars", "[T A Z]", 1, false},
      {"resizable only: two", "[T A B]", 2, false},
      {"resizable only: one and a toolbar", "[T A]", 2, true},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    EXPECT_EQ(IsOnlyBarInRow(arr, l.Bar('A'), counts[c.flags]), c.only) << c.what;
  }
  CPtrArray empty;
  // A bar that is not in the list gives false, so true also implies that the bar was found.
  EXPECT_FALSE(IsOnlyBarInRow(empty, l.Bar('A'), visible));
}

TEST(DockEntryList, InsertAsRowBeforeOrAfterTheReferenceRow) {
  Letters l;
  struct Case {
    const char* rows;
    char ref;
    bool before;
    const char* after;
  };
  // The reference may be any bar of its row, and the new row never splits that row: before B still
  // means before "[A B]". After A and before C name the same gap and give the same rows.
  const Case cases[] = {
      {"[A B] [C]", 'B', true, "[P] [A B] [C]"},
      {"[A B] [C]", 'A', false, "[A B] [P] [C]"},
      {"[A B] [C]", 'C', true, "[A B] [P] [C]"},
      {"[A B] [C]", 'C', false, "[A B] [C] [P]"},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    int index = InsertAsRow(arr, l.IndexOf(arr, c.ref), l.Bar('P'), c.before);
    EXPECT_EQ(l.Dump(arr), c.after) << c.rows << (c.before ? " before " : " after ") << c.ref;
    // The returned index must be the new bar's position once all nulls are in, so a caller can use
    // it directly.
    EXPECT_EQ(index, l.IndexOf(arr, 'P'));
  }
  // A last row without its null gets one before the new row.
  CPtrArray arr;
  l.Parse("[A]", arr);
  arr.RemoveAt(arr.GetSize() - 1);
  InsertAsRow(arr, 1, l.Bar('P'), false);
  EXPECT_EQ(l.Dump(arr), "[A] [P]");
}

TEST(DockEntryList, InsertAsEdgeRow) {
  Letters l;
  struct Case {
    const char* rows;
    bool first;
    const char* after;
  };
  // In an empty list both edges are the same place, so either flag gives "[P]".
  const Case cases[] = {
      {"[A] [B]", true, "[P] [A] [B]"},
      {"", true, "[P]"},
      {"[A] [B]", false, "[A] [B] [P]"},
      {"", false, "[P]"},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    int index = InsertAsEdgeRow(arr, l.Bar('P'), c.first);
    EXPECT_EQ(l.Dump(arr), c.after) << c.rows << (c.first ? " first" : " last");
    EXPECT_EQ(index, l.IndexOf(arr, 'P'));
  }
}

TEST(DockEntryList, ABarBesideAWholeRowBarStartsItsOwnRow) {
  Letters l;
  auto whole = [&](void* p) { return l.Name(p) == "W" || l.Name(p) == "V"; };
  struct Case {
    const char* rows;
    const char* after;
  };
  // Only the neighbours of P matter, and a null goes in just on the side where a whole-row bar
  // touches it. Between the ordinary bars A and B nothing is split.
  const Case cases[] = {
      {"[W P V]", "[W] [P] [V]"},
      {"[W P]", "[W] [P]"},
      {"[P V]", "[P] [V]"},
      {"[A P B]", "[A P B]"},
  };
  for (const Case& c : cases) {
    CPtrArray arr;
    l.Parse(c.rows, arr);
    int index = BreakAroundWholeRowBars(arr, l.IndexOf(arr, 'P'), whole);
    EXPECT_EQ(l.Dump(arr), c.after) << c.rows;
    // A null put in before P shifts it: in 0 W P V 0 it moves from 2 to 3, so the old index would
    // point at the null.
    EXPECT_EQ(index, l.IndexOf(arr, 'P')) << c.rows;
  }
}

TEST(DockEntryList, EmptinessAndRelease) {
  Letters l;
  CPtrArray arr;
  l.Parse("", arr);
  EXPECT_TRUE(IsEmptyEntryList(arr));
  l.Parse("[#7]", arr);
  EXPECT_FALSE(IsEmptyEntryList(arr)) << "a placeholder keeps the dock bar";
  l.Parse("[A B] [#7 C]", arr);
  EXPECT_FALSE(IsEmptyEntryList(arr));
  // Bars come out from last to first, and the placeholder #7 is dropped rather than returned.
  std::vector<void*> bars = TakeForRelease(arr);
  // ASSERT ends the test on a wrong count, before the indexing below could read past the end of
  // the vector.
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(l.Name(bars[0]), "C");
  EXPECT_EQ(l.Name(bars[1]), "B");
  EXPECT_EQ(l.Name(bars[2]), "A");
  // The list is left with just two nulls and no bar pointers, so a later walk cannot reach a bar
  // that was handed out.
  ASSERT_EQ(arr.GetSize(), 2) << l.Dump(arr);
  EXPECT_EQ(arr.GetAt(0), nullptr);
  EXPECT_EQ(arr.GetAt(1), nullptr);
}

}  // namespace
