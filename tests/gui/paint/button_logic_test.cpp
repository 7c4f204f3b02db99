// What push buttons, check boxes and radio buttons show in each state,
// decided without GDI.
#include <gtest/gtest.h>

#include <string>

#include "ExtPmButtonLogic.h"
#include "ExtPmGlyphTable.h"

namespace {

// Builds paint records by hand and checks the plain values the logic returns for them: rectangles,
// colour choices, frame indices, flags and copied text. The records carry null owners and nothing
// is painted, so each expected number can be worked out from the inputs. Button records come from
// one helper and check or radio records from another, and a test then sets the few fields it is
// about. NormalizeFlags changes its record in place, so a test that compares looks needs a fresh
// record or a copy for each one. Tests share no state, but inside a test the field changes often
// build on one another.
typedef ExtPmPushButtonLogic PB;
typedef ExtPmCheckRadioLogic CR;

// The 80 by 24 rectangle at the origin is the base of the numbers below. The text format 0x09
// becomes content alignment 5, centred both ways. The record is horizontal and neither flat nor
// split until a test sets those fields.
PushButtonPaintData Button(bool bHover, bool bPushed, bool bEnabled, bool bDefault = false) {
  return PushButtonPaintData(nullptr, true, RECT{0, 0, 80, 24}, "OK", nullptr, false, bHover, bPushed, false,
                             bEnabled, true, true, bDefault, 0x09, nullptr, false, 0, false);
}

// RECT has no comparison operator, so rectangles are compared as "left,top,right,bottom", which
// also makes a failure readable.
std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

TEST(PushButtonLogicTest, ContentAlignComesFromTheTextFormat) {
  // The low two bits give the horizontal part and bit 8 becomes 4, so 10 (8 + 2) gives 6. With
  // both low bits set, centre wins: 3 gives 1. Other bits such as 0x20 add nothing.
  const struct {
    UINT nFormat, nAlign;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {8, 4}, {9, 5}, {10, 6}, {0x20, 0}};
  for (const auto& c : cases) EXPECT_EQ(PushButtonPaintData::ContentAlignOf(c.nFormat), c.nAlign) << c.nFormat;
  const PushButtonPaintData d = Button(false, false, true);
  EXPECT_EQ(d.ContentAlign, 5u);
  // A null caption has to be stored as an empty string; EXPECT_STREQ would fail if the pointer
  // stayed null.
  EXPECT_STREQ(PushButtonPaintData(nullptr, true, RECT{}, nullptr, nullptr, false, false, false, false, true, true,
                                   false, false, 0, nullptr, false, 0, false)
                   .Text,
               "");
  // COLORREF(-1) marks a colour the caller did not set. TextColor then falls back to the look's
  // own choice.
  EXPECT_EQ(d.ClrDisabledText, COLORREF(-1));
  EXPECT_FALSE(d.SeparatedDropDown || d.PushedDropDown || d.WordBreak || d.ForceRightToLeft);
}

TEST(PushButtonLogicTest, DisabledButtonLosesFocusAndHover) {
  for (int eLook : {PB::kClassic, PB::kXp, PB::kOffice2007, PB::kOffice2007R1}) {
    PushButtonPaintData d = Button(true, false, false);
    // ExtraState is set by hand because the helper leaves it off, and without it the check that
    // disabling clears it would prove nothing.
    d.ExtraState = 1;
    PB::NormalizeFlags(d, PB::ELook(eLook));
    EXPECT_FALSE(d.DrawFocusRect || d.Hover || d.ExtraState) << eLook;
  }
  // A split button pushed on either half loses hover in the classic look only.
  PushButtonPaintData d = Button(true, false, true);
  d.DropDown = d.SeparatedDropDown = d.PushedDropDown = 1;
  // The copy is taken before the first NormalizeFlags call, so both looks start from the same
  // hovered record.
  PushButtonPaintData x = d;
  PB::NormalizeFlags(d, PB::kClassic);
  PB::NormalizeFlags(x, PB::kXp);
  EXPECT_FALSE(d.Hover);
  EXPECT_TRUE(x.Hover);
}

// The third state of a check button (a toolbar's indeterminate button)
// shows the pushed face with a grey icon; disabled, it is plain disabled.
TEST(PushButtonLogicTest, ThirdStateShowsThePushedFaceWithAGreyIcon) {
  // The third state works by switching Pushed on, whether or not the mouse already did. In the
  // last row the button is disabled, so ExtraState is cleared and Pushed stays off; the grey icon
  // then comes from the disabled flag alone.
  const struct {
    bool bEnabled, bExtra, bPushed;
    bool bPushedAfter, bGreyed;
  } cases[] = {
      {true, false, false, false, false},  // unchecked
      {true, false, true, true, false},    // checked
      {true, true, false, true, true},     // third state
      {true, true, true, true, true},      // third state, pressed by the mouse
      {false, true, false, false, true},   // disabled wins
  };
  for (int eLook : {PB::kClassic, PB::kXp, PB::kOffice2007, PB::kOffice2007R1}) {
    for (const auto& c : cases) {
      PushButtonPaintData d = Button(false, c.bPushed, c.bEnabled);
      d.ExtraState = c.bExtra;
      // IsIconGreyed is asked about the normalized record, so this call has to come first.
      PB::NormalizeFlags(d, PB::ELook(eLook));
      const std::string what = "look " + std::to_string(eLook) + " enabled " + std::to_string(c.bEnabled) +
                               " extra " + std::to_string(c.bExtra) + " pushed " + std::to_string(c.bPushed);
      EXPECT_EQ(c.bPushedAfter, bool(d.Pushed)) << what;
      EXPECT_EQ(c.bGreyed, PB::IsIconGreyed(d)) << what;
    }
  }
}

TEST(PushButtonLogicTest, DropDownPartSitsAtTheTrailingEnd) {
  PushButtonPaintData d = Button(false, false, true);
  d.DropDown = 1;
  RECT rcDrop, rcCaption;
  // The third argument is the thickness of the drop-down part. Left to right it takes the last 11
  // columns, 80 - 11 = 69 to 80, and right to left the first 11. The caption gets the rest, with
  // no gap or overlap.
  PB::SplitDropDown(d, false, 11, rcDrop, rcCaption);
  EXPECT_EQ(Text(rcDrop), "69,0,80,24");
  EXPECT_EQ(Text(rcCaption), "0,0,69,24");
  PB::SplitDropDown(d, true, 11, rcDrop, rcCaption);
  EXPECT_EQ(Text(rcDrop), "0,0,11,24");
  EXPECT_EQ(Text(rcCaption), "11,0,80,24");
  // A vertical button splits along its height instead, 24 - 11 = 13, and the drop-down stays at
  // the bottom although the right-to-left flag is still on.
  d.Horizontal = 0;
  PB::SplitDropDown(d, true, 11, rcDrop, rcCaption);
  EXPECT_EQ(Text(rcDrop), "0,13,80,24");
  EXPECT_EQ(Text(rcCaption), "0,0,80,13");
  // Without a drop-down the caption takes the whole button. The drop-down rectangle still holds
  // the previous result at this point, so the zeros show that it is written and not just left
  // alone.
  d.DropDown = 0;
  PB::SplitDropDown(d, false, 11, rcDrop, rcCaption);
  EXPECT_EQ(Text(rcCaption), "0,0,80,24");
  EXPECT_EQ(Text(rcDrop), "0,0,0,0");
}

TEST(PushButtonLogicTest, SkinFrameByStateStaysInsideTheStrip) {
  // Frames 0 to 4 are rest, hover, pushed, default and disabled. Pushed beats hover, and disabled
  // beats everything. Frame 5 appears on split buttons only, for the half that is not the active
  // one: hovering gives 1 and 5, but with the drop-down pushed the caption takes 5 and the
  // drop-down 1. An unsplit button has the same frame in both fields.
  const struct {
    bool bHover, bPushed, bEnabled, bDefault, bSplit, bPushedDropDown;
    int nCaption, nDropDown;
  } cases[] = {
      {false, false, true, false, false, false, 0, 0}, {true, false, true, false, false, false, 1, 1},
      {true, true, true, false, false, false, 2, 2},   {false, false, true, true, false, false, 3, 3},
      {true, true, false, true, false, false, 4, 4},   {true, false, true, false, true, false, 1, 5},
      {true, false, true, false, true, true, 5, 1},    {false, true, true, false, true, false, 2, 5},
  };
  for (const auto& c : cases) {
    PushButtonPaintData d = Button(c.bHover, c.bPushed, c.bEnabled, c.bDefault);
    d.DropDown = d.SeparatedDropDown = c.bSplit;
    d.PushedDropDown = c.bPushedDropDown;
    const PB::SkinFrames f = PB::SkinFramesFor(d, 6);
    EXPECT_EQ(f.nCaption, c.nCaption);
    EXPECT_EQ(f.nDropDown, c.nDropDown);
    // A strip of fewer frames is never read past its end.
    for (int nFrames : {1, 3, 5}) {
      const PB::SkinFrames g = PB::SkinFramesFor(d, nFrames);
      EXPECT_LT(g.nCaption, nFrames);
      EXPECT_LT(g.nDropDown, nFrames);
    }
  }
  // The strip is stacked vertically: 132 / 6 = 22 rows per frame, so frame 5 covers rows 110 to
  // 132. An index outside the strip is brought back into it: 5 of 1 and -3 of 6 both give the
  // first frame.
  EXPECT_EQ(Text(PB::StripFrameRect(5, 6, 55, 132)), "0,110,55,132");
  EXPECT_EQ(Text(PB::StripFrameRect(5, 1, 55, 22)), "0,0,55,22");
  EXPECT_EQ(Text(PB::StripFrameRect(-3, 6, 55, 132)), "0,0,55,22");
}

TEST(PushButtonLogicTest, TextColourByLookAndState) {
  const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
  PushButtonPaintData disabled = Button(false, false, false);
  EXPECT_EQ(PB::TextColor(disabled, PB::kOffice2007R1).clr, RGB(140, 142, 140));
  EXPECT_EQ(PB::TextColor(disabled, PB::kOffice2007), ExtPmColorChoice::Id(16));
  EXPECT_EQ(PB::TextColor(disabled, PB::kXp), ExtPmColorChoice::Id(16));
  // Only the classic look embosses disabled text. Either NoEmbossDisabledText or a disabled colour
  // of the caller's own turns that off.
  EXPECT_TRUE(PB::IsEmbossed(disabled, PB::kClassic));
  EXPECT_FALSE(PB::IsEmbossed(disabled, PB::kXp));
  disabled.NoEmbossDisabledText = 1;
  EXPECT_FALSE(PB::IsEmbossed(disabled, PB::kClassic));
  // The flag is cleared again so that the next check depends on the custom colour alone.
  disabled.NoEmbossDisabledText = 0;
  disabled.ClrDisabledText = kRed;
  EXPECT_FALSE(PB::IsEmbossed(disabled, PB::kClassic));
  // The caller's colour also replaces the fixed grey that this look returned above.
  EXPECT_EQ(PB::TextColor(disabled, PB::kOffice2007R1).clr, kRed);

  PushButtonPaintData hotPushed = Button(true, true, true);
  EXPECT_EQ(PB::TextColor(hotPushed, PB::kXp), ExtPmColorChoice::Id(kExtXpClrPushedText));
  EXPECT_EQ(PB::TextColor(hotPushed, PB::kClassic), ExtPmColorChoice::Id(18));
  // The button is both hovered and pushed. The classic look takes the hover colour even then,
  // while the XP look goes by the pushed state and needs ClrPushedText to change.
  hotPushed.ClrHoverText = kBlue;
  EXPECT_EQ(PB::TextColor(hotPushed, PB::kClassic).clr, kBlue);
  EXPECT_EQ(PB::TextColor(hotPushed, PB::kXp),
            ExtPmColorChoice::Id(kExtXpClrPushedText));  // hover colour read by classic only
  hotPushed.ClrPushedText = kRed;
  EXPECT_EQ(PB::TextColor(hotPushed, PB::kXp).clr, kRed);
}

TEST(PushButtonLogicTest, ClassicFramesByState) {
  PushButtonPaintData rest = Button(false, false, true);
  // The second and third rectangles are the caption and the drop-down part; an empty one stands
  // for a button without a drop-down.
  std::vector<ExtPmFrame3d> f = PB::ClassicFrames(rest, rest.Rect, RECT{});
  // The size is asserted before indexing, because a missing frame would otherwise be read past the
  // end of the vector.
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].nTopLeft, kExtClr3dHilightOut);
  EXPECT_EQ(f[0].nBottomRight, kExtClr3dShadowOut);
  PushButtonPaintData hot = Button(true, false, true);
  f = PB::ClassicFrames(hot, hot.Rect, RECT{});
  // Hovering deepens the raised edge: to the single frame at rest come a darker outer one and
  // another inset by one pixel, 1,1,79,23.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1].nTopLeft, kExtClr3dShadowOut);
  EXPECT_EQ(f[1].nBottomRight, kExtClr3dDkShadowOut);
  EXPECT_EQ(Text(f[2].rc), "1,1,79,23");
  // Hover is on here too, yet one sunken frame replaces the three hover frames, so pushed is
  // decided first.
  PushButtonPaintData pushed = Button(true, true, true);
  f = PB::ClassicFrames(pushed, pushed.Rect, RECT{});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].nTopLeft, kExtClr3dShadowIn);
  PushButtonPaintData flat = Button(false, false, true);
  flat.Flat = 1;
  EXPECT_TRUE(PB::ClassicFrames(flat, flat.Rect, RECT{}).empty());
  EXPECT_EQ(PB::ClassicBackground(hot), ExtPmColorChoice::Id(kExtClr3dFaceIn));
  EXPECT_EQ(PB::ClassicBackground(rest), ExtPmColorChoice::Id(kExtClr3dFaceOut));
  EXPECT_TRUE(PB::ClassicUsesBlendBrush(pushed, false));
}

