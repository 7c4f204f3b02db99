// Caption buttons, edit rings, tear-off strips, colour icons, Marlett
// arrows, glyph buttons, toolbar-button backgrounds, group-box captions,
// combo frames and the resize gripper painted into 32-bit DIBs in every
// look and probed at the pixels each state decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExtPmFrameLogic.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmHolder.h"
#include "dib_canvas.h"
#include "pm_looks.h"
#include "pm_probe.h"
#include "pm_stand_ins.h"

namespace {

using pmtest::RgbText;

// Pixels that a painter leaves alone are expected to keep this colour, so comparing a probe with
// kPaper shows that nothing was drawn there.
const COLORREF kPaper = pmtest::kProbePaper;
// The values index pmtest::kLooks, and their order matters: tests write nLook >= kOffice2007 for
// the last two looks and then cast the manager to CExtPaintManagerOffice2007_Impl. A look inserted
// in the middle would shift those ranges and the 0 to 4 loops.
enum : int { kClassic = 0, kXp = 1, kOffice2003 = 2, kOffice2007 = 3, kR1 = 4 };

typedef pmtest::ProbeCanvas Canvas;
using pmtest::Ink;
using pmtest::InkOf;
using pmtest::RectText;

// Scans row by row and stops at the first differing pixel, writing its position and both colours
// to *pWhere. On a match *pWhere is left as it was, and pWhere must not be null because a
// difference is written through it unchecked.
bool SameCanvas(Canvas& a, Canvas& b, int cx, int cy, std::string* pWhere) {
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        *pWhere = std::to_string(x) + "," + std::to_string(y) + " " + RgbText(a.At(x, y)) + " vs " + RgbText(b.At(x, y));
        return false;
      }
  return true;
}

// A choice carries either a literal colour or a colour id. COLORREF(-1) is the sentinel for "use
// the id"; it cannot clash with an RGB() value, whose top byte is zero.
COLORREF Resolve(CExtPaintManager& pm, const ExtPmColorChoice& c) {
  return c.clr != COLORREF(-1) ? c.clr : pm.GetColor(c.nId);
}

// The tests work on the global g_PaintManager, so the look, the scheme and the overrides they set
// are shared state that outlives a single test body.
class FramesPaintTest : public ::testing::Test {
 protected:
  // Undoes the theme, scheme and screen-depth overrides set in the test bodies. It also runs after
  // a failed ASSERT, so a test that stops halfway cannot pass an 8-bit screen or a forced scheme
  // on to the next one.
  void TearDown() override {
    g_PaintManager.m_UxTheme.SetUsableOverride(-1);
    g_PaintManager.SetSchemeOverride(-1);
    g_PaintManager.SetScreenBitsOverride(0);
  }
  // n must be one of the enum values above, since it is used unchecked as an index. Tests use the
  // pointer returned by the latest call and do not go back to one from an earlier look.
  CExtPaintManager* Look(int n) { return pmtest::InstallLook(pmtest::kLooks[n]); }
};

// Caption buttons ------------------------------------------------------------------------

TEST_F(FramesPaintTest, CaptionGlyphsInEveryStateAndDisabledNeverHovers) {
  CExtBarNcAreaButton source;
  const RECT rc{10, 10, 26, 26};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    const std::string look = pmtest::kLooks[nLook].name;
    // Disabled: hover and pushed change nothing; the glyph is grey.
    Canvas rest(40, 40), hot(40, 40);
    // The two records differ in one flag, hover, and both are disabled. A difference between the
    // canvases can therefore only come from a painter that lets hover through on a disabled
    // button.
    NcAreaButtonPaintData a(&source, rc, kExtGlyphMinimize, false, false, false, false, false, false);
    NcAreaButtonPaintData b(&source, rc, kExtGlyphMinimize, true, false, false, false, false, false);
    pm->PaintNcAreaButton(rest.dc, a);
    pm->PaintNcAreaButton(hot.dc, b);
    std::string where;
    EXPECT_TRUE(SameCanvas(rest, hot, 40, 40, &where)) << look << " " << where;
    // COLORREF(-1) here means "no fixed grey to look for": the Office 2007 looks take their glyph
    // colours from a table of their own, so the count below is skipped for them. The other looks
    // use the shadow colour, classic straight from the system.
    const COLORREF clrGrey = nLook == kClassic ? ::GetSysColor(COLOR_3DSHADOW)
                             : nLook >= kOffice2007 ? COLORREF(-1)
                                                    : pm->GetColor(COLOR_3DSHADOW);
    if (clrGrey != COLORREF(-1)) {
      EXPECT_EQ(InkOf(rest, rc, clrGrey).nCount > 0, true) << look;
    }
    // Black is the enabled glyph colour in several states, so a single black pixel would mean the
    // disabled button was drawn as an enabled one.
    EXPECT_EQ(InkOf(rest, rc, RGB(0, 0, 0)).nCount, 0) << look;
    // Every enabled state draws the minimize bar (12 pixels of a 6 x 2 bar).
    for (int nState = 0; nState < 3; ++nState) {
      // The paper is a colour that no glyph is expected to use. Unpainted pixels then stay out of
      // the count, whether the glyph is black or in the highlight text colour.
      Canvas canvas(40, 40, RGB(1, 2, 3));
      NcAreaButtonPaintData d(&source, rc, kExtGlyphMinimize, nState == 1, nState == 2, true, false, false, false);
      pm->PaintNcAreaButton(canvas.dc, d);
      // The expected colour follows the look. Classic is black throughout; Office 2007 looks up
      // its table with the index worked out from the same record; XP and Office 2003 use the
      // highlight text colour at rest and black when hovered or pushed.
      COLORREF clrGlyph = COLORREF(-1);
      if (nLook == kClassic)
        clrGlyph = RGB(0, 0, 0);
      else if (nLook >= kOffice2007)
        clrGlyph = static_cast<CExtPaintManagerOffice2007_Impl*>(pm)
                       ->m_clrNcAreaButtonGlyph[ExtPmCaptionButtonLogic::Office2007ColorIndex(d, false)];
      else
        clrGlyph = nState == 0 ? pm->GetColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0);
      // The count is exact on purpose: fewer than 12 pixels means the bar was clipped or partly
      // recoloured, more means another part of the button shares the glyph colour.
      EXPECT_EQ(InkOf(canvas, rc, clrGlyph).nCount, 12) << look << " state " << nState << " " << RgbText(clrGlyph);
    }
  }
  // Classic draws the close glyph as glyph 21 and says so in the record;
  // the XP looks draw glyph 16 on a light caption.
  CExtPaintManager* pm = Look(kClassic);
  Canvas canvas(40, 40);
  // The record is not const because the painter writes to it: it goes in with kExtGlyphClose and
  // is read again after the call.
  NcAreaButtonPaintData d(nullptr, rc, kExtGlyphClose, false, false, true, false, false, false);
  pm->PaintNcAreaButton(canvas.dc, d);
  // A caller that looks at the record after painting sees the glyph really drawn, not the one it
  // asked for.
  EXPECT_EQ(d.GlyphIndex, kExtGlyphCloseClassic);
  pm = Look(kXp);
  Canvas light(40, 40);
  NcAreaButtonPaintData l(nullptr, rc, kExtGlyphClose, false, false, true, true, false, false);
  pm->PaintNcAreaButton(light.dc, l);
  EXPECT_EQ(InkOf(light, rc, pm->GetColor(COLOR_3DDKSHADOW)).nCount, 13);  // the thin X of glyph 16
}

