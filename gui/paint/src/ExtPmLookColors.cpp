#include "ExtPmLookColors.h"

#include "ExtColor.h"
#include "ExtPmBlend.h"
#include "ExtPmSystem.h"

#include <initializer_list>
#include <utility>

namespace {

// System colour indexes the looks read.
enum : int {
  kWindow = 5,         // COLOR_WINDOW
  kWindowText = 8,     // COLOR_WINDOWTEXT
  kHighlight = 13,     // COLOR_HIGHLIGHT
  kHighlightText = 14, // COLOR_HIGHLIGHTTEXT
  kFace = 15,          // COLOR_3DFACE
  kShadow = 16,        // COLOR_3DSHADOW
  kBtnText = 18,       // COLOR_BTNTEXT
  kHighlight3d = 20,   // COLOR_3DHIGHLIGHT
  kDarkShadow = 21,    // COLOR_3DDKSHADOW
  kLight = 22,         // COLOR_3DLIGHT
};

struct IdToPosition {
  int nId;
  int nPosition;
};

// The classic roles: each id a system colour.
const IdToPosition kClassicMapping[] = {
    {1000, kFace},        {1001, kFace},        {1018, kFace},        {1020, kFace},
    {2000, kFace},        {1002, kLight},       {1003, kLight},       {2002, kLight},
    {1004, kHighlight3d}, {1005, kHighlight3d}, {2004, kHighlight3d}, {1006, kShadow},
    {1007, kShadow},      {2006, kShadow},      {2010, kShadow},      {1008, kDarkShadow},
    {1009, kDarkShadow},  {2008, kDarkShadow},  {1010, kWindowText},  {1011, kWindowText},
    {1014, kWindowText},  {1015, kWindowText},  {1012, kWindow},      {1013, kWindow},
    {1016, kHighlightText}, {1017, kHighlightText}, {1019, kHighlight}, {1021, kHighlight},
};

// The ids that share the one "dark face" position of the XP and themed looks.
const int kDarkFaceIds[] = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 2002, 2004, 2006, 2008};

COLORREF Hls(COLORREF clr, double dHue, double dLightness, double dSaturation) {
  return AdjustColorHls(clr, dHue, dLightness, dSaturation);
}

// Per channel a * num / den, truncated toward zero.
COLORREF ScaleChannels(COLORREF clr, int nRedNum, int nGreenNum, int nBlueNum) {
  return RGB(GetRValue(clr) * nRedNum / 1000, GetGValue(clr) * nGreenNum / 1000, GetBValue(clr) * nBlueNum / 1000);
}

// The scheme colours of the themed Office path. Row 0 (no scheme) is
// computed, so it is not in the tables.
struct SchemeToolbarColors {
  COLORREF clr3015, clr3016, clr3017, clr3018, clr3019, clr3020, clr2007;
};
const SchemeToolbarColors kSchemeToolbarColors[] = {
    {RGB(227, 239, 255), RGB(202, 225, 252), RGB(135, 173, 228), RGB(203, 221, 246), RGB(161, 196, 248),
     RGB(121, 161, 220), RGB(0, 45, 150)},
    {RGB(255, 255, 237), RGB(206, 219, 167), RGB(184, 199, 146), RGB(230, 230, 209), RGB(186, 200, 143),
     RGB(164, 180, 120), RGB(117, 141, 94)},
    {RGB(249, 249, 255), RGB(225, 226, 236), RGB(159, 157, 185), RGB(215, 215, 226), RGB(184, 185, 202),
     RGB(128, 126, 158), RGB(124, 124, 148)},
};

struct SchemeMenuColors {
  COLORREF clrP, clrQ, clrT, clrU, clrV;
};
const SchemeMenuColors kSchemeMenuColors[] = {
    {RGB(221, 236, 254), RGB(74, 122, 201), RGB(0, 45, 134), RGB(196, 219, 249), RGB(101, 143, 224)},
    {RGB(243, 242, 231), RGB(190, 198, 152), RGB(90, 107, 70), RGB(210, 223, 174), RGB(161, 176, 128)},
    {RGB(238, 238, 244), RGB(177, 176, 195), RGB(92, 91, 121), RGB(207, 207, 222), RGB(169, 168, 191)},
};

