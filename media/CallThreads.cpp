#include "CallThreads.h"

#include <chrono>

namespace orvo::media {

RingThread::~RingThread() { Join(); }

bool RingThread::Start(CallEvent& stop, const CallTimings& timings, RingSoundFactory makeSound) {
  std::lock_guard<std::mutex> hold(lock_);
  if (ringing_.load()) {
    return false;
  }
  if (thread_.joinable()) {
    thread_.join();  // the last ring has ended; it only leaves its thread
  }
  ringing_ = true;
  ++current_;
  thread_ = std::thread([this, &stop, timings, makeSound] {
    try {
      // The load of the sound ends with the ring: whoever answers sets the
      // event and waits for this thread.
      const RingLoadWait loadWait = [&stop](std::uint32_t ms) { return stop.IsSetWithin(ms); };
      std::unique_ptr<RingSound> sound = makeSound != nullptr ? makeSound(loadWait) : nullptr;
      for (int round = 0; round < timings.ringRounds; ++round) {
        if (sound) sound->PlayOnce();
        if (stop.Wait(timings.ringWaitMs)) break;
      }
    } catch (...) {
      // The ring is a courtesy; a failure ends it and nothing else.
    }
    ringing_ = false;
  });
  return true;
}

std::uint64_t RingThread::Current() {
  std::lock_guard<std::mutex> hold(lock_);
  return current_;
}

void RingThread::Join() {
  std::lock_guard<std::mutex> hold(lock_);
  if (thread_.joinable()) {
    thread_.join();
  }
}

void RingThread::Join(std::uint64_t ring) {
  std::lock_guard<std::mutex> hold(lock_);
  if (ring == current_ && thread_.joinable()) {
    thread_.join();
  }
}

StoppableThread::~StoppableThread() {
  Stop();
  std::lock_guard<std::mutex> hold(lock_);
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();  // never happens: the owner destroys it from elsewhere
    } else {
      thread_.join();
    }
  }
}

void StoppableThread::Start(std::function<void(StoppableThread&)> body) {
  Stop();
  std::lock_guard<std::mutex> hold(lock_);
  stopping_ = false;
  thread_ = std::thread([this, body = std::move(body)] {
    try {
      body(*this);
    } catch (...) {
      // A watchdog that fails ends; the call goes on without it.
    }
  });
}

void StoppableThread::Stop() {
  std::thread finished;
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
      finished = std::move(thread_);
    }
  }
  wake_.notify_all();
  if (finished.joinable()) {
    finished.join();
  }
}

bool StoppableThread::WaitFor(std::uint32_t ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return wake_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

}  // namespace orvo::media
