// Paths of the painters that the other paint tests leave aside, under Wine,
// pixel by pixel in 32-bit DIBs: separators of bars and menus by look,
// source and depth; the docker and dialog backgrounds; the system-command
// glyphs; a hovered icon over its shadow; popup rows of the XP body and the
// combo frames of their in-place fields; the menu gutter and checked-cell
// gradients; the classic joined menu frame; which openers may join their
// menu; fields with a drop-down in every body; docking captions by state
// and in right-to-left order; the toolbar's expand button and the menu's
// expand row; the scheme's shade colour; combo frames with the caller's
// colours and the Office looks' fall-back to the XP frame; the holder's OS
// flags and the one window per frame that relays the system's notices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExtBarContentExpandButton.h"
#include "ExtCmdIcon.h"
#include "ExtColor.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmHolder.h"
#include "ExtPmMenuArt.h"
#include "ExtStatusControlBar.h"
#include "pm_probe.h"
#include "pm_stand_ins.h"

using pmtest::InkOf;
using pmtest::ProbeCanvas;
using pmtest::RectText;
using pmtest::RgbText;

namespace {

class CPathsTestApp : public CWinApp {
 public:
  CPathsTestApp() : CWinApp("PaintPathsTest") {}
};
CPathsTestApp theApp;

enum : int { kClassic = 0, kXp = 1, k2003 = 2, k2007 = 3, kR1 = 4 };
const COLORREF kPaper = pmtest::kProbePaper;

class PaintPathsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_PaintManager.SetScreenBitsOverride(0);
    g_PaintManager.SetSchemeOverride(m_nOldScheme);
    pmtest::InstallLook(pmtest::kLooks[kR1]);
  }
  CExtPaintManager* Look(int n) { return pmtest::InstallLook(pmtest::kLooks[n]); }
  std::string Name(int n) const { return pmtest::kLooks[n].name; }
  int m_nOldScheme = g_PaintManager.GetSchemeOverride();
};

// CDC::Draw3dRect: the top and left edges in one colour, the right and
// bottom ones in the other.
void Frame3d(ProbeCanvas& c, const RECT& r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  c.dc.FillSolidRect(r.left, r.top, r.right - r.left - 1, 1, clrTopLeft);
  c.dc.FillSolidRect(r.left, r.top, 1, r.bottom - r.top - 1, clrTopLeft);
  c.dc.FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, clrBottomRight);
  c.dc.FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, clrBottomRight);
}

void Fill(ProbeCanvas& c, const RECT& r, COLORREF clr) {
  c.dc.FillSolidRect(r.left, r.top, r.right - r.left, r.bottom - r.top, clr);
}

// The first pixel where two canvases of one size differ, or "".
std::string FirstDifference(ProbeCanvas& a, ProbeCanvas& b, int cx, int cy) {
  const std::vector<POINT> diff = pmtest::Differences(a, b, cx, cy);
  if (diff.empty()) return "";
  const POINT& pt = diff.front();
  return std::to_string(diff.size()) + " pixels, first (" + std::to_string(pt.x) + "," + std::to_string(pt.y) +
         "): " + RgbText(a.At(pt.x, pt.y)) + " against " + RgbText(b.At(pt.x, pt.y));
}

// Separators ------------------------------------------------------------------------------------

// A separator cell of a bar or a menu: the classic look's etched line, the
// XP one-pixel line one shorter at each end, and in the Office looks, for
// toolbars, bar buttons and the status bar above 8 bits, an etched line
// shortened by 2 and 3 pixels (Office 2003) or 1 and 2 (both Office 2007
// looks), the status bar's not at all; the no-fill flag leaves the cell.
TEST_F(PaintPathsTest, SeparatorsByLookSourceAndDepth) {
  PaintTestToolBar toolbar;
  PaintTestStatusBar statusBar;
  PaintTestBarButton button;
  CExtPopupMenuWnd menu;
  enum ESource { kNone, kToolbar, kStatus, kButton, kMenu };
  enum EForm { kClassicLine, kXpLine, kEtched };
  struct Case {
    int nLook;
    ESource eSource;
    int nBits;
    EForm eForm;
    int nShortenVertical, nShortenHorizontal;
  } const cases[] = {
      {kClassic, kToolbar, 32, kClassicLine, 0, 0},
      {kXp, kToolbar, 32, kXpLine, 0, 0},
      {k2003, kToolbar, 32, kEtched, 2, 3},
      {k2003, kButton, 32, kEtched, 2, 3},
      {k2003, kStatus, 32, kEtched, 0, 0},
      {k2003, kMenu, 32, kXpLine, 0, 0},
      {k2003, kNone, 32, kXpLine, 0, 0},
      {k2003, kToolbar, 8, kXpLine, 0, 0},
      {k2007, kToolbar, 32, kEtched, 1, 2},
      {k2007, kButton, 32, kEtched, 1, 2},
      {k2007, kStatus, 32, kEtched, 0, 0},
      {kR1, kToolbar, 32, kEtched, 1, 2},
      {kR1, kMenu, 32, kXpLine, 0, 0},
      {kR1, kToolbar, 8, kXpLine, 0, 0},
  };
  CObject* const sources[] = {nullptr, &toolbar, &statusBar, &button, &menu};
  for (const Case& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    g_PaintManager.SetScreenBitsOverride(c.nBits);
    const COLORREF clrFace = pm->GetColor(kExtClr3dFaceOut);
    for (bool bVertical : {true, false}) {
      for (bool bNoFill : {false, true}) {
        const RECT rc = bVertical ? RECT{0, 0, 10, 30} : RECT{0, 0, 30, 10};
        ProbeCanvas painted(30, 30), want(30, 30);
        pm->PaintSeparator(painted.dc, rc, bVertical, bNoFill, sources[c.eSource]);
        if (!bNoFill) Fill(want, rc, clrFace);
        if (c.eForm == kClassicLine) {
          const RECT line = bVertical ? RECT{4, 0, 6, 29} : RECT{0, 4, 29, 6};
          Frame3d(want, line, pm->GetColor(kExtClr3dShadowOut), pm->GetColor(kExtClr3dHilightOut));
        } else if (c.eForm == kXpLine) {
          Fill(want, bVertical ? RECT{4, 1, 5, 29} : RECT{1, 4, 29, 5}, pm->GetColor(kExtXpClrSeparator));
        } else {
          const int n = bVertical ? c.nShortenVertical : c.nShortenHorizontal;
          const RECT line = bVertical ? RECT{4, n, 6, 30 - n} : RECT{n, 4, 30 - n, 6};
          Frame3d(want, line, pm->GetColor(kExt2003ClrDark), pm->GetColor(kExt2003ClrLight));
        }
        EXPECT_EQ(FirstDifference(painted, want, 30, 30), "")
            << Name(c.nLook) << ", source " << c.eSource << ", " << c.nBits << " bits, "
            << (bVertical ? "vertical" : "horizontal") << (bNoFill ? ", no fill" : "");
      }
    }
  }
}

// Docker and dialog backgrounds ---------------------------------------------------------------------

