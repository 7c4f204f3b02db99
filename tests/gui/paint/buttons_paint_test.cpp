// Push buttons, check boxes and radio buttons painted into 32-bit DIBs in
// every look, probed at the pixels each state decides; the gallery page of
// each look is written to the test's output folder.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ExtCmdIcon.h"
#include "ExtPmButtonLogic.h"
#include "ExtPmHolder.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "pm_gallery.h"
#include "pm_gallery_buttons.h"
#include "pm_gallery_frames.h"
#include "pm_looks.h"
#include "pm_probe.h"
#include "pm_stand_ins.h"

namespace {

using orvo::test::DibCanvas;
using pmtest::RgbText;

// These are indexes into pmtest::kLooks and must follow that table's order. The loops that run
// nLook from 0 to 4 rely on the same five numbers, so a new look needs a new index here and a
// higher bound in those loops.
enum : int { kClassic = 0, kXp = 1, kOffice2003 = 2, kOffice2007 = 3, kR1 = 4 };

// Here the CDC is the data member dc, while the orvo::test::DibCanvas used in the gallery test
// hands it out through dc(). At(x, y) reads a painted pixel back.
typedef pmtest::ProbeCanvas Canvas;
using pmtest::Differences;
using pmtest::Ink;
using pmtest::InkOf;
using pmtest::RectText;

// Fixes the arguments that most tests here don't vary: no icon, text centred both ways, and true
// as second argument, where the vertical caption test passes false. Tests that need a drop-down
// part, a focus rectangle or a disabled text colour set those fields on the returned struct before
// painting.
PushButtonPaintData Button(CObject* pSource, const RECT& rc, const char* text, bool bHover, bool bPushed,
                           bool bEnabled) {
  return PushButtonPaintData(pSource, true, rc, text, nullptr, false, bHover, bPushed, false, bEnabled, true, false,
                             false, kExtTextCenter | kExtTextVCenter, nullptr, false, 0, false);
}

// Gives each test real window handles to pass as paint sources, because some looks choose their
// drawing by the source object and the theme calls need an HWND. The windows are popups without an
// owner and without WS_VISIBLE, so nothing appears on the screen.
class ButtonsPaintTest : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE here returns at once and gtest then skips the test body, so no test
  // paints with a control that has no window.
  void SetUp() override {
    ASSERT_TRUE(m_button.Create("Button", WS_POPUP | BS_AUTOCHECKBOX, RECT{0, 0, 100, 24}, nullptr, 0));
    ASSERT_TRUE(m_flatButton.Create("Flat", WS_POPUP | BS_AUTOCHECKBOX | BS_FLAT, RECT{0, 0, 100, 24}, nullptr, 0));
    ASSERT_TRUE(m_edit.Create(WS_POPUP, RECT{0, 0, 100, 24}, nullptr, 0));
    ASSERT_TRUE(m_combo.Create(WS_POPUP | CBS_DROPDOWNLIST, RECT{0, 0, 100, 120}, nullptr, 0));
  }
  // Puts back the process-wide settings that a test may have changed. It is done here and not at
  // the end of each test because a failed ASSERT leaves the body early, while TearDown still runs;
  // otherwise a forced theme setting would reach the next test.
  void TearDown() override {
    g_PaintManager.m_UxTheme.SetUsableOverride(-1);
    g_PaintManager.SetSchemeOverride(-1);
    // Tests point this static at m_button, a member of the fixture. It has to be cleared before
    // the fixture goes away, or it would dangle into the next test.
    CExtPaintManager::g_pButtonPaintingOwnDc = nullptr;
    m_button.DestroyWindow();
    m_flatButton.DestroyWindow();
    m_edit.DestroyWindow();
    m_combo.DestroyWindow();
  }
  // Makes look n the installed one and returns its paint manager. The tests take the pointer
  // afresh from every call and don't go on using one from an earlier look.
  CExtPaintManager* Look(int n) { return pmtest::InstallLook(pmtest::kLooks[n]); }

  CButton m_button;
  CButton m_flatButton;
  CEdit m_edit;
  CComboBox m_combo;
};

// Each state is probed at three points on the diagonal from the top left corner: (10,10) for the
// outer frame, (11,11) for the line inside it and (14,14) for the face. The short centred caption
// stays clear of all three in a button 88 pixels wide.
TEST_F(ButtonsPaintTest, ClassicAndXpFacesAndFramesByState) {
  const RECT rc{10, 10, 98, 36};
  const struct {
    int nLook;
    bool bHover, bPushed;
    // In the XP rows the inner corner and the face have the same colour id, so that frame is one
    // pixel thick. The classic hover row has a highlight at the inner corner and another colour on
    // the face, which makes its frame two pixels deep.
    int nCornerId, nInnerCornerId, nFaceId;
  } cases[] = {
      {kClassic, false, false, kExtClr3dHilightOut, kExtClr3dFaceOut, kExtClr3dFaceOut},
      {kClassic, true, false, kExtClr3dShadowOut, kExtClr3dHilightOut, kExtClr3dFaceIn},
      {kClassic, false, true, kExtClr3dShadowIn, kExtClr3dFaceIn, kExtClr3dFaceIn},
      {kXp, false, false, 16, 15, 15},
      {kXp, true, false, kExtXpClrHotBorder, kExtClr3dFaceIn, kExtClr3dFaceIn},
      {kXp, true, true, kExtXpClrHotBorder, kExtXpClrHotPushedFace, kExtXpClrHotPushedFace},
      {kXp, false, true, kExtXpClrHotBorder, kExtClr3dFaceIn, kExtClr3dFaceIn},
  };
  for (const auto& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    Canvas canvas(120, 50);
    PushButtonPaintData d = Button(nullptr, rc, "OK", c.bHover, c.bPushed, true);
    pm->PaintPushButton(canvas.dc, d);
    const std::string what = std::string(pmtest::kLooks[c.nLook].name) + (c.bHover ? " hover" : "") +
                             (c.bPushed ? " pushed" : "");
    EXPECT_EQ(RgbText(canvas.At(rc.left, rc.top)), RgbText(pm->GetColor(c.nCornerId))) << what;
    EXPECT_EQ(RgbText(canvas.At(rc.left + 1, rc.top + 1)), RgbText(pm->GetColor(c.nInnerCornerId))) << what;
    EXPECT_EQ(RgbText(canvas.At(rc.left + 4, rc.top + 4)), RgbText(pm->GetColor(c.nFaceId))) << what;
  }
  // The classic hovered button's outer frame: 3D shadow / dark shadow.
  CExtPaintManager* pm = Look(kClassic);
  // The table probes only the top left, but a raised or sunken frame has other colours at the
  // bottom right. The right and bottom of a RECT are exclusive, so the last pixel of the button is
  // (97,35).
  Canvas canvas(120, 50);
  PushButtonPaintData d = Button(nullptr, rc, "OK", true, false, true);
  pm->PaintPushButton(canvas.dc, d);
  EXPECT_EQ(RgbText(canvas.At(rc.right - 1, rc.bottom - 1)), RgbText(pm->GetColor(kExtClr3dDkShadowOut)));
}

