// A plain window framed by CExtNcFrameImpl the way themed dialogs are:
// the frame's filter before the window's own procedure, its post-filter
// after, while the frame is on. Shared by the frame's window tests and the
// program that real mouse input drives.
#pragma once

#include <windows.h>

#include "ExtNcFrameImpl.h"

namespace pmtest {

// A window framed by CExtNcFrameImpl: the frame's filters around the
// window's own procedure while the frame is on.
class FramedWindow : public CExtNcFrameImpl {
 public:
  ~FramedWindow() override { Destroy(); }
  HWND GetFramedWindow() const override { return m_hWnd; }

  void Subclass(HWND hWnd) {
    m_hWnd = hWnd;
    ::SetPropA(hWnd, kProp, this);
    m_pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FramedWindow::Proc)));
    OnFrameSubclassed();
  }
  void Destroy() {
    if (m_hWnd != NULL) ::DestroyWindow(m_hWnd);
  }
  HWND Hwnd() const { return m_hWnd; }

 private:
  static constexpr const char* kProp = "OrvoNcFrameTest";
  static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    FramedWindow* p = static_cast<FramedWindow*>(::GetPropA(hWnd, kProp));
    const WNDPROC pfnOld = p->m_pfnOld;
    if (nMsg == WM_NCDESTROY) {
      ::RemovePropA(hWnd, kProp);
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
      p->OnFrameDestroyed();
      p->m_hWnd = NULL;
      return ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam);
    }
    if (!p->IsThemedFrameOn()) return ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam);
    LRESULT lResult = 0;
    if (p->FilterMessageBefore(lResult, nMsg, wParam, lParam)) return lResult;
    lResult = ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam);
    if (::IsWindow(hWnd) && ::GetPropA(hWnd, kProp) == p) p->FilterMessageAfter(lResult, nMsg, wParam, lParam);
    return lResult;
  }

  HWND m_hWnd = NULL;
  WNDPROC m_pfnOld = nullptr;
};

}  // namespace pmtest
