#include "PushedDownloadPool.h"

#include "NetTrace.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

namespace orvo::net {

// Shared by the pool and its workers, so that a worker the pool's end
// leaves behind still has it.
struct PushedDownloadPool::State {
  std::mutex lock;  // guards queue, idle, live and the pool's threads_
  std::condition_variable wake;   // a job came, or the pool was cut
  std::condition_variable ended;  // a worker left
  std::deque<Job> queue;
  int idle = 0;  // workers waiting for a job
  int live = 0;  // workers not yet ended
  std::atomic<bool> cut{false};  // written under lock; read by downloads without it
};

PushedDownloadPool::PushedDownloadPool(int workers, std::uint32_t endWaitMs)
    : maxWorkers_(workers < 1 ? 1 : workers), endWaitMs_(endWaitMs), state_(std::make_shared<State>()) {}

PushedDownloadPool::~PushedDownloadPool() {
  Cut();
  std::vector<std::thread> threads;
  bool allEnded;
  {
    std::unique_lock<std::mutex> guard(state_->lock);
    threads.swap(threads_);
    allEnded = state_->ended.wait_for(guard, std::chrono::milliseconds(endWaitMs_),
                                      [this] { return state_->live == 0; });
  }
  if (!allEnded) NetTrace("Pushed download: a cut download still waits on its page; left to end by itself\r\n");
  for (std::thread& thread : threads) {
    if (allEnded) {
      thread.join();
    } else {
      thread.detach();
    }
  }
}

bool PushedDownloadPool::Submit(Job job) {
  std::lock_guard<std::mutex> guard(state_->lock);
  if (state_->cut) return false;
  state_->queue.push_back(std::move(job));
  if (state_->idle > 0 || state_->live >= maxWorkers_) {
    state_->wake.notify_one();
    return true;
  }
  try {
    std::shared_ptr<State> state = state_;
    threads_.emplace_back([state] { WorkerLoop(state); });
    ++state_->live;
  } catch (const std::system_error&) {
    // No thread to be had: a worker there is takes the job in its turn.
    if (state_->live == 0) {
      state_->queue.pop_back();
      return false;
    }
  }
  return true;
}

void PushedDownloadPool::WorkerLoop(const std::shared_ptr<State>& state) {
  const KeepRunning keepRunning = [raw = state.get()] { return !raw->cut.load(); };
  std::unique_lock<std::mutex> guard(state->lock);
  for (;;) {
    ++state->idle;
    state->wake.wait(guard, [&] { return state->cut.load() || !state->queue.empty(); });
    --state->idle;
    if (state->cut) break;
    Job job = std::move(state->queue.front());
    state->queue.pop_front();
    guard.unlock();
    try {
      job(keepRunning);
    } catch (...) {
      // A download must not end the worker; it removed its own part.
      NetTrace("Pushed download: a download ended with an exception.\r\n");
    }
    job = nullptr;  // its settings go before the lock is taken again
    guard.lock();
  }
  --state->live;
  state->ended.notify_all();
}

void PushedDownloadPool::Cut() {
  std::deque<Job> dropped;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->cut = true;
    dropped.swap(state_->queue);
    state_->wake.notify_all();
  }
  if (!dropped.empty()) NetTrace("Pushed download: %d queued download(s) dropped.\r\n", static_cast<int>(dropped.size()));
}

bool PushedDownloadPool::IsCut() const { return state_->cut.load(); }

int PushedDownloadPool::Workers() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->live;
}

std::size_t PushedDownloadPool::Queued() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->queue.size();
}

}  // namespace orvo::net
