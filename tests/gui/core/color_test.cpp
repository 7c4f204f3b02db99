// Colour helpers against values that Python's colorsys (the same HLS model,
// written by others) gives for the same inputs.
#include <gtest/gtest.h>

#include "ExtColor.h"

namespace {

struct HlsCase {
  COLORREF clr;
  double hue, lightness, saturation;
};

const HlsCase kRgbToHls[] = {
    {RGB(255, 0, 0), 0.0, 0.5, 1.0},
    {RGB(0, 255, 0), 0.3333333333333333, 0.5, 1.0},
    {RGB(0, 0, 255), 0.6666666666666666, 0.5, 1.0},
    {RGB(128, 128, 128), 0.0, 0.5019607843137255, 0.0},
    {RGB(255, 128, 0), 0.08366013071895424, 0.5, 1.0},
    {RGB(10, 200, 150), 0.456140350877193, 0.4117647058823529, 0.9047619047619049},
    {RGB(200, 30, 90), 0.9411764705882353, 0.45098039215686275, 0.7391304347826086},
    {RGB(240, 240, 250), 0.6666666666666666, 0.9607843137254901, 0.5},
    {RGB(1, 2, 3), 0.5833333333333334, 0.00784313725490196, 0.5},
};

TEST(ColorTest, RgbToHlsMatchesColorsys) {
  for (const HlsCase& c : kRgbToHls) {
    double h = -1, s = -1, l = -1;
    RgbToHls(c.clr, h, s, l);
    EXPECT_NEAR(h, c.hue, 1e-12) << std::hex << c.clr;
    EXPECT_NEAR(l, c.lightness, 1e-12) << std::hex << c.clr;
    EXPECT_NEAR(s, c.saturation, 1e-12) << std::hex << c.clr;
  }
}

TEST(ColorTest, HlsToRgbTruncatesLikeColorsys) {
  struct {
    double h, l, s;
    COLORREF expected;
  } const cases[] = {
      {0.0, 0.5, 1.0, RGB(255, 0, 0)},
      {0.25, 0.3, 0.6, RGB(76, 122, 30)},
      {0.6, 0.8, 0.4, RGB(183, 199, 224)},
      {0.95, 0.45, 0.9, RGB(218, 11, 73)},
      // Saturation 0 is grey at the lightness, whatever the hue: 0.5 x 255
      // truncates to 127.
      {0.0, 0.5, 0.0, RGB(127, 127, 127)},
      {0.7, 0.5, 0.0, RGB(127, 127, 127)},
      {0.3, 1.0, 0.0, RGB(255, 255, 255)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HlsToRgb(c.h, c.l, c.s), c.expected) << c.h << " " << c.l << " " << c.s;
}

TEST(ColorTest, AdjustColorHlsWithoutChangeLosesAtMostTruncation) {
  for (COLORREF clr : {RGB(255, 0, 0), RGB(10, 200, 150), RGB(200, 30, 90), RGB(1, 2, 3), RGB(77, 77, 77)}) {
    const COLORREF out = AdjustColorHls(clr, 0, 0, 0);
    for (int shift : {0, 8, 16}) {
      const int a = (clr >> shift) & 0xFF, b = (out >> shift) & 0xFF;
      EXPECT_TRUE(b == a || b == a - 1) << std::hex << clr << " -> " << out;
    }
  }
}

TEST(ColorTest, AdjustColorHlsMovesTowardTheEnds) {
  // Lightness +1 is white, -1 is black; saturation -1 is grey.
  EXPECT_EQ(AdjustColorHls(RGB(10, 200, 150), 0, 1.0, 0), RGB(255, 255, 255));
  EXPECT_EQ(AdjustColorHls(RGB(10, 200, 150), 0, -1.0, 0), RGB(0, 0, 0));
  const COLORREF grey = AdjustColorHls(RGB(255, 0, 0), 0, 0, -1.0);
  EXPECT_EQ(grey, RGB(127, 127, 127));
  // Lightness +0.5 from 0.5 gives 0.75: a pink of red's hue.
  EXPECT_EQ(AdjustColorHls(RGB(255, 0, 0), 0, 0.5, 0), HlsToRgb(0.0, 0.75, 1.0));
  EXPECT_EQ(ExtAdjustComponent(0.4, 0.5), 0.7);
  EXPECT_EQ(ExtAdjustComponent(0.4, -0.5), 0.2);
  EXPECT_EQ(ExtAdjustComponent(0.4, 0.0), 0.4);
  EXPECT_EQ(ExtAdjustComponent(0.4, 3.0), 1.0);
  EXPECT_EQ(ExtAdjustComponent(0.4, -3.0), 0.0);
}

TEST(ColorTest, MixColorsPercentAndPerMille) {
  const COLORREF a = RGB(200, 100, 0), b = RGB(0, 51, 255);
  struct {
    int part;
    COLORREF expected;
  } const cases[] = {
      {50, RGB(100, 76, 128)},   // (200*50+0*50+50)/100 = 100; (5000+2550+50)/100 = 76; (12750+50)/100=128
      {500, RGB(100, 76, 128)},  // per mille: the same mix
      {100, RGB(20, 56, 230)},   // 100 counts per mille: (200*100+0*900+500)/1000 = 20
      {0, b},
      {1000, a},
      {99, RGB(198, 100, 3)},    // per cent: (200*99+50)/100 = 198; (9900+51+50)/100 = 100; (255+50)/100 = 3
      {-20, b},                  // below 0: all of B
      {5000, a},                 // above the scale: all of A
  };
  for (const auto& c : cases) EXPECT_EQ(MixColors(a, b, c.part), c.expected) << c.part;
}

}  // namespace
