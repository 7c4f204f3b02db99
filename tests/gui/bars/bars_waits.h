// The waits of the bars' Windows tests. Every bound is a budget scaled to
// the machine (ScaledWaitMs: the emulated machine runs several times
// slower), and no test pauses for a fixed time: it waits for a condition,
// or drains the thread's queue when it must show that an action posted
// nothing (what the action posts is in the queue when it returns).
//
// Functions in this file: WaitUntil, DrainQueue.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "message_pump.h"
#include "test_support.h"

namespace barstest {

// Pumps the thread's messages until `done` holds; false when it still does
// not after the budget (plain ms: PumpMessagesUntil scales it, once).
inline bool WaitUntil(const std::function<bool()>& done, std::uint32_t budgetMs = 10000) {
  return orvo::test::PumpMessagesUntil(done, budgetMs);
}

// Dispatches what the thread's queue holds now, and what that dispatching
// posts in turn, until the queue is empty (at most a number of messages
// that no action of these tests comes near, so a window that keeps posting
// to itself cannot hold the test).
inline void DrainQueue() {
  MSG msg;
  for (int n = 0; n < 10000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace barstest