// The classic look fills the client area (or the whole window) with the
// bar face when no parent paints it; the XP look leaves it to the parents.
TEST_F(PaintPathsTest, DockerBackgroundsOfTheClassicAndXpLooks) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP | WS_BORDER, RECT{0, 0, 50, 40}, nullptr, 0));
  RECT rcClient;
  wnd.GetClientRect(&rcClient);
  ASSERT_LT(rcClient.right, 50) << "a border round the client area";
  for (bool bClientArea : {true, false}) {
    CExtPaintManager* pm = Look(kClassic);
    ProbeCanvas classic(60, 60), want(60, 60);
    EXPECT_TRUE(pm->PaintDockerBackground(bClientArea, classic.dc, &wnd));
    Fill(want, bClientArea ? rcClient : RECT{0, 0, 50, 40}, pm->GetColor(kExtClr3dFaceOut));
    EXPECT_EQ(FirstDifference(classic, want, 60, 60), "") << (bClientArea ? "client area" : "window");
    pm = Look(kXp);
    ProbeCanvas xp(60, 60);
    EXPECT_FALSE(pm->PaintDockerBackground(bClientArea, xp.dc, &wnd));
    EXPECT_EQ(InkOf(xp, RECT{0, 0, 60, 60}).nCount, 0);
  }
  wnd.DestroyWindow();
}

// A bitmap 16 x 8: its left half opaque blue, its right half transparent.
bool MakeHalfBlueBitmap(CExtBitmap& bmp) {
  if (!bmp.LoadBmpResource(MAKEINTRESOURCE(29043), RT_BITMAP, NULL, true) || !bmp.Scale(16, 8)) return false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const RGBQUAD q = x < 8 ? RGBQUAD{255, 0, 0, 255} : RGBQUAD{0, 0, 0, 0};
      bmp.SetPixel(x, y, q);
    }
  return true;
}

// The Office 2007 dialog background: a three-colour gradient split at two
// thirds with the bitmap tiled over the client area, or the bitmap as a
// band along the top (its left part at its own width less 8) with the
// gradient below; without the bitmap or its colours, the docker background.
TEST_F(PaintPathsTest, TheOffice2007DialogBackground) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, RECT{0, 0, 40, 30}, nullptr, 0));
  auto* pm = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(k2007));
  const COLORREF clr[3] = {RGB(250, 250, 250), RGB(200, 210, 220), RGB(120, 130, 140)};
  ProbeCanvas fallback(40, 30), docker(40, 30);
  EXPECT_EQ(pm->PaintDockerBackgroundEx(fallback.dc, &wnd), pm->PaintDockerBackground(true, docker.dc, &wnd));
  EXPECT_EQ(FirstDifference(fallback, docker, 40, 30), "") << "no dialog background: the docker background";
  ASSERT_TRUE(MakeHalfBlueBitmap(pm->m_bmpDialogBackground));
  ProbeCanvas noColours(40, 30);
  pm->PaintDockerBackgroundEx(noColours.dc, &wnd);
  EXPECT_EQ(FirstDifference(noColours, docker, 40, 30), "") << "a bitmap without its colours: the same";
  for (int i = 0; i < 3; ++i) pm->m_clrDialogBackground[i] = clr[i];
  const COLORREF clrBlue = RGB(0, 0, 255);
  for (bool bBand : {false, true}) {
    pm->m_bDialogBackgroundTopBand = bBand;
    ProbeCanvas painted(40, 30), gradient(40, 30);
    EXPECT_TRUE(pm->PaintDockerBackgroundEx(painted.dc, &wnd));
    const RECT rcGradient = bBand ? RECT{0, 8, 40, 30} : RECT{0, 0, 40, 30};
    PaintThreeColorGradientRect(gradient.dc, rcGradient, clr[0], clr[1], clr[2], true, 2, 3, 256);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        COLORREF clrWant = gradient.At(x, y);
        if (bBand && y < 8) clrWant = x < 8 ? clrBlue : kPaper;  // the band's stretched part is transparent
        if (!bBand && x % 16 < 8) clrWant = clrBlue;             // the bitmap tiled
        ASSERT_EQ(RgbText(painted.At(x, y)), RgbText(clrWant)) << (bBand ? "band" : "tiled") << " at " << x << "," << y;
      }
  }
  wnd.DestroyWindow();
}

// Push-button helpers ----------------------------------------------------------------------------

// The glyph of each system command centred in its rectangle: classic in
// the text colour (highlight text when selected), disabled embossed; XP
// and later in the text colour, disabled in the shadow colour, and in the
// XP look a selected, not pushed glyph lifted 2 pixels up and left over
// its shadow; a pushed glyph moves by the look's pushed offset; any other
// command draws nothing.
TEST_F(PaintPathsTest, SystemCommandGlyphs) {
  const RECT rc{4, 4, 28, 24};
  struct Case {
    int nLook;
    UINT nCmd;
    bool bSelected, bPushed, bEnabled;
    int nGlyph;  // -1: nothing
    // What is drawn: (offset, colour id) in order.
    std::vector<std::pair<POINT, int>> draws;
  } const cases[] = {
      {kClassic, SC_CLOSE, false, false, true, kExtGlyphClose, {{{0, 0}, kExtClrTextOut}}},
      {kClassic, SC_MINIMIZE, true, false, true, kExtGlyphMinimize, {{{0, 0}, COLOR_HIGHLIGHTTEXT}}},
      {kClassic,
       SC_RESTORE,
       false,
       false,
       false,
       kExtGlyphRestore,
       {{{1, 1}, kExtClr3dHilightOut}, {{0, 0}, kExtClr3dShadowOut}}},
      {kClassic, SC_MAXIMIZE, false, true, true, kExtGlyphMaximize, {{{1, 1}, kExtClrTextOut}}},
      {kClassic, SC_MOVE, false, false, true, -1, {}},
      {kXp, SC_CONTEXTHELP, false, false, false, kExtGlyphContextHelp, {{{0, 0}, COLOR_3DSHADOW}}},
      {kXp, SC_CLOSE, true, false, true, kExtGlyphClose, {{{0, 0}, COLOR_3DSHADOW}, {{-2, -2}, kExtClrTextOut}}},
      {kXp, SC_CLOSE, true, true, true, kExtGlyphClose, {{{0, 0}, kExtClrTextOut}}},
      {kXp, SC_MINIMIZE, false, false, true, kExtGlyphMinimize, {{{0, 0}, kExtClrTextOut}}},
      {k2003, SC_CLOSE, true, false, true, kExtGlyphClose, {{{0, 0}, kExtClrTextOut}}},
      {kR1, SC_MAXIMIZE, false, false, false, kExtGlyphMaximize, {{{0, 0}, COLOR_3DSHADOW}}},
  };
  for (const Case& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    // A paper no glyph colour has, so that every drawn pixel shows.
    const COLORREF clrPaper = RGB(90, 60, 30);
    ProbeCanvas painted(32, 28, clrPaper), want(32, 28, clrPaper);
    pm->PaintSysCmdGlyph(painted.dc, c.nCmd, rc, c.bSelected, c.bPushed, c.bEnabled);
    for (const auto& draw : c.draws) {
      const COLORREF colors[2] = {0, pm->GetColor(draw.second)};
      pm->PaintGlyphCentered(
          want.dc,
          RECT{rc.left + draw.first.x, rc.top + draw.first.y, rc.right + draw.first.x, rc.bottom + draw.first.y},
          ExtPmBuiltinGlyph(c.nGlyph), colors);
    }
    const std::string what = Name(c.nLook) + ", command " + std::to_string(c.nCmd) + (c.bSelected ? ", selected" : "") +
                             (c.bPushed ? ", pushed" : "") + (c.bEnabled ? "" : ", disabled");
    EXPECT_EQ(FirstDifference(painted, want, 32, 28), "") << what;
    if (c.nGlyph >= 0) {
      EXPECT_GT(InkOf(painted, RECT{0, 0, 32, 28}, COLORREF(-1), clrPaper).nCount, 4) << what;
    }
  }
}

