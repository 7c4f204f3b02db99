// The hub's two call managers and their wiring: the dispatcher's slots of
// the call messages (70-72, 80-82, 129, 130, 206), each handed the sender's
// record, and the set of peer addresses that the service announced to this
// hub in this session (messages 61 and 64). Only an announced address may
// ring this hub: every real caller comes through the service's rendezvous.
#ifndef ORVO_MEDIA_HUBCALLS_H
#define ORVO_MEDIA_HUBCALLS_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AudioChatManager.h"
#include "MessageDispatcher.h"
#include "P2PSender.h"
#include "PeerDirectory.h"
#include "RichCallManager.h"

#include <afx.h>

#include <mutex>
#include <set>
#include <string>

namespace orvo::media {

class HubCalls {
 public:
  HubCalls(net::MessageDispatcher& dispatcher, net::P2PSender& sender, net::PeerDirectory& peers);
  // Empties the slots (waiting for a handler that runs) before the
  // managers go.
  ~HubCalls();
  HubCalls(const HubCalls&) = delete;
  HubCalls& operator=(const HubCalls&) = delete;

  AudioChatManager& Voice() { return voice_; }
  RichCallManager& Video() { return video_; }

  // Every server message the hub's dispatcher accepted passes here before
  // it is handled, so that a caller's request right behind its
  // announcement (61, 64: lines address, port) is not refused.
  void NoteServerText(std::uint8_t type, const CString& text);
  void NoteAnnouncedPeer(const CString& address, int port);
  bool WasAnnounced(const CString& from) const;
  // The hub stops: calls end, their threads are joined and the session's
  // announcements are forgotten.
  void Stop();

 private:
  net::PeerRecord SenderRecord(const CString& from) const;

  net::MessageDispatcher& dispatcher_;
  net::PeerDirectory& peers_;
  mutable std::mutex announcedLock_;  // guards announced_
  std::set<std::string> announced_;   // "ip:port"
  AudioChatManager voice_;
  RichCallManager video_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_HUBCALLS_H
