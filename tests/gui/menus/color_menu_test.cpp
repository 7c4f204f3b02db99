// The colour menu without a window: its table of 40 named colours, key
// moves over grids of every shape (the 8- and 9-column tables cell by
// cell), the layout with and without its buttons, hit tests and the
// notification each choice sends.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ColorMenuModel.h"
#include "MenuKeyRules.h"
#include "menu_fakes.h"

using namespace colormenu;
using menutest::FakeServices;

namespace {

constexpr int kLeft = menukeys::kKeyLeft, kRight = menukeys::kKeyRight, kUp = menukeys::kKeyUp,
              kDown = menukeys::kKeyDown;

// The name ids do not follow the table order: index 9 has 30302 + 9, but index 15 has 30325 and
// index 23 has 30317. Code must read the id from the entry, not work it out from the index.
TEST(ColorMenu, TableOfFortyNamedColours) {
  ColorMenuModel model;
  ASSERT_EQ(model.GetColorCount(), 40);
  EXPECT_EQ(model.GetGridSize().cx, 8);
  EXPECT_EQ(model.GetGridSize().cy, 5);
  struct Case {
    int index;
    UINT id;
    int r, g, b;
    const char* name;
  } cases[] = {
      {0, 30302, 0, 0, 0, "Black"},
      {1, 30303, 165, 42, 0, "Brown"},
      {9, 30311, 255, 104, 32, "Orange"},
      {15, 30325, 102, 102, 102, "Grey - 50"},
      {23, 30317, 127, 127, 127, "Grey - 40"},
      {35, 30337, 152, 251, 152, "Pale green "},
      {39, 30341, 255, 255, 255, "White"},
  };
  for (const Case& c : cases) {
    const ColorEntry* pEntry = model.GetEntry(c.index);
    ASSERT_NE(pEntry, nullptr) << c.index;
    EXPECT_EQ(pEntry->nNameId, c.id) << c.index;
    EXPECT_EQ(model.GetColorAt(c.index), RGB(c.r, c.g, c.b)) << c.index;
    // The comparison is exact, so the space at the end of "Pale green " counts.
    EXPECT_STREQ(pEntry->pszDefaultName, c.name) << c.index;
  }
  // Every id of 30302-30341 once; every colour distinct.
  std::set<UINT> ids;
  std::set<COLORREF> colours;
  for (int i = 0; i < 40; ++i) {
    ids.insert(model.GetEntry(i)->nNameId);
    colours.insert(model.GetColorAt(i));
  }
  // Forty distinct ids with 30302 as the smallest and 30341 as the largest leave no gap in that
  // range.
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(*ids.begin(), 30302u);
  EXPECT_EQ(*ids.rbegin(), 30341u);
  EXPECT_EQ(colours.size(), 40u);
  EXPECT_EQ(model.GetEntry(40), nullptr);
  EXPECT_EQ(model.GetEntry(-1), nullptr);
  // Zero is also the value of Black at index 0, so the colour alone does not reveal a bad index; a
  // null entry does.
  EXPECT_EQ(model.GetColorAt(40), 0u);
  EXPECT_EQ(model.IndexOfColor(RGB(255, 0, 0)), 16);
  EXPECT_EQ(model.IndexOfColor(RGB(1, 2, 3)), kIndexNone);
  // The short list holds indices into the library table, so reordering that table would change
  // these names.
  std::vector<std::string> shortNames;
  for (int i : kShortColors) shortNames.push_back(kLibraryColors[i].pszDefaultName);
  EXPECT_EQ(shortNames, (std::vector<std::string>{"Black", "Grey - 50", "Dark red", "Dark yellow", "Green", "Indigo",
                                                  "Dark blue", "Dark Teal", "White", "Light grey", "Red", "Yellow",
                                                  "Bright green", "Skyblue", "Blue", "Rose"}));
}

TEST(ColorMenu, NamesComeFromTheResourcesElseTheTable) {
  FakeServices services;
  // Id 30302 has a text, 30303 an empty one and 30304 none, which covers the three ways a name is
  // looked up.
  services.m_strings = {{30302, "Schwarz"}, {30303, ""}};
  ColorMenuModel model;
  EXPECT_EQ(model.GetColorName(0), "Schwarz");
  EXPECT_EQ(model.GetColorName(1), "Brown") << "an empty resource gives the table's name";
  EXPECT_EQ(model.GetColorName(2), "Dark Olive Green") << "a missing resource gives the table's name";
  EXPECT_EQ(model.GetColorName(40), "");
  model.RemoveAllColors();
  model.AddColor(ColorEntry{0, RGB(1, 2, 3), "Mine"});
  EXPECT_EQ(model.GetColorName(0), "Mine") << "id 0 has no resource";
}

// The tables of both column counts, cell by cell where the last row is
// short.
TEST(ColorMenu, KeyTablesOfEightAndNineColumns) {
  ColorMenuModel model;
  struct Case {
    int columns, index, key, want;
  } cases[] = {
      {8, 7, kRight, 0},  {8, 15, kRight, 8},  {8, 0, kLeft, 7},   {8, 8, kLeft, 15},   {8, 3, kUp, 35},
      {8, 35, kDown, 3},  {8, 12, kDown, 20},  {8, 12, kUp, 4},    {8, 39, kRight, 32}, {8, 5, 'Q', 5},
      {9, 31, kDown, 4},  {9, 4, kUp, 31},     {9, 0, kUp, 36},    {9, 36, kDown, 0},   {9, 39, kRight, 36},
      {9, 36, kLeft, 39}, {9, 35, kRight, 27}, {9, 27, kLeft, 35}, {9, 8, kDown, 17},   {9, 35, kDown, 8},
      {9, 8, kUp, 35},    {8, -101, kDown, 0}, {8, 40, kLeft, 0},
  };
  for (const Case& c : cases) {
    model.SetColumnCount(c.columns);
    EXPECT_EQ(model.GetNextIndexForKey(c.index, c.key), c.want)
        << c.columns << " columns, from " << c.index << " key " << c.key;
  }
  model.SetColumnCount(9);
  EXPECT_EQ(model.GetGridSize().cx, 9);
  EXPECT_EQ(model.GetGridSize().cy, 5);
  model.RemoveAllColors();
  // An empty grid has no cell to land on, not even 0.
  EXPECT_EQ(model.GetNextIndexForKey(0, kRight), kIndexNone);
}

// Every grid of 1 to 45 colours in 1 to 11 columns: each move stays in
// range, Left undoes Right and Up undoes Down, and repeating a move comes
// back to the start after a row's length (or a column's height).
TEST(ColorMenu, KeyMovesOnEveryGridShapeAreInRangeAndReversible) {
  for (int n = 1; n <= 45; ++n) {
    for (int c = 1; c <= 11; ++c) {
      ColorMenuModel model;
      model.RemoveAllColors();
      // The library has 40 entries, so grids of 41 to 45 reuse the first ones. Duplicate colours
      // do no harm here because only positions are checked.
      for (int i = 0; i < n; ++i) model.AddColor(kLibraryColors[i % 40]);
      model.SetColumnCount(c);
      for (int i = 0; i < n; ++i) {
        const std::string where =
            std::to_string(n) + " colours " + std::to_string(c) + " columns at " + std::to_string(i);
        for (int key : {kLeft, kRight, kUp, kDown}) {
          const int j = model.GetNextIndexForKey(i, key);
          // The range is asserted before the moves are chained, since a bad index would make the
          // later checks meaningless.
          ASSERT_TRUE(j >= 0 && j < n) << where << " key " << key << " gave " << j;
        }
        EXPECT_EQ(model.GetNextIndexForKey(model.GetNextIndexForKey(i, kRight), kLeft), i) << where;
        EXPECT_EQ(model.GetNextIndexForKey(model.GetNextIndexForKey(i, kDown), kUp), i) << where;
        // i / c * c is the first cell of the row. With n = 40, c = 9 and i = 37 it is 36, so the
        // row holds min(9, 4) = 4 cells.
        const int nRowLength = std::min(c, n - i / c * c);
        int j = i;
        for (int k = 0; k < nRowLength; ++k) j = model.GetNextIndexForKey(j, kRight);
        EXPECT_EQ(j, i) << where << ": Right round the row";
        const int nRows = (n + c - 1) / c;
        // The last row holds n - (nRows - 1) * c cells, and columns from that number on are one
        // cell shorter. For 40 colours in 9 columns that is 40 - 36 = 4, so columns 4 to 8 have
        // height 4 and the others 5. A full last row shortens no column.
        const int nColumnHeight = nRows - (i % c >= n - (nRows - 1) * c ? 1 : 0);
        j = i;
        for (int k = 0; k < nColumnHeight; ++k) j = model.GetNextIndexForKey(j, kDown);
        EXPECT_EQ(j, i) << where << ": Down round the column";
      }
    }
  }
}

// Zero and negative counts both become 1, which also keeps the row arithmetic from dividing by
// zero. In a single column Right wraps onto the same cell, while Down goes to the next.
TEST(ColorMenu, NoColumnCountBelowOne) {
  ColorMenuModel model;
  model.SetColumnCount(0);
  EXPECT_EQ(model.GetColumnCount(), 1);
  EXPECT_EQ(model.GetGridSize().cy, 40);
  model.SetColumnCount(-5);
  EXPECT_EQ(model.GetColumnCount(), 1);
  EXPECT_EQ(model.GetNextIndexForKey(3, kDown), 4);
  EXPECT_EQ(model.GetNextIndexForKey(3, kRight), 3);
}

// Shared by the two layout tests. The tear-off height is left at its default, which the expected
// positions take as adding nothing. The left area of 10 and the margin of 3 put the content at x =
// 13.
ColorMenuMetrics Metrics() {
  ColorMenuMetrics m;
  m.rcMargins = RECT{3, 4, 3, 4};
  m.nRowExtraSpace = 2;
  m.sizeDefaultText = SIZE{80, 15};
  m.sizeCustomText = SIZE{100, 15};
  m.nShadowSize = 4;
  m.nLeftAreaWidth = 10;
  return m;
}

// RECT has no comparison of its own, so the edges go into a vector that gtest can compare and
// print, in the order left, top, right, bottom.
std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(ColorMenu, LayoutWithBothButtons) {
  ColorMenuModel model;
  ColorMenuMetrics m = Metrics();
  ColorMenuLayout layout = model.Layout(m);
  // Default button (text 15 + 6) at the top, the grid 2 below it, the
  // custom button (15 + 7) 2 below the grid; 8 x 5 cells of 20.
  EXPECT_EQ(Edges(layout.rcDefault), (std::vector<LONG>{13, 4, 173, 25}));
  EXPECT_EQ(layout.ptGrid.x, 13);
  EXPECT_EQ(layout.ptGrid.y, 27);
  // The grid ends at 27 + 5 * 20 = 127, so the button starts at 129 and ends at 151.
  EXPECT_EQ(Edges(layout.rcCustom), (std::vector<LONG>{13, 129, 173, 151}));
  // To the right of the 160 wide grid come the margin of 3 and the shadow of 4. Below the custom
  // button come the margin of 4 and the shadow of 4.
  EXPECT_EQ(layout.sizeWindow.cx, 13 + 160 + 3 + 4);
  EXPECT_EQ(layout.sizeWindow.cy, 151 + 4 + 4);
  EXPECT_EQ(Edges(model.CellRect(layout, 0)), (std::vector<LONG>{15, 29, 31, 45}));
  // Index 39 is column 7, row 4: 15 + 7 * 20 = 155 and 29 + 4 * 20 = 109. A cell is inset by 2 in
  // its pitch of 20, which leaves a square of 16.
  EXPECT_EQ(Edges(model.CellRect(layout, 39)), (std::vector<LONG>{155, 109, 171, 125}));
  // Every cell's centre hits that cell; the margins between cells hit none.
  for (int i = 0; i < 40; ++i) {
    const RECT rc = model.CellRect(layout, i);
    EXPECT_EQ(model.HitTest(layout, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}), i);
    // The right edge is exclusive, so this point is the first pixel past the cell.
    EXPECT_EQ(model.HitTest(layout, POINT{rc.right, rc.top}), kIndexNone) << "margin right of " << i;
  }
  EXPECT_EQ(model.HitTest(layout, POINT{100, 10}), kIndexDefault);
  EXPECT_EQ(model.HitTest(layout, POINT{100, 140}), kIndexCustom);
  EXPECT_EQ(model.HitTest(layout, POINT{1, 1}), kIndexNone);
  // A tear-off bar moves everything down by its height.
  m.nTearOffHeight = 9;
  const ColorMenuLayout torn = model.Layout(m);
  EXPECT_EQ(torn.ptGrid.y, layout.ptGrid.y + 9);
  EXPECT_EQ(torn.sizeWindow.cy, layout.sizeWindow.cy + 9);
}

