// The GDI side of CExtBitmap under Wine: drawing into DIB sections with the
// pixels checked, the blend by hand against msimg32's AlphaBlend, the cached
// blend, HBITMAP and HICON round trips, regions, and our BMP reader against
// what GDI's own SetDIBits makes of the same streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtBitmap.h"
#include "ExtBitmapCache.h"
#include "ExtGdiPlatform.h"
#include "image_test_support.h"
#include "png_file.h"
#include "test_support.h"

using namespace ExtImageBlock;
using orvo::test::TestBitmap;

namespace {

// This program links the image code alone, without the paint-manager
// holder that tells it of the system: it hands the image code what the
// holder binds on an NT system from Windows 2000 on (Wine's), msimg32's
// AlphaBlend included.
ExtGdiPlatform::Facts NtSystemFacts() {
  static const HMODULE hMsImg32 = ::LoadLibraryA("msimg32.dll");
  ExtGdiPlatform::Facts facts;
  if (hMsImg32 != NULL)
    facts.pAlphaBlend = reinterpret_cast<ExtGdiPlatform::AlphaBlendProc>(
        reinterpret_cast<void*>(::GetProcAddress(hMsImg32, "AlphaBlend")));
  facts.bNtFamily = facts.bWin2000OrLater = true;
  return facts;
}

class NtSystemEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ExtGdiPlatform::SetFactsSource(&NtSystemFacts); }
  void TearDown() override { ExtGdiPlatform::SetFactsSource(nullptr); }
};
::testing::Environment* const g_ntSystem = ::testing::AddGlobalTestEnvironment(new NtSystemEnvironment);

// A top-down 32-bit DIB section selected into a memory DC.
class Canvas {
 public:
  Canvas(int cx, int cy) : m_cx(cx), m_cy(cy) {
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_hDC = ::CreateCompatibleDC(NULL);
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), NULL, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  ~Canvas() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  HDC dc() const { return m_hDC; }
  BYTE* At(int x, int y) {
    ::GdiFlush();
    return m_pBits + (static_cast<std::size_t>(y) * m_cx + x) * 4;
  }
  COLORREF Color(int x, int y) {
    const BYTE* p = At(x, y);
    return RGB(p[2], p[1], p[0]);
  }
  void Fill(COLORREF clr) {
    for (int y = 0; y < m_cy; ++y)
      for (int x = 0; x < m_cx; ++x) {
        BYTE* p = At(x, y);
        p[0] = GetBValue(clr);
        p[1] = GetGValue(clr);
        p[2] = GetRValue(clr);
        p[3] = 0;
      }
  }
  // A checkerboard of two greys, for blending over.
  void Checker(int cell) {
    for (int y = 0; y < m_cy; ++y)
      for (int x = 0; x < m_cx; ++x) {
        BYTE* p = At(x, y);
        const BYTE v = ((x / cell + y / cell) % 2) ? 90 : 210;
        p[0] = p[1] = p[2] = v;
        p[3] = 0;
      }
  }
  orvo::test::Image ToImage() {
    orvo::test::Image img;
    img.width = m_cx;
    img.height = m_cy;
    img.channels = 3;
    for (int y = 0; y < m_cy; ++y)
      for (int x = 0; x < m_cx; ++x) {
        const BYTE* p = At(x, y);
        img.pixels.insert(img.pixels.end(), {p[2], p[1], p[0]});
      }
    return img;
  }
  int width() const { return m_cx; }
  int height() const { return m_cy; }

 private:
  int m_cx, m_cy;
  HDC m_hDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOld;
  BYTE* m_pBits = nullptr;
};

// Pixel (x, y) of the test picture: a colour that names its position.
COLORREF Named(int x, int y) { return RGB(10 + x * 20, 10 + y * 20, 100); }

TestBitmap NamedPicture(int w, int h, unsigned bpp = 24) {
  TestBitmap bmp(w, h, bpp, bpp == 32 ? kMasks32Alpha : kMasksRgb);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = Named(x, y);
      const RGBQUAD q = {GetBValue(c), GetGValue(c), GetRValue(c), 255};
      bmp.SetPixel(x, y, q);
    }
  return bmp;
}

