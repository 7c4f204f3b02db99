// The faces the paint managers draw with must exist where the program runs:
// without Marlett every arrow and caption glyph comes out as letters of a
// text face, without Tahoma menus fall back to the system font.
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

}  // namespace
