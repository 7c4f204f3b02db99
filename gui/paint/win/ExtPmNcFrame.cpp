// The skinned frame of the Office 2007 looks: the window region, the border
// widths, the hit-test rectangles, the caption layout and the painting. The
// geometry is ExtPmNcFrameGeometry's; this file asks the window for its
// style, size and limits and draws the skins.
#include "ExtCmdIcon.h"
#include "ExtNineGrid.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPmNcFrameGeometry.h"

namespace {

HWND WindowOf(const CWnd* pWnd) { return pWnd == nullptr ? NULL : pWnd->GetSafeHwnd(); }

// Without a live window the result is an empty rectangle, style 0 and not zoomed, so callers need
// no check of their own.
ExtPmNcFrame::WindowFacts FactsOf(HWND hWnd, bool bScreenCoordinates) {
  ExtPmNcFrame::WindowFacts facts{CRect(0, 0, 0, 0), 0, false};
  if (hWnd == NULL || !::IsWindow(hWnd)) return facts;
  ::GetWindowRect(hWnd, &facts.rcWindow);
  // In window coordinates the rectangle starts at 0,0: a window at 100,50 to 500,350 becomes 0,0
  // to 400,300.
  if (!bScreenCoordinates) facts.rcWindow.OffsetRect(-facts.rcWindow.left, -facts.rcWindow.top);
  facts.dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
  facts.bZoomed = ::IsZoomed(hWnd) != FALSE;
  return facts;
}

// A resizable window that takes WM_GETMINMAXINFO says in which directions
// it can be resized: where its minimum tracking size is below the maximum.
void AskResizeDirections(HWND hWnd, DWORD dwStyle, bool& bResizeH, bool& bResizeV) {
  // The flags are only ever raised here. When both are true already there is nothing left to
  // learn, and the window is spared the message.
  if ((dwStyle & WS_THICKFRAME) == 0 || (bResizeH && bResizeV)) return;
  MINMAXINFO mmi;
  // A window that handles the message answers 0. Any other answer leaves the caller's flags as
  // they were. The limits are preset from the system's minimum and the work area, so a handler
  // that changes nothing is judged by those.
  if (AskMinMaxInfo(hWnd, mmi) != 0) return;
  if (mmi.ptMinTrackSize.x < mmi.ptMaxTrackSize.x) bResizeH = true;
  if (mmi.ptMinTrackSize.y < mmi.ptMaxTrackSize.y) bResizeV = true;
}

// The caption icon's width for the system-menu area, -1 without an icon.
int IconWidth(const CExtCmdIcon* pIcon) {
  return pIcon == nullptr || pIcon->IsEmpty() ? -1 : static_cast<int>(pIcon->GetSize().cx);
}

// RectVisible tests against the clip region, so parts outside the area being repainted are
// skipped.
bool Visible(CDC& dc, const RECT& rc) { return !::IsRectEmpty(&rc) && ::RectVisible(dc.GetSafeHdc(), &rc); }

}  // namespace

bool CExtPaintManagerOffice2007_Impl::NcFrame_IsSupported(const CWnd* pWnd, LPARAM) const {
  return WindowOf(pWnd) != NULL;
}

HRGN CExtPaintManagerOffice2007_Impl::NcFrame_GenerateSkinFrameRgn(const RECT& rcWnd, const CWnd*, LPARAM) const {
  // Without a skin bitmap there is no shape to cut, and NULL tells the caller so.
  if (m_bmpNcFrameActive.IsEmpty()) return NULL;
  const CSize size = m_bmpNcFrameActive.GetSize();
  // The caption counts as part of the top padding: a top border of 4 and a caption of 26 give 30.
  // The region, the border widths, the hit test and the caption layout all use the active set, so
  // the geometry stays the same when activation changes; only NcFrame_Paint switches to the
  // inactive set.
  RECT rcPadding = m_rcNcFrameBordersActive;
  rcPadding.top += m_nNcCaptionHeightActive;
  // Corner pixels of the skin's key colour (fully transparent) are cut away.
  return m_bmpNcFrameActive.CreateSkinFrameRegion(rcWnd, RECT{0, 0, size.cx, size.cy}, rcPadding, 0, 0);
}