TEST(PushButtonLogicTest, XpFacesAndFrames) {
  // The ids come in pairs of first and second colour: hovered, pushed, then hovered and pushed
  // together. The last state has its own pair and does not borrow from the other two.
  const int kIds[6] = {kExt2003ClrButtonHotFirst,       kExt2003ClrButtonHotSecond,
                       kExt2003ClrButtonPushedFirst,    kExt2003ClrButtonPushedSecond,
                       kExt2003ClrButtonHotPushedFirst, kExt2003ClrButtonHotPushedSecond};
  // An id of -1 means the look has no such gradient. XpGradientIds then returns false for the same
  // hovered button that succeeds with kIds.
  const int kNoIds[6] = {-1, -1, -1, -1, -1, -1};
  int a, b;
  PushButtonPaintData hot = Button(true, false, true);
  EXPECT_TRUE(PB::XpGradientIds(hot, false, kIds, a, b));
  EXPECT_EQ(a, kExt2003ClrButtonHotFirst);
  EXPECT_EQ(b, kExt2003ClrButtonHotSecond);
  PushButtonPaintData hotPushed = Button(true, true, true);
  EXPECT_TRUE(PB::XpGradientIds(hotPushed, false, kIds, a, b));
  EXPECT_EQ(a, kExt2003ClrButtonHotPushedFirst);
  PushButtonPaintData pushed = Button(false, true, true);
  EXPECT_TRUE(PB::XpGradientIds(pushed, false, kIds, a, b));
  EXPECT_EQ(a, kExt2003ClrButtonPushedFirst);
  EXPECT_FALSE(PB::XpGradientIds(hot, false, kNoIds, a, b));
  EXPECT_FALSE(PB::XpGradientIds(Button(false, false, true), false, kIds, a, b));

  EXPECT_EQ(PB::XpBackground(hotPushed, false), ExtPmColorChoice::Id(kExtXpClrHotPushedFace));
  EXPECT_EQ(PB::XpBackground(pushed, false), ExtPmColorChoice::Id(kExtClr3dFaceIn));
  PushButtonPaintData rest = Button(false, false, true);
  EXPECT_EQ(PB::XpBackground(rest, false), ExtPmColorChoice::Id(15));
  rest.Flat = 1;
  EXPECT_EQ(PB::XpBackground(rest, false), ExtPmColorChoice::Id(kExtClr3dFaceOut));
  // A separated drop-down beside a pushed caption that is not hovered.
  PushButtonPaintData split = Button(false, true, true);
  split.DropDown = split.SeparatedDropDown = 1;
  // The second argument asks about the drop-down half. That half keeps the outer face, while a
  // pushed caption gets the inner one, as checked for the plain pushed button above.
  EXPECT_EQ(PB::XpBackground(split, true), ExtPmColorChoice::Id(kExtClr3dFaceOut));

  // At rest a raised button has a frame in position 16; hovered, the hot border twice.
  PushButtonPaintData raised = Button(false, false, true);
  std::vector<ExtPmFrame3d> f = PB::XpFrames(raised, raised.Rect, RECT{});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].nTopLeft, 16);
  f = PB::XpFrames(hot, hot.Rect, RECT{});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].nTopLeft, kExtXpClrHotBorder);
  // The separated drop-down shares the caption's border line.
  PushButtonPaintData hotSplit = Button(true, false, true);
  hotSplit.DropDown = hotSplit.SeparatedDropDown = 1;
  f = PB::XpFrames(hotSplit, RECT{0, 0, 69, 24}, RECT{69, 0, 80, 24});
  ASSERT_EQ(f.size(), 3u);
  // The caption ends at 69, so its last column is 68. Starting the drop-down's frame there puts
  // both borders on one line instead of two side by side.
  EXPECT_EQ(Text(f[2].rc), "68,0,80,24");
}

