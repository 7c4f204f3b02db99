/*
 * Runs the hub's life: Start logs in and brings up the transport, push channel and web server with
 * the session key that login returned, and Stop takes them down again in a fixed order. Settings
 * sit behind settingsLock_; code that starts work copies what it needs under that lock and lets go
 * before it calls the service, the transport or the workers. Commands go through CallWithin on a
 * thread of their own, with inputs copied and results in shared pointers, because a call may
 * outlast its caller. Packets from UDP and push meet in one dispatcher, and server messages that
 * need long work become jobs on the message workers.
 */
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"

#include "BoundedCall.h"
#include "FolderListing.h"
#include "NetTrace.h"
#include "RelayedAnswer.h"
#include "RelayedThumbnail.h"
#include "TransferPaths.h"

namespace orvo::net {

// Generates the plain setters, which store a value under settingsLock_ and do nothing else. A
// setting that another object also keeps needs a setter written by hand, like the folder paths
// below.
#define ORVO_SETTER(Name, Type, member)               \
  void Communicator::Name(Type value) {               \
    std::lock_guard<std::mutex> guard(settingsLock_); \
    member = value;                                   \
  }

ORVO_SETTER(SetUserName, const CString&, userName_)
ORVO_SETTER(SetPassword, const CString&, password_)
ORVO_SETTER(SetHostName, const CString&, hostName_)
ORVO_SETTER(SetWebServiceHost, const CString&, webServiceHost_)
ORVO_SETTER(SetWebServicePort, std::int32_t, webServicePort_)
ORVO_SETTER(SetConferenceHost, const CString&, conferenceHost_)
ORVO_SETTER(SetConferencePort, std::int32_t, conferencePort_)
ORVO_SETTER(SetLocalWebPort, std::int32_t, localWebPort_)
ORVO_SETTER(SetHostedFolderPath, const CString&, hostedFolder_)
ORVO_SETTER(SetProtectedFolderUser, const CString&, protectedUser_)
ORVO_SETTER(SetProtectedFolderPassword, const CString&, protectedPassword_)
ORVO_SETTER(SetIncomingFolderUser, const CString&, incomingUser_)
ORVO_SETTER(SetIncomingFolderPassword, const CString&, incomingPassword_)
ORVO_SETTER(EnableSharedFolders, std::uint8_t, sharedFoldersEnabled_)
ORVO_SETTER(EnableIncomingFolder, std::uint8_t, incomingFolderEnabled_)
ORVO_SETTER(SetOwnerWindow, HWND, ownerWindow_)
ORVO_SETTER(SetPushStopWait, std::uint32_t, pushStopWaitMs_)
ORVO_SETTER(SetServiceAnswerWait, std::uint32_t, serviceAnswerWaitMs_)
#undef ORVO_SETTER

Communicator::Communicator()
    : dispatcher_(std::make_shared<MessageDispatcher>()),
      udp_(this),
      poster_(std::make_shared<WinInetPoster>()),
      answerPoster_(std::make_shared<WinInetPoster>(PostCookies::None)) {
  // The default folders come from the member initialisers and so pass through no setter. Without
  // these three calls the pools would not hear of them until someone set a path.
  senders_.SetPublicFolder(publicFolder_);
  senders_.SetProtectedFolder(protectedFolder_);
  receivers_.SetIncomingFolder(incomingFolder_);
  // Comes last, when the members that the handlers work with are all built.
  WirePeerHandlers();
}

// Stop runs while the members are still alive. After an earlier Stop, or without a Start,
// loggedIn_ is false, so no logout is sent.
Communicator::~Communicator() { Stop(); }

// The path lives twice: the hub's copy feeds the web server settings and the relayed context, the
// pool's copy serves the senders. Both must change together, and the pool is called after the lock
// is released.
void Communicator::SetPublicFolderPath(const CString& value) {
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    publicFolder_ = value;
  }
  senders_.SetPublicFolder(value);
}

void Communicator::SetProtectedFolderPath(const CString& value) {
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    protectedFolder_ = value;
  }
  senders_.SetProtectedFolder(value);
}

// The hub's copy is what DownloadContext hands to pushed downloads; the receivers get their own.
void Communicator::SetIncomingFolderPath(const CString& value) {
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    incomingFolder_ = value;
  }
  receivers_.SetIncomingFolder(value);
}

