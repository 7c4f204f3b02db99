// The themed controls' test dialog in every look, photographed for people
// to look at (controls_<look>.png in the test's output folder): buttons in
// their kinds and states, the split and menu buttons, the link, the labels,
// the edits with the up-down, the group boxes in their five styles; and
// the split button's drop-down open in every look (dropdown_<look>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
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
      orvo::test::PumpUntilQuiet();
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

COLORREF PixelOf(const orvo::test::Image& image, const RECT& rcImage, int x, int y) {
  return orvo::test::PixelAt(image, x - rcImage.left, y - rcImage.top);
}

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// The screen once two captures in a row are alike (bounded).
orvo::test::Image SteadyShot(const RECT& rc) {
  orvo::test::Image last = orvo::test::CaptureScreen(rc), shot;
  orvo::test::PumpUntil([&] {
    shot = orvo::test::CaptureScreen(rc);
    const bool bSame = shot.pixels == last.pixels;
    last = shot;
    return bSame;
  }, 10000);
  return shot;
}

// Where the screen (in screen coordinates) differs from a painting into the
// menu's client area, over rc (client coordinates) and only where the
// painting left the canvas's fill: "" when nowhere, else how many pixels
// and the first. nPainted counts the pixels compared.
std::string CompareWithPainting(pmtest::DibCanvas& canvas, COLORREF clrFill, const orvo::test::Image& shot,
                                const RECT& rcShot, const RECT& rcMenu, const RECT& rc, int& nPainted) {
  int nWrong = 0;
  std::string first;
  nPainted = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF want = canvas.Color(x, y);
      if (want == clrFill) continue;
      ++nPainted;
      const COLORREF got = PixelOf(shot, rcShot, rcMenu.left + x, rcMenu.top + y);
      if (got == want) continue;
      if (nWrong++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " + std::to_string(want) + " got " +
                std::to_string(got);
    }
  return nWrong == 0 ? std::string() : std::to_string(nWrong) + " pixels, first " + first;
}