TEST(PushButtonLogicTest, TextAndIconPlacement) {
  // Centring gives (80 - 20) / 2 = 30 across and (24 - 10) / 2 = 7 down. Text 200 wide would start
  // left of the button, so it is held to the full width, 0 to 80, and keeps its height.
  EXPECT_EQ(Text(PB::PlaceText(RECT{0, 0, 80, 24}, SIZE{20, 10}, 5)), "30,7,50,17");
  EXPECT_EQ(Text(PB::PlaceText(RECT{0, 0, 80, 24}, SIZE{20, 10}, 0)), "0,0,20,10");
  EXPECT_EQ(Text(PB::PlaceText(RECT{0, 0, 80, 24}, SIZE{200, 10}, 5)), "0,7,80,17");

  const RECT rcArea{0, 0, 100, 24};
  const SIZE icon{16, 16};
  // Left (leading) with text; the text starts after the icon and a margin.
  PB::IconPlace p = PB::PlaceIcon(true, true, rcArea, icon, 0x08, false);
  EXPECT_EQ(p.ptIcon.x, 3);
  EXPECT_EQ(p.ptIcon.y, 4);
  EXPECT_EQ(p.rcText.left, 22);
  // The right alignment alone puts the icon after the text.
  p = PB::PlaceIcon(true, true, rcArea, icon, 0x02 | 0x08, false);
  EXPECT_EQ(p.ptIcon.x, 100 - 3 - 16);
  EXPECT_EQ(p.rcText.right, 100 - 3 - 16 - 3);
  EXPECT_EQ(p.rcText.left, 3);
  // Right to left mirrors both.
  p = PB::PlaceIcon(true, true, rcArea, icon, 0x08, true);
  EXPECT_EQ(p.ptIcon.x, 100 - 3 - 16);
  // Mirroring a right-aligned icon brings it back to the left margin.
  p = PB::PlaceIcon(true, true, rcArea, icon, 0x02 | 0x08, true);
  EXPECT_EQ(p.ptIcon.x, 3);
  // Without text the icon is centred.
  p = PB::PlaceIcon(true, false, rcArea, icon, 0x08, false);
  EXPECT_EQ(p.ptIcon.x, 42);
  // Vertical: top with centred alignment, bottom with the right one.
  p = PB::PlaceIcon(false, true, RECT{0, 0, 24, 100}, icon, 0x01 | 0x08, false);
  EXPECT_EQ(p.ptIcon.y, 3);
  EXPECT_EQ(p.ptIcon.x, 4);
  EXPECT_EQ(p.rcText.top, 22);
  p = PB::PlaceIcon(false, true, RECT{0, 0, 24, 100}, icon, 0x02, false);
  EXPECT_EQ(p.ptIcon.y, 100 - 3 - 16);
  EXPECT_EQ(p.rcText.bottom, 100 - 3 - 16 - 3);
}

