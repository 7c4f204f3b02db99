// The hub's two call managers and their wiring: the dispatcher's slots of
// the call messages (70-72, 80-82, 129, 130, 206), each handed the sender's
// record, and the set of peer addresses that the service announced to this
// hub in this session, which the hub tells its attachment. Only an
// announced address may ring this hub: every real caller comes through the
// service's rendezvous.
#ifndef ORVO_MEDIA_HUBCALLS_H
#define ORVO_MEDIA_HUBCALLS_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AudioChatManager.h"
#include "HubAttachment.h"
#include "MessageDispatcher.h"
#include "P2PSender.h"
#include "PeerDirectory.h"
#include "RichCallManager.h"

#include <afx.h>

#include <mutex>
#include <set>
#include <string>

namespace orvo::media {

class HubCalls : public net::HubAttachment {
 public:
  // Fills the dispatcher's call slots and attaches to the hub.
  HubCalls(net::MessageDispatcher& dispatcher, net::P2PSender& sender, net::PeerDirectory& peers,
           net::HubAttachPoint& hub);
  // Detaches, and empties the slots (waiting for a handler that runs)
  // before the managers go.
  ~HubCalls() override;
  HubCalls(const HubCalls&) = delete;
  HubCalls& operator=(const HubCalls&) = delete;

  AudioChatManager& Voice() { return voice_; }
  RichCallManager& Video() { return video_; }

  // A call to the hub's current peer.
  bool RequestVoiceCall(const CString& text) { return voice_.RequestChat(peers_.CurrentPeer(), text); }
  bool RequestVideoCall(const CString& greeting) { return video_.RequestCall(peers_.CurrentPeer(), greeting); }

  // The hub tells each announcement before it handles the message, so that
  // a caller's request right behind it is not refused.
  void PeerAnnounced(const CString& address, int port) override { NoteAnnouncedPeer(address, port); }
  void NoteAnnouncedPeer(const CString& address, int port);
  bool WasAnnounced(const CString& from) const;
  // The hub stops: calls end, their threads are joined and the session's
  // announcements are forgotten.
  void HubStopping() override { Stop(); }
  void Stop();

 private:
  net::PeerRecord SenderRecord(const CString& from) const;

  net::MessageDispatcher& dispatcher_;
  net::PeerDirectory& peers_;
  net::HubAttachPoint& hub_;
  mutable std::mutex announcedLock_;  // guards announced_
  std::set<std::string> announced_;   // "ip:port"
  AudioChatManager voice_;
  RichCallManager video_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_HUBCALLS_H