bool IsLunaScheme(int nScheme) { return nScheme >= ExtPmSystem::kSchemeBlue && nScheme <= ExtPmSystem::kSchemeSilver; }

// Overwrites a system entry in place; nothing when the table does not hold
// the system colours yet (a look set up before its install).
void OverwriteSystemEntry(ExtPmColorTable& t, int nPosition, COLORREF clr) {
  if (nPosition < t.GetSize()) t.InstallColor(clr, nPosition);
}

}  // namespace

// Classic --------------------------------------------------------------------

ExtPmLookColors::ExtPmLookColors(ExtPmSystem& system) : m_system(system), m_table(system) {}

void ExtPmLookColors::InitTranslatedColors() {
  m_table.ClearMap();
  m_table.TrimToSystemColors();
  for (const IdToPosition& m : kClassicMapping) m_table.MapId(m.nId, m.nPosition);
}

bool ExtPmLookColors::GetThemedToolbarColors(COLORREF*, COLORREF*) const { return false; }

int ExtPmLookColors::GetXpColorScheme() const { return m_system.XpColorScheme(); }

// XP -------------------------------------------------------------------------

ExtPmLookColorsXP::ExtPmLookColorsXP(ExtPmSystem& system) : ExtPmLookColors(system) {
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds[i] = m_arrClrIds2[i] = -1;
}

bool ExtPmLookColorsXP::IsThemedScheme() const {
  return m_system.IsAppThemedApi() && GetXpColorScheme() != ExtPmSystem::kSchemeNone;
}

void ExtPmLookColorsXP::InitTranslatedColors() {
  m_nLookValue = kLookXp;
  ExtPmLookColors::InitTranslatedColors();
  const ExtPmSystem& s = m_system;
  const COLORREF clrWindow = s.SysColor(kWindow), clrFace = s.SysColor(kFace), clrLight = s.SysColor(kHighlight3d),
                 clrShadow = s.SysColor(kShadow), clrDark = s.SysColor(kDarkShadow), clrText = s.SysColor(kBtnText),
                 clrSel = s.SysColor(kHighlight);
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
    auto dark = [](int shadow, int dark) { return (3 * shadow + dark) * 250 / 1000; };
    w8 = RGB(dark(GetRValue(clrShadow), GetRValue(clrDark)), dark(GetGValue(clrShadow), GetGValue(clrDark)),
             dark(GetBValue(clrShadow), GetBValue(clrDark)));
  } else {
    w1 = clrWindow;
    w3 = w4 = clrFace;
    w2 = w5 = w7 = w8 = clrShadow;
    w6 = clrText;
  }
  ExtPmColorTable& t = m_table;
  t.InstallColorForId(1000, w3);
  t.InstallColorForId(1001, w4);
  const int nDarkFace = t.InstallColor(w8);
  for (int nId : kDarkFaceIds) t.MapId(nId, nDarkFace);
  t.MapId(1010, kWindowText);
  t.InstallColorForId(1011, bDeep ? RGB(0, 0, 0) : clrLight);
  t.MapId(2010, kFace);
  t.InstallColorForId(2011, w7);
  t.MapId(2006, kHighlightText);
  t.InstallColorForId(2000, w3);
  t.InstallColorForId(2001, w1);
  t.InstallColorForId(2002, w7);
  t.InstallColorForId(2003, w5);
  t.InstallColorForId(2004, w6);
  t.InstallColorForId(2005, w2);
  t.InstallColorForId(2007, MixColors(clrText, clrShadow, 20));
  t.InstallColorForId(2008, w1);
  t.InstallColorForId(2009, t.GetColor(1000));
  t.InstallColorForId(1012, w1);
  t.InstallColorForId(1013, w1);
  for (int nId : {1014, 1015, 1016, 1017}) t.MapId(nId, kWindowText);
}