TEST(PushButtonLogicTest, PrefixCopyFollowsDrawTextAndStopsAtTheEnd) {
  // nMarked is the index in the copied text, not in the input: in "Save &As" the A becomes
  // character 5. A doubled ampersand yields one literal ampersand and marks nothing, so "&&&x"
  // gives "&x" with x marked at 1. A lone ampersand at the end is dropped, and with several marks
  // the first one counts.
  const struct {
    const char* pszIn;
    const char* pszOut;
    int nMarked;
  } cases[] = {
      {"&File", "File", 0},  {"Save &As", "Save As", 5}, {"a&&b", "a&b", -1}, {"end&", "end", -1},
      {"end&&", "end&", -1}, {"&", "", -1},              {"&&&x", "&x", 1},   {"", "", -1},
      {"&a&b", "ab", 0},
  };
  for (const auto& c : cases) {
    // The starting value 99 is no valid answer here, so a call that forgot to write the index
    // would be noticed. No mark has to be reported as -1.
    int nMarked = 99;
    EXPECT_EQ(PB::StripPrefix(c.pszIn, &nMarked), c.pszOut) << c.pszIn;
    EXPECT_EQ(nMarked, c.nMarked) << c.pszIn;
  }
  int nMarked = 99;
  EXPECT_EQ(PB::StripPrefix(nullptr, &nMarked), "");
  EXPECT_EQ(nMarked, -1);
}

