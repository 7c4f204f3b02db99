// The owner's answer to a push channel that cannot be opened: stop the
// service and start it again, trying to log in up to five times with a
// pause between attempts. The pause is a setting so that tests can shorten
// it.
//
// LoginAttemptPlan counts the attempts of one start for an owner that must
// not block between them (a window pauses on a timer and keeps answering
// its messages); RunLoginAttempts runs the same plan for an owner that may
// block (the console host).
#ifndef ORVO_NET_LOGINATTEMPTS_H
#define ORVO_NET_LOGINATTEMPTS_H

#include <cstdint>
#include <functional>

namespace orvo::net {

constexpr int kRestartLoginAttempts = 5;
constexpr std::uint32_t kLoginRetryIntervalMs = 30000;

class LoginAttemptPlan {
 public:
  // A start with up to `attempts` attempts (at least one); the first one is
  // to be made now.
  void Begin(int attempts);
  // The attempt succeeded: the plan is done.
  void Succeeded();
  // The attempt failed: true when a pause and another attempt follow, false
  // when that was the last one.
  bool AttemptFailed();
  // The pause is over: true when the next attempt is to be made now; false
  // when the plan was cancelled meanwhile (or no pause was under way: a
  // stray timer).
  bool PauseEnded();
  // The owner stops the service or goes: no attempt follows.
  void Cancel();

  bool Active() const { return active_; }
  bool Pausing() const { return pausing_; }
  int AttemptsMade() const { return made_; }
  int Attempts() const { return attempts_; }

 private:
  int attempts_ = 0;
  int made_ = 0;
  bool active_ = false;
  bool pausing_ = false;
};

// Calls `tryStart` up to `attempts` times; between two attempts it calls
// `pause` with the interval, which returns false when the owner is closing.
// True as soon as one attempt succeeds.
bool RunLoginAttempts(int attempts, std::uint32_t intervalMs, const std::function<bool()>& tryStart,
                      const std::function<bool(std::uint32_t)>& pause);

}  // namespace orvo::net

#endif  // ORVO_NET_LOGINATTEMPTS_H