// A bar caption's Options button (glyph kind 3) shows the arrow of its menu
// in every look and state: ink in the glyph's colour, wider than tall,
// narrowing row by row downwards, centred in the button.
TEST_F(FramesPaintTest, TheOptionsButtonShowsADownArrowInEveryLookAndState) {
  CExtBarNcAreaButton source;
  const RECT rc{10, 10, 26, 26};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    // States 0 to 3 are rest, hover, pushed and disabled. State 3 sets neither hover nor pushed
    // and just clears the enabled flag.
    for (int nState = 0; nState < 4; ++nState) {
      const std::string where = std::string(pmtest::kLooks[nLook].name) + " state " + std::to_string(nState);
      const bool bEnabled = nState != 3;
      Canvas canvas(40, 40, RGB(1, 2, 3));
      NcAreaButtonPaintData d(&source, rc, kExtGlyphOptions, nState == 1, nState == 2, bEnabled, false, false, false);
      pm->PaintNcAreaButton(canvas.dc, d);
      // The Office 2007 branch comes first because its table index is computed from the whole
      // record and so covers the disabled state too. The other looks need the disabled case split
      // off, as their greyed glyph takes the shadow colour.
      COLORREF clrGlyph;
      if (nLook >= kOffice2007)
        clrGlyph = static_cast<CExtPaintManagerOffice2007_Impl*>(pm)
                       ->m_clrNcAreaButtonGlyph[ExtPmCaptionButtonLogic::Office2007ColorIndex(d, false)];
      else if (!bEnabled)
        clrGlyph = nLook == kClassic ? ::GetSysColor(COLOR_3DSHADOW) : pm->GetColor(COLOR_3DSHADOW);
      else
        clrGlyph = nLook == kClassic || nState != 0 ? RGB(0, 0, 0) : pm->GetColor(COLOR_HIGHLIGHTTEXT);
      const Ink ink = InkOf(canvas, rc, clrGlyph);
      // A fatal check, because the box and row checks below mean nothing without ink. The limit of
      // 10 also rules out a small arrow with rows of 5, 3 and 1, which has 9 pixels.
      ASSERT_GE(ink.nCount, 10) << where << ": no arrow in " << RgbText(clrGlyph);
      const RECT& box = ink.rcBox;
      EXPECT_GT(box.right - box.left, box.bottom - box.top) << where << " " << RectText(box);
      // Starts wider than any row can be, so the first row passes the comparison.
      int nPrevious = 1 << 20;
      for (int y = box.top; y < box.bottom; ++y) {
        // Counts glyph pixels in a strip one pixel high. Rows of 7, 5, 3, 1 pass; 7, 5, 5, 1 fail
        // at the repeated 5. An empty row inside the arrow fails as well, because the row after it
        // cannot count fewer than 0.
        const int nRow = InkOf(canvas, RECT{box.left, y, box.right, y + 1}, clrGlyph).nCount;
        EXPECT_LT(nRow, nPrevious) << where << " row " << y << " of " << RectText(box);
        nPrevious = nRow;
      }
      EXPECT_EQ(1, nPrevious) << where << ": the arrow ends in its point";
      // Works with left + right, which is twice the centre, so half pixels stay whole numbers. The
      // button gives 10 + 26 = 36; an arrow from 14 to 21 gives 35, an offset of -1. The limit of
      // 2 thus means one pixel. Classic shifts a pushed glyph one pixel right, which counts double
      // here, hence the -2.
      const int nOffCentre = (box.left + box.right) - (rc.left + rc.right) + (d.Pushed && nLook == kClassic ? -2 : 0);
      EXPECT_LE(std::abs(nOffCentre), 2) << where << " " << RectText(box);
    }
  }
}

// Edit rings -------------------------------------------------------------------------------

TEST_F(FramesPaintTest, EditRingsAtTwoThreeAndFourPixelsOut) {
  // The canvas of 120 x 60 leaves 20 pixels on each side, room for rings as far as 4 pixels out.
  // Probes use y = 30, halfway between 20 and 40, to stay clear of the corners.
  const RECT rc{20, 20, 100, 40};
  // The read-only row is focused as well, which shows that in the Office 2007 looks read-only
  // decides the colour index while the rings still take their focused position.
  const struct {
    const char* what;
    bool bHover, bEnabled, bFocused, bReadOnly;
  } states[] = {{"rest", false, true, false, false},    {"hover", true, true, false, false},
                {"focus", false, true, true, false},    {"both", true, true, true, false},
                {"disabled", false, false, false, false}, {"read-only", false, true, true, true}};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    // Three drawing rules serve five looks: Office 2003 shares the XP rule, and both Office 2007
    // looks share theirs.
    const ExtPmControlFrameLogic::ELook eLook = nLook == kClassic  ? ExtPmControlFrameLogic::kClassic
                                                : nLook >= kOffice2007 ? ExtPmControlFrameLogic::kOffice2007
                                                                       : ExtPmControlFrameLogic::kXp;
    // Points into the manager's own colour array, so it holds for as long as this look's manager
    // does. It is null for the looks that have no such table.
    const COLORREF* p2007 =
        nLook >= kOffice2007 ? static_cast<CExtPaintManagerOffice2007_Impl*>(pm)->m_clrControlFrame : nullptr;
    for (const auto& s : states) {
      Canvas canvas(120, 60);
      ControlFramePaintData d(nullptr, rc, true, s.bHover, s.bEnabled, s.bFocused, s.bReadOnly);
      pm->PaintControlFrame(canvas.dc, d);
      // The expected colours come from the ring logic itself, so the pixel probes check where each
      // ring lands. For the Office 2007 looks the colour of the second ring is also checked
      // against the table further down.
      const auto rings = ExtPmControlFrameLogic::Rings(d, eLook, p2007);
      const std::string what = std::string(pmtest::kLooks[nLook].name) + " " + s.what;
      // Top-left colours at +2, +3 and +4 on the left edge, mid-height.
      const bool bInner = s.bHover || s.bFocused;
      const COLORREF clrSecond = Resolve(*pm, rings[1].topLeft);
      const COLORREF clrThird = Resolve(*pm, rings[2].topLeft);
      // Hover or focus moves the two coloured rings one pixel inwards. At rest x = 18, 17, 16 show
      // the window colour, the second ring and the third ring; when active they show the second
      // ring, the third ring and bare paper.
      EXPECT_EQ(RgbText(canvas.At(rc.left - 2, 30)), RgbText(bInner ? clrSecond : pm->GetColor(COLOR_WINDOW)))
          << what;
      EXPECT_EQ(RgbText(canvas.At(rc.left - 3, 30)), RgbText(bInner ? clrThird : clrSecond)) << what;
      EXPECT_EQ(RgbText(canvas.At(rc.left - 4, 30)), RgbText(bInner ? kPaper : clrThird)) << what;
      EXPECT_EQ(RgbText(canvas.At(rc.left + 1, 30)), RgbText(kPaper)) << what;  // the client area is left alone
      if (nLook >= kOffice2007) {
        // Disabled and read-only fields must both land on entry 3, whatever the hover and focus
        // flags say.
        const int nIndex = ExtPmControlFrameLogic::Office2007ColorIndex(d);
        EXPECT_EQ(RgbText(clrSecond), RgbText(p2007[nIndex])) << what;
        if (!s.bEnabled || s.bReadOnly) {
          EXPECT_EQ(nIndex, 3) << what;
        }
      }
    }
  }
}

// Tear-off strip, thin frame, icons ------------------------------------------------------------

