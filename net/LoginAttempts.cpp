#include "LoginAttempts.h"

namespace orvo::net {

bool RunLoginAttempts(int attempts, std::uint32_t intervalMs, const std::function<bool()>& tryStart,
                      const std::function<bool(std::uint32_t)>& pause) {
  for (int i = 0; i < attempts; ++i) {
    if (i > 0 && !pause(intervalMs)) return false;
    if (tryStart()) return true;
  }
  return false;
}

}  // namespace orvo::net
