// Thumbnail sizes, size checks, the two resamplers and the JPEG writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JpegWriter.h"
#include "PictureScaling.h"
#include "test_support.h"

using namespace orvo::web;

namespace {

// Follows a picture through the thumbnail steps: the new size is worked out, a resampler is chosen
// for it, the pixels are resampled, and a packed DIB is written as a JPEG. Solid and Pixel build
// and read the test pictures, PackedDib builds the bitmap blocks that the reader and the writer
// take, and JpegSize reads the size back from the finished file. Expected pixel values are small
// enough to work out by hand.
TEST(FitToBox, Table) {
  // The longer side becomes 48 and the other follows in proportion: 100x30 gives 30 * 48 / 100 =
  // 14.4, so 14. For 1000x10 the result is 0.48, which is raised to 1 so that no side vanishes. A
  // picture that already fits reports false.
  const struct {
    int w, h;
    bool scaled;
    int nw, nh;
  } cases[] = {
      {100, 30, true, 48, 14},  {40, 100, true, 19, 48},   {48, 48, false, 0, 0},   {10, 48, false, 0, 0},
      {49, 48, true, 48, 47},   {1000, 10, true, 48, 1},   {10, 1000, true, 1, 48}, {100000, 1, true, 48, 1},
      {96, 96, true, 48, 48},
  };
  for (const auto& c : cases) {
    int nw = 0, nh = 0;
    EXPECT_EQ(FitToBox(c.w, c.h, kThumbnailBox, nw, nh), c.scaled) << c.w << "x" << c.h;
    if (c.scaled) {
      EXPECT_EQ(nw, c.nw) << c.w << "x" << c.h;
      EXPECT_EQ(nh, c.nh) << c.w << "x" << c.h;
    }
  }
}

// The routine's three modes and the resampler each change of size takes:
// area averaging when both sides shrink, interpolation when both grow,
// the system's stretch when one grows and the other shrinks.
TEST(ScaledSize, ModesAndResamplers) {
  // For 12x6 the modes part ways: shrink-only keeps it, fit grows it by 4 to 48x24, and fill makes
  // it 48x48 without regard to its proportions.
  const struct {
    ScaleMode mode;
    int w, h;
    bool scaled;
    int nw, nh;
    Resampler resampler;
  } cases[] = {
      {kScaleFitShrinkOnly, 100, 30, true, 48, 14, Resampler::kAreaAverage},
      {kScaleFitShrinkOnly, 12, 6, false, 0, 0, Resampler::kAreaAverage},  // fits: kept
      {kScaleFit, 100, 30, true, 48, 14, Resampler::kAreaAverage},
      {kScaleFit, 12, 6, true, 48, 24, Resampler::kInterpolate},
      {kScaleFit, 10, 20, true, 24, 48, Resampler::kInterpolate},
      {kScaleFit, 48, 10, false, 0, 0, Resampler::kAreaAverage},           // already its size
      {kScaleFit, 1, 1000, true, 1, 48, Resampler::kAreaAverage},          // one side stays
      {kScaleFill, 100, 30, true, 48, 48, Resampler::kStretch},
      {kScaleFill, 30, 100, true, 48, 48, Resampler::kStretch},
      {kScaleFill, 12, 6, true, 48, 48, Resampler::kInterpolate},
      {kScaleFill, 48, 100, true, 48, 48, Resampler::kAreaAverage},
      {kScaleFill, 48, 48, false, 0, 0, Resampler::kAreaAverage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.w) + "x" + std::to_string(c.h));
    int nw = 0, nh = 0;
    ASSERT_EQ(c.scaled, ScaledSize(c.mode, c.w, c.h, kThumbnailBox, nw, nh));
    if (!c.scaled) continue;
    EXPECT_EQ(c.nw, nw);
    EXPECT_EQ(c.nh, nh);
    // A side that keeps its length does not force the stretch: 48x100 to 48x48 still takes area
    // averaging.
    EXPECT_EQ(c.resampler, ChooseResampler(c.w, c.h, nw, nh));
  }
}

