// The image block and the pixel conversions of CExtBitmap.
#include <gtest/gtest.h>

#include "ExtBitmap.h"
#include "image_test_support.h"

using namespace ExtImageBlock;
using orvo::test::TestBitmap;

namespace {

// Builds small images with known pixels and compares what allocation, depth conversion, copying,
// cropping and rotation give with values worked out by hand. Many cases fill a TestBitmap through
// Row, Put32 or Palette, which write straight into its block, then run one CExtBitmap operation
// and read the result back as colours or raw bytes. Pixel bytes run blue, green, red, alpha while
// RGB() takes red first, so expected colours look reversed beside the Put32 arguments. Each test
// makes its own images, so the order of the tests does not matter.
TEST(ImageBlockTest, DepthRoundingPaletteAndStride) {
  struct {
    LONG width;
    unsigned asked;
    WORD depth;
    DWORD palette;
    std::uint64_t stride;
  } const cases[] = {
      {1, 1, 1, 2, 4},        // one pixel of one bit still takes a 4-byte row
      {33, 1, 1, 2, 8},       // 5 bytes round up to 8
      {7, 4, 4, 16, 4},       // 4 bytes
      {9, 4, 4, 16, 8},       // 5 bytes
      {5, 8, 8, 256, 8},
      {3, 2, 8, 256, 4},      // 2 bits is no depth of ours: 8 bits
      {3, 12, 8, 256, 4},     // nor 12
      {3, 16, 16, 0, 8},
      {3, 24, 24, 0, 12},
      {5, 24, 24, 0, 16},     // 15 bytes round up to 16
      {3, 32, 32, 0, 12},
  };
  for (const auto& c : cases) {
    BITMAPINFOHEADER* p = Alloc(c.width, 2, c.asked, kMasksNone, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->biBitCount, c.depth) << c.asked;
    // Depths up to 8 bits get a full palette of 2 to the power of the depth; deeper images get
    // none.
    EXPECT_EQ(p->biClrUsed, c.palette);
    EXPECT_EQ(p->biClrImportant, c.palette);
    EXPECT_EQ(RowStride(p), c.stride) << c.width << "x" << c.asked;
    EXPECT_EQ(p->biSize, 40u);
    EXPECT_EQ(p->biPlanes, 1);
    EXPECT_EQ(p->biCompression, static_cast<DWORD>(BI_RGB));
    // Rows start 16-byte aligned behind the header and palette.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Bits(p)) % 16, 0u);
    // With both addresses on a 16-byte boundary, the distance from header to rows is a multiple of
    // 16 too. At 4 bits the header and palette take 40 + 16 x 4 = 104 bytes, so the rows need
    // padding before them.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    // No CExtBitmap took over this block, so the loop has to release it. The only early exit is on
    // null, when there is nothing to free.
    Free(p);
  }
}

TEST(ImageBlockTest, RefusesSizesOutOfRange) {
  EXPECT_EQ(Alloc(0, 1, 32, kMasksNone, true), nullptr);
  EXPECT_EQ(Alloc(1, 0, 32, kMasksNone, true), nullptr);
  EXPECT_EQ(Alloc(-5, 3, 32, kMasksNone, true), nullptr);
  EXPECT_EQ(Alloc(0x7FFFFFFF, 1, 32, kMasksNone, true), nullptr);  // row size overflows 32 bits
  EXPECT_EQ(Alloc(65536, 65536, 32, kMasksNone, true), nullptr);   // 16 GiB
  // A row of 0x40000000 pixels at 4 bytes each is exactly 2^32 bytes, which would wrap to 0 in 32
  // bits. PixelBytes answers 0 for a size it refuses.
  EXPECT_EQ(PixelBytes(0x40000000, 2, 32), 0u);
}

TEST(ImageBlockTest, SixteenBitPixelsExpandAndPack) {
  struct {
    WORD word;
    bool is565;
    BYTE r, g, b;
  } const cases[] = {
      {0x7FFF, false, 255, 255, 255}, {0x7C00, false, 255, 0, 0}, {0x03E0, false, 0, 255, 0},
      {0x001F, false, 0, 0, 255},     {0x4210, false, 131, 131, 131},  // 16 x 255 / 31 = 131
      {0xF800, true, 255, 0, 0},      {0x07E0, true, 0, 255, 0},     {0x0400, true, 0, 129, 0},  // 32*255/63
      {0xFFFF, true, 255, 255, 255},
  };
  // Channels expand as value x 255 / maximum, with the fraction dropped. 0x4210 holds 16 in each
  // 5-bit channel, and 16 x 255 / 31 = 131.6 gives 131.
  for (const auto& c : cases) {
    TestBitmap bmp(1, 1, 16, c.is565 ? kMasks565 : kMasks555);
    // The 16-bit word is stored low byte first.
    bmp.Row(0)[0] = static_cast<BYTE>(c.word);
    bmp.Row(0)[1] = static_cast<BYTE>(c.word >> 8);
    RGBQUAD q;
    ASSERT_TRUE(bmp.GetPixel(0, 0, q));
    EXPECT_EQ(q.rgbRed, c.r) << std::hex << c.word;
    EXPECT_EQ(q.rgbGreen, c.g) << std::hex << c.word;
    EXPECT_EQ(q.rgbBlue, c.b) << std::hex << c.word;
    // Neither 16-bit layout here carries alpha, so the read reports the pixel as opaque.
    EXPECT_EQ(q.rgbReserved, 255);
    ASSERT_TRUE(bmp.ConvertTo32Bit());
    EXPECT_EQ(bmp.GetBitsPerPixel(), 32);
    // The whole-image conversion must agree with the single-pixel read above, or a picture would
    // change colour when converted.
    EXPECT_EQ(bmp.GetPixelColor(0, 0), RGB(c.r, c.g, c.b));
  }
  EXPECT_EQ(Pack565(255, 255, 255), 0xFFFF);
  EXPECT_EQ(Pack555(255, 255, 255), 0x7FFF);
  // Packing drops the low bits without rounding. Red 0x12 keeps 0x10, green 0x34 keeps all its
  // upper six bits and blue 0x56 becomes 0x0A, which makes 0x11AA.
  EXPECT_EQ(Pack565(0x12, 0x34, 0x56), ((0x10 << 8) | (0x34 << 3) | (0x56 >> 3)));
}

TEST(ImageBlockTest, SetPixelAtSixteenBitsRebuildsTheWordFromChosenChannels) {
  TestBitmap bmp(2, 1, 16, kMasks565);
  RGBQUAD q = {0xFF, 0xFF, 0xFF, 0};
  ASSERT_TRUE(bmp.SetPixel(0, 0, q));
  EXPECT_EQ(bmp.Row(0)[0] | (bmp.Row(0)[1] << 8), 0xFFFF);
  // Only red chosen: green and blue become 0.
  ASSERT_TRUE(bmp.SetPixel(0, 0, q, true, false, false, false));
  EXPECT_EQ(bmp.Row(0)[0] | (bmp.Row(0)[1] << 8), 0xF800);
  // Coordinates count from 0, so x = 2 is the first column outside an image of width 2.
  EXPECT_FALSE(bmp.SetPixel(2, 0, q));
  EXPECT_FALSE(bmp.SetPixel(0, -1, q));
}

TEST(ImageBlockTest, SetPixelAtThirtyTwoBitsWritesOnlyChosenChannels) {
  TestBitmap bmp(1, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 1, 2, 3, 4);
  const RGBQUAD q = {10, 20, 30, 40};
  // The flags run red, green, blue, alpha. Green becomes 20 and alpha 40, while red 3 and blue 1
  // stay from Put32.
  ASSERT_TRUE(bmp.SetPixel(0, 0, q, false, true, false, true));
  BYTE a = 0;
  EXPECT_EQ(bmp.GetPixelColor(0, 0, &a), RGB(3, 20, 1));
  EXPECT_EQ(a, 40);
  // A read outside the image returns all bits set, which no RGB() value can equal because its top
  // byte is 0.
  EXPECT_EQ(bmp.GetPixelColor(1, 0), COLORREF(-1));
}

TEST(ImageBlockTest, PaletteImagesConvertThroughTheirPalette) {
  // 1 bit: bit 7 is the leftmost pixel.
  TestBitmap one(10, 1, 1, kMasksNone);
  // Entry 0 is not written, so the black expected below relies on a new block's palette starting
  // out as zeros.
  Palette(one.Block())[1] = RGBQUAD{0x30, 0x20, 0x10, 0};
  one.Row(0)[0] = 0x81;  // pixels 0 and 7
  one.Row(0)[1] = 0x40;  // pixel 9
  RGBQUAD q;
  EXPECT_FALSE(one.GetPixel(0, 0, q));  // palette depths have no single-pixel read
  ASSERT_TRUE(one.ConvertTo32Bit());
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(one.GetPixelColor(x, 0), (x == 0 || x == 7 || x == 9) ? RGB(0x10, 0x20, 0x30) : RGB(0, 0, 0)) << x;

  // 4 bits: high nibble first.
  TestBitmap four(3, 1, 4, kMasksNone);
  Palette(four.Block())[2] = RGBQUAD{0, 0, 200, 0};
  Palette(four.Block())[5] = RGBQUAD{0, 100, 0, 0};
  // 0x25 puts index 2 in pixel 0 and index 5 in pixel 1; the high nibble of the next byte gives
  // pixel 2 index 5.
  four.Row(0)[0] = 0x25;
  four.Row(0)[1] = 0x50;
  ASSERT_TRUE(four.ConvertTo32Bit());
  EXPECT_EQ(four.GetPixelColor(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(four.GetPixelColor(1, 0), RGB(0, 100, 0));
  EXPECT_EQ(four.GetPixelColor(2, 0), RGB(0, 100, 0));
  BYTE a = 0;
  four.GetPixelColor(0, 0, &a);
  // The palette entries have 0 in their reserved byte, yet the converted pixels must be opaque.
  EXPECT_EQ(a, 255);

  // 8 bits, rows bottom-up: the top row of the picture is the last in memory.
  TestBitmap eight(1, 2, 8, kMasksNone);
  Palette(eight.Block())[7] = RGBQUAD{9, 9, 9, 0};
  // One 8-bit pixel still takes a 4-byte row, so offset 4 is the start of the second row.
  ExtImageBlock::Bits(eight.Block())[4] = 7;  // second row in memory = top row
  ASSERT_TRUE(eight.ConvertTo32Bit());
  EXPECT_EQ(eight.GetPixelColor(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(eight.GetPixelColor(0, 1), RGB(0, 0, 0));
  EXPECT_EQ(eight.GetAlphaMask(), 0xFF000000u);
}

TEST(ImageBlockTest, ConvertTo32BitOnThirtyTwoBitImages) {
  TestBitmap noAlpha(1, 1, 32, kMasksRgb);
  noAlpha.Put32(0, 0, 1, 2, 3, 0);
  ASSERT_TRUE(noAlpha.ConvertTo32Bit());
  EXPECT_EQ(noAlpha.GetAlphaMask(), 0xFF000000u);
  BYTE a = 99;
  EXPECT_EQ(noAlpha.GetPixelColor(0, 0, &a), RGB(3, 2, 1));
  EXPECT_EQ(a, 0);  // pixels unchanged: only the mask is set
  EXPECT_EQ(noAlpha.changes, 1);

  TestBitmap withAlpha(1, 1, 32, kMasks32Alpha);
  ASSERT_TRUE(withAlpha.ConvertTo32Bit());
  // The image already has an alpha mask, so nothing is changed and no notification is sent.
  EXPECT_EQ(withAlpha.changes, 0);

  TestBitmap empty;
  EXPECT_FALSE(empty.ConvertTo32Bit());
}

TEST(ImageBlockTest, PremultiplyAndBack) {
  struct {
    BYTE c, a, premultiplied, restored;
  } const cases[] = {
      {200, 255, 200, 200}, {200, 128, 100, 199},  // 200*128/255 = 100; 100*255/128 = 199
      {255, 1, 1, 255},     {7, 0, 0, 0},          // alpha 0: stays after premultiplying to 0
  };
  for (const auto& c : cases) {
    TestBitmap bmp(1, 1, 32, kMasks32Alpha);
    bmp.Put32(0, 0, c.c, c.c, c.c, c.a);
    bmp.PremultiplyAlpha(true);
    // All three colour channels hold the same value, so checking the blue byte is enough.
    EXPECT_EQ(bmp.Row(0)[0], c.premultiplied) << int(c.c) << "/" << int(c.a);
    bmp.PremultiplyAlpha(false);
    EXPECT_EQ(bmp.Row(0)[0], c.restored) << int(c.c) << "/" << int(c.a);
    EXPECT_EQ(bmp.Row(0)[3], c.a);
  }
  // Un-premultiplying a colour larger than its alpha stops at 255, and a
  // pixel with alpha 0 keeps its colour.
  TestBitmap bmp(2, 1, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 200, 10, 0, 100);
  bmp.Put32(1, 0, 50, 60, 70, 0);
  bmp.PremultiplyAlpha(false);
  // 200 x 255 / 100 = 510 is held at 255, while the green next to it gives 10 x 255 / 100 = 25.
  EXPECT_EQ(bmp.Row(0)[0], 255);
  EXPECT_EQ(bmp.Row(0)[1], 25);
  EXPECT_EQ(bmp.Row(0)[4], 50);
  EXPECT_EQ(bmp.Row(0)[6], 70);
  // Other depths are left alone.
  TestBitmap rgb(1, 1, 24, kMasksRgb);
  rgb.Row(0)[0] = 77;
  rgb.PremultiplyAlpha(true);
  EXPECT_EQ(rgb.Row(0)[0], 77);
}

TEST(ImageBlockTest, CopyKeepsMasksPaletteAndRows) {
  TestBitmap src(3, 2, 16, kMasks565);
  // Byte 4 is the low byte of the third pixel, the last one in the row.
  src.Row(1)[4] = 0xAB;
  CExtBitmap copy(src);
  ASSERT_FALSE(copy.IsEmpty());
  EXPECT_EQ(copy.GetBitsPerPixel(), 16);
  EXPECT_EQ(ExtImageBlock::GetMasks(copy.GetImageBlock()).red, 0xF800u);
  EXPECT_EQ(ExtImageBlock::RowFromTop(copy.GetImageBlock(), 1)[4], 0xAB);
  CExtBitmap empty;
  copy = empty;
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.GetSize(), CSize(0, 0));
}

TEST(ImageBlockTest, ExtractRectMakesAThirtyTwoBitCopy) {
  TestBitmap src(4, 3, 24, kMasksRgb);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      BYTE* p = src.Row(y) + 3 * x;
      p[0] = static_cast<BYTE>(x);
      p[1] = static_cast<BYTE>(y);
      p[2] = 50;
    }
  CExtBitmap part;
  // Right and bottom are exclusive, so 1 to 3 covers two columns and two rows. Pixel (0, 0) of the
  // result is source pixel (1, 1).
  ASSERT_TRUE(part.ExtractRect(src, RECT{1, 1, 3, 3}));
  EXPECT_EQ(part.GetSize(), CSize(2, 2));
  EXPECT_EQ(part.GetBitsPerPixel(), 32);
  EXPECT_EQ(part.GetPixelColor(0, 0), RGB(50, 1, 1));
  EXPECT_EQ(part.GetPixelColor(1, 1), RGB(50, 2, 2));
  EXPECT_FALSE(part.ExtractRect(src, RECT{5, 5, 9, 9}));
}

TEST(ImageBlockTest, RotatedStripMovesPixelsAsTheAngleSays) {
  // Two 3x2 frames side by side; each pixel's red names its frame, x and y.
  TestBitmap src(6, 2, 32, kMasks32Alpha);
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) src.Put32(f * 3 + x, y, 0, 0, static_cast<BYTE>(f * 100 + y * 10 + x), 255);
  struct {
    int angle;
    int w, h;  // rotated frame
    int x, y;  // where source pixel (x=1, y=0) of frame 1 goes
  } const cases[] = {
      {0, 3, 2, 1, 0}, {360, 3, 2, 1, 0},
      {90, 2, 3, 2 - 1 - 0, 1},        // (w - 1 - y, x)
      {180, 3, 2, 3 - 1 - 1, 2 - 1 - 0},  // (w - 1 - x, h - 1 - y)
      {270, 2, 3, 0, 3 - 1 - 1},       // (y, h - 1 - x)
  };
  for (const auto& c : cases) {
    CExtBitmap strip;
    ASSERT_TRUE(strip.CreateRotatedStrip(src, c.angle, 2, 3, 2, true, false)) << c.angle;
    EXPECT_EQ(strip.GetSize(), CSize(c.w, 2 * c.h)) << c.angle;
    // Adding c.h skips frame 0, as the result stacks its frames downwards. At 90 degrees the pixel
    // lands at (1, 1) of a 2x3 frame, so it is read at (1, 4); 101 means frame 1, y 0, x 1.
    EXPECT_EQ(strip.GetPixelColor(c.x, c.h + c.y), RGB(101, 0, 0)) << c.angle;
  }
  CExtBitmap strip;
  EXPECT_FALSE(strip.CreateRotatedStrip(src, 45, 2, 3, 2, true, false));
  EXPECT_FALSE(strip.CreateRotatedStrip(src, 90, 0, 3, 2, true, false));
  EXPECT_FALSE(strip.CreateRotatedStrip(src, 90, 3, 3, 2, true, false));  // a third frame is not there
  TestBitmap pal(4, 4, 8, kMasksNone);
  // The single 4x4 frame fits this image exactly, so it is the 8-bit palette depth that gets
  // refused.
  EXPECT_FALSE(strip.CreateRotatedStrip(pal, 90, 1, 4, 4, true, true));
}

}  // namespace
