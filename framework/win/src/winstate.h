// Per-thread data of the window layer: the public thread state and the
// handle maps (permanent and temporary objects per handle kind).
#ifndef ORVO_FRAMEWORK_WIN_WINSTATE_H
#define ORVO_FRAMEWORK_WIN_WINSTATE_H

#include "afxcmn.h"

#include <unordered_map>

namespace orvo_afx {

// Handle -> object maps of one kind of handle. A temporary object is made
// for a handle that has no permanent one and lives until DeleteTemp, which
// clears its handle first so that its destructor leaves the handle alone.
template <class T, class H>
class HandleMap {
 public:
  typedef void (*SetHandleFn)(T*, H);
  explicit HandleMap(SetHandleFn set) : set_(set) {}
  ~HandleMap() { DeleteTemp(); }

  T* LookupPermanent(H h) const {
    auto it = permanent_.find(h);
    return it != permanent_.end() ? it->second : nullptr;
  }
  T* LookupTemporary(H h) const {
    auto it = temporary_.find(h);
    return it != temporary_.end() ? it->second : nullptr;
  }
  T* FromHandle(H h) {
    if (h == nullptr) return nullptr;
    if (T* p = LookupPermanent(h)) return p;
    if (T* p = LookupTemporary(h)) return p;
    T* p = new T;
    set_(p, h);
    temporary_[h] = p;
    return p;
  }
  void SetPermanent(H h, T* p) { permanent_[h] = p; }
  void RemoveHandle(H h) {
    permanent_.erase(h);
    // A temporary object of a handle that became permanent would dangle.
    auto it = temporary_.find(h);
    if (it != temporary_.end()) {
      set_(it->second, nullptr);
      delete it->second;
      temporary_.erase(it);
    }
  }
  void RemovePermanent(H h, T* p) {
    auto it = permanent_.find(h);
    if (it != permanent_.end() && it->second == p) permanent_.erase(it);
  }
  void DeleteTemp() {
    std::unordered_map<H, T*> temps;
    temps.swap(temporary_);
    for (auto& kv : temps) {
      set_(kv.second, nullptr);
      delete kv.second;
    }
  }
  std::size_t TemporaryCount() const { return temporary_.size(); }

 private:
  SetHandleFn set_;
  std::unordered_map<H, T*> permanent_;
  std::unordered_map<H, T*> temporary_;
};

struct WinThreadData {
  WinThreadData();
  ~WinThreadData();
  _AFX_THREAD_STATE state;
  HandleMap<CWnd, HWND> wnds;
  HandleMap<CDC, HDC> dcs;
  HandleMap<CGdiObject, HGDIOBJ> gdiobjs;
  HandleMap<CMenu, HMENU> menus;
  HandleMap<CImageList, HIMAGELIST> imagelists;
  TCHAR wndClassName[128];  // AfxRegisterWndClass's answer
};

WinThreadData& ThreadData();

// Lends the window layer's parts to every CWinThread (done with the first
// window-layer state of any thread and by the application object).
void RegisterThreadUiHooks();
BOOL IsIdleMessageOfThread(MSG* pMsg);
// Sets a window's text only when it differs from the text it has.
void SetTextIfChanged(HWND hWnd, LPCTSTR lpszNew);

// Runs `body` and keeps any exception from unwinding into Windows' frames:
// framework exceptions go to the application's report, anything else is
// written to the debugger output.
void ReportUnexpectedException(const char* where);

// OLE controls (olecontrol.cpp). A container window gives the control that
// has the focus the first look at a key; a window's container and its
// controls go when the window is destroyed; a control whose window went is
// released.
BOOL OleTranslateAccelerator(CWnd* pWnd, MSG* pMsg);
void OleWindowDestroying(CWnd* pWnd);
void OleControlWindowGone(CWnd* pWnd);

}  // namespace orvo_afx

#endif  // ORVO_FRAMEWORK_WIN_WINSTATE_H
