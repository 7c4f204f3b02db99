/*
 * Keeps one flag under a lock: Set raises it, Wait consumes it and IsSetWithin only looks.
 */
#include "CallEvent.h"

#include <chrono>

namespace orvo::media {

void CallEvent::Set() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    signalled_ = true;
  }
  // All are woken, since waking just an IsSetWithin caller would leave a waiting Wait asleep with
  // the flag set.
  changed_.notify_all();
}

void CallEvent::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  signalled_ = false;
}

bool CallEvent::Wait(std::uint32_t ms) {
  std::unique_lock<std::mutex> hold(lock_);
  if (!changed_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return signalled_; })) {
    return false;
  }
  signalled_ = false;
  return true;
}

bool CallEvent::IsSetWithin(std::uint32_t ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return signalled_; });
}

}  // namespace orvo::media