TEST(PushButtonLogicTest, StateStripKeepsTheNormalFrameAndTintsTheOthers) {
  std::vector<RGBQUAD> frame(4, RGBQUAD{200, 200, 200, 255});
  // RGBQUAD lists blue, green, red and the reserved byte, used here as alpha. This pixel is
  // transparent and coloured, to show that the normal frame keeps both its colour and its zero
  // alpha.
  frame[1] = RGBQUAD{10, 20, 30, 0};
  const std::vector<RGBQUAD> strip = PB::StateStrip(frame);
  // Six frames of four pixels follow one another, so pixel p of frame n is at n * 4 + p.
  ASSERT_EQ(strip.size(), 24u);
  EXPECT_EQ(strip[1].rgbBlue, 10);
  EXPECT_EQ(strip[1].rgbReserved, 0);
  for (int nFrame = 1; nFrame < 6; ++nFrame) {
    const RGBQUAD& q = strip[nFrame * 4];
    EXPECT_EQ(q.rgbReserved, 255);
    EXPECT_FALSE(q.rgbRed == 200 && q.rgbGreen == 200 && q.rgbBlue == 200) << nFrame;
  }
  // The disabled frame is grey.
  const RGBQUAD& grey = strip[4 * 4 + 1];
  EXPECT_EQ(grey.rgbRed, grey.rgbGreen);
  EXPECT_EQ(grey.rgbGreen, grey.rgbBlue);
}

