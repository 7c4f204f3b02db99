// The themed non-client frame around a window class of the library:
// CExtNCW<CExtResizableDialog> is the base of every top-level dialog. The
// frame part (CExtNcFrameImpl) sees each message first while the installed
// paint manager draws frames; what it leaves goes to the window class below
// and, afterwards, to the frame's post-filter.
//
// Classes in this file: CExtNCW.
#ifndef ORVO_GUI_EXTNCW_H
#define ORVO_GUI_EXTNCW_H

#ifndef _WIN32
#error "ExtNCW.h is for the Windows builds"
#endif

#include <memory>

#include "ExtNcFrameImpl.h"
#include "afxwin.h"

template <class TBase>
class CExtNCW : public TBase, public CExtNcFrameImpl {
 public:
  CExtNCW() = default;
  explicit CExtNCW(UINT nIDTemplate, CWnd* pParentWnd = NULL) : TBase(nIDTemplate, pParentWnd) {}
  explicit CExtNCW(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) : TBase(lpszTemplateName, pParentWnd) {}

  HWND GetFramedWindow() const override { return this->m_hWnd; }

  void PreSubclassWindow() override {
    TBase::PreSubclassWindow();
    OnFrameSubclassed();
  }
  void PostNcDestroy() override {
    OnFrameDestroyed();
    TBase::PostNcDestroy();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (!IsThemedFrameOn())
      return TBase::WindowProc(message, wParam, lParam);
    LRESULT lResult = 0;
    if (FilterMessageBefore(lResult, message, wParam, lParam))
      return lResult;
    const HWND hWnd = this->m_hWnd;
    const std::weak_ptr<const bool> alive = GetLifeToken();
    lResult = TBase::WindowProc(message, wParam, lParam);
    // The message may have ended the window and this object with it (a
    // dialog that deletes itself), and the handle may since belong to
    // another window or object: the post-filter runs only while the handle
    // is still a window whose object is this one.
    if (!alive.expired() && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
      FilterMessageAfter(lResult, message, wParam, lParam);
    return lResult;
  }
};

#endif  // ORVO_GUI_EXTNCW_H