// The hub keeps no copy of the rendezvous endpoint: the transport owns it, so settingsLock_ plays
// no part.
void Communicator::SetRendezvousHost(const CString& value) { udp_.SetRendezvousHost(value); }
void Communicator::SetRendezvousPort(std::int32_t value) { udp_.SetRendezvousPort(value); }

// Each setter locks for itself, so the record is not taken over in one step. Start reads these
// values for its URLs, so they have to be in place before it.
void Communicator::ApplyServerSettings(const ServerSettings& settings) {
  SetConferenceHost(settings.conferenceHost);
  SetConferencePort(settings.conferencePort);
  SetWebServiceHost(settings.webServiceHost);
  SetWebServicePort(settings.webServicePort);
  SetRendezvousHost(settings.rendezvousHost);
  SetRendezvousPort(settings.rendezvousPort);
}

CString Communicator::GetHostedFolderPath() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return hostedFolder_;
}

CString Communicator::GetUserName() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return userName_;
}

// Holds "false" until a login and again after Stop has logged out. Login stores whatever the
// service replied, so a caller must test the text with IsSessionKey before it counts on a session.
CString Communicator::GetSessionKey() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return sessionKey_;
}

std::int32_t Communicator::GetLocalWebPort() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return localWebPort_;
}

void Communicator::SetWebServerFactory(WebServerFactory factory) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  webServerFactory_ = std::move(factory);
}

// One poster takes over both roles, so relayed answers no longer use the cookie-less one made in
// the constructor. The copy must come before the move, which leaves the argument empty.
void Communicator::SetHttpPoster(std::shared_ptr<HttpPoster> poster) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  answerPoster_ = poster;
  poster_ = std::move(poster);
}

// The flag is only raised here, not lowered by a later command that is answered, so one silence
// among several commands is still reported by TakeServiceSilence.
bool Communicator::Command(std::function<void(WebServiceClient& client)> call) {
  const bool answered = CallService(std::move(call));
  if (!answered) serviceSilent_ = true;
  return answered;
}

Communicator::ServiceTarget Communicator::CurrentServiceTarget() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return ServiceTarget{CommandUrl(webServiceHost_, webServicePort_), poster_, serviceAnswerWaitMs_};
}

// The lambda captures no `this`: a call left behind may still run when the hub is gone. It shares
// ownership of the poster, which the client uses by reference, and builds the client on the call's
// own thread.
bool Communicator::CallService(std::function<void(WebServiceClient& client)> call) {
  const ServiceTarget way = CurrentServiceTarget();
  return CallWithin(way.waitMs, [url = way.url, poster = way.poster, call] {
    WebServiceClient client(url, *poster);
    call(client);
  });
}

bool Communicator::Login() {
  CString user, password, host;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    user = userName_;
    password = password_;
    host = hostName_;
  }
  // Shared with the call's thread, which may write the key after Login has given up. For that
  // reason it is read only when Command returned true.
  auto key = std::make_shared<CString>();
  if (!Command([user, password, host, key](WebServiceClient& client) { *key = client.Login(user, password, host); })) {
    NetTrace("Login: the service did not answer\r\n");
    return false;
  }
  std::lock_guard<std::mutex> guard(settingsLock_);
  // Stored even when it is no session key, so a refused login replaces an older key; an unanswered
  // one returns above and leaves the old key standing.
  sessionKey_ = *key;
  return WebServiceClient::IsSessionKey(*key);
}

void Communicator::Logout() { SendLogout(); }

// True means that the service answered, not that it accepted the logout. The stored key stays as
// it is; Stop resets it.
bool Communicator::SendLogout() {
  const CString user = GetUserName();
  const CString key = GetSessionKey();
  return Command([user, key](WebServiceClient& client) { client.Logout(user, key); });
}

// The outcome is not returned: Start succeeds even when the port could not be announced, and a
// silence shows only through TakeServiceSilence.
void Communicator::InformLocalWebPort() {
  const CString user = GetUserName();
  const CString key = GetSessionKey();
  const std::int32_t port = GetLocalWebPort();
  Command([user, key, port](WebServiceClient& client) { client.InformLocalWebPort(user, key, port); });
}

