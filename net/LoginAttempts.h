// The owner's answer to a push channel that cannot be opened: stop the
// service and start it again, trying to log in up to five times with a
// pause between attempts. The pause is a setting so that tests can shorten
// it.
#ifndef ORVO_NET_LOGINATTEMPTS_H
#define ORVO_NET_LOGINATTEMPTS_H

#include <cstdint>
#include <functional>

namespace orvo::net {

constexpr int kRestartLoginAttempts = 5;
constexpr std::uint32_t kLoginRetryIntervalMs = 30000;

// Calls `tryStart` up to `attempts` times; between two attempts it calls
// `pause` with the interval, which returns false when the owner is closing.
// True as soon as one attempt succeeds.
bool RunLoginAttempts(int attempts, std::uint32_t intervalMs, const std::function<bool()>& tryStart,
                      const std::function<bool(std::uint32_t)>& pause);

}  // namespace orvo::net

#endif  // ORVO_NET_LOGINATTEMPTS_H
