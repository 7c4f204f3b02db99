// Resampling filters: kernels, weights tables and CExtBitmap::Scale.
#include <gtest/gtest.h>

#include <cmath>

#include "ExtBitmap.h"
#include "image_test_support.h"

using namespace ExtImageBlock;
using orvo::test::TestBitmap;

namespace {

TEST(FilterTest, TableOfTypes) {
  struct {
    DWORD type;
    const char* name;
    double width;
    bool usesWidth;
  } const cases[] = {
      {0, "Box", 0.5, true},         {1, "Linear", 1.0, false},  {2, "Bilinear", 1.0, true},
      {3, "Hermite", 1.0, false},    {4, "Sinc", 1.0, false},    {5, "Catmull-Rom", 2.0, false},
      {6, "B-Spline", 2.0, false},   {7, "Blackman", 0.5, true}, {8, "Lanczos", 3.0, true},
      {9, "Quadratic", 1.0, false},  {10, "Gaussian", 3.0, true}, {11, "Hamming", 0.5, true},
      {12, "Bicubic", 2.0, false},   {13, "", 1.0, false},
  };
  for (const auto& c : cases) {
    CExtBitmap::Filter f(c.type);
    EXPECT_STREQ(f.GetName(), c.name);
    EXPECT_EQ(f.GetWidth(), c.width) << c.name;
    EXPECT_EQ(f.IsWidthUsed(), c.usesWidth) << c.name;
    EXPECT_EQ(f.GetParmCount(), 10);
  }
  CExtBitmap::Filter f(CExtBitmap::Filter::box);
  f.SetType(CExtBitmap::Filter::lanczos);
  EXPECT_EQ(f.GetWidth(), 0.5);  // the type changes, the width does not
  f.ResetWidth();
  EXPECT_EQ(f.GetWidth(), 3.0);
  f.SetParm(10, 5.0);
  EXPECT_EQ(f.GetParm(10), 0.0);
  EXPECT_EQ(f.GetParm(-1), 0.0);
}

TEST(FilterTest, KernelValues) {
  struct {
    DWORD type;
    double x, value;
  } const cases[] = {
      {0, 0.5, 1.0},  {0, 0.51, 0.0},  {1, -0.25, 0.75}, {1, 0.25, 0.75}, {1, 1.0, 0.0},
      {2, 0.25, 0.75}, {3, 0.5, 0.5},  {4, 0.0, 1.0},    {4, 0.5, 2.0 / 3.14159265358979323846},
      {5, 0.0, 1.0},  {5, 1.0, 0.0},   {5, 1.5, -0.0625}, {6, 0.0, 4.0 / 6.0}, {6, 1.0, 1.0 / 6.0},
      {9, 0.0, 0.75}, {9, 1.0, 0.125}, {9, 1.5, 0.0},    {10, 0.0, 1.0 / std::sqrt(2 * 3.14159265358979323846)},
      {11, 0.0, 1.0}, {11, 0.6, 0.0},  {8, 3.0, 0.0},    {7, 0.0, 1.0},
      // Mitchell-Netravali with B = C = 1/3: 8/9 at 0, 1/18 at 1.
      {12, 0.0, 8.0 / 9.0}, {12, 1.0, 1.0 / 18.0}, {12, 2.0, 0.0},
      {13, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    CExtBitmap::Filter f(c.type);
    EXPECT_NEAR(f.Process(c.x), c.value, 1e-12) << f.GetName() << " at " << c.x;
  }
  // Bicubic's coefficients come from B and C once, at construction.
  const double bc[2] = {0.0, 0.5};
  CExtBitmap::Filter catrom(CExtBitmap::Filter::bicubic, bc, 2);
  CExtBitmap::Filter reference(CExtBitmap::Filter::catmull_rom);
  for (double x : {0.0, 0.3, 0.9, 1.2, 1.7}) EXPECT_NEAR(catrom.Process(x), reference.Process(x), 1e-12) << x;
}

TEST(FilterTest, LinearOnASourcePositionTakesThatPixelAlone) {
  // Three source pixels to nine: positions 1, 4 and 7 fall on the sources.
  const CExtBitmap::Filter linear(CExtBitmap::Filter::linear);
  const ExtWeightsTable table(linear, 3, 9);
  for (unsigned u : {1u, 4u, 7u}) {
    const auto& e = table[u];
    const int source = static_cast<int>(u / 3);
    for (int i = e.left; i <= e.right; ++i)
      EXPECT_NEAR(e.weights[static_cast<std::size_t>(i - e.left)], i == source ? 1.0 : 0.0, 1e-12) << u << " " << i;
  }
}

TEST(FilterTest, BoxReductionByTwoAveragesPairs) {
  const CExtBitmap::Filter box(CExtBitmap::Filter::box);
  const ExtWeightsTable table(box, 4, 2);
  EXPECT_EQ(table.WindowSize(), 3);  // support widened to 1.0
  EXPECT_EQ(table[0].left, 0);
  EXPECT_EQ(table[0].weights[0], 0.5);
  EXPECT_EQ(table[0].weights[1], 0.5);
  EXPECT_EQ(table[1].weights[1], 0.5);  // sources 2 and 3
  EXPECT_EQ(table[1].left + 1, 2);
  EXPECT_EQ(table[1].weights[2], 0.5);

  TestBitmap bmp(4, 1, 24, kMasksRgb);
  const BYTE values[4] = {10, 20, 101, 200};
  for (int x = 0; x < 4; ++x) bmp.Row(0)[3 * x] = values[x];
  ASSERT_TRUE(bmp.Scale(2, 1));
  EXPECT_EQ(bmp.Row(0)[0], 15);
  EXPECT_EQ(bmp.Row(0)[3], 151);  // 150.5 + 0.5 truncates to 151
}

TEST(FilterTest, ScaleEdgeCases) {
  // One pixel to three with the box: three copies.
  TestBitmap one(1, 1, 32, kMasks32Alpha);
  one.Put32(0, 0, 10, 20, 30, 255);
  ASSERT_TRUE(one.Scale(3, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(one.GetPixelColor(x, y), RGB(30, 20, 10));

  // The same size: true, and nothing touched.
  TestBitmap same(2, 2, 24, kMasksRgb);
  same.Row(0)[0] = 42;
  ASSERT_TRUE(same.Scale(2, 2));
  EXPECT_EQ(same.changes, 0);
  EXPECT_EQ(same.Row(0)[0], 42);

  TestBitmap pal(2, 2, 8, kMasksNone);
  EXPECT_FALSE(pal.Scale(4, 4));
  EXPECT_FALSE(same.Scale(0, 4));
  CExtBitmap empty;
  EXPECT_FALSE(empty.Scale(4, 4));

  // A type outside the table gives weights of 0: every pixel becomes 0.
  TestBitmap bmp(4, 4, 24, kMasksRgb);
  std::memset(ExtImageBlock::Bits(bmp.Block()), 200, 48);
  ASSERT_TRUE(bmp.Scale(2, 3, CExtBitmap::Filter(77)));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(bmp.GetPixelColor(x, y), RGB(0, 0, 0));
}

// The pass with the smaller scale runs first: when source height x new
// width exceeds source width x new height the vertical pass runs first
// into a source-width x new-height block, else the horizontal one. Each
// pass rounds, so the two orders differ in some pixels; the scaled picture
// equals the one made by the two single passes in the first order.
TEST(FilterTest, ThePassWithTheSmallerScaleRunsFirst) {
  const CExtBitmap::Filter filter(CExtBitmap::Filter::bicubic);
  const struct {
    LONG w, h, newW, newH;
    bool bVerticalFirst;
  } cases[] = {{7, 9, 11, 4, true}, {9, 7, 4, 11, false}};
  for (const auto& c : cases) {
    TestBitmap source(c.w, c.h, 24, kMasksRgb);
    unsigned seed = 12345;
    for (LONG y = 0; y < c.h; ++y)
      for (LONG x = 0; x < 3 * c.w; ++x) {
        seed = seed * 1103515245u + 12345u;
        source.Row(y)[x] = static_cast<BYTE>(seed >> 16);
      }
    auto twoPasses = [&](bool bVerticalFirst) {
      CExtBitmap bmp(source);
      if (bVerticalFirst) {
        EXPECT_TRUE(bmp.Scale(c.w, c.newH, filter));
        EXPECT_TRUE(bmp.Scale(c.newW, c.newH, filter));
      } else {
        EXPECT_TRUE(bmp.Scale(c.newW, c.h, filter));
        EXPECT_TRUE(bmp.Scale(c.newW, c.newH, filter));
      }
      return bmp;
    };
    const CExtBitmap expected = twoPasses(c.bVerticalFirst), other = twoPasses(!c.bVerticalFirst);
    CExtBitmap scaled(source);
    ASSERT_TRUE(scaled.Scale(c.newW, c.newH, filter));
    int nSame = 0, nOther = 0, nPixels = 0;
    for (int y = 0; y < c.newH; ++y)
      for (int x = 0; x < c.newW; ++x) {
        ++nPixels;
        nSame += scaled.GetPixelColor(x, y) == expected.GetPixelColor(x, y) ? 1 : 0;
        nOther += expected.GetPixelColor(x, y) != other.GetPixelColor(x, y) ? 1 : 0;
      }
    EXPECT_EQ(nPixels, nSame) << (c.bVerticalFirst ? "vertical first" : "horizontal first");
    EXPECT_GT(nOther, 0) << "the two orders give the same picture: the case tells nothing";
  }
}

TEST(FilterTest, SixteenBitImagesAreScaledAsThirtyTwoBits) {
  // Filtering the packed words as numbers would mix red into green.
  TestBitmap bmp(2, 1, 16, kMasks565);
  const WORD red = 0xF800, blue = 0x001F;
  bmp.Row(0)[0] = static_cast<BYTE>(red);
  bmp.Row(0)[1] = static_cast<BYTE>(red >> 8);
  bmp.Row(0)[2] = static_cast<BYTE>(blue);
  bmp.Row(0)[3] = static_cast<BYTE>(blue >> 8);
  ASSERT_TRUE(bmp.Scale(1, 1));
  EXPECT_EQ(bmp.GetBitsPerPixel(), 32);
  EXPECT_EQ(bmp.GetPixelColor(0, 0), RGB(128, 0, 128));  // 127.5 + 0.5
}

TEST(FilterTest, AlphaWeightingKeepsColoursOfHalfTransparentPixels) {
  // An opaque red beside a transparent green: the mean keeps red's colour at
  // half alpha, rather than mixing in the invisible green or darkening red
  // by alpha once per pass.
  TestBitmap bmp(2, 2, 32, kMasks32Alpha);
  for (int y = 0; y < 2; ++y) {
    bmp.Put32(0, y, 0, 0, 200, 255);
    bmp.Put32(1, y, 0, 255, 0, 0);
  }
  TestBitmap plain(bmp);
  ASSERT_TRUE(bmp.Scale(1, 1));
  BYTE a = 0;
  EXPECT_EQ(bmp.GetPixelColor(0, 0, &a), RGB(200, 0, 0));
  EXPECT_EQ(a, 128);
  ASSERT_TRUE(plain.Scale(1, 1, CExtBitmap::Filter(), false));
  EXPECT_EQ(plain.GetPixelColor(0, 0, &a), RGB(100, 128, 0));
  EXPECT_EQ(a, 128);
}

}  // namespace