// The grey is looked for both with a button as source and with none, since the two can take
// different paths through the painter. InkOf counts the pixels of exactly one colour, so a count
// above zero means that text was drawn in it.
TEST_F(ButtonsPaintTest, R1DisabledTextIsItsOwnGrey) {
  const RECT rc{4, 4, 124, 30};
  for (CObject* pSource : {static_cast<CObject*>(&m_button), static_cast<CObject*>(nullptr)}) {
    CExtPaintManager* pm = Look(kR1);
    Canvas canvas(130, 34);
    PushButtonPaintData d = Button(pSource, rc, "Disabled", false, false, false);
    pm->PaintPushButton(canvas.dc, d);
    EXPECT_GT(InkOf(canvas, rc, RGB(140, 142, 140)).nCount, 0) << (pSource ? "skinned" : "no source");
  }
  // The common Office 2007 part draws disabled text in the 3D shadow.
  CExtPaintManager* pm = Look(kOffice2007);
  Canvas canvas(130, 34);
  PushButtonPaintData d = Button(&m_button, rc, "Disabled", false, false, false);
  pm->PaintPushButton(canvas.dc, d);
  // Both halves are needed: the grey must be absent and the shadow colour present. The first check
  // alone would also pass if no text had been drawn at all.
  EXPECT_EQ(InkOf(canvas, rc, RGB(140, 142, 140)).nCount, 0);
  EXPECT_GT(InkOf(canvas, rc, pm->GetColor(COLOR_3DSHADOW)).nCount, 0);
  // A colour the caller gives wins.
  pm = Look(kR1);
  Canvas given(130, 34);
  d = Button(&m_button, rc, "Disabled", false, false, false);
  // Set after Button() has built the struct, as the helper has no parameter for it. The two checks
  // below show that the given colour replaces the look's own grey and isn't mixed with it.
  d.ClrDisabledText = RGB(200, 0, 0);
  pm->PaintPushButton(given.dc, d);
  EXPECT_EQ(InkOf(given, rc, RGB(140, 142, 140)).nCount, 0);
  EXPECT_GT(InkOf(given, rc, RGB(200, 0, 0)).nCount, 0);
}

// The R1 look's small arrow buttons (a menu's scroll buttons): at rest the
// arrow alone on what lies beneath; hovered, or while the menu scrolls that
// way, the arrow on the face of a hot tool button (skin 29029), never the
// pushed push-button face.
TEST_F(ButtonsPaintTest, R1ArrowButtonsStandOnTheHotToolButtonFace) {
  // The menu is only the source object handed to the painter; it is never given a window here.
  CExtPopupMenuWnd menu;
  auto* r1 = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  // Without this bitmap the comparison at the end, which empties it, would compare two equal
  // drawings and prove nothing.
  ASSERT_FALSE(r1->m_bmpArrowButtonBk.IsEmpty()) << "the look has no arrow-button background";
  const RECT rc{4, 4, 84, 20};
  // The colours of the hot tool button's face.
  std::set<COLORREF> faceColours;
  // Collects each colour that occurs in the skin bitmap. The test doesn't predict which skin pixel
  // lands where on the button, only that a sampled colour is one of these.
  const CExtBitmap* pFace = r1->Skin(29029);
  ASSERT_NE(pFace, nullptr);
  for (int y = 0; y < pFace->GetSize().cy; ++y)
    for (int x = 0; x < pFace->GetSize().cx; ++x) faceColours.insert(pFace->GetPixelColor(x, y));
  const COLORREF clrGlyph = r1->GetColor(COLOR_BTNTEXT);
  // Pixels of rc that are neither paper nor the arrow.
  auto faceCount = [&](Canvas& c) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += (c.At(x, y) != pmtest::kProbePaper && c.At(x, y) != clrGlyph);
    return n;
  };
  // The button is 80 by 16, so 1280 pixels, and the face has to cover more than 960 of them. The
  // remaining quarter leaves room for the arrow and for face pixels that happen to have the
  // paper's or the arrow's colour.
  const int nArea = (rc.right - rc.left) * (rc.bottom - rc.top);
  const struct {
    const char* what;
    bool bHover, bScrolling;
  } cases[] = {{"hovered", true, false}, {"scrolling", false, true}, {"hovered while scrolling", true, true}};
  for (const auto& c : cases) {
    Canvas canvas(90, 24);
    // The scrolling state goes in as the pushed argument, which is how a menu that scrolls that
    // way shows up in this call.
    r1->PaintPushButtonSimple(canvas.dc, c.bHover, c.bScrolling, true, rc, &menu, 0);
    EXPECT_GT(InkOf(canvas, rc, clrGlyph).nCount, 0) << c.what << ": the arrow";
    EXPECT_GT(faceCount(canvas), nArea * 3 / 4) << c.what << ": the face covers the button";
    // The two points lie 30 pixels to either side of the button's middle at x = 44, so the arrow
    // can't cover them.
    for (const POINT pt : {POINT{14, 12}, POINT{74, 8}})
      EXPECT_EQ(faceColours.count(canvas.At(pt.x, pt.y)), 1u)
          << c.what << ": at " << pt.x << "," << pt.y << " " << RgbText(canvas.At(pt.x, pt.y))
          << " is not of the hot tool button's face";
  }
  // At rest the button is what it was without the face: the arrow alone.
  Canvas rest(90, 24), bare(90, 24);
  r1->PaintPushButtonSimple(rest.dc, false, false, true, rc, &menu, 0);
  // This changes the installed look itself, so it has to come after the hovered cases and after
  // the rest canvas is painted. Anything painted with r1 from here on has no face to draw.
  r1->m_bmpArrowButtonBk.Empty();
  r1->PaintPushButtonSimple(bare.dc, false, false, true, rc, &menu, 0);
  EXPECT_TRUE(Differences(rest, bare, 90, 24).empty()) << "at rest the face shows";
  EXPECT_GT(InkOf(rest, rc, clrGlyph).nCount, 0) << "at rest: the arrow";
}

