// Docking captions, grippers, bar borders and status-bar panes painted into
// 32-bit DIBs in every look and probed at the pixels each rule decides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ExtPmHolder.h"
#include "ExtPmStatusLogic.h"
#include "gdi_object_count.h"
#include "pm_looks.h"
#include "pm_probe.h"
#include "pm_stand_ins.h"

namespace {

using pmtest::InkOf;
using pmtest::RgbText;

typedef pmtest::ProbeCanvas Canvas;
const COLORREF kPaper = pmtest::kProbePaper;
enum : int { kClassic = 0, kXp = 1, kOffice2003 = 2, kOffice2007 = 3, kR1 = 4 };

bool Near(COLORREF a, COLORREF b, int d) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= d && std::abs(GetGValue(a) - GetGValue(b)) <= d &&
         std::abs(GetBValue(a) - GetBValue(b)) <= d;
}

class BarsPaintTest : public ::testing::Test {
 protected:
  void TearDown() override { g_PaintManager.SetScreenBitsOverride(0); }
  CExtPaintManager* Look(int n) { return pmtest::InstallLook(pmtest::kLooks[n]); }
};

// Captions ------------------------------------------------------------------------------------

TEST_F(BarsPaintTest, ClassicCaptionGradientRunsBetweenTheSystemCaptionColours) {
  CExtPaintManager* pm = Look(kClassic);
  CExtControlBar bar;
  const COLORREF clr2 = pm->GetColor(COLOR_ACTIVECAPTION), clr27 = pm->GetColor(COLOR_GRADIENTACTIVECAPTION);
  const RECT rcH{10, 10, 210, 28}, rcV{10, 10, 28, 210};
  const struct {
    const char* name;
    RECT rc;
    bool bVertical, bRtl;
    POINT ptFirst, ptLast;  // where the caption colour and the gradient colour end up
  } cases[] = {
      {"horizontal", rcH, false, false, {11, 19}, {208, 19}},
      {"right-to-left", rcH, false, true, {208, 19}, {11, 19}},
      {"vertical", rcV, true, false, {19, 208}, {19, 11}},
  };
  for (const auto& c : cases) {
    Canvas canvas(240, 240);
    DockingCaptionPaintData d(&bar, c.rc, c.rc, true, false, c.bVertical, true, "", c.bRtl);
    pm->PaintDockingCaption(canvas.dc, d);
    EXPECT_TRUE(Near(canvas.At(c.ptFirst.x, c.ptFirst.y), clr2, 3)) << c.name << " " << RgbText(canvas.At(c.ptFirst.x, c.ptFirst.y));
    EXPECT_TRUE(Near(canvas.At(c.ptLast.x, c.ptLast.y), clr27, 3)) << c.name << " " << RgbText(canvas.At(c.ptLast.x, c.ptLast.y));
    // A docked caption loses one pixel on each side.
    EXPECT_EQ(canvas.At(c.rc.left, c.rc.top), kPaper) << c.name;
  }
  // At 8 bits per pixel the caption is one fill.
  g_PaintManager.SetScreenBitsOverride(8);
  Canvas canvas(240, 40);
  DockingCaptionPaintData d(&bar, rcH, rcH, true, false, false, true, "", false);
  pm->PaintDockingCaption(canvas.dc, d);
  EXPECT_EQ(InkOf(canvas, RECT{11, 11, 209, 27}, clr2).nCount, 198 * 16);
}

