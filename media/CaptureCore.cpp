/*
 * Runs video capture on a thread of its own, driven by thread messages: other threads call Post,
 * and ThreadMain passes what arrives to HandleThreadMessage. The camera or a supplied frame
 * source, a file graph and a device graph share one grabber, so one of them runs at a time.
 * Grabbed pictures come back as messages, are encoded on the capture thread and go to the sink as
 * packets. Messages posted after ThreadStarting wait in held_ until TakeQueue; once LeaveQueue has
 * run, Post refuses them. Sink, frame source and thread state each have their own lock.
 */
#include "CaptureCore.h"

#include "CaptureQuality.h"
#include "MediaMessages.h"
#include "VideoTrace.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace orvo::media {

namespace {

// HandleThreadMessage treats these two exactly like kMsgStopAll: either one stops whichever source
// runs, not only a device or a file.
constexpr UINT kMsgStopAllDevice = WM_USER + 53;  // 1077
constexpr UINT kMsgStopAllFile = WM_USER + 55;    // 1079
// The stream control window of the capture pin: 0 to 50,000 s in 100 ns units.
constexpr REFERENCE_TIME kStreamStop = 500000000000LL;
constexpr int kGrabberPresetWidth = 160, kGrabberPresetHeight = 120;
constexpr std::size_t kVideoSizeCapsBytes = 128;
// The size of a VIDEOINFOHEADER: two rectangles of 16 bytes, two 4-byte rates, an 8-byte frame
// time and a 40-byte bitmap header.
constexpr ULONG kMinVideoInfoBytes = 88;

// Frame time in DirectShow's 100 ns units, cut to a whole number: 15 frames a second give 666666.
// The rate must not be zero.
REFERENCE_TIME TimePerFrame(float rate) { return static_cast<REFERENCE_TIME>(10000000.0 / rate); }

}  // namespace

CaptureCore::CaptureCore() {
  grabber_.SetQuantiser(5);
  grabber_.SetFrameRate(15.0f);
}

// Waits for a SendVideoPacket call that is under way, so when this returns the old sink is no
// longer in use here. A sink must not call it from inside SendVideoPacket, which runs with
// sinkLock_ held.
void CaptureCore::SetSink(CallBackVideo* sink) {
  std::lock_guard<std::mutex> hold(sinkLock_);
  sink_ = sink;
}

// An unknown code changes nothing. The grabber gets the new rate and quantiser at once, but the
// camera's own format reads frameRate_ only when its graph is built.
void CaptureCore::SetQuality(int code) {
  const CaptureQuality* q = FindCaptureQuality(code);
  if (q == nullptr) return;
  frameRate_.store(q->frameRate);
  SetSize(q->sizeCode);
  grabber_.SetFrameRate(q->frameRate);
  grabber_.SetQuantiser(q->quantiser);
}

// Stores the target only; the grabber receives it through SetTargetSize at the next start, so a
// running capture keeps its picture size.
void CaptureCore::SetSize(int sizeCode) {
  int w = 0, h = 0;
  if (!VideoSizeForCode(static_cast<std::uint16_t>(sizeCode), w, h)) return;
  targetWidth_.store(w);
  targetHeight_.store(h);
  // The grabber's source is preset to the target until a graph says more;
  // it may not change under a running capture.
  if (!capturing_.load()) grabber_.SetSourceSize(w, h);
}

void CaptureCore::SetFrameSource(std::shared_ptr<VideoFrameSource> source) {
  std::lock_guard<std::mutex> hold(sourceLock_);
  source_ = std::move(source);
}

void CaptureCore::SetCameraBinder(CameraBinder binder) {
  std::lock_guard<std::mutex> hold(sourceLock_);
  cameraBinder_ = std::move(binder);
}

