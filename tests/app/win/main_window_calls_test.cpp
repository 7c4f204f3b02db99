// The resident program as the service's peers and friends meet it, against
// a fresh stand-in of the service: a copy of Orvo5.exe logged in as brisk
// answers a friend's relayed request from its shared folder, takes a pushed
// file into its incoming folder, asks its user about voice and video calls
// from console hosts (deny, answer, busy, hang-up from either side),
// uploads a Hosted Folder up to the size limit and refuses one byte more,
// and logs out and in again when the machine resumes from standby.
#include "resident_fixture.h"  // first: Winsock 2 before <windows.h>

#include "AppTexts.h"
#include "CallerFlow.h"
#include "dialog_driver.h"
#include "png_file.h"
#include "resource.h"
#include "screen_capture.h"
#include "window_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using namespace orvo::app;

constexpr char kVoiceCaption[] = "Orvo5 Call";
constexpr char kVideoCaption[] = "Orvo5 Video Call";
// Control ids of the call windows.
constexpr int kStatus = 202;
constexpr int kAnswer = 1013;
constexpr int kHangUp = 1013;
constexpr int kDeny = 1014;
constexpr int kCallText = 1029;
constexpr int kRemotePicture = 1032;
constexpr DWORD kStepMs = Orvo5Process::kStepTimeoutMs;
// What the console host says when it calls.
constexpr char kVoiceCallText[] = "Voice call from tovik";
constexpr char kVideoCallText[] = "Hello from the console host";

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The whole screen, with every window on it.
void PhotographScreen(const std::string& name) {
  const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(WritePng(name, CaptureScreen(screen))) << name;
}

class MainWindowCallsTest : public ResidentProgramTest {
 protected:
  static void SetUpTestSuite() { OpenSuite("residentcalls"); }
  static void TearDownTestSuite() { CloseSuite(); }

  // A console host that calls brisk with `arguments` ("--voice-call brisk
  // ..."); its output goes to <name>.log.
  void StartCaller(PeerProcess& caller, const std::string& arguments, const std::string& name) {
    const char* exe = std::getenv("ORVO5HOST_EXE");
    ASSERT_NE(nullptr, exe) << "ORVO5HOST_EXE not set";
    ASSERT_TRUE(caller.Start(exe, PeerLoginArguments(*standin_, "tovik", "lumo") + " " + arguments,
                             WindowsPath(root_ + "/" + name + ".stop"), WindowsPath(root_ + "/" + name + ".log")))
        << exe << " did not start";
  }

  // A voice caller of `seconds` ("--voice-call brisk --voice-seconds ..."):
  // started, its question answered in the program, and the call running
  // on the caller's side.
  void AnswerVoiceCaller(Orvo5Process& p, PeerProcess& caller, const char* seconds, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(StartCaller(caller, std::string("--voice-call brisk --voice-seconds ") + seconds, name));
    HWND question = WaitForCallWindow(p, kVoiceCaption, kVoiceCallText);
    ASSERT_NE(nullptr, question) << p.LastTreeText() << "\ncaller:\n" << caller.Log();
    PressDialogButton(question, kAnswer);
    ASSERT_TRUE(caller.WaitForLog("voice call running", kStepMs)) << caller.Log();
  }

  // The question for a call (a top-level dialog of the program with that
  // caption and the caller's text); null after the time-out.
  static HWND WaitForCallWindow(Orvo5Process& p, const char* caption, const char* text) {
    const WindowInfo* w = p.WaitForWindow(
        [&](const WindowInfo& info) { return IsDialogTitled(info, caption) && ChildText(info.hwnd, kCallText) == text; });
    return w != nullptr ? w->hwnd : nullptr;
  }

  // Waits until `window` is hidden (or gone).
  static bool WaitHidden(Orvo5Process& p, HWND window) {
    return p.WaitForWindow([&](const WindowInfo&) { return !::IsWindowVisible(window); }) != nullptr;
  }

  // Whether the window shows a coloured picture on the screen (an empty
  // player is plain white or black; the test picture has coloured bars).
  static bool ShowsColour(HWND window) {
    RECT r;
    if (!::GetWindowRect(window, &r)) return false;
    const Image shot = CaptureScreen(r);
    std::size_t coloured = 0;
    for (std::size_t i = 0; i + 2 < shot.pixels.size(); i += shot.channels) {
      const int hi = std::max({shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]});
      const int lo = std::min({shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]});
      if (hi - lo > 100) ++coloured;
    }
    return shot.width > 0 && coloured * 5 >= static_cast<std::size_t>(shot.width) * shot.height;
  }

  static bool TopMost(HWND window) {
    return (static_cast<DWORD>(::GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_TOPMOST) != 0;
  }
};

