// The network hub of a window: account settings, peers, the UDP transport,
// the push channel, the web-server thread and the dispatcher through which
// every message passes.
//
// Start logs in, opens UDP, starts the push reader and the web server and
// announces the web port; Stop stops everything the hub started, whatever
// its running flag says, and logs out. The jobs that server messages start
// (relayed answers, pushed downloads) are not the hub's: they run on the
// workers its owner hands in, and a Stop leaves them alone.
//
// No handler waits on the outside: the dispatcher's Stop waits for the
// handlers under way. What a server message must look up (a peer with the
// service, the rendezvous server by name) is looked up on those workers
// too, and acts on the hub only through the gate of the run that took the
// message (RunGate), so Stop returns at once and a late answer does
// nothing. The commands that the caller's thread sends (login, logout,
// informLocalWebPort, authenticate, signup) wait for the service only up
// to a bound (CallWithin); one that went unanswered is told to the caller
// (TakeServiceSilence).
#ifndef ORVO_NET_COMMUNICATOR_H
#define ORVO_NET_COMMUNICATOR_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "FTThreadPool.h"
#include "FileReceiverPool.h"
#include "HubAttachment.h"
#include "MessageDispatcher.h"
#include "MessageWorkers.h"
#include "PacketHandler.h"
#include "PeerDirectory.h"
#include "PeerRendezvous.h"
#include "ProbeRepeater.h"
#include "PushChannel.h"
#include "PushedDownload.h"
#include "RelayedRequest.h"
#include "RunGate.h"
#include "ServerSettings.h"
#include "UDPNetManager.h"
#include "WebServerRunner.h"
#include "WebServiceClient.h"
#include "WinInetPoster.h"

#include <afx.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvo::net {

// How long the caller's thread waits for the service to answer a command
// it sends (login, logout, informLocalWebPort, authenticate, signup) before
// the user is told that the service did not answer: WinINet's own receive
// time-out on Windows, which Wine ignores.
constexpr std::uint32_t kServiceAnswerWaitMs = 30000;
// How long the logout may take when the program ends (Exit, the end of the
// session): the program ends after it, answered or not.
constexpr std::uint32_t kEndLogoutWaitMs = 2000;

class Communicator : public PacketHandler, private RendezvousLink {
 public:
  Communicator();
  ~Communicator() override;
  Communicator(const Communicator&) = delete;
  Communicator& operator=(const Communicator&) = delete;

  // Settings (call before Start).
  void SetUserName(const CString& value);
  void SetPassword(const CString& value);
  void SetHostName(const CString& value);
  void SetWebServiceHost(const CString& value);
  void SetWebServicePort(std::int32_t value);
  void SetConferenceHost(const CString& value);
  void SetConferencePort(std::int32_t value);
  void SetRendezvousHost(const CString& value);
  void SetRendezvousPort(std::int32_t value);
  void SetLocalWebPort(std::int32_t value);
  void SetHostedFolderPath(const CString& value);
  void SetPublicFolderPath(const CString& value);
  void SetProtectedFolderPath(const CString& value);
  void SetProtectedFolderUser(const CString& value);
  void SetProtectedFolderPassword(const CString& value);
  void SetIncomingFolderPath(const CString& value);
  void SetIncomingFolderUser(const CString& value);
  void SetIncomingFolderPassword(const CString& value);
  void EnableSharedFolders(std::uint8_t on);
  void EnableIncomingFolder(std::uint8_t on);
  // Copies the service endpoints of a settings record.
  void ApplyServerSettings(const ServerSettings& settings);
  CString GetHostedFolderPath() const;
  CString GetUserName() const;
  CString GetSessionKey() const;
  std::int32_t GetLocalWebPort() const;

  // The window that hears of a push channel that cannot be opened.
  void SetOwnerWindow(HWND owner);
  // The built-in web server, once the program has one.
  void SetWebServerFactory(WebServerFactory factory);
  // How commands and relayed answers reach the service (WinINet unless a
  // test sets another).
  void SetHttpPoster(std::shared_ptr<HttpPoster> poster);
  // How long Stop waits for the push reader after logging out.
  void SetPushStopWait(std::uint32_t ms);
  // How long a command sent from the caller's thread waits for its answer
  // (kServiceAnswerWaitMs unless set).
  void SetServiceAnswerWait(std::uint32_t ms);
  // True when a command sent from the caller's thread went unanswered
  // within its bound since the last call; clears it.
  bool TakeServiceSilence() { return serviceSilent_.exchange(false); }
  // How the rendezvous server and this host's addresses are looked up by
  // name (the system's resolver unless a test sets another).
  using RendezvousLookupFunction = std::function<RendezvousLookup(const CString& host, std::int32_t port)>;
  void SetRendezvousLookup(RendezvousLookupFunction lookup);
  // Where relayed answers and pushed downloads run. The owner that replaces
  // its hub on a restart hands every hub the same workers and cuts them
  // when the program ends; a hub given none has its own, which end with
  // the hub.
  void SetMessageWorkers(std::shared_ptr<MessageWorkers> workers);