TEST_F(FramesPaintTest, TearOffDotsAreTwoByTwoEveryFourPixels) {
  for (int nLook : {kOffice2003, kR1}) {
    CExtPaintManager* pm = Look(nLook);
    // The dark and light dots must differ in colour, or the pixel checks below could not tell a
    // swapped or missing dot from a right one.
    const COLORREF clrLight = pm->GetColor(kExt2003ClrGripperLight), clrDark = pm->GetColor(kExt2003ClrGripperDark);
    ASSERT_NE(clrLight, clrDark);
    Canvas canvas(140, 12);
    // The strip of dots is centred: 36 pixels are left free on the left and 120 - 84 = 36 on the
    // right.
    const RECT rc{0, 0, 120, 8};
    pm->PaintGripStrip(canvas.dc, rc, false, false, 0, 0);
    // Strip (36, 2)-(84, 5): dark at x, x+1 of rows 2-3; light at x+2 of
    // row 3 and x+1, x+2 of row 4.
    for (int x = 36; x + 2 <= 84; x += 4) {
      // x runs 36, 40, ... 80, which makes 12 dots. The first has dark pixels at 36 and 37, its
      // light edge at 38, and column 39 shows the bar face before the next dot starts at 40.
      EXPECT_EQ(RgbText(canvas.At(x, 2)), RgbText(clrDark)) << x;
      EXPECT_EQ(RgbText(canvas.At(x + 1, 3)), RgbText(clrDark)) << x;
      EXPECT_EQ(RgbText(canvas.At(x + 2, 3)), RgbText(clrLight)) << x;
      EXPECT_EQ(RgbText(canvas.At(x + 2, 4)), RgbText(clrLight)) << x;
      EXPECT_EQ(RgbText(canvas.At(x + 3, 2)), RgbText(pm->GetColor(kExtXpClrBarFace))) << x;
    }
    EXPECT_EQ(RgbText(canvas.At(5, 7)), RgbText(kPaper));  // the bottom row is left alone
    // Hovered: a frame in the hot border colour.
    Canvas hot(140, 12);
    pm->PaintGripStrip(hot.dc, rc, true, false, 0, 0);
    EXPECT_EQ(RgbText(hot.At(0, 0)), RgbText(pm->GetColor(kExtXpClrHotBorder)));
    // (5, 3) lies inside the frame but left of the first dot at x = 36, so it shows the plain
    // hovered fill.
    EXPECT_EQ(RgbText(hot.At(5, 3)), RgbText(pm->GetColor(kExtClr3dFaceIn)));
  }
  // The thin frame of the Office 2007 looks: RGB(76, 76, 76).
  CExtPaintManager* pm = Look(kR1);
  Canvas canvas(30, 30);
  // The right and bottom of the rectangle are exclusive, so the frame's far corner is the pixel
  // (24, 24).
  pm->PaintThinFrame(canvas.dc, RECT{5, 5, 25, 25}, nullptr, 0);
  EXPECT_EQ(RgbText(canvas.At(5, 10)), RgbText(RGB(76, 76, 76)));
  EXPECT_EQ(RgbText(canvas.At(24, 24)), RgbText(RGB(76, 76, 76)));
  EXPECT_GE(pm->GetMenuCheckHeight(), 18);
}

// The colour and mask bits of a 16 x 16 icon at a point: opaque and its colour.
struct IconPixel {
  bool bOpaque;
  COLORREF clr;
};
// Copies the icon's colour and mask bitmaps onto canvases and reads one point from each. If the
// icon cannot be queried the result is a transparent pixel with colour 0. GetIconInfo hands over
// copies of both bitmaps, so they have to be deleted here on each call.
IconPixel IconAt(HICON hIcon, int x, int y) {
  ICONINFO ii;
  IconPixel px{false, 0};
  if (!::GetIconInfo(hIcon, &ii)) return px;
  Canvas color(16, 16), mask(16, 16);
  HDC hMem = ::CreateCompatibleDC(NULL);
  // The DC's first bitmap is kept so that it can be selected again before clean-up: a bitmap
  // cannot be deleted while it is still selected into a DC.
  HGDIOBJ hOld = ::SelectObject(hMem, ii.hbmColor);
  ::BitBlt(color.dc.GetSafeHdc(), 0, 0, 16, 16, hMem, 0, 0, SRCCOPY);
  ::SelectObject(hMem, ii.hbmMask);
  ::BitBlt(mask.dc.GetSafeHdc(), 0, 0, 16, 16, hMem, 0, 0, SRCCOPY);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::DeleteObject(ii.hbmColor);
  ::DeleteObject(ii.hbmMask);
  // In an icon's mask a 0 bit means "draw the icon" and a 1 bit means "keep the screen". Copied to
  // a colour canvas, 0 bits come out black, so black stands for opaque.
  px.bOpaque = mask.At(x, y) == RGB(0, 0, 0);
  px.clr = color.At(x, y);
  return px;
}

TEST_F(FramesPaintTest, ColourIconsAndTheirMasks) {
  const COLORREF clr = RGB(200, 40, 40);
  HICON hFramed = CreateFramedIcon16(clr);
  HICON hSolid = CreateSolidIcon16(clr);
  ASSERT_TRUE(hFramed != NULL && hSolid != NULL);
  // The points come in telling pairs: (14, 13) is in the frame and (15, 13) just outside it on the
  // right, while (2, 4) is still on the left side and (3, 4) already in the hollow.
  const struct {
    int x, y;
    bool bOpaque;
  } framed[] = {{0, 0, false}, {1, 2, true}, {5, 6, false}, {14, 13, true}, {15, 13, false}, {3, 4, false},
                {2, 4, true}};
  for (const auto& p : framed) {
    const IconPixel px = IconAt(hFramed, p.x, p.y);
    EXPECT_EQ(px.bOpaque, p.bOpaque) << p.x << "," << p.y;
    // The colour of a transparent pixel does not matter for the icon, so it is compared only where
    // the mask is opaque.
    if (p.bOpaque) {
      EXPECT_EQ(RgbText(px.clr), RgbText(clr)) << p.x << "," << p.y;
    }
  }
  // The corner (0, 0) and the inner point (5, 6) are transparent in the framed icon; here they
  // must be opaque, which tells the two icons apart.
  for (const POINT& p : {POINT{0, 0}, POINT{5, 6}, POINT{15, 15}}) {
    const IconPixel px = IconAt(hSolid, p.x, p.y);
    EXPECT_TRUE(px.bOpaque);
    EXPECT_EQ(RgbText(px.clr), RgbText(clr));
  }
  ::DestroyIcon(hFramed);
  ::DestroyIcon(hSolid);
}

// Arrow glyphs -----------------------------------------------------------------------------------

TEST_F(FramesPaintTest, ArrowGlyphsUseAFontSizedToTheCell) {
  CExtPaintManager* pm = Look(kXp);
  const RECT rc{10, 10, 40, 40};
  const COLORREF clrText = pm->GetColor(COLOR_BTNTEXT);
  // Reference: the character in a 20-point Marlett font, placed the same way.
  ASSERT_EQ(::GetDeviceCaps(Canvas(4, 4).dc.GetSafeHdc(), LOGPIXELSX), 96);
  Canvas canvas(50, 50), reference(50, 50);
  pm->PaintArrowGlyph(canvas.dc, rc, false, true, true, false, false, false, nullptr, 0);
  CFont font;
  // CreatePointFont takes tenths of a point, so 200 is 20 points. At the 96 dpi asserted above
  // that is 20 * 96 / 72, about 27 pixels, which suits the 30-pixel cell. At another resolution
  // the reference would have a different size.
  ASSERT_TRUE(font.CreatePointFont(200, "Marlett"));
  HDC hRef = reference.dc.GetSafeHdc();
  HGDIOBJ hOld = ::SelectObject(hRef, font.GetSafeHandle());
  ::SetBkMode(hRef, TRANSPARENT);
  ::SetTextColor(hRef, clrText);
  // DT_CALCRECT overwrites the rectangle it is given, so the measuring is done on a copy and rc
  // stays the cell.
  RECT rcMeasure = rc;
  ::DrawTextA(hRef, "4", 1, &rcMeasure, DT_SINGLELINE | DT_CALCRECT);
  // Only the measured size is used; the position comes from the same placing logic the test wants
  // to see in the painter. The final DrawText therefore carries no centring flags.
  RECT rcText = ExtPmArrowGlyphLogic::Place(rc, SIZE{rcMeasure.right - rcMeasure.left, rcMeasure.bottom - rcMeasure.top});
  ::DrawTextA(hRef, "4", 1, &rcText, DT_SINGLELINE);
  ::SelectObject(hRef, hOld);
  std::string where;
  // The whole canvas is compared, so ink that strays outside the cell fails too.
  EXPECT_TRUE(SameCanvas(canvas, reference, 50, 50, &where)) << where;
  // Two blank canvases would also be equal; this makes sure an arrow was really drawn.
  EXPECT_GT(InkOf(canvas, rc).nCount, 20);
}

