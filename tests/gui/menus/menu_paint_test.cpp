// The menu painters pixel by pixel in 32-bit DIBs: rows of 200 x 22 for
// each flag that changes pixels, the XP selection fill and frame, where the
// accelerator ends, the exact check mark, separators, frames and joined
// frames, metrics, the expand row's chevron and badge, tree boxes, and a
// receiver that draws one row of a whole menu itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorMenuModel.h"
#include "ColorMenuPainter.h"
#include "ExtCmdIcon.h"
#include "ExtPmHolder.h"
#include "ExtPmMenuArt.h"
#include "ExtPopupMenuWnd.h"
#include "pm_probe.h"
#include "pm_stand_ins.h"

using pmtest::InkOf;
using pmtest::ProbeCanvas;
using pmtest::RectText;

namespace {

// The values index pmtest::kLooks, so their order must follow that table: classic, XP, Office
// 2003, Office 2007 and its R1 scheme. A look inserted in the middle of the table would silently
// shift every case below.
enum { kClassic = 0, kXp = 1, k2003 = 2, k2007 = 3, kR1 = 4 };

// The tests share the global g_PaintManager, so what a test overrides there would carry over into
// the next one. The colour depth is put back here, while the scheme override is put back by the
// test that sets it.
class MenuPaintTest : public ::testing::Test {
 protected:
  // TearDown also runs after a failed ASSERT, so a test that forces 32 bits needs no clean-up of
  // its own.
  void TearDown() override { g_PaintManager.SetScreenBitsOverride(0); }
  // Installs the look globally and returns its painter. The tests take their expected colours from
  // this same painter, so they check which colour role lands on a pixel rather than fixed RGB
  // values.
  CExtPaintManager* Look(int n) { return pmtest::InstallLook(pmtest::kLooks[n]); }
};

// Right and bottom are exclusive, as in all GDI rectangles: the last pixel of the row is (199,
// 21).
const RECT kRow{0, 0, 200, 22};

// The plain row that the tests vary: enabled, not selected, not checked, with an icon column 24
// pixels wide. x = 5 therefore probes the gutter and x = 100 the text part.
MenuItemPaintData Row(const char* pszText, const char* pszAccel) {
  return MenuItemPaintData(nullptr, kRow, kRow, 24, pszText, pszAccel, nullptr, false, false, false, false, false,
                           true, false, false, false, 0, NULL);
}

// Taking the data by value lets a caller pass the temporary from Row() straight in, and leaves a
// caller's own data untouched when it is painted a second time with one more flag.
void Paint(CExtPaintManager& pm, ProbeCanvas& c, MenuItemPaintData d) { pm.PaintMenuItem(c.dc, d); }

TEST_F(MenuPaintTest, EmptyRectanglesPaintNothing) {
  for (int n = 0; n < 5; ++n) {
    CExtPaintManager* pm = Look(n);
    ProbeCanvas c(60, 40);
    MenuItemPaintData d = Row("&Open", "Ctrl+O");
    // Zero width but a height of 20, with selection and check mark switched on below, so a painter
    // that tested only the height would leave a fill or a mark behind. The separator and the
    // joined frame have zero height instead, and the plain border zero width.
    d.ItemRect = RECT{10, 10, 10, 30};
    d.Selected = d.Checked = 1;
    pm->PaintMenuItem(c.dc, d);
    pm->PaintMenuSeparator(c.dc, RECT{5, 5, 50, 5}, 24, false, nullptr);
    pm->PaintMenuBorder(c.dc, RECT{5, 5, 5, 30}, nullptr);
    // The button's rectangle is a real one here; only the menu's is empty, and that alone must
    // stop the painting.
    pm->PaintMenuCombinedBorder(c.dc, RECT{5, 5, 50, 5}, RECT{0, 0, 10, 10}, 1, nullptr);
    // Without a colour argument, InkOf counts whatever differs from the canvas's paper, so one
    // stray pixel from any of the four calls fails the look.
    EXPECT_EQ(InkOf(c, RECT{0, 0, 60, 40}).nCount, 0) << pmtest::kLooks[n].name;
  }
}

// Paints a plain row once per look and then the same row with one table entry applied. The test
// asks only that some pixel differs; the tests below say which pixels.
TEST_F(MenuPaintTest, EveryFlagChangesTheRow) {
  struct Flag {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each one edits a
    // fresh Row(), so an entry cannot inherit the flags of the one before.
    void (*set)(MenuItemPaintData&);
  } flags[] = {
      {"selected", [](MenuItemPaintData& d) { d.Selected = 1; }},
      {"checked", [](MenuItemPaintData& d) { d.Checked = 1; }},
      {"radio", [](MenuItemPaintData& d) { d.Radio = 1; }},
      {"disabled", [](MenuItemPaintData& d) { d.Enabled = 0; }},
      {"popup", [](MenuItemPaintData& d) { d.Popup = 1; }},
      {"popup glyph", [](MenuItemPaintData& d) { d.Popup = d.ArrowGlyph = 1; }},
      {"split popup", [](MenuItemPaintData& d) { d.Popup = d.SplitPopup = 1; }},
      {"rarely used", [](MenuItemPaintData& d) { d.RarelyUsed = 1; }},
      {"icon-area check", [](MenuItemPaintData& d) { d.IconAreaCheckBox = d.IconAreaChecked = 1; }},
      {"field", [](MenuItemPaintData& d) { d.FieldRect = RECT{120, 4, 180, 18}; }},
      {"right to left", [](MenuItemPaintData& d) { d.ForceRightToLeft = true; }},
  };
  for (int n : {kClassic, kXp, kR1}) {
    CExtPaintManager* pm = Look(n);
    ProbeCanvas base(200, 22);
    Paint(*pm, base, Row("&Open", "Ctrl+O"));
    for (const Flag& f : flags) {
      // A new canvas for each flag: leftovers of an earlier flag would count as a difference and
      // hide a flag that paints nothing.
      ProbeCanvas c(200, 22);
      MenuItemPaintData d = Row("&Open", "Ctrl+O");
      f.set(d);
      Paint(*pm, c, d);
      EXPECT_FALSE(pmtest::Differences(base, c, 200, 22).empty()) << pmtest::kLooks[n].name << " " << f.name;
    }
  }
}

TEST_F(MenuPaintTest, XpSelectionIsFill1001InFrame2004) {
  CExtPaintManager* pm = Look(kXp);
  ProbeCanvas c(200, 22);
  // Empty texts keep glyphs away from the probed points, so each of them shows pure fill or frame.
  MenuItemPaintData d = Row("", "");
  d.Selected = 1;
  Paint(*pm, c, d);
  // The middle of the row must carry the selection fill; the loop below then takes two opposite
  // corners and the middle of three edges for the frame.
  EXPECT_EQ(c.At(100, 11), pm->GetColor(kExtClr3dFaceIn));
  for (POINT pt : {POINT{0, 0}, POINT{199, 21}, POINT{100, 0}, POINT{0, 11}, POINT{100, 21}})
    EXPECT_EQ(c.At(pt.x, pt.y), pm->GetColor(kExtXpClrHotBorder)) << pt.x << "," << pt.y;
  // The same row without the selection: the gutter and the text part have different backgrounds,
  // which the selection fill replaces with a single one.
  ProbeCanvas plain(200, 22);
  Paint(*pm, plain, Row("", ""));
  EXPECT_EQ(plain.At(5, 11), pm->GetColor(kExtClr3dFaceOut)) << "gutter";
  EXPECT_EQ(plain.At(100, 11), pm->GetColor(kExtXpClrLightFace)) << "text part";
}

TEST_F(MenuPaintTest, AcceleratorEnds21PixelsXpAnd16ClassicBeforeTheTextArea) {
  struct Case {
    int look;
    // The row's right end less the look's insets: 194 for classic, 197 for XP. Less the gap, the
    // accelerator's box ends at 178 and 176.
    int textAreaRight;  // right edge of the area the accelerator is placed in
    int gap;
    int paper;
  } cases[] = {{kClassic, 200 - 3 - 3, 16, kExtClr3dFaceOut}, {kXp, 200 - 3, 21, kExtXpClrLightFace}};
  // With those numbers the last ink must end between 175 and 178 in classic, and between 173 and
  // 176 in XP.
  for (const Case& k : cases) {
    CExtPaintManager* pm = Look(k.look);
    ProbeCanvas c(200, 22);
    Paint(*pm, c, Row("", "Ctrl+O"));
    // The scan starts at x = 40, clear of the 24-pixel icon column. The row's own background has
    // to be passed as paper, since the painter fills the row and the whole fill would otherwise
    // count as ink.
    const pmtest::Ink ink = InkOf(c, RECT{40, 0, 200, 22}, COLORREF(-1), pm->GetColor(k.paper));
    // A fatal check, because the box of an ink count of zero says nothing about where the text
    // ends.
    ASSERT_GT(ink.nCount, 0) << pmtest::kLooks[k.look].name;
    // The text's last inked column lies just inside its measured box.
    EXPECT_LE(ink.rcBox.right, k.textAreaRight - k.gap) << pmtest::kLooks[k.look].name;
    // Three pixels of slack for the blank column or so a font leaves to the right of its last
    // glyph; a wider gap means the text was placed too far left.
    EXPECT_GE(ink.rcBox.right, k.textAreaRight - k.gap - 3) << pmtest::kLooks[k.look].name;
  }
}

TEST_F(MenuPaintTest, ExactCheckMark) {
  // The upper row of the stroke in each of the seven columns; the stroke is two pixels high. It
  // falls to column 2 (rows 4 and 5) and rises to column 6 (rows 0 and 1), so row 6 of the box
  // stays blank.
  static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  struct Case {
    int look;
    // Top left corner of the mark's 7 x 7 box within the row; classic places it one pixel further
    // right than XP.
    POINT origin;
  } cases[] = {{kClassic, {9, 8}}, {kXp, {8, 8}}};
  for (const Case& k : cases) {
    CExtPaintManager* pm = Look(k.look);
    ProbeCanvas c(200, 22);
    MenuItemPaintData d = Row("", "");
    d.Checked = 1;
    Paint(*pm, c, d);
    // The row has no text, so inside the box this colour can come only from the mark.
    const COLORREF clr = pm->GetColor(kExtClrTextOut);
    for (int i = 0; i < 7; ++i)
      for (int y = 0; y < 7; ++y) {
        // For column 0 the marked rows are 2 and 3. The comparison below works both ways: a
        // missing pixel fails, and so does an extra one anywhere in the box.
        const bool bMark = y == kTop[i] || y == kTop[i] + 1;
        EXPECT_EQ(c.At(k.origin.x + i, k.origin.y + y) == clr, bMark)
            << pmtest::kLooks[k.look].name << " column " << i << " row " << y;
      }
  }
}

TEST_F(MenuPaintTest, ClassicHighlightCoversTheIconColumnOnlyWithoutIcon) {
  CExtPaintManager* pm = Look(kClassic);
  ProbeCanvas c(200, 22);
  MenuItemPaintData d = Row("", "");
  d.Selected = 1;
  Paint(*pm, c, d);
  // x = 2 lies in the icon column: with nothing to show there, the highlight runs across it.
  EXPECT_EQ(c.At(2, 11), pm->GetColor(COLOR_HIGHLIGHT));
  // d is still selected, so the second canvas shows a row that is both selected and marked.
  d.Checked = 1;
  ProbeCanvas marked(200, 22);
  Paint(*pm, marked, d);
  EXPECT_NE(marked.At(1, 11), pm->GetColor(COLOR_HIGHLIGHT)) << "a mark keeps the column";
  // The text part keeps its highlight, so the mark shortens the highlight and does not remove it.
  EXPECT_EQ(marked.At(30, 11), pm->GetColor(COLOR_HIGHLIGHT));
}

TEST_F(MenuPaintTest, Metrics) {
  struct Case {
    int look;
    // One width for all four sides. GetMenuBorderMargins returns it in a RECT that holds four
    // margins, not a place; comparing as text makes a failure print all four.
    int margin;
    bool combinedAllowed, expandCombined;
    int barMode;
  } cases[] = {{kClassic, 2, false, false, 0}, {kXp, 1, true, true, 0}, {k2003, 1, true, false, 0},
               {k2007, 1, false, false, 1},   {kR1, 1, false, false, 1}};
  for (const Case& k : cases) {
    CExtPaintManager* pm = Look(k.look);
    const char* name = pmtest::kLooks[k.look].name;
    EXPECT_EQ(pm->GetDropDownButtonWidth(), 15) << name;
    EXPECT_EQ(pm->GetPopupShadowSize(), 3) << name;
    EXPECT_EQ(pm->GetMenuShadowSize(), 4) << name;
    RECT m{};
    pm->GetMenuBorderMargins(m, nullptr);
    EXPECT_EQ(RectText(m), RectText(RECT{k.margin, k.margin, k.margin, k.margin})) << name;
    LOGFONT lf{};
    pm->Font(CExtPaintManager::kFontNormal).GetLogFont(&lf);
    // The expected line height is measured from the painter's own font in a memory DC, since the
    // font that Wine supplies may differ between machines. A tmHeight of 13, for example, asks for
    // a line height of 15.
    HDC hDC = ::CreateCompatibleDC(NULL);
    // The old font is kept so that it can be selected back before the DC is deleted: the font
    // belongs to the painter and must not stay selected in a DC that goes away.
    HGDIOBJ hOld = ::SelectObject(hDC, pm->Font(CExtPaintManager::kFontNormal).GetSafeHandle());
    TEXTMETRICA tm{};
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    EXPECT_EQ(pm->GetTextLineHeight(true), tm.tmHeight + 2) << name;
    EXPECT_EQ(pm->IsCombinedMenuAllowed(nullptr), k.combinedAllowed) << name;
    EXPECT_EQ(pm->IsExpandMenuCombined(), k.expandCombined) << name;
    EXPECT_EQ(pm->GetDefaultBarMode(), k.barMode) << name;
  }
}

// The four points around a menu's separator fix its start, its end and its thickness; the etched
// separators of bars and of the classic look are checked as a pair of a dark and a light line.
TEST_F(MenuPaintTest, SeparatorsOfMenusAndBars) {
  for (int n : {kXp, k2003, kR1}) {
    CExtPaintManager* pm = Look(n);
    ProbeCanvas c(100, 10);
    // Gutter 24 plus 3 puts the line's first pixel at x = 27, so x = 26 must not have its colour.
    // In a row 10 high the line is at y = 4, and y = 5 must already be free of it.
    pm->PaintMenuSeparator(c.dc, RECT{0, 0, 100, 10}, 24, false, nullptr);
    // A one-pixel separator line from 3 pixels after the gutter to the end.
    EXPECT_EQ(c.At(27, 4), pm->GetColor(kExtXpClrSeparator)) << pmtest::kLooks[n].name;
    EXPECT_EQ(c.At(99, 4), pm->GetColor(kExtXpClrSeparator)) << pmtest::kLooks[n].name;
    EXPECT_NE(c.At(50, 5), pm->GetColor(kExtXpClrSeparator)) << pmtest::kLooks[n].name;
    EXPECT_NE(c.At(26, 4), pm->GetColor(kExtXpClrSeparator)) << pmtest::kLooks[n].name;
  }
  CExtPaintManager* pm = Look(k2003);
  PaintTestBarButton button;
  ProbeCanvas bar(40, 20);
  // In a bar 20 high the dark line lies at y = 9 and the light one at y = 10. Shortened by 3, the
  // pair starts at x = 3, and x = 2 still shows the canvas's paper.
  pm->PaintSeparator(bar.dc, RECT{0, 0, 40, 20}, false, true, &button);
  EXPECT_EQ(bar.At(3, 9), pm->GetColor(kExt2003ClrDark)) << "toolbar separators are etched, shortened by 3";
  EXPECT_EQ(bar.At(3, 10), pm->GetColor(kExt2003ClrLight));
  EXPECT_EQ(bar.At(2, 9), pmtest::kProbePaper) << "no fill";
  pm = Look(kClassic);
  ProbeCanvas classic(100, 10);
  pm->PaintMenuSeparator(classic.dc, RECT{0, 0, 100, 10}, 24, false, nullptr);
  // The classic inset follows the system's small icon width, so the probes are computed from it:
  // with 16-pixel icons the inset is 8, the line is read at x = 13 and the plain face at x = 7.
  const int inset = ::GetSystemMetrics(SM_CXSMICON) / 2;
  EXPECT_EQ(classic.At(inset + 5, 4), pm->GetColor(kExtClr3dShadowOut));
  EXPECT_EQ(classic.At(inset + 5, 5), pm->GetColor(kExtClr3dHilightOut));
  // Unlike the bar's separator above, this one fills its background: the pixel before the line has
  // the menu's face colour and not the paper.
  EXPECT_EQ(classic.At(inset - 1, 4), pm->GetColor(kExtClr3dFaceOut));
}

// Classic draws two rings, read at x = 0 and 39 for the outer and x = 1 and 38 for the inner one;
// R1 draws a single line. In both, the pixels within must stay paper, because a border painter
// that filled would wipe out the rows.
TEST_F(MenuPaintTest, MenuBorders) {
  CExtPaintManager* pm = Look(kClassic);
  ProbeCanvas c(40, 40);
  pm->PaintMenuBorder(c.dc, RECT{0, 0, 40, 40}, nullptr);
  EXPECT_EQ(c.At(0, 10), pm->GetColor(kExtClr3dFaceOut));
  EXPECT_EQ(c.At(39, 10), pm->GetColor(kExtClr3dDkShadowOut));
  EXPECT_EQ(c.At(1, 10), pm->GetColor(kExtClr3dHilightOut));
  EXPECT_EQ(c.At(38, 10), pm->GetColor(kExtClr3dShadowOut));
  EXPECT_EQ(c.At(10, 10), pmtest::kProbePaper);
  pm = Look(kR1);
  ProbeCanvas r1(40, 40);
  pm->PaintMenuBorder(r1.dc, RECT{0, 0, 40, 40}, nullptr);
  EXPECT_EQ(r1.At(0, 10), pm->GetColor(kExtXpClrMenuBorder));
  EXPECT_EQ(r1.At(1, 10), pmtest::kProbePaper);
}

// Each button overlaps the menu's edge by two pixels. The frame grows one pixel toward it, so the
// edge is read just outside the menu's rectangle: at y = 100 for side 1, although the exclusive
// bottom is 100.
TEST_F(MenuPaintTest, JoinedBordersStayOpenTowardTheButton) {
  const RECT rcWnd{20, 20, 120, 100};
  struct Side {
    int side;
    RECT attach;
    // Two points on that same grown edge, one within the button's span and one beside it. For side
    // 1 the span is x 40 to 80, so x = 60 is open and x = 30 is closed.
    POINT open, closed;
  } sides[] = {
      {1, {40, 98, 80, 130}, {60, 100}, {30, 100}},
      {2, {40, -10, 80, 22}, {60, 19}, {30, 19}},
      {3, {-10, 40, 22, 80}, {19, 60}, {19, 30}},
      {4, {118, 40, 150, 80}, {120, 60}, {120, 30}},
  };
  CExtPopupMenuWnd menu;
  for (int n : {kXp, k2003, kR1}) {
    CExtPaintManager* pm = Look(n);
    const COLORREF clrFrame = pm->GetColor(kExtXpClrMenuBorder);
    if (n == kR1) {
      // Fixes the real colour once. The other checks compare the painting with GetColor, so a
      // wrong palette entry would pass them unnoticed.
      EXPECT_EQ(clrFrame, RGB(83, 96, 125)) << "the R1 menu frame";
    }
    for (const Side& s : sides) {
      ProbeCanvas c(160, 140);
      pm->PaintMenuCombinedBorder(c.dc, rcWnd, s.attach, s.side, &menu);
      EXPECT_NE(c.At(s.open.x, s.open.y), clrFrame) << pmtest::kLooks[n].name << " side " << s.side << " open";
      EXPECT_EQ(c.At(s.closed.x, s.closed.y), clrFrame) << pmtest::kLooks[n].name << " side " << s.side;
    }
    // No side: nothing grows toward the button, all four edges stay.
    ProbeCanvas c(160, 140);
    // 7 is none of the four sides, so the edges are expected at the menu's own rectangle: rows 20
    // and 99, columns 20 and 119.
    pm->PaintMenuCombinedBorder(c.dc, rcWnd, RECT{130, 110, 150, 130}, 7, &menu);
    for (POINT pt : {POINT{60, 20}, POINT{60, 99}, POINT{20, 60}, POINT{119, 60}})
      EXPECT_EQ(c.At(pt.x, pt.y), clrFrame) << pmtest::kLooks[n].name << " side 7 at " << pt.x << "," << pt.y;
  }
}

// A toolbar and a popup as the Office frame painter sees them.
class FakeJoinedToolbar : public CObject, public ExtPmToolbarFacts, public ExtPmControlBarFacts {
 public:
  // The defaults describe a docked toolbar, not a menu bar, whose open button has no icon; a case
  // changes just the fields it is about.
  int nOpen = kOpenPlainButton;
  bool bMenuBar = false, bDockSite = true;
  int ToolbarOpenButton() const override { return nOpen; }
  // Floating, live dock site and docked all derive from bDockSite, so a case cannot describe a bar
  // that floats and is docked at once.
  bool IsToolbarFloating() const override { return !bDockSite; }
  bool ToolbarHasDockBar() const override { return true; }
  bool IsToolbarMenuBar() const override { return bMenuBar; }
  bool IsToolbarPanelBar() const override { return false; }
  bool ToolbarHasLiveDockSite() const override { return bDockSite; }
  bool ToolbarKeepsSquareLeadingEnd() const override { return true; }
  bool IsToolbarDockedVertically() const override { return false; }
  RECT ToolbarClientRect() const override { return RECT{0, 0, 200, 26}; }
  bool IsBarGripperLike() const override { return true; }
  bool IsBarDocked() const override { return bDockSite; }
};
class FakeJoinedPopup : public CObject, public ExtPmPopupFacts {
 public:
  // Not owned: the tests declare the toolbar before the popup, so it outlives the pointer. Null
  // stands for a menu that belongs to no toolbar.
  CObject* pBar = nullptr;
  CObject* PopupJoinedToolbar() const override { return pBar; }
};

// The Office looks join a drop-down to the toolbar button it came from: the
// frame of a menu under a button without an icon is closed and filled with
// the menu colour; a button with an icon, a menu-bar item or a menu that
// belongs to no toolbar leave the frame open toward the button; a floating
// toolbar gets the XP frame; the chevron's menu only fills the corners the
// bar's rounded end leaves, and nothing at all in a themed scheme.
TEST_F(MenuPaintTest, OfficeDropDownFrameJoinsTheToolbarButton) {
  const RECT rcWnd{20, 20, 120, 100}, rcAttach{40, 98, 80, 130};  // the button below the menu
  // ptOpening is on the row the frame grows into, within the button's span; ptInside is well
  // within the menu, where only the fill reaches.
  const POINT ptOpening{60, 100}, ptInside{30, 60};
  g_PaintManager.SetScreenBitsOverride(32);
  struct Case {
    const char* what;
    bool bToolbar, bDockSite, bMenuBar;
    int nOpen;
    // bClosed says whether the frame colour is found at ptOpening; nFill is the colour expected at
    // ptInside. The two vary separately: the floating toolbar has an open frame but the same fill
    // as the plain button.
    bool bClosed;
    ExtPmColorRole nFill;
  } const cases[] = {
      {"plain button", true, true, false, ExtPmToolbarFacts::kOpenPlainButton, true, kExtXpClrBarFace},
      {"button with an icon", true, true, false, ExtPmToolbarFacts::kOpenIconButton, false, kExtXpClrLightFace},
      {"menu-bar item", true, true, true, ExtPmToolbarFacts::kOpenMenuBarItem, false, kExtXpClrLightFace},
      {"no toolbar", false, true, false, ExtPmToolbarFacts::kOpenNone, false, kExtXpClrLightFace},
      {"floating toolbar", true, false, false, ExtPmToolbarFacts::kOpenPlainButton, false, kExtXpClrBarFace},
  };
  for (int n : {k2003, kR1}) {
    CExtPaintManager* pm = Look(n);
    const COLORREF clrFrame = pm->GetColor(kExtXpClrMenuBorder);
    // If the two fills had the same colour, the check of nFill could not tell them apart and would
    // pass for either.
    ASSERT_NE(pm->GetColor(kExtXpClrBarFace), pm->GetColor(kExtXpClrLightFace)) << pmtest::kLooks[n].name;
    for (const Case& c : cases) {
      FakeJoinedToolbar bar;
      bar.nOpen = c.nOpen;
      bar.bDockSite = c.bDockSite;
      bar.bMenuBar = c.bMenuBar;
      FakeJoinedPopup popup;
      popup.pBar = c.bToolbar ? &bar : nullptr;
      ProbeCanvas canvas(160, 140);
      pm->PaintMenuCombinedBorder(canvas.dc, rcWnd, rcAttach, 1, &popup);
      const std::string what = std::string(pmtest::kLooks[n].name) + ", " + c.what;
      EXPECT_EQ(c.bClosed, canvas.At(ptOpening.x, ptOpening.y) == clrFrame) << what;
      // The frame beside the opening must be there in each case; without this, a painter that drew
      // no frame at all would pass as open.
      EXPECT_EQ(clrFrame, canvas.At(30, 100)) << what << ": the frame beside the opening";
      EXPECT_EQ(pm->GetColor(c.nFill), canvas.At(ptInside.x, ptInside.y)) << what;
    }
    // The chevron's menu.
    FakeJoinedToolbar bar;
    bar.nOpen = ExtPmToolbarFacts::kOpenChevron;
    FakeJoinedPopup popup;
    popup.pBar = &bar;
    // Affects the shared manager, so it is set back to -1 at the end of the pass, before the next
    // look is installed.
    g_PaintManager.SetSchemeOverride(0);
    ProbeCanvas canvas(160, 140);
    pm->PaintMenuCombinedBorder(canvas.dc, rcWnd, rcAttach, 1, &popup);
    // Counts over the whole canvas, so anything painted outside the strip, a frame included,
    // raises the number.
    const pmtest::Ink ink = InkOf(canvas, RECT{0, 0, 160, 140});
    if (pm->IsThemedScheme()) {
      EXPECT_EQ(0, ink.nCount) << pmtest::kLooks[n].name << ": a themed scheme leaves the chevron's menu to the bar";
    } else {
      const SIZE e = pm->GetToolbarExtraSpace();
      // The strip sits in the lower right corner, e.cx + 2 wide and e.cy high, and ends one row
      // above the menu's bottom. An extra space of 10 by 5 would give x 108 to 120 and y 94 to 99,
      // that is 12 * 5 = 60 pixels.
      const RECT rcStrip{rcWnd.right - e.cx - 2, rcWnd.bottom - e.cy - 1, rcWnd.right, rcWnd.bottom - 1};
      EXPECT_EQ(ink.nCount, (rcStrip.right - rcStrip.left) * (rcStrip.bottom - rcStrip.top))
          << pmtest::kLooks[n].name << ": only the corner strip, " << RectText(ink.rcBox);
      EXPECT_EQ(pm->GetColor(kExt2003ClrPushedLight), canvas.At(rcStrip.left, rcStrip.top)) << pmtest::kLooks[n].name;
    }
    g_PaintManager.SetSchemeOverride(-1);
  }
}

TEST_F(MenuPaintTest, ExpandRowChevronAndBadge) {
  CExtPaintManager* pm = Look(kClassic);
  ProbeCanvas c(100, 13);
  pm->PaintMenuExpandArea(c.dc, RECT{0, 0, 100, 13}, false, false, nullptr);
  const ExtPmGlyph& chevron = ExtPmChevronGlyph(true);
  POINT pt;
  // The row is 13 high but the glyph is centred in the upper 12, so its place has to be computed
  // with the same rectangle or each cell would be compared one off.
  ASSERT_TRUE(chevron.CenterIn(RECT{0, 0, 100, 12}, pt));
  const COLORREF clr = pm->GetColor(kExtClrTextOut);
  for (int y = 0; y < chevron.GetHeight(); ++y)
    for (int x = 0; x < chevron.GetWidth(); ++x)
      EXPECT_EQ(c.At(pt.x + x, pt.y + y) == clr, chevron.Cell(y, x) != 0) << x << "," << y;
  // The glyph has 8 + 6 + 4 + 2 = 20 cells. The loop above sees only the glyph's own box; this
  // count over the whole row shows that nothing else is drawn in the text colour.
  EXPECT_EQ(InkOf(c, RECT{0, 0, 100, 13}, clr).nCount, 2 * 4 + 2 * 3 + 2 * 2 + 2 * 1 + 0) << "the chevron only";

  pm = Look(k2003);
  g_PaintManager.SetScreenBitsOverride(32);
  // A row lower than the badge: nothing outside the row is touched.
  ProbeCanvas low(60, 30);
  // The row is 10 high on a canvas of 30, so a badge that ignored the row's height would leave ink
  // further down. The count starts at y = 9, so the row's last line must be blank as well.
  pm->PaintMenuExpandArea(low.dc, RECT{0, 0, 60, 10}, false, false, nullptr);
  EXPECT_EQ(InkOf(low, RECT{0, 9, 60, 30}).nCount, 0) << "the badge is clipped to the row";
  ProbeCanvas tall(60, 20);
  pm->PaintMenuExpandArea(tall.dc, RECT{0, 0, 60, 20}, false, false, nullptr);
  // Weight 0 in the middle: the base colour; the corner keeps the row.
  EXPECT_EQ(tall.At(30, 9), pm->GetColor(kExt2003ClrBadgeBase)) << "the badge's middle";
  // The badge is blended and not pasted as a block: near its corner the base colour must not
  // appear, while two pixels in its middle have it in full.
  EXPECT_NE(tall.At(22, 1), pm->GetColor(kExt2003ClrBadgeBase)) << "the badge's corner";
  EXPECT_EQ(tall.At(29, 10), pm->GetColor(kExt2003ClrBadgeBase));
}

TEST_F(MenuPaintTest, ToolbarExpandButton) {
  for (int n : {kClassic, kXp, kR1}) {
    CExtPaintManager* pm = Look(n);
    const char* name = pmtest::kLooks[n].name;
    const COLORREF clr = pm->GetColor(kExtClrTextOut);
    const RECT rc{0, 0, 14, 40};
    // All content shown: the drop arrow only (5 + 3 + 1 cells), its last
    // row 3 pixels above the bottom.
    ProbeCanvas all(14, 40);
    pm->PaintToolbarExpandButton(all.dc, rc, true, true, true, false, false, nullptr);
    // The arrow alone: 9 pixels, 5 wide, ending at y = 37. The classic, XP and R1 looks share
    // these numbers.
    pmtest::Ink ink = InkOf(all, rc, clr);
    EXPECT_EQ(ink.nCount, 9) << name;
    EXPECT_EQ(ink.rcBox.bottom, 40 - 3) << name;
    EXPECT_EQ(ink.rcBox.right - ink.rcBox.left, 5) << name;
    // Hidden content: the chevron above it.
    ProbeCanvas more(14, 40);
    pm->PaintToolbarExpandButton(more.dc, rc, true, false, true, false, false, nullptr);
    ink = InkOf(more, rc, clr);
    // The chevron adds its 20 cells to the arrow's 9.
    EXPECT_EQ(ink.nCount, 9 + 20) << name;
    // Counted upward from the bottom: 3 free pixels, the arrow's 3 rows, a gap of 2 and the
    // chevron's 5 rows put the chevron's top at y = 27.
    EXPECT_EQ(ink.rcBox.top, 40 - 3 - 3 - 2 - 5) << name;
    // Disabled: the embossed arrow, no chevron.
    ProbeCanvas off(14, 40);
    // Content is hidden here too, yet the disabled state wins: no chevron, and the arrow's 9
    // pixels change from the text colour to the shadow colour.
    pm->PaintToolbarExpandButton(off.dc, rc, true, false, false, false, false, nullptr);
    EXPECT_EQ(InkOf(off, rc, clr).nCount, 0) << name;
    EXPECT_EQ(InkOf(off, rc, pm->GetColor(COLOR_3DSHADOW)).nCount, 9) << name;
    // A vertical bar: the turned arrow 3 wide at the right.
    ProbeCanvas vertical(40, 14);
    // The bar's rectangle is turned along with the arrow: the same 9 pixels now stand 3 wide and
    // keep 3 pixels from the right edge instead of the bottom.
    pm->PaintToolbarExpandButton(vertical.dc, RECT{0, 0, 40, 14}, false, true, true, false, false, nullptr);
    ink = InkOf(vertical, RECT{0, 0, 40, 14}, clr);
    EXPECT_EQ(ink.nCount, 9) << name;
    EXPECT_EQ(ink.rcBox.right, 40 - 3) << name;
    EXPECT_EQ(ink.rcBox.right - ink.rcBox.left, 3) << name;
  }
}

TEST_F(MenuPaintTest, TreeBoxes) {
  CExtPaintManager* pm = Look(kXp);
  for (bool bExpanded : {true, false}) {
    CExtCmdIcon small, large;
    ASSERT_TRUE(pm->LoadTreeBoxBitmap(small, bExpanded, false));
    ASSERT_TRUE(pm->LoadTreeBoxBitmap(large, bExpanded, true));
    EXPECT_EQ(small.GetSize().cx, 9);
    EXPECT_EQ(large.GetSize().cx, 11);
    // The small boxes are plain square frames: their corners are grey and
    // opaque like the rest of the frame.
    BYTE alpha = 0;
    for (POINT pt : {POINT{0, 0}, POINT{8, 0}, POINT{0, 8}, POINT{8, 8}, POINT{4, 0}}) {
      // Reset for every point, so that a value left by the point before cannot satisfy the check
      // below.
      alpha = 0;
      EXPECT_EQ(small.m_bmpNormal.GetPixelColor(pt.x, pt.y, &alpha), RGB(128, 128, 128)) << pt.x << "," << pt.y;
      EXPECT_EQ(alpha, 255) << pt.x << "," << pt.y;
    }
    for (POINT pt : {POINT{0, 0}, POINT{10, 0}, POINT{0, 10}, POINT{10, 10}}) {
      // The large box drops its four corner pixels. The pixel next to a corner, read below, is
      // opaque again, so the rounding is a single pixel.
      large.m_bmpNormal.GetPixelColor(pt.x, pt.y, &alpha);
      EXPECT_EQ(alpha, 0) << pt.x << "," << pt.y;
    }
    large.m_bmpNormal.GetPixelColor(1, 0, &alpha);
    EXPECT_EQ(alpha, 255);
    // The centre of the 11-pixel box, which must be black both expanded and collapsed.
    EXPECT_EQ(large.m_bmpNormal.GetPixelColor(5, 5), RGB(0, 0, 0));
  }
}

// A receiver that paints the menu's background itself (bit 0x01) and
// leaves the frame to the menu.
class CBackgroundReceiver : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CExtPopupMenuWnd::g_nMsgPopupDrawBackground) {
      auto* pData = reinterpret_cast<CExtPopupMenuWnd::DRAWBACKGROUNDDATA*>(lParam);
      HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 255, 0));
      ::FillRect(pData->hDC, &pData->rcClient, hBrush);
      ::DeleteObject(hBrush);
      // The answer travels in dwFlags and not in the return value. The receiver fills with green
      // whatever it answers; with bit 0x01 unset, the menu paints its own background over it.
      pData->dwFlags |= m_dwAnswer;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  DWORD m_dwAnswer = 0;
};

