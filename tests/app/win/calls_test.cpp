// The call windows end to end, as a web page starts them: Orvo5.exe
// "<peer>:/_AUDIO_/<text>" and "<peer>:/_VIDEO_/<quality>/<text>" against
// the stand-in of the service. The peer is a console host that answers (and
// sends its test picture as its camera), or the test host that answers
// calls with the callee's windows, as the resident window would; the test
// presses their buttons as a user would and reads what they print.
//
// Every run first asks "Call <peer>?": nothing reaches the service or the
// peer before the user says Call.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "AppTexts.h"
#include "CallerFlow.h"
#include "CallingHub.h"
#include "NetTrace.h"
#include "TestPattern.h"
#include "dialog_driver.h"
#include "handover_fixture.h"
#include "message_pump.h"
#include "orvo5_process.h"
#include "peer_hubs.h"
#include "peer_processes.h"
#include "screen_capture.h"
#include "standin_control.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;
using namespace orvo::app;

constexpr char kVoiceCaption[] = "Orvo5 Call";
constexpr char kVideoCaption[] = "Orvo5 Video Call";
// Control ids of the call windows.
constexpr int kStatus = 202;
constexpr int kHangUp = 1013;
constexpr int kAnswer = 1013;
constexpr int kDeny = 1014;
constexpr int kCallText = 1029;
constexpr int kPeerName = 1030;
constexpr int kRemotePicture = 1032;
constexpr int kLocalPicture = 1033;
constexpr int kConfirm = 1090;
// A peer needs its push channel before it can be called; a loaded machine
// starts a Wine program slowly.
constexpr double kLoginSeconds = 150;
constexpr DWORD kStepMs = Orvo5Process::kStepTimeoutMs;

const WindowInfo* Item(const std::vector<WindowInfo>& tree, HWND dialog, int id) {
  HWND item = ::GetDlgItem(dialog, id);
  for (const WindowInfo& w : tree)
    if (w.hwnd == item) return &w;
  return nullptr;
}

std::string ItemText(HWND dialog, int id) {
  std::vector<WindowInfo> tree = ReadWindowTree(dialog);
  const WindowInfo* w = Item(tree, dialog, id);
  return w != nullptr ? w->text : std::string("<no item>");
}

SIZE WindowSize(HWND window) {
  RECT r = {};
  ::GetWindowRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Polls the windows of process `pid` until `found` answers one; null after
// the time-out. `tree` keeps the last look for the failure message.
const WindowInfo* WaitForWindowOf(DWORD pid, std::vector<WindowInfo>& tree,
                                  const std::function<bool(const WindowInfo&)>& found, DWORD timeoutMs = kStepMs) {
  const DWORD budget = ScaledWaitMs(timeoutMs);
  const DWORD began = ::GetTickCount();
  for (;;) {
    tree = ReadAllWindows(pid);
    for (const WindowInfo& w : tree)
      if (found(w)) return &w;
    if (::GetTickCount() - began > budget) return nullptr;
    ::Sleep(50);
  }
}

// A console host shows its own video in windows at the screen's corner,
// over the caller's window: they move off the screen before a photograph.
void MoveAsideWindowsOf(DWORD pid, HWND photographed) {
  std::vector<HWND> moved;
  for (const WindowInfo& w : ReadAllWindows(pid)) {
    if (w.depth != 0 || !w.visible) continue;
    ::SetWindowPos(w.hwnd, nullptr, -2000, -2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moved.push_back(w.hwnd);
  }
  PumpMessagesUntil([&] {
    for (HWND h : moved) {
      RECT r;
      if (::GetWindowRect(h, &r) && r.right > 0) return false;
    }
    return true;
  });
  ::RedrawWindow(photographed, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The test picture's frame counter as the screen shows it in `r`, or -1.
int CounterOnScreen(const RECT& r) {
  Image shot = CaptureScreen(r);
  if (shot.width <= 0 || shot.height <= 0) return -1;
  // An empty player (white before its first frame) would read as a
  // counter: the picture must show the pattern's coloured bars.
  std::size_t coloured = 0;
  for (std::size_t i = 0; i + 2 < shot.pixels.size(); i += shot.channels) {
    const int hi = std::max({shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]});
    const int lo = std::min({shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]});
    if (hi - lo > 100) ++coloured;
  }
  if (coloured * 5 < static_cast<std::size_t>(shot.width) * shot.height) return -1;
  // The pattern is read from a bottom-up blue-green-red picture.
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(shot.width) * shot.height * 3);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* from = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * shot.channels];
      std::uint8_t* to = &picture[(static_cast<std::size_t>(shot.height - 1 - y) * shot.width + x) * 3];
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  std::uint16_t counter = 0;
  if (!media::ReadTestPatternCounter(picture.data(), shot.width, shot.height, shot.width * 3, counter)) return -1;
  return counter;
}

