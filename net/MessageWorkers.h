// The workers that fetch the files the service pushes (message 4).
//
// The service offers each download page once and lets it go as it is
// taken, so a download whose message came must be seen through, whatever
// becomes of the hub that took the message: the pool belongs to the hub's
// owner, which hands the same pool to every hub it makes. A restart of the
// service (a new hub after a dropped push channel or a resume from standby)
// leaves running and queued downloads alone; they land under the settings
// they were pushed with.
//
// Only the owner's end cuts them (Cut, at Exit): a page still queued is
// never opened, a running download ends at its next read and leaves no
// part behind, and nothing waits for that. The pool's destructor cuts too
// and then waits a moment for its workers. A read that a silent page holds
// cannot be woken under Wine (closing the request does not end it), so a
// worker still in such a read is left to end by itself when the read
// returns: it holds a share of everything it touches.
//
// Pure: no Win32; a job is any function that asks the pool, between its
// reads, whether to go on.
//
// Classes in this file: PushedDownloadPool.
#ifndef ORVO_NET_PUSHEDDOWNLOADPOOL_H
#define ORVO_NET_PUSHEDDOWNLOADPOOL_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace orvo::net {

// How long the pool's end waits for its cut downloads to leave.
constexpr std::uint32_t kPushedDownloadEndWaitMs = 2000;

class PushedDownloadPool {
 public:
  // True while the download may go on; asked between reads.
  using KeepRunning = std::function<bool()>;
  using Job = std::function<void(const KeepRunning& keepRunning)>;

  // At most `workers` threads, started when jobs come.
  explicit PushedDownloadPool(int workers, std::uint32_t endWaitMs = kPushedDownloadEndWaitMs);
  // Cuts, then waits up to endWaitMs for the workers to end.
  ~PushedDownloadPool();
  PushedDownloadPool(const PushedDownloadPool&) = delete;
  PushedDownloadPool& operator=(const PushedDownloadPool&) = delete;

  // Queues a download; false once the pool is cut, or when no thread can be
  // had at all (the job is dropped).
  bool Submit(Job job);
  // Drops every queued download and tells the running ones to end; returns
  // at once. The pool takes no job afterwards.
  void Cut();
  bool IsCut() const;

  // Worker threads not yet ended, and downloads waiting for one.
  int Workers() const;
  std::size_t Queued() const;

 private:
  struct State;
  static void WorkerLoop(const std::shared_ptr<State>& state);

  const int maxWorkers_;
  const std::uint32_t endWaitMs_;
  std::shared_ptr<State> state_;
  std::vector<std::thread> threads_;  // guarded by state_->lock
};

}  // namespace orvo::net

#endif  // ORVO_NET_PUSHEDDOWNLOADPOOL_H