TEST_F(BarsPaintTest, XpGripperBandIsDottedAtItsRowsAndTheCaptionAroundIsPlain) {
  CExtPaintManager* pm = Look(kXp);
  PaintTestToolBar bar;
  for (int nBits : {32, 8}) {
    g_PaintManager.SetScreenBitsOverride(nBits);
    Canvas canvas(140, 40);
    const RECT rc{10, 10, 130, 24};
    DockingCaptionPaintData d(&bar, rc, rc, false, false, false, false, "", false);
    pm->PaintDockingCaption(canvas.dc, d);
    const COLORREF clrFace = pm->GetColor(kExtClr3dFaceOut);
    // The band: rows top + 6 .. top + 8 from left + 3 to right - 1.
    const RECT rcBand{13, 16, 129, 19};
    EXPECT_LT(InkOf(canvas, rcBand, clrFace).nCount, (rcBand.right - rcBand.left) * 3) << nBits;
    // Every second column of a horizontal gripper's band is dotted.
    for (int y = rcBand.top; y < rcBand.bottom; ++y)
      EXPECT_NE(RgbText(canvas.At(20, y)), RgbText(canvas.At(21, y))) << nBits << " row " << y;
    EXPECT_EQ(RgbText(canvas.At(20, 16)), RgbText(canvas.At(22, 16))) << nBits;
    EXPECT_EQ(InkOf(canvas, RECT{11, 11, 129, 16}, clrFace).nCount, 118 * 5) << nBits;
    EXPECT_EQ(InkOf(canvas, RECT{11, 19, 129, 23}, clrFace).nCount, 118 * 4) << nBits;
  }
}

TEST_F(BarsPaintTest, Office2003GripperDotsAndMenuBarsWithout) {
  for (int nLook : {kOffice2003, kR1}) {
    CExtPaintManager* pm = Look(nLook);
    PaintTestToolBar toolBar;
    PaintTestMenuBar menuBar;
    const RECT rc{10, 10, 20, 50};
    Canvas a(40, 60), b(40, 60);
    DockingCaptionPaintData dTool(&toolBar, rc, rc, false, false, true, false, "", false);
    DockingCaptionPaintData dMenu(&menuBar, rc, rc, false, false, true, false, "", false);
    pm->PaintDockingCaption(a.dc, dTool);
    pm->PaintDockingCaption(b.dc, dMenu);
    // Ten dark gripper dots of 2 x 2 (40 pixels long: 1 before, 0 after).
    EXPECT_EQ(InkOf(a, rc, pm->GetColor(kExt2003ClrGripperDark)).nCount, 10 * 4) << pmtest::kLooks[nLook].name;
    EXPECT_EQ(InkOf(b, rc, pm->GetColor(kExt2003ClrGripperDark)).nCount, 0) << pmtest::kLooks[nLook].name;
    EXPECT_EQ(InkOf(b, rc, kPaper).nCount, 0) << "the gradient is under the menu bar's gripper";
  }
}

TEST_F(BarsPaintTest, CaptionTextIsShortenedForAFloatingToolbarAndNeverOverflowsAnEmptyRoom) {
  for (int nLook : {kClassic, kR1}) {
    CExtPaintManager* pm = Look(nLook);
    PaintTestToolBar bar;
    bar.m_bDocked = false;
    PaintTestMiniFrame frame;
    frame.m_pBar = &bar;
    // Rooms of 60 pixels and of 1: the text is cut one character at a
    // time and, drawn without clipping, still stays in its room.
    for (int nRoom : {60, 1}) {
      Canvas canvas(200, 40, RGB(0, 0, 0));
      const RECT rcCaption{10, 10, 10 + nRoom + 6, 28}, rcText{13, 10, 13 + nRoom, 28};
      DockingCaptionPaintData d(&frame, rcCaption, rcText, false, true, false, false,
                                "Conversation history with every contact", false);
      pm->PaintDockingCaption(canvas.dc, d);
      EXPECT_EQ(InkOf(canvas, RECT{rcCaption.right, 0, 200, 40}, RGB(0, 0, 0)).nCount, (200 - rcCaption.right) * 40)
          << pmtest::kLooks[nLook].name << " room " << nRoom;
    }
  }
}