TEST(ScalableSize, LimitsComeBeforeArithmetic) {
  EXPECT_TRUE(IsScalableSize(4000, 3000));
  EXPECT_TRUE(IsScalableSize(1, 16384));
  EXPECT_FALSE(IsScalableSize(0, 10));
  EXPECT_FALSE(IsScalableSize(10, -1));
  EXPECT_FALSE(IsScalableSize(16385, 10));
  // Each side is within the limit of 16384, so it is the pixel count that refuses this one. In the
  // next check the sides must be refused before they are multiplied, since the product does not
  // fit in an int.
  EXPECT_FALSE(IsScalableSize(16384, 16384));  // 268M pixels: sent whole
  EXPECT_FALSE(IsScalableSize(0x7FFFFFFF, 0x7FFFFFFF));
}

Rgb24Picture Solid(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  Rgb24Picture p;
  p.width = w;
  p.height = h;
  // Rows are Rgb24Stride apart, not width * 3, and any padding stays zero. A resampler that mixed
  // padding into a colour would darken the edge and fail the flat colour test.
  p.pixels.assign(Rgb24Stride(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.pixels[static_cast<std::size_t>(y) * Rgb24Stride(w) + static_cast<std::size_t>(x) * 3];
      px[0] = b;
      px[1] = g;
      px[2] = r;
    }
  return p;
}

// The pointer leads into p's own buffer, in blue, green, red order, so it is good only while p
// lives. The coordinates are not checked.
const std::uint8_t* Pixel(const Rgb24Picture& p, int x, int y) {
  return &p.pixels[static_cast<std::size_t>(y) * Rgb24Stride(p.width) + static_cast<std::size_t>(x) * 3];
}

TEST(AreaAverage, KeepsAFlatColourAndPadding) {
  // 101 to 48 and 31 to 14 are not whole ratios, so source pixels are shared between destinations.
  // The flat colour survives only if the weights are divided by their exact sum.
  const Rgb24Picture src = Solid(101, 31, 10, 200, 77);
  const Rgb24Picture out = ResampleAreaAverage(src.pixels.data(), 101, 31, 48, 14);
  ASSERT_EQ(out.width, 48);
  ASSERT_EQ(out.height, 14);
  ASSERT_EQ(out.pixels.size(), Rgb24Stride(48) * 14);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 48; ++x) {
      EXPECT_EQ(Pixel(out, x, y)[0], 10);
      EXPECT_EQ(Pixel(out, x, y)[1], 200);
      EXPECT_EQ(Pixel(out, x, y)[2], 77);
    }
}

TEST(AreaAverage, SharesAStraddlingPixel) {
  // Three source columns into two: the middle one is split half and half.
  Rgb24Picture src = Solid(3, 1, 0, 0, 0);
  src.pixels[3] = 240;  // middle pixel, blue
  const Rgb24Picture out = ResampleAreaAverage(src.pixels.data(), 3, 1, 2, 1);
  // Each destination gets 1 whole black pixel and half of the bright one:
  // 240 * 2048 / (4096 + 2048) = 80.
  EXPECT_EQ(Pixel(out, 0, 0)[0], 80);
  EXPECT_EQ(Pixel(out, 1, 0)[0], 80);
  // Two into one: the plain mean.
  Rgb24Picture two = Solid(2, 2, 0, 0, 0);
  two.pixels[0] = 200;
  const Rgb24Picture one = ResampleAreaAverage(two.pixels.data(), 2, 2, 1, 1);
  // One pixel of 200 and three black ones give 200 / 4 = 50.
  EXPECT_EQ(Pixel(one, 0, 0)[0], 50);
}

