// The four windows of a hand-over process answer the run-time class query
// with their own class, whose base is the dialog class they are built on
// (the framework's plain dialog for the transfers, the library's themed
// dialog for the calls). The caller's call windows hand themselves to
// their call's sound device, and they and the window that answers calls
// show the calls' media messages from their own message loop.
#include "AudioChatDialog.h"  // first: Winsock 2 before <windows.h>
#include "DownloadDialog.h"
#include "IncomingCalls.h"
#include "MediaMessages.h"
#include "SendFilesDialog.h"
#include "VideoCallDialog.h"
#include "call_fakes.h"
#include "message_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(HandOverDialogs, EachAnswersWithItsOwnRunTimeClass) {
  struct Case {
    const char* name;
    std::function<CObject*()> make;
    CRuntimeClass* own;
    CRuntimeClass* base;
  };
  const Case cases[] = {
      {"CDownloadDialog", [] { return new CDownloadDialog; }, RUNTIME_CLASS(CDownloadDialog), RUNTIME_CLASS(CDialog)},
      {"SendFilesDialog", [] { return new SendFilesDialog; }, RUNTIME_CLASS(SendFilesDialog), RUNTIME_CLASS(CDialog)},
      {"CAudioChatDialog", [] { return new CAudioChatDialog; }, RUNTIME_CLASS(CAudioChatDialog),
       RUNTIME_CLASS(CExtResizableDialog)},
      {"CVideoCallDialog", [] { return new CVideoCallDialog; }, RUNTIME_CLASS(CVideoCallDialog),
       RUNTIME_CLASS(CExtResizableDialog)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CObject> dialog(c.make());
    ASSERT_NE(nullptr, dialog->GetRuntimeClass());
    EXPECT_EQ(std::string(c.name), dialog->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(dialog->IsKindOf(c.own));
    EXPECT_TRUE(dialog->IsKindOf(c.base));
    EXPECT_TRUE(dialog->IsKindOf(RUNTIME_CLASS(CDialog)));
    for (const Case& other : cases) {
      if (&other != &c) {
        EXPECT_FALSE(dialog->IsKindOf(other.own)) << other.name;
      }
    }
  }
}

// The call window with its hub in reach of the test.
template <class Dialog>
class OpenCallWindow : public Dialog {
 public:
  orvo::media::CallingHub& Hub() { return this->hub_; }
};

// A call's sound device is opened with the caller's call window (the
// hand-over process's main window), never with none; once the window is
// gone, no sound device gets it any more.
TEST(HandOverDialogs, CallWindowsOpenTheCallsSoundWithTheirOwnWindow) {
  orvo::net::PeerRecord peer;
  peer.address = "10.0.0.2";
  peer.port = 5002;
  {
    SCOPED_TRACE("voice call");
    orvo::media::test::RecordingSender sender;
    OpenCallWindow<CAudioChatDialog> dialog;
    auto& calls = dialog.Hub().VoiceCalls();
    auto path = std::make_unique<orvo::media::test::RecordingAudioPath>();
    orvo::media::test::RecordingAudioPath* audio = path.get();
    calls.SetAudioPath(std::move(path));
    calls.SetSender(&sender);
    ASSERT_TRUE(dialog.CreateModeless());
    const HWND window = dialog.GetSafeHwnd();
    ASSERT_TRUE(calls.RequestChat(peer, "hi"));
    calls.OnChatAnswer(peer, "Accepted");  // the call begins and opens its sound
    ASSERT_TRUE(calls.InChat());
    calls.HangUp();
    EXPECT_EQ(audio->Windows(), std::vector<HWND>{window});
    dialog.DestroyWindow();
    ASSERT_TRUE(calls.RequestChat(peer, "again"));
    calls.OnChatAnswer(peer, "Accepted");
    calls.HangUp();
    EXPECT_EQ(audio->Windows(), (std::vector<HWND>{window, nullptr})) << "a destroyed window was handed on";
    calls.SetSender(nullptr);
  }
  {
    SCOPED_TRACE("video call");
    OpenCallWindow<CVideoCallDialog> dialog;
    auto& calls = dialog.Hub().VideoCalls();
    auto path = std::make_unique<orvo::media::test::RecordingAudioPath>();
    orvo::media::test::RecordingAudioPath* audio = path.get();
    calls.SetAudioPath(std::move(path));
    ASSERT_TRUE(dialog.CreateModeless());
    const HWND window = dialog.GetSafeHwnd();
    ASSERT_TRUE(calls.StartAudio());  // what the window does once the call is accepted
    calls.StopAudio();
    EXPECT_EQ(audio->Windows(), std::vector<HWND>{window});
    dialog.DestroyWindow();
    ASSERT_TRUE(calls.StartAudio());
    calls.StopAudio();
    EXPECT_EQ(audio->Windows(), (std::vector<HWND>{window, nullptr})) << "a destroyed window was handed on";
  }
}

// Each message shown, with the thread it was shown on.
class ShownMessages {
 public:
  ShownMessages() {
    orvo::media::SetMediaErrorHandler([this](const CString& text, const CString&, unsigned) {
      std::lock_guard<std::mutex> hold(lock_);
      shown_.push_back(std::string(text) + (::GetCurrentThreadId() == windowThread_ ? "" : " (elsewhere)"));
    });
  }
  ~ShownMessages() { orvo::media::SetMediaErrorHandler(nullptr); }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> out = std::move(shown_);
    shown_.clear();
    return out;
  }
  // Runs this thread's messages until one was shown.
  std::vector<std::string> PumpUntilShown() {
    std::vector<std::string> seen;
    orvo::test::PumpMessagesUntil([&] {
      for (auto& m : Take()) seen.push_back(m);
      return !seen.empty();
    });
    return seen;
  }

 private:
  const DWORD windowThread_ = ::GetCurrentThreadId();
  std::mutex lock_;  // guards shown_
  std::vector<std::string> shown_;
};

