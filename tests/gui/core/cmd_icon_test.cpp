// Command icons without GDI: state images and their ownership, the disabled
// image of each look, serialisation, scaling and assignment to itself.
#include <gtest/gtest.h>

#include "ExtCmdIcon.h"
#include "afxarchive.h"
#include "afxfile.h"
#include "image_test_support.h"

using orvo::test::TestBitmap;
using ExtImageBlock::kMasks32Alpha;

namespace {

// A 4 x 2 icon: opaque red, green, blue, white; then half-transparent grey
// and three clear pixels.
void MakeIcon(CExtCmdIcon& icon) {
  TestBitmap bmp(4, 2, 32, kMasks32Alpha);
  bmp.Put32(0, 0, 0, 0, 255, 255);
  bmp.Put32(1, 0, 0, 255, 0, 255);
  bmp.Put32(2, 0, 255, 0, 0, 255);
  bmp.Put32(3, 0, 255, 255, 255, 255);
  bmp.Put32(0, 1, 128, 128, 128, 128);
  for (LONG x = 1; x < 4; ++x)
    bmp.Put32(x, 1, 0, 0, 0, 0);
  icon.Empty();
  icon.m_bmpNormal.AssignFromOther(bmp);
}

BYTE AlphaAt(const CExtBitmap& bmp, int x, int y) {
  BYTE a = 0;
  bmp.GetPixelColor(x, y, &a);
  return a;
}

TEST(CmdIcon, DisabledImageIsBuiltOnceOnDemand) {
  CExtCmdIcon icon;
  MakeIcon(icon);
  EXPECT_TRUE(icon.m_bmpDisabled.IsEmpty());
  const CExtBitmap& disabled = icon.GetStateImage(1, nullptr);
  EXPECT_EQ(&icon.m_bmpDisabled, &disabled);
  EXPECT_FALSE(disabled.IsEmpty());
  // Built from the system colours: monochrome, alpha halved.
  EXPECT_EQ(127, AlphaAt(disabled, 0, 0));
  const BITMAPINFOHEADER* pBlock = icon.m_bmpDisabled.GetImageBlock();
  EXPECT_EQ(pBlock, icon.GetStateImage(1, nullptr).GetImageBlock()) << "rebuilt on the second call";
  // Generated, so thrown away with the system colours.
  icon.OnSyncSysColors();
  EXPECT_TRUE(icon.m_bmpDisabled.IsEmpty());
}

TEST(CmdIcon, StatesWithoutTheirOwnImageShowTheNormalOne) {
  CExtCmdIcon icon;
  MakeIcon(icon);
  EXPECT_EQ(&icon.m_bmpNormal, &icon.GetStateImage(2, nullptr));
  EXPECT_EQ(&icon.m_bmpNormal, &icon.GetStateImage(3, nullptr));
  EXPECT_EQ(&icon.m_bmpNormal, &icon.GetStateImage(0, nullptr));
  EXPECT_EQ(&icon.m_bmpNormal, &icon.GetStateImage(7, nullptr));
  // An owned state image is kept by the colour clean-up.
  icon.m_bmpState2.AssignFromOther(icon.m_bmpNormal);
  icon.m_dwFlags |= CExtCmdIcon::kOwnState2;
  icon.ClearGeneratedImages();
  EXPECT_EQ(&icon.m_bmpState2, &icon.GetStateImage(2, nullptr));
}

// A disabled image that the caller gave the icon is its own: neither
// painting any state nor a system-change notice replaces it.
TEST(CmdIcon, AnAssignedDisabledImageIsKept) {
  struct Step {
    const char* what;
    void (*run)(CExtCmdIcon&);
  } const steps[] = {
      {"state 1", [](CExtCmdIcon& icon) { icon.GetStateImage(1, nullptr); }},
      {"state 2", [](CExtCmdIcon& icon) { icon.GetStateImage(2, nullptr); }},
      {"state 3", [](CExtCmdIcon& icon) { icon.GetStateImage(3, nullptr); }},
      {"system colours", [](CExtCmdIcon& icon) { icon.OnSysColorChange(nullptr); }},
      {"settings", [](CExtCmdIcon& icon) { icon.OnSettingChange(nullptr, 0, nullptr); }},
      {"display", [](CExtCmdIcon& icon) { icon.OnDisplayChange(nullptr, 32, 800, 600); }},
      {"theme", [](CExtCmdIcon& icon) { icon.OnThemeChanged(nullptr, 0, 0); }},
      {"rebuild", [](CExtCmdIcon& icon) { icon.BuildDisabledImage(nullptr); }},
  };
  for (const Step& step : steps) {
    CExtCmdIcon icon;
    MakeIcon(icon);
    TestBitmap own(4, 2, 32, kMasks32Alpha);
    for (LONG x = 0; x < 4; ++x)
      for (LONG y = 0; y < 2; ++y) own.Put32(x, y, 200, 10, 20, 255);
    icon.m_bmpDisabled.AssignFromOther(own);
    icon.m_dwFlags |= CExtCmdIcon::kOwnDisabled;
    const BITMAPINFOHEADER* pBlock = icon.m_bmpDisabled.GetImageBlock();
    step.run(icon);
    EXPECT_EQ(pBlock, icon.m_bmpDisabled.GetImageBlock()) << step.what;
    BYTE a = 0;
    EXPECT_EQ(RGB(20, 10, 200), icon.m_bmpDisabled.GetPixelColor(3, 1, &a)) << step.what;
    EXPECT_EQ(255, a) << step.what;
    EXPECT_EQ(DWORD(CExtCmdIcon::kOwnDisabled), icon.m_dwFlags) << step.what;
  }
}

// Painting a state without its own image builds the missing disabled image
// once; later paints of that state leave it as it is.
TEST(CmdIcon, PaintingStatesTwoAndThreeBuildsTheDisabledImageOnce) {
  for (int nState : {2, 3}) {
    CExtCmdIcon icon;
    MakeIcon(icon);
    EXPECT_EQ(&icon.m_bmpNormal, &icon.GetStateImage(nState, nullptr)) << nState;
    ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty()) << nState;
    // A mark in the built image shows whether it was made anew.
    RGBQUAD mark = {1, 2, 3, 4};
    ASSERT_TRUE(icon.m_bmpDisabled.SetPixel(0, 0, mark, true, true, true, true));
    icon.GetStateImage(nState, nullptr);
    icon.GetStateImage(1, nullptr);
    BYTE a = 0;
    EXPECT_EQ(RGB(3, 2, 1), icon.m_bmpDisabled.GetPixelColor(0, 0, &a)) << "rebuilt when painting state " << nState;
    EXPECT_EQ(4, a) << nState;
  }
}