TEST(Interpolate, GrowsBetweenNeighbours) {
  Rgb24Picture src = Solid(2, 1, 0, 0, 0);
  src.pixels[3] = 255;
  const Rgb24Picture out = ResampleInterpolate(src.pixels.data(), 2, 1, 4, 2);
  ASSERT_EQ(out.width, 4);
  // Centres map to -0.25, 0.25, 0.75, 1.25 source pixels: held at the ends.
  EXPECT_EQ(Pixel(out, 0, 0)[0], 0);
  // A quarter of the way from 0 to 255 is 63.75, rounded to 64; three quarters is 191.25, rounded
  // to 191.
  EXPECT_EQ(Pixel(out, 1, 0)[0], 64);
  EXPECT_EQ(Pixel(out, 2, 0)[0], 191);
  EXPECT_EQ(Pixel(out, 3, 0)[0], 255);
  // The source has a single row, so both output rows must be the same.
  EXPECT_EQ(Pixel(out, 2, 1)[0], 191);
}

// A packed DIB: header, optional colour table, rows bottom-up.
std::vector<std::uint8_t> PackedDib(int w, int h, int bits, const std::vector<std::uint8_t>& table,
                                    const std::vector<std::uint8_t>& rows) {
  // The 40 bytes are a BITMAPINFOHEADER; fields not set below stay zero, which means no
  // compression and a full colour table. Callers must pass rows already padded to four bytes, as
  // one 24-bit pixel with a spare byte.
  std::vector<std::uint8_t> d(40, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    // Header fields are stored low byte first, whatever the byte order of the machine running the
    // test.
    for (int i = 0; i < 4; ++i) d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(w));
  put32(8, static_cast<std::uint32_t>(h));
  d[12] = 1;
  d[14] = static_cast<std::uint8_t>(bits);
  d.insert(d.end(), table.begin(), table.end());
  d.insert(d.end(), rows.begin(), rows.end());
  return d;
}

TEST(DibRows, BitCounts) {
  // 8 bits through the table; 16 bits as 5-5-5 times 8; 32 bits reordered.
  std::vector<std::uint8_t> table(256 * 4, 0);
  // A table entry takes four bytes, so the pixel value 5 finds its colour at byte 20. The table
  // stores blue first while DibRowToRgb writes red first, hence 3, 2, 1 below.
  table[5 * 4 + 0] = 1;  // blue
  table[5 * 4 + 1] = 2;
  table[5 * 4 + 2] = 3;  // red
  const auto d8 = PackedDib(1, 1, 8, table, {5, 0, 0, 0});
  DibView v;
  ASSERT_TRUE(ReadDibView(d8.data(), d8.size(), v));
  std::uint8_t rgb[3];
  ASSERT_TRUE(DibRowToRgb(v, 0, rgb));
  EXPECT_EQ(rgb[0], 3);
  EXPECT_EQ(rgb[1], 2);
  EXPECT_EQ(rgb[2], 1);
  const auto d16 = PackedDib(1, 1, 16, {}, {0x41, 0x7C, 0, 0});  // r=31 g=2 b=1
  ASSERT_TRUE(ReadDibView(d16.data(), d16.size(), v));
  ASSERT_TRUE(DibRowToRgb(v, 0, rgb));
  // The two bytes form the word 0x7C41. Full red comes out as 31 * 8 = 248, not 255.
  EXPECT_EQ(rgb[0], 248);
  EXPECT_EQ(rgb[1], 16);
  EXPECT_EQ(rgb[2], 8);
  // Two rows bottom-up: row 0 of the picture is the last one stored.
  const auto d32 = PackedDib(1, 2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0});
  ASSERT_TRUE(ReadDibView(d32.data(), d32.size(), v));
  ASSERT_TRUE(DibRowToRgb(v, 0, rgb));
  EXPECT_EQ(rgb[0], 6);
  EXPECT_EQ(rgb[2], 4);
}

