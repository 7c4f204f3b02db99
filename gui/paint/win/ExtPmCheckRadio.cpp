// Check boxes, radio buttons and the group-box frame: the system theme's
// "BUTTON" parts where visual styles are usable, DrawFrameControl and 3D
// frames otherwise, the skin strips in the Office 2007 looks; and the small
// services beside them (I-shaped mark, double frame, tear-off bar height).
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"
#include "ExtWndChecks.h"

namespace {

using extchk::IsEmptyRc;

// The window of a source that is a button, else null.
HWND ButtonWindowOf(CObject* pSource) {
  // Null comes back both for no source and for a source that is not a CButton; the box painter
  // then goes on without a window and skips the flat-style test.
  if (pSource == nullptr || !pSource->IsKindOf(RUNTIME_CLASS(CButton))) return NULL;
  return ExtPmHwndOf(pSource);
}

}  // namespace

// The layout reserves this much room for the box, and the Office 2007 form also cuts its skin
// strip into frames of this size, so a change here affects both.
SIZE CExtPaintManager::GetCheckButtonBoxSize() { return SIZE{13, 13}; }
SIZE CExtPaintManager::GetRadioButtonBoxSize() { return SIZE{13, 13}; }
SIZE CExtPaintManager::GetIBeamMarkSize() { return SIZE{6, 6}; }
int CExtPaintManager::GetTearOffBarHeight() { return 8; }
void CExtPaintManager::EmptyPaintHook(CDC&, const RECT&, CObject*, LPARAM, LPARAM, LPARAM) {}

void CExtPaintManager::PaintCheckButton(CDC& dc, CheckRadioPaintData& d) {
  if (IsEmptyRc(d.Rect) || dc.GetSafeHdc() == NULL) return;
  // A disabled button can be neither hot nor focused. The flags are cleared in the caller's own
  // data and stay cleared after the call.
  if (!d.Enabled) {
    d.Hover = 0;
    d.DrawFocusRect = 0;
  }
  // The text step must come first: it works out the layout and stores the box position in
  // d.BoxRect, which the box painter then reads.
  PaintCheckOrRadioButtonText(dc, d, GetCheckButtonBoxSize(), d.BoxRect);
  PaintCheckButtonBox(dc, d);
}

void CExtPaintManager::PaintRadioButton(CDC& dc, CheckRadioPaintData& d) {
  if (IsEmptyRc(d.Rect) || dc.GetSafeHdc() == NULL) return;
  if (!d.Enabled) {
    d.Hover = 0;
    d.DrawFocusRect = 0;
  }
  PaintCheckOrRadioButtonText(dc, d, GetRadioButtonBoxSize(), d.BoxRect);
  PaintRadioButtonBox(dc, d);
}

void CExtPaintManager::PaintCheckOrRadioButtonText(CDC& dc, CheckRadioPaintData& d, SIZE sizeBox, RECT& rcBox) {
  HDC hDC = dc.GetSafeHdc();
  const RECT rcArea = ExtPmCheckRadioLogic::TextArea(d, sizeBox);
  const bool bText = d.Text != nullptr && d.Text[0] != 0 && !IsEmptyRc(rcArea);
  HFONT hFont = d.Font != NULL ? d.Font : static_cast<HFONT>(m_fonts[kFontNormal].GetSafeHandle());
  SIZE sizeText{0, 0};
  if (bText) {
    // Multi-line text is measured with wrapping at the width of the text area, single-line text at
    // its natural width. Without text the size stays 0 by 0.
    sizeText = d.MultiLine ? MeasureTextRect(dc, d.Text, hFont, DT_WORDBREAK, rcArea.right - rcArea.left)
                           : MeasureTextRect(dc, d.Text, hFont, DT_SINGLELINE);
  }
  const ExtPmCheckRadioLogic::Layout layout = ExtPmCheckRadioLogic::Place(d, sizeBox, sizeText);
  // Set before the return for missing text, because the caller still draws the box of a button
  // that has no label.
  rcBox = layout.rcBox;
  if (!bText) return;

  ExtDcKeeper keep(hDC);
  ::SetBkMode(hDC, TRANSPARENT);
  // A custom colour for this source wins; -1 means there is none, and the colour then follows from
  // the button's state data.
  COLORREF clrText = GetCustomTextColor(d.Source, d.LParam);
  if (clrText == COLORREF(-1)) clrText = ExtPmResolve(*this, ExtPmCheckRadioLogic::TextColor(d), d.Source, d.LParam);
  ::SetTextColor(hDC, clrText);
  ::SelectObject(hDC, hFont);
  // DrawTextA takes a writable rectangle, so it gets a copy and the layout stays intact for the
  // focus rectangle.
  RECT rcText = layout.rcText;
  ::DrawTextA(hDC, d.Text, -1, &rcText, layout.nDrawFlags);
  if (d.DrawFocusRect) {
    const RECT rcFocus = ExtPmCheckRadioLogic::FocusRect(d, layout);
    // DrawFocusRect XORs its dotted pattern, which depends on the DC's text and background
    // colours, so black and white replace the label's colours first. Drawing it twice in one place
    // would erase it.
    if (!IsEmptyRc(rcFocus)) {
      ::SetTextColor(hDC, RGB(0, 0, 0));
      ::SetBkColor(hDC, RGB(255, 255, 255));
      ::DrawFocusRect(hDC, &rcFocus);
    }
  }
}