TEST(GdiTest, DrawRectsTakesTheSourceFromThePicturesTop) {
  TestBitmap bmp = NamedPicture(4, 3);
  Canvas canvas(4, 4);
  canvas.Fill(RGB(0, 0, 0));
  const RECT dst = {1, 1, 3, 3}, src = {1, 0, 3, 2};
  EXPECT_GT(bmp.DrawRects(canvas.dc(), dst, src), 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(canvas.Color(1 + x, 1 + y), Named(1 + x, y)) << x << "," << y;
  EXPECT_EQ(canvas.Color(0, 0), RGB(0, 0, 0));
  CExtBitmap empty;
  EXPECT_EQ(empty.DrawRects(canvas.dc(), dst, src), -1);
  EXPECT_EQ(bmp.DrawRects(NULL, dst, src), -1);
}

TEST(GdiTest, SixteenBitLayoutsDrawInTheirColours) {
  for (const ExtImageMasks* masks : {&kMasks565, &kMasks555}) {
    TestBitmap bmp(2, 1, 16, *masks);
    const RGBQUAD red = {0, 0, 255, 255}, green = {0, 255, 0, 255};
    bmp.SetPixel(0, 0, red);
    bmp.SetPixel(1, 0, green);
    Canvas canvas(2, 1);
    EXPECT_GT(bmp.DrawWhole(canvas.dc(), 0, 0, 2, 1), 0);
    EXPECT_EQ(canvas.Color(0, 0), bmp.GetPixelColor(0, 0)) << (masks == &kMasks565 ? "5-6-5" : "5-5-5");
    EXPECT_EQ(canvas.Color(1, 0), bmp.GetPixelColor(1, 0)) << (masks == &kMasks565 ? "5-6-5" : "5-5-5");
  }
}

TEST(GdiTest, NineGridKeepsCornersAndStretchesTheRest) {
  // 6x6 skin with a 2-pixel border.
  TestBitmap skin = NamedPicture(6, 6);
  Canvas canvas(14, 10);
  canvas.Fill(RGB(0, 0, 0));
  const RECT dst = {0, 0, 14, 10}, src = {0, 0, 6, 6}, pad = {2, 2, 2, 2};
  ASSERT_TRUE(skin.DrawNineGrid(canvas.dc(), dst, src, pad, 0, 0, true, false));
  EXPECT_EQ(canvas.Color(0, 0), Named(0, 0));
  EXPECT_EQ(canvas.Color(1, 1), Named(1, 1));
  EXPECT_EQ(canvas.Color(13, 0), Named(5, 0));
  EXPECT_EQ(canvas.Color(12, 9), Named(4, 5));
  EXPECT_EQ(canvas.Color(0, 9), Named(0, 5));
  // The centre of 2x2 source pixels stretched over 10x6.
  EXPECT_EQ(canvas.Color(2, 2), Named(2, 2));
  EXPECT_EQ(canvas.Color(11, 7), Named(3, 3));
}

TEST(GdiTest, TiledEdgesShowTheTilesLeadingPiece) {
  // Top edge of source length 4 (x 2..5 of an 8-wide skin) tiled over 10.
  TestBitmap skin = NamedPicture(8, 4);
  Canvas canvas(14, 4);
  canvas.Fill(RGB(0, 0, 0));
  const RECT dst = {0, 0, 14, 4}, src = {0, 0, 8, 4}, pad = {2, 2, 2, 2};
  ASSERT_TRUE(skin.DrawNineGridByMethod(canvas.dc(), dst, src, pad, 3, false, false));
  const int expected[10] = {2, 3, 4, 5, 2, 3, 4, 5, 2, 3};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(canvas.Color(2 + i, 0), Named(expected[i], 0)) << i;
  EXPECT_EQ(canvas.Color(12, 0), Named(6, 0));  // the right corner at its own size

  // Method 0 draws nothing; method 1 leaves the stretch mode as it was.
  canvas.Fill(RGB(1, 2, 3));
  EXPECT_TRUE(skin.DrawNineGridByMethod(canvas.dc(), dst, src, pad, 0));
  EXPECT_EQ(canvas.Color(5, 1), RGB(1, 2, 3));
  ::SetStretchBltMode(canvas.dc(), BLACKONWHITE);
  EXPECT_TRUE(skin.DrawNineGridByMethod(canvas.dc(), dst, src, pad, 1));
  EXPECT_EQ(::GetStretchBltMode(canvas.dc()), BLACKONWHITE);
  EXPECT_EQ(canvas.Color(3, 0), Named(0, 0));  // centred: x = (14 - 8) / 2
}

// A 32-bit picture whose alpha runs from 0 to 255 across, colours varying.
TestBitmap AlphaPicture(int w, int h) {
  TestBitmap bmp(w, h, 32, kMasks32Alpha);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bmp.Put32(x, y, static_cast<BYTE>(255 - y * 12), static_cast<BYTE>(x * 9), 240,
                static_cast<BYTE>(x * 255 / (w - 1)));
  return bmp;
}

TEST(GdiTest, BlendByHandMatchesAlphaBlend) {
  ASSERT_NE(ExtGdiPlatform::GetAlphaBlend(), nullptr);
  TestBitmap bmp = AlphaPicture(18, 12);
  for (BYTE sca : {BYTE(255), BYTE(128), BYTE(0)}) {
    Canvas system(24, 16), byHand(24, 16);
    system.Checker(3);
    byHand.Checker(3);
    EXPECT_EQ(bmp.AlphaBlend(system.dc(), 3, 2, 18, 12, 0, 0, 18, 12, sca), 0);
    EXPECT_EQ(bmp.AlphaBlendByHand(byHand.dc(), 3, 2, 18, 12, 0, 0, 18, 12, sca), 0);
    int worst = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x)
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(system.At(x, y)[c] - byHand.At(x, y)[c]));
    EXPECT_LE(worst, 2) << "constant alpha " << int(sca);
  }
  // One pixel by the formula: alpha 255 at the right edge is the source.
  Canvas canvas(18, 12);
  canvas.Fill(RGB(0, 0, 0));
  ExtGdiPlatform::OverrideAlphaBlend(nullptr);
  EXPECT_EQ(bmp.AlphaBlendWhole(canvas.dc(), 0, 0, 18, 12), 0);
  ExtGdiPlatform::RestoreAlphaBlend();
  EXPECT_EQ(canvas.Color(17, 0), RGB(240, 17 * 9, 255));
  EXPECT_EQ(canvas.Color(0, 0), RGB(0, 0, 0));
}