TEST_F(FramesPaintTest, ArrowInkPointsItsWayAndAccentsGiveDarkBlue) {
  const RECT rc{10, 10, 40, 40};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    const std::string look = pmtest::kLooks[nLook].name;
    // dx and dy form a unit vector towards the tip. Multiplying a distance by it lets one
    // comparison serve both opposite directions.
    const struct {
      bool bReverse, bHorizontal;
      int dx, dy;  // where the tip lies from the ink's centroid
    } dirs[] = {{false, true, 1, 0}, {true, true, -1, 0}, {false, false, 0, 1}, {true, false, 0, -1}};
    for (const auto& d : dirs) {
      Canvas canvas(50, 50);
      pm->PaintArrowGlyph(canvas.dc, rc, d.bReverse, d.bHorizontal, true, false, false, false, nullptr, 0);
      const Ink ink = InkOf(canvas, rc);
      ASSERT_GT(ink.nCount, 10) << look;
      const double cx = ink.xSum / ink.nCount, cy = ink.ySum / ink.nCount;
      // The middle of the ink's box. Right and bottom are exclusive, so 1 is taken off: a box from
      // 20 to 30 holds pixels 20 to 29, with its middle at 24.5.
      const double mx = (ink.rcBox.left + ink.rcBox.right - 1) / 2.0, my = (ink.rcBox.top + ink.rcBox.bottom - 1) / 2.0;
      // A triangle's centroid lies a third of the way from its base: away
      // from the tip.
      if (d.dx != 0) {
        // For an arrow to the right with its middle at 24.5 and centroid at 23, this is 1 * (23 -
        // 24.5) = -1.5, which passes. For one to the left the centroid lies right of the middle,
        // and dx = -1 makes the product negative again.
        EXPECT_LT(d.dx * (cx - mx), -0.5) << look << " " << RectText(ink.rcBox);
      }
      if (d.dy != 0) {
        EXPECT_LT(d.dy * (cy - my), -0.5) << look << " " << RectText(ink.rcBox);
      }
      // Centred in the cell, give or take two pixels.
      EXPECT_NEAR(mx, 24.5, 3.0) << look;
      // The cell's pixels run from 10 to 39, so its middle is (10 + 39) / 2 = 24.5.
      EXPECT_NEAR(my, 24.5, 3.0) << look;
    }
    // Only both accents give dark blue.
    for (int nAccents = 0; nAccents < 4; ++nAccents) {
      // Bit 0 of nAccents sets the first accent flag and bit 1 the second: 0 is none, 1 and 2 are
      // one each, 3 is both.
      Canvas canvas(50, 50);
      pm->PaintArrowGlyph(canvas.dc, rc, false, true, true, false, (nAccents & 1) != 0, (nAccents & 2) != 0, nullptr,
                          0);
      const int nBlue = InkOf(canvas, rc, RGB(0, 0, 128)).nCount;
      const int nText = InkOf(canvas, rc, pm->GetColor(COLOR_BTNTEXT)).nCount;
      if (nAccents == 3) {
        EXPECT_GT(nBlue, 10) << look;
      } else {
        // With fewer than two accents the arrow must be in the text colour; checking both counts
        // also catches an arrow that was not drawn at all.
        EXPECT_EQ(nBlue, 0) << look << " " << nAccents;
        EXPECT_GT(nText, 10) << look << " " << nAccents;
      }
    }
    // Disabled: window-colour copy one pixel right and down under the shadow.
    Canvas grey(50, 50, RGB(1, 2, 3));
    // Both accents are set on a disabled arrow: being disabled must win, which is why no dark blue
    // may appear.
    pm->PaintArrowGlyph(grey.dc, rc, false, true, false, false, true, true, nullptr, 0);
    EXPECT_GT(InkOf(grey, rc, pm->GetColor(COLOR_3DSHADOW)).nCount, 10) << look;
    EXPECT_GT(InkOf(grey, rc, pm->GetColor(COLOR_WINDOW)).nCount, 0) << look;
    EXPECT_EQ(InkOf(grey, rc, RGB(0, 0, 128)).nCount, 0) << look;
    // An 8 x 8 cell is still drawn.
    Canvas small(20, 20);
    pm->PaintArrowGlyph(small.dc, RECT{6, 6, 14, 14}, true, false, true, false, false, false, nullptr, 0);
    // Ink is counted over the whole canvas rather than the 8 x 8 cell, so the check does not
    // depend on the glyph staying inside such a small cell.
    EXPECT_GT(InkOf(small, RECT{0, 0, 20, 20}).nCount, 3) << look;
  }
}

// Glyph buttons, toolbar-button backgrounds, group-box text -------------------------------------------

TEST_F(FramesPaintTest, DisabledGlyphButtonsNeverShowHover) {
  const RECT rc{4, 4, 28, 24};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    // The styles build up: 0 sets neither of the two style flags, 1 sets the first, 2 sets both.
    for (int nStyle = 0; nStyle < 3; ++nStyle) {
      Canvas rest(32, 28), hot(32, 28);
      pm->PaintGlyphButton(rest.dc, rc, false, false, false, nStyle >= 1, nStyle == 2, false, false, true, nullptr, 0);
      // Differs from the call above in two state flags, both switched on at once; on a disabled
      // button neither may leave a trace.
      pm->PaintGlyphButton(hot.dc, rc, false, false, false, nStyle >= 1, nStyle == 2, true, true, true, nullptr, 0);
      std::string where;
      EXPECT_TRUE(SameCanvas(rest, hot, 32, 28, &where)) << pmtest::kLooks[nLook].name << " style " << nStyle << " "
                                                         << where;
    }
    // Enabled, hover shows: the face or the frame changes.
    Canvas rest(32, 28), hot(32, 28);
    pm->PaintGlyphButton(rest.dc, rc, false, false, true, false, false, false, false, false, nullptr, 0);
    pm->PaintGlyphButton(hot.dc, rc, false, false, true, false, false, false, true, false, nullptr, 0);
    std::string where;
    // The counterpart of the disabled check: without it, a painter that ignored hover altogether
    // would pass the test. where is just a required argument here.
    EXPECT_FALSE(SameCanvas(rest, hot, 32, 28, &where)) << pmtest::kLooks[nLook].name;
  }
}