TEST(ColorMenu, LayoutWithoutButtonsAndWithAWideText) {
  ColorMenuModel model;
  ColorMenuMetrics m = Metrics();
  model.m_dwButtons = 0;
  ColorMenuLayout layout = model.Layout(m);
  EXPECT_EQ(layout.ptGrid.y, 4);
  EXPECT_EQ(Edges(layout.rcDefault), (std::vector<LONG>{0, 0, 0, 0}));
  // The hidden button's rectangle is empty at the origin, so this is the point where a careless
  // test would report it.
  EXPECT_EQ(model.HitTest(layout, POINT{0, 0}), kIndexNone) << "a hidden button is never hit";
  EXPECT_EQ(layout.sizeWindow.cy, 4 + 100 + 4 + 4);
  // A button text wider than the grid widens the menu; the buttons span it.
  model.m_dwButtons = ColorMenuModel::kShowCustom;
  m.sizeCustomText.cx = 200;
  layout = model.Layout(m);
  // The text of 200 plus 7 exceeds the grid's 160, so it sets the width.
  EXPECT_EQ(layout.rcCustom.right - layout.rcCustom.left, 207);
  EXPECT_EQ(layout.sizeWindow.cx, 13 + 207 + 3 + 4);
}

TEST(ColorMenu, ButtonTextsAndMetricsFromTheLook) {
  FakeServices services;  // 7 pixels a character, 13 high, margins 2
  ColorMenuModel model;
  model.LoadButtonTexts();
  EXPECT_EQ(model.m_strDefault, "Default Color") << "missing resources give the literals";
  EXPECT_EQ(model.m_strCustom, "Custom Color ...");
  // The strings change after the first load, so the second call shows that the texts are read anew
  // each time.
  services.m_strings = {{kStrDefaultColor, "Standard"}, {kStrCustomColor, ""}};
  model.LoadButtonTexts();
  EXPECT_EQ(model.m_strDefault, "Standard");
  EXPECT_EQ(model.m_strCustom, "Custom Color ...") << "an empty resource gives the literal";
  // The three arguments are passed through as shadow, tear-off height and left area; the margins
  // and text sizes come from the fake look.
  const ColorMenuMetrics m = model.MeasureMetrics(4, 9, 10);
  EXPECT_EQ(Edges(m.rcMargins), (std::vector<LONG>{2, 2, 2, 2}));
  EXPECT_EQ(m.sizeDefaultText.cx, 8 * 7);
  EXPECT_EQ(m.sizeCustomText.cx, 16 * 7);
  EXPECT_EQ(m.sizeCustomText.cy, 13);
  EXPECT_EQ(m.nShadowSize, 4);
  EXPECT_EQ(m.nTearOffHeight, 9);
  EXPECT_EQ(m.nLeftAreaWidth, 10);
  model.m_dwButtons = 0;
  EXPECT_EQ(model.MeasureMetrics(0, 0, 0).sizeCustomText.cx, 0) << "hidden buttons are not measured";
}