void CExtPaintManager::PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& d) { PaintThemedButtonBox(dc, d, false); }
void CExtPaintManager::PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& d) { PaintThemedButtonBox(dc, d, true); }

void CExtPaintManager::PaintThemedButtonBox(CDC& dc, CheckRadioPaintData& d, bool bRadio) {
  HDC hDC = dc.GetSafeHdc();
  // A null source ends here with nothing drawn, even though the fallback below could do without a
  // window.
  if (hDC == NULL || IsEmptyRc(d.Rect) || d.Source == nullptr || IsEmptyRc(d.BoxRect)) return;
  ExtDcKeeper keep(hDC);
  ::SetBkMode(hDC, TRANSPARENT);
  const ExtPmCheckRadioLogic::StateRow& row = ExtPmCheckRadioLogic::Row(d.State);
  const HWND hWnd = ButtonWindowOf(d.Source);
  UxThemeApi& ux = g_PaintManager.m_UxTheme;
  // The theme is tried even when hWnd is null. Each successful Open is paired with one Close.
  if (ux.IsUsable(true) && ux.Open(hWnd, L"BUTTON")) {
    const int nState = bRadio ? row.nRadioThemeState : row.nCheckThemeState;
    const HRESULT hr =
        ux.DrawPart(hWnd, hDC, bRadio ? ExtPmCheckRadioLogic::kPartRadio : ExtPmCheckRadioLogic::kPartCheck, nState,
                    &d.BoxRect, &d.BoxRect);
    // Closed before the result is looked at, so the theme is released on both paths. Anything but
    // S_OK goes on to DrawFrameControl.
    ux.Close(false);
    if (hr == S_OK) return;
  }
  UINT nFlags = bRadio ? (row.nRadioFrameFlags | DFCS_BUTTONRADIO) : (row.nCheckFrameFlags | DFCS_BUTTONCHECK);
  // The flat style can be read only from a real button window; other sources get the normal 3D
  // look.
  if (hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & BS_FLAT) != 0) nFlags |= DFCS_FLAT;
  RECT rc = d.BoxRect;
  ::DrawFrameControl(hDC, &rc, DFC_BUTTON, nFlags);
}

bool CExtPaintManager::PaintGroupBoxFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  // True is returned on every path, including this one where nothing is painted.
  if (hDC == NULL || IsEmptyRc(rc)) return true;
  UxThemeApi& ux = g_PaintManager.m_UxTheme;
  const HWND hWnd = ExtPmHwndOf(pHelperSrc);
  if (ux.IsUsable(true) && ux.Open(hWnd, L"BUTTON")) {
    ExtDcKeeper keep(hDC);
    // A source without a window counts as enabled. States 1 and 2 are the theme's normal and
    // disabled group box.
    const bool bEnabled = hWnd == NULL || ::IsWindowEnabled(hWnd);
    const HRESULT hr = ux.DrawPart(hWnd, hDC, ExtPmCheckRadioLogic::kPartGroupBox, bEnabled ? 1 : 2, &rc, &rc);
    ux.Close(false);
    if (hr == S_OK) return true;
  }
  // Without a theme (or when it cannot draw): an etched frame.
  const COLORREF clrShadow = GetColor(COLOR_3DSHADOW, pHelperSrc, lParam);
  const COLORREF clrWindow = GetColor(COLOR_WINDOW, pHelperSrc, lParam);
  ExtPmDraw3dFrame(hDC, rc, clrShadow, clrWindow);
  // The same two colours change places one pixel further in, and the two opposite bevels together
  // look like a groove.
  ExtPmDraw3dFrame(hDC, RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, clrWindow, clrShadow);
  return true;
}

