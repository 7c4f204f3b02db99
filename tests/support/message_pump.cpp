/*
 * Alternates between testing the condition, emptying the thread's message queue and a short sleep.
 */
#include "message_pump.h"

#include "test_support.h"

#include <windows.h>

namespace orvo::test {

bool PumpMessagesUntil(const std::function<bool()>& done, unsigned long timeoutMs) {
  const DWORD budget = ScaledWaitMs(static_cast<std::uint32_t>(timeoutMs));
  const DWORD start = GetTickCount();
  while (!done()) {
    // The unsigned difference stays right when the tick count wraps to zero.
    if (GetTickCount() - start > budget) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(2);
  }
  return true;
}

}  // namespace orvo::test
