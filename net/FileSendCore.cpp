#include "FileSendCore.h"

#include "NetTrace.h"

namespace orvo::net {
namespace {

// Whether tick `a` comes after tick `b` (the tick count wraps).
bool Later(std::uint32_t a, std::uint32_t b) { return TransferElapsed(a, b) > 0; }

}  // namespace

FileSendCore::FileSendCore(std::uint8_t id, const CString& announcedPath, std::uint64_t fileSize, BlockReader reader,
                           TransferNotifier notify, std::uint32_t now)
    : id_(id),
      announcedPath_(announcedPath),
      fileSize_(fileSize),
      lastIndex_(LastBlockIndex(fileSize)),
      reader_(std::move(reader)),
      notify_(std::move(notify)),
      startedAt_(now),
      lastFeedback_(now),
      nextSendAt_(now) {}

bool FileSendCore::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  return notify_ && notify_(message, wParam, lParam);
}

void FileSendCore::OnFeedback(std::uint8_t kind, const std::vector<std::uint8_t>& rest, std::uint32_t now) {
  if (ended_) return;
  switch (kind) {
    case kFeedbackCancel:
      cancelDue_ = true;
      break;
    case kFeedbackStart: {
      lastFeedback_ = now;
      std::uint64_t value = 0;
      for (int i = 7; i >= 0; --i) value = value << 8 | rest[static_cast<std::size_t>(i)];
      Start(value, now);
      break;
    }
    case kFeedbackStop:
      ended_ = true;
      Notify(kSendEndedMessage, kEndStoppedByPeer);
      break;
    case kFeedbackComplete:
      ended_ = true;
      Notify(kSendCompleteMessage, progress_);
      break;
    case kFeedbackStatus:
    case kFeedbackIdle:
      OnReport(kind, rest, now);
      break;
    default:
      break;
  }
}

void FileSendCore::Start(std::uint64_t value, std::uint32_t now) {
  infoDue_ = true;
  infoValue_ = value;
  next_ = wanted_ = 0;
  roundEnded_ = roundEndDue_ = false;
  resends_.clear();
  heard_ = false;
  startedAt_ = now;
}

void FileSendCore::StartAgainIfUnheard(std::uint32_t now) {
  // Once its round has ended the receiver may have the whole file and its
  // completion may be what was lost: a new file info would start it anew.
  if (heard_ || roundEnded_ || startsAgain_ >= kStartAgainTimes || TransferElapsed(now, startedAt_) < kStartAgainMs)
    return;
  NetTrace("FileSendLoop: nothing heard since the start: the file info again.\r\n");
  ++startsAgain_;
  Start(infoValue_, now);
}

void FileSendCore::OnReport(std::uint8_t kind, const std::vector<std::uint8_t>& rest, std::uint32_t now) {
  std::optional<FeedbackReport> report = ParseFeedbackReport(rest);
  if (!report) return;
  lastFeedback_ = now;
  heard_ = true;
  interval_ = AdjustInterval(interval_, report->rate);
  std::int64_t reported = report->nextWanted > lastIndex_ + 1 ? lastIndex_ + 1 : report->nextWanted;
  wanted_ = reported;
  if (kind == kFeedbackIdle) {
    next_ = reported;
    // Reopened also when only the last block is missing: its loss together
    // with the round end's would otherwise stall both sides.
    if (reported <= lastIndex_) roundEnded_ = roundEndDue_ = false;
    NetTrace("RM_IDLETOOLONG------------number of lost packets = %ld.\r\n", static_cast<long>(report->lost.size()));
  } else {
    NetTrace("RM_STATUS------------number of lost packets = %ld.\r\n", static_cast<long>(report->lost.size()));
  }
  if (!report->lost.empty()) {
    std::int64_t firstLost = report->lost.front();
    if (report->lost.size() > 20 || next_ - firstLost > 1000) wanted_ = firstLost;
  }
  // The newest list replaces what is left of an older one: blocks listed
  // before and missing from it have arrived since.
  resends_.clear();
  for (std::uint32_t index : report->lost)
    if (index <= lastIndex_) resends_.push_back(index);
}

SendStep FileSendCore::Tick(std::uint32_t now) {
  SendStep step;
  if (!ended_ && TransferElapsed(now, lastFeedback_) > kTransferSilenceMs) {
    ended_ = true;
    Notify(kSendEndedMessage, kEndPeerSilent);
  }
  if (ended_) {
    step.ended = true;
    return step;
  }
  if (Later(nextSendAt_, now)) {
    step.wakeAt = nextSendAt_;
  } else {
    StartAgainIfUnheard(now);
    SendDue(step, now);
  }
  if (Later(step.wakeAt, SilenceDeadline())) step.wakeAt = SilenceDeadline();
  step.ended = ended_;  // a cancel ends with its packet
  return step;
}

