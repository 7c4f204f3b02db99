// The faces the paint managers draw with must exist where the program runs:
// without Marlett every arrow and caption glyph comes out as letters of a
// text face, without Tahoma menus fall back to the system font. The test
// prefix also pins the visual style on, which the themed painters' tests
// rely on (they turn it off through the holder's seam).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtResourceManager.h"

namespace {

std::string RealFace(HFONT hFont) {
  HDC hDC = ::CreateCompatibleDC(NULL);
  HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  char szFace[LF_FACESIZE] = "";
  ::GetTextFaceA(hDC, LF_FACESIZE, szFace);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  return szFace;
}

TEST(PaintFontsTest, MarlettAndTahomaAreInstalled) {
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
  CExtPaintManager* pm = CurrentPaintManager();
  EXPECT_EQ(RealFace(pm->Font(CExtPaintManager::kFontGlyph)), "Marlett") << "Marlett is missing";
  EXPECT_EQ(RealFace(pm->Font(CExtPaintManager::kFontNormal)), "Tahoma") << "Tahoma is missing";
}

// A face the resource manager names becomes the menu and normal fonts'
// face when that family is installed (whatever its case); Tahoma is used
// only otherwise. The bar caption keeps the small-caption face. (The test
// prefix installs Wine's own faces: symbol faces serve as the named ones.)
TEST(PaintFontsTest, TheResourceManagersFaceWinsWhenItsFamilyExists) {
  CExtResourceManager* pRM = ResourceManagerFromHolder();
  ASSERT_NE(pRM, nullptr);
  struct Case {
    const char* pszAsked;  // null: none named
    const char* pszNormal;
  } const cases[] = {
      {"Marlett", "Marlett"}, {"wingdings", "Wingdings"}, {"No Such Family Here", "Tahoma"},
      {"", "Tahoma"},         {nullptr, "Tahoma"},
  };
  std::string strBarFace;
  for (const Case& c : cases) {
    pRM->SetFontFaceName(c.pszAsked);
    InstallPaintManager(new CExtPaintManagerOffice2007_R1);
    CExtPaintManager* pm = CurrentPaintManager();
    const std::string what = c.pszAsked != nullptr ? c.pszAsked : "(none)";
    EXPECT_EQ(RealFace(pm->Font(CExtPaintManager::kFontNormal)), c.pszNormal) << what;
    EXPECT_EQ(RealFace(pm->Font(CExtPaintManager::kFontBold)), c.pszNormal) << what;
    HFONT hNew = pm->GetNormalFont();
    EXPECT_EQ(RealFace(hNew), c.pszNormal) << what << ": a new normal font";
    ::DeleteObject(hNew);
    const std::string strBar = RealFace(pm->Font(CExtPaintManager::kFontBar));
    if (strBarFace.empty()) strBarFace = strBar;
    EXPECT_EQ(strBar, strBarFace) << what << ": the bar caption keeps its own face";
  }
  pRM->SetFontFaceName(nullptr);
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
}

// The bar-caption family: the system's small-caption font at normal
// weight (bold: 900), turned by 270 and 90 degrees, and six copies of it.
TEST(PaintFontsTest, TheBarCaptionFontIsTheSmallCaptionFontAtNormalWeight) {
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof(ncm);
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
  InstallPaintManager(new CExtPaintManagerXP);
  CExtPaintManager* pm = CurrentPaintManager();
  struct Case {
    CExtPaintManager::EFont eFont;
    int nWeight, nEscapement;
  } const cases[] = {
      {CExtPaintManager::kFontBar, 400, 0},           {CExtPaintManager::kFontBar270, 400, 2700},
      {CExtPaintManager::kFontBar90, 400, 900},       {CExtPaintManager::kFontBoldBar, 900, 0},
      {CExtPaintManager::kFontBoldBar270, 900, 2700}, {CExtPaintManager::kFontBoldBar90, 900, 900},
      {CExtPaintManager::kFontCopyBar, 400, 0},       {CExtPaintManager::kFontCopyBoldBar90, 900, 900},
  };
  for (const Case& c : cases) {
    LOGFONTA lf{};
    ASSERT_NE(::GetObjectA(pm->Font(c.eFont).GetSafeHandle(), sizeof(lf), &lf), 0) << c.eFont;
    EXPECT_STREQ(lf.lfFaceName, ncm.lfSmCaptionFont.lfFaceName) << c.eFont;
    EXPECT_EQ(lf.lfHeight, ncm.lfSmCaptionFont.lfHeight) << c.eFont;
    EXPECT_EQ(lf.lfWeight, c.nWeight) << c.eFont;
    EXPECT_EQ(lf.lfEscapement, c.nEscapement) << c.eFont;
  }
  HFONT hBar = pm->GetBarCaptionFont();
  LOGFONTA lf{};
  ::GetObjectA(hBar, sizeof(lf), &lf);
  ::DeleteObject(hBar);
  EXPECT_EQ(lf.lfWeight, 400) << "a new bar-caption font";
  EXPECT_EQ(std::abs(lf.lfHeight), std::abs(ncm.lfSmCaptionFont.lfHeight));
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
}

TEST(PaintFontsTest, VisualStyleIsPinnedOnAndTheSeamTurnsItOff) {
  char szValue[8] = "";
  DWORD cb = sizeof(szValue);
  EXPECT_EQ(::RegGetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager",
                           "ThemeActive", RRF_RT_REG_SZ, NULL, szValue, &cb),
            ERROR_SUCCESS);
  EXPECT_STREQ(szValue, "1");
  UxThemeApi& ux = g_PaintManager.m_UxTheme;
  EXPECT_TRUE(ux.IsThemeActive());
  ux.SetUsableOverride(-1);
  EXPECT_TRUE(ux.IsUsable(false));
  ux.SetUsableOverride(0);
  EXPECT_FALSE(ux.IsUsable(false));
  ux.SetUsableOverride(-1);
}

}  // namespace