void CExtPaintManagerOffice2007_Impl::NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption,
                                                             const CWnd*, LPARAM) const {
  rcBorders = m_rcNcFrameBordersActive;
  rcBordersWithCaption = m_rcNcFrameBordersActive;
  rcBordersWithCaption.top += m_nNcCaptionHeightActive;
}

RECT CExtPaintManagerOffice2007_Impl::NcFrame_GetHtRect(RECT& rcOut, UINT nHitTest, bool bScreenCoordinates,
                                                        bool bResizeH, bool bResizeV, const CExtCmdIcon* pIcon,
                                                        const CWnd* pWnd, LPARAM) const {
  const HWND hWnd = WindowOf(pWnd);
  const ExtPmNcFrame::WindowFacts facts = FactsOf(hWnd, bScreenCoordinates);
  // This sends WM_GETMINMAXINFO, so the window's own handler can run in the middle of a hit test.
  // The two flags are parameters by value, and the caller's variables do not change.
  if (hWnd != NULL) AskResizeDirections(hWnd, facts.dwStyle, bResizeH, bResizeV);
  const ExtPmNcFrame::Metrics metrics{m_rcNcFrameBordersActive, m_nNcCaptionHeightActive};
  rcOut = ExtPmNcFrame::HitRect(nHitTest, facts, metrics, bResizeH, bResizeV, IconWidth(pIcon));
  return rcOut;
}

void CExtPaintManagerOffice2007_Impl::NcFrame_CalcCaptionRects(const CExtCmdIcon* pIcon, LPCTSTR, int,
                                                               RECT& rcIcon, RECT& rcText, RECT& rcHelp,
                                                               RECT& rcMinimize, RECT& rcMaximizeRestore,
                                                               RECT& rcClose, const CWnd* pWnd, LPARAM) const {
  // The layout is in window coordinates, with 0,0 at the window's corner, whatever its place on
  // the screen.
  const ExtPmNcFrame::WindowFacts facts = FactsOf(WindowOf(pWnd), false);
  const ExtPmNcFrame::Metrics metrics{m_rcNcFrameBordersActive, m_nNcCaptionHeightActive};
  SIZE sizeIcon{0, 0};
  if (pIcon != nullptr && !pIcon->IsEmpty()) sizeIcon = pIcon->GetSize();
  // A null size pointer tells the layout that there is no icon. A missing icon and an empty one
  // are treated alike.
  const ExtPmNcFrame::CaptionLayout layout =
      ExtPmNcFrame::LayoutCaption(facts, metrics, pIcon != nullptr && !pIcon->IsEmpty() ? &sizeIcon : nullptr);
  rcIcon = layout.icon;
  rcText = layout.text;
  rcHelp = layout.help;
  rcMinimize = layout.minimize;
  rcMaximizeRestore = layout.maximizeRestore;
  rcClose = layout.close;
}

