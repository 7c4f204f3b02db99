#include "ExtPopupMenuTipWnd.h"

namespace {

// Room between the text and the box, and between the part and the tip.
const int kPaddingX = 4;
const int kPaddingY = 2;
const int kGapBelowPart = 2;

}  // namespace

const char* const CExtPopupMenuTipWnd::kClassName = "OrvoPopupMenuTip";

CExtPopupMenuTipWnd::CExtPopupMenuTipWnd() = default;

CExtPopupMenuTipWnd::~CExtPopupMenuTipWnd() { Destroy(); }

void CExtPopupMenuTipWnd::SetTipStyle(int nStyle) {
  if (nStyle >= kStyleFirst && nStyle <= kStyleLast)
    m_nStyle = nStyle;
}

void CExtPopupMenuTipWnd::SetText(LPCTSTR lpszText) {
  m_strText = lpszText != nullptr ? lpszText : "";
  if (m_hWnd != NULL)
    ::SetWindowTextA(m_hWnd, m_strText.c_str());
}

bool CExtPopupMenuTipWnd::RegisterTipClass() {
  WNDCLASSA wc;
  const HINSTANCE hInst = ::GetModuleHandleA(NULL);
  if (::GetClassInfoA(hInst, kClassName, &wc))
    return true;
  ZeroMemory(&wc, sizeof(wc));
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = TipProc;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return ::RegisterClassA(&wc) != 0;
}

LRESULT CALLBACK CExtPopupMenuTipWnd::TipProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NCCREATE:
      ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
      break;
    case WM_PAINT: {
      const auto* pTip = reinterpret_cast<const CExtPopupMenuTipWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
      if (pTip != nullptr) {
        pTip->Paint(hWnd);
        return 0;
      }
      break;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the pointer reaches the part below
    case WM_NCDESTROY: {
      // The owner's destruction takes the tip with it: forget the handle.
      auto* pTip = reinterpret_cast<CExtPopupMenuTipWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
      if (pTip != nullptr && pTip->m_hWnd == hWnd) {
        pTip->m_hWnd = NULL;
        pTip->m_hWndOwner = NULL;
      }
      ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
      break;
    }
    default:
      break;
  }
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

SIZE CExtPopupMenuTipWnd::MeasureText() const {
  SIZE size{0, 0};
  const HDC hDC = ::GetDC(NULL);
  if (hDC == NULL)
    return size;
  const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  ::GetTextExtentPoint32A(hDC, m_strText.c_str(), static_cast<int>(m_strText.size()), &size);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(NULL, hDC);
  return size;
}

void CExtPopupMenuTipWnd::Paint(HWND hWnd) const {
  PAINTSTRUCT ps;
  const HDC hDC = ::BeginPaint(hWnd, &ps);
  if (hDC == NULL)
    return;
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_INFOBK));
  const HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  const int nOldBk = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF clrOld = ::SetTextColor(hDC, ::GetSysColor(COLOR_INFOTEXT));
  ::DrawTextA(hDC, m_strText.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SetTextColor(hDC, clrOld);
  ::SetBkMode(hDC, nOldBk);
  ::SelectObject(hDC, hOldFont);
  ::EndPaint(hWnd, &ps);
}

bool CExtPopupMenuTipWnd::Show(HWND hWndOwner, const RECT& rcPartScreen) {
  if (m_strText.empty() || hWndOwner == NULL || !::IsWindow(hWndOwner))
    return false;
  if (m_hWnd != NULL && m_hWndOwner != hWndOwner)
    Destroy();
  if (m_hWnd == NULL) {
    if (!RegisterTipClass())
      return false;
    m_hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName,
                               m_strText.c_str(), WS_POPUP | WS_BORDER, 0, 0, 0, 0, hWndOwner, NULL,
                               ::GetModuleHandleA(NULL), this);
    if (m_hWnd == NULL)
      return false;
    m_hWndOwner = hWndOwner;
  }
  const SIZE sizeText = MeasureText();
  const int cx = sizeText.cx + 2 * kPaddingX + 2;
  const int cy = sizeText.cy + 2 * kPaddingY + 2;
  int x = rcPartScreen.left;
  int y = rcPartScreen.bottom + kGapBelowPart;
  MONITORINFO mi;
  mi.cbSize = sizeof(mi);
  if (::GetMonitorInfoA(::MonitorFromRect(&rcPartScreen, MONITOR_DEFAULTTONEAREST), &mi)) {
    if (x + cx > mi.rcWork.right) x = mi.rcWork.right - cx;
    if (x < mi.rcWork.left) x = mi.rcWork.left;
    if (y + cy > mi.rcWork.bottom) y = rcPartScreen.top - kGapBelowPart - cy;
  }
  ::SetWindowTextA(m_hWnd, m_strText.c_str());
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, cx, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::InvalidateRect(m_hWnd, NULL, TRUE);
  return true;
}

void CExtPopupMenuTipWnd::Hide() {
  if (m_hWnd != NULL && ::IsWindowVisible(m_hWnd))
    ::ShowWindow(m_hWnd, SW_HIDE);
}

bool CExtPopupMenuTipWnd::IsShown() const {
  return m_hWnd != NULL && ::IsWindowVisible(m_hWnd);
}

void CExtPopupMenuTipWnd::Destroy() {
  if (m_hWnd != NULL)
    ::DestroyWindow(m_hWnd);  // its WM_NCDESTROY clears m_hWnd
  m_hWnd = NULL;
  m_hWndOwner = NULL;
}
