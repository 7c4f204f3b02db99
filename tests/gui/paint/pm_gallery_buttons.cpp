/*
 * Draws push buttons, check boxes, radio buttons, a group box and I-beam marks in their various
 * states for one paint manager. The row functions walk tables or state counters, turn each entry
 * into a paint-data structure and pass it to the manager. pWindow only goes along as the asking
 * window; the states shown come from the tables and counters, not from it. PaintButtonsGallery
 * sets a static pointer of the manager class around all the rows, so they have to run inside that
 * span. WriteButtonsGallery supplies the canvas and saves it as a PNG.
 */
#include "pm_gallery_buttons.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ExtCmdIcon.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "dib_canvas.h"
#include "pm_gallery.h"

namespace pmtest {

namespace {

// FrameRect draws its one-pixel line inside rc, so a sample placed in the frame has to be inset by
// one pixel.
void FrameRectGrey(HDC hDC, const RECT& rc) {
  HBRUSH hBrush = ::CreateSolidBrush(RGB(200, 200, 200));
  ::FrameRect(hDC, &rc, hBrush);
  ::DeleteObject(hBrush);
}

// One push button of the gallery, described by its differences from a
// plain enabled, bordered, horizontal button.
struct ButtonCase {
  const char* label;
  const char* text;
  // The tables fill these fields by position, so a flag added or moved here shifts the meaning of
  // every row. In "split pushed" the true values are hover, pushed, enabled, drop-down and split.
  bool bHover, bPushed, bEnabled, bDefault, bFocus, bFlat, bDropDown, bSplit, bPushedDropDown, bRtl;
  int nIcon;  // 0 none, 1 left, 2 after the text (right alignment)
  UINT nSysCmd;
};

// pIcon reaches the paint data only when nIcon is set. All rows of a table can therefore share one
// icon, and a caller whose cases have none may pass null.
void PaintButton(CExtPaintManager& pm, CDC& dc, const RECT& rc, const ButtonCase& c, CWnd* pWindow,
                 CExtCmdIcon* pIcon, bool bHorizontal = true) {
  UINT nFormat = kExtTextCenter | kExtTextVCenter;
  if (c.nIcon == 2) nFormat = kExtTextRight | kExtTextVCenter;
  // No horizontal flag is given, which is the left-hand case; nIcon 0 keeps the centred format
  // from above.
  if (c.nIcon == 1) nFormat = kExtTextVCenter;
  PushButtonPaintData d(pWindow, bHorizontal, rc, c.text, c.nIcon != 0 ? pIcon : nullptr, c.bFlat, c.bHover,
                        c.bPushed, false, c.bEnabled, true, c.bFocus, c.bDefault, nFormat, nullptr, c.bDropDown,
                        c.nSysCmd, false);
  // These three are not constructor arguments, so they have to be set between building the data
  // and painting.
  d.SeparatedDropDown = c.bSplit;
  d.PushedDropDown = c.bPushedDropDown;
  d.ForceRightToLeft = c.bRtl;
  pm.PaintPushButton(dc, d);
}

void PushButtonRows(CExtPaintManager& pm, CDC& dc, CWnd* pWindow, CExtCmdIcon* pIcon, int y) {
  // The rows go from plain states through drop-down and split buttons to icon placement. The label
  // is printed above the button, while the text is what the button itself shows.
  const ButtonCase rows[3][8] = {
      {{"normal", "OK", false, false, true, false, false, false, false, false, false, false, 0, 0},
       {"hover", "OK", true, false, true, false, false, false, false, false, false, false, 0, 0},
       {"pushed", "OK", false, true, true, false, false, false, false, false, false, false, 0, 0},
       {"hot+pushed", "OK", true, true, true, false, false, false, false, false, false, false, 0, 0},
       {"disabled", "Disabled", false, false, false, false, true, false, false, false, false, false, 0, 0},
       {"default+focus", "Default", false, false, true, true, true, false, false, false, false, false, 0, 0},
       {"flat", "Flat", false, false, true, false, false, true, false, false, false, false, 0, 0},
       {"flat hover", "Flat", true, false, true, false, false, true, false, false, false, false, 0, 0}},
      {{"drop-down", "Send", false, false, true, false, false, false, true, false, false, false, 0, 0},
       {"dd hover", "Send", true, false, true, false, false, false, true, false, false, false, 0, 0},
       {"split", "Call", false, false, true, false, false, false, true, true, false, false, 0, 0},
       {"split hover", "Call", true, false, true, false, false, false, true, true, false, false, 0, 0},
       {"split pushed", "Call", true, true, true, false, false, false, true, true, false, false, 0, 0},
       {"split dd pushed", "Call", true, false, true, false, false, false, true, true, true, false, 0, 0},
       {"rtl dd", "Send", false, false, true, false, false, false, true, false, false, true, 0, 0},
       {"rtl split hot", "Call", true, false, true, false, false, false, true, true, false, true, 0, 0}},
      {{"icon left", "Files", false, false, true, false, false, false, false, false, false, false, 1, 0},
       {"icon right", "Files", false, false, true, false, false, false, false, false, false, false, 2, 0},
       {"icon only", "", false, false, true, false, false, false, false, false, false, false, 1, 0},
       {"icon hover", "Files", true, false, true, false, false, false, false, false, false, false, 1, 0},
       {"icon pushed", "Files", true, true, true, false, false, false, false, false, false, false, 1, 0},
       {"icon disabled", "Files", false, false, false, false, false, false, false, false, false, false, 1, 0},
       {"rtl icon", "Files", false, false, true, false, false, false, false, false, false, true, 1, 0},
       {"&Mnemonic", "&Mnemonic", false, false, true, false, false, false, false, false, false, false, 0, 0}},
  };
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 8; ++i) {
      // Buttons are 88 wide on a 93-pixel step. "split pushed" is r = 1, i = 4: with y = 28 it
      // covers {380, 94, 468, 120}, and its label stands at y = 78.
      const int x = 8 + i * 93;
      GalleryLabel(pm, dc, x, y + r * 50, rows[r][i].label);
      PaintButton(pm, dc, RECT{x, y + r * 50 + 16, x + 88, y + r * 50 + 42}, rows[r][i], pWindow, pIcon);
    }
  }
}