// Reads the counter off the screen until `want` different ones were seen
// (within 20 s on a fast machine), and expects them to rise.
void ExpectRisingCounters(const RECT& picture, std::size_t want) {
  std::vector<int> seen;
  const DWORD budget = ScaledWaitMs(20000);
  const DWORD began = ::GetTickCount();
  while (::GetTickCount() - began < budget && seen.size() < want) {
    const int counter = CounterOnScreen(picture);
    if (counter >= 0 && (seen.empty() || counter != seen.back())) seen.push_back(counter);
    ::Sleep(100);
  }
  std::string counters;
  for (int c : seen) counters += std::to_string(c) + " ";
  ASSERT_GE(seen.size(), want) << "the peer's picture did not come; counters read off the screen: " << counters;
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << counters;
}

class CallsTest : public HandOverTest {
 protected:
  static void SetUpTestSuite() { OpenSuite("calls"); }
  static void TearDownTestSuite() { CloseSuite(); }

  // Starts a peer logged in as `user` and waits for its push channel.
  void StartPeer(PeerProcess& peer, const char* exeVariable, const std::string& user, const std::string& password,
                 const std::string& extra, const std::string& name) {
    const char* exe = std::getenv(exeVariable);
    ASSERT_NE(nullptr, exe) << exeVariable << " not set";
    long since = standin_->LastSeq();
    ASSERT_TRUE(peer.Start(exe, PeerLoginArguments(*standin_, user, password) + " " + extra,
                           WindowsPath(root_ + "/" + name + ".stop"), WindowsPath(root_ + "/" + name + ".log")))
        << exe << " did not start";
    ASSERT_FALSE(standin_->Wait("push-open", since, "&user=" + user, kLoginSeconds).empty())
        << user << " holds no push channel; its output:\n"
        << peer.Log();
  }

  // Starts Orvo5 with `commandLine` and waits for its question.
  HWND StartCaller(Orvo5Process& p, const std::string& commandLine, const char* caption, const std::string& peer) {
    if (!p.Start(commandLine)) {
      ADD_FAILURE() << "Orvo5 did not start";
      return nullptr;
    }
    HWND dialog = WaitForDialogTitled(p, caption);
    if (dialog == nullptr) {
      ADD_FAILURE() << "no \"" << caption << "\" window; windows seen:\n" << p.LastTreeText();
      return nullptr;
    }
    const WindowInfo* question = p.WaitForWindow([&](const WindowInfo& info) {
      return info.hwnd == ::GetDlgItem(dialog, kStatus) && info.text == CallConfirmText(peer.c_str()).GetString();
    });
    if (question == nullptr) {
      ADD_FAILURE() << "no question; windows seen:\n" << p.LastTreeText();
      return nullptr;
    }
    EXPECT_EQ(peer, ItemText(dialog, kPeerName));
    Record("the question of " + commandLine, FormatWindowTree(ReadWindowTree(dialog)));
    return dialog;
  }

  static bool WaitForStatus(Orvo5Process& p, HWND dialog, const char* text, DWORD timeoutMs = kStepMs) {
    HWND status = ::GetDlgItem(dialog, kStatus);
    return p.WaitForWindow([&](const WindowInfo& w) { return w.hwnd == status && w.text == text; }, timeoutMs) !=
           nullptr;
  }

  static void Photograph(HWND window, const std::string& name) {
    RECT r;
    ::GetWindowRect(window, &r);
    EXPECT_TRUE(WritePng(name, CaptureScreen(r))) << name;
  }

};

