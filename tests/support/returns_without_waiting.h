// Whether a step that must not wait for something (a silent page, a
// datagram, a blocked read) returns: it runs on a thread of its own, and
// the test waits for it far longer than it takes. When it does not return,
// `unblock` gives it what it waited for, so that the test ends either way.
#pragma once

#include "test_support.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <utility>

namespace orvo::test {

template <class Step, class Unblock>
bool ReturnsWithoutWaiting(Step step, Unblock unblock, std::uint32_t budgetMs = 10000) {
  std::packaged_task<void()> task(std::move(step));
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  const bool returned =
      done.wait_for(std::chrono::milliseconds(ScaledWaitMs(budgetMs))) == std::future_status::ready;
  if (!returned) unblock();
  runner.join();
  return returned;
}

}  // namespace orvo::test