TEST_F(MenuPaintTest, BackgroundByTheReceiverKeepsTheMenuFrame) {
  CExtPaintManager* pm = Look(kR1);
  CBackgroundReceiver receiver;
  // A real but never shown window, since the menu reaches its receiver through the window handle.
  ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "background", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  CExtPopupMenuWnd popup;
  popup.CreatePopupMenu(receiver.m_hWnd);
  popup.ItemInsertCommand(301, -1, "&Row");
  popup.SetLeftAreaWidth(10);  // a band no row covers
  const RECT rc = popup.GetContentRect();
  struct Case {
    DWORD answer;
    // What must be left after painting: green in the band, and the menu's own frame at x = 0.
    // Answer 0x03 takes the frame over as well, so neither is the menu's then.
    bool green, frame;
  } cases[] = {{0, false, true}, {0x01, true, true}, {0x03, true, false}};
  for (const Case& k : cases) {
    receiver.m_dwAnswer = k.answer;
    ProbeCanvas c(rc.right, rc.bottom);
    popup.PaintContent(c.dc);
    // x = 5 lies in the 10-pixel band to the left of the row. Over the row itself the menu's
    // painting would cover the receiver's background.
    EXPECT_EQ(c.At(5, rc.bottom / 2) == RGB(0, 255, 0), k.green) << "answer " << k.answer;
    EXPECT_EQ(c.At(0, rc.bottom / 2) == pm->GetColor(kExtXpClrMenuBorder), k.frame) << "answer " << k.answer;
  }
  receiver.DestroyWindow();
}

