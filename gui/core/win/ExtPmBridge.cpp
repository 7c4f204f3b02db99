#include "ExtPmBridge.h"

CExtPmBridge::~CExtPmBridge() = default;

void CExtPmBridge::NotifyManagerReplaced(CExtPaintManager* pNewManager) {
  if (GetBridgePaintManager() != pNewManager)
    return;
  HWND hWnd = GetBridgeWindow();
  if (hWnd == NULL || !::IsWindow(hWnd))
    return;
  ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                     SWP_NOOWNERZORDER);
  ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CExtPmBridge::NotifySysColorChange(CExtPaintManager*, HWND) {}

void CExtPmBridge::NotifySettingChange(CExtPaintManager*, HWND, UINT, LPCTSTR) {}

void CExtPmBridge::NotifyDisplayChange(CExtPaintManager*, HWND, INT, INT, INT) {}

void CExtPmBridge::NotifyThemeChange(CExtPaintManager*, HWND, WPARAM, LPARAM) {}
