// The hub's peer side: rendezvous and hellos, the incoming-folder login and
// peer file transfer, wired into the dispatcher's slots.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"

#include "FileTransferWire.h"
#include "NetTrace.h"

namespace orvo::net {
namespace {

TransferNotifier PostTo(HWND window) {
  if (window == nullptr) return nullptr;
  return [window](UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(window, message, wParam, lParam) != 0;
  };
}

}  // namespace

void Communicator::WirePeerHandlers() {
  MessageDispatcher& d = *dispatcher_;
  // Server messages (push channel or rendezvous datagram): every one is
  // observed (and tells the attachment) before it is handled.
  auto server = [this](std::uint8_t type, std::function<void(const CString& text)> handle) {
    dispatcher_->SetTextHandler(type, [this, type, handle](const CString& from, const CString& text) {
      ObserveServerMessage(type, from, text);
      if (running_.load()) handle(text);
    });
  };
  auto rendezvous = [this](void (PeerRendezvous::*handler)(const CString&)) {
    return [this, handler](const CString& text) { (rendezvous_.*handler)(text); };
  };
  server(kConnectPeerType, rendezvous(&PeerRendezvous::OnConnectPeer));
  server(kGetPageType, [this](const CString& text) { processS2CGetPage(text); });
  server(kSessionInitType, rendezvous(&PeerRendezvous::OnSessionInit));
  server(kSendFilesType, [this](const CString& text) { processS2CSendFiles(text); });
  server(kHP2PRequestType, rendezvous(&PeerRendezvous::OnHP2PRequest));
  server(kHP2PResultType, rendezvous(&PeerRendezvous::OnHP2PResult));
  server(kHP2PPeerType, rendezvous(&PeerRendezvous::OnHP2PPeer));
  // Peer messages (datagrams).
  auto peer = [this](std::uint8_t type, void (PeerRendezvous::*handler)(const CString&, const CString&)) {
    dispatcher_->SetTextHandler(type, [this, handler](const CString& from, const CString& text) {
      if (running_.load()) (rendezvous_.*handler)(from, text);
    });
  };
  peer(kHelloType, &PeerRendezvous::OnHello);
  peer(kHelloReplyType, &PeerRendezvous::OnHelloReply);
  peer(kSessionHelloType, &PeerRendezvous::OnSessionHello);
  dispatcher_->SetTextHandler(kFolderLoginType, [this](const CString& from, const CString& text) {
    if (!running_.load()) return;
    // A login to the incoming folder opens every hand-over that sends into
    // it: one from this address now is a new program there, and what the
    // one before it finished is not this one's.
    receivers_.ForgetFinished(from);
    rendezvous_.OnFolderLogin(from, text);
  });
  peer(kFolderLoginReplyType, &PeerRendezvous::OnFolderLoginReply);

  d.SetTextHandler(kFileRequestType, [this](const CString& from, const CString& text) {
    NetTrace("processP2PFileReq\r\n");
    if (!running_.load()) return;
    std::optional<PeerRecord> record = peers_.FindPeerByAddress(from);
    std::uint8_t shared;
    {
      std::lock_guard<std::mutex> guard(settingsLock_);
      shared = sharedFoldersEnabled_;
    }
    if (!record || !shared) return;
    if (!senders_.SendFileToPeer(*record, text, RequestOrigin::Peer))
      NetTrace("processP2PFileReq: no transfer id or thread free, request dropped\r\n");
  });
  d.SetByteHandler(kFilePacketType, [this](const CString& from, const std::uint8_t* body, int length) {
    NetTrace("processP2PFile\r\n");
    if (!running_.load()) return;
    // A packet does not make its sender known: only peers of the address
    // map (rendezvous, hellos) may deliver a file.
    std::optional<PeerRecord> record = peers_.FindPeerByAddress(from);
    std::optional<FilePacketView> packet = ParseFilePacketBody(body, length);
    if (!record || !packet) return;
    receivers_.ProcessFilePacket(*record, from, packet->id, packet->code, packet->data, packet->length);
  });
  d.SetByteHandler(kFileFeedbackType, [this](const CString& from, const std::uint8_t* body, int length) {
    NetTrace("processP2PFileFeedBack\r\n");
    if (!running_.load() || !peers_.FindPeerByAddress(from)) return;
    std::optional<FeedbackView> feedback = ParseFeedbackBody(body, length);
    if (feedback) senders_.ProcessFeedBackPacket(from, feedback->id, feedback->kind, std::move(feedback->rest));
  });
  receivers_.SetAdmission(
      [this](const CString& from, const CString* namedFile) { return AdmitTransfer(from, namedFile); });
}

Admission Communicator::AdmitTransfer(const CString& from, const CString* namedFile) {
  IncomingAccount account = Incoming();
  bool incomingOn = account.enabled && !account.folder.IsEmpty();
  // Only the file asked for goes where the user chose: a transfer of
  // another file from the same address and port (a friend's sender still
  // going to the program that had them before) is not it.
  const bool asked = namedFile != nullptr ? rendezvous_.AskedFor(from, *namedFile) : rendezvous_.AskedFor(from);
  if (asked) return incomingOn ? Admission::AskedFor : Admission::AskedForChosenOnly;
  if (incomingOn && rendezvous_.LoggedIn(from)) return Admission::IncomingOnly;
  return Admission::Refuse;
}

void Communicator::StopTransfers() {
  senders_.StopAll();
  receivers_.StopWatchdog();
  receivers_.DropAll();
}

void Communicator::SetServerMessageObserver(ServerMessageObserver observer) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  serverObserver_ = std::move(observer);
}