// Each of the four system notices throws a generated disabled image away
// and builds it anew at once.
TEST(CmdIcon, SystemNoticesBuildTheGeneratedImageAnew) {
  struct Notice {
    const char* what;
    void (*run)(CExtCmdIcon&);
  } const notices[] = {
      {"system colours", [](CExtCmdIcon& icon) { icon.OnSysColorChange(nullptr); }},
      {"settings", [](CExtCmdIcon& icon) { icon.OnSettingChange(nullptr, 0, nullptr); }},
      {"display", [](CExtCmdIcon& icon) { icon.OnDisplayChange(nullptr, 32, 800, 600); }},
      {"theme", [](CExtCmdIcon& icon) { icon.OnThemeChanged(nullptr, 0, 0); }},
  };
  for (const Notice& notice : notices) {
    CExtCmdIcon icon;
    MakeIcon(icon);
    icon.GetStateImage(1, nullptr);
    const RGBQUAD mark = {1, 2, 3, 4};
    ASSERT_TRUE(icon.m_bmpDisabled.SetPixel(0, 0, mark)) << notice.what;
    notice.run(icon);
    ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty()) << notice.what;
    EXPECT_NE(RGB(3, 2, 1), icon.m_bmpDisabled.GetPixelColor(0, 0)) << notice.what;
    EXPECT_EQ(127, AlphaAt(icon.m_bmpDisabled, 0, 0)) << notice.what;
  }
}

// The XP look's disabled icons lose their pure white: it becomes clear,
// while a white one step off stays half opaque like the rest.
TEST(CmdIcon, XpDisabledImagesClearPureWhite) {
  ExtDisabledIconLook xp;
  xp.bManager = true;
  xp.nThemeId = kExtThemeXp;
  ExtDisabledIconLook classic = xp;
  classic.nThemeId = kExtThemeClassic;
  CExtCmdIcon icon;
  MakeIcon(icon);
  RGBQUAD nearWhite = {255, 255, 254, 255};
  ASSERT_TRUE(icon.m_bmpNormal.SetPixel(2, 0, nearWhite));
  CExtBitmap image(icon.m_bmpNormal);
  ASSERT_TRUE(ExtMakeDisabledImage(image, xp));
  EXPECT_EQ(0, AlphaAt(image, 3, 0)) << "pure white";
  EXPECT_EQ(127, AlphaAt(image, 2, 0)) << "near white";
  EXPECT_EQ(127, AlphaAt(image, 0, 0)) << "red";
  CExtBitmap other(icon.m_bmpNormal);
  ASSERT_TRUE(ExtMakeDisabledImage(other, classic));
  EXPECT_EQ(63, AlphaAt(other, 3, 0)) << "the classic look keeps white";
}