TEST_F(MenuPaintTest, PaletteItemsArePushButtonsInRows) {
  CExtPaintManager* pm = Look(kXp);
  CExtPopupMenuWnd palette;
  palette.CreatePopupMenu(NULL);
  // Set directly because this menu is laid out and painted without ever being tracked; it has to
  // be there before SyncLayout, which arranges the items.
  palette.m_dwTrackFlags = ExtPopupMenuCore::kTrackPalette;
  // Item 2 is inserted as checked and item 1 is marked as hovered below, which leaves 0 and 3 as
  // the plain pair to compare with.
  for (int i = 0; i < 4; ++i) palette.ItemInsertCommand(500 + i, -1, "Ab", nullptr, nullptr, i == 2 ? 1 : 0);
  palette.ItemGetInfo(1)->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
  palette.SyncLayout();
  const RECT rc = palette.GetContentRect();
  ProbeCanvas c(rc.right, rc.bottom);
  palette.PaintContent(c.dc);
  RECT rcItems[4];
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(palette.CalcItemRect(i, rcItems[i], true));
  EXPECT_EQ(rcItems[1].top, rcItems[0].top) << "one row";
  EXPECT_GT(rcItems[1].left, rcItems[0].right - 1);
  // The hovered and the checked button have faces of their own; the plain
  // ones do not differ from each other.
  auto centre = [&](int i) { return c.At((rcItems[i].left + rcItems[i].right) / 2, rcItems[i].top + 2); };
  EXPECT_EQ(centre(0), centre(3));
  EXPECT_NE(centre(1), centre(0));
  EXPECT_NE(centre(2), centre(0));
  // The text may be drawn in the look's text colour or in black. Should the two be the same
  // colour, the pixels count twice, which does no harm to a test for more than none.
  EXPECT_GT(InkOf(c, rcItems[0], pm->GetColor(kExtClrTextOut)).nCount + InkOf(c, rcItems[0], RGB(0, 0, 0)).nCount, 0)
      << "the text";
}