TEST_F(BarsPaintTest, Office2007CaptionsTakeTheLooksColours) {
  CExtPaintManagerOffice2007_Impl* pm = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  CExtControlBar bar;
  const RECT rc{10, 10, 210, 30};
  Canvas active(240, 40), inactive(240, 40), floating(240, 40);
  DockingCaptionPaintData a(&bar, rc, rc, true, false, false, true, "", false);
  DockingCaptionPaintData i(&bar, rc, rc, false, false, false, true, "", false);
  pm->PaintDockingCaption(active.dc, a);
  pm->PaintDockingCaption(inactive.dc, i);
  EXPECT_TRUE(Near(active.At(100, 10), pm->GetColor(kExt2003ClrButtonHotPushedFirst), 3))
      << RgbText(active.At(100, 10));
  EXPECT_TRUE(Near(active.At(100, 29), pm->GetColor(kExt2003ClrButtonHotPushedSecond), 3))
      << RgbText(active.At(100, 29));
  EXPECT_TRUE(Near(inactive.At(100, 10), pm->m_clrDockCaptionInactive[0], 3)) << RgbText(inactive.At(100, 10));
  EXPECT_TRUE(Near(inactive.At(100, 29), pm->m_clrDockCaptionInactive[1], 3)) << RgbText(inactive.At(100, 29));
  // A floating frame's caption becomes the look's floating caption, with
  // its third text colour, whatever the record said.
  PaintTestMiniFrame frame;
  frame.m_pBar = &bar;
  DockingCaptionPaintData f(&frame, rc, RECT{14, 10, 206, 30}, true, true, false, true, "Contacts", false);
  pm->PaintDockingCaption(floating.dc, f);
  EXPECT_EQ(RgbText(floating.At(12, 12)), RgbText(pm->m_clrFloatingCaption));
  EXPECT_GT(InkOf(floating, rc, pm->m_clrDockCaptionText[2]).nCount, 20);
  // A frame without a bar goes to the Office 2003 drawing.
  PaintTestMiniFrame empty;
  Canvas bare(240, 40);
  DockingCaptionPaintData e(&empty, rc, rc, true, true, false, true, "", false);
  pm->PaintDockingCaption(bare.dc, e);
  EXPECT_NE(RgbText(bare.At(12, 12)), RgbText(pm->m_clrFloatingCaption));
}

// Toolbars ------------------------------------------------------------------------------------

// A real toolbar in a plain window (no dock site) that asks for its own
// gradient: docked, as the bar itself answers without a dock site.
class OwnGradientToolBar : public CExtToolControlBar {
 public:
  void AskOwnGradient() { m_nMode |= ExtPmControlBarFacts::kToolbarOwnGradient; }
};