// In the XP look a hovered icon without images of its own for the states
// stands 2 pixels up and left of its one-colour shadow (the icon's grey
// silhouette), one pixel right of and below its place; at rest, pushed or
// in the classic look there is no shadow.
TEST_F(PaintPathsTest, AHoveredIconStandsOnItsShadow) {
  HICON hIcon = CreateSolidIcon16(RGB(200, 30, 30));
  ASSERT_NE(hIcon, HICON(NULL));
  CExtCmdIcon icon;
  icon.AssignFromHICON(hIcon, false);
  ASSERT_FALSE(icon.IsEmpty());
  const RECT rcArea{0, 0, 40, 30};  // no text, centred both ways: the icon's place is (12, 7)
  struct Case {
    int nLook;
    bool bHover, bPushed;
    COLORREF clrShadowGiven;  // -1: none
    POINT ptIcon;             // where the icon's image lies
    bool bShadow;             // the silhouette at (13, 8)
  } const cases[] = {
      {kXp, true, false, COLORREF(-1), {11, 6}, true},       {kXp, true, false, RGB(0, 160, 0), {11, 6}, true},
      {kXp, false, false, COLORREF(-1), {13, 8}, false},     {kXp, true, true, COLORREF(-1), {13, 8}, false},
      {kClassic, true, false, COLORREF(-1), {12, 7}, false},
  };
  for (const Case& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    ProbeCanvas painted(40, 30), want(40, 30);
    RECT rcText{};
    pm->PaintPushButtonIcon(painted.dc, true, "", &icon, rcArea, rcText, c.bPushed, true, c.bHover, kExtTextVCenter,
                            false, c.clrShadowGiven);
    if (c.bShadow)
      icon.PaintSilhouette(pm, want.dc.GetSafeHdc(),
                           c.clrShadowGiven != COLORREF(-1) ? c.clrShadowGiven : pm->GetColor(COLOR_3DSHADOW), 13, 8,
                           -1, -1);
    icon.Paint(pm, want.dc.GetSafeHdc(), c.ptIcon.x, c.ptIcon.y, -1, -1, c.bPushed ? 3 : c.bHover ? 2 : 0);
    const std::string what = Name(c.nLook) + (c.bHover ? " hover" : "") + (c.bPushed ? " pushed" : "");
    EXPECT_EQ(FirstDifference(painted, want, 40, 30), "") << what;
    EXPECT_EQ(InkOf(painted, RECT{c.ptIcon.x + 17, c.ptIcon.y + 17, 40, 30}).nCount == 0, !c.bShadow) << what;
  }
  icon.Empty();
  ::DestroyIcon(hIcon);
}

// Menus --------------------------------------------------------------------------------------------

MenuItemPaintData Row(CObject* pSource, const RECT& rc) {
  return MenuItemPaintData(pSource, rc, rc, 24, "", "", nullptr, false, false, false, false, false, true, false, false,
                           false, 0, NULL);
}

// The XP body's row that opens a sub-menu: the arrow in the text colour in
// the row's last 16 pixels; a split row shows a separator before its arrow
// part and, selected, fills that part with the hot fill behind a border
// line, with the arrow in the highlight-text colour.
TEST_F(PaintPathsTest, XpRowsThatOpenASubMenu) {
  CExtPaintManager* pm = Look(kXp);
  const RECT rc{0, 0, 200, 22};
  const RECT P{181, 3, 197, 19};  // the arrow's part
  const COLORREF clrText = pm->GetColor(kExtClrTextOut), clrHighlightText = pm->GetColor(COLOR_HIGHLIGHTTEXT);
  struct Case {
    const char* what;
    bool bSplit, bSelected;
  } const cases[] = {{"popup", false, false}, {"split", true, false}, {"split, selected", true, true}};
  for (const Case& c : cases) {
    ProbeCanvas painted(200, 22);
    MenuItemPaintData d = Row(nullptr, rc);
    d.Popup = 1;
    d.SplitPopup = c.bSplit;
    d.Selected = c.bSelected;
    pm->PaintMenuItem(painted.dc, d);
    const COLORREF clrArrow = c.bSelected ? clrHighlightText : clrText;
    EXPECT_GT(InkOf(painted, P, clrArrow).nCount, 5) << c.what << ": the arrow";
    EXPECT_EQ(InkOf(painted, RECT{40, 0, 175, 22}, clrArrow).nCount, 0) << c.what << ": no arrow before its part";
    const COLORREF clrAt180 = painted.At(180, 10);
    if (!c.bSplit) {
      EXPECT_EQ(RgbText(clrAt180), RgbText(pm->GetColor(kExtXpClrLightFace))) << c.what;
    } else if (!c.bSelected) {
      EXPECT_EQ(RgbText(clrAt180), RgbText(pm->GetColor(kExtXpClrSeparator))) << c.what << ": the separator";
      EXPECT_NE(RgbText(painted.At(180, 0)), RgbText(pm->GetColor(kExtXpClrSeparator))) << c.what;
    } else {
      EXPECT_EQ(RgbText(clrAt180), RgbText(pm->GetColor(kExtXpClrHotBorder))) << c.what << ": the border line";
      EXPECT_EQ(RgbText(painted.At(184, 2)), RgbText(pm->GetColor(kExtXpClrHotPushedFace))) << c.what;
      EXPECT_EQ(RgbText(painted.At(170, 10)), RgbText(pm->GetColor(kExtClr3dFaceIn))) << c.what << ": the selection";
    }
  }
}

// A look that notes each combo frame it is asked for (with its enabled
// flag) and paints it as the look does.
template <class Look>
class ComboFrameRecorder : public Look {
 public:
  void PaintComboFrame(CDC& dc, ComboFramePaintData& data) override {
    m_enabled.push_back(data.m_bEnabled != 0);
    Look::PaintComboFrame(dc, data);
  }
  std::vector<bool> m_enabled;
};

template <class Look>
CExtPaintManager* Recorder(std::vector<bool>*& pCalls) {
  auto* pm = new ComboFrameRecorder<Look>;
  pCalls = &pm->m_enabled;
  return pm;
}