TEST_F(ButtonsPaintTest, ClassicDisabledTextIsEmbossedOneRightAndDown) {
  const RECT rc{4, 4, 124, 34};
  // Leaves out three pixels on each side. The classic frame is drawn in highlight and shadow
  // colours too, and its edges would otherwise be taken for text.
  const RECT rcInside{7, 7, 121, 31};
  CExtPaintManager* pm = Look(kClassic);
  const COLORREF clrLight = pm->GetColor(COLOR_3DHILIGHT), clrShadow = pm->GetColor(COLOR_3DSHADOW);
  // Both colours can depend on the desktop's settings. Were they equal, the two copies of the text
  // could not be told apart and the checks below would mean nothing.
  ASSERT_NE(clrLight, clrShadow);
  Canvas canvas(130, 40);
  PushButtonPaintData d = Button(nullptr, rc, "Disabled", false, false, false);
  pm->PaintPushButton(canvas.dc, d);
  // Each pixel of the highlight copy has shadow ink one pixel up and left
  // (text may be smoothed: that ink is darker than the face, if not the
  // shadow colour itself).
  const COLORREF clrFace = pm->GetColor(kExtClr3dFaceOut);
  // The weights add up to 100, so the result runs from 0 to 25500; a grey of 192 gives 19200.
  // Dividing by 100 is unnecessary because the values are only compared with each other.
  auto luma = [](COLORREF c) { return GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11; };
  int nLight = 0;
  for (int y = rcInside.top; y < rcInside.bottom; ++y)
    for (int x = rcInside.left; x < rcInside.right; ++x)
      if (canvas.At(x, y) == clrLight) {
        ++nLight;
        // Reading one pixel up and left stays inside the canvas, as the scan starts at (7,7).
        const COLORREF clrUpLeft = canvas.At(x - 1, y - 1);
        ASSERT_LT(luma(clrUpLeft), luma(clrFace)) << "highlight at " << x << "," << y << " over " << RgbText(clrUpLeft);
      }
  // Guards the loop above, which asserts nothing when no highlight pixel is found.
  EXPECT_GT(nLight, 0);
  EXPECT_GT(InkOf(canvas, rcInside, clrShadow).nCount, 0);
  // Without emboss, and in the XP look, no highlight copy.
  for (int nLook : {kClassic, kXp}) {
    pm = Look(nLook);
    Canvas flat(130, 40);
    d = Button(nullptr, rc, "Disabled", false, false, false);
    // Only the classic look needs the flag to drop the highlight copy. In the XP pass the flag is
    // off, which shows that this look doesn't emboss on its own.
    d.NoEmbossDisabledText = nLook == kClassic;
    pm->PaintPushButton(flat.dc, d);
    EXPECT_EQ(InkOf(flat, rcInside, pm->GetColor(COLOR_3DHILIGHT)).nCount, 0) << nLook;
  }
}

// Paints each button twice, the same but for DrawFocusRect, and looks at the pixels that differ.
// This isolates the focus dots without knowing their colour or which of the alternating pixels are
// set. The caption is empty so that no text lies on the ring.
TEST_F(ButtonsPaintTest, FocusDotsLieThreePixelsInAndNeverOnADisabledButton) {
  const RECT rc{5, 5, 95, 35};
  for (int nLook = 0; nLook < 5; ++nLook) {
    for (bool bEnabled : {true, false}) {
      CExtPaintManager* pm = Look(nLook);
      CExtPaintManager::g_pButtonPaintingOwnDc = &m_button;
      Canvas plain(100, 40), focus(100, 40);
      PushButtonPaintData a = Button(&m_button, rc, "", false, false, bEnabled);
      PushButtonPaintData b = Button(&m_button, rc, "", false, false, bEnabled);
      b.DrawFocusRect = 1;
      pm->PaintPushButton(plain.dc, a);
      pm->PaintPushButton(focus.dc, b);
      const std::vector<POINT> diff = Differences(plain, focus, 100, 40);
      const std::string what = std::string(pmtest::kLooks[nLook].name) + (bEnabled ? "" : " disabled");
      // A disabled button must come out the same with and without the request for a focus
      // rectangle, so one differing pixel is a failure.
      if (!bEnabled) {
        EXPECT_TRUE(diff.empty()) << what;
        continue;
      }
      EXPECT_FALSE(diff.empty()) << what;
      for (const POINT& p : diff) {
        // For this button the ring runs along x = 8 and x = 91 and along y = 8 and y = 31. The
        // first half of the test accepts a point on any of these four lines, the second half cuts
        // off their extensions beyond the corners.
        const bool bOnRing = (p.x == rc.left + 3 || p.x == rc.right - 4 || p.y == rc.top + 3 || p.y == rc.bottom - 4) &&
                             p.x >= rc.left + 3 && p.x <= rc.right - 4 && p.y >= rc.top + 3 && p.y <= rc.bottom - 4;
        ASSERT_TRUE(bOnRing) << what << " dot at " << p.x << "," << p.y;
      }
    }
  }
}

