// Every skin of the Office 2007 looks is in the resources at the size and
// depth its painters expect, and the R1 look loads them all.
#include <gtest/gtest.h>

#include <string>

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

// The R1 look with frame key colours of a test's choosing, its frame skins
// loaded anew with them.
class KeyedFrameLook : public CExtPaintManagerOffice2007_R1 {
 public:
  KeyedFrameLook(COLORREF clrKeyActive, COLORREF clrKeyInactive) {
    m_clrNcFrameKeyActive = clrKeyActive;
    m_clrNcFrameKeyInactive = clrKeyInactive;
    LoadNcFrameSkins();
  }
};

// Pixels of a loaded skin whose transparency is not what its source's
// colour asks: fully transparent exactly where the source has the key.
int WronglyKeyed(const CExtBitmap& source, const CExtBitmap& loaded, COLORREF clrKey) {
  int nWrong = 0;
  const CSize size = source.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      BYTE nAlpha = 0;
      loaded.GetPixelColor(x, y, &nAlpha);
      if ((source.GetPixelColor(x, y) == clrKey) != (nAlpha == 0)) ++nWrong;
    }
  return nWrong;
}

// Each frame skin is made transparent at the look's key colour of its own
// set, whatever colour that is.
TEST(SkinsTest, FrameSkinsAreKeyedByTheLooksKeyColours) {
  CExtBitmap active, inactive;
  ASSERT_TRUE(active.LoadBmpResource(MAKEINTRESOURCE(29002), RT_BITMAP, NULL, true));
  ASSERT_TRUE(inactive.LoadBmpResource(MAKEINTRESOURCE(29005), RT_BITMAP, NULL, true));
  const COLORREF clrMagenta = RGB(255, 0, 255);
  // Colours of the caption band of each skin, away from its corners.
  const COLORREF clrActiveBand = active.GetPixelColor(230, 15), clrInactiveBand = inactive.GetPixelColor(230, 15);
  ASSERT_NE(clrActiveBand, clrMagenta);
  ASSERT_NE(clrInactiveBand, clrMagenta);
  const struct {
    COLORREF clrKeyActive, clrKeyInactive;
  } cases[] = {{clrMagenta, clrMagenta}, {clrActiveBand, clrMagenta}, {clrMagenta, clrInactiveBand}};
  for (const auto& c : cases) {
    KeyedFrameLook look(c.clrKeyActive, c.clrKeyInactive);
    const std::string what = "keys " + std::to_string(c.clrKeyActive) + ", " + std::to_string(c.clrKeyInactive);
    EXPECT_EQ(WronglyKeyed(active, look.m_bmpNcFrameActive, c.clrKeyActive), 0) << what << ": the active skin";
    EXPECT_EQ(WronglyKeyed(inactive, look.m_bmpNcFrameInactive, c.clrKeyInactive), 0) << what << ": the inactive skin";
  }
  // The look's own keys.
  CExtPaintManagerOffice2007_R1 pm;
  EXPECT_EQ(pm.m_clrNcFrameKeyActive, clrMagenta);
  EXPECT_EQ(pm.m_clrNcFrameKeyInactive, clrMagenta);
}

}  // namespace