void SmallButtonsRow(CExtPaintManager& pm, CDC& dc, CWnd* pWindow, int y) {
  GalleryLabel(pm, dc, 8, y, "system glyphs: normal / hover / disabled; simple buttons on a window, in a menu");
  const UINT cmds[] = {SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CONTEXTHELP};
  int x = 8;
  // State 0 is normal, 1 hover and 2 disabled: the hover flag is set only for 1, and the enabled
  // flag is cleared only for 2.
  for (int nState = 0; nState < 3; ++nState) {
    for (UINT nCmd : cmds) {
      ButtonCase c{"", "", nState == 1, false, nState != 2, false, false, true, false, false, false, false, 0, nCmd};
      // Replaces the true given in the initialiser, so only the normal group is flat; the hover
      // and disabled groups are painted as buttons that are not flat.
      c.bFlat = nState == 0;
      PaintButton(pm, dc, RECT{x, y + 16, x + 22, y + 38}, c, pWindow, nullptr);
      x += 25;
    }
    // Five buttons at 25 pixels plus this gap put the groups at x = 8, 143 and 278, and the simple
    // buttons from 413 on.
    x += 10;
  }
  pm.PaintPushButtonSimple(dc, false, false, true, RECT{x, y + 16, x + 17, y + 38}, pWindow, 0);
  pm.PaintPushButtonSimple(dc, true, false, false, RECT{x + 20, y + 16, x + 37, y + 38}, pWindow, 0);
  // As a menu draws its scroll buttons: at rest and hot.
  CExtPopupMenuWnd menu;
  // The menu is only constructed, not opened; it serves as the asking window in place of pWindow.
  // The rectangles are also wider and lower than the pair before, 40 x 14 instead of 17 x 22.
  pm.PaintPushButtonSimple(dc, false, false, true, RECT{x + 47, y + 16, x + 87, y + 30}, &menu, 0);
  pm.PaintPushButtonSimple(dc, true, false, false, RECT{x + 90, y + 16, x + 130, y + 30}, &menu, 0);
}

