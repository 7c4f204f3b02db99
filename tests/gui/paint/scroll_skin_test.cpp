// The scroll-bar skins of the Office 2007 R1 look: the four records the
// look loads from the generated skins, the lower-state fallback of GetPart
// with its padding and colour, the entries each loader fills, and what a
// short strip or a bad index gets.
#include <gtest/gtest.h>

#include <string>

#include "ExtPaintManager.h"
#include "pm_looks.h"

namespace {

using Skin = CExtPaintManager::SCROLLBARSKINDATA;

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

std::string SizeText(const CExtBitmap* p) {
  if (p == nullptr) return "null";
  if (p->IsEmpty()) return "empty";
  const CSize size = p->GetSize();
  return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

// Whether two images hold the same pixels.
bool SamePixels(const CExtBitmap& a, const CExtBitmap& b) {
  const CSize size = a.GetSize();
  if (a.IsEmpty() || b.IsEmpty() || size != b.GetSize()) return false;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      BYTE alphaA = 0, alphaB = 0;
      if (a.GetPixelColor(x, y, &alphaA) != b.GetPixelColor(x, y, &alphaB) || alphaA != alphaB) return false;
    }
  return true;
}

class ScrollSkinTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pm = pmtest::InstallLook(pmtest::kLooks[4]); }
  CExtPaintManager* m_pm = nullptr;
};

TEST_F(ScrollSkinTest, OnlyTheOffice2007LooksHaveSkinsAndR1LoadsFour) {
  for (int nLook = 0; nLook < 3; ++nLook)
    EXPECT_EQ(pmtest::InstallLook(pmtest::kLooks[nLook])->GetScrollBarSkinData(true), nullptr)
        << pmtest::kLooks[nLook].name;
  m_pm = pmtest::InstallLook(pmtest::kLooks[4]);
  const struct {
    bool bHorizontal, bVariant;
    const char* padding;
    const char* first;
    const char* arrow;  // arrows are turned for horizontal bars
    const char* track;
  } cases[] = {{true, true, "5,3,5,3", "0,2,0,2", "4x7", "32x16"},
               {false, true, "3,5,3,5", "2,0,2,0", "7x4", "16x32"},
               {true, false, "5,3,5,3", "0,2,0,2", "4x7", "32x16"},
               {false, false, "3,5,3,5", "2,0,2,0", "7x4", "16x32"}};
  for (const auto& c : cases) {
    const std::string name = std::string(c.bHorizontal ? "horizontal" : "vertical") + (c.bVariant ? " variant" : "");
    const Skin* pSkin = m_pm->GetScrollBarSkinData(c.bHorizontal, nullptr, 0, c.bVariant);
    ASSERT_NE(pSkin, nullptr) << name;
    RECT rcPadding{9, 9, 9, 9};
    EXPECT_EQ(SizeText(pSkin->GetPart(1, 3, &rcPadding)), "17x17") << name;
    EXPECT_EQ(Text(rcPadding), c.padding) << name;
    EXPECT_EQ(Text(pSkin->FirstRect()), c.first) << name;
    EXPECT_EQ(Text(pSkin->SecondRect()), "1,1,1,1") << name;
    EXPECT_EQ(SizeText(pSkin->GetPart(1, 6)), c.arrow) << name;
    EXPECT_EQ(SizeText(&pSkin->Track()), c.track) << name;
    EXPECT_EQ(SizeText(pSkin->GetPart(1, 8)), c.bHorizontal ? "8x7" : "7x8") << name;
  }
  // The variant and the other skin differ in their tracks only.
  const Skin* pVariant = m_pm->GetScrollBarSkinData(true, nullptr, 0, true);
  const Skin* pOther = m_pm->GetScrollBarSkinData(true, nullptr, 0, false);
  EXPECT_FALSE(SamePixels(pVariant->Track(), pOther->Track()));
  EXPECT_TRUE(SamePixels(*pVariant->GetPart(3, 3), *pOther->GetPart(3, 3)));
}

TEST_F(ScrollSkinTest, LowerStatesStandInWithTheirPadding) {
  const Skin& skin = *m_pm->GetScrollBarSkinData(false, nullptr, 0, true);
  const struct {
    int nState, nPart;
    int nFromState;  // whose image comes back
    const char* padding;
  } cases[] = {
      {2, 3, 1, "3,5,3,5"},  // the normal thumb with the caller's padding
      {2, 8, 1, "0,0,0,0"},  // the normal grip
      {3, 6, 1, "0,0,0,0"},  // the dark arrow
      {2, 7, 1, "0,0,0,0"},
      {4, 6, 1, "0,0,0,0"},
      {1, 1, 0, "0,0,0,0"},  // no button frame below state 2: the empty entry
      {4, 3, 4, "3,5,3,5"},  // a state's own image
      {3, 5, 0, "0,0,0,0"},  // the track has no image below state 4
  };
  for (const auto& c : cases) {
    RECT rcPadding{9, 9, 9, 9};
    const CExtBitmapCache* pPart = skin.GetPart(c.nState, c.nPart, &rcPadding);
    EXPECT_EQ(pPart, skin.GetPart(c.nFromState, c.nPart)) << c.nState << "," << c.nPart;
    EXPECT_EQ(Text(rcPadding), c.padding) << c.nState << "," << c.nPart;
  }
  for (int nState = 0; nState < Skin::kStateCount; ++nState) {
    EXPECT_TRUE(skin.GetPart(nState, 0)->IsEmpty()) << nState;
    if (nState < 2) {
      EXPECT_TRUE(skin.GetPart(nState, 1)->IsEmpty()) << nState;
      EXPECT_TRUE(skin.GetPart(nState, 2)->IsEmpty()) << nState;
    }
  }
  // The grey arrows of the disabled state are not the dark ones.
  EXPECT_FALSE(SamePixels(*skin.GetPart(0, 6), *skin.GetPart(1, 6)));
  // [4][4] holds the pressed track as a separate copy of [4][5].
  const CExtBitmapCache* p44 = skin.GetPart(4, 4);
  const CExtBitmapCache* p45 = skin.GetPart(4, 5);
  EXPECT_NE(p44, p45);
  EXPECT_TRUE(SamePixels(*p44, *p45));
  // Indexes outside the grid are refused.
  const int kBad[][2] = {{-1, 3}, {5, 3}, {0, -1}, {0, 9}, {100, 100}};
  for (const auto& bad : kBad) EXPECT_EQ(skin.GetPart(bad[0], bad[1]), nullptr) << bad[0] << "," << bad[1];
}

