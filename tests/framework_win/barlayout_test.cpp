// Control-bar layout arithmetic: WM_SIZEPARENT passes over bars on every
// side, the layout modes bars are asked with, inside rectangles, border
// lines and grippers.
#include "barlayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvo_afx {
// Checks the control-bar arithmetic with plain rectangles, flags and numbers, so no window is
// created. Several tests walk a table of cases and stream the row's name or flags into a failed
// check. Only the size-parent pass carries state from one row to the next, so the order of its
// rows matters; in the other tables each row stands by itself. The stream operators let a failed
// check print rectangles and sizes in the brace form the tables use, and they sit in the types'
// own namespace so that argument-dependent lookup finds them.
std::ostream& operator<<(std::ostream& os, const LayRect& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
std::ostream& operator<<(std::ostream& os, const LaySize& s) { return os << "{" << s.cx << "," << s.cy << "}"; }
}  // namespace orvo_afx

namespace {

using namespace orvo_afx;
using namespace orvo_afx::bar;

// A request is cut down to the free rectangle before it is placed, so 32767 means as long as there
// is room. Totals add up across the docking direction and take the maximum along it: the left bar
// turns {400, 46} into {430, 254}, since 400 + 30 = 430 and its clamped height of 254 exceeds 46.
// The last row adds the clamped 254, not the requested 500, giving 508.
TEST(BarLayout, SizeParentPassTakesEachSideInTurn) {
  struct Step {
    const char* bar;
    std::uint32_t style;
    LaySize requested;
    bool placed;
    LayRect barRect;
    LayRect freeAfter;
    LaySize totalAfter;
  };
  // A 400 x 300 client area; the bars in their z-order.
  const Step steps[] = {
      {"status", kVisible | kAlignBottom, {32767, 20}, true, {0, 280, 400, 300}, {0, 0, 400, 280}, {400, 20}},
      {"toolbar", kVisible | kAlignTop, {32767, 26}, true, {0, 0, 400, 26}, {0, 26, 400, 280}, {400, 46}},
      {"left", kVisible | kAlignLeft, {30, 32767}, true, {0, 26, 30, 280}, {30, 26, 400, 280}, {430, 254}},
      {"right", kVisible | kAlignRight, {40, 100}, true, {360, 26, 400, 126}, {30, 26, 360, 280}, {470, 254}},
      {"hidden", kAlignTop, {32767, 26}, false, {}, {30, 26, 360, 280}, {470, 254}},
      {"unaligned", kVisible, {32767, 26}, false, {}, {30, 26, 360, 280}, {470, 254}},
      {"too tall", kVisible | kAlignBottom, {50, 500}, true, {30, 26, 80, 280}, {30, 26, 360, 26}, {470, 508}},
  };
  // One state serves the whole loop: each bar gets only what the bars before it left. Moving or
  // inserting a row changes the expected values of the rows after it.
  SizeParentState state;
  state.rect = {0, 0, 400, 300};
  for (const Step& s : steps) {
    LayRect barRect;
    EXPECT_EQ(PlaceBarInParent(state, s.style, s.requested, &barRect), s.placed) << s.bar;
    // A hidden or unaligned bar yields no rectangle to compare, but the checks below still run and
    // prove that it left the free area and the total as they were.
    if (s.placed) {
      EXPECT_EQ(barRect, s.barRect) << s.bar;
    }
    EXPECT_EQ(state.rect, s.freeAfter) << s.bar;
    EXPECT_EQ(state.sizeTotal, s.totalAfter) << s.bar;
  }
}

TEST(BarLayout, LeftOverPaneKeepsTheFramesBorderSpace) {
  EXPECT_EQ(LeftOverRect({30, 26, 360, 280}, {}), (LayRect{30, 26, 360, 280}));
  // The border widths go left, top, right, bottom and move each edge inwards: 30 + 2, 26 + 3, 360
  // - 4, 280 - 5.
  EXPECT_EQ(LeftOverRect({30, 26, 360, 280}, {2, 3, 4, 5}), (LayRect{32, 29, 356, 275}));
}

TEST(BarLayout, ModeOfTheSizeQuery) {
  struct Case {
    std::uint32_t style;
    bool stretch;
    std::uint32_t mode;
  };
  // Top and bottom alignment give the horizontal modes, left and right the vertical one. The
  // most-recently-used width replaces the docked mode only when the bar is both dynamic and
  // floating; with just one of those flags the bar is asked as if docked.
  const Case cases[] = {
      {kAlignTop, true, kLmStretch | kLmHorz | kLmHorzDock},
      {kAlignBottom, false, kLmHorz | kLmHorzDock},
      {kAlignLeft, false, kLmVertDock},
      {kAlignRight, true, kLmStretch | kLmVertDock},
      {kSizeDynamic | kFloating | kAlignTop, true, kLmStretch | kLmHorz | kLmMruWidth},
      {kSizeDynamic | kAlignBottom, false, kLmHorz | kLmHorzDock},  // docked dynamic bar
      {kFloating | kAlignLeft, false, kLmVertDock},                 // floating fixed bar
  };
  for (const Case& c : cases) EXPECT_EQ(BarLayoutMode(c.style, c.stretch), c.mode) << std::hex << c.style;
}

TEST(BarLayout, InsideRectLeavesBordersGapsAndGripper) {
  const BarBorders borders = {6, 6, 1, 1};
  struct Case {
    const char* name;
    LayRect rect;
    std::uint32_t style;
    bool horz;
    LayRect inside;
  };
  // Each drawn border takes 2 pixels, then the gaps come off: 6 at the two ends of the bar and 1
  // along its sides. A horizontal bar with all borders thus starts at 2 + 6 = 8 and 2 + 1 = 3. A
  // gripper adds 7 at the leading end, so left becomes 6 + 7 = 13; in a vertical bar the same 13
  // is the top.
  const Case cases[] = {
      {"all borders", {0, 0, 100, 30}, kBorderAny, true, {8, 3, 92, 27}},
      {"gripper, top line", {0, 0, 100, 30}, kGripper | kBorderTop, true, {13, 3, 94, 29}},
      {"floating: no gripper", {0, 0, 100, 30}, kGripper | kFloating, true, {6, 1, 94, 29}},
      {"vertical with gripper", {0, 0, 30, 100}, kGripper, false, {1, 13, 29, 94}},
      {"vertical, side lines", {0, 0, 30, 100}, kBorderLeft | kBorderRight, false, {3, 6, 27, 94}},
  };
  for (const Case& c : cases) EXPECT_EQ(BarInsideRect(c.rect, c.style, c.horz, borders, 2, 2), c.inside) << c.name;
}

TEST(BarLayout, BorderLinesShadowOutsideHighlightInside) {
  LayRect inside;
  std::vector<BorderLine> lines = BarBorderLines({0, 0, 50, 20}, kBorderTop | kBorderBottom | kBorder3d, 2, 2, &inside);
  // Two sides in 3D give two lines each. The order is part of what is checked: both outer shadow
  // lines come first, then both highlights one pixel further in.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rect, (LayRect{0, 0, 50, 1}));
  EXPECT_FALSE(lines[0].highlight);
  EXPECT_EQ(lines[1].rect, (LayRect{0, 19, 50, 20}));
  EXPECT_FALSE(lines[1].highlight);
  EXPECT_EQ(lines[2].rect, (LayRect{0, 1, 50, 2}));
  EXPECT_TRUE(lines[2].highlight);
  EXPECT_EQ(lines[3].rect, (LayRect{0, 18, 50, 19}));
  EXPECT_TRUE(lines[3].highlight);
  EXPECT_EQ(inside, (LayRect{0, 2, 50, 18}));

  lines = BarBorderLines({0, 0, 50, 20}, kBorderLeft, 2, 2, &inside);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rect, (LayRect{0, 0, 1, 20}));
  // Without the 3D flag a single one-pixel line is drawn, yet the inside still gives up the full
  // border width of 2.
  EXPECT_EQ(inside, (LayRect{2, 0, 50, 20}));