// Cancel at the question ends the process with nothing sent: no rendezvous
// at the service, no request at the peer. The same for both kinds of call;
// the video window asks in its small layout.
TEST_F(CallsTest, CancelAtTheQuestionSendsNothing) {
  PeerProcess peer;
  StartPeer(peer, "ORVO5HOST_EXE", "tovik", "lumo", "--voice-answer 1 --video-answer 1", "cancel-peer");
  if (HasFatalFailure()) return;
  struct Case {
    const char* commandLine;
    const char* caption;
  } cases[] = {{"tovik:/_AUDIO_/hi", kVoiceCaption}, {"tovik:/_VIDEO_/H/x", kVideoCaption}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    long since = standin_->LastSeq();
    Orvo5Process p;
    HWND dialog = StartCaller(p, c.commandLine, c.caption, "tovik");
    ASSERT_NE(nullptr, dialog);
    if (c.caption == kVideoCaption) {
      const SIZE size = WindowSize(dialog);
      EXPECT_EQ(250, size.cx);
      EXPECT_EQ(130, size.cy);
    }
    PressDialogButton(dialog, IDCANCEL);
    ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
    EXPECT_EQ(static_cast<DWORD>(kExitCancelled), p.ExitCode());
    EXPECT_EQ(0, standin_->Count("rendezvous", since)) << "the service was asked for the peer";
  }
  EXPECT_EQ(std::string::npos, peer.Log().find("call request")) << peer.Log();
}

// A peer the service does not know: the rendezvous fails and the caller
// says so.
TEST_F(CallsTest, ANameThatIsNoPeerIsReported) {
  Orvo5Process p;
  HWND dialog = StartCaller(p, "nobody:/_AUDIO_/hi", kVoiceCaption, "nobody");
  ASSERT_NE(nullptr, dialog);
  PressDialogButton(dialog, kConfirm);
  AnswerBox(p, CallBoxText(kCallRendezvousFailedFormat, "nobody").GetString(), kExitFailed);
}

// The console host answers: it receives message 70 with the page's text,
// the caller shows "Connected.", a second caller meanwhile is told that
// the peer is busy, and "Hang Up" ends the call at both ends and the
// process.
TEST_F(CallsTest, AVoiceCallIsAnsweredAndHungUp) {
  PeerProcess peer;
  const std::string sentence = WindowsPath(DataPath("media/sentence.raw"));
  StartPeer(peer, "ORVO5HOST_EXE", "tovik", "lumo", "--voice-answer 1 --voice-source \"" + sentence + "\"",
            "voice-peer");
  if (HasFatalFailure()) return;
  Orvo5Process second;
  HWND other = StartCaller(second, "tovik:/_AUDIO_/me too", kVoiceCaption, "tovik");
  ASSERT_NE(nullptr, other);
  ::ShowWindowAsync(other, SW_MINIMIZE);
  Orvo5Process p;
  HWND dialog = StartCaller(p, "tovik:/_AUDIO_/hi", kVoiceCaption, "tovik");
  ASSERT_NE(nullptr, dialog);
  Photograph(dialog, "voice_caller_question.png");
  PressDialogButton(dialog, kConfirm);
  ASSERT_TRUE(WaitForStatus(p, dialog, kCallConnectedText)) << p.LastTreeText() << "\npeer:\n" << peer.Log();
  EXPECT_TRUE(peer.WaitForLog(": hi\n", kStepMs)) << peer.Log();
  EXPECT_TRUE(peer.WaitForLog("voice call running", kStepMs)) << peer.Log();
  Record("the voice call running", FormatWindowTree(ReadWindowTree(dialog)));
  Photograph(dialog, "voice_caller_connected.png");
  {
    // Neither end hears the other's microphone here, so the call lasts
    // only until the first no-sound limit: the second caller waits at its
    // question, started before the call.
    SCOPED_TRACE("a second caller meanwhile");
    PressDialogButton(other, kConfirm);
    AnswerBox(second, CallBoxText(kCallPeerBusyFormat, "tovik").GetString(), kExitFailed);
    EXPECT_EQ(kCallConnectedText, ItemText(dialog, kStatus)) << "the running call was disturbed";
  }
  PressDialogButton(dialog, kHangUp);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
  EXPECT_TRUE(peer.WaitForLog("voice call disconnected", kStepMs)) << peer.Log();
}

// The callee of the next test, in this process: it records what its voice
// calls report, and leaves a request unanswered.
class RecordingChatWindow : public media::CallBackAudioChat {
 public:
  void OnChatRequest(const net::PeerRecord&, const CString& text) override { Add("request: " + std::string(text)); }
  void OnChatAccepted() override { Add("accepted"); }
  void OnChatDenied() override { Add("denied"); }
  void OnChatBusy() override { Add("busy"); }
  void OnChatDisconnected() override { Add("disconnected"); }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> hold(lock_);
    return events_;
  }

 private:
  void Add(std::string event) {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(std::move(event));
  }
  std::mutex lock_;  // guards events_
  std::vector<std::string> events_;
};

