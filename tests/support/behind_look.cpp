/*
 * A message-only window with a 1 ms timer supplies the message to be looked at, and a hook on the
 * thread's message retrieval notices the look. The hook runs the first callback once; the window
 * procedure then passes the delivered timer message to OnTimer, which runs the second. Both static
 * callbacks find their object through the thread-local pointer, hence the limit of one object per
 * thread.
 */
#include "behind_look.h"

#include <cstdio>
#include <cstdlib>

namespace orvo::test {

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr char kClassName[] = "OrvoTestBehindTimerLook";
thread_local BehindTimerLook* t_pArmed = nullptr;

}  // namespace

BehindTimerLook::BehindTimerLook(Fn fnBehind, Fn fnAfter, When when)
    : m_fnBehind(std::move(fnBehind)), m_fnAfter(std::move(fnAfter)), m_when(std::move(when)) {
  if (t_pArmed != nullptr) {
    std::fprintf(stderr, "BehindTimerLook: one at a time on a thread\n");
    std::abort();
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = kClassName;
  ::RegisterClassA(&wc);  // fails harmlessly once the class is there
  m_hWnd = ::CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, nullptr);
  t_pArmed = this;
  m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, Hook, NULL, ::GetCurrentThreadId());
  if (m_hWnd != NULL) ::SetTimer(m_hWnd, kTimerId, 1, nullptr);
}

BehindTimerLook::~BehindTimerLook() {
  if (m_hHook != NULL) ::UnhookWindowsHookEx(m_hHook);
  if (m_hWnd != NULL) ::DestroyWindow(m_hWnd);
  t_pArmed = nullptr;
}

LRESULT CALLBACK BehindTimerLook::Hook(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
  BehindTimerLook* p = t_pArmed;
  // A look: the message stays queued (PM_NOREMOVE).
  if (nCode == HC_ACTION && p != nullptr && !p->m_bRan && (wParam & PM_REMOVE) == 0 && pMsg->message == WM_TIMER &&
      pMsg->hwnd == p->m_hWnd && pMsg->wParam == kTimerId && (!p->m_when || p->m_when())) {
    // Set before the callback, so that a message loop run inside it cannot trigger it again.
    p->m_bRan = true;
    if (p->m_fnBehind) p->m_fnBehind();
  }
  return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

LRESULT CALLBACK BehindTimerLook::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  BehindTimerLook* p = t_pArmed;
  if (nMsg == WM_TIMER && wParam == kTimerId && p != nullptr && p->m_hWnd == hWnd) {
    p->OnTimer();
    return 0;
  }
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void BehindTimerLook::OnTimer() {
  // Timer messages delivered before the look leave the timer running, so another chance follows;
  // after the hand-over, late ones are ignored.
  if (!m_bRan || m_bHanded) return;
  ::KillTimer(m_hWnd, kTimerId);
  m_bHanded = true;
  if (m_fnAfter) m_fnAfter();
}

}  // namespace orvo::test