bool Communicator::SyncHostedFolder() {
  // The folder is walked on the calling thread before the bound starts, so a large tree does not
  // use up the time allowed for the service.
  const CString listing = ListFolderRecursive(GetHostedFolderPath(), "/");
  const CString user = GetUserName();
  const CString key = GetSessionKey();
  auto reply = std::make_shared<CString>();
  // Bounded too: the window shows its notice until the upload ends, and
  // takes no other upload meanwhile. An upload left unanswered failed; it
  // runs on the upload's own thread, so it is not the window's silence.
  if (!CallService([user, key, listing, reply](WebServiceClient& client) {
        *reply = client.SyncFolder(user, key, listing);
      })) {
    NetTrace("SyncHostedFolder: the service did not answer\r\n");
    return false;
  }
  return *reply == "success";
}

// False covers both a refusal and a missing answer; TakeServiceSilence tells the two apart.
bool Communicator::Authenticate(const CString& user, const CString& password) {
  auto accepted = std::make_shared<bool>(false);
  if (!Command([user, password, accepted](WebServiceClient& client) {
        *accepted = client.Authenticate(user, password);
      })) {
    NetTrace("Authenticate: the service did not answer\r\n");
    return false;
  }
  return *accepted;
}

bool Communicator::SignUp(const CString& host, std::int32_t port, const CString& field1, const CString& field2,
                          const CString& field3, std::uint32_t waitMs, bool* unanswered) {
  const CString url = CommandUrl(host, port);
  auto reply = std::make_shared<CString>();
  const bool answered = CallWithin(waitMs, [url, field1, field2, field3, reply] {
    // Made inside the call, so that it lives exactly as long as the call does, even after SignUp
    // has returned.
    WinInetPoster poster;
    WebServiceClient client(url, poster);
    *reply = client.SignUp(field1, field2, field3);
  });
  // Written by the caller's thread alone. The lambda must not capture this pointer, since a late
  // call would write to a variable that may be gone.
  if (unanswered != nullptr) *unanswered = !answered;
  // `answered` has to be tested first: without an answer the other thread may still be writing the
  // reply.
  return answered && *reply == "ok";
}

void Communicator::SetRendezvousLookup(RendezvousLookupFunction lookup) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  rendezvousLookup_ = std::move(lookup);
}

// The starting value of run_, which keeps the pointer from ever being null: EndRun can close it
// before any run, and BeginRun sees it closed and makes a fresh one.
std::shared_ptr<RunGate> Communicator::ClosedGate() {
  auto gate = std::make_shared<RunGate>();
  gate->Close();
  return gate;
}

// A closed gate is replaced, not reopened. A look-up from the previous run still holds the old
// gate and stays shut out after a restart, while a run in progress keeps its gate.
void Communicator::BeginRun() {
  std::lock_guard<std::mutex> guard(settingsLock_);
  if (run_->Closed()) run_ = std::make_shared<RunGate>();
}

void Communicator::EndRun() {
  // Closed outside the settings lock: an act under way may read settings.
  CurrentRun()->Close();
}

std::shared_ptr<RunGate> Communicator::CurrentRun() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return run_;
}

// `what` only names the job in the trace. The job is not told when the workers are cut, as
// KeepRunning is not passed on.
bool Communicator::StartOutsideJob(const char* what, std::function<void()> job) {
  std::shared_ptr<MessageWorkers> workers;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    workers = workers_;
  }
  if (workers->Start([job](const MessageWorkers::KeepRunning&) { job(); })) return true;
  NetTrace("%s: no worker for the look-up (cut, or no thread), dropped\r\n", what);
  return false;
}

// Null is ignored because the job starters use workers_ without a check.
void Communicator::SetMessageWorkers(std::shared_ptr<MessageWorkers> workers) {
  if (!workers) return;
  std::lock_guard<std::mutex> guard(settingsLock_);
  workers_ = std::move(workers);
}

