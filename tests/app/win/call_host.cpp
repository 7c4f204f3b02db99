// The test host that answers calls: it plays the resident window's part for
// the callee's call windows, with the same code (IncomingCalls). It logs a
// user in at the service with its own hub, takes the hub's call reports as
// plain notices, runs the question modally, answers or refuses as the user
// chose, shows the call window and hangs up when its "Hang Up" is pressed.
// Everything it decides is printed for the test that drives it, and so are
// its hub's traces of the calls ("trace: ...").
//
//   orvo5-callhost --user U --password P --web-host H --web-port N
//     --conference-host H --conference-port N --rendezvous-host H
//     --rendezvous-port N --stop-file F [--pattern 1] [--exit-after-ms N]
//
// With --pattern 1 its camera is the moving test picture (there is no
// camera here).
#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "CallMessages.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "IncomingCalls.h"
#include "NetTrace.h"
#include "TestPattern.h"
#include "VideoCallMedia.h"
#include "VideoFrameSource.h"

#include <afxwin.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

namespace media = orvo::media;
namespace net = orvo::net;
using orvo::app::CallKind;

class CCallHostApp : public CWinApp {
 public:
  CCallHostApp() : CWinApp("Orvo5CallHost") {}
};
CCallHostApp theApp;

constexpr UINT_PTR kStopTimer = 1;
constexpr UINT kStopPollMs = 100;

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class CCallHostWindow : public CWnd {
 public:
  CCallHostWindow(CString stopFile, DWORD exitAfterMs)
      : stopFile_(std::move(stopFile)), exitAfterMs_(exitAfterMs), began_(::GetTickCount()) {}

  bool Open() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "Orvo5 call host", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return false;
    calls_.SetReport([](const CString& line) { Say("%s", static_cast<const char*>(line)); });
    if (!calls_.Create()) return false;
    SetTimer(kStopTimer, kStopPollMs, nullptr);
    return true;
  }
  IncomingCalls& Calls() { return calls_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kVoiceCallRequestMessage:
        calls_.OnRequestNotice(CallKind::kVoice);
        return 0;
      case kVideoCallRequestMessage:
        calls_.OnRequestNotice(CallKind::kVideo);
        return 0;
      case kVoiceCallEndedMessage:
        calls_.OnEndedNotice(CallKind::kVoice);
        return 0;
      case kVideoCallEndedMessage:
        calls_.OnEndedNotice(CallKind::kVideo);
        return 0;
      case WM_TIMER:
        if (wParam == kStopTimer && StopWanted()) ::PostQuitMessage(0);
        return 0;
      case WM_DESTROY:
        calls_.Destroy();
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  bool StopWanted() const {
    if (exitAfterMs_ != 0 && ::GetTickCount() - began_ > exitAfterMs_) return true;
    return !stopFile_.IsEmpty() && ::GetFileAttributesA(stopFile_) != INVALID_FILE_ATTRIBUTES;
  }

  CString stopFile_;
  DWORD exitAfterMs_;
  DWORD began_;
  IncomingCalls calls_{*this};
};

std::map<std::string, std::string> ReadArguments(int argc, char** argv) {
  std::map<std::string, std::string> values;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strncmp(argv[i], "--", 2) == 0) values[argv[i] + 2] = argv[i + 1];
  }
  return values;
}

int Port(const std::map<std::string, std::string>& values, const char* key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : std::atoi(it->second.c_str());
}

CString Text(const std::map<std::string, std::string>& values, const char* key) {
  auto it = values.find(key);
  return it == values.end() ? CString() : CString(it->second.c_str());
}

}  // namespace

// The calls' traces, one line each; the others are left out.
void PrintCallTrace(const char* text) {
  std::string line(text);
  if (line.find("call") == std::string::npos) return;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  Say("trace: %s", line.c_str());
}

int main(int argc, char** argv) {
  const std::map<std::string, std::string> values = ReadArguments(argc, argv);
  net::SetNetTraceSink(&PrintCallTrace);
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int code = 1;
  {
    auto shared = std::make_shared<media::CallingHub>();
    media::CallingHub& hub = *shared;
    hub.SetUserName(Text(values, "user"));
    hub.SetPassword(Text(values, "password"));
    net::ServerSettings settings;
    settings.webServiceHost = Text(values, "web-host");
    settings.webServicePort = Port(values, "web-port");
    settings.conferenceHost = Text(values, "conference-host");
    settings.conferencePort = Port(values, "conference-port");
    settings.rendezvousHost = Text(values, "rendezvous-host");
    settings.rendezvousPort = Port(values, "rendezvous-port");
    hub.ApplyServerSettings(settings);
    hub.SetLocalWebPort(0);
    if (Port(values, "pattern") != 0) {
      if (auto* video = dynamic_cast<media::VideoCallMedia*>(hub.VideoCalls().Video()))
        video->SetFrameSource(std::make_shared<media::TestPatternSource>(320, 240, 15.0f));
    }
    CCallHostWindow window(Text(values, "stop-file"), static_cast<DWORD>(Port(values, "exit-after-ms")));
    if (window.Open()) {
      hub.SetOwnerWindow(window.GetSafeHwnd());
      window.Calls().UseHub(shared);
      if (hub.Start()) {
        Say("logged in as %s", static_cast<const char*>(Text(values, "user")));
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
          // The call windows are modeless dialogs: their keys (Escape) first.
          HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
          if (top == nullptr || !::IsDialogMessageA(top, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
          }
        }
        code = 0;
      } else {
        Say("login failed");
      }
      window.Calls().HubStopping();
      hub.Stop();
      window.DestroyWindow();
    }
  }
  ::CoUninitialize();
  net::SetNetTraceSink(nullptr);
  Say("stopped");
  return code;
}
