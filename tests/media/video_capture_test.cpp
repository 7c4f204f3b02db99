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
#include "capture_start_gate.h"
#include "test_camera.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <initializer_list>
#include <mutex>
#include <string>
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

bool WaitFor(PacketSink& sink, std::size_t count) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(15000));
  while (sink.Count() < count && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return sink.Count() >= count;
}

TEST(CaptureEngine, WithoutACameraStartingAndStoppingVideoIsHarmless) {
  CaptureEngine engine;
  PacketSink sink;
  engine.SetSink(&sink);
  // The machine's own cameras (none here), counting the starts that looked.
  std::atomic<int> looks{0};
  std::promise<bool> looked;
  std::future<bool> lookedFor = looked.get_future();
  // What follows the shutdown reads what the thread did before it ended.
  engine.SetStopWait(orvo::test::ScaledWaitMs(60000));
  engine.SetCameraBinder([&looks, &looked](ComRef<IBaseFilter>& filter, BSTR* name) {
    const bool found = BindFirstDevice(CLSID_VideoInputDeviceCategory, filter, name);
    if (++looks == 1) looked.set_value(found);
    return found;
  });
  ASSERT_TRUE(engine.StartThread());
  EXPECT_TRUE(engine.ThreadRunning());
  engine.SetQuality(20);
  engine.PostStartVideo();
  ASSERT_EQ(lookedFor.wait_for(std::chrono::milliseconds(orvo::test::ScaledWaitMs(15000))), std::future_status::ready)
      << "the start never looked for a camera";
  EXPECT_FALSE(lookedFor.get()) << "a camera under Wine";
  EXPECT_FALSE(engine.Capturing());
  engine.PostStopAll();
  engine.PostStartVideo();  // again: the stop-all cleared the flag
  engine.Shutdown();        // the thread takes both before it ends
  EXPECT_EQ(looks.load(), 2) << "the second start did not look again";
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

// Runs a call on a thread of its own and tells whether it returned.
class Background {
 public:
  explicit Background(std::function<void()> call)
      : thread_([this, call] {
          {
            std::lock_guard<std::mutex> hold(lock_);
            began_ = true;
          }
          changed_.notify_all();
          call();
          std::lock_guard<std::mutex> hold(lock_);
          done_ = true;
          changed_.notify_all();
        }) {}
  ~Background() { thread_.join(); }
  void WaitBegun() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return began_; });
  }
  bool Finished(std::uint32_t ms) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return done_; });
  }

 private:
  std::mutex lock_;  // guards began_ and done_
  std::condition_variable changed_;
  bool began_ = false;
  bool done_ = false;
  std::thread thread_;
};

