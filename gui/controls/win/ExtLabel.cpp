/*
 * Paints text and icon labels itself and leaves the other static types to the default procedure.
 * WindowProc makes that choice on WM_PAINT; Paint then fills a buffered background and goes on to
 * PaintIcon or DrawLabelText. Text is drawn in a temporary copy of the window's font with the
 * label's own font options added. The object is registered with the global paint manager for its
 * whole life.
 */
#include "ExtLabel.h"

#include "ExtCmdIcon.h"
#include "ExtControlBackground.h"
#include "ExtControlLogic.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

IMPLEMENT_DYNCREATE(CExtLabel, CStatic)

namespace {

// Static types the default procedure paints: rectangles and frames, user
// item, owner draw, bitmap, metafile and etched lines.
bool IsPaintedByDefault(DWORD dwType) { return (dwType >= 4 && dwType <= 10) || (dwType >= 13 && dwType <= 18); }

// A copy of a font with the label's options, deleted with the object.
class LabelFont {
 public:
  LabelFont(HFONT hFont, BYTE nOptions) {
    LOGFONTA lf;
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
      ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    // Options only add to the source font: a weight of 900 is not lowered to bold, and a font that
    // is already italic stays so when the option is off.
    if ((nOptions & CExtLabel::kFontBold) != 0 && lf.lfWeight < FW_BOLD) lf.lfWeight = FW_BOLD;
    if ((nOptions & CExtLabel::kFontItalic) != 0) lf.lfItalic = TRUE;
    if ((nOptions & CExtLabel::kFontUnderline) != 0) lf.lfUnderline = TRUE;
    if ((nOptions & CExtLabel::kFontStrikeOut) != 0) lf.lfStrikeOut = TRUE;
    m_hFont = ::CreateFontIndirectA(&lf);
  }
  ~LabelFont() {
    if (m_hFont != NULL) ::DeleteObject(m_hFont);
  }
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;
  HFONT Get() const { return m_hFont; }

 private:
  HFONT m_hFont = NULL;
};

// NULL means there is no window or it was never given a font; DrawLabelText then moves on to the
// parent.
HFONT WindowFont(HWND hWnd) {
  return hWnd != NULL ? reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0)) : NULL;
}

}  // namespace

CExtLabel::CExtLabel() { RegisterBridge(); }

CExtLabel::~CExtLabel() { UnregisterBridge(); }

void CExtLabel::RegisterBridge() { g_PaintManager.InstallBridge(this); }
void CExtLabel::UnregisterBridge() { g_PaintManager.UninstallBridge(this); }
HWND CExtLabel::GetBridgeWindow() const { return m_hWnd; }
CExtPaintManager* CExtLabel::GetBridgePaintManager() const { return CurrentPaintManager(); }

void CExtLabel::SetFontBold(bool bBold) {
  // Changes the bold bit alone and keeps the other font options. The font is rebuilt at each
  // paint, so a repaint is all that is needed.
  m_nFontOptions = static_cast<BYTE>(bBold ? (m_nFontOptions | kFontBold) : (m_nFontOptions & ~kFontBold));
  if (m_hWnd != NULL) Invalidate();
}

COLORREF CExtLabel::GetLabelTextColor(bool bEnabled) {
  return ExtControlTextColor(this, bEnabled, bEnabled ? m_clrTextEnabled : m_clrTextDisabled);
}

void CExtLabel::DrawLabelText(CDC& dc, const RECT& rc, const CString& strText, UINT nFormat, bool bEnabled) {
  HFONT hFont = WindowFont(m_hWnd);
  if (hFont == NULL) hFont = WindowFont(::GetParent(m_hWnd));
  if (hFont == NULL) hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  LabelFont font(hFont, m_nFontOptions);
  // If the copy could not be created, the source font is used without the options.
  const HGDIOBJ hOld = ::SelectObject(dc.m_hDC, font.Get() != NULL ? font.Get() : hFont);
  const int nOldMode = ::SetBkMode(dc.m_hDC, TRANSPARENT);
  const COLORREF clrOld = ::SetTextColor(dc.m_hDC, GetLabelTextColor(bEnabled));
  // DrawText takes a writable rectangle, so it gets a copy of the caller's.
  RECT rcText = rc;
  ::DrawTextA(dc.m_hDC, strText, strText.GetLength(), &rcText, nFormat);
  ::SetTextColor(dc.m_hDC, clrOld);
  ::SetBkMode(dc.m_hDC, nOldMode);
  ::SelectObject(dc.m_hDC, hOld);
}

void CExtLabel::PaintIcon(CDC& dc, const RECT& rcClient) {
  // The control keeps its icon: ours is a copy made for this paint.
  HICON hIcon = reinterpret_cast<HICON>(SendMessage(STM_GETICON));
  if (hIcon == NULL) return;
  CExtCmdIcon icon;
  icon.AssignFromHICON(hIcon, true);
  if (icon.IsEmpty()) return;
  const CSize size = icon.GetSize();
  int x = rcClient.left, y = rcClient.top;
  if ((GetStyle() & SS_CENTERIMAGE) != 0) {
    // An icon 32 wide in a client 100 wide starts at 34. In a client 20 wide it starts at -6, so
    // both sides are cut equally.
    x += (rcClient.right - rcClient.left - size.cx) / 2;
    y += (rcClient.bottom - rcClient.top - size.cy) / 2;
  }
  icon.Paint(CurrentPaintManager(), dc.m_hDC, x, y, size.cx, size.cy);
}

void CExtLabel::Paint(CDC& dcTarget) {
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.IsRectEmpty() || !dcTarget.RectVisible(&rcClient)) return;
  CExtMemoryDC dc(&dcTarget, &rcClient, CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground);
  // Comes before the checks on type and text, so an empty label or a missing icon still leaves a
  // freshly painted background.
  ExtPaintControlBackground(dc, this, rcClient, m_clrBackground);
  const DWORD dwStyle = GetStyle();
  if ((dwStyle & SS_TYPEMASK) == SS_ICON) {
    PaintIcon(dc, rcClient);
    return;
  }
  CString strText;
  GetWindowText(strText);
  if (strText.IsEmpty()) return;
  const UINT nFormat = ExtLabelLogic::TextFormat(dwStyle, std::string(LPCTSTR(strText)));
  DrawLabelText(dc, rcClient, strText, nFormat, IsWindowEnabled() != FALSE);
}

LRESULT CExtLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_UPDATEUISTATE:
      return 0;
    case WM_PAINT:
      // The type is checked before any CPaintDC exists: creating one validates the update region,
      // and the default procedure would then find nothing to paint.
      if (IsPaintedByDefault(GetStyle() & SS_TYPEMASK)) break;
      {
        CPaintDC dc(this);
        Paint(dc);
      }
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The base class runs first so that the repaint sees the new text or state; UpdateWindow
      // then paints without waiting for the message queue.
      const LRESULT lResult = CStatic::WindowProc(message, wParam, lParam);
      if (m_hWnd != NULL) {
        Invalidate();
        UpdateWindow();
      }
      return lResult;
    }
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
