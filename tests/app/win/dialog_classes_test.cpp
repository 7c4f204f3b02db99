// The four windows of a hand-over process answer the run-time class query
// with their own class, whose base is the dialog class they are built on
// (the framework's plain dialog for the transfers, the library's themed
// dialog for the calls). The caller's call windows hand themselves to
// their call's sound device.
#include "AudioChatDialog.h"  // first: Winsock 2 before <windows.h>
#include "DownloadDialog.h"
#include "SendFilesDialog.h"
#include "VideoCallDialog.h"
#include "call_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

}  // namespace

