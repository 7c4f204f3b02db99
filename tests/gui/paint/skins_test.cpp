// Every skin of the Office 2007 looks is in the resources at the size and
// depth its painters expect, and the R1 look loads them all.
#include <gtest/gtest.h>

#include "ExtBitmap.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

namespace {

struct SkinSize {
  UINT nId;
  int cx, cy, nBits;
};
const SkinSize kSkins[] = {
#include "skins_table.inc"
};

TEST(SkinsTest, EverySkinLoadsAtItsSize) {
  ASSERT_EQ(sizeof(kSkins) / sizeof(kSkins[0]), 52u);
  for (const SkinSize& s : kSkins) {
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.LoadBmpResource(MAKEINTRESOURCE(s.nId), RT_BITMAP, ::GetModuleHandleA(NULL))) << s.nId;
    EXPECT_EQ(bmp.GetSize().cx, s.cx) << s.nId;
    EXPECT_EQ(bmp.GetSize().cy, s.cy) << s.nId;
    EXPECT_EQ(bmp.GetBitsPerPixel(), s.nBits) << s.nId;
  }
}

TEST(SkinsTest, TheR1LookLoadsItsSkins) {
  CExtPaintManagerOffice2007_R1 pm;
  for (const CExtBitmap* p : {&pm.m_bmpNcFrameActive, &pm.m_bmpNcFrameInactive, &pm.m_bmpNcButtonBkHover,
                              &pm.m_bmpNcButtonBkPressed, &pm.m_bmpNcGlyphMinimize, &pm.m_bmpNcGlyphMaximize,
                              &pm.m_bmpNcGlyphRestore, &pm.m_bmpNcGlyphClose, &pm.m_bmpStatusBarBk,
                              &pm.m_bmpStatusBarEnableA, &pm.m_bmpStatusBarEnableB, &pm.m_bmpStatusBarSeparator})
    EXPECT_FALSE(p->IsEmpty());
  EXPECT_EQ(pm.m_bmpNcFrameActive.GetSize().cx, 461);
  EXPECT_EQ(pm.m_bmpNcFrameActive.GetBitsPerPixel(), 32);
  // The key colour of the frame's corners is transparent once loaded.
  BYTE nAlpha = 255;
  pm.m_bmpNcFrameActive.GetPixelColor(0, 0, &nAlpha);
  EXPECT_EQ(nAlpha, 0);
  pm.m_bmpNcFrameActive.GetPixelColor(10, 10, &nAlpha);
  EXPECT_EQ(nAlpha, 255);
  // The expand strips turned for vertical bars: six frames, each turned.
  const CSize kRotated[] = {{22, 132}, {22, 132}, {22, 54}, {22, 132}, {22, 132}, {22, 54}};
  for (int i = 0; i < CExtPaintManagerOffice2007_Impl::kRotatedStripCount; ++i) {
    EXPECT_EQ(pm.m_bmpRotatedStrips[i].GetSize().cx, kRotated[i].cx) << i;
    EXPECT_EQ(pm.m_bmpRotatedStrips[i].GetSize().cy, kRotated[i].cy) << i;
  }
  for (const SkinSize& s : kSkins) {
    const CExtBitmap* p = pm.Skin(s.nId);
    if (p == nullptr) continue;  // one of the members above
    EXPECT_FALSE(p->IsEmpty()) << s.nId;
    EXPECT_EQ(p->GetSize().cx, s.cx) << s.nId;
  }
}

}  // namespace
