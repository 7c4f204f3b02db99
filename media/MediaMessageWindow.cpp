#include "MediaMessageWindow.h"

namespace orvo::media {

namespace {

constexpr char kWindowClass[] = "Orvo5 Media Messages";
// Posted to the window: messages wait.
constexpr UINT kMessagesWaiting = WM_USER + 1;

bool RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSA wc = {};
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (GetClassInfoA(instance, kWindowClass, &wc)) return true;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.lpszClassName = kWindowClass;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

bool MediaMessageWindow::Open() {
  if (window_ != nullptr) return true;
  if (!RegisterWindowClass(&MediaMessageWindow::WindowProc)) return false;
  window_ =
      CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window_ == nullptr) return false;
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const HWND window = window_;
  // Called under the messages' lock, which Close's removal of the shower
  // takes too: no notice is posted once the window may be gone.
  shower_ = std::make_unique<MediaMessageShower>([window] { PostMessageA(window, kMessagesWaiting, 0, 0); });
  return true;
}

void MediaMessageWindow::Close() {
  shower_.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  window_ = nullptr;
}

LRESULT CALLBACK MediaMessageWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMessagesWaiting) {
    auto* self = reinterpret_cast<MediaMessageWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    try {
      if (self != nullptr && self->shower_) self->shower_->ShowWaiting();
    } catch (...) {
      // A message that cannot be shown is not shown; the window goes on.
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace orvo::media