TEST_F(ScrollSkinTest, ColoursOfAStateStandOverALowerStatesImage) {
  Skin skin;
  const RECT rcPadding{1, 2, 3, 4};
  ASSERT_TRUE(skin.Load(29077, 17, 29075, &rcPadding, RGB(1, 2, 3), RGB(4, 5, 6), 29081, 29080, 29079, 29078,
                        false, 29084, 29085, nullptr, nullptr));
  COLORREF clr = 0;
  skin.GetPart(2, 3, nullptr, &clr);
  EXPECT_EQ(clr, RGB(1, 2, 3));
  skin.GetPart(4, 4, nullptr, &clr);
  EXPECT_EQ(clr, RGB(4, 5, 6));
  ASSERT_TRUE(skin.Load(29077, 17, 29075, &rcPadding, COLORREF(-1), COLORREF(-1), 29081, 29080, 29079, 29078,
                        false, 29084, 29085, nullptr, nullptr));
  skin.GetPart(3, 8, nullptr, &clr);
  EXPECT_EQ(clr, COLORREF(-1));
  skin.Empty();
  for (int nState = 0; nState < Skin::kStateCount; ++nState)
    for (int nPart = 0; nPart < Skin::kPartCount; ++nPart) {
      COLORREF c = 0;
      EXPECT_TRUE(skin.GetPart(nState, nPart, nullptr, &c)->IsEmpty());
      EXPECT_EQ(c, COLORREF(-1));
    }
}

TEST_F(ScrollSkinTest, LoadSkipsTheTopCellAndLoadAltUsesIt) {
  const RECT rcPadding{3, 5, 3, 5};
  Skin load, alt;
  ASSERT_TRUE(load.Load(29077, 17, 29075, &rcPadding, COLORREF(-1), COLORREF(-1), 29081, 29080, 29079, 29078,
                        false, 29084, 29085, nullptr, nullptr));
  // The grip 29075 (7 x 8) cut into cells of 2 rows: three cells.
  ASSERT_TRUE(alt.LoadAlt(29077, 17, 29075, 2, &rcPadding, COLORREF(-1), COLORREF(-1), 29081, 29080, 29079,
                          29078, false, 29084, 29085, nullptr, nullptr));
  EXPECT_TRUE(SamePixels(*alt.GetPart(1, 3), *load.GetPart(1, 3)) == false) << "Alt's state 1 is the top cell";
  EXPECT_TRUE(SamePixels(*alt.GetPart(3, 3), *load.GetPart(1, 3)));  // Alt's cell 1 = Load's cell 1
  EXPECT_TRUE(SamePixels(*alt.GetPart(4, 3), *load.GetPart(3, 3)));  // cell 2
  EXPECT_EQ(SizeText(alt.GetPart(1, 8)), "7x2");
  EXPECT_EQ(SizeText(load.GetPart(1, 8)), "7x8");
}

TEST_F(ScrollSkinTest, AShortStripOrAMissingResourceFailsTheLoad) {
  const RECT rcPadding{3, 5, 3, 5};
  Skin skin;
  const struct {
    const char* what;
    UINT nStrip;
    int nCellHeight;
    UINT nGrip;
  } cases[] = {{"the grip as strip: 8 rows", 29074, 17, 29075},
               {"cells of 18 rows: three fit", 29077, 18, 29075},
               {"no cell height", 29077, 0, 29075},
               {"missing strip", 1, 17, 29075},
               {"missing grip", 29077, 17, 1}};
  for (const auto& c : cases) {
    EXPECT_FALSE(skin.Load(c.nStrip, c.nCellHeight, c.nGrip, &rcPadding, RGB(1, 1, 1), RGB(2, 2, 2), 29081, 29080,
                           29079, 29078, false, 29084, 29085, nullptr, nullptr))
        << c.what;
    COLORREF clr = 0;
    EXPECT_TRUE(skin.GetPart(1, 3, nullptr, &clr)->IsEmpty()) << c.what;
    EXPECT_EQ(clr, COLORREF(-1)) << c.what << ": a failed load leaves the skin empty";
  }
}

}  // namespace
