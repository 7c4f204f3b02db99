/*
 * Drives one outgoing transfer on the thread that calls Run: open the requested file, then repeat
 * a cycle of handing queued feedback to the core, asking it for the next step, sending the packets
 * of that step and sleeping until its deadline. Feedback and wakes from other threads reach the
 * loop through queue_ and woken_ under queueLock_. The file, its size and its path have no lock,
 * since the loop's own thread works on them.
 */
#include "FileSender.h"

#include "NetTrace.h"

#include <chrono>

namespace orvo::net {

// Seeding the queue here lets the first pass of Run hand the core a start record without waiting
// for the receiver.
FileSender::FileSender(SenderSetup setup) : setup_(std::move(setup)) {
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

void FileSender::QueueFeedback(std::uint8_t kind, std::vector<std::uint8_t> rest) {
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    queue_.push_back({kind, std::move(rest)});
  }
  queued_.notify_all();
}

void FileSender::Wake() {
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    // The flag stays set until a wait consumes it, so a wake that arrives while the loop is busy
    // sending is not lost.
    woken_ = true;
  }
  queued_.notify_all();
}

std::deque<FileSender::Feedback> FileSender::TakeFeedback() {
  std::lock_guard<std::mutex> guard(queueLock_);
  std::deque<Feedback> all;
  // Swapping empties the queue in one short step, so the core handles the records without holding
  // up QueueFeedback.
  all.swap(queue_);
  return all;
}

void FileSender::WaitUntil(std::uint32_t wakeAt, const std::atomic<bool>& stop) {
  std::uint32_t ms = TransferElapsed(wakeAt, TransferTick());
  std::unique_lock<std::mutex> guard(queueLock_);
  queued_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return !queue_.empty() || woken_ || stop; });
  woken_ = false;
}

void FileSender::EndWith(WPARAM why) {
  std::vector<std::uint8_t> m = BuildFilePacket(setup_.id, kCodeNotAvailable);
  setup_.sender->SendRaw(setup_.peer, m.data(), static_cast<int>(m.size()));
  if (setup_.notify) setup_.notify(kSendEndedMessage, why, 0);
}

// A failed seek or read counts as 0 bytes, so no CException passes through the core, which calls
// this as its reader.
std::uint32_t FileSender::ReadAt(std::uint64_t offset, std::uint8_t* into, std::uint32_t max) {
  try {
    file_.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    return file_.Read(into, max);
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
}

bool FileSender::OpenFile() {
  std::optional<ResolvedRequest> resolved =
      ResolveRequestPath(setup_.request, setup_.publicFolder, setup_.protectedFolder, setup_.origin);
  if (!resolved) {
    NetTrace("FileSendLoop: request refused.\r\n");
    EndWith(kEndNotAvailable);
    return false;
  }
  announcedPath_ = resolved->announcedPath;
  if (!file_.Open(resolved->localFile, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    EndWith(kEndNotAvailable);
    return false;
  }
  fileOpen_ = true;
  try {
    fileSize_ = file_.GetLength();
  } catch (CException* e) {
    e->Delete();
    fileSize_ = 0;
  }
  // This also catches a failed GetLength, which left the size at 0. ParseFileInfo refuses a size
  // of 0 anyway.
  if (fileSize_ == 0) {
    EndWith(kEndNotAvailable);
    return false;
  }
  // Built before the size check because RefuseAsTooLarge sends it; for other files it only proves
  // that the path fits.
  std::vector<std::uint8_t> info = BuildFileInfoPacket(setup_.id, announcedPath_, fileSize_, 0);
  if (info.empty()) {
    NetTrace("FileSendLoop: the path is too long for the file info.\r\n");
    EndWith(kEndNotAvailable);
    return false;
  }
  if (fileSize_ > kMaxFileBytes) {
    NetTrace("FileSendLoop: the file is larger than one transfer can carry.\r\n");
    RefuseAsTooLarge(info);
    return false;
  }
  return true;
}

// The receiver is told the real size, which it refuses as too large (its
// user reads why); the cancel behind it ends the transfer at a receiver
// that would take the size and wait for blocks.
void FileSender::RefuseAsTooLarge(const std::vector<std::uint8_t>& info) {
  setup_.sender->SendRaw(setup_.peer, info.data(), static_cast<int>(info.size()));
  std::vector<std::uint8_t> cancel = BuildFilePacket(setup_.id, kCodeCancelled);
  setup_.sender->SendRaw(setup_.peer, cancel.data(), static_cast<int>(cancel.size()));
  if (setup_.notify) setup_.notify(kSendEndedMessage, kEndTooLarge, 0);
}

void FileSender::Run(const std::atomic<bool>& stop) {
  if (!OpenFile()) return;
  FileSendCore core(
      setup_.id, announcedPath_, fileSize_,
      [this](std::uint64_t offset, std::uint8_t* into, std::uint32_t max) { return ReadAt(offset, into, max); },
      setup_.notify, TransferTick());
  while (!stop) {
    std::uint32_t now = TransferTick();
    // Feedback goes in before Tick, with the same `now`, so the step already reflects it.
    for (const Feedback& record : TakeFeedback()) core.OnFeedback(record.kind, record.rest, now);
    SendStep step = core.Tick(now);
    for (const std::vector<std::uint8_t>& packet : step.packets)
      setup_.sender->SendRaw(setup_.peer, packet.data(), static_cast<int>(packet.size()));
    // Tested after the sends, so the packets of the final step still go out.
    if (step.ended) return;
    WaitUntil(step.wakeAt, stop);
  }
}

}  // namespace orvo::net