// The traces of this process's hubs, for as long as it lives.
class TraceLog {
 public:
  TraceLog() {
    net::SetNetTraceSink([this](const char* text) {
      std::lock_guard<std::mutex> hold(lock_);
      lines_ += text;
    });
  }
  ~TraceLog() { net::SetNetTraceSink(nullptr); }
  std::string Lines() {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
  }

 private:
  std::mutex lock_;  // guards lines_
  std::string lines_;
};

// "Hang Up" while the request still waits for its answer sends the callee
// no hang-up (72): no chat runs yet. The caller ends as after any hang-up,
// and the callee, still asked, goes on ringing.
TEST_F(CallsTest, HangUpBeforeTheAnswerSendsTheCalleeNothing) {
  TraceLog traces;
  RecordingChatWindow window;
  media::CallingHub callee;
  InProcessPeer peer(*standin_, callee, "tovik", "lumo");
  callee.VoiceCalls().SetEventSink(&window);
  ASSERT_TRUE(peer.Start());

  Orvo5Process p;
  HWND dialog = StartCaller(p, "tovik:/_AUDIO_/hi", kVoiceCaption, "tovik");
  ASSERT_NE(nullptr, dialog);
  PressDialogButton(dialog, kConfirm);
  ASSERT_TRUE(PumpMessagesUntil([&] { return !window.Events().empty(); }, kStepMs))
      << "the request never reached the callee; traces:\n"
      << traces.Lines();
  EXPECT_EQ(std::vector<std::string>{"request: hi"}, window.Events());
  ASSERT_TRUE(callee.VoiceCalls().Session().IsRinging());
  PressDialogButton(dialog, kHangUp);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
  // The caller hid its window and waited before it ended: a hang-up sent
  // at the press would have arrived by now (loopback).
  PumpMessagesUntil([] { return false; }, 1000);
  const std::string seen = traces.Lines();
  EXPECT_EQ(std::string::npos, seen.find("hang-up from")) << "a hang-up reached the callee:\n" << seen;
  EXPECT_EQ(std::vector<std::string>{"request: hi"}, window.Events()) << "the callee heard more than the request";
  EXPECT_TRUE(callee.VoiceCalls().Session().IsRinging()) << "the callee stopped ringing";
}

// How many times `text` stands in the peer's output.
std::size_t CountInLog(const PeerProcess& peer, const std::string& text) {
  const std::string log = peer.Log();
  std::size_t count = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
  return count;
}

// Polls the peer's output until `text` stands in it `count` times; false
// after the time-out.
bool WaitForLogCount(const PeerProcess& peer, const std::string& text, std::size_t count, DWORD timeoutMs = kStepMs) {
  const DWORD budget = ScaledWaitMs(timeoutMs);
  const DWORD began = ::GetTickCount();
  while (CountInLog(peer, text) < count) {
    if (::GetTickCount() - began > budget) return false;
    ::Sleep(50);
  }
  return true;
}