// An in-place field of a row that opens a sub-menu: the XP body (and the
// Office looks that inherit it) hands it to the combo frame enabled or
// not, so a disabled field shows its drop-down button with a grey arrow;
// the classic body only when enabled (a disabled one gets its own flat
// frame and arrow).
TEST_F(PaintPathsTest, FieldsOfSubMenuRowsAreComboFrames) {
  // A new recording look and where it notes its calls.
  typedef CExtPaintManager* (*Make)(std::vector<bool>*& pCalls);
  struct Case {
    const char* what;
    Make make;
    bool bXpBody;
  } const cases[] = {
      {"classic", [](std::vector<bool>*& p) { return Recorder<CExtPaintManager>(p); }, false},
      {"XP", [](std::vector<bool>*& p) { return Recorder<CExtPaintManagerXP>(p); }, true},
      {"Office 2003", [](std::vector<bool>*& p) { return Recorder<CExtPaintManagerOffice2003>(p); }, true},
      {"Office 2007 R1", [](std::vector<bool>*& p) { return Recorder<CExtPaintManagerOffice2007_R1>(p); }, true},
  };
  const RECT rc{0, 0, 200, 22};
  const RECT rcField{100, 5, 160, 17};
  for (const Case& c : cases) {
    std::vector<bool>* pCalls = nullptr;
    CExtPaintManager* pm = c.make(pCalls);
    ASSERT_TRUE(InstallPaintManager(pm));
    const std::vector<bool>& calls = *pCalls;
    for (bool bEnabled : {true, false}) {
      const std::string what = std::string(c.what) + (bEnabled ? ", enabled" : ", disabled");
      const size_t nBefore = calls.size();
      ProbeCanvas painted(200, 22);
      MenuItemPaintData d = Row(nullptr, rc);
      d.Popup = 1;
      d.Enabled = bEnabled;
      d.FieldRect = rcField;
      pm->PaintMenuItem(painted.dc, d);
      const bool bCombo = c.bXpBody || bEnabled;
      ASSERT_EQ(calls.size() - nBefore, bCombo ? 1u : 0u) << what << ": combo frames asked for";
      if (bCombo) {
        EXPECT_EQ(calls.back(), bEnabled) << what << ": the frame's enabled flag";
      }
      if (c.bXpBody && !bEnabled) {
        // The XP form's disabled drop-down arrow in the button at the
        // field's right end (the field grows by the button's 15 pixels).
        const pmtest::Ink arrow =
            InkOf(painted, RECT{rcField.right, 3, rcField.right + 16, 19}, ::GetSysColor(COLOR_3DSHADOW));
        EXPECT_EQ(arrow.nCount, 9) << what << ": the grey 5 x 3 arrow";
      }
    }
  }
}

// The Office 2003 look's menu gutter is a gradient of three colours across
// the icon column (the rarely used rows' own three), and a checked row's
// icon cell a gradient from top to bottom (selected: the hot pair), as the
// themed scheme sets them; at 8 bits the gutter is one colour.
TEST_F(PaintPathsTest, GutterAndCheckedCellGradients) {
  g_PaintManager.SetSchemeOverride(1);
  CExtPaintManager* pm = Look(k2003);
  ASSERT_TRUE(pm->IsThemedScheme());
  const RECT rc{0, 0, 200, 22}, G{0, 0, 24, 22};
  for (bool bRarelyUsed : {false, true}) {
    ProbeCanvas painted(200, 22), want(200, 22);
    MenuItemPaintData d = Row(nullptr, rc);
    d.RarelyUsed = bRarelyUsed;
    pm->PaintMenuItem(painted.dc, d);
    const int first = bRarelyUsed ? kExt2003ClrRarelyUsedLight : kExt2003ClrGradientLight;
    PaintThreeColorGradientRect(want.dc, G, pm->GetColor(first), pm->GetColor(first + 1), pm->GetColor(first + 2),
                                false, 1, 2);
    for (int x = 0; x < 24; ++x)
      EXPECT_EQ(RgbText(painted.At(x, 11)), RgbText(want.At(x, 11)))
          << (bRarelyUsed ? "rarely used " : "") << "gutter at " << x;
    EXPECT_NE(RgbText(painted.At(0, 11)), RgbText(painted.At(23, 11)));
  }
  for (bool bSelected : {false, true}) {
    ProbeCanvas painted(200, 22), want(200, 22);
    MenuItemPaintData d = Row(nullptr, rc);
    d.Checked = 1;
    d.Selected = bSelected;
    pm->PaintMenuItem(painted.dc, d);
    const RECT F{1, 1, 21, 21};  // the icon cell: 16 x 16 three pixels in, grown by 2
    const int first = bSelected ? kExt2003ClrButtonHotPushedFirst : kExt2003ClrButtonPushedFirst;
    PaintGradientRect(want.dc, F, pm->GetColor(first), pm->GetColor(first + 1), true, 256);
    for (int y = 2; y < 20; ++y)
      EXPECT_EQ(RgbText(painted.At(3, y)), RgbText(want.At(3, y))) << (bSelected ? "selected " : "") << "cell at " << y;
    EXPECT_EQ(RgbText(painted.At(1, 10)), RgbText(pm->GetColor(kExtXpClrHotBorder))) << "the cell's frame";
  }
  g_PaintManager.SetScreenBitsOverride(8);
  ProbeCanvas low(200, 22);
  MenuItemPaintData plain = Row(nullptr, rc);
  pm->PaintMenuItem(low.dc, plain);
  EXPECT_EQ(RgbText(low.At(0, 11)), RgbText(low.At(23, 11))) << "one colour at 8 bits";
}

// The classic frame of a menu joined to its button: the window rectangle
// grows by twice the margin toward the button and is filled, two rings are
// drawn edge by edge without the edge on that side and off the button's
// part (less the margins across); without a side all four edges stay.
TEST_F(PaintPathsTest, ClassicJoinedMenuFrame) {
  CExtPaintManager* pm = Look(kClassic);
  CExtPopupMenuWnd menu;
  const RECT rcWnd{20, 20, 120, 100};
  const COLORREF c1000 = pm->GetColor(kExtClr3dFaceOut), c1004 = pm->GetColor(kExtClr3dHilightOut),
                 c1006 = pm->GetColor(kExtClr3dShadowOut), c1008 = pm->GetColor(kExtClr3dDkShadowOut);
  struct Probe {
    int x, y;
    COLORREF clr;
  };
  struct Case {
    int nSide;
    RECT rcAttach;
    std::vector<Probe> probes;
  } const cases[] = {
      // The button below: the bottom grows by 4 and is filled, with no
      // bottom rings.
      {1,
       {40, 100, 80, 130},
       {{60, 21, c1004},
        {21, 60, c1004},
        {119, 60, c1006},
        {118, 60, c1008},
        {60, 101, c1000},
        {60, 103, c1000},
        {119, 103, c1006},
        {60, 104, kPaper}}},
      // A button wider than the menu: its part (less the margins across)
      // keeps the rings off.
      {1, {0, 100, 140, 130}, {{119, 99, c1006}, {119, 101, c1000}, {118, 101, c1000}, {21, 101, c1000}}},
      // The button at the right: the right edge grows by 4 and has no rings.
      {4,
       {120, 40, 150, 80},
       {{123, 30, c1000}, {123, 60, c1000}, {60, 99, c1006}, {60, 98, c1008}, {20, 60, c1000}, {21, 60, c1004}}},
      // No side: four edges, nothing grows.
      {7,
       {130, 110, 150, 130},
       {{60, 99, c1006}, {60, 98, c1008}, {119, 60, c1006}, {60, 21, c1004}, {60, 100, kPaper}}},
  };
  for (const Case& c : cases) {
    ProbeCanvas painted(160, 140);
    pm->PaintMenuCombinedBorder(painted.dc, rcWnd, c.rcAttach, c.nSide, &menu);
    for (const Probe& p : c.probes)
      EXPECT_EQ(RgbText(painted.At(p.x, p.y)), RgbText(p.clr)) << "side " << c.nSide << " at " << p.x << "," << p.y;
  }
  // A source that is no window has no margins: nothing grows.
  ProbeCanvas bare(160, 140);
  pm->PaintMenuCombinedBorder(bare.dc, rcWnd, RECT{40, 100, 80, 130}, 1, nullptr);
  EXPECT_EQ(RgbText(bare.At(60, 100)), RgbText(kPaper));
  EXPECT_EQ(RgbText(bare.At(60, 99)), RgbText(c1000)) << "the open bottom edge keeps the fill";
}

