// The themed status bar's painting: background, panes, separators and grip
// through the installed look, into an off-screen DC.
#include "ExtCmdIcon.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtStatusControlBar.h"

// A client repaint runs through OnPaintMessage: it fills the background, clips out the grip,
// prepares font and colours, lets PaintPanes walk the panes and draws the grip last. The frame is
// drawn apart from that, by OnNcPaintMessage in the window's own DC. Both handlers call
// RefreshColours before they draw anything. The kThemedPainting bit of m_nBehaviour decides
// whether the look is asked for background and panes first; where it declines, plain drawing with
// the bar's stored colours takes over.
void CExtStatusControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  if (pDC == nullptr) return;
  StatusPanePaintData data(this, 1, m_dwStyle, rect);
  PaintManager()->PaintStatusPane(*pDC, data);
}

// Each attempt runs only if the one before returned false, so the flat fill is the last resort,
// and the only step for an unthemed bar.
void CExtStatusControlBar::PaintBackground(CDC& dc, const RECT& rc) {
  CExtPaintManager* pPM = PaintManager();
  if ((m_nBehaviour & kThemedPainting) != 0) {
    if (pPM->StatusBar_PaintBackground(dc, rc, this)) return;
    if (pPM->IsBackgroundInherited(this) && pPM->PaintInheritedBackground(true, &dc, this)) return;
  }
  dc.FillSolidRect(&rc, m_clrBackground);
}

// The look may give a pane a background of its own (none of the shipped
// looks does: the bar's background stands).
void CExtStatusControlBar::PaintPaneBackground(CDC& dc, int nIndex, const RECT& rc) {
  PaintManager()->StatusBar_ErasePane(dc, nIndex, rc, this);
}

// When the look returns true the pane is finished; the icon, text and frame code below serves
// unthemed bars and panes the look declined.
void CExtStatusControlBar::PaintPane(CDC& dc, int nIndex, const RECT& rcPane, UINT nStyle, HICON hIcon,
                                     LPCTSTR lpszText, UINT nTextFormat) {
  CExtPaintManager* pPM = PaintManager();
  const bool bThemed = (m_nBehaviour & kThemedPainting) != 0;
  if (bThemed &&
      pPM->StatusBar_PaintPane(dc, UINT(nIndex), rcPane, nStyle, hIcon, lpszText, nTextFormat, this))
    return;
  CRect rcText(rcPane);
  if (hIcon != NULL) {
    CExtCmdIcon icon;
    icon.AssignFromHICON(hIcon, true);  // the control keeps its icon
    const CSize size = icon.GetSize();
    // Centres the icon: in a pane from 2 to 24, a 16 pixel icon starts at 2 + (22 - 16) / 2 = 5.
    const int y = rcPane.top + ((rcPane.bottom - rcPane.top) - size.cy) / 2;
    icon.Paint(pPM, dc.GetSafeHdc(), rcPane.left + 1, y, size.cx, size.cy);
    // With the pane's left at 10 and a 16 pixel icon, the text rectangle starts at 27, and at 29
    // once deflated.
    rcText.left = rcPane.left + size.cx + 1;
  }
  const bool bDisabled = (nStyle & SBPS_DISABLED) != 0;
  const bool bEmpty = lpszText == nullptr || *lpszText == 0;
  // Non-empty text is drawn unless the pane is disabled and kHideDisabledText is set.
  if (!(bDisabled && ((m_nBehaviour & kHideDisabledText) != 0 || bEmpty)) && !bEmpty) {
    rcText.DeflateRect(2, 0);
    if (rcText.Width() > 0) {
      COLORREF clr = GetPaneTextColor(nIndex);
      // COLORREF(-1) stands for no colour of the pane's own: a disabled pane then takes the shadow
      // colour, an enabled one keeps the DC's current colour.
      if (clr == COLORREF(-1) && bDisabled) clr = m_clrShadow;
      const COLORREF clrOld = clr != COLORREF(-1) ? dc.SetTextColor(clr) : COLORREF(-1);
      dc.DrawText(lpszText, -1, &rcText, nTextFormat);
      if (clrOld != COLORREF(-1)) dc.SetTextColor(clrOld);
    }
  }
  const bool bSeparators = IsSeparatorDrawn();
  // A themed bar with separators gets no pane frames here, since PaintPanes divides its panes with
  // separators instead.
  if (!(bThemed && bSeparators)) {
    const bool bFrame = nIndex == 0 ? (m_nBehaviour & kFrameFirstPane) != 0 : (nStyle & SBPS_NOBORDERS) == 0;
    if (bFrame) {
      StatusPanePaintData data(this, StatusPanePaintData::kPaneFrame, m_dwStyle, rcPane);
      pPM->PaintStatusPane(dc, data);
    }
  }
  if (!bThemed && g_PaintManager.m_UxTheme.IsAppThemed()) {
    CRect rcOutline(rcPane);
    rcOutline.DeflateRect(1, 1);
    dc.Draw3dRect(&rcOutline, m_clrBackground, m_clrBackground);
  }
}

