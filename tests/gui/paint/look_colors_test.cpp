// The colours of each look, computed over a fake system: the numbers the
// looks are known by, the 256-colour rules, and repeated set-ups.
#include <gtest/gtest.h>

#include <memory>

#include "ExtColor.h"
#include "ExtPmLookColors.h"
#include "fake_pm_system.h"

namespace {

std::string Rgb(COLORREF c) {
  return "RGB(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
         std::to_string(GetBValue(c)) + ")";
}

// What an install does to the colours: the system colours, then the look.
void Install(ExtPmLookColors& look) {
  look.Table().StoreSystemColors();
  look.InitTranslatedColors();
}

struct IdColor {
  int nId;
  COLORREF clr;
};

// The Office 2007 R1 look over B0 = RGB(205, 205, 205), B1 = RGB(156, 193,
// 234): every channel of the HLS steps truncated, never rounded (1001 would
// read RGB(212, 228, 250) with rounding); the gray base's 3D entries tinted
// toward red by their saturation step.
const IdColor kR1Colors[] = {
    {1001, RGB(211, 228, 250)}, {1002, RGB(153, 153, 153)}, {2002, RGB(175, 175, 175)},
    {2003, RGB(40, 131, 232)},  {2005, RGB(204, 203, 203)}, {3000, RGB(226, 226, 226)},
    {3013, RGB(6, 6, 6)},       {15, RGB(205, 205, 205)},   {22, RGB(230, 224, 224)},
    {16, RGB(124, 101, 101)},   {21, RGB(51, 51, 51)},      {3015, RGB(239, 239, 239)},
};

TEST(LookColorsTest, Office2007R1ColorsInEverySchemeButSilver) {
  for (int nScheme : {ExtPmSystem::kSchemeNone, ExtPmSystem::kSchemeBlue, ExtPmSystem::kSchemeOlive}) {
    FakePmSystem sys;
    sys.SetTheme(nScheme);
    ExtPmLookColorsOffice2007R1 look(sys);
    Install(look);
    for (const IdColor& c : kR1Colors)
      EXPECT_EQ(Rgb(look.GetColor(c.nId)), Rgb(c.clr)) << "id " << c.nId << " scheme " << nScheme;
  }
}

TEST(LookColorsTest, Office2007R1Fixed3015AndMenuColorsFollowTheScheme) {
  FakePmSystem silver;
  silver.SetTheme(ExtPmSystem::kSchemeSilver);
  ExtPmLookColorsOffice2007R1 lookSilver(silver);
  Install(lookSilver);
  EXPECT_EQ(Rgb(lookSilver.GetColor(3015)), Rgb(RGB(239, 239, 239)));

  FakePmSystem blue;
  blue.SetTheme(ExtPmSystem::kSchemeBlue);
  ExtPmLookColorsOffice2007R1 lookBlue(blue);
  Install(lookBlue);
  EXPECT_EQ(Rgb(lookBlue.GetColor(1014)), Rgb(RGB(0, 45, 134)));
  EXPECT_EQ(Rgb(lookBlue.GetColor(1016)), Rgb(RGB(0, 45, 134)));

  FakePmSystem none;
  ExtPmLookColorsOffice2007R1 lookNone(none);
  Install(lookNone);
  EXPECT_EQ(Rgb(lookNone.GetColor(1013)), Rgb(RGB(205, 205, 205)));
}

TEST(LookColorsTest, Office2007R1ConstructorOnlyStoresItsColors) {
  FakePmSystem sys;
  ExtPmLookColorsOffice2007R1 look(sys);
  // Nothing is computed before the install: the table is empty and every id
  // answers the system's face colour, without reading past the table.
  EXPECT_EQ(look.Table().GetSize(), 0);
  EXPECT_EQ(look.GetColor(1001), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(22), sys.m_clrSys[15]);
  EXPECT_FALSE(look.SetThemedToolbarColors(RGB(205, 205, 205), RGB(156, 193, 234)));
  EXPECT_EQ(look.Table().GetSize(), 0);
  Install(look);
  EXPECT_EQ(Rgb(look.GetColor(1001)), Rgb(RGB(211, 228, 250)));
  // Once installed, new base colours are computed at once.
  EXPECT_TRUE(look.SetThemedToolbarColors(RGB(100, 100, 100), RGB(156, 193, 234)));
  EXPECT_EQ(Rgb(look.GetColor(15)), Rgb(RGB(100, 100, 100)));
}

TEST(LookColorsTest, RepeatedSetUpKeepsTheTableSizeAndPointsAtTheNewestColors) {
  FakePmSystem sys;
  ExtPmLookColorsOffice2007R1 look(sys);
  Install(look);
  const int nSize = look.Table().GetSize();
  const int nPos3000 = look.Table().PositionOf(3000);
  COLORREF before[36];
  for (int i = 0; i < 36; ++i) before[i] = look.GetColor(3000 + i);
  look.InitTranslatedColors();
  Install(look);
  for (int n = 0; n < 100; ++n) {
    look.Table().StoreSystemColors();
    look.InitTranslatedColors();
  }
  EXPECT_EQ(look.Table().GetSize(), nSize);
  EXPECT_EQ(look.Table().PositionOf(3000), nPos3000);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(look.GetColor(3000 + i), before[i]) << "id " << 3000 + i;
  // After a system-colour change the ids read the new colours.
  sys.m_clrSys[5] = RGB(250, 240, 230);
  look.Table().StoreSystemColors();
  look.InitTranslatedColors();
  EXPECT_EQ(look.GetColor(5), RGB(250, 240, 230));
  EXPECT_EQ(look.Table().GetSize(), nSize);
}

TEST(LookColorsTest, ClassicIdsFallBackToTheFaceColor) {
  FakePmSystem sys;
  sys.m_clrSys[49] = RGB(1, 2, 3);
  ExtPmLookColors look(sys);
  Install(look);
  EXPECT_EQ(look.GetColor(2001), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(3000), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(-5), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(49), RGB(1, 2, 3));
  EXPECT_EQ(look.GetColor(1019), sys.m_clrSys[13]);
  for (int i = 0; i < 10; ++i) look.Table().InstallColor(RGB(9, 9, 9));
  ASSERT_EQ(look.Table().GetSize(), 60);
  EXPECT_EQ(look.GetColor(59), RGB(9, 9, 9));
  EXPECT_EQ(look.GetColor(999), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(60), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetLookValue(), ExtPmLookColors::kLookClassic);
}

TEST(LookColorsTest, XpAt256ColorsUsesThePlainSystemColors) {
  FakePmSystem sys;
  sys.m_nBitsPerPixel = 8;
  ExtPmLookColorsXP look(sys);
  Install(look);
  EXPECT_EQ(look.GetColor(1000), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(1001), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(2001), sys.m_clrSys[5]);
  EXPECT_EQ(look.GetColor(2004), sys.m_clrSys[18]);
  EXPECT_EQ(look.GetColor(1011), sys.m_clrSys[20]);
  EXPECT_EQ(look.GetLookValue(), ExtPmLookColors::kLookXp);
  // With more colours the XP shades are mixtures, not system colours.
  sys.m_nBitsPerPixel = 16;
  look.InitTranslatedColors();
  EXPECT_EQ(look.GetColor(1011), RGB(0, 0, 0));
  EXPECT_NE(look.GetColor(1000), sys.m_clrSys[15]);
}

TEST(LookColorsTest, Office2003At256ColorsAddsOnlyTheShadowRole) {
  FakePmSystem sys;
  sys.m_nBitsPerPixel = 8;
  sys.SetTheme(ExtPmSystem::kSchemeBlue);
  ExtPmLookColorsXP xp(sys);
  ExtPmLookColorsOffice2003 office(sys);
  Install(xp);
  Install(office);
  for (int nId = 1000; nId <= 3035; ++nId) {
    if (nId == 3014) continue;
    EXPECT_EQ(office.GetColor(nId), xp.GetColor(nId)) << "id " << nId;
  }
  EXPECT_EQ(xp.Table().PositionOf(3014), -1);
  EXPECT_EQ(office.GetColor(3014), sys.m_clrSys[16]);
  EXPECT_EQ(office.Table().GetSize(), xp.Table().GetSize() + 1);
}

TEST(LookColorsTest, Office2003FollowsTheOliveSchemeOnlyWithVisualStyles) {
  FakePmSystem sys;
  sys.SetTheme(ExtPmSystem::kSchemeOlive);
  ExtPmLookColorsOffice2003 look(sys);
  Install(look);
  EXPECT_TRUE(look.IsThemedScheme());
  EXPECT_EQ(Rgb(look.GetColor(3017)), Rgb(RGB(184, 199, 146)));
  EXPECT_EQ(look.m_arrClrIds2[0], 3021);
  EXPECT_EQ(look.m_nOffice2003Value, 3005);

  sys.SetTheme(ExtPmSystem::kSchemeNone);
  look.Table().StoreSystemColors();
  look.InitTranslatedColors();
  EXPECT_FALSE(look.IsThemedScheme());
  EXPECT_EQ(Rgb(look.GetColor(3017)), Rgb(AdjustColorHls(look.GetColor(2000), 0, -0.04, 0)));
  EXPECT_EQ(look.m_arrClrIds2[0], -1);
  EXPECT_EQ(look.m_nOffice2003Value, -1);
  // The plain path shares positions where the look does.
  EXPECT_EQ(look.Table().PositionOf(3006), look.Table().PositionOf(3007));
  EXPECT_EQ(look.Table().PositionOf(1019), look.Table().PositionOf(1020));
  EXPECT_EQ(look.Table().PositionOf(1021), look.Table().PositionOf(1018));
  // The 3D entries keep the system's colours without a theme.
  EXPECT_EQ(look.GetColor(15), sys.m_clrSys[15]);
}

TEST(LookColorsTest, ThemedPathSharesTheDarkFacePosition) {
  FakePmSystem sys;
  ExtPmLookColorsOffice2007R1 look(sys);
  Install(look);
  const ExtPmColorTable& t = look.Table();
  for (int nId : {1003, 1004, 1005, 1006, 1007, 1008, 1009, 2008})
    EXPECT_EQ(t.PositionOf(nId), t.PositionOf(1002)) << nId;
  EXPECT_NE(t.PositionOf(2000), t.PositionOf(1000));
  EXPECT_NE(t.PositionOf(2002), t.PositionOf(2011));
  EXPECT_EQ(t.PositionOf(2006), 18);
  EXPECT_EQ(t.PositionOf(3014), 16);
  EXPECT_EQ(t.PositionOf(1016), t.PositionOf(1014));
  EXPECT_EQ(look.GetColor(3006), RGB(255, 251, 214));
  EXPECT_EQ(look.m_clrThinFrame, RGB(76, 76, 76));
  EXPECT_EQ(look.GetColor(2010), RGB(177, 187, 198));
}

}  // namespace
