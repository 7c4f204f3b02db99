/*
 * Tracks one run of sending files as a phase machine that does no I/O: the caller reports events,
 * and gets back the next file to send or the end to show. The phase decides which events count, so
 * a notice that arrives late or out of turn mostly falls through without effect. AddFile fills a
 * queue and the total, Begin and FileFinished empty the queue one file at a time, and the percent
 * and counter methods read the byte counts kept along the way.
 */
#include "SendFilesBatch.h"

#include "AppTexts.h"
#include "DownloadProgress.h"
#include "TransferPaths.h"
#include "TransferTiming.h"

namespace orvo::app {

namespace {

// What the user reads for each reason the sender gives; a reason not in the
// table ends the window without a box.
const TransferFailureText kSendFailureTexts[] = {
    {net::kEndPeerSilent, kLostReceiverText},
    {net::kEndNotAvailable, kFileOpenFailedText},
    {net::kEndStoppedByPeer, kCancelledByReceiverText},
    // The file grew past what a transfer carries after it was counted.
    {net::kEndTooLarge, kSelectedFileTooLargeText},
};

CString CounterText(std::uint64_t sent, std::uint64_t size) {
  CString text;
  // The shift comes before the cast: long has 32 bits on Windows, so a byte count of 2 GiB or more
  // would not survive being narrowed first. Partial units are dropped.
  text.Format(kSendCounterFormat, static_cast<long>(sent >> kKilobyteShift), static_cast<long>(size >> kKilobyteShift));
  return text;
}

}  // namespace

bool IsAcceptableUploadUser(const CString& user) {
  // The receiver's own rule for one name of a received file's path.
  return net::IsSafePathName(user);
}

CString UploadRemotePath(const CString& user, const CString& localPath) {
  CString remote;
  // For "C:\a\b.txt" the last backslash is at 4, so the name starts at 5. Without a backslash
  // ReverseFind gives -1 and the whole text is the name.
  remote.Format("/%s/%s", static_cast<const char*>(user),
                static_cast<const char*>(localPath.Mid(localPath.ReverseFind('\\') + 1)));
  return remote;
}

CString SendFilesTitle(const CString& peer) {
  CString title;
  title.Format(kSendFilesTitleFormat, static_cast<const char*>(peer));
  return title;
}

SendFilesBatch::SendFilesBatch(std::uint64_t largestFile) : largestFile_(largestFile) {}

std::optional<HandOverEnd> SendFilesBatch::End(HandOverEnd::Box box, const char* text, int exitCode) {
  // Only the first end is handed out; a later one yields none, so that no second box opens over
  // the first.
  if (phase_ == Phase::kEnded) return std::nullopt;
  phase_ = Phase::kEnded;
  return HandOverEnd{box, text, exitCode};
}

HandOverEnd SendFilesBatch::AccountRefused() {
  // Set without a look at the current phase, unlike in End: this always returns an end, so a
  // second call would give the caller a second box.
  phase_ = Phase::kEnded;
  return HandOverEnd{HandOverEnd::kApplicationNotice, kOwnAccountRefusedText, kExitFailed};
}

HandOverEnd SendFilesBatch::ServiceSilent() {
  phase_ = Phase::kEnded;
  return HandOverEnd{HandOverEnd::kApplicationNotice, kServiceSilentText, kExitFailed};
}

HandOverEnd SendFilesBatch::ConnectFailed() {
  phase_ = Phase::kEnded;
  return HandOverEnd{HandOverEnd::kApplicationNotice, kFileReceiverUnreachableText, kExitFailed};
}

bool SendFilesBatch::PeerReached() {
  // A repeated notice gets false, so the upload account is not proved twice.
  if (phase_ != Phase::kConnecting) return false;
  phase_ = Phase::kProvingUpload;
  return true;
}

std::optional<HandOverEnd> SendFilesBatch::RendezvousFailed() {
  // A late failure notice of the rendezvous changes nothing once the peer
  // was reached.
  if (phase_ != Phase::kConnecting) return std::nullopt;
  return End(HandOverEnd::kApplicationNotice, kConnectionSetupFailedText, kExitFailed);
}

std::optional<HandOverEnd> SendFilesBatch::UploadLogin(bool accepted) {
  if (phase_ != Phase::kProvingUpload) return std::nullopt;
  if (!accepted) return End(HandOverEnd::kApplicationNotice, kUploadAccountRefusedText, kExitFailed);
  phase_ = Phase::kChoosing;
  return std::nullopt;
}

std::optional<HandOverEnd> SendFilesBatch::ChooserCancelled() {
  return End(HandOverEnd::kNoBox, nullptr, kExitCancelled);
}

std::optional<HandOverEnd> SendFilesBatch::AddFile(const UploadFile& file, std::optional<std::uint64_t> size) {
  if (phase_ != Phase::kChoosing) return std::nullopt;
  if (!size) return End(HandOverEnd::kApplicationNotice, kSelectedFileUnreadableText, kExitFailed);
  // A file of exactly the limit passes. Files queued before a refused one stay in the queue, but
  // the ended phase keeps Begin from handing them out.
  if (*size > largestFile_) return End(HandOverEnd::kApplicationNotice, kSelectedFileTooLargeText, kExitFailed);
  files_.push_back(file);
  total_ += *size;
  return std::nullopt;
}

std::optional<UploadFile> SendFilesBatch::TakeNext() {
  if (files_.empty()) return std::nullopt;
  UploadFile next = files_.front();
  files_.pop_front();
  return next;
}

std::optional<UploadFile> SendFilesBatch::Begin() {
  if (phase_ != Phase::kChoosing) return std::nullopt;
  std::optional<UploadFile> first = TakeNext();
  // With nothing queued the phase stays at choosing, so that ChooserCancelled can still end the
  // window.
  if (first) phase_ = Phase::kSending;
  return first;
}

void SendFilesBatch::FileStarted(std::uint64_t size) {
  if (phase_ != Phase::kSending) return;
  // The file's own bar uses the size reported here, while the overall bar uses the sizes summed in
  // AddFile.
  currentSize_ = size;
  currentSent_ = 0;
  fileUnderWay_ = true;
}

void SendFilesBatch::Progress(std::uint64_t sent) {
  if (phase_ != Phase::kSending || !fileUnderWay_) return;
  currentSent_ = sent;
}

SendFilesBatch::Next SendFilesBatch::FileFinished(std::uint64_t sent) {
  if (phase_ != Phase::kSending) return Next{};
  completed_ += sent;
  // The bar of the file shows it whole until the next one starts.
  currentSent_ = currentSize_;
  // Cleared because the file's bytes are in completed_ now. After a first file of 300 bytes
  // OverallSent gives 300; with the flag still set it would count currentSent_ again and give 600.
  fileUnderWay_ = false;
  Next next;
  next.file = TakeNext();
  // The end is made only when the queue is empty, so Next carries either a file or an end here.
  if (!next.file) next.end = End(HandOverEnd::kWindowSuccess, kFilesSentText, kExitDone);
  return next;
}

std::optional<HandOverEnd> SendFilesBatch::Failed(std::uint64_t reason) {
  if (phase_ != Phase::kSending) return std::nullopt;
  for (const TransferFailureText& f : kSendFailureTexts) {
    if (f.reason == reason) return End(HandOverEnd::kWindowNotice, f.text, kExitFailed);
  }
  // An unlisted reason still exits as failed, only without a text.
  return End(HandOverEnd::kNoBox, nullptr, kExitFailed);
}

std::optional<HandOverEnd> SendFilesBatch::Cancelled() { return End(HandOverEnd::kNoBox, nullptr, kExitCancelled); }

std::uint64_t SendFilesBatch::OverallSent() const { return completed_ + (fileUnderWay_ ? currentSent_ : 0); }

int SendFilesBatch::CurrentPercent() const { return ProgressPercent(currentSent_, currentSize_); }

int SendFilesBatch::OverallPercent() const { return ProgressPercent(OverallSent(), total_); }

CString SendFilesBatch::CurrentCounterText() const { return CounterText(currentSent_, currentSize_); }

CString SendFilesBatch::OverallCounterText() const { return CounterText(OverallSent(), total_); }

}  // namespace orvo::app
