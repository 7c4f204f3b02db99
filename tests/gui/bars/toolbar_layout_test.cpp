// The toolbar's layout without windows: wrapping by width and by height,
// fitting a floating or multi-row bar to a length, the size of the
// contents, placing the buttons of a docked single-row bar with the
// overflow going into the chevron's list, and ComputeLayout's size records.
// Bars are written as words: B<n> a button n pixels long (22 across),
// S a separator, H<n> a hidden button, C the chevron (11 pixels).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ExtToolbarLayout.h"

using namespace ExtTbbs;

namespace {

ExtToolbarLayout Bar(const std::string& words, ExtTbBarFacts facts = ExtTbBarFacts()) {
  ExtToolbarLayout lay;
  lay.m_facts = facts;
  std::istringstream in(words);
  std::string w;
  while (in >> w) {
    ExtTbItem it;
    const int n = w.size() > 1 ? std::stoi(w.substr(1)) : 0;
    switch (w[0]) {
      case 'B':
        it.sizeHorz = CSize(n, 22);
        it.sizeVert = CSize(23, n);
        break;
      case 'H':
        it.dwStyle = kHidden;
        it.sizeHorz = CSize(n, 22);
        it.sizeVert = CSize(23, n);
        break;
      case 'S':
        it.dwStyle = kSeparator;
        it.sizeHorz = CSize(6, 22);
        it.sizeVert = CSize(23, 6);
        break;
      case 'C':
        it.bChevron = true;
        it.sizeHorz = CSize(11, 22);
        it.sizeVert = CSize(23, 11);
        break;
    }
    lay.m_items.push_back(it);
  }
  return lay;
}

// The wrap flags of one layout, one character per item.
std::string Wraps(const ExtToolbarLayout& lay, int nLayout) {
  std::string s;
  for (const ExtTbItem& it : lay.m_items) s += it.IsWrap(nLayout) ? 'w' : '.';
  return s;
}

// What is shown where: "x-y" spans along the row for shown items, '-' for
// items that are not shown.
std::string Spans(const ExtToolbarLayout& lay, bool bAlongX = true) {
  std::string s;
  for (const ExtTbItem& it : lay.m_items) {
    if (!s.empty()) s += ' ';
    s += it.bVisible ? std::to_string(bAlongX ? it.rc.left : it.rc.top) + "-" +
                           std::to_string(bAlongX ? it.rc.right : it.rc.bottom)
                     : std::string("-");
  }
  return s;
}

std::string List(const std::vector<size_t>& v) {
  std::string s;
  for (size_t i : v) s += (s.empty() ? "" : ",") + std::to_string(i);
  return s;
}

ExtTbBarFacts Floating() {
  ExtTbBarFacts f;
  f.bFloating = true;
  return f;
}

ExtTbBarFacts DockedLeft() {
  ExtTbBarFacts f;
  f.bHorzAlign = false;
  return f;
}

TEST(ToolbarWrap, ByWidth) {
  struct Case {
    const char* bar;
    ExtTbBarFacts facts;
    int nWidth;
    int nRows;
    const char* wraps;  // of the layout WrapByWidth writes
    int nLayout;
  } cases[] = {
      {"B23 B23 B23 B23", Floating(), 50, 2, ".w..", kTbLayoutFloat},  // two a row: 46 fits, 69 not
      {"B23 B23 B23 B23", Floating(), 46, 2, ".w..", kTbLayoutFloat},
      {"B23 B23 B23 B23", Floating(), 45, 4, "www.", kTbLayoutFloat},
      {"B23 B23 B23 B23", Floating(), 5, 4, "www.", kTbLayoutFloat},  // every button gets a row of its own
      // A separator never starts a wrap: the button after it does, and the
      // separator ends the row before.
      {"B23 B23 S B23", Floating(), 52, 2, "..w.", kTbLayoutFloat},
      {"B23 B23 S B23", Floating(), 45, 3, "w.w.", kTbLayoutFloat},
      // A separator first in the bar takes no room.
      {"S B23 B23", Floating(), 46, 1, "...", kTbLayoutFloat},
      // Hidden buttons, and a separator right before one, take no room.
      {"B23 S H40 B23", Floating(), 46, 1, "....", kTbLayoutFloat},
      // Docked at the top: the chevron's width is kept free; layout 0.
      {"B23 B23 B23 C", ExtTbBarFacts(), 70, 2, ".w..", kTbLayoutHorz},
      {"B23 B23 B23 C", ExtTbBarFacts(), 80, 1, "....", kTbLayoutHorz},
  };
  for (const Case& c : cases) {
    ExtToolbarLayout lay = Bar(c.bar, c.facts);
    EXPECT_EQ(c.nRows, lay.WrapByWidth(c.nWidth, 32767)) << c.bar << " at " << c.nWidth;
    EXPECT_EQ(c.wraps, Wraps(lay, c.nLayout)) << c.bar << " at " << c.nWidth;
  }
}

TEST(ToolbarWrap, ByHeightSetsVerticalWraps) {
  ExtToolbarLayout lay = Bar("B23 B23 S B23 C", DockedLeft());
  // Room 60 - 11 for the chevron: two buttons a column.
  EXPECT_EQ(2, lay.WrapByHeight(60));
  EXPECT_EQ("..w..", Wraps(lay, kTbLayoutVert));
  EXPECT_EQ(".....", Wraps(lay, kTbLayoutHorz));
}

TEST(ToolbarFit, FloatingWidthTakesTheNarrowestWidthOfTheSameRowCount) {
  struct Case {
    int nLength;
    const char* wraps;
    CSize size;  // CalcButtonsSize afterwards (a floating bar adds 1 each way)
  } cases[] = {
      {100, "..w...", CSize(70, 22 + 6 + 22 + 1)},  // 4 a row gives 2 rows, and so do 3 a row
      {140, ".....", CSize(0, 0)},                    // placeholder replaced below
      {5, "wwwww.", CSize(24, 6 * 22 + 5 * 6 + 1)},   // narrower than half a button: wraps at the length
      {11, "wwwww.", CSize(24, 6 * 22 + 5 * 6 + 1)},
  };
  for (Case c : cases) {
    ExtToolbarLayout lay = Bar("B23 B23 B23 B23 B23 B23", Floating());
    if (c.nLength == 140) {
      c.wraps = "......";
      c.size = CSize(6 * 23 + 1, 23);
    }
    lay.FitToLength(c.nLength, false);
    EXPECT_EQ(c.wraps, Wraps(lay, kTbLayoutFloat)) << "length " << c.nLength;
    const CSize s = lay.CalcButtonsSize(false);
    EXPECT_TRUE(s == c.size) << "length " << c.nLength << ": " << s.cx << "x" << s.cy;
  }
}

TEST(ToolbarFit, FloatingHeightWidensUntilTheBarIsLowEnough) {
  struct Case {
    int nLength;
    const char* wraps;
  } cases[] = {
      {51, "..w..."},      // three a row: 22 + 6 + 22 + 1
      {50, "......"},      // one pixel less: one row
      {1000, "wwwww."},    // the first width, half a button, already fits
      {32767, "......"},
  };
  for (const Case& c : cases) {
    ExtToolbarLayout lay = Bar("B23 B23 B23 B23 B23 B23", Floating());
    lay.FitToLength(c.nLength, true);
    EXPECT_EQ(c.wraps, Wraps(lay, kTbLayoutFloat)) << "height " << c.nLength;
  }
}

TEST(ToolbarFit, DockedSingleRowNeverWrapsAtInfiniteLength) {
  ExtToolbarLayout lay = Bar("B23 B23 B23 C");
  lay.FitToLength(32767, false);
  EXPECT_EQ("....", Wraps(lay, kTbLayoutHorz));
  EXPECT_TRUE(lay.CalcButtonsSize(false) == CSize(3 * 23 + 11, 22));
}

TEST(ToolbarFit, DockedMultiRowHeightShrinksTheColumns) {
  ExtTbBarFacts f = DockedLeft();
  f.bMultiRow = true;
  ExtToolbarLayout lay = Bar("B23 B23 B23 B23", f);
  // h starts at 100 - 22: three a column (69 <= 78), total 69 + 11? no
  // chevron here: 69 fits 100.
  lay.FitToLength(100, true);
  EXPECT_EQ("..w.", Wraps(lay, kTbLayoutVert));
  EXPECT_TRUE(lay.CalcButtonsSize(true) == CSize(23 + 6 + 23, 69));
}

TEST(ToolbarSize, RowsGapsChevronAndMinimum) {
  ExtToolbarLayout lay = Bar("B30 B30 B30 C");
  EXPECT_TRUE(lay.CalcButtonsSize(false) == CSize(101, 22)) << "docked single row: the chevron is one more button";
  // The look's margin beside the chevron (Office 2003) is part of the row,
  // so a bar placed in the size it asked for hides nothing.
  ExtTbBarFacts margin;
  margin.nChevronMargin = 4;
  ExtToolbarLayout withMargin = Bar("B30 B30 B30 C", margin);
  const CSize sizeMargin = withMargin.CalcButtonsSize(false);
  EXPECT_TRUE(sizeMargin == CSize(105, 22)) << sizeMargin.cx;
  withMargin.PlaceButtons(CRect(0, 0, sizeMargin.cx, 26));
  EXPECT_EQ("", List(withMargin.m_hidden)) << Spans(withMargin);
  ExtToolbarLayout empty = Bar("");
  EXPECT_TRUE(empty.CalcButtonsSize(false) == CSize(23, 22));
  ExtToolbarLayout small = Bar("B10");
  EXPECT_TRUE(small.CalcButtonsSize(false) == CSize(23, 22)) << "at least the default button";
  ExtTbBarFacts f;
  f.bMultiRow = true;
  ExtToolbarLayout multi = Bar("B30 B30 B30 C", f);
  multi.m_items[0].SetWrap(kTbLayoutHorz, true);
  const CSize s = multi.CalcButtonsSize(false);
  EXPECT_TRUE(s == CSize(60 + 11, 22 + 6 + 22)) << s.cx << "x" << s.cy;
  EXPECT_TRUE(multi.m_nLayoutState & ExtToolbarLayout::kShortened);
}

TEST(ToolbarOverflow, ChoiceTable) {
  struct Case {
    std::vector<int> earlier;  // nearest first
    int d, nCurrent, nExpected;
  } cases[] = {
      {{23, 23, 23}, 5, 23, -1},     // the overflow is less than every earlier button: the last one goes
      {{23, 10, 23}, 10, 23, 1},     // an earlier button fills the overflow exactly: it goes
      {{10, 30, 10}, 10, 23, 0},     // equal candidates: the nearest
      {{10}, 10, 10, -1},            // the overflowing button fills it exactly too: it goes itself
      {{8, 6}, 10, 23, -1},          // the nearest fit (8) would leave the row 2 pixels too long
      {{6, 10}, 10, 11, 1},          // the exact fit further back
      {{}, 10, 23, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.nExpected, ExtTbChooseOverflow(c.earlier, c.d, c.nCurrent)) << "d " << c.d << " current " << c.nCurrent;
}

TEST(ToolbarPlace, DockedRowOverflowGoesToTheChevron) {
  struct Case {
    const char* bar;
    int nWidth;
    const char* spans;
    const char* hidden;
  } cases[] = {
      // 100 - 11: the fourth button passes by 3, less than every earlier
      // one: the fourth and fifth go.
      {"B23 B23 B23 B23 B23 C", 100, "0-23 23-46 46-69 - - 89-100", "3,4"},
      // The last button passes by exactly the second's extent (10): the
      // second goes and the last one stays, moved back.
      {"B23 B10 B23 B23 B23 C", 103, "0-23 - 23-46 46-69 69-92 92-103", "1"},
      // One pixel less room: the overflow (11) is no one's extent; the
      // second (10) would leave the last button a pixel over the chevron:
      // the last one goes.
      {"B23 B10 B23 B23 B23 C", 102, "0-23 23-33 33-56 56-79 - 91-102", "4"},
      // A button between two separators goes with the separator before it.
      {"B23 S B10 S B23 B23 C", 92, "0-23 - - 23-29 29-52 52-75 81-92", "2"},
      // Everything fits: the chevron's list stays empty.
      {"B23 B23 C", 100, "0-23 23-46 89-100", ""},
      // A separator left at the end of the shown run is not shown.
      {"B23 B23 S B40 C", 70, "0-23 23-46 - - 59-70", "3"},
  };
  for (const Case& c : cases) {
    ExtToolbarLayout lay = Bar(c.bar);
    lay.PlaceButtons(CRect(0, 0, c.nWidth, 26));
    EXPECT_EQ(c.spans, Spans(lay)) << c.bar << " in " << c.nWidth;
    EXPECT_EQ(c.hidden, List(lay.m_hidden)) << c.bar << " in " << c.nWidth;
  }
}

TEST(ToolbarPlace, ChevronListKeepsTheGroups) {
  // 60 - 11 = 49: A B fit; C overflows, then the rest.
  ExtToolbarLayout lay = Bar("B23 B23 B23 S B23 C");
  lay.PlaceButtons(CRect(0, 0, 60, 26));
  EXPECT_EQ("2,3,4", List(lay.m_hidden)) << Spans(lay);
}

TEST(ToolbarPlace, SingleRowIsCentredAcrossTheClientArea) {
  ExtToolbarLayout lay = Bar("B23 S B23 C");
  lay.PlaceButtons(CRect(0, 0, 200, 30));
  EXPECT_EQ(CRect(0, 4, 23, 26), lay.m_items[0].rc);
  EXPECT_EQ(CRect(23, 4, 29, 26), lay.m_items[1].rc) << "the separator spans the row";
  EXPECT_EQ(CRect(189, 0, 200, 30), lay.m_items[3].rc) << "the chevron spans the area";
}

TEST(ToolbarPlace, VerticalBarRunsDownAndOverflowsAlongY) {
  ExtToolbarLayout lay = Bar("B23 B23 B23 C", DockedLeft());
  lay.PlaceButtons(CRect(0, 0, 23, 60));
  EXPECT_EQ("0-23 23-46 - 49-60", Spans(lay, false));
  EXPECT_TRUE(lay.m_items[0].bVertical);
}

TEST(ToolbarPlace, FloatingRowsFollowTheWrapsAndShift) {
  ExtToolbarLayout lay = Bar("B23 B23 B23 C", Floating());
  lay.m_items[1].SetWrap(kTbLayoutFloat, true);
  lay.PlaceButtons(CRect(0, 0, 100, 100));
  EXPECT_EQ(CRect(2, 1, 25, 23), lay.m_items[0].rc);
  EXPECT_EQ(CRect(25, 1, 48, 23), lay.m_items[1].rc);
  EXPECT_EQ(CRect(2, 1 + 22 + 6, 25, 1 + 22 + 6 + 22), lay.m_items[2].rc);
  EXPECT_FALSE(lay.m_items[3].bVisible) << "a floating bar shows no chevron";
}

TEST(ToolbarPlace, RightToLeftRowsEndAtTheFarEdge) {
  ExtTbBarFacts f = Floating();
  f.bRightToLeftRows = true;
  ExtToolbarLayout lay = Bar("B23 B23", f);
  lay.PlaceButtons(CRect(0, 0, 100, 30));
  // shift = 100 - 46 - 7 = 47, plus the floating bar's 2.
  EXPECT_EQ("49-72 72-95", Spans(lay));
  // A row longer than the area is not pushed out at the leading edge.
  ExtToolbarLayout wide = Bar("B60 B60", f);
  wide.PlaceButtons(CRect(0, 0, 100, 30));
  EXPECT_EQ("2-62 62-122", Spans(wide));
}

TEST(ToolbarPlace, OutsideAFrameTheChevronIsEnabledOnlyWithAList) {
  ExtTbBarFacts f;
  f.bOutsideFrame = true;
  ExtToolbarLayout lay = Bar("B23 B23 C", f);
  lay.PlaceButtons(CRect(0, 0, 200, 26));
  EXPECT_FALSE(lay.m_items.back().bEnabled);
  lay.PlaceButtons(CRect(0, 0, 40, 26));
  EXPECT_TRUE(lay.m_items.back().bEnabled);
}

TEST(ToolbarCompute, FloatingBarIsAtLeastTwoDefaultButtonsWide) {
  ExtToolbarLayout lay = Bar("B23", Floating());
  ExtTbComputeInput in;
  in.dwBarStyle = 0x1 | 0x4;  // floating, dynamic
  in.nMRUWidth = 32767;
  in.rcInside = CRect(1, 0, -1, 0);  // borders 1, 0, 1, 0
  const ExtTbComputeResult r = lay.ComputeLayout(0x02 | 0x40, -1, in);
  EXPECT_EQ(46, r.size.cx);
  EXPECT_EQ(23, r.size.cy);
  EXPECT_EQ(2, r.nRecord);
  EXPECT_EQ(24, r.nMRUWidth) << "the committed width is the buttons' width";
  EXPECT_TRUE(r.sizeRecord == r.size) << r.sizeRecord.cx << "x" << r.sizeRecord.cy;
  // A caption of the bar's own makes it as much higher; the record too.
  in.nCaption = 13;
  const ExtTbComputeResult rCaption = lay.ComputeLayout(0x02 | 0x40, -1, in);
  EXPECT_EQ(23 + 13, rCaption.size.cy);
  EXPECT_EQ(46, rCaption.size.cx);
  EXPECT_EQ(23 + 13, rCaption.sizeRecord.cy);
}

TEST(ToolbarCompute, DockedHorizontalBarAddsBordersAndPlacesNothing) {
  ExtToolbarLayout lay = Bar("B23 B23 C");
  int nPlaced = 0;
  lay.m_placeButtons = [&] { ++nPlaced; };
  ExtTbComputeInput in;
  in.rcInside = CRect(1, 0, -1, 0);
  const ExtTbComputeResult r = lay.ComputeLayout(0x01 | 0x02, -1, in);
  EXPECT_TRUE(r.size == CSize(2 * 23 + 11 + 2, 22)) << r.size.cx << "x" << r.size.cy;
  EXPECT_EQ(0, r.nRecord);
  EXPECT_EQ(0, nPlaced) << "the length is infinite: the size change places the buttons";
  EXPECT_TRUE(lay.m_bChevronShown);
  EXPECT_TRUE(r.sizeRecord == r.size);
  // A caption counts only while the bar floats.
  in.nCaption = 13;
  EXPECT_EQ(22, lay.ComputeLayout(0x01 | 0x02, -1, in).size.cy);
  in.nCaption = 0;
  // Without a dock site the bar answers 4 pixels more across; its record
  // keeps the size before them.
  in.bHasDockSite = false;
  const ExtTbComputeResult rNoSite = lay.ComputeLayout(0x01 | 0x02, -1, in);
  EXPECT_EQ(26, rNoSite.size.cy);
  EXPECT_EQ(22, rNoSite.sizeRecord.cy);
  EXPECT_EQ(ExtTbComputeResult::kRecordHorz, rNoSite.nRecord);
}

}  // namespace
