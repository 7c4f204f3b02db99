#include "FileSender.h"

#include "NetTrace.h"

#include <cstring>

namespace orvo::net {

FileSender::FileSender(SenderSetup setup) : setup_(std::move(setup)) {
  std::memset(packet_, 0, sizeof(packet_));
  PutFilePacketHeader(packet_, setup_.id, 0);
  // The start record: send the file info (value 0) and begin.
  queue_.push_back({kFeedbackStart, std::vector<std::uint8_t>(8, 0)});
}

FileSender::~FileSender() {
  if (fileOpen_) {
    try {
      file_.Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

bool FileSender::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  return setup_.notify && setup_.notify(message, wParam, lParam);
}

void FileSender::QueueFeedback(std::uint8_t kind, std::vector<std::uint8_t> rest) {
  std::lock_guard<std::mutex> guard(queueLock_);
  queue_.push_back({kind, std::move(rest)});
}

bool FileSender::TakeFeedback(Feedback& out) {
  std::lock_guard<std::mutex> guard(queueLock_);
  if (queue_.empty()) return false;
  out = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void FileSender::Pause(std::uint32_t ms, const std::atomic<bool>& stop) {
  while (ms > 0 && !stop) {
    std::uint32_t step = ms < kSendWaitMs ? ms : kSendWaitMs;
    TransferSleep(step);
    ms -= step;
  }
}

void FileSender::EndWith(WPARAM why) {
  SendControlCode(kCodeNotAvailable);
  Notify(kSendEndedMessage, why);
}

std::uint32_t FileSender::SendFilePacket(std::uint32_t index) {
  UINT n = 0;
  try {
    file_.Seek(static_cast<LONGLONG>(index) * kFileBlockSize, CFile::begin);
    n = file_.Read(packet_ + kFilePacketHeader, kFileBlockSize);
  } catch (CException* e) {
    e->Delete();
    n = 0;
  }
  if (n == 0) return 0;
  PutFilePacketHeader(packet_, setup_.id, index);
  setup_.sender->SendRaw(setup_.peer, packet_, kFilePacketHeader + static_cast<int>(n));
  NetTrace("SendFilePacket: %ld. m_PacketInterval=%d timestamp=%ld\r\n", static_cast<long>(index),
           static_cast<int>(interval_), static_cast<long>(TransferTick()));
  return n;
}

void FileSender::SendControlCode(std::uint32_t code) {
  std::uint8_t m[kFilePacketHeader];
  PutFilePacketHeader(m, setup_.id, code);
  setup_.sender->SendRaw(setup_.peer, m, kFilePacketHeader);
}

bool FileSender::SendFileInfo(std::uint64_t value) {
  CString info = FormatFileInfo(announcedPath_, fileSize_, kFileBlockSize, value);
  if (info.GetLength() > static_cast<int>(kFileBlockSize)) return false;
  PutFilePacketHeader(packet_, setup_.id, kCodeFileInfo);
  std::memcpy(packet_ + kFilePacketHeader, static_cast<const char*>(info), static_cast<std::size_t>(info.GetLength()));
  setup_.sender->SendRaw(setup_.peer, packet_, kFilePacketHeader + info.GetLength());
  if (setup_.notify) {
    // The path travels as a heap copy that the window's handler frees.
    CString* path = new CString(announcedPath_);
    if (!Notify(kSendInfoMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(fileSize_)),
                reinterpret_cast<LPARAM>(path)))
      delete path;
  }
  return true;
}

void FileSender::Resend(const std::vector<std::uint32_t>& lost, const std::atomic<bool>& stop) {
  for (std::uint32_t index : lost) {
    if (stop) return;
    if (index > lastIndex_) continue;
    SendFilePacket(index);
    Pause(interval_, stop);
  }
}

void FileSender::Run(const std::atomic<bool>& stop) {
  std::optional<ResolvedRequest> resolved =
      ResolveRequestPath(setup_.request, setup_.publicFolder, setup_.protectedFolder, setup_.origin);
  if (!resolved) {
    NetTrace("FileSendLoop: request refused.\r\n");
    EndWith(kEndNotAvailable);
    return;
  }
  announcedPath_ = resolved->announcedPath;
  if (!file_.Open(resolved->localFile, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    EndWith(kEndNotAvailable);
    return;
  }
  fileOpen_ = true;
  try {
    fileSize_ = file_.GetLength();
  } catch (CException* e) {
    e->Delete();
    fileSize_ = 0;
  }
  if (fileSize_ == 0) {
    EndWith(kEndNotAvailable);
    return;
  }
  if (fileSize_ > kMaxFileBytes) {
    NetTrace("FileSendLoop: the file is larger than one transfer can carry.\r\n");
    EndWith(kEndTooLarge);
    return;
  }
  if (FormatFileInfo(announcedPath_, fileSize_, kFileBlockSize, 0).GetLength() > static_cast<int>(kFileBlockSize)) {
    NetTrace("FileSendLoop: the path is too long for the file info.\r\n");
    EndWith(kEndNotAvailable);
    return;
  }
  lastIndex_ = LastBlockIndex(fileSize_);
  std::int64_t next = 0;
  std::int64_t wanted = 0;
  std::uint32_t lastFeedback = TransferTick();
  std::uint32_t progress = 0;
  bool roundEnded = false;
  while (!stop) {
    Feedback record;
    if (!TakeFeedback(record)) {
      if (TransferTick() - lastFeedback > kTransferSilenceMs) {
        Notify(kSendEndedMessage, kEndPeerSilent);
        return;
      }
      if (roundEnded || next - wanted > static_cast<std::int64_t>(kSendAheadBlocks)) {
        Pause(kSendWaitMs, stop);
        continue;
      }
      std::uint32_t n = SendFilePacket(static_cast<std::uint32_t>(next));
      Pause(interval_, stop);
      progress = kFileBlockSize * static_cast<std::uint32_t>(next) + n;
      Notify(kSendProgressMessage, progress);
      ++next;
      if (next > lastIndex_) {
        roundEnded = true;
        SendControlCode(kCodeRoundEnd);
        Pause(interval_, stop);
      }
      continue;
    }
    switch (record.kind) {
      case kFeedbackCancel:
        SendControlCode(kCodeCancelled);
        Pause(interval_, stop);
        return;
      case kFeedbackStart: {
        lastFeedback = TransferTick();
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = value << 8 | record.rest[static_cast<std::size_t>(i)];
        SendFileInfo(value);
        Pause(interval_, stop);
        next = wanted = 0;
        roundEnded = false;
        break;
      }
      case kFeedbackStop:
        Notify(kSendEndedMessage, kEndStoppedByPeer);
        return;
      case kFeedbackComplete:
        Notify(kSendCompleteMessage, progress);
        return;
      case kFeedbackStatus:
      case kFeedbackIdle: {
        std::optional<FeedbackReport> report = ParseFeedbackReport(record.rest);
        if (!report) break;
        lastFeedback = TransferTick();
        interval_ = AdjustInterval(interval_, report->rate);
        std::int64_t reported = report->nextWanted > lastIndex_ + 1 ? lastIndex_ + 1 : report->nextWanted;
        wanted = reported;
        if (record.kind == kFeedbackIdle) {
          next = reported;
          // Reopened also when only the last block is missing: its loss
          // together with the round end's would otherwise stall both sides.
          if (reported <= lastIndex_) roundEnded = false;
          NetTrace("RM_IDLETOOLONG------------number of lost packets = %ld.\r\n", static_cast<long>(report->lost.size()));
        } else {
          NetTrace("RM_STATUS------------number of lost packets = %ld.\r\n", static_cast<long>(report->lost.size()));
        }
        if (!report->lost.empty()) {
          std::int64_t firstLost = report->lost.front();
          if (report->lost.size() > 20 || next - firstLost > 1000) wanted = firstLost;
        }
        Resend(report->lost, stop);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace orvo::net
