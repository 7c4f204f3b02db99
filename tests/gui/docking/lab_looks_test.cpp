// LAB in each of the five looks, photographed: a docked captioned bar
// (Properties, left), a floating one (Tasks) and the floating Standard
// toolbar beside the other fixed-size bars, the status bar and the view.
// For each look the picture goes to lab-<look>.png in the test's folder;
// the Options arrows of the docked Output bar and of the floating toolbar
// must show on the screen, and probes compare what the screen
// shows of the docked bar's non-client area (caption band, caption text
// area, Close button, splitter, border) with what the bar paints of it into
// a DIB through the same paint manager: the bar's non-client painting must
// reach the screen whole, in every look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "ExtBarNcAreaButton.h"
#include "ExtMemoryDC.h"
#include "dib_canvas.h"
#include "lab_test_kit.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("LabLooksTest") {}
};
CTestApp theApp;

using labtest::At;
using labtest::Hex;
using labtest::Luma;
using labtest::Near;
using labtest::PixelsStandingOut;
using labtest::Probe;
using labtest::PumpUntilIdle;

// What the bar paints of its non-client area, into a DIB of its window's
// size, through a memory DC as the bar's own non-client painting does (so
// that what no painter touches has the same background).
void PaintNcInto(CExtControlBar& bar, orvo::test::DibCanvas& canvas) {
  CDC dc;
  dc.Attach(canvas.dc());
  {
    const RECT rcWhole{0, 0, canvas.width(), canvas.height()};
    CExtMemoryDC memory(&dc, &rcWhole, CExtMemoryDC::kDefault);
    bar.PaintNcArea(memory);
  }
  dc.Detach();
}

// How far the caption's text stands out of its fill: the largest
// difference in brightness between a pixel of the text's part of the
// caption and the fill of the same row, read just left of the Close
// button where no text reaches.
int CaptionTextContrast(orvo::test::DibCanvas& canvas, const RECT& rcCaption, const RECT& rcClose) {
  int nMost = 0;
  for (int y = rcCaption.top + 1; y < rcCaption.bottom - 1; ++y) {
    const int nFill = Luma(canvas.Color(rcClose.left - 3, y));
    for (int x = rcCaption.left + 2; x < rcClose.left - 8; ++x)
      nMost = std::max(nMost, std::abs(Luma(canvas.Color(x, y)) - nFill));
  }
  return nMost;
}