// A capture thread that took longer than the start's wait is still the
// call's: what was posted to it meanwhile waits for its queue and is
// carried out in order, so the call's pictures are sent. A shutdown or a
// second start meanwhile neither hangs nor leaves it running, and a
// shutdown does not wait for it without a bound.
TEST(CaptureEngine, AThreadThatStartsLateIsStillReachedAndEnded) {
  const std::uint32_t wait = orvo::test::ScaledWaitMs(10000);
  // Should the engine miss the thread, the test ends it by hand.
  auto rescue = [](CaptureEngine& engine, Background& call) {
    while (!call.Finished(20)) engine.PostQuit();
  };
  // A shutdown that must return within the test's wait.
  auto shutDown = [&](CaptureEngine& engine) {
    Background shutdown([&] { engine.Shutdown(); });
    if (shutdown.Finished(wait)) return;
    ADD_FAILURE() << "the shutdown hung";
    rescue(engine, shutdown);
  };
  {
    SCOPED_TRACE("the call's video, asked for before the thread made its queue");
    CaptureEngine engine;
    PacketSink sink;
    engine.SetSink(&sink);
    engine.SetFrameSource(std::make_shared<TestPatternSource>(320, 240, 30.0f));
    CaptureStartGate gate;
    engine.SetThreadStartSeam(gate.Hold(), 1);
    EXPECT_TRUE(engine.StartThread()) << "a late thread is given up";
    EXPECT_FALSE(engine.ThreadRunning()) << "the gate did not hold the thread";
    engine.SetQuality(20);
    engine.PostStartVideo();
    gate.Open();
    EXPECT_TRUE(WaitFor(sink, 3)) << "packets sent once the thread came: " << sink.Count();
    EXPECT_TRUE(engine.Capturing());
    engine.SetStopWait(wait * 4);
    shutDown(engine);
    EXPECT_FALSE(engine.ThreadRunning());
    EXPECT_TRUE(gate.ThreadEnded(wait)) << "the capture thread still runs";
  }
  {
    SCOPED_TRACE("shut down before the thread made its queue");
    CaptureEngine engine;
    CaptureStartGate gate;
    engine.SetThreadStartSeam(gate.Hold(), 1);
    engine.SetStopWait(wait * 4);
    EXPECT_TRUE(engine.StartThread());
    Background shutdown([&] { engine.Shutdown(); });
    shutdown.WaitBegun();
    gate.Open();
    if (!shutdown.Finished(wait)) {
      ADD_FAILURE() << "the shutdown never reached the late thread";
      rescue(engine, shutdown);
    }
    EXPECT_FALSE(engine.ThreadRunning());
    EXPECT_TRUE(gate.ThreadEnded(wait)) << "the capture thread still runs";
  }
  {
    SCOPED_TRACE("shut down while the thread is held before its queue");
    CaptureEngine engine;
    PacketSink sink;
    engine.SetSink(&sink);
    CaptureStartGate gate;
    engine.SetThreadStartSeam(gate.Hold(), 1);
    engine.SetStopWait(50);
    EXPECT_TRUE(engine.StartThread());
    engine.PostStartVideo();
    Background shutdown([&] { engine.Shutdown(); });
    const bool returned = shutdown.Finished(wait);
    gate.Open();
    if (!returned) {
      ADD_FAILURE() << "the shutdown waited for the held thread without a bound";
      rescue(engine, shutdown);
    }
    // Let go, the thread takes the start, the stop and the quit it was sent.
    EXPECT_TRUE(gate.ThreadEnded(wait)) << "the thread left to end by itself still runs";
    EXPECT_FALSE(engine.ThreadRunning());
    EXPECT_EQ(sink.Count(), 0u) << "the thread left to end by itself sent pictures";
    // The next call's thread sends to the same sink.
    engine.SetThreadStartSeam(nullptr, wait);
    engine.SetStopWait(wait * 4);
    engine.SetFrameSource(std::make_shared<TestPatternSource>(160, 120, 30.0f));
    EXPECT_TRUE(engine.StartThread()) << "no thread for the next call";
    EXPECT_TRUE(engine.ThreadRunning());
    engine.PostStartVideo();
    EXPECT_TRUE(WaitFor(sink, 2)) << "the next call's packets: " << sink.Count();
  }
  {
    SCOPED_TRACE("started again while the first start is late");
    CaptureEngine engine;
    CaptureStartGate gate;
    engine.SetThreadStartSeam(gate.Hold(), 1);
    EXPECT_TRUE(engine.StartThread());
    bool again = false;
    Background start([&] { again = engine.StartThread(); });
    if (!start.Finished(wait)) {
      ADD_FAILURE() << "the second start waited for the late thread";
      gate.Open();
      rescue(engine, start);
    } else {
      EXPECT_TRUE(again) << "the late thread is still the engine's";
    }
    gate.Open();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    while (!engine.ThreadRunning() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(engine.ThreadRunning()) << "the late thread never made its queue";
    EXPECT_TRUE(engine.StartThread()) << "once there, the late thread is the engine's";
    EXPECT_EQ(gate.Threads(), 1) << "a second thread was started";
    engine.SetStopWait(wait * 4);
    shutDown(engine);
    EXPECT_FALSE(engine.ThreadRunning());
  }
}

// A sink that holds the packet handed to it until let go.
class HoldingSink : public CallBackVideo {
 public:
  void SendVideoPacket(const std::uint8_t*, int) override {
    std::unique_lock<std::mutex> hold(lock_);
    ++calls_;
    inside_ = true;
    changed_.notify_all();
    changed_.wait(hold, [this] { return !holding_; });
    inside_ = false;
  }
  bool WaitInside(std::uint32_t ms) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return inside_; });
  }
  void LetGo() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      holding_ = false;
    }
    changed_.notify_all();
  }
  int Calls() {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }
  bool Inside() {
    std::lock_guard<std::mutex> hold(lock_);
    return inside_;
  }

 private:
  std::mutex lock_;  // guards everything below
  std::condition_variable changed_;
  bool holding_ = true;
  bool inside_ = false;
  int calls_ = 0;
};