// The callee's windows in the host that answers calls: the question shows
// the caller's text as it is and returns 1014 for "Deny" (the caller is
// told and ends), 1013 for "Answer" (the call window shows the text and
// "Connected."; its "Hang Up" ends the call, and the caller is told), and
// the cancel result for Escape (nothing is answered, and the caller's
// request, which still goes out while it dials, is not asked about again).
TEST_F(CallsTest, TheCalleesQuestionAndCallWindow) {
  PeerProcess callee;
  StartPeer(callee, "ORVO5CALLHOST_EXE", "brisk", "brisk", "", "callee");
  if (HasFatalFailure()) return;
  std::vector<WindowInfo> tree;
  auto question = [&](const char* caption) {
    return WaitForWindowOf(callee.Pid(), tree, [&](const WindowInfo& w) { return IsDialogTitled(w, caption); });
  };

  {
    SCOPED_TRACE("denied");
    Orvo5Process p;
    HWND dialog = StartCaller(p, "brisk:/_AUDIO_/hi & co", kVoiceCaption, "brisk");
    ASSERT_NE(nullptr, dialog);
    PressDialogButton(dialog, kConfirm);
    const WindowInfo* asked = question(kVoiceCaption);
    ASSERT_NE(nullptr, asked) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    HWND ask = asked->hwnd;
    const WindowInfo* text = Item(tree, ask, kCallText);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("hi & co", text->text);
    EXPECT_NE(0u, text->style & SS_NOPREFIX) << "the caller's \"&\" would be an access key";
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongA(ask, GWL_EXSTYLE)) & WS_EX_TOPMOST);
    Record("the callee's question", FormatWindowTree(ReadWindowTree(ask)));
    Photograph(ask, "callee_question.png");
    EXPECT_EQ("Dialing ...", ItemText(dialog, kStatus));
    PressDialogButton(ask, kDeny);
    EXPECT_TRUE(callee.WaitForLog("voice request answered 1014", kStepMs)) << callee.Log();
    AnswerBox(p, CallBoxText(kCallRefusedFormat, "brisk").GetString(), kExitFailed);
  }
  {
    SCOPED_TRACE("answered");
    Orvo5Process p;
    HWND dialog = StartCaller(p, "brisk:/_AUDIO_/second", kVoiceCaption, "brisk");
    ASSERT_NE(nullptr, dialog);
    PressDialogButton(dialog, kConfirm);
    const WindowInfo* asked = question(kVoiceCaption);
    ASSERT_NE(nullptr, asked) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    PressDialogButton(asked->hwnd, kAnswer);
    EXPECT_TRUE(callee.WaitForLog("voice request answered 1013", kStepMs)) << callee.Log();
    const WindowInfo* call = WaitForWindowOf(callee.Pid(), tree, [&](const WindowInfo& w) {
      return IsDialogTitled(w, kVoiceCaption) && ItemText(w.hwnd, kCallText) == "second";
    });
    ASSERT_NE(nullptr, call) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    HWND window = call->hwnd;
    EXPECT_EQ(kCallConnectedText, ItemText(window, kStatus));
    ASSERT_TRUE(WaitForStatus(p, dialog, kCallConnectedText)) << p.LastTreeText();
    Record("the callee's call window", FormatWindowTree(ReadWindowTree(window)));
    Photograph(window, "callee_call_window.png");
    PressDialogButton(window, kHangUp);
    EXPECT_TRUE(callee.WaitForLog("voice call hung up", kStepMs)) << callee.Log();
    EXPECT_FALSE(::IsWindowVisible(window)) << "the call window stays after the hang-up";
    AnswerBox(p, kCallEndedText, kExitDone);
  }
  {
    SCOPED_TRACE("escape");
    Orvo5Process p;
    HWND dialog = StartCaller(p, "brisk:/_AUDIO_/third", kVoiceCaption, "brisk");
    ASSERT_NE(nullptr, dialog);
    PressDialogButton(dialog, kConfirm);
    const WindowInfo* asked = question(kVoiceCaption);
    ASSERT_NE(nullptr, asked) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    // Escape as the keyboard gives it, to the focused button.
    HWND focus = ::GetDlgItem(asked->hwnd, kAnswer);
    ::PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    EXPECT_TRUE(callee.WaitForLog("voice request answered 2", kStepMs)) << callee.Log();
    // Nothing was answered: the caller dials on, and its request, still
    // going out, reaches the callee twice more without asking its user.
    ASSERT_TRUE(WaitForLogCount(callee, "left unanswered, repeat dropped", 2)) << callee.Log();
    EXPECT_EQ(1u, CountInLog(callee, "voice request: third")) << "the callee was asked again:\n" << callee.Log();
    for (const WindowInfo& w : ReadAllWindows(callee.Pid()))
      EXPECT_FALSE(IsDialogTitled(w, kVoiceCaption)) << "a window is up again:\n" << FormatWindowTree(tree);
    EXPECT_EQ("Dialing ...", ItemText(dialog, kStatus));
    PressDialogButton(dialog, kHangUp);
    ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
    EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
  }
}

