/*
 * Fills the colour table that each look paints from, mapping role ids either to system colours or
 * to newly installed ones. The looks form a chain of classes: InitTranslatedColors of a derived
 * look runs the base version first and then replaces the roles it wants different. Office 2003
 * splits into a plain path built from system colours and a themed path built from two base
 * colours, and the 2007 looks lay fixed colours over the result. Many steps read back colours
 * stored by earlier ones, so the order of the calls matters.
 */
#include "ExtPmLookColors.h"

#include "ExtColor.h"
#include "ExtMulDiv.h"
#include "ExtPmBlend.h"
#include "ExtPmSystem.h"

#include <initializer_list>
#include <utility>

namespace {

// The position is an index into the colour table. The system colours occupy its start, so a
// kExtSysClr number serves both as an id and as a position.
struct IdToPosition {
  int nId;
  int nPosition;
};

// The classic roles: each id a system colour.
const IdToPosition kClassicMapping[] = {
    {kExtClr3dFaceOut, kExtSysClr3dFace},         {kExtClr3dFaceIn, kExtSysClr3dFace},
    {kExtClr3dFaceOut2, kExtSysClr3dFace},        {kExtClr3dFaceIn2, kExtSysClr3dFace},
    {kExtXpClrBarFace, kExtSysClr3dFace},         {kExtClr3dLightOut, kExtSysClr3dLight},
    {kExtClr3dLightIn, kExtSysClr3dLight},        {kExtXpClrSeparator, kExtSysClr3dLight},
    {kExtClr3dHilightOut, kExtSysClr3dHilight},   {kExtClr3dHilightIn, kExtSysClr3dHilight},
    {kExtXpClrHotBorder, kExtSysClr3dHilight},    {kExtClr3dShadowOut, kExtSysClr3dShadow},
    {kExtClr3dShadowIn, kExtSysClr3dShadow},      {kExtXpClrPushedText, kExtSysClr3dShadow},
    {kExtXpClrControlBorder, kExtSysClr3dShadow}, {kExtClr3dDkShadowOut, kExtSysClr3dDkShadow},
    {kExtClr3dDkShadowIn, kExtSysClr3dDkShadow},  {kExtXpClrFloatBorderA, kExtSysClr3dDkShadow},
    {kExtClrTextOut, kExtSysClrWindowText},       {kExtClrTextIn, kExtSysClrWindowText},
    {kExtClrWindowTextOut, kExtSysClrWindowText}, {kExtClrWindowTextIn, kExtSysClrWindowText},
    {kExtClrWindowOut, kExtSysClrWindow},         {kExtClrWindowIn, kExtSysClrWindow},
    {kExtClrSelTextOut, kExtSysClrHighlightText}, {kExtClrSelTextIn, kExtSysClrHighlightText},
    {kExtClrSelectionOut, kExtSysClrHighlight},   {kExtClrSelectionIn, kExtSysClrHighlight},
};

// The ids that share the one "dark face" position of the XP and themed looks.
const int kDarkFaceIds[] = {kExtClr3dLightOut,  kExtClr3dLightIn,   kExtClr3dHilightOut,  kExtClr3dHilightIn,
                            kExtClr3dShadowOut, kExtClr3dShadowIn,  kExtClr3dDkShadowOut, kExtClr3dDkShadowIn,
                            kExtXpClrSeparator, kExtXpClrHotBorder, kExtXpClrPushedText,  kExtXpClrFloatBorderA};

COLORREF Hls(COLORREF clr, double dHue, double dLightness, double dSaturation) {
  return AdjustColorHls(clr, dHue, dLightness, dSaturation);
}

// Per channel a * num / den, truncated toward zero.
COLORREF ScaleChannels(COLORREF clr, int nRedNum, int nGreenNum, int nBlueNum) {
  // The factors are thousandths and the division drops the remainder: 200 at 857 gives 171400 /
  // 1000 = 171.
  return RGB(GetRValue(clr) * nRedNum / 1000, GetGValue(clr) * nGreenNum / 1000, GetBValue(clr) * nBlueNum / 1000);
}

// The scheme colours of the themed Office path. Row 0 (no scheme) is
// computed, so it is not in the tables.
struct SchemeToolbarColors {
  COLORREF clrGradientLight, clrGradientMid, clrGradientDark, clrRarelyUsedLight, clrRarelyUsedMid, clrRarelyUsedDark,
      clrMenuBorder;
};
// One row for each scheme from blue to silver, read at nScheme - 1.
const SchemeToolbarColors kSchemeToolbarColors[] = {
    {RGB(227, 239, 255), RGB(202, 225, 252), RGB(135, 173, 228), RGB(203, 221, 246), RGB(161, 196, 248),
     RGB(121, 161, 220), RGB(0, 45, 150)},
    {RGB(255, 255, 237), RGB(206, 219, 167), RGB(184, 199, 146), RGB(230, 230, 209), RGB(186, 200, 143),
     RGB(164, 180, 120), RGB(117, 141, 94)},
    {RGB(249, 249, 255), RGB(225, 226, 236), RGB(159, 157, 185), RGB(215, 215, 226), RGB(184, 185, 202),
     RGB(128, 126, 158), RGB(124, 124, 148)},
};

struct SchemeMenuColors {
  // MapThemedColors gives clrP and clrQ to the two window roles and clrT to both text roles, while
  // clrU and clrV each serve one face role and one selection role.
  COLORREF clrP, clrQ, clrT, clrU, clrV;
};
const SchemeMenuColors kSchemeMenuColors[] = {
    {RGB(221, 236, 254), RGB(74, 122, 201), RGB(0, 45, 134), RGB(196, 219, 249), RGB(101, 143, 224)},
    {RGB(243, 242, 231), RGB(190, 198, 152), RGB(90, 107, 70), RGB(210, 223, 174), RGB(161, 176, 128)},
    {RGB(238, 238, 244), RGB(177, 176, 195), RGB(92, 91, 121), RGB(207, 207, 222), RGB(169, 168, 191)},
};

// The scheme tables have three rows and are read at nScheme - 1, so this test has to pass before
// either is indexed, and the blue scheme has to be number 1.
bool IsLunaScheme(int nScheme) { return nScheme >= kExtSchemeBlue && nScheme <= kExtSchemeSilver; }

// Overwrites a system entry in place; nothing when the table does not hold
// the system colours yet (a look set up before its install).
void OverwriteSystemEntry(ExtPmColorTable& t, int nPosition, COLORREF clr) {
  if (nPosition < t.GetSize()) t.InstallColor(clr, nPosition);
}

}  // namespace

