// Where the docking captions, grippers and status-bar lines go, and how a
// caption text is shortened: pure arithmetic, run natively under the
// sanitizers and under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtPmCaptionLogic.h"
#include "ExtPmStatusLogic.h"

namespace {

// The edges come out as left, top, right, bottom, the order in which the expected strings below
// are written.
std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

TEST(CaptionLogicTest, ShorteningStopsAtTheEmptyText) {
  // One unit per character, but a measure that never fits anything must
  // still end (at the empty text) rather than run past it.
  const auto byLength = [](const std::string& s) { return static_cast<int>(s.size()); };
  // Even the empty text measures 1000 here, so the width can't be what ends the shortening; the
  // text running out has to.
  const auto neverFits = [](const std::string&) { return 1000; };
  // A text exactly as wide as the room is kept whole (8 units in 8). At -5 even the empty text is
  // too wide, and it is still the result.
  const struct {
    const char* text;
    int nWidth;
    bool bNeverFits;
    const char* expected;
  } cases[] = {
      {"Contacts", 20, false, "Contacts"}, {"Contacts", 8, false, "Contacts"}, {"Contacts", 3, false, "Con"},
      {"Contacts", 0, false, ""},          {"Contacts", -5, false, ""},        {"", 10, false, ""},
      {"Contacts", 50, true, ""},
  };
  for (const auto& c : cases) {
    const std::string got =
        c.bNeverFits ? ExtPmCaption::ShortenToFit(c.text, c.nWidth, neverFits)
                     : ExtPmCaption::ShortenToFit(c.text, c.nWidth, byLength);
    EXPECT_EQ(got, c.expected) << c.text << " in " << c.nWidth;
  }
}

TEST(CaptionLogicTest, GripperPartsSitWhereTheLooksDrawThem) {
  const RECT rcV{10, 20, 20, 60}, rcH{10, 20, 110, 30};
  // Two strips, each 3 pixels thick, lie side by side against the right edge (14 to 17, 17 to 20)
  // and start 1 pixel below the top. The horizontal bar swaps the axes: the strips stack against
  // the bottom edge and start 1 pixel in from the left.
  std::vector<RECT> v = ExtPmCaption::ClassicGripperStrips(rcV, true);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(Text(v[0]), "14,21,17,60");
  EXPECT_EQ(Text(v[1]), "17,21,20,60");
  std::vector<RECT> h = ExtPmCaption::ClassicGripperStrips(rcH, false);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(Text(h[0]), "11,24,110,27");
  EXPECT_EQ(Text(h[1]), "11,27,110,30");
  // The band is 3 pixels thick and stops 1 pixel short of the right or bottom edge. Its ends
  // aren't a plain swap of axes: 2 pixels in at both ends when vertical, but 3 at the left and 1
  // at the right when horizontal.
  EXPECT_EQ(Text(ExtPmCaption::XpGripperBand(rcV, true)), "16,22,19,58");
  EXPECT_EQ(Text(ExtPmCaption::XpGripperBand(rcH, false)), "13,26,109,29");
}

TEST(CaptionLogicTest, DotsRunAlongTheMiddleWithTheRemainderSplit) {
  // 38 pixels: nine dots of pitch 4 cover 35 (the last only its 3), one
  // pixel before the first and two after the last.
  std::vector<POINT> dots = ExtPmCaption::DottedGripperDots(RECT{10, 20, 20, 58}, true);
  ASSERT_EQ(dots.size(), 9u);
  // Across the bar a 3-pixel dot is centred in 10 pixels: 10 + (10 - 3) / 2 = 13.
  EXPECT_EQ(dots.front().x, 13);
  EXPECT_EQ(dots.front().y, 21);
  EXPECT_EQ(dots.back().y, 21 + 8 * 4);
  for (const POINT& pt : dots) EXPECT_EQ(pt.x, 13);
  std::vector<POINT> across = ExtPmCaption::DottedGripperDots(RECT{0, 0, 11, 6}, false);
  // Three dots fill the 11 pixels exactly (2 * 4 + 3), so the first starts at 0 with nothing to
  // split.
  ASSERT_EQ(across.size(), 3u);
  EXPECT_EQ(across[0].x, 0);
  EXPECT_EQ(across[0].y, 1);
  // A bar under 3 pixels in either direction has no room for a single dot.
  EXPECT_TRUE(ExtPmCaption::DottedGripperDots(RECT{0, 0, 2, 40}, true).empty());
  EXPECT_TRUE(ExtPmCaption::DottedGripperDots(RECT{0, 0, 10, 2}, true).empty());
}

TEST(CaptionLogicTest, VerticalTextIsCentredByTheFontHeight) {
  // The font height is negative, yet it counts as 13 pixels in the centring.
  const POINT pt = ExtPmCaption::VerticalTextOrigin(RECT{4, 10, 22, 90}, -13);
  EXPECT_EQ(pt.x, 4 + (18 - 13) / 2 + 1);
  EXPECT_EQ(pt.y, 90);
}

TEST(StatusLogicTest, BorderLinesFollowTheStyleBits) {
  using namespace ExtPmStatus;
  const RECT rc{0, 0, 400, 22};
  // Vertical lines give up 2 pixels at an end where a horizontal border runs. With the 3D bit the
  // pass 0 right and bottom lines move in by one pixel (bottom 21 becomes 20), and pass 1 takes
  // the outermost one; the bit alone draws nothing.
  const struct {
    DWORD dwStyle;
    std::vector<std::string> lines;  // "rect/pass"
  } cases[] = {
      {0, {}},
      {kBorder3d, {}},
      {kBorderTop, {"0,0,400,1/0"}},
      {kBorderLeft, {"0,0,1,22/0"}},
      {kBorderLeft | kBorderTop, {"0,2,1,22/0", "0,0,400,1/0"}},
      {kBorderRight | kBorderBottom, {"399,0,400,20/0", "0,21,400,22/0"}},
      {kBorderTop | kBorderBottom | kBorder3d, {"0,0,400,1/0", "0,20,400,21/0", "0,1,400,2/1", "0,21,400,22/1"}},
      {kBorderAny | kBorder3d,
       {"0,2,1,20/0", "0,0,400,1/0", "398,2,399,20/0", "0,20,400,21/0", "1,2,2,20/1", "0,1,400,2/1",
        "399,2,400,20/1", "0,21,400,22/1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const Line& line : BorderLines(c.dwStyle, rc, 2)) got.push_back(Text(line.rc) + "/" + std::to_string(line.nPass));
    // The vectors compare in order, so the sequence left, top, right, bottom within a pass is
    // checked too.
    EXPECT_EQ(got, c.lines) << "style " << c.dwStyle;
  }
}

TEST(StatusLogicTest, SeparatorIsCentredInTheRoomBetweenPanes) {
  // The gap from 150 to 154 has its middle at 152. A separator of 8 is wider than the gap and
  // overlaps both panes by 2 pixels; its height is the full 22, not the panes' 3 to 20.
  const RECT rcA{2, 3, 150, 20}, rcB{154, 3, 230, 20};
  EXPECT_EQ(Text(ExtPmStatus::SeparatorRect(rcA, rcB, 22, 2)), "151,0,153,22");
  EXPECT_EQ(Text(ExtPmStatus::SeparatorRect(rcA, rcB, 22, 4)), "150,0,154,22");
  EXPECT_EQ(Text(ExtPmStatus::SeparatorRect(rcA, rcB, 22, 8)), "148,0,156,22");
}

}  // namespace
