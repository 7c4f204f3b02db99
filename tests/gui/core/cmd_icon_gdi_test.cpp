// Command icons with GDI under Wine: icons and bitmaps in (borrowed ones
// kept, failed ones leaving the icon as it was), transparent icons, painting
// at the icon's own size and never past it, and no objects left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExtCmdIcon.h"
#include "ExtImageList.h"
#include "ExtPaintManager.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "import_redirect.h"
#include "test_support.h"

using orvo::test::DibCanvas;
using orvo::test::GdiObjectCount;

namespace {

// A 4 x 4 icon: opaque blue top half, clear bottom half; or, without
// alpha, blue that only its (all black) mask makes opaque.
HICON MakeHicon(bool bWithAlpha = true) {
  DibCanvas color(4, 4);
  color.Fill(RGB(0, 0, 255), bWithAlpha ? 255 : 0);
  for (int y = 2; y < 4 && bWithAlpha; ++y)
    for (int x = 0; x < 4; ++x)
      color.At(x, y)[3] = 0;
  HBITMAP hMask = ::CreateBitmap(4, 4, 1, 1, nullptr);
  ICONINFO ii = {};
  ii.fIcon = TRUE;
  ii.hbmColor = color.bitmap();
  ii.hbmMask = hMask;
  HICON hIcon = ::CreateIconIndirect(&ii);
  ::DeleteObject(hMask);
  return hIcon;
}

TEST(CmdIconGdi, BorrowedIconsAreKeptOwnedOnesDestroyed) {
  HICON hIcon = MakeHicon();
  ASSERT_NE(nullptr, hIcon);
  CExtCmdIcon icon;
  icon.AssignFromHICON(hIcon, true);
  EXPECT_EQ(CSize(4, 4), icon.GetSize());
  ICONINFO ii = {};
  ASSERT_TRUE(::GetIconInfo(hIcon, &ii)) << "a kept icon was destroyed";
  ::DeleteObject(ii.hbmColor);
  ::DeleteObject(ii.hbmMask);
  icon.AssignFromHICON(hIcon, false);  // ours now: destroyed after reading
  EXPECT_FALSE(icon.IsEmpty());
  EXPECT_FALSE(::GetIconInfo(hIcon, &ii)) << "an icon handed over was not destroyed";
}

TEST(CmdIconGdi, AFailedLoadLeavesTheIconAsItWas) {
  HICON hIcon = MakeHicon();
  CExtCmdIcon icon;
  icon.AssignFromHICON(hIcon, false);
  ASSERT_FALSE(icon.IsEmpty());
  icon.AssignFromHBITMAP(reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(0x4321)), COLORREF(-1), nullptr,
                         true);
  EXPECT_EQ(CSize(4, 4), icon.GetSize());
  // A null handle empties it on purpose.
  icon.AssignFromHICON(nullptr, false);
  EXPECT_TRUE(icon.IsEmpty());
}

TEST(CmdIconGdi, KeyColourBecomesTransparent) {
  DibCanvas bmp(3, 1);
  bmp.Fill(RGB(255, 0, 255), 255);
  bmp.At(1, 0)[0] = 10;  // one pixel of another colour
  CExtCmdIcon icon;
  icon.AssignFromHBITMAP(bmp.bitmap(), RGB(255, 0, 255), nullptr, true);
  ASSERT_FALSE(icon.IsEmpty());
  BYTE a0 = 99, a1 = 99;
  icon.m_bmpNormal.GetPixelColor(0, 0, &a0);
  icon.m_bmpNormal.GetPixelColor(1, 0, &a1);
  EXPECT_EQ(0, a0);
  EXPECT_EQ(255, a1);
}