// Paints the arrow at rest and pushed and compares the bounding boxes of its ink. A shift shows as
// all four edges moved by the same amount, so a stretched or clipped arrow fails as well.
TEST_F(ButtonsPaintTest, DropDownArrowMovesWhenPushedOnlyInTheClassicLook) {
  const RECT rc{10, 10, 100, 36};
  for (int nLook : {kClassic, kXp}) {
    CExtPaintManager* pm = Look(nLook);
    const COLORREF clrArrow = nLook == kClassic ? pm->GetColor(kExtClrTextOut) : pm->GetColor(COLOR_BTNTEXT);
    RECT rcBoxes[2];
    for (int nPushed = 0; nPushed < 2; ++nPushed) {
      Canvas canvas(110, 46);
      PushButtonPaintData d = Button(nullptr, rc, "", true, false, true);
      // The separated drop-down part has a pushed state of its own. Only PushedDropDown differs
      // between the two passes; the button itself stays hovered and not pushed.
      d.DropDown = d.SeparatedDropDown = 1;
      d.PushedDropDown = nPushed;
      pm->PaintPushButton(canvas.dc, d);
      // Searches only the strip at the right end where the arrow stands, one pixel in from the
      // outer edges. For this button that is x from 89 to 98 and y from 11 to 34.
      const Ink ink = InkOf(canvas, RECT{rc.right - 11, rc.top + 1, rc.right - 1, rc.bottom - 1}, clrArrow);
      // The rows of the arrow have 5, 3 and 1 pixels, 9 together. An exact count also makes sure
      // that the bounding box holds the arrow and nothing else of that colour.
      ASSERT_EQ(ink.nCount, 9) << pmtest::kLooks[nLook].name;  // the 5 x 3 arrow
      rcBoxes[nPushed] = ink.rcBox;
    }
    const LONG d = nLook == kClassic ? 1 : 0;
    EXPECT_EQ(RectText(rcBoxes[1]), RectText(RECT{rcBoxes[0].left + d, rcBoxes[0].top + d, rcBoxes[0].right + d,
                                                  rcBoxes[0].bottom + d}))
        << pmtest::kLooks[nLook].name;
  }
  // Right to left: the drop-down part is at the left end.
  CExtPaintManager* pm = Look(kXp);
  Canvas canvas(110, 46);
  PushButtonPaintData d = Button(nullptr, rc, "", false, false, true);
  d.DropDown = 1;
  d.ForceRightToLeft = 1;
  pm->PaintPushButton(canvas.dc, d);
  // The same 9 pixels must now be found in the 11 columns at the left end.
  EXPECT_EQ(InkOf(canvas, RECT{rc.left, rc.top, rc.left + 11, rc.bottom}, pm->GetColor(COLOR_BTNTEXT)).nCount, 9);
}

TEST_F(ButtonsPaintTest, VerticalCaptionRunsDownTheButton) {
  const RECT rc{10, 10, 36, 150};
  for (int nLook : {kClassic, kXp, kR1}) {
    CExtPaintManager* pm = Look(nLook);
    Canvas canvas(50, 160);
    // Built directly and not through Button(), because the second argument has to be false for a
    // vertical button.
    PushButtonPaintData d(nullptr, false, rc, "Contacts", nullptr, false, false, false, false, true, true, false,
                          false, kExtTextCenter | kExtTextVCenter, nullptr, false, 0, false);
    pm->PaintPushButton(canvas.dc, d);
    const Ink ink = InkOf(canvas, rc, pm->GetColor(COLOR_BTNTEXT));
    ASSERT_GT(ink.nCount, 0) << pmtest::kLooks[nLook].name;
    // A caption that wasn't turned would be wider than it is tall. Turned, the ink has to be more
    // than twice as tall as it is wide, which holds in each look whatever its font.
    EXPECT_GT(ink.rcBox.bottom - ink.rcBox.top, 2 * (ink.rcBox.right - ink.rcBox.left))
        << pmtest::kLooks[nLook].name << " " << RectText(ink.rcBox);
    // Centred in the button, give or take a pixel.
    EXPECT_NEAR((ink.rcBox.top + ink.rcBox.bottom) / 2, (rc.top + rc.bottom) / 2, 4) << RectText(ink.rcBox);
  }
}

// The icon is a coloured ring, so its place can be read back as the bounding box of one colour,
// without regard to the transparent pixels around it.
TEST_F(ButtonsPaintTest, IconGoesByAlignment) {
  CExtCmdIcon icon;
  icon.AssignFromHICON(CreateFramedIcon16(RGB(200, 40, 40)), false);
  ASSERT_FALSE(icon.IsEmpty());
  const RECT rc{10, 10, 110, 36};
  const struct {
    int nLook;
    const char* text;
    UINT nFormat;
    // The left edges are written as sums. With text, the icon starts 3 pixels from the left edge:
    // 10 + 3, plus 1 for the ring inside the icon, gives 14. Right aligned, it ends 3 pixels
    // before 110, so the ring starts at 92. Without text it is centred: (100 - 16) / 2 = 42, so
    // 53. Vertically, (26 - 16) / 2 = 5.
    LONG nRingLeft, nRingTop;
  } cases[] = {
      {kClassic, "Files", kExtTextVCenter, 10 + 3 + 1, 10 + 5 + 2},
      {kClassic, "Files", kExtTextRight | kExtTextVCenter, 110 - 3 - 16 + 1, 10 + 5 + 2},
      {kClassic, "", kExtTextVCenter, 10 + 42 + 1, 10 + 5 + 2},
      // XP lifts icons by one pixel right and down.
      {kXp, "Files", kExtTextVCenter, 10 + 3 + 1 + 1, 10 + 5 + 2 + 1},
  };
  for (const auto& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    Canvas canvas(120, 46);
    PushButtonPaintData d(nullptr, true, rc, c.text, &icon, false, false, false, false, true, true, false, false,
                          c.nFormat, nullptr, false, 0, false);
    pm->PaintPushButton(canvas.dc, d);
    const Ink ink = InkOf(canvas, rc, RGB(200, 40, 40));
    ASSERT_GT(ink.nCount, 0) << c.text << " " << c.nFormat;
    EXPECT_EQ(ink.rcBox.left, c.nRingLeft) << c.text << " " << c.nFormat;
    EXPECT_EQ(ink.rcBox.top, c.nRingTop) << c.text << " " << c.nFormat;
    // The ring must keep its full width of 14 pixels, so an icon that was scaled or cut off fails
    // even when its left and top are right.
    EXPECT_EQ(ink.rcBox.right - ink.rcBox.left, 14);
  }
}

