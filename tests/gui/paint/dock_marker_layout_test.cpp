// The dock markers' images, places, order and outlines and the drop
// highlight's blend: pure arithmetic, run natively under the sanitizers
// and under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExtColor.h"
#include "ExtPmDockMarkerLayout.h"

namespace {

using namespace ExtPmDockMarker;

// Joins the four edges as left,top,right,bottom, so one string comparison checks a whole rectangle
// and a mismatch prints all of it.
std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// The sizes the resources have: the table's own.
SIZE TableSize(const ImageSpec& spec) { return SIZE{spec.cx, spec.cy}; }

// Runs Layout and turns its entries, in their order, into one string: type:image@rectangle, then "
// outer" and the frame with its arrow offset where they apply. An empty string alone does not tell
// an empty marker from a refused one, so a caller that cares reads the result through pOk.
std::string LayoutText(int nStyle, int nType, const RECT& rc, bool* pOk = nullptr,
                       const std::function<SIZE(const ImageSpec&)>& sizeOf = TableSize, bool bInner = false) {
  std::vector<Entry> entries;
  const bool bOk = Layout(nStyle, nType, rc, bInner, sizeOf, entries);
  if (pOk != nullptr) *pOk = bOk;
  std::string s;
  for (const Entry& e : entries) {
    if (!s.empty()) s += " | ";
    s += std::to_string(e.nType) + ":" + std::to_string(e.image.nId) + "@" + Text(e.rc);
    if (e.bOuterArrow) s += " outer";
    // The arrow offset is printed only along with a frame; the expected strings of unframed
    // entries say nothing of it.
    if (e.frame.nId != 0)
      s += " frame " + std::to_string(e.frame.nId) + " +" + std::to_string(e.ptArrowOffset.x) + "," +
           std::to_string(e.ptArrowOffset.y);
  }
  return s;
}

TEST(DockMarkerLayoutTest, ImagesAndMetricsByStyle) {
  // A zero id with a zero size is the expected answer for a pair with no single image: a set (type
  // 5), type -1, and styles 0 and 4.
  const struct {
    int nStyle, nType;
    UINT nId;
    int cx, cy;
  } cases[] = {
      {1, 0, 30347, 43, 30}, {1, 1, 30343, 43, 30}, {1, 2, 30344, 30, 43}, {1, 3, 30345, 30, 43},
      {1, 4, 30348, 83, 83}, {3, 0, 30392, 23, 26}, {2, 1, 30393, 23, 26}, {3, 2, 30390, 26, 23},
      {3, 3, 30391, 26, 23}, {3, 4, 30394, 88, 88}, {3, 5, 0, 0, 0},       {4, 0, 0, 0, 0},
      {0, 4, 0, 0, 0},       {3, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ImageSpec s = ArrowImage(c.nStyle, c.nType);
    EXPECT_EQ(s.nId, c.nId) << c.nStyle << "/" << c.nType;
    EXPECT_EQ(s.cx, c.cx) << c.nStyle << "/" << c.nType;
    EXPECT_EQ(s.cy, c.cy) << c.nStyle << "/" << c.nType;
  }
  // The frame ids do not run in type order: types 0 and 1 take 30398 and 30399, types 2 and 3 take
  // 30396 and 30397. The centre, type 4, has no frame.
  EXPECT_EQ(OuterFrameImage(0).nId, 30398u);
  EXPECT_EQ(OuterFrameImage(1).nId, 30399u);
  EXPECT_EQ(OuterFrameImage(2).nId, 30396u);
  EXPECT_EQ(OuterFrameImage(3).nId, 30397u);
  EXPECT_EQ(OuterFrameImage(4).nId, 0u);
  EXPECT_EQ(Text(Metrics(3)), "5,5,5,5");
  EXPECT_EQ(Text(Metrics(2)), "5,5,5,5");
  EXPECT_EQ(Text(Metrics(1)), "0,0,0,0");
}

TEST(DockMarkerLayoutTest, TypesAndStylesOutsideTheTablesAreRefused) {
  const RECT rc{100, 100, 500, 400};
  bool bOk = false;
  EXPECT_EQ(LayoutText(3, -1, rc, &bOk), "");
  EXPECT_TRUE(bOk) << "type -1 is an empty marker";
  // 7 lies just past the cross (type 6) and -2 just below the permitted -1, so both ends of the
  // type range are tried.
  for (int nType : {7, -2, 100}) {
    EXPECT_EQ(LayoutText(3, nType, rc, &bOk), "");
    EXPECT_FALSE(bOk) << nType;
  }
  for (int nStyle : {0, 4, -1}) {
    EXPECT_EQ(LayoutText(nStyle, 5, rc, &bOk), "");
    EXPECT_FALSE(bOk) << "style " << nStyle << " gives no markers instead of throwing";
  }
}

TEST(DockMarkerLayoutTest, MarkersSitAtTheirPlaces) {
  // The area is 400 by 300. Centring uses integer division: an arrow 23 wide starts at 100 + (400
  // - 23) / 2 = 288 and ends at 311.
  const RECT rc{100, 100, 500, 400};
  // In the style 3 cross the 88 by 88 centre starts at 256,206, so the box around it, 12 larger in
  // all and 6 on each side, is 250,200,350,300. The top arrow starts at 210 and the bottom one
  // ends at 292, nudges of 10 and 8 pixels. Each arrow also sits one pixel further along its edge
  // than plain centring gives, 289 instead of 288. Style 1 has no nudge: its top arrow starts at
  // the box's own top, 202.
  const struct {
    int nStyle, nType;
    const char* expected;
  } cases[] = {
      // Single markers: at their edge, centred along it (no frame).
      {3, 0, "0:30392@288,100,311,126"},
      {1, 1, "1:30343@278,370,321,400"},
      {1, 2, "2:30344@100,228,130,271"},
      {3, 3, "3:30391@474,238,500,261"},
      {1, 4, "4:30348@258,208,341,291"},
      // The outer set: four outer arrows; the framed styles put them in
      // their frames, 5 pixels in from the edge.
      {1, 5,
       "0:30347@278,100,321,130 outer | 1:30343@278,370,321,400 outer | 2:30344@100,228,130,271 outer | "
       "3:30345@470,228,500,271 outer"},
      {3, 5,
       "0:30392@285,105,314,136 outer frame 30398 +4,4 | 1:30393@285,364,314,395 outer frame 30399 +4,3 | "
       "2:30390@105,235,136,264 outer frame 30396 +4,4 | 3:30391@464,235,495,264 outer frame 30397 +3,4"},
      // The cross: the centre first; its arrows in a box 12 larger than the
      // centre, nudged toward it in the framed styles.
      {3, 6,
       "4:30394@256,206,344,294 | 0:30392@289,210,312,236 | 1:30393@289,266,312,292 | "
       "2:30390@260,239,286,262 | 3:30391@316,239,342,262"},
      {1, 6,
       "4:30348@258,208,341,291 | 0:30347@278,202,321,232 | 1:30343@278,267,321,297 | "
       "2:30344@252,228,282,271 | 3:30345@317,228,347,271"},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutText(c.nStyle, c.nType, rc), c.expected) << c.nStyle << "/" << c.nType;
  // An inner set: the cross's plain arrows at the rectangle's edges, no
  // outer flag and no frame in any style; single markers are the same.
  EXPECT_EQ(LayoutText(3, 5, rc, nullptr, TableSize, true),
            "0:30392@288,100,311,126 | 1:30393@288,374,311,400 | 2:30390@100,238,126,261 | 3:30391@474,238,500,261");
  EXPECT_EQ(LayoutText(1, 5, rc, nullptr, TableSize, true),
            "0:30347@278,100,321,130 | 1:30343@278,370,321,400 | 2:30344@100,228,130,271 | 3:30345@470,228,500,271");
  EXPECT_EQ(LayoutText(3, 0, rc, nullptr, TableSize, true), "0:30392@288,100,311,126");
}

TEST(DockMarkerLayoutTest, AMissingImageOrFrameFailsTheWholeSet) {
  const RECT rc{100, 100, 500, 400};
  // The right arrow, its outer frame and the framed cross's centre. Both sets use the arrow, so
  // without 30391 both must fail.
  for (UINT nMissing : {30391u, 30397u, 30394u}) {
    // A size of 0 by 0 stands for an image that cannot be had; the others keep their table size.
    const auto sizeOf = [nMissing](const ImageSpec& s) { return s.nId == nMissing ? SIZE{0, 0} : SIZE{s.cx, s.cy}; };
    bool bOuter = true, bCross = true;
    const std::string outer = LayoutText(3, 5, rc, &bOuter, sizeOf);
    const std::string cross = LayoutText(3, 6, rc, &bCross, sizeOf);
    // A failed set keeps none of its markers.
    EXPECT_EQ(outer.empty(), !bOuter) << nMissing << " " << outer;
    EXPECT_EQ(cross.empty(), !bCross) << nMissing << " " << cross;
    // The outer frame is only needed by the outer set; the centre only by the cross.
    EXPECT_EQ(bOuter, nMissing == 30394u) << nMissing;
    EXPECT_EQ(bCross, nMissing == 30397u) << nMissing;
  }
}

// An outline is three one-pixel-wide rectangles in the marker's own coordinates. For type 0 at 29
// by 31 they are the top, left and right lines, the right one spanning 28 to 29; the bottom,
// toward the centre, has none.
TEST(DockMarkerLayoutTest, OutlinesOpenTowardTheCentre) {
  EXPECT_EQ(HoverOutline(0, 29, 31).size(), 3u);
  std::string s;
  for (int nType = 0; nType < 4; ++nType) {
    for (const RECT& rc : HoverOutline(nType, 29, 31)) s += Text(rc) + " ";
    s += "| ";
  }
  EXPECT_EQ(s,
            "0,0,29,1 0,0,1,31 28,0,29,31 | 0,30,29,31 0,0,1,31 28,0,29,31 | 0,0,29,1 0,30,29,31 0,0,1,31 | "
            "0,0,29,1 0,30,29,31 28,0,29,31 | ");
  EXPECT_TRUE(HoverOutline(4, 88, 88).empty());
  // The arm of the right arrow within the 88 by 88 centre: it runs from x 64 to the picture's
  // right edge and from y 29 to 58.
  std::vector<RECT> arm = CentreArmOutline(3);
  ASSERT_EQ(arm.size(), 3u);
  EXPECT_EQ(Text(arm[0]), "64,29,88,30");
  EXPECT_EQ(Text(arm[2]), "87,29,88,58");
  EXPECT_TRUE(CentreArmOutline(4).empty());
}

// Packs a pixel with red in the high byte, the reverse of COLORREF: Px(0, 0, 255) is 0x0000FF,
// while RGB(0, 0, 255) is 0xFF0000. Mixing the two swaps red and blue.
std::uint32_t Px(int r, int g, int b) { return (static_cast<std::uint32_t>(r) << 16) | (g << 8) | b; }

// Works out the blended pixel apart from BlendHighlight: each channel goes halfway to the colour,
// then the mix gains 0.1 in lightness. The order matters, as the lightening applies to the mix and
// not to the highlight colour.
std::uint32_t Expected(std::uint32_t old, COLORREF clr) {
  // The division truncates toward zero, so an odd remainder stays on the old value's side: 255
  // toward 0 gives 128, but 0 toward 255 gives 127.
  auto half = [](int a, int b) { return a + (b - a) / 2; };
  const COLORREF mixed = RGB(half((old >> 16) & 0xFF, GetRValue(clr)), half((old >> 8) & 0xFF, GetGValue(clr)),
                             half(old & 0xFF, GetBValue(clr)));
  const COLORREF lit = AdjustColorHls(mixed, 0, 0.1, 0);
  return Px(GetRValue(lit), GetGValue(lit), GetBValue(lit));
}

TEST(DockMarkerLayoutTest, HighlightBlendsHalfwayAndLightensWithABorder) {
  const int w = 20, h = 10;
  std::vector<std::uint32_t> px(w * h, Px(200, 200, 200));
  HighlightSpec s;
  s.clrFill = kFramedHighlight;
  s.clrBorder = RGB(0, 0, 0);
  s.nBorderWidth = 2;
  BlendHighlight(px.data(), w, h, s);
  const std::uint32_t fill = Expected(Px(200, 200, 200), kFramedHighlight);
  const std::uint32_t border = Expected(Px(200, 200, 200), RGB(0, 0, 0));
  // Rows are stored bottom-up, so y 0, the top, is the last row: at(0, 0) reads px[180] of the
  // 200.
  auto at = [&](int x, int y) { return px[static_cast<size_t>(h - 1 - y) * w + x]; };
  EXPECT_EQ(at(10, 5), fill);
  // x 1 and x 18 are the inner pixels of the two-pixel border; the check at (2, 2) below finds the
  // first fill pixel past the corner.
  for (const POINT& p : {POINT{0, 0}, POINT{1, 5}, POINT{19, 5}, POINT{18, 5}, POINT{10, 0}, POINT{10, 9}})
    EXPECT_EQ(at(p.x, p.y), border) << p.x << "," << p.y;
  EXPECT_EQ(at(2, 2), fill);
  EXPECT_NE(fill, border);
}

TEST(DockMarkerLayoutTest, TabShapedHighlightIsClampedToTheBuffer) {
  const int w = 30, h = 20;
  const std::uint32_t paper = Px(255, 255, 255);
  std::vector<std::uint32_t> px(w * h, paper);
  HighlightSpec s;
  s.bTabShape = true;
  // Clipped to the 30 by 20 buffer, the main rectangle covers 0,0 to 30,15 and the tab 5,15 to
  // 15,20. The border must follow these clipped edges, or none would show at y 0 and y 19.
  s.rcMain = RECT{-50, -50, 30, 15};  // reaches far outside the buffer
  s.rcTab = RECT{5, 15, 15, 400};
  s.clrFill = RGB(0, 0, 255);
  s.clrBorder = RGB(255, 0, 0);
  s.nBorderWidth = 1;
  BlendHighlight(px.data(), w, h, s);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(h - 1 - y) * w + x]; };
  const std::uint32_t fill = Expected(paper, s.clrFill), border = Expected(paper, s.clrBorder);
  EXPECT_EQ(at(20, 17), paper) << "outside the main rectangle and the tab";
  EXPECT_EQ(at(10, 10), fill);
  EXPECT_EQ(at(10, 0), border) << "the main rectangle's far edge (the top)";
  EXPECT_EQ(at(5, 17), border) << "the tab's side";
  EXPECT_EQ(at(10, 19), border) << "the tab's far edge, at the buffer's bottom";
  EXPECT_EQ(at(10, 17), fill);
  // Below 9 bits: a checkerboard of one colour, the rest untouched.
  std::vector<std::uint32_t> low(w * h, paper);
  HighlightSpec d;
  d.bLowDepth = true;
  d.clrLowDepth = RGB(128, 128, 128);
  BlendHighlight(low.data(), w, h, d);
  // Row h - 1 is the top of the picture. Of the three pixels checked, those with an even x + y,
  // (0, 0) and (1, 1), take the colour as it is, with no blend or lightening, and (1, 0) keeps the
  // paper.
  EXPECT_EQ(low[static_cast<size_t>(h - 1) * w + 0], Px(128, 128, 128));
  EXPECT_EQ(low[static_cast<size_t>(h - 1) * w + 1], paper);
  EXPECT_EQ(low[static_cast<size_t>(h - 2) * w + 1], Px(128, 128, 128));
}

}  // namespace
