/*
 * Subclasses the browser's window for one embedded object and answers the browser's queries for
 * its scriptable peer. init stores the instance in the window's user data and swaps in WindowProc,
 * which reads that pointer back to paint and then forwards each message to the earlier procedure;
 * shut puts both values back. GetValue creates the peer on first request, and from then on the
 * peer's lifetime depends on its reference count, not on the instance.
 */
#include "PluginInstance.h"

#include <cstring>
#include <new>

namespace orvo::addons {

NPN_MemAllocProc nsPluginInstance::alloc_ = nullptr;

// Detach comes first because a page's script may still hold references: Release then leaves the
// peer alive, and its owner pointer must no longer lead here.
nsPluginInstance::~nsPluginInstance() {
  if (peer_) {
    peer_->Detach();
    peer_->Release();
  }
}

bool nsPluginInstance::init(NPWindow* window) {
  window_ = window ? static_cast<HWND>(window->window) : nullptr;
  if (!window_) return false;
  // The user data is set before the procedure, so the first message that reaches WindowProc
  // already finds its instance.
  previous_user_data_ = SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previous_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
  initialized_ = 1;
  return true;
}

void nsPluginInstance::shut() {
  // The browser may have destroyed the window already, so the handle is checked before it is used.
  if (window_ && IsWindow(window_)) {
    // Only undo our own subclassing: a later one would be cut off.
    if (GetWindowLongPtrA(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WindowProc))
      SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_proc_));
    if (GetWindowLongPtrA(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
      SetWindowLongPtrA(window_, GWLP_USERDATA, previous_user_data_);
  }
  window_ = nullptr;
  initialized_ = 0;
}

std::int32_t nsPluginInstance::WriteReady(NPStream*) { return 0x0FFFFFFF; }

std::int32_t nsPluginInstance::Write(NPStream*, std::int32_t, std::int32_t len, void*) {
  return len;  // accepted and discarded
}

NPError nsPluginInstance::GetValue(NPPVariable variable, void* value) {
  if (!value) return NPERR_GENERIC_ERROR;
  switch (variable) {
    case NPPVpluginScriptableInstance: {
      if (!peer_) {
        peer_ = new (std::nothrow) nsScriptablePeer(this);
        if (!peer_) return NPERR_OUT_OF_MEMORY_ERROR;
        // A new peer counts 0, so the first request leaves it at 2, one for peer_ and one for the
        // caller; each later request adds one.
        peer_->AddRef();  // the instance's own reference
      }
      peer_->AddRef();  // the caller's
      *static_cast<nsISupports**>(value) = static_cast<nsIOrvo5Scriptable*>(peer_);
      return NPERR_NO_ERROR;
    }
    case NPPVpluginScriptableIID: {
      // The IID is copied into memory from the browser's allocator, since the browser frees it;
      // without an allocator the request fails as out of memory.
      void* copy = alloc_ ? alloc_(sizeof kOrvo5ScriptableIID) : nullptr;
      if (!copy) return NPERR_OUT_OF_MEMORY_ERROR;
      std::memcpy(copy, &kOrvo5ScriptableIID, sizeof kOrvo5ScriptableIID);
      *static_cast<nsIID**>(value) = static_cast<nsIID*>(copy);
      return NPERR_NO_ERROR;
    }
    default:
      // Nothing is written: the browser must not read an answer we did not give.
      return NPERR_GENERIC_ERROR;
  }
}

LRESULT CALLBACK nsPluginInstance::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<nsPluginInstance*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_PAINT) {
    if (self) {
      self->Paint(hwnd);
    } else {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      DrawTextA(dc, "Error occured", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      EndPaint(hwnd, &ps);
    }
  }
  // previous_proc_ is still null while init is swapping the procedures, and the default procedure
  // serves until it is set.
  if (self && self->previous_proc_)
    return CallWindowProcA(self->previous_proc_, hwnd, msg, wp, lp);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void nsPluginInstance::Paint(HWND hwnd) const {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawTextA(dc, text_, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  EndPaint(hwnd, &ps);
}

}  // namespace orvo::addons
