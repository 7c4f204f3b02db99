// ImageMagick as an outside oracle, run natively: it reads the BMP streams
// we write (every depth, RLE8 included) to the pixels we hold, and its resize
// with the counterpart of each of our kernels lands within 2 per channel of
// CExtBitmap::Scale away from the picture's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExtBitmap.h"
#include "afxfile.h"
#include "image_test_support.h"
#include "test_support.h"

using namespace ExtImageBlock;
using orvo::test::TestBitmap;

namespace {

using Bytes = std::vector<BYTE>;

bool Convert(const std::string& args) {
  const std::string cmd = "convert " + args + " 2>convert.err";
  return std::system(cmd.c_str()) == 0;
}

bool SaveFile(const CExtBitmap& bmp, const std::string& path, bool bRle) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  CArchive ar(&file, CArchive::store);
  const bool ok = bmp.SaveBmpToArchive(ar, false, bRle);
  ar.Close();
  file.Close();
  return ok;
}

// A picture with smooth gradients, a few hard edges and some texture.
TestBitmap Picture(LONG w, LONG h, unsigned bpp) {
  TestBitmap bmp(w, h, 32, kMasks32Alpha);
  for (LONG y = 0; y < h; ++y)
    for (LONG x = 0; x < w; ++x) {
      const double fx = double(x) / w, fy = double(y) / h;
      // Channels stay within 30..225 so that no kernel's overshoot reaches
      // the ends of a byte, where clamping the intermediate picture (ours
      // keeps 8 bits between the passes) would decide the result.
      BYTE r = static_cast<BYTE>(30 + 195 * fx);
      BYTE g = static_cast<BYTE>(30 + 195 * (0.5 + 0.5 * std::sin(6.0 * fx + 4.0 * fy)));
      BYTE b = static_cast<BYTE>((x / 7 + y / 5) % 2 ? 200 : 60);
      if (x > w / 2 && y > h / 2) r = g = 200;
      bmp.Put32(x, y, b, g, r, 255);
    }
  if (bpp == 32) return bmp;
  TestBitmap out(w, h, bpp, bpp == 16 ? kMasks565 : (bpp == 24 ? kMasksRgb : kMasksNone));
  for (LONG y = 0; y < h; ++y)
    for (LONG x = 0; x < w; ++x) {
      RGBQUAD q;
      bmp.GetPixel(x, y, q);
      if (bpp <= 8) {
        // A palette of (i, 255 - i, i / 2); pixel indices from the picture.
        const BYTE index = static_cast<BYTE>((q.rgbRed / 32) * 2 + (q.rgbBlue > 128) + (bpp == 1 ? 0 : 0));
        const BYTE i = bpp == 1 ? (index & 1) : (bpp == 4 ? (index & 15) : index);
        BYTE* row = out.Row(y);
        if (bpp == 8) row[x] = i;
        if (bpp == 4) row[x / 2] |= (x % 2 == 0) ? (i << 4) : i;
        if (bpp == 1) row[x / 8] |= i << (7 - x % 8);
      } else {
        out.SetPixel(x, y, q);
      }
    }
  if (bpp <= 8)
    for (DWORD i = 0; i < PaletteEntries(static_cast<WORD>(bpp)); ++i)
      Palette(out.Block())[i] = RGBQUAD{BYTE(i / 2), BYTE(255 - i), BYTE(i), 0};
  return out;
}

TEST(ImageMagickTest, ReadsOurStreamsToOurPixels) {
  struct {
    unsigned bpp;
    bool rle;
  } const cases[] = {{1, false}, {4, false}, {8, false}, {8, true}, {16, false}, {24, false}, {32, false}};
  for (const auto& c : cases) {
    TestBitmap img = Picture(37, 23, c.bpp);
    const std::string name = "ours_" + std::to_string(c.bpp) + (c.rle ? "_rle" : "");
    ASSERT_TRUE(SaveFile(img, name + ".bmp", c.rle)) << name;
    ASSERT_TRUE(Convert(name + ".bmp -depth 8 rgba:" + name + ".rgba")) << name;
    Bytes rgba;
    ASSERT_TRUE(orvo::test::ReadFile(name + ".rgba", rgba));
    ASSERT_TRUE(img.ConvertTo32Bit());
    ASSERT_EQ(rgba.size(), 37u * 23 * 4) << name;
    // ImageMagick rounds 5- and 6-bit channels where we truncate.
    const int tolerance = c.bpp == 16 ? 1 : 0;
    int bad = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) {
        const COLORREF clr = img.GetPixelColor(x, y);
        const BYTE* e = &rgba[(y * 37 + x) * 4];
        if (std::abs(GetRValue(clr) - e[0]) > tolerance || std::abs(GetGValue(clr) - e[1]) > tolerance ||
            std::abs(GetBValue(clr) - e[2]) > tolerance)
          ++bad;
      }
    EXPECT_EQ(bad, 0) << name;
  }
}

struct Kernel {
  DWORD type;
  const char* magick;
};

const Kernel kKernels[] = {
    {CExtBitmap::Filter::box, "Box"},          {CExtBitmap::Filter::linear, "Triangle"},
    {CExtBitmap::Filter::hermite, "Hermite"},  {CExtBitmap::Filter::catmull_rom, "Catrom"},
    {CExtBitmap::Filter::b_spline, "Spline"},  {CExtBitmap::Filter::bicubic, "Mitchell"},
    {CExtBitmap::Filter::lanczos, "Lanczos"},
};

TEST(ImageMagickTest, ScaleAgreesWithResize) {
  TestBitmap src = Picture(96, 64, 24);
  ASSERT_TRUE(SaveFile(src, "scale_src.bmp", false));
  struct {
    int w, h;
  } const sizes[] = {{30, 20}, {41, 53}, {150, 100}};
  const int kEdge = 4;
  for (const Kernel& k : kKernels)
    for (const auto& size : sizes) {
      // Enlarging with the box puts some destination pixels exactly half-way
      // between two sources: our kernel (1 where |x| <= width) averages both,
      // ImageMagick's takes one of them.
      if (k.type == CExtBitmap::Filter::box && size.w > 96) continue;
      const std::string tag = std::string(k.magick) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h);
      ASSERT_TRUE(Convert("scale_src.bmp -filter " + std::string(k.magick) + " -resize " + std::to_string(size.w) +
                          "x" + std::to_string(size.h) + "! -depth 8 rgb:" + tag + ".rgb"))
          << tag;
      Bytes rgb;
      ASSERT_TRUE(orvo::test::ReadFile(tag + ".rgb", rgb));
      ASSERT_EQ(rgb.size(), static_cast<std::size_t>(size.w) * size.h * 3);
      CExtBitmap ours(src);
      ASSERT_TRUE(ours.Scale(size.w, size.h, CExtBitmap::Filter(k.type)));
      int worst = 0;
      for (int y = kEdge; y < size.h - kEdge; ++y)
        for (int x = kEdge; x < size.w - kEdge; ++x) {
          const COLORREF clr = ours.GetPixelColor(x, y);
          const BYTE* e = &rgb[(static_cast<std::size_t>(y) * size.w + x) * 3];
          worst = std::max({worst, std::abs(GetRValue(clr) - e[0]), std::abs(GetGValue(clr) - e[1]),
                            std::abs(GetBValue(clr) - e[2])});
        }
      EXPECT_LE(worst, 2) << tag;
    }
}

}  // namespace
