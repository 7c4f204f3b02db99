// Captures the video of a call: a camera through a DirectShow graph
// (capture filter -> Sample Grabber -> Null Renderer), or a synthetic source
// through the same grabber callback; scales and throttles the pictures by
// the call's quality, encodes them with XviD, puts the video packet header
// in front and hands each packet to the CallBackVideo sink.
//
// Two alternative graphs take the camera's place when asked by thread
// message: the device graph (a capture device's video and its line input)
// and the file graph (a media file's video and sound). Their pictures go
// through the same grabber; their sound reaches the audio grabber, which
// only tells the capture thread. One picture source runs at a time.
//
// All graph work and all encoding happen on the capture thread, driven by
// thread messages. The engine owns that thread: Shutdown (and the
// destructor) stops capture, ends the thread and joins it; pictures still
// queued for it are freed by it.
#ifndef ORVO_MEDIA_CAPTUREENGINE_H
#define ORVO_MEDIA_CAPTUREENGINE_H

#include "CallBacks.h"  // first: Winsock 2 before <windows.h>
#include "AlternativeGraph.h"
#include "DirectShowSupport.h"
#include "GrabberCbAudioXC.h"
#include "GrabberCbXC.h"
#include "VideoFrameSource.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <future>
#include <string>
#include <thread>

namespace orvo::media {

// Thread messages of the capture thread.
constexpr UINT kMsgCaptureHello = WM_USER + 41;
constexpr UINT kMsgCaptureQuit = WM_USER + 42;
constexpr UINT kMsgStartVideo = WM_USER + 45;
constexpr UINT kMsgStopAll = WM_USER + 46;
constexpr UINT kMsgSendPacket = WM_USER + 47;
constexpr UINT kMsgShowProperties = WM_USER + 51;
// wParam: the media file's path, a wide string from new[]; the thread frees it.
constexpr UINT kMsgStartFileGraph = WM_USER + 52;
constexpr UINT kMsgStartDeviceGraph = WM_USER + 54;
// wParam: the position in milliseconds from the start.
constexpr UINT kMsgSetPosition = WM_USER + 56;
// The caption of the boxes that say why a graph did not start.
constexpr const char* kGraphErrorCaption = "Error";
// How long StartThread waits for the new thread's message queue.
constexpr DWORD kCaptureThreadReadyMs = 5000;

class CaptureEngine {
 public:
  CaptureEngine();
  ~CaptureEngine();
  CaptureEngine(const CaptureEngine&) = delete;
  CaptureEngine& operator=(const CaptureEngine&) = delete;

  void SetSink(CallBackVideo* sink) { sink_.store(sink); }
  // The call's bandwidth code (10-50); other codes change nothing.
  void SetQuality(int code);
  // Size code 1, 2, 4 or 8; others change nothing.
  void SetSize(int sizeCode);
  // Pictures from this source instead of a camera (null: the camera).
  void SetFrameSource(std::shared_ptr<VideoFrameSource> source);
  // Binds the camera's filter (and names it); by default the first video
  // input device. A seam for a camera of the test's own.
  using CameraBinder = std::function<bool(ComRef<IBaseFilter>& filter, BSTR* name)>;
  void SetCameraBinder(CameraBinder binder);

  // Starts the capture thread unless it runs; false when it did not become
  // ready within kCaptureThreadReadyMs. A thread that is late from an
  // earlier start is waited for again, not started twice.
  bool StartThread();
  void PostStartVideo();
  void PostStopAll();
  void PostQuit();
  // The alternative graphs. PostStartFileGraph is false when the thread
  // does not run (nothing is then left behind).
  bool PostStartFileGraph(const std::wstring& path);
  void PostStartDeviceGraph();
  void PostSetPosition(unsigned long milliseconds);
  void PostShowProperties();
  // Stop-all and quit, then waits for the thread to end; a thread that has
  // not reached its queue yet (a start that took too long) ends as soon as
  // it does.
  void Shutdown();
  // Seam: `beforeReady` runs on the capture thread before it makes its
  // queue, and StartThread waits `readyWaitMs` for it.
  void SetThreadStartSeam(std::function<void()> beforeReady, DWORD readyWaitMs);

  bool ThreadRunning() const { return threadId_.load() != 0; }
  // Whether frames are being captured (a source or a graph is running).
  bool Capturing() const { return capturing_.load(); }
  float FrameRate() const { return frameRate_.load(); }
  int TargetWidth() const { return targetWidth_.load(); }
  int TargetHeight() const { return targetHeight_.load(); }
  int Quantiser() { return grabber_.Encoder().Quantiser(); }
  std::uint32_t PacketsSent() const { return packetsSent_.load(); }
  bool FileGraphRunning() const { return fileRunning_.load(); }
  bool DeviceGraphRunning() const { return deviceRunning_.load(); }
  const GrabberCbAudioXC& AudioGrabber() const { return audioGrabber_; }

 private:
  void ThreadMain(std::promise<DWORD>* ready);
  bool HandleThreadMessage(const MSG& msg);  // false: end the thread
  void StopEverything();
  void FreeQueuedPictures();
  bool StartVideoCapture();
  bool StartCameraGraph();
  bool ConfigureCamera();
  void StartSourceFeeder();
  void StopVideoCapture();
  void StartFileGraph(const wchar_t* path);
  void StartDeviceGraph();
  bool RunAlternativeGraph(AlternativeGraph& graph, GraphBuildStep built);
  void StopAlternativeGraph(AlternativeGraph& graph);
  void SetPosition(unsigned long long milliseconds);
  void ShowCaptureProperties();
  void OnGrabbedFrame(HGLOBAL picture, SIZE_T length);
  void EncodeVideoFrame(const std::uint8_t* picture);

  std::atomic<CallBackVideo*> sink_{nullptr};
  // Graph: capture thread only.
  ComRef<ISampleGrabber> grabberInterface_;
  ComRef<IBaseFilter> captureFilter_;
  ComRef<IBaseFilter> grabberFilter_;
  ComRef<IBaseFilter> nullRenderer_;
  ComRef<IGraphBuilder> graph_;
  ComRef<ICaptureGraphBuilder2> builder_;
  ComRef<IMediaControl> control_;
  GrabberCbXC grabber_;
  GrabberCbAudioXC audioGrabber_;
  AlternativeGraph fileGraph_;    // capture thread only
  AlternativeGraph deviceGraph_;  // capture thread only

  std::thread thread_;
  std::atomic<DWORD> threadId_{0};
  // The thread's id once its queue exists (0 when it ended without one).
  std::shared_future<DWORD> started_;
  std::function<void()> beforeReady_;  // set before a thread starts
  DWORD readyWaitMs_ = kCaptureThreadReadyMs;
  std::atomic<bool> videoRunning_{false};  // the video-capture flag (set even when the start failed)
  std::atomic<bool> fileRunning_{false};
  std::atomic<bool> deviceRunning_{false};
  bool audioChain_ = true;  // the alternative graphs build their audio chain
  std::atomic<bool> capturing_{false};
  std::atomic<float> frameRate_{15.0f};
  std::atomic<int> targetWidth_{320};
  std::atomic<int> targetHeight_{240};
  int capturedWidth_ = 0, capturedHeight_ = 0;  // capture thread only

  std::mutex sourceLock_;  // guards source_ and cameraBinder_
  std::shared_ptr<VideoFrameSource> source_;
  CameraBinder cameraBinder_;
  // Feeds the source's pictures to the grabber; owned by the capture thread.
  std::thread feeder_;
  std::atomic<bool> feederRunning_{false};
  std::atomic<std::uint32_t> packetsSent_{0};
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CAPTUREENGINE_H