// A receiver that draws the row of command 302 itself.
class CDrawingReceiver : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CExtPopupMenuWnd::g_nMsgPopupDrawItem) {
      auto* pDraw = reinterpret_cast<CExtPopupMenuWnd::DRAWITEMDATA*>(lParam);
      // Counted before the command is looked at, so rows the receiver declines are included.
      // Returning 0 leaves a row to the menu; 1 tells it that the row is done.
      ++m_nAsked;
      if (pDraw->pItem->GetCmdID() != 302) return 0;
      HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 255));
      ::FillRect(pDraw->hDC, pDraw->pItemRect, hBrush);
      ::DeleteObject(hBrush);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int m_nAsked = 0;
};

// The rows are offered while the menu is tracked with the custom-draw flag.
TEST_F(MenuPaintTest, AReceiverThatDrawsOneRowOwnsItsPixels) {
  Look(kR1);
  CDrawingReceiver receiver;
  ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "drawing", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;  // the tracking's from the track on
  pPopup->CreatePopupMenu(receiver.m_hWnd);
  for (UINT id : {301u, 302u, 303u}) pPopup->ItemInsertCommand(id, -1, "&Row", "F2");
  // The receiver is asked only under the custom-draw flag, so this test has to track a real menu
  // where the others just paint one.
  ASSERT_TRUE(pPopup->TrackPopupMenu(kExtTrackCustomDraw | kExtTrackShowAll | kExtTrackNoAnimation, 20, 20));
  CExtPopupMenuWnd& popup = *pPopup;
  const RECT rcContent = popup.GetContentRect();
  ProbeCanvas c(rcContent.right, rcContent.bottom);
  // Tracking may already have painted the menu and asked for its rows; from here on only the
  // explicit PaintContent counts, with one question for each of the three rows.
  receiver.m_nAsked = 0;
  popup.PaintContent(c.dc);
  EXPECT_EQ(receiver.m_nAsked, 3);
  RECT rc0, rc1;
  ASSERT_TRUE(popup.GetItemRect(0, rc0, true));
  ASSERT_TRUE(popup.GetItemRect(1, rc1, true));
  const pmtest::Ink own = InkOf(c, rc1, RGB(255, 0, 255));
  // The ink has to equal the row's whole area, so a text, gutter or highlight that the menu drew
  // over the receiver's fill would show up as missing pixels.
  EXPECT_EQ(own.nCount, (rc1.right - rc1.left) * (rc1.bottom - rc1.top)) << "every pixel of its row";
  EXPECT_EQ(InkOf(c, rc0, RGB(255, 0, 255)).nCount, 0);
  // Rows left to the menu must hold more than the light face, so answering for one row does not
  // stop the others from being drawn.
  EXPECT_GT(InkOf(c, rc0, COLORREF(-1), CurrentPaintManager()->GetColor(kExtXpClrLightFace)).nCount, 0)
      << "the others painted";
  // The menu goes first, while its receiver still has a window. From here on popup must not be
  // used, since the tracking owns the object.
  CancelMenuTracking();
  receiver.DestroyWindow();
}

