// What the download window shows and how it ends, as the hub's notices
// arrive: the phases connecting -> requested (the peer was reached and
// asked for the file) -> receiving (its size is known) -> ended.
//
// Once ended, every later notice is ignored: the end's box runs a modal
// loop in which notices still queued for the window (progress, a second
// end) are dispatched, and they must neither show another box nor end the
// process twice.
//
// Classes in this file: DownloadProgress.
#ifndef ORVO_APP_DOWNLOADPROGRESS_H
#define ORVO_APP_DOWNLOADPROGRESS_H

#include "HandOverEnd.h"

#include <afx.h>

#include <cstdint>
#include <optional>

namespace orvo::app {

// The progress counters of both transfer windows show kilobytes.
constexpr int kKilobyteShift = 10;

// What the user reads for one reason a transfer's peer gives for ending it.
struct TransferFailureText {
  std::uint64_t reason;
  const char* text;
};

class DownloadProgress {
 public:
  enum class Phase { kConnecting, kRequested, kReceiving, kEnded };

  // Sizes travel as 32-bit counts; a file of this size or more is refused.
  static constexpr std::uint64_t kLargestSize = 0xFFFFFFFFull;
  // The total until the file's size arrives (a progress notice before it
  // divides by this).
  static constexpr std::uint64_t kInitialTotal = 100;

  Phase CurrentPhase() const { return phase_; }

  // The request for the rendezvous could not be sent.
  HandOverEnd ConnectFailed();
  // The user cancelled the Save As dialog.
  HandOverEnd SaveCancelled();
  // Rendezvous succeeded: true when the window is to ask the peer for the
  // file now (once).
  bool PeerReached();
  std::optional<HandOverEnd> RendezvousFailed();
  // The file's size is known (1225); an end when it is too large.
  std::optional<HandOverEnd> Started(std::uint64_t size);
  // Bytes received so far (1227).
  void Progress(std::uint64_t received);
  std::optional<HandOverEnd> Completed();
  // The transfer ended without the file (1228), with the receiver's reason.
  std::optional<HandOverEnd> Failed(std::uint64_t reason);
  // Cancel (the button, Escape, the window's close box).
  std::optional<HandOverEnd> Cancelled();

  // The progress bar's position, 0 to 100: received x 100 / total in 64
  // bits, 0 while the total is 0, never more than 100.
  int Percent() const;
  // "<received>KB of <total>KB downloaded" (bytes shifted right by 10).
  CString CounterText() const;
  // "Connecting ..." until the size is known, then "Downloading ...".
  const char* StatusText() const;
  std::uint64_t Total() const { return total_; }
  std::uint64_t Received() const { return received_; }

 private:
  std::optional<HandOverEnd> End(HandOverEnd::Box box, const char* text, int exitCode);

  Phase phase_ = Phase::kConnecting;
  bool receivedSize_ = false;
  std::uint64_t total_ = kInitialTotal;
  std::uint64_t received_ = 0;
};

// The percentage of `total` that `received` is (0 to 100; 0 when total is 0).
int ProgressPercent(std::uint64_t received, std::uint64_t total);

}  // namespace orvo::app

#endif  // ORVO_APP_DOWNLOADPROGRESS_H