// A friend's browser asks for brisk's page: the service relays the request
// and the program answers from its public shared folder with the file's
// bytes. Then the service pushes a file: it lands whole in the incoming
// folder, under the sender's subfolder.
TEST_F(MainWindowCallsTest, RelayedRequestAndPushedFile) {
  const std::string folder = root_ + "/files";
  std::filesystem::create_directories(folder + "/public");
  std::filesystem::create_directories(folder + "/incoming");
  std::ofstream(folder + "/public/hello.txt", std::ios::binary) << "Hello from Orvo5\r\n";
  Install("files", "psfPath=" + WindowsPath(folder + "/public") + "\r\nifPath=" + WindowsPath(folder + "/incoming") +
                       "\r\nenableSharedFolders=1\r\nenableIncomingFolder=1\r\n");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);

  long since = standin_->LastSeq();
  std::string reply;
  ASSERT_EQ(200, standin_->Request("POST", "/control/relay?user=brisk&path=" + Escape("/_PUB_/hello.txt"), "", reply))
      << reply;
  const std::string id = JsonField(reply, "id");
  ASSERT_FALSE(id.empty()) << reply;
  const std::string upload = standin_->Wait("upload", since, "&id=" + id, 60);
  ASSERT_FALSE(upload.empty()) << "the program did not answer the relayed request";
  EXPECT_NE(std::string::npos, upload.find(Base64("Hello from Orvo5\r\n"))) << upload;

  since = standin_->LastSeq();
  const std::string body = "{\"files\":[{\"name\":\"C:\\\\docs\\\\a.txt\",\"data_b64\":\"" +
                           Base64("hello\r\nfriend") + "\"}]}";
  std::string offered;
  ASSERT_EQ(200, standin_->Request("POST", "/control/download?user=brisk&subfolder=" + Escape("from friend"), body,
                                   offered))
      << offered;
  const std::string arrived = folder + "/incoming/from friend/a.txt";
  EXPECT_NE(nullptr, p.WaitForWindow([&](const WindowInfo&) { return FileText(arrived) == "hello\r\nfriend"; }))
      << "the incoming folder holds: \"" << FileText(arrived) << "\"";
  Exit(p, main);
}

// Voice calls from console hosts: the question is a top-most window over
// the main window; "Deny" refuses (the caller hears "denied"); "Answer"
// starts the call and shows the call window with the caller's text and
// "Connected."; a second caller meanwhile hears "busy"; "Hang Up" ends the
// call at the caller. A caller that hangs up itself ends the call window,
// and so does one that ends at once without its hang-up. Exit during a call
// hangs it up at the caller.
TEST_F(MainWindowCallsTest, VoiceCallsDeniedAnsweredBusyAndHungUp) {
  const std::string folder = Install("voice");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  {
    SCOPED_TRACE("denied");
    PeerProcess caller;
    StartCaller(caller, "--voice-call brisk --voice-seconds 600", "voice-denied");
    HWND question = WaitForCallWindow(p, kVoiceCaption, kVoiceCallText);
    ASSERT_NE(nullptr, question) << p.LastTreeText() << "\ncaller:\n" << caller.Log();
    EXPECT_TRUE(TopMost(question));
    Record("the voice call's question", FormatWindowTree(ReadAllWindows(p.Pid())));
    PhotographScreen("voice_request_over_main_window.png");
    PressDialogButton(question, kDeny);
    EXPECT_TRUE(caller.WaitForLog("voice call refused (denied)", kStepMs)) << caller.Log();
  }
  PeerProcess caller;
  ASSERT_NO_FATAL_FAILURE(AnswerVoiceCaller(p, caller, "600", "voice-answered"));
  HWND call = WaitForCallWindow(p, kVoiceCaption, kVoiceCallText);
  ASSERT_NE(nullptr, call) << p.LastTreeText();
  EXPECT_EQ(kCallConnectedText, ChildText(call, kStatus));
  Record("the voice call running", FormatWindowTree(ReadAllWindows(p.Pid())));
  PhotographScreen("voice_call_in_progress.png");
  {
    SCOPED_TRACE("a second caller meanwhile");
    PeerProcess second;
    StartCaller(second, "--voice-call brisk --voice-seconds 600", "voice-busy");
    EXPECT_TRUE(second.WaitForLog("voice call refused (busy)", kStepMs)) << second.Log();
    EXPECT_TRUE(::IsWindowVisible(call)) << "the running call was disturbed";
  }
  PressDialogButton(call, kHangUp);
  EXPECT_TRUE(caller.WaitForLog("voice call disconnected", kStepMs)) << caller.Log();
  EXPECT_TRUE(WaitHidden(p, call)) << p.LastTreeText();
  {
    SCOPED_TRACE("the caller hangs up");
    PeerProcess brief;
    ASSERT_NO_FATAL_FAILURE(AnswerVoiceCaller(p, brief, "2", "voice-brief"));
    ASSERT_TRUE(brief.WaitForLog("voice call: hung up", kStepMs)) << brief.Log();
    EXPECT_TRUE(WaitHidden(p, call)) << "the call window stays after the caller hung up:\n" << p.LastTreeText();
  }
  {
    SCOPED_TRACE("the caller ends at once and its hang-up never comes");
    PeerProcess gone;
    ASSERT_NO_FATAL_FAILURE(AnswerVoiceCaller(p, gone, "600", "voice-gone"));
    ASSERT_TRUE(WaitForCallWindow(p, kVoiceCaption, kVoiceCallText) != nullptr) << p.LastTreeText();
    gone.Kill();
    // The silence ends the call (30 s), and nobody answers its hang-up.
    EXPECT_TRUE(WaitHidden(p, call)) << "the call window stays after its caller went:\n" << p.LastTreeText();
  }
  SCOPED_TRACE("Exit during a call");
  PeerProcess last;
  ASSERT_NO_FATAL_FAILURE(AnswerVoiceCaller(p, last, "600", "voice-exit"));
  Exit(p, main);
  EXPECT_TRUE(last.WaitForLog("voice call disconnected", kStepMs)) << last.Log();
}

