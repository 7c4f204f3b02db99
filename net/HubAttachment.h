// What the hub tells a part of the program attached to it (the calls): the
// peers the service announces, from which a caller may come, and the hub's
// stop. The hub holds at most one attachment; detaching waits for a
// notification under way, so an attachment may go while the hub runs.
#ifndef ORVO_NET_HUBATTACHMENT_H
#define ORVO_NET_HUBATTACHMENT_H

#include <afx.h>

#include <cstdint>
#include <mutex>

namespace orvo::net {

class HubAttachment {
 public:
  virtual ~HubAttachment() = default;
  // The service announced a peer at "address:port" in this session.
  virtual void PeerAnnounced(const CString& address, int port) = 0;
  // The hub stops: end what runs, forget the session.
  virtual void HubStopping() = 0;
};

class HubAttachPoint {
 public:
  // Null detaches.
  void Attach(HubAttachment* attachment);
  // Every server message the hub accepted, before it is handled: the
  // announcements of a peer ("address\r\nport") are passed on.
  void NoteServerText(std::uint8_t type, const CString& text);
  void Stopping();

 private:
  std::mutex lock_;  // guards attached_; held while it is told
  HubAttachment* attached_ = nullptr;
};

}  // namespace orvo::net

#endif  // ORVO_NET_HUBATTACHMENT_H
