// What caption buttons, edit rings, grips, arrow glyphs, glyph buttons and
// combo frames show in each state, decided without GDI.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ExtPmFrameLogic.h"
#include "ExtPmGlyphTable.h"

namespace {

// Turns a rectangle into "left,top,right,bottom", so the tables can hold expected rectangles as
// short strings and a failure prints all four edges at once.
std::string TextOf(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// A choice is either a direct colour or a colour id. COLORREF(-1) marks the direct colour as
// unset, so black still prints as "rgb0" and can't be mistaken for an id.
std::string TextOf(const ExtPmColorChoice& c) {
  return c.clr != COLORREF(-1) ? "rgb" + std::to_string(c.clr) : "id" + std::to_string(c.nId);
}

// Builds a button's paint data with a null first argument, as the planners tested here work from
// the rectangle and the flags alone. The order of the flags matters: hover, pushed, enabled, then
// light, active and no-expand.
NcAreaButtonPaintData Nc(const RECT& rc, int nGlyph, bool bHover, bool bPushed, bool bEnabled, bool bLight = false,
                         bool bActive = false, bool bNoExpand = false) {
  return NcAreaButtonPaintData(nullptr, rc, nGlyph, bHover, bPushed, bEnabled, bLight, bActive, bNoExpand);
}

TEST(CaptionButtonLogicTest, ClassicCloseIsGlyph21AndFramesFollowTheState) {
  // Odd width and height lose their first column and row, then the
  // rectangle grows by 1 and once more at the left and top.
  const NcAreaButtonPaintData d = Nc(RECT{10, 10, 25, 25}, kExtGlyphClose, true, false, true);
  ExtPmCaptionButtonLogic::Classic plan = ExtPmCaptionButtonLogic::PlanClassic(d);
  // The classic look swaps the close glyph for its own; the loop below passes glyph 6, which must
  // come back as it went in.
  EXPECT_EQ(plan.nGlyph, kExtGlyphCloseClassic);
  // Traced: 10,10,25,25 is 15 by 15, so it is cut to 11,11,25,25, grown to 10,10,26,26 and then
  // moved out at the left and top to 9,9,26,26.
  EXPECT_EQ(TextOf(plan.rcFill), "9,9,26,26");
  // An assert, not an expect, because the lines below index both frames and would read past the
  // end of a shorter list.
  ASSERT_EQ(plan.frames.size(), 2u);
  EXPECT_EQ(plan.frames[0].nTopLeft, 15);
  EXPECT_EQ(plan.frames[0].nBottomRight, 21);
  EXPECT_EQ(plan.frames[1].nTopLeft, 20);
  EXPECT_EQ(TextOf(plan.frames[1].rc), "10,10,25,25");

  // The cell is now 14 by 14, so nothing is trimmed: 10,10,24,24 grows to 9,9,25,25 and then to
  // 8,8,25,25. Pushing shifts the glyph by one pixel to 9,9,26,26, even on a disabled button,
  // whose frame still keeps the resting 20/16 pair. With bNoExpand the glyph stays in the
  // rectangle as given.
  const struct {
    bool bHover, bPushed, bEnabled, bNoExpand;
    int nFrames, nTopLeft, nBottomRight;
    const char* glyphRect;
    bool bBlack;
  } cases[] = {
      {false, false, true, false, 1, 20, 16, "8,8,25,25", true},
      {false, true, true, false, 1, 16, 20, "9,9,26,26", true},
      {true, false, false, false, 1, 20, 16, "8,8,25,25", false},  // disabled: no hover
      {false, true, false, false, 1, 20, 16, "9,9,26,26", false},
      {false, false, true, true, 1, 20, 16, "10,10,24,24", true},
  };
  for (const auto& c : cases) {
    plan = ExtPmCaptionButtonLogic::PlanClassic(Nc(RECT{10, 10, 24, 24}, 6, c.bHover, c.bPushed, c.bEnabled, false,
                                                   false, c.bNoExpand));
    const std::string what = std::to_string(c.bHover) + std::to_string(c.bPushed) + std::to_string(c.bEnabled);
    ASSERT_EQ(static_cast<int>(plan.frames.size()), c.nFrames) << what;
    EXPECT_EQ(plan.frames[0].nTopLeft, c.nTopLeft) << what;
    EXPECT_EQ(plan.frames[0].nBottomRight, c.nBottomRight) << what;
    EXPECT_EQ(TextOf(plan.rcGlyph), c.glyphRect) << what;
    EXPECT_EQ(plan.bGlyphBlack, c.bBlack) << what;
    EXPECT_EQ(plan.nGlyph, 6);
  }
}

TEST(CaptionButtonLogicTest, XpGlyphColourFillAndLightClose) {
  // The rows show which flag decides what. The light close glyph needs bLight without bNoExpand.
  // The frame follows bActive alone. At rest the glyph's colour is id21 only when the button is
  // light and not active; hover makes it black, and disabled gives id16 even while the mouse is
  // over it.
  const struct {
    bool bHover, bPushed, bEnabled, bLight, bActive, bNoExpand;
    const char* glyph;
    bool bFill;
    int nFill, nFrame, nGlyph;
  } cases[] = {
      {false, false, true, false, false, false, "id14", false, kExtClr3dFaceIn, kExtXpClrHotBorder, kExtGlyphClose},
      {false, false, true, true, false, false, "id21", false, kExtClr3dFaceIn, kExtXpClrHotBorder, kExtGlyphCloseLight},
      {false, false, true, true, true, false, "id14", false, kExtClr3dFaceIn, kExtXpClrHotPushedFace,
       kExtGlyphCloseLight},
      {false, false, true, true, false, true, "id21", false, kExtClr3dFaceIn, kExtXpClrHotBorder, kExtGlyphClose},
      {true, false, true, false, true, false, "rgb0", true, kExtClr3dFaceIn, kExtXpClrHotPushedFace, kExtGlyphClose},
      {true, true, true, false, false, false, "rgb0", true, kExtXpClrHotPushedFace, kExtXpClrHotBorder, kExtGlyphClose},
      {true, false, false, false, false, false, "id16", false, kExtClr3dFaceIn, kExtXpClrHotBorder,
       kExtGlyphClose},  // never hover
  };
  for (const auto& c : cases) {
    // The rectangle is passed with left and right exchanged, 30 and 15, so every row also checks
    // that the planner puts the edges in order before it derives the others.
    const ExtPmCaptionButtonLogic::Xp plan = ExtPmCaptionButtonLogic::PlanXp(
        Nc(RECT{30, 4, 15, 19}, kExtGlyphClose, c.bHover, c.bPushed, c.bEnabled, c.bLight, c.bActive, c.bNoExpand));
    const std::string what = std::string(c.glyph) + " " + std::to_string(c.bHover) + std::to_string(c.bPushed) +
                             std::to_string(c.bEnabled) + std::to_string(c.bLight) + std::to_string(c.bActive);
    EXPECT_EQ(TextOf(plan.glyph), c.glyph) << what;
    EXPECT_EQ(plan.bFill, c.bFill) << what;
    // The fill id counts only when a fill is wanted; in the other rows nFill is just a
    // placeholder.
    if (plan.bFill) {
      EXPECT_EQ(plan.nFillId, c.nFill) << what;
    }
    EXPECT_EQ(plan.nFrameId, c.nFrame) << what;
    EXPECT_EQ(plan.nGlyph, c.nGlyph) << what;
    // Normalised; the frame lies one pixel outside; the glyph's box loses
    // the odd column and row.
    EXPECT_EQ(TextOf(plan.rcFill), "15,4,30,19");
    EXPECT_EQ(TextOf(plan.rcFrame), "14,3,31,20");
    EXPECT_EQ(TextOf(plan.rcGlyph), "16,5,30,19");
  }
  // The eight Office 2007 colours: disabled, pushed, hover, normal.
  EXPECT_EQ(ExtPmCaptionButtonLogic::Office2007ColorIndex(Nc(RECT{}, 1, true, true, false), true), 0);
  // The four results fit pairs of two: state times two, plus one when the second argument is
  // false. Pushed is state 1, so 1 * 2 + 1 = 3, and it wins although hover is set too.
  EXPECT_EQ(ExtPmCaptionButtonLogic::Office2007ColorIndex(Nc(RECT{}, 1, true, true, true), false), 3);
  EXPECT_EQ(ExtPmCaptionButtonLogic::Office2007ColorIndex(Nc(RECT{}, 1, true, false, true), true), 4);
  EXPECT_EQ(ExtPmCaptionButtonLogic::Office2007ColorIndex(Nc(RECT{}, 1, false, false, true), false), 7);
}

TEST(ControlFrameLogicTest, RingsLieAtTwoThreeAndFourPixelsOutByState) {
  const RECT rc{20, 20, 100, 40};
  // Red is the low byte of a COLORREF, so these four print as "rgb1" to "rgb4". Each number thus
  // tells which entry was picked: rest, hover, focus, or disabled and read-only.
  const COLORREF k2007[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
  // Hover or focus pulls the second and third rings one pixel inwards, and this holds for a
  // disabled control too, though its colours stay those of rest. Classic and XP light the third
  // ring only when hover and focus meet. Read-only looks like focus there, while the 2007 look
  // gives it the fourth colour.
  const struct {
    const char* what;
    bool bHover, bEnabled, bFocused, bReadOnly;
    int nSecondOut, nThirdOut;
    const char *classicSecond, *classicThird, *xpSecond, *xpThird, *second2007;
  } cases[] = {
      {"rest", false, true, false, false, 3, 4, "id1000/id1000", "id1000/id1000", "id1000", "id1000", "rgb1"},
      {"hover", true, true, false, false, 2, 3, "id16/id20", "id1000/id1000", "id2004", "id1000", "rgb2"},
      {"focus", false, true, true, false, 2, 3, "id16/id20", "id1000/id1000", "id2004", "id1000", "rgb3"},
      {"both", true, true, true, false, 2, 3, "id21/id15", "id16/id20", "id2004", "id2004", "rgb3"},
      {"disabled", true, false, true, false, 2, 3, "id1000/id1000", "id1000/id1000", "id1000", "id1000", "rgb4"},
      {"read-only", false, true, true, true, 2, 3, "id16/id20", "id1000/id1000", "id2004", "id1000", "rgb4"},
  };
  for (const auto& c : cases) {
    const ControlFramePaintData d(nullptr, rc, true, c.bHover, c.bEnabled, c.bFocused, c.bReadOnly);
    // The loop index doubles as the look: 0 is checked against the classic columns, 1 against the
    // XP ones and 2 against the 2007 one.
    for (int nLook = 0; nLook < 3; ++nLook) {
      const auto rings = ExtPmControlFrameLogic::Rings(d, ExtPmControlFrameLogic::ELook(nLook), k2007);
      ASSERT_EQ(rings.size(), 3u);
      // The first ring lies 2 pixels outside the control in each state, so 20,20,100,40 becomes
      // 18,18,102,42. In the hot states the second ring has this same rectangle.
      EXPECT_EQ(TextOf(rings[0].rc), "18,18,102,42") << c.what;
      EXPECT_EQ(TextOf(rings[0].topLeft), "id5") << c.what;
      EXPECT_EQ(rings[1].rc.left, rc.left - c.nSecondOut) << c.what;
      EXPECT_EQ(rings[2].rc.bottom, rc.bottom + c.nThirdOut) << c.what;
      const std::string second = TextOf(rings[1].topLeft), third = TextOf(rings[2].topLeft);
      // Only the classic look is checked for separate top-left and bottom-right colours, joined
      // here with a slash to match the table.
      if (nLook == 0) {
        EXPECT_EQ(second + "/" + TextOf(rings[1].bottomRight), c.classicSecond) << c.what;
        EXPECT_EQ(third + "/" + TextOf(rings[2].bottomRight), c.classicThird) << c.what;
      } else if (nLook == 1) {
        EXPECT_EQ(second, c.xpSecond) << c.what;
        EXPECT_EQ(third, c.xpThird) << c.what;
      } else {
        EXPECT_EQ(second, c.second2007) << c.what;
        EXPECT_EQ(third, "id1000") << c.what;
      }
    }
  }
  // The area an edit's background repaint keeps.
  EXPECT_EQ(TextOf(ExtPmControlFrameLogic::KeptArea(ControlFramePaintData(nullptr, rc, 0, 0, 1, 0, 0))),
            "18,18,102,42");
  // The kept area grows with the state: 2 pixels out at rest, 3 with hover and focus as here, and
  // only 1 when the control is disabled, even under the mouse.
  EXPECT_EQ(TextOf(ExtPmControlFrameLogic::KeptArea(ControlFramePaintData(nullptr, rc, 0, 1, 1, 1, 0))),
            "17,17,103,43");
  EXPECT_EQ(TextOf(ExtPmControlFrameLogic::KeptArea(ControlFramePaintData(nullptr, rc, 0, 1, 0, 0, 0))),
            "19,19,101,41");
}

TEST(GripLogicTest, TearOffDotsEveryFourPixelsWithTheirLightCopyBelowRight) {
  const RECT rc{0, 0, 120, 7};  // the bar less its bottom row
  const RECT strip = ExtPmGripLogic::OfficeStrip(rc);
  // The strip is 48 pixels wide and centred: (120 - 48) / 2 = 36, which leaves room for 12 dots at
  // a pitch of 4.
  EXPECT_EQ(TextOf(strip), "36,2,84,5");
  const auto dots = ExtPmGripLogic::OfficeStripDots(strip);
  ASSERT_EQ(dots.size(), 24u);  // 12 positions
  // Entries come in pairs, light first. Both 2 by 2 dots cover the pixel at x + 1, 3, so painting
  // the list in order leaves that pixel dark; the reverse order would cut a corner off the dark
  // dot.
  for (size_t i = 0; i < dots.size(); i += 2) {
    const LONG x = 36 + static_cast<LONG>(i / 2) * 4;
    EXPECT_EQ(dots[i].nColorId, kExt2003ClrGripperLight);
    EXPECT_EQ(TextOf(dots[i].rc), TextOf(RECT{x + 1, 3, x + 3, 5}));
    EXPECT_EQ(dots[i + 1].nColorId, kExt2003ClrGripperDark);
    EXPECT_EQ(TextOf(dots[i + 1].rc), TextOf(RECT{x, 2, x + 2, 4}));
  }
  // A narrow bar keeps 10 pixels on each side instead.
  EXPECT_EQ(TextOf(ExtPmGripLogic::OfficeStrip(RECT{0, 0, 60, 7})), "10,2,50,5");
  // XP: a strip 33 wide, lines on every second row.
  const RECT xp = ExtPmGripLogic::XpStrip(RECT{0, 0, 101, 7}, false);
  // A third of 101 is 33, and (101 - 33) / 2 = 34 gives the left edge. The strip is 5 rows high,
  // so every second row makes 3 lines.
  EXPECT_EQ(TextOf(xp), "34,1,67,6");
  EXPECT_EQ(ExtPmGripLogic::XpStripLines(xp).size(), 3u);
}

TEST(GripLogicTest, GripperHasThreeTwoAndOneDotsOnAFourPixelPitch) {
  const RECT rc{100, 100, 120, 120};
  const auto dots = ExtPmGripLogic::GripperDots(rc);
  ASSERT_EQ(dots.size(), 12u);
  // A set makes the test independent of the order in which the dots are listed. Since 12 entries
  // must give 6 different dark positions, a repeated dot would still fail it.
  std::set<std::pair<LONG, LONG>> dark;
  for (size_t i = 0; i < dots.size(); i += 2) {
    EXPECT_EQ(dots[i].nColorId, kExt2003ClrGripperLight);
    EXPECT_EQ(dots[i + 1].nColorId, kExt2003ClrGripperDark);
    // Here the light dot lies above and to the left of its dark one, the opposite of the tear-off
    // strip.
    EXPECT_EQ(dots[i].rc.left, dots[i + 1].rc.left - 1);
    EXPECT_EQ(dots[i].rc.top, dots[i + 1].rc.top - 1);
    dark.insert({dots[i + 1].rc.left, dots[i + 1].rc.top});
  }
  // The dots form a triangle in the bottom right corner: three in the column at 118, two at 114
  // and one at 110.
  const std::set<std::pair<LONG, LONG>> expected = {{118, 118}, {118, 114}, {118, 110}, {114, 118},
                                                    {114, 114}, {110, 118}};
  EXPECT_EQ(dark, expected);
  // The classic gripper: nine lines, every third one light.
  const auto lines = ExtPmGripLogic::GripperLines(rc);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].ptFrom.x, 118);
  EXPECT_EQ(lines[0].ptTo.y, 117);
  EXPECT_TRUE(lines[2].bLight && !lines[3].bLight);
  // The fourth line opens the next group of three, 4 pixels to the left of the first.
  EXPECT_EQ(lines[3].ptFrom.x, 114);
}

TEST(ArrowGlyphLogicTest, CharactersSizesAndPlacement) {
  // These are Marlett's arrow characters: '3' left, '4' right, '5' up and '6' down. The first
  // argument picks left or up, the second the horizontal pair.
  EXPECT_EQ(ExtPmArrowGlyphLogic::Character(false, true), '4');
  EXPECT_EQ(ExtPmArrowGlyphLogic::Character(true, true), '3');
  EXPECT_EQ(ExtPmArrowGlyphLogic::Character(false, false), '6');
  EXPECT_EQ(ExtPmArrowGlyphLogic::Character(true, false), '5');
  // A 30 x 30 cell at 96 dpi: a 20-point font.
  EXPECT_EQ(ExtPmArrowGlyphLogic::GlyphSize(RECT{0, 0, 30, 30}), 20);
  EXPECT_EQ(ExtPmArrowGlyphLogic::PointSizeTenths(20, 96), 200);
  // The size is in tenths of a point and shrinks as the resolution grows, 200 * 96 / 120 = 160, so
  // the glyph keeps the same height in pixels.
  EXPECT_EQ(ExtPmArrowGlyphLogic::PointSizeTenths(20, 120), 160);
  // Small or inverted cells still get the 6-pixel minimum.
  EXPECT_EQ(ExtPmArrowGlyphLogic::GlyphSize(RECT{0, 0, 8, 8}), 6);
  // The short side decides: a width of 40 doesn't help when the cell is only 3 high.
  EXPECT_EQ(ExtPmArrowGlyphLogic::GlyphSize(RECT{0, 0, 40, 3}), 6);
  EXPECT_EQ(ExtPmArrowGlyphLogic::GlyphSize(RECT{10, 10, 0, 0}), 6);
  // Centred; an even width moves one pixel right.
  EXPECT_EQ(TextOf(ExtPmArrowGlyphLogic::Place(RECT{0, 0, 30, 30}, SIZE{13, 20})), "8,5,21,25");
  // (30 - 12) / 2 = 9, plus the extra pixel, gives 10. The height of 20 is even too but gets no
  // such shift: (30 - 20) / 2 = 5.
  EXPECT_EQ(TextOf(ExtPmArrowGlyphLogic::Place(RECT{0, 0, 30, 30}, SIZE{12, 20})), "10,5,22,25");
}

TEST(GlyphButtonLogicTest, DisabledButtonsNeverShowHoverOrPushed) {
  typedef ExtPmGlyphButtonLogic L;
  const RECT wide{0, 0, 30, 16}, tall{0, 0, 16, 30};
  for (int nLook = 0; nLook < 3; ++nLook) {
    const auto eLook = L::ELook(nLook);
    for (bool bA : {false, true})
      for (bool bB : {false, true}) {
        // The last two arguments are pushed and then hover, as the ids expected further down show;
        // the third is enabled, false in this whole loop.
        const L::Face rest = L::FaceOf(eLook, wide, false, bA, false, false);
        const L::Face hot = L::FaceOf(eLook, wide, false, bA, true, true);
        EXPECT_EQ(rest.nFillId, hot.nFillId) << nLook;
        EXPECT_EQ(rest.bGradient, hot.bGradient) << nLook;
        const auto framesRest = L::Frames(eLook, wide, false, false, bA, bB, false, false);
        const auto framesHot = L::Frames(eLook, wide, false, false, bA, bB, true, true);
        // The sizes must match before the loop below indexes both lists by the same counter.
        ASSERT_EQ(framesRest.size(), framesHot.size()) << nLook << bA << bB;
        for (size_t i = 0; i < framesRest.size(); ++i)
          EXPECT_EQ(framesRest[i].nTopLeft, framesHot[i].nTopLeft) << nLook << bA << bB;
      }
  }
  // Office 2003: the hot gradient (first -> second) down a wide button,
  // the pair exchanged (second at the left) across a tall one.
  L::Face f = L::FaceOf(L::kOffice2003, wide, true, false, false, true);
  EXPECT_TRUE(f.bGradient && f.bVerticalGradient);
  EXPECT_EQ(f.nFirstId, kExt2003ClrButtonHotFirst);
  // A tall button runs its gradient across instead of down, and the exchanged pair makes the
  // second colour come first.
  f = L::FaceOf(L::kOffice2003, tall, true, false, true, true);
  EXPECT_TRUE(f.bGradient && !f.bVerticalGradient);
  EXPECT_EQ(f.nFirstId, kExt2003ClrButtonHotPushedSecond);
  EXPECT_EQ(L::FaceOf(L::kOffice2003, wide, true, false, true, false).nFirstId, kExt2003ClrButtonPushedFirst);
  EXPECT_EQ(L::FaceOf(L::kXp, wide, true, true, true, true).nFillId, kExtXpClrHotPushedFace);
  EXPECT_EQ(L::FaceOf(L::kXp, wide, true, true, false, false).nFillId, kExtClr3dFaceOut);
  // Classic frames: a flat (A) button shows none at rest, the hover frames
  // with B.
  EXPECT_TRUE(L::Frames(L::kClassic, wide, true, false, true, false, false, false).empty());
  EXPECT_EQ(L::Frames(L::kClassic, wide, true, false, false, false, false, true).size(), 3u);
  // Hover draws three frames on an ordinary button but a single one on a flat button with B.
  EXPECT_EQ(L::Frames(L::kClassic, wide, true, false, true, true, false, true).size(), 1u);
  EXPECT_EQ(L::Frames(L::kXp, wide, true, false, false, false, false, false)[0].nTopLeft, 16);
  EXPECT_EQ(L::Frames(L::kOffice2003, tall, true, false, false, false, false, false)[0].nTopLeft, kExtXpClrHotBorder);
}

TEST(ComboFrameLogicTest, CellIndexIsClampedToTheStrip) {
  const SIZE cell{15, 19};
  // A strip 76 high holds four cells of 19, so indexes from 3 up all give the last one and -1
  // gives the first. At 40 only two whole cells fit, so index 2 falls back to cell 1 at 19 to 38.
  // At 10 not even one fits, and the result is an empty rectangle.
  const struct {
    int nIndex, nStrip;
    const char* rect;
  } cases[] = {{0, 76, "0,0,15,19"},  {2, 76, "0,38,15,57"}, {3, 76, "0,57,15,76"}, {4, 76, "0,57,15,76"},
               {9, 76, "0,57,15,76"}, {-1, 76, "0,0,15,19"}, {2, 40, "0,19,15,38"}, {0, 10, "0,0,0,0"}};
  for (const auto& c : cases)
    EXPECT_EQ(TextOf(ExtPmComboFrameLogic::CellRect(c.nIndex, cell, c.nStrip)), c.rect) << c.nIndex << " " << c.nStrip;
  ComboFramePaintData d(nullptr, RECT{0, 0, 120, 22}, false, false, true);
  EXPECT_EQ(ExtPmComboFrameLogic::StateIndex(d), 0);
  d.m_bHover = 1;
  EXPECT_EQ(ExtPmComboFrameLogic::StateIndex(d), 1);
  // Hover is still set from the step before, so this also shows that pushed wins over it.
  d.m_bPushed = 1;
  EXPECT_EQ(ExtPmComboFrameLogic::StateIndex(d), 2);
  // In a menu the 2007 button sits 3 pixels in from its left edge and 1
  // from the others.
  const auto own = ExtPmComboFrameLogic::PlanOwnFrame(RECT{0, 0, 120, 22}, 15, true, true);
  // The 15 pixel button cell starts at 120 - 15 = 105; 3 in from the left gives 108, and 1 in from
  // the other edges gives 1, 119 and 21.
  EXPECT_EQ(TextOf(own.rcButton), "108,1,119,21");
  const auto plain = ExtPmComboFrameLogic::PlanOwnFrame(RECT{0, 0, 120, 22}, 15, false, true);
  EXPECT_EQ(TextOf(plain.rcField), "1,1,119,21");
  EXPECT_EQ(TextOf(plain.rcButton), "104,1,119,21");
  // Outside a menu the button fills the last 15 pixels of the field, from 104. The edit area lies
  // one pixel inside the field and ends 2 pixels before the button, at 102.
  EXPECT_EQ(TextOf(plain.rcEdit), "2,2,102,20");
}

TEST(BarServicesLogicTest, EdgeInsets) {
  // The strings are insets per side, not coordinates. Top and bottom stay at 3 in all six rows.
  // The left inset appears only with b, the right one with a or with b and c together, and c alone
  // changes nothing. With b and c set, a decides which side gets 2 instead of 3: the left with it,
  // the right without.
  const struct {
    bool a, b, c;
    const char* insets;
  } cases[] = {{false, false, false, "0,3,0,3"}, {false, false, true, "0,3,0,3"}, {true, false, false, "0,3,3,3"},
               {true, true, true, "2,3,3,3"},    {false, true, false, "3,3,0,3"}, {false, true, true, "3,3,2,3"}};
  for (const auto& c : cases) EXPECT_EQ(TextOf(ExtPmBarServicesLogic::EdgeInsets(c.a, c.b, c.c)), c.insets);
}

}  // namespace
