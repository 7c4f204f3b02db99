/*
 * Paints one page of a look's small painters in their states and can save it as a PNG.
 * PaintFramesGallery wraps the caller's DC, lets the look fill the background and calls one helper
 * per row with a fixed top y. Each helper writes its label at that y and moves its own x along the
 * samples below it. The rows share only the DC and the paint manager, so a row that grows taller
 * needs the later y values moved down. WriteFramesGallery runs the same page over an off-screen
 * canvas.
 */
#include "pm_gallery_frames.h"

#include <cstdio>
#include <string>

#include "ExtPmGlyphTable.h"
#include "ExtPmHolder.h"
#include "dib_canvas.h"
#include "pm_gallery.h"
#include "pm_stand_ins.h"

namespace pmtest {

namespace {

void Label(CExtPaintManager& pm, CDC& dc, int x, int y, const char* text) { GalleryLabel(pm, dc, x, y, text); }

void CaptionButtonsRow(CExtPaintManager& pm, CDC& dc, int y) {
  Label(pm, dc, 8, y, "caption buttons: close, minimize, maximize, restore, help x normal, hover, pushed, disabled; "
                      "second row: light, active, highlighted caption");
  // The bar is declared before the button that takes its address, so it is destroyed after that
  // button.
  PaintTestBar activeBar;
  activeBar.SetCaptionActive(true);
  CExtBarNcAreaButton plain, highlighted(&activeBar);
  const int glyphs[] = {kExtGlyphClose, kExtGlyphMinimize, kExtGlyphMaximize, kExtGlyphRestore,
                        kExtGlyphContextHelp};
  for (int nVariant = 0; nVariant < 2; ++nVariant) {
    int x = 10;
    // A 16-pixel button with 3 pixels of caption above and below makes the pitch of 22, so the two
    // strips touch: for y = 28 they span 45 to 67 and 67 to 89. A state group is 5 * 21 + 8 = 113
    // wide, which puts the strip's right edge at 6 + 4 * 113 + 2 = 460.
    const int yRow = y + 20 + nVariant * 22;
    // The first row sits on a dark caption, the second on a light one.
    const RECT rcCaption{6, yRow - 3, 6 + 4 * (5 * 21 + 8) + 2, yRow + 19};
    HBRUSH hCaption = ::CreateSolidBrush(pm.GetColor(nVariant == 0 ? COLOR_ACTIVECAPTION : COLOR_3DFACE));
    ::FillRect(dc.GetSafeHdc(), &rcCaption, hCaption);
    ::DeleteObject(hCaption);
    for (int nState = 0; nState < 4; ++nState) {
      for (int nGlyph : glyphs) {
        // The state number changes one flag at most: 1 is hover, 2 is pushed, 3 clears enabled.
        // The variant picks the button, with or without a bar, and sets the two highlight flags
        // together.
        NcAreaButtonPaintData d(nVariant == 0 ? &plain : &highlighted, RECT{x, yRow, x + 16, yRow + 16}, nGlyph,
                                nState == 1, nState == 2, nState != 3, nVariant == 1, nVariant == 1, false);
        pm.PaintNcAreaButton(dc, d);
        x += 21;
      }
      x += 8;
    }
  }
}

void EditFramesRow(CExtPaintManager& pm, CDC& dc, int y) {
  Label(pm, dc, 8, y, "edit frames: rest, hover, focus, hover+focus, disabled, read-only; thin frame");
  // Enabled is the second column, so the rest state is the row with only that one true.
  const struct {
    bool bHover, bEnabled, bFocused, bReadOnly;
  } states[] = {{false, true, false, false}, {true, true, false, false}, {false, true, true, false},
                {true, true, true, false},   {false, false, false, false}, {false, true, false, true}};
  int x = 14;
  for (const auto& s : states) {
    const RECT rc{x, y + 24, x + 86, y + 42};
    ::FillRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ControlFramePaintData d(nullptr, rc, true, s.bHover, s.bEnabled, s.bFocused, s.bReadOnly);
    pm.PaintControlFrame(dc, d);
    x += 100;
  }
  // The loop has left x at 14 + 6 * 100 = 614, so the thin frame spans 618 to 674.
  pm.PaintThinFrame(dc, RECT{x + 4, y + 20, x + 60, y + 46}, nullptr, 0);
}

void GripAndIconsRow(CExtPaintManager& pm, CDC& dc, int y) {
  char text[120];
  // The menu-check height is a bare number with nothing to paint, so the label reports it. A text
  // too long for the buffer is cut.
  std::snprintf(text, sizeof(text), "tear-off strips: rest, hover, pushed; 16x16 icons; menu-check height %d",
                pm.GetMenuCheckHeight());
  Label(pm, dc, 8, y, text);
  int x = 8;
  for (int nState = 0; nState < 3; ++nState) {
    // The strip takes its height from the look, so y + 22 is fixed but the bottom edge differs
    // from look to look.
    pm.PaintGripStrip(dc, RECT{x, y + 22, x + 150, y + 22 + pm.GetTearOffBarHeight()}, nState == 1, nState == 2, 0, 0);
    x += 160;
  }
  // Both icons are made for this row alone and must be destroyed after they are drawn.
  HICON hSolid = CreateSolidIcon16(RGB(0, 128, 0));
  HICON hFramed = CreateFramedIcon16(RGB(200, 40, 40));
  ::DrawIconEx(dc.GetSafeHdc(), x + 10, y + 18, hSolid, 16, 16, 0, NULL, DI_NORMAL);
  ::DrawIconEx(dc.GetSafeHdc(), x + 34, y + 18, hFramed, 16, 16, 0, NULL, DI_NORMAL);
  ::DestroyIcon(hSolid);
  ::DestroyIcon(hFramed);
}

void ArrowsRow(CExtPaintManager& pm, CDC& dc, int y) {
  Label(pm, dc, 8, y, "arrow glyphs 30x30, 16x16, 8x8: right, left, down, up; enabled, disabled, pushed, accent");
  int x = 8;
  for (int nSize : {30, 16, 8}) {
    for (int nState = 0; nState < 4; ++nState) {
      for (int nDir = 0; nDir < 4; ++nDir) {
        const RECT rc{x, y + 18, x + nSize, y + 18 + nSize};
        // The direction is split into two flags: the low bit picks left or up, and nDir < 2 means
        // horizontal. So 0 is right, 1 left, 2 down and 3 up, the order the label gives. State 3,
        // the accent, sets the last two flags together.
        pm.PaintArrowGlyph(dc, rc, (nDir & 1) != 0, nDir < 2, nState != 1, nState == 2, nState == 3, nState == 3,
                           nullptr, 0);
        x += nSize + 2;
      }
      x += 4;
    }
    x += 6;
  }
}

void GlyphButtonsRow(CExtPaintManager& pm, CDC& dc, int y) {
  Label(pm, dc, 8, y, "glyph buttons: normal, hover, pushed, hot+pushed, disabled x plain, flag A, flags A+B; tall");
  int x = 8;
  for (int nStyle = 0; nStyle < 3; ++nStyle) {
    for (int nState = 0; nState < 5; ++nState) {
      // State 3 raises both flags, to show which of hover and pushed wins or how they mix.
      const bool bHover = nState == 1 || nState == 3, bPushed = nState == 2 || nState == 3;
      // Style 2 passes both tests, so it shows flag B on top of flag A and never B alone.
      pm.PaintGlyphButton(dc, RECT{x, y + 18, x + 20, y + 36}, false, false, nState != 4, nStyle >= 1, nStyle == 2,
                          bPushed, bHover, true, nullptr, 0);
      x += 24;
    }
    x += 8;
  }
  for (int nState = 0; nState < 3; ++nState) {
    // The tall buttons count up differently: 0 is normal, 1 hover, and 2 pushed with hover still
    // on.
    pm.PaintGlyphButton(dc, RECT{x, y + 16, x + 16, y + 46}, true, true, true, false, false, nState == 2,
                        nState >= 1, false, nullptr, 0);
    x += 20;
  }
}

void BarAndMenuPiecesRow(CExtPaintManager& pm, CDC& dc, CWnd* pWindow, int y) {
  Label(pm, dc, 8, y, "bar button backgrounds (horizontal, vertical bar), group-box text, menu left area, "
                      "selection, icon frames");
  PaintTestBarButton horizontal, vertical;
  // PaintBarButtonBackground gets no rectangle, so the place on the page has to be set in the
  // button itself before the call.
  horizontal.m_rcButton = RECT{8, y + 18, 48, y + 40};
  vertical.m_rcButton = RECT{56, y + 18, 96, y + 40};
  vertical.m_bVerticalBar = true;
  pm.PaintBarButtonBackground(dc, &horizontal, 0);
  pm.PaintBarButtonBackground(dc, &vertical, 0);
  pm.PaintGroupBoxText(dc, "Group", pm.GetColor(COLOR_BTNTEXT), pm.Font(CExtPaintManager::kFontNormal), DT_SINGLELINE,
                       true, RECT{110, y + 20, 170, y + 38}, pWindow, 0);
  // The caller picks the text colour: the disabled caption passes the shadow colour as well as the
  // false enabled flag.
  pm.PaintGroupBoxText(dc, "Disabled", pm.GetColor(COLOR_3DSHADOW), pm.Font(CExtPaintManager::kFontNormal),
                       DT_SINGLELINE, false, RECT{170, y + 20, 240, y + 38}, pWindow, 0);
  const RECT rcLeft{250, y + 16, 280, y + 46};
  ::FillRect(dc.GetSafeHdc(), &rcLeft, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  pm.PaintMenuItemLeftArea(dc, nullptr, rcLeft, 0);
  pm.PaintMenuItemSelection(dc, nullptr, RECT{290, y + 18, 400, y + 40});
  // The first item keeps its default State and only the second is switched to the upper frame.
  // Each pass paints both, 4 pixels apart, so the pairs can be compared for either value of
  // bSecond.
  MenuIconFrameItem lower, upper;
  upper.State = MenuIconFrameItem::kUpperFrame;
  int x = 410;
  for (bool bSecond : {false, true}) {
    pm.PaintMenuItemIconFrame(dc, &lower, RECT{x, y + 18, x + 22, y + 40}, bSecond);
    pm.PaintMenuItemIconFrame(dc, &upper, RECT{x + 26, y + 18, x + 48, y + 40}, bSecond);
    x += 56;
  }
}

void ComboFramesRows(CExtPaintManager& pm, CDC& dc, int y) {
  Label(pm, dc, 8, y, "combo frames 120x22: rest, hover, pushed, disabled x no source, menu, combo box, bar button");
  // None of these hosts is given a window here; they serve only as the source object in the paint
  // data. They must outlive the loop, as hosts keeps plain pointers to them.
  CExtPopupMenuWnd menu;
  CComboBox combo;
  PaintTestBarButton barButton;
  CObject* hosts[] = {nullptr, &menu, &combo, &barButton};
  for (int nHost = 0; nHost < 4; ++nHost) {
    int x = 8;
    // Rows are 28 apart for frames 22 high; with y = 366 the last one ends at 366 + 18 + 3 * 28 +
    // 22 = 490, above the next row's label at 502.
    const int yRow = y + 18 + nHost * 28;
    for (int nState = 0; nState < 4; ++nState) {
      const RECT rc{x, yRow, x + 120, yRow + 22};
      ::FillRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      ComboFramePaintData d(hosts[nHost], rc, nState == 1, nState == 2, nState != 3);
      pm.PaintComboFrame(dc, d);
      x += 130;
    }
  }
}

void FieldsAndGripperRow(CExtPaintManager& pm, CDC& dc, int y) {
  char text[160];
  const SIZE offset = pm.GetToolbarRowOffset(true), extra = pm.GetToolbarExtraSpace();
  const COLORREF clrIcon = pm.GetIconDisabledColor();
  // The casts make the arguments match %ld whatever type the SIZE members have. The string from
  // RgbText is a temporary that lives until the whole call ends, so its c_str() is valid here but
  // must not be kept.
  std::snprintf(text, sizeof(text),
                "control fields (rest, hover, pushed, disabled; with drop-down), gripper; row offset %ld,%ld, "
                "extra %ld,%ld, icon %s",
                static_cast<long>(offset.cx), static_cast<long>(offset.cy), static_cast<long>(extra.cx),
                static_cast<long>(extra.cy), clrIcon == COLORREF(-1) ? "none" : RgbText(clrIcon).c_str());
  Label(pm, dc, 8, y, text);
  int x = 10;
  for (int nDrop = 0; nDrop < 2; ++nDrop) {
    for (int nState = 0; nState < 4; ++nState) {
      const RECT rcField{x, y + 20, x + 76, y + 42};
      // The text sits 2 pixels inside the field, and a drop-down takes 15 more on the right: it
      // runs from x + 2 to x + 74 without one and to x + 59 with one.
      const RECT rcText{x + 2, y + 22, x + 74 - (nDrop ? 15 : 0), y + 40};
      ControlFieldPaintData d(nullptr, DT_SINGLELINE | DT_VCENTER, "Text", rcField, rcText, nDrop != 0, nState == 1,
                              nState == 2, nState != 3);
      pm.PaintControlField(dc, d);
      x += 84;
    }
  }
  pm.PaintResizingGripper(dc, RECT{x + 6, y + 16, x + 26, y + 46}, nullptr, 0);
  // COLORREF(-1) means the look has no such colour. The label then says "none" and no swatch is
  // painted.
  if (clrIcon != COLORREF(-1)) {
    RECT rc{x + 40, y + 20, x + 60, y + 40};
    HBRUSH hBrush = ::CreateSolidBrush(clrIcon);
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
  }
}

}  // namespace

void PaintFramesGallery(CExtPaintManager& pm, HDC hDC, CWnd* pWindow) {
  CDC dc;
  dc.Attach(hDC);
  const RECT rcAll{0, 0, kFramesGalleryWidth, kFramesGalleryHeight};
  pm.FillDockerBackground(true, dc, rcAll, rcAll);
  char title[160];
  // The class name comes from pm but the visual-styles state from the global g_PaintManager, so
  // the two parts of the title need not describe the same object.
  std::snprintf(title, sizeof(title), "%s: frames and small services, visual styles %s",
                pm.GetRuntimeClass()->m_lpszClassName, g_PaintManager.m_UxTheme.IsUsable(true) ? "usable" : "not usable");
  GalleryLabel(pm, dc, 8, 6, title);
  CaptionButtonsRow(pm, dc, 28);
  EditFramesRow(pm, dc, 98);
  GripAndIconsRow(pm, dc, 152);
  ArrowsRow(pm, dc, 194);
  GlyphButtonsRow(pm, dc, 252);
  BarAndMenuPiecesRow(pm, dc, pWindow, 310);
  ComboFramesRows(pm, dc, 366);
  FieldsAndGripperRow(pm, dc, 502);
  // The DC belongs to the caller. Without the Detach the CDC destructor would delete it, so a new
  // early return must detach first.
  dc.Detach();
}

bool WriteFramesGallery(CExtPaintManager& pm, CWnd* pWindow, const std::string& base) {
  orvo::test::DibCanvas canvas(kFramesGalleryWidth, kFramesGalleryHeight);
  if (!canvas.ok()) return false;
  canvas.Fill(RGB(255, 255, 255), 255);
  PaintFramesGallery(pm, canvas.dc(), pWindow);
  return canvas.SavePng(base + ".png");
}

}  // namespace pmtest