// Classic --------------------------------------------------------------------

ExtPmLookColors::ExtPmLookColors(ExtPmSystem& system) : m_system(system), m_table(system) {}

void ExtPmLookColors::InitTranslatedColors() {
  // Old mappings and added colours go before the new mappings are made, so a repeated call does
  // not build on the entries of the last one.
  m_table.ClearMap();
  m_table.TrimToSystemColors();
  for (const IdToPosition& m : kClassicMapping) m_table.MapId(m.nId, m.nPosition);
}

// The base look has no themed colours and leaves both outputs untouched.
bool ExtPmLookColors::GetThemedToolbarColors(COLORREF*, COLORREF*) const { return false; }

int ExtPmLookColors::GetXpColorScheme() const { return m_system.XpColorScheme(); }

// XP -------------------------------------------------------------------------

ExtPmLookColorsXP::ExtPmLookColorsXP(ExtPmSystem& system) : ExtPmLookColors(system) {
  // The value -1 marks a slot without an id. Office 2003 fills the first array in its constructor
  // and the second in MapThemedColors.
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds[i] = m_arrClrIds2[i] = -1;
}

bool ExtPmLookColorsXP::IsThemedScheme() const {
  return m_system.IsAppThemedApi() && GetXpColorScheme() != kExtSchemeNone;
}