TEST_F(FramesPaintTest, BarButtonGradientRunsFrom3015To3017) {
  g_PaintManager.SetSchemeOverride(1);  // Luna blue: the two colours differ
  for (int nLook : {kOffice2003, kR1}) {
    CExtPaintManager* pm = Look(nLook);
    PaintTestBarButton button;
    button.m_rcButton = RECT{10, 10, 50, 40};
    Canvas canvas(60, 50);
    pm->PaintBarButtonBackground(canvas.dc, &button, 0);
    // The button covers rows 10 to 39 and is painted one pixel smaller on each side, so rows 11
    // and 38 are the first and last of the gradient. x = 30 is the middle column.
    const COLORREF clrTop = canvas.At(30, 11), clrBottom = canvas.At(30, 38);
    // Allows 4 steps per channel, since the outermost rows of a gradient need not equal its end
    // colours exactly. The channel bytes are promoted to int before the subtraction, so a negative
    // difference does not wrap round.
    auto isNear = [](COLORREF a, COLORREF b) {
      return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4 &&
             std::abs(GetBValue(a) - GetBValue(b)) <= 4;
    };
    EXPECT_TRUE(isNear(clrTop, pm->GetColor(kExt2003ClrGradientLight)))
        << RgbText(clrTop) << " vs " << RgbText(pm->GetColor(kExt2003ClrGradientLight));
    EXPECT_TRUE(isNear(clrBottom, pm->GetColor(kExt2003ClrGradientDark)))
        << RgbText(clrBottom) << " vs " << RgbText(pm->GetColor(kExt2003ClrGradientDark));
    EXPECT_EQ(RgbText(canvas.At(10, 10)), RgbText(kPaper));  // shrunk by one pixel, no frame
    // A button of a vertical toolbar gets a frame in the menu border colour; a colour button does not.
    button.m_bVerticalBar = true;
    Canvas vertical(60, 50);
    pm->PaintBarButtonBackground(vertical.dc, &button, 0);
    // x = 10 is the button's outer edge, the same column that stays paper on a horizontal bar: the
    // frame uses the full rectangle, not the shrunken one.
    EXPECT_EQ(RgbText(vertical.At(10, 20)), RgbText(pm->GetColor(kExtXpClrMenuBorder)));
    PaintTestColorButton colour;
    colour.m_rcButton = button.m_rcButton;
    colour.m_bVerticalBar = true;
    Canvas noFrame(60, 50);
    pm->PaintBarButtonBackground(noFrame.dc, &colour, 0);
    // Same rectangle and same vertical bar as above, so the missing frame can only be due to the
    // type of the button.
    EXPECT_EQ(RgbText(noFrame.At(10, 20)), RgbText(kPaper));
  }
  // Nothing in the classic and XP looks, nor on an 8-bit screen.
  PaintTestBarButton button;
  button.m_rcButton = RECT{10, 10, 50, 40};
  for (int nLook : {kClassic, kXp}) {
    CExtPaintManager* pm = Look(nLook);
    Canvas canvas(60, 50);
    pm->PaintBarButtonBackground(canvas.dc, &button, 0);
    EXPECT_EQ(InkOf(canvas, RECT{0, 0, 60, 50}).nCount, 0);
  }
  CExtPaintManager* pm = Look(kOffice2003);
  // Office 2003 painted a gradient above, so the empty canvas that follows is the effect of the
  // 8-bit depth alone. TearDown takes the override away again.
  g_PaintManager.SetScreenBitsOverride(8);
  Canvas canvas(60, 50);
  pm->PaintBarButtonBackground(canvas.dc, &button, 0);
  EXPECT_EQ(InkOf(canvas, RECT{0, 0, 60, 50}).nCount, 0);
}

TEST_F(FramesPaintTest, GroupBoxTextWithoutAThemeIsPlainDrawText) {
  // Forces the path without a theme, so the result does not depend on whether the machine running
  // the test has visual styles.
  g_PaintManager.m_UxTheme.SetUsableOverride(0);
  CExtPaintManager* pm = Look(kXp);
  HFONT hFont = pm->Font(CExtPaintManager::kFontNormal);
  const RECT rc{5, 5, 120, 25};
  Canvas canvas(130, 30), reference(130, 30);
  // False reports that the theme did not draw the text. The text is on the canvas all the same, as
  // the comparison with plain DrawText shows.
  EXPECT_FALSE(pm->PaintGroupBoxText(canvas.dc, "Contacts", RGB(200, 0, 0), hFont, DT_SINGLELINE, true, rc, nullptr, 0));
  HDC hRef = reference.dc.GetSafeHdc();
  HGDIOBJ hOld = ::SelectObject(hRef, hFont);
  ::SetBkMode(hRef, TRANSPARENT);
  ::SetTextColor(hRef, RGB(200, 0, 0));
  RECT rcRef = rc;
  ::DrawTextA(hRef, "Contacts", -1, &rcRef, DT_SINGLELINE);
  ::SelectObject(hRef, hOld);
  std::string where;
  EXPECT_TRUE(SameCanvas(canvas, reference, 130, 30, &where)) << where;
  // Counts pixels of the exact text colour, so that two equally blank canvases cannot pass.
  EXPECT_GT(InkOf(canvas, rc, RGB(200, 0, 0)).nCount, 10);
}

// Office 2007 menu pieces -----------------------------------------------------------------------

TEST_F(FramesPaintTest, Office2007MenuPieces) {
  // The cast relies on Look(kR1) returning a manager of the Office 2007 family, whose edge colours
  // are read below.
  auto* pm = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  Canvas canvas(100, 60);
  pm->PaintMenuItemLeftArea(canvas.dc, nullptr, RECT{10, 10, 40, 50}, 0);
  EXPECT_EQ(RgbText(canvas.At(39, 20)), RgbText(pm->m_clrMenuLeftAreaEdge[0]));
  // The second edge line lies at x = 40, one pixel beyond the rectangle, whose right side is
  // exclusive. Code that clips or repaints this area has to allow for that extra column.
  EXPECT_EQ(RgbText(canvas.At(40, 20)), RgbText(pm->m_clrMenuLeftAreaEdge[1]));
  EXPECT_EQ(RgbText(canvas.At(38, 20)), RgbText(kPaper));
  // The selection starts at x = 50, clear of the left area painted before, so both can share a
  // canvas.
  EXPECT_TRUE(pm->PaintMenuItemSelection(canvas.dc, nullptr, RECT{50, 10, 95, 30}));
  EXPECT_NE(RgbText(canvas.At(72, 20)), RgbText(kPaper));
  // The icon frame: the upper or lower frame by the item's state.
  MenuIconFrameItem lower, upper;
  // Only this item's state is set; the other keeps its initial state, which selects the lower
  // frame.
  upper.State = MenuIconFrameItem::kUpperFrame;
  Canvas a(40, 40), b(40, 40);
  EXPECT_TRUE(pm->PaintMenuItemIconFrame(a.dc, &lower, RECT{5, 5, 25, 25}, true));
  EXPECT_TRUE(pm->PaintMenuItemIconFrame(b.dc, &upper, RECT{5, 5, 25, 25}, true));
  std::string where;
  EXPECT_FALSE(SameCanvas(a, b, 40, 40, &where));
  // The other looks paint none of them.
  for (int nLook : {kClassic, kXp, kOffice2003}) {
    CExtPaintManager* other = Look(nLook);
    Canvas c(100, 60);
    other->PaintMenuItemLeftArea(c.dc, nullptr, RECT{10, 10, 40, 50}, 0);
    // The return value says whether the look painted the piece itself. These looks answer false
    // and must leave the canvas untouched.
    EXPECT_FALSE(other->PaintMenuItemSelection(c.dc, nullptr, RECT{50, 10, 95, 30}));
    EXPECT_FALSE(other->PaintMenuItemIconFrame(c.dc, &upper, RECT{5, 5, 25, 25}, false));
    EXPECT_EQ(InkOf(c, RECT{0, 0, 100, 60}).nCount, 0);
  }
}

// Combo frames ------------------------------------------------------------------------------------