TEST(LabLooks, CaptionsDockedAndFloatingInEachLook) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    CLabFrame* pFrame = labtest::OpenLab("lab_looks.log", nLook, CRect(20, 20, 820, 580), 1000);
    ASSERT_NE(nullptr, pFrame);
    CExtControlBar* pTasks = pFrame->LabBar(kLabTasks);
    CExtControlBar* pProperties = pFrame->LabBar(kLabProperties);
    CExtControlBar* pStandard = pFrame->LabBar(kLabStandard);
    ASSERT_TRUE(pTasks->FloatBar(POINT{420, 200}));
    ASSERT_TRUE(pStandard->FloatBar(POINT{180, 330}));
    pFrame->RecalcLayout();
    PumpUntilIdle(10000);
    ASSERT_TRUE(pTasks->BarIsFloating());
    ASSERT_TRUE(pStandard->BarIsFloating());
    ASSERT_TRUE(pProperties->HasGripper());
    RECT rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    const orvo::test::Image shot = orvo::test::CaptureScreen(rcFrame);
    const std::string strPng = std::string("lab-") + pmtest::kLooks[nLook].name + ".png";
    EXPECT_TRUE(orvo::test::WritePng(strPng, shot)) << strPng;
    // What the bar paints of its non-client area.
    RECT rcBar;
    pProperties->GetWindowRect(&rcBar);
    orvo::test::DibCanvas canvas(rcBar.right - rcBar.left, rcBar.bottom - rcBar.top);
    ASSERT_TRUE(canvas.ok());
    PaintNcInto(*pProperties, canvas);
    const RECT rcCaption = pProperties->GetCaptionRect();
    const RECT rcClose = pProperties->GetCaptionButton(0)->GetRect();
    const RECT rcRow = pProperties->GetRowSplitterRect();
    const Probe probes[] = {
        {"caption start", {rcCaption.left + 1, (rcCaption.top + rcCaption.bottom) / 2}},
        {"caption before the button", {rcClose.left - 4, (rcCaption.top + rcCaption.bottom) / 2}},
        {"close button centre", {(rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2}},
        {"close button corner", {rcClose.left + 1, rcClose.top + 1}},
        {"row splitter", {(rcRow.left + rcRow.right) / 2, (rcRow.top + rcRow.bottom) / 2}},
        {"window corner", {0, rcBar.bottom - rcBar.top - 1}},
    };
    for (const Probe& p : probes) {
      const COLORREF clrPainted = canvas.Color(p.pt.x, p.pt.y);
      const COLORREF clrScreen = At(shot, rcBar.left - rcFrame.left + p.pt.x, rcBar.top - rcFrame.top + p.pt.y);
      // Gradients may be drawn a step apart by the screen's and the DIB's
      // renderers.
      EXPECT_TRUE(Near(clrPainted, clrScreen, 6))
          << p.name << " at " << p.pt.x << "," << p.pt.y << ": painted " << Hex(clrPainted) << ", screen "
          << Hex(clrScreen);
    }
    // The docked Output bar's Options button shows its arrow on the screen:
    // pixels that stand out of the button's fill.
    CExtControlBar* pOutput = pFrame->LabBar(kLabOutput);
    const CExtBarNcAreaButton* pOptions = pOutput->GetCaptionButton(1);
    ASSERT_NE(nullptr, pOptions);
    ASSERT_TRUE(pOptions->IsVisible());
    RECT rcOutput;
    pOutput->GetWindowRect(&rcOutput);
    const RECT rcArrow = pOptions->GetRect();
    const int nArrow = PixelsStandingOut(shot, rcArrow, rcOutput.left - rcFrame.left, rcOutput.top - rcFrame.top);
    EXPECT_GE(nArrow, 10) << "the Options arrow in " << rcArrow.left << "," << rcArrow.top << "," << rcArrow.right
                          << "," << rcArrow.bottom << " of the Output bar";
    // So does the floating Standard toolbar's, in its floating frame.
    const CExtBarNcAreaButton* pToolbarOptions = pStandard->GetCaptionButton(1);
    ASSERT_NE(nullptr, pToolbarOptions);
    ASSERT_TRUE(pToolbarOptions->IsVisible());
    RECT rcMini;
    pStandard->GetParentFrame()->GetWindowRect(&rcMini);
    const RECT rcToolbarArrow = pToolbarOptions->GetRect();
    EXPECT_GE(PixelsStandingOut(shot, rcToolbarArrow, rcMini.left - rcFrame.left, rcMini.top - rcFrame.top), 10)
        << "the Options arrow in " << rcToolbarArrow.left << "," << rcToolbarArrow.top << "," << rcToolbarArrow.right
        << "," << rcToolbarArrow.bottom << " of the floating Standard toolbar's frame";
    // The caption carries its text and its button: along its middle row
    // the screen shows more than the band's fill.
    std::set<COLORREF> colours;
    for (int x = rcCaption.left; x < rcCaption.right; ++x)
      colours.insert(At(shot, rcBar.left - rcFrame.left + x, rcBar.top - rcFrame.top + (rcCaption.top + rcCaption.bottom) / 2));
    EXPECT_GE(colours.size(), 3u) << "fill, text and button glyph";
    // The caption's text stands out of its fill, inactive and with the
    // focus inside the bar (active): a quarter of the brightness range at
    // least.
    const int nInactive = CaptionTextContrast(canvas, rcCaption, rcClose);
    EXPECT_FALSE(pProperties->IsCaptionActive());
    EXPECT_GE(nInactive, 64) << "inactive caption text against its fill";
    pProperties->GetDlgItem(kLabPanelChild)->SetFocus();
    pProperties->OnUpdateCmdUI(pFrame, FALSE);
    PumpUntilIdle(2000);
    EXPECT_TRUE(pProperties->IsCaptionActive());
    orvo::test::DibCanvas active(canvas.width(), canvas.height());
    ASSERT_TRUE(active.ok());
    PaintNcInto(*pProperties, active);
    const std::string strActivePng = std::string("lab-") + pmtest::kLooks[nLook].name + "-active-caption.png";
    EXPECT_TRUE(orvo::test::WritePng(strActivePng, orvo::test::CaptureScreen(rcBar))) << strActivePng;
    EXPECT_GE(CaptionTextContrast(active, rcCaption, rcClose), 64) << "active caption text against its fill";
    labtest::CloseLab(pFrame, 2000);
  }
  std::remove("lab_looks.log");
}

}  // namespace