TEST(DibRows, TruncatedOrOddBlocksAreRefused) {
  DibView v;
  // A row of four 24-bit pixels takes 12 bytes, so four rows need exactly 48. One byte less, or a
  // block shorter than the 40-byte header, must be refused.
  const auto ok = PackedDib(4, 4, 24, {}, std::vector<std::uint8_t>(48, 0));
  EXPECT_TRUE(ReadDibView(ok.data(), ok.size(), v));
  EXPECT_FALSE(ReadDibView(ok.data(), ok.size() - 1, v));
  EXPECT_FALSE(ReadDibView(ok.data(), 39, v));
  EXPECT_FALSE(ReadDibView(nullptr, 0, v));
  // The row size and the total overflow 32 bits here. The block must be refused, not accepted
  // because a wrapped total looks small.
  const auto huge = PackedDib(0x7FFFFFFF, 0x7FFFFFFF, 24, {}, {});
  EXPECT_FALSE(ReadDibView(huge.data(), huge.size(), v));
  const auto noTable = PackedDib(1, 1, 8, {}, {0, 0, 0, 0});  // table missing
  EXPECT_FALSE(ReadDibView(noTable.data(), noTable.size(), v));
}

// Width and height from a baseline JPEG's SOF0 segment.
bool JpegSize(const std::vector<std::uint8_t>& f, int& w, int& h) {
  if (f.size() < 4 || f[0] != 0xFF || f[1] != 0xD8) return false;
  std::size_t i = 2;
  // The bound keeps every read up to f[i + 8] inside the file.
  while (i + 9 < f.size()) {
    if (f[i] != 0xFF) return false;
    const int marker = f[i + 1];
    const std::size_t len = static_cast<std::size_t>(f[i + 2] << 8 | f[i + 3]);
    if (marker == 0xC0) {
      // The segment holds the height before the width, both high byte first, after the length and
      // one precision byte.
      h = f[i + 5] << 8 | f[i + 6];
      w = f[i + 7] << 8 | f[i + 8];
      return true;
    }
    // The length counts its own two bytes but not the two marker bytes, so the next segment starts
    // 2 + len further on.
    i += 2 + len;
  }
  return false;
}

TEST(JpegWriter, WritesABaselinePictureOfTheDibsSize) {
  const int w = 48, h = 14;
  std::vector<std::uint8_t> rows(Rgb24Stride(w) * h, 128);
  const auto dib = PackedDib(w, h, 24, {}, rows);
  CString error;
  ASSERT_TRUE(WriteJpegFile(dib.data(), dib.size(), "thumb.jpg", kThumbnailQuality, error)) << error;
  std::vector<std::uint8_t> file;
  // Only the size is read back, since JPEG does not keep pixel values exactly.
  ASSERT_TRUE(orvo::test::ReadFile("thumb.jpg", file));
  int jw = 0, jh = 0;
  ASSERT_TRUE(JpegSize(file, jw, jh));
  EXPECT_EQ(jw, 48);
  EXPECT_EQ(jh, 14);
  std::remove("thumb.jpg");
}

TEST(JpegWriter, Failures) {
  CString error;
  EXPECT_FALSE(WriteJpegFile(nullptr, 0, "x.jpg", 80, error));
  EXPECT_STREQ(error, "Invalid input data");
  // The 16 bytes are a full table of four colours, so the bit count is the only thing wrong with
  // this block.
  const auto dib2 = PackedDib(1, 1, 2, std::vector<std::uint8_t>(16, 0), {0, 0, 0, 0});
  EXPECT_FALSE(WriteJpegFile(dib2.data(), dib2.size(), "x.jpg", 80, error));
  EXPECT_STREQ(error, "Invalid bitmap bit count");
  const auto dib = PackedDib(1, 1, 24, {}, {0, 0, 0, 0});
  EXPECT_FALSE(WriteJpegFile(dib.data(), dib.size(), "no-such-folder/x.jpg", 80, error));
  EXPECT_STREQ(error, "Cannot open no-such-folder/x.jpg");
}

}  // namespace