// Paints the same hovered button for three sources. A bar button and no source must give the same
// pixels, while an ordinary button must differ, so the choice of body hangs on the source object.
TEST_F(ButtonsPaintTest, Office2007KeepsTheOffice2003FaceForBarButtons) {
  PaintTestBarButton barButton;
  const RECT rc{4, 4, 84, 28};
  CExtPaintManager* pm = Look(kR1);
  CExtPaintManager::g_pButtonPaintingOwnDc = &m_button;
  Canvas bar(90, 32), none(90, 32), skinned(90, 32);
  // The casts to CObject* give the three pairs one type; without them the braced list would have
  // no common element type and the loop wouldn't compile.
  for (auto& pair : {std::make_pair(&bar, static_cast<CObject*>(&barButton)),
                     std::make_pair(&none, static_cast<CObject*>(nullptr)),
                     std::make_pair(&skinned, static_cast<CObject*>(&m_button))}) {
    PushButtonPaintData d = Button(pair.second, rc, "", true, false, true);
    pm->PaintPushButton(pair.first->dc, d);
  }
  EXPECT_TRUE(Differences(bar, none, 90, 32).empty());
  EXPECT_FALSE(Differences(bar, skinned, 90, 32).empty());
  // The face of the Office 2003 body: the hot bar button's gradient.
  const COLORREF clrTop = bar.At(40, rc.top + 1), clrHotFirst = pm->GetColor(kExt2003ClrButtonHotFirst);
  EXPECT_NEAR(GetRValue(clrTop), GetRValue(clrHotFirst), 4) << RgbText(clrTop);
  EXPECT_NEAR(GetGValue(clrTop), GetGValue(clrHotFirst), 4) << RgbText(clrTop);
  EXPECT_NEAR(GetBValue(clrTop), GetBValue(clrHotFirst), 6) << RgbText(clrTop);
  const COLORREF clrBottom = bar.At(40, rc.bottom - 2), clrHotSecond = pm->GetColor(kExt2003ClrButtonHotSecond);
  EXPECT_NEAR(GetBValue(clrBottom), GetBValue(clrHotSecond), 12) << RgbText(clrBottom);
  // The skinned states differ from each other.
  Canvas hover(90, 32), rest(90, 32);
  PushButtonPaintData h = Button(&m_button, rc, "", true, false, true);
  PushButtonPaintData r = Button(&m_button, rc, "", false, false, true);
  pm->PaintPushButton(hover.dc, h);
  pm->PaintPushButton(rest.dc, r);
  // The caption is empty, so the pixel near the middle belongs to the face and not to text.
  EXPECT_NE(RgbText(hover.At(40, 16)), RgbText(rest.At(40, 16)));
}

// Check boxes and radio buttons -------------------------------------------------------

// The box a painter drew, compared with a reference drawing of the same box.
std::string CompareBox(Canvas& a, Canvas& b, const RECT& rc) {
  // Goes row by row and stops at the first pixel that differs. Its position and both colours are
  // returned as text, so that a failed comparison with "" prints them.
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (a.At(x, y) != b.At(x, y))
        return "(" + std::to_string(x) + "," + std::to_string(y) + ") " + RgbText(a.At(x, y)) + " vs " +
               RgbText(b.At(x, y));
  // An empty result means that the two boxes match in each pixel.
  return "";
}

// Runs the 12 states of both controls through five looks with themes forced off and on, 240
// drawings in all. For the system-drawn looks the expected box is painted onto a second canvas at
// the same place, over the same paper, so pixels that neither drawing touches compare equal.
TEST_F(ButtonsPaintTest, CheckAndRadioBoxesInEveryStateLookAndThemeSetting) {
  const RECT rc{10, 10, 110, 30};
  for (int nUsable : {0, 1}) {
    g_PaintManager.m_UxTheme.SetUsableOverride(nUsable);
    for (int nLook = 0; nLook < 5; ++nLook) {
      CExtPaintManager* pm = Look(nLook);
      for (int nRadio = 0; nRadio < 2; ++nRadio) {
        for (int nState = 0; nState < 12; ++nState) {
          Canvas canvas(120, 40), reference(120, 40);
          CheckRadioPaintData d(&m_button, nState, rc, "Option", 0, nullptr, false, false, false, false, true,
                                false);
          if (nRadio)
            pm->PaintRadioButton(canvas.dc, d);
          else
            pm->PaintCheckButton(canvas.dc, d);
          // The painter fills BoxRect in, so it can be read only after the paint call.
          const RECT box = d.BoxRect;
          const std::string what = std::string(pmtest::kLooks[nLook].name) + (nRadio ? " radio " : " check ") +
                                   std::to_string(nState) + (nUsable ? " themed" : " plain");
          // The box is 13 pixels square at the left edge, centred in the height of 20: (20 - 13) /
          // 2 = 3, so its top is 10 + 3 = 13 and its bottom 26.
          ASSERT_EQ(RectText(box), "10,13,23,26") << what;
          if (nLook == kR1) {
            // The skin frame of the state, its centre pixel.
            auto& r1 = static_cast<CExtPaintManagerOffice2007_Impl&>(*pm);
            const CExtBitmap* pStrip = r1.Skin(nRadio ? 29086 : 29041);
            ASSERT_TRUE(pStrip != nullptr && !pStrip->IsEmpty());
            // The strip holds frames of 13 pixels stacked from the top, so its height divided by
            // 13 is the number of frames. The centre pixel of frame 2, for example, is at y = 2 *
            // 13 + 6 = 32.
            const int nFrame = ExtPmCheckRadioLogic::SkinFrame(nState, nRadio != 0, pStrip->GetSize().cy / 13);
            EXPECT_EQ(RgbText(canvas.At(box.left + 6, box.top + 6)),
                      RgbText(pStrip->GetPixelColor(6, nFrame * 13 + 6)))
                << what;
            // The R1 look takes its boxes from the skin whatever the theme setting, so there is no
            // system drawing to compare with.
            continue;
          }
          // The expected theme states and frame flags are read from the logic's own table. An edit
          // to a row changes the expectation here too, so this test covers the drawing and not the
          // values in the table.
          const ExtPmCheckRadioLogic::StateRow& row = ExtPmCheckRadioLogic::Row(nState);
          bool bThemed = false;
          UxThemeApi& ux = g_PaintManager.m_UxTheme;
          // Forcing themes on doesn't guarantee that theme data can be opened on the machine
          // running the test. When Open or DrawPart fails, bThemed stays false and the reference
          // falls back to the classic frame control.
          if (nUsable && ux.Open(m_button.GetSafeHwnd(), L"BUTTON")) {
            RECT rcRef = box;
            bThemed = ux.DrawPart(m_button.GetSafeHwnd(), reference.dc.GetSafeHdc(), nRadio ? 2 : 3,
                                  nRadio ? row.nRadioThemeState : row.nCheckThemeState, &rcRef, &rcRef) == S_OK;
            ux.Close(false);
          }
          if (!bThemed) {
            // DrawFrameControl takes a pointer to a RECT that isn't const, so it gets a copy of
            // the box.
            RECT rcRef = box;
            ::DrawFrameControl(reference.dc.GetSafeHdc(), &rcRef, DFC_BUTTON,
                               nRadio ? (row.nRadioFrameFlags | DFCS_BUTTONRADIO) : row.nCheckFrameFlags);
          }
          EXPECT_EQ(CompareBox(canvas, reference, box), "") << what << (bThemed ? " (theme)" : " (frame control)");
        }
      }
    }
  }
}

