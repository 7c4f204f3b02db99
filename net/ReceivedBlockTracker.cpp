/*
 * Keeps the front and the lost set in step as blocks arrive, so lost_ holds only indexes below
 * next_.
 */
#include "ReceivedBlockTracker.h"

namespace orvo::net {

bool ReceivedBlockTracker::MarkReceived(std::uint32_t i) {
  if (i >= next_) {
    // With next_ at 3, block 6 makes 3, 4 and 5 lost and next_ becomes 7.
    for (std::uint32_t skipped = next_; skipped < i; ++skipped) lost_.insert(lost_.end(), skipped);
    ++received_;
    next_ = i + 1;
    return true;
  }
  // A late block leaves received_ alone, so a resend does not raise the rate.
  return lost_.erase(i) != 0;
}

void ReceivedBlockTracker::RoundEnded() {
  for (std::uint32_t i = next_; i <= lastIndex_; ++i) lost_.insert(lost_.end(), i);
  if (next_ <= lastIndex_) next_ = lastIndex_ + 1;
}

std::vector<std::uint32_t> ReceivedBlockTracker::Lost(std::size_t limit) const {
  std::vector<std::uint32_t> out;
  for (auto it = lost_.begin(); it != lost_.end() && out.size() < limit; ++it) out.push_back(*it);
  return out;
}

float ReceivedBlockTracker::ReceiveRate() const {
  if (next_ == nextAtReset_) return 1.0f;
  return static_cast<float>(received_) / static_cast<float>(next_ - nextAtReset_);
}

void ReceivedBlockTracker::ResetRate() {
  nextAtReset_ = next_;
  received_ = 0;
}

}  // namespace orvo::net
