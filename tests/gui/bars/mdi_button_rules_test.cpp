// The MDI child's buttons on the menu bar without windows: the caption
// glyphs a maximised child gets (which, where, how large), what a click
// and a tip on each glyph mean, our own tip texts, and how the row's
// document and caption buttons follow the active child.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "MdiButtonRules.h"

namespace {

using namespace mdibuttons;

constexpr unsigned long kMin = 0x00020000UL, kMax = 0x00010000UL, kHelpEx = 0x00000400UL;

std::string Rect(const RECT& rc) {
  if (rc.left == rc.right && rc.top == rc.bottom) return "-";
  std::ostringstream out;
  out << rc.left << "," << rc.top << "-" << rc.right << "," << rc.bottom;
  return out.str();
}

// Help, minimise, restore, restore alone, close; then the total.
std::string Describe(const RightButtonInfo& info) {
  std::ostringstream out;
  out << "help " << Rect(info.rcHelp) << " min " << Rect(info.rcMinimize) << " rest " << Rect(info.rcRestore)
      << " alone " << Rect(info.rcMaximize) << " close " << Rect(info.rcClose) << " total " << info.sizeTotal.cx
      << "x" << info.sizeTotal.cy;
  return out.str();
}

TEST(MdiButtons, GlyphSide) {
  struct Case {
    bool bXp;
    int cxSm, cySm, cx, cy;
    LONG wantW, wantH;
  } cases[] = {
      {true, 16, 16, 0, 0, 16, 16},   // at least 18 before the 2 come off
      {true, 20, 17, 0, 0, 19, 19},   // the larger small side + 1
      {true, 12, 12, 0, 0, 16, 16},
      {false, 16, 16, 18, 14, 16, 12},  // before XP: the caption button size
  };
  for (const Case& c : cases) {
    const SIZE s = GlyphSide(c.bXp, c.cxSm, c.cySm, c.cx, c.cy);
    EXPECT_EQ(c.wantW, s.cx) << c.bXp << " " << c.cxSm << " " << c.cySm;
    EXPECT_EQ(c.wantH, s.cy) << c.bXp << " " << c.cxSm << " " << c.cySm;
  }
}

// A 16 x 16 glyph in a button at (100, 0)-(200, 22) laid along the row,
// and at (0, 100)-(22, 200) down a vertical one.
TEST(MdiButtons, GlyphLayoutPerChild) {
  struct Case {
    const char* name;
    bool bMaximised;
    unsigned long dwStyle, dwExStyle;
    bool bClose, bHorizontal;
    const char* want;
  } cases[] = {
      {"not maximised: nothing", false, kMin | kMax, 0, true, true,
       "help - min - rest - alone - close - total 0x0"},
      {"minimise, restore, close", true, kMin | kMax, 0, true, true,
       "help - min 102,3-118,19 rest 120,3-136,19 alone - close 138,3-154,19 total 58x18"},
      {"maximise box only: one restore", true, kMax, 0, true, true,
       "help - min - rest - alone 102,3-118,19 close 120,3-136,19 total 38x18"},
      {"close greyed: no close glyph", true, kMin | kMax, 0, false, true,
       "help - min 102,3-118,19 rest 120,3-136,19 alone - close - total 40x18"},
      {"context help before the others", true, kMin | kMax, kHelpEx, true, true,
       "help 102,3-118,19 min 120,3-136,19 rest 138,3-154,19 alone - close 156,3-172,19 total 76x18"},
      {"context help needs a maximise box", true, kMin, kHelpEx, true, true,
       "help - min 102,3-118,19 rest 120,3-136,19 alone - close 138,3-154,19 total 58x18"},
      {"no boxes: close alone", true, 0, 0, true, true, "help - min - rest - alone - close 102,3-118,19 total 20x18"},
      {"down a vertical bar", true, kMin | kMax, 0, true, false,
       "help - min 3,102-19,118 rest 3,120-19,136 alone - close 3,138-19,154 total 18x58"},
  };
  for (const Case& c : cases) {
    RightButtonInfo info;
    info.sizeGlyph = SIZE{16, 16};
    info.nFlags = FlagsOf(c.bMaximised, c.dwStyle, c.dwExStyle, c.bClose);
    const RECT rc = c.bHorizontal ? RECT{100, 0, 200, 22} : RECT{0, 100, 22, 200};
    LayOutGlyphs(info, rc, c.bHorizontal);
    EXPECT_EQ(c.want, Describe(info)) << c.name;
  }
}

TEST(MdiButtons, ClickAndTipOfTheGlyphUnderThePoint) {
  RightButtonInfo info;
  info.sizeGlyph = SIZE{16, 16};
  info.nFlags = FlagsOf(true, kMin | kMax, kHelpEx, true);
  LayOutGlyphs(info, RECT{100, 0, 200, 22}, true);
  RightButtonInfo alone;
  alone.sizeGlyph = SIZE{16, 16};
  alone.nFlags = FlagsOf(true, kMax, 0, true);
  LayOutGlyphs(alone, RECT{100, 0, 200, 22}, true);
  struct Case {
    const char* name;
    const RightButtonInfo* pInfo;
    POINT pt;
    unsigned nClick, nTip, nPaint;
  } cases[] = {
      {"help", &info, {110, 10}, 0xF180, 0xE145, 0xF180},
      {"minimise", &info, {120, 3}, 0xF020, 0xEF02, 0xF020},
      {"restore", &info, {138, 18}, 0xF120, 0xEF12, 0xF120},
      {"close", &info, {171, 10}, 0xF060, 0xEF06, 0xF060},
      {"between two glyphs", &info, {119, 10}, 0, 0, 0},
      {"above the glyphs", &info, {110, 2}, 0, 0, 0},
      {"past the last glyph", &info, {172, 10}, 0, 0, 0},
      // The one restore glyph of a child without a minimise box: its click
      // is SC_MAXIMIZE (the MDI client restores), its tip the maximise text.
      {"restore alone", &alone, {105, 10}, 0xF030, 0xEF03, 0xF120},
  };
  for (const Case& c : cases) {
    const Glyph g = GlyphAt(*c.pInfo, c.pt);
    EXPECT_EQ(c.nClick, ClickCommandOf(g)) << c.name;
    EXPECT_EQ(c.nTip, TipIdOf(g)) << c.name;
    EXPECT_EQ(c.nPaint, PaintCommandOf(g)) << c.name;
  }
  RightButtonInfo invalid = info;
  invalid.nFlags = 0;
  EXPECT_EQ(Glyph::kNone, GlyphAt(invalid, POINT{110, 10})) << "a record without a maximised child hits nothing";
}

TEST(MdiButtons, OwnTipTexts) {
  for (unsigned nId : {0xE145u, 0xEF02u, 0xEF03u, 0xEF06u, 0xEF12u}) {
    const char* psz = BuiltInTipText(nId);
    ASSERT_NE(nullptr, psz) << std::hex << nId;
    EXPECT_NE('\0', psz[0]) << std::hex << nId;
  }
  EXPECT_STREQ("Close", BuiltInTipText(0xEF06));
  EXPECT_STREQ("Maximize", BuiltInTipText(0xEF03));
  EXPECT_EQ(nullptr, BuiltInTipText(0xEF00));
  EXPECT_EQ(nullptr, BuiltInTipText(0));
}

TEST(MdiButtons, RowFollowsTheActiveChild) {
  struct Case {
    const char* name;
    bool bMax, bDoc, bRight, bSysMenu;
    const char* want;  // remove right, remove doc, add right, add doc
  } cases[] = {
      {"maximised, nothing yet: both come", true, false, false, true, "0011"},
      {"maximised without a system menu: only the glyphs", true, false, false, false, "0010"},
      {"maximised, both there: nothing", true, true, true, true, "0000"},
      {"maximised, the icon went: it comes back", true, false, true, true, "0001"},
      {"restored: both go together", false, true, true, true, "1100"},
      {"restored, nothing there: nothing", false, false, false, true, "0000"},
  };
  for (const Case& c : cases) {
    SyncFacts f;
    f.bMaximisedChild = c.bMax;
    f.bHasDocButton = c.bDoc;
    f.bHasRightButton = c.bRight;
    f.bChildHasSystemMenu = c.bSysMenu;
    const SyncStep s = DecideSync(f);
    std::string got;
    for (bool b : {s.bRemoveRight, s.bRemoveDoc, s.bAddRight, s.bAddDoc}) got += b ? '1' : '0';
    EXPECT_EQ(c.want, got) << c.name;
    EXPECT_EQ(got != "0000", s.Changes()) << c.name;
  }
}

}  // namespace

// Where the document button opens the child's system menu: below it; on
// a bar docked at the left, to the right of the button (to its left for a
// child laid out right to left), and the mirror at the right; above it at
// the bottom; below it while floating.
TEST(MdiButtons, DocumentMenuAlignmentForEachPlace) {
  struct Case {
    bool bFloating;
    unsigned nDockBarId;
    bool bRtl;
    unsigned nWant;
  } cases[] = {
      {false, 59419, false, 4}, {false, 59419, true, 4},  {false, 59420, false, 1}, {false, 59420, true, 3},
      {false, 59421, false, 3}, {false, 59421, true, 1},  {false, 59422, false, 6}, {false, 59422, true, 6},
      {true, 59420, false, 4},  {true, 59423, false, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.nWant, mdibuttons::DocMenuAlignment(c.bFloating, c.nDockBarId, c.bRtl))
        << "floating " << c.bFloating << " dock bar " << c.nDockBarId << " rtl " << c.bRtl;
}
