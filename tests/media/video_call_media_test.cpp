// Two video call media joined back to back, as two ends of a call without
// the network between them: the caller's test pattern reaches the callee's
// remote player in order, and each side's preview shows its own video.
#include "RichCallManager.h"
#include "TestPattern.h"
#include "VideoCallMedia.h"
#include "capture_start_gate.h"
#include "test_camera.h"

#include "message_pump.h"
#include "message_recorder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

// A capture thread slower to start than the start's wait: the call still
// has its video both ways. The peer's pictures show while the thread is
// held, and once it comes it sends what it was asked for.
TEST(VideoCallMedia, ALateCaptureThreadStillCarriesTheCallsVideoBothWays) {
  VideoCallMedia caller, callee;
  Wire toCallee(caller, callee), toCaller(callee, caller);
  caller.SetFrameSource(std::make_shared<TestPatternSource>(320, 240, 30.0f));
  callee.SetFrameSource(std::make_shared<TestPatternSource>(320, 240, 30.0f));
  Counters seenByCallee, seenByCaller, callerPreview;
  callee.SetRemoteFrameObserver(CountInto(seenByCallee));
  caller.SetRemoteFrameObserver(CountInto(seenByCaller));
  caller.SetLocalFrameObserver(CountInto(callerPreview));
  CaptureStartGate gate;
  // Held at most that long: a start that gives the thread up and waits for
  // it to stop then ends all the same.
  caller.Capture().SetThreadStartSeam(gate.Hold(orvo::test::ScaledWaitMs(20000)), 1);
  ASSERT_TRUE(callee.Start(&toCaller, 20));
  EXPECT_TRUE(caller.Start(&toCallee, 20)) << "the late capture thread cost the call its video";
  EXPECT_TRUE(PumpMessagesUntil([&] { return seenByCaller.Size() >= 3; }, 20000))
      << "the peer's pictures shown while the capture thread was held: " << seenByCaller.Size();
  EXPECT_EQ(seenByCallee.Size(), 0u) << "the gate did not hold the capture thread";
  gate.Open();
  EXPECT_TRUE(PumpMessagesUntil([&] { return seenByCallee.Size() >= 3 && callerPreview.Size() >= 3; }, 20000))
      << "once the capture thread came: " << seenByCallee.Size() << " pictures at the peer, " << callerPreview.Size()
      << " in the preview";
  caller.Stop();
  callee.Stop();
  EXPECT_TRUE(gate.ThreadEnded(orvo::test::ScaledWaitMs(10000))) << "the capture thread still runs";
}

using orvo::media::test::TestCamera;

// Lets a held camera stop go after a budget, unless the wait it guards
// ended first: the test ends either way, and says which it was.
class StopRescue {
 public:
  StopRescue(TestCamera& camera, std::uint32_t budgetMs)
      : thread_([this, &camera, budgetMs] {
          std::unique_lock<std::mutex> hold(lock_);
          if (!changed_.wait_for(hold, std::chrono::milliseconds(budgetMs), [this] { return done_; })) {
            rescued_ = true;
            camera.ReleaseStop();
          }
        }) {}
  ~StopRescue() { Done(); }
  // True when the camera had to be let go.
  bool Done() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return rescued_;
  }

 private:
  std::mutex lock_;  // guards done_ and rescued_
  std::condition_variable changed_;
  bool done_ = false;
  bool rescued_ = false;
  std::thread thread_;
};

// Hang Up with a camera whose driver does not return from its stop: the
// call's window has its thread back within the stop's bound, the next call
// has its video from another camera, and the held capture thread ends by
// itself and gives its camera back once the driver returns.
TEST(RichCallManager, AHangUpReturnsWhileTheCamerasStopHolds) {
  const std::uint32_t wait = orvo::test::ScaledWaitMs(10000);
  // Counted: a capture thread that never ends keeps its camera.
  TestCamera::Owner heldOwner = TestCamera::Make({320, 240, true, 30.0f});
  TestCamera::Owner nextOwner = TestCamera::Make({320, 240, true, 30.0f});
  TestCamera &held = *heldOwner, &next = *nextOwner;
  std::atomic<int> binds{0};
  Counters preview;
  RichCallManager manager;
  VideoCallMedia* video;
  {
    auto media = std::make_unique<VideoCallMedia>();
    video = media.get();
    media->SetLocalFrameObserver(CountInto(preview));
    media->Capture().SetCameraBinder([&](ComRef<IBaseFilter>& filter, BSTR*) {
      TestCamera& camera = binds++ == 0 ? held : next;
      camera.AddRef();
      *filter.Put() = &camera;
      return true;
    });
    media->Capture().SetStopWait(200);
    manager.SetVideoMedia(std::move(media));
  }
  ASSERT_TRUE(manager.StartVideo(20));
  ASSERT_TRUE(PumpMessagesUntil([&] { return preview.Size() >= 2; }, 20000))
      << "preview pictures " << preview.Size() << ", camera pictures " << held.Delivered();

  held.HoldStop();
  bool rescued;
  {
    StopRescue rescue(held, orvo::test::ScaledWaitMs(20000));
    EXPECT_TRUE(manager.StopVideo());
    rescued = rescue.Done();
  }
  EXPECT_FALSE(rescued) << "the hang-up waited for the camera's stop until the test let it go";
  EXPECT_TRUE(held.WaitStopEntered(wait)) << "the capture thread never reached the camera's stop";
  const DWORD heldThread = held.StopThreadId();
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, heldThread);

  // The next call's stop is waited for to its end: its camera is then back.
  video->Capture().SetStopWait(wait * 4);
  const std::size_t before = preview.Size();
  ASSERT_TRUE(manager.StartVideo(20)) << "no video for the next call";
  EXPECT_TRUE(PumpMessagesUntil([&] { return preview.Size() >= before + 2; }, 20000))
      << "the next call's preview pictures " << preview.Size() - before << ", its camera's " << next.Delivered();
  EXPECT_TRUE(manager.StopVideo());
  EXPECT_EQ(next.References(), 1) << "the next call kept its camera";

  held.ReleaseStop();
  ASSERT_NE(thread, nullptr) << "capture thread " << heldThread;
  EXPECT_EQ(WaitForSingleObject(thread, wait), WAIT_OBJECT_0) << "the held capture thread never ended";
  CloseHandle(thread);
  EXPECT_EQ(held.References(), 1) << "the held capture thread kept its camera";
}

}  // namespace
}  // namespace orvo::media