// A caller that hangs up while the callee is still asked: the question goes
// by itself, and the next caller is asked (not told that the callee is
// busy with a question nobody waits for any more).
TEST_F(CallsTest, TheQuestionOfACallerWhoHungUpGoes) {
  PeerProcess callee;
  StartPeer(callee, "ORVO5CALLHOST_EXE", "brisk", "brisk", "", "hung-up-callee");
  if (HasFatalFailure()) return;
  std::vector<WindowInfo> tree;
  auto question = [&](const char* text) {
    return WaitForWindowOf(callee.Pid(), tree, [&](const WindowInfo& w) {
      return IsDialogTitled(w, kVoiceCaption) && ItemText(w.hwnd, kCallText) == text;
    });
  };
  {
    SCOPED_TRACE("the first caller hangs up");
    Orvo5Process p;
    HWND dialog = StartCaller(p, "brisk:/_AUDIO_/first", kVoiceCaption, "brisk");
    ASSERT_NE(nullptr, dialog);
    PressDialogButton(dialog, kConfirm);
    const WindowInfo* asked = question("first");
    ASSERT_NE(nullptr, asked) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    // The caller has sent its request more than once: it repeats it while
    // it dials, and so its silence says that it went.
    ASSERT_TRUE(callee.WaitForLog("again, still held", kStepMs)) << callee.Log();
    PressDialogButton(dialog, kHangUp);
    ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
    EXPECT_TRUE(callee.WaitForLog("voice request withdrawn: the caller hung up", kStepMs)) << callee.Log();
    EXPECT_TRUE(callee.WaitForLog("voice request answered " + std::to_string(IDABORT), kStepMs)) << callee.Log();
  }
  {
    SCOPED_TRACE("the next caller");
    Orvo5Process p;
    HWND dialog = StartCaller(p, "brisk:/_AUDIO_/second", kVoiceCaption, "brisk");
    ASSERT_NE(nullptr, dialog);
    PressDialogButton(dialog, kConfirm);
    const WindowInfo* asked = question("second");
    ASSERT_NE(nullptr, asked) << "the next caller was not asked\n"
                              << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    EXPECT_EQ(std::string::npos, callee.Log().find("refused: busy")) << callee.Log();
    PressDialogButton(asked->hwnd, kDeny);
    AnswerBox(p, CallBoxText(kCallRefusedFormat, "brisk").GetString(), kExitFailed);
  }
}

// A video call at high quality: the peer receives "bw:30" and the text,
// the window grows from 250x130 to 540x400 with both pictures, and the
// peer's test picture reaches the player: its frame counter, read off the
// screen, rises.
TEST_F(CallsTest, AVideoCallShowsThePeersPictures) {
  PeerProcess peer;
  StartPeer(peer, "ORVO5HOST_EXE", "tovik", "lumo", "--video-answer 1", "video-peer");
  if (HasFatalFailure()) return;
  Orvo5Process p;
  HWND dialog = StartCaller(p, "tovik:/_VIDEO_/H/x", kVideoCaption, "tovik");
  ASSERT_NE(nullptr, dialog);
  SIZE size = WindowSize(dialog);
  EXPECT_EQ(250, size.cx);
  EXPECT_EQ(130, size.cy);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, kRemotePicture)));
  Photograph(dialog, "video_caller_question.png");
  PressDialogButton(dialog, kConfirm);
  ASSERT_TRUE(WaitForStatus(p, dialog, kCallConnectedText)) << p.LastTreeText() << "\npeer:\n" << peer.Log();
  EXPECT_TRUE(peer.WaitForLog("(bw 30): x\n", kStepMs)) << peer.Log();
  size = WindowSize(dialog);
  EXPECT_EQ(540, size.cx);
  EXPECT_EQ(400, size.cy);
  HWND remote = ::GetDlgItem(dialog, kRemotePicture);
  EXPECT_TRUE(::IsWindowVisible(remote));
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, kLocalPicture)));
  RECT picture;
  ::GetWindowRect(remote, &picture);
  EXPECT_EQ(320, picture.right - picture.left);
  EXPECT_EQ(240, picture.bottom - picture.top);

  ExpectRisingCounters(picture, 3);
  Record("the video call running", FormatWindowTree(ReadAllWindows(p.Pid())));
  Record("the peer's windows", FormatWindowTree(ReadAllWindows(peer.Pid())));
  MoveAsideWindowsOf(peer.Pid(), dialog);
  Photograph(dialog, "video_caller_call.png");
  PressDialogButton(dialog, kHangUp);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_EQ(static_cast<DWORD>(kExitDone), p.ExitCode());
  EXPECT_TRUE(peer.WaitForLog("video call disconnected", kStepMs)) << peer.Log();
}