// A video call from a console host whose camera is the test picture:
// the question is top-most over the main window, "Answer" shows the call
// window with "Connected.", a second video caller hears "busy", and the
// caller's hang-up hides the call window.
TEST_F(MainWindowCallsTest, VideoCallAnsweredAndEndedByTheCaller) {
  const std::string folder = Install("video");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  PeerProcess caller;
  StartCaller(caller, "--video-call brisk --video-seconds 600", "video-caller");
  HWND question = WaitForCallWindow(p, kVideoCaption, kVideoCallText);
  ASSERT_NE(nullptr, question) << p.LastTreeText() << "\ncaller:\n" << caller.Log();
  EXPECT_TRUE(TopMost(question));
  Record("the video call's question", FormatWindowTree(ReadAllWindows(p.Pid())));
  PhotographScreen("video_request_over_main_window.png");
  PressDialogButton(question, kAnswer);
  ASSERT_TRUE(caller.WaitForLog("video call running", kStepMs)) << caller.Log();
  HWND call = WaitForCallWindow(p, kVideoCaption, kVideoCallText);
  ASSERT_NE(nullptr, call) << p.LastTreeText();
  EXPECT_EQ(kCallConnectedText, ChildText(call, kStatus));
  {
    SCOPED_TRACE("a second caller meanwhile");
    PeerProcess second;
    StartCaller(second, "--video-call brisk --video-seconds 600", "video-busy");
    EXPECT_TRUE(second.WaitForLog("video call: refused (busy)", kStepMs)) << second.Log();
    EXPECT_TRUE(::IsWindowVisible(call)) << "the running call was disturbed";
  }
  // The caller's test picture reaches the call window before it is
  // photographed.
  HWND remote = ::GetDlgItem(call, kRemotePicture);
  EXPECT_NE(nullptr, p.WaitForWindow([&](const WindowInfo&) { return ShowsColour(remote); }))
      << "the caller's picture did not come";
  Record("the video call running", FormatWindowTree(ReadAllWindows(p.Pid())));
  PhotographScreen("video_call_in_progress.png");
  caller.Stop();
  EXPECT_NE(std::string::npos, caller.Log().find("video summary")) << caller.Log();
  EXPECT_TRUE(WaitHidden(p, call)) << "the call window stays after the caller hung up:\n" << p.LastTreeText();
  Exit(p, main);
}