TEST_F(FramesPaintTest, ComboFramesInEveryStateAndHost) {
  CExtPopupMenuWnd menu;
  PaintTestBarButton barButton;
  CComboBox combo;  // no window: its parent's background cannot be painted
  const RECT rc{10, 10, 130, 32};
  // The host decides which form is drawn. Null stands for a plain field; the menu and the bar
  // button get the look's own frame from Office 2003 on, while the combo box keeps the XP form
  // here.
  CObject* hosts[] = {nullptr, &menu, &combo, &barButton};
  const char* hostNames[] = {"plain", "menu", "combo", "bar button"};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    for (int nHost = 0; nHost < 4; ++nHost) {
      for (int nState = 0; nState < 4; ++nState) {
        // A paper of its own for these canvases. It has to be passed to InkOf as well, where
        // COLORREF(-1) asks for ink of any colour other than the paper.
        const COLORREF clrPaper = RGB(250, 0, 250);
        Canvas canvas(140, 42, clrPaper);
        ComboFramePaintData d(hosts[nHost], rc, nState == 1, nState == 2, nState != 3);
        pm->PaintComboFrame(canvas.dc, d);
        const std::string what =
            std::string(pmtest::kLooks[nLook].name) + " " + hostNames[nHost] + " state " + std::to_string(nState);
        // Something is drawn, and only inside the field.
        EXPECT_GT(InkOf(canvas, rc, COLORREF(-1), clrPaper).nCount, 50) << what;
        // Looks at the full-width strips above and below the field, rows 0 to 9 and 32 to 41.
        EXPECT_EQ(InkOf(canvas, RECT{0, 0, 140, 10}, COLORREF(-1), clrPaper).nCount +
                      InkOf(canvas, RECT{0, 32, 140, 42}, COLORREF(-1), clrPaper).nCount,
                  0)
            << what;
        // The drop-down arrow is in the button at the right end.
        const bool bOwnSkin = nLook == kR1 && (nHost == 1 || nHost == 3) && nState != 3;
        // When enabled in a menu or on a bar button, the last look draws its button from a bitmap,
        // so there is no plain arrow to count. Its disabled state falls back to the common arrow
        // and is checked.
        if (!bOwnSkin) {
          // The 5 x 3 arrow in the colour of the form the look draws.
          const bool bOwn2003 = nLook >= kOffice2003 && (nHost == 1 || nHost == 3) && nState != 3;
          // The order of the tests matters. Classic uses one colour even when disabled; the own
          // form from Office 2003 on excludes the disabled state; what remains is the XP form,
          // greyed when disabled and darker when pushed.
          COLORREF clrArrow;
          if (nLook == kClassic)
            clrArrow = ::GetSysColor(COLOR_BTNTEXT);
          else if (bOwn2003)
            clrArrow = pm->GetColor(nState == 2 ? kExtXpClrPushedText : kExtSysClrBtnText);
          else if (nState == 3)
            clrArrow = ::GetSysColor(COLOR_3DSHADOW);
          else
            clrArrow = pm->GetColor(nState == 2 ? COLOR_3DDKSHADOW : COLOR_BTNTEXT);
          // Covers x from 114 to 128 and y from 13 to 28, the button at the right end without the
          // field's top and bottom edges.
          const Ink arrow = InkOf(canvas, RECT{rc.right - 16, rc.top + 3, rc.right - 1, rc.bottom - 3}, clrArrow);
          // Rows of 5, 3 and 1 pixels make 9. The exact count also shows that no rim inside the
          // searched area uses the arrow's colour.
          EXPECT_EQ(arrow.nCount, 9) << what << " " << RgbText(clrArrow);
        }
        if (nLook == kR1 && (nHost == 1 || nHost == 3) && nState != 3) {
          // The own frame: the state's frame colour on R (the field, less one
          // pixel unless in a menu).
          const COLORREF clrFrame = nState == 0 ? RGB(177, 187, 198) : RGB(148, 168, 198);
          // In a menu the frame lies on the field's edge, x = 10; on a bar button it is one pixel
          // in, x = 11. The top edge moves by the same amount.
          const int nIn = nHost == 1 ? 0 : 1;
          EXPECT_EQ(RgbText(canvas.At(rc.left + nIn, 20)), RgbText(clrFrame)) << what;
          EXPECT_EQ(RgbText(canvas.At(60, rc.top + nIn)), RgbText(clrFrame)) << what;
        }
      }
    }
  }
  // In a menu the 2007 skin cell sits 3 pixels in from the button's left
  // edge and 1 pixel in from the others: (rc.right - 15 + 3, rc.top + 1).
  auto* r1 = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  ASSERT_FALSE(r1->m_bmpComboDropDown.IsEmpty());
  const CSize size = r1->m_bmpComboDropDown.GetSize();
  EXPECT_EQ(size.cx, 15);
  // 76 is four cells of 19 rows, one below the other; the loop below reads the first three at
  // nState * 19.
  EXPECT_EQ(size.cy, 76);
  for (int nState = 0; nState < 3; ++nState) {
    Canvas canvas(140, 42);
    ComboFramePaintData d(&menu, rc, nState == 1, nState == 2, true);
    r1->PaintComboFrame(canvas.dc, d);
    // The cell's centre pixel, unstretched in the middle of an 11 x 20 place.
    const RECT rcButton{rc.right - 15 + 3, rc.top + 1, rc.right - 1, rc.bottom - 1};
    // The place of the cell is (118, 11) to (129, 31), because 130 - 15 + 3 = 118. The first pixel
    // of the state's cell must appear unchanged at its top-left corner; for the pushed state that
    // is row 2 * 19 = 38 of the bitmap.
    const COLORREF clrCellCorner = r1->m_bmpComboDropDown.GetPixelColor(0, nState * 19);
    EXPECT_EQ(RgbText(canvas.At(rcButton.left, rcButton.top)), RgbText(clrCellCorner)) << nState;
    // The column just left of the place must look different, which shows that the skin starts at x
    // = 118 and not earlier.
    EXPECT_NE(RgbText(canvas.At(rcButton.left - 1, rcButton.top + 5)), RgbText(canvas.At(rcButton.left, rcButton.top + 5)))
        << nState;
  }
}

TEST_F(FramesPaintTest, ClassicComboRimsAndThePushedArrow) {
  const RECT rc{10, 10, 130, 32};
  CExtPaintManager* pm = Look(kClassic);
  for (bool bEnabled : {false, true}) {
    Canvas canvas(140, 42, RGB(250, 0, 250));
    ComboFramePaintData d(nullptr, rc, false, false, bEnabled);
    pm->PaintComboFrame(canvas.dc, d);
    // The outer rim has the same colour whether or not the field is enabled; the state shows in
    // the second rim and in the button's rim.
    EXPECT_EQ(RgbText(canvas.At(rc.left, 20)), RgbText(pm->GetColor(kExtClr3dFaceOut))) << bEnabled;
    EXPECT_EQ(RgbText(canvas.At(rc.left + 1, 20)),
              RgbText(pm->GetColor(bEnabled ? kExtClr3dFaceOut : kExtClr3dHilightOut)))
        << bEnabled;
    // The button's rim: one pixel inside the button part at the right end.
    EXPECT_EQ(RgbText(canvas.At(rc.right - 15, 20)), RgbText(pm->GetColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE)))
        << bEnabled;
  }
  // A pushed field moves the arrow one pixel right and down in the classic
  // look only.
  for (int nLook : {kClassic, kXp}) {
    pm = Look(nLook);
    RECT boxes[2];
    for (int nPushed = 0; nPushed < 2; ++nPushed) {
      Canvas canvas(140, 42);
      ComboFramePaintData d(nullptr, rc, false, nPushed != 0, true);
      pm->PaintComboFrame(canvas.dc, d);
      const COLORREF clrArrow = nLook == kClassic ? ::GetSysColor(COLOR_BTNTEXT)
                                                  : pm->GetColor(nPushed ? COLOR_3DDKSHADOW : COLOR_BTNTEXT);
      // Two pixels are cut off at the top and bottom, which leaves room for the arrow of a pushed
      // field to move down without leaving the searched area.
      const Ink ink = InkOf(canvas, RECT{rc.right - 16, rc.top + 2, rc.right - 1, rc.bottom - 2}, clrArrow);
      // Fatal, because the boxes compared below are meaningful only if both hold the complete
      // arrow.
      ASSERT_EQ(ink.nCount, 9) << nLook << " " << nPushed;
      boxes[nPushed] = ink.rcBox;
    }
    const LONG d = nLook == kClassic ? 1 : 0;
    EXPECT_EQ(boxes[1].left - boxes[0].left, d) << nLook;
    EXPECT_EQ(boxes[1].top - boxes[0].top, d) << nLook;
  }
}

// Small services -----------------------------------------------------------------------------------