// With the library's large-icon option a row's icon is measured and drawn
// at twice its size, in every look: the ring of the framed 16 x 16 icon (14
// by 12 pixels) shows 28 by 24 pixels large, in a row tall enough for it.
// Writes menu_large_icons_<look>.png and menu_normal_icons_<look>.png.
TEST_F(MenuPaintTest, LargeMenuIconsAreDrawnAtTwiceTheirSize) {
  const COLORREF kRing = RGB(200, 40, 40);
  HICON hIcon = CreateFramedIcon16(kRing);
  ASSERT_NE(HICON(NULL), hIcon);
  for (int nLook = 0; nLook < 5; ++nLook) {
    Look(nLook);
    ExtMenuInstallServices();
    for (bool bLarge : {false, true}) {
      SCOPED_TRACE(std::string(pmtest::kLooks[nLook].name) + (bLarge ? " large" : " normal"));
      // A static option shared by all menus. It is set before the items are inserted and laid out,
      // because it changes the measured row height as well as the drawing.
      CExtPopupMenuWnd::g_bMenuLargeIcons = bLarge;
      CExtPopupMenuWnd menu;
      menu.CreatePopupMenu(NULL);
      menu.ItemInsertExWithIcon(701, -1, "&Red", "F7", hIcon);
      menu.ItemInsertCommand(702, -1, "&Plain");
      menu.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
      menu.SyncLayout();
      const RECT rc = menu.GetContentRect();
      ProbeCanvas c(rc.right, rc.bottom);
      menu.PaintContent(c.dc);
      // Switched off right after the painting and before the fatal check below, so a failure there
      // cannot leave large icons on for later tests.
      CExtPopupMenuWnd::g_bMenuLargeIcons = false;
      EXPECT_TRUE(c.dib.SavePng(std::string(bLarge ? "menu_large_icons_" : "menu_normal_icons_") +
                                pmtest::kLooks[nLook].name + ".png"));
      RECT rcRow;
      ASSERT_TRUE(menu.GetItemRect(0, rcRow, true));
      // The ring's colour is the icon's own, so the box of its pixels gives the size at which the
      // icon was really drawn, whatever its place in the row.
      const pmtest::Ink ring = InkOf(c, rcRow, kRing);
      const int n = bLarge ? 2 : 1;
      EXPECT_EQ(14 * n, ring.rcBox.right - ring.rcBox.left) << RectText(ring.rcBox);
      EXPECT_EQ(12 * n, ring.rcBox.bottom - ring.rcBox.top) << RectText(ring.rcBox);
      // Four pixels more than the icon: at least 20 for a normal row and 36 for a large one.
      EXPECT_GE(rcRow.bottom - rcRow.top, 16 * n + 4);
    }
  }
  ::DestroyIcon(hIcon);
}