// Which openers may have their menu joined to them: none in the classic
// look, every one in XP and Office 2003, and in the Office 2007 looks only
// toolbars, floating frames and popup menus (of the windows).
TEST_F(PaintPathsTest, OpenersThatMayJoinTheirMenu) {
  PaintTestToolBar toolbar;
  PaintTestMiniFrame frame;
  CExtPopupMenuWnd menu;
  PaintTestBar controlBar;
  CWnd plain;
  struct Opener {
    const char* what;
    CWnd* pWnd;
    bool b2007;
  } const openers[] = {{"toolbar", &toolbar, true},     {"floating frame", &frame, true},
                       {"popup menu", &menu, true},     {"control bar", &controlBar, false},
                       {"other window", &plain, false}, {"none", nullptr, false}};
  for (int nLook : {kClassic, kXp, k2003, k2007, kR1}) {
    CExtPaintManager* pm = Look(nLook);
    for (const Opener& o : openers) {
      const bool bWant = nLook == kClassic ? false : nLook < k2007 ? true : o.b2007;
      EXPECT_EQ(pm->IsCombinedMenuAllowed(o.pWnd), bWant) << Name(nLook) << ", " << o.what;
    }
  }
}

// A field with a drop-down button in every body: the classic field hands
// its button to the combo frame (a disabled one only draws the arrow in
// the button text colour); the XP body frames the text rectangle grown by
// the button, hovered with a push button and the hot border, disabled in
// the disabled-field colour, and its arrow is the button text's colour
// (dark shadow when pushed, shadow when disabled); the Office 2007 body
// draws a hovered button from its skin.
TEST_F(PaintPathsTest, FieldsWithADropDownInEveryBody) {
  const RECT rcField{10, 10, 150, 34}, rcText{12, 12, 110, 31};
  const RECT rcButton{110, 11, 125, 33};  // XP: the text rectangle (grown when hot) plus the button's 15 pixels
  struct Case {
    int nLook;
    bool bHover, bPushed, bEnabled;
    int nArrowRole;  // the arrow's colour
    int nFrameRole;  // the frame's colour at the field's left edge, -1 none
    POINT ptFrame;
  } const cases[] = {
      {kXp, false, false, true, COLOR_BTNTEXT, -1, {11, 20}},
      {kXp, true, false, true, COLOR_BTNTEXT, kExtXpClrHotBorder, {11, 20}},
      {kXp, true, true, true, COLOR_3DDKSHADOW, kExtXpClrHotBorder, {11, 20}},
      {kXp, false, false, false, -COLOR_3DSHADOW, kExtXpClrControlBorderDisabled, {11, 20}},
      {kR1, true, false, true, -1, kExtXpClrHotBorder, {11, 20}},
      {k2007, true, false, true, COLOR_BTNTEXT, kExtXpClrHotBorder, {11, 20}},
      {kClassic, false, false, false, -COLOR_BTNTEXT, COLOR_WINDOW, {11, 20}},
      {kClassic, true, false, true, -COLOR_BTNTEXT, kExtClr3dShadowIn, {10, 20}},
  };
  for (const Case& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    ProbeCanvas painted(160, 44);
    ControlFieldPaintData d(nullptr, DT_SINGLELINE | DT_VCENTER, "", rcField, rcText, true, c.bHover, c.bPushed,
                            c.bEnabled);
    pm->PaintControlField(painted.dc, d);
    const std::string what =
        Name(c.nLook) + (c.bHover ? " hover" : "") + (c.bPushed ? " pushed" : "") + (c.bEnabled ? "" : " disabled");
    if (c.nArrowRole != -1) {
      // A negative role is a system colour the body takes as it is.
      const COLORREF clrArrow = c.nArrowRole < 0 ? ::GetSysColor(-c.nArrowRole) : pm->GetColor(c.nArrowRole);
      const RECT rcWhere = c.nLook == kClassic ? RECT{120, 10, 150, 34} : RECT{105, 10, 130, 34};
      EXPECT_EQ(InkOf(painted, rcWhere, clrArrow).nCount, 9) << what << ": the 5 x 3 arrow, " << RgbText(clrArrow);
    }
    if (c.nFrameRole >= 0)
      EXPECT_EQ(RgbText(painted.At(c.ptFrame.x, c.ptFrame.y)), RgbText(pm->GetColor(c.nFrameRole))) << what;
    else
      EXPECT_EQ(RgbText(painted.At(c.ptFrame.x, c.ptFrame.y)), RgbText(kPaper)) << what << ": no frame at rest";
  }
  // The Office 2007 button skin against the push button the same look
  // paints without it: different faces in the button, the same elsewhere.
  ProbeCanvas skinned(160, 44), plain(160, 44);
  ControlFieldPaintData d(nullptr, DT_SINGLELINE | DT_VCENTER, "", rcField, rcText, true, true, false, true);
  auto* r1 = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  r1->PaintControlField(skinned.dc, d);
  r1->m_bmpComboDropDown.Empty();
  r1->PaintControlField(plain.dc, d);
  int nInButton = 0, nOutside = 0;
  for (const POINT& pt : pmtest::Differences(skinned, plain, 160, 44)) {
    const bool bInButton = pt.x >= rcButton.left - 1 && pt.x < rcButton.right + 1;
    (bInButton ? nInButton : nOutside) += 1;
  }
  EXPECT_GT(nInButton, 20) << "the skin's face";
  EXPECT_EQ(nOutside, 0);
}

// Docking captions ------------------------------------------------------------------------------------

