// The scaling routine's modes on real bitmaps: a picture that grows both
// ways is the interpolator's picture pixel for pixel, one that shrinks both
// ways the area average's, and one that grows one way and shrinks the other
// is stretched by the system.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PictureScaling.h"
#include "PictureThumbnail.h"

using namespace orvo::web;

namespace {

// A screen-compatible bitmap (as the picture loader gives) with these
// 24-bit top-down rows.
HBITMAP MakeBitmap(const Rgb24Picture& picture) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = picture.width;
  bmi.bmiHeader.biHeight = -picture.height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  if (bitmap != nullptr) {
    SetDIBits(screen, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &bmi, DIB_RGB_COLORS);
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Its size and 24-bit top-down rows.
Rgb24Picture ReadBitmap(HBITMAP bitmap) {
  Rgb24Picture picture;
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return picture;
  picture.width = info.bmWidth;
  picture.height = info.bmHeight;
  picture.pixels.assign(Rgb24Stride(picture.width) * static_cast<std::size_t>(picture.height), 0);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = picture.width;
  bmi.bmiHeader.biHeight = -picture.height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &bmi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return picture;
}

// A picture whose left half is red and right half blue, with a gradient of
// green down its rows.
Rgb24Picture TwoHalves(int width, int height) {
  Rgb24Picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(Rgb24Stride(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &p.pixels[static_cast<std::size_t>(y) * Rgb24Stride(width) + static_cast<std::size_t>(x) * 3];
      px[0] = x < width / 2 ? 0 : 255;                             // blue
      px[1] = static_cast<std::uint8_t>(y * 200 / (height - 1));  // green
      px[2] = x < width / 2 ? 255 : 0;                             // red
    }
  }
  return p;
}

std::string Colour(const Rgb24Picture& p, int x, int y) {
  const std::uint8_t* px = &p.pixels[static_cast<std::size_t>(y) * Rgb24Stride(p.width) + static_cast<std::size_t>(x) * 3];
  return std::to_string(px[2]) + "," + std::to_string(px[1]) + "," + std::to_string(px[0]);
}

class PictureModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    ASSERT_GE(bits, 24) << "the screen's bitmaps cannot hold 24-bit colours exactly";
  }
};

TEST_F(PictureModesTest, BothSidesGrowingAreInterpolatedAndBothShrinkingAveraged) {
  const struct {
    int w, h;
    int nw, nh;
    bool grows;
  } cases[] = {{12, 6, 48, 24, true}, {100, 30, 48, 14, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Rgb24Picture source = TwoHalves(c.w, c.h);
    HBITMAP bitmap = MakeBitmap(source);
    ASSERT_NE(bitmap, nullptr);
    HBITMAP scaled = ScaleBitmapToFit(bitmap, kThumbnailBox, kScaleFit);
    ASSERT_NE(scaled, nullptr);
    const Rgb24Picture got = ReadBitmap(scaled);
    const Rgb24Picture expected = c.grows ? ResampleInterpolate(source.pixels.data(), c.w, c.h, c.nw, c.nh)
                                          : ResampleAreaAverage(source.pixels.data(), c.w, c.h, c.nw, c.nh);
    EXPECT_EQ(got.width, c.nw);
    EXPECT_EQ(got.height, c.nh);
    EXPECT_TRUE(got.pixels == expected.pixels) << "first pixel " << Colour(got, 0, 0) << ", expected "
                                               << Colour(expected, 0, 0);
    DeleteObject(scaled);
    DeleteObject(bitmap);
  }
}

TEST_F(PictureModesTest, OneSideGrowingAndTheOtherShrinkingIsStretched) {
  const Rgb24Picture source = TwoHalves(100, 30);
  HBITMAP bitmap = MakeBitmap(source);
  ASSERT_NE(bitmap, nullptr);
  HBITMAP scaled = ScaleBitmapToFit(bitmap, kThumbnailBox, kScaleFill);
  ASSERT_NE(scaled, nullptr);
  const Rgb24Picture got = ReadBitmap(scaled);
  EXPECT_EQ(got.width, 48);
  EXPECT_EQ(got.height, 48);
  // Source copy: the halves keep their colours, the first and last rows
  // theirs.
  EXPECT_EQ(Colour(got, 2, 0), "255,0,0");
  EXPECT_EQ(Colour(got, 45, 0), "0,0,255");
  EXPECT_EQ(Colour(got, 2, 47), "255,200,0");
  EXPECT_EQ(Colour(got, 45, 47), "0,200,255");
  DeleteObject(scaled);
  // The thumbnails' mode leaves a picture that fits as it is.
  HBITMAP small = MakeBitmap(TwoHalves(12, 6));
  EXPECT_EQ(ScaleBitmapToFit(small, kThumbnailBox, kScaleFitShrinkOnly), nullptr);
  DeleteObject(small);
  DeleteObject(bitmap);
}

}  // namespace
