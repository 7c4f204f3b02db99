// Two video call media joined back to back, as two ends of a call without
// the network between them: the caller's test pattern reaches the callee's
// remote player in order, and each side's preview shows its own video.
#include "TestPattern.h"
#include "VideoCallMedia.h"

#include "message_pump.h"
#include "message_recorder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo::media {
namespace {

using orvo::test::PumpMessagesUntil;

// The wire: what one side's capture sends, the other side's remote player
// gets; the sender's preview gets it too, as a call does.
class Wire : public CallBackVideo {
 public:
  Wire(VideoCallMedia& self, VideoCallMedia& peer) : self_(self), peer_(peer) {}
  void SendVideoPacket(const std::uint8_t* data, int length) override {
    peer_.PlayRemote(data, length);
    self_.PlayLocal(data, length);
  }

 private:
  VideoCallMedia& self_;
  VideoCallMedia& peer_;
};

struct Counters {
  std::mutex lock;  // guards values
  std::vector<int> values;
  std::size_t Size() {
    std::lock_guard<std::mutex> hold(lock);
    return values.size();
  }
};

// The windows of both players of a call's media.
std::vector<HWND> PlayerWindows(VideoCallMedia& media) {
  return {media.RemotePlayer().WrapperWindow(), media.RemotePlayer().PictureWindow(),
          media.LocalPlayer().WrapperWindow(), media.LocalPlayer().PictureWindow()};
}

// Which of `windows` still exist, as "0 1 ..." (their places in the list).
std::string StillWindows(const std::vector<HWND>& windows) {
  std::string alive;
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (IsWindow(windows[i])) alive += std::to_string(i) + " ";
  return alive;
}

VideoFrameObserver CountInto(Counters& c) {
  return [&c](const VideoPacketHeader&, const std::uint8_t* picture, int w, int h) {
    std::uint16_t n = 0;
    const bool ok = ReadTestPatternCounter(picture, w, h, w * 3, n);
    std::lock_guard<std::mutex> hold(c.lock);
    c.values.push_back(ok ? n : -1);
  };
}

TEST(VideoCallMedia, CallerPatternReachesTheCalleeInOrder) {
  VideoCallMedia caller, callee;
  Wire toCallee(caller, callee), toCaller(callee, caller);
  caller.SetFrameSource(std::make_shared<TestPatternSource>(320, 240, 30.0f));
  Counters seenByCallee, callerPreview;
  callee.SetRemoteFrameObserver(CountInto(seenByCallee));
  caller.SetLocalFrameObserver(CountInto(callerPreview));
  ASSERT_TRUE(callee.Start(&toCaller, 20));  // no camera on this side
  ASSERT_TRUE(caller.Start(&toCallee, 20));
  ASSERT_TRUE(PumpMessagesUntil([&] { return seenByCallee.Size() >= 15; }, 20000));
  std::vector<HWND> windows = PlayerWindows(caller);
  for (HWND w : PlayerWindows(callee)) windows.push_back(w);
  ASSERT_EQ(StillWindows(windows), "0 1 2 3 4 5 6 7 ");
  caller.Stop();
  callee.Stop();
  EXPECT_FALSE(caller.Capture().ThreadRunning());
  EXPECT_EQ(StillWindows(windows), "") << "players' windows left after the stop";

  std::lock_guard<std::mutex> hold(seenByCallee.lock);
  int last = -1;
  for (int v : seenByCallee.values) {
    ASSERT_GE(v, 0) << "a decoded frame without a readable counter";
    EXPECT_GT(v, last) << "frames out of order";
    last = v;
  }
  EXPECT_GT(callerPreview.Size(), 0u);
}

// A stop from another thread (a hub that stops from elsewhere) has the
// windows' own thread stop and close each player: only that thread can
// destroy them. Each request reaches the window's thread, and no player's
// window is left.
TEST(VideoCallMedia, StopFromAnotherThreadIsForwardedToTheWindowsThread) {
  VideoCallMedia media;
  Wire wire(media, media);
  ASSERT_TRUE(media.Start(&wire, 10));
  const std::vector<HWND> windows = PlayerWindows(media);
  ASSERT_EQ(StillWindows(windows), "0 1 2 3 ");
  orvo::test::MessageRecorder recorder({kMsgPlayerStopClose});
  std::atomic<bool> stopped{false};
  std::thread other([&] {
    media.Stop();
    stopped = true;
  });
  ASSERT_TRUE(PumpMessagesUntil([&] { return stopped.load(); }, 10000));
  other.join();
  // Stop, then close: the local player first, then the remote one.
  EXPECT_EQ(orvo::test::MessageRecorder::Sequence(
                {"sent WM_USER+70", "sent WM_USER+70 0x1", "sent WM_USER+70", "sent WM_USER+70 0x1"}),
            recorder.Lines())
      << recorder.Table();
  std::vector<HWND> asked;
  for (const auto& r : recorder.Records())
    if (r.kind == orvo::test::RecordedMessage::kSent) asked.push_back(r.hwnd);
  EXPECT_EQ(asked, (std::vector<HWND>{windows[2], windows[2], windows[0], windows[0]}));
  EXPECT_EQ(StillWindows(windows), "") << "players' windows left after the stop";
  EXPECT_FALSE(media.RemotePlayer().Running());
  EXPECT_FALSE(media.LocalPlayer().Running());
}

}  // namespace
}  // namespace orvo::media