TEST(GdiTest, CachedBlendIsDroppedWhenPixelsChange) {
  CExtBitmapCache cache;
  TestBitmap src = AlphaPicture(8, 8);
  ASSERT_TRUE(cache.AssignFromOther(src));
  Canvas a(8, 8), b(8, 8);
  a.Checker(2);
  b.Checker(2);
  EXPECT_FALSE(cache.HasCachedBitmap());
  EXPECT_EQ(cache.AlphaBlendWhole(a.dc(), 0, 0, 8, 8), 0);
  EXPECT_TRUE(cache.HasCachedBitmap());
  EXPECT_EQ(src.AlphaBlendWhole(b.dc(), 0, 0, 8, 8), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(a.Color(x, y), b.Color(x, y));
  const RGBQUAD q = {0, 0, 0, 255};
  cache.SetPixel(0, 0, q);
  EXPECT_FALSE(cache.HasCachedBitmap());
  cache.AlphaBlendWhole(a.dc(), 0, 0, 8, 8);
  EXPECT_EQ(a.Color(0, 0), RGB(0, 0, 0));
  cache.Empty();
  EXPECT_FALSE(cache.HasCachedBitmap());
}

TEST(GdiTest, HbitmapRoundTrip) {
  TestBitmap bmp = NamedPicture(5, 4, 32);
  void* pBits = nullptr;
  HBITMAP hBitmap = bmp.CreateHBITMAP(NULL, RGB(0, 0, 0), &pBits);
  ASSERT_NE(hBitmap, nullptr);
  EXPECT_NE(pBits, nullptr);
  CExtBitmap back;
  ASSERT_TRUE(back.FromBitmap(hBitmap));
  EXPECT_EQ(back.GetSize(), CSize(5, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixelColor(x, y), Named(x, y));
  const RECT part = {1, 1, 4, 3};
  ASSERT_TRUE(back.FromBitmap(hBitmap, &part));
  EXPECT_EQ(back.GetSize(), CSize(3, 2));
  EXPECT_EQ(back.GetPixelColor(0, 0), Named(1, 1));
  const RECT outside = {3, 3, 9, 9};
  EXPECT_FALSE(back.FromBitmap(hBitmap, &outside));
  ::DeleteObject(hBitmap);

  // The free key colour: the first of magenta, green, silver not used.
  TestBitmap magenta(2, 1, 32, kMasks32Alpha);
  magenta.Put32(0, 0, 255, 0, 255, 255);
  HBITMAP hKeyed = NULL;
  COLORREF key = 0;
  std::vector<COLORREF> colors;
  ASSERT_TRUE(magenta.CreateBitmapOnFreeKeyColor(&hKeyed, &key, NULL, &colors));
  EXPECT_EQ(key, RGB(0, 255, 0));
  ASSERT_EQ(colors.size(), 3u);
  EXPECT_EQ(colors[0], RGB(0, 255, 0));
  ::DeleteObject(hKeyed);
}

TEST(GdiTest, PaletteBitmapKeepsItsPalette) {
  // An 8-bit DIB section: GetDIBits must fill the palette that follows the
  // block's header.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  BITMAPINFO* pInfo = reinterpret_cast<BITMAPINFO*>(info.data());
  pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  pInfo->bmiHeader.biWidth = 3;
  pInfo->bmiHeader.biHeight = 2;
  pInfo->bmiHeader.biPlanes = 1;
  pInfo->bmiHeader.biBitCount = 8;
  pInfo->bmiColors[7] = RGBQUAD{30, 20, 10, 0};
  pInfo->bmiColors[9] = RGBQUAD{1, 200, 3, 0};
  BYTE* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(NULL, pInfo, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), NULL, 0);
  ASSERT_NE(hBitmap, nullptr);
  pBits[0] = 7;  // bottom row, x = 0
  pBits[4 + 2] = 9;  // top row, x = 2
  ::GdiFlush();
  CExtBitmap img;
  ASSERT_TRUE(img.FromBitmap(hBitmap));
  ::DeleteObject(hBitmap);
  EXPECT_EQ(img.GetBitsPerPixel(), 8);
  ASSERT_TRUE(img.ConvertTo32Bit());
  EXPECT_EQ(img.GetPixelColor(0, 1), RGB(10, 20, 30));
  EXPECT_EQ(img.GetPixelColor(2, 0), RGB(3, 200, 1));
}

TEST(GdiTest, IconRoundTripKeepsTransparency) {
  // Opaque pixels and one transparent pixel at (0, 0).
  TestBitmap bmp = NamedPicture(16, 16, 32);
  bmp.Put32(0, 0, 0, 0, 0, 0);
  HICON hIcon = bmp.CreateHICON(false);
  ASSERT_NE(hIcon, nullptr);
  CExtBitmap back;
  ASSERT_TRUE(back.AssignFromHICON(hIcon));
  ::DestroyIcon(hIcon);
  EXPECT_EQ(back.GetSize(), CSize(16, 16));
  BYTE a = 0;
  back.GetPixelColor(0, 0, &a);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(back.GetPixelColor(5, 7, &a), Named(5, 7));
  EXPECT_EQ(a, 255);
  EXPECT_TRUE(back.AssignFromHICON(NULL));
  EXPECT_TRUE(back.IsEmpty());
}

TEST(GdiTest, IconWithoutAlphaTakesItsMask) {
  // A classic icon: a device-dependent colour bitmap and a monochrome mask
  // whose set bits are the transparent pixels.
  HDC hScreen = ::GetDC(NULL);
  HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
  ::ReleaseDC(NULL, hScreen);
  Canvas canvas(16, 16);
  canvas.Fill(RGB(40, 80, 120));
  {
    HDC hMem = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hMem, hColor);
    ::BitBlt(hMem, 0, 0, 16, 16, canvas.dc(), 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  std::vector<BYTE> maskBits(2 * 16, 0);
  maskBits[0] = 0x80;  // (0, 0) transparent
  HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, maskBits.data());
  ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
  HICON hIcon = ::CreateIconIndirect(&ii);
  ::DeleteObject(hMask);
  ::DeleteObject(hColor);
  ASSERT_NE(hIcon, nullptr);
  CExtBitmap img;
  ASSERT_TRUE(img.AssignFromHICON(hIcon));
  ::DestroyIcon(hIcon);
  EXPECT_EQ(img.GetSize(), CSize(16, 16));
  BYTE a = 0;
  img.GetPixelColor(0, 0, &a);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(img.GetPixelColor(3, 3, &a), RGB(40, 80, 120));
  EXPECT_EQ(a, 255);
}

TEST(GdiTest, ColorKeyRegionAndSkinFrameRegion) {
  TestBitmap bmp(4500, 3, 32, kMasks32Alpha);
  bmp.Put32(10, 1, 0xFF, 0, 0xFF, 255);  // one key pixel (magenta)
  HRGN hRgn = bmp.CreateColorKeyRegion(RGB(255, 0, 255));
  ASSERT_NE(hRgn, nullptr);
  EXPECT_TRUE(::PtInRegion(hRgn, 4499, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 9, 1));
  EXPECT_FALSE(::PtInRegion(hRgn, 10, 1));
  EXPECT_TRUE(::PtInRegion(hRgn, 11, 1));
  ::DeleteObject(hRgn);

  // Every pixel of the key: an empty region.
  TestBitmap keyed(3, 3, 32, kMasks32Alpha);
  hRgn = keyed.CreateColorKeyRegion(RGB(0, 0, 0));
  ASSERT_NE(hRgn, nullptr);
  RECT box;
  EXPECT_EQ(::GetRgnBox(hRgn, &box), NULLREGION);
  ::DeleteObject(hRgn);

  // A 6x6 skin whose top-left pixel is transparent.
  TestBitmap skin = NamedPicture(6, 6, 32);
  skin.Put32(0, 0, 0, 0, 0, 0);
  const RECT dst = {0, 0, 40, 30}, src = {0, 0, 6, 6}, pad = {2, 2, 2, 2};
  hRgn = skin.CreateSkinFrameRegion(dst, src, pad, 0, 0);
  ASSERT_NE(hRgn, nullptr);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 1, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 39, 29));
  ::DeleteObject(hRgn);
  TestBitmap opaque = NamedPicture(6, 6, 32);
  EXPECT_EQ(opaque.CreateSkinFrameRegion(dst, src, pad, 0, 0), nullptr);
}

