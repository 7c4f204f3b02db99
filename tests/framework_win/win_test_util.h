// Helpers shared by the window-layer tests: a message pump with a time
// bound, a look at the screen once a window's paint has reached it, and an
// event log that prints expected and actual sequences.
#pragma once

#include "afxwin.h"

#include <functional>
#include <string>
#include <vector>

#include "message_pump.h"
#include "screen_capture.h"
#include "test_support.h"

namespace orvo::test {

// Dispatches what is queued for up to ms milliseconds times the machine's
// speed factor (through the framework's pre-translation when pretranslate
// is set).
inline void PumpFor(DWORD ms, bool pretranslate = false) {
  DWORD end = GetTickCount() + ScaledWaitMs(ms);
  MSG msg;
  do {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (pretranslate && AfxPreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// What the screen shows in `r` once `ready` holds for it, or after
// `budgetMs` (times the machine's speed factor): windows paint through the
// message loop, which runs meanwhile, before the display has their picture.
inline Image CaptureWhen(const RECT& r, const std::function<bool(const Image&)>& ready, DWORD budgetMs = 10000) {
  Image shot;
  PumpMessagesUntil(
      [&] {
        shot = CaptureScreen(r);
        return ready(shot);
      },
      budgetMs);
  return shot;
}

// Removes a WM_QUIT left in the queue; true when there was one.
inline bool TakeQuit(int* code = nullptr) {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    if (code != nullptr) *code = static_cast<int>(msg.wParam);
    return true;
  }
  return false;
}

struct EventLog {
  std::vector<std::string> events;
  void Add(const std::string& e) { events.push_back(e); }
  // The entries of `events` that are in `interesting`, in order.
  std::vector<std::string> Only(const std::vector<std::string>& interesting) const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      for (const std::string& i : interesting)
        if (e == i) out.push_back(e);
    return out;
  }
};

}  // namespace orvo::test