// A sound card that cannot be opened as a call begins: its message is not
// shown where the voice path opened (under the call's locks, on the window's
// thread or on the receive thread) but by the window, from its own loop.
TEST(HandOverDialogs, CallWindowsShowTheirCallsMediaMessagesFromTheirOwnLoop) {
  const std::vector<std::string> failed{"DirectSound Create() Failed."};
  orvo::net::PeerRecord peer;
  peer.address = "10.0.0.2";
  peer.port = 5002;
  ShownMessages shown;
  {
    SCOPED_TRACE("voice call, accepted by the peer");
    orvo::media::test::RecordingSender sender;
    OpenCallWindow<CAudioChatDialog> dialog;
    auto& calls = dialog.Hub().VoiceCalls();
    calls.SetAudioPath(std::make_unique<orvo::media::test::FailingAudioPath>());
    calls.SetSender(&sender);
    ASSERT_TRUE(dialog.CreateModeless());
    ASSERT_TRUE(calls.RequestChat(peer, "hi"));
    std::thread receive([&] { calls.OnChatAnswer(peer, "Accepted"); });
    receive.join();
    EXPECT_TRUE(shown.Take().empty()) << "shown on the receive thread";
    EXPECT_EQ(shown.PumpUntilShown(), failed);
    calls.HangUp();
    dialog.DestroyWindow();
    calls.SetSender(nullptr);
  }
  {
    SCOPED_TRACE("video call, its sound started by the window");
    OpenCallWindow<CVideoCallDialog> dialog;
    auto& calls = dialog.Hub().VideoCalls();
    calls.SetAudioPath(std::make_unique<orvo::media::test::FailingAudioPath>());
    ASSERT_TRUE(dialog.CreateModeless());
    ASSERT_TRUE(calls.StartAudio());
    EXPECT_TRUE(shown.Take().empty()) << "shown under the call's audio lock";
    EXPECT_EQ(shown.PumpUntilShown(), failed);
    calls.StopAudio();
    dialog.DestroyWindow();
  }
  {
    SCOPED_TRACE("the window that answers calls");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "calls", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    IncomingCalls calls(owner);
    ASSERT_TRUE(calls.Create());
    std::thread elsewhere([] { orvo::media::ShowMediaError("DirectSound Create() Failed.", "ERROR"); });
    elsewhere.join();
    EXPECT_TRUE(shown.Take().empty()) << "shown where it arose";
    EXPECT_EQ(shown.PumpUntilShown(), failed);
    calls.Destroy();
    owner.DestroyWindow();
  }
}

}  // namespace
