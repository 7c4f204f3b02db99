// The faces the paint managers draw with must exist where the program runs:
// without Marlett every arrow and caption glyph comes out as letters of a
// text face, without Tahoma menus fall back to the system font. The test
// prefix also pins the visual style on, which the themed painters' tests
// rely on (they turn it off through the holder's seam).
#include <gtest/gtest.h>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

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
