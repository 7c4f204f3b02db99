/*
 * Repaints a bridge's window when its paint manager is replaced; the system colour, setting,
 * display and theme notifications do nothing here and answer 0.
 */
#include "ExtPmBridge.h"

CExtPmBridge::~CExtPmBridge() = default;

void CExtPmBridge::NotifyManagerReplaced(CExtPaintManager* pNewManager) {
  if (GetBridgePaintManager() != pNewManager)
    return;
  HWND hWnd = GetBridgeWindow();
  // SWP_FRAMECHANGED makes the window work out its non-client area again, which the invalidation
  // after it would not do.
  if (hWnd == NULL || !::IsWindow(hWnd))
    return;
  ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                     SWP_NOOWNERZORDER);
  ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CExtPmBridge::NotifySysColorChange(CExtPaintManager*, HWND) { return 0; }

LRESULT CExtPmBridge::NotifySettingChange(CExtPaintManager*, HWND, UINT, LPCTSTR) { return 0; }

LRESULT CExtPmBridge::NotifyDisplayChange(CExtPaintManager*, HWND, INT, INT, INT) { return 0; }

LRESULT CExtPmBridge::NotifyThemeChange(CExtPaintManager*, HWND, WPARAM, LPARAM) { return 0; }
