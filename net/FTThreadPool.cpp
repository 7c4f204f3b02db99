/*
 * Runs outgoing transfers on threads of their own, keyed by transfer id in a map that lock_
 * guards. A send copies the current folders and notifier into its sender, starts the thread and
 * then records both; incoming feedback is checked and queued on the matching sender. A thread
 * marks its end through a shared flag, and its entry stays in the map until the next send or a
 * stop joins it.
 */
#include "FTThreadPool.h"

#include "NetTrace.h"

#include <system_error>

namespace orvo::net {

FTThreadPool::FTThreadPool(P2PSender* sender, ThreadMaker makeThread)
    : sender_(sender), makeThread_(std::move(makeThread)) {}

FTThreadPool::~FTThreadPool() { StopAll(); }

void FTThreadPool::SetPublicFolder(const CString& folder) {
  std::lock_guard<std::mutex> guard(lock_);
  publicFolder_ = folder;
}

void FTThreadPool::SetProtectedFolder(const CString& folder) {
  std::lock_guard<std::mutex> guard(lock_);
  protectedFolder_ = folder;
}

void FTThreadPool::SetNotifier(TransferNotifier notify) {
  std::lock_guard<std::mutex> guard(lock_);
  notify_ = std::move(notify);
}

// The flag is set as the thread's last step, so the join here is brief even though lock_ is held.
void FTThreadPool::ReapFinished() {
  for (auto it = senders_.begin(); it != senders_.end();) {
    if (it->second.finished->load()) {
      if (it->second.thread.joinable()) it->second.thread.join();
      it = senders_.erase(it);
    } else {
      ++it;
    }
  }
}

bool FTThreadPool::SendFileToPeer(const PeerRecord& peer, const CString& requestPath, RequestOrigin origin) {
  std::lock_guard<std::mutex> guard(lock_);
  ReapFinished();
  if (senders_.size() >= static_cast<std::size_t>(kTransferIds)) {
    NetTrace("SendFileToPeer: every transfer id is taken.\r\n");
    return false;
  }
  // The search starts after the last id given out and wraps: with the counter at 255 and ids 255
  // and 0 taken, it yields 1. The size check above guarantees a free id, so the loop ends.
  std::uint32_t id = idCounter_;
  while (senders_.count(id) != 0) id = (id + 1) % kTransferIds;
  SenderSetup setup;
  setup.id = static_cast<std::uint8_t>(id);
  setup.peer = peer;
  setup.request = requestPath;
  setup.origin = origin;
  setup.publicFolder = publicFolder_;
  setup.protectedFolder = protectedFolder_;
  setup.sender = sender_;
  setup.notify = notify_;
  auto sender = std::make_shared<FileSender>(std::move(setup));
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread;
  try {
    thread = makeThread_([this, sender, finished] {
      // An exception leaving the thread function would end the process, and finished would stay
      // false, keeping the id taken.
      try {
        sender->Run(stopping_);
      } catch (...) {
        NetTrace("file sender ended by an exception\r\n");
      }
      finished->store(true);
    });
  } catch (const std::system_error&) {
    // The request is refused as when every id is taken; thrown on, it would
    // end the thread that received it (a peer's request: the UDP receiver).
    NetTrace("SendFileToPeer: no thread for the transfer.\r\n");
    return false;
  }
  idCounter_ = (id + 1) % kTransferIds;
  Running& slot = senders_[id];
  slot.sender = std::move(sender);
  slot.finished = std::move(finished);
  slot.thread = std::move(thread);
  return true;
}

void FTThreadPool::ProcessFeedBackPacket(const CString& from, std::uint8_t id, std::uint8_t kind,
                                         std::vector<std::uint8_t> rest) {
  NetTrace("FTThreadPool::ProcessFeedBackPacket");
  // Start needs 8 bytes and status or idle a report that parses; other kinds up to
  // kFeedbackComplete need nothing more.
  bool complete = kind <= kFeedbackComplete && kind != kFeedbackStart;
  if (kind == kFeedbackStart) complete = rest.size() >= 8;
  if (kind == kFeedbackStatus || kind == kFeedbackIdle) complete = ParseFeedbackReport(rest).has_value();
  if (!complete) return;  // shorter than its kind needs, or an unknown kind
  std::lock_guard<std::mutex> guard(lock_);
  auto it = senders_.find(id);
  if (it == senders_.end() || it->second.finished->load()) return;
  if (it->second.sender->PeerKey() != from) {
    NetTrace("ProcessFeedBackPacket: feedback for transfer %d from another peer dropped.\r\n", id);
    return;
  }
  it->second.sender->QueueFeedback(kind, std::move(rest));
}

void FTThreadPool::StopAll() {
  // Taking the map out under the lock lets the joins below run without holding it.
  std::map<std::uint32_t, Running> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    all.swap(senders_);
  }
  // All are woken before the first join, so they wind down together.
  for (auto& [id, running] : all) running.sender->Wake();
  for (auto& [id, running] : all)
    if (running.thread.joinable()) running.thread.join();
  // Cleared only after the joins, because the running senders read this same flag.
  stopping_ = false;
}

int FTThreadPool::ActiveCount() {
  std::lock_guard<std::mutex> guard(lock_);
  int n = 0;
  for (auto& [id, running] : senders_)
    if (!running.finished->load()) ++n;
  return n;
}

}  // namespace orvo::net