// In a menu of rows, a separator that follows a tool-button row is a bar's
// separator, every other one (also one right after another) the menu's.
TEST_F(MenuPaintTest, ASeparatorAfterAToolButtonRowIsABarSeparator) {
  Look(kR1);
  ExtMenuInstallServices();
  CExtPopupMenuWnd menu;
  menu.CreatePopupMenu(NULL);
  menu.ItemInsertCommand(701, -1, "&Button");
  // Command 0 makes a separator. The items end up as button, separator, row, separator, separator,
  // last.
  menu.ItemInsertCommand(0, -1);
  menu.ItemInsertCommand(702, -1, "&Row");
  menu.ItemInsertCommand(0, -1);
  menu.ItemInsertCommand(0, -1);
  menu.ItemInsertCommand(703, -1, "&Last");
  // Only item 0 becomes a tool button, so of the three separators just the first follows one.
  menu.ItemSetToolButton(0, true);
  menu.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  menu.SyncLayout();
  // Shown as they are, the doubled separator included.
  for (int i = 0; i < menu.ItemGetCount(); ++i) menu.ItemGetInfo(i)->m_nDisplayFlags |= ExtMenuItemData::kDisplayAlways;
  // The display flags changed after the first layout, so the rectangles have to be computed again
  // before they are read or painted.
  menu.SyncLayout();
  const RECT rc = menu.GetContentRect();
  ProbeCanvas c(rc.right, rc.bottom);
  menu.PaintContent(c.dc);
  EXPECT_TRUE(c.dib.SavePng("menu_separators_r1.png"));
  RECT rcSeparators[3];
  // Maps 0, 1, 2 to the items 1, 3 and 4: after the button, after a row, and after another
  // separator.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(menu.GetItemRect(i == 0 ? 1 : i + 2, rcSeparators[i], false));
  // A separator's picture: each of its pixels, relative to its rectangle.
  auto picture = [&](const RECT& r) {
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(c.At(x, y));
    return pixels;
  };
  // Pictures of different size would differ whatever they show, so the heights are compared before
  // the pictures are.
  ASSERT_EQ(rcSeparators[0].bottom - rcSeparators[0].top, rcSeparators[1].bottom - rcSeparators[1].top);
  EXPECT_NE(picture(rcSeparators[0]), picture(rcSeparators[1])) << "after the tool button: a bar's separator";
  EXPECT_EQ(picture(rcSeparators[1]), picture(rcSeparators[2])) << "after a row and after a separator alike";
}