// Office 2003 ----------------------------------------------------------------

ExtPmLookColorsOffice2003::ExtPmLookColorsOffice2003(ExtPmSystem& system) : ExtPmLookColorsXP(system) {
  static const int kToolbarIds[kColorIdCount] = {3015, 3017, 3016, 3018, 3020, 3019};
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds[i] = kToolbarIds[i];
}

bool ExtPmLookColorsOffice2003::IsThemedScheme() const {
  return m_system.IsAppThemedApi() && m_system.IsAppThemedFlag() && IsLunaScheme(GetXpColorScheme());
}

bool ExtPmLookColorsOffice2003::GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const {
  if (!IsThemedScheme()) return false;
  double h0, s0, l0, h1, s1, l1, h2, s2, l2;
  RgbToHls(m_system.TaskBandColor(0), h0, s0, l0);
  RgbToHls(m_system.TaskBandColor(1), h1, s1, l1);
  RgbToHls(m_system.TaskBandColor(2), h2, s2, l2);
  if (pclrBase) *pclrBase = HlsToRgb(h2, (l0 + l1) / 2.0, s2);
  if (pclrShadow) *pclrShadow = AdjustColorHls(m_system.TaskBandColor(3), 0.01, 0.0, 0.0);
  return true;
}

void ExtPmLookColorsOffice2003::InitTranslatedColors() {
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds2[i] = -1;
  m_nOffice2003Value = -1;
  m_system.ClearAppThemedFlag();
  m_system.DetectXpColorScheme();
  ExtPmLookColorsXP::InitTranslatedColors();
  if (m_system.ScreenBitsPerPixel() <= 8) {
    m_table.InstallColorForId(3014, m_table.GetColor(kShadow));
    return;
  }
  COLORREF clrB0 = 0, clrB1 = 0;
  if (IsThemedScheme() && GetThemedToolbarColors(&clrB0, &clrB1))
    MapThemedColors(clrB0, clrB1);
  else
    MapPlainColors();
}

void ExtPmLookColorsOffice2003::MapPlainColors() {
  ExtPmColorTable& t = m_table;
  auto C = [&t](int nId) { return t.GetColor(nId); };
  t.InstallColorForId(3000, MixColors(C(15), C(5), 222));
  t.MapId(3001, kFace);
  t.InstallColorForId(3010, RGB(255, 255, 255));
  t.InstallColorForId(3011, Hls(C(5), 0, -0.36, -0.8));
  t.InstallColorForId(3003, Hls(C(16), 0, 0.2, 0));
  t.MapId(3002, kWindow);
  t.InstallColorForId(3004, Hls(C(16), 0, 0.7, 0.1));
  t.InstallColorForId(3005, Hls(C(16), 0, -0.05, 0));
  t.MapId(3006, t.InstallColorForId(3007, Hls(C(2003), 0, 0.3, 0)));
  t.MapId(3008, t.InstallColorForId(3009, Hls(C(2003), 0, 0.6, 0)));
  t.MapId(3012, kWindow);
  t.MapId(3013, kBtnText);
  t.MapId(3014, kShadow);
  t.InstallColorForId(3015, C(2001));
  t.InstallColorForId(3016, Hls(C(2000), 0, 0.4, 0));
  t.InstallColorForId(3017, Hls(C(2000), 0, -0.04, 0));
  t.InstallColorForId(3018, MixColors(C(5), C(2000), 500));
  t.InstallColorForId(3019, Hls(C(3017), 0, 0.3, 0));
  t.InstallColorForId(3020, Hls(C(3017), 0, -0.04, 0));
  for (int nId = 3021; nId <= 3024; ++nId) t.InstallColorForId(nId, C(1001));
  t.InstallColorForId(3025, C(2003));
  t.InstallColorForId(3026, C(2003));
  const int kEdgeSources[] = {16, 22, 16, 20, 22, 20, 22};  // ids 3027-3033
  for (int i = 0; i < 7; ++i) t.InstallColorForId(3027 + i, C(kEdgeSources[i]));
  t.InstallColorForId(3034, C(2001));
  t.InstallColorForId(3035, MixColors(C(5), C(15), 550));
  t.InstallColorForId(1012, MixColors(C(15), C(5), 50));
  t.InstallColorForId(1013, C(15));
  t.MapId(1014, kWindowText);
  t.MapId(1015, kWindowText);
  t.MapId(1016, t.PositionOf(1014));
  t.MapId(1017, t.PositionOf(1015));
  const int nPos1018 = t.InstallColorForId(1018, MixColors(C(15), C(5), 39));
  const int nPos1020 = t.InstallColorForId(1020, MixColors(C(15), C(5), 70));
  t.MapId(1019, nPos1020);
  t.MapId(1021, nPos1018);
}

