// One incoming transfer: the file info, the blocks, the lost list and the
// feedback that keeps the sender going. The file is written under a
// temporary name next to its target and renamed only when every block has
// arrived; a transfer that is dropped removes it, but a whole file that
// cannot take its name stays under the temporary one. A chosen file that
// cannot be replaced ends the transfer at its file info.
//
// The receive thread and the watchdog both work on a receiver: each takes
// its lock (Lock()) for the whole of one step, and a receiver that has ended
// ignores every later step.
#ifndef ORVO_NET_FILERECEIVER_H
#define ORVO_NET_FILERECEIVER_H

#include "BlockFileWriter.h"
#include "FileTransferWire.h"
#include "P2PSender.h"
#include "ReceivedBlockTracker.h"
#include "TransferTiming.h"

#include <afx.h>

#include <cstdint>
#include <mutex>

namespace orvo::net {

constexpr std::uint32_t kStatusReportMs = 1000;
constexpr std::uint32_t kIdleAfterMs = 1000;
constexpr std::uint32_t kIdleReportMs = 5000;
// A sender that has stopped sending after blocks arrived is waiting for a
// report (its window of blocks ahead is used up, or its round has ended):
// this long a silence, and more than kQuietGapFactor times the gap between
// its last two packets (a slowly paced sender is not waiting), brings it the
// status report at once instead of the idle report seconds later; when
// that does not bring it back, the idle report follows after kIdleAfterMs
// of the quiet spell, not kIdleReportMs after the status report.
constexpr std::uint32_t kQuietReportMs = 150;
constexpr std::uint32_t kQuietGapFactor = 3;

// Where a transfer may land.
struct ReceiveTarget {
  CString incomingFolder;  // received files go below it
  CString chosenFile;      // when set, the one file the local user chose; replaced on completion
};

class FileReceiver {
 public:
  enum class Outcome { Continue, Done, Dropped };

  // Made at time `now`, which counts as its sender's last packet: the
  // watchdog may look at it before its file info is processed.
  FileReceiver(const PeerRecord& peer, std::uint8_t id, P2PSender* sender, TransferNotifier notify,
               ReceiveTarget target, std::uint32_t now);
  ~FileReceiver();
  FileReceiver(const FileReceiver&) = delete;
  FileReceiver& operator=(const FileReceiver&) = delete;

  std::mutex& Lock() { return lock_; }

  // Each step below is called with Lock() held.
  Outcome OnFileInfo(const std::uint8_t* data, int length, std::uint32_t now);
  Outcome OnBlock(std::uint32_t index, const std::uint8_t* data, int length, std::uint32_t now);
  Outcome OnRoundEnd(std::uint32_t now);
  // The sender cancelled (0xFFF2).
  void OnCancelled();
  // One watchdog look at time `now`: the quiet report, the idle report, or
  // the end of a transfer whose sender has gone silent.
  Outcome OnWatchdog(std::uint32_t now);
  // Drops the transfer without telling anyone (the hub stops).
  void Abandon();
  void TouchPacketTime(std::uint32_t now);

  bool Ended() const { return ended_; }
  bool HasInfo() const { return writer_.IsOpen(); }
  // The file the transfer ended in (after Done).
  const CString& FinalPath() const { return finalPath_; }

 private:
  void SendKind(std::uint8_t kind);
  void SendReport(std::uint8_t kind, std::uint32_t now);
  Outcome Finish();
  Outcome Drop(WPARAM why, bool tellSender);
  bool Notify(UINT message, WPARAM wParam);

  std::mutex lock_;  // guards every member below (one step at a time)
  PeerRecord peer_;
  std::uint8_t id_;
  P2PSender* sender_;
  TransferNotifier notify_;
  ReceiveTarget target_;
  std::uint32_t nextWanted_ = 0;
  CString filePath_;
  std::uint64_t fileSize_ = 0;
  ReceivedBlockTracker tracker_;
  BlockFileWriter writer_;
  CString tempPath_;
  CString targetPath_;
  CString finalPath_;
  std::uint32_t lastPacketTime_ = 0;
  std::uint32_t lastPacketGap_ = 0;  // between the last two packets
  std::uint32_t lastReportTime_ = 0;
  bool blocksSinceReport_ = false;
  bool idleInSpell_ = false;  // an idle report went since the last packet
  bool ended_ = false;
};

}  // namespace orvo::net

#endif  // ORVO_NET_FILERECEIVER_H