void ExtPmLookColorsXP::InitTranslatedColors() {
  m_nLookValue = kLookXp;
  // The classic mapping comes first because the steps below replace only part of it;
  // kExtClr3dFaceOut2 and the selection roles, for instance, keep their classic colours here.
  ExtPmLookColors::InitTranslatedColors();
  const ExtPmSystem& s = m_system;
  // The inputs are read from m_system and not from the table, whose 3D entries MapThemedColors may
  // have overwritten with themed shades.
  const COLORREF clrWindow = s.SysColor(kExtSysClrWindow), clrFace = s.SysColor(kExtSysClr3dFace),
                 clrLight = s.SysColor(kExtSysClr3dHilight), clrShadow = s.SysColor(kExtSysClr3dShadow),
                 clrDark = s.SysColor(kExtSysClr3dDkShadow), clrText = s.SysColor(kExtSysClrBtnText),
                 clrSel = s.SysColor(kExtSysClrHighlight);
  const bool bDeep = s.ScreenBitsPerPixel() > 8;
  COLORREF w1, w2, w3, w4, w5, w6, w7, w8;
  if (bDeep) {
    w1 = MixColors(clrFace, clrWindow, 143);
    w2 = MixColors(clrFace, clrShadow, 90);
    w3 = MixColors(clrWindow, clrFace, 165);
    w4 = MixColors(clrSel, clrWindow, 30);
    w5 = MixColors(clrSel, clrWindow, 50);
    w6 = clrSel;
    w7 = MixColors(clrShadow, clrWindow, 70);
    // Shadow weighs three parts and dark shadow one: 128 and 64 give (384 + 64) * 250 / 1000 =
    // 112.
    auto dark = [](int shadow, int dark) { return (3 * shadow + dark) * 250 / 1000; };
    w8 = RGB(dark(GetRValue(clrShadow), GetRValue(clrDark)), dark(GetGValue(clrShadow), GetGValue(clrDark)),
             dark(GetBValue(clrShadow), GetBValue(clrDark)));
  } else {
    // With 8 bits per pixel or fewer nothing is mixed; the working colours are plain system
    // colours.
    w1 = clrWindow;
    w3 = w4 = clrFace;
    w2 = w5 = w7 = w8 = clrShadow;
    w6 = clrText;
  }
  ExtPmColorTable& t = m_table;
  t.InstallColorForId(kExtClr3dFaceOut, w3);
  t.InstallColorForId(kExtClr3dFaceIn, w4);
  // One entry is installed and shared by all the dark face ids. Four of them, pushed text,
  // separator, hot border and float border A, get their own colour further down, so those lines
  // have to stay after this loop.
  const int nDarkFace = t.InstallColor(w8);
  for (int nId : kDarkFaceIds) t.MapId(nId, nDarkFace);
  t.MapId(kExtClrTextOut, kExtSysClrWindowText);
  t.InstallColorForId(kExtClrTextIn, bDeep ? RGB(0, 0, 0) : clrLight);
  t.MapId(kExtXpClrControlBorder, kExtSysClr3dFace);
  t.InstallColorForId(kExtXpClrControlBorderDisabled, w7);
  t.MapId(kExtXpClrPushedText, kExtSysClrHighlightText);
  t.InstallColorForId(kExtXpClrBarFace, w3);
  t.InstallColorForId(kExtXpClrLightFace, w1);
  t.InstallColorForId(kExtXpClrSeparator, w7);
  t.InstallColorForId(kExtXpClrHotPushedFace, w5);
  t.InstallColorForId(kExtXpClrHotBorder, w6);
  t.InstallColorForId(kExtXpClrRarelyUsedFace, w2);
  t.InstallColorForId(kExtXpClrMenuBorder, MixColors(clrText, clrShadow, 20));
  t.InstallColorForId(kExtXpClrFloatBorderA, w1);
  // Reads the face colour installed above, so the border follows w3 and this line cannot move
  // ahead of that one.
  t.InstallColorForId(kExtXpClrFloatBorderB, t.GetColor(kExtClr3dFaceOut));
  t.InstallColorForId(kExtClrWindowOut, w1);
  t.InstallColorForId(kExtClrWindowIn, w1);
  // Selected text gets the same colour as ordinary window text, replacing the classic highlight
  // text.
  for (int nId : {kExtClrWindowTextOut, kExtClrWindowTextIn, kExtClrSelTextOut, kExtClrSelTextIn})
    t.MapId(nId, kExtSysClrWindowText);
}

// Office 2003 ----------------------------------------------------------------

ExtPmLookColorsOffice2003::ExtPmLookColorsOffice2003(ExtPmSystem& system) : ExtPmLookColorsXP(system) {
  static const int kToolbarIds[kColorIdCount] = {kExt2003ClrGradientLight,  kExt2003ClrGradientDark,
                                                 kExt2003ClrGradientMid,    kExt2003ClrRarelyUsedLight,
                                                 kExt2003ClrRarelyUsedDark, kExt2003ClrRarelyUsedMid};
  // Runs after the XP constructor, which has just set these slots to -1.
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds[i] = kToolbarIds[i];
}

bool ExtPmLookColorsOffice2003::IsThemedScheme() const {
  // Stricter than the XP test: the themed flag must be set as well, and the scheme must be one of
  // the three that have rows in the scheme tables.
  return m_system.IsAppThemedApi() && m_system.IsAppThemedFlag() && IsLunaScheme(GetXpColorScheme());
}

bool ExtPmLookColorsOffice2003::GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const {
  // On failure the outputs are not written. On success either pointer may be null if its colour is
  // not wanted.
  if (!IsThemedScheme()) return false;
  double h0, s0, l0, h1, s1, l1, h2, s2, l2;
  RgbToHls(m_system.TaskBandColor(0), h0, s0, l0);
  RgbToHls(m_system.TaskBandColor(1), h1, s1, l1);
  RgbToHls(m_system.TaskBandColor(2), h2, s2, l2);
  // Joins h2 and s2 from task band colour 2 with the mean of l0 and l1, which come from colours 0
  // and 1.
  if (pclrBase) *pclrBase = HlsToRgb(h2, (l0 + l1) / 2.0, s2);
  if (pclrShadow) *pclrShadow = AdjustColorHls(m_system.TaskBandColor(3), 0.01, 0.0, 0.0);
  return true;
}

