/*
 * Repeats hole-punch probes at fixed delays from one worker thread. Schedule adds a peer under the
 * lock and wakes the worker, which takes the due peers, sends with the lock released, then sleeps
 * until the nearest due time or the next wake. Stop raises a flag, empties the schedule and joins
 * the worker, then lowers the flag so that Schedule can start a new one.
 */
#include "ProbeRepeater.h"

#include "NetTrace.h"
#include "TransferTiming.h"

#include <chrono>
#include <iterator>
#include <system_error>

namespace orvo::net {
namespace {

constexpr std::size_t kProbeRepeats = std::size(kProbeRepeatMs);

bool SameAddress(const PeerRecord& a, const PeerRecord& b) { return a.address == b.address && a.port == b.port; }

}  // namespace

void ProbeSchedule::Add(const PeerRecord& peer, std::uint32_t now) {
  for (Entry& e : entries_) {
    if (SameAddress(e.peer, peer)) {
      e = Entry{peer, now, 0};
      return;
    }
  }
  entries_.push_back(Entry{peer, now, 0});
}

std::vector<PeerRecord> ProbeSchedule::TakeDue(std::uint32_t now) {
  std::vector<PeerRecord> due;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Delays count from `start`, and one call takes at most one repeat per peer: with none sent by
    // 1600 ms, this call takes the 500 ms repeat and the next call the 1500 ms one.
    if (TransferElapsed(now, it->start) >= kProbeRepeatMs[it->sent]) {
      due.push_back(it->peer);
      // Erased after the last repeat, so `sent` stays a valid index into the delays.
      if (++it->sent == kProbeRepeats) {
        it = entries_.erase(it);
        continue;
      }
    }
    ++it;
  }
  return due;
}

std::optional<std::uint32_t> ProbeSchedule::Wait(std::uint32_t now) const {
  std::optional<std::uint32_t> wait;
  for (const Entry& e : entries_) {
    std::uint32_t elapsed = TransferElapsed(now, e.start);
    // An overdue repeat gives 0 instead of wrapping below zero; one sent and 700 ms elapsed gives
    // 1500 - 700 = 800.
    std::uint32_t left = kProbeRepeatMs[e.sent] > elapsed ? kProbeRepeatMs[e.sent] - elapsed : 0;
    if (!wait || left < *wait) wait = left;
  }
  return wait;
}

void ProbeRepeater::Schedule(const PeerRecord& peer) {
  std::lock_guard<std::mutex> guard(lock_);
  if (stopping_) return;
  if (!thread_.joinable()) {
    try {
      thread_ = makeThread_([this] { Run(); });
    } catch (const std::system_error&) {
      // Called on a peer's request: thrown on, this would end the thread
      // that read it.
      NetTrace("ProbeRepeater: no thread for the repeats.\r\n");
      return;
    }
  }
  schedule_.Add(peer, TransferTick());
  wake_.notify_all();
}

void ProbeRepeater::Stop() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    schedule_.Clear();
    // Moved out under the lock but joined outside it, because Run needs the lock to see the flag
    // and end.
    thread = std::move(thread_);
  }
  wake_.notify_all();
  if (thread.joinable()) thread.join();
  std::lock_guard<std::mutex> guard(lock_);
  stopping_ = false;
}

void ProbeRepeater::Run() {
  std::unique_lock<std::mutex> guard(lock_);
  while (!stopping_) {
    std::vector<PeerRecord> due = schedule_.TakeDue(TransferTick());
    if (!due.empty()) {
      guard.unlock();
      for (const PeerRecord& peer : due) send_(peer);
      guard.lock();
      continue;
    }
    std::optional<std::uint32_t> wait = schedule_.Wait(TransferTick());
    if (wait) wake_.wait_for(guard, std::chrono::milliseconds(*wait));
    else wake_.wait(guard);
  }
}

}  // namespace orvo::net