TEST(GlyphTableTest, SystemCommandsHaveTheirGlyphs) {
  const ExtPmGlyph& drop = ExtPmBuiltinGlyph(kExtGlyphDropDown);
  ASSERT_EQ(drop.GetWidth(), 5);
  ASSERT_EQ(drop.GetHeight(), 3);
  // Widths 5, 3, 1 from the top: a downward triangle.
  EXPECT_EQ(drop.Cell(0, 0), 1u);
  EXPECT_EQ(drop.Cell(1, 0), 0u);
  EXPECT_EQ(drop.Cell(2, 2), 1u);
  EXPECT_EQ(drop.Cell(2, 1), 0u);
  const ExtPmGlyph& vertical = ExtPmDropDownArrowVertical();
  EXPECT_EQ(vertical.GetWidth(), 3);
  EXPECT_EQ(vertical.GetHeight(), 5);
  EXPECT_EQ(vertical.Cell(2, 2), 1u);  // the tip points right
  EXPECT_EQ(vertical.Cell(0, 2), 0u);
  for (UINT nCmd : {0xF060u, 0xF020u, 0xF120u, 0xF030u, 0xF180u}) {
    ASSERT_NE(ExtPmSysCmdGlyph(nCmd), nullptr) << nCmd;
    EXPECT_FALSE(ExtPmSysCmdGlyph(nCmd)->IsEmpty()) << nCmd;
  }
  // The two lookups fail differently. An unknown command gives a null pointer, which callers must
  // test, while an index just outside either end of the table gives a reference to an empty glyph.
  EXPECT_EQ(ExtPmSysCmdGlyph(0xF100), nullptr);
  EXPECT_TRUE(ExtPmBuiltinGlyph(-1).IsEmpty());
  EXPECT_TRUE(ExtPmBuiltinGlyph(kExtGlyphTableSize).IsEmpty());
  EXPECT_FALSE(ExtPmBuiltinGlyph(kExtGlyphCloseClassic).IsEmpty());
  EXPECT_FALSE(ExtPmBuiltinGlyph(kExtGlyphCloseLight).IsEmpty());
  // The two glyph kinds of bar caption buttons.
  EXPECT_FALSE(ExtPmBuiltinGlyph(kExtGlyphClose).IsEmpty());
  EXPECT_FALSE(ExtPmBuiltinGlyph(kExtGlyphOptions).IsEmpty());
}