// Meant for a core whose thread has not started: beforeReady_ and audioChain_ are copied without a
// lock, and the grabber's source size is set without the capturing_ check of SetSize. The sink
// moves, so the other core delivers nothing more, while the frame source and binder are shared.
// The other core's lock is taken before this one's, so two cores must not take over from each
// other at once.
void CaptureCore::TakeOverFrom(CaptureCore& other) {
  {
    std::lock_guard<std::mutex> hold(other.sinkLock_);
    std::lock_guard<std::mutex> mine(sinkLock_);
    sink_ = other.sink_;
    other.sink_ = nullptr;
  }
  frameRate_.store(other.frameRate_.load());
  targetWidth_.store(other.targetWidth_.load());
  targetHeight_.store(other.targetHeight_.load());
  grabber_.SetFrameRate(frameRate_.load());
  grabber_.SetQuantiser(other.Quantiser());
  grabber_.SetSourceSize(targetWidth_.load(), targetHeight_.load());
  {
    std::lock_guard<std::mutex> hold(other.sourceLock_);
    std::lock_guard<std::mutex> mine(sourceLock_);
    source_ = other.source_;
    cameraBinder_ = other.cameraBinder_;
  }
  beforeReady_ = other.beforeReady_;
  audioChain_ = other.audioChain_;
}

// Call this before creating the thread. Set later, it could overwrite the kQueue state that
// TakeQueue has already stored, and posts would then be held with nobody left to pass them on.
void CaptureCore::ThreadStarting() {
  std::lock_guard<std::mutex> hold(threadLock_);
  threadState_ = ThreadState::kStarting;
}

void CaptureCore::ThreadNotStarted() {
  {
    std::lock_guard<std::mutex> hold(threadLock_);
    threadState_ = ThreadState::kEnded;
  }
  threadChanged_.notify_all();
}

// A leaving thread counts as none: it takes no more messages, even though it may still be cleaning
// up.
bool CaptureCore::NeedsThread() {
  std::lock_guard<std::mutex> hold(threadLock_);
  return threadState_ == ThreadState::kNone || threadState_ == ThreadState::kLeaving ||
         threadState_ == ThreadState::kEnded;
}

bool CaptureCore::WaitForQueue(DWORD ms) {
  std::unique_lock<std::mutex> hold(threadLock_);
  threadChanged_.wait_for(hold, std::chrono::milliseconds(ms),
                          [this] { return threadState_ != ThreadState::kStarting; });
  if (threadState_ == ThreadState::kStarting)
    VideoTrace("CaptureEngine: capture thread late; its messages wait for it\r\n");
  // Still starting after the wait counts as success, because Post keeps messages for the thread
  // until its queue exists. False means the thread is leaving, has ended or was never started.
  return threadState_ == ThreadState::kStarting || threadState_ == ThreadState::kQueue;
}

// Only kEnded satisfies the wait, so a core that never had a thread waits the full time and gives
// false.
bool CaptureCore::WaitForEnd(DWORD ms) {
  std::unique_lock<std::mutex> hold(threadLock_);
  return threadChanged_.wait_for(hold, std::chrono::milliseconds(ms),
                                 [this] { return threadState_ == ThreadState::kEnded; });
}

// State check and post share one lock, so the thread cannot leave its queue between them. Only
// wParam travels; lParam is always 0, so a message that needs a length cannot go this way. On
// false, wParam has not been freed here.
bool CaptureCore::Post(UINT message, WPARAM wParam) {
  std::lock_guard<std::mutex> hold(threadLock_);
  switch (threadState_) {
    case ThreadState::kQueue: return PostThreadMessageA(threadId_.load(), message, wParam, 0) != FALSE;
    case ThreadState::kStarting: held_.push_back(HeldMessage{message, wParam}); return true;
    default: return false;
  }
}

// Under the same lock as Post: what was held goes into the queue before
// anything posted from now on.
void CaptureCore::TakeQueue(DWORD id) {
  {
    std::lock_guard<std::mutex> hold(threadLock_);
    threadId_.store(id);
    PostThreadMessageA(id, kMsgCaptureHello, 0, 0);
    // Held messages keep their order. One that cannot be posted will reach no handler, so the
    // memory it carries is freed here.
    for (const HeldMessage& m : held_)
      if (!PostThreadMessageA(id, m.message, m.wParam, 0)) FreeMessageData(m.message, m.wParam);
    held_.clear();
    threadState_ = ThreadState::kQueue;
  }
  threadChanged_.notify_all();
}

