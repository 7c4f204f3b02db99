// One outgoing transfer: finds the local file behind the request, sends the
// file info and the blocks paced by the packet interval, resends what the
// receiver reports lost, and ends on completion, a stop, a cancel, an
// unavailable file or 60 s without feedback. Its thread belongs to the
// FTThreadPool that created it.
#ifndef ORVO_NET_FILESENDER_H
#define ORVO_NET_FILESENDER_H

#include "FileTransferWire.h"
#include "P2PSender.h"
#include "SendInterval.h"
#include "TransferPaths.h"
#include "TransferTiming.h"

#include <afx.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace orvo::net {

// The end of a send whose file is larger than one transfer can carry.
constexpr WPARAM kEndTooLarge = 4;

// How far the sender may run ahead of the receiver's next wanted block.
constexpr std::uint32_t kSendAheadBlocks = 500;
constexpr std::uint32_t kSendWaitMs = 100;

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

  // The sending loop; returns when the transfer ends or `stop` is set.
  void Run(const std::atomic<bool>& stop);
  // Feedback from the receiver, already checked for its kind's length.
  void QueueFeedback(std::uint8_t kind, std::vector<std::uint8_t> rest);

  const PeerRecord& Peer() const { return setup_.peer; }
  CString PeerKey() const { return FormatPeerAddress(setup_.peer.address, setup_.peer.port); }
  std::uint32_t PacketInterval() const { return interval_; }

 private:
  struct Feedback {
    std::uint8_t kind;
    std::vector<std::uint8_t> rest;
  };
  void EndWith(WPARAM why);
  std::uint32_t SendFilePacket(std::uint32_t index);
  void SendControlCode(std::uint32_t code);
  bool SendFileInfo(std::uint64_t value);
  bool TakeFeedback(Feedback& out);
  void Pause(std::uint32_t ms, const std::atomic<bool>& stop);
  bool Notify(UINT message, WPARAM wParam, LPARAM lParam = 0);
  void Resend(const std::vector<std::uint32_t>& lost, const std::atomic<bool>& stop);

  SenderSetup setup_;
  std::uint8_t packet_[kFilePacketMax];
  CFile file_;
  bool fileOpen_ = false;
  std::uint64_t fileSize_ = 0;
  std::uint32_t lastIndex_ = 0;
  std::uint32_t interval_ = kStartPacketIntervalMs;
  CString announcedPath_;
  std::mutex queueLock_;  // guards queue_
  std::deque<Feedback> queue_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_FILESENDER_H