TEST_F(ButtonsPaintTest, FlatButtonsGetTheFlatFrameControl) {
  // Themes are forced off because DFCS_FLAT matters only to DrawFrameControl; a themed box
  // wouldn't show the flat style.
  g_PaintManager.m_UxTheme.SetUsableOverride(0);
  CExtPaintManager* pm = Look(kXp);
  for (int nState : {0, 1, 9}) {
    Canvas canvas(120, 40), reference(120, 40);
    // The flat look comes from BS_FLAT on the source window. No argument of the paint data asks
    // for it.
    CheckRadioPaintData d(&m_flatButton, nState, RECT{10, 10, 110, 30}, "Flat", 0, nullptr, false, false, false,
                          false, true, false);
    pm->PaintCheckButton(canvas.dc, d);
    RECT rcRef = d.BoxRect;
    ::DrawFrameControl(reference.dc.GetSafeHdc(), &rcRef, DFC_BUTTON,
                       ExtPmCheckRadioLogic::Row(nState).nCheckFrameFlags | DFCS_FLAT);
    EXPECT_EQ(CompareBox(canvas, reference, d.BoxRect), "") << nState;
  }
}

TEST_F(ButtonsPaintTest, TextAlignmentMovesTheBoxAndDisabledShowsNoFocus) {
  CExtPaintManager* pm = Look(kXp);
  const struct {
    UINT nAlign;
    // The area runs from y = 10 to 60 and the box is 13 high. Alignment 4 puts it at the top, 10;
    // 16 puts it at the bottom, 60 - 13 = 47. The other two centre it: (50 - 13) / 2 = 18 in whole
    // pixels, so 28.
    LONG nBoxTop;
  } cases[] = {{4, 10}, {16, 47}, {0, 28}, {1, 28}};
  for (const auto& c : cases) {
    Canvas canvas(200, 70);
    CheckRadioPaintData d(&m_button, 1, RECT{10, 10, 190, 60}, "Aligned", c.nAlign, nullptr, false, false, false,
                          false, true, false);
    pm->PaintCheckButton(canvas.dc, d);
    EXPECT_EQ(d.BoxRect.top, c.nBoxTop) << c.nAlign;
  }
  for (int nLook = 0; nLook < 5; ++nLook) {
    pm = Look(nLook);
    Canvas plain(200, 40), focus(200, 40);
    CheckRadioPaintData a(&m_button, 9, RECT{10, 10, 190, 30}, "Disabled", 0, nullptr, false, false, true, false,
                          false, false);
    // Copied from a so that DrawFocusRect is the only thing set on one side alone, and any
    // difference between the canvases comes from it.
    CheckRadioPaintData b = a;
    b.DrawFocusRect = 1;
    pm->PaintCheckButton(plain.dc, a);
    pm->PaintCheckButton(focus.dc, b);
    EXPECT_TRUE(Differences(plain, focus, 200, 40).empty()) << pmtest::kLooks[nLook].name;
    // Enabled, the focus rectangle shows.
    a.State = b.State = 1;
    // Both structs are changed alike before they are used again, which keeps the focus rectangle
    // the one difference. Fresh canvases are needed because the first pair already holds the
    // disabled drawing.
    a.Enabled = b.Enabled = 1;
    b.DrawFocusRect = 1;
    Canvas plain2(200, 40), focus2(200, 40);
    pm->PaintCheckButton(plain2.dc, a);
    pm->PaintCheckButton(focus2.dc, b);
    EXPECT_FALSE(Differences(plain2, focus2, 200, 40).empty()) << pmtest::kLooks[nLook].name;
  }
}

// Every painter leaves the DC as it found it ------------------------------------------

struct DcState {
  HGDIOBJ hFont, hPen, hBrush;
  COLORREF clrText, clrBack;
  int nBkMode;
  bool bClipSame;
};