// Nothing is posted to the thread from now on; what waited for a queue
// that never came is freed here, what is in the queue by FreeQueuedPictures.
void CaptureCore::LeaveQueue() {
  std::vector<HeldMessage> never;
  {
    std::lock_guard<std::mutex> hold(threadLock_);
    threadId_.store(0);
    threadState_ = ThreadState::kLeaving;
    // Entries remain here when the thread failed before TakeQueue, for instance because
    // beforeReady_ threw. They are swapped out so that the freeing happens outside the lock.
    never.swap(held_);
  }
  for (const HeldMessage& m : never) FreeMessageData(m.message, m.wParam);
}

void CaptureCore::Finished() {
  {
    std::lock_guard<std::mutex> hold(threadLock_);
    threadState_ = ThreadState::kEnded;
  }
  threadChanged_.notify_all();
}

// The one place that knows which messages own memory and how it was allocated: global blocks for
// pictures and packets, a new[] array for the file path. Other messages carry plain numbers, such
// as a position, which must not be freed. A new message that owns memory has to be added here.
void CaptureCore::FreeMessageData(UINT message, WPARAM wParam) {
  if (wParam == 0) return;
  if (message == kMsgGrabbedFrame || message == kMsgSendPacket)
    GlobalFree(reinterpret_cast<HGLOBAL>(wParam));
  else if (message == kMsgStartFileGraph)
    delete[] reinterpret_cast<wchar_t*>(wParam);
}

void CaptureCore::ThreadMain() {
  bool comReady = false;
  try {
    if (beforeReady_) beforeReady_();
    // Remembered because CoUninitialize may only balance a successful call; S_FALSE, for COM
    // already initialised on this thread, counts as one too.
    comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
    const DWORD id = GetCurrentThreadId();
    grabber_.SetThreadId(id);
    audioGrabber_.SetThreadId(id);
    TakeQueue(id);
    // GetMessage gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (!HandleThreadMessage(msg)) break;
    }
  } catch (...) {
    VideoTrace("CaptureEngine: capture thread stopped by an error\r\n");
  }
  // Reached after a normal quit and after an exception alike. The order matters: stop the sources,
  // take the thread id from the grabbers, refuse further posts, and only then empty the queue, so
  // that no picture arrives behind the last sweep. COM goes after the graphs that use it, and
  // Finished comes last because it wakes WaitForEnd.
  try {
    StopEverything();
  } catch (...) {
  }
  grabber_.SetThreadId(0);
  audioGrabber_.SetThreadId(0);
  LeaveQueue();
  FreeQueuedPictures();
  if (comReady) CoUninitialize();
  Finished();
}

// Returns false only for the quit message, which ends the loop in ThreadMain.
bool CaptureCore::HandleThreadMessage(const MSG& msg) {
  switch (msg.message) {
    case kMsgCaptureHello:
      return true;
    case kMsgCaptureQuit:
      return false;
    case kMsgStartVideo:
      // A second start while running is ignored. The flag stays set even if the start fails, so
      // that the next stop releases a partly built camera graph.
      if (!videoRunning_.exchange(true)) StartVideoCapture();
      return true;
    case kMsgStopAll:
    case kMsgStopAllDevice:
    case kMsgStopAllFile:
      StopEverything();
      return true;
    case kMsgSendPacket: {
      auto block = reinterpret_cast<HGLOBAL>(msg.wParam);
      // The handle itself is used as the data pointer, which holds only for fixed global memory,
      // not for movable blocks.
      if (block != nullptr && msg.lParam > 0)
        HandToSink(static_cast<const std::uint8_t*>(block), static_cast<int>(msg.lParam));
      if (block != nullptr) GlobalFree(block);
      return true;
    }
    case kMsgShowProperties:
      if (videoRunning_.load()) ShowCaptureProperties();
      return true;
    case kMsgStartFileGraph: {
      // The path is this thread's to free, whatever becomes of the graph.
      std::unique_ptr<wchar_t[]> path(reinterpret_cast<wchar_t*>(msg.wParam));
      if (!fileRunning_.exchange(true)) StartFileGraph(path.get());
      return true;
    }
    case kMsgStartDeviceGraph:
      if (!deviceRunning_.exchange(true)) StartDeviceGraph();
      return true;
    case kMsgSetPosition:
      SetPosition(static_cast<unsigned long long>(msg.wParam));
      return true;
    case kMsgGrabbedFrame:
      OnGrabbedFrame(reinterpret_cast<HGLOBAL>(msg.wParam), static_cast<SIZE_T>(msg.lParam));
      return true;
    default:
      // COM delivers calls into this single-threaded apartment as window messages; if they were
      // not dispatched, callers on other threads would wait forever.
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      return true;
  }
}

