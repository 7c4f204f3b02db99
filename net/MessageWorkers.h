// The worker threads of the jobs that server messages start: the answer to
// a relayed browser request (message 2), the download of the files the
// service pushes (message 4), and the look-ups that a hub's handlers must
// not wait for (a peer with the service for message 1, the rendezvous
// server by name for message 61; those act only while their hub's run
// goes on, see RunGate). Each job gets a thread of its own at once;
// none ever waits for another. A page or an upload page that the service
// stalls holds its own thread and nothing else: a read it holds cannot be
// woken under Wine (closing the request does not end it), so a job queued
// behind it would wait for as long as the service stalls.
//
// The workers belong to the hub's owner, which hands the same set to every
// hub it makes: the service offers each download page once and a friend's
// browser waits for each answer, so a job whose message came is seen
// through, whatever becomes of the hub that took the message. A restart of
// the service (a new hub after a dropped push channel or a resume from
// standby) leaves running jobs alone; they end under the settings their
// message came with.
//
// Only the owner's end cuts them (Cut, at Exit): the set starts no job
// afterwards, a running download ends at its next read and leaves no part
// behind, and nothing waits for that. The set's destructor cuts too and
// then waits a moment for its workers. A worker still held by a silent page
// after that is left to end by itself when its read returns: it holds a
// share of everything it touches. A worker whose job has ended is joined
// when the next job starts, or at the set's end.
//
// Pure: no Win32; a job is any function that may ask, between its reads,
// whether to go on.
//
// Classes in this file: MessageWorkers.
#ifndef ORVO_NET_MESSAGEWORKERS_H
#define ORVO_NET_MESSAGEWORKERS_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace orvo::net {

// How long the set's end waits for its cut workers to leave.
constexpr std::uint32_t kMessageWorkersEndWaitMs = 2000;

class MessageWorkers {
 public:
  // True while the job may go on; asked between reads.
  using KeepRunning = std::function<bool()>;
  using Job = std::function<void(const KeepRunning& keepRunning)>;

  explicit MessageWorkers(std::uint32_t endWaitMs = kMessageWorkersEndWaitMs);
  // Cuts, then waits up to endWaitMs for the workers to end.
  ~MessageWorkers();
  MessageWorkers(const MessageWorkers&) = delete;
  MessageWorkers& operator=(const MessageWorkers&) = delete;

  // Starts the job on a thread of its own; false once the set is cut, or
  // when no thread can be had (the job is dropped).
  bool Start(Job job);
  // Tells the running jobs to end; returns at once. The set starts no job
  // afterwards.
  void Cut();
  bool IsCut() const;

  // Workers whose job has not ended.
  int Running() const;
  // Threads the set holds: the running workers and those ended but not yet
  // joined.
  int Threads() const;

 private:
  struct State;
  static void Work(std::shared_ptr<State> state, Job job);

  const std::uint32_t endWaitMs_;
  std::shared_ptr<State> state_;
  std::map<std::thread::id, std::thread> threads_;  // guarded by state_->lock
};

}  // namespace orvo::net

#endif  // ORVO_NET_MESSAGEWORKERS_H