void ExtPmLookColorsOffice2003::MapThemedColors(COLORREF clrB0, COLORREF clrB1) {
  ExtPmColorTable& t = m_table;
  auto C = [&t](int nId) { return t.GetColor(nId); };
  const int nScheme = GetXpColorScheme();

  // 1. Working colours.
  const COLORREF k = Hls(clrB0, 0, 0.95, -0.05);
  const COLORREF clrX = RGB(GetRValue(k) + ExtPmBlend::MulDiv(255 - GetRValue(k), 40, 100),
                            GetGValue(k) + ExtPmBlend::MulDiv(255 - GetGValue(k), 20, 100), GetBValue(k));
  const COLORREF clrA = Hls(clrB0, 0, 0.2, 0);
  const COLORREF clrD = Hls(clrB0, 0, -0.25, 0);
  const COLORREF clrE = Hls(Hls(clrA, 0, -0.25, 0.1), 0, -0.5, 0);
  const COLORREF clrK = ScaleChannels(clrB0, 999, 995, 995);
  const COLORREF clrN = ScaleChannels(clrB0, 857, 857, 857);

  // 2. The classic and XP roles.
  t.InstallColorForId(1000, clrA);
  t.InstallColorForId(1001, Hls(clrB1, 0.02, 0.6, 0.45));
  const int nDarkFace = t.InstallColor(clrD);
  for (int nId : kDarkFaceIds) t.MapId(nId, nDarkFace);
  t.MapId(1010, kWindowText);
  t.MapId(1011, kWindowText);
  t.MapId(2006, kBtnText);
  t.MapId(2010, kFace);
  t.InstallColorForId(2011, clrN);
  t.InstallColorForId(2000, clrA);
  t.InstallColorForId(2001, Hls(clrX, 0, 0.06, 0.05));
  t.InstallColorForId(2002, clrN);
  t.InstallColorForId(2003, Hls(clrB1, 0, -0.3, 0.45));
  t.InstallColorForId(2004, clrE);
  t.InstallColorForId(2005, clrK);
  t.InstallColorForId(2009, Hls(clrB0, 0, 0.5, 0));

  // 3. Office roles 3000-3014.
  const bool bSilver = nScheme == ExtPmSystem::kSchemeSilver;
  t.InstallColorForId(3000, bSilver ? Hls(clrB0, 0, 0.845, 0.1) : Hls(clrB0, 0, 0.43, 0));
  t.InstallColorForId(3001, bSilver ? Hls(clrB0, 0, 0.45, 0.1) : Hls(clrB0, 0.02, 0.07, 0));
  t.InstallColorForId(3010, Hls(clrB0, 0, 0.98, 0));
  t.InstallColorForId(3011, Hls(clrB0, 0, -0.45, 0));
  t.InstallColorForId(3003, Hls(clrB0, 0, -0.6, 0));
  t.InstallColorForId(3002, Hls(clrB0, 0, 0.95, 0));
  t.InstallColorForId(3004, Hls(clrB0, 0, -0.1, 0));
  t.InstallColorForId(3005, Hls(clrB0, 0, -0.6, 0));
  t.InstallColorForId(3006, Hls(clrB1, 0, 0.85, 0));
  t.InstallColorForId(3007, Hls(clrB1, 0, -0.05, 0));
  t.InstallColorForId(3008, Hls(clrB1, 0, 0.3, 0));
  t.InstallColorForId(3009, Hls(clrB1, 0, -0.3, 0));
  t.InstallColorForId(3012, Hls(clrB0, 0, 0.97, 0));
  t.InstallColorForId(3013, Hls(clrB0, 0, -0.97, 0));
  t.MapId(3014, kShadow);

  // 4. Toolbar roles by scheme.
  if (IsLunaScheme(nScheme)) {
    const SchemeToolbarColors& c = kSchemeToolbarColors[nScheme - 1];
    for (const auto& pair : {std::make_pair(3015, c.clr3015), std::make_pair(3016, c.clr3016),
                             std::make_pair(3017, c.clr3017), std::make_pair(3018, c.clr3018),
                             std::make_pair(3019, c.clr3019), std::make_pair(3020, c.clr3020),
                             std::make_pair(2007, c.clr2007)})
      t.InstallColorForId(pair.first, pair.second);
  } else {
    const COLORREF clrF = Hls(C(2000), 0, -0.1, 0);
    t.InstallColorForId(3015, Hls(clrB0, 0, 0.75, 0));
    t.InstallColorForId(3016, Hls(clrF, 0, 0.55, 0));
    t.InstallColorForId(3017, clrF);
    t.InstallColorForId(3018, Hls(clrB0, 0, 0.3, 0));
    t.InstallColorForId(3019, Hls(clrD, 0, 0.55, 0));
    t.InstallColorForId(3020, clrD);
    t.InstallColorForId(2007, Hls(clrB0, 0, -0.68, 0));
  }

  // 5. Office roles 3021-3035.
  t.InstallColorForId(3021, Hls(clrB1, 0.05, 0.75, 0));
  t.InstallColorForId(3022, Hls(clrB1, -0.05, -0.02, 0));
  t.InstallColorForId(3023, Hls(clrB1, 0.02, 0.4, 0));
  t.InstallColorForId(3024, Hls(clrB1, -0.07, -0.31, 0));
  t.InstallColorForId(3025, Hls(clrB1, -0.07, -0.31, 0));
  t.InstallColorForId(3026, Hls(clrB1, 0.02, 0.4, 0));
  t.InstallColorForId(3027, Hls(clrB0, 0.1, -0.55, 0));
  t.InstallColorForId(3028, Hls(clrB0, 0.02, -0.23, -0.25));
  t.InstallColorForId(3029, Hls(clrB0, 0.05, -0.6, 0));
  t.InstallColorForId(3030, Hls(clrB0, 0, 0.45, 0));
  t.InstallColorForId(3031, Hls(clrB0, 0, 0, 0));
  t.InstallColorForId(3032, Hls(clrB0, 0, 0.55, 0.2));
  t.InstallColorForId(3033, Hls(clrB0, 0, -0.13, -0.15));
  t.InstallColorForId(3034, C(3015));
  t.InstallColorForId(3035, C(3017));
  for (int i = 0; i < kColorIdCount; ++i) m_arrClrIds2[i] = 3021 + i;
  m_nOffice2003Value = 3005;

  // 6. The 3D entries of the table itself take the themed shades.
  OverwriteSystemEntry(t, kFace, clrB0);
  OverwriteSystemEntry(t, kLight, Hls(clrB0, 0, 0.45, 0.1));
  OverwriteSystemEntry(t, kHighlight3d, Hls(clrB0, 0, 0.75, 0));
  OverwriteSystemEntry(t, kShadow, Hls(clrB0, 0, -0.45, 0.1));
  OverwriteSystemEntry(t, kDarkShadow, Hls(clrB0, 0, -0.75, 0));

  // 7. Menu roles by scheme.
  SchemeMenuColors m;
  if (IsLunaScheme(nScheme)) {
    m = kSchemeMenuColors[nScheme - 1];
  } else {
    m = {MixColors(C(15), C(5), 50), C(15), C(8), MixColors(C(15), C(5), 39), MixColors(C(15), C(5), 70)};
  }
  t.InstallColorForId(1012, m.clrP);
  t.InstallColorForId(1013, m.clrQ);
  const int nPos1014 = t.InstallColorForId(1014, m.clrT);
  const int nPos1015 = t.InstallColorForId(1015, m.clrT);
  t.MapId(1016, nPos1014);
  t.MapId(1017, nPos1015);
  t.InstallColorForId(1018, m.clrU);
  t.InstallColorForId(1019, m.clrV);
  t.InstallColorForId(1020, m.clrV);
  t.InstallColorForId(1021, m.clrU);
}

