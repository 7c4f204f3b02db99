#include "BoundedCall.h"

#include "NetTrace.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace orvo::net {
namespace {

// Shared by the caller and the call's thread, so that a thread the caller
// stopped waiting for still has it.
struct CallState {
  std::mutex lock;               // guards ended
  std::condition_variable done;  // the call returned
  bool ended = false;
};

}  // namespace

bool CallWithin(std::uint32_t waitMs, std::function<void()> call) {
  auto state = std::make_shared<CallState>();
  std::thread worker;
  try {
    worker = std::thread([state, call] {
      try {
        call();
      } catch (...) {
        NetTrace("A bounded call ended with an exception.\r\n");
      }
      std::lock_guard<std::mutex> guard(state->lock);
      state->ended = true;
      state->done.notify_all();
    });
  } catch (const std::system_error&) {
    NetTrace("A bounded call found no thread; it runs without a bound.\r\n");
    call();
    return true;
  }
  bool ended;
  {
    std::unique_lock<std::mutex> guard(state->lock);
    ended = state->done.wait_for(guard, std::chrono::milliseconds(waitMs), [&] { return state->ended; });
  }
  if (ended) {
    worker.join();
  } else {
    NetTrace("A bounded call got no answer within %lu ms; left to end by itself.\r\n",
             static_cast<unsigned long>(waitMs));
    worker.detach();
  }
  return ended;
}

}  // namespace orvo::net
