/*
 * Draws the page of docking captions, bar borders, grippers and status bars for one paint manager.
 * The samples build test bar objects on the stack, describe the wanted state in a paint-data
 * structure and hand that to the manager. The status-bar sample offers the background and each
 * pane to the manager first and paints a plain version itself when the manager declines.
 * WriteBarsGallery owns the canvas; PaintBarsGallery only borrows its DC and lays out the two
 * blocks.
 */
#include "pm_gallery_bars.h"

#include <cstdio>
#include <cstring>

#include "ExtPmHolder.h"
#include "ExtPmStatusLogic.h"
#include "dib_canvas.h"
#include "pm_gallery.h"
#include "pm_stand_ins.h"

namespace pmtest {

namespace {

// A cell includes a 16-pixel label strip above and a 10-pixel margin on the right, so the bar
// itself is 166 x 68.
enum : int { kCellWidth = 176, kCellHeight = 84, kCaption = 18, kBorder = 3 };

// bGripper makes a toolbar the painted bar instead of a plain control bar. bVertical puts the
// caption strip at the left edge instead of along the top.
struct CaptionCell {
  const char* label;
  bool bGripper, bActive, bFloating, bVertical, bRightToLeft;
  const char* text;
};

const CaptionCell kCells[] = {
    {"gripper", true, false, false, true, false, ""},
    {"active", false, true, false, false, false, "Contacts"},
    {"inactive", false, false, false, false, false, "Contacts"},
    {"floating", false, false, true, false, false, "Contacts"},
    {"vertical", false, true, false, true, false, "Contacts"},
    {"right-to-left", false, true, false, false, true, "Contacts"},
    {"long text", false, false, false, false, false, "Conversation history with every contact"},
    {"long text, floating toolbar", true, false, true, false, false, "Conversation history with every contact"},
};

RECT Deflated(const RECT& rc, int n) { return RECT{rc.left + n, rc.top + n, rc.right - n, rc.bottom - n}; }

// For a horizontal caption at x = 8, y = 48 the bar is {8, 64, 174, 132} and the inside of the
// 3-pixel border is {11, 67, 171, 129}. The caption takes the rows 67 to 84 and the white client
// area starts at 85.
void PaintCaptionCell(CExtPaintManager& pm, CDC& dc, const CaptionCell& cell, int x, int y) {
  GalleryLabel(pm, dc, x, y, cell.label);
  const RECT rcBar{x, y + 16, x + kCellWidth - 10, y + kCellHeight};
  CExtControlBar captionBar;
  PaintTestToolBar toolBar;
  CExtControlBar* pBar = cell.bGripper ? static_cast<CExtControlBar*>(&toolBar) : &captionBar;
  toolBar.m_bDocked = !cell.bFloating;
  PaintTestMiniFrame frame;
  frame.m_pBar = pBar;
  // A floating bar is painted on behalf of its mini frame, which leads back to the bar through
  // m_pBar. A docked bar is its own source.
  CObject* pSource = cell.bFloating ? static_cast<CObject*>(&frame) : pBar;
  const RECT rcInside = Deflated(rcBar, kBorder);
  RECT rcCaption = rcInside, rcClient = rcInside;
  if (cell.bVertical) {
    // A gripper strip is 10 pixels wide, an upright caption 18. The client area starts where the
    // strip ends, so the two never overlap.
    rcCaption.right = rcCaption.left + (cell.bGripper ? 10 : kCaption);
    rcClient.left = rcCaption.right;
  } else {
    rcCaption.bottom = rcCaption.top + kCaption;
    rcClient.top = rcCaption.bottom;
  }
  ::FillRect(dc.GetSafeHdc(), &rcClient, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ControlBarBordersPaintData borders(pSource, rcBar, rcClient, cell.bActive, cell.bFloating, !cell.bGripper,
                                     !cell.bGripper);
  // The borders go first, so the caption painted afterwards lies on top wherever the two meet.
  pm.PaintControlBarBorders(dc, borders);
  RECT rcText = rcCaption;
  if (cell.bVertical) {
    // Only the two ends along the text direction are trimmed: top and bottom for an upright
    // caption, left and right otherwise.
    rcText.top += 2;
    rcText.bottom -= 2;
  } else {
    rcText.left += 3;
    rcText.right -= 3;
  }
  DockingCaptionPaintData caption(pSource, rcCaption, rcText, cell.bActive, cell.bFloating, cell.bVertical,
                                  !cell.bGripper, cell.text, cell.bRightToLeft);
  pm.PaintDockingCaption(dc, caption);
}

void CaptionRows(CExtPaintManager& pm, CDC& dc, int y) {
  GalleryLabel(pm, dc, 8, y, "docking captions and bar borders");
  const int nPerRow = 4;
  for (size_t i = 0; i < sizeof(kCells) / sizeof(kCells[0]); ++i) {
    const int nCol = static_cast<int>(i) % nPerRow, nRow = static_cast<int>(i) / nPerRow;
    // Cell 5 goes to column 1, row 1: x = 8 + 186 = 194 and y + 20 + 94.
    PaintCaptionCell(pm, dc, kCells[i], 8 + nCol * (kCellWidth + 10), y + 20 + nRow * (kCellHeight + 10));
  }
  // A horizontal gripper (a bar docked at the left or right edge).
  PaintTestToolBar toolBar;
  // The 2 is the number of rows that eight cells fill at four per row. A ninth cell would start a
  // third row exactly here and draw over the grippers, so this has to grow with kCells.
  const int yGrip = y + 20 + 2 * (kCellHeight + 10);
  GalleryLabel(pm, dc, 8, yGrip, "gripper of a vertical toolbar; menu bar");
  const RECT rcGrip{8, yGrip + 18, 130, yGrip + 28};
  // The caption and text rectangles are the same because a gripper has no text. This strip lies
  // flat, 122 x 10; the menu bar's below is upright, 10 x 22.
  DockingCaptionPaintData grip(&toolBar, rcGrip, rcGrip, false, false, false, false, "", false);
  pm.PaintDockingCaption(dc, grip);
  PaintTestMenuBar menuBar;
  const RECT rcMenuGrip{150, yGrip + 18, 160, yGrip + 40};
  DockingCaptionPaintData menuGrip(&menuBar, rcMenuGrip, rcMenuGrip, false, false, true, false, "", false);
  pm.PaintDockingCaption(dc, menuGrip);
}

void StatusRows(CExtPaintManager& pm, CDC& dc, int y) {
  GalleryLabel(pm, dc, 8, y, "status bars 400 x 22: top border; 3D top and bottom borders with disabled "
                             "pane text hidden (option 8)");
  PaintStatusBarSample(pm, dc, RECT{8, y + 18, 408, y + 40}, ExtPmStatus::kBorderTop, 0);
  PaintStatusBarSample(pm, dc, RECT{8, y + 48, 408, y + 70},
                       ExtPmStatus::kBorderTop | ExtPmStatus::kBorderBottom | ExtPmStatus::kBorder3d,
                       ExtPmStatusBarFacts::kOptionHideDisabledText);
}

}  // namespace

void PaintStatusBarSample(CExtPaintManager& pm, CDC& dc, const RECT& rcBar, DWORD dwStyle, DWORD dwOptions) {
  HDC hDC = dc.GetSafeHdc();
  // A status bar paints at the origin of its window: the sample moves the
  // origin to the bar's corner.
  POINT ptOld;
  ::OffsetViewportOrgEx(hDC, rcBar.left, rcBar.top, &ptOld);
  // All coordinates from here on are relative to the bar's corner, so a 400 x 22 bar gives {0, 0,
  // 400, 22} wherever it sits on the page.
  const RECT rc{0, 0, rcBar.right - rcBar.left, rcBar.bottom - rcBar.top};
  PaintTestStatusBar bar;
  bar.m_dwOptions = dwOptions;
  bar.m_rcClient = rc;
  const int nTop = rc.top + 3, nBottom = rc.bottom - 2;
  // In a 400-pixel bar the last pane ends at 380. Each pane starts 4 pixels after the one before,
  // so they begin at 2, 154, 234 and 304. A bar of 324 pixels or less would leave the last pane no
  // width.
  const int rights[] = {150, 230, 300, rc.right - 20};
  int nLeft = 2;
  for (int i = 0; i < 4; ++i) {
    bar.m_panes.push_back({RECT{nLeft, nTop, rights[i], nBottom}, i == 3 ? 1 : 0});
    nLeft = rights[i] + 4;
  }
  // The manager is asked for a background only if it calls the bar skinned. If either answer is
  // no, the bar gets a flat face-colour fill.
  if (!pm.StatusBar_IsSkinned(&bar) || !pm.StatusBar_PaintBackground(dc, rc, &bar)) {
    HBRUSH hFace = ::CreateSolidBrush(pm.GetColor(COLOR_3DFACE));
    ::FillRect(hDC, &rc, hFace);
    ::DeleteObject(hFace);
  }
  StatusPanePaintData borders(&bar, 0, dwStyle, rc);
  pm.PaintStatusPane(dc, borders);
  const char* texts[] = {"Ready", "Muted", "Online", "Calls: 2"};
  const DWORD styles[] = {0, ExtPmStatusBarFacts::kPaneDisabled, 0, 0};
  // Belongs to this function, which destroys it after the loop. Only the third pane shows it.
  HICON hIcon = CreateFramedIcon16(RGB(40, 160, 40));
  HGDIOBJ hOldFont = ::SelectObject(hDC, pm.Font(CExtPaintManager::kFontNormal));
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
  for (int i = 0; i < 4; ++i) {
    const RECT rcPane = bar.m_panes[static_cast<size_t>(i)].rc;
    // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX keeps an ampersand in the
    // text from becoming an underline.
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    HICON hPaneIcon = i == 2 ? hIcon : NULL;
    // A true result ends the work on this pane. Otherwise the frame, the icon and the text are
    // drawn here, in that order.
    if (!pm.StatusBar_PaintPane(dc, 0, rcPane, styles[i], hPaneIcon, texts[i], nFormat, &bar)) {
      StatusPanePaintData frame(&bar, StatusPanePaintData::kPaneFrame, dwStyle, rcPane);
      pm.PaintStatusPane(dc, frame);
      RECT rcText{rcPane.left + 2, rcPane.top + 1, rcPane.right - 2, rcPane.bottom - 1};
      if (hPaneIcon != NULL) {
        ::DrawIconEx(hDC, rcText.left, rcText.top, hPaneIcon, 16, 16, 0, NULL, DI_NORMAL);
        // Leaves one pixel between the 16-pixel icon and the text.
        rcText.left += 17;
      }
      const bool bDisabled = (styles[i] & ExtPmStatusBarFacts::kPaneDisabled) != 0;
      ::SetTextColor(hDC, pm.GetColor(bDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      ::DrawTextA(hDC, texts[i], -1, &rcText, nFormat);
    }
    // A separator needs the pane before it, so four panes make three separators.
    if (i > 0) pm.StatusBar_PaintSeparator(dc, i, bar.m_panes[static_cast<size_t>(i - 1)].rc, rcPane, &bar);
  }
  ::SetBkMode(hDC, nOldMode);
  ::SelectObject(hDC, hOldFont);
  ::DestroyIcon(hIcon);
  // Takes the last 18 pixels, 382 to 399 in a 400-pixel bar, just past the last pane. The old
  // viewport origin comes back only after this call, because the gripper is placed in bar
  // coordinates too.
  pm.PaintResizingGripper(dc, RECT{rc.right - 18, rc.top + 2, rc.right, rc.bottom}, &bar, 0);
  ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, NULL);
}

void PaintBarsGallery(CExtPaintManager& pm, HDC hDC) {
  CDC dc;
  dc.Attach(hDC);
  const RECT rcAll{0, 0, kBarsGalleryWidth, kBarsGalleryHeight};
  pm.FillDockerBackground(true, dc, rcAll, rcAll);
  char title[120];
  std::snprintf(title, sizeof(title), "%s: bars", pm.GetRuntimeClass()->m_lpszClassName);
  GalleryLabel(pm, dc, 8, 6, title);
  CaptionRows(pm, dc, 28);
  StatusRows(pm, dc, 320);
  // Gives the handle back before dc goes out of scope, since a CDC deletes a DC that is still
  // attached to it and this one belongs to the caller.
  dc.Detach();
}

bool WriteBarsGallery(CExtPaintManager& pm, const std::string& base) {
  orvo::test::DibCanvas canvas(kBarsGalleryWidth, kBarsGalleryHeight);
  if (!canvas.ok()) return false;
  canvas.Fill(RGB(255, 255, 255), 255);
  PaintBarsGallery(pm, canvas.dc());
  return canvas.SavePng(base + ".png");
}

}  // namespace pmtest
