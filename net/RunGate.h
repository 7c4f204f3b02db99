// One run of the hub (from Start, or from the opening of its peer transport,
// to Stop), shared with the jobs that wait on the outside for it: a peer
// looked up with the service (message 1), the rendezvous server's address
// and this host's addresses looked up by name (message 61). Such a job
// waits holding nothing of the hub, then acts on the hub only through the
// gate, which lets it in only while that run goes on.
//
// Closing waits for an act under way (a store and a datagram, never a wait
// on the outside) and lets none in afterwards: a hub that stopped, or
// started anew, hears nothing from the jobs of an earlier run, and may go
// while they still wait. An act must never close its own gate.
//
// Pure: no Win32.
//
// Classes in this file: RunGate.
#ifndef ORVO_NET_RUNGATE_H
#define ORVO_NET_RUNGATE_H

#include <atomic>
#include <functional>
#include <mutex>

namespace orvo::net {

class RunGate {
 public:
  // Runs `act` while the run goes on; false (`act` not run) once closed.
  bool Pass(const std::function<void()>& act);
  // Ends the run: waits for an act under way and lets no later one in.
  void Close();
  // Whether it was closed; never waits for an act (the hub asks while it
  // holds locks that an act may take).
  bool Closed() const { return closed_.load(); }

 private:
  std::mutex lock_;  // held while an act runs and while closed_ is written
  std::atomic<bool> closed_{false};
};

}  // namespace orvo::net

#endif  // ORVO_NET_RUNGATE_H