// The colour menu in the program's look: every cell's centre shows its
// table colour inside a one-pixel dark frame, the selected and the current
// colour's cells are hot, and both buttons carry their text.
TEST_F(MenuPaintTest, ColourMenuShowsTheTableColoursInTheirCells) {
  CExtPaintManager* pm = Look(kR1);
  ExtMenuInstallServices();
  colormenu::ColorMenuModel model;
  model.LoadButtonTexts();
  model.m_nSelected = 9;
  // Looked up by colour, then fixed at 26 below, because the probes of the hot cells use that
  // index directly.
  model.m_nCurrentColor = model.IndexOfColor(RGB(255, 255, 0));
  ASSERT_EQ(model.m_nCurrentColor, 26);
  const colormenu::ColorMenuLayout layout = model.Layout(model.MeasureMetrics(0, 0, 0));
  const RECT rcContent{0, 0, layout.sizeWindow.cx, layout.sizeWindow.cy};
  ProbeCanvas c(layout.sizeWindow.cx, layout.sizeWindow.cy);
  ColorMenuPainter::Paint(c.dc, model, layout, rcContent, nullptr);
  EXPECT_TRUE(c.dib.SavePng("colour_menu_r1.png"));
  const COLORREF clrFrame = pm->GetColor(COLOR_3DDKSHADOW);
  for (int i = 0; i < model.GetColorCount(); ++i) {
    const RECT rc = model.CellRect(layout, i);
    EXPECT_EQ(c.At((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), model.GetColorAt(i))
        << model.GetColorName(i).GetString() << " at " << RectText(rc);
    // The upper left corner of the dark frame, which starts kCellMargin in from the cell's own
    // edge on both axes.
    EXPECT_EQ(c.At(rc.left + colormenu::kCellMargin, rc.top + colormenu::kCellMargin), clrFrame) << i;
  }
  // A hot cell's button face differs from a plain one's, just inside the cell.
  auto face = [&](int i) {
    const RECT rc = model.CellRect(layout, i);
    // One pixel in from the left edge at half height, where the button's face shows beside the
    // framed colour.
    return c.At(rc.left + 1, (rc.top + rc.bottom) / 2);
  };
  EXPECT_NE(face(9), face(10)) << "the selected cell is hot";
  EXPECT_NE(face(26), face(27)) << "the current colour's cell is hot";
  // Two plain cells agree, so the differences found above come from the hot state and not from the
  // cells' positions.
  EXPECT_EQ(face(10), face(11));
  EXPECT_GT(InkOf(c, layout.rcDefault).nCount, 0) << "Default Color's text";
  EXPECT_GT(InkOf(c, layout.rcCustom).nCount, 0) << "Custom Color's text";
}

// A menu with an edit field in its second row, in the program's look: the
// field shows the bound text in its own frame at the row's right end.
TEST_F(MenuPaintTest, MenuWithAnInplaceEditRow) {
  Look(kR1);
  ExtMenuInstallServices();
  CExtPopupMenuWnd menu;
  menu.CreatePopupMenu(NULL);
  CString strBound("bound text");
  menu.ItemInsertCommand(701, -1, "&Open");
  menu.ItemInsertCommand(702, -1, "&Find:");
  menu.ItemInsertCommand(703, -1, "E&xit");
  ExtMenuItemData* pEdit = menu.ItemGetInfo(1);
  ASSERT_NE(pEdit, nullptr);
  // The item refers to the caller's string and does not own it, so the string has to be alive
  // while the menu paints.
  pEdit->m_pBoundText = &strBound;
  pEdit->m_nEditWidth = 90;
  // The item is measured again after its field width is set, and before SyncLayout, so that the
  // layout works with the 90 pixels.
  pEdit->MeasureItem();
  menu.m_dwMenuFlags |= ExtPopupMenuCore::kMenuShowAll;
  menu.SyncLayout();
  const RECT rc = menu.GetContentRect();
  ProbeCanvas c(rc.right, rc.bottom);
  menu.PaintContent(c.dc);
  EXPECT_TRUE(c.dib.SavePng("menu_inplace_edit_r1.png"));
  RECT rcItem, rcField;
  ASSERT_TRUE(menu.GetItemRect(1, rcItem, true));
  // The field's place is derived from the row's rectangle after the layout, so it has to be asked
  // for only now; its width must still be the full 90.
  pEdit->CalcEditRect(rcField, rcItem, false);
  EXPECT_EQ(rcField.right - rcField.left, 90);
  const COLORREF clrText = CurrentPaintManager()->GetColor(COLOR_WINDOWTEXT);
  // As with the palette's text, either black or the window text colour counts, and an overlap of
  // the two does no harm.
  EXPECT_GT(InkOf(c, rcField, RGB(0, 0, 0)).nCount + InkOf(c, rcField, clrText).nCount, 0)
      << "the bound text in the field";
}

}  // namespace
