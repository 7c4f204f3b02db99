// The capture engine's alternative graphs under Wine: a media file as the
// camera (the file graph), the device graph without a device, the property
// pages message, and what every failed build shows and leaves behind.
//
// The media file comes from video_graphs.sh: an uncompressed AVI that FFmpeg
// wrote (160 x 120 at 15 frames a second, 8 kHz PCM sound) with the frame
// counter drawn into every picture; its path is in ORVO_MEDIA_AVI.
#include "CaptureEngine.h"
#include "MediaMessages.h"
#include "TestPattern.h"
#include "VideoCodec.h"
#include "VideoPacketHeader.h"
#include "kernel_handles.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvo::media {
namespace {

constexpr int kFileFramesPerSecond = 15;

// Decodes what the engine sends and keeps the frame counters it read.
class CounterSink : public CallBackVideo {
 public:
  CounterSink() {
    decoder_.SetSize(320, 240);
    decoder_.CreateDecoder();
  }
  void SendVideoPacket(const std::uint8_t* data, int length) override {
    VideoPacketHeader h;
    int counter = -1;
    if (VideoHeaderToHost(data, static_cast<std::size_t>(length), h) == VideoHeaderResult::Ok) {
      const std::uint8_t* picture = decoder_.Decode(data + h.HeaderBytes(), static_cast<int>(h.length));
      std::uint16_t value = 0;
      if (picture != nullptr && ReadTestPatternCounter(picture, 320, 240, 960, value)) counter = value;
    }
    std::lock_guard<std::mutex> hold(lock_);
    counters_.push_back(counter);
    sequences_.push_back(h.sequence);
  }
  std::vector<int> Counters() {
    std::lock_guard<std::mutex> hold(lock_);
    return counters_;
  }
  std::vector<std::uint16_t> Sequences() {
    std::lock_guard<std::mutex> hold(lock_);
    return sequences_;
  }
  std::size_t Count() { return Counters().size(); }

 private:
  VideoCodec decoder_{false};  // capture thread only
  std::mutex lock_;            // guards counters_ and sequences_
  std::vector<int> counters_;
  std::vector<std::uint16_t> sequences_;
};

// The texts the engine shows, instead of message boxes.
class ShownMessages {
 public:
  ShownMessages() {
    SetMediaErrorHandler([this](const CString& text, const CString&, unsigned) {
      std::lock_guard<std::mutex> hold(lock_);
      texts_.emplace_back(static_cast<const char*>(text));
    });
  }
  ~ShownMessages() { SetMediaErrorHandler(nullptr); }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> hold(lock_);
    return texts_;
  }

 private:
  std::mutex lock_;  // guards texts_
  std::vector<std::string> texts_;
};

// A generous bound: the encoder and the sound run in real time beside other
// tests in their slots, and a loaded machine took over 20 s for the first frames.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(120000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

DWORD ProcessHandles() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return count;
}

// Threads and handles of the process, to see that a graph's are given back.
struct ObjectCounts {
  int threads = orvo::test::ProcessThreadCount();
  DWORD handles = ProcessHandles();
};

// Waits until the process has no more threads and handles than `before`.
::testing::AssertionResult CountsBackTo(const ObjectCounts& before) {
  ObjectCounts now;
  const bool back = WaitUntil([&] {
    now = ObjectCounts();
    return now.threads <= before.threads && now.handles <= before.handles;
  });
  if (back) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "threads " << now.threads << " (before " << before.threads << "), handles "
                                       << now.handles << " (before " << before.handles << ")";
}

std::wstring MediaFile() {
  const char* path = std::getenv("ORVO_MEDIA_AVI");
  if (path == nullptr) return std::wstring();
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  return wide;
}

std::string Joined(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + " ";
  return text;
}

class FileGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = MediaFile();
    if (file_.empty()) GTEST_SKIP() << "ORVO_MEDIA_AVI is not set (video_graphs.sh sets it)";
  }
  std::wstring file_;
};

