#include "JobPool.h"

#include "NetTrace.h"

namespace orvo::net {

JobPool::JobPool(int workers) : maxWorkers_(workers < 1 ? 1 : workers) {}

bool JobPool::Submit(Job job) {
  std::lock_guard<std::mutex> guard(lock_);
  if (stopping_) return false;
  queue_.push_back(std::move(job));
  if (idle_ == 0 && static_cast<int>(workers_.size()) < maxWorkers_) {
    try {
      workers_.emplace_back([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
      // No thread to be had: the workers there are take the job in turn.
      if (workers_.empty()) {
        queue_.pop_back();
        return false;
      }
    }
  } else {
    wake_.notify_one();
  }
  return true;
}

void JobPool::WorkerLoop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    ++idle_;
    wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // stopping, and nothing left to run
    Job job = std::move(queue_.front());
    queue_.pop_front();
    guard.unlock();
    try {
      job();
    } catch (...) {
      // A job must not end the worker; the job records what it could do.
      NetTrace("JobPool: a job ended with an exception.\r\n");
    }
    guard.lock();
  }
}

void JobPool::Stop() {
  std::lock_guard<std::mutex> once(stopLock_);
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    wake_.notify_all();
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
  std::lock_guard<std::mutex> guard(lock_);
  // A job queued while no worker existed would be left: run none of them
  // silently; the pool starts empty again.
  queue_.clear();
  stopping_ = false;
}

int JobPool::Workers() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(workers_.size());
}

std::size_t JobPool::Queued() const {
  std::lock_guard<std::mutex> guard(lock_);
  return queue_.size();
}

}  // namespace orvo::net