// Gives the DC known objects, colours and a clip region, runs one painter and checks that they are
// all back in place. A painter that leaves something behind would spoil whatever its caller draws
// next with the same DC.
TEST_F(ButtonsPaintTest, PaintersLeaveClipAndObjectsAsFound) {
  CExtBarNcAreaButton ncButton;
  PaintTestBarButton barButton;
  // The background painter is given no rectangle in its call, so the button has to carry its own.
  barButton.m_rcButton = RECT{5, 5, 45, 30};
  barButton.m_bVerticalBar = true;
  CExtPopupMenuWnd menu;
  CExtCmdIcon icon;
  icon.AssignFromHICON(CreateSolidIcon16(RGB(0, 128, 0)), false);
  // The lambdas capture this variable by reference and are built before any look is installed. The
  // loop below assigns it, so each call paints with the look of that pass; a lambda called before
  // the loop would use a null pointer.
  CExtPaintManager* pm = nullptr;
  const std::vector<std::pair<const char*, std::function<void(CDC&)>>> painters = {
      {"push button", [&](CDC& dc) {
         PushButtonPaintData d(&m_button, true, RECT{5, 5, 100, 30}, "&Push", &icon, false, true, false, false, true,
                               true, true, true, kExtTextCenter | kExtTextVCenter, nullptr, true, SC_CLOSE, false);
         d.SeparatedDropDown = 1;
         pm->PaintPushButton(dc, d);
       }},
      {"vertical button", [&](CDC& dc) {
         PushButtonPaintData d(nullptr, false, RECT{5, 5, 30, 120}, "&Vertical", nullptr, false, false, false, false,
                               false, true, false, false, 0, nullptr, true, 0, false);
         pm->PaintPushButton(dc, d);
       }},
      {"simple button", [&](CDC& dc) { pm->PaintPushButtonSimple(dc, true, false, true, RECT{5, 5, 22, 22}, &m_button, 0); }},
      {"system glyph", [&](CDC& dc) { pm->PaintSysCmdGlyph(dc, SC_MAXIMIZE, RECT{5, 5, 25, 25}, true, false, true); }},
      {"check box", [&](CDC& dc) {
         CheckRadioPaintData d(&m_button, 7, RECT{5, 5, 150, 25}, "Check", 0, nullptr, false, false, true, false, true,
                               true);
         pm->PaintCheckButton(dc, d);
       }},
      {"radio button", [&](CDC& dc) {
         CheckRadioPaintData d(&m_button, 5, RECT{5, 5, 150, 25}, "Radio", 16, nullptr, true, true, false, true, true,
                               true);
         pm->PaintRadioButton(dc, d);
       }},
      {"group box", [&](CDC& dc) { pm->PaintGroupBoxFrame(dc, RECT{5, 5, 150, 60}, &m_button, 0); }},
      {"I-beam", [&](CDC& dc) { pm->PaintIBeamMark(dc, RECT{10, 10, 40, 40}, true, true); }},
      {"double frame", [&](CDC& dc) { pm->PaintDoubleFrame(dc, RECT{10, 10, 40, 40}); }},
      {"caption button", [&](CDC& dc) {
         NcAreaButtonPaintData d(&ncButton, RECT{10, 10, 26, 26}, 1, true, false, true, true, false, false);
         pm->PaintNcAreaButton(dc, d);
       }},
      {"edit frame", [&](CDC& dc) {
         ControlFramePaintData d(&m_edit, RECT{10, 10, 100, 30}, true, true, true, false, false);
         pm->PaintControlFrame(dc, d);
       }},
      {"tear-off strip", [&](CDC& dc) { pm->PaintGripStrip(dc, RECT{5, 5, 150, 13}, true, false, 0, 0); }},
      {"thin frame", [&](CDC& dc) { pm->PaintThinFrame(dc, RECT{5, 5, 50, 50}, nullptr, 0); }},
      {"arrow glyph", [&](CDC& dc) {
         pm->PaintArrowGlyph(dc, RECT{5, 5, 35, 35}, false, true, false, true, true, true, nullptr, 0);
       }},
      {"glyph button", [&](CDC& dc) {
         pm->PaintGlyphButton(dc, RECT{5, 5, 25, 25}, true, false, true, false, true, true, true, true, nullptr, 0);
       }},
      {"bar button background", [&](CDC& dc) { pm->PaintBarButtonBackground(dc, &barButton, 0); }},
      {"group box text", [&](CDC& dc) {
         pm->PaintGroupBoxText(dc, "Group", RGB(0, 0, 0), pm->Font(CExtPaintManager::kFontBold), DT_SINGLELINE, true,
                               RECT{5, 5, 100, 25}, &m_button, 0);
       }},
      {"menu pieces", [&](CDC& dc) {
         MenuIconFrameItem item;
         pm->PaintMenuItemLeftArea(dc, nullptr, RECT{5, 5, 30, 60}, 0);
         pm->PaintMenuItemSelection(dc, nullptr, RECT{35, 5, 120, 25});
         pm->PaintMenuItemIconFrame(dc, &item, RECT{35, 30, 55, 50}, false);
       }},
      {"combo frame", [&](CDC& dc) {
         ComboFramePaintData d(&m_combo, RECT{5, 5, 125, 27}, true, false, true);
         pm->PaintComboFrame(dc, d);
       }},
      {"disabled combo frame", [&](CDC& dc) {
         ComboFramePaintData d(&m_combo, RECT{5, 5, 125, 27}, false, false, false);
         pm->PaintComboFrame(dc, d);
       }},
      {"menu combo frame", [&](CDC& dc) {
         ComboFramePaintData d(&menu, RECT{5, 5, 125, 27}, false, true, true);
         pm->PaintComboFrame(dc, d);
       }},
      {"control field", [&](CDC& dc) {
         ControlFieldPaintData d(nullptr, DT_SINGLELINE, "Field", RECT{5, 5, 125, 27}, RECT{7, 7, 108, 25}, true,
                                 false, false, true);
         pm->PaintControlField(dc, d);
         ControlFieldPaintData h(nullptr, DT_SINGLELINE, "Field", RECT{5, 35, 125, 57}, RECT{7, 37, 108, 55}, true,
                                 true, false, true);
         pm->PaintControlField(dc, h);
       }},
      {"gripper", [&](CDC& dc) { pm->PaintResizingGripper(dc, RECT{100, 100, 120, 120}, nullptr, 0); }},
      {"menu marks", [&](CDC& dc) {
         // These two are free functions on a plain HDC and don't go through pm, so they run the
         // same way in each pass.
         PaintMenuCheckMark(dc.GetSafeHdc(), 10, 10, RGB(0, 0, 0));
         PaintMenuRadioDot(dc.GetSafeHdc(), 30, 10, RGB(0, 0, 0));
       }},
  };
  // These stock objects aren't the ones a new DC starts with, so a painter that puts back the
  // defaults and not what it found is caught. Stock objects need no deletion.
  HFONT hFont = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
  HPEN hPen = static_cast<HPEN>(::GetStockObject(WHITE_PEN));
  HBRUSH hBrush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  for (int nUsable : {0, 1}) {
    g_PaintManager.m_UxTheme.SetUsableOverride(nUsable);
    for (int nLook = 0; nLook < 5; ++nLook) {
      pm = Look(nLook);
      for (const auto& painter : painters) {
        // A fresh canvas for each painter keeps state left behind by one from being blamed on the
        // next.
        Canvas canvas(200, 130);
        HDC hDC = canvas.dc.GetSafeHdc();
        ::SelectObject(hDC, hFont);
        ::SelectObject(hDC, hPen);
        ::SelectObject(hDC, hBrush);
        ::SetTextColor(hDC, RGB(1, 2, 3));
        ::SetBkColor(hDC, RGB(4, 5, 6));
        ::SetBkMode(hDC, OPAQUE);
        // SelectClipRgn works on a copy of the region, so hClip stays the test's own: it can be
        // compared after the painting and has to be deleted here.
        HRGN hClip = ::CreateRectRgn(2, 3, 180, 120);
        ::SelectClipRgn(hDC, hClip);
        painter.second(canvas.dc);
        // GetClipRgn fills in a region that exists already and doesn't create one, hence the empty
        // region as a target.
        HRGN hAfter = ::CreateRectRgn(0, 0, 0, 0);
        // The result is 1 when the DC has a clip region and 0 when it has none. A painter that
        // simply cleared the clipping gives 0; one that left it narrowed gives 1 and is caught by
        // EqualRgn.
        const int nHasClip = ::GetClipRgn(hDC, hAfter);
        const std::string what = std::string(pmtest::kLooks[nLook].name) + " " + painter.first;
        EXPECT_EQ(nHasClip, 1) << what;
        EXPECT_TRUE(::EqualRgn(hClip, hAfter)) << what;
        EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), hFont) << what;
        EXPECT_EQ(::GetCurrentObject(hDC, OBJ_PEN), hPen) << what;
        EXPECT_EQ(::GetCurrentObject(hDC, OBJ_BRUSH), hBrush) << what;
        // Colours close to black but unlike any usual default, so a painter that resets the text
        // colour to plain black still fails.
        EXPECT_EQ(::GetTextColor(hDC), RGB(1, 2, 3)) << what;
        EXPECT_EQ(::GetBkColor(hDC), RGB(4, 5, 6)) << what;
        EXPECT_EQ(::GetBkMode(hDC), OPAQUE) << what;
        ::SelectClipRgn(hDC, NULL);
        ::DeleteObject(hClip);
        ::DeleteObject(hAfter);
      }
    }
  }
}