// Each flag is cleared as it is tested, so a second call, such as the one at the end of ThreadMain
// after a stop message, finds nothing to do.
void CaptureCore::StopEverything() {
  if (videoRunning_.exchange(false)) StopVideoCapture();
  if (fileRunning_.exchange(false)) StopAlternativeGraph(fileGraph_);
  if (deviceRunning_.exchange(false)) StopAlternativeGraph(deviceGraph_);
}

// Sweeps everything left behind the quit message, packets and file paths as well as pictures. It
// must run on the capture thread, since PeekMessage sees only the caller's queue.
void CaptureCore::FreeQueuedPictures() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) FreeMessageData(msg.message, msg.wParam);
}

void CaptureCore::StartFileGraph(const wchar_t* path) {
  // The grabber serves one source at a time. Clearing fileRunning_ again lets a later start try
  // anew, and keeps StopEverything from switching off the grabber under the source that is
  // running.
  if (grabber_.Enabled()) {
    VideoTraceStdout("file graph: another picture source runs\r\n");
    fileRunning_.store(false);
    return;
  }
  const GraphCallbacks callbacks{&grabber_, &audioGrabber_, audioChain_};
  if (!RunAlternativeGraph(fileGraph_, fileGraph_.BuildFile(path, callbacks))) fileRunning_.store(false);
}

void CaptureCore::StartDeviceGraph() {
  if (grabber_.Enabled()) {
    VideoTraceStdout("device graph: another picture source runs\r\n");
    deviceRunning_.store(false);
    return;
  }
  const GraphCallbacks callbacks{&grabber_, &audioGrabber_, audioChain_};
  if (!RunAlternativeGraph(deviceGraph_, deviceGraph_.BuildDevice(callbacks))) deviceRunning_.store(false);
}

// Sets the grabber up for the built graph's pictures and runs it; a failed
// step is shown, and the graph has released everything.
bool CaptureCore::RunAlternativeGraph(AlternativeGraph& graph, GraphBuildStep built) {
  GraphBuildStep step = built;
  if (step == GraphBuildStep::kNone) {
    // Sizes, sequence and thread id are set before Run, because the graph may deliver pictures
    // from its own threads as soon as it runs.
    grabber_.SetSourceSize(graph.VideoWidth(), graph.VideoHeight());
    grabber_.SetTargetSize(targetWidth_.load(), targetHeight_.load());
    grabber_.ResetSequence();
    grabber_.SetThreadId(threadId_.load());
    grabber_.Enable();
    audioGrabber_.Enable();
    step = graph.Run();
    if (step == GraphBuildStep::kNone) {
      capturing_.store(true);
      return true;
    }
    grabber_.Disable();
    audioGrabber_.Disable();
  }
  ShowMediaError(GraphBuildStepText(step), kGraphErrorCaption);
  return false;
}

void CaptureCore::StopAlternativeGraph(AlternativeGraph& graph) {
  graph.Release();
  audioGrabber_.Disable();
  grabber_.Disable();
  capturing_.store(false);
}

// A position that arrives when neither graph is built is dropped.
void CaptureCore::SetPosition(unsigned long long milliseconds) {
  if (deviceRunning_.load() && deviceGraph_.Built()) deviceGraph_.SetPosition(milliseconds);
  else if (fileRunning_.load() && fileGraph_.Built()) fileGraph_.SetPosition(milliseconds);
}