void FileSendCore::SendDue(SendStep& step, std::uint32_t now) {
  // One datagram per packet interval on average, counted from the first
  // one after a pause: a thread that wakes late (timers are coarser than
  // a millisecond) sends what fell due meanwhile, at most kCatchUpPackets,
  // and forgets a longer debt.
  std::uint32_t due = paused_ ? now : nextSendAt_;
  int sent = 0;
  paused_ = false;
  while (sent < kCatchUpPackets && !ended_ && !Later(due, now)) {
    if (!NextPacket(step.packets, now)) {
      paused_ = true;
      break;
    }
    ++sent;
    due += interval_;
  }
  if (sent == 0) {
    step.wakeAt = now + kSendWaitMs;
    return;
  }
  if (!Later(due, now)) due = now + interval_;
  nextSendAt_ = due;
  step.wakeAt = due;
}

bool FileSendCore::NextPacket(std::vector<std::vector<std::uint8_t>>& out, std::uint32_t now) {
  std::uint32_t bytes = 0;
  if (cancelDue_) {
    out.push_back(ControlPacket(kCodeCancelled));
    ended_ = true;
    return true;
  }
  if (infoDue_) {
    infoDue_ = false;
    std::vector<std::uint8_t> info = FileInfoPacket(infoValue_);
    if (!info.empty()) out.push_back(std::move(info));
    return true;
  }
  if (roundEndDue_ || RoundEndAgainDue(now)) {
    roundEndDue_ = false;
    lastRoundEnd_ = now;
    out.push_back(ControlPacket(kCodeRoundEnd));
    return true;
  }
  if (!resends_.empty()) {
    std::uint32_t index = resends_.front();
    resends_.pop_front();
    std::vector<std::uint8_t> block = BlockPacket(index, bytes, now);
    if (!block.empty()) out.push_back(std::move(block));
    return true;
  }
  if (roundEnded_ || next_ - wanted_ > static_cast<std::int64_t>(kSendAheadBlocks)) return false;
  std::uint32_t index = static_cast<std::uint32_t>(next_);
  std::vector<std::uint8_t> block = BlockPacket(index, bytes, now);
  if (!block.empty()) out.push_back(std::move(block));
  progress_ = kFileBlockSize * index + bytes;
  Notify(kSendProgressMessage, progress_);
  ++next_;
  if (next_ > lastIndex_) roundEnded_ = roundEndDue_ = true;
  return true;
}

bool FileSendCore::RoundEndAgainDue(std::uint32_t now) const {
  return roundEnded_ && resends_.empty() && TransferElapsed(now, lastRoundEnd_) >= kRoundEndAgainMs &&
         TransferElapsed(now, lastFeedback_) >= kRoundEndAgainMs;
}

std::vector<std::uint8_t> FileSendCore::BlockPacket(std::uint32_t index, std::uint32_t& bytes, std::uint32_t now) {
  std::vector<std::uint8_t> packet(static_cast<std::size_t>(kFilePacketMax));
  bytes = reader_ ? reader_(static_cast<std::uint64_t>(index) * kFileBlockSize, packet.data() + kFilePacketHeader,
                            kFileBlockSize)
                  : 0;
  if (bytes > kFileBlockSize) bytes = 0;
  if (bytes == 0) return {};
  PutFilePacketHeader(packet.data(), id_, index);
  packet.resize(static_cast<std::size_t>(kFilePacketHeader) + bytes);
  NetTrace("SendFilePacket: %ld. m_PacketInterval=%d timestamp=%ld\r\n", static_cast<long>(index),
           static_cast<int>(interval_), static_cast<long>(now));
  return packet;
}

std::vector<std::uint8_t> FileSendCore::ControlPacket(std::uint32_t code) const { return BuildFilePacket(id_, code); }

std::vector<std::uint8_t> FileSendCore::FileInfoPacket(std::uint64_t value) {
  std::vector<std::uint8_t> packet = BuildFileInfoPacket(id_, announcedPath_, fileSize_, value);
  if (packet.empty()) return {};
  if (notify_) {
    // The path travels as a heap copy that the window's handler frees.
    CString* path = new CString(announcedPath_);
    if (!Notify(kSendInfoMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(fileSize_)),
                reinterpret_cast<LPARAM>(path)))
      delete path;
  }
  return packet;
}

}  // namespace orvo::net