// A toolbar without a dock site counts as docked: its own gradient is
// clipped to the rounded shape (round at the trailing end, square at the
// leading end where its gripper continues it) with the themed looks' shadow
// line along its far edge.
TEST_F(BarsPaintTest, AToolbarWithoutADockSiteIsDockedAndRounded) {
  CExtPaintManager* pm = Look(kR1);
  ASSERT_TRUE(pm->IsThemedScheme());
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr));
  OwnGradientToolBar bar;
  ASSERT_TRUE(bar.CreateBar("Own", &host, 0xE830, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
  bar.AskOwnGradient();
  bar.MoveWindow(0, 0, 200, 26);
  ASSERT_EQ(nullptr, bar.m_pDockSite);
  EXPECT_TRUE(bar.IsDocked());
  RECT rc;
  bar.GetClientRect(&rc);
  const int cx = rc.right, cy = rc.bottom;
  ASSERT_GT(cx, 20);
  ASSERT_GT(cy, 6);
  Canvas painted(cx, cy), gradient(cx, cy);
  pm->PaintControlBarClientArea(painted.dc, rc, &bar);
  pm->PaintToolbarGradient(gradient.dc, rc, true, &bar, 0, COLORREF(-1), COLORREF(-1));
  painted.dib.SavePng("toolbar_without_dock_site_office2007r1.png");
  EXPECT_EQ(RgbText(gradient.At(cx / 2, 1)), RgbText(painted.At(cx / 2, 1))) << "the middle shows the gradient";
  EXPECT_EQ(RgbText(gradient.At(0, 0)), RgbText(painted.At(0, 0))) << "the leading end beside the gripper is square";
  EXPECT_NE(RgbText(gradient.At(cx - 1, 0)), RgbText(painted.At(cx - 1, 0))) << "the trailing end is not rounded";
  EXPECT_EQ(RgbText(pm->GetColor(kExt2003ClrExpandDark)), RgbText(painted.At(cx / 2, cy - 2))) << "no shadow line";
  bar.DestroyWindow();
  host.DestroyWindow();
}

// Borders --------------------------------------------------------------------------------------

TEST_F(BarsPaintTest, BordersLeaveTheClientAreaAndTheCallersClipAlone) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    CExtControlBar bar;
    PaintTestMiniFrame frame;
    frame.m_pBar = &bar;
    for (bool bFloating : {false, true}) {
      Canvas canvas(120, 100);
      const RECT rcOuter{10, 10, 110, 90}, rcInner{14, 30, 106, 86};
      // The caller's clip: the left half.
      HRGN hClip = ::CreateRectRgn(0, 0, 60, 100);
      ::SelectClipRgn(canvas.dc.GetSafeHdc(), hClip);
      ::DeleteObject(hClip);
      ControlBarBordersPaintData d(bFloating ? static_cast<CObject*>(&frame) : &bar, rcOuter, rcInner, false,
                                   bFloating, true, true);
      pm->PaintControlBarBorders(canvas.dc, d);
      RECT rcBox{0, 0, 0, 0};
      ::GetClipBox(canvas.dc.GetSafeHdc(), &rcBox);
      const std::string what = std::string(pmtest::kLooks[nLook].name) + (bFloating ? " floating" : " docked");
      EXPECT_EQ(pmtest::RectText(rcBox), "0,0,60,100") << what;
      EXPECT_EQ(InkOf(canvas, rcInner).nCount, 0) << what;
      EXPECT_EQ(InkOf(canvas, RECT{60, 0, 120, 100}).nCount, 0) << what;
    }
  }
}

TEST_F(BarsPaintTest, BorderFramesByLook) {
  const RECT rcOuter{10, 10, 110, 90}, rcInner{14, 30, 106, 86};
  // Classic: a gripper bar gets the raised frame, a caption bar none, a
  // floating bar two frames.
  {
    CExtPaintManager* pm = Look(kClassic);
    PaintTestToolBar toolBar;
    Canvas grip(120, 100), caption(120, 100), floating(120, 100);
    ControlBarBordersPaintData g(&toolBar, rcOuter, rcInner, false, false, false, false);
    ControlBarBordersPaintData c(&toolBar, rcOuter, rcInner, false, false, true, true);
    ControlBarBordersPaintData f(&toolBar, rcOuter, rcInner, false, true, true, true);
    pm->PaintControlBarBorders(grip.dc, g);
    pm->PaintControlBarBorders(caption.dc, c);
    pm->PaintControlBarBorders(floating.dc, f);
    EXPECT_EQ(RgbText(grip.At(50, 10)), RgbText(pm->GetColor(kExtClr3dHilightOut)));
    EXPECT_EQ(RgbText(grip.At(50, 89)), RgbText(pm->GetColor(kExtClr3dShadowOut)));
    EXPECT_EQ(RgbText(caption.At(50, 10)), RgbText(pm->GetColor(kExtClr3dFaceOut)));
    EXPECT_EQ(RgbText(floating.At(50, 89)), RgbText(pm->GetColor(kExtClr3dDkShadowOut)));
    EXPECT_EQ(RgbText(floating.At(50, 88)), RgbText(pm->GetColor(kExtClr3dShadowOut)));
  }
  // XP floating: two frames in 16 without their outer corners.
  {
    CExtPaintManager* pm = Look(kXp);
    CExtControlBar bar;
    Canvas canvas(120, 100);
    ControlBarBordersPaintData f(&bar, rcOuter, rcInner, false, true, true, true);
    pm->PaintControlBarBorders(canvas.dc, f);
    const COLORREF clr16 = pm->GetColor(COLOR_3DSHADOW);
    EXPECT_EQ(RgbText(canvas.At(50, 10)), RgbText(clr16));
    EXPECT_EQ(RgbText(canvas.At(50, 11)), RgbText(clr16));
    EXPECT_EQ(RgbText(canvas.At(11, 11)), RgbText(clr16));
    EXPECT_NE(RgbText(canvas.At(10, 10)), RgbText(clr16));
    EXPECT_EQ(RgbText(canvas.At(50, 12)), RgbText(pm->GetColor(kExtXpClrFloatBorderA)));
  }
  // Office 2003: a docked control bar gets no border at all.
  {
    CExtPaintManager* pm = Look(kOffice2003);
    CExtControlBar bar;
    Canvas canvas(120, 100);
    ControlBarBordersPaintData d(&bar, rcOuter, rcInner, false, false, true, true);
    pm->PaintControlBarBorders(canvas.dc, d);
    EXPECT_EQ(InkOf(canvas, RECT{0, 0, 120, 100}).nCount, 0);
  }
  // Office 2007: a caption bar's border in the look's border colour.
  {
    CExtPaintManagerOffice2007_Impl* pm = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
    CExtControlBar bar;
    Canvas canvas(120, 100);
    ControlBarBordersPaintData f(&bar, rcOuter, rcInner, false, true, true, true);
    pm->PaintControlBarBorders(canvas.dc, f);
    EXPECT_EQ(RgbText(canvas.At(50, 10)), RgbText(pm->m_clrBarBorder));
  }
}

