// The drop shadow's geometry without windows: join rules, band depths,
// corners and tint, and clipping when the pop-up is smaller than its shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PopupShadowGeometry.h"

using namespace popupshadow;

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

// A (w + s) by (h + s) image, white, stored bottom-up.
struct Canvas {
  Canvas(int w, int h, int s) : w(w), h(h), s(s), bits(static_cast<size_t>((w + s) * (h + s)), kWhite) {}
  ShadowImage View() { return ShadowImage{bits.data(), w + s, h + s, true}; }
  // The blue byte of (x, y), y from the top.
  int Blue(int x, int y) const { return static_cast<int>(bits[static_cast<size_t>((h + s - 1 - y) * (w + s) + x)] & 0xFF); }
  int w, h, s;
  std::vector<std::uint32_t> bits;
};

std::string Describe(const JoinRules& j) {
  std::string out;
  if (j.bNoTopRight) out += "NoTopRight ";
  if (j.bNoBottomLeftRamp) out += "NoBottomLeftRamp ";
  if (j.bGap) out += "Gap(" + std::to_string(j.nGapStart) + "," + std::to_string(j.nGapEnd) + ") ";
  if (j.bShortBottomLeft) out += "ShortBottomLeft ";
  if (j.bLongBottom) out += "LongBottom ";
  if (j.bShortTopRight) out += "ShortTopRight ";
  if (j.bLongRight) out += "LongRight ";
  if (j.nOffset != 0) out += "Offset" + std::to_string(j.nOffset);
  return out;
}

TEST(PopupShadow, JoinRules) {
  struct Case {
    RECT a, b;
    const char* want;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 10, 10}, ""},
      {{0, 20, 100, 80}, {0, 0, 0, 0}, ""},
      // A menu below its wider button, left edges level.
      {{0, 20, 100, 80}, {0, 0, 120, 20}, "NoTopRight "},
      // A narrower rectangle below on the same left edge.
      {{0, 0, 100, 20}, {0, 20, 60, 80}, "NoBottomLeftRamp Offset60"},
      {{0, 0, 50, 60}, {49, 10, 120, 40}, "Gap(40,44) "},
      {{50, 0, 100, 60}, {0, 10, 51, 40}, "NoBottomLeftRamp "},
      {{10, 0, 60, 40}, {0, 10, 50, 40}, "ShortBottomLeft "},
      {{0, 0, 60, 40}, {10, 10, 50, 40}, "LongBottom "},
      {{0, 10, 60, 40}, {10, 0, 60, 30}, "ShortTopRight "},
      {{0, 0, 60, 40}, {10, 10, 60, 30}, "LongRight "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(ComputeJoinRules(c.a, c.b, 100, 4, 0)), c.want)
        << "a " << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom;
}

TEST(PopupShadow, BandDepthsAndCornersOverWhite) {
  Canvas cv(20, 10, 4);
  RenderShadow(cv.View(), 20, 10, ShadowLook{}, JoinRules{});
  // Brightness by depth: 75, 81, 87, 93 percent of 255.
  const int byDepth[] = {191, 206, 221, 237};
  for (int d = 0; d < 4; ++d) {
    for (int x = 9; x < 20; ++x) ASSERT_EQ(cv.Blue(x, 10 + d), byDepth[d]) << "bottom band x " << x << " depth " << d;
    for (int y = 9; y < 10; ++y) ASSERT_EQ(cv.Blue(20 + d, y), byDepth[d]) << "right band y " << y << " depth " << d;
  }
  // The pop-up itself and the ramps' outer ends are untouched.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(cv.Blue(x, y), 255) << x << "," << y;
  EXPECT_EQ(cv.Blue(0, 12), 255);
  EXPECT_EQ(cv.Blue(21, 0), 255);
  // Corners: darkest at distance 0; (3, 3) lies outside the quarter circle of radius 4.
  EXPECT_EQ(cv.Blue(20, 10), 191);
  EXPECT_EQ(cv.Blue(23, 13), 255);
  EXPECT_EQ(cv.Blue(22, 12), 255 * (75 + 3 * 25 / 4) / 100);  // round(sqrt(8)) = 3
  EXPECT_EQ(cv.Blue(8, 10), 191);                             // bottom-left ramp, d = 0
  EXPECT_EQ(cv.Blue(20, 8), 191);                             // top-right ramp, e = 0
}

TEST(PopupShadow, DarkenPixel) {
  struct Case {
    std::uint32_t px;
    int p;
    long tint;
    std::uint32_t want;
  } cases[] = {
      {0x00FFFFFF, 75, -1, 0x00BFBFBF},
      {0x80102030, 50, -1, 0x80081018},
      {0x00FFFFFF, 75, 0x000000FF, 0x00FFBFBF},  // a red tint keeps the red byte (the pixel's third)
      {0x00FFFFFF, 75, 0x00FF0000, 0x00BFBFFF},  // blue
      {0x00646464, 70, 0x00808080, 0x00555555},  // f = MulDiv(30, 128, 255) + 70 = 85
  };
  for (const Case& c : cases) EXPECT_EQ(DarkenPixel(c.px, c.p, c.tint), c.want) << std::hex << c.px << " tint " << c.tint;
}

// Pop-ups smaller than the shadow, with every join that moves band starts
// or corners: every pixel stays inside the image (the sanitizers watch) and
// the pop-up's own pixels are never darkened.
TEST(PopupShadow, SmallPopupsAreClipped) {
  const RECT joins[][2] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{0, 0, 60, 20}, {0, 20, 1, 80}},   // offset w - 60 + 1 pushes the bottom band left of 0
      {{0, 20, 2, 30}, {0, 0, 40, 20}},
      {{0, 0, 2, 3}, {1, 10, 20, 30}},
      {{5, 0, 7, 3}, {0, 1, 6, 9}},
      {{0, 0, 2, 3}, {1, 1, 2, 2}},
  };
  for (int s : {1, 4, 9}) {
    for (int w = 1; w <= 2 * s + 2; ++w) {
      for (int h = 1; h <= 2 * s + 2; h += 3) {
        for (const auto& jr : joins) {
          Canvas cv(w, h, s);
          const JoinRules rules = ComputeJoinRules(jr[0], jr[1], w, s, 0);
          RenderShadow(cv.View(), w, h, ShadowLook{s, 75, 100, -1}, rules);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(cv.Blue(x, y), 255) << "w " << w << " h " << h << " s " << s << " " << Describe(rules);
        }
      }
    }
  }
}

// Size 0 leaves the image as it was, where the same pop-up's shadow of 4
// darkens the strips beside it (the image has room for them either way).
TEST(PopupShadow, SizeZeroTouchesNothing) {
  for (int nSize : {4, 0}) {
    Canvas cv(20, 10, 4);
    RenderShadow(cv.View(), 20, 10, ShadowLook{nSize, 75, 100, -1}, JoinRules{});
    int nDarkened = 0;
    for (std::uint32_t px : cv.bits) nDarkened += px != kWhite ? 1 : 0;
    if (nSize == 0)
      EXPECT_EQ(0, nDarkened) << "pixels darkened by a shadow of size 0";
    else
      EXPECT_GT(nDarkened, 0) << "a shadow of size " << nSize << " darkened nothing";
  }
}

}  // namespace
