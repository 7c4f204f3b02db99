/*
 * A bounded queue shared between threads, with each operation holding the one lock throughout.
 * Push refuses when full instead of displacing older requests.
 */
#include "CallRequestQueue.h"

#include <utility>

namespace orvo::app {

bool CallRequestQueue::Push(CallRequest request) {
  std::lock_guard<std::mutex> hold(lock_);
  if (requests_.size() >= kCapacity) return false;
  requests_.push_back(std::move(request));
  return true;
}

std::optional<CallRequest> CallRequestQueue::Take(CallKind kind) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = requests_.begin(); it != requests_.end(); ++it) {
    if (it->kind != kind) continue;
    // Moved out before the erase, which destroys the element. Requests of the other kind keep
    // their places and order.
    CallRequest request = std::move(*it);
    requests_.erase(it);
    return request;
  }
  return std::nullopt;
}

void CallRequestQueue::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  requests_.clear();
}

std::size_t CallRequestQueue::Size() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.size();
}

}  // namespace orvo::app
