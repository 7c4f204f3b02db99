// Console host of one hub and its calls: logs in to the service, keeps the push
// channel and the UDP transport, runs the built-in web server, prints the
// server messages that arrive, and stops cleanly on Ctrl+C or a stop file.
// When the push channel cannot be opened it stops and starts the service
// again, up to five login attempts apart by the retry interval.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallingHub.h"
#include "HostOptions.h"
#include "LoginAttempts.h"
#include "MediaMessages.h"
#include "PeerActions.h"
#include "MessageText.h"
#include "VideoCallAction.h"
#include "VoiceCallAction.h"
#ifdef ORVO_HOST_WEB_SERVER
#include "BuiltInWebServer.h"
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

using namespace orvo::net;
using orvo::media::CallingHub;

namespace {

std::atomic<bool> g_stop{false};
std::atomic<bool> g_restart{false};

BOOL WINAPI OnConsoleControl(DWORD) {
  g_stop = true;
  return TRUE;
}

// Every way the host can end says so in its output: a crash and an
// exception nobody caught print a line before the process ends.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  std::printf("FAILED: the host crashed (exception 0x%08lx at %p)\n",
              static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
              info->ExceptionRecord->ExceptionAddress);
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  std::printf("FAILED: the host ended by an exception nobody caught\n");
  std::abort();
}

// Output goes to files and pipes in tests: unbuffered, so that a host that
// is ended or crashes has shown everything it printed.
void PrepareOutput() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  ::SetUnhandledExceptionFilter(OnCrash);
  std::set_terminate(OnTerminate);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPushChannelFailedMessage) {
    g_restart = true;
    return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateOwnerWindow() {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = OwnerProc;
  cls.hInstance = ::GetModuleHandleA(nullptr);
  cls.lpszClassName = "Orvo5ConsoleHostOwner";
  ::RegisterClassA(&cls);
  return ::CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
}

std::string Printable(const CString& text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') out += "\\r";
    else if (*p == '\n') out += "\\n";
    else out += *p;
  }
  return out;
}

CString FirstTwoLines(const CString& text) {
  std::vector<CString> lines = orvo::net::SplitLines(text);
  CString out;
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i) out += (i ? " " : "") + lines[i];
  return out;
}

class Host {
 public:
  Host(const HostOptions& options, HWND owner) : options_(options), owner_(owner) {}

  // Handles window messages and looks at the stop signals for up to ms;
  // false when the host is to end.
  bool Idle(std::uint32_t ms) {
    DWORD until = ::GetTickCount() + ms;
    do {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
      if (StopRequested()) return false;
    } while (static_cast<LONG>(until - ::GetTickCount()) > 0);
    return true;
  }

  bool StopRequested() {
    if (g_stop) return true;
    if (!options_.stopFile.IsEmpty() && ::GetFileAttributesA(options_.stopFile) != INVALID_FILE_ATTRIBUTES) {
      g_stop = true;
      return true;
    }
    if (options_.exitAfterMs && ::GetTickCount() - began_ >= options_.exitAfterMs) {
      g_stop = true;
      return true;
    }
    return false;
  }

  // Starts a fresh hub with up to `attempts` logins.
  bool StartService(int attempts) {
    return RunLoginAttempts(
        attempts, options_.retryIntervalMs,
        [&] {
          hub_.reset();
          hub_ = MakeHub();
          std::printf("logging in as %s at %s:%d...\n", static_cast<const char*>(options_.server.userName),
                      static_cast<const char*>(options_.server.webServiceHost), options_.server.webServicePort);
          bool ok = hub_->Start();
          std::printf(ok ? "logged in; push channel http://%s:%d/qjsdl/..., UDP port %d\n" : "login failed\n",
                      static_cast<const char*>(options_.server.conferenceHost), options_.server.conferencePort,
                      hub_->Transport().LocalPort());
          std::fflush(stdout);
          return ok;
        },
        [&](std::uint32_t ms) { return Idle(ms); });
  }

  int Run() {
    began_ = ::GetTickCount();
    if (WantsPeerAction(options_)) return RunPeerAction(options_, [this] { return StopRequested(); });
    if (video_.Calling()) return RunVideoCall();
    if (voice_.Calling()) return RunVoiceCall();
    if (!StartService(options_.startAttempts)) {
      hub_.reset();
      return 1;
    }
    if (video_.Answering()) video_.Attach(*hub_);
    if (voice_.Answering()) voice_.Attach(*hub_);
    while (Idle(video_.Answering() || voice_.Answering() ? 20 : 200)) {
      if (g_restart.exchange(false)) {
        std::printf("push channel could not be opened: restarting the service\n");
        video_.Finish();
        hub_->Stop();
        if (!StartService(kRestartLoginAttempts)) break;
        if (video_.Answering()) video_.Attach(*hub_);
        if (voice_.Answering()) voice_.Attach(*hub_);
      }
      if (video_.Answering()) video_.Poll();
      if (voice_.Answering()) voice_.Poll();
    }
    if (video_.Answering()) video_.Finish();
    if (voice_.Answering()) voice_.Finish();
    std::printf("stopping...\n");
    hub_->Stop();
    workers_->Cut();
    hub_.reset();
    std::printf("stopped\n");
    return 0;
  }

