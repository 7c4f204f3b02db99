// A top-level window of a class of the test's own, shown at a place on the
// display: the fake browser's or container's window. Destroyed, and its class
// unregistered, when the object goes (on every path out of a test).
#pragma once

#include <windows.h>

namespace orvo::addons::test {

class HostWindow {
 public:
  HostWindow(const char* class_name, WNDPROC proc, int stock_brush, const RECT& place)
      : class_name_(class_name), instance_(GetModuleHandleA(nullptr)) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance_;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(stock_brush));
    wc.lpszClassName = class_name;
    if (!RegisterClassA(&wc)) return;
    hwnd_ = CreateWindowExA(0, class_name, "", WS_POPUP | WS_VISIBLE, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                            instance_, nullptr);
  }
  ~HostWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    UnregisterClassA(class_name_, instance_);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  HINSTANCE instance() const { return instance_; }
  const char* class_name() const { return class_name_; }

 private:
  const char* class_name_;
  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
};

}  // namespace orvo::addons::test
