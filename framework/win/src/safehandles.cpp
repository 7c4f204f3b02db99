// Handle accessors that also answer null for a null object pointer: callers
// written against MFC use them that way (pWnd->GetSafeHwnd() with pWnd
// possibly null). This file is compiled so that the test of `this` stays.
#include "afxcmn.h"

HWND CWnd::GetSafeHwnd() const { return this == nullptr ? nullptr : m_hWnd; }
HDC CDC::GetSafeHdc() const { return this == nullptr ? nullptr : m_hDC; }
HGDIOBJ CGdiObject::GetSafeHandle() const { return this == nullptr ? nullptr : m_hObject; }
HMENU CMenu::GetSafeHmenu() const { return this == nullptr ? nullptr : m_hMenu; }