// A bitmap of any depth loses its key colour: the image is made 32 bits
// before the key is applied. Pixel 0 holds magenta, pixel 1 green.
TEST(CmdIconGdi, KeyColourBecomesTransparentAtEveryDepth) {
  for (const WORD nBits : {1, 4, 8, 16, 24, 32}) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } bmi = {};
    bmi.header.biSize = sizeof(BITMAPINFOHEADER);
    bmi.header.biWidth = 2;
    bmi.header.biHeight = 1;
    bmi.header.biPlanes = 1;
    bmi.header.biBitCount = nBits;
    bmi.header.biCompression = BI_RGB;
    bmi.colors[0] = RGBQUAD{255, 0, 255, 0};
    bmi.colors[1] = RGBQUAD{0, 255, 0, 0};
    void* pvBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bmi), DIB_RGB_COLORS, &pvBits,
                                         nullptr, 0);
    ASSERT_NE(nullptr, hBitmap) << nBits;
    BYTE* p = static_cast<BYTE*>(pvBits);
    switch (nBits) {
      case 1: p[0] = 0x40; break;                          // index 0, then 1
      case 4: p[0] = 0x01; break;
      case 8: p[0] = 0, p[1] = 1; break;
      case 16: p[0] = 0x1F, p[1] = 0x7C, p[2] = 0xE0, p[3] = 0x03; break;  // 5-5-5
      case 24: p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 0, p[4] = 255, p[5] = 0; break;
      case 32: p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 0, p[4] = 0, p[5] = 255, p[6] = 0, p[7] = 0; break;
    }
    ::GdiFlush();
    CExtCmdIcon icon;
    icon.AssignFromHBITMAP(hBitmap, RGB(255, 0, 255), nullptr, false);
    ASSERT_FALSE(icon.IsEmpty()) << nBits;
    EXPECT_EQ(32, icon.m_bmpNormal.GetBitsPerPixel()) << nBits;
    BYTE a0 = 99, a1 = 99;
    EXPECT_EQ(RGB(255, 0, 255), icon.m_bmpNormal.GetPixelColor(0, 0, &a0)) << nBits;
    EXPECT_EQ(RGB(0, 255, 0), icon.m_bmpNormal.GetPixelColor(1, 0, &a1)) << nBits;
    EXPECT_EQ(0, a0) << nBits << " bits: the key stays opaque";
    EXPECT_EQ(255, a1) << nBits;
  }
}

// Image lists made and not yet destroyed, counted at this program's
// imports (the library and its framework are linked in statically).
long g_nLiveImageLists = 0;
long g_nImageListsMade = 0;
UINT g_nLastImageListFlags = 0;
decltype(&::ImageList_Create) g_pfnRealCreate = nullptr;
decltype(&::ImageList_Destroy) g_pfnRealDestroy = nullptr;

HIMAGELIST WINAPI CountedImageListCreate(int cx, int cy, UINT flags, int nInitial, int nGrow) {
  HIMAGELIST hList = g_pfnRealCreate(cx, cy, flags, nInitial, nGrow);
  if (hList != nullptr) ++g_nLiveImageLists, ++g_nImageListsMade, g_nLastImageListFlags = flags;
  return hList;
}

BOOL WINAPI CountedImageListDestroy(HIMAGELIST hList) {
  const BOOL bDone = g_pfnRealDestroy(hList);
  if (bDone) --g_nLiveImageLists;
  return bDone;
}

