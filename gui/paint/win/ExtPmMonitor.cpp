/*
 * Keeps the screen's colour depth and looks up the bounds and work area of a monitor. The depth is
 * asked from the screen DC once and kept until it is forgotten. Lookups by point, rectangle,
 * handle or window object all end in one fill step, which falls back to the desktop's values. The
 * last function takes the work area as preset limits and sends them to a window to be adjusted.
 */
#include "ExtPmMonitor.h"

#include <atomic>

namespace {

// The depth asked last; 0 until asked or after a display change.
std::atomic<int> g_nScreenBits{0};

}  // namespace

int ScreenBitsPerPixel() {
  const int nKept = g_nScreenBits.load();
  if (nKept > 0) return nKept;
  HDC hDC = ::GetDC(NULL);
  if (hDC == NULL) return 0;
  const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL);
  ::ReleaseDC(NULL, hDC);
  // A depth that is not above 0 is kept as 0, so the next call asks again.
  g_nScreenBits.store(nBits > 0 ? nBits : 0);
  return nBits;
}

void ForgetScreenBitsPerPixel() { g_nScreenBits.store(0); }

bool GetDesktopMonitorParms(MonitorParamsInit& parms) {
  ::GetWindowRect(::GetDesktopWindow(), &parms.m_rcMonitor);
  const BOOL bOk = ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &parms.m_rcWorkArea, 0);
  if (!bOk) parms.m_rcWorkArea = parms.m_rcMonitor;
  parms.m_nFlags |= MonitorParamsInit::kPrimary;
  return bOk != FALSE;
}

namespace {

void FillFromMonitor(MonitorParamsInit& parms, HMONITOR hMonitor) {
  MONITORINFO mi;
  ZeroMemory(&mi, sizeof(mi));
  mi.cbSize = sizeof(mi);
  if (hMonitor == NULL || !::GetMonitorInfoA(hMonitor, &mi)) {
    GetDesktopMonitorParms(parms);
    return;
  }
  parms.m_rcMonitor = mi.rcMonitor;
  parms.m_rcWorkArea = mi.rcWork;
  // Only the primary bit is rewritten; other bits the caller has set stay.
  parms.m_nFlags = static_cast<BYTE>((parms.m_nFlags & ~MonitorParamsInit::kPrimary) |
                                     ((mi.dwFlags & MONITORINFOF_PRIMARY) ? MonitorParamsInit::kPrimary : 0));
}

}  // namespace

void GetMonitorParmsForPoint(MonitorParamsInit& parms, POINT pt) {
  FillFromMonitor(parms, ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}

void GetMonitorParmsForRect(MonitorParamsInit& parms, const RECT& rc) {
  FillFromMonitor(parms, ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST));
}

void GetMonitorParmsForHwnd(MonitorParamsInit& parms, HWND hWnd) {
  RECT rc{0, 0, 0, 0};
  // Without a usable window the rectangle is empty at 0,0, and the lookup takes the monitor
  // nearest to that point.
  if (hWnd == NULL || !::IsWindow(hWnd) || !::GetWindowRect(hWnd, &rc)) ::SetRectEmpty(&rc);
  GetMonitorParmsForRect(parms, rc);
}

void GetMonitorParmsForWindow(MonitorParamsInit& parms, const CWnd* pWnd) {
  GetMonitorParmsForHwnd(parms, pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL);
}

LRESULT AskMinMaxInfo(HWND hWnd, MINMAXINFO& mmi) {
  MonitorParamsInit parms;
  GetMonitorParmsForHwnd(parms, hWnd);
  const CRect rcWork(parms.m_rcWorkArea);
  ZeroMemory(&mmi, sizeof(mmi));
  mmi.ptMaxPosition = CPoint(rcWork.left, rcWork.top);
  mmi.ptMaxSize = CPoint(rcWork.Width(), rcWork.Height());
  mmi.ptMinTrackSize = CPoint(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  return ::SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
}
