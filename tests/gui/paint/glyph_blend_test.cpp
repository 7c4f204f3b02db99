// Glyph records and the brush-table arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtMulDiv.h"
#include "ExtPmBlend.h"
#include "ExtPmGlyph.h"

namespace {

// Checks two pieces of painting arithmetic with small hand-worked inputs. The glyph tests build
// tiny cell arrays and follow them through rotation, copying, centring and pixel enumeration,
// including who owns the cells afterwards. The blend tests pin rounding, brush levels, dither
// patterns and the wide palette to exact values, so a change from rounding to truncation shows up
// as a failure. Cells are addressed row first, as Cell(y, x), while pixel callbacks receive x
// first.
TEST(GlyphTest, RotatingBy90TurnsColumnsIntoRows) {
  // 3 wide, 2 high:  1 2 3
  //                  4 5 6
  static const UINT kCells[] = {1, 2, 3, 4, 5, 6};
  const ExtPmGlyph source(3, 2, 7, kCells);
  const ExtPmGlyph turned(source, 90);
  ASSERT_EQ(turned.GetWidth(), 2);
  ASSERT_EQ(turned.GetHeight(), 3);
  // First row: the first column of the source read bottom-up.
  EXPECT_EQ(turned.Cell(0, 0), 4u);
  EXPECT_EQ(turned.Cell(0, 1), 1u);
  EXPECT_EQ(turned.Cell(2, 0), 6u);
  EXPECT_EQ(turned.Cell(2, 1), 3u);
  const ExtPmGlyph half(source, 180);
  EXPECT_EQ(half.Cell(0, 0), 6u);
  EXPECT_EQ(half.Cell(1, 2), 1u);
  const ExtPmGlyph back(source, 270);
  ASSERT_EQ(back.GetWidth(), 2);
  EXPECT_EQ(back.Cell(0, 0), 3u);
  EXPECT_EQ(back.Cell(2, 1), 4u);
}

TEST(GlyphTest, StaticCellsAreNeverWritten) {
  static UINT cells[] = {1, 2, 3, 4, 5, 6};
  ExtPmGlyph g(3, 2, 7, cells);
  EXPECT_FALSE(g.OwnsCells());
  // Rotation has to move to cells of the glyph's own, because the array passed in is still the
  // caller's and must keep its order.
  g.Rotate(90);
  EXPECT_TRUE(g.OwnsCells());
  EXPECT_EQ(cells[0], 1u);
  EXPECT_EQ(cells[5], 6u);
  EXPECT_EQ(g.Cell(0, 0), 4u);
  // Assigning to itself keeps the glyph.
  ExtPmGlyph& self = g;
  EXPECT_TRUE(g.Assign(self));
  EXPECT_EQ(g.GetWidth(), 2);
  EXPECT_EQ(g.Cell(0, 0), 4u);
  // An emptied glyph reports one colour, not zero.
  g.Empty();
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_EQ(g.GetColorCount(), 1);
}

TEST(GlyphTest, PixelsSkipIndexZeroAndIndexesOutsideTheColorTable) {
  // Index 0 is transparent and 9 lies beyond the three colours passed below, so just the cells
  // holding 1 and 2 may reach the callback.
  static const UINT kCells[] = {0, 1, 2, 9};
  const ExtPmGlyph g(2, 2, 3, kCells);
  const COLORREF colors[] = {RGB(1, 1, 1), RGB(10, 0, 0), RGB(0, 20, 0)};
  std::vector<std::pair<int, int>> seen;
  std::vector<COLORREF> seenColors;
  g.ForEachPixel(colors, 3, [&](int x, int y, COLORREF c) {
    seen.push_back({x, y});
    seenColors.push_back(c);
  });
  ASSERT_EQ(seen.size(), 2u);
  // Pixels arrive row by row as (x, y): value 1 sits in the top right cell, value 2 in the bottom
  // left.
  EXPECT_EQ(seen[0], std::make_pair(1, 0));
  EXPECT_EQ(seenColors[0], RGB(10, 0, 0));
  EXPECT_EQ(seen[1], std::make_pair(0, 1));
  EXPECT_EQ(seenColors[1], RGB(0, 20, 0));
}

TEST(GlyphTest, APictureGivesOwnedCellsRowByRow) {
  const char* const rows[] = {"#..", ".#.", "##."};
  const ExtPmGlyph glyph = ExtPmGlyph::FromPicture(rows, 3);
  ASSERT_EQ(glyph.GetWidth(), 3);
  ASSERT_EQ(glyph.GetHeight(), 3);
  EXPECT_EQ(glyph.GetColorCount(), 2);
  EXPECT_TRUE(glyph.OwnsCells()) << "the cells outlive the picture's temporary copy";
  std::string seen;
  // Reads the cells back as text: index 1 stands for '#', and the picture's rows must come out
  // joined in order.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) seen += glyph.Cell(y, x) == 1u ? '#' : '.';
  EXPECT_EQ(seen, "#...#.##.");
}

TEST(GlyphTest, CenteringNormalisesTheRectangle) {
  static const UINT kCells[12] = {};
  // A 4 by 3 glyph in a 10 by 10 rectangle lands at x = (10 - 4) / 2 = 3 and y = 7 / 2 = 3, the
  // half pixel dropped. Swapped edges give the same point, an exact fit is accepted, and one pixel
  // too few in either direction is refused.
  const ExtPmGlyph g(4, 3, 2, kCells);
  struct {
    RECT rc;
    bool bFits;
    LONG x, y;
  } const cases[] = {
      {{0, 0, 10, 10}, true, 3, 3},  {{10, 10, 0, 0}, true, 3, 3}, {{10, 0, 0, 10}, true, 3, 3},
      {{5, 5, 9, 8}, true, 5, 5},    {{0, 0, 3, 10}, false, 0, 0}, {{0, 0, 10, 2}, false, 0, 0},
      {{4, 4, 4, 4}, false, 0, 0},
  };
  for (const auto& c : cases) {
    POINT pt{-1, -1};
    EXPECT_EQ(g.CenterIn(c.rc, pt), c.bFits) << c.rc.left << "," << c.rc.top << "," << c.rc.right;
    if (c.bFits) {
      EXPECT_EQ(pt.x, c.x);
      EXPECT_EQ(pt.y, c.y);
    }
  }
}

TEST(BlendTest, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(ExtMulDiv(7, 1, 2), 4);
  EXPECT_EQ(ExtMulDiv(-7, 1, 2), -4);
  EXPECT_EQ(ExtMulDiv(-7, 3, 5), -4);
  EXPECT_EQ(ExtMulDiv(7, 3, -5), -4);
  // A zero divisor answers -1 instead of dividing.
  EXPECT_EQ(ExtMulDiv(1, 1, 0), -1);
  // The product 6000000000 does not fit in 32 bits, so the intermediate needs a wider type even
  // though the result fits.
  EXPECT_EQ(ExtMulDiv(2000000000, 3, 4), 1500000000);
}

TEST(BlendTest, LevelsOfTheLightAndShadowPairs) {
  const COLORREF face = RGB(212, 208, 200), light = RGB(255, 255, 255), shadow = RGB(128, 128, 128);
  // Level 1 halves the difference, truncating toward zero.
  EXPECT_EQ(ExtPmBlend::BlendLevel(face, light, 1, true), RGB(233, 231, 227));
  EXPECT_EQ(ExtPmBlend::BlendLevel(face, shadow, 1, false), RGB(170, 168, 164));
  // Shadow toward face: level 2 moves 2/5, level 3 1/5, rounded.
  EXPECT_EQ(ExtPmBlend::BlendLevel(shadow, face, 2, false), RGB(162, 160, 157));
  // Red moves 84 / 5 = 16.8, rounded to 17, so 128 becomes 145.
  EXPECT_EQ(ExtPmBlend::BlendLevel(shadow, face, 3, false), RGB(145, 144, 142));
  // A light pair goes further toward its target at these levels, 3/5 and then 4/5: 43 * 3 / 5 =
  // 25.8 rounds to 26, and 212 + 26 = 238.
  EXPECT_EQ(ExtPmBlend::BlendLevel(face, light, 2, true), RGB(238, 236, 233));
  EXPECT_EQ(ExtPmBlend::BlendLevel(face, light, 3, true), RGB(246, 246, 244));
  EXPECT_EQ(ExtPmBlend::BrushIndex(1, ExtPmBlend::kPairTableLight), 0);
  // The pair varies fastest in the index, so the brushes of one level lie side by side.
  EXPECT_EQ(ExtPmBlend::BrushIndex(1, ExtPmBlend::kPairSystemLight), 1);
  EXPECT_EQ(ExtPmBlend::BrushIndex(3, ExtPmBlend::kPairSystemShadow), 11);
}

TEST(BlendTest, PatternBitmapsOf256ColorScreens) {
  const COLORREF a = RGB(1, 1, 1), b = RGB(2, 2, 2), d = RGB(3, 3, 3);
  // Unpacks a spec into the pixel function. The three colours are all different, so a returned
  // colour tells which argument it came from.
  auto pixel = [](const ExtPmBlend::PatternSpec& s, int x, int y) {
    return ExtPmBlend::PatternPixel(x, y, s.clr0, s.clr1, s.xMask, s.yMask, s.xMask2, s.yMask2, s.clrMasked);
  };
  // Level 1: a checkerboard starting with the base colour.
  const auto l1 = ExtPmBlend::PatternForBrush(a, b, d, 1, true);
  EXPECT_EQ(pixel(l1, 0, 0), a);
  EXPECT_EQ(pixel(l1, 1, 0), b);
  EXPECT_EQ(pixel(l1, 0, 1), b);
  EXPECT_EQ(pixel(l1, 1, 1), a);
  // Level 2: only even rows and columns show the base; the rest is the
  // target for a light pair, the base for a shadow pair.
  const auto l2 = ExtPmBlend::PatternForBrush(a, b, d, 2, true);
  EXPECT_EQ(pixel(l2, 0, 0), a);
  EXPECT_EQ(pixel(l2, 1, 0), b);
  EXPECT_EQ(pixel(l2, 2, 1), b);
  const auto s2 = ExtPmBlend::PatternForBrush(a, b, d, 2, false);
  EXPECT_EQ(pixel(s2, 1, 0), a);
  // Level 3 light: masks 2 leave the base only where x and y are 0 or 1 mod 4.
  const auto l3 = ExtPmBlend::PatternForBrush(a, b, d, 3, true);
  EXPECT_EQ(pixel(l3, 0, 0), a);
  EXPECT_EQ(pixel(l3, 1, 1), a);
  EXPECT_EQ(pixel(l3, 2, 0), b);
  // Level 3 shadow: dark shadow and shadow.
  const auto s3 = ExtPmBlend::PatternForBrush(a, b, d, 3, false);
  EXPECT_EQ(pixel(s3, 0, 0), d);
  EXPECT_EQ(pixel(s3, 1, 0), a);
}

TEST(BlendTest, WidePaletteLevels) {
  BYTE r, g, b;
  ExtPmBlend::PaletteEntry(0, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 0));
  ExtPmBlend::PaletteEntry(1, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 51));
  ExtPmBlend::PaletteEntry(6, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 51, 0));
  ExtPmBlend::PaletteEntry(36, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(42, 0, 0));
  // Index = 36 * red + 6 * green + blue. Green and blue step by 51, but red has seven levels of
  // 42.5, truncated: level 3 gives 127. White is therefore 6 * 36 + 5 * 6 + 5 = 251.
  ExtPmBlend::PaletteEntry(36 * 3 + 6 * 2 + 4, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(127, 102, 204));
  ExtPmBlend::PaletteEntry(ExtPmBlend::kPaletteSize - 1, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(255, 255, 255));
}

}  // namespace
