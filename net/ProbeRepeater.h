// The callee's hole-punch probe, sent again a few times after the start
// response. The first probe opens this side's translator for the caller;
// when that one datagram is lost on the way out, the caller's request is
// shut out for good. The repeats reopen the hole, and a caller that repeats
// its request gets through with its next try.
#ifndef ORVO_NET_PROBEREPEATER_H
#define ORVO_NET_PROBEREPEATER_H

#include "PeerRecord.h"
#include "ThreadMaker.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvo::net {

// Milliseconds after the first probe at which it is sent again.
constexpr std::uint32_t kProbeRepeatMs[] = {500, 1500, 3000};

// Which peers are due for a repeated probe; pure, with the time passed in.
class ProbeSchedule {
 public:
  // A new rendezvous with a peer at the same address starts its repeats anew.
  void Add(const PeerRecord& peer, std::uint32_t now);
  // The peers whose next repeat is due at `now`; each repeat is taken once.
  std::vector<PeerRecord> TakeDue(std::uint32_t now);
  // Milliseconds from `now` to the next repeat; none when nothing is left.
  std::optional<std::uint32_t> Wait(std::uint32_t now) const;
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    PeerRecord peer;
    std::uint32_t start;
    std::size_t sent;
  };
  std::vector<Entry> entries_;
};

// Sends the repeats from a thread of its own, started by the first
// Schedule; Stop (or the destructor) wakes and joins it. Where no thread
// can be made, a rendezvous goes without repeats (the first probe has gone
// out) and the next one tries again.
class ProbeRepeater {
 public:
  using SendProbe = std::function<void(const PeerRecord&)>;
  explicit ProbeRepeater(SendProbe send, ThreadMaker makeThread = StandardThreadMaker())
      : send_(std::move(send)), makeThread_(std::move(makeThread)) {}
  ~ProbeRepeater() { Stop(); }
  ProbeRepeater(const ProbeRepeater&) = delete;
  ProbeRepeater& operator=(const ProbeRepeater&) = delete;

  void Schedule(const PeerRecord& peer);
  // Drops the pending repeats; a later Schedule starts the thread again.
  void Stop();

 private:
  void Run();

  SendProbe send_;
  ThreadMaker makeThread_;
  std::mutex lock_;  // guards schedule_, stopping_ and thread_
  std::condition_variable wake_;
  ProbeSchedule schedule_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_PROBEREPEATER_H