// The split button's drop-down, opened by a click on its arrow and
// photographed: where the look joins a menu to the button that opened it,
// the menu's window covers the button, the look's joint and the button's own
// painter draw the button there, no line of the menu's crosses under the
// button (the line the two share is the button's own edge), the menu's frame
// beside the button stays, and the shadows of the two fall right of the
// button and right of and below the menu, never into the menu. Elsewhere the
// menu lies below the button.
void CheckDropDown(CControlsDialog& dlg, const char* pszLook, bool bJoined) {
  const HWND hSplit = dlg.Item(IDC_CT_SPLIT);
  RECT rcButton, rcDialog;
  ::GetWindowRect(hSplit, &rcButton);
  ::GetWindowRect(dlg.m_hWnd, &rcDialog);
  orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 500));
  orvo::test::PumpUntilQuiet();
  const orvo::test::Image before = SteadyShot(rcDialog);
  orvo::test::ClickAt(POINT{rcButton.right - 5, (rcButton.top + rcButton.bottom) / 2});
  ASSERT_TRUE(orvo::test::PumpUntil([] {
    return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr;
  })) << pszLook << ": no drop-down";
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(pMenu, nullptr);
  // The pointer away from the button: its face is that of a button whose
  // menu is open.
  orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 500));
  RECT rcMenu;
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
  RECT rcShot;
  ::UnionRect(&rcShot, &rcDialog, &rcMenu);
  const orvo::test::Image shot = SteadyShot(rcShot);
  ASSERT_TRUE(orvo::test::WritePng(std::string("dropdown_") + pszLook + ".png", shot));
  const RECT rcContent = pMenu->GetContentRect();
  const RECT rcContentScreen{rcMenu.left + rcContent.left, rcMenu.top + rcContent.top, rcMenu.left + rcContent.right,
                             rcMenu.top + rcContent.bottom};
  const POINT ptButton{(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2};
  EXPECT_EQ(pMenu->GetPlacementSide(), bJoined ? 1 : 0) << pszLook;
  EXPECT_EQ(rcContentScreen.left, rcButton.left) << pszLook;
  EXPECT_EQ(rcContentScreen.top, bJoined ? rcButton.bottom - 1 : rcButton.bottom)
      << pszLook << (bJoined ? ": the frames share one line" : ": below the button");
  EXPECT_EQ(::WindowFromPoint(ptButton), bJoined ? pMenu->GetSafeHwnd() : hSplit) << pszLook;
  if (bJoined) {
    // The window's rectangle is the union of button and menu; its region
    // leaves out the rest, so beside the button, above the menu, the
    // dialog is under the pointer.
    const POINT ptBeside{rcContentScreen.right - 2, ptButton.y};
    ASSERT_GT(ptBeside.x, rcButton.right + pMenu->GetShadowSize()) << pszLook << ": the menu is not wider than its button";
    ASSERT_TRUE(::PtInRect(&rcMenu, ptBeside)) << pszLook;
    EXPECT_NE(::WindowFromPoint(ptBeside), pMenu->GetSafeHwnd()) << pszLook << ": the region leaves out beside the button";
  }

  // The menu's content as it paints it alone, its frame included: the
  // screen shows all of it but the line a joined menu shares with its
  // button, and of that line the part beside the button.
  const COLORREF kFill = RGB(1, 2, 3);
  const int cx = rcMenu.right - rcMenu.left, cy = rcMenu.bottom - rcMenu.top;
  pmtest::DibCanvas content(cx, cy, kFill);
  pMenu->PaintContent(content.Dc());
  const int nShared = bJoined ? 1 : 0;
  const RECT rcOwn[] = {
      {rcContent.left, rcContent.top + nShared, rcContent.right, rcContent.bottom},
      {rcButton.right - rcMenu.left, rcContent.top, rcContent.right, rcContent.top + nShared},
  };
  for (const RECT& rc : rcOwn) {
    int nPainted = 0;
    EXPECT_EQ("", CompareWithPainting(content, kFill, shot, rcShot, rcMenu, rc, nPainted))
        << pszLook << ": the menu's content from row " << rc.top << " to " << rc.bottom;
    EXPECT_EQ(nPainted, std::max(0, static_cast<int>((rc.right - rc.left) * (rc.bottom - rc.top)))) << pszLook;
  }
  struct Probe {
    const char* where;
    POINT pt;
  };
  std::vector<Probe> probes = {
      {"right of the menu", {rcContentScreen.right + 1, (rcContentScreen.top + rcContentScreen.bottom) / 2}},
      {"below the menu", {(rcContentScreen.left + rcContentScreen.right) / 2, rcContentScreen.bottom + 1}},
  };
  if (!bJoined) {
    // The button is the dialog's own, untouched by the menu's window.
    EXPECT_FALSE(::PtInRect(&rcMenu, ptButton)) << pszLook;
  } else {
    // Over the button: the look's joint with the button's face on it, drawn
    // by the button's own painter.
    const RECT rcFace{rcButton.left - rcMenu.left, rcButton.top - rcMenu.top, rcButton.right - rcMenu.left,
                      rcButton.bottom - rcMenu.top};
    pmtest::DibCanvas joint(cx, cy, kFill), face(cx, cy, kFill);
    for (pmtest::DibCanvas* pCanvas : {&joint, &face})
      CurrentPaintManager()->PaintMenuCombinedBorder(pCanvas->Dc(), rcFace, rcContent, 1, pMenu, 0);
    CExtButton::PaintIntoPopup(&dlg.m_btnSplit, face.Dc(), *pMenu, rcButton, 1);
    int nPainted = 0;
    EXPECT_EQ("", CompareWithPainting(face, kFill, shot, rcShot, rcMenu, rcFace, nPainted))
        << pszLook << ": the joint and the button's face";
    EXPECT_EQ(nPainted, (rcFace.right - rcFace.left) * (rcFace.bottom - rcFace.top)) << pszLook;
    int nFacePixels = 0;
    for (int y = rcFace.top; y < rcFace.bottom; ++y)
      for (int x = rcFace.left; x < rcFace.right; ++x) nFacePixels += face.Color(x, y) != joint.Color(x, y);
    EXPECT_GT(nFacePixels, 2 * (rcFace.right - rcFace.left + rcFace.bottom - rcFace.top))
        << pszLook << ": the button's painter drew its edges, text and arrow";
    // The button's shadow, joined to the menu's.
    probes.push_back({"right of the button", {rcButton.right + 1, ptButton.y}});
  }
  // The shadows darken the dialog beneath.
  for (const Probe& probe : probes) {
    ASSERT_TRUE(::PtInRect(&rcDialog, probe.pt)) << pszLook << ": " << probe.where << " lies outside the dialog";
    const COLORREF was = PixelOf(before, rcDialog, probe.pt.x, probe.pt.y);
    const COLORREF now = PixelOf(shot, rcShot, probe.pt.x, probe.pt.y);
    EXPECT_LT(Brightness(now) + 15, Brightness(was))
        << pszLook << ": shadow " << probe.where << " at " << probe.pt.x << ", " << probe.pt.y;
  }
}

// In XP and Office 2003 a menu is joined to the button that opened it; the
// Office 2007 looks join menus to bar buttons only.
TEST(ControlsGallery, SplitButtonDropDownInEveryLook) {
  const struct {
    const char* name;
    bool bJoined;
  } kCases[] = {{"classic", false}, {"xp", true}, {"office2003", true}, {"office2007", false}, {"office2007r1", false}};
  static_assert(sizeof(kCases) / sizeof(kCases[0]) == sizeof(pmtest::kLooks) / sizeof(pmtest::kLooks[0]),
                "one case per look");
  for (size_t nLook = 0; nLook < sizeof(kCases) / sizeof(kCases[0]); ++nLook) {
    const pmtest::Look& look = pmtest::kLooks[nLook];
    ASSERT_STREQ(kCases[nLook].name, look.name);
    ASSERT_NE(pmtest::InstallLook(look), nullptr) << look.name;
    orvo::test::RunModalScript([&](CControlsDialog& dlg) {
      CheckDropDown(dlg, look.name, kCases[nLook].bJoined);
      CancelMenuTracking();
      EXPECT_TRUE(orvo::test::PumpUntil([] { return !IsMenuTracking(); })) << look.name;
    });
  }
  InstallPaintManager(nullptr);
}

}  // namespace