// Check boxes and radio buttons ---------------------------------------------------

TEST(CheckRadioLogicTest, StatesMapToThemeStatesFlagsAndFrames) {
  // States run in threes: unchecked, checked, indeterminate. In a 12-frame strip a check box uses
  // its theme state minus 1, so state 4 with theme state 7 takes frame 6. Radio buttons have no
  // indeterminate state: their theme state is 0 there, and the frame is that of the unchecked
  // state in the same three, as state 5 takes frame 2 like state 3.
  const struct {
    int nState, nCheckTheme, nRadioTheme;
    UINT nCheckFlags, nRadioFlags;
    int nCheckFrame, nRadioFrame;
  } cases[] = {
      {0, 1, 1, 0x000, 0x000, 0, 0},   {1, 5, 5, 0x400, 0x400, 4, 4},   {2, 9, 0, 0x408, 0, 8, 0},
      {3, 3, 3, 0x200, 0x200, 2, 2},   {4, 7, 7, 0x600, 0x600, 6, 6},   {5, 11, 0, 0x608, 0, 10, 2},
      {6, 2, 2, 0x000, 0x000, 1, 1},   {7, 6, 6, 0x400, 0x400, 5, 5},   {8, 10, 0, 0x408, 0, 9, 1},
      {9, 4, 4, 0x100, 0x100, 3, 3},   {10, 8, 8, 0x500, 0x500, 7, 7},  {11, 12, 0, 0x508, 0, 11, 3},
  };
  for (const auto& c : cases) {
    const CR::StateRow& row = CR::Row(c.nState);
    EXPECT_EQ(row.nCheckThemeState, c.nCheckTheme) << c.nState;
    EXPECT_EQ(row.nRadioThemeState, c.nRadioTheme) << c.nState;
    EXPECT_EQ(row.nCheckFrameFlags, c.nCheckFlags) << c.nState;
    EXPECT_EQ(row.nRadioFrameFlags, c.nRadioFlags) << c.nState;
    EXPECT_EQ(CR::SkinFrame(c.nState, false, 12), c.nCheckFrame) << c.nState;
    EXPECT_EQ(CR::SkinFrame(c.nState, true, 8), c.nRadioFrame) << c.nState;
    // Every state stays inside an 8-frame strip, even the indeterminate ones.
    EXPECT_LT(CR::SkinFrame(c.nState, false, 8), 8) << c.nState;
    EXPECT_LT(CR::SkinFrame(c.nState, true, 4), 4) << c.nState;
  }
  // A state outside 0 to 11 gets theme state 1, which in the table belongs to state 0 alone.
  EXPECT_EQ(CR::Row(12).nCheckThemeState, 1);
  EXPECT_EQ(CR::Row(-1).nCheckThemeState, 1);
}