void CaptureCore::ShowCaptureProperties() {
  // There is no capture filter while a frame source feeds the grabber, so only a camera can show
  // pages.
  if (!captureFilter_ || !ShowFilterPropertyPages(captureFilter_.Get()))
    VideoTraceStdout("no property pages\r\n");
}

// A frame source, if set, takes the place of the camera. capturing_ is set once pictures can flow,
// and from then on SetSize leaves the grabber's source size alone.
bool CaptureCore::StartVideoCapture() {
  std::shared_ptr<VideoFrameSource> source;
  {
    std::lock_guard<std::mutex> hold(sourceLock_);
    source = source_;
  }
  if (source) {
    grabber_.SetSourceSize(source->Width(), source->Height());
    grabber_.SetTargetSize(targetWidth_.load(), targetHeight_.load());
    grabber_.ResetSequence();
    grabber_.Enable();
    StartSourceFeeder();
    capturing_.store(true);
    return true;
  }
  return StartCameraGraph();
}

void CaptureCore::StartSourceFeeder() {
  std::shared_ptr<VideoFrameSource> source;
  {
    std::lock_guard<std::mutex> hold(sourceLock_);
    source = source_;
  }
  feederRunning_.store(true);
  // The thread holds its own reference, so replacing the frame source during a capture neither
  // frees nor changes the one being read.
  feeder_ = std::thread([this, source] {
    try {
      const auto period = std::chrono::microseconds(static_cast<long long>(1000000.0 / source->FramesPerSecond()));
      auto due = std::chrono::steady_clock::now();
      std::vector<std::uint8_t> picture;
      while (feederRunning_.load() && source->NextFrame(picture)) {
        grabber_.OnPicture(picture.data(), picture.size(), GetTickCount());
        // The due time advances by whole periods (66666 microseconds at 15 frames a second) rather
        // than from the time of delivery, so small delays do not add up. Sleeping in 2 ms steps
        // lets StopVideoCapture join without waiting out a long frame.
        due += period;
        while (feederRunning_.load() && std::chrono::steady_clock::now() < due)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    } catch (...) {
      VideoTrace("CaptureEngine: frame source stopped by an error\r\n");
    }
  });
}

// Builds camera, sample grabber and null renderer into one graph and runs it. A failed step
// returns at once and leaves the objects made so far in the members; StopVideoCapture releases
// them.
bool CaptureCore::StartCameraGraph() {
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              graph_.PutVoid())) ||
      FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                              builder_.PutVoid())))
    return false;
  builder_->SetFiltergraph(graph_.Get());
  VideoTraceStdout("setup 0\r\n");

  CameraBinder binder;
  {
    std::lock_guard<std::mutex> hold(sourceLock_);
    binder = cameraBinder_;
  }
  BSTR name = nullptr;
  const bool bound =
      binder ? binder(captureFilter_, &name) : BindFirstDevice(CLSID_VideoInputDeviceCategory, captureFilter_, &name);
  if (name != nullptr) {
    VideoTraceStdoutF("get video device: %ls", name);
    SysFreeString(name);
  }
  if (!bound) {
    VideoTraceStdout("no video device\r\n");
    return false;
  }
  if (FAILED(graph_->AddFilter(captureFilter_.Get(), L"Capture Filter"))) return false;
  VideoTraceStdout("add video device 1");
  VideoTraceStdout("setup 1");

  if (FAILED(CoCreateInstance(kClsidSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              grabberFilter_.PutVoid())))
    return false;
  VideoTraceStdout("setup 2.0");
  if (FAILED(graph_->AddFilter(grabberFilter_.Get(), L"Sample Grabber")) ||
      FAILED(grabberFilter_->QueryInterface(__uuidof(ISampleGrabber), grabberInterface_.PutVoid())))
    return false;
  grabberInterface_->SetOneShot(FALSE);
  AM_MEDIA_TYPE type = {};
  VIDEOINFOHEADER info = {};
  type.majortype = MEDIATYPE_Video;
  // RGB24 matches the three bytes per pixel that OnGrabbedFrame checks for. The format block lives
  // on the stack, so this type must not be passed to ReleaseMediaTypeContents.
  type.subtype = MEDIASUBTYPE_RGB24;
  type.formattype = FORMAT_VideoInfo;
  info.AvgTimePerFrame = TimePerFrame(frameRate_.load());
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kGrabberPresetWidth;
  info.bmiHeader.biHeight = kGrabberPresetHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  type.cbFormat = sizeof info;
  type.pbFormat = reinterpret_cast<BYTE*>(&info);
  if (SUCCEEDED(grabberInterface_->SetMediaType(&type))) {
    // Method 0 selects SampleCB, which receives the media sample itself; 1 would select BufferCB.
    grabberInterface_->SetCallback(&grabber_, 0);
    VideoTraceStdout("setup 2");
  }

  if (FAILED(CoCreateInstance(kClsidNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              nullRenderer_.PutVoid())) ||
      FAILED(graph_->AddFilter(nullRenderer_.Get(), L"NULL RENDER")))
    return false;
  VideoTraceStdout("setup 3");

  // Must come before the pins are connected, since connecting settles the camera's format. Its
  // result is ignored: a camera that cannot be configured runs with its own format.
  ConfigureCamera();

  VideoTraceStdout("before render\r\n");
  IPin* pins[4] = {FindFirstPin(captureFilter_.Get(), PINDIR_OUTPUT), FindFirstPin(grabberFilter_.Get(), PINDIR_INPUT),
                   FindFirstPin(grabberFilter_.Get(), PINDIR_OUTPUT), FindFirstPin(nullRenderer_.Get(), PINDIR_INPUT)};
  // Connect may insert converters between the pins to reach RGB24. The pin references are released
  // below whether or not this succeeds.
  const bool connected = pins[0] && pins[1] && pins[2] && pins[3] && SUCCEEDED(graph_->Connect(pins[0], pins[1])) &&
                         SUCCEEDED(graph_->Connect(pins[2], pins[3]));
  for (IPin* pin : pins)
    if (pin) pin->Release();
  if (!connected) return false;

  AM_MEDIA_TYPE connectedType = {};
  if (SUCCEEDED(grabberInterface_->GetConnectedMediaType(&connectedType))) {
    if (IsEqualGUID(connectedType.formattype, FORMAT_VideoInfo) && connectedType.pbFormat != nullptr &&
        connectedType.cbFormat >= sizeof(VIDEOINFOHEADER)) {
      const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(connectedType.pbFormat);
      // The size actually agreed can differ from the target, so the grabber's source size comes
      // from here. A negative height marks a top-down picture: -240 is stored as 240.
      capturedWidth_ = vih->bmiHeader.biWidth;
      capturedHeight_ = std::abs(vih->bmiHeader.biHeight);
    }
    ReleaseMediaTypeContents(connectedType);
  }
  VideoTraceStdout("after render\r\n");

  grabber_.SetSourceSize(capturedWidth_, capturedHeight_);
  grabber_.SetTargetSize(targetWidth_.load(), targetHeight_.load());
  grabber_.ResetSequence();
  grabber_.SetThreadId(threadId_.load());
  grabber_.Enable();

  REFERENCE_TIME start = 0, stop = kStreamStop;
  builder_->ControlStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, captureFilter_.Get(), &start, &stop, 1, 2);
  if (FAILED(graph_->QueryInterface(IID_IMediaControl, control_.PutVoid()))) return false;
  if (FAILED(control_->Run())) {
    control_->Stop();
    return false;
  }
  capturing_.store(true);
  return true;
}