  EXPECT_TRUE(BarBorderLines({0, 0, 50, 20}, 0, 2, 2, &inside).empty());
  // With no border flags the output rectangle is still written, here over the value of the
  // previous call, and equals the whole bar.
  EXPECT_EQ(inside, (LayRect{0, 0, 50, 20}));
}

TEST(BarLayout, GripperAlongTheLeadingEdge) {
  const BarBorders borders = {6, 6, 1, 1};
  // The gripper is 3 pixels thick and starts 2 pixels from the leading end, hence 2 to 5. Across
  // the bar it keeps the gap of 1 on both sides. The vertical case swaps the axes.
  EXPECT_EQ(BarGripperRect({0, 0, 100, 30}, kGripper, true, borders), (LayRect{2, 1, 5, 29}));
  EXPECT_EQ(BarGripperRect({0, 0, 30, 100}, kGripper, false, borders), (LayRect{1, 2, 29, 5}));
  EXPECT_EQ(BarGripperRect({0, 0, 100, 30}, kGripper | kFloating, true, borders), LayRect());
  EXPECT_EQ(BarGripperRect({0, 0, 100, 30}, 0, true, borders), LayRect());
}

}  // namespace

namespace {

using namespace orvo_afx;

TEST(BarLayout, DelayedShowAndHide) {
  // DelayShow: a pending change only where the window differs.
  EXPECT_EQ(DelayShowFlags(0, true, false), kDelayShow);
  // Asking for the state the window already has leaves nothing pending.
  EXPECT_EQ(DelayShowFlags(0, true, true), 0u);
  EXPECT_EQ(DelayShowFlags(0, false, true), kDelayHide);
  EXPECT_EQ(DelayShowFlags(kDelayShow | 4, false, true), kDelayHide | 4);  // tempHide kept
  EXPECT_EQ(DelayShowFlags(kDelayHide, true, true), 0u);  // cancels the pending hide

  // A pending flag outweighs the window's real state; without one the real state is the answer.
  EXPECT_TRUE(BarVisibleWithDelay(kDelayShow, false));
  EXPECT_FALSE(BarVisibleWithDelay(kDelayHide, true));
  EXPECT_TRUE(BarVisibleWithDelay(0, true));
  EXPECT_FALSE(BarVisibleWithDelay(0, false));

  struct Case {
    std::uint32_t flags;
    bool windowVisible;
    bool moving;
    bool visible;
    std::uint32_t flagsAfter;
    int change;
  };
  // Flags are consumed when the bar is really moved, or when the window already has the wanted
  // state. The change is +1 to show the window, -1 to hide it and 0 to leave it alone. Bits other
  // than the two delay flags pass through, as the 4 in the last row does.
  const Case cases[] = {
      {0, true, true, true, 0, 0},
      {kDelayShow, false, false, true, kDelayShow, 0},  // a query only pretends
      {kDelayShow, false, true, true, 0, +1},
      {kDelayHide, true, false, false, kDelayHide, 0},
      {kDelayHide, true, true, false, 0, -1},
      {kDelayHide, false, false, false, 0, 0},  // already hidden
      {kDelayShow | 4, true, true, true, 4, 0},
  };
  for (const Case& c : cases) {
    DelayedShowStep step = ApplyDelayedShow(c.flags, c.windowVisible, c.moving);
    EXPECT_EQ(step.visible, c.visible) << c.flags << c.windowVisible << c.moving;
    EXPECT_EQ(step.stateFlags, c.flagsAfter) << c.flags << c.windowVisible << c.moving;
    EXPECT_EQ(step.change, c.change) << c.flags << c.windowVisible << c.moving;
  }
}

}  // namespace