TEST_F(BarsPaintTest, PatternBrushesAndPensAreFreed) {
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  CExtPaintManager* pm = Look(kXp);
  PaintTestToolBar toolBar;
  CExtControlBar bar;
  Canvas canvas(140, 100);
  auto paint = [&]() {
    for (int nBits : {32, 8}) {
      g_PaintManager.SetScreenBitsOverride(nBits);
      for (bool bVertical : {false, true}) {
        DockingCaptionPaintData d(&toolBar, RECT{10, 10, 130, 24}, RECT{10, 10, 130, 24}, false, false, bVertical,
                                  false, "", false);
        pm->PaintDockingCaption(canvas.dc, d);
      }
      // Docked, no caption flag: the dotted outline at 8 bits.
      ControlBarBordersPaintData b(&bar, RECT{10, 30, 110, 90}, RECT{14, 34, 106, 86}, false, false, false, false);
      pm->PaintControlBarBorders(canvas.dc, b);
    }
  };
  paint();
  const orvo::test::GdiObjectCount::Snapshot before = orvo::test::GdiObjectCount::Take();
  for (int i = 0; i < 20; ++i) paint();
  EXPECT_EQ(before, orvo::test::GdiObjectCount::Take()) << orvo::test::GdiObjectCount::Describe(before);
}

// Status bar ------------------------------------------------------------------------------------

