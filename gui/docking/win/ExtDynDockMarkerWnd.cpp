#include "ExtDynDockMarkerWnd.h"

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

IMPLEMENT_DYNAMIC(CExtDynDockMarkerWnd, CWnd)

CExtDynDockMarkerWnd::CExtDynDockMarkerWnd() = default;

CExtDynDockMarkerWnd::~CExtDynDockMarkerWnd() {
  if (GetSafeHwnd() != NULL) DestroyWindow();
}

bool CExtDynDockMarkerWnd::Create(CWnd* pOwner, int nType, const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover,
                                  HRGN hRgn, const RECT& rcScreen, const CExtBitmap& bmpOuter, POINT ptArrowOffset,
                                  bool bOuterArrow) {
  m_nType = nType;
  m_ptArrowOffset = ptArrowOffset;
  m_bOuterArrow = bOuterArrow;
  const bool bImages = GetSafeHwnd() == NULL && m_bmpNormal.AssignFromOther(bmpNormal) &&
                       (bmpHover.IsEmpty() || m_bmpHover.AssignFromOther(bmpHover)) &&
                       (bmpOuter.IsEmpty() || m_bmpOuter.AssignFromOther(bmpOuter));
  const BOOL bCreated =
      bImages && CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW)), "",
                          WS_POPUP, rcScreen.left, rcScreen.top, rcScreen.right - rcScreen.left,
                          rcScreen.bottom - rcScreen.top, pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL, NULL);
  if (!bCreated) {
    if (hRgn != NULL) ::DeleteObject(hRgn);
    return false;
  }
  // The window owns the region from here on; the system keeps it only
  // when the call succeeds.
  if (hRgn != NULL && ::SetWindowRgn(GetSafeHwnd(), hRgn, FALSE) == 0) ::DeleteObject(hRgn);
  return true;
}

void CExtDynDockMarkerWnd::SetHoverState(int nState) {
  if (m_nHover == nState) return;
  m_nHover = nState;
  if (GetSafeHwnd() != NULL) ::InvalidateRect(GetSafeHwnd(), NULL, FALSE);
}

void CExtDynDockMarkerWnd::SetHotArrowWnd(HWND hWnd) {
  if (m_hWndHotArrow == hWnd) return;
  m_hWndHotArrow = hWnd;
  if (GetSafeHwnd() != NULL) ::InvalidateRect(GetSafeHwnd(), NULL, FALSE);
}

void CExtDynDockMarkerWnd::PaintMarker(CDC& dc) {
  HDC hDC = dc.GetSafeHdc();
  RECT rc{0, 0, 0, 0};
  if (GetSafeHwnd() != NULL) ::GetClientRect(GetSafeHwnd(), &rc);
  if (!m_bmpOuter.IsEmpty()) {
    const CSize size = m_bmpOuter.GetSize();
    m_bmpOuter.AlphaBlendWhole(hDC, 0, 0, size.cx, size.cy, 255);
  }
  const CExtBitmap& bmpArrow = (IsHot() && !m_bmpHover.IsEmpty()) ? m_bmpHover : m_bmpNormal;
  const POINT pt = m_bmpOuter.IsEmpty() ? POINT{0, 0} : m_ptArrowOffset;
  const CSize size = bmpArrow.GetSize();
  bmpArrow.AlphaBlendWhole(hDC, pt.x, pt.y, size.cx, size.cy, 255);
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM != nullptr) pPM->PaintDockMarkerPart(dc, rc, m_nType, IsHot(), this, 0);
}

void CExtDynDockMarkerWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
  if (hDC != NULL) {
    CDC dc;
    dc.Attach(hDC);
    PaintMarker(dc);
    dc.Detach();
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

LRESULT CExtDynDockMarkerWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NCCALCSIZE: return 0;  // no non-client area
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATEANDEAT;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
      const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
      if (wParam != 0) {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        PaintMarker(dc);
        dc.Detach();
      }
      return lResult;
    }
    default: return CWnd::WindowProc(nMsg, wParam, lParam);
  }
}

bool CExtDynDockMarkerWndArray::AppendMarkerWindow(CWnd* pOwner, const ExtPmDockMarkerWindowSpec& spec) {
  static const CExtBitmap kNone;
  auto pWnd = std::make_unique<CExtDynDockMarkerWnd>();
  if (spec.pNormal == nullptr ||
      !pWnd->Create(pOwner, spec.nType, *spec.pNormal, spec.pHover != nullptr ? *spec.pHover : kNone, spec.hRgn,
                    spec.rcScreen, spec.pOuter != nullptr ? *spec.pOuter : kNone, spec.ptArrowOffset,
                    spec.bOuterArrow)) {
    if (spec.pNormal == nullptr && spec.hRgn != NULL) ::DeleteObject(spec.hRgn);
    return false;
  }
  push_back(std::move(pWnd));
  return true;
}