  bool Start();
  void Stop();
  bool IsRunning() const { return running_.load() != 0; }
  // Whether the last Stop saw every thread end (the push reader included).
  bool StoppedCleanly() const { return stoppedCleanly_.load(); }

  // Opens the UDP transport and lets peer messages in without logging in
  // (a hand-over window's hub before its rendezvous).
  bool OpenPeerTransport();

  // Web-service commands. Each waits for the answer up to the service
  // answer wait; one that gets none fails (Login, Authenticate,
  // SyncHostedFolder). Those of the caller's thread (all but
  // SyncHostedFolder, which runs on the upload's) are told through
  // TakeServiceSilence.
  bool Login();
  void Logout();
  void InformLocalWebPort();
  bool SyncHostedFolder();
  bool Authenticate(const CString& user, const CString& password);
  // On the given host and port, no hub needed: true when the service made
  // the account. Its answer is waited for up to `waitMs`; `unanswered`
  // (when given) tells whether none came.
  static bool SignUp(const CString& host, std::int32_t port, const CString& field1, const CString& field2,
                     const CString& field3, std::uint32_t waitMs = kServiceAnswerWaitMs,
                     bool* unanswered = nullptr);

  // Dispatch.
  void OnMessage(MessageChannel channel, const CString& from, std::uint8_t type, const std::uint8_t* body,
                 int length) override;
  void OnPushPacket(const std::uint8_t* data, int length);
  MessageDispatcher& Dispatcher() { return *dispatcher_; }

  // Peers.
  std::optional<PeerRecord> FindPeerByName(const CString& name) const { return peers_.FindPeerByName(name); }
  std::optional<PeerRecord> FindPeerByAddress(const CString& text) const { return peers_.FindPeerByAddress(text); }
  PeerRecord ResolvePeer(const CString& text) { return peers_.ResolvePeer(text); }
  PeerDirectory& Peers() { return peers_; }
  bool RequestPeerFile(const CString& path);

  // The calls (a part of the program above the hub) attach here: they hear
  // of the peers the service announces and of the hub's stop.
  HubAttachPoint& Attachments() { return attachments_; }

  // Rendezvous with a named peer through the rendezvous server (a hand-over
  // window's hub: no login); the result reaches the rendezvous callback.
  bool StartHP2P(const CString& peerName);
  void SetHP2PCallback(CallBackHP2P* callback) { rendezvous_.SetCallback(callback); }
  // Logs in to the current peer's incoming folder (blocks up to 30 s, or
  // until `abandon` becomes true).
  bool AuthenticatePeerFolder(const CString& account, const CString& password,
                              const std::atomic<bool>* abandon = nullptr);
  PeerRendezvous& Rendezvous() { return rendezvous_; }

  // Peer file transfer.
  bool SendFile(const PeerRecord& peer, const CString& requestPath);
  bool SendFileWithRemoteName(const CString& localPath, const CString& remoteName);
  void SetReceiveFilePath(const CString& path) { receivers_.SetReceivePath(path); }
  // Windows that hear of transfers (the messages of TransferTiming.h).
  void SetReceiveNotifyWindow(HWND window);
  void SetSendNotifyWindow(HWND window);
  // Or any other listener (the console host).
  void SetReceiveNotifier(TransferNotifier notify) { receivers_.SetNotifier(std::move(notify)); }
  void SetSendNotifier(TransferNotifier notify) { senders_.SetNotifier(std::move(notify)); }
  FTThreadPool& FileSenders() { return senders_; }
  FileReceiverPool& FileReceivers() { return receivers_; }
  // Sees every server message the hub handles (type, source, text).
  using ServerMessageObserver = std::function<void(std::uint8_t, const CString&, const CString&)>;
  void SetServerMessageObserver(ServerMessageObserver observer);
  // Server messages 2 (a browser request relayed by the service) and 4
  // (files pushed to the incoming folder): each starts a job on a worker
  // of its own.
  void processS2CGetPage(const CString& body);
  void processS2CSendFiles(const CString& body);
  // The settings a relayed answer or a pushed download works with.
  RelayedRequestContext RelayedContext() const;
  PushedDownloadContext DownloadContext() const;
  // Start one relayed answer or one pushed download; false when the job
  // was not taken (the workers were cut, or no thread could be had).
  bool StartRelayedJob(const RelayedRequestContext& context, const CString& requestId, const CString& path,
                       std::vector<CString> extraLines, int badCredentials);
  bool StartPushedDownload(const PushedDownloadContext& context, const CString& subfolder, const CString& downloadPath);

  UDPNetManager& Transport() { return udp_; }
  PushChannel& Push() { return push_; }
  bool WebServerThreadRunning() const { return web_.ThreadRunning(); }