void CExtPaintManager::PaintDoubleFrame(CDC& dc, const RECT& rc) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  const COLORREF clr = GetColor(COLOR_BTNTEXT);
  ExtPmDraw3dFrame(hDC, rc, clr, clr);
  ExtPmDraw3dFrame(hDC, RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, clr, clr);
}

void CExtPaintManager::PaintIBeamMark(CDC& dc, const RECT& rcIn, bool bEdge, bool bVertical) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  const COLORREF clr = GetColor(COLOR_BTNTEXT);
  if (bVertical) {
    // The mark sticks out one pixel at both ends. With rcIn 10, 20, 50, 40 and bEdge set, the stem
    // covers x 9 to 10 and y 19 to 40, row 19 spans x 7 to 12 and row 20 spans x 8 to 11.
    const RECT rc{rcIn.left, rcIn.top - 1, rcIn.right, rcIn.bottom + 1};
    const LONG x = bEdge ? rc.left : rc.right;
    ExtPmFillSolid(hDC, RECT{x - 1, rc.top, x + 1, rc.bottom}, clr);
    for (int i = 0; i < 2; ++i) {
      const LONG w = i == 0 ? 3 : 2;  // outer row 6 wide, inner row 4
      ExtPmFillSolid(hDC, RECT{x - w, rc.top + i, x + w, rc.top + i + 1}, clr);
      ExtPmFillSolid(hDC, RECT{x - w, rc.bottom - 1 - i, x + w, rc.bottom - i}, clr);
    }
  } else {
    // The same shape with the axes swapped: bEdge now chooses the top edge instead of the bottom
    // one, and the caps are columns.
    const RECT rc{rcIn.left - 1, rcIn.top, rcIn.right + 1, rcIn.bottom};
    const LONG y = bEdge ? rc.top : rc.bottom;
    ExtPmFillSolid(hDC, RECT{rc.left, y - 1, rc.right, y + 1}, clr);
    for (int i = 0; i < 2; ++i) {
      const LONG h = i == 0 ? 3 : 2;
      ExtPmFillSolid(hDC, RECT{rc.left + i, y - h, rc.left + i + 1, y + h}, clr);
      ExtPmFillSolid(hDC, RECT{rc.right - 1 - i, y - h, rc.right - i, y + h}, clr);
    }
  }
}

// Office 2007: the skin strips --------------------------------------------------------

SIZE CExtPaintManagerOffice2007_Impl::GetRadioButtonBoxSize() { return GetCheckButtonBoxSize(); }

namespace {

// Frame nFrame of a strip of boxes of the box size, alpha-blended into the box.
bool PaintBoxFrame(CDC& dc, const CExtBitmap* pStrip, int nState, bool bRadio, const SIZE& sizeBox,
                   const RECT& rcBox) {
  // False tells the caller to fall back to the themed box. The height test also guards the
  // division below.
  if (pStrip == nullptr || pStrip->IsEmpty() || sizeBox.cy <= 0) return false;
  const CSize size = pStrip->GetSize();
  // A partial frame at the end is dropped: a strip 110 high with boxes of 13 has 8 frames. A strip
  // lower than one box has none and is refused.
  const int nFrames = size.cy / sizeBox.cy;
  if (nFrames <= 0) return false;
  const int nFrame = ExtPmCheckRadioLogic::SkinFrame(nState, bRadio, nFrames);
  // Frames are stacked from the top, so frame 2 with a box height of 13 is rows 26 to 38.
  const RECT rcSrc{0, nFrame * sizeBox.cy, sizeBox.cx, (nFrame + 1) * sizeBox.cy};
  pStrip->AlphaBlendRects(dc.GetSafeHdc(), rcBox, rcSrc, 255);
  return true;
}

}  // namespace

void CExtPaintManagerOffice2007_Impl::PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& d) {
  if (IsEmptyRc(d.BoxRect) || dc.GetSafeHdc() == NULL) return;
  // The skin needs only the box rectangle; the fallback also wants a source and a non-empty
  // d.Rect, and otherwise draws nothing.
  if (!PaintBoxFrame(dc, Skin(29041), d.State, false, GetCheckButtonBoxSize(), d.BoxRect))
    PaintThemedButtonBox(dc, d, false);
}

void CExtPaintManagerOffice2007_Impl::PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& d) {
  if (IsEmptyRc(d.BoxRect) || dc.GetSafeHdc() == NULL) return;
  if (!PaintBoxFrame(dc, Skin(29086), d.State, true, GetRadioButtonBoxSize(), d.BoxRect))
    PaintThemedButtonBox(dc, d, true);
}