void VerticalRow(CExtPaintManager& pm, CDC& dc, CWnd* pWindow, CExtCmdIcon* pIcon, int y) {
  GalleryLabel(pm, dc, 8, y, "vertical: normal, hover, pushed, disabled, drop-down, icon; word break");
  // The labels are empty because the heading names the cases, so the table and the heading have to
  // keep the same order.
  const ButtonCase cases[] = {
      {"", "Contacts", false, false, true, false, false, false, false, false, false, false, 0, 0},
      {"", "Contacts", true, false, true, false, false, false, false, false, false, false, 0, 0},
      {"", "Contacts", false, true, true, false, false, false, false, false, false, false, 0, 0},
      {"", "&Disabled", false, false, false, false, false, false, false, false, false, false, 0, 0},
      {"", "&History", true, false, true, false, false, false, true, true, false, false, 0, 0},
      {"", "Files", false, false, true, false, false, false, false, false, false, false, 1, 0},
  };
  int x = 8;
  for (const ButtonCase& c : cases) {
    // The final false asks for a vertical button, and the rectangle is upright to match, 26 x 100.
    PaintButton(pm, dc, RECT{x, y + 16, x + 26, y + 116}, c, pWindow, pIcon, false);
    x += 32;
  }
  // Built directly instead of through PaintButton, because ButtonCase has no field for word
  // breaking.
  PushButtonPaintData d(pWindow, true, RECT{x + 10, y + 16, x + 130, y + 60}, "A long caption that wraps",
                        nullptr, false, false, false, false, true, true, false, false, kExtTextCenter, nullptr, false, 0,
                        false);
  d.WordBreak = 1;
  pm.PaintPushButton(dc, d);
}

void CheckRadioRows(CExtPaintManager& pm, CDC& dc, CWnd* pWindow, int y) {
  HDC hDC = dc.GetSafeHdc();
  GalleryLabel(pm, dc, 8, y, "check boxes and radio buttons, states 0-11 (off/on/mixed x normal, pressed, hot, disabled)");
  for (int nRadio = 0; nRadio < 2; ++nRadio) {
    for (int nState = 0; nState < 12; ++nState) {
      const int x = 8 + nState * 62;
      const int yRow = y + 16 + nRadio * 24;
      // Room for the longest label, "R11", and its terminator. The buffer lives until the end of
      // the pass, so it is still valid when d is painted.
      char text[8];
      std::snprintf(text, sizeof(text), "%c%d", nRadio ? 'R' : 'C', nState);
      // The state number holds two values: nState / 3 is the condition and nState % 3 the mark.
      // State 7 is hot and on, since 7 / 3 = 2 and 7 % 3 = 1. The hot, pressed and enabled flags
      // passed below are derived from the same number and must agree with it.
      const bool bEnabled = nState < 9;
      CheckRadioPaintData d(pWindow, nState, RECT{x, yRow, x + 58, yRow + 20}, text, 0, nullptr, false, false,
                            nState >= 6 && nState < 9, nState >= 3 && nState < 6, bEnabled, false);
      if (nRadio)
        pm.PaintRadioButton(dc, d);
      else
        pm.PaintCheckButton(dc, d);
    }
  }
  // Layouts: top, bottom, centre, box on the right, multi-line, focus.
  const int yLayout = y + 70;
  const struct {
    UINT nAlign;
    bool bRight, bMulti, bFocus;
    const char* text;
  } layouts[] = {{4, false, false, false, "top"},           {16, false, false, false, "bottom"},
                 {0, false, false, false, "centre"},        {2, true, false, false, "box right"},
                 {0, false, true, false, "two lines of text"}, {0, false, false, true, "focus"}};
  int x = 8;
  for (const auto& l : layouts) {
    const RECT rc{x, yLayout, x + 112, yLayout + 40};
    FrameRectGrey(hDC, rc);
    // State 1, on and normal, is used for every layout, so the samples differ only in placement,
    // text and focus. The one-pixel inset keeps the painting off the grey frame.
    CheckRadioPaintData d(pWindow, 1, RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, l.text, l.nAlign,
                          nullptr, l.bRight, l.bMulti, false, false, true, l.bFocus);
    if (l.bMulti) {
      // Cuts the width from 110 to 70 pixels to leave the text less room on one line. The grey
      // frame is already drawn and still shows the full cell.
      d.Rect.right = d.Rect.left + 70;
    }
    pm.PaintCheckButton(dc, d);
    x += 124;
  }
}