TEST_F(BarsPaintTest, PaneFramesAndBorderLinesByLook) {
  const struct {
    int nLook;
    int nTopLeft, nBottomRight;
  } looks[] = {{kClassic, kExtClr3dShadowOut, kExtClr3dHilightOut},
               {kXp, COLOR_3DSHADOW, COLOR_3DSHADOW},
               {kOffice2003, kExt2003ClrShadow, kExt2003ClrShadow},
               {kR1, kExt2003ClrShadow, kExt2003ClrShadow}};
  for (const auto& l : looks) {
    CExtPaintManager* pm = Look(l.nLook);
    PaintTestStatusBar bar;
    const std::string name = pmtest::kLooks[l.nLook].name;
    Canvas pane(60, 30);
    StatusPanePaintData d(&bar, StatusPanePaintData::kPaneFrame, 0, RECT{5, 5, 55, 25});
    pm->PaintStatusPane(pane.dc, d);
    EXPECT_EQ(RgbText(pane.At(30, 5)), RgbText(pm->GetColor(l.nTopLeft))) << name;
    EXPECT_EQ(RgbText(pane.At(30, 24)), RgbText(pm->GetColor(l.nBottomRight))) << name;
    // Border lines: none without border bits; a top line and, with the 3D
    // bit, a second one below it.
    Canvas plain(400, 22, RGB(1, 2, 3)), top(400, 22, RGB(1, 2, 3));
    StatusPanePaintData none(&bar, 0, ExtPmStatus::kBorder3d, RECT{0, 0, 400, 22});
    StatusPanePaintData lines(&bar, 0, ExtPmStatus::kBorderTop | ExtPmStatus::kBorder3d, RECT{0, 0, 400, 22});
    pm->PaintStatusPane(plain.dc, none);
    pm->PaintStatusPane(top.dc, lines);
    EXPECT_EQ(InkOf(plain, RECT{0, 0, 400, 22}, RGB(1, 2, 3)).nCount, 400 * 22) << name;
    EXPECT_EQ(InkOf(top, RECT{0, 0, 400, 2}, pm->GetColor(kExtClr3dFaceOut)).nCount, 800) << name;
    EXPECT_EQ(InkOf(top, RECT{0, 2, 400, 22}, RGB(1, 2, 3)).nCount, 400 * 20) << name;
  }
}

TEST_F(BarsPaintTest, OnlyTheOffice2007LooksSkinTheStatusBar) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = Look(nLook);
    PaintTestStatusBar bar;
    bar.m_rcClient = RECT{0, 0, 400, 22};
    Canvas canvas(400, 22);
    const bool b2007 = nLook >= kOffice2007;
    EXPECT_EQ(pm->StatusBar_IsSkinned(&bar), b2007) << nLook;
    // The Office 2007 base look has no pane text colours: it leaves the
    // text to the bar.
    EXPECT_EQ(pm->StatusBar_PaintPane(canvas.dc, 0, RECT{2, 3, 100, 20}, 0, NULL, "Ready", DT_SINGLELINE, &bar),
              nLook == kR1)
        << nLook;
    EXPECT_FALSE(pm->StatusBar_ErasePane(canvas.dc, 0, RECT{0, 0, 1, 1}, &bar));
    // The R1 look loads a background and a separator; the common part has none.
    EXPECT_EQ(pm->StatusBar_PaintBackground(canvas.dc, bar.m_rcClient, &bar), nLook == kR1) << nLook;
    EXPECT_EQ(pm->StatusBar_PaintSeparator(canvas.dc, 1, RECT{2, 3, 100, 20}, RECT{104, 3, 200, 20}, &bar),
              nLook == kR1)
        << nLook;
  }
}