// More runs in a row than one batch takes (2000 rectangles): every run is
// in the region, across the batches.
TEST(GdiTest, ColorKeyRegionOfManyRunsInBatches) {
  const int nWidth = 4500;
  TestBitmap bmp(nWidth, 2, 32, kMasks32Alpha);
  for (int x = 0; x < nWidth; x += 2) bmp.Put32(x, 0, 0xFF, 0, 0xFF, 255);  // key on even columns of row 0
  HRGN hRgn = bmp.CreateColorKeyRegion(RGB(255, 0, 255));
  ASSERT_NE(hRgn, nullptr);
  for (int x : {0, 2, 1998, 3998, 4000, 4498}) EXPECT_FALSE(::PtInRegion(hRgn, x, 0)) << x;
  for (int x : {1, 3, 1999, 3999, 4001, 4499}) EXPECT_TRUE(::PtInRegion(hRgn, x, 0)) << x;
  for (int x : {0, 2000, 4499}) EXPECT_TRUE(::PtInRegion(hRgn, x, 1)) << x;
  // 2250 one-pixel runs in the first row, one run in the second.
  const DWORD nBytes = ::GetRegionData(hRgn, 0, nullptr);
  std::vector<BYTE> data(nBytes);
  ASSERT_EQ(nBytes, ::GetRegionData(hRgn, nBytes, reinterpret_cast<RGNDATA*>(data.data())));
  EXPECT_EQ(2251u, reinterpret_cast<const RGNDATA*>(data.data())->rdh.nCount);
  ::DeleteObject(hRgn);
}