TEST_F(ButtonsPaintTest, GalleryOfEveryLookWithoutLeaks) {
  // 100 paints of the whole gallery (colours, buttons, frames) in all: ten
  // per look and theme setting.
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  for (int nUsable : {0, 1}) {
    g_PaintManager.m_UxTheme.SetUsableOverride(nUsable);
    for (int nLook = 0; nLook < 5; ++nLook) {
      CExtPaintManager* pm = Look(nLook);
      const std::string base =
          std::string("pm_buttons_") + pmtest::kLooks[nLook].name + (nUsable ? "_themed" : "_plain");
      EXPECT_TRUE(pmtest::WriteButtonsGallery(*pm, &m_button, base)) << base;
      const std::string frames =
          std::string("pm_frames_") + pmtest::kLooks[nLook].name + (nUsable ? "_themed" : "_plain");
      EXPECT_TRUE(pmtest::WriteFramesGallery(*pm, &m_button, frames)) << frames;
      DibCanvas canvas(pmtest::kButtonsGalleryWidth, pmtest::kButtonsGalleryHeight);
      DibCanvas framesCanvas(pmtest::kFramesGalleryWidth, pmtest::kFramesGalleryHeight);
      // Needs its qualifier: the plain name DibCanvas in this namespace means the one from
      // orvo::test.
      pmtest::DibCanvas colours(pmtest::kGalleryWidth, pmtest::kGalleryHeight);
      std::vector<pmtest::Probe> probes;
      // One round of all three galleries goes before the first count, so that GDI objects created
      // on first use and then kept aren't mistaken for leaks.
      pmtest::PaintGallery(*pm, colours, probes);
      pmtest::PaintButtonsGallery(*pm, canvas.dc(), &m_button);
      pmtest::PaintFramesGallery(*pm, framesCanvas.dc(), &m_button);
      // The canvases are alive during both counts, so their own bitmaps and DCs cancel out.
      const auto before = orvo::test::GdiObjectCount::Take();
      for (int i = 0; i < 10; ++i) {
        pmtest::PaintGallery(*pm, colours, probes);
        pmtest::PaintButtonsGallery(*pm, canvas.dc(), &m_button);
        pmtest::PaintFramesGallery(*pm, framesCanvas.dc(), &m_button);
      }
      // The counts must be equal, with no tolerance: a single object left behind by each round
      // would show up as ten.
      EXPECT_EQ(before, orvo::test::GdiObjectCount::Take())
          << base << ": " << orvo::test::GdiObjectCount::Describe(before);
    }
  }
}

}  // namespace
