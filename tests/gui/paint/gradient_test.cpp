// Gradient geometry: bands that tile the rectangle, the palette-screen
// band width and the Office 2003 docker split.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ExtPmGradient.h"

namespace {

using ExtPmGradient::Band;

// Checks how gradients are cut into rectangles, without painting anything. Bands fills a list of
// coloured strips, which the tests walk from the first colour's side to the second's to prove they
// meet edge to edge; Extent measures the side along which they stack. The docker and three-colour
// tests check where a rectangle is divided in two.
int Extent(const RECT& rc, bool bVertical) { return bVertical ? rc.bottom - rc.top : rc.right - rc.left; }

TEST(GradientTest, BandsTileTheRectangleFromTheASide) {
  for (bool bVertical : {true, false}) {
    const RECT rc{10, 20, 310, 120};
    std::vector<Band> bands;
    ExtPmGradient::Bands(rc, RGB(0, 0, 0), RGB(255, 255, 255), bVertical, 256, 32, bands);
    // One band per pixel up to the limit of 256: the vertical case has 100 pixels and 100 bands,
    // the horizontal one 300 pixels and 256 bands.
    ASSERT_EQ(bands.size(), size_t(std::min(256, Extent(rc, bVertical)))) << bVertical;
    // The first band touches the A side, the last the B side, with no gap.
    if (bVertical) {
      // A vertical gradient starts at the bottom and climbs, so each band's bottom is the previous
      // band's top.
      EXPECT_EQ(bands.front().rc.bottom, rc.bottom);
      EXPECT_EQ(bands.back().rc.top, rc.top);
      for (size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].rc.bottom, bands[i - 1].rc.top);
    } else {
      EXPECT_EQ(bands.front().rc.left, rc.left);
      EXPECT_EQ(bands.back().rc.right, rc.right);
      for (size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].rc.left, bands[i - 1].rc.right);
    }
    EXPECT_EQ(bands.front().clr, RGB(0, 0, 0));
    EXPECT_NE(bands.back().clr, RGB(0, 0, 0));
  }
}

TEST(GradientTest, PaletteScreensPaintBandsOfAtLeastFourPixels) {
  const RECT rc{0, 0, 50, 20};
  std::vector<Band> bands;
  ExtPmGradient::Bands(rc, RGB(0, 0, 0), RGB(200, 100, 50), true, 256, 8, bands);
  ASSERT_EQ(bands.size(), 5u);
  for (const Band& b : bands) EXPECT_EQ(b.rc.bottom - b.rc.top, 4);
  // Band i of n takes i / n of the way, so the last of five stops at 4/5: 200 * 4 / 5 = 160. The
  // second colour itself is not reached.
  EXPECT_EQ(bands[4].clr, RGB(160, 80, 40));
  // The same at 16 bits: one band per pixel.
  ExtPmGradient::Bands(rc, RGB(0, 0, 0), RGB(200, 100, 50), true, 256, 16, bands);
  EXPECT_EQ(bands.size(), 20u);
  // Too thin for one band of 4 on a palette screen: nothing.
  ExtPmGradient::Bands(RECT{0, 0, 50, 3}, RGB(0, 0, 0), RGB(1, 1, 1), true, 256, 8, bands);
  // The list still held 20 bands from the previous call, so an empty result also proves that old
  // bands are dropped.
  EXPECT_TRUE(bands.empty());
  ExtPmGradient::Bands(RECT{0, 0, 0, 30}, RGB(0, 0, 0), RGB(1, 1, 1), true, 256, 32, bands);
  EXPECT_TRUE(bands.empty());
}

TEST(GradientTest, OfficeDockerGradientCoversTheLeading686Pixels) {
  RECT rcGradient, rcSolid;
  ExtPmGradient::DockerParts(RECT{0, 0, 1000, 30}, false, rcGradient, rcSolid);
  EXPECT_EQ(rcGradient.right - rcGradient.left, 686);
  EXPECT_EQ(rcGradient.left, 0);
  EXPECT_EQ(rcSolid.left, 686);
  EXPECT_EQ(rcSolid.right, 1000);
  ExtPmGradient::DockerParts(RECT{0, 0, 1000, 30}, true, rcGradient, rcSolid);
  // The mirrored layout keeps the 686 pixels but anchors them at the right edge: 1000 - 686 = 314.
  EXPECT_EQ(rcGradient.left, 314);
  EXPECT_EQ(rcGradient.right, 1000);
  EXPECT_EQ(rcSolid.left, 0);
  EXPECT_EQ(rcSolid.right, 314);
  ExtPmGradient::DockerParts(RECT{0, 0, 500, 30}, false, rcGradient, rcSolid);
  EXPECT_EQ(rcGradient.right, 500);
  // A rectangle narrower than 686 is all gradient, and the solid part has zero width.
  EXPECT_EQ(rcSolid.right - rcSolid.left, 0);
}

TEST(GradientTest, ThreeColorSplit) {
  RECT a, b;
  ExtPmGradient::SplitThreeColor(RECT{0, 0, 100, 50}, true, 2, 5, a, b);
  EXPECT_EQ(a.bottom, 20);
  EXPECT_EQ(b.top, 20);
  EXPECT_EQ(b.bottom, 50);
  ExtPmGradient::SplitThreeColor(RECT{10, 0, 110, 50}, false, 2, 3, a, b);
  // The split is rounded: 100 * 2 / 3 = 66.7 becomes 67, plus the left edge 10.
  EXPECT_EQ(a.right, 77);
  EXPECT_EQ(b.left, 77);
}

}  // namespace