// An icon read into an image keeps no image list behind, whichever way it
// is read: through the 32-bit list (an icon with alpha) or, after it, from
// the icon's own bitmaps (an icon without alpha, whose list is dropped).
TEST(CmdIconGdi, ReadingAnIconLeavesNoImageList) {
  HMODULE hComctl = ::GetModuleHandleA("comctl32.dll");
  ASSERT_NE(nullptr, hComctl);
  g_pfnRealCreate = reinterpret_cast<decltype(g_pfnRealCreate)>(
      reinterpret_cast<void*>(::GetProcAddress(hComctl, "ImageList_Create")));
  g_pfnRealDestroy = reinterpret_cast<decltype(g_pfnRealDestroy)>(
      reinterpret_cast<void*>(::GetProcAddress(hComctl, "ImageList_Destroy")));
  ASSERT_TRUE(g_pfnRealCreate != nullptr && g_pfnRealDestroy != nullptr);
  orvo::test::ImportRedirect create("comctl32.dll", "ImageList_Create",
                                    reinterpret_cast<void*>(&CountedImageListCreate));
  orvo::test::ImportRedirect destroy("comctl32.dll", "ImageList_Destroy",
                                     reinterpret_cast<void*>(&CountedImageListDestroy));
  ASSERT_TRUE(create.Active() && destroy.Active());
  // Without alpha the list gives nothing and the bitmaps do.
  struct Case {
    const char* what;
    HICON hIcon;
  } const cases[] = {{"alpha", MakeHicon(true)}, {"no alpha", MakeHicon(false)}};
  for (const Case& c : cases) {
    g_nLiveImageLists = g_nImageListsMade = 0;
    CExtBitmap image;
    EXPECT_TRUE(image.AssignFromHICON(c.hIcon)) << c.what;
    EXPECT_EQ(CSize(4, 4), image.GetSize()) << c.what;
    BYTE alpha = 0;
    EXPECT_EQ(RGB(0, 0, 255), image.GetPixelColor(0, 0, &alpha)) << c.what;
    EXPECT_EQ(255, alpha) << c.what;
    EXPECT_EQ(1, g_nImageListsMade) << c.what;
    EXPECT_EQ(UINT(ILC_COLOR32), g_nLastImageListFlags) << c.what;
    EXPECT_EQ(0, g_nLiveImageLists) << c.what << ": image lists left behind";
    ::DestroyIcon(c.hIcon);
  }
}

// The image list that reads an icon's pixels: 32 bits, the icon added at
// the end.
TEST(CmdIconGdi, ImageListTakesAnIcon) {
  HICON hIcon = MakeHicon();
  {
    CExtImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32, 1, 1));
    EXPECT_EQ(0, list.Add(hIcon));
    EXPECT_EQ(1, list.Add(hIcon));
    EXPECT_EQ(2, list.GetImageCount());
    IMAGEINFO info = {};
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    BITMAP bm = {};
    ASSERT_NE(0, ::GetObject(info.hbmImage, sizeof(bm), &bm));
    EXPECT_EQ(32, bm.bmBitsPixel);
  }
  ::DestroyIcon(hIcon);
}

