// The test host that answers calls: it plays the resident window's part for
// the callee's call windows. It logs a user in at the service with its own
// hub, takes the hub's call reports as posted messages (a request's caller
// and text as heap copies that the handler deletes), runs the question
// modally, answers or refuses as the user chose, shows the call window and
// hangs up when its "Hang Up" is pressed. Everything it decides is printed
// for the test that drives it.
//
//   orvo5-callhost --user U --password P --web-host H --web-port N
//     --conference-host H --conference-port N --rendezvous-host H
//     --rendezvous-port N --stop-file F [--pattern 1] [--exit-after-ms N]
//
// With --pattern 1 its camera is the moving test picture (there is no
// camera here).
#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "CallMessages.h"
#include "CallQuality.h"
#include "CallRequestDialog.h"
#include "CallResources.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "IncomingCallDialogs.h"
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

class CCallHostApp : public CWinApp {
 public:
  CCallHostApp() : CWinApp("Orvo5CallHost") {}
};
CCallHostApp theApp;

constexpr UINT_PTR kStopTimer = 1;
constexpr UINT kStopPollMs = 100;
constexpr char kConnectedText[] = "Connected.";

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class CCallHostWindow : public CWnd,
                        public media::CallBackAudioChat,
                        public media::CallBackCall,
                        public media::IncomingAudioCallHandler,
                        public media::IncomingCallHandler {
 public:
  CCallHostWindow(media::CallingHub& hub, CString stopFile, DWORD exitAfterMs)
      : hub_(hub), stopFile_(std::move(stopFile)), exitAfterMs_(exitAfterMs), began_(::GetTickCount()) {}

  bool Open() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "Orvo5 call host", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return false;
    window_ = m_hWnd;
    voiceWindow_.SetHandler(this);
    videoWindow_.SetHandler(this);
    if (!voiceWindow_.CreateModeless(this) || !videoWindow_.CreateModeless(this)) return false;
    SetTimer(kStopTimer, kStopPollMs, nullptr);
    return true;
  }

  // The managers' reports, on the hub's threads: posted only.
  void OnChatRequest(const net::PeerRecord& caller, const CString& text) override {
    PostRequest(kVoiceCallRequestMessage, caller, text);
  }
  void OnChatAccepted() override {}
  void OnChatDenied() override {}
  void OnChatBusy() override {}
  void OnChatDisconnected() override { ::PostMessageA(window_, kVoiceCallEndedMessage, 0, 0); }
  void OnCallRequest(const net::PeerRecord& caller, const CString& text) override {
    PostRequest(kVideoCallRequestMessage, caller, text);
  }
  void OnCallAccepted() override {}
  void OnCallDenied() override {}
  void OnCallBusy() override {}
  void OnCallDisconnected() override { ::PostMessageA(window_, kVideoCallEndedMessage, 0, 0); }

  // "Hang Up" in a call window.
  void EndIncomingAudioCall() override {
    hub_.VoiceCalls().HangUp();
    voiceWindow_.ShowWindow(SW_HIDE);
    Say("voice call hung up");
  }
  void IncomingAudioCallIdle() override {}
  void EndIncomingCall() override {
    hub_.VideoCalls().HangUp();
    hub_.VideoCalls().StopAudio();
    hub_.VideoCalls().StopVideo();
    videoWindow_.ShowWindow(SW_HIDE);
    Say("video call hung up");
  }
  void IncomingCallIdle() override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kVoiceCallRequestMessage:
        OnVoiceRequest(TakeCaller(wParam), TakeText(lParam));
        return 0;
      case kVideoCallRequestMessage:
        OnVideoRequest(TakeCaller(wParam), TakeText(lParam));
        return 0;
      case kVoiceCallEndedMessage:
        voiceWindow_.ShowWindow(SW_HIDE);
        Say("voice call ended");
        return 0;
      case kVideoCallEndedMessage:
        videoWindow_.ShowWindow(SW_HIDE);
        hub_.VideoCalls().StopAudio();
        hub_.VideoCalls().StopVideo();
        Say("video call ended");
        return 0;
      case WM_TIMER:
        if (wParam == kStopTimer && StopWanted()) ::PostQuitMessage(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void PostRequest(UINT message, const net::PeerRecord& caller, const CString& text) {
    auto record = std::make_unique<net::PeerRecord>(caller);
    auto copy = std::make_unique<CString>(text);
    if (::PostMessageA(window_, message, reinterpret_cast<WPARAM>(record.get()), reinterpret_cast<LPARAM>(copy.get()))) {
      record.release();
      copy.release();
    }
  }
  static std::unique_ptr<net::PeerRecord> TakeCaller(WPARAM wParam) {
    return std::unique_ptr<net::PeerRecord>(reinterpret_cast<net::PeerRecord*>(wParam));
  }
  static std::unique_ptr<CString> TakeText(LPARAM lParam) {
    return std::unique_ptr<CString>(reinterpret_cast<CString*>(lParam));
  }

  void OnVoiceRequest(std::unique_ptr<net::PeerRecord> caller, std::unique_ptr<CString> text) {
    Say("voice request: %s", static_cast<const char*>(*text));
    CAudioChatRequestDialog question(this);
    question.SetCallMessage(*text);
    const INT_PTR answer = question.DoModal();
    Say("voice request answered %d", static_cast<int>(answer));
    if (answer == IDC_CALL_ANSWER) {
      hub_.VoiceCalls().AcceptChat(*caller);
      voiceWindow_.ShowCall(*text, kConnectedText);
      Say(hub_.VoiceCalls().InChat() ? "voice call running" : "voice call: the answer was not sent");
    } else if (answer == IDC_CALL_DENY) {
      hub_.VoiceCalls().DenyChat(*caller);
    }
  }

  void OnVideoRequest(std::unique_ptr<net::PeerRecord> caller, std::unique_ptr<CString> text) {
    const int asked = hub_.VideoCalls().Bandwidth();
    Say("video request (bw %d): %s", asked, static_cast<const char*>(*text));
    CVideoCallRequestDialog question(this);
    question.SetCallMessage(*text);
    const INT_PTR answer = question.DoModal();
    Say("video request answered %d", static_cast<int>(answer));
    if (answer == IDC_CALL_ANSWER) {
      hub_.VideoCalls().SetRemoteVideoWindow(videoWindow_.RemotePicture());
      hub_.VideoCalls().SetLocalVideoWindow(videoWindow_.LocalPicture());
      hub_.VideoCalls().AcceptCall(*caller);
      const int quality = orvo::app::AnsweredVideoQuality(asked);
      const bool video = hub_.VideoCalls().StartVideo(quality);
      const bool audio = hub_.VideoCalls().StartAudio();
      videoWindow_.ShowCall(*text, kConnectedText);
      Say("video call running at %d: video %s, audio %s", quality, video ? "on" : "off", audio ? "on" : "off");
    } else if (answer == IDC_CALL_DENY) {
      hub_.VideoCalls().DenyCall(*caller);
    }
  }

  bool StopWanted() const {
    if (exitAfterMs_ != 0 && ::GetTickCount() - began_ > exitAfterMs_) return true;
    return !stopFile_.IsEmpty() && ::GetFileAttributesA(stopFile_) != INVALID_FILE_ATTRIBUTES;
  }

  media::CallingHub& hub_;
  CString stopFile_;
  DWORD exitAfterMs_;
  DWORD began_;
  HWND window_ = nullptr;
  CAudioChatIncomingDialog voiceWindow_;
  CVideoCallIncomingDialog videoWindow_;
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

int main(int argc, char** argv) {
  const std::map<std::string, std::string> values = ReadArguments(argc, argv);
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int code = 1;
  {
    media::CallingHub hub;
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
    CCallHostWindow window(hub, Text(values, "stop-file"), static_cast<DWORD>(Port(values, "exit-after-ms")));
    if (window.Open()) {
      hub.SetOwnerWindow(window.GetSafeHwnd());
      hub.VoiceCalls().SetEventSink(&window);
      hub.VideoCalls().SetEventSink(&window);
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
      hub.VoiceCalls().SetEventSink(nullptr);
      hub.VideoCalls().SetEventSink(nullptr);
      hub.Stop();
      window.DestroyWindow();
    }
  }
  ::CoUninitialize();
  Say("stopped");
  return code;
}
