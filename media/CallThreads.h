// The two threads of a call manager, each owned by the manager and joined
// by it: the ring thread (one per manager) and the no-media watchdog.
#ifndef ORVO_MEDIA_CALLTHREADS_H
#define ORVO_MEDIA_CALLTHREADS_H

#include "CallEvent.h"
#include "CallMedia.h"
#include "CallTimings.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace orvo::media {

// Plays the ring tone up to `rounds` times, waiting `waitMs` after each
// play for the call event; the event (accept, refuse, hang-up) ends it
// within one wait.
class RingThread {
 public:
  ~RingThread();
  // False (and nothing started) while a ring is still going.
  bool Start(CallEvent& stop, const CallTimings& timings, RingSoundFactory makeSound);
  bool IsRinging() const { return ringing_.load(); }
  // The last ring started (0 before the first); each Start counts one on.
  std::uint64_t Current();
  // Waits for the ring to end; the caller sets the event first.
  void Join();
  // Waits for the ring `ring` only: once a later ring has started, that one
  // has already been waited for (Start joins the ended ring's thread), and
  // the later one is not.
  void Join(std::uint64_t ring);

 private:
  std::mutex lock_;  // guards thread_ and current_
  std::thread thread_;
  std::uint64_t current_ = 0;
  std::atomic<bool> ringing_{false};
};

// A thread that runs a body which waits through WaitFor, so that Stop
// wakes it at once. Stop from the body's own thread only asks it to end;
// the owner's next Start or its destruction joins it.
class StoppableThread {
 public:
  ~StoppableThread();
  void Start(std::function<void(StoppableThread&)> body);
  void Stop();
  // True when Stop was called (at once or within `ms`).
  bool WaitFor(std::uint32_t ms);

 private:
  void JoinIfOther();

  std::mutex lock_;  // guards stopping_ and thread_
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLTHREADS_H