void ExtPmLookColorsOffice2003::InitTranslatedColors() {
  // Whatever an earlier themed setup left is cleared, because the plain path does not write these
  // members; after it they stay at -1.
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds2[i] = -1;
  m_nOffice2003Value = -1;
  // The flag is cleared before the scheme is detected, and both happen ahead of the IsThemedScheme
  // test below, which reads the flag and the scheme.
  m_system.ClearAppThemedFlag();
  m_system.DetectXpColorScheme();
  ExtPmLookColorsXP::InitTranslatedColors();
  // At low colour depth just the shadow role is added to what the XP step installed; neither of
  // the two mapping functions runs.
  if (m_system.ScreenBitsPerPixel() <= 8) {
    m_table.InstallColorForId(kExt2003ClrShadow, m_table.GetColor(kExtSysClr3dShadow));
    return;
  }
  COLORREF clrB0 = 0, clrB1 = 0;
  // Both conditions must hold: a usable scheme and a pair of base colours. If either fails, the
  // roles are derived from system colours.
  if (IsThemedScheme() && GetThemedToolbarColors(&clrB0, &clrB1))
    MapThemedColors(clrB0, clrB1);
  else
    MapPlainColors();
}

void ExtPmLookColorsOffice2003::MapPlainColors() {
  ExtPmColorTable& t = m_table;
  // Looks a colour up in the table as it stands at that moment, so a line that uses C depends on
  // the lines above it.
  auto C = [&t](int nId) { return t.GetColor(nId); };
  t.InstallColorForId(kExt2003ClrBackLight, MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 222));
  t.MapId(kExt2003ClrBackDark, kExtSysClr3dFace);
  t.InstallColorForId(kExt2003ClrLight, RGB(255, 255, 255));
  t.InstallColorForId(kExt2003ClrDark, Hls(C(kExtSysClrWindow), 0, -0.36, -0.8));
  t.InstallColorForId(kExt2003ClrGripperDark, Hls(C(kExtSysClr3dShadow), 0, 0.2, 0));
  t.MapId(kExt2003ClrGripperLight, kExtSysClrWindow);
  t.InstallColorForId(kExt2003ClrExpandLight, Hls(C(kExtSysClr3dShadow), 0, 0.7, 0.1));
  t.InstallColorForId(kExt2003ClrExpandDark, Hls(C(kExtSysClr3dShadow), 0, -0.05, 0));
  // InstallColorForId returns the position of the new entry, and the light role is mapped onto it.
  // Light and dark are then the same colour, and the same holds for the pushed pair below.
  t.MapId(kExt2003ClrHotLight, t.InstallColorForId(kExt2003ClrHotDark, Hls(C(kExtXpClrHotPushedFace), 0, 0.3, 0)));
  t.MapId(kExt2003ClrPushedLight,
          t.InstallColorForId(kExt2003ClrPushedDark, Hls(C(kExtXpClrHotPushedFace), 0, 0.6, 0)));
  t.MapId(kExt2003ClrWindow, kExtSysClrWindow);
  t.MapId(kExt2003ClrText, kExtSysClrBtnText);
  t.MapId(kExt2003ClrShadow, kExtSysClr3dShadow);
  t.InstallColorForId(kExt2003ClrGradientLight, C(kExtXpClrLightFace));
  t.InstallColorForId(kExt2003ClrGradientMid, Hls(C(kExtXpClrBarFace), 0, 0.4, 0));
  t.InstallColorForId(kExt2003ClrGradientDark, Hls(C(kExtXpClrBarFace), 0, -0.04, 0));
  t.InstallColorForId(kExt2003ClrRarelyUsedLight, MixColors(C(kExtSysClrWindow), C(kExtXpClrBarFace), 500));
  // This line and the next start from the dark gradient colour, which must already be installed.
  t.InstallColorForId(kExt2003ClrRarelyUsedMid, Hls(C(kExt2003ClrGradientDark), 0, 0.3, 0));
  t.InstallColorForId(kExt2003ClrRarelyUsedDark, Hls(C(kExt2003ClrGradientDark), 0, -0.04, 0));
  // Counts through neighbouring ids, so the hot and pushed button roles must keep consecutive
  // numbers. Both ends get the same face colour, which makes those gradients flat.
  for (int nId = kExt2003ClrButtonHotFirst; nId <= kExt2003ClrButtonPushedSecond; ++nId)
    t.InstallColorForId(nId, C(kExtClr3dFaceIn));
  t.InstallColorForId(kExt2003ClrButtonHotPushedFirst, C(kExtXpClrHotPushedFace));
  t.InstallColorForId(kExt2003ClrButtonHotPushedSecond, C(kExtXpClrHotPushedFace));
  const int kEdgeSources[] = {kExtSysClr3dShadow, kExtSysClr3dLight,   kExtSysClr3dShadow, kExtSysClr3dHilight,
                              kExtSysClr3dLight,  kExtSysClr3dHilight, kExtSysClr3dLight};  // the edge roles in order
  // The seven edge roles must likewise be numbered consecutively from kExt2003ClrEdge1, in the
  // order of the array.
  for (int i = 0; i < 7; ++i) t.InstallColorForId(kExt2003ClrEdge1 + i, C(kEdgeSources[i]));
  t.InstallColorForId(kExt2003ClrBadgeHigh, C(kExtXpClrLightFace));
  t.InstallColorForId(kExt2003ClrBadgeBase, MixColors(C(kExtSysClrWindow), C(kExtSysClr3dFace), 550));
  // Replaces the light face colour that the XP step gave both window roles.
  t.InstallColorForId(kExtClrWindowOut, MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 50));
  t.InstallColorForId(kExtClrWindowIn, C(kExtSysClr3dFace));
  t.MapId(kExtClrWindowTextOut, kExtSysClrWindowText);
  t.MapId(kExtClrWindowTextIn, kExtSysClrWindowText);
  // Selected text takes whatever position ordinary text has, so the two mappings above must come
  // first.
  t.MapId(kExtClrSelTextOut, t.PositionOf(kExtClrWindowTextOut));
  t.MapId(kExtClrSelTextIn, t.PositionOf(kExtClrWindowTextIn));
  // The positions are kept because the selection roles cross over: outer selection shares the
  // entry of the inner face, and inner selection that of the outer face.
  const int nPos1018 = t.InstallColorForId(kExtClr3dFaceOut2, MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 39));
  const int nPos1020 = t.InstallColorForId(kExtClr3dFaceIn2, MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 70));
  t.MapId(kExtClrSelectionOut, nPos1020);
  t.MapId(kExtClrSelectionIn, nPos1018);
}

