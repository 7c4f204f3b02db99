// The menu pictures made by code: arrows and chevrons cell by cell, the
// tree-box files byte for byte where it matters, the badge's shape and the
// gutter ids taken by role.
#include <gtest/gtest.h>

#include <string>

#include "ExtPmColorRoles.h"
#include "ExtPmMenuArt.h"

namespace {

// Builds one text line per row, '#' for a nonzero cell and '.' for zero, each row ended by a
// newline. One expected string therefore fixes the width and height as well as the shape. Cell
// takes the row first and the column second.
std::string Picture(const ExtPmGlyph& g) {
  std::string out;
  for (int y = 0; y < g.GetHeight(); ++y) {
    for (int x = 0; x < g.GetWidth(); ++x) out += g.Cell(y, x) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(MenuArt, SubMenuArrows) {
  const ExtPmGlyph& arrow = ExtPmMenuArrowGlyph(false);
  // The sizes are asserted because the loops below read fixed rows up to 15 and columns up to 11;
  // with a smaller glyph they would ask for cells outside it.
  ASSERT_EQ(arrow.GetWidth(), 12);
  ASSERT_EQ(arrow.GetHeight(), 16);
  // Column 6 from row 3 to 13, the tip alone at (11, 8).
  for (int y = 0; y < 16; ++y) EXPECT_EQ(arrow.Cell(y, 6) != 0, y >= 3 && y <= 13) << "row " << y;
  for (int y = 0; y < 16; ++y) EXPECT_EQ(arrow.Cell(y, 11) != 0, y == 8) << "row " << y;
  for (int y = 0; y < 16; ++y) EXPECT_EQ(arrow.Cell(y, 0), 0u);
  const ExtPmGlyph& split = ExtPmMenuArrowGlyph(true);
  for (int y = 0; y < 16; ++y) EXPECT_NE(split.Cell(y, 0), 0u) << "the split arrow's line, row " << y;
}

TEST(MenuArt, Chevrons) {
  // Five rows of eight cells, the second chevron being the first one moved four columns right. The
  // turned glyph below is the same picture with rows and columns exchanged: column 1 here reads
  // "##.##" from top to bottom, which is row 1 there.
  EXPECT_EQ(Picture(ExtPmChevronGlyph(false)), "##..##..\n.##..##.\n..##..##\n.##..##.\n##..##..\n");
  const ExtPmGlyph& turned = ExtPmChevronGlyph(true);
  EXPECT_EQ(turned.GetWidth(), 5);
  EXPECT_EQ(turned.GetHeight(), 8);
  EXPECT_EQ(Picture(turned), "#...#\n##.##\n.###.\n..#..\n#...#\n##.##\n.###.\n..#..\n");
}

TEST(MenuArt, TreeBoxFiles) {
  struct Case {
    bool expanded, large;
    // The 54 header bytes plus n rows padded to four bytes: for 9 pixels 27 becomes 28 and 54 + 9
    // * 28 = 306; for 11 pixels 33 becomes 36 and 54 + 11 * 36 = 450.
    size_t bytes;
    int n;
  } cases[] = {{true, false, 306, 9}, {false, false, 306, 9}, {true, true, 450, 11}, {false, true, 450, 11}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> bmp = ExtPmTreeBoxBmp(c.expanded, c.large);
    ASSERT_EQ(bmp.size(), c.bytes) << c.n << " expanded " << c.expanded;
    EXPECT_EQ(bmp[0], 'B');
    // The field is little-endian and four bytes long; its two low bytes are enough for these
    // sizes. 306 is stored as 50 and 1, and 50 + 256 gives 306.
    EXPECT_EQ(bmp[2] | bmp[3] << 8, static_cast<int>(c.bytes)) << "the file size field";
    EXPECT_EQ(bmp[18], c.n);
    EXPECT_EQ(bmp[28], 24) << "24 bits per pixel";
    // Pixel (x, y) counted from the top.
    const int stride = (c.n * 3 + 3) & ~3;
    auto px = [&](int x, int y) {
      // Rows are stored bottom first, so the top row is the last one in the file: with n = 9,
      // pixel (0, 0) starts at 54 + 8 * 28 = 278. Each pixel is blue, green, red, which is why the
      // text is put together from at + 2 down to at.
      const size_t at = 54 + static_cast<size_t>((c.n - 1 - y) * stride + x * 3);
      return std::to_string(bmp[at + 2]) + "," + std::to_string(bmp[at + 1]) + "," + std::to_string(bmp[at]);
    };
    const int mid = c.n / 2;
    EXPECT_EQ(px(mid, mid), "0,0,0") << "the bar crosses the middle";
    EXPECT_EQ(px(mid, mid - 2), c.expanded ? "255,255,255" : "0,0,0") << "the plus box's vertical bar";
    // The large boxes' corners are cut (their loader makes them
    // transparent); the small ones are square frames.
    EXPECT_EQ(px(0, 0), c.large ? "255,255,255" : "128,128,128") << "corner";
    EXPECT_EQ(px(c.n - 1, c.n - 1), c.large ? "255,255,255" : "128,128,128") << "corner";
    EXPECT_EQ(px(mid, 0), "128,128,128") << "frame";
  }
}

TEST(MenuArt, BadgeIsARoundedShapeInsideItsCell) {
  int nPainted = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int w = ExtPmExpandBadgeWeight(x, y);
      ASSERT_GE(w, 0);
      ASSERT_LE(w, 255);
      // A weight of 255 means the cell is left as it was, so any lower weight counts as painted,
      // the blended edge cells included.
      if (w != 255) ++nPainted;
    }
  EXPECT_EQ(ExtPmExpandBadgeWeight(0, 0), 255) << "corners stay";
  EXPECT_EQ(ExtPmExpandBadgeWeight(7, 7), 0);
  // A position outside the 16 x 16 cell has to answer like an untouched one.
  EXPECT_EQ(ExtPmExpandBadgeWeight(-1, 3), 255);
  EXPECT_GT(nPainted, 100);
  EXPECT_LT(nPainted, 196);
}

TEST(MenuArt, GutterIdsByRole) {
  // The Office 2003 declaration order.
  const int ids[6] = {kExt2003ClrGradientLight,   kExt2003ClrGradientDark,   kExt2003ClrGradientMid,
                      kExt2003ClrRarelyUsedLight, kExt2003ClrRarelyUsedDark, kExt2003ClrRarelyUsedMid};
  int normal[3], rare[3];
  ASSERT_TRUE(ExtPmMenuGutterIds(ids, false, normal));
  ASSERT_TRUE(ExtPmMenuGutterIds(ids, true, rare));
  // The ids come in as light, dark, mid and go out as light, mid, dark, so copying three
  // neighbours in order would fail here.
  EXPECT_EQ(std::vector<int>(normal, normal + 3),
            std::vector<int>({kExt2003ClrGradientLight, kExt2003ClrGradientMid, kExt2003ClrGradientDark}));
  EXPECT_EQ(std::vector<int>(rare, rare + 3),
            std::vector<int>({kExt2003ClrRarelyUsedLight, kExt2003ClrRarelyUsedMid, kExt2003ClrRarelyUsedDark}));
  const int unset[6] = {-1, -1, -1, -1, -1, -1};
  // With every id at -1 there is nothing to choose from and the call reports failure; what it
  // leaves in the output array is not checked.
  EXPECT_FALSE(ExtPmMenuGutterIds(unset, false, normal));
}

}  // namespace