TEST(CmdIconGdi, TransparentIconsPaintNothing) {
  CExtCmdIcon icon;
  ASSERT_TRUE(icon.CreateTransparent(nullptr, COLORREF(-1), 16, 16));
  EXPECT_FALSE(icon.CreateTransparent(nullptr, COLORREF(-1), 0, 16));
  DibCanvas canvas(20, 20);
  canvas.Fill(RGB(10, 20, 30));
  icon.Paint(nullptr, canvas.dc(), 2, 2, -1, -1, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(RGB(10, 20, 30), canvas.Color(x, y)) << x << "," << y;
}

// The check mark and the radio dot as icons: the menu mark at
// (cx / 2 - 3, cy / 2 - 3), the key colour transparent.
TEST(CmdIconGdi, GlyphIconsHoldTheMenuMarkAtTheirCentre) {
  struct Case {
    const char* name;
    bool bDot;
    int cx, cy;
    COLORREF clrGlyph;
  } cases[] = {
      {"check 24x16", false, 24, 16, RGB(0, 0, 128)},
      {"dot 24x16", true, 24, 16, RGB(0, 0, 128)},
      {"check 9x9", false, 9, 9, RGB(200, 0, 0)},
      {"magenta check", false, 16, 16, RGB(255, 0, 255)},  // the key moves to light green
  };
  for (const Case& c : cases) {
    CExtCmdIcon icon;
    const bool bMade = c.bDot ? icon.CreateRadioDot(nullptr, c.clrGlyph, COLORREF(-1), c.cx, c.cy)
                              : icon.CreateCheckMark(nullptr, c.clrGlyph, COLORREF(-1), c.cx, c.cy);
    ASSERT_TRUE(bMade) << c.name;
    DibCanvas actual(c.cx, c.cy), expected(c.cx, c.cy);
    actual.Fill(RGB(255, 255, 255));
    expected.Fill(RGB(255, 255, 255));
    icon.Paint(nullptr, actual.dc(), 0, 0, -1, -1, 0);
    if (c.bDot)
      PaintMenuRadioDot(expected.dc(), c.cx / 2 - 3, c.cy / 2 - 3, c.clrGlyph);
    else
      PaintMenuCheckMark(expected.dc(), c.cx / 2 - 3, c.cy / 2 - 3, c.clrGlyph);
    EXPECT_EQ("", actual.FirstDifference(expected)) << c.name;
  }
  CExtCmdIcon icon;
  EXPECT_FALSE(icon.CreateCheckMark(nullptr, RGB(0, 0, 0), COLORREF(-1), 0, 16));
  EXPECT_FALSE(icon.CreateRadioDot(nullptr, RGB(0, 0, 0), COLORREF(-1), 16, 0));
  // A glyph colour of -1 is the look's text colour.
  CExtPaintManagerXP pm;
  pm.SyncSysColors();
  ASSERT_TRUE(icon.CreateCheckMark(&pm, COLORREF(-1), COLORREF(-1), 16, 16));
  DibCanvas canvas(16, 16);
  canvas.Fill(RGB(255, 255, 255));
  icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, 0);
  EXPECT_EQ(pm.GetColor(kExtClrTextOut), canvas.Color(16 / 2 - 3, 16 / 2 - 3 + 2)) << "the check's left stroke";
}

TEST(CmdIconGdi, PaintUsesTheIconsOwnSizeAndNeverMore) {
  CExtCmdIcon icon;
  icon.AssignFromHICON(MakeHicon(), false);
  ASSERT_FALSE(icon.IsEmpty());
  struct Case {
    int cx, cy;
  } cases[] = {{-1, -1}, {4, 4}, {40, 40}};
  for (const Case& c : cases) {
    DibCanvas canvas(12, 12);
    canvas.Fill(RGB(255, 255, 255));
    icon.Paint(nullptr, canvas.dc(), 1, 1, c.cx, c.cy, 0);
    EXPECT_EQ(RGB(0, 0, 255), canvas.Color(1, 1)) << c.cx;
    EXPECT_EQ(RGB(0, 0, 255), canvas.Color(4, 2)) << c.cx;
    EXPECT_EQ(RGB(255, 255, 255), canvas.Color(1, 3)) << c.cx << ": the clear half";
    EXPECT_EQ(RGB(255, 255, 255), canvas.Color(5, 1)) << c.cx << ": past the icon";
    EXPECT_EQ(RGB(255, 255, 255), canvas.Color(1, 5)) << c.cx << ": past the icon";
  }
  DibCanvas canvas(8, 8);
  canvas.Fill(RGB(255, 255, 255));
  icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, 1);  // disabled: faded
  const COLORREF disabled = canvas.Color(0, 0);
  EXPECT_NE(RGB(0, 0, 255), disabled);
  EXPECT_NE(RGB(255, 255, 255), disabled);
}

// An icon keeps what it blends between paints: whatever changes its pixels
// must show at the next paint, not the picture of an earlier one.
TEST(CmdIconGdi, APaintShowsThePixelsOfThatMoment) {
  CExtCmdIcon icon;
  icon.AssignFromHICON(MakeHicon(), false);
  DibCanvas canvas(8, 8);
  canvas.Fill(RGB(255, 255, 255));
  icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, 0);
  ASSERT_EQ(RGB(0, 0, 255), canvas.Color(1, 1));
  icon.m_bmpNormal.SetAlphaForColorRange(RGB(0, 0, 255), 0, 0);
  canvas.Fill(RGB(255, 255, 255));
  icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, 0);
  EXPECT_EQ(RGB(255, 255, 255), canvas.Color(1, 1)) << "the blue half was made clear after the first paint";
  icon.AssignFromHICON(MakeHicon(), false);
  canvas.Fill(RGB(255, 255, 255));
  icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, 0);
  EXPECT_EQ(RGB(0, 0, 255), canvas.Color(1, 1)) << "a new icon was assigned";
  CExtCmdIcon copy;
  copy.AssignFromOther(icon);
  copy.m_bmpNormal.MakeMonochrome(RGB(255, 255, 255));
  canvas.Fill(RGB(0, 0, 0));
  icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, 0);
  EXPECT_EQ(RGB(0, 0, 255), canvas.Color(1, 1)) << "a copy's change reached the original";
}

