#include "HostedFolderUpload.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace orvo::app {

// Shared by the owner and the upload's thread, so that a thread the owner's
// end leaves behind still has it.
struct HostedFolderUpload::State {
  std::mutex lock;                // guards running and result
  std::condition_variable ended;  // an upload's job returned
  bool running = false;
  std::optional<bool> result;     // the ended upload's, until taken
};

HostedFolderUpload::HostedFolderUpload(std::uint32_t endWaitMs)
    : endWaitMs_(endWaitMs), state_(std::make_shared<State>()) {}

HostedFolderUpload::~HostedFolderUpload() {
  if (!thread_.joinable()) return;
  bool ended;
  {
    std::unique_lock<std::mutex> guard(state_->lock);
    ended = state_->ended.wait_for(guard, std::chrono::milliseconds(endWaitMs_), [this] { return !state_->running; });
  }
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();  // held by the service; it ends with the process
  }
}

bool HostedFolderUpload::Start(Job job, Ended ended) {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->running) return false;
    state_->running = true;
    state_->result.reset();
  }
  if (thread_.joinable()) thread_.join();  // the last one has ended
  std::shared_ptr<State> state = state_;
  try {
    thread_ = std::thread([state, job = std::move(job), ended = std::move(ended)] {
      bool succeeded = false;
      try {
        succeeded = job();
      } catch (...) {
        succeeded = false;  // an upload that threw failed
      }
      {
        std::lock_guard<std::mutex> guard(state->lock);
        state->running = false;
        state->result = succeeded;
        state->ended.notify_all();
      }
      if (ended) ended();
    });
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->running = false;
    return false;
  }
  return true;
}

bool HostedFolderUpload::Running() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->running;
}

std::optional<bool> HostedFolderUpload::TakeResult() {
  std::optional<bool> result;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->running) return std::nullopt;
    result = state_->result;
    state_->result.reset();
  }
  if (result && thread_.joinable()) thread_.join();
  return result;
}

}  // namespace orvo::app
