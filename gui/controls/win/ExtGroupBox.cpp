/*
 * Paints a group box from its own window procedure: background, frame and caption all go through
 * one buffered paint. WindowProc builds the memory DC, cuts out the siblings that lie above the
 * box, then hands over to PaintAll, which measures the caption and calls PaintFrame and
 * PaintCaption. In the caption band style PaintFrame draws the text too, through PaintCaptionBand.
 * The current paint manager is asked for colours and can supply the font, and the object stays
 * registered with the global manager as a bridge from construction to destruction.
 */
#include "ExtGroupBox.h"

#include "ExtControlBackground.h"
#include "ExtDcKeeper.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

IMPLEMENT_DYNCREATE(CExtGroupBox, CButton)

namespace {

// A bold copy of a font, deleted on every way out.
class BoldFont {
 public:
  explicit BoldFont(HFONT hFont) {
    LOGFONTA lf;
    // A null or dead handle leaves lf unfilled, so the stock GUI font fills it before the weight
    // is changed.
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
      ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    m_hFont = ::CreateFontIndirectA(&lf);
  }
  ~BoldFont() {
    if (m_hFont != NULL) ::DeleteObject(m_hFont);
  }
  BoldFont(const BoldFont&) = delete;
  BoldFont& operator=(const BoldFont&) = delete;
  HFONT Get() const { return m_hFont; }