bool CaptureCore::ConfigureCamera() {
  ComRef<IAMStreamConfig> config;
  if (FAILED(builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, captureFilter_.Get(),
                                     IID_IAMStreamConfig, config.PutVoid()))) {
    VideoTraceStdout("configure end");
    return false;
  }
  int count = 0, size = 0;
  bool applied = false;
  if (SUCCEEDED(config->GetNumberOfCapabilities(&count, &size)) &&
      static_cast<std::size_t>(size) == kVideoSizeCapsBytes && sizeof(VIDEO_STREAM_CONFIG_CAPS) == kVideoSizeCapsBytes) {
    VideoTraceStdoutF("configure cnt=%d\r\n", count);
    for (int i = 0; i < count && !applied; ++i) {
      VIDEO_STREAM_CONFIG_CAPS caps;
      AM_MEDIA_TYPE* type = nullptr;
      if (FAILED(config->GetStreamCaps(i, &type, reinterpret_cast<BYTE*>(&caps))) || type == nullptr) continue;
      if (IsEqualGUID(type->majortype, MEDIATYPE_Video) && IsEqualGUID(type->formattype, FORMAT_VideoInfo) &&
          type->pbFormat != nullptr && type->cbFormat >= kMinVideoInfoBytes) {
        VideoTraceStdout("configure 0");
        auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
        const int w = targetWidth_.load(), h = targetHeight_.load();
        vih->bmiHeader.biWidth = w;
        vih->bmiHeader.biHeight = h;
        vih->AvgTimePerFrame = TimePerFrame(frameRate_.load());
        // Bitmap rows are padded to a multiple of four bytes: at 24 bits, a width of 162 needs 486
        // bytes and gets (3888 + 31) / 32 * 4 = 488.
        const LONG rowBytes = (vih->bmiHeader.biBitCount * w + 31) / 32 * 4;
        vih->bmiHeader.biSizeImage = static_cast<DWORD>(rowBytes * std::abs(h));
        config->SetFormat(type);
        applied = true;
      }
      DeleteMediaType(type);
    }
  }
  VideoTraceStdout("configure end");
  return applied;
}

