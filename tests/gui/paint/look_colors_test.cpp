// The colours of each look, computed over a fake system: the numbers the
// looks are known by, the 256-colour rules, and repeated set-ups.
#include <gtest/gtest.h>

#include <memory>

#include "ExtColor.h"
#include "ExtPmLookColors.h"
#include "fake_pm_system.h"

namespace {

// Computes each look's colour table over a fake system whose colours, bit depth and scheme the
// tests set directly. Install stores the system colours and then lets the look add its own;
// GetColor afterwards resolves an id through the table, falling back to the face colour when the
// id has no entry. Several ids may share one table position, so some tests compare positions as
// well as colours. Rgb turns colours into text so that a failure prints readable channels.
std::string Rgb(COLORREF c) {
  return "RGB(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
         std::to_string(GetBValue(c)) + ")";
}

// What an install does to the colours: the system colours, then the look.
void Install(ExtPmLookColors& look) {
  // The system entries go in first because the look's colours are worked out from them and placed
  // on top; in the other order the look would compute from an empty or outdated table.
  look.Table().StoreSystemColors();
  look.InitTranslatedColors();
}

// An expected colour for one id. Ids are either named roles or plain system colour indexes such as
// 15 and 22.
struct IdColor {
  int nId;
  COLORREF clr;
};

// The Office 2007 R1 look over B0 = RGB(205, 205, 205), B1 = RGB(156, 193,
// 234): every channel of the HLS steps truncated, never rounded (kExtClr3dFaceIn
// would read RGB(212, 228, 250) with rounding); the gray base's 3D entries tinted
// toward red by their saturation step.
const IdColor kR1Colors[] = {
    {kExtClr3dFaceIn, RGB(211, 228, 250)},
    {kExtClr3dLightOut, RGB(153, 153, 153)},
    {kExtXpClrSeparator, RGB(175, 175, 175)},
    {kExtXpClrHotPushedFace, RGB(40, 131, 232)},
    {kExtXpClrRarelyUsedFace, RGB(204, 203, 203)},
    {kExt2003ClrBackLight, RGB(226, 226, 226)},
    {kExt2003ClrText, RGB(6, 6, 6)},
    {15, RGB(205, 205, 205)},
    {22, RGB(230, 224, 224)},
    {16, RGB(124, 101, 101)},
    {21, RGB(51, 51, 51)},
    {kExt2003ClrGradientLight, RGB(239, 239, 239)},
};

TEST(LookColorsTest, Office2007R1ColorsInEverySchemeButSilver) {
  // A new system and look for each scheme, so no colour can carry over from the previous round.
  // The same numbers are expected with no scheme at all.
  for (int nScheme : {kExtSchemeNone, kExtSchemeBlue, kExtSchemeOlive}) {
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
  silver.SetTheme(kExtSchemeSilver);
  ExtPmLookColorsOffice2007R1 lookSilver(silver);
  Install(lookSilver);
  EXPECT_EQ(Rgb(lookSilver.GetColor(kExt2003ClrGradientLight)), Rgb(RGB(239, 239, 239)));

  FakePmSystem blue;
  blue.SetTheme(kExtSchemeBlue);
  ExtPmLookColorsOffice2007R1 lookBlue(blue);
  Install(lookBlue);
  // The menu text takes the blue scheme's dark blue, and normal and selected text must agree.
  EXPECT_EQ(Rgb(lookBlue.GetColor(kExtClrWindowTextOut)), Rgb(RGB(0, 45, 134)));
  EXPECT_EQ(Rgb(lookBlue.GetColor(kExtClrSelTextOut)), Rgb(RGB(0, 45, 134)));

  FakePmSystem none;
  ExtPmLookColorsOffice2007R1 lookNone(none);
  Install(lookNone);
  // Without a scheme this role shows the look's first base colour unchanged.
  EXPECT_EQ(Rgb(lookNone.GetColor(kExtClrWindowIn)), Rgb(RGB(205, 205, 205)));
}

TEST(LookColorsTest, Office2007R1ConstructorOnlyStoresItsColors) {
  FakePmSystem sys;
  ExtPmLookColorsOffice2007R1 look(sys);
  // Nothing is computed before the install: the table is empty and every id
  // answers the system's face colour, without reading past the table.
  EXPECT_EQ(look.Table().GetSize(), 0);
  EXPECT_EQ(look.GetColor(kExtClr3dFaceIn), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(22), sys.m_clrSys[15]);
  // New base colours are refused while the table is empty, and the attempt must not create
  // entries.
  EXPECT_FALSE(look.SetThemedToolbarColors(RGB(205, 205, 205), RGB(156, 193, 234)));
  EXPECT_EQ(look.Table().GetSize(), 0);
  Install(look);
  EXPECT_EQ(Rgb(look.GetColor(kExtClr3dFaceIn)), Rgb(RGB(211, 228, 250)));
  // Once installed, new base colours are computed at once.
  EXPECT_TRUE(look.SetThemedToolbarColors(RGB(100, 100, 100), RGB(156, 193, 234)));
  // Id 15 is the first base colour itself, so it shows at once whether the table was recomputed
  // without another install.
  EXPECT_EQ(Rgb(look.GetColor(15)), Rgb(RGB(100, 100, 100)));
}

TEST(LookColorsTest, RepeatedSetUpKeepsTheTableSizeAndPointsAtTheNewestColors) {
  FakePmSystem sys;
  ExtPmLookColorsOffice2007R1 look(sys);
  Install(look);
  // Size and position are noted after the first install; every later set-up has to overwrite the
  // same entries.
  const int nSize = look.Table().GetSize();
  const int nPos3000 = look.Table().PositionOf(kExt2003ClrBackLight);
  COLORREF before[36];
  for (int i = 0; i < 36; ++i) before[i] = look.GetColor(kExt2003ClrBackLight + i);
  // Rebuilds the look's colours once without storing the system colours again, which must be just
  // as repeatable as a full install.
  look.InitTranslatedColors();
  Install(look);
  // A single entry appended per round would leave the table 100 entries larger, so even a small
  // leak fails the size check below.
  for (int n = 0; n < 100; ++n) {
    look.Table().StoreSystemColors();
    look.InitTranslatedColors();
  }
  EXPECT_EQ(look.Table().GetSize(), nSize);
  EXPECT_EQ(look.Table().PositionOf(kExt2003ClrBackLight), nPos3000);
  for (int i = 0; i < 36; ++i)
    EXPECT_EQ(look.GetColor(kExt2003ClrBackLight + i), before[i]) << "id " << kExt2003ClrBackLight + i;
  // After a system-colour change the ids read the new colours.
  sys.m_clrSys[5] = RGB(250, 240, 230);
  // Changing the system needs the full sequence: the stored system entries are refreshed before
  // the look's colours are derived from them again.
  look.Table().StoreSystemColors();
  look.InitTranslatedColors();
  EXPECT_EQ(look.GetColor(5), RGB(250, 240, 230));
  EXPECT_EQ(look.Table().GetSize(), nSize);
}

TEST(LookColorsTest, ClassicIdsFallBackToTheFaceColor) {
  FakePmSystem sys;
  // Slot 49 is the last system entry, so reading it back checks the upper edge of the direct
  // range.
  sys.m_clrSys[49] = RGB(1, 2, 3);
  ExtPmLookColors look(sys);
  Install(look);
  EXPECT_EQ(look.GetColor(kExtXpClrLightFace), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(kExt2003ClrBackLight), sys.m_clrSys[15]);
  // A negative id must be caught before it is used as an index.
  EXPECT_EQ(look.GetColor(-5), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(49), RGB(1, 2, 3));
  EXPECT_EQ(look.GetColor(kExtClrSelectionOut), sys.m_clrSys[13]);
  // The classic look adds no entries of its own: 50 system colours plus these ten make 60. The
  // last valid index is therefore 59, and 60, one past the end, falls back to the face colour.
  for (int i = 0; i < 10; ++i) look.Table().InstallColor(RGB(9, 9, 9));
  ASSERT_EQ(look.Table().GetSize(), 60);
  EXPECT_EQ(look.GetColor(59), RGB(9, 9, 9));
  EXPECT_EQ(look.GetColor(999), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(60), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetLookValue(), ExtPmLookColors::kLookClassic);
}

TEST(LookColorsTest, XpAt256ColorsUsesThePlainSystemColors) {
  FakePmSystem sys;
  // At 8 bits the roles below must equal system entries exactly; a mixed shade might not exist on
  // a palette screen.
  sys.m_nBitsPerPixel = 8;
  ExtPmLookColorsXP look(sys);
  Install(look);
  EXPECT_EQ(look.GetColor(kExtClr3dFaceOut), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(kExtClr3dFaceIn), sys.m_clrSys[15]);
  EXPECT_EQ(look.GetColor(kExtXpClrLightFace), sys.m_clrSys[5]);
  EXPECT_EQ(look.GetColor(kExtXpClrHotBorder), sys.m_clrSys[18]);
  EXPECT_EQ(look.GetColor(kExtClrTextIn), sys.m_clrSys[20]);
  EXPECT_EQ(look.GetLookValue(), ExtPmLookColors::kLookXp);
  // With more colours the XP shades are mixtures, not system colours.
  sys.m_nBitsPerPixel = 16;
  // Only the depth changed, not the system colours, so recomputing the look's part is enough.
  look.InitTranslatedColors();
  EXPECT_EQ(look.GetColor(kExtClrTextIn), RGB(0, 0, 0));
  EXPECT_NE(look.GetColor(kExtClr3dFaceOut), sys.m_clrSys[15]);
}

// Above 8 bits per pixel the XP look mixes the Windows Standard colours
// (window, face, shadow, dark shadow, text, selection): the values worked
// out by hand from the mixtures the look names.
TEST(LookColorsTest, XpAboveEightBitsMixesTheSystemColours) {
  // Both depths expect identical values, since the mixtures are computed at full precision and not
  // reduced to what a 16-bit screen can show.
  for (int nBits : {16, 32}) {
    FakePmSystem sys;
    sys.m_nBitsPerPixel = nBits;
    ExtPmLookColorsXP look(sys);
    Install(look);
    // Two of them worked through for red, with window 255, face 212 and selection 10: the outer
    // face is 16.5% window over face, 42.075 + 177.02 = 219.1, giving 219; the hot pushed face is
    // half window and half selection, 132.5, rounded up to 133.
    const struct {
      int nId;
      COLORREF clr;
    } expected[] = {
        {kExtClr3dFaceOut, RGB(219, 216, 209)},        {kExtClr3dFaceIn, RGB(182, 189, 210)},
        {kExtClr3dLightOut, RGB(112, 112, 112)},       {kExtClr3dShadowOut, RGB(112, 112, 112)},
        {kExtClr3dDkShadowIn, RGB(112, 112, 112)},     {kExtClrTextOut, RGB(0, 0, 0)},
        {kExtClrTextIn, RGB(0, 0, 0)},                 {kExtClrWindowOut, RGB(249, 248, 247)},
        {kExtClrWindowIn, RGB(249, 248, 247)},         {kExtClrSelTextIn, RGB(0, 0, 0)},
        {kExtXpClrBarFace, RGB(219, 216, 209)},        {kExtXpClrLightFace, RGB(249, 248, 247)},
        {kExtXpClrSeparator, RGB(166, 166, 166)},      {kExtXpClrHotPushedFace, RGB(133, 146, 181)},
        {kExtXpClrHotBorder, RGB(10, 36, 106)},        {kExtXpClrRarelyUsedFace, RGB(204, 200, 193)},
        {kExtXpClrPushedText, RGB(255, 255, 255)},     {kExtXpClrMenuBorder, RGB(102, 102, 102)},
        {kExtXpClrFloatBorderA, RGB(249, 248, 247)},   {kExtXpClrFloatBorderB, RGB(219, 216, 209)},
        {kExtXpClrControlBorder, RGB(212, 208, 200)},  {kExtXpClrControlBorderDisabled, RGB(166, 166, 166)},
    };
    for (const auto& e : expected)
      EXPECT_EQ(Rgb(look.GetColor(e.nId)), Rgb(e.clr)) << "id " << e.nId << " at " << nBits << " bits";
    EXPECT_EQ(look.GetLookValue(), ExtPmLookColors::kLookXp);
  }
}

TEST(LookColorsTest, Office2003At256ColorsAddsOnlyTheShadowRole) {
  FakePmSystem sys;
  sys.m_nBitsPerPixel = 8;
  // The blue scheme is set on purpose: at 256 colours it must have no effect on the Office 2003
  // look.
  sys.SetTheme(kExtSchemeBlue);
  ExtPmLookColorsXP xp(sys);
  ExtPmLookColorsOffice2003 office(sys);
  Install(xp);
  Install(office);
  // Walks the whole id range, not a list of roles. An id that neither look installs answers the
  // face colour in both, so gaps in the numbering do no harm.
  for (int nId = kExtClrFirstRole; nId <= kExt2003ClrLastRole; ++nId) {
    if (nId == kExt2003ClrShadow) continue;
    EXPECT_EQ(office.GetColor(nId), xp.GetColor(nId)) << "id " << nId;
  }
  // The XP look has no entry for the shadow role, which accounts for the single extra entry in the
  // size check below.
  EXPECT_EQ(xp.Table().PositionOf(kExt2003ClrShadow), -1);
  EXPECT_EQ(office.GetColor(kExt2003ClrShadow), sys.m_clrSys[16]);
  EXPECT_EQ(office.Table().GetSize(), xp.Table().GetSize() + 1);
}

TEST(LookColorsTest, Office2003FollowsTheOliveSchemeOnlyWithVisualStyles) {
  FakePmSystem sys;
  sys.SetTheme(kExtSchemeOlive);
  ExtPmLookColorsOffice2003 look(sys);
  Install(look);
  EXPECT_TRUE(look.IsThemedScheme());
  // A recognised scheme brings a fixed colour, not one derived from the system's.
  EXPECT_EQ(Rgb(look.GetColor(kExt2003ClrGradientDark)), Rgb(RGB(184, 199, 146)));
  EXPECT_EQ(look.m_arrClrIds2[0], kExt2003ClrButtonHotFirst);
  EXPECT_EQ(look.m_nOffice2003Value, kExt2003ClrExpandDark);

  // The same object now moves from the themed path to the plain one, so whatever the themed path
  // set has to be undone and not merely left unused.
  sys.SetTheme(kExtSchemeNone);
  look.Table().StoreSystemColors();
  look.InitTranslatedColors();
  EXPECT_FALSE(look.IsThemedScheme());
  // The plain path derives this shade from the bar face by lowering its lightness by 0.04, so it
  // follows the system colours.
  EXPECT_EQ(Rgb(look.GetColor(kExt2003ClrGradientDark)),
            Rgb(AdjustColorHls(look.GetColor(kExtXpClrBarFace), 0, -0.04, 0)));
  // -1 marks the themed ids as not set.
  EXPECT_EQ(look.m_arrClrIds2[0], -1);
  EXPECT_EQ(look.m_nOffice2003Value, -1);
  // The plain path shares positions where the look does.
  EXPECT_EQ(look.Table().PositionOf(kExt2003ClrHotLight), look.Table().PositionOf(kExt2003ClrHotDark));
  // The selection roles cross over: the outer one shares with the inner face, the inner one with
  // the outer face. Writing to either entry changes both ids that point at it.
  EXPECT_EQ(look.Table().PositionOf(kExtClrSelectionOut), look.Table().PositionOf(kExtClr3dFaceIn2));
  EXPECT_EQ(look.Table().PositionOf(kExtClrSelectionIn), look.Table().PositionOf(kExtClr3dFaceOut2));
  // The 3D entries keep the system's colours without a theme.
  EXPECT_EQ(look.GetColor(15), sys.m_clrSys[15]);
}

TEST(LookColorsTest, ThemedPathSharesTheDarkFacePosition) {
  FakePmSystem sys;
  ExtPmLookColorsOffice2007R1 look(sys);
  Install(look);
  const ExtPmColorTable& t = look.Table();
  // These eight ids all point at one table entry, so recolouring any of them through its position
  // recolours the whole group.
  for (int nId : {kExtClr3dLightIn, kExtClr3dHilightOut, kExtClr3dHilightIn, kExtClr3dShadowOut, kExtClr3dShadowIn,
                  kExtClr3dDkShadowOut, kExtClr3dDkShadowIn, kExtXpClrFloatBorderA})
    EXPECT_EQ(t.PositionOf(nId), t.PositionOf(kExtClr3dLightOut)) << nId;
  // These pairs need entries of their own; merging them would tie together colours that the look
  // sets separately.
  EXPECT_NE(t.PositionOf(kExtXpClrBarFace), t.PositionOf(kExtClr3dFaceOut));
  EXPECT_NE(t.PositionOf(kExtXpClrSeparator), t.PositionOf(kExtXpClrControlBorderDisabled));
  // Positions 18 and 16 are system slots: these roles point straight at the system entries instead
  // of adding new ones.
  EXPECT_EQ(t.PositionOf(kExtXpClrPushedText), 18);
  EXPECT_EQ(t.PositionOf(kExt2003ClrShadow), 16);
  EXPECT_EQ(t.PositionOf(kExtClrSelTextOut), t.PositionOf(kExtClrWindowTextOut));
  EXPECT_EQ(look.GetColor(kExt2003ClrHotLight), RGB(255, 251, 214));
  EXPECT_EQ(look.m_clrThinFrame, RGB(76, 76, 76));
  EXPECT_EQ(look.GetColor(kExtXpClrControlBorder), RGB(177, 187, 198));
}

}  // namespace
