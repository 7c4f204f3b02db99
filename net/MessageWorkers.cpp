#include "MessageWorkers.h"

#include "NetTrace.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

namespace orvo::net {

// Shared by the set and its workers, so that a worker the set's end leaves
// behind still has it.
struct MessageWorkers::State {
  std::mutex lock;                     // guards running, ended and the set's threads_
  std::condition_variable left;        // a worker's job ended
  int running = 0;                     // workers whose job has not ended
  std::vector<std::thread::id> ended;  // workers whose job ended, not yet joined
  std::atomic<bool> cut{false};        // written under lock; read by jobs without it
};

namespace {

// Moves the threads of the ended workers out of `threads`.
std::vector<std::thread> TakeEnded(std::map<std::thread::id, std::thread>& threads,
                                   std::vector<std::thread::id>& ended) {
  std::vector<std::thread> taken;
  for (const std::thread::id& id : ended) {
    auto found = threads.find(id);
    if (found == threads.end()) continue;
    taken.push_back(std::move(found->second));
    threads.erase(found);
  }
  ended.clear();
  return taken;
}

}  // namespace

MessageWorkers::MessageWorkers(std::uint32_t endWaitMs) : endWaitMs_(endWaitMs), state_(std::make_shared<State>()) {}

MessageWorkers::~MessageWorkers() {
  Cut();
  std::vector<std::thread> ended;
  std::map<std::thread::id, std::thread> held;
  bool allEnded;
  {
    std::unique_lock<std::mutex> guard(state_->lock);
    allEnded =
        state_->left.wait_for(guard, std::chrono::milliseconds(endWaitMs_), [this] { return state_->running == 0; });
    ended = TakeEnded(threads_, state_->ended);
    held.swap(threads_);
  }
  for (std::thread& thread : ended) thread.join();
  if (!allEnded) NetTrace("Message workers: a cut job still waits on its page; left to end by itself\r\n");
  for (auto& entry : held) entry.second.detach();
}

bool MessageWorkers::Start(Job job) {
  std::vector<std::thread> ended;
  bool started = false;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    ended = TakeEnded(threads_, state_->ended);
    if (!state_->cut) {
      try {
        std::thread worker(&MessageWorkers::Work, state_, std::move(job));
        const std::thread::id id = worker.get_id();
        threads_.emplace(id, std::move(worker));
        ++state_->running;
        started = true;
      } catch (const std::system_error&) {
        NetTrace("Message workers: no thread to be had; the job is dropped.\r\n");
      }
    }
  }
  // Ended workers have nothing left to do but return: joined outside the
  // lock all the same, so that a new job never waits for them.
  for (std::thread& thread : ended) thread.join();
  return started;
}

void MessageWorkers::Work(std::shared_ptr<State> state, Job job) {
  const KeepRunning keepRunning = [raw = state.get()] { return !raw->cut.load(); };
  try {
    job(keepRunning);
  } catch (...) {
    // A job must not end the program; a download removed its own part.
    NetTrace("Message workers: a job ended with an exception.\r\n");
  }
  job = nullptr;  // its settings go before the owner hears that it ended
  std::lock_guard<std::mutex> guard(state->lock);
  --state->running;
  state->ended.push_back(std::this_thread::get_id());
  state->left.notify_all();
}

void MessageWorkers::Cut() {
  int running;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->cut) return;
    state_->cut = true;
    running = state_->running;
  }
  if (running > 0) NetTrace("Message workers: cut while %d job(s) run.\r\n", running);
}

bool MessageWorkers::IsCut() const { return state_->cut.load(); }

int MessageWorkers::Running() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->running;
}

int MessageWorkers::Threads() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return static_cast<int>(threads_.size());
}

}  // namespace orvo::net