 private:
  // A caller's video call: like a hand-over window, the hub does not log in;
  // it reaches the peer through the rendezvous server.
  int RunVideoCall() {
    hub_ = MakeHub();
    video_.Attach(*hub_);
    bool ok = video_.StartCall();
    while (ok && Idle(20) && video_.Poll()) {
    }
    video_.Finish();
    hub_->Stop();
    hub_.reset();
    std::printf("stopped\n");
    return ok ? 0 : 1;
  }

  // A caller's voice call, the same way.
  int RunVoiceCall() {
    hub_ = MakeHub();
    voice_.Attach(*hub_);
    bool ok = voice_.StartCall();
    while (ok && Idle(20) && voice_.Poll()) {
    }
    voice_.Finish();
    hub_->Stop();
    hub_.reset();
    std::printf("stopped\n");
    return ok ? 0 : 1;
  }

  std::unique_ptr<CallingHub> MakeHub() {
    auto hub = std::make_unique<CallingHub>();
    hub->SetUserName(options_.server.userName);
    hub->SetPassword(options_.server.password);
    hub->SetHostName(options_.hostName);
    hub->ApplyServerSettings(options_.server);
    hub->SetLocalWebPort(options_.localWebPort);
    if (!options_.publicFolder.IsEmpty()) hub->SetPublicFolderPath(options_.publicFolder);
    if (!options_.protectedFolder.IsEmpty()) hub->SetProtectedFolderPath(options_.protectedFolder);
    if (!options_.protectedUser.IsEmpty()) hub->SetProtectedFolderUser(options_.protectedUser);
    if (!options_.protectedPassword.IsEmpty()) hub->SetProtectedFolderPassword(options_.protectedPassword);
    if (!options_.incomingFolder.IsEmpty()) hub->SetIncomingFolderPath(options_.incomingFolder);
    if (!options_.incomingUser.IsEmpty()) hub->SetIncomingFolderUser(options_.incomingUser);
    if (!options_.incomingPassword.IsEmpty()) hub->SetIncomingFolderPassword(options_.incomingPassword);
    if (!options_.hostedFolder.IsEmpty()) hub->SetHostedFolderPath(options_.hostedFolder);
    hub->EnableSharedFolders(static_cast<std::uint8_t>(options_.sharedFolders));
    hub->EnableIncomingFolder(static_cast<std::uint8_t>(options_.incomingFolderOn));
    hub->SetOwnerWindow(owner_);
    hub->SetMessageWorkers(workers_);
#ifdef ORVO_HOST_WEB_SERVER
    if (options_.webServer) {
      hub->SetWebServerFactory(orvo::net::MakeBuiltInWebServerFactory([](const CString& line) {
        std::printf("%s\n", static_cast<const char*>(line));
        std::fflush(stdout);
      }));
    }
#endif
    // Server messages are shown as they arrive, before the hub handles
    // them. Relayed requests and pushed downloads only by their first two
    // lines: a relayed request's further lines carry a friend's credentials.
    hub->SetServerMessageObserver([](std::uint8_t type, const CString& from, const CString& text) {
      if (type == kGetPageType || type == kSendFilesType) {
        std::printf("%s %s\n", type == kGetPageType ? "relayed request" : "pushed download",
                    Printable(FirstTwoLines(text)).c_str());
      } else {
        std::printf("server message %d from %s: %s\n", type,
                    from.IsEmpty() ? "the push channel" : static_cast<const char*>(from), Printable(text).c_str());
      }
      std::fflush(stdout);
    });
    return hub;
  }

  HostOptions options_;
  HWND owner_;
  // Relayed answers and pushed downloads outlive a restart's hub, as in the
  // program's window; the host's end cuts them.
  std::shared_ptr<orvo::net::MessageWorkers> workers_ = std::make_shared<orvo::net::MessageWorkers>();
  std::unique_ptr<CallingHub> hub_;
  VideoCallAction video_{options_.video};
  VoiceCallAction voice_{options_.voice};
  DWORD began_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  PrepareOutput();
  std::printf("console host started (process %lu)\n", static_cast<unsigned long>(::GetCurrentProcessId()));
  HostOptions options;
  FillServerSettingsDefaults(options.server);
  std::string error;
  if (!ParseHostCommandLine(options, argc, argv, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), HostUsage());
    return 2;
  }
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  // A console host has nobody to click a message box away: the voice
  // path's messages are printed, and the host goes on.
  orvo::media::SetMediaErrorHandler([](const CString& text, const CString& caption, unsigned) {
    std::printf("media error: %s: %s\n", static_cast<const char*>(caption), static_cast<const char*>(text));
    std::fflush(stdout);
  });
  HWND owner = CreateOwnerWindow();
  int code = 1;
  try {
    Host host(options, owner);
    code = host.Run();
  } catch (...) {
    std::printf("FAILED: the host ended by an exception\n");
  }
  if (owner) ::DestroyWindow(owner);
  return code;
}
