// Two video call media joined back to back, as two ends of a call without
// the network between them: the caller's test pattern reaches the callee's
// remote player in order, and each side's preview shows its own video.
#include "TestPattern.h"
#include "VideoCallMedia.h"

#include "message_pump.h"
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
  caller.Stop();
  callee.Stop();
  EXPECT_FALSE(caller.Capture().ThreadRunning());
  EXPECT_EQ(caller.RemotePlayer().WrapperWindow(), nullptr);

  std::lock_guard<std::mutex> hold(seenByCallee.lock);
  int last = -1;
  for (int v : seenByCallee.values) {
    ASSERT_GE(v, 0) << "a decoded frame without a readable counter";
    EXPECT_GT(v, last) << "frames out of order";
    last = v;
  }
  EXPECT_GT(callerPreview.Size(), 0u);
}

TEST(VideoCallMedia, StopFromAnotherThreadIsForwardedToTheWindowsThread) {
  VideoCallMedia media;
  Wire wire(media, media);
  ASSERT_TRUE(media.Start(&wire, 10));
  ASSERT_NE(media.RemotePlayer().WrapperWindow(), nullptr);
  std::atomic<bool> stopped{false};
  std::thread other([&] {
    media.Stop();
    stopped = true;
  });
  ASSERT_TRUE(PumpMessagesUntil([&] { return stopped.load(); }, 10000));
  other.join();
  EXPECT_EQ(media.RemotePlayer().WrapperWindow(), nullptr);
  EXPECT_FALSE(media.RemotePlayer().Running());
}

}  // namespace
}  // namespace orvo::media