// Right three times from nothing, then Enter: three changes (cells 0, 1,
// 2), then the final one for cell 2 with its result; the window plays
// sound 3 and closes on kChosen.
TEST(ColorMenu, KeysMoveNotifyAndChoose) {
  ColorMenuModel model;
  std::vector<int> kinds;
  std::vector<COLORREF> colours;
  for (int i = 0; i < 3; ++i) {
    const ColorKeyResult r = model.OnKey(kRight);
    ASSERT_EQ(r.eKind, ColorKeyResult::kMoved);
    kinds.push_back(r.notification.eKind);
    colours.push_back(r.notification.clr);
  }
  // Enter does not move the selection, so the final notification repeats the colour of the third
  // change.
  const ColorKeyResult chosen = model.OnKey(menukeys::kKeyEnter);
  EXPECT_EQ(chosen.eKind, ColorKeyResult::kChosen);
  kinds.push_back(chosen.notification.eKind);
  colours.push_back(chosen.notification.clr);
  EXPECT_EQ(kinds, (std::vector<int>{ColorNotification::kChanged, ColorNotification::kChanged,
                                     ColorNotification::kChanged, ColorNotification::kChangedFinally}));
  EXPECT_EQ(colours, (std::vector<COLORREF>{0, RGB(165, 42, 0), RGB(0, 64, 64), RGB(0, 64, 64)}))
      << "from nothing the first key selects cell 0, then 1 and 2";
  EXPECT_TRUE(chosen.notification.bWriteResult);
  EXPECT_EQ(model.OnKey(menukeys::kKeyEscape).eKind, ColorKeyResult::kBack);
  // A key the menu has no use for is reported as such, unlike Enter with nothing selected, which
  // is consumed without a choice.
  EXPECT_EQ(model.OnKey('Q').eKind, ColorKeyResult::kNotMine);
  // A new model is needed because the first one still has cell 2 selected.
  ColorMenuModel fresh;
  EXPECT_EQ(fresh.OnKey(menukeys::kKeyEnter).eKind, ColorKeyResult::kConsumed) << "nothing selected";
  // Custom Color ... chosen: only the custom notification, result -2.
  fresh.m_nSelected = kIndexCustom;
  const ColorKeyResult custom = fresh.OnKey(menukeys::kKeyEnter);
  EXPECT_EQ(custom.eKind, ColorKeyResult::kChosen);
  EXPECT_EQ(custom.notification.eKind, ColorNotification::kCustColor);
  // As a COLORREF, -2 is 0xFFFFFFFE. RGB leaves the top byte zero, so no real colour can equal it.
  EXPECT_EQ(custom.notification.clrResult, static_cast<COLORREF>(-2));
}

