// Screen helpers of the GUI library: the screen depth, and the monitor and
// work-area rectangles for a point, a rectangle or a window (the nearest
// monitor; the desktop and its work area where the system has no monitor
// functions).
//
// The record they fill is the library's one monitor record,
// MonitorParamsInit (ExtMonitorParams.h).
#ifndef ORVO_GUI_EXTPMMONITOR_H
#define ORVO_GUI_EXTPMMONITOR_H

#ifndef _WIN32
#error "ExtPmMonitor.h is for the Windows builds"
#endif

#include "ExtMonitorParams.h"
#include "afxwin.h"

// The screen's bits per pixel. Asking the system costs a screen DC (under
// Wine more than a toolbar's whole layout pass), and the looks ask on every
// layout and paint: the answer is kept until ForgetScreenBitsPerPixel,
// which the system-change relay calls on WM_DISPLAYCHANGE.
int ScreenBitsPerPixel();
void ForgetScreenBitsPerPixel();
bool GetDesktopMonitorParms(MonitorParamsInit& parms);
void GetMonitorParmsForPoint(MonitorParamsInit& parms, POINT pt);
void GetMonitorParmsForRect(MonitorParamsInit& parms, const RECT& rc);
// A null or dead window counts as an empty rectangle at the origin.
void GetMonitorParmsForHwnd(MonitorParamsInit& parms, HWND hWnd);
void GetMonitorParmsForWindow(MonitorParamsInit& parms, const CWnd* pWnd);
// Sends WM_GETMINMAXINFO to the window with the system's proposal filled in
// (maximized to its monitor's work area, the system's minimum tracking size)
// and gives the window's answer (0 when it handled the message).
LRESULT AskMinMaxInfo(HWND hWnd, MINMAXINFO& mmi);

#endif  // ORVO_GUI_EXTPMMONITOR_H