TEST_F(FramesPaintTest, DisabledIconColoursOffsetsAndInsets) {
  // The 0 in the Office 2003 row is never compared: that look's icon colour is its own
  // COLOR_3DFACE, which is known only once the look is installed and is put in below.
  const struct {
    int nLook;
    COLORREF clrIcon;
    double dFactor;
    LONG nExtra, nRowOffset;
  } cases[] = {{kClassic, COLORREF(-1), 0.0, 0, 0}, {kXp, COLORREF(-1), 0.0, 0, 0}, {kOffice2003, 0, -0.5, 4, -1},
               {kOffice2007, COLORREF(-1), -0.5, 4, -1}, {kR1, RGB(114, 121, 138), -0.5, 4, -1}};
  for (const auto& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    const std::string look = pmtest::kLooks[c.nLook].name;
    const COLORREF clrExpected = c.nLook == kOffice2003 ? pm->GetColor(COLOR_3DFACE) : c.clrIcon;
    EXPECT_EQ(pm->GetIconDisabledColor(), clrExpected) << look;
    // Comparing doubles for equality is sound here, because 0.0 and -0.5 are both exact in binary.
    EXPECT_EQ(pm->GetIconDisabledFactor(), c.dFactor) << look;
    EXPECT_EQ(pm->GetToolbarExtraSpace().cx, c.nExtra) << look;
    EXPECT_EQ(pm->GetToolbarExtraSpace().cy, c.nExtra) << look;
    // The row offset depends on its flag: -1 from Office 2003 on when it is true, and 0 in each
    // look when it is false.
    EXPECT_EQ(pm->GetToolbarRowOffset(true).cy, c.nRowOffset) << look;
    EXPECT_EQ(pm->GetToolbarRowOffset(false).cy, 0) << look;
    EXPECT_EQ(RectText(pm->GetEdgeInsets(false, false, true)), "0,3,0,3") << look;
    // The combo frame tests count on this width when they place the button at rc.right - 15.
    EXPECT_EQ(pm->GetDropDownButtonWidth(), 15) << look;
  }
}

TEST_F(FramesPaintTest, GripperDotsAndInvertedRectangles) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    const std::string look = pmtest::kLooks[nLook].name;
    const RECT rc{20, 20, 40, 40};
    Canvas canvas(50, 50);
    pm->PaintResizingGripper(canvas.dc, rc, nullptr, 0);
    if (nLook >= kOffice2003) {
      const COLORREF clrDark = pm->GetColor(kExt2003ClrGripperDark), clrLight = pm->GetColor(kExt2003ClrGripperLight);
      // Columns from the right: three, two, one dark squares, 4 pixels apart.
      int nDots = 0;
      for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (int nRow = 0; nRow < 3; ++nRow) {
          // Steps of 4 from the bottom-right corner: x and y take the values 38, 34 and 30. A dot
          // covers two pixels each way, so the first one ends at 39, the last pixel inside the
          // rectangle.
          const int x = 38 - nColumn * 4, y = 38 - nRow * 4;
          // Column 0, the rightmost, has dots in rows 0 to 2, column 1 in rows 0 and 1, column 2
          // in row 0. All nine places are probed, so a dot too many fails as well as a missing
          // one.
          const bool bDot = nRow < 3 - nColumn;
          EXPECT_EQ(canvas.At(x, y) == clrDark && canvas.At(x + 1, y + 1) == clrDark, bDot)
              << look << " " << x << "," << y;
          if (bDot) {
            // The light square lies up and to the left of the dark one: for the corner dot at (38,
            // 38) its probe is (37, 37).
            EXPECT_EQ(RgbText(canvas.At(x - 1, y - 1)), RgbText(clrLight)) << look;
            ++nDots;
          }
        }
      EXPECT_EQ(nDots, 6) << look;
      // A fourth column would start at 38 - 3 * 4 = 26, and there must be none.
      EXPECT_EQ(RgbText(canvas.At(26, 38)), RgbText(kPaper)) << look;
    } else {
      EXPECT_GT(InkOf(canvas, rc, pm->GetColor(COLOR_3DSHADOW)).nCount, 10) << look;
      EXPECT_EQ(RgbText(canvas.At(21, 21)), RgbText(kPaper)) << look;  // only the corner
    }
    // Inverted rectangles draw nothing.
    for (const RECT& bad : {RECT{40, 20, 20, 40}, RECT{20, 40, 40, 20}}) {
      // One rectangle has left beyond right and the other top below bottom, so each direction is
      // tested by itself.
      Canvas empty(50, 50);
      pm->PaintResizingGripper(empty.dc, bad, nullptr, 0);
      EXPECT_EQ(InkOf(empty, RECT{0, 0, 50, 50}).nCount, 0) << look << " " << RectText(bad);
    }
  }
}

// Edits and combo boxes on a frame: their parent's background ---------------------------------

class OnFrameTest : public FramesPaintTest {
 protected:
  // Builds a real parent with two children, because the painters can only fetch a parent's
  // background for controls that have a window.
  void SetUp() override {
    // A frame deletes itself when its window goes: it lives on the heap.
    m_pFrame = new CFrameWnd;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Frame", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 300, 200)));
    // The handle is kept apart from the pointer: once the window is gone the frame object has
    // deleted itself, and IsWindow can still be asked without touching it. If Create fails, the
    // handle stays NULL.
    m_hWndFrame = m_pFrame->m_hWnd;
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE, RECT{20, 20, 120, 40}, m_pFrame, 101));
    ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{20, 60, 140, 160}, m_pFrame, 102));
  }
  // Also runs when SetUp stopped at an ASSERT, so each step must cope with windows that were never
  // created. The children go first, then the frame, which frees itself, and last the base class
  // clears the global overrides.
  void TearDown() override {
    m_edit.DestroyWindow();
    m_combo.DestroyWindow();
    if (::IsWindow(m_hWndFrame)) m_pFrame->DestroyWindow();
    FramesPaintTest::TearDown();
  }
  CFrameWnd* m_pFrame = nullptr;
  HWND m_hWndFrame = NULL;
  CEdit m_edit;
  CComboBox m_combo;
};

// Unlike the default paper, this colour is passed in explicitly and is not expected from a painter
// or as a window background, so a probe that still shows it was not touched.
const COLORREF kMagenta = RGB(250, 0, 250);

TEST_F(OnFrameTest, EditRingsGetTheParentsBackgroundAroundThemInTheOfficeLooks) {
  const RECT rc{20, 20, 100, 40};
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    const std::string look = pmtest::kLooks[nLook].name;
    // The same field is painted with and without a source control. Without one there is no parent
    // to ask, and the surroundings must stay magenta.
    for (CObject* pSource : {static_cast<CObject*>(&m_edit), static_cast<CObject*>(nullptr)}) {
      Canvas canvas(140, 70, kMagenta);
      ControlFramePaintData d(pSource, rc, true, false, true, false, false);
      pm->PaintControlFrame(canvas.dc, d);
      // (The common Office 2007 part, without a docker colour of its own,
      // fills as Office 2003 does.)
      const bool bRepaint = (nLook == kOffice2003 || nLook == kOffice2007 || nLook == kR1) && pSource != nullptr;
      const std::string what = look + (pSource ? " edit" : " no source");
      // Far from the rings: the parent's background, or nothing.
      EXPECT_EQ(canvas.At(3, 3) != kMagenta, bRepaint) << what << " " << RgbText(canvas.At(3, 3));
      // The first ring stays; the client area is never painted.
      EXPECT_EQ(RgbText(canvas.At(rc.left - 2, 30)), RgbText(pm->GetColor(COLOR_WINDOW))) << what;
      // x = 23 is inside the client area, which belongs to the control itself; painting there
      // would wipe out its text.
      EXPECT_EQ(RgbText(canvas.At(rc.left + 3, 30)), RgbText(kMagenta)) << what;
      // At rest the kept area ends at the first ring: the outer rings lie
      // under the background.
      if (bRepaint) {
        // x = 16 is where the third ring would be and x = 14 is beyond the rings. Equal colours
        // mean the background was painted over the ring.
        EXPECT_EQ(RgbText(canvas.At(rc.left - 4, 30)), RgbText(canvas.At(rc.left - 6, 30))) << what;
      }
    }
  }
}