// Draws from back to front: the frame skin over the whole window, then icon, text and buttons. The
// rectangles come from the caller and must use the same origin as rcWnd. Every DC setting changed
// on the way is put back before the return.
void CExtPaintManagerOffice2007_Impl::NcFrame_Paint(CDC& dc, const CExtCmdIcon* pIcon, LPCTSTR lpszText,
                                                    UINT nDrawTextFlags, int, const RECT& rcWnd, const RECT& rcIcon,
                                                    const RECT& rcText, const RECT&, const RECT& rcClose,
                                                    const RECT& rcMaximizeRestore, const RECT& rcMinimize,
                                                    bool bActive, bool, bool bZoomed, bool, int nStateClose,
                                                    int nStateMaximizeRestore, int nStateMinimize, const CWnd*,
                                                    LPARAM) const {
  const HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  // The stretch mode governs how the skins are scaled, so it is set before the first one is drawn
  // and restored after the last button.
  const int nOldMode = ::SetStretchBltMode(hDC, g_PaintManager.m_bIsWinNT ? HALFTONE : COLORONCOLOR);

  const CExtBitmap& frame = bActive ? m_bmpNcFrameActive : m_bmpNcFrameInactive;
  const RECT& rcBorders = bActive ? m_rcNcFrameBordersActive : m_rcNcFrameBordersInactive;
  const int nCaption = bActive ? m_nNcCaptionHeightActive : m_nNcCaptionHeightInactive;
  frame.DrawNineGridWhole(hDC, rcWnd, rcBorders, nCaption, nCaption, false, true, SRCCOPY);

  if (pIcon != nullptr && !pIcon->IsEmpty() && Visible(dc, rcIcon)) {
    // The normal image needs no manager; painting builds nothing in the
    // caller's icon, which stays as it is.
    CExtCmdIcon icon(*pIcon);
    const CSize size = icon.GetSize();
    icon.Paint(nullptr, hDC, rcIcon.left, rcIcon.top, size.cx, size.cy);
  }

  const COLORREF clrText = bActive ? m_clrNcCaptionTextActive : m_clrNcCaptionTextInactive;
  // A text colour of COLORREF(-1) in the skin switches the caption text off.
  if (clrText != COLORREF(-1) && lpszText != nullptr && *lpszText != 0 && Visible(dc, rcText)) {
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldBk = ::SetBkMode(hDC, TRANSPARENT);
    const HGDIOBJ hOldFont = ::SelectObject(hDC, static_cast<HFONT>(m_fonts[kFontBold]));
    RECT rc = rcText;
    ::DrawText(hDC, lpszText, -1, &rc, nDrawTextFlags | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldBk);
    ::SetTextColor(hDC, clrOld);
  }

  const ExtPmNcFrame::GlyphIndexes indexes{m_nNcGlyphIndexDisabled, m_nNcGlyphIndexNormalActive,
                                           m_nNcGlyphIndexNormalInactive, m_nNcGlyphIndexHover,
                                           m_nNcGlyphIndexPressed};
  // The entries hold references to the arguments and to bitmap members, so no bitmap is copied for
  // a paint. A zoomed window shows the restore glyph in the place of the maximize glyph.
  const struct {
    const RECT& rc;
    int nState;
    const CExtBitmap& glyphs;
  } buttons[] = {
      {rcClose, nStateClose, m_bmpNcGlyphClose},
      {rcMaximizeRestore, nStateMaximizeRestore, bZoomed ? m_bmpNcGlyphRestore : m_bmpNcGlyphMaximize},
      {rcMinimize, nStateMinimize, m_bmpNcGlyphMinimize},
  };
  for (const auto& b : buttons) {
    if (!Visible(dc, b.rc)) continue;
    // State 2 has the hover background and state 3 the pressed one. In other states the glyph lies
    // directly on the frame skin.
    if (b.nState == 2 || b.nState == 3) {
      const CExtBitmap& bk = b.nState == 2 ? m_bmpNcButtonBkHover : m_bmpNcButtonBkPressed;
      bk.AlphaBlendNineGridWhole(hDC, b.rc, m_rcNcButtonBkPadding, ExtNineGrid::kMethodStretch, true, true, 255);
    }
    const int nCell = ExtPmNcFrame::GlyphCell(b.nState, bActive, indexes);
    const CSize cell = m_sizeNcButtonGlyph;
    // A cell index past the strip (the common part's inactive index 4 on a
    // strip of 4 cells) takes the strip's last cell.
    RECT rcSource;
    // Without a source cell only the glyph is left out; a background drawn above remains.
    if (!ExtPmNcFrame::GlyphCellRect(nCell, cell, b.glyphs.GetSize().cy, rcSource)) continue;
    const CRect rcButton(b.rc);
    // The cell is centred and an odd rest goes to the right or bottom: a 10 pixel cell in a 31
    // pixel button starts 10 pixels in and leaves 11 after it.
    const int x = rcButton.left + (rcButton.Width() - cell.cx) / 2;
    const int y = rcButton.top + (rcButton.Height() - cell.cy) / 2;
    b.glyphs.AlphaBlendRects(hDC, RECT{x, y, x + cell.cx, y + cell.cy}, rcSource, 255);
  }
  ::SetStretchBltMode(hDC, nOldMode);
}