// Office 2007 ----------------------------------------------------------------

ExtPmLookColorsOffice2007::ExtPmLookColorsOffice2007(ExtPmSystem& system) : ExtPmLookColorsOffice2003(system) {}

bool ExtPmLookColorsOffice2007::GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) const {
  if (m_clrThemedBase == COLORREF(-1) || m_clrThemedShadow == COLORREF(-1)) return false;
  if (pclrBase) *pclrBase = m_clrThemedBase;
  if (pclrShadow) *pclrShadow = m_clrThemedShadow;
  return true;
}

bool ExtPmLookColorsOffice2007::SetThemedToolbarColors(COLORREF clrBase, COLORREF clrShadow) {
  m_clrThemedBase = clrBase;
  m_clrThemedShadow = clrShadow;
  if (!m_table.HasSystemColors()) return false;
  InitTranslatedColors();
  return true;
}

void ExtPmLookColorsOffice2007::InitTranslatedColors() {
  ExtPmLookColorsOffice2003::InitTranslatedColors();
  ExtPmColorTable& t = m_table;
  t.InstallColorForId(3006, RGB(255, 251, 214));
  t.InstallColorForId(3007, RGB(255, 195, 115));
  t.InstallColorForId(3008, RGB(255, 219, 148));
  t.InstallColorForId(3009, RGB(255, 150, 82));
  m_clrThinFrame = RGB(76, 76, 76);
}