// The return value says whether the selection changed, not whether there is something to send.
// Callers must look at the notification's kind as well: moving to the custom button or off the
// items returns true with kNone.
TEST(ColorMenu, HoverNotifiesEachChangeButNotForCustom) {
  ColorMenuModel model;
  ColorNotification n;
  EXPECT_TRUE(model.OnHover(5, n));
  EXPECT_EQ(n.eKind, ColorNotification::kChanged);
  EXPECT_EQ(n.clr, RGB(0, 0, 139));
  EXPECT_FALSE(model.OnHover(5, n)) << "no change, no notification";
  // The same object is passed in again, so this also shows that the earlier kChanged is cleared
  // and cannot be sent twice.
  EXPECT_EQ(n.eKind, ColorNotification::kNone);
  EXPECT_TRUE(model.OnHover(kIndexCustom, n));
  EXPECT_EQ(n.eKind, ColorNotification::kNone);
  EXPECT_TRUE(model.OnHover(kIndexNone, n));
  EXPECT_EQ(n.eKind, ColorNotification::kNone);
  EXPECT_EQ(model.m_nSelected, kIndexNone);
}

TEST(ColorMenu, Notifications) {
  ColorMenuModel model;
  // A colour that no other case uses, so a match can only come from the default setting.
  model.m_clrDefault = RGB(9, 8, 7);
  struct Case {
    int index;
    // Only a final choice asks for the result to be written; a passing change carries just the
    // colour. Index 40, one past the table, gives the same empty notification as no selection.
    bool final;
    ColorNotification::Kind kind;
    COLORREF clr;
    bool write;
    COLORREF result;
  } cases[] = {
      {3, false, ColorNotification::kChanged, RGB(0, 85, 0), false, 0},
      {3, true, ColorNotification::kChangedFinally, RGB(0, 85, 0), true, RGB(0, 85, 0)},
      {kIndexDefault, true, ColorNotification::kChangedFinally, RGB(9, 8, 7), true, RGB(9, 8, 7)},
      {kIndexDefault, false, ColorNotification::kChanged, RGB(9, 8, 7), false, 0},
      {kIndexCustom, true, ColorNotification::kCustColor, 0, true, static_cast<COLORREF>(-2)},
      {kIndexNone, true, ColorNotification::kNone, 0, false, 0},
      {40, true, ColorNotification::kNone, 0, false, 0},
  };
  for (const Case& c : cases) {
    const ColorNotification n = model.Notify(c.index, c.final);
    EXPECT_EQ(n.eKind, c.kind) << c.index << " final " << c.final;
    EXPECT_EQ(n.clr, c.clr) << c.index;
    EXPECT_EQ(n.bWriteResult, c.write) << c.index;
    // The result is compared only when it is to be written.
    if (c.write) {
      EXPECT_EQ(n.clrResult, c.result) << c.index;
    }
  }
}

}  // namespace
