/*
 * Carries out one file transfer between this host and a named peer and turns the outcome into an
 * exit status. A run makes its own Communicator and TransferWatch, wires them together, reaches
 * the peer through the rendezvous server, starts the transfer and waits for its end. The hub
 * reports through callbacks that leave their news in the atomics of TransferWatch. The calling
 * thread looks at these every 50 ms, along with the stop function and the time limits, so the
 * callbacks must be set before the rendezvous starts.
 */
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "PeerActions.h"

#include "Communicator.h"

#include <atomic>
#include <cstdio>

using namespace orvo::net;

namespace {

constexpr DWORD kRequestRepeatMs = 5000;
constexpr DWORD kProgressEveryMs = 1000;
constexpr std::uint32_t kLoginTryMs = 5000;

// What the transfer windows would show, as the hub reports it.
class TransferWatch : public CallBackHP2P {
 public:
  void OnHP2PSucceeded() override { rendezvous = 1; }
  void OnHP2PFailed() override { rendezvous = 2; }
  TransferNotifier Notifier() {
    return [this](UINT message, WPARAM wParam, LPARAM lParam) {
      // The text object sent with the send-info message belongs to whoever receives the message,
      // so it is deleted here; its words are not used.
      if (message == kSendInfoMessage) delete reinterpret_cast<CString*>(lParam);
      switch (message) {
        case kReceiveInfoMessage:
        case kSendInfoMessage:
          size = static_cast<std::uint32_t>(wParam);
          // Set after the size, so that a progress line printed once this is true has the total to
          // show.
          started = true;
          break;
        case kReceiveProgressMessage:
        case kSendProgressMessage:
          done = static_cast<std::uint32_t>(wParam);
          break;
        case kReceiveCompleteMessage:
        case kSendCompleteMessage:
          result = 1;
          break;
        case kReceiveEndedMessage:
        case kSendEndedMessage:
          why = static_cast<int>(wParam);
          // Set after the reason, because AwaitEnd leaves its loop on a nonzero result and then
          // reads `why`.
          result = 2;
          break;
        default:
          break;
      }
      return true;
    };
  }
  // 0 while waiting, 1 when the peer was reached, 2 when it was not.
  std::atomic<int> rendezvous{0};
  std::atomic<bool> started{false};
  std::atomic<std::uint32_t> size{0}, done{0};
  // 0 until the transfer is over, 1 when it completed, 2 when it ended early; `why` has a reason
  // only in the last case.
  std::atomic<int> result{0};
  std::atomic<int> why{-1};
};

const char* EndText(int why) {
  switch (why) {
    case kEndPeerSilent: return "the peer stopped answering";
    case kEndNotAvailable: return "the file is not available";
    case kEndStoppedByPeer: return "the peer stopped or refused the transfer";
    case static_cast<int>(kEndCannotWrite): return "the file cannot be written here";
    case static_cast<int>(kEndTooLarge): return "the file is larger than 33153120 bytes, the most one transfer can carry";
  }
  return "the transfer ended";
}

void Configure(Communicator& hub, const HostOptions& o, TransferWatch& watch) {
  hub.SetUserName(o.server.userName);
  hub.ApplyServerSettings(o.server);
  hub.SetHP2PCallback(&watch);
  hub.SetReceiveNotifier(watch.Notifier());
  hub.SetSendNotifier(watch.Notifier());
}

bool Connect(Communicator& hub, const CString& peer, const HostOptions& o, TransferWatch& watch,
             const std::function<bool()>& stop) {
  std::printf("reaching %s through the rendezvous server %s:%d...\n", static_cast<const char*>(peer),
              static_cast<const char*>(o.server.rendezvousHost), o.server.rendezvousPort);
  std::fflush(stdout);
  if (!hub.StartHP2P(peer)) {
    std::printf("FAILED: the rendezvous server cannot be reached\n");
    return false;
  }
  // The unsigned difference of two tick counts stays right when the counter wraps to zero.
  DWORD began = ::GetTickCount();
  while (watch.rendezvous == 0 && ::GetTickCount() - began < o.connectTimeoutMs && !stop()) ::Sleep(50);
  // A failed rendezvous, the time limit and a stop request all end here, since each leaves a value
  // other than 1.
  if (watch.rendezvous != 1) {
    std::printf("FAILED: %s cannot be reached\n", static_cast<const char*>(peer));
    return false;
  }
  PeerRecord current = hub.Peers().CurrentPeer();
  std::printf("connected to %s at %s:%d\n", static_cast<const char*>(peer), static_cast<const char*>(current.address),
              current.port);
  std::fflush(stdout);
  return true;
}

// Waits for the end of the transfer, printing progress; `repeat` is called
// every few seconds until the transfer has started.
int AwaitEnd(TransferWatch& watch, const char* verb, const HostOptions& o, const std::function<bool()>& stop,
             const std::function<void()>& repeat) {
  DWORD began = ::GetTickCount(), lastPrint = began, lastRepeat = began;
  while (watch.result == 0) {
    if (stop()) {
      std::printf("FAILED: stopped\n");
      return 1;
    }
    DWORD now = ::GetTickCount();
    // The limit covers only the wait for the transfer to start, counted anew from this call. After
    // that the loop ends by a complete or ended message, or by a stop.
    if (!watch.started && now - began > o.connectTimeoutMs) {
      std::printf("FAILED: the peer did not answer\n");
      return 1;
    }
    // With a limit of 12000 ms, a fetch asks at 0, about 5 and about 10 seconds, and gives up just
    // after 12. A send passes no `repeat`, so it only waits.
    if (!watch.started && repeat && now - lastRepeat >= kRequestRepeatMs) {
      repeat();
      lastRepeat = now;
    }
    if (watch.started && now - lastPrint >= kProgressEveryMs) {
      std::printf("%s %u of %u bytes\n", verb, watch.done.load(), watch.size.load());
      std::fflush(stdout);
      lastPrint = now;
    }
    ::Sleep(50);
  }
  double seconds = (::GetTickCount() - began) / 1000.0;
  if (watch.result == 1) {
    std::printf("DONE: %s %u bytes in %.1f s\n", verb, watch.size.load(), seconds);
    return 0;
  }
  std::printf("FAILED: %s\n", EndText(watch.why));
  return 1;
}

int Fetch(const HostOptions& o, const std::function<bool()>& stop) {
  Communicator hub;
  TransferWatch watch;
  Configure(hub, o, watch);
  hub.SetReceiveFilePath(o.fetchInto);
  if (!Connect(hub, o.fetchFrom, o, watch, stop)) return 1;
  std::printf("fetching %s into %s\n", static_cast<const char*>(o.fetchPath), static_cast<const char*>(o.fetchInto));
  std::fflush(stdout);
  auto ask = [&] { hub.RequestPeerFile(o.fetchPath); };
  ask();
  int code = AwaitEnd(watch, "fetched", o, stop, ask);
  hub.Stop();
  return code;
}

// Cuts after the last separator of either kind: in "C:\a/b.txt" the slash at 4 beats the backslash
// at 2, which leaves "b.txt". Without a separator `cut` is -1, and Mid(0) gives the whole name.
CString BaseName(const CString& path) {
  int cut = path.ReverseFind('/');
  int back = path.ReverseFind('\\');
  if (back > cut) cut = back;
  return path.Mid(cut + 1);
}

int Send(const HostOptions& o, const std::function<bool()>& stop) {
  Communicator hub;
  TransferWatch watch;
  Configure(hub, o, watch);
  if (!Connect(hub, o.sendTo, o, watch, stop)) return 1;
  bool loggedIn = false;
  DWORD began = ::GetTickCount();
  // One login datagram may be lost on the way: ask again a few times.
  while (!loggedIn && ::GetTickCount() - began < o.connectTimeoutMs && !stop())
    loggedIn = hub.Rendezvous().AuthenticatePeerFolder(o.folderAccount, o.folderPassword, kLoginTryMs);
  if (!loggedIn) {
    std::printf("FAILED: the incoming folder of %s refused the login\n", static_cast<const char*>(o.sendTo));
    return 1;
  }
  CString name = o.sendName.IsEmpty() ? BaseName(o.sendFile) : o.sendName;
  std::printf("logged in; sending %s as %s\n", static_cast<const char*>(o.sendFile), static_cast<const char*>(name));
  std::fflush(stdout);
  if (!hub.SendFileWithRemoteName(o.sendFile, name)) {
    std::printf("FAILED: too many transfers at once\n");
    return 1;
  }
  int code = AwaitEnd(watch, "sent", o, stop, nullptr);
  hub.Stop();
  return code;
}

}  // namespace

bool WantsPeerAction(const HostOptions& o) { return !o.fetchFrom.IsEmpty() || !o.sendTo.IsEmpty(); }

// A fetch wins when both actions are set. Missing options give 2 before any hub is made; a failed
// transfer gives 1.
int RunPeerAction(const HostOptions& o, const std::function<bool()>& stop) {
  if (!o.fetchFrom.IsEmpty()) {
    if (o.fetchPath.IsEmpty() || o.fetchInto.IsEmpty()) {
      std::printf("FAILED: --fetch-from needs --fetch-path and --fetch-into\n");
      return 2;
    }
    return Fetch(o, stop);
  }
  if (o.sendFile.IsEmpty()) {
    std::printf("FAILED: --send-to needs --send-file\n");
    return 2;
  }
  return Send(o, stop);
}