// Office 2007 R1 -------------------------------------------------------------

ExtPmLookColorsOffice2007R1::ExtPmLookColorsOffice2007R1(ExtPmSystem& system) : ExtPmLookColorsOffice2007(system) {
  // Only stored here: the colours are computed when the manager is
  // installed and the table holds the system colours.
  m_clrThemedBase = RGB(205, 205, 205);
  m_clrThemedShadow = RGB(156, 193, 234);
  m_clrToolbarLight = RGB(242, 242, 242);
  m_clrToolbarMid = RGB(186, 186, 186);
  m_clrSeparatorA = RGB(177, 187, 198);
  m_clrSeparatorB = RGB(177, 187, 198);
  m_clrBarGradientFirst = RGB(250, 250, 251);
  m_clrBarGradientSecond = RGB(219, 224, 232);
  m_clrDockerFill = RGB(239, 239, 239);
}

void ExtPmLookColorsOffice2007R1::InitTranslatedColors() {
  ExtPmLookColorsOffice2007::InitTranslatedColors();
  ExtPmColorTable& t = m_table;
  struct Row {
    std::initializer_list<int> ids;
    COLORREF clr;
  };
  const Row rows[] = {
      {{3004, 3034}, RGB(139, 161, 202)},
      {{3005, 3035, 2004, 2007}, RGB(83, 96, 125)},
      {{3002, 3010}, RGB(255, 255, 255)},
      {{3003, 3011}, RGB(130, 135, 146)},
      {{3015, 3016, 3017}, RGB(239, 239, 239)},
      {{3018, 3020}, m_clrToolbarLight},
      {{3019}, m_clrToolbarMid},
      {{3021}, RGB(255, 247, 206)},
      {{3022}, RGB(255, 219, 115)},
      {{3023, 3025}, RGB(255, 150, 57)},
      {{3024, 3026}, RGB(255, 186, 90)},
      {{2010}, m_clrSeparatorA},
      {{2011}, m_clrSeparatorB},
  };
  for (const Row& row : rows)
    for (int nId : row.ids) t.InstallColorForId(nId, row.clr);
}
