/*
 * Filters server messages down to peer announcements and passes them to the attached listener. The
 * lock is held during each callback, so a callback must not call back into the attach point.
 */
#include "HubAttachment.h"

#include "MessageRoutes.h"
#include "MessageText.h"

#include <cstdlib>

namespace orvo::net {

void HubAttachPoint::Attach(HubAttachment* attachment) {
  std::lock_guard<std::mutex> hold(lock_);
  attached_ = attachment;
}

void HubAttachPoint::NoteServerText(std::uint8_t type, const CString& text) {
  if (type != kHP2PRequestType && type != kHP2PPeerType) {
    return;
  }
  const std::vector<CString> lines = SplitLines(text);
  if (lines.size() < 2) {
    return;
  }
  char* end = nullptr;
  const long port = std::strtol(lines[1], &end, 10);
  // strtol gives 0 when no number leads the line, so this refuses such text too.
  if (port <= 0 || port > 65535) {
    return;
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (attached_ != nullptr) attached_->PeerAnnounced(lines[0], static_cast<int>(port));
}

void HubAttachPoint::Stopping() {
  std::lock_guard<std::mutex> hold(lock_);
  if (attached_ != nullptr) attached_->HubStopping();
}

}  // namespace orvo::net