// A caption's fill and text colour by its state: the classic look's
// inactive and active gradients from the system caption colours and the
// highlight of a floating frame's caption without the text flag; the XP
// look's highlight (active), bar face (inactive) and shadow (no text
// flag). A horizontal caption in right-to-left order draws its text at
// the right.
TEST_F(PaintPathsTest, CaptionColoursByStateAndRightToLeftText) {
  CExtControlBar bar;
  const RECT rc{10, 10, 210, 30}, rcText{14, 10, 206, 30};
  struct Case {
    int nLook;
    bool bActive, bFloating, bTextCaption;
    int nFillRole;  // at the caption's start, left
    int nTextRole;
  } const cases[] = {
      {kClassic, false, false, true, COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT},
      {kClassic, true, false, true, COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT},
      {kClassic, false, true, false, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
      {kXp, true, false, true, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
      {kXp, false, false, true, kExtXpClrBarFace, COLOR_BTNTEXT},
      {kXp, false, true, false, COLOR_3DSHADOW, COLOR_HIGHLIGHTTEXT},
  };
  for (const Case& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    const std::string what = Name(c.nLook) + (c.bActive ? " active" : " inactive") + (c.bFloating ? " floating" : "") +
                             (c.bTextCaption ? " text" : "");
    for (bool bRtl : {false, true}) {
      ProbeCanvas painted(240, 40);
      DockingCaptionPaintData d(&bar, rc, rcText, c.bActive, c.bFloating, false, c.bTextCaption, "Contacts", bRtl);
      pm->PaintDockingCaption(painted.dc, d);
      const int x = bRtl ? 206 : 14;  // the caption's start, by the reading order
      const COLORREF clrFill = pm->GetColor(c.nFillRole);
      EXPECT_LE(std::abs(GetRValue(painted.At(x, 12)) - GetRValue(clrFill)) +
                    std::abs(GetGValue(painted.At(x, 12)) - GetGValue(clrFill)) +
                    std::abs(GetBValue(painted.At(x, 12)) - GetBValue(clrFill)),
                6)
          << what << (bRtl ? ", right to left" : "") << ": " << RgbText(painted.At(x, 12)) << " against "
          << RgbText(clrFill);
      const pmtest::Ink ink = InkOf(painted, rcText, pm->GetColor(c.nTextRole));
      ASSERT_GT(ink.nCount, 10) << what << ": the text in " << RgbText(pm->GetColor(c.nTextRole));
      if (bRtl) {
        EXPECT_GE(ink.rcBox.right, rcText.right - 6) << what << ": right-aligned, " << RectText(ink.rcBox);
        EXPECT_GT(ink.rcBox.left, rcText.left + 60) << what << ": right-aligned, " << RectText(ink.rcBox);
      } else {
        EXPECT_LE(ink.rcBox.left, rcText.left + 3) << what << ": left-aligned, " << RectText(ink.rcBox);
      }
    }
  }
}

// Expand button, expand row, shade ---------------------------------------------------------------------

// A toolbar without a window for the expand button: docked with a live
// dock site, its client rectangle as a test sets it.
class ExpandTestToolBar : public PaintTestToolBar {
 public:
  bool ToolbarHasLiveDockSite() const override { return true; }
  RECT ToolbarClientRect() const override { return m_rcClient; }
  RECT m_rcClient{0, 0, 200, 26};
};

class ExpandTestChevron : public CExtBarContentExpandButton {
 public:
  CObject* BarButtonToolbar() const override { return m_pToolbar; }
  CObject* m_pToolbar = nullptr;
};

// The Office face of a docked toolbar's expand button: at rest a gradient
// across the bar from 3004 to 3005 (a themed scheme), hot from 3006 to
// 3007 and pressed from 3009 to 3008, the face grown by a pixel; glyphs in
// 3013 over a shade in 3012 one pixel right and down. Any other source gets
// the XP face.
TEST_F(PaintPathsTest, ExpandButtonColours) {
  g_PaintManager.SetSchemeOverride(1);
  CExtPaintManager* pm = Look(k2003);
  ASSERT_TRUE(pm->IsThemedScheme());
  ExpandTestToolBar toolbar;
  ExpandTestChevron chevron;
  chevron.m_pToolbar = &toolbar;
  const RECT rc{180, 0, 194, 26};
  struct Case {
    bool bHover, bPressed;
    int nTop, nBottom;
  } const cases[] = {{false, false, kExt2003ClrExpandLight, kExt2003ClrExpandDark},
                     {true, false, kExt2003ClrHotLight, kExt2003ClrHotDark},
                     {false, true, kExt2003ClrPushedDark, kExt2003ClrPushedLight}};
  for (const Case& c : cases) {
    ProbeCanvas painted(200, 26), want(200, 26);
    pm->PaintToolbarExpandButton(painted.dc, rc, true, false, true, c.bPressed, c.bHover, &chevron);
    const RECT rcFace = (c.bHover || c.bPressed) ? RECT{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1} : rc;
    PaintGradientRect(want.dc, rcFace, pm->GetColor(c.nBottom), pm->GetColor(c.nTop), true, 256);
    const std::string what = c.bPressed ? "pressed" : c.bHover ? "hot" : "at rest";
    for (int y : {2, 13, 23})
      EXPECT_EQ(RgbText(painted.At(rc.left + 1, y)), RgbText(want.At(rc.left + 1, y))) << what << " row " << y;
    EXPECT_GT(InkOf(painted, rc, pm->GetColor(kExt2003ClrText)).nCount, 5) << what << ": the glyphs";
    EXPECT_GT(InkOf(painted, rc, pm->GetColor(kExt2003ClrWindow)).nCount, 5) << what << ": their shade";
  }
  // Without its toolbar the chevron has the XP face.
  chevron.m_pToolbar = nullptr;
  ProbeCanvas xp(200, 26);
  pm->PaintToolbarExpandButton(xp.dc, rc, true, false, true, false, true, &chevron);
  EXPECT_EQ(InkOf(xp, rc, pm->GetColor(kExt2003ClrWindow)).nCount, 0) << "no shaded glyphs";
}

// The menu's expand row when hovered: XP paints a flat hot push-button
// face (the hot fill in the hot border) under the chevron; the Office 2007
// look offers the row to its selection skin first.
TEST_F(PaintPathsTest, TheHoveredExpandRow) {
  const RECT rc{0, 0, 100, 13};
  CExtPaintManager* pm = Look(kXp);
  ProbeCanvas hot(100, 13), rest(100, 13);
  pm->PaintMenuExpandArea(hot.dc, rc, true, false, nullptr);
  pm->PaintMenuExpandArea(rest.dc, rc, false, false, nullptr);
  EXPECT_EQ(RgbText(hot.At(0, 5)), RgbText(pm->GetColor(kExtXpClrHotBorder))) << "the face's frame";
  EXPECT_EQ(RgbText(hot.At(5, 5)), RgbText(pm->GetColor(kExtClr3dFaceIn))) << "the hot fill";
  EXPECT_EQ(RgbText(hot.At(5, 12)), RgbText(kPaper)) << "the row less its last pixel row";
  EXPECT_NE(RgbText(rest.At(5, 5)), RgbText(hot.At(5, 5)));
  const pmtest::Ink chevron = InkOf(hot, rc, pm->GetColor(kExtClrTextOut));
  EXPECT_EQ(chevron.nCount, 20) << "the turned chevron";
  auto* r1 = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  ProbeCanvas skin(100, 13), selection(100, 13);
  r1->PaintMenuExpandArea(skin.dc, rc, true, false, nullptr);
  ASSERT_TRUE(r1->PaintMenuItemSelection(selection.dc, nullptr, RECT{0, 0, 100, 12}));
  EXPECT_EQ(RgbText(skin.At(5, 5)), RgbText(selection.At(5, 5))) << "the selection skin";
}

// The shade of the themed toolbar colours: -1 in the classic and XP looks
// and without a themed scheme, else the base colour darkened by 0.6 and
// saturated by 0.5.
TEST_F(PaintPathsTest, TheSchemesShadeColour) {
  for (int nScheme : {0, 1, 3}) {
    g_PaintManager.SetSchemeOverride(nScheme);
    for (int nLook : {kClassic, kXp, k2003, kR1}) {
      CExtPaintManager* pm = Look(nLook);
      COLORREF clrBase = COLORREF(-1);
      const bool bThemed = nLook >= k2003 && pm->IsThemedScheme() && pm->GetThemedToolbarColors(&clrBase, nullptr);
      const COLORREF clrWant = bThemed ? AdjustColorHls(clrBase, 0, -0.6, 0.5) : COLORREF(-1);
      EXPECT_EQ(pm->GetSchemeShadeColor(), clrWant) << Name(nLook) << ", scheme " << nScheme;
      if (nLook == kR1) {
        EXPECT_NE(pm->GetSchemeShadeColor(), COLORREF(-1)) << "the Office 2007 looks are themed";
      }
      if (nLook == k2003 && nScheme == 0) {
        EXPECT_EQ(pm->GetSchemeShadeColor(), COLORREF(-1));
      }
    }
  }
}

// A window on a floating toolbar whose buttons the toolbar does not paint
// behind it gets the Office 2003 look's floating fill: a gradient from top
// to bottom over the toolbar's client area, 3000 at the top and 3001 at
// the bottom (the other Office looks give it the docker fill instead).
TEST_F(PaintPathsTest, Office2003FloatingToolbarFill) {
  CFrameWnd* pFrame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(pFrame->Create(NULL, "floating", WS_POPUP, RECT{0, 0, 300, 200}));
  CDockBar dockBar(TRUE);
  ASSERT_TRUE(dockBar.Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT));
  PaintTestToolBar bar;
  ASSERT_TRUE(
      bar.CreateEx(0, AfxRegisterWndClass(0), "bar", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 40}, &dockBar, 0xE805));
  bar.m_pDockSite = pFrame;
  bar.m_pDockBar = &dockBar;
  bar.m_bDocked = false;
  CWnd on;
  ASSERT_TRUE(on.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, RECT{10, 5, 50, 35}, &bar, 1));
  // The toolbars' own painter of the buttons behind a window stands aside.
  const ExtPmToolbarButtonsPainter pfnSaved = g_pfnExtPmPaintToolbarButtons;
  g_pfnExtPmPaintToolbarButtons = nullptr;
  CExtPaintManager* pm = Look(k2003);
  ProbeCanvas painted(40, 30), want(40, 30);
  EXPECT_TRUE(pm->PaintDockerBackground(true, painted.dc, &on));
  const RECT rcBar{-10, -5, 190, 35};  // the toolbar's client area in the window's coordinates
  PaintGradientRect(want.dc, rcBar, pm->GetColor(kExt2003ClrBackDark), pm->GetColor(kExt2003ClrBackLight), true, 256);
  EXPECT_EQ(FirstDifference(painted, want, 40, 30), "");
  EXPECT_NE(RgbText(painted.At(5, 0)), RgbText(painted.At(5, 29)));
  // The Office 2007 looks fill it as the frame's docker.
  pm = Look(kR1);
  ProbeCanvas r1(40, 30), docker(40, 30);
  EXPECT_TRUE(pm->PaintDockerBackground(true, r1.dc, &on));
  pm->FillDockerBackground(true, docker.dc, rcBar, RECT{0, 0, 40, 30});
  EXPECT_EQ(FirstDifference(r1, docker, 40, 30), "");
  g_pfnExtPmPaintToolbarButtons = pfnSaved;
  on.DestroyWindow();
  bar.m_pDockSite = nullptr;
  bar.m_pDockBar = nullptr;
  bar.DestroyWindow();
  dockBar.DestroyWindow();
  pFrame->DestroyWindow();
}