// The skin frame's region is the destination less the corner pixels whose
// alpha lies in the range, at each of the four corners; none outside it.
TEST(GdiTest, SkinFrameRegionCutsEachCorner) {
  TestBitmap skin = NamedPicture(6, 6, 32);
  skin.Put32(0, 0, 0, 0, 0, 0);      // top-left: clear
  skin.Put32(5, 0, 0, 0, 0, 40);     // top-right: alpha 40
  skin.Put32(0, 5, 0, 0, 0, 100);    // bottom-left: alpha 100
  skin.Put32(4, 4, 0, 0, 0, 101);    // bottom-right corner: alpha 101, outside the range
  const RECT dst = {0, 0, 40, 30}, src = {0, 0, 6, 6}, pad = {2, 2, 2, 2};
  HRGN hRgn = skin.CreateSkinFrameRegion(dst, src, pad, 0, 100);
  ASSERT_NE(hRgn, nullptr);
  const struct {
    int x, y;
    bool bIn;
  } points[] = {{0, 0, false}, {1, 0, true},  {39, 0, false}, {38, 0, true},  {0, 29, false},
                {0, 28, true}, {38, 28, true}, {39, 29, true}, {20, 15, true}, {40, 15, false}};
  for (const auto& p : points) EXPECT_EQ(p.bIn, ::PtInRegion(hRgn, p.x, p.y) != FALSE) << p.x << "," << p.y;
  ::DeleteObject(hRgn);
}

