// The capture engine under Wine: its thread, the grabber callback, scaling
// and throttling by quality, encoding and the packets handed to the sink.
// Wine has no camera, so pictures come from the synthetic test pattern
// through the same grabber callback a camera's samples reach.
#include "CaptureEngine.h"
#include "GrabberCbAudioXC.h"
#include "GrabberCbXC.h"
#include "TestPattern.h"
#include "VideoCodec.h"
#include "VideoPacketHeader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo::media {
namespace {

class PacketSink : public CallBackVideo {
 public:
  void SendVideoPacket(const std::uint8_t* data, int length) override {
    std::lock_guard<std::mutex> hold(lock);
    packets.emplace_back(data, data + length);
    threads.push_back(GetCurrentThreadId());
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> hold(lock);
    return packets.size();
  }
  std::mutex lock;  // guards packets and threads
  std::vector<std::vector<std::uint8_t>> packets;
  std::vector<DWORD> threads;
};

bool WaitFor(PacketSink& sink, std::size_t count, int timeoutMs = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (sink.Count() < count && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return sink.Count() >= count;
}

TEST(CaptureEngine, WithoutACameraStartingAndStoppingVideoIsHarmless) {
  CaptureEngine engine;
  PacketSink sink;
  engine.SetSink(&sink);
  ASSERT_TRUE(engine.StartThread());
  EXPECT_TRUE(engine.ThreadRunning());
  engine.SetQuality(20);
  engine.PostStartVideo();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(engine.Capturing());
  engine.PostStopAll();
  engine.PostStartVideo();  // again: the stop-all cleared the flag
  engine.Shutdown();
  EXPECT_FALSE(engine.ThreadRunning());
  EXPECT_EQ(sink.Count(), 0u);
  // Once more from the start, then destroyed while running.
  ASSERT_TRUE(engine.StartThread());
  engine.PostStartVideo();
}

TEST(CaptureEngine, TestPatternAtSixFortyIsHalvedEncodedAndSentInOrder) {
  CaptureEngine engine;
  PacketSink sink;
  engine.SetSink(&sink);
  engine.SetFrameSource(std::make_shared<TestPatternSource>(640, 480, 30.0f));
  ASSERT_TRUE(engine.StartThread());
  engine.SetQuality(20);
  EXPECT_EQ(engine.TargetWidth(), 320);
  EXPECT_EQ(engine.Quantiser(), 5);
  engine.PostStartVideo();
  ASSERT_TRUE(WaitFor(sink, 12));
  EXPECT_TRUE(engine.Capturing());
  engine.Shutdown();
  EXPECT_FALSE(engine.Capturing());

  VideoCodec decoder(false);
  decoder.SetSize(320, 240);
  ASSERT_NE(decoder.CreateDecoder(), nullptr);
  std::lock_guard<std::mutex> hold(sink.lock);
  int lastCounter = -1;
  for (std::size_t i = 0; i < sink.packets.size(); ++i) {
    const auto& p = sink.packets[i];
    VideoPacketHeader h;
    ASSERT_EQ(VideoHeaderToHost(p.data(), p.size(), h), VideoHeaderResult::Ok) << i;
    EXPECT_EQ(h.sizeCode, 2);
    EXPECT_EQ(h.HeaderBytes(), 16);
    EXPECT_EQ(h.flipFlag, 0);
    EXPECT_EQ(h.sequence, i) << "sequence counts encoded frames from 0";
    EXPECT_EQ(h.IsKeyFrame(), i % 30 == 0) << i;
    EXPECT_NE(sink.threads[i], GetCurrentThreadId()) << "the capture thread sends";
    const std::uint8_t* picture = decoder.Decode(p.data() + 16, static_cast<int>(h.length));
    ASSERT_NE(picture, nullptr) << i;
    std::uint16_t counter = 0;
    ASSERT_TRUE(ReadTestPatternCounter(picture, 320, 240, 960, counter)) << i;
    EXPECT_GT(static_cast<int>(counter), lastCounter) << "frames in the order the source made them";
    lastCounter = counter;
  }
}

TEST(CaptureEngine, QualityTenSendsOneSixtyByOneTwentyAtQuantiserSeven) {
  CaptureEngine engine;
  PacketSink sink;
  engine.SetSink(&sink);
  engine.SetFrameSource(std::make_shared<TestPatternSource>(320, 240, 30.0f));
  ASSERT_TRUE(engine.StartThread());
  engine.SetQuality(10);
  EXPECT_EQ(engine.Quantiser(), 7);
  EXPECT_EQ(engine.FrameRate(), 15.0f);
  engine.PostStartVideo();
  ASSERT_TRUE(WaitFor(sink, 3));
  engine.Shutdown();
  VideoPacketHeader h;
  std::lock_guard<std::mutex> hold(sink.lock);
  ASSERT_EQ(VideoHeaderToHost(sink.packets[0].data(), sink.packets[0].size(), h), VideoHeaderResult::Ok);
  EXPECT_EQ(h.sizeCode, 1);
  EXPECT_EQ(h.width, 160);
  EXPECT_EQ(h.height, 120);

  engine.SetQuality(50);
  EXPECT_EQ(engine.FrameRate(), 30.0f);
  engine.SetQuality(33);  // not a quality code: nothing changes
  EXPECT_EQ(engine.FrameRate(), 30.0f);
  EXPECT_EQ(engine.Quantiser(), 0);
}

TEST(CaptureEngine, OddSizesGoOutWithTheirWidthAndHeight) {
  CaptureEngine engine;
  PacketSink sink;
  engine.SetSink(&sink);
  engine.SetFrameSource(std::make_shared<TestPatternSource>(176, 144, 30.0f));
  engine.SetSize(1);
  ASSERT_TRUE(engine.StartThread());
  engine.PostStartVideo();
  ASSERT_TRUE(WaitFor(sink, 2));
  engine.Shutdown();
  std::lock_guard<std::mutex> hold(sink.lock);
  VideoPacketHeader h;
  ASSERT_EQ(VideoHeaderToHost(sink.packets[0].data(), sink.packets[0].size(), h), VideoHeaderResult::Ok);
  EXPECT_EQ(h.width, 160) << "176 x 144 scaled to the target";
}

TEST(GrabberCbXC, RefusesSamplesShorterThanThePicture) {
  GrabberCbXC grabber;
  grabber.SetSourceSize(320, 240);
  grabber.SetTargetSize(320, 240);
  grabber.Enable();
  std::vector<std::uint8_t> sample(320 * 240 * 3 - 1, 0);
  EXPECT_FALSE(grabber.OnPicture(sample.data(), sample.size(), 1000));
  EXPECT_EQ(grabber.RefusedSamples(), 1u);
  // A whole sample with nobody to take it is freed by the sender.
  sample.resize(320 * 240 * 3);
  EXPECT_FALSE(grabber.OnPicture(sample.data(), sample.size(), 2000));
  EXPECT_EQ(grabber.RefusedSamples(), 1u);
  grabber.Disable();
}

// Both sample callbacks live inside the engine: they answer only their two
// interfaces and do not count references.
TEST(SampleCallbacks, AnswerOnlyTheirTwoInterfaces) {
  GrabberCbXC video;
  GrabberCbAudioXC audio;
  for (ISampleGrabberCB* grabber : {static_cast<ISampleGrabberCB*>(&video), static_cast<ISampleGrabberCB*>(&audio)}) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(grabber->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, grabber);
    EXPECT_EQ(grabber->QueryInterface(__uuidof(ISampleGrabberCB), &out), S_OK);
    EXPECT_EQ(grabber->QueryInterface(IID_IBaseFilter, &out), E_NOTIMPL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(grabber->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(grabber->AddRef(), 1u);
    EXPECT_EQ(grabber->Release(), 2u);
    EXPECT_EQ(grabber->BufferCB(0, nullptr, 0), E_NOTIMPL);
  }
}

}  // namespace
}  // namespace orvo::media
