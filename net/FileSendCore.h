// The steps of one outgoing transfer, with the time passed in: the file
// info, the blocks paced by the packet interval, the resends the receiver
// asks for, the round end, and the end of the transfer. It reads blocks
// through a reader and hands back the datagrams to send; the thread that
// drives it only waits for the deadline it gives or for feedback.
#ifndef ORVO_NET_FILESENDCORE_H
#define ORVO_NET_FILESENDCORE_H

#include "FileTransferWire.h"
#include "SendInterval.h"
#include "TransferTiming.h"

#include <afx.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace orvo::net {

// How far the sender may run ahead of the receiver's next wanted block.
constexpr std::uint32_t kSendAheadBlocks = 500;
// With nothing to send (the window used up, or the round ended) the sender
// looks again after this long, or as soon as feedback comes.
constexpr std::uint32_t kSendWaitMs = 100;

// A sender that has heard nothing this long since its start (a receiver
// reports within about a second of the first blocks) and is still in its
// first round starts again: the file info and the round from block 0, at
// most kStartAgainTimes times. Its file
// info may have been lost, and a receiver without it ignores every block
// and never answers.
constexpr std::uint32_t kStartAgainMs = 3000;
constexpr int kStartAgainTimes = 3;

// A sender whose round has ended and that has nothing left to resend sends
// the round end again when it has heard nothing for this long. The
// receiver's completion message (or the round end itself) may have been
// lost: a receiver that has the file answers a round end with the
// completion again, one that lacks blocks with a status report.
constexpr std::uint32_t kRoundEndAgainMs = 1000;

// A sender thread woken late sends at most this many datagrams that fell
// due meanwhile (a burst of about 4 KB).
constexpr int kCatchUpPackets = 8;

// Reads up to `max` bytes at `offset` of the file; returns the bytes read.
using BlockReader = std::function<std::uint32_t(std::uint64_t offset, std::uint8_t* into, std::uint32_t max)>;

// What one step gives: datagrams to send now, and when to step again.
struct SendStep {
  std::vector<std::vector<std::uint8_t>> packets;
  std::uint32_t wakeAt = 0;
  bool ended = false;
};

class FileSendCore {
 public:
  // `now` is the time of the start: the silence rule counts from it.
  FileSendCore(std::uint8_t id, const CString& announcedPath, std::uint64_t fileSize, BlockReader reader,
               TransferNotifier notify, std::uint32_t now);

  // Feedback of the receiver (or the start record), checked for its kind's
  // length by the caller.
  void OnFeedback(std::uint8_t kind, const std::vector<std::uint8_t>& rest, std::uint32_t now);
  SendStep Tick(std::uint32_t now);

  bool Ended() const { return ended_; }
  std::uint32_t PacketInterval() const { return interval_; }

 private:
  void OnReport(std::uint8_t kind, const std::vector<std::uint8_t>& rest, std::uint32_t now);
  void Start(std::uint64_t value, std::uint32_t now);
  // Starts again when the receiver may lack the file info.
  void StartAgainIfUnheard(std::uint32_t now);
  // Sends what the packet interval allows by `now`; sets the next wake-up.
  void SendDue(SendStep& step, std::uint32_t now);
  // Puts the one datagram due now into `out`; false when none is.
  bool NextPacket(std::vector<std::vector<std::uint8_t>>& out, std::uint32_t now);
  std::vector<std::uint8_t> BlockPacket(std::uint32_t index, std::uint32_t& bytes, std::uint32_t now);
  // Whether the ended round's end should go again (see kRoundEndAgainMs).
  bool RoundEndAgainDue(std::uint32_t now) const;
  std::vector<std::uint8_t> ControlPacket(std::uint32_t code) const;
  std::vector<std::uint8_t> FileInfoPacket(std::uint64_t value);
  bool Notify(UINT message, WPARAM wParam, LPARAM lParam = 0);
  std::uint32_t SilenceDeadline() const { return lastFeedback_ + kTransferSilenceMs + 1; }

  std::uint8_t id_;
  CString announcedPath_;
  std::uint64_t fileSize_;
  std::uint32_t lastIndex_;
  BlockReader reader_;
  TransferNotifier notify_;
  std::uint32_t interval_ = kStartPacketIntervalMs;
  std::int64_t next_ = 0;
  std::int64_t wanted_ = 0;
  std::uint32_t progress_ = 0;
  bool roundEnded_ = false;
  bool roundEndDue_ = false;
  bool cancelDue_ = false;
  bool infoDue_ = false;
  std::uint64_t infoValue_ = 0;
  std::deque<std::uint32_t> resends_;
  bool heard_ = false;  // any feedback of the receiver since the start
  std::uint32_t startedAt_;
  int startsAgain_ = 0;
  std::uint32_t lastFeedback_;
  std::uint32_t lastRoundEnd_ = 0;  // when the round end last went
  std::uint32_t nextSendAt_;
  bool paused_ = true;  // nothing was sent at the last step: pacing starts again
  bool ended_ = false;
};

}  // namespace orvo::net

#endif  // ORVO_NET_FILESENDCORE_H