// The icon made from an image: the key's pixels transparent, and with the
// remapping the three greys of old bitmaps in the system's colours.
TEST(GdiTest, IconWithTheGreysRemapped) {
  const COLORREF greys[3] = {RGB(128, 128, 128), RGB(192, 192, 192), RGB(223, 223, 223)};
  const int sysColours[3] = {COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_3DLIGHT};
  TestBitmap bmp(4, 1, 32, kMasks32Alpha);
  for (int i = 0; i < 3; ++i) bmp.Put32(i, 0, GetBValue(greys[i]), GetGValue(greys[i]), GetRValue(greys[i]), 255);
  bmp.Put32(3, 0, 0xFF, 0, 0xFF, 255);  // the key: magenta
  for (const bool bRemap : {true, false}) {
    HICON hIcon = bmp.CreateHICON(bRemap, COLORREF(-1));
    ASSERT_NE(nullptr, hIcon) << bRemap;
    CExtBitmap back;
    ASSERT_TRUE(back.AssignFromHICON(hIcon));
    ::DestroyIcon(hIcon);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(bRemap ? ::GetSysColor(sysColours[i]) : greys[i], back.GetPixelColor(i, 0)) << bRemap << " " << i;
    BYTE a = 99;
    back.GetPixelColor(3, 0, &a);
    EXPECT_EQ(0, a) << "the key stays opaque";
  }
}

// A free key colour when the image uses the three usual ones: the smallest
// value from 1 up that no pixel has, first in the colour list.
TEST(GdiTest, FreeKeyColourWhenTheUsualThreeAreTaken) {
  TestBitmap bmp(5, 1, 32, kMasks32Alpha);
  const COLORREF used[5] = {RGB(255, 0, 255), RGB(0, 255, 0), RGB(192, 192, 192), COLORREF(1), COLORREF(3)};
  for (int i = 0; i < 5; ++i) bmp.Put32(i, 0, GetBValue(used[i]), GetGValue(used[i]), GetRValue(used[i]), 255);
  HBITMAP hBitmap = NULL;
  COLORREF clrKey = 0;
  std::vector<COLORREF> colours;
  ASSERT_TRUE(bmp.CreateBitmapOnFreeKeyColor(&hBitmap, &clrKey, NULL, &colours));
  EXPECT_EQ(COLORREF(2), clrKey);
  ASSERT_EQ(6u, colours.size());
  EXPECT_EQ(COLORREF(2), colours[0]);
  ::DeleteObject(hBitmap);
  // One of the usual three free: it is taken.
  bmp.Put32(1, 0, 0, 0, 9, 255);
  ASSERT_TRUE(bmp.CreateBitmapOnFreeKeyColor(&hBitmap, &clrKey));
  EXPECT_EQ(RGB(0, 255, 0), clrKey);
  ::DeleteObject(hBitmap);
}

// What GDI itself draws from a BMP file's header and bits.
bool DrawWithGdi(const std::vector<BYTE>& file, Canvas& canvas) {
  const BITMAPINFO* pInfo = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
  const DWORD off = file[10] | (file[11] << 8) | (file[12] << 16) | (DWORD(file[13]) << 24);
  const LONG h = pInfo->bmiHeader.biHeight < 0 ? -pInfo->bmiHeader.biHeight : pInfo->bmiHeader.biHeight;
  return ::StretchDIBits(canvas.dc(), 0, 0, pInfo->bmiHeader.biWidth, h, 0, 0, pInfo->bmiHeader.biWidth, h,
                         file.data() + off, pInfo, DIB_RGB_COLORS, SRCCOPY) > 0;
}