// Once the sink is cleared, the old one is not called again: clearing waits
// for a packet being handed to it (the call's manager may go right after a
// stop that left the capture thread to end by itself).
TEST(CaptureEngine, AClearedSinkIsNotCalledAgain) {
  const std::uint32_t wait = orvo::test::ScaledWaitMs(10000);
  CaptureEngine engine;
  HoldingSink sink;
  engine.SetSink(&sink);
  engine.SetFrameSource(std::make_shared<TestPatternSource>(160, 120, 30.0f));
  ASSERT_TRUE(engine.StartThread());
  engine.SetQuality(10);
  engine.PostStartVideo();
  if (!sink.WaitInside(wait)) {
    sink.LetGo();
    FAIL() << "no packet reached the sink";
  }
  Background clear([&] { engine.SetSink(nullptr); });
  clear.WaitBegun();
  // The clearing may not return while the packet is still being handed over.
  const bool clearedInside = clear.Finished(100) && sink.Inside();
  sink.LetGo();
  EXPECT_FALSE(clearedInside) << "the sink was cleared while a packet was being handed to it";
  EXPECT_TRUE(clear.Finished(wait));
  const int calls = sink.Calls();
  // Pictures go on being encoded; none reaches the old sink.
  const std::uint32_t sent = engine.PacketsSent();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
  while (engine.PacketsSent() < sent + 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(engine.PacketsSent(), sent + 3) << "the capture stopped";
  EXPECT_EQ(sink.Calls(), calls) << "the cleared sink was called again";
  engine.Shutdown();
}

using orvo::media::test::TestCamera;

// Binds `camera` as the engine's camera, named as a device is.
CaptureEngine::CameraBinder BindCamera(TestCamera& camera) {
  return [&camera](ComRef<IBaseFilter>& filter, BSTR* name) {
    camera.AddRef();
    *filter.Put() = &camera;
    *name = SysAllocString(L"Test Camera");
    return true;
  };
}

// The counters of the sent pictures, decoded at the call's size (-1: a
// packet that was no readable test picture); "" when all were read.
std::string UnreadPictures(PacketSink& sink, int width, int height, std::vector<int>& counters) {
  VideoCodec decoder(false);
  decoder.SetSize(width, height);
  if (decoder.CreateDecoder() == nullptr) return "no decoder";
  std::string unread;
  std::lock_guard<std::mutex> hold(sink.lock);
  for (std::size_t i = 0; i < sink.packets.size(); ++i) {
    const auto& p = sink.packets[i];
    VideoPacketHeader h;
    std::uint16_t counter = 0;
    const std::uint8_t* picture = nullptr;
    if (VideoHeaderToHost(p.data(), p.size(), h) == VideoHeaderResult::Ok && h.width == width && h.height == height)
      picture = decoder.Decode(p.data() + h.HeaderBytes(), static_cast<int>(h.length));
    const bool read = picture != nullptr && ReadTestPatternCounter(picture, width, height, width * 3, counter);
    counters.push_back(read ? counter : -1);
    if (!read)
      unread +=
          "packet " + std::to_string(i) + " (" + std::to_string(h.width) + " x " + std::to_string(h.height) + ") ";
  }
  return unread;
}

// The camera's graph of a video call: the camera is asked for the call's
// size, camera -> Sample Grabber -> Null Renderer are connected, and the
// size the camera connected with is what the grabber scales from. The
// pictures sent are the camera's, at the call's size, in order; the stop
// gives the camera back, also when a picture is on its way to the renderer
// as the graph pauses it to stop (a slow machine meets that moment often).
TEST(CaptureEngine, ACamerasGraphRunsAndItsPicturesAreSentAtTheCallsSize) {
  struct Case {
    const char* what;
    TestCamera::Options camera;
    int connectedWidth;
  };
  const Case cases[] = {
      {"a camera that takes the call's size", {640, 480, true, 30.0f}, 320},
      {"a camera fixed at 640 x 480: every second pixel", {640, 480, false, 30.0f}, 640},
      {"a camera fixed at 160 x 120: each pixel twice", {160, 120, false, 30.0f}, 160},
      {"a picture in flight as the graph pauses to stop", {640, 480, false, 30.0f, true}, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted: a capture thread that never ends keeps its camera.
    TestCamera::Owner owner = TestCamera::Make(c.camera);
    TestCamera& camera = *owner;
    PacketSink sink;
    {
      CaptureEngine engine;
      const DWORD stopWait = orvo::test::ScaledWaitMs(20000);  // the camera is given back before it ends
      engine.SetStopWait(stopWait);
      engine.SetSink(&sink);
      engine.SetCameraBinder(BindCamera(camera));
      ASSERT_TRUE(engine.StartThread());
      engine.SetQuality(20);
      engine.PostStartVideo();
      EXPECT_TRUE(WaitFor(sink, 4)) << "packets " << sink.Count() << ", pictures the camera delivered "
                                    << camera.Delivered();
      EXPECT_TRUE(engine.Capturing());
      const DWORD stopStart = GetTickCount();
      engine.Shutdown();
      const DWORD stopMs = GetTickCount() - stopStart;
      EXPECT_LT(stopMs, stopWait) << "the capture thread did not end within the stop wait: its graph's stop hangs";
      EXPECT_FALSE(engine.Capturing());
    }
    EXPECT_EQ(camera.References(), 1) << "the engine kept a reference to the camera";
    if (c.camera.pictureAtPause) {
      EXPECT_TRUE(camera.PictureWasInFlightAtPause()) << "no picture left the camera as the graph paused it";
    }
    EXPECT_EQ(camera.ConnectedWidth(), c.connectedWidth);
    const TestCamera::AppliedFormat asked = camera.Applied();
    EXPECT_TRUE(asked.applied) << "the camera was never configured";
    EXPECT_EQ(asked.width, 320);
    EXPECT_EQ(asked.height, 240);
    EXPECT_EQ(asked.timePerFrame, 10000000 / 15) << "15 pictures a second";
    EXPECT_EQ(asked.imageBytes, 320u * 240 * 3);
    std::vector<int> counters;
    EXPECT_EQ(UnreadPictures(sink, 320, 240, counters), "");
    std::string order;
    bool rising = true;
    for (std::size_t i = 0; i < counters.size(); ++i) {
      order += std::to_string(counters[i]) + " ";
      if (i > 0 && counters[i] <= counters[i - 1]) rising = false;
    }
    EXPECT_TRUE(rising) << "pictures out of the camera's order: " << order;
  }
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
