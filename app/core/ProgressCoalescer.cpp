#include "ProgressCoalescer.h"

#include <utility>

namespace orvo::app {

ProgressCoalescer::ProgressCoalescer(UINT progressMessage)
    : progressMessage_(progressMessage), shared_(std::make_shared<Shared>()) {}

net::TransferNotifier ProgressCoalescer::Wrap(net::TransferNotifier post) const {
  return [shared = shared_, message = progressMessage_, post = std::move(post)](UINT m, WPARAM wParam,
                                                                                 LPARAM lParam) {
    if (m != message) return post(m, wParam, lParam);
    shared->newest.store(wParam);
    if (shared->waiting.exchange(true)) return true;  // the waiting notice will carry it
    if (post(m, wParam, lParam)) return true;
    shared->waiting.store(false);
    return false;
  };
}

WPARAM ProgressCoalescer::Take() const {
  // Cleared before the value is read: a value stored after the read has
  // its own notice posted.
  shared_->waiting.store(false);
  return shared_->newest.load();
}

}  // namespace orvo::app