// The area is 200 by 40 and starts at 10,10 rather than at the origin, so a layout that forgot the
// offset would give wrong numbers.
CheckRadioPaintData Check(UINT nAlign, bool bBoxOnRight = false) {
  return CheckRadioPaintData(nullptr, 1, RECT{10, 10, 210, 50}, "Remember me", nAlign, nullptr, bBoxOnRight, false,
                             false, false, true, true);
}

TEST(CheckRadioLogicTest, VerticalAlignmentMovesTheBoxWithTheText) {
  const SIZE box{13, 13}, text{60, 13};
  // The box uses the full height, 10 to 50, and the text an area one pixel smaller at each end, 11
  // to 49. At the bottom this gives 50 - 13 = 37 and 49 - 13 = 36; centred, both come to 23 after
  // integer division. Alignment 8 is not the bottom here, only 16 is.
  const struct {
    UINT nAlign;
    LONG nBoxTop, nTextTop;
    UINT nFlags;
  } cases[] = {
      {4, 10, 11, 0x20},             // top: box and text at the top
      {16, 37, 36, 0x20 | 0x08},     // bottom: both at the bottom
      {0, 23, 23, 0x20 | 0x04},      // anything else: both centred
      {8, 23, 23, 0x20 | 0x04},
      {16 | 2, 37, 36, 0x20 | 0x08 | 0x02},
  };
  for (const auto& c : cases) {
    const CR::Layout l = CR::Place(Check(c.nAlign), box, text);
    EXPECT_EQ(l.rcBox.top, c.nBoxTop) << c.nAlign;
    EXPECT_EQ(l.rcBox.bottom - l.rcBox.top, 13) << c.nAlign;
    EXPECT_EQ(l.rcText.top, c.nTextTop) << c.nAlign;
    EXPECT_EQ(l.nDrawFlags, c.nFlags) << c.nAlign;
  }
}

TEST(CheckRadioLogicTest, BoxOnEitherSideAndTheFocusRectangle) {
  const SIZE box{13, 13}, text{60, 13};
  CR::Layout l = CR::Place(Check(0), box, text);
  EXPECT_EQ(l.rcBox.left, 10);
  // The box ends at 23 and the text starts 5 pixels later, at 28. The focus rectangle then
  // surrounds the measured text, 28,23,88,36, and not the whole text area.
  EXPECT_EQ(Text(l.rcTextArea), "28,11,209,49");
  EXPECT_EQ(l.rcText.left, 28);
  RECT rcFocus = CR::FocusRect(Check(0), l);
  EXPECT_EQ(Text(rcFocus), "27,21,90,38");
  // With the box on the right, 210 - 13 = 197, the text area ends 3 pixels before it and
  // right-aligned text touches that end.
  l = CR::Place(Check(2, true), box, text);
  EXPECT_EQ(l.rcBox.left, 197);
  EXPECT_EQ(Text(l.rcTextArea), "12,11,194,49");
  EXPECT_EQ(l.rcText.right, 194);
  rcFocus = CR::FocusRect(Check(2, true), l);
  EXPECT_EQ(rcFocus.right, 195);
  // Centred text.
  l = CR::Place(Check(1), box, text);
  // The text area is 209 - 28 = 181 wide, so text of 60 starts 60 pixels into it, at 88.
  EXPECT_EQ(l.rcText.left, 28 + (181 - 60) / 2);
}

TEST(CheckRadioLogicTest, CaptionColours) {
  CheckRadioPaintData d = Check(0);
  EXPECT_EQ(CR::TextColor(d), ExtPmColorChoice::Id(18));
  d.ClrHoverText = RGB(1, 2, 3);
  // Setting a hover colour changes nothing until the Hover flag is on.
  EXPECT_EQ(CR::TextColor(d), ExtPmColorChoice::Id(18));
  d.Hover = 1;
  EXPECT_EQ(CR::TextColor(d).clr, RGB(1, 2, 3));
  // Hover and its colour are still set here, so this shows that the disabled state is decided
  // before them.
  d.Enabled = 0;
  EXPECT_EQ(CR::TextColor(d), ExtPmColorChoice::Id(16));
  d.ClrDisabledText = RGB(9, 9, 9);
  EXPECT_EQ(CR::TextColor(d).clr, RGB(9, 9, 9));
}

}  // namespace
