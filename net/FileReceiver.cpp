#include "FileReceiver.h"

#include "LocalFiles.h"
#include "NetTrace.h"
#include "TransferFiles.h"
#include "TransferPaths.h"

namespace orvo::net {
namespace {

constexpr int kMaxNameTries = 1000;

}  // namespace

FileReceiver::FileReceiver(const PeerRecord& peer, std::uint8_t id, P2PSender* sender, TransferNotifier notify,
                           ReceiveTarget target, std::uint32_t now)
    : peer_(peer),
      id_(id),
      sender_(sender),
      notify_(std::move(notify)),
      target_(std::move(target)),
      lastPacketTime_(now),
      lastReportTime_(now) {}

FileReceiver::~FileReceiver() { Abandon(); }

bool FileReceiver::Notify(UINT message, WPARAM wParam) { return notify_ && notify_(message, wParam, 0); }

void FileReceiver::SendKind(std::uint8_t kind) {
  std::vector<std::uint8_t> m = BuildFeedback(id_, kind);
  sender_->SendRaw(peer_, m.data(), static_cast<int>(m.size()));
}

void FileReceiver::TouchPacketTime(std::uint32_t now) {
  lastPacketGap_ = TransferElapsed(now, lastPacketTime_);
  lastPacketTime_ = now;
  idleInSpell_ = false;
}

void FileReceiver::SendReport(std::uint8_t kind, std::uint32_t now) {
  lastReportTime_ = now;
  blocksSinceReport_ = false;
  FeedbackReport report;
  report.rate = tracker_.ReceiveRate();
  report.nextWanted = nextWanted_;
  report.lost = tracker_.Lost(kMaxReportedLost);
  std::vector<std::uint8_t> m = BuildFeedbackReport(id_, kind, report);
  sender_->SendRaw(peer_, m.data(), static_cast<int>(m.size()));
}

FileReceiver::Outcome FileReceiver::Drop(WPARAM why, bool tellSender) {
  if (tellSender) SendKind(kFeedbackStop);
  Abandon();
  Notify(kReceiveEndedMessage, why);
  return Outcome::Dropped;
}

void FileReceiver::Abandon() {
  if (writer_.IsOpen()) writer_.Close();
  if (!tempPath_.IsEmpty()) RemoveFileIfPresent(tempPath_);
  tempPath_.Empty();
  ended_ = true;
}

FileReceiver::Outcome FileReceiver::OnFileInfo(const std::uint8_t* data, int length, std::uint32_t now) {
  if (ended_) return Outcome::Dropped;
  NetTrace("ProcessFilePacket: File Info.\r\n");
  std::optional<FileInfo> info = ParseFileInfo(data, length);
  if (!info) {
    NetTrace("ProcessFileInfo: file info refused.\r\n");
    return Drop(AnnouncesTooLargeFile(data, length) ? kEndTooLarge : kEndCannotWrite, true);
  }
  CString target;
  if (!target_.chosenFile.IsEmpty()) {
    target = target_.chosenFile;
    // The file the user chose to replace is open in another program (or
    // read-only): said now, not after the whole file has come for nothing.
    if (!CanBeReplaced(target)) {
      NetTrace("ProcessFileInfo: the chosen file cannot be replaced.\r\n");
      return Drop(kEndCannotWrite, true);
    }
  } else {
    std::optional<CString> below = IncomingTarget(target_.incomingFolder, peer_.userName, info->path);
    if (!below) {
      NetTrace("ProcessFileInfo: a path outside the incoming folder refused.\r\n");
      return Drop(kEndCannotWrite, true);
    }
    target = *below;
    CreateFoldersBelow(target_.incomingFolder, target);
  }
  // A second file info starts the file anew.
  if (writer_.IsOpen()) writer_.Close();
  if (!tempPath_.IsEmpty()) RemoveFileIfPresent(tempPath_);
  tempPath_.Empty();
  // The part's name is claimed by creating it: a name that another
  // receiver or program takes meanwhile is never truncated.
  for (int n = 0; n < kMaxNameTries && tempPath_.IsEmpty(); ++n) {
    CString tail;
    tail.Format(".%d.orvo5part", n);
    const CString candidate = TemporaryPathFor(target, tail);
    if (LocalFile().CreateNew(candidate)) tempPath_ = candidate;
  }
  if (tempPath_.IsEmpty() || !writer_.Open(tempPath_, info->size, info->blockSize)) {
    NetTrace("Can not open file.\r\n");
    tempPath_.Empty();
    return Drop(kEndCannotWrite, true);
  }
  filePath_ = info->path;
  fileSize_ = info->size;
  targetPath_ = target;
  tracker_ = ReceivedBlockTracker();
  tracker_.SetLastIndex(LastBlockIndex(info->size));
  nextWanted_ = 0;
  lastPacketTime_ = now;
  lastPacketGap_ = 0;
  lastReportTime_ = now;
  blocksSinceReport_ = false;
  Notify(kReceiveInfoMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(info->size)));
  NetTrace("ProcessFileInfo: File Info end.\r\n");
  return Outcome::Continue;
}

