// Holds each capture thread before it makes its queue (the capture engine's
// start seam) until opened. It opens on every way out of a test, so that no
// thread waits for ever, and keeps a handle of each thread it held, to see
// that thread end also when the engine no longer knows it.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace orvo::media {

class CaptureStartGate {
 public:
  CaptureStartGate() = default;
  ~CaptureStartGate() {
    Open();
    std::lock_guard<std::mutex> hold(held_->lock);
    for (HANDLE h : held_->threads) CloseHandle(h);
    held_->threads.clear();
  }
  CaptureStartGate(const CaptureStartGate&) = delete;
  CaptureStartGate& operator=(const CaptureStartGate&) = delete;

  // For the seam: holds each thread until opened, or `atMostMs` at most (a
  // test whose engine would wait for the held thread then ends all the
  // same). What it holds is shared: a thread may outlive the gate.
  std::function<void()> Hold(DWORD atMostMs = INFINITE) {
    std::shared_future<void> opened = opened_;
    std::shared_ptr<Held> held = held_;
    return [opened, held, atMostMs] {
      HANDLE self = nullptr;
      DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0);
      {
        std::lock_guard<std::mutex> hold(held->lock);
        if (self != nullptr) held->threads.push_back(self);
      }
      if (atMostMs == INFINITE)
        opened.wait();
      else
        opened.wait_for(std::chrono::milliseconds(atMostMs));
    };
  }
  void Open() {
    if (!open_) opened_promise_.set_value();
    open_ = true;
  }
  int Threads() {
    std::lock_guard<std::mutex> hold(held_->lock);
    return static_cast<int>(held_->threads.size());
  }
  // Whether every thread it held has ended within `ms` (false when none came).
  bool ThreadEnded(DWORD ms) {
    std::vector<HANDLE> threads;
    {
      std::lock_guard<std::mutex> hold(held_->lock);
      threads = held_->threads;
    }
    if (threads.empty()) return false;
    return WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, ms) <
           WAIT_OBJECT_0 + threads.size();
  }

 private:
  struct Held {
    std::mutex lock;  // guards threads
    std::vector<HANDLE> threads;
  };
  std::promise<void> opened_promise_;
  std::shared_future<void> opened_ = opened_promise_.get_future().share();
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
  bool open_ = false;
};

}  // namespace orvo::media