// Combo frames -------------------------------------------------------------------------------------

// The caller's colours: the field colour takes the rim, the fill and the
// button's rim while the field is not hot; the border colour the border
// (classic both sides, XP one colour); hot, the classic look's sunken
// border and the XP look's third colour and hot rim. The XP form without
// its outer border only moves in by a pixel; in a menu it neither draws
// nor moves.
TEST_F(PaintPathsTest, ComboFramesWithTheCallersColours) {
  const RECT rc{0, 0, 60, 20};
  const COLORREF F = RGB(10, 200, 10), B = RGB(200, 10, 10), T = RGB(10, 10, 200);
  CExtPopupMenuWnd menu;
  struct Probe {
    int x, y;
    COLORREF clr;
  };
  struct Case {
    const char* what;
    int nLook;
    bool bHover, bNoOuter, bMenu;
    std::function<std::vector<Probe>(CExtPaintManager&)> probes;
  } const cases[] = {
      {"classic, colours at rest", kClassic, false, false, false,
       [&](CExtPaintManager&) {
         return std::vector<Probe>{{0, 10, B}, {59, 10, B}, {30, 19, B}, {1, 10, F}, {45, 10, F}};
       }},
      {"classic, hot", kClassic, true, false, false,
       [&](CExtPaintManager& pm) {
         return std::vector<Probe>{{0, 10, pm.GetColor(kExtClr3dShadowIn)},
                                   {59, 10, pm.GetColor(kExtClr3dHilightIn)},
                                   {1, 10, pm.GetColor(kExtClr3dFaceOut)}};
       }},
      {"XP, colours at rest", kXp, false, false, false,
       [&](CExtPaintManager&) {
         return std::vector<Probe>{{0, 10, B}, {59, 10, B}, {1, 10, F}};
       }},
      {"XP, hot", kXp, true, false, false,
       [&](CExtPaintManager& pm) {
         return std::vector<Probe>{{0, 10, T}, {1, 10, pm.GetColor(kExtXpClrHotBorder)}};
       }},
      {"XP, no outer border", kXp, false, true, false,
       [&](CExtPaintManager&) {
         return std::vector<Probe>{{0, 10, kPaper}, {1, 10, F}};
       }},
      {"XP, in a menu", kXp, false, false, true,
       [&](CExtPaintManager&) {
         return std::vector<Probe>{{0, 10, F}, {1, 10, kPaper}};
       }},
  };
  for (const Case& c : cases) {
    CExtPaintManager* pm = Look(c.nLook);
    ProbeCanvas painted(60, 20);
    ComboFramePaintData d(c.bMenu ? static_cast<CObject*>(&menu) : nullptr, rc, c.bHover, false, true);
    d.m_clrField = F;
    d.m_clrBorder = B;
    d.m_clrHotBorder = T;
    d.m_bNoOuterBorder = c.bNoOuter;
    pm->PaintComboFrame(painted.dc, d);
    for (const Probe& p : c.probes(*pm))
      EXPECT_EQ(RgbText(painted.At(p.x, p.y)), RgbText(p.clr)) << c.what << " at " << p.x << "," << p.y;
  }
}

// A look whose XP combo form a test can ask for directly.
template <class Look>
class XpComboForm : public Look {
 public:
  using CExtPaintManagerXP::PaintComboFrameXp;
};

template <class Look>
CExtPaintManager* XpComboLook(void (**pfnXp)(CExtPaintManager*, CDC&, ComboFramePaintData&)) {
  *pfnXp = [](CExtPaintManager* pm, CDC& dc, ComboFramePaintData& d) {
    static_cast<XpComboForm<Look>*>(pm)->PaintComboFrameXp(dc, d);
  };
  return new XpComboForm<Look>;
}