// Derives the roles from a base colour clrB0 and an accent clrB1. The numbered steps depend on one
// another: steps 4 and 5 read roles set before them, and step 7 may read the system entries that
// step 6 overwrites.
void ExtPmLookColorsOffice2003::MapThemedColors(COLORREF clrB0, COLORREF clrB1) {
  ExtPmColorTable& t = m_table;
  auto C = [&t](int nId) { return t.GetColor(nId); };
  const int nScheme = GetXpColorScheme();

  // 1. Working colours.
  const COLORREF k = Hls(clrB0, 0, 0.95, -0.05);
  // Red moves 40 percent and green 20 percent of the way to 255, while blue stays: red 200 becomes
  // 200 + 22 = 222 and green 205 becomes 215. Moving by a share of the remaining distance cannot
  // pass 255.
  const COLORREF clrX = RGB(GetRValue(k) + ExtMulDiv(255 - GetRValue(k), 40, 100),
                            GetGValue(k) + ExtMulDiv(255 - GetGValue(k), 20, 100), GetBValue(k));
  const COLORREF clrA = Hls(clrB0, 0, 0.2, 0);
  const COLORREF clrD = Hls(clrB0, 0, -0.25, 0);
  // Starts from clrA rather than clrB0 and applies two adjustments in turn, the second to the
  // result of the first.
  const COLORREF clrE = Hls(Hls(clrA, 0, -0.25, 0.1), 0, -0.5, 0);
  const COLORREF clrK = ScaleChannels(clrB0, 999, 995, 995);
  const COLORREF clrN = ScaleChannels(clrB0, 857, 857, 857);

  // 2. The classic and XP roles.
  t.InstallColorForId(kExtClr3dFaceOut, clrA);
  t.InstallColorForId(kExtClr3dFaceIn, Hls(clrB1, 0.02, 0.6, 0.45));
  // As in the XP look, the dark ids share one entry, and pushed text, separator and hot border are
  // given others below. Float border A keeps the shared colour here.
  const int nDarkFace = t.InstallColor(clrD);
  for (int nId : kDarkFaceIds) t.MapId(nId, nDarkFace);
  t.MapId(kExtClrTextOut, kExtSysClrWindowText);
  t.MapId(kExtClrTextIn, kExtSysClrWindowText);
  t.MapId(kExtXpClrPushedText, kExtSysClrBtnText);
  // Mapped to the system entry instead of being installed, so this role takes the themed face
  // colour once step 6 overwrites that entry.
  t.MapId(kExtXpClrControlBorder, kExtSysClr3dFace);
  t.InstallColorForId(kExtXpClrControlBorderDisabled, clrN);
  t.InstallColorForId(kExtXpClrBarFace, clrA);
  t.InstallColorForId(kExtXpClrLightFace, Hls(clrX, 0, 0.06, 0.05));
  t.InstallColorForId(kExtXpClrSeparator, clrN);
  t.InstallColorForId(kExtXpClrHotPushedFace, Hls(clrB1, 0, -0.3, 0.45));
  t.InstallColorForId(kExtXpClrHotBorder, clrE);
  t.InstallColorForId(kExtXpClrRarelyUsedFace, clrK);
  t.InstallColorForId(kExtXpClrFloatBorderB, Hls(clrB0, 0, 0.5, 0));

  // 3. Office roles 3000-3014.
  const bool bSilver = nScheme == kExtSchemeSilver;
  // Silver uses its own amounts for the two background roles; the other schemes share one set.
  t.InstallColorForId(kExt2003ClrBackLight, bSilver ? Hls(clrB0, 0, 0.845, 0.1) : Hls(clrB0, 0, 0.43, 0));
  t.InstallColorForId(kExt2003ClrBackDark, bSilver ? Hls(clrB0, 0, 0.45, 0.1) : Hls(clrB0, 0.02, 0.07, 0));
  t.InstallColorForId(kExt2003ClrLight, Hls(clrB0, 0, 0.98, 0));
  t.InstallColorForId(kExt2003ClrDark, Hls(clrB0, 0, -0.45, 0));
  t.InstallColorForId(kExt2003ClrGripperDark, Hls(clrB0, 0, -0.6, 0));
  t.InstallColorForId(kExt2003ClrGripperLight, Hls(clrB0, 0, 0.95, 0));
  t.InstallColorForId(kExt2003ClrExpandLight, Hls(clrB0, 0, -0.1, 0));
  t.InstallColorForId(kExt2003ClrExpandDark, Hls(clrB0, 0, -0.6, 0));
  t.InstallColorForId(kExt2003ClrHotLight, Hls(clrB1, 0, 0.85, 0));
  t.InstallColorForId(kExt2003ClrHotDark, Hls(clrB1, 0, -0.05, 0));
  t.InstallColorForId(kExt2003ClrPushedLight, Hls(clrB1, 0, 0.3, 0));
  t.InstallColorForId(kExt2003ClrPushedDark, Hls(clrB1, 0, -0.3, 0));
  t.InstallColorForId(kExt2003ClrWindow, Hls(clrB0, 0, 0.97, 0));
  t.InstallColorForId(kExt2003ClrText, Hls(clrB0, 0, -0.97, 0));
  // Also a mapping to a system entry, so it ends up with the shadow shade written in step 6.
  t.MapId(kExt2003ClrShadow, kExtSysClr3dShadow);

  // 4. Toolbar roles by scheme.
  if (IsLunaScheme(nScheme)) {
    // The subtraction skips the absent row for no scheme, so blue reads row 0 and silver row 2.
    const SchemeToolbarColors& c = kSchemeToolbarColors[nScheme - 1];
    for (const auto& pair : {std::make_pair(kExt2003ClrGradientLight, c.clrGradientLight),
                             std::make_pair(kExt2003ClrGradientMid, c.clrGradientMid),
                             std::make_pair(kExt2003ClrGradientDark, c.clrGradientDark),
                             std::make_pair(kExt2003ClrRarelyUsedLight, c.clrRarelyUsedLight),
                             std::make_pair(kExt2003ClrRarelyUsedMid, c.clrRarelyUsedMid),
                             std::make_pair(kExt2003ClrRarelyUsedDark, c.clrRarelyUsedDark),
                             std::make_pair(kExtXpClrMenuBorder, c.clrMenuBorder)})
      t.InstallColorForId(pair.first, pair.second);
  } else {
    // Starts from the bar face role, which step 2 set to clrA; that line has to run first.
    const COLORREF clrF = Hls(C(kExtXpClrBarFace), 0, -0.1, 0);
    t.InstallColorForId(kExt2003ClrGradientLight, Hls(clrB0, 0, 0.75, 0));
    t.InstallColorForId(kExt2003ClrGradientMid, Hls(clrF, 0, 0.55, 0));
    t.InstallColorForId(kExt2003ClrGradientDark, clrF);
    t.InstallColorForId(kExt2003ClrRarelyUsedLight, Hls(clrB0, 0, 0.3, 0));
    t.InstallColorForId(kExt2003ClrRarelyUsedMid, Hls(clrD, 0, 0.55, 0));
    t.InstallColorForId(kExt2003ClrRarelyUsedDark, clrD);
    t.InstallColorForId(kExtXpClrMenuBorder, Hls(clrB0, 0, -0.68, 0));
  }

  // 5. Office roles 3021-3035.
  t.InstallColorForId(kExt2003ClrButtonHotFirst, Hls(clrB1, 0.05, 0.75, 0));
  t.InstallColorForId(kExt2003ClrButtonHotSecond, Hls(clrB1, -0.05, -0.02, 0));
  t.InstallColorForId(kExt2003ClrButtonPushedFirst, Hls(clrB1, 0.02, 0.4, 0));
  t.InstallColorForId(kExt2003ClrButtonPushedSecond, Hls(clrB1, -0.07, -0.31, 0));
  // The hot pushed pair is the pushed pair with its ends exchanged, so the gradient reverses when
  // a pushed button is hovered.
  t.InstallColorForId(kExt2003ClrButtonHotPushedFirst, Hls(clrB1, -0.07, -0.31, 0));
  t.InstallColorForId(kExt2003ClrButtonHotPushedSecond, Hls(clrB1, 0.02, 0.4, 0));
  t.InstallColorForId(kExt2003ClrEdge1, Hls(clrB0, 0.1, -0.55, 0));
  t.InstallColorForId(kExt2003ClrEdge2, Hls(clrB0, 0.02, -0.23, -0.25));
  t.InstallColorForId(kExt2003ClrEdge3, Hls(clrB0, 0.05, -0.6, 0));
  t.InstallColorForId(kExt2003ClrEdge4, Hls(clrB0, 0, 0.45, 0));
  t.InstallColorForId(kExt2003ClrEdge5, Hls(clrB0, 0, 0, 0));
  t.InstallColorForId(kExt2003ClrEdge6, Hls(clrB0, 0, 0.55, 0.2));
  t.InstallColorForId(kExt2003ClrEdge7, Hls(clrB0, 0, -0.13, -0.15));
  // The badge roles copy the toolbar gradient ends as they are now. A look that changes the
  // gradient later has to set the badge roles too.
  t.InstallColorForId(kExt2003ClrBadgeHigh, C(kExt2003ClrGradientLight));
  t.InstallColorForId(kExt2003ClrBadgeBase, C(kExt2003ClrGradientDark));
  // Stores neighbouring ids beginning with the first hot button role, so the button roles must
  // stay consecutive.
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds2[i] = kExt2003ClrButtonHotFirst + i;
  m_nOffice2003Value = kExt2003ClrExpandDark;

  // 6. The 3D entries of the table itself take the themed shades.
  OverwriteSystemEntry(t, kExtSysClr3dFace, clrB0);
  OverwriteSystemEntry(t, kExtSysClr3dLight, Hls(clrB0, 0, 0.45, 0.1));
  OverwriteSystemEntry(t, kExtSysClr3dHilight, Hls(clrB0, 0, 0.75, 0));
  OverwriteSystemEntry(t, kExtSysClr3dShadow, Hls(clrB0, 0, -0.45, 0.1));
  OverwriteSystemEntry(t, kExtSysClr3dDkShadow, Hls(clrB0, 0, -0.75, 0));

  // 7. Menu roles by scheme.
  SchemeMenuColors m;
  if (IsLunaScheme(nScheme)) {
    m = kSchemeMenuColors[nScheme - 1];
  } else {
    // These mixes read the face entry after step 6, so they start from clrB0 and not from the
    // system's own face colour.
    m = {MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 50), C(kExtSysClr3dFace), C(kExtSysClrWindowText),
         MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 39),
         MixColors(C(kExtSysClr3dFace), C(kExtSysClrWindow), 70)};
  }
  t.InstallColorForId(kExtClrWindowOut, m.clrP);
  t.InstallColorForId(kExtClrWindowIn, m.clrQ);
  // Both text roles get the same colour, and their positions are kept so that the selected text
  // roles below can share the entries.
  const int nPos1014 = t.InstallColorForId(kExtClrWindowTextOut, m.clrT);
  const int nPos1015 = t.InstallColorForId(kExtClrWindowTextIn, m.clrT);
  t.MapId(kExtClrSelTextOut, nPos1014);
  t.MapId(kExtClrSelTextIn, nPos1015);
  // The same crossing as in MapPlainColors: the outer face and inner selection have clrU, the
  // inner face and outer selection clrV. Here each role is installed on its own.
  t.InstallColorForId(kExtClr3dFaceOut2, m.clrU);
  t.InstallColorForId(kExtClrSelectionOut, m.clrV);
  t.InstallColorForId(kExtClr3dFaceIn2, m.clrV);
  t.InstallColorForId(kExtClrSelectionIn, m.clrU);
}