void FramesRow(CExtPaintManager& pm, CDC& dc, CWnd* pWindow, int y) {
  GalleryLabel(pm, dc, 8, y, "group box, I-beam marks (left, right, top, bottom), double frame");
  pm.PaintGroupBoxFrame(dc, RECT{8, y + 20, 208, y + 80}, pWindow, 0);
  // The first two rectangles are upright, 20 x 50, and the last two lie flat, 60 x 20. The last
  // argument of the calls below tells these kinds apart. The one before it picks the left or top
  // mark when true and the right or bottom mark when false.
  const RECT rcMarks[] = {{240, y + 24, 260, y + 74}, {280, y + 24, 300, y + 74}, {320, y + 30, 380, y + 50},
                          {400, y + 30, 460, y + 50}};
  pm.PaintIBeamMark(dc, rcMarks[0], true, true);
  pm.PaintIBeamMark(dc, rcMarks[1], false, true);
  pm.PaintIBeamMark(dc, rcMarks[2], true, false);
  pm.PaintIBeamMark(dc, rcMarks[3], false, false);
  pm.PaintDoubleFrame(dc, RECT{490, y + 24, 560, y + 74});
}

}  // namespace

void PaintButtonsGallery(CExtPaintManager& pm, HDC hDC, CWnd* pWindow) {
  CDC dc;
  dc.Attach(hDC);
  const RECT rcAll{0, 0, kButtonsGalleryWidth, kButtonsGalleryHeight};
  pm.FillDockerBackground(true, dc, rcAll, rcAll);
  char title[160];
  std::snprintf(title, sizeof(title), "%s: buttons, visual styles %s", pm.GetRuntimeClass()->m_lpszClassName,
                g_PaintManager.m_UxTheme.IsUsable(true) ? "usable" : "not usable");
  GalleryLabel(pm, dc, 8, 6, title);

  CExtCmdIcon icon;
  icon.AssignFromHICON(CreateFramedIcon16(RGB(200, 40, 40)), false);
  // The skinned look paints the parent's background only for a button
  // that draws into its parent's DC; the gallery is its own DC.
  CWnd* pOldOwn = CExtPaintManager::g_pButtonPaintingOwnDc;
  // Has to be set before the first row is painted and stays in force for all five blocks.
  CExtPaintManager::g_pButtonPaintingOwnDc = pWindow;
  // The positions are fixed by hand. This block ends at 28 + 100 + 42 = 170 and the next starts at
  // 182, so a block that grows needs the later offsets moved down.
  PushButtonRows(pm, dc, pWindow, &icon, 28);
  SmallButtonsRow(pm, dc, pWindow, 182);
  VerticalRow(pm, dc, pWindow, &icon, 226);
  CheckRadioRows(pm, dc, pWindow, 352);
  FramesRow(pm, dc, pWindow, 472);
  // The pointer is static and would outlive this call, while WriteAllPages destroys its button at
  // the end. The previous value therefore goes back here.
  CExtPaintManager::g_pButtonPaintingOwnDc = pOldOwn;
  // The DC belongs to the caller, so it is released before the destructor of dc could delete it.
  dc.Detach();
}

bool WriteButtonsGallery(CExtPaintManager& pm, CWnd* pWindow, const std::string& base) {
  orvo::test::DibCanvas canvas(kButtonsGalleryWidth, kButtonsGalleryHeight);
  // Without a usable canvas nothing is painted or saved, and WriteAllPages counts the page as
  // failed.
  if (!canvas.ok()) return false;
  canvas.Fill(RGB(255, 255, 255), 255);
  PaintButtonsGallery(pm, canvas.dc(), pWindow);
  return canvas.SavePng(base + ".png");
}

}  // namespace pmtest