bool Communicator::Start() {
  NetTrace("Communicator start\r\n");
  // A hub already running is left alone, with no second login. That includes one started by
  // OpenPeerTransport, which has not logged in at all.
  if (running_.load()) return true;
  running_ = 1;
  BeginRun();
  dispatcher_->SetRunning(true);
  // Login comes before the rest because the push URL carries the session key. When it fails, only
  // the gate, the dispatcher and the flag need undoing; nothing after this point makes Start fail.
  if (!Login()) {
    EndRun();
    dispatcher_->SetRunning(false);
    running_ = 0;
    return false;
  }
  loggedIn_ = true;
  receivers_.StartWatchdog();
  udp_.Open();  // a hub without UDP still serves the push channel
  CString url;
  HWND owner;
  WebServerFactory factory;
  WebServerSettings web;
  {
    // One lock for all of them, so that the push URL and the web server start from the same state
    // of the settings.
    std::lock_guard<std::mutex> guard(settingsLock_);
    url = PushUrl(conferenceHost_, conferencePort_, sessionKey_);
    owner = ownerWindow_;
    factory = webServerFactory_;
    web = BuildWebServerSettings(userName_, publicFolder_, protectedFolder_, protectedUser_, protectedPassword_,
                                 localWebPort_, webServiceHost_, webServicePort_);
  }
  push_.Start(url, dispatcher_, owner);
  web_.Start(factory, web);
  InformLocalWebPort();
  return true;
}

// Does not touch loggedIn_, so a Stop after this alone sends no logout. When the transport does
// not open, the run has still begun and Stop is what ends it.
bool Communicator::OpenPeerTransport() {
  running_ = 1;
  BeginRun();
  dispatcher_->SetRunning(true);
  return udp_.Open();
}

void Communicator::Stop() {
  NetTrace("Communicator stop\r\n");
  running_ = 0;
  // The look-ups of this run still waiting on the service or the resolver
  // act no more; no handler waits on the outside, so the dispatcher's wait
  // below is short. Then every thread the hub started ends, also those of
  // a hub whose flag was already cleared.
  EndRun();
  dispatcher_->SetRunning(false);
  attachments_.Stopping();  // a call in progress still sends its hang-up
  // Relayed answers and pushed downloads go on: a browser waits for each
  // answer, a download page is offered once, and the workers are the
  // owner's. Nothing here waits for a POST or a page the service stalls.
  // The reader connects no more: the logout below ends its connection.
  push_.Halt();
  // Goes before the transport, because its callback sends probes to peers through the hub.
  probes_.Stop();
  udp_.Stop();
  StopTransfers();
  web_.Stop();
  // Logged in is not the running flag: a failed rendezvous result ends the
  // peer run of a hub that logged in, and its session must still end.
  bool loggedIn = loggedIn_.exchange(false) && WebServiceClient::IsSessionKey(GetSessionKey());
  // Stays true when there is no session to end, so the reader then gets the full pushStopWaitMs_.
  // With a silent service and the default answer wait, Stop spends up to 30000 ms on the logout
  // and then 0 ms on the reader.
  bool loggedOut = true;
  if (loggedIn) {
    // The service ends the push connection on logout: that is what wakes
    // a reader blocked in WinINet.
    loggedOut = SendLogout();
  }
  std::uint32_t wait;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    // A service that did not answer the logout does not end the push
    // connection either: the reader is not waited for.
    wait = loggedOut ? pushStopWaitMs_ : 0;
    // Only now, since SendLogout reads the key.
    if (loggedIn) sessionKey_ = "false";
  }
  stoppedCleanly_ = push_.Stop(wait);
}

void Communicator::OnMessage(MessageChannel channel, const CString& from, std::uint8_t type, const std::uint8_t* body,
                             int length) {
  dispatcher_->Dispatch(channel, from, type, body, length);
}

// The packet goes on whole, without a type of its own, and the source is empty: a push packet
// comes with no peer address.
void Communicator::OnPushPacket(const std::uint8_t* data, int length) {
  dispatcher_->DispatchPacket(MessageChannel::Push, CString(), data, length);
}

bool Communicator::RequestPeerFile(const CString& path) {
  PeerRecord current = peers_.CurrentPeer();
  const CString from = FormatPeerAddress(current.address, current.port);
  // Both notes are made before the request leaves, because the peer's answer can arrive on another
  // thread before SendTyped returns. They use the same address text as their key.
  rendezvous_.MarkAskedFor(from, AnnouncedPath(path));
  receivers_.ExpectTransfer(from);
  // The length leaves out the closing zero: "a/b.txt" goes out as 7 bytes.
  return udp_.SendTyped(current, kFileRequestType,
                        reinterpret_cast<const std::uint8_t*>(static_cast<const char*>(path)), path.GetLength());
}

