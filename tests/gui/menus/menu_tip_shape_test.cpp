// The menu tip's shapes without windows: balloon body and tail with their
// flips at each corner of the work area, and the rectangle styles.
#include <gtest/gtest.h>

#include <vector>

#include "MenuTipShape.h"

using namespace menutip;

namespace {

// Flattens a shape to size, body edges, three tail points and flags, so that one comparison covers
// it and a mismatch prints every number.
std::vector<LONG> Dump(const TipShape& t) {
  return {t.size.cx, t.size.cy, t.rcBody.left, t.rcBody.top, t.rcBody.right, t.rcBody.bottom,
          t.tail[0].x, t.tail[0].y, t.tail[1].x, t.tail[1].y, t.tail[2].x, t.tail[2].y, t.nFlags};
}

// Unflipped, the balloon lies left of and above its anchor. Flag 1 mirrors it across its width, so
// tail x 88 becomes 100 - 88 = 12; flag 2 across its height, so the tip's y 55 becomes 65 - 55 =
// 10.
TEST(MenuTipShape, BalloonFlipsAtEachCorner) {
  const RECT area{0, 0, 1024, 768};
  const SIZE text{76, 20};  // the balloon is 100 by 40, 65 high with its tail
  struct Case {
    const char* name;
    POINT anchor;
    std::vector<LONG> want;
  } cases[] = {
      {"bottom-right: tail right, down", {1000, 700}, {100, 65, 0, 0, 100, 40, 88, 30, 88, 55, 63, 30, 0}},
      {"bottom-left: tail left", {50, 700}, {100, 65, 0, 0, 100, 40, 12, 30, 12, 55, 37, 30, 1}},
      {"top-right: tail points up", {1000, 30}, {100, 65, 0, 25, 100, 65, 88, 35, 88, 10, 63, 35, 2}},
      {"top-left: both flips", {20, 30}, {100, 65, 0, 25, 100, 65, 12, 35, 12, 10, 37, 35, 3}},
      {"exactly fitting: no flip", {100, 60}, {100, 65, 0, 0, 100, 40, 88, 30, 88, 55, 63, 30, 0}},
  };
  for (const Case& c : cases) {
    const TipShape t = ComputeTipShape(2, text, SIZE{}, c.anchor, area, 4);
    ASSERT_TRUE(t.bValid && t.bBalloon) << c.name;
    EXPECT_EQ(Dump(t), c.want) << c.name;
  }
}

TEST(MenuTipShape, SizesByStyleAndIcon) {
  const RECT area{0, 0, 1024, 768};
  // The icon is taller than the text, so a rectangle's height tells whether its style counts the
  // icon: 30 + 4 = 34 if so, 18 + 4 = 22 if not.
  const SIZE text{50, 14}, icon{16, 30};
  struct Case {
    int style;
    SIZE icon;
    SIZE want;
    bool balloon;
  } cases[] = {
      {1, icon, {50 + 24 + 21, 34 + 25}, true},  // the icon widens it; the taller of the two counts
      {1, {}, {74, 59}, true},             // no icon: as style 2
      {2, icon, {74, 59}, true},           // style 2 never shows the icon
      {3, icon, {50 + 6 + 21 + 4, 30 + 4}, false},
      {4, icon, {50 + 6 + 4, 18 + 4}, false},
      {5, icon, {81, 34}, false},
      {6, {}, {60, 22}, false},
  };
  for (const Case& c : cases) {
    // The anchor is far from the edges, so no flip plays a part.
    const TipShape t = ComputeTipShape(c.style, text, c.icon, POINT{500, 400}, area, 4);
    ASSERT_TRUE(t.bValid) << c.style;
    EXPECT_EQ(t.bBalloon, c.balloon) << c.style;
    EXPECT_EQ(std::vector<LONG>({t.size.cx, t.size.cy}), std::vector<LONG>({c.want.cx, c.want.cy})) << "style " << c.style;
  }
  // Only styles 1 to 6 give a valid shape.
  for (int style : {0, -1, 7}) EXPECT_FALSE(ComputeTipShape(style, text, icon, POINT{500, 400}, area, 4).bValid) << style;
}

TEST(MenuTipShape, RectangleFlipsPastRightAndBottom) {
  const RECT area{0, 0, 1024, 768};
  // The rectangle opens right and down. At 964, 746 it ends exactly on the area's edges, 964 + 60
  // = 1024 and 746 + 22 = 768; one pixel further sets both flags.
  struct Case {
    POINT anchor;
    int flags;
  } cases[] = {{{100, 100}, 0}, {{1000, 100}, 1}, {{100, 760}, 2}, {{1000, 760}, 3}, {{964, 746}, 0}, {{965, 747}, 3}};
  for (const Case& c : cases) {
    const TipShape t = ComputeTipShape(4, SIZE{50, 14}, SIZE{}, c.anchor, area, 4);  // 60 by 22
    EXPECT_EQ(t.nFlags, c.flags) << c.anchor.x << "," << c.anchor.y;
    // Without a tail to make room for, a flip leaves the body at 0, 0.
    EXPECT_EQ(std::vector<LONG>({t.rcBody.left, t.rcBody.top, t.rcBody.right, t.rcBody.bottom}),
              std::vector<LONG>({0, 0, 60, 22}));
  }
}

}  // namespace