TEST_F(FileGraph, FramesAreEncodedInOrderAtTheThrottlesRateWithSoundAndAllIsGivenBack) {
  ShownMessages shown;
  CounterSink sink;
  CaptureEngine engine;
  engine.SetSink(&sink);
  engine.SetQuality(20);
  // The graph's libraries stay loaded once used: a first run loads them.
  ASSERT_TRUE(engine.StartThread());
  ASSERT_TRUE(engine.PostStartFileGraph(file_));
  ASSERT_TRUE(WaitUntil([&] { return sink.Count() >= 3; })) << "no frame from the warm-up run";
  engine.Shutdown();
  const std::size_t warmUp = sink.Count();

  const ObjectCounts beforeThread;
  ASSERT_TRUE(engine.StartThread());
  const ObjectCounts beforeGraph;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(engine.PostStartFileGraph(file_));
  ASSERT_TRUE(WaitUntil([&] { return sink.Count() >= warmUp + 30; })) << "frames: " << Joined(sink.Counters());
  const auto elapsedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(engine.FileGraphRunning());
  EXPECT_TRUE(engine.Capturing());
  EXPECT_TRUE(WaitUntil([&] { return engine.AudioGrabber().Samples() > 0; })) << "the audio grabber was never called";
  EXPECT_GT(engine.AudioGrabber().Bytes(), 0u);

  engine.PostStopAll();
  ASSERT_TRUE(WaitUntil([&] { return !engine.FileGraphRunning() && !engine.Capturing(); }));
  EXPECT_TRUE(CountsBackTo(beforeGraph)) << "after stop-all";
  engine.PostQuit();
  ASSERT_TRUE(WaitUntil([&] { return !engine.ThreadRunning(); }));
  engine.Shutdown();
  EXPECT_TRUE(CountsBackTo(beforeThread)) << "after quit";
  EXPECT_TRUE(shown.Texts().empty()) << shown.Texts()[0];

  const std::vector<int> all = sink.Counters();
  const std::vector<int> counters(all.begin() + static_cast<std::ptrdiff_t>(warmUp), all.end());
  const std::vector<std::uint16_t> sequences = sink.Sequences();
  ASSERT_GE(counters.size(), 30u);
  EXPECT_EQ(counters[0], 0) << "the file plays from its first frame: " << Joined(counters);
  for (std::size_t i = 1; i < counters.size(); ++i) {
    ASSERT_GE(counters[i], 0) << "frame " << i << " has no readable counter: " << Joined(counters);
    EXPECT_GT(counters[i], counters[i - 1]) << "frames in the file's order: " << Joined(counters);
    EXPECT_EQ(sequences[warmUp + i], i) << "sequence counts encoded frames from 0";
  }
  // The throttle takes at most one frame per 1000 / 15 - 10 ms.
  const double throttleMs = 1000.0 / 15.0 - 10.0;
  EXPECT_LE(static_cast<double>(counters.size() - 1), static_cast<double>(elapsedMs) / throttleMs + 1.0)
      << counters.size() << " frames in " << elapsedMs << " ms";
}

TEST_F(FileGraph, APositionMovesThePlaybackAndOneOutsideTheFileIsRefused) {
  ShownMessages shown;
  CounterSink sink;
  CaptureEngine engine;
  engine.SetSink(&sink);
  engine.SetQuality(20);
  ASSERT_TRUE(engine.StartThread());
  ASSERT_TRUE(engine.PostStartFileGraph(file_));
  ASSERT_TRUE(WaitUntil([&] { return sink.Count() >= 3; }));
  // Past the end of the ten-second file: refused, the file plays on.
  engine.PostSetPosition(60000);
  const std::size_t afterRefused = sink.Count();
  ASSERT_TRUE(WaitUntil([&] { return sink.Count() >= afterRefused + 8; }))
      << "playback stopped after a position outside the file: " << Joined(sink.Counters());
  // Eight seconds in: frame 120 and on follow soon after.
  const std::size_t beforeMove = sink.Count();
  engine.PostSetPosition(8000);
  const bool moved = WaitUntil([&] {
    const std::vector<int> c = sink.Counters();
    return c.size() > beforeMove && c.back() >= 8 * kFileFramesPerSecond - 2;
  });
  engine.Shutdown();
  const std::vector<int> counters = sink.Counters();
  ASSERT_TRUE(moved) << "frames: " << Joined(counters);
  int jump = 0;
  for (std::size_t i = 1; i < counters.size(); ++i) jump = std::max(jump, counters[i] - counters[i - 1]);
  EXPECT_GE(jump, 4 * kFileFramesPerSecond) << "the later frames follow a jump: " << Joined(counters);
  EXPECT_TRUE(shown.Texts().empty());
}

TEST(AlternativeGraphs, APathThatIsNoFileFailsWithTheSourceMessageAlone) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring cases[] = {
      std::wstring(temp) + L"orvo5-no-such-file.avi",
      temp,  // a folder
      L"",
      L"http://127.0.0.1:9/film.avi",
  };
  CaptureEngine engine;
  ASSERT_TRUE(engine.StartThread());
  const ObjectCounts before;
  for (const std::wstring& path : cases) {
    ShownMessages shown;
    ASSERT_TRUE(engine.PostStartFileGraph(path));
    ASSERT_TRUE(WaitUntil([&] { return !shown.Texts().empty(); })) << "nothing shown";
    const std::vector<std::string> texts = shown.Texts();
    ASSERT_EQ(texts.size(), 1u) << texts[1];
    EXPECT_EQ(texts[0], "Could not load source filter for file");
    EXPECT_FALSE(engine.FileGraphRunning());
    EXPECT_FALSE(engine.Capturing());
  }
  EXPECT_TRUE(CountsBackTo(before));
  engine.Shutdown();
}