TEST(GdiTest, ReaderAgreesWithGdiOnHandBuiltStreams) {
  for (const char* name : {"hand_rle4", "hand_565", "hand_555", "hand_555_bitfields", "hand_topdown24", "im_rle8",
                           "im_pal4", "im_mono1"}) {
    std::vector<BYTE> file;
    ASSERT_TRUE(orvo::test::ReadFile(orvo::test::DataPath(std::string("gui/bmp/") + name + ".bmp"), file));
    CExtBitmap ours;
    ASSERT_TRUE(ours.LoadBmpFromBuffer(file.data(), static_cast<UINT>(file.size()), true)) << name;
    const CSize size = ours.GetSize();
    Canvas gdi(size.cx, size.cy);
    gdi.Fill(RGB(1, 1, 1));
    ASSERT_TRUE(DrawWithGdi(file, gdi)) << name;
    int bad = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF a = ours.GetPixelColor(x, y), b = gdi.Color(x, y);
        // GDI leaves pixels that RLE codes skip (end of row or of the
        // picture before the row is full) as they were; we hold index 0.
        if (b == RGB(1, 1, 1)) continue;
        // GDI expands 5- and 6-bit channels by rounding, we truncate.
        for (int shift : {0, 8, 16})
          if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1 && bad++ < 4)
            ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << a << " vs " << b;
      }
    EXPECT_EQ(bad, 0) << name;
  }
}

TEST(GdiTest, BitmapResourceLoadsWithoutFileHeader) {
  CExtBitmap img;
  ASSERT_TRUE(img.LoadBmpResource(MAKEINTRESOURCE(101), RT_BITMAP, ::GetModuleHandle(NULL), true));
  std::vector<BYTE> rgba;
  ASSERT_TRUE(orvo::test::ReadFile(orvo::test::DataPath("gui/bmp/im_pal4.rgba"), rgba));
  const CSize size = img.GetSize();
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size.cx) * size.cy * 4);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const BYTE* e = &rgba[(static_cast<std::size_t>(y) * size.cx + x) * 4];
      EXPECT_EQ(img.GetPixelColor(x, y), RGB(e[0], e[1], e[2])) << x << "," << y;
    }
  EXPECT_FALSE(img.LoadBmpResource(MAKEINTRESOURCE(999), RT_BITMAP, ::GetModuleHandle(NULL)));
}

TEST(GdiTest, PictureForPeople) {
  // A skin: a rounded, half-transparent frame with a lighter inside.
  TestBitmap skin(24, 24, 32, kMasks32Alpha);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int dx = std::min(x, 23 - x), dy = std::min(y, 23 - y);
      const bool corner = dx + dy < 3;
      const bool border = dx < 6 || dy < 6;
      const BYTE v = static_cast<BYTE>(border ? 60 + 10 * std::min(dx, dy) : 200);
      skin.Put32(x, y, 230, v, static_cast<BYTE>(v / 2), corner ? 0 : (border ? 230 : 160));
    }
  TestBitmap blob = AlphaPicture(64, 20);
  Canvas canvas(360, 150);
  canvas.Checker(10);
  const RECT src = {0, 0, 24, 24}, pad = {6, 6, 6, 6};
  const RECT stretched = {10, 10, 170, 140}, tiled = {190, 10, 350, 80};
  ASSERT_TRUE(skin.AlphaBlendNineGrid(canvas.dc(), stretched, src, pad, 2, true, true, 255));
  ASSERT_TRUE(skin.AlphaBlendNineGrid(canvas.dc(), tiled, src, pad, 5, true, true, 200));
  EXPECT_EQ(blob.AlphaBlendWhole(canvas.dc(), 190, 95, 160, 40, 255), 0);
  EXPECT_TRUE(orvo::test::WritePng("skin_and_blend.png", canvas.ToImage()));
  // The transparent corner shows the checkerboard beneath.
  EXPECT_EQ(canvas.Color(10, 10), RGB(210, 210, 210));
}

}  // namespace
