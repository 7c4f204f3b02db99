// The control bar's rules without windows: which edges carry splitters in
// each kind of dock bar, where the splitters, the caption and the client
// area go, what a point over the non-client area hits, the minimum
// extents and the sizes of each docking state, the rows of a dock bar, the
// caption buttons' places and looks, the caption text, the cursor, and
// the bars menu's events, collection mask and separators.
#include <gtest/gtest.h>

#include <string>

#include "BarCaptionRules.h"
#include "BarNcRules.h"
#include "BarRowRules.h"
#include "BarsMenuRules.h"

namespace {

// Prints left, top, right, bottom in that order, so one string comparison checks all four sides
// and a failure shows the whole rectangle rather than a single coordinate.
std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// The position of each character is fixed, so "--RB" reads as left and top cleared, right and
// bottom kept.
std::string Text(const barnc::Edges& e) {
  std::string s;
  s += e.left ? "L" : "-";
  s += e.top ? "T" : "-";
  s += e.right ? "R" : "-";
  s += e.bottom ? "B" : "-";
  return s;
}

using barnc::EdgeFacts;

// Edge query ---------------------------------------------------------------------------------

struct EdgeCase {
  const char* name;
  EdgeFacts f;
  const char* expected;  // L T R B, "-" for a cleared edge
};

// bFirst and bLast place the bar within its row, while bBefore and bAfter say whether other rows
// lie on either side of that row. bFixed and bSingleEntryOrAbsent are not set here and keep their
// defaults; a test that needs them sets them on the returned value.
EdgeFacts Facts(EdgeFacts::DockKind kind, barnc::Side side, bool bFirst, bool bLast, bool bBefore, bool bAfter,
                bool bNestedHorz = true) {
  EdgeFacts f;
  f.eKind = kind;
  f.eSide = side;
  f.bFirst = bFirst;
  f.bLast = bLast;
  f.bRowsBefore = bBefore;
  f.bRowsAfter = bAfter;
  f.bNestedHorizontal = bNestedHorz;
  return f;
}

TEST(BarEdges, EachKindOfDockBarClearsItsOwnEdges) {
  // The kind chosen here gives "----" in the next case, so "LTRB" can come only from bFixed: being
  // fixed-size outranks the kind of dock bar.
  EdgeFacts fixed = Facts(EdgeFacts::kNoLibraryDockBar, barnc::kSideTop, true, true, false, false);
  fixed.bFixed = true;
  // The same facts without the flag are the "inner top, first row, alone" case, which expects
  // "---B". The flag alone brings back the other three edges.
  EdgeFacts single = Facts(EdgeFacts::kInnerRing, barnc::kSideTop, true, true, false, false);
  single.bSingleEntryOrAbsent = true;
  // In a horizontal nested bar the first bar loses its left edge, the last its right, the first
  // row its top and the last row its bottom. In the inner ring the edge facing the interior stays
  // even with no row beyond it: a lone bar at the top keeps "---B", and one at the right keeps
  // "L---". For left and right dock bars the rows run top to bottom, so being first clears the top
  // edge instead of the left.
  const EdgeCase cases[] = {
      {"fixed-size bars keep all four", fixed, "LTRB"},
      {"no library dock bar", Facts(EdgeFacts::kNoLibraryDockBar, barnc::kSideTop, false, false, true, true), "----"},
      {"single entry", single, "LTRB"},
      {"outer ring keeps all four", Facts(EdgeFacts::kOuterRing, barnc::kSideTop, true, true, false, false), "LTRB"},
      {"nested horizontal, alone", Facts(EdgeFacts::kNestedDockBar, barnc::kSideNone, true, true, false, false), "----"},
      {"nested horizontal, middle", Facts(EdgeFacts::kNestedDockBar, barnc::kSideNone, false, false, true, true),
       "LTRB"},
      {"nested horizontal, first row first bar",
       Facts(EdgeFacts::kNestedDockBar, barnc::kSideNone, true, false, false, true), "--RB"},
      {"nested vertical, last row last bar",
       Facts(EdgeFacts::kNestedDockBar, barnc::kSideNone, false, true, true, false, false), "LT--"},
      {"inner top, first row, alone", Facts(EdgeFacts::kInnerRing, barnc::kSideTop, true, true, false, false), "---B"},
      {"inner top, second row, middle", Facts(EdgeFacts::kInnerRing, barnc::kSideTop, false, false, true, false),
       "LTRB"},
      {"inner bottom, last row, last bar", Facts(EdgeFacts::kInnerRing, barnc::kSideBottom, false, true, true, false),
       "LT--"},
      {"inner left, first row, first bar", Facts(EdgeFacts::kInnerRing, barnc::kSideLeft, true, false, false, true),
       "--RB"},
      {"inner right, last row, first and last",
       Facts(EdgeFacts::kInnerRing, barnc::kSideRight, true, true, true, false), "L---"},
  };
  // Text returns a std::string, so the comparison with the const char* goes by content and not by
  // pointer.
  for (const EdgeCase& c : cases) EXPECT_EQ(c.expected, Text(barnc::GetEdgeSplitters(c.f))) << c.name;
}

// Non-client layout -------------------------------------------------------------------------------

barnc::NcLayoutIn Docked(barnc::Side side, bool bRow, bool bTrailing, bool bLeading, bool bCaption, bool bOnTop) {
  barnc::NcLayoutIn in;
  // The window's origin is not zero, which tells two coordinate systems apart in the results: the
  // splitters and the caption come out relative to the window's corner, the client area in the
  // same coordinates as rcWindow.
  in.rcWindow = RECT{100, 50, 300, 200};  // 200 x 150
  in.eSide = side;
  in.bRowSplitter = bRow;
  in.bTrailingSplitter = bTrailing;
  in.bLeadingSplitter = bLeading;
  in.bCaption = bCaption;
  in.bCaptionOnTop = bOnTop;
  // The four metrics all differ, so a result that takes the wrong axis or the wrong caption size
  // shows up in the numbers. Vertical strips are 4 wide, horizontal ones 3 high.
  in.m.frameWidthX = 4;
  in.m.frameWidthY = 3;
  in.m.captionHeight = 16;
  in.m.sideCaptionWidth = 18;
  return in;
}

TEST(BarNcLayout, TopDockedBarWithSplittersAndTopCaption) {
  const barnc::NcLayoutOut out = barnc::LayoutNonClient(Docked(barnc::kSideTop, true, true, true, true, true));
  // The window is 150 high and the splitter 3, so it starts at 147 and runs the full 200 across.
  // The trailing and leading strips therefore stop at 147.
  EXPECT_EQ("0,147,200,150", Text(out.rcRowSplitter)) << "the row splitter owns the corners";
  EXPECT_EQ("196,0,200,147", Text(out.rcTrailing));
  EXPECT_EQ("0,0,4,147", Text(out.rcLeading));
  EXPECT_EQ("4,0,196,16", Text(out.rcCaption)) << "the caption lies inside the splitters";
  // Left is 100 + 4 and right 300 - 4 for the two side splitters, top is 50 + 16 + 1 for the
  // caption and its gap, bottom is 200 - 3 for the row splitter.
  EXPECT_EQ("104,67,296,197", Text(out.rcClient)) << "the client starts one pixel below the caption";
  // One frame width is counted across even though both side splitters are present, and the
  // one-pixel gap below the caption is not part of the vertical extent.
  EXPECT_EQ(4, out.ncExtentX);
  EXPECT_EQ(3 + 16, out.ncExtentY);
}

TEST(BarNcLayout, SideCaptionAndVerticalRows) {
  // A top-docked bar with its caption along its left side.
  barnc::NcLayoutOut out = barnc::LayoutNonClient(Docked(barnc::kSideTop, false, false, false, true, false));
  // The strip is drawn 16 wide, the caption height, but the client makes room for
  // sideCaptionWidth: 100 + 18 + 1 = 119. The two widths must not be taken for one another.
  EXPECT_EQ("0,0,16,150", Text(out.rcCaption));
  EXPECT_EQ("119,50,300,200", Text(out.rcClient)) << "the client moves right by the side width + 1";
  // The frame width counts although no splitter was asked for, and the caption adds its 16, not
  // the 18 that the client area moves by.
  EXPECT_EQ(4 + 16, out.ncExtentX);
  // A left-docked bar: the row splitter on the right edge, the trailing one
  // at the bottom, the leading one at the top.
  out = barnc::LayoutNonClient(Docked(barnc::kSideLeft, true, true, true, false, false));
  // With vertical rows the thicknesses swap roles: the row splitter takes the 4 of the X frame
  // width, and the strips at the ends of the bar take the 3 of the Y frame width.
  EXPECT_EQ("196,0,200,150", Text(out.rcRowSplitter));
  EXPECT_EQ("0,147,196,150", Text(out.rcTrailing));
  EXPECT_EQ("0,0,196,3", Text(out.rcLeading));
  // Without a caption the left edge stays at 100 and no gap is added; the other three sides move
  // in by their splitters, 50 + 3, 300 - 4 and 200 - 3.
  EXPECT_EQ("100,53,296,197", Text(out.rcClient));
  // Right and bottom dock bars face the interior with their other edge.
  EXPECT_EQ("0,0,4,150", Text(barnc::LayoutNonClient(Docked(barnc::kSideRight, true, false, false, false, false))
                                   .rcRowSplitter));
  EXPECT_EQ("0,0,200,3", Text(barnc::LayoutNonClient(Docked(barnc::kSideBottom, true, false, false, false, false))
                                   .rcRowSplitter));
}

TEST(BarNcLayout, FixedSizeCaptionLosesItsEndsAndTheFrameEdgeSide) {
  barnc::NcLayoutIn in = Docked(barnc::kSideTop, false, false, false, true, false);
  in.bFixed = true;
  // The strip would run from 0 to 150 for a resizable bar; a fixed-size one gives up two pixels at
  // the start and one at the end. The top caption below is cut the same way along its length, from
  // 0..200 to 2..199.
  EXPECT_EQ("0,2,16,149", Text(barnc::LayoutNonClient(in).rcCaption));
  in.eSide = barnc::kSideLeft;
  in.bCaptionOnTop = true;
  EXPECT_EQ("2,0,199,16", Text(barnc::LayoutNonClient(in).rcCaption));
}

TEST(BarNcLayout, FloatingBarsAndTinyWindows) {
  barnc::NcLayoutIn in = Docked(barnc::kSideTop, true, true, true, true, true);
  in.bFloating = true;
  barnc::NcLayoutOut out = barnc::LayoutNonClient(in);
  // The input still asks for all splitters and a caption, but a floating bar ignores them for the
  // client area and moves each side in by one pixel. With bFixed set as well, even that frame goes
  // and the client fills the window.
  EXPECT_EQ("101,51,299,199", Text(out.rcClient)) << "a resizable floating bar keeps a one-pixel frame";
  EXPECT_FALSE(out.bStoreRects);
  in.bFixed = true;
  EXPECT_EQ("100,50,300,200", Text(barnc::LayoutNonClient(in).rcClient));
  // A window smaller than its non-client parts: the client never turns
  // negative and never leaves the window.
  in = Docked(barnc::kSideTop, true, true, true, true, true);
  // The window is 6 x 12. Plain subtraction would put the left edge at 10 + 4 = 14 and the right
  // at 16 - 4 = 12, and the top at 10 + 17 = 27 and the bottom at 22 - 3 = 19, so both axes would
  // turn inside out without clamping.
  in.rcWindow = RECT{10, 10, 16, 22};
  out = barnc::LayoutNonClient(in);
  EXPECT_LE(out.rcClient.left, out.rcClient.right) << Text(out.rcClient);
  EXPECT_LE(out.rcClient.top, out.rcClient.bottom) << Text(out.rcClient);
  EXPECT_LE(out.rcClient.bottom, 22) << Text(out.rcClient);
}

// Hit testing ---------------------------------------------------------------------------------------

TEST(BarHitTest, SplittersAnswerByOrientationAndPermission) {
  barnc::HitFacts base;
  // These are the strips of the top-docked layout above. The case points fall in them by one
  // coordinate: y 148 is in the row splitter, x 198 in the trailing one, x 1 in the leading one,
  // and (50, 10) is in none.
  base.rcRowSplitter = RECT{0, 147, 200, 150};
  base.rcTrailing = RECT{196, 0, 200, 147};
  base.rcLeading = RECT{0, 0, 4, 147};
  struct Case {
    const char* name;
    POINT pt;
    // A plain function pointer, which a lambda converts to only if it captures nothing. Each
    // change can work on its argument alone.
    void (*change)(barnc::HitFacts&);
    int expected;
  };
  // A splitter that may not be dragged answers kHtNowhere, not kHtClient. The client code is for
  // points off the splitters and for bars whose splitters do not count at all: the last two cases
  // use the row splitter's own point and still expect kHtClient.
  const Case cases[] = {
      {"row splitter, horizontal rows", {50, 148}, [](barnc::HitFacts&) {}, barnc::kHtBottom},
      {"row splitter, vertical rows", {50, 148}, [](barnc::HitFacts& f) { f.bHorizontalRows = false; },
       barnc::kHtRight},
      {"row splitter, resizing locked", {50, 148}, [](barnc::HitFacts& f) { f.bCanResizeRows = false; },
       barnc::kHtNowhere},
      {"trailing splitter", {198, 20}, [](barnc::HitFacts&) {}, barnc::kHtRight},
      {"trailing splitter, vertical rows", {198, 20}, [](barnc::HitFacts& f) { f.bHorizontalRows = false; },
       barnc::kHtBottom},
      {"trailing splitter of the last resizable bar", {198, 20},
       [](barnc::HitFacts& f) { f.bLastResizableInRow = true; }, barnc::kHtNowhere},
      {"trailing splitter, both at minimum", {198, 20}, [](barnc::HitFacts& f) { f.bCanDragTrailing = false; },
       barnc::kHtNowhere},
      {"leading splitter", {1, 20}, [](barnc::HitFacts&) {}, barnc::kHtLeft},
      {"leading splitter, vertical rows", {1, 20}, [](barnc::HitFacts& f) { f.bHorizontalRows = false; },
       barnc::kHtTop},
      {"leading splitter of the first bar", {1, 20}, [](barnc::HitFacts& f) { f.bFirstInRow = true; },
       barnc::kHtNowhere},
      {"leading splitter after a toolbar in its dock bar", {1, 20},
       [](barnc::HitFacts& f) { f.bForeignEarlier = true; }, barnc::kHtNowhere},
      {"caption and client", {50, 10}, [](barnc::HitFacts&) {}, barnc::kHtClient},
      {"fixed-size or floating", {50, 148}, [](barnc::HitFacts& f) { f.bFixedOrFloating = true; }, barnc::kHtClient},
      {"window and client coincide", {50, 148}, [](barnc::HitFacts& f) { f.bWindowIsClient = true; },
       barnc::kHtClient},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's change from reaching the next.
    barnc::HitFacts f = base;
    f.pt = c.pt;
    c.change(f);
    EXPECT_EQ(c.expected, barnc::HitTest(f)) << c.name;
  }
}

// Sizes --------------------------------------------------------------------------------------------------

TEST(BarSizes, MinimumExtentsAndTheCaptionOnTopFloor) {
  // The two extents are added, and with the caption on top the sum is raised to at least 10: 4 + 0
  // gives 10, 6 + 4 is just 10, and 7 + 4 stays 11. Without a top caption the 4 stands as it is.
  EXPECT_EQ(10, barnc::MinExtentHorz(4, 0, true));
  EXPECT_EQ(10, barnc::MinExtentHorz(6, 4, true));
  EXPECT_EQ(11, barnc::MinExtentHorz(7, 4, true));
  EXPECT_EQ(12, barnc::MinExtentHorz(8, 4, true));
  EXPECT_EQ(4, barnc::MinExtentHorz(4, 0, false));
  EXPECT_EQ(23, barnc::MinExtentVert(20, 3));
}

// The leading splitter is a strip across the row: only its thickness
// counts toward a minimum, never its length (the bar's whole width in a
// vertical row, which made a bar's minimum its own width).
TEST(BarSizes, TheLeadingSplitterAddsOnlyItsThicknessAlongTheRow) {
  const RECT rcAcrossTop{0, 0, 146, 4};    // a bar in a vertical row
  const RECT rcDownLeft{0, 0, 4, 239};     // a bar in a horizontal row
  // The share goes into the axis the row runs along. At the left or right it is the strip's
  // height, 4 in cy and not the 146 of its width; at the top or bottom its width, 4 in cx and not
  // 239. Without a side both are zero even for a filled rectangle.
  const struct {
    const char* name;
    RECT rc;
    barnc::Side side;
    LONG cx, cy;
  } cases[] = {
      {"left side", rcAcrossTop, barnc::kSideLeft, 0, 4},
      {"right side", rcAcrossTop, barnc::kSideRight, 0, 4},
      {"top side", rcDownLeft, barnc::kSideTop, 4, 0},
      {"bottom side", rcDownLeft, barnc::kSideBottom, 4, 0},
      {"no side", rcDownLeft, barnc::kSideNone, 0, 0},
      {"no splitter", RECT{0, 0, 0, 0}, barnc::kSideLeft, 0, 0},
  };
  for (const auto& c : cases) {
    const SIZE share = barnc::LeadingSplitterShare(c.rc, c.side);
    EXPECT_EQ(c.cx, share.cx) << c.name;
    EXPECT_EQ(c.cy, share.cy) << c.name;
  }
}

TEST(BarSizes, StateSizesRaiseTheStoredThickness) {
  // One state is used throughout and the calls change it, so their order matters: each minimum
  // that exceeds the stored size is written back. The defaults seen here are 200 x 200 floating, a
  // length of 200 in a horizontal row, and 150 x 200 at a side.
  barnc::SizeState s;
  EXPECT_EQ(200, barnc::BarSizeForState(s, true, true, false, 0, 0).cx);
  EXPECT_EQ(200, barnc::BarSizeForState(s, true, true, false, 0, 0).cy) << "floating";
  SIZE size = barnc::BarSizeForState(s, false, true, false, 170, 0);
  EXPECT_EQ(200, size.cx);
  EXPECT_EQ(170, size.cy) << "the row thickness is raised to the minimum";
  EXPECT_EQ(170, s.horz.cy) << "and stays raised";
  EXPECT_EQ(32767, barnc::BarSizeForState(s, false, true, true, 0, 0).cx) << "stretched";
  size = barnc::BarSizeForState(s, false, false, false, 0, 160);
  EXPECT_EQ(150, size.cx) << "docked at a side, the width stays";
  EXPECT_EQ(200, size.cy) << "a height above the minimum stays";
  size = barnc::BarSizeForState(s, false, false, false, 0, 240);
  EXPECT_EQ(150, size.cx);
  EXPECT_EQ(240, size.cy) << "the height is raised to the minimum";
  EXPECT_EQ(240, s.vert.cy) << "and stays raised";
  // The stored height is 240 by now, yet stretching answers 32767 along the dock bar's direction:
  // cy at a side, cx in a horizontal row.
  EXPECT_EQ(32767, barnc::BarSizeForState(s, false, false, true, 0, 0).cy);
}

TEST(BarSizes, SizeParentModesAndMinimumLength) {
  // The first flag adds 0x01 to the mode. The two floating calls below differ only in the 0x04 bit
  // of the style, which turns the answer from 0x0A into 0x06.
  EXPECT_EQ(0x01u | 0x0Au, barnc::SizeParentMode(0x2000, true, false));
  EXPECT_EQ(0x0Au, barnc::SizeParentMode(0x8000, false, false));
  EXPECT_EQ(0x10u, barnc::SizeParentMode(0x1000, false, false));
  EXPECT_EQ(0x06u, barnc::SizeParentMode(0x2004, false, true)) << "floating, dynamic size";
  EXPECT_EQ(0x0Au, barnc::SizeParentMode(0x2000, false, true)) << "floating, fixed size";
  barnc::SizeState s;
  // A minimum equal to the stored length of 200 already counts as being at the minimum; with 199
  // one pixel is left to give. The top side is compared with the first minimum and the right side
  // with the second, and a bar without a side is never at its minimum.
  EXPECT_TRUE(barnc::IsAtMinimumLength(s, barnc::kSideTop, 200, 0));
  EXPECT_FALSE(barnc::IsAtMinimumLength(s, barnc::kSideTop, 199, 0));
  EXPECT_TRUE(barnc::IsAtMinimumLength(s, barnc::kSideRight, 0, 200));
  EXPECT_FALSE(barnc::IsAtMinimumLength(s, barnc::kSideNone, 200, 200));
}

// Rows -------------------------------------------------------------------------------------------------------

using barrows::Entry;

TEST(BarRows, FactsOfABarInItsRow) {
  const Entry end = Entry::RowEnd();
  // The three flags are, in order, visible, of the library's own class, and resizable.
  const Entry tool = Entry::Bar(true, true, false);
  const Entry res = Entry::Bar(true, true, true);
  const Entry hidden = Entry::Bar(false, true, true);
  const Entry foreign = Entry::Bar(true, false, false);
  // [tool res] [res hidden placeholder res] [foreign]
  const std::vector<Entry> rows = {end, tool, res, end, res, hidden, Entry::Placeholder(), res, end, foreign, end};
  // Positions count every entry, row ends included: the toolbar is 1, the first row's resizable
  // bar 2, the second row runs from 4 to 7 with the hidden bar at 5 and the placeholder at 6, and
  // the foreign bar is 9.
  barrows::RowFacts f = barrows::Analyse(rows, 2);
  EXPECT_TRUE(f.bFound);
  EXPECT_FALSE(f.bFirst);
  EXPECT_TRUE(f.bFirstResizable);
  EXPECT_TRUE(f.bForeignBefore) << "a toolbar stands before it";
  EXPECT_TRUE(f.bForeignEarlier);
  EXPECT_TRUE(f.bLast);
  EXPECT_FALSE(f.bRowsBefore);
  EXPECT_TRUE(f.bRowsAfter);
  EXPECT_EQ(0, f.nRowIndex);
  f = barrows::Analyse(rows, 4);
  EXPECT_TRUE(f.bFirst);
  // bForeignBefore looks within the bar's own row, bForeignEarlier through the rows before it as
  // well, which is why the two differ here.
  EXPECT_FALSE(f.bForeignBefore);
  EXPECT_TRUE(f.bForeignEarlier) << "the toolbar of the row before";
  EXPECT_FALSE(f.bLast);
  EXPECT_FALSE(f.bLastResizable);
  EXPECT_EQ(7, f.nNextResizable) << "the hidden bar and the placeholder are skipped";
  EXPECT_TRUE(f.bRowsBefore);
  EXPECT_TRUE(f.bRowsAfter);
  // Both bounds are entries of the row itself, so the row ends at 3 and 8 lie just outside them.
  EXPECT_EQ(4, f.nRowStart);
  EXPECT_EQ(7, f.nRowEnd);
  EXPECT_EQ(1, f.nRowIndex);
  f = barrows::Analyse(rows, 7);
  EXPECT_FALSE(f.bFirst);
  // The search for a neighbour steps over the placeholder at 6 and the hidden bar at 5.
  // bPrevIsResizable looks at the adjacent entry alone, so it is false although a resizable bar
  // was found.
  EXPECT_EQ(4, f.nPrevResizable);
  EXPECT_FALSE(f.bPrevIsResizable) << "the entry just before it is a placeholder";
  EXPECT_TRUE(f.bLastResizable);
  f = barrows::Analyse(rows, 9);
  // The list closes with a row end, and that entry alone does not count as a further row.
  EXPECT_FALSE(f.bRowsAfter);
  EXPECT_EQ(2, f.nRowIndex);
  EXPECT_FALSE(barrows::Analyse(rows, 3).bFound) << "a row end";
  EXPECT_FALSE(barrows::Analyse(rows, 99).bFound);
  EXPECT_FALSE(barrows::Analyse(rows, -1).bFound);
  EXPECT_TRUE(barrows::Analyse({end, res, res, end}, 2).bPrevIsResizable);
  EXPECT_FALSE(barrows::Analyse({end, res, end, hidden, res, end}, 4).bForeignEarlier) << "resizable bars only";
  EXPECT_FALSE(barrows::Analyse({end, Entry::Bar(false, false, false), end, res, end}, 3).bForeignEarlier)
      << "a hidden bar of another class";
}

// Caption buttons and text ------------------------------------------------------------------------------------

TEST(BarCaption, ButtonsSitAtTheFarEndThreePixelsApart) {
  const RECT rcCaption{4, 0, 196, 16};
  const RECT rcClose = barcaption::ButtonRect(rcCaption, true, nullptr);
  // The button is 9 pixels square: 3 from the caption's right and bottom ends, 196 - 3 = 193 and
  // 16 - 3 = 13, and 4 from its top.
  EXPECT_EQ("184,4,193,13", Text(rcClose)) << "square, right end kept, one pixel left";
  const RECT rcMenu = barcaption::ButtonRect(rcCaption, true, &rcClose);
  // The third argument is the button placed before this one. The next one goes further in by the
  // gap, so its right edge is 184 - 3 = 181, and it keeps the same width.
  EXPECT_EQ(rcClose.left - 3, rcMenu.right);
  EXPECT_EQ(rcClose.bottom - rcClose.top, rcMenu.right - rcMenu.left);
  const RECT rcStrip{0, 0, 16, 150};
  const RECT rcFirst = barcaption::ButtonRect(rcStrip, false, nullptr);
  EXPECT_EQ("3,3,13,13", Text(rcFirst)) << "square, top kept, one pixel down";
  const RECT rcSecond = barcaption::ButtonRect(rcStrip, false, &rcFirst);
  EXPECT_EQ(rcFirst.bottom + 3, rcSecond.top);
  // The mirror runs across the rectangle passed in, 0 to 200: the edges become 200 - 193 = 7 and
  // 200 - 184 = 16, and the width of 9 is kept.
  EXPECT_EQ("7,4,16,13", Text(barcaption::MirrorInCaption(rcClose, RECT{0, 0, 200, 16})));
}

TEST(BarCaption, TextEndsBeforeTheButton) {
  const RECT rc{6, 0, 194, 16};
  const RECT rcButton{180, 4, 189, 13};
  const RECT none{0, 0, 0, 0};
  // One pixel stays free beside the button: the text ends at 180 - 1. When the last flag puts the
  // button at the other end, the text starts at 189 + 1 instead.
  EXPECT_EQ("6,0,179,16", Text(barcaption::CaptionTextRect(rc, none, &rcButton, true, false)));
  EXPECT_EQ("190,0,194,16", Text(barcaption::CaptionTextRect(rc, none, &rcButton, true, true)));
  // The second argument holds four margins, not a place: 6 + 2, 0 + 1, 194 - 4 and 16 - 2.
  EXPECT_EQ("8,1,190,14", Text(barcaption::CaptionTextRect(rc, RECT{2, 1, 4, 2}, nullptr, true, false)));
  // A button past the text's left edge leaves an empty text rectangle.
  const RECT rcFar{2, 4, 5, 13};
  // The button starts at 2 and the text at 6, so ending one pixel before the button would give a
  // right edge of 1. It is held at the left edge and the width is zero, not negative.
  const RECT r = barcaption::CaptionTextRect(rc, none, &rcFar, true, false);
  EXPECT_EQ(r.left, r.right);
  // A side strip's text starts below the button, never past the bottom.
  const RECT rcStrip{0, 2, 16, 148};
  // The same one-pixel gap applies downwards, 13 + 1 = 14. For the low button 210 + 1 would pass
  // the strip's end, so the top is held at 148 and the text is empty.
  EXPECT_EQ("0,14,16,148", Text(barcaption::CaptionTextRect(rcStrip, none, &rcFar, false, false)));
  const RECT rcLow{0, 200, 10, 210};
  EXPECT_EQ("0,148,16,148", Text(barcaption::CaptionTextRect(rcStrip, none, &rcLow, false, false)));
}

TEST(BarCaption, HoverAndPressedFollowTheButtons) {
  using barcaption::ButtonStateAfterHit;
  const unsigned char kOwner = 0x30;  // the upper bits are kept
  // Hover needs only the point on the button. The pressed look also needs the left button down and
  // both remaining flags clear.
  EXPECT_EQ(kOwner | barcaption::kHover, ButtonStateAfterHit(kOwner, true, false, false, false));
  EXPECT_EQ(kOwner | barcaption::kHover | barcaption::kPressed, ButtonStateAfterHit(kOwner, true, true, false, false));
  EXPECT_EQ(kOwner | barcaption::kHover, ButtonStateAfterHit(kOwner, true, true, true, false))
      << "with the right button down too, hover without the pressed look";
  EXPECT_EQ(kOwner | barcaption::kHover, ButtonStateAfterHit(kOwner, true, true, false, true));
  // Leaving the button clears both bits at once, even with the left mouse button still down, and
  // leaves the owner's bits alone.
  EXPECT_EQ(kOwner, ButtonStateAfterHit(kOwner | barcaption::kHover | barcaption::kPressed, false, true, false, false));
}

TEST(BarCaption, CursorOfEachState) {
  using barcaption::Cursor;
  struct Case {
    const char* name;
    void (*change)(barcaption::CursorFacts&);
    Cursor expected;
  };
  // An unchanged CursorFacts is a resizable bar at the top, idle over its client area. Row and bar
  // resizing pull at right angles to each other, so their cursors are swapped between the top and
  // the sides.
  const Case cases[] = {
      {"idle over the client", [](barcaption::CursorFacts&) {}, barcaption::kCursorArrow},
      {"idle over the caption", [](barcaption::CursorFacts& f) { f.bInCaption = true; }, barcaption::kCursorButtons},
      {"fixed-size bar", [](barcaption::CursorFacts& f) { f.bFixed = true; }, barcaption::kCursorSizeAll},
      {"fixed-size bar that may not be dragged",
       [](barcaption::CursorFacts& f) {
         f.bFixed = true;
         f.bCanStartDragging = false;
       },
       barcaption::kCursorArrow},
      {"help mode", [](barcaption::CursorFacts& f) { f.bHelpMode = true; }, barcaption::kCursorUnchanged},
      {"bar outside a frame", [](barcaption::CursorFacts& f) { f.bDialogHosted = true; },
       barcaption::kCursorUnchanged},
      {"row resizing at the top", [](barcaption::CursorFacts& f) { f.bRowResizing = true; },
       barcaption::kCursorSizeNS},
      {"bar resizing at the top", [](barcaption::CursorFacts& f) { f.bBarResizing = true; },
       barcaption::kCursorSizeWE},
      {"row resizing at the left",
       [](barcaption::CursorFacts& f) {
         f.bRowResizing = true;
         f.eSide = barnc::kSideLeft;
       },
       barcaption::kCursorSizeWE},
      {"bar resizing at the right",
       [](barcaption::CursorFacts& f) {
         f.bBarResizing = true;
         f.eSide = barnc::kSideRight;
       },
       barcaption::kCursorSizeNS},
      {"dragging a resizable bar", [](barcaption::CursorFacts& f) { f.bDragging = true; }, barcaption::kCursorArrow},
      {"dragging a toolbar",
       [](barcaption::CursorFacts& f) {
         f.bDragging = true;
         f.bFixed = true;
       },
       barcaption::kCursorSizeAll},
      {"dragging a toolbar that squeezed a horizontal row",
       [](barcaption::CursorFacts& f) {
         f.bDragging = true;
         f.bFixed = true;
         // The result names the direction the row gave way in: 1 for a horizontal row gives the
         // west-east cursor, 2 for a vertical one north-south. Zero leaves the four-way cursor of
         // the plain toolbar drag.
         f.nFixedMoveResult = 1;
       },
       barcaption::kCursorSizeWE},
      {"dragging a toolbar that squeezed a vertical row",
       [](barcaption::CursorFacts& f) {
         f.bDragging = true;
         f.bFixed = true;
         f.nFixedMoveResult = 2;
       },
       barcaption::kCursorSizeNS},
      {"dragging a resizable bar after a toolbar squeezed its row",
       [](barcaption::CursorFacts& f) {
         f.bDragging = true;
         // bFixed stays unset here, and a squeeze result left from a toolbar must not change the
         // cursor of a resizable bar.
         f.nFixedMoveResult = 1;
       },
       barcaption::kCursorArrow},
  };
  for (const Case& c : cases) {
    barcaption::CursorFacts f;
    c.change(f);
    EXPECT_EQ(c.expected, barcaption::ChooseCursor(f)) << c.name;
  }
}

// The bars menu ------------------------------------------------------------------------------------------------

TEST(BarsMenu, EventTypesThatListTheBars) {
  // The range runs past the highest accepted type, so 7 to 10, 12, 13, 15 and 16 are checked as
  // refused too.
  for (int nType = 0; nType <= 16; ++nType) {
    const bool bExpected = nType <= 6 || nType == 11 || nType == 14;
    EXPECT_EQ(bExpected, barsmenu::IsBarsMenuEvent(nType)) << "type " << nType;
  }
}

TEST(BarsMenu, CollectionMaskNeedsOneBitOfEachGroup) {
  barsmenu::BarFacts f;
  f.nDockBarId = barnc::kDockBarTop;
  // The mask check takes the hit code through a callback, so it need not be computed unless a
  // point bit asks for it. ADD_FAILURE records the failure and carries on, hence the return value.
  auto never = []() -> int {
    ADD_FAILURE() << "no hit code is asked for";
    return 0;
  };
  // The refusals below each empty one group: 0xFF8 drops the kind bits 0x007, 0xCFF the visibility
  // bits 0x300, 0x3FF the window-visibility bits 0xC00. 0x50C is the smallest kind of match: 0x400
  // and 0x100 for visibility, 0x08 for the top side, 0x04 for resizable.
  EXPECT_TRUE(barsmenu::MaskAccepts(0xFFF, f, never));
  EXPECT_FALSE(barsmenu::MaskAccepts(0xFF8, f, never)) << "no kind bit";
  EXPECT_FALSE(barsmenu::MaskAccepts(0xCFF, f, never)) << "no visibility bit";
  EXPECT_FALSE(barsmenu::MaskAccepts(0x3FF, f, never)) << "no window-visibility bit";
  EXPECT_FALSE(barsmenu::MaskAccepts(0x507, f, never)) << "no side bit refuses docked bars";
  EXPECT_TRUE(barsmenu::MaskAccepts(0x50C, f, never)) << "resizable, visible, top";
  EXPECT_FALSE(barsmenu::MaskAccepts(0x50B, f, never)) << "fixed and resizable-at-minimum only";
  f.nDockBarId = barnc::kDockBarFloat;
  // The bar is not marked floating yet, so the side bits decide. 0x574 holds 0x70 of them and
  // lacks 0x08; 0x57C has the full 0x78. Once bFloating is set, 0x80 alone is enough.
  EXPECT_FALSE(barsmenu::MaskAccepts(0x574, f, never)) << "a bar in another dock bar needs all four sides";
  EXPECT_TRUE(barsmenu::MaskAccepts(0x57C, f, never));
  f.bFloating = true;
  EXPECT_TRUE(barsmenu::MaskAccepts(0x584, f, never));
  // Containers of nested bars and bars outside frames are never taken.
  barsmenu::BarFacts nested = f;
  nested.bNestedContainer = true;
  EXPECT_FALSE(barsmenu::MaskAccepts(0xFFF, nested, never));
  barsmenu::BarFacts dialog = f;
  dialog.bDialogHosted = true;
  EXPECT_FALSE(barsmenu::MaskAccepts(0xFFF, dialog, never));
}

TEST(BarsMenu, PointTestsAreAlternativesInsideTheWindow) {
  barsmenu::BarFacts f;
  f.nDockBarId = barnc::kDockBarLeft;
  f.bPointInWindow = true;
  int nHit = 15;  // HTBOTTOM
  // The capture is by reference, so a later assignment to nHit changes what the same callback
  // answers.
  auto hit = [&nHit]() { return nHit; };
  // This has a bit from every group, 0x500 for visibility and 0xFC for kind and place, so the
  // point bits added to it decide each result.
  const std::uint32_t base = 0x5FC;
  EXPECT_TRUE(barsmenu::MaskAccepts(base | barsmenu::kCollectFirstAtPoint, f, hit));
  // Two hit bits are joined by "or": the code is HTBOTTOM, and the unmatched top bit does no harm.
  EXPECT_TRUE(barsmenu::MaskAccepts(base | barsmenu::kCollectHitBottom | barsmenu::kCollectHitTop, f, hit));
  EXPECT_FALSE(barsmenu::MaskAccepts(base | barsmenu::kCollectHitTop, f, hit));
  nHit = 3;  // HTSYSMENU has a bit of its own
  EXPECT_TRUE(barsmenu::MaskAccepts(base | barsmenu::kCollectHitSysMenu, f, hit));
  EXPECT_FALSE(barsmenu::MaskAccepts(base | barsmenu::kCollectHitBottomRight, f, hit));
  f.bPointInCaption = true;
  EXPECT_TRUE(barsmenu::MaskAccepts(base | barsmenu::kCollectPointInCaption, f, hit));
  EXPECT_FALSE(barsmenu::MaskAccepts(base | barsmenu::kCollectPointInClient, f, hit));
  // bPointInCaption is still set, but a point outside the window fails every point test, the hit
  // code included.
  f.bPointInWindow = false;
  EXPECT_FALSE(barsmenu::MaskAccepts(base | barsmenu::kCollectPointInCaption, f, hit));
  EXPECT_FALSE(barsmenu::MaskAccepts(base | barsmenu::kCollectHitSysMenu, f, hit));
}

TEST(BarsMenu, SeparatorsBetweenKindsAndNoDoubles) {
  EXPECT_FALSE(barsmenu::NeedsSeparatorBefore(false, false, true)) << "nothing listed yet";
  // The last two flags are compared: equal kinds need no separator, a change in either direction
  // does.
  EXPECT_FALSE(barsmenu::NeedsSeparatorBefore(true, true, true));
  EXPECT_TRUE(barsmenu::NeedsSeparatorBefore(true, true, false));
  EXPECT_TRUE(barsmenu::NeedsSeparatorBefore(true, false, true));
  // The separators at 1, 2 and 3 form one run; the first stays and the others are reported. The
  // higher index comes first, so removing items in this order does not shift the ones still to go.
  const std::vector<int> removed = barsmenu::DoubledSeparators({false, true, true, true, false, true, false});
  // ASSERT ends the test here if the count is wrong, before the elements are read.
  ASSERT_EQ(2u, removed.size());
  EXPECT_EQ(3, removed[0]);
  EXPECT_EQ(2, removed[1]);
  // Separators with an item between them are not doubles, even at the very start or end of the
  // menu.
  EXPECT_TRUE(barsmenu::DoubledSeparators({true, false, true}).empty());
  EXPECT_TRUE(barsmenu::DoubledSeparators({}).empty());
}

}  // namespace
