// The status bar's pane frames and border lines in every look, and the
// skinned background, pane texts and separators of the Office 2007 looks.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"
#include "ExtPmStatusLogic.h"

namespace {

// Gives null for a null pointer and for a bar that does not implement the facts interface, so each
// caller has to handle null.
const ExtPmStatusBarFacts* StatusFactsOf(CObject* pStatusBar) {
  return dynamic_cast<const ExtPmStatusBarFacts*>(pStatusBar);
}

// Lines of pass 0 take the first colour and all others the second.
void PaintBorderLines(HDC hDC, const StatusPanePaintData& d, COLORREF clrFirst, COLORREF clrSecond) {
  for (const ExtPmStatus::Line& line : ExtPmStatus::BorderLines(d.Style, d.Rect, afxData.cyBorder2))
    ExtPmFillSolid(hDC, line.rc, line.nPass == 0 ? clrFirst : clrSecond);
}

// The size of an icon's image; the copies GetIconInfo makes are deleted.
SIZE IconSize(HICON hIcon) {
  ICONINFO ii;
  ZeroMemory(&ii, sizeof(ii));
  SIZE size{0, 0};
  // On failure there are no bitmaps to delete, and the size stays 0 by 0.
  if (!::GetIconInfo(hIcon, &ii)) return size;
  BITMAP bm;
  ZeroMemory(&bm, sizeof(bm));
  // The colour bitmap has the icon's true height, so it is preferred; the mask is measured only
  // when there is no colour bitmap or it cannot be read.
  if (ii.hbmColor != NULL && ::GetObject(ii.hbmColor, sizeof(bm), &bm) != 0) {
    size = SIZE{bm.bmWidth, bm.bmHeight};
  } else if (ii.hbmMask != NULL && ::GetObject(ii.hbmMask, sizeof(bm), &bm) != 0) {
    // A 16 by 16 monochrome icon has a mask of 16 by 32, hence the halving.
    size = SIZE{bm.bmWidth, bm.bmHeight / 2};  // a monochrome icon: image over mask
  }
  // Reached whether or not a size was read; without it each painted icon would leak its bitmap
  // copies.
  if (ii.hbmColor != NULL) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask != NULL) ::DeleteObject(ii.hbmMask);
  return size;
}

}  // namespace

// Every look -------------------------------------------------------------------------------

bool CExtPaintManager::StatusBar_IsSkinned(CObject*, LPARAM) const { return false; }
// False means that nothing was drawn, the same answer the Office 2007 overrides give when they
// leave the work to the bar.
bool CExtPaintManager::StatusBar_PaintBackground(CDC&, const RECT&, CObject*) { return false; }
bool CExtPaintManager::StatusBar_ErasePane(CDC&, int, const RECT&, CObject*, LPARAM) { return false; }
bool CExtPaintManager::StatusBar_PaintPane(CDC&, UINT, const RECT&, DWORD, HICON, const char*, UINT, CObject*,
                                           LPARAM) {
  return false;
}
bool CExtPaintManager::StatusBar_PaintSeparator(CDC&, int, const RECT&, const RECT&, CObject*, LPARAM) {
  return false;
}

// A pane frame gets a shadow and a highlight colour; any other kind gets border lines in the face
// colour. The derived looks replace only the frame and pass the rest up to here.
void CExtPaintManager::PaintStatusPane(CDC& dc, StatusPanePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  if (d.Kind == StatusPanePaintData::kPaneFrame) {
    ExtPmDraw3dFrame(hDC, d.Rect, GetColor(kExtClr3dShadowOut, d.Source, d.LParam),
                     GetColor(kExtClr3dHilightOut, d.Source, d.LParam));
    return;
  }
  // One colour serves both passes, so the pass number makes no visible difference here.
  const COLORREF clr = GetColor(kExtClr3dFaceOut, d.Source, d.LParam);
  PaintBorderLines(hDC, d, clr, clr);
}

void CExtPaintManagerXP::PaintStatusPane(CDC& dc, StatusPanePaintData& d) {
  // A null DC is passed on too, and the base method returns without drawing.
  if (d.Kind != StatusPanePaintData::kPaneFrame || dc.GetSafeHdc() == NULL) {
    CExtPaintManager::PaintStatusPane(dc, d);
    return;
  }
  // The same colour for both sides gives a flat frame instead of a raised or sunken one.
  const COLORREF clr = GetColor(COLOR_3DSHADOW, d.Source, d.LParam);
  ExtPmDraw3dFrame(dc.GetSafeHdc(), d.Rect, clr, clr);
}

void CExtPaintManagerOffice2003::PaintStatusPane(CDC& dc, StatusPanePaintData& d) {
  // The XP method tests the same condition, so these cases pass through it to the base look.
  if (d.Kind != StatusPanePaintData::kPaneFrame || dc.GetSafeHdc() == NULL) {
    CExtPaintManagerXP::PaintStatusPane(dc, d);
    return;
  }
  const COLORREF clr = GetColor(kExt2003ClrShadow, d.Source, d.LParam);
  ExtPmDraw3dFrame(dc.GetSafeHdc(), d.Rect, clr, clr);
}

// Office 2007 ---------------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::StatusBar_IsSkinned(CObject*, LPARAM) const { return true; }