TEST(CmdIcon, DisabledLooks) {
  struct Case {
    const char* name;
    ExtDisabledIconLook look;
    BYTE alpha;       // of the opaque red pixel
    bool grey;        // red, green and blue equal
  };
  ExtDisabledIconLook none;
  none.clrFace = RGB(212, 208, 200);
  ExtDisabledIconLook classic;
  classic.bManager = true;
  classic.nThemeId = kExtThemeClassic;
  ExtDisabledIconLook xp;
  xp.bManager = true;
  xp.nThemeId = kExtThemeXp;
  ExtDisabledIconLook office;
  office.bManager = true;
  office.nThemeId = kExtThemeOffice2003;
  office.clrFace = RGB(200, 200, 200);
  ExtDisabledIconLook tinted = office;
  tinted.nXpColorScheme = kExtSchemeBlue;
  tinted.clrTint = RGB(90, 120, 200);
  tinted.fAlphaChange = -0.5;
  const Case cases[] = {
      {"no manager", none, 127, false},
      {"classic", classic, 63, true},
      {"xp", xp, 127, true},
      {"office without tint", office, 76, true},
      {"office tinted", tinted, 127, false},
  };
  for (const Case& c : cases) {
    CExtCmdIcon icon;
    MakeIcon(icon);
    CExtBitmap image(icon.m_bmpNormal);
    ASSERT_TRUE(ExtMakeDisabledImage(image, c.look)) << c.name;
    BYTE a = 0;
    const COLORREF clr = image.GetPixelColor(0, 0, &a);
    EXPECT_NEAR(c.alpha, a, 1) << c.name;
    if (c.grey) {
      EXPECT_EQ(GetRValue(clr), GetGValue(clr)) << c.name;
      EXPECT_EQ(GetGValue(clr), GetBValue(clr)) << c.name;
    }
    // Clear pixels stay clear.
    EXPECT_EQ(0, AlphaAt(image, 2, 1)) << c.name;
  }
}

TEST(CmdIcon, SerialisingWritesOwnedStateImagesOnly) {
  for (const DWORD dwFlags : {DWORD(0), DWORD(CExtCmdIcon::kOwnDisabled | CExtCmdIcon::kOwnState3)}) {
    CExtCmdIcon icon;
    MakeIcon(icon);
    icon.GetStateImage(1, nullptr);  // a generated disabled image is not written
    if (dwFlags & CExtCmdIcon::kOwnState3)
      icon.m_bmpState3.AssignFromOther(icon.m_bmpNormal);
    icon.m_dwFlags = dwFlags;
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      icon.Serialize(ar);
    }
    CMemFile single;
    {
      CArchive ar(&single, CArchive::store);
      CExtBitmap(icon.m_bmpNormal).Serialize(ar);
    }
    const ULONGLONG nImages = dwFlags == 0 ? 1 : 3;
    EXPECT_EQ(4 + nImages * single.GetLength(), file.GetLength()) << dwFlags;
    file.SeekToBegin();
    CExtCmdIcon loaded;
    {
      CArchive ar(&file, CArchive::load);
      loaded.Serialize(ar);
    }
    EXPECT_EQ(dwFlags, loaded.m_dwFlags);
    EXPECT_EQ(icon.GetSize(), loaded.GetSize());
    EXPECT_EQ(dwFlags != 0, !loaded.m_bmpDisabled.IsEmpty());
    EXPECT_EQ(dwFlags != 0, !loaded.m_bmpState3.IsEmpty());
  }
}

TEST(CmdIcon, AssigningToItselfKeepsTheIcon) {
  CExtCmdIcon icon;
  MakeIcon(icon);
  CExtCmdIcon& same = icon;
  icon = same;
  EXPECT_FALSE(icon.IsEmpty());
  icon.AssignFromOther(same);
  EXPECT_FALSE(icon.IsEmpty());
  EXPECT_TRUE(icon.AssignScaled(same, CSize(8, 4)));
  EXPECT_EQ(CSize(8, 4), icon.GetSize());
}

TEST(CmdIcon, Scaling) {
  CExtCmdIcon icon;
  EXPECT_FALSE(icon.Scale(CSize(16, 16)));
  MakeIcon(icon);
  EXPECT_FALSE(icon.Scale(CSize(0, 16)));
  EXPECT_TRUE(icon.Scale(CSize(4, 2)));
  icon.GetStateImage(1, nullptr);
  EXPECT_TRUE(icon.Scale(CSize(16, 8)));
  EXPECT_EQ(CSize(16, 8), icon.GetSize());
  EXPECT_EQ(CSize(16, 8), icon.m_bmpDisabled.GetSize());
  CExtCmdIcon copy(icon);
  EXPECT_EQ(CSize(16, 8), copy.GetSize());
  CExtCmdIcon empty;
  EXPECT_FALSE(copy.AssignScaled(empty, CSize(4, 4)));
}

}  // namespace