void CExtStatusControlBar::PaintSeparator(CDC& dc, int nIndex, const RECT& rcBefore, const RECT& rcAfter) {
  PaintManager()->StatusBar_PaintSeparator(dc, nIndex, rcBefore, rcAfter, this);
}

void CExtStatusControlBar::PaintGrip(CDC& dc, const RECT& rc) {
  if ((m_nBehaviour & kThemedPainting) == 0) dc.FillSolidRect(&rc, m_clrBackground);
  if (IsGripAllowed()) PaintManager()->PaintResizingGripper(dc, rc, this);
}

void CExtStatusControlBar::PaintPanes(CDC& dc) {
  const bool bThemed = (m_nBehaviour & kThemedPainting) != 0;
  const bool bSeparators = bThemed && IsSeparatorDrawn();
  CRect rcPrevious(0, 0, 0, 0);
  for (int i = 0; i < GetCount(); ++i) {
    const CRect rc = PaneItemRect(i);
    HICON hIcon = (m_nBehaviour & kNoPaneIcons) != 0
                      ? NULL
                      : reinterpret_cast<HICON>(::SendMessage(m_hWnd, SB_GETICON, WPARAM(i), 0));
    const CString strText = GetPaneText(i);
    PaintPaneBackground(dc, i, rc);
    PaintPane(dc, i, rc, GetPaneStyle(i), hIcon, strText.IsEmpty() ? nullptr : LPCTSTR(strText),
              GetPaneTextFormat(i));
    // Drawn after pane i, so that pane's background cannot cover it; three panes get separators at
    // 1 and 2.
    if (bSeparators && i >= 1) PaintSeparator(dc, i, rcPrevious, rc);
    rcPrevious = rc;
  }
}

LRESULT CExtStatusControlBar::OnPaintMessage() {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint still validate the update region; without them Windows would keep
  // sending WM_PAINT.
  if ((m_nPaintFlags & kPaintNothing) != 0) {
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  RefreshColours();
  const CRect rcClient(StatusBarClientRect());
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  if (hDC == NULL) return 0;
  {
    CDC dcPaint;
    dcPaint.Attach(hDC);
    ExcludeChildAreas(hDC, m_hWnd);
    {
      CExtMemoryDC dc(&dcPaint, &rcClient);
      PaintBackground(dc, rcClient);
      const CRect rcGrip = GetGripRect();
      // Keeps the panes from drawing over the grip; the clip region is dropped again before
      // PaintGrip.
      if (!rcGrip.IsRectEmpty()) dc.ExcludeClipRect(&rcGrip);
      CFont* pOldFont = nullptr;
      int nOldMode = 0;
      COLORREF clrOld = 0;
      const bool bThemed = (m_nBehaviour & kThemedPainting) != 0;
      if (bThemed) {
        pOldFont = dc.SelectObject(&PaintManager()->Font(CExtPaintManager::kFontNormal));
        nOldMode = dc.SetBkMode(TRANSPARENT);
        clrOld = dc.SetTextColor(m_clrText);
      }
      PaintPanes(dc);
      if (bThemed) {
        dc.SetTextColor(clrOld);
        dc.SetBkMode(nOldMode);
        if (pOldFont != nullptr) dc.SelectObject(pOldFont);
      }
      if (!rcGrip.IsRectEmpty()) {
        dc.SelectClipRgn(nullptr);
        PaintGrip(dc, rcGrip);
      }
    }
    // The DC belongs to BeginPaint, so it must be detached before dcPaint's destructor would
    // delete it; EndPaint releases it.
    dcPaint.Detach();
  }
  ::EndPaint(m_hWnd, &ps);
  return 0;
}

LRESULT CExtStatusControlBar::OnNcPaintMessage() {
  RefreshColours();
  CRect rcClient, rcWindow;
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  GetWindowRect(&rcWindow);
  // A window DC has its origin at the window's corner. The client rectangle must move first,
  // because the next line zeroes the offsets: window at (100, 700) and client at (102, 703) give
  // (2, 3).
  rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
  rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
  CWindowDC dc(this);
  dc.ExcludeClipRect(&rcClient);
  StatusPanePaintData data(this, 1, m_dwStyle, rcWindow);
  PaintManager()->PaintStatusPane(dc, data);
  return 0;
}