// Paints the bar's whole background, then repeats it for certain panes. All three images must be
// present before anything is drawn, though only the last is used here.
bool CExtPaintManagerOffice2007_Impl::StatusBar_PaintBackground(CDC& dc, const RECT& rc, CObject* pStatusBar) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || m_bmpStatusBarEnableA.IsEmpty() || m_bmpStatusBarEnableB.IsEmpty() ||
      m_bmpStatusBarBk.IsEmpty())
    return false;
  m_bmpStatusBarBk.DrawNineGridByMethodWhole(hDC, rc, m_rcStatusBarBkPadding, 2, true, true, SRCCOPY);
  const ExtPmStatusBarFacts* pFacts = StatusFactsOf(pStatusBar);
  // The background is already painted, so a bar without facts still counts as done.
  if (pFacts == nullptr) return true;
  for (int i = 0; i < pFacts->PaneCount(); ++i) {
    if (pFacts->PaneKind(i) != 1) continue;
    const RECT rcPane = pFacts->PaneRect(i);
    // Takes the pane's width but the bar's full height: a pane from 100 to 200 in a bar from 0 to
    // 22 gives {100, 0, 200, 22}.
    const RECT rcRedraw{rcPane.left, rc.top, rcPane.right, rc.bottom};
    // Skips panes with no area and those wholly outside the clip region.
    if (::IsRectEmpty(&rcRedraw) || !::RectVisible(hDC, &rcRedraw)) continue;
    m_bmpStatusBarBk.DrawNineGridByMethodWhole(hDC, rcRedraw, m_rcStatusBarBkPadding, 2, true, true, SRCCOPY);
  }
  return true;
}

// Settles layout and text colour first and draws afterwards, so that a false answer always means
// an untouched pane.
bool CExtPaintManagerOffice2007_Impl::StatusBar_PaintPane(CDC& dc, UINT, const RECT& rcPane, DWORD dwPaneStyle,
                                                          HICON hIcon, const char* pszText, UINT nDrawTextFormat,
                                                          CObject* pStatusBar, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return false;
  RECT rcIcon = ExtPmDeflated(rcPane, 1), rcText = rcIcon;
  SIZE sizeIcon{0, 0};
  if (hIcon != NULL) {
    sizeIcon = IconSize(hIcon);
    // Leaves one pixel between icon and text: with the inner left edge at 101 and a 16 pixel icon,
    // text starts at 118. In a narrow pane this can empty the rectangle, and the text is then
    // dropped.
    rcText.left += sizeIcon.cx + 1;
  }
  const bool bDisabled = (dwPaneStyle & ExtPmStatusBarFacts::kPaneDisabled) != 0;
  const ExtPmStatusBarFacts* pFacts = StatusFactsOf(pStatusBar);
  // Without facts the option counts as off, and disabled text is shown.
  const bool bHideDisabled =
      pFacts != nullptr && (pFacts->StatusBarOptions() & ExtPmStatusBarFacts::kOptionHideDisabledText) != 0;
  // Hidden disabled text is treated like no text at all, so the icon is still drawn and the pane
  // reported as painted.
  const bool bText = pszText != nullptr && *pszText != 0 && !(bDisabled && bHideDisabled) && !::IsRectEmpty(&rcText);
  const COLORREF clrText = bDisabled ? m_clrStatusPaneTextDisabled : m_clrStatusPaneText;
  // A look without pane text colours (the Office 2007 base look) leaves a
  // pane with text wholly to the bar, before anything is drawn: answering
  // "painted" would leave the pane blank, and an icon drawn here would be
  // drawn again by the bar.
  if (bText && clrText == COLORREF(-1)) return false;
  // The icon is centred in the inner height: 20 pixels and a 16 pixel icon leave 2 above. A taller
  // icon gets a negative offset and extends past both edges.
  if (hIcon != NULL) {
    // Drawn from the caller's handle: the caller keeps and destroys its icon.
    const int y = rcIcon.top + ((rcIcon.bottom - rcIcon.top) - sizeIcon.cy) / 2;
    ::DrawIconEx(hDC, rcIcon.left, y, hIcon, sizeIcon.cx, sizeIcon.cy, 0, NULL, DI_NORMAL);
  }
  // A pane with nothing to write is complete here, even if it had no icon either.
  if (!bText) return true;
  ExtDcKeeper keep(hDC);
  ::SetTextColor(hDC, clrText);
  ::DrawTextA(hDC, pszText, -1, &rcText, nDrawTextFormat);
  return true;
}

// Needs the bar's facts for the client height, so without them, or without an image, it declines
// before drawing.
bool CExtPaintManagerOffice2007_Impl::StatusBar_PaintSeparator(CDC& dc, int, const RECT& rcBefore,
                                                               const RECT& rcAfter, CObject* pStatusBar, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || m_bmpStatusBarSeparator.IsEmpty()) return false;
  const ExtPmStatusBarFacts* pFacts = StatusFactsOf(pStatusBar);
  if (pFacts == nullptr) return false;
  const RECT rcClient = pFacts->StatusBarClientRect();
  const int nClientHeight = rcClient.bottom - rcClient.top;
  const CSize size = m_bmpStatusBarSeparator.GetSize();
  // The separator is placed from the panes on both sides, the client height and the image's own
  // width.
  const RECT rc = ExtPmStatus::SeparatorRect(rcBefore, rcAfter, nClientHeight, size.cx);
  // Zero padding keeps no fixed borders, and 255 adds no transparency beyond the image's own.
  m_bmpStatusBarSeparator.AlphaBlendNineGridWhole(hDC, rc, RECT{0, 0, 0, 0}, 2, true, true, 255);
  return true;
}