namespace {

using namespace orvo_afx;

TEST(BarLayout, StatusPanesShareTheWidthLeftToStretchingPanes) {
  const int borders[3] = {0, 2, 2};
  struct Case {
    const char* name;
    std::vector<StatusPane> panes;
    int width;
    std::vector<int> rights;
  };
  // A pane ends 6 pixels plus its own width after its start, and the next starts 2 pixels later.
  // In the first row the panes alone would end at 6, 39 and 74; the remaining 326 go to the
  // stretching pane, giving 332, 365 and 400. With two stretching panes the 87 left over split
  // into 43 and then 44. In the narrow row the last pane ends at 64, beyond the width of 40.
  const Case cases[] = {
      // Prompt pane stretching, then CAP (25) and NUM (27).
      {"prompt, two indicators", {{0, true}, {25, false}, {27, false}}, 400, {332, 365, 400}},
      {"no stretch", {{10, false}, {20, false}}, 400, {16, 44}},
      // Two stretching panes: the first takes the larger share.
      {"two stretch", {{0, true}, {0, true}}, 101, {49, 101}},
      // Too narrow: nothing to share, panes keep their own widths.
      {"too narrow", {{0, true}, {50, false}}, 40, {6, 64}},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusPaneRights(c.panes, c.width, borders), c.rights) << c.name;
}

TEST(BarLayout, StatusBarHeightFromTheFont) {
  // 13-pixel font with 2 of internal leading, edges of 2, border 1, inset 2.
  EXPECT_EQ(StatusBarHeight(13, 2, 2, 1, 2), 18);
  // The internal leading comes off the font height: 16 - 3 = 13, and with edges and inset at zero
  // the remaining terms add 1.
  EXPECT_EQ(StatusBarHeight(16, 3, 0, 1, 0), 14);
}

}  // namespace
