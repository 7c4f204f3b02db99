// The floating frame's rules: the close button at the caption's end,
// the hit test with its corner zones, a toolbar frame's edges, the fit
// into the monitor's work area, the caption kept reachable after a move,
// the caption's grab offset and the border-resize rectangle.
#include <gtest/gtest.h>

#include <string>

#include "FloatingFrameRules.h"

namespace {

using namespace floatframe;

// Wine's metrics for a small caption (the numbers only need to differ).
Metrics TestMetrics() {
  // Each metric has a value of its own, so a rule that reads the wrong one gives a different
  // rectangle or hit code. With these numbers a window whose top is 100 has its caption on rows
  // 105 to 121: 5 frame rows down and 17 rows high.
  Metrics m;
  m.cxFrame = 4;
  m.cyFrame = 5;
  m.cySmCaption = 17;
  m.cxSmSize = 15;
  return m;
}

// EXPECT_TRUE on its own reports only that the comparison was false; this text lets a failure show
// the rectangle the rule returned.
std::string RectText(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

// RECT has no equality operator, so the edges are compared one by one. Two empty rectangles at
// different places therefore count as different.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The caption itself is the look's (the frame's own test checks it).
TEST(FloatingFrameRules, TheCloseButtonSitsAtTheCaptionsEnd) {
  const Metrics m = TestMetrics();
  const RECT rcCaption{4, 5, 196, 21};
  // The expected button is 12 by 12. It ends 3 pixels before the caption's right edge (196 - 3 =
  // 193) and leaves 2 rows free above and below it in the 16-row caption.
  const RECT rcClose = CloseButtonRect(m, rcCaption);
  EXPECT_TRUE(Same(rcClose, RECT{181, 7, 193, 19})) << RectText(rcClose);
}

TEST(FloatingFrameRules, HitTestFindsEdgesCornersCaptionAndClient) {
  const Metrics m = TestMetrics();
  // The right and bottom edges are exclusive, so the last points inside are x 299 and y 249. On
  // the top and bottom edges the left corner ends before 100 + 17 = 117 and the right one starts
  // at 300 - 5 = 295. On the side edges the corners end before y 117 and start again at 250 - 17 =
  // 233.
  const RECT w{100, 100, 300, 250};
  struct Case {
    POINT pt;
    int nCode;
    const char* what;
  };
  const Case cases[] = {
      {{99, 150}, kHtNowhere, "left of the window"},
      {{300, 150}, kHtNowhere, "the right edge is outside"},
      {{150, 100}, kHtTop, "top edge"},
      {{150, 249}, kHtBottom, "bottom edge"},
      {{100, 150}, kHtLeft, "left edge"},
      {{299, 150}, kHtRight, "right edge"},
      {{150, 105}, kHtCaption, "caption's first row"},
      {{150, 121}, kHtCaption, "caption's last row"},
      {{150, 122}, kHtClient, "below the caption"},
      // The top edge's left zone is SM_CYSMCAPTION wide, its right one
      // SM_CYFRAME wide.
      {{116, 100}, kHtTopLeft, "top edge, inside the left zone"},
      {{117, 100}, kHtTop, "top edge, past the left zone"},
      {{295, 100}, kHtTopRight, "top edge, inside the right zone"},
      {{294, 100}, kHtTop, "top edge, before the right zone"},
      {{116, 249}, kHtBottomLeft, "bottom edge, left zone"},
      {{295, 249}, kHtBottomRight, "bottom edge, right zone"},
      {{294, 249}, kHtBottom, "bottom edge, before the right zone"},
      // A side edge is a corner within SM_CYSMCAPTION of either end.
      {{101, 116}, kHtTopLeft, "left edge near the top"},
      {{101, 117}, kHtLeft, "left edge below the corner"},
      {{101, 233}, kHtBottomLeft, "left edge near the bottom"},
      {{101, 232}, kHtLeft, "left edge above the corner"},
      {{297, 110}, kHtTopRight, "right edge near the top"},
      {{297, 240}, kHtBottomRight, "right edge near the bottom"},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(w, c.pt, m), c.nCode) << c.what;
}

// With bForbidden clear a corner loses its sideways part and becomes the top or bottom edge, while
// a plain side edge stays as it is. With it set, edges and corners turn into the caption, but the
// client code passes through.
TEST(FloatingFrameRules, AToolbarFrameTurnsItsCornersIntoEdgesOrItsBorderIntoCaption) {
  struct Case {
    int nCode;
    bool bForbidden;
    int nExpected;
  };
  const Case cases[] = {
      {kHtTopLeft, false, kHtTop},       {kHtTopRight, false, kHtTop},     {kHtBottomLeft, false, kHtBottom},
      {kHtBottomRight, false, kHtBottom}, {kHtLeft, false, kHtLeft},       {kHtRight, true, kHtCaption},
      {kHtBottomRight, true, kHtCaption}, {kHtClient, true, kHtClient},    {kHtCaption, false, kHtCaption},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FixedModeHitCode(c.nCode, c.bForbidden), c.nExpected) << c.nCode << (c.bForbidden ? " forbidden" : "");
}

TEST(FloatingFrameRules, TheFrameFitsItsWorkAreaOrGoesBackOntoIt) {
  // A frame that still overlaps this area keeps its place, even when part of it hangs outside. One
  // that only touches the border shares no pixel with it and is brought back: a right edge at 0
  // counts as off the left.
  const RECT work{0, 0, 1024, 740};
  struct Case {
    const char* what;
    RECT rc;
    bool bShrink, bMove;
    RECT rcEnd;
  };
  const Case cases[] = {
      {"inside", {100, 100, 300, 300}, false, false, {100, 100, 300, 300}},
      {"partly off the left: stays", {-150, 100, 50, 300}, false, false, {-150, 100, 50, 300}},
      {"fully off the left", {-400, 100, -200, 300}, false, true, {0, 100, 200, 300}},
      {"right edge on the work area's left", {-200, 100, 0, 300}, false, true, {0, 100, 200, 300}},
      {"fully above", {100, -300, 300, -100}, false, true, {100, 0, 300, 200}},
      {"fully right", {1100, 100, 1300, 300}, false, true, {824, 100, 1024, 300}},
      {"fully below", {100, 800, 300, 1000}, false, true, {100, 540, 300, 740}},
      {"fully left and below", {-400, 800, -200, 1000}, false, true, {0, 540, 200, 740}},
      {"wider than the work area", {10, 10, 1210, 200}, true, false, {10, 10, 1034, 200}},
      {"larger and off the left", {-3000, 10, -1800, 900}, true, true, {0, 10, 1024, 750}},
  };
  // Moving back keeps the size and aligns the nearest edge: a 200-wide frame off the right gets
  // left 1024 - 200 = 824. Each axis is handled by itself, so the last case moves only sideways;
  // its height of 890 is cut to 740 from top 10, which puts the bottom at 750.
  for (const Case& c : cases) {
    const MonitorFit fit = FitToWorkArea(c.rc, work);
    EXPECT_EQ(fit.bShrink, c.bShrink) << c.what;
    EXPECT_EQ(fit.bMove, c.bMove) << c.what;
    // The rectangle is compared in every case because rcMoved also carries a shrunk size when
    // bMove is false: a width of 1200 cut to 1024 from left 10 ends at 1034, and that overhang
    // alone asks for no move.
    EXPECT_TRUE(Same(fit.rcMoved, c.rcEnd)) << c.what << ": " << RectText(fit.rcMoved);
  }
  // No work area known: nothing changes.
  const MonitorFit none = FitToWorkArea(RECT{-400, 100, -200, 300}, RECT{0, 0, 0, 0});
  // An empty work area must switch both corrections off; taken as a real area it would shrink
  // every frame to nothing.
  EXPECT_FALSE(none.bShrink || none.bMove);
}

// The size and the position are both tested: a 200 by 100 frame is small enough, yet fails when
// its left is at -5.
TEST(FloatingFrameRules, WmSizeFitsOnlyInsideTheWorkArea) {
  const RECT work{0, 0, 1024, 740};
  EXPECT_TRUE(SizeFitsWorkArea(200, 100, RECT{10, 10, 210, 110}, work));
  EXPECT_FALSE(SizeFitsWorkArea(1100, 100, RECT{0, 0, 1100, 100}, work)) << "too wide";
  EXPECT_FALSE(SizeFitsWorkArea(200, 100, RECT{-5, 10, 195, 110}, work)) << "off the left";
  EXPECT_TRUE(SizeFitsWorkArea(5000, 5000, RECT{-5, 10, 4995, 5010}, RECT{0, 0, 0, 0})) << "no work area";
}

TEST(FloatingFrameRules, AMovedFrameKeepsItsCaptionReachable) {
  const RECT work{0, 0, 1024, 740};
  // The lowest top allowed is the work area's bottom less the caption height, 740 - 17 = 723. A
  // top of 730 is pulled up to that, while 723 itself stays.
  EXPECT_EQ(TopAfterMove(RECT{10, 100, 210, 300}, work, 17), 100);
  EXPECT_EQ(TopAfterMove(RECT{10, -300, 210, -1}, work, 17), 0) << "bottom above the work area";
  EXPECT_EQ(TopAfterMove(RECT{10, 730, 210, 930}, work, 17), 723) << "caption below the work area";
  EXPECT_EQ(TopAfterMove(RECT{10, 723, 210, 923}, work, 17), 723) << "caption just inside";
  // This area is only 10 rows high, so the lower limit would be 30 - 17 = 13, above its top. The
  // top limit wins and gives 20.
  EXPECT_EQ(TopAfterMove(RECT{10, 30, 210, 100}, RECT{0, 20, 1024, 30}, 17), 20) << "never above the top";
}

TEST(FloatingFrameRules, TheCaptionGrabOffsetUsesTheCaptionsSmallerSide) {
  // The smaller side of the 180 by 18 caption is 18. The offset takes all of it from x and half of
  // it from y, which leaves 42 and 3; the shift checked below is that same 18 and 9.
  const POINT pt = CaptionGrabOffset(POINT{160, 112}, RECT{100, 100, 300, 250}, RECT{0, 0, 180, 18});
  EXPECT_EQ(pt.x, 160 - 100 - 18);
  EXPECT_EQ(pt.y, 112 - 100 - 9);
  // What the drag adds back: the pointer's own place in the frame.
  const POINT shift = CaptionGrabShift(RECT{0, 0, 180, 18});
  EXPECT_EQ(pt.x + shift.x, 160 - 100);
  EXPECT_EQ(pt.y + shift.y, 112 - 100);
}

TEST(FloatingFrameRules, AResizeStepFollowsThePointerWithinTheLimits) {
  const RECT start{100, 100, 300, 250};
  struct Case {
    const char* what;
    int nCode;
    POINT pt;
    bool bFixed;
    RECT rcExpected;
  };
  // The minimum size holds against the edge that is not dragged: right 100 + 60 = 160, left 300 -
  // 60 = 240, top 250 - 40 = 210. In fixed mode the left and top stay put and the opposite edge
  // moves by the same distance, so a left drag to 80, 20 pixels out, gives right 320.
  const Case cases[] = {
      {"right edge out", kHtRight, {350, 0}, false, {100, 100, 350, 250}},
      {"bottom-right corner", kHtBottomRight, {320, 300}, false, {100, 100, 320, 300}},
      {"left edge in", kHtLeft, {150, 0}, false, {150, 100, 300, 250}},
      {"right edge past the left one: the minimum width", kHtRight, {50, 0}, false, {100, 100, 160, 250}},
      {"left edge past the right one: moved back to the start's right", kHtLeft, {400, 0}, false,
       {240, 100, 300, 250}},
      {"top edge past the bottom: moved back", kHtTop, {0, 400}, false, {100, 210, 300, 250}},
      {"toolbar: a left drag mirrored to the right edge", kHtLeft, {80, 0}, true, {100, 100, 320, 250}},
      {"toolbar: a top-left corner is the top edge, mirrored", kHtTopLeft, {0, 90}, true, {100, 100, 300, 260}},
  };
  for (const Case& c : cases) {
    ResizeIn in;
    // The current and the starting rectangle are equal, so each case is the first step of a drag.
    in.rcWindow = start;
    in.rcStart = start;
    in.nCode = c.nCode;
    in.pt = c.pt;
    in.cxMin = 60;
    in.cyMin = 40;
    in.bFixedMode = c.bFixed;
    const RECT rc = ResizeRect(in);
    EXPECT_TRUE(Same(rc, c.rcExpected)) << c.what << ": " << RectText(rc);
  }
}

TEST(FloatingFrameRules, AResizableFrameStaysBetweenTheDefaultSizeAndTheWorkArea) {
  const RECT work{0, 0, 1024, 740};
  int cx = 50, cy = 900;
  // Both sizes are changed in place. The lower limits 80 and 60 hold even without a work area, as
  // the second call shows.
  LimitResizableSize(cx, cy, 80, 60, work);
  EXPECT_EQ(cx, 80);
  EXPECT_EQ(cy, 740);
  cx = 2000;
  cy = 30;
  LimitResizableSize(cx, cy, 80, 60, RECT{0, 0, 0, 0});
  EXPECT_EQ(cx, 2000) << "no work area: no upper limit";
  EXPECT_EQ(cy, 60);
}

}  // namespace
