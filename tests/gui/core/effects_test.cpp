// Pixel effects and the colour-key region scan.
#include <gtest/gtest.h>

#include <vector>

#include "ExtBitmap.h"
#include "ExtColor.h"
#include "image_test_support.h"

using namespace ExtImageBlock;
using orvo::test::TestBitmap;

namespace {

std::vector<RECT> Runs(const CExtBitmap& bmp, COLORREF key, COLORREF tolerance) {
  std::vector<RECT> out;
  EXPECT_TRUE(bmp.ScanColorKeyRuns(key, tolerance, [&](const RECT& rc) { out.push_back(rc); }));
  return out;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(EffectsTest, ColorKeyRunsRowByRow) {
  // Row 0: key, x, x, key, key, x; row 1: all key; row 2: none key.
  TestBitmap bmp(6, 3, 32, kMasks32Alpha);
  const BYTE kKeyBlue = 0xFF;
  for (int x = 0; x < 6; ++x) {
    const bool key0 = x == 0 || x == 3 || x == 4;
    bmp.Put32(x, 0, key0 ? kKeyBlue : 1, 0, 0, 255);
    bmp.Put32(x, 1, kKeyBlue, 0, 0, 255);
    bmp.Put32(x, 2, 7, 7, 7, 255);
  }
  // The key's low byte meets the pixel's first byte (blue): 0x0000FF here
  // is "red" as a COLORREF but matches the blue pixels.
  const std::vector<RECT> runs = Runs(bmp, 0x0000FF, 0);
  const RECT expected[] = {{1, 0, 3, 1}, {5, 0, 6, 1}, {0, 2, 6, 3}};
  ASSERT_EQ(runs.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameRect(runs[i], expected[i])) << i;

  // Filled with the key: nothing.
  TestBitmap keyed(5, 5, 32, kMasks32Alpha);
  EXPECT_TRUE(Runs(keyed, RGB(0, 0, 0), 0).empty());

  // 4500 pixels in a row, none in the range: one rectangle per row.
  TestBitmap wide(4500, 2, 32, kMasks32Alpha);
  const std::vector<RECT> wideRuns = Runs(wide, RGB(1, 1, 1), RGB(0, 0, 0));
  ASSERT_EQ(wideRuns.size(), 2u);
  EXPECT_TRUE(SameRect(wideRuns[1], RECT{0, 1, 4500, 2}));
}

TEST(EffectsTest, ColorKeyToleranceAndOtherDepths) {
  TestBitmap bmp(4, 1, 24, kMasksRgb);
  const BYTE blues[4] = {10, 15, 16, 9};
  for (int x = 0; x < 4; ++x) bmp.Row(0)[3 * x] = blues[x];
  // Low byte 10..15 (tolerance 5), the others exactly 0.
  const std::vector<RECT> runs = Runs(bmp, RGB(10, 0, 0), RGB(5, 0, 0));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(SameRect(runs[0], RECT{2, 0, 4, 1}));
  // An upper bound past 255 stops at 255.
  EXPECT_TRUE(Runs(bmp, RGB(5, 0, 0), RGB(255, 0, 0)).empty());
}

// Images below 32 bits are scanned as their 32-bit pixels: in each row of
// five, pixels 0 and 3 are pure blue (the key), the others red.
TEST(EffectsTest, ColorKeyScansEveryDepthByItsPixels) {
  const struct {
    unsigned bpp;
    ExtImageMasks masks;
  } cases[] = {{1, kMasksNone}, {4, kMasksNone}, {8, kMasksNone}, {16, kMasks555}, {24, kMasksRgb}};
  for (const auto& c : cases) {
    TestBitmap bmp(5, 2, c.bpp, c.masks);
    for (LONG y = 0; y < 2; ++y)
      for (LONG x = 0; x < 5; ++x) {
        const bool bKey = x == 0 || x == 3;
        BYTE* row = bmp.Row(y);
        switch (c.bpp) {
          case 1: row[0] |= static_cast<BYTE>((bKey ? 1 : 0) << (7 - x)); break;
          case 4: row[x / 2] |= static_cast<BYTE>((bKey ? 1 : 0) << (x % 2 == 0 ? 4 : 0)); break;
          case 8: row[x] = bKey ? 1 : 0; break;
          case 16: reinterpret_cast<WORD*>(row)[x] = bKey ? 0x001F : 0x7C00; break;
          case 24: row[3 * x] = bKey ? 0xFF : 0, row[3 * x + 2] = bKey ? 0 : 0xFF; break;
        }
      }
    if (c.bpp <= 8) {
      RGBQUAD* pPalette = Palette(bmp.Block());
      pPalette[0] = RGBQUAD{0, 0, 0xFF, 0};  // red
      pPalette[1] = RGBQUAD{0xFF, 0, 0, 0};  // blue
    }
    const std::vector<RECT> runs = Runs(bmp, 0x0000FF, 0);
    ASSERT_EQ(runs.size(), 4u) << c.bpp;
    const RECT expected[] = {{1, 0, 3, 1}, {4, 0, 5, 1}, {1, 1, 3, 2}, {4, 1, 5, 2}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameRect(runs[i], expected[i])) << c.bpp << " bits, run " << i;
  }
}

TEST(EffectsTest, SetAlphaForColorRangeComparesInColorrefOrder) {
  TestBitmap bmp(2, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 0xFF, 0, 0, 255);  // blue pixel
  bmp.Put32(1, 0, 0, 0, 0xFF, 255);  // red pixel
  bmp.SetAlphaForColorRange(0x0000FF, 0, 9);
  EXPECT_EQ(bmp.Row(0)[3], 255);
  EXPECT_EQ(bmp.Row(0)[7], 9);
  EXPECT_EQ(bmp.changes, 1);

  TestBitmap rgb(1, 1, 24, kMasksRgb);
  rgb.SetAlphaForColorRange(RGB(0, 0, 0), 0, 9);
  EXPECT_EQ(rgb.changes, 0);
}

TEST(EffectsTest, AdjustHlsSkipsTheKeyAndKeepsAlpha) {
  TestBitmap bmp(3, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 0xFF, 0, 0xFF, 40);   // magenta: the key
  bmp.Put32(1, 0, 150, 200, 10, 77);
  bmp.Put32(2, 0, 150, 200, 10, 78);
  ASSERT_TRUE(bmp.AdjustHls(RGB(255, 0, 255), 0, 0.0, 0.5, 0.0));
  EXPECT_EQ(bmp.GetPixelColor(0, 0), RGB(255, 0, 255));
  const COLORREF expected = AdjustColorHls(RGB(10, 200, 150), 0.0, 0.5, 0.0);
  BYTE a = 0;
  EXPECT_EQ(bmp.GetPixelColor(1, 0, &a), expected);
  EXPECT_EQ(a, 77);
  EXPECT_EQ(bmp.changes, 1);

  // Only inside the rectangle (clipped to the image).
  TestBitmap part(3, 1, 24, kMasksRgb);
  const RECT rc = {2, -5, 10, 10};
  ASSERT_TRUE(part.AdjustHls(COLORREF(-1), 0, 0.0, 1.0, 0.0, &rc));
  EXPECT_EQ(part.GetPixelColor(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(part.GetPixelColor(2, 0), RGB(255, 255, 255));
  const RECT outside = {5, 0, 9, 1};
  EXPECT_FALSE(part.AdjustHls(COLORREF(-1), 0, 0.0, 1.0, 0.0, &outside));
  EXPECT_TRUE(part.AdjustHls(COLORREF(-1), 0, 0.0, 0.0, 0.0, &outside));  // no change asked

  TestBitmap pal(2, 2, 8, kMasksNone);
  EXPECT_FALSE(pal.AdjustHls(COLORREF(-1), 0, 0.0, 0.5, 0.0));
}

TEST(EffectsTest, AdjustAlphaLeavesTransparentPixels) {
  TestBitmap bmp(3, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 1, 1, 1, 0);
  bmp.Put32(1, 0, 1, 1, 1, 200);
  bmp.Put32(2, 0, 1, 1, 1, 255);
  ASSERT_TRUE(bmp.AdjustAlpha(0.5));
  EXPECT_EQ(bmp.Row(0)[3], 0);
  EXPECT_EQ(bmp.Row(0)[7], 227);  // (200/255 + 0.5 x 55/255) x 255 = 227.5, truncated
  EXPECT_EQ(bmp.Row(0)[11], 255);
  ASSERT_TRUE(bmp.AdjustAlpha(-0.5));
  EXPECT_EQ(bmp.Row(0)[3], 0);
  EXPECT_EQ(bmp.Row(0)[11], 127);
}

TEST(EffectsTest, MakeMonochromeUsesTheLibraryWeights) {
  TestBitmap bmp(2, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 200, 50, 100, 33);  // grey 0.3 x 200 + 0.5 x 50 + 0.2 x 100 = 105
  bmp.Put32(1, 0, 255, 255, 255, 255);
  TestBitmap tinted(bmp);
  bmp.MakeMonochrome();
  BYTE a = 0;
  EXPECT_EQ(bmp.GetPixelColor(0, 0, &a), RGB(105, 105, 105));
  EXPECT_EQ(a, 33);
  EXPECT_EQ(bmp.GetPixelColor(1, 0), RGB(255, 255, 255));

  const COLORREF tint = RGB(0, 0, 200);
  double h = 0, s = 0, l = 0;
  RgbToHls(tint, h, s, l);
  tinted.MakeMonochrome(tint);
  EXPECT_EQ(tinted.GetPixelColor(0, 0), HlsToRgb(h, 105 / 255.0, s));
}

TEST(EffectsTest, FillBlackWithAlphaByColour) {
  TestBitmap bmp(4, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 0, 0, 255, 10);    // red: colour A
  bmp.Put32(1, 0, 255, 0, 0, 10);    // blue: colour B
  bmp.Put32(2, 0, 5, 5, 5, 10);      // other
  bmp.Put32(3, 0, 0, 0, 255, 10);    // outside the rectangle
  bmp.FillBlackWithAlpha(RECT{0, 0, 3, 1}, 99, RGB(255, 0, 0), RGB(0, 0, 255));
  const BYTE alphas[4] = {0, 255, 99, 10};
  for (int x = 0; x < 4; ++x) {
    BYTE a = 0;
    const COLORREF c = bmp.GetPixelColor(x, 0, &a);
    EXPECT_EQ(a, alphas[x]) << x;
    if (x < 3) {
      EXPECT_EQ(c, RGB(0, 0, 0)) << x;
    }
  }
  bmp.FillBlackWithAlpha(RECT{0, 0, 4, 1}, 42);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(bmp.Row(0)[4 * x + 3], 42);
}

}  // namespace