// The callee's video windows in the host that answers calls: the question
// shows the caller's text, "Answer" shows the call window in its call layout
// with both pictures, and the callee captures at the quality the caller
// asked for, but never above what the program offers: a caller asking 50
// gets 30. Escape in the call window hangs up and ends the caller's call.
TEST_F(CallsTest, TheCalleesVideoWindows) {
  PeerProcess callee;
  StartPeer(callee, "ORVO5CALLHOST_EXE", "brisk", "brisk", "--pattern 1", "video-callee");
  if (HasFatalFailure()) return;
  std::vector<WindowInfo> tree;
  {
    SCOPED_TRACE("Orvo5 asks for 20");
    Orvo5Process p;
    HWND dialog = StartCaller(p, "brisk:/_VIDEO_/M/see you", kVideoCaption, "brisk");
    ASSERT_NE(nullptr, dialog);
    PressDialogButton(dialog, kConfirm);
    const WindowInfo* asked =
        WaitForWindowOf(callee.Pid(), tree, [&](const WindowInfo& w) { return IsDialogTitled(w, kVideoCaption); });
    ASSERT_NE(nullptr, asked) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    HWND ask = asked->hwnd;
    EXPECT_EQ("see you", ItemText(ask, kCallText));
    Record("the callee's video question", FormatWindowTree(ReadWindowTree(ask)));
    Photograph(ask, "callee_video_question.png");
    PressDialogButton(ask, kAnswer);
    EXPECT_TRUE(callee.WaitForLog("video call running at 20", kStepMs)) << callee.Log();
    const WindowInfo* call = WaitForWindowOf(callee.Pid(), tree, [&](const WindowInfo& w) {
      return IsDialogTitled(w, kVideoCaption) && ItemText(w.hwnd, kCallText) == "see you";
    });
    ASSERT_NE(nullptr, call) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log();
    HWND window = call->hwnd;
    const SIZE size = WindowSize(window);
    EXPECT_EQ(540, size.cx);
    EXPECT_EQ(400, size.cy);
    EXPECT_EQ(kCallConnectedText, ItemText(window, kStatus));
    EXPECT_EQ(0, static_cast<DWORD>(::GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_TOPMOST);
    ASSERT_TRUE(WaitForStatus(p, dialog, kCallConnectedText)) << p.LastTreeText();
    Record("the callee's video call window", FormatWindowTree(ReadWindowTree(window)));
    Photograph(window, "callee_video_call_window.png");
    // Both windows take the same place on the screen: the callee's moves
    // aside, as a user would drag it, to show the caller's.
    ::SetWindowPos(window, nullptr, 700, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The callee's test picture reaches the caller.
    RECT picture;
    ::GetWindowRect(::GetDlgItem(dialog, kRemotePicture), &picture);
    ExpectRisingCounters(picture, 2);
    // Escape in the call window hangs up as its "Hang Up" does.
    HWND button = ::GetDlgItem(window, kHangUp);
    ::PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::PostMessageA(button, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    EXPECT_TRUE(callee.WaitForLog("video call hung up", kStepMs)) << callee.Log();
    AnswerBox(p, kCallEndedText, kExitDone);
  }
  {
    SCOPED_TRACE("a console host asks for 50");
    PeerProcess caller;
    const char* exe = std::getenv("ORVO5HOST_EXE");
    ASSERT_NE(nullptr, exe);
    ASSERT_TRUE(caller.Start(exe,
                             PeerLoginArguments(*standin_, "tovik", "lumo") +
                                 " --video-call brisk --video-bandwidth 50 --video-seconds 120",
                             WindowsPath(root_ + "/fifty.stop"), WindowsPath(root_ + "/fifty.log")));
    const WindowInfo* asked =
        WaitForWindowOf(callee.Pid(), tree, [&](const WindowInfo& w) { return IsDialogTitled(w, kVideoCaption); });
    ASSERT_NE(nullptr, asked) << FormatWindowTree(tree) << "\ncallee:\n" << callee.Log() << "\ncaller:\n" << caller.Log();
    EXPECT_TRUE(callee.WaitForLog("video request (bw 50)", kStepMs)) << callee.Log();
    PressDialogButton(asked->hwnd, kAnswer);
    EXPECT_TRUE(callee.WaitForLog("video call running at 30", kStepMs)) << callee.Log();
    caller.Stop();
    EXPECT_TRUE(callee.WaitForLog("video call ended", kStepMs)) << callee.Log();
  }
}

}  // namespace
}  // namespace orvo::test
