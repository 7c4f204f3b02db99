/*
 * Pass runs the act under the same mutex that Close takes before setting closed_.
 */
#include "RunGate.h"

namespace orvo::net {

bool RunGate::Pass(const std::function<void()>& act) {
  std::lock_guard<std::mutex> guard(lock_);
  if (closed_) return false;
  act();
  return true;
}

void RunGate::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  closed_ = true;
}

}  // namespace orvo::net