TEST(CmdIconGdi, DisabledImageFollowsTheLook) {
  CExtPaintManager classic;  // the classic look: plain grey, alpha cut by three quarters
  CExtCmdIcon icon;
  icon.AssignFromHICON(MakeHicon(), false);
  const CExtBitmap& disabled = icon.GetStateImage(1, &classic);
  BYTE alpha = 0;
  const COLORREF clr = disabled.GetPixelColor(0, 0, &alpha);
  EXPECT_NEAR(63, alpha, 1);
  EXPECT_EQ(GetRValue(clr), GetGValue(clr));
  EXPECT_EQ(GetGValue(clr), GetBValue(clr));
  const ExtDisabledIconLook look = CExtCmdIcon::LookOf(&classic);
  EXPECT_TRUE(look.bManager);
  EXPECT_EQ(static_cast<unsigned>(classic.GetThemeId()), look.nThemeId);
}

TEST(CmdIconGdi, EffectsPaintInsideTheIcon) {
  CExtCmdIcon icon;
  icon.AssignFromHICON(MakeHicon(), false);
  DibCanvas canvas(10, 10);
  canvas.Fill(RGB(255, 255, 255));
  icon.PaintTinted(nullptr, canvas.dc(), RGB(200, 0, 0), 0, 0, -1, -1);
  const COLORREF tinted = canvas.Color(0, 0);
  EXPECT_GT(GetRValue(tinted), GetBValue(tinted));
  icon.PaintSilhouette(nullptr, canvas.dc(), RGB(0, 0, 0), 5, 5, -1, -1);
  const COLORREF grey = canvas.Color(5, 5);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  icon.PaintEmbossed(nullptr, canvas.dc(), RGB(128, 128, 128), 0, 5, -1, -1);
  EXPECT_EQ(RGB(255, 255, 255), canvas.Color(0, 9)) << "the clear half stays clear";
}

// The embossed icon is two copies: a lighter one one pixel right and down,
// and the toned one over it at the place asked.
TEST(CmdIconGdi, EmbossedIconHasItsLighterCopyOnePixelRightAndDown) {
  DibCanvas picture(3, 3);
  picture.Fill(RGB(0, 0, 0), 0);
  picture.At(0, 0)[0] = 200, picture.At(0, 0)[1] = 40, picture.At(0, 0)[2] = 10, picture.At(0, 0)[3] = 255;
  CExtCmdIcon icon;
  icon.AssignFromHBITMAP(picture.bitmap(), COLORREF(-1), nullptr, true);
  ASSERT_FALSE(icon.IsEmpty());
  // Keep the pixels' own alpha: the bitmap came in opaque.
  icon.m_bmpNormal.SetAlphaForColorRange(RGB(0, 0, 0), 0, 0);
  DibCanvas canvas(8, 8);
  canvas.Fill(RGB(255, 255, 255));
  icon.PaintEmbossed(nullptr, canvas.dc(), RGB(0, 0, 160), 2, 2, -1, -1);
  const COLORREF toned = canvas.Color(2, 2), lighter = canvas.Color(3, 3);
  EXPECT_NE(RGB(255, 255, 255), toned);
  EXPECT_NE(RGB(255, 255, 255), lighter) << "no second copy at (x + 1, y + 1)";
  EXPECT_NE(toned, lighter);
  EXPECT_GT(GetRValue(lighter) + GetGValue(lighter) + GetBValue(lighter),
            GetRValue(toned) + GetGValue(toned) + GetBValue(toned));
  for (const POINT pt : {POINT{3, 2}, POINT{2, 3}, POINT{4, 4}, POINT{1, 1}})
    EXPECT_EQ(RGB(255, 255, 255), canvas.Color(pt.x, pt.y)) << pt.x << "," << pt.y;
}