// Ends either kind of video capture, and a half-built graph too, as each step checks what exists.
// The feeder is joined and the graph stopped before the callback and filters go, so no picture is
// delivered into something being released.
void CaptureCore::StopVideoCapture() {
  feederRunning_.store(false);
  if (feeder_.joinable()) feeder_.join();
  if (control_) control_->Stop();
  if (graph_ && captureFilter_) graph_->RemoveFilter(captureFilter_.Get());
  if (grabberInterface_) grabberInterface_->SetCallback(nullptr, 0);
  control_.Reset();
  captureFilter_.Reset();
  nullRenderer_.Reset();
  grabberInterface_.Reset();
  grabberFilter_.Reset();
  graph_.Reset();
  builder_.Reset();
  grabber_.Disable();
  capturing_.store(false);
}

void CaptureCore::OnGrabbedFrame(HGLOBAL picture, SIZE_T length) {
  if (picture == nullptr) return;
  // For 160 by 120 this is 57600 bytes. A picture queued under another target size fails the
  // check, which keeps the encoder from reading past its end; a rejected picture is still freed
  // below.
  const SIZE_T expected = static_cast<SIZE_T>(grabber_.TargetWidth()) * grabber_.TargetHeight() * 3;
  if (length == expected && grabber_.Enabled()) EncodeVideoFrame(static_cast<const std::uint8_t*>(picture));
  GlobalFree(picture);
}

void CaptureCore::EncodeVideoFrame(const std::uint8_t* picture) {
  int key = 0, length = 0;
  const std::uint8_t* bits = grabber_.Encoder().Encode(picture, key, length);
  // Without encoder output there is no packet, and packetsSent_ does not count the picture.
  if (bits == nullptr) return;
  const std::vector<std::uint8_t> packet = grabber_.Packets().Make(
      key, grabber_.TargetWidth(), grabber_.TargetHeight(), bits, static_cast<std::uint32_t>(length), GetTickCount());
  // The packet lives only until this function returns, so a sink that needs the bytes longer must
  // copy them. The counter below rises even when no sink is set.
  HandToSink(packet.data(), static_cast<int>(packet.size()));
  packetsSent_.fetch_add(1);
}

// Under the sink's lock, so that a sink cleared by the engine (a thread it
// left to end by itself) is never called again.
void CaptureCore::HandToSink(const std::uint8_t* data, int length) {
  std::lock_guard<std::mutex> hold(sinkLock_);
  if (sink_ != nullptr) sink_->SendVideoPacket(data, length);
}

}  // namespace orvo::media