// The Hosted Folder's limit: 10,000,000 bytes are uploaded, one byte more
// is refused with the limit's box and reaches nothing.
TEST_F(MainWindowCallsTest, HostedFolderUpToTheLimit) {
  const std::string folder = Install("hosted");
  {
    std::ofstream(folder + "/hosted/big.bin", std::ios::binary);
  }
  std::filesystem::resize_file(folder + "/hosted/big.bin", 10000000);
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  HWND shared = PageHolding(main, IDC_SF_SYNC);
  ASSERT_NE(nullptr, shared);
  auto upload = [&] {
    ::PostMessageA(shared, WM_COMMAND, MAKEWPARAM(IDC_SF_SYNC, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(shared, IDC_SF_SYNC)));
  };
  long since = standin_->LastSeq();
  upload();
  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, kHostedFolderUploadedText);
  ASSERT_NE(nullptr, box) << p.LastTreeText();
  PressDialogButton(box->hwnd, IDOK);
  EXPECT_EQ(1, standin_->Count("command", since, "&name=syncFolder"));

  std::ofstream(folder + "/hosted/one.bin", std::ios::binary) << "1";
  since = standin_->LastSeq();
  upload();
  box = p.WaitForTopLevel(kDialogClass, kHostedFolderTooLargeText);
  ASSERT_NE(nullptr, box) << p.LastTreeText();
  Record("the limit's box", p.LastTreeText());
  PressDialogButton(box->hwnd, IDOK);
  EXPECT_EQ(0, standin_->Count("command", since, "&name=syncFolder")) << "a folder above the limit was uploaded";
  Exit(p, main);
}

// The machine resumes from standby (both resume events): the service logs
// out and in again, and the window says that it runs. A video call that
// runs then ends at both ends: the caller is told, and the call window
// goes; a question that is up then goes too, as its call can no longer be
// answered.
TEST_F(MainWindowCallsTest, ResumeFromStandbyLogsInAgain) {
  const std::string folder = Install("resume");
  Orvo5Process p;
  HWND main = StartLoggedIn(p, folder);
  ASSERT_NE(nullptr, main);
  PeerProcess caller;
  StartCaller(caller, "--video-call brisk --video-seconds 600", "resume-caller");
  HWND question = WaitForCallWindow(p, kVideoCaption, kVideoCallText);
  ASSERT_NE(nullptr, question) << p.LastTreeText() << "\ncaller:\n" << caller.Log();
  PressDialogButton(question, kAnswer);
  ASSERT_TRUE(caller.WaitForLog("video call running", kStepMs)) << caller.Log();
  HWND call = WaitForCallWindow(p, kVideoCaption, kVideoCallText);
  ASSERT_NE(nullptr, call) << p.LastTreeText();
  PeerProcess asking;
  for (WPARAM event : {WPARAM{7}, WPARAM{6}}) {
    SCOPED_TRACE(event == 7 ? "resume after suspend" : "resume after a critical suspend");
    HWND voiceQuestion = nullptr;
    if (event == 6) {
      StartCaller(asking, "--voice-call brisk --voice-seconds 600", "resume-asking");
      voiceQuestion = WaitForCallWindow(p, kVoiceCaption, kVoiceCallText);
      ASSERT_NE(nullptr, voiceQuestion) << p.LastTreeText() << "\ncaller:\n" << asking.Log();
    }
    const long since = standin_->LastSeq();
    ::PostMessageA(main, WM_POWERBROADCAST, event, 0);
    const std::string logout = standin_->Wait("command", since, "&name=logout", 60);
    EXPECT_FALSE(logout.empty()) << "the stand-in saw no logout";
    EXPECT_FALSE(standin_->Wait("command", since, "&name=login", 60).empty()) << "the stand-in saw no login";
    EXPECT_FALSE(standin_->Wait("push-open", since, "&user=brisk", 60).empty()) << "no push channel after the resume";
    EXPECT_NE(nullptr, p.WaitForTopLevel(kDialogClass, kRunningText)) << p.LastTreeText();
    if (event == 7) {
      EXPECT_TRUE(caller.WaitForLog("video call disconnected", kStepMs)) << caller.Log();
      EXPECT_TRUE(WaitHidden(p, call)) << "the call window stays after the service restarted:\n" << p.LastTreeText();
    } else {
      EXPECT_TRUE(WaitHidden(p, voiceQuestion)) << "the question stays after the service restarted:\n"
                                                << p.LastTreeText();
    }
  }
  // Other power events change nothing.
  const long since = standin_->LastSeq();
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutA(main, WM_POWERBROADCAST, 4 /* suspend */, 0, SMTO_ABORTIFHUNG, kStepMs, &answer);
  EXPECT_EQ(TRUE, static_cast<BOOL>(answer));
  EXPECT_EQ(0, standin_->Count("command", since, "&name=logout"));
  Exit(p, main);
}

}  // namespace
}  // namespace orvo::test