TEST_F(OnFrameTest, Office2003ComboBoxesOverTheParentsBackground) {
  g_PaintManager.SetSchemeOverride(1);
  CExtPaintManager* pm = Look(kOffice2003);
  const RECT rc{20, 20, 140, 42};
  // Disabled: the XP form without its outer ring, which the background covers.
  {
    Canvas canvas(160, 60, kMagenta);
    ComboFramePaintData d(&m_combo, rc, false, false, false);
    pm->PaintComboFrame(canvas.dc, d);
    // (3, 3) lies outside the field, so the disabled form fills its surroundings with the parent's
    // background. The enabled form below does not.
    EXPECT_NE(canvas.At(3, 3), kMagenta);
    EXPECT_NE(RgbText(canvas.At(rc.left, 30)), RgbText(pm->GetColor(kExtClr3dFaceOut)));
    // The field's first column equals the one just outside it, so the background has replaced the
    // outer ring; the inner ring at x = 21 is still there.
    EXPECT_EQ(RgbText(canvas.At(rc.left, 30)), RgbText(canvas.At(rc.left - 1, 30)));
    EXPECT_EQ(RgbText(canvas.At(rc.left + 1, 30)), RgbText(pm->GetColor(kExtXpClrLightFace)));
  }
  // Enabled: the own frame. The background fills the field but its edit
  // area; R (one pixel in) takes the window colour; nothing outside the field.
  {
    Canvas canvas(160, 60, kMagenta);
    ComboFramePaintData d(&m_combo, rc, false, false, true);
    pm->PaintComboFrame(canvas.dc, d);
    EXPECT_EQ(RgbText(canvas.At(3, 3)), RgbText(kMagenta));
    // The outermost column belongs to the parent's background now: no longer magenta, but not yet
    // the frame, which starts one pixel further in.
    EXPECT_NE(RgbText(canvas.At(rc.left, 30)), RgbText(kMagenta));
    EXPECT_EQ(RgbText(canvas.At(rc.left + 1, 30)), RgbText(pm->GetColor(COLOR_WINDOW)));
    EXPECT_EQ(RgbText(canvas.At(60, 30)), RgbText(kMagenta));  // the edit area
  }
}

// Control fields ---------------------------------------------------------------------------------

TEST_F(FramesPaintTest, ControlFieldFramesAndText) {
  const RECT rcField{10, 10, 130, 34}, rcText{12, 12, 110, 31};
  // Each row is one look and state, one point to probe and the colour expected there. For XP the
  // hovered text rectangle (12, 12)-(110, 31) first gets its bottom at 32 and then grows to (11,
  // 11)-(111, 33). Its frame thus shows at x = 11 and in row 32, which explains the points (11,
  // 20) and (50, 32).
  const struct {
    int nLook;
    bool bHover, bEnabled;
    POINT pt;
    int nColorId;  // -1: the paper
  } cases[] = {
      // Classic: sunken field when hovered, the window colour round a
      // disabled field one pixel in, nothing at rest.
      {kClassic, true, true, {10, 20}, COLOR_3DSHADOW},
      {kClassic, true, true, {129, 20}, COLOR_3DHILIGHT},
      {kClassic, false, false, {11, 20}, COLOR_WINDOW},
      {kClassic, false, true, {10, 20}, -1},
      // XP and later: the frame goes round the text rectangle (its bottom
      // one lower), grown by one when hovered or disabled.
      {kXp, true, true, {11, 20}, kExtXpClrHotBorder},
      {kXp, false, false, {11, 20}, kExtXpClrControlBorderDisabled},
      {kXp, false, true, {12, 20}, COLOR_WINDOW},
      {kXp, false, true, {11, 20}, -1},
      {kOffice2003, true, true, {50, 32}, kExtXpClrHotBorder},
      {kR1, true, true, {11, 20}, kExtXpClrHotBorder},
  };
  for (const auto& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    Canvas canvas(140, 44);
    ControlFieldPaintData d(nullptr, DT_SINGLELINE | DT_VCENTER, "Field", rcField, rcText, false, c.bHover, false,
                            c.bEnabled);
    pm->PaintControlField(canvas.dc, d);
    const std::string what = std::string(pmtest::kLooks[c.nLook].name) + " at " + std::to_string(c.pt.x) + "," +
                             std::to_string(c.pt.y) + (c.bHover ? " hover" : "") + (c.bEnabled ? "" : " disabled");
    // Three sources for the expected colour: the paper for -1, the system's own window colour for
    // the later looks, and the manager's table for the rest.
    const COLORREF clrExpected = c.nColorId < 0 ? kPaper
                                 : (c.nLook != kClassic && c.nColorId == COLOR_WINDOW) ? ::GetSysColor(COLOR_WINDOW)
                                                                                      : pm->GetColor(c.nColorId);
    EXPECT_EQ(RgbText(canvas.At(c.pt.x, c.pt.y)), RgbText(clrExpected)) << what;
    // The text starts five pixels into the text rectangle.
    const Ink ink = InkOf(canvas, rcText, ::GetSysColor(c.bEnabled ? COLOR_BTNTEXT : COLOR_3DSHADOW));
    EXPECT_GT(ink.nCount, 10) << what;
    // The text rectangle starts at x = 12, so no ink of the text may lie left of x = 17.
    EXPECT_GE(ink.rcBox.left, rcText.left + 5) << what;
  }
}

// Menu marks -------------------------------------------------------------------------------------

TEST_F(FramesPaintTest, MenuCheckMarkAndRadioDot) {
  // The edge colour is the inverse of the mark's colour: black gives white.
  const COLORREF clr = RGB(0, 0, 0), clrEdge = RGB(255, 255, 255);
  Canvas canvas(30, 20, RGB(128, 128, 128));
  PaintMenuCheckMark(canvas.dc.GetSafeHdc(), 5, 5, clr);
  // The first marked row of each column: down from 2 to 4, then up to 0, which gives the tick its
  // shape.
  const int tops[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) {
    for (int y = 0; y < 8; ++y) {
      // Distance below the column's top: 0 and 1 are the mark, 2 is its edge, anything else is
      // paper. Column 0 starts at row 2, so rows 2 and 3 are black and row 4 is white.
      const int d = y - tops[i];
      const COLORREF expected = (d == 0 || d == 1) ? clr : d == 2 ? clrEdge : RGB(128, 128, 128);
      EXPECT_EQ(RgbText(canvas.At(5 + i, 5 + y)), RgbText(expected)) << "column " << i << " row " << y;
    }
  }
  Canvas dot(30, 20, RGB(128, 128, 128));
  HDC hDC = dot.dc.GetSafeHdc();
  // Remembers what is selected in the DC, so that the checks after the call can show the painter
  // put the pen and brush back. A caller goes on drawing with them.
  HGDIOBJ hPen = ::GetCurrentObject(hDC, OBJ_PEN), hBrush = ::GetCurrentObject(hDC, OBJ_BRUSH);
  PaintMenuRadioDot(hDC, 5, 5, RGB(200, 0, 0));
  EXPECT_EQ(::GetCurrentObject(hDC, OBJ_PEN), hPen);
  EXPECT_EQ(::GetCurrentObject(hDC, OBJ_BRUSH), hBrush);
  EXPECT_EQ(RgbText(dot.At(8, 8)), RgbText(RGB(200, 0, 0)));
  // The inverse of the dot's colour: 255 - 200 = 55 for red and 255 - 0 = 255 for green and blue.
  EXPECT_EQ(RgbText(dot.At(11, 9)), RgbText(RGB(55, 255, 255)));  // the edge shows right of the dot
  EXPECT_EQ(RgbText(dot.At(4, 4)), RgbText(RGB(128, 128, 128)));
}

}  // namespace
