// One embedded object of the MIME type "application/x-orvo5-afrax": it
// subclasses the window the browser gives it, paints a framed box there, and
// hands out the scriptable peer.
#pragma once

#include <windows.h>

#include "PluginApi.h"
#include "ScriptablePeer.h"

namespace orvo::addons {

class nsPluginInstance {
 public:
  explicit nsPluginInstance(NPP npp) : npp_(npp) {}
  virtual ~nsPluginInstance();
  nsPluginInstance(const nsPluginInstance&) = delete;
  nsPluginInstance& operator=(const nsPluginInstance&) = delete;

  virtual bool init(NPWindow* window);
  virtual void shut();
  virtual bool isInitialized() const { return initialized_ != 0; }
  virtual NPError SetWindow(NPWindow*) { return NPERR_NO_ERROR; }
  virtual NPError NewStream(NPMIMEType, NPStream*, NPBool, std::uint16_t*) { return NPERR_NO_ERROR; }
  virtual NPError DestroyStream(NPStream*, NPReason) { return NPERR_NO_ERROR; }
  virtual void StreamAsFile(NPStream*, const char*) {}
  virtual std::int32_t WriteReady(NPStream*);
  virtual std::int32_t Write(NPStream*, std::int32_t offset, std::int32_t len, void* buffer);
  virtual void Print(NPPrint*) {}
  virtual std::uint16_t HandleEvent(void*) { return 0; }
  virtual void URLNotify(const char*, NPReason, void*) {}
  virtual NPError GetValue(NPPVariable variable, void* value);
  virtual NPError SetValue(NPNVariable, void*) { return NPERR_NO_ERROR; }

  // The browser's allocator, for values handed to the browser.
  static void SetBrowserAllocator(NPN_MemAllocProc alloc) { alloc_ = alloc; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HWND hwnd) const;

  NPP npp_;
  unsigned char initialized_ = 0;
  HWND window_ = nullptr;
  nsScriptablePeer* peer_ = nullptr;  // one reference held while set
  char text_[128] = {};               // shown in the window; empty
  // Kept per instance: two objects on one page each restore their own.
  WNDPROC previous_proc_ = nullptr;
  LONG_PTR previous_user_data_ = 0;

  static NPN_MemAllocProc alloc_;
};

}  // namespace orvo::addons