TEST(CmdIconGdi, ManyIconsLeaveNothingBehind) {
  ASSERT_TRUE(GdiObjectCount::Install());
  DibCanvas canvas(20, 20);
  const auto before = GdiObjectCount::Take();
  for (int i = 0; i < 100; ++i) {
    CExtCmdIcon icon;
    icon.AssignFromHICON(MakeHicon(), false);
    icon.Paint(nullptr, canvas.dc(), 0, 0, -1, -1, i % 4);
    icon.PaintEmbossed(nullptr, canvas.dc(), RGB(1, 2, 3), 0, 0, -1, -1);
    CExtCmdIcon transparent;
    transparent.CreateTransparent(nullptr, RGB(1, 1, 1), 8, 8);
    HICON hCopy = icon.CreateHICON();
    ::DestroyIcon(hCopy);
  }
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

}  // namespace

namespace {

// Icon files made by ImageMagick from a known picture (tests/data/gui/icons,
// make_icons.py), painted in each state over white and compared with what
// the script computed from the same pixels: the picture itself for states
// 0, 2 and 3, the grey picture with half the alpha for state 1.
class IconFileTable : public ::testing::TestWithParam<const char*> {};

TEST_P(IconFileTable, StatesMatchTheReference) {
  const std::string name = GetParam();
  std::vector<std::uint8_t> ref;
  ASSERT_TRUE(orvo::test::ReadFile(orvo::test::DataPath("gui/icons/" + name + ".ref"), ref));
  constexpr int n = 16;
  ASSERT_EQ(static_cast<size_t>(2 * n * n * 3), ref.size());
  HICON hIcon = static_cast<HICON>(::LoadImageA(nullptr, orvo::test::DataPath("gui/icons/" + name + ".ico").c_str(),
                                                IMAGE_ICON, n, n, LR_LOADFROMFILE));
  ASSERT_NE(nullptr, hIcon);
  CExtCmdIcon icon;
  icon.AssignFromHICON(hIcon, false);
  ASSERT_EQ(CSize(n, n), icon.GetSize());
  DibCanvas strip(4 * n, n);
  strip.Fill(RGB(255, 255, 255));
  for (int nState = 0; nState < 4; ++nState)
    icon.Paint(nullptr, strip.dc(), nState * n, 0, -1, -1, nState);
  strip.SavePng("icon_" + name + "_states.png");
  int worst = 0;
  std::string where;
  for (int nState = 0; nState < 4; ++nState) {
    const std::uint8_t* expected = ref.data() + (nState == 1 ? n * n * 3 : 0);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const COLORREF got = strip.Color(nState * n + x, y);
        const std::uint8_t* e = expected + (y * n + x) * 3;
        const int d = std::max({std::abs(GetRValue(got) - e[0]), std::abs(GetGValue(got) - e[1]),
                                std::abs(GetBValue(got) - e[2])});
        if (d > worst) {
          worst = d;
          char text[96];
          std::snprintf(text, sizeof text, "state %d (%d, %d): got %d,%d,%d want %d,%d,%d", nState, x, y,
                        GetRValue(got), GetGValue(got), GetBValue(got), e[0], e[1], e[2]);
          where = text;
        }
      }
  }
  EXPECT_LE(worst, 1) << name << ": " << where;
}

INSTANTIATE_TEST_SUITE_P(Files, IconFileTable, ::testing::Values("alpha", "mask"));

}  // namespace