// The Office 2003 and 2007 looks draw their own flat frame only for an
// enabled field without colours of the caller's, of a combo box, a bar
// button or a menu, at more than 8 bits per pixel; any colour set, a
// disabled field, another source or 8 bits gives the XP frame (the 2007
// look reaches it through the Office 2003 form).
TEST_F(PaintPathsTest, OfficeComboFramesFallBackToTheXpFrame) {
  typedef void (*XpForm)(CExtPaintManager*, CDC&, ComboFramePaintData&);
  const struct {
    const char* name;
    CExtPaintManager* (*make)(XpForm*);
  } looks[] = {
      {"Office 2003", XpComboLook<CExtPaintManagerOffice2003>},
      {"Office 2007", XpComboLook<CExtPaintManagerOffice2007_Impl>},
      {"Office 2007 R1", XpComboLook<CExtPaintManagerOffice2007_R1>},
  };
  CExtPopupMenuWnd menu;
  PaintTestBarButton barButton;
  CWnd otherWindow;
  const COLORREF clrCaller = RGB(10, 200, 10);
  struct Case {
    const char* what;
    CObject* pSource;
    bool bHover, bEnabled;
    int nColour;  // which colour the caller sets: 0 none, 1 field, 2 border, 3 hot border
    int nBits;    // the screen's depth, 0: as it is
    bool bXpForm;
  } const cases[] = {
      // The look's own frame (a hot field in a menu looks the same in both
      // forms, so the menu's cases are at rest).
      {"bar button", &barButton, false, true, 0, 0, false},
      {"bar button, hot", &barButton, true, true, 0, 0, false},
      {"menu", &menu, false, true, 0, 0, false},
      // The XP frame.
      {"bar button, field colour", &barButton, false, true, 1, 0, true},
      {"menu, field colour", &menu, false, true, 1, 0, true},
      {"bar button, border colour", &barButton, false, true, 2, 0, true},
      {"menu, border colour", &menu, false, true, 2, 0, true},
      {"bar button, hot border colour", &barButton, true, true, 3, 0, true},
      {"bar button, disabled", &barButton, false, false, 0, 0, true},
      {"menu, disabled", &menu, false, false, 0, 0, true},
      {"another window", &otherWindow, false, true, 0, 0, true},
      {"no source", nullptr, true, true, 0, 0, true},
      {"bar button at 8 bits", &barButton, true, true, 0, 8, true},
      {"menu at 8 bits", &menu, false, true, 0, 8, true},
  };
  const RECT rc{4, 4, 124, 26};
  for (const auto& look : looks) {
    XpForm pfnXp = nullptr;
    CExtPaintManager* pm = look.make(&pfnXp);
    ASSERT_TRUE(InstallPaintManager(pm));
    for (const Case& c : cases) {
      g_PaintManager.SetScreenBitsOverride(c.nBits);
      auto record = [&] {
        ComboFramePaintData d(c.pSource, rc, c.bHover, false, c.bEnabled);
        if (c.nColour == 1) d.m_clrField = clrCaller;
        if (c.nColour == 2) d.m_clrBorder = clrCaller;
        if (c.nColour == 3) d.m_clrHotBorder = clrCaller;
        return d;
      };
      ProbeCanvas painted(128, 30), xp(128, 30);
      ComboFramePaintData d = record();
      pm->PaintComboFrame(painted.dc, d);
      ComboFramePaintData dXp = record();
      pfnXp(pm, xp.dc, dXp);
      const std::string what = std::string(look.name) + ", " + c.what;
      if (c.bXpForm)
        EXPECT_EQ(FirstDifference(painted, xp, 128, 30), "") << what << ": the XP frame";
      else
        EXPECT_NE(FirstDifference(painted, xp, 128, 30), "") << what << ": the look's own frame";
    }
    g_PaintManager.SetScreenBitsOverride(0);
  }
}

// The holder -------------------------------------------------------------------------------------------

// The OS flags and description from a version record, for each platform.
TEST_F(PaintPathsTest, OsFlagsAndDescriptionByVersion) {
  const OSVERSIONINFOA saved = g_PaintManager.m_osVerInfo;
  struct Case {
    DWORD dwPlatform, dwMajor, dwMinor;
    const char* pszFlags;  // 32s 9x 95 98 98+ NT NT4 2000 XP NT4+ 2000+ XP+
    const char* pszName;
  } const cases[] = {
      {0, 3, 10, "100000000000", "Win32s v.3.10 (build 1234) SP"},
      {1, 4, 0, "011000000000", "Windows 95 v.4.0 (build 1234) SP"},
      {1, 4, 10, "010110000000", "Windows 98 v.4.10 (build 1234) SP"},
      {1, 4, 90, "010110000000", "Windows 98 v.4.90 (build 1234) SP"},
      {1, 5, 0, "010010000000", "Windows 98 or later v.5.0 (build 1234) SP"},
      {2, 3, 51, "000001000000", "Windows NT v.3.51 (build 1234) SP"},
      {2, 4, 0, "000001100100", "Windows NT v.4.0 (build 1234) SP"},
      {2, 5, 0, "000001010110", "Windows 2000 v.5.0 (build 1234) SP"},
      {2, 5, 1, "000001001111", "Windows XP v.5.1 (build 1234) SP"},
      {2, 5, 2, "000001000111", " v.5.2 (build 1234) SP"},
      {2, 6, 1, "000001000111", "Windows NT v.6.1 (build 1234) SP"},
      {3, 1, 0, "000000000000", " v.1.0 (build 1234) SP"},
  };
  for (const Case& c : cases) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwPlatformId = c.dwPlatform;
    info.dwMajorVersion = c.dwMajor;
    info.dwMinorVersion = c.dwMinor;
    info.dwBuildNumber = 1234;
    lstrcpynA(info.szCSDVersion, "SP", sizeof(info.szCSDVersion));
    g_PaintManager.ReadOsVersion(info);
    const PaintManagerHolder& h = g_PaintManager;
    const bool flags[] = {h.m_bIsWin32s,       h.m_bIsWin9x,         h.m_bIsWin95,          h.m_bIsWin98,
                          h.m_bIsWin98orLater, h.m_bIsWinNT,         h.m_bIsWinNT4,         h.m_bIsWin2000,
                          h.m_bIsWinXP,        h.m_bIsWinNT4orLater, h.m_bIsWin2000orLater, h.m_bIsWinXPorLater};
    std::string strFlags;
    for (bool b : flags) strFlags += b ? '1' : '0';
    const std::string what =
        std::to_string(c.dwPlatform) + " " + std::to_string(c.dwMajor) + "." + std::to_string(c.dwMinor);
    EXPECT_EQ(strFlags, c.pszFlags) << what;
    EXPECT_EQ(std::string(static_cast<LPCSTR>(h.m_strOsVer)), c.pszName) << what;
  }
  g_PaintManager.ReadOsVersion(saved);
}

// One window per frame acts on a system notice: in a frame with a status
// bar only the status bar; a window outside any frame always.
TEST_F(PaintPathsTest, TheStatusBarRelaysTheNoticesOfItsFrame) {
  CFrameWnd* pFrame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(pFrame->Create(NULL, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  CWnd child, lone;
  ASSERT_TRUE(child.CreateEx(0, "STATIC", "", WS_CHILD, RECT{0, 0, 10, 10}, pFrame, 1));
  ASSERT_TRUE(lone.CreateEx(0, "STATIC", "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_TRUE(PaintManagerHolder::IsPmNoticeTarget(&child)) << "a frame without bars: every window";
  CExtStatusControlBar* pStatus = new CExtStatusControlBar;
  ASSERT_TRUE(pStatus->Create(pFrame));
  ASSERT_EQ(static_cast<CWnd*>(pFrame->GetControlBar(AFX_IDW_STATUS_BAR)), static_cast<CWnd*>(pStatus));
  EXPECT_TRUE(PaintManagerHolder::IsPmNoticeTarget(pStatus));
  EXPECT_FALSE(PaintManagerHolder::IsPmNoticeTarget(&child)) << "the status bar wins";
  EXPECT_FALSE(PaintManagerHolder::IsPmNoticeTarget(pFrame));
  EXPECT_TRUE(PaintManagerHolder::IsPmNoticeTarget(&lone));
  child.DestroyWindow();
  lone.DestroyWindow();
  pFrame->DestroyWindow();
}

}  // namespace
