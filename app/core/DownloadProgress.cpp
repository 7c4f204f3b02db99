/*
 * Keeps the state of one download and turns each notice into a change of phase, of the counters or
 * into an end to show. The methods that return an optional yield a HandOverEnd at most once, since
 * End moves to kEnded and later calls get nullopt. The percentage, counter and status texts are
 * computed on request from the stored sizes.
 */
#include "DownloadProgress.h"

#include "AppTexts.h"
#include "TransferTiming.h"

namespace orvo::app {

namespace {

constexpr int kFullPercent = 100;

// What the user reads for each reason the receiver gives; a reason not in
// the table ends the window without a box.
const TransferFailureText kReceiveFailureTexts[] = {
    {net::kEndPeerSilent, kLostConnectionText},
    {net::kEndNotAvailable, kFileMissingText},
    {net::kEndStoppedByPeer, kCancelledBySenderText},
    {net::kEndCannotWrite, kCannotSaveText},
    {net::kEndTooLarge, kTooLargeText},
};

}  // namespace

int ProgressPercent(std::uint64_t received, std::uint64_t total) {
  if (total == 0) return 0;
  // Both counts are below 2^32 in practice, so the product fits; a larger
  // received count (a peer that sends beyond the size) is capped.
  std::uint64_t percent = received >= total ? kFullPercent : received * kFullPercent / total;
  return static_cast<int>(percent > kFullPercent ? kFullPercent : percent);
}

std::optional<HandOverEnd> DownloadProgress::End(HandOverEnd::Box box, const char* text, int exitCode) {
  if (phase_ == Phase::kEnded) return std::nullopt;
  phase_ = Phase::kEnded;
  return HandOverEnd{box, text, exitCode};
}

// Unlike the ends that go through End, this one and SaveCancelled return a box and exit code
// whatever the phase.
HandOverEnd DownloadProgress::ConnectFailed() {
  phase_ = Phase::kEnded;
  return HandOverEnd{HandOverEnd::kApplicationNotice, kFileSourceUnreachableText, kExitFailed};
}

HandOverEnd DownloadProgress::SaveCancelled() {
  phase_ = Phase::kEnded;
  return HandOverEnd{HandOverEnd::kNoBox, nullptr, kExitCancelled};
}

bool DownloadProgress::PeerReached() {
  // Only the first call while connecting returns true, so a repeated notice does not ask for the
  // file twice.
  if (phase_ != Phase::kConnecting) return false;
  phase_ = Phase::kRequested;
  return true;
}

std::optional<HandOverEnd> DownloadProgress::RendezvousFailed() {
  return End(HandOverEnd::kApplicationNotice, kConnectionSetupFailedText, kExitFailed);
}

std::optional<HandOverEnd> DownloadProgress::Started(std::uint64_t size) {
  if (phase_ == Phase::kEnded) return std::nullopt;
  // Tested before anything is stored, so a refused size leaves the total and the status text as
  // they were.
  if (size > kLargestSize) return End(HandOverEnd::kWindowNotice, kTooLargeText, kExitFailed);
  phase_ = Phase::kReceiving;
  receivedSize_ = true;
  total_ = size;
  received_ = 0;
  return std::nullopt;
}

void DownloadProgress::Progress(std::uint64_t received) {
  if (phase_ == Phase::kEnded) return;
  received_ = received;
}

std::optional<HandOverEnd> DownloadProgress::Completed() {
  return End(HandOverEnd::kWindowSuccess, kDownloadedText, kExitDone);
}

std::optional<HandOverEnd> DownloadProgress::Failed(std::uint64_t reason) {
  for (const TransferFailureText& f : kReceiveFailureTexts) {
    if (f.reason == reason) return End(HandOverEnd::kWindowNotice, f.text, kExitFailed);
  }
  // A reason without a text still ends with the failure exit code.
  return End(HandOverEnd::kNoBox, nullptr, kExitFailed);
}

std::optional<HandOverEnd> DownloadProgress::Cancelled() { return End(HandOverEnd::kNoBox, nullptr, kExitCancelled); }

int DownloadProgress::Percent() const { return ProgressPercent(received_, total_); }

CString DownloadProgress::CounterText() const {
  CString text;
  // The shift rounds down: 1536 bytes show as 1. Before the size arrives, the initial total of 100
  // shows as 0.
  text.Format(kDownloadCounterFormat, static_cast<long>(received_ >> kKilobyteShift),
              static_cast<long>(total_ >> kKilobyteShift));
  return text;
}

// Asks the flag and not the phase, because kEnded can follow either state; the text thus stays as
// it was when the transfer ended.
const char* DownloadProgress::StatusText() const { return receivedSize_ ? kDownloadingText : kConnectingText; }

}  // namespace orvo::app
