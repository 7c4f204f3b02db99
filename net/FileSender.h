// One outgoing transfer: finds the local file behind the request, then
// drives a FileSendCore (the file info, the paced blocks, the resends and
// the end) on its thread, which waits only for the core's next deadline or
// for feedback. The thread belongs to the FTThreadPool that created it.
#ifndef ORVO_NET_FILESENDER_H
#define ORVO_NET_FILESENDER_H

#include "FileSendCore.h"
#include "FileTransferWire.h"
#include "P2PSender.h"
#include "TransferPaths.h"
#include "TransferTiming.h"

#include <afx.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace orvo::net {

struct SenderSetup {
  std::uint8_t id = 0;
  PeerRecord peer;
  CString request;
  RequestOrigin origin = RequestOrigin::Peer;
  CString publicFolder;
  CString protectedFolder;
  P2PSender* sender = nullptr;
  TransferNotifier notify;
};

class FileSender {
 public:
  explicit FileSender(SenderSetup setup);
  ~FileSender();
  FileSender(const FileSender&) = delete;
  FileSender& operator=(const FileSender&) = delete;

  // The sending loop; returns when the transfer ends or `stop` is set (call
  // Wake after setting it).
  void Run(const std::atomic<bool>& stop);
  // Feedback from the receiver, already checked for its kind's length.
  void QueueFeedback(std::uint8_t kind, std::vector<std::uint8_t> rest);
  // Ends the loop's wait at once (to see its stop flag).
  void Wake();

  const PeerRecord& Peer() const { return setup_.peer; }
  CString PeerKey() const { return FormatPeerAddress(setup_.peer.address, setup_.peer.port); }

 private:
  struct Feedback {
    std::uint8_t kind;
    std::vector<std::uint8_t> rest;
  };
  // Opens the file behind the request; false (after telling both sides)
  // when it may not or cannot be sent.
  bool OpenFile();
  // Sends "not available" (0xFFF0) and ends with `why`.
  void EndWith(WPARAM why);
  // A file beyond what one transfer carries: its file info, then a cancel.
  void RefuseAsTooLarge(const std::vector<std::uint8_t>& info);
  std::uint32_t ReadAt(std::uint64_t offset, std::uint8_t* into, std::uint32_t max);
  std::deque<Feedback> TakeFeedback();
  // Waits until tick `wakeAt`, feedback or a wake.
  void WaitUntil(std::uint32_t wakeAt, const std::atomic<bool>& stop);

  SenderSetup setup_;
  CFile file_;
  bool fileOpen_ = false;
  std::uint64_t fileSize_ = 0;
  CString announcedPath_;
  std::mutex queueLock_;  // guards queue_ and woken_
  std::condition_variable queued_;
  std::deque<Feedback> queue_;
  bool woken_ = false;
};

}  // namespace orvo::net

#endif  // ORVO_NET_FILESENDER_H