// Office 2007 ----------------------------------------------------------------

ExtPmLookColorsOffice2007::ExtPmLookColorsOffice2007(ExtPmSystem& system) : ExtPmLookColorsOffice2003(system) {}

bool ExtPmLookColorsOffice2007::GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const {
  // COLORREF(-1) means not set, and one missing colour is enough to refuse both. The outputs are
  // then left alone.
  if (m_clrThemedBase == COLORREF(-1) || m_clrThemedShadow == COLORREF(-1)) return false;
  if (pclrBase) *pclrBase = m_clrThemedBase;
  if (pclrShadow) *pclrShadow = m_clrThemedShadow;
  return true;
}

bool ExtPmLookColorsOffice2007::SetThemedToolbarColors(COLORREF clrBase, COLORREF clrShadow) {
  m_clrThemedBase = clrBase;
  m_clrThemedShadow = clrShadow;
  // Before the table holds system colours there is nothing to compute from. The pair is already
  // stored by then, so the next InitTranslatedColors picks it up; false tells the caller that no
  // recomputation took place.
  if (!m_table.HasSystemColors()) return false;
  InitTranslatedColors();
  return true;
}

void ExtPmLookColorsOffice2007::InitTranslatedColors() {
  // The base version may return early at low colour depth, but control comes back here, so the
  // four fixed colours below are installed at any depth.
  ExtPmLookColorsOffice2003::InitTranslatedColors();
  ExtPmColorTable& t = m_table;
  t.InstallColorForId(kExt2003ClrHotLight, RGB(255, 251, 214));
  t.InstallColorForId(kExt2003ClrHotDark, RGB(255, 195, 115));
  t.InstallColorForId(kExt2003ClrPushedLight, RGB(255, 219, 148));
  t.InstallColorForId(kExt2003ClrPushedDark, RGB(255, 150, 82));
  // Set here rather than in the constructor, so the member has this value only once the colours
  // have been initialised.
  m_clrThinFrame = RGB(76, 76, 76);
}

