/*
 * Runs both sides of a rendezvous: the caller sends a start request and adopts the address in the
 * server's result as its current peer, while the called side probes the caller and answers through
 * the server. The handlers cut message text into lines, store records in the shared directory and
 * reply through the link. Folder logins look the sender up by its source text, so an earlier
 * message must have stored a record under that key. AuthenticatePeerFolder sends and polls on one
 * thread while the reply handler leaves the answer under the lock from another.
 */
#include "PeerRendezvous.h"

#include "MessageText.h"
#include "NetTrace.h"
#include "TransferTiming.h"

#include <cstdlib>

namespace orvo::net {
namespace {

std::vector<CString> Lines(const CString& text) { return SplitLines(text); }

// The user name stays empty, and port text that does not start with a number gives port 0.
PeerRecord RecordAt(const CString& address, const CString& port) {
  PeerRecord record;
  record.address = address;
  record.port = std::atoi(port);
  return record;
}

}  // namespace

PeerRendezvous::PeerRendezvous(PeerDirectory& peers, RendezvousLink& link) : peers_(peers), link_(link) {}

bool PeerRendezvous::Start(const CString& peerName) {
  PeerRecord current = peers_.CurrentPeer();
  // The name is set first because OnHP2PResult copies this record and fills in the address and
  // port, which carries the name into the address map.
  current.userName = peerName;
  peers_.SetCurrentPeer(current);
  // Raised before the request goes out, since the peer's hello may arrive before the send returns;
  // a failed send takes it back.
  awaitingSessionHello_ = true;
  link_.SendToServer("Dummy");  // opens the translator's mapping; its result does not matter
  CString request;
  request.Format("HP2P_C2S_START_REQ\r\n%s\r\n%s", static_cast<const char*>(peerName),
                 static_cast<const char*>(link_.LocalEndpoint()));
  if (link_.SendToServer(request)) return true;
  awaitingSessionHello_ = false;
  return false;
}

void PeerRendezvous::OnHP2PRequest(const CString& text) {
  std::vector<CString> lines = Lines(text);
  if (lines.size() < 2) return;
  // Copied out of `lines` because the answer below captures both texts and may run after this
  // handler has returned.
  const CString address = lines[0];
  const CString port = lines[1];
  PeerRecord caller = RecordAt(address, port);
  peers_.StoreByAddress(address + ":" + port, caller);
  link_.SendToPeer(caller, kProbeType, CString());  // the hole-punch probe
  // The answer goes to the server by name and names this host's addresses:
  // it follows once both are looked up.
  link_.ReachServer([this, caller, address, port](ServerWay& server) {
    server.Send("Dummy");
    CString response;
    response.Format("HP2P_F2S_START_RESP\r\n%s\r\n%s\r\n%s\r\n%s", static_cast<const char*>(address),
                    static_cast<const char*>(port), static_cast<const char*>(link_.OwnUserName()),
                    static_cast<const char*>(server.LocalEndpoint()));
    server.Send(response);
    // One probe lost on the way out would shut the caller out for good.
    link_.RepeatProbe(caller);
  });
}

void PeerRendezvous::OnHP2PResult(const CString& text) {
  std::vector<CString> lines = Lines(text);
  CallBackHP2P* callback = callback_.load();
  if (lines.size() < 3 || lines[0] != "success") {
    awaitingSessionHello_ = false;
    link_.RendezvousFailed();
    if (callback) callback->OnHP2PFailed();
    return;
  }
  // On success the wait for the session hello stays open; OnSessionHello ends it.
  PeerRecord current = peers_.CurrentPeer();
  current.address = lines[1];
  current.port = std::atoi(lines[2]);
  peers_.SetCurrentPeer(current);
  // Stored under the server's text and under the rebuilt form, which can differ: port text "04000"
  // gives keys ending in ":04000" and ":4000". Datagram sources are written in the second form.
  peers_.StoreByAddress(lines[1] + ":" + lines[2], current);
  peers_.StoreByAddress(FormatPeerAddress(current.address, current.port), current);
  if (callback) callback->OnHP2PSucceeded();
}

void PeerRendezvous::OnHP2PPeer(const CString& text) {
  std::vector<CString> lines = Lines(text);
  if (lines.size() < 2) return;
  CString key = lines[0] + ":" + lines[1];
  // A record already there is kept, since it may carry a user name that the new one would lack.
  if (!peers_.FindPeerByAddress(key)) peers_.StoreByAddress(key, RecordAt(lines[0], lines[1]));
}

void PeerRendezvous::OnConnectPeer(const CString& text) {
  CString name = FirstLine(text);
  if (name.IsEmpty()) return;
  // The record is stored before the hello goes out, because OnHelloReply finds the peer by the
  // name in its answer and ignores a name it does not know.
  link_.LookUpClient(name, [this, name](const PeerRecord& record) {
    peers_.StoreByName(name, record);
    link_.SendToPeer(record, kHelloType, link_.OwnUserName());
  });
}

void PeerRendezvous::OnSessionInit(const CString& text) {
  NetTrace("processS2CP2PSessionInit\r\n");
  std::vector<CString> lines = Lines(text);
  if (lines.size() < 3) return;
  PeerRecord record = RecordAt(lines[1], lines[2]);
  peers_.StoreByAddress(lines[1] + ":" + lines[2], record);
  link_.SendToPeer(record, kSessionHelloType, link_.OwnUserName());
}

// `text` is the sender's user name. A known name ties the datagram's source to its record, and the
// reply goes to the address in that record, not to `from`.
void PeerRendezvous::OnHello(const CString& from, const CString& text) {
  std::optional<PeerRecord> record = peers_.FindPeerByName(text);
  if (!record) return;
  peers_.StoreByAddress(from, *record);
  link_.SendToPeer(*record, kHelloReplyType, link_.OwnUserName());
}

void PeerRendezvous::OnHelloReply(const CString& from, const CString& text) {
  std::optional<PeerRecord> record = peers_.FindPeerByName(text);
  if (record) peers_.StoreByAddress(from, *record);
}

// The exchange reads and clears the flag in one step, so two hellos arriving together cannot both
// pass.
void PeerRendezvous::OnSessionHello(const CString& from, const CString&) {
  // Only the peer this hub waits for, and only once per rendezvous: any
  // other sender would take over the current peer's place.
  if (!awaitingSessionHello_.exchange(false)) {
    NetTrace("processP2PSessionHello: not waiting for a peer, dropped\r\n");
    return;
  }
  peers_.StoreByAddress(from, peers_.CurrentPeer());
}

void PeerRendezvous::OnFolderLogin(const CString& from, const CString& text) {
  std::optional<PeerRecord> record = peers_.FindPeerByAddress(from);
  if (!record) return;
  std::vector<CString> lines = Lines(text);
  IncomingAccount account = link_.Incoming();
  // The line count is tested before the indexing, so a text with fewer than two lines fails
  // instead of reading past the end.
  bool ok = account.enabled && !account.folder.IsEmpty() && lines.size() >= 2 && lines[0] == account.user &&
            lines[1] == account.password;
  {
    // A failed attempt also ends an earlier login from the same source. The lock is released
    // before the reply is sent.
    std::lock_guard<std::mutex> guard(lock_);
    if (ok) loggedIn_.insert(std::string(from));
    else loggedIn_.erase(std::string(from));
  }
  link_.SendToPeer(*record, kFolderLoginReplyType, ok ? "success" : "fail");
}

void PeerRendezvous::OnFolderLoginReply(const CString& from, const CString& text) {
  PeerRecord current = peers_.CurrentPeer();
  if (from != FormatPeerAddress(current.address, current.port)) {
    NetTrace("processP2PFolderLoginReply: not from the current peer, dropped\r\n");
    return;
  }
  std::lock_guard<std::mutex> guard(lock_);
  folderReply_ = text;
}

// Blocks its caller, so it must not run on the thread that delivers OnFolderLoginReply. With
// `waitMs` 0 the login is sent but the result is false without a look at the reply.
bool PeerRendezvous::AuthenticatePeerFolder(const CString& account, const CString& password, std::uint32_t waitMs,
                                            const std::atomic<bool>* abandon) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Cleared before sending, so that a reply left over from an earlier login cannot answer this
    // one.
    folderReply_.reset();
  }
  CString body;
  body.Format("%s\r\n%s", static_cast<const char*>(account), static_cast<const char*>(password));
  link_.SendToPeer(peers_.CurrentPeer(), kFolderLoginType, body);
  std::uint32_t began = TransferTick();
  while (TransferTick() - began < waitMs) {
    if (abandon != nullptr && abandon->load()) return false;
    {
      std::lock_guard<std::mutex> guard(lock_);
      // An empty reply counts as none and the wait goes on; text other than "success" ends it at
      // once with false.
      if (folderReply_ && !folderReply_->IsEmpty()) return *folderReply_ == "success";
    }
    TransferSleep(kFolderLoginPollMs);
  }
  return false;
}