// A full copy, so that a job can go on after the hub has stopped or been replaced. It takes
// settingsLock_ itself and must not be called with that lock held.
RelayedRequestContext Communicator::RelayedContext() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  RelayedRequestContext context;
  context.userName = userName_;
  context.hostedFolder = hostedFolder_;
  context.incomingAccount = incomingUser_;
  context.incomingPassword = incomingPassword_;
  context.publicFolder = publicFolder_;
  context.protectedFolder = protectedFolder_;
  context.webServiceHost = webServiceHost_;
  context.webServicePort = webServicePort_;
  context.sharedFoldersEnabled = sharedFoldersEnabled_;
  context.incomingFolderEnabled = incomingFolderEnabled_;
  return context;
}

PushedDownloadContext Communicator::DownloadContext() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  PushedDownloadContext context;
  context.incomingFolder = incomingFolder_;
  context.webServiceHost = webServiceHost_;
  context.webServicePort = webServicePort_;
  return context;
}

void Communicator::processS2CGetPage(const CString& body) {
  NetTrace("processS2CGetPage start\r\n");
  CString requestId, path;
  std::vector<CString> extraLines;
  if (!SplitRelayedRequest(body, requestId, path, extraLines)) {
    NetTrace("processS2CGetPage: no request id, dropped\r\n");
    return;
  }
  int badCredentials;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    // Judged when the request arrives, against the settings of that moment; the job gets only the
    // result. It must run before extraLines is moved away below.
    badCredentials = CheckRelayedCredentials(path, extraLines, protectedUser_, protectedPassword_);
  }
  StartRelayedJob(RelayedContext(), requestId, path, std::move(extraLines), badCredentials);
  NetTrace("processS2CGetPage end\r\n");
}

bool Communicator::StartRelayedJob(const RelayedRequestContext& context, const CString& requestId, const CString& path,
                                   std::vector<CString> extraLines, int badCredentials) {
  // Shared because the worker's function object must be copyable; the last copy frees the job.
  auto job = std::make_shared<RelayedJob>();
  job->context = context;
  job->requestId = requestId;
  job->path = path;
  job->extraLines = std::move(extraLines);
  job->badCredentials = badCredentials;
  std::shared_ptr<HttpPoster> poster;
  std::shared_ptr<MessageWorkers> workers;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    // The answer poster, not the one for commands, held by the job so that a later SetHttpPoster
    // does not take it away.
    poster = answerPoster_;
    workers = workers_;
  }
  if (workers->Start([job, poster](const MessageWorkers::KeepRunning&) {
        // It does not ask whether to go on: a browser waits for the
        // answer, which is short; at Exit the workers' end bounds the wait.
        HandleRelayedRequest(job.get(), *poster, MakeRelayedThumbnail);
      })) {
    return true;
  }
  NetTrace("processS2CGetPage: no worker for the request (cut, or no thread), dropped\r\n");
  return false;
}

void Communicator::processS2CSendFiles(const CString& body) {
  NetTrace("processS2CSendFiles start\r\n");
  CString subfolder, downloadPath;
  if (!SplitPushedDownload(body, subfolder, downloadPath)) {
    NetTrace("processS2CSendFiles: no download path, dropped\r\n");
    return;
  }
  // The result is not needed here: a job that was not taken is traced by StartPushedDownload.
  StartPushedDownload(DownloadContext(), subfolder, downloadPath);
  NetTrace("processS2CSendFiles end\r\n");
}

bool Communicator::StartPushedDownload(const PushedDownloadContext& context, const CString& subfolder,
                                       const CString& downloadPath) {
  std::shared_ptr<MessageWorkers> workers;
  {
    std::lock_guard<std::mutex> guard(settingsLock_);
    workers = workers_;
  }
  // Unlike a relayed answer, a download can be long, so it gets keepRunning and can ask whether to
  // go on.
  if (workers->Start([context, subfolder, downloadPath](const MessageWorkers::KeepRunning& keepRunning) {
        DownloadPushedFiles(context, subfolder, downloadPath, keepRunning);
      })) {
    return true;
  }
  NetTrace("processS2CSendFiles: no worker for the download (cut, or no thread), dropped\r\n");
  return false;
}

}  // namespace orvo::net
