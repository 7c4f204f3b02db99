// Geometry of nine-part drawing: stretched parts, tiles and the centred
// method.
#include <gtest/gtest.h>

#include <vector>

#include "ExtNineGrid.h"

namespace {

RECT Rc(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(NineGridTest, TiledEdgeOfTenWithAFourPixelTile) {
  std::vector<ExtDrawPart> parts;
  ExtNineGrid::TilePart(Rc(0, 0, 10, 3), Rc(20, 5, 24, 8), true, false, parts);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(Same(parts[0].dst, Rc(0, 0, 4, 3)));
  EXPECT_TRUE(Same(parts[1].dst, Rc(4, 0, 8, 3)));
  EXPECT_TRUE(Same(parts[2].dst, Rc(8, 0, 10, 3)));
  EXPECT_TRUE(Same(parts[2].src, Rc(20, 5, 22, 8)));  // the tile's first 2 pixels
  parts.clear();
  ExtNineGrid::TilePart(Rc(0, 0, 0, 3), Rc(20, 5, 24, 8), true, false, parts);
  EXPECT_TRUE(parts.empty());
  ExtNineGrid::TilePart(Rc(0, 0, 5, 5), Rc(0, 0, 2, 3), true, true, parts);
  EXPECT_EQ(parts.size(), 3u * 2u);
  EXPECT_TRUE(Same(parts.back().src, Rc(0, 0, 1, 2)));
}

TEST(NineGridTest, StretchedPartsInDrawingOrder) {
  std::vector<ExtDrawPart> parts;
  ExtNineGrid::StretchParts(Rc(0, 0, 100, 50), Rc(0, 0, 10, 10), Rc(2, 3, 4, 5), 0, 0, true, parts);
  const RECT expected[][2] = {
      {Rc(2, 0, 96, 3), Rc(2, 0, 6, 3)},       // top edge
      {Rc(0, 0, 2, 3), Rc(0, 0, 2, 3)},        // top-left
      {Rc(96, 0, 100, 3), Rc(6, 0, 10, 3)},    // top-right
      {Rc(2, 45, 96, 50), Rc(2, 5, 6, 10)},    // bottom edge
      {Rc(0, 3, 2, 45), Rc(0, 3, 2, 5)},       // left edge
      {Rc(0, 45, 2, 50), Rc(0, 5, 2, 10)},     // bottom-left
      {Rc(96, 3, 100, 45), Rc(6, 3, 10, 5)},   // right edge
      {Rc(96, 45, 100, 50), Rc(6, 5, 10, 10)}, // bottom-right
      {Rc(2, 3, 96, 45), Rc(2, 3, 6, 5)},      // centre
  };
  ASSERT_EQ(parts.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(Same(parts[i].dst, expected[i][0])) << i;
    EXPECT_TRUE(Same(parts[i].src, expected[i][1])) << i;
  }
  // Extra top heights: the top row grows and bands appear below the corners.
  parts.clear();
  ExtNineGrid::StretchParts(Rc(0, 0, 100, 50), Rc(0, 0, 10, 20), Rc(2, 3, 4, 5), 7, 4, false, parts);
  EXPECT_TRUE(Same(parts[0].dst, Rc(2, 0, 96, 10)));
  EXPECT_TRUE(Same(parts[0].src, Rc(2, 0, 6, 7)));
  EXPECT_TRUE(Same(parts[2].dst, Rc(0, 3, 2, 10)));  // band below the top-left corner
  EXPECT_TRUE(Same(parts[2].src, Rc(0, 3, 2, 7)));
  EXPECT_EQ(parts.size(), 10u);  // no centre
}

TEST(NineGridTest, CentredMethodRoundsTowardZero) {
  std::vector<ExtDrawPart> parts;
  ExtNineGrid::MethodParts(Rc(0, 0, 7, 4), Rc(0, 0, 10, 2), Rc(1, 1, 1, 1), ExtNineGrid::kMethodCenter, true, parts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_TRUE(Same(parts[0].dst, Rc(-1, 1, 9, 3)));  // (7 - 10) / 2 = -1
  parts.clear();
  ExtNineGrid::MethodParts(Rc(0, 0, 7, 4), Rc(0, 0, 10, 2), Rc(1, 1, 1, 1), ExtNineGrid::kMethodNone, true, parts);
  EXPECT_TRUE(parts.empty());
}

// Methods 2, 4 and 5 over a 20 x 14 destination from an 8 x 8 source with
// 2-pixel borders: corners at their own size; edges and centre stretched
// (2), the side edges and the centre tiled along y with the tile's 4-pixel
// length (4), or every edge tiled along it and the centre both ways (5).
TEST(NineGridTest, StretchAndTileMethods) {
  struct Expect {
    RECT dst, src;
  };
  const struct {
    int nMethod;
    size_t nParts;
    std::vector<Expect> present;
  } cases[] = {
      {ExtNineGrid::kMethodStretch, 9,
       {{Rc(0, 0, 2, 2), Rc(0, 0, 2, 2)},
        {Rc(2, 0, 18, 2), Rc(2, 0, 6, 2)},
        {Rc(0, 2, 2, 12), Rc(0, 2, 2, 6)},
        {Rc(18, 12, 20, 14), Rc(6, 6, 8, 8)},
        {Rc(2, 2, 18, 12), Rc(2, 2, 6, 6)}}},
      {ExtNineGrid::kMethodTileY, 4 + 2 + 3 * 3,
       {{Rc(2, 0, 18, 2), Rc(2, 0, 6, 2)},     // top edge stretched
        {Rc(0, 2, 2, 6), Rc(0, 2, 2, 6)},      // left edge, first tile
        {Rc(0, 10, 2, 12), Rc(0, 2, 2, 4)},    // left edge, last tile cut
        {Rc(18, 6, 20, 10), Rc(6, 2, 8, 6)},   // right edge, second tile
        {Rc(2, 2, 18, 6), Rc(2, 2, 6, 6)},     // centre: width stretched
        {Rc(2, 10, 18, 12), Rc(2, 2, 6, 4)}}},
      {ExtNineGrid::kMethodTileXY, 4 + 2 * 4 + 2 * 3 + 4 * 3,
       {{Rc(2, 0, 6, 2), Rc(2, 0, 6, 2)},      // top edge, first tile
        {Rc(14, 12, 18, 14), Rc(2, 6, 6, 8)},  // bottom edge, last tile
        {Rc(0, 10, 2, 12), Rc(0, 2, 2, 4)},    // left edge, last tile cut
        {Rc(2, 2, 6, 6), Rc(2, 2, 6, 6)},      // centre tiles
        {Rc(14, 10, 18, 12), Rc(2, 2, 6, 4)}}},
  };
  for (const auto& c : cases) {
    std::vector<ExtDrawPart> parts;
    ExtNineGrid::MethodParts(Rc(0, 0, 20, 14), Rc(0, 0, 8, 8), Rc(2, 2, 2, 2), c.nMethod, true, parts);
    EXPECT_EQ(c.nParts, parts.size()) << "method " << c.nMethod;
    for (const Expect& e : c.present) {
      bool bFound = false;
      for (const ExtDrawPart& part : parts) bFound = bFound || (Same(part.dst, e.dst) && Same(part.src, e.src));
      EXPECT_TRUE(bFound) << "method " << c.nMethod << ": no part " << e.dst.left << "," << e.dst.top << ","
                          << e.dst.right << "," << e.dst.bottom;
    }
    // Without the centre, no part lies inside the borders.
    parts.clear();
    ExtNineGrid::MethodParts(Rc(0, 0, 20, 14), Rc(0, 0, 8, 8), Rc(2, 2, 2, 2), c.nMethod, false, parts);
    for (const ExtDrawPart& part : parts)
      EXPECT_FALSE(part.dst.left >= 2 && part.dst.right <= 18 && part.dst.top >= 2 && part.dst.bottom <= 12)
          << "method " << c.nMethod;
  }
}

}  // namespace
