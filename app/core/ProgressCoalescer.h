// Hands a transfer's notices to a window with at most one progress notice
// waiting in the window's queue.
//
// The file receiver reports every block it takes (506 bytes): a fast
// transfer would post thousands of progress notices a second, and a window
// that repaints for each one falls behind; on Windows a full queue also
// refuses later posts, the transfer's end among them. So while a progress
// notice waits, newer values only replace the value the window will read
// when it handles that one notice. Every other notice goes through as it
// comes, in order.
//
// The state lives in a shared block, so the notifier may outlive this
// object on the hub's threads.
//
// Classes in this file: ProgressCoalescer.
#ifndef ORVO_APP_PROGRESSCOALESCER_H
#define ORVO_APP_PROGRESSCOALESCER_H

#include "TransferTiming.h"

#include <afx.h>

#include <atomic>
#include <memory>

namespace orvo::app {

class ProgressCoalescer {
 public:
  explicit ProgressCoalescer(UINT progressMessage);

  // The notifier for the hub: passes notices to `post` (which posts them to
  // the window), holding progress notices back as above.
  net::TransferNotifier Wrap(net::TransferNotifier post) const;
  // The window's handler of a progress notice calls this: the newest value
  // reported, and from now on the next progress notice is posted again.
  WPARAM Take() const;

 private:
  struct Shared {
    std::atomic<WPARAM> newest{0};
    std::atomic<bool> waiting{false};  // a progress notice is in the queue
  };
  UINT progressMessage_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace orvo::app

#endif  // ORVO_APP_PROGRESSCOALESCER_H