TEST(AlternativeGraphs, TheDeviceGraphWithoutADeviceShowsItsTextAndLeavesNothingRunning) {
  ShownMessages shown;
  CaptureEngine engine;
  ASSERT_TRUE(engine.StartThread());
  const ObjectCounts before;
  engine.PostStartDeviceGraph();
  ASSERT_TRUE(WaitUntil([&] { return !shown.Texts().empty(); })) << "nothing shown";
  EXPECT_EQ(shown.Texts()[0], "Could not setup the filters.");
  EXPECT_FALSE(engine.DeviceGraphRunning());
  EXPECT_FALSE(engine.Capturing());
  EXPECT_TRUE(CountsBackTo(before));
  // Asked again, it tries again.
  engine.PostStartDeviceGraph();
  EXPECT_TRUE(WaitUntil([&] { return shown.Texts().size() == 2; }));
  engine.Shutdown();
  EXPECT_FALSE(engine.ThreadRunning());
}

// A camera of the test's own: a filter without pins (so the graph cannot
// run) that counts how often it is asked for its property pages and has
// none to give. It counts its references, to see that the engine gives
// back what it took.
class PagesCamera : public IBaseFilter, public ISpecifyPropertyPages {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPersist) || IsEqualGUID(riid, IID_IMediaFilter) ||
        IsEqualGUID(riid, IID_IBaseFilter))
      *object = static_cast<IBaseFilter*>(this);
    else if (IsEqualGUID(riid, IID_ISpecifyPropertyPages))
      *object = static_cast<ISpecifyPropertyPages*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
    if (id == nullptr) return E_POINTER;
    *id = GUID_NULL;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Pause() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE* state) override {
    if (state == nullptr) return E_POINTER;
    *state = State_Stopped;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override {
    if (clock == nullptr) return E_POINTER;
    *clock = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override {
    if (pins != nullptr) *pins = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR, IPin** pin) override {
    if (pin != nullptr) *pin = nullptr;
    return VFW_E_NOT_FOUND;
  }
  HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override {
    if (info == nullptr) return E_POINTER;
    lstrcpyW(info->achName, L"Pages Camera");
    info->pGraph = graph_;
    if (graph_ != nullptr) graph_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR) override {
    graph_ = graph;  // not counted: the graph holds the filter
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override {
    if (pages == nullptr) return E_POINTER;
    ++asked;
    pages->cElems = 0;
    pages->pElems = nullptr;
    return S_OK;
  }

  std::atomic<long> references{1};
  std::atomic<int> asked{0};

 private:
  IFilterGraph* graph_ = nullptr;
};

// The property-pages message shows the camera's pages only while video
// capture runs (before the start it is dropped), on the capture thread,
// which goes on to take and carry out its later messages; the camera is
// released at the stop.
TEST(AlternativeGraphs, PropertyPagesAreAskedOfTheCameraOnlyWhileVideoRuns) {
  PagesCamera camera;
  {
    CaptureEngine engine;
    engine.SetStopWait(orvo::test::ScaledWaitMs(60000));  // the counts below are read once it ended
    engine.SetCameraBinder([&camera](ComRef<IBaseFilter>& filter, BSTR*) {
      camera.AddRef();
      *filter.Put() = &camera;
      return true;
    });
    ASSERT_TRUE(engine.StartThread());
    engine.PostShowProperties();  // no video yet
    engine.PostStartVideo();      // the camera has no pins: the graph is built but does not run
    engine.PostShowProperties();
    engine.PostStopAll();
    engine.PostShowProperties();  // stopped again
    engine.Shutdown();            // the thread took every message before it
    EXPECT_FALSE(engine.ThreadRunning());
    EXPECT_FALSE(engine.Capturing());
  }
  EXPECT_EQ(camera.asked.load(), 1) << "asked for its pages while video ran, and only then";
  EXPECT_EQ(camera.references.load(), 1) << "the engine kept a reference to the camera";
}

TEST(AlternativeGraphs, FiltersWithoutPropertyPagesShowNothing) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  for (const GUID& id : {kClsidNullRenderer, kClsidSampleGrabber}) {
    ComRef<IBaseFilter> filter;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.PutVoid())));
    EXPECT_FALSE(ShowFilterPropertyPages(filter.Get()));
  }
  EXPECT_FALSE(ShowFilterPropertyPages(nullptr));
  CoUninitialize();
}

}  // namespace
}  // namespace orvo::media