 private:
  HFONT m_hFont = NULL;
};

// The default branch makes left the answer for every value other than right and center.
UINT AlignFormat(ExtGroupBoxLogic::EAlign eAlign) {
  switch (eAlign) {
    case ExtGroupBoxLogic::kAlignRight: return DT_RIGHT;
    case ExtGroupBoxLogic::kAlignCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

CExtGroupBox::CExtGroupBox() { RegisterBridge(); }

CExtGroupBox::~CExtGroupBox() { UnregisterBridge(); }

void CExtGroupBox::RegisterBridge() { g_PaintManager.InstallBridge(this); }
void CExtGroupBox::UnregisterBridge() { g_PaintManager.UninstallBridge(this); }
HWND CExtGroupBox::GetBridgeWindow() const { return m_hWnd; }
CExtPaintManager* CExtGroupBox::GetBridgePaintManager() const { return CurrentPaintManager(); }

void CExtGroupBox::SetStyle(int nStyle) {
  m_nStyle = nStyle;
  if (m_hWnd != NULL) Invalidate();
}

// Asks the window first, then the paint manager, then the stock fonts. WM_GETFONT answers NULL for
// a control that was never given a font. The handle stays the property of whoever supplied it, so
// callers must not delete it.
HFONT CExtGroupBox::GetButtonFont() const {
  HFONT hFont = m_hWnd != NULL ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : NULL;
  if (hFont == NULL) hFont = static_cast<HFONT>(CurrentPaintManager()->Font(CExtPaintManager::kFontNormal).m_hObject);
  if (hFont == NULL) hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  return hFont;
}

COLORREF CExtGroupBox::GetCaptionTextColor(bool bEnabled) {
  return ExtControlTextColor(this, bEnabled, bEnabled ? m_clrTextEnabled : m_clrTextDisabled);
}

void CExtGroupBox::PaintCaption(CDC& dc, const RECT& rc, const CString& strText, UINT nFormat, bool bEnabled) {
  CurrentPaintManager()->PaintGroupBoxText(dc, strText, GetCaptionTextColor(bEnabled), GetButtonFont(), nFormat,
                                           bEnabled, rc, this);
}

void CExtGroupBox::PaintFrame(CDC& dc, const RECT& rc, bool bEnabled) {
  CExtPaintManager* pPM = CurrentPaintManager();
  const COLORREF clrShadow = pPM->GetColor(COLOR_BTNSHADOW, this), clrWindow = pPM->GetColor(COLOR_WINDOW, this);
  CRect rcFrame(rc);
  switch (m_nStyle) {
    case kStyleEtched:
      // Two nested rectangles with swapped colours give the groove: the outer one is dark at top
      // and left, the inner one, a pixel further in, is dark at bottom and right.
      dc.Draw3dRect(&rcFrame, clrShadow, clrWindow);
      rcFrame.DeflateRect(1, 1);
      dc.Draw3dRect(&rcFrame, clrWindow, clrShadow);
      break;
    case kStyleRounded: {
      CPen pen(PS_SOLID, 1, clrShadow);
      CPen* pOldPen = dc.SelectObject(&pen);
      // RoundRect fills its inside with the current brush; the null brush keeps the background
      // that PaintAll has already drawn.
      CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
      dc.RoundRect(&rcFrame, CPoint(10, 10));
      // The old objects go back before pen is destroyed, since GDI does not delete a pen that is
      // still selected in a DC.
      dc.SelectObject(pOldBrush);
      dc.SelectObject(pOldPen);
      break;
    }
    case kStyleSingleLine:
      dc.Draw3dRect(&rcFrame, clrShadow, clrShadow);
      break;
    case kStyleCaptionBand:
      dc.Draw3dRect(&rcFrame, clrShadow, clrShadow);
      PaintCaptionBand(dc, rcFrame, bEnabled);
      break;
    default:
      pPM->PaintGroupBoxFrame(dc, rcFrame, this);
      break;
  }
}

void CExtGroupBox::PaintCaptionBand(CDC& dc, const RECT& rcClient, bool bEnabled) {
  // The band is cut to the client height: with a band height of 20 in a client 12 pixels high, it
  // ends at 12.
  CRect rcBand(rcClient.left, rcClient.top, rcClient.right,
               std::min<LONG>(rcClient.bottom, rcClient.top + m_nCaptionBandHeight));
  CExtPaintManager* pPM = CurrentPaintManager();
  dc.FillSolidRect(&rcBand, pPM->GetColor(COLOR_BTNSHADOW, this));
  CString strText;
  GetWindowText(strText);
  // The band is already filled here, so a box without a caption still shows its coloured strip.
  if (strText.IsEmpty()) return;
  const COLORREF clrWord = bEnabled ? m_clrTextEnabled : m_clrTextDisabled;
  BoldFont font(GetButtonFont());
  // If the bold copy could not be created, the plain font is used. The copy lives until the
  // function returns, after the old font has been selected back.
  const HGDIOBJ hOld = ::SelectObject(dc.m_hDC, font.Get() != NULL ? font.Get() : GetButtonFont());
  const int nOldMode = dc.SetBkMode(TRANSPARENT);
  // COLORREF(-1) means that no colour was set; the window colour then stands against the shadow
  // colour of the band.
  const COLORREF clrOld = dc.SetTextColor(clrWord != COLORREF(-1) ? clrWord : pPM->GetColor(COLOR_WINDOW, this));
  UINT nFormat = AlignFormat(ExtGroupBoxLogic::EffectiveAlign(m_nCaptionAlign, CButton::GetStyle())) | DT_SINGLELINE |
                 DT_VCENTER | DT_END_ELLIPSIS;
  if (strText.Find('\t') >= 0) nFormat |= DT_EXPANDTABS;
  CRect rcText(rcBand.left + 5, rcBand.top, rcBand.right - 4, rcBand.bottom);
  dc.DrawText(strText, &rcText, nFormat);
  dc.SetTextColor(clrOld);
  dc.SetBkMode(nOldMode);
  ::SelectObject(dc.m_hDC, hOld);
}

// Must run before the drawing it is to limit, because a clip region affects only later output. The
// walk goes from this window towards the top of the z-order, where windows that can cover the box
// are found.
void CExtGroupBox::ExcludeSiblingsAbove(CDC& dc) {
  CRect rcSelf;
  GetWindowRect(&rcSelf);
  for (HWND hPrev = ::GetWindow(m_hWnd, GW_HWNDPREV); hPrev != NULL; hPrev = ::GetWindow(hPrev, GW_HWNDPREV)) {
    if (!::IsWindowVisible(hPrev)) continue;
    CRect rcSibling, rcCommon;
    ::GetWindowRect(hPrev, &rcSibling);
    if (!rcCommon.IntersectRect(&rcSelf, &rcSibling)) continue;
    // Both window rectangles are in screen coordinates, while the DC is drawn in client
    // coordinates, so the overlap is converted before it is excluded.
    ScreenToClient(&rcCommon);
    dc.ExcludeClipRect(&rcCommon);
  }
}

void CExtGroupBox::PaintAll(CDC& dc) {
  CRect rcClient;
  GetClientRect(&rcClient);
  ExtPaintControlBackground(dc, this, rcClient, m_clrBackground);
  const int nOldMode = dc.SetBkMode(TRANSPARENT);
  CString strText;
  GetWindowText(strText);
  UINT nFormat = DT_END_ELLIPSIS | DT_VCENTER;
  if (strText.Find('\t') >= 0) nFormat |= DT_EXPANDTABS;
  const bool bEnabled = IsWindowEnabled() != FALSE;
  CRect rcFrame(rcClient);
  if (m_nStyle == kStyleCaptionBand || strText.IsEmpty()) {
    // With no text to measure, a fixed 6 pixels stand in for the half caption height used further
    // down. The band style keeps the full height because its strip begins at the top edge.
    if (m_nStyle != kStyleCaptionBand) rcFrame.top += 6;
    PaintFrame(dc, rcFrame, bEnabled);
    dc.SetBkMode(nOldMode);
    return;
  }
  const HGDIOBJ hOld = ::SelectObject(dc.m_hDC, GetButtonFont());
  CRect rcCalc(0, 0, rcClient.Width(), rcClient.Height());
  // DT_CALCRECT draws nothing and sets rcCalc to the size of the text. It has to be measured in
  // the font that PaintCaption passes on, or the gap in the frame would not match the words.
  dc.DrawText(strText, &rcCalc, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc.m_hDC, hOld);
  const CRect rcCaption =
      ExtGroupBoxLogic::CaptionRect(rcClient, SIZE{rcCalc.Width(), rcCalc.Height()},
                                    ExtGroupBoxLogic::EffectiveAlign(m_nCaptionAlign, CButton::GetStyle()));
  // Puts the top line of the frame at mid-caption: a text 16 pixels high moves it down by 8.
  rcFrame.top += rcCalc.Height() / 2;
  {
    // The keeper has a scope of its own because the excluded rectangle is where PaintCaption draws
    // next; an exclusion still in force there would hide the caption.
    ExtDcKeeper keep(dc.m_hDC);
    dc.ExcludeClipRect(&rcCaption);
    PaintFrame(dc, rcFrame, bEnabled);
  }
  // DT_CENTER suits every alignment here, since CaptionRect has already placed the rectangle and
  // the text is merely centred inside it.
  PaintCaption(dc, rcCaption, strText, nFormat | DT_SINGLELINE | DT_CENTER, bEnabled);
  dc.SetBkMode(nOldMode);
}

void CExtGroupBox::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

LRESULT CExtGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
    case WM_UPDATEUISTATE:
      return 0;
    case WM_PAINT: {
      CPaintDC dcPaint(this);
      CRect rcClient;
      GetClientRect(&rcClient);
      // Declared after dcPaint, so it is destroyed first, while the paint DC it was built on still
      // exists.
      CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground);
      ExcludeSiblingsAbove(dc);
      PaintAll(dc);
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The base class stores the new text or enabled state first; the repaint below reads both
      // back from the window.
      const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
      if (m_hWnd != NULL) {
        Invalidate();
        UpdateWindow();
      }
      return lResult;
    }
  }
  return CButton::WindowProc(message, wParam, lParam);
}