void Communicator::ObserveServerMessage(std::uint8_t type, const CString& from, const CString& text) {
  // Before the rendezvous answers: the caller's request may follow at once.
  attachments_.NoteServerText(type, text);
  ServerMessageObserver observer;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    observer = serverObserver_;
  }
  if (observer) observer(type, from, text);
}

bool Communicator::StartHP2P(const CString& peerName) {
  running_ = 1;
  BeginRun();
  dispatcher_->SetRunning(true);
  receivers_.StartWatchdog();
  udp_.Open();
  if (rendezvous_.Start(peerName)) return true;
  EndPeerRun();
  return false;
}

void Communicator::EndPeerRun() {
  // Every later message is dropped, the calls' among them, also while a
  // handler runs (message 63's calls this); the watchdog ends with the flag.
  dispatcher_->StopAdmitting();
  EndRun();
  if (running_.exchange(0) == 1) receivers_.StopWatchdog();
}

bool Communicator::AuthenticatePeerFolder(const CString& account, const CString& password,
                                          const std::atomic<bool>* abandon) {
  return rendezvous_.AuthenticatePeerFolder(account, password, kFolderLoginWaitMs, abandon);
}

bool Communicator::SendFile(const PeerRecord& peer, const CString& requestPath) {
  return senders_.SendFileToPeer(peer, requestPath, RequestOrigin::LocalUser);
}

bool Communicator::SendFileWithRemoteName(const CString& localPath, const CString& remoteName) {
  CString request;
  request.Format("/_SF_/%s|%s", static_cast<const char*>(localPath), static_cast<const char*>(remoteName));
  return SendFile(peers_.CurrentPeer(), request);
}

void Communicator::SetReceiveNotifyWindow(HWND window) { receivers_.SetNotifier(PostTo(window)); }

void Communicator::SetSendNotifyWindow(HWND window) { senders_.SetNotifier(PostTo(window)); }

bool Communicator::SendToServer(const CString& text) { return udp_.Send2STUNServer(text); }

bool Communicator::SendToPeer(const PeerRecord& peer, std::uint8_t type, const CString& text) {
  return udp_.SendTyped(peer, type, reinterpret_cast<const std::uint8_t*>(static_cast<const char*>(text)),
                        text.GetLength());
}

CString Communicator::LocalEndpoint() {
  WinsockStartup winsock;  // for the address lookup
  CString text;
  text.Format("%d|%s", udp_.LocalPort(), static_cast<const char*>(GetLocalIp()));
  return text;
}

namespace {

// The rendezvous server as a look-up found it, reached through the hub's
// transport; used only inside the run's gate.
class LookedUpServer : public ServerWay {
 public:
  LookedUpServer(UDPNetManager& udp, const RendezvousLookup& lookup) : udp_(udp), lookup_(lookup) {}
  bool Send(const CString& text) override {
    if (!lookup_.server) {
      NetTrace("Send2STUNServer: Unable to resolve server name\r\n");
      return false;
    }
    return udp_.SendToServerAt(*lookup_.server, text);
  }
  CString LocalEndpoint() override {
    CString text;
    text.Format("%d|%s", udp_.LocalPort(), static_cast<const char*>(lookup_.localAddresses));
    return text;
  }

 private:
  UDPNetManager& udp_;
  const RendezvousLookup& lookup_;
};

}  // namespace

void Communicator::LookUpClient(const CString& name, std::function<void(const PeerRecord&)> found) {
  // The look-up holds its own client and the run's gate, nothing of the
  // hub: a hub stopped meanwhile may be gone when the service answers.
  const ServiceTarget way = CurrentServiceTarget();
  std::shared_ptr<RunGate> run = CurrentRun();
  StartOutsideJob("processS2CConnectPeer", [url = way.url, poster = way.poster, name, run, found] {
    PeerRecord record;
    WebServiceClient client(url, *poster);
    if (!client.GetClient(name, record)) return;
    if (!run->Pass([&] { found(record); })) NetTrace("processS2CConnectPeer: the run ended, answer dropped\r\n");
  });
}

void Communicator::ReachServer(std::function<void(ServerWay&)> answer) {
  CString host;
  std::int32_t port;
  udp_.RendezvousEndpoint(host, port);
  RendezvousLookupFunction lookUp;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    lookUp = rendezvousLookup_;
  }
  std::shared_ptr<RunGate> run = CurrentRun();
  StartOutsideJob("processS2CHP2PRequest", [this, host, port, lookUp, run, answer] {
    const RendezvousLookup lookup = lookUp(host, port);
    const bool acted = run->Pass([&] {
      LookedUpServer server(udp_, lookup);
      answer(server);
    });
    if (!acted) NetTrace("processS2CHP2PRequest: the run ended, answer dropped\r\n");
  });
}

IncomingAccount Communicator::Incoming() {
  std::lock_guard<std::mutex> guard(settingsLock_);
  IncomingAccount account;
  account.folder = incomingFolder_;
  account.user = incomingUser_;
  account.password = incomingPassword_;
  account.enabled = incomingFolderEnabled_ != 0;
  return account;
}

void Communicator::RendezvousFailed() { EndPeerRun(); }

}  // namespace orvo::net
