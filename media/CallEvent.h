// An auto-reset event: Set wakes one wait (or the next one), which resets
// it. Accepting, refusing or hanging up sets a manager's event to end its
// ringing within one wait.
#ifndef ORVO_MEDIA_CALLEVENT_H
#define ORVO_MEDIA_CALLEVENT_H

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orvo::media {

class CallEvent {
 public:
  void Set();
  void Reset();
  // True when the event was set within `ms` (and resets it).
  bool Wait(std::uint32_t ms);
  // True when the event was set within `ms`; it stays set for the Wait
  // that ends the ring.
  bool IsSetWithin(std::uint32_t ms);

 private:
  std::mutex lock_;  // guards signalled_
  std::condition_variable changed_;
  bool signalled_ = false;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLEVENT_H
