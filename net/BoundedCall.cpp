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

using Clock = std::chrono::steady_clock;

// Shared by the caller and the call's thread, so that a thread the caller
// stopped waiting for still has it.
struct CallState {
  std::mutex lock;               // guards ended, prompts, boundFrom and promptFrom
  std::condition_variable done;  // the call returned, or the user answered a prompt
  bool ended = false;
  int prompts = 0;               // prompts up on the call's thread
  Clock::time_point boundFrom;   // the bound runs from here, moved on by the prompts' time
  Clock::time_point promptFrom;  // the first of the prompts up came then
};

// The call's state, on the thread that CallWithin started for it.
thread_local CallState* t_call = nullptr;

// True when the call ended within the bound, not counting the time a
// prompt was up.
bool WaitForCall(CallState& state, std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> guard(state.lock);
  for (;;) {
    if (state.ended) return true;
    if (state.prompts > 0) {
      state.done.wait(guard);
      continue;
    }
    const Clock::time_point now = Clock::now();
    const Clock::time_point deadline = state.boundFrom + bound;
    if (now >= deadline) return false;
    state.done.wait_for(guard, deadline - now);
  }
}

}  // namespace

UserPromptUp::UserPromptUp() {
  if (t_call == nullptr) return;
  std::lock_guard<std::mutex> guard(t_call->lock);
  if (t_call->prompts++ == 0) t_call->promptFrom = Clock::now();
}

UserPromptUp::~UserPromptUp() {
  if (t_call == nullptr) return;
  std::lock_guard<std::mutex> guard(t_call->lock);
  // Only the user's time is given back: WinINet's prompt, which finds
  // nothing to ask after most requests, gives the service no more.
  if (--t_call->prompts == 0) t_call->boundFrom += Clock::now() - t_call->promptFrom;
  t_call->done.notify_all();
}

bool CallWithin(std::uint32_t waitMs, std::function<void()> call) {
  auto state = std::make_shared<CallState>();
  state->boundFrom = Clock::now();
  std::thread worker;
  try {
    worker = std::thread([state, call] {
      t_call = state.get();
      try {
        call();
      } catch (...) {
        NetTrace("A bounded call ended with an exception.\r\n");
      }
      t_call = nullptr;
      std::lock_guard<std::mutex> guard(state->lock);
      state->ended = true;
      state->done.notify_all();
    });
  } catch (const std::system_error&) {
    NetTrace("A bounded call found no thread; it runs without a bound.\r\n");
    call();
    return true;
  }
  const bool ended = WaitForCall(*state, std::chrono::milliseconds(waitMs));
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