bool PeerRendezvous::LoggedIn(const CString& from) const {
  std::lock_guard<std::mutex> guard(lock_);
  return loggedIn_.count(std::string(from)) != 0;
}

void PeerRendezvous::MarkAskedFor(const CString& from, const CString& announcedPath) {
  std::lock_guard<std::mutex> guard(lock_);
  // The chosen file waits for this request alone: an earlier one to the
  // same source, answered or not, is no longer asked for.
  const std::string source(from);
  askedFor_.erase(askedFor_.lower_bound({source, std::string()}), askedFor_.lower_bound({source + '\0', std::string()}));
  askedFor_.emplace(source, std::string(announcedPath));
}

bool PeerRendezvous::AskedFor(const CString& from, const CString& announcedPath) const {
  std::lock_guard<std::mutex> guard(lock_);
  return askedFor_.count({std::string(from), std::string(announcedPath)}) != 0;
}

bool PeerRendezvous::AskedFor(const CString& from) const {
  std::lock_guard<std::mutex> guard(lock_);
  // This finds the first pair of this source or, when it has none, of a later one, hence the
  // comparison below.
  auto it = askedFor_.lower_bound({std::string(from), std::string()});
  return it != askedFor_.end() && it->first == std::string(from);
}

}  // namespace orvo::net