TEST_F(BarsPaintTest, R1PanesDrawIconsAndTextsByTheirColoursAndOptions) {
  CExtPaintManagerOffice2007_Impl* pm = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  PaintTestStatusBar bar;
  bar.m_rcClient = RECT{0, 0, 200, 22};
  const COLORREF clrIcon = RGB(40, 160, 40);
  HICON hIcon = CreateSolidIcon16(clrIcon);
  ASSERT_NE(hIcon, (HICON)NULL);
  const RECT rcPane{2, 2, 198, 20};
  const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  const COLORREF clrNormal = pm->m_clrStatusPaneText, clrDisabled = pm->m_clrStatusPaneTextDisabled;
  const struct {
    const char* name;
    DWORD dwStyle, dwOptions;
    COLORREF clrNormal;
    bool bPainted;         // false: the look leaves the whole pane to the bar
    COLORREF clrExpected;  // -1: no text
  } cases[] = {
      {"normal", 0, 0, clrNormal, true, clrNormal},
      {"disabled", ExtPmStatusBarFacts::kPaneDisabled, 0, clrNormal, true, clrDisabled},
      {"disabled, option 8", ExtPmStatusBarFacts::kPaneDisabled, ExtPmStatusBarFacts::kOptionHideDisabledText,
       clrNormal, true, COLORREF(-1)},
      {"no text colour", 0, 0, COLORREF(-1), false, COLORREF(-1)},
  };
  for (const auto& c : cases) {
    bar.m_dwOptions = c.dwOptions;
    pm->m_clrStatusPaneText = c.clrNormal;
    Canvas canvas(200, 22);
    // Without a text colour the look leaves the pane to the bar (false),
    // and draws nothing of it: the bar draws the icon and the text.
    EXPECT_EQ(c.bPainted, pm->StatusBar_PaintPane(canvas.dc, 0, rcPane, c.dwStyle, hIcon, "Online now", nFormat, &bar))
        << c.name;
    // The icon at the left, centred: rows 3..18 of the pane less one pixel.
    EXPECT_EQ(RgbText(canvas.At(3 + 8, 3 + 8)), RgbText(c.bPainted ? clrIcon : kPaper)) << c.name;
    const RECT rcText{20, 0, 200, 22};
    if (c.clrExpected == COLORREF(-1))
      EXPECT_EQ(InkOf(canvas, rcText).nCount, 0) << c.name;
    else
      EXPECT_GT(InkOf(canvas, rcText, c.clrExpected).nCount, 10) << c.name;
  }
  // With no text to show a missing colour does not matter: the look paints
  // the icon and answers for the pane.
  pm->m_clrStatusPaneText = COLORREF(-1);
  Canvas iconOnly(200, 22);
  EXPECT_TRUE(pm->StatusBar_PaintPane(iconOnly.dc, 0, rcPane, 0, hIcon, "", nFormat, &bar));
  EXPECT_EQ(RgbText(iconOnly.At(3 + 8, 3 + 8)), RgbText(clrIcon));
  pm->m_clrStatusPaneText = clrNormal;
  // The caller's icon is drawn, never destroyed.
  ICONINFO ii;
  ASSERT_TRUE(::GetIconInfo(hIcon, &ii));
  if (ii.hbmColor != NULL) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask != NULL) ::DeleteObject(ii.hbmMask);
  EXPECT_TRUE(::DestroyIcon(hIcon));
}

TEST_F(BarsPaintTest, R1SkinRedrawsKindOnePanesAndCentresSeparators) {
  CExtPaintManagerOffice2007_Impl* pm = static_cast<CExtPaintManagerOffice2007_Impl*>(Look(kR1));
  PaintTestStatusBar bar;
  bar.m_rcClient = RECT{0, 0, 400, 22};
  bar.m_panes.push_back({RECT{2, 3, 150, 20}, 0});
  bar.m_panes.push_back({RECT{154, 3, 230, 20}, 1});
  // Painting only the bar's first 150 columns still redraws the kind-1
  // pane's column (with the bar's top and bottom), and nothing else.
  Canvas canvas(400, 22), whole(400, 22);
  ASSERT_TRUE(pm->StatusBar_PaintBackground(canvas.dc, RECT{0, 0, 150, 22}, &bar));
  ASSERT_TRUE(pm->StatusBar_PaintBackground(whole.dc, RECT{0, 0, 76, 22}, nullptr));
  int nSame = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 76; ++x) nSame += canvas.At(154 + x, y) == whole.At(x, y) ? 1 : 0;
  EXPECT_EQ(nSame, 76 * 22);
  EXPECT_EQ(InkOf(canvas, RECT{150, 0, 154, 22}).nCount, 0);
  EXPECT_EQ(InkOf(canvas, RECT{230, 0, 400, 22}).nCount, 0);
  // The separator (2 pixels wide) in the middle of the 4-pixel room.
  Canvas sep(400, 22, RGB(0, 0, 0));
  ASSERT_TRUE(pm->StatusBar_PaintSeparator(sep.dc, 1, bar.m_panes[0].rc, bar.m_panes[1].rc, &bar));
  const pmtest::Ink ink = InkOf(sep, RECT{0, 0, 400, 22}, COLORREF(-1), RGB(0, 0, 0));
  EXPECT_EQ(pmtest::RectText(ink.rcBox), "151,0,153,22");
}

}  // namespace
