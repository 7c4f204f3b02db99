// Queues something right after a modal loop's look at a timer's message
// (Windows only). A loop that looks at a message before it decides (a peek
// that leaves it queued) and then hands it on must hand on that message:
// input that Wine reads from the display in the next peek, and any posted
// message, comes before a timer's. BehindTimerLook runs fnBehind inside the
// first such look at its own timer's message (while `when` holds), so what
// fnBehind queues came just after the look and overtakes the timer's
// message; fnAfter runs once that message has reached its window (the loop
// handed it on), for a script to go on. One at a time on a thread.
#pragma once

#include <windows.h>

#include <functional>

namespace orvo::test {

class BehindTimerLook {
 public:
  using Fn = std::function<void()>;
  using When = std::function<bool()>;
  // Arms a timer of its own window at once; its messages taken before the
  // look that runs fnBehind (by any pump, or while `when` does not hold)
  // are let pass, and the timer comes again.
  explicit BehindTimerLook(Fn fnBehind, Fn fnAfter = nullptr, When when = nullptr);
  ~BehindTimerLook();
  BehindTimerLook(const BehindTimerLook&) = delete;
  BehindTimerLook& operator=(const BehindTimerLook&) = delete;

  bool Ran() const { return m_bRan; }        // fnBehind ran, inside a look
  bool Handed() const { return m_bHanded; }  // then the timer's message reached its window

 private:
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  void OnTimer();

  Fn m_fnBehind, m_fnAfter;
  When m_when;
  HWND m_hWnd = NULL;
  HHOOK m_hHook = NULL;
  bool m_bRan = false;
  bool m_bHanded = false;
};

}  // namespace orvo::test
