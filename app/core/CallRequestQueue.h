// The call requests that the hub's threads raise for the window that
// answers calls. A thread puts the request here and posts the window a
// plain notice that carries nothing; the window takes the requests on the
// notice. So a notice posted by anyone else finds nothing or a real
// request, and a notice whose post failed leaves its request here for the
// next one (or for Clear when the service stops), never a lost allocation.
//
// Classes in this file: CallKind, CallRequest, CallRequestQueue.
#ifndef ORVO_APP_CALLREQUESTQUEUE_H
#define ORVO_APP_CALLREQUESTQUEUE_H

#include "PeerRecord.h"

#include <afx.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace orvo::app {

enum class CallKind { kVoice, kVideo };

struct CallRequest {
  CallKind kind = CallKind::kVoice;
  net::PeerRecord caller;
  CString text;
  // Which start of the service raised it: a request of a hub that has been
  // stopped since is not answered.
  std::uint64_t hub = 0;
};

class CallRequestQueue {
 public:
  // More requests than this waiting means the window has not run for long:
  // later ones are dropped (their callers' rings play out unanswered).
  static constexpr std::size_t kCapacity = 8;

  // False when the queue is full and the request was dropped.
  bool Push(CallRequest request);
  // The oldest waiting request of that kind.
  std::optional<CallRequest> Take(CallKind kind);
  void Clear();
  std::size_t Size() const;

 private:
  mutable std::mutex lock_;  // guards requests_
  std::deque<CallRequest> requests_;
};

}  // namespace orvo::app

#endif  // ORVO_APP_CALLREQUESTQUEUE_H