// Office 2007 R1 -------------------------------------------------------------

ExtPmLookColorsOffice2007R1::ExtPmLookColorsOffice2007R1(ExtPmSystem& system) : ExtPmLookColorsOffice2007(system) {
  // Only stored here: the colours are computed when the manager is
  // installed and the table holds the system colours.
  m_clrThemedBase = RGB(205, 205, 205);
  // With both colours set, GetThemedToolbarColors succeeds from the start, yet the themed path
  // still needs IsThemedScheme to agree. SetThemedToolbarColors can replace the pair later.
  m_clrThemedShadow = RGB(156, 193, 234);
  // InitTranslatedColors installs the two toolbar and the two separator members as roles, so
  // changing them takes effect there at its next run.
  m_clrToolbarLight = RGB(242, 242, 242);
  m_clrToolbarMid = RGB(186, 186, 186);
  m_clrSeparatorA = RGB(177, 187, 198);
  m_clrSeparatorB = RGB(177, 187, 198);
  m_clrBarGradientFirst = RGB(250, 250, 251);
  m_clrBarGradientSecond = RGB(219, 224, 232);
  m_clrDockerFill = RGB(239, 239, 239);
}

void ExtPmLookColorsOffice2007R1::InitTranslatedColors() {
  // The rows below replace roles that the base version has just set, so they must come after it.
  // Roles without a row keep their Office 2007 value.
  ExtPmLookColorsOffice2007::InitTranslatedColors();
  ExtPmColorTable& t = m_table;
  struct Row {
    // The list only refers to its ids; they live as long as the rows array it initialises, so a
    // Row must not be copied out of this function.
    std::initializer_list<int> ids;
    COLORREF clr;
  };
  // No id stands in two rows, so their order is free. The three gradient roles share one colour,
  // which makes the toolbar background flat, and the hot pushed pair equals the pushed pair
  // instead of reversing it as the themed path does.
  const Row rows[] = {
      {{kExt2003ClrExpandLight, kExt2003ClrBadgeHigh}, RGB(139, 161, 202)},
      {{kExt2003ClrExpandDark, kExt2003ClrBadgeBase, kExtXpClrHotBorder, kExtXpClrMenuBorder}, RGB(83, 96, 125)},
      {{kExt2003ClrGripperLight, kExt2003ClrLight}, RGB(255, 255, 255)},
      {{kExt2003ClrGripperDark, kExt2003ClrDark}, RGB(130, 135, 146)},
      {{kExt2003ClrGradientLight, kExt2003ClrGradientMid, kExt2003ClrGradientDark}, RGB(239, 239, 239)},
      {{kExt2003ClrRarelyUsedLight, kExt2003ClrRarelyUsedDark}, m_clrToolbarLight},
      {{kExt2003ClrRarelyUsedMid}, m_clrToolbarMid},
      {{kExt2003ClrButtonHotFirst}, RGB(255, 247, 206)},
      {{kExt2003ClrButtonHotSecond}, RGB(255, 219, 115)},
      {{kExt2003ClrButtonPushedFirst, kExt2003ClrButtonHotPushedFirst}, RGB(255, 150, 57)},
      {{kExt2003ClrButtonPushedSecond, kExt2003ClrButtonHotPushedSecond}, RGB(255, 186, 90)},
      {{kExtXpClrControlBorder}, m_clrSeparatorA},
      {{kExtXpClrControlBorderDisabled}, m_clrSeparatorB},
  };
  for (const Row& row : rows)
    for (int nId : row.ids) t.InstallColorForId(nId, row.clr);
}