 private:
  // A command to the service, waited for up to the service answer wait on
  // a thread of its own: `call` gets a client of its own (shared with that
  // thread) and must keep what it brings back in shared hands. False when
  // no answer came in time.
  bool Command(std::function<void(WebServiceClient& client)> call);
  // The same, without telling the caller's thread of a missing answer.
  bool CallService(std::function<void(WebServiceClient& client)> call);
  // Where commands go now and how long their answer is waited for, taken
  // together so that a call on another thread holds nothing of the hub.
  struct ServiceTarget {
    CString url;
    std::shared_ptr<HttpPoster> poster;
    std::uint32_t waitMs;
  };
  ServiceTarget CurrentServiceTarget() const;
  // The logout command; false when it went unanswered.
  bool SendLogout();
  // A run begins (unless one goes on) or ends; see RunGate.
  void BeginRun();
  void EndRun();
  std::shared_ptr<RunGate> CurrentRun() const;
  // Starts a job that waits on the outside on the message workers; false
  // (the job dropped) when they take none.
  bool StartOutsideJob(const char* what, std::function<void()> job);
  // Fills the dispatcher's slots of the server messages, hellos, folder
  // login and file transfer.
  void WirePeerHandlers();
  void StopTransfers();
  // A hand-over hub whose rendezvous failed leaves its running state.
  void EndPeerRun();
  void ObserveServerMessage(std::uint8_t type, const CString& from, const CString& text);
  Admission AdmitTransfer(const CString& from, const CString* namedFile);
  // RendezvousLink
  bool SendToServer(const CString& text) override;
  bool SendToPeer(const PeerRecord& peer, std::uint8_t type, const CString& text) override;
  void RepeatProbe(const PeerRecord& caller) override { probes_.Schedule(caller); }
  CString LocalEndpoint() override;
  void LookUpClient(const CString& name, std::function<void(const PeerRecord&)> found) override;
  void ReachServer(std::function<void(ServerWay&)> answer) override;
  CString OwnUserName() override { return GetUserName(); }
  IncomingAccount Incoming() override;
  void RendezvousFailed() override;
  static std::shared_ptr<RunGate> ClosedGate();

  std::shared_ptr<MessageDispatcher> dispatcher_;
  PeerDirectory peers_;
  UDPNetManager udp_;
  PushChannel push_;
  WebServerRunner web_;
  std::atomic<int> running_{0};
  // Start logged in and Stop has not logged out yet (whatever running_ says).
  std::atomic<bool> loggedIn_{false};
  std::atomic<bool> stoppedCleanly_{true};
  // A command of the caller's thread went unanswered (TakeServiceSilence).
  std::atomic<bool> serviceSilent_{false};

  mutable std::mutex settingsLock_;  // guards the settings below, sessionKey_ and run_
  CString userName_ = "brisk";
  CString password_ = "brisk";
  CString hostName_ = "MyComputer";
  CString sessionKey_ = "false";
  std::int32_t localWebPort_ = 90;
  CString webServiceHost_;
  std::int32_t webServicePort_ = kDefaultServicePort;
  CString conferenceHost_;
  std::int32_t conferencePort_ = kDefaultServicePort;
  CString hostedFolder_;
  CString publicFolder_ = "c:/Orvo5Public/";
  CString protectedFolder_ = "c:/Orvo5Protected/";
  CString protectedUser_ = "default";
  CString protectedPassword_ = "lumo";
  CString incomingFolder_ = "c:/Orvo5Incoming/";
  CString incomingUser_ = "default";
  CString incomingPassword_ = "lumo";
  std::uint8_t sharedFoldersEnabled_ = 1;
  std::uint8_t incomingFolderEnabled_ = 1;
  HWND ownerWindow_ = nullptr;
  WebServerFactory webServerFactory_;
  std::shared_ptr<HttpPoster> poster_;
  // Each answer goes to a URL of its own (it names the request): without
  // cookies, see PostCookies.
  std::shared_ptr<HttpPoster> answerPoster_;
  std::uint32_t pushStopWaitMs_ = kPushStopWaitMs;
  std::uint32_t serviceAnswerWaitMs_ = kServiceAnswerWaitMs;
  RendezvousLookupFunction rendezvousLookup_ = LookUpRendezvous;
  // The gate of the current run; a closed one while the hub does not run.
  std::shared_ptr<RunGate> run_ = ClosedGate();
  ServerMessageObserver serverObserver_;
  std::shared_ptr<MessageWorkers> workers_ = std::make_shared<MessageWorkers>();
  HubAttachPoint attachments_;

  // Declared after the transport, so they end before it.
  PeerRendezvous rendezvous_{peers_, *this};
  ProbeRepeater probes_{[this](const PeerRecord& caller) { SendToPeer(caller, kProbeType, CString()); }};
  FTThreadPool senders_{&udp_};
  FileReceiverPool receivers_{&udp_};
};

}  // namespace orvo::net

#endif  // ORVO_NET_COMMUNICATOR_H
