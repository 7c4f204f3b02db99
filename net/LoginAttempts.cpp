/*
 * Counts login attempts and the pauses between them as a small state machine, which a blocking
 * loop drives to success, cancellation or the last failure.
 */
#include "LoginAttempts.h"

namespace orvo::net {

void LoginAttemptPlan::Begin(int attempts) {
  attempts_ = attempts < 1 ? 1 : attempts;
  made_ = 0;
  active_ = true;
  pausing_ = false;
}

void LoginAttemptPlan::Succeeded() {
  if (!active_) return;
  ++made_;
  active_ = false;
  pausing_ = false;
}

bool LoginAttemptPlan::AttemptFailed() {
  if (!active_ || pausing_) return false;
  ++made_;
  // With 3 attempts, the first two failures start a pause and return true; the third ends the
  // plan, so no pause follows the last try.
  if (made_ >= attempts_) {
    active_ = false;
    return false;
  }
  pausing_ = true;
  return true;
}

bool LoginAttemptPlan::PauseEnded() {
  if (!active_ || !pausing_) return false;
  pausing_ = false;
  return true;
}

void LoginAttemptPlan::Cancel() {
  active_ = false;
  pausing_ = false;
}

bool RunLoginAttempts(int attempts, std::uint32_t intervalMs, const std::function<bool()>& tryStart,
                      const std::function<bool(std::uint32_t)>& pause) {
  // Begin would raise 0 to one attempt, so this test keeps tryStart from being called.
  if (attempts < 1) return false;
  LoginAttemptPlan plan;
  plan.Begin(attempts);
  for (;;) {
    if (tryStart()) {
      plan.Succeeded();
      return true;
    }
    if (!plan.AttemptFailed()) return false;
    if (!pause(intervalMs)) {
      plan.Cancel();
      return false;
    }
    plan.PauseEnded();
  }
}

}  // namespace orvo::net