FileReceiver::Outcome FileReceiver::OnBlock(std::uint32_t index, const std::uint8_t* data, int length,
                                            std::uint32_t now) {
  if (ended_) return Outcome::Dropped;
  if (!writer_.IsOpen()) return Outcome::Continue;  // no file info yet
  // Only a block of the file, of exactly its length: nothing else is copied.
  if (index > tracker_.LastIndex() || length < 0 ||
      static_cast<std::uint32_t>(length) != BlockLength(fileSize_, index)) {
    NetTrace("ProcessFilePacket: block %u of %d bytes dropped.\r\n", index, length);
    return Outcome::Continue;
  }
  NetTrace("ProcessFilePacket: File Packet arrived: sessioncnt=%d ftcnt=%d.\r\n", static_cast<int>(nextWanted_),
           static_cast<int>(index));
  if (!writer_.Write(index, data, static_cast<std::uint32_t>(length))) {
    NetTrace("ProcessFilePacket: the file cannot be written.\r\n");
    return Drop(kEndCannotWrite, true);
  }
  tracker_.MarkReceived(index);
  blocksSinceReport_ = true;
  if (index + 1 >= tracker_.Next())
    Notify(kReceiveProgressMessage, static_cast<WPARAM>(kFileBlockSize * index + static_cast<std::uint32_t>(length)));
  if (index >= nextWanted_) nextWanted_ = index + 1;
  // Complete as soon as the last gap is filled, whichever block filled it.
  if (tracker_.Complete()) {
    NetTrace("ProcessFilePacket: The file transfer is completed.\r\n");
    return Finish();
  }
  if (TransferElapsed(now, lastReportTime_) > kStatusReportMs) {
    SendReport(kFeedbackStatus, now);
    tracker_.ResetRate();
  }
  return Outcome::Continue;
}

FileReceiver::Outcome FileReceiver::OnRoundEnd(std::uint32_t now) {
  if (ended_) return Outcome::Dropped;
  if (!writer_.IsOpen()) return Outcome::Continue;
  tracker_.RoundEnded();
  if (tracker_.HasLost()) {
    SendReport(kFeedbackStatus, now);
    NetTrace("ProcessRoundCompleted: The file transfer is completed but need resending.\r\n");
    return Outcome::Continue;
  }
  NetTrace("ProcessRoundCompleted: The file transfer is completed.\r\n");
  return Finish();
}

FileReceiver::Outcome FileReceiver::Finish() {
  if (!writer_.Close()) return Drop(kEndCannotWrite, true);
  bool moved = false;
  if (!target_.chosenFile.IsEmpty()) {
    // The file the local user chose is replaced, as chosen.
    moved = MoveFileTo(tempPath_, targetPath_, true);
    if (moved) finalPath_ = targetPath_;
  } else {
    // Never overwrite a file in the incoming folder: take a free name.
    for (int n = 0; n < kMaxNameTries && !moved; ++n) {
      CString candidate = n == 0 ? targetPath_ : NumberedPath(targetPath_, n);
      moved = MoveFileTo(tempPath_, candidate, false);
      if (moved) finalPath_ = candidate;
    }
  }
  if (!moved) {
    // The whole file stays under its temporary name: never lost.
    NetTrace("ProcessFilePacket: the received file cannot be renamed; it stays whole under its temporary name.\r\n");
    tempPath_.Empty();
    return Drop(kEndCannotWrite, true);
  }
  tempPath_.Empty();
  ended_ = true;
  SendKind(kFeedbackComplete);
  Notify(kReceiveCompleteMessage, 0);
  return Outcome::Done;
}

void FileReceiver::OnCancelled() {
  if (ended_) return;
  NetTrace("ProcessFilePacket: The file transfer is canceled.\r\n");
  Abandon();
  Notify(kReceiveEndedMessage, kEndStoppedByPeer);
}

FileReceiver::Outcome FileReceiver::OnWatchdog(std::uint32_t now) {
  if (ended_) return Outcome::Dropped;
  std::uint32_t silence = TransferElapsed(now, lastPacketTime_);
  if (silence > kTransferSilenceMs) {
    NetTrace("Lost connection to the sender.\r\n");
    return Drop(kEndPeerSilent, false);
  }
  if (!writer_.IsOpen()) return Outcome::Continue;
  bool quiet = silence > kQuietReportMs && silence > kQuietGapFactor * lastPacketGap_;
  if (blocksSinceReport_ && quiet) {
    NetTrace("The sender went quiet: status report.\r\n");
    SendReport(kFeedbackStatus, now);
    tracker_.ResetRate();
    return Outcome::Continue;
  }
  // The first idle report of a quiet spell comes after kIdleAfterMs of it:
  // the status report did not bring the sender back (it was lost, or the
  // sender's round had ended and the round end was lost).
  bool firstOfSpell = quiet && !idleInSpell_;
  if (silence > kIdleAfterMs && (firstOfSpell || TransferElapsed(now, lastReportTime_) > kIdleReportMs)) {
    SendReport(kFeedbackIdle, now);
    idleInSpell_ = true;
  }
  return Outcome::Continue;
}

}  // namespace orvo::net
