// A window that holds the focus and, as it loses it, destroys another
// window (a bar whose menu is about to open, in the tests that use it).
//
// Classes in this file: CFocusThief.
#pragma once

#include "afxwin.h"

class CFocusThief : public CWnd {
 public:
  HWND m_hWndToDestroy = NULL;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_KILLFOCUS && m_hWndToDestroy != NULL && ::IsWindow(m_hWndToDestroy)) {
      const HWND hWnd = m_hWndToDestroy;
      m_hWndToDestroy = NULL;
      ::DestroyWindow(hWnd);
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};
