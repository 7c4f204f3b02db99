// The themed controls' test dialog in every look, photographed for people
// to look at (controls_<look>.png in the test's output folder): buttons in
// their kinds and states, the split and menu buttons, the link, the labels,
// the edits with the up-down, the group boxes in their five styles.
#include <gtest/gtest.h>

#include <set>

#include "ExtPmHolder.h"
#include "controls_dialog.h"
#include "controls_test_kit.h"
#include "pm_looks.h"
#include "screen_capture.h"

using orvo::test::CControlsDialog;

namespace {

class CGalleryTestApp : public CWinApp {
 public:
  CGalleryTestApp() : CWinApp("ControlsGallery") {}
};
CGalleryTestApp theApp;

TEST(ControlsGallery, TheDialogInEveryLook) {
  for (const pmtest::Look& look : pmtest::kLooks) {
    pmtest::InstallLook(look);
    orvo::test::Image image;
    orvo::test::RunModalScript([&](CControlsDialog& dlg) {
      // Some states worth seeing: checked boxes, a visited link, text in
      // the edits, the pointer away from every control.
      dlg.m_btnCheck.SetCheck(BST_CHECKED);
      dlg.m_btnRadio2.SetCheck(BST_CHECKED);
      dlg.m_link.m_nLinkOptions |= CExtHyperLinkButton::kLinkVisited;
      dlg.m_edit.SetWindowText("12");
      dlg.m_editFlat.SetWindowText("No border");
      dlg.m_editReadOnly.SetWindowText("Read-only");
      orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 500));
      dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      orvo::test::PumpIdle(200);
      RECT rc;
      ::GetWindowRect(dlg.m_hWnd, &rc);
      image = orvo::test::CaptureScreen(rc);
    });
    const std::string name = std::string("controls_") + look.name + ".png";
    ASSERT_TRUE(orvo::test::WritePng(name, image)) << name;
    // A picture, not a blank: many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < image.pixels.size(); i += 3)
      colours.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u) << name;
  }
  InstallPaintManager(nullptr);
}

}  // namespace
