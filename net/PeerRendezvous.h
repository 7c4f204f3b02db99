// Rendezvous, hole punching and peer hellos: the hub's side of the "HP2P"
// exchange with the rendezvous server (start request, start response), the
// server messages that announce a peer (1, 3, 61, 63, 64), the hellos that
// bind a peer's source address to its record (50, 51, 52) and the login of
// a peer into the incoming folder (104, 105).
//
// The socket, the service and the settings are reached through
// RendezvousLink, so the exchange itself runs anywhere.
#ifndef ORVO_NET_PEERRENDEZVOUS_H
#define ORVO_NET_PEERRENDEZVOUS_H

#include "MessageRoutes.h"
#include "PeerDirectory.h"

#include <afx.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace orvo::net {

// Told of the result of a rendezvous; called on the thread that handled
// message 63, so an implementation only posts to its window and returns.
class CallBackHP2P {
 public:
  virtual ~CallBackHP2P() = default;
  virtual void OnHP2PSucceeded() = 0;  // the current peer's address and port are known
  virtual void OnHP2PFailed() = 0;
};

// The account peers must give to send into the incoming folder.
struct IncomingAccount {
  CString folder;
  CString user;
  CString password;
  bool enabled = true;
};

// The rendezvous server as an answer reaches it once its address and this
// host's addresses were looked up: sending waits on nothing.
class ServerWay {
 public:
  virtual ~ServerWay() = default;
  // One text datagram to the server.
  virtual bool Send(const CString& text) = 0;
  // "%d|%s": the local UDP port and every local address followed by "|".
  virtual CString LocalEndpoint() = 0;
};

class RendezvousLink {
 public:
  virtual ~RendezvousLink() = default;
  // One text datagram to the rendezvous server (its name resolved first).
  virtual bool SendToServer(const CString& text) = 0;
  // Message [type][text] to a peer.
  virtual bool SendToPeer(const PeerRecord& peer, std::uint8_t type, const CString& text) = 0;
  // The hole-punch probe to a caller, sent again a few times from now on.
  virtual void RepeatProbe(const PeerRecord& caller) = 0;
  // "%d|%s": the local UDP port and every local address followed by "|".
  virtual CString LocalEndpoint() = 0;
  // What waits on the outside is done away from the message's thread and
  // from the hub's dispatcher, whose Stop would wait for it: the link looks
  // it up, then calls back only while the hub's run that took the message
  // goes on.
  // getClient for a user name: `found` gets the record when the service
  // knows the user.
  virtual void LookUpClient(const CString& name, std::function<void(const PeerRecord&)> found) = 0;
  // The rendezvous server's address and this host's addresses, by name:
  // `answer` gets the way to the server they give.
  virtual void ReachServer(std::function<void(ServerWay&)> answer) = 0;
  virtual CString OwnUserName() = 0;
  virtual IncomingAccount Incoming() = 0;
  // A rendezvous failed: the hub leaves its running state.
  virtual void RendezvousFailed() = 0;
};

constexpr std::uint32_t kFolderLoginWaitMs = 30000;
constexpr std::uint32_t kFolderLoginPollMs = 100;

class PeerRendezvous {
 public:
  PeerRendezvous(PeerDirectory& peers, RendezvousLink& link);

  void SetCallback(CallBackHP2P* callback) { callback_ = callback; }

  // Caller side, after the transport is open: the opener and the start
  // request for `peerName`; false when the request could not be sent.
  bool Start(const CString& peerName);

  // Server messages.
  void OnConnectPeer(const CString& text);      // 1
  void OnSessionInit(const CString& text);      // 3
  void OnHP2PRequest(const CString& text);      // 61
  void OnHP2PResult(const CString& text);       // 63
  void OnHP2PPeer(const CString& text);         // 64
  // Peer messages, with the datagram's source address text.
  void OnHello(const CString& from, const CString& text);         // 50
  void OnHelloReply(const CString& from, const CString& text);    // 51
  void OnSessionHello(const CString& from, const CString& text);  // 52
  void OnFolderLogin(const CString& from, const CString& text);   // 104
  void OnFolderLoginReply(const CString& from, const CString& text);  // 105

  // Sends 104 to the current peer and waits up to `waitMs` for "success";
  // false at once when `abandon` (if given) becomes true while it waits.
  bool AuthenticatePeerFolder(const CString& account, const CString& password,
                              std::uint32_t waitMs = kFolderLoginWaitMs,
                              const std::atomic<bool>* abandon = nullptr);

  // Whether the peer at this source logged in to the incoming folder.
  bool LoggedIn(const CString& from) const;
  // This side asked the peer at this source for the file that its file
  // info names `announcedPath`; what it asked that source before is no
  // longer asked for.
  void MarkAskedFor(const CString& from, const CString& announcedPath);
  // Whether it asked that peer for that file; the second: for any file.
  bool AskedFor(const CString& from, const CString& announcedPath) const;
  bool AskedFor(const CString& from) const;

 private:
  PeerDirectory& peers_;
  RendezvousLink& link_;
  std::atomic<CallBackHP2P*> callback_{nullptr};
  std::atomic<bool> awaitingSessionHello_{false};
  mutable std::mutex lock_;  // guards folderReply_, loggedIn_ and askedFor_
  std::optional<CString> folderReply_;
  std::set<std::string> loggedIn_;
  std::set<std::pair<std::string, std::string>> askedFor_;  // (source, announced path)
};

}  // namespace orvo::net

#endif  // ORVO_NET_PEERRENDEZVOUS_H
