// Waiting on a condition that another thread makes true: looks at it every
// 20 ms, for a bound scaled by the machine's speed factor.
#pragma once

#include "test_support.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace orvo::test {

// Whether `done` held within `budgetMs` (times the speed factor).
template <class Done>
bool WaitUntil(Done done, std::uint32_t budgetMs = 5000) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledWaitMs(budgetMs));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= bound) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace orvo::test
