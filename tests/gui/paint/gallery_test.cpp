// The gallery of every look: painted into DIBs, written to the test's
// output folder for people to look at, and probed at named points against
// the looks' known colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ExtPmHolder.h"
#include "pm_gallery.h"

namespace {

using pmtest::RgbText;

std::map<std::string, COLORREF> PaintLook(int nLook, const char* suffix) {
  std::vector<pmtest::Probe> probes;
  const std::string base = std::string("pm_") + pmtest::kLooks[nLook].name + suffix;
  EXPECT_TRUE(pmtest::WriteGallery(pmtest::kLooks[nLook], base, probes)) << base;
  std::map<std::string, COLORREF> byName;
  for (const pmtest::Probe& p : probes) byName[p.name] = p.clr;
  return byName;
}

bool Near(COLORREF a, COLORREF b, int d) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= d && std::abs(GetGValue(a) - GetGValue(b)) <= d &&
         std::abs(GetBValue(a) - GetBValue(b)) <= d;
}

class GalleryTest : public ::testing::Test {
 protected:
  void TearDown() override { g_PaintManager.SetSchemeOverride(-1); }
};

TEST_F(GalleryTest, R1GalleryShowsTheLooksNumbers) {
  for (int nScheme : {-1, 0}) {
    g_PaintManager.SetSchemeOverride(nScheme);
    std::map<std::string, COLORREF> p = PaintLook(4, nScheme < 0 ? "" : "_styles_off");
    EXPECT_EQ(RgbText(p["color1001"]), RgbText(RGB(211, 228, 250)));
    EXPECT_EQ(RgbText(p["color15"]), RgbText(RGB(205, 205, 205)));
    EXPECT_EQ(RgbText(p["color22"]), RgbText(RGB(230, 224, 224)));
    EXPECT_EQ(RgbText(p["color3015"]), RgbText(RGB(239, 239, 239)));
    EXPECT_EQ(RgbText(p["color2003"]), RgbText(RGB(40, 131, 232)));
    EXPECT_EQ(RgbText(p["docker_left"]), RgbText(RGB(239, 239, 239)));
    EXPECT_TRUE(Near(p["bar_top"], RGB(250, 250, 251), 2)) << RgbText(p["bar_top"]);
    EXPECT_TRUE(Near(p["bar_bottom"], RGB(219, 224, 232), 2)) << RgbText(p["bar_bottom"]);
    EXPECT_EQ(RgbText(p["glyph_tip"]), RgbText(::GetSysColor(COLOR_BTNTEXT)));
    EXPECT_NE(RgbText(p["glyph_clear"]), RgbText(::GetSysColor(COLOR_BTNTEXT)));
  }
}

// The mixes the looks' colour tables are built with: Mix(a, b, p) per
// channel (a * p + b * (S - p) + S / 2) / S, S = 100 below 100, else 1000;
// a blended brush's first level is the base plus half the way to the
// target, the half truncated toward zero.
COLORREF Mix(COLORREF a, COLORREF b, int p) {
  const int S = p < 100 ? 100 : 1000;
  auto channel = [&](int ca, int cb) { return (ca * p + cb * (S - p) + S / 2) / S; };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}
COLORREF HalfWay(COLORREF base, COLORREF target) {
  auto channel = [](int cb, int ct) { return cb + (ct - cb) / 2; };
  return RGB(channel(GetRValue(base), GetRValue(target)), channel(GetGValue(base), GetGValue(target)),
             channel(GetBValue(base), GetBValue(target)));
}

// What each look paints, against the values its colour tables are built
// from: the system's colours (no Windows XP scheme is recognised under
// Wine, so Office 2003 takes its plain colours) and the Office 2007 looks'
// fixed ones.
TEST_F(GalleryTest, EveryLookPaintsItsGallery) {
  const COLORREF face = ::GetSysColor(COLOR_3DFACE), window = ::GetSysColor(COLOR_WINDOW),
                 light = ::GetSysColor(COLOR_3DHIGHLIGHT);
  const COLORREF xpFace = Mix(window, face, 165);
  const std::map<std::string, COLORREF> expected[4] = {
      {{"color1000", face}, {"color2001", face}, {"brush0", HalfWay(face, light)}},
      {{"color1000", xpFace}, {"color2001", Mix(face, window, 143)}, {"brush0", HalfWay(face, light)}},
      {{"color1000", xpFace}, {"color3000", Mix(face, window, 222)}, {"brush0", HalfWay(face, light)}},
      {{"color3006", RGB(255, 251, 214)},
       {"color3007", RGB(255, 195, 115)},
       {"color3008", RGB(255, 219, 148)},
       {"color3009", RGB(255, 150, 82)}},
  };
  ASSERT_GT(g_PaintManager.System().ScreenBitsPerPixel(), 8);
  for (int nLook = 0; nLook < 4; ++nLook) {
    std::map<std::string, COLORREF> p = PaintLook(nLook, "");
    if (nLook == 2) {
      ASSERT_FALSE(CurrentPaintManager()->IsThemedScheme()) << "a Windows XP scheme was recognised";
    }
    for (const auto& e : expected[nLook]) {
      ASSERT_EQ(1u, p.count(e.first)) << "no probe " << e.first;
      EXPECT_EQ(RgbText(e.second), RgbText(p[e.first])) << pmtest::kLooks[nLook].name << " " << e.first;
    }
  }
  // Office 2003: the docker band of 686 pixels runs from the dark background end to the light one.
  g_PaintManager.SetSchemeOverride(0);
  std::map<std::string, COLORREF> p = PaintLook(2, "_styles_off");
  CExtPaintManager* pm = CurrentPaintManager();
  EXPECT_TRUE(Near(p["docker_band_left"], pm->GetColor(kExt2003ClrBackDark), 4)) << RgbText(p["docker_band_left"]);
  EXPECT_TRUE(Near(p["docker_band_right"], pm->GetColor(kExt2003ClrBackLight), 4)) << RgbText(p["docker_band_right"]);
  EXPECT_EQ(RgbText(p["docker_far"]), RgbText(pm->GetColor(kExt2003ClrBackLight)));
}

// Every page of every look lands in the test's output folder for people
// to look at (pm_<page>_<look>.png).
TEST_F(GalleryTest, EveryPageOfEveryLookIsWritten) { EXPECT_EQ(pmtest::WriteAllPages("."), 0); }

}  // namespace
