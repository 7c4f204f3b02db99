// Captures the video of a call: the capture thread and what it works with
// (CaptureCore: the camera's graph or a synthetic source, the alternative
// graphs, the encoder), started, driven by thread messages and stopped from
// the thread of the call's window.
//
// The engine owns the thread. Shutdown (and the destructor) stops capture
// and waits for the thread to end, up to kCaptureStopWaitMs: a camera driver
// whose stop or graph teardown never returns must not freeze the call's
// window, nor keep the program from ending at Exit. A thread still held
// after that is left to end by itself with its own core; the engine goes on
// with a fresh one of the same settings, so the next call has its video.
#ifndef ORVO_MEDIA_CAPTUREENGINE_H
#define ORVO_MEDIA_CAPTUREENGINE_H

#include "CaptureCore.h"  // first: Winsock 2 before <windows.h>

#include <memory>
#include <string>
#include <thread>

namespace orvo::media {

// How long StartThread waits for the new thread's message queue; a thread
// later than that still takes what was posted to it, in order.
constexpr DWORD kCaptureThreadReadyMs = 5000;
// How long Shutdown waits for the thread to end.
constexpr DWORD kCaptureStopWaitMs = 5000;

class CaptureEngine {
 public:
  CaptureEngine();
  ~CaptureEngine();
  CaptureEngine(const CaptureEngine&) = delete;
  CaptureEngine& operator=(const CaptureEngine&) = delete;

  // Once cleared (null), no packet reaches the sink set before.
  void SetSink(CallBackVideo* sink) { core_->SetSink(sink); }
  // The call's bandwidth code (10-50); other codes change nothing.
  void SetQuality(int code) { core_->SetQuality(code); }
  // Size code 1, 2, 4 or 8; others change nothing.
  void SetSize(int sizeCode) { core_->SetSize(sizeCode); }
  // Pictures from this source instead of a camera (null: the camera).
  void SetFrameSource(std::shared_ptr<VideoFrameSource> source) { core_->SetFrameSource(std::move(source)); }
  // Binds the camera's filter (and names it); by default the first video
  // input device. A seam for a camera of the test's own.
  using CameraBinder = CaptureCore::CameraBinder;
  void SetCameraBinder(CameraBinder binder) { core_->SetCameraBinder(std::move(binder)); }

  // Starts the capture thread unless it runs, and waits up to
  // kCaptureThreadReadyMs for its queue. True when the thread runs or is
  // still coming: what is posted to a late thread waits for it, in order.
  // A thread that is late from an earlier start is not started twice.
  bool StartThread();
  void PostStartVideo() { core_->Post(kMsgStartVideo); }
  void PostStopAll() { core_->Post(kMsgStopAll); }
  void PostQuit() { core_->Post(kMsgCaptureQuit); }
  // The alternative graphs. PostStartFileGraph is false when no thread
  // runs (nothing is then left behind).
  bool PostStartFileGraph(const std::wstring& path);
  void PostStartDeviceGraph() { core_->Post(kMsgStartDeviceGraph); }
  void PostSetPosition(unsigned long milliseconds) { core_->Post(kMsgSetPosition, milliseconds); }
  void PostShowProperties() { core_->Post(kMsgShowProperties); }
  // Stop-all and quit behind every message posted before (a late thread
  // takes them once it has its queue), then waits for the thread to end, up
  // to the stop wait. A thread still held after that keeps its core and
  // ends by itself; it sends nothing more to the sink.
  void Shutdown();
  // Seams: `beforeReady` runs on the capture thread before it makes its
  // queue, and StartThread waits `readyWaitMs` for it; Shutdown waits
  // `stopWaitMs` (kCaptureStopWaitMs).
  void SetThreadStartSeam(std::function<void()> beforeReady, DWORD readyWaitMs);
  void SetStopWait(DWORD stopWaitMs) { stopWaitMs_ = stopWaitMs; }

  bool ThreadRunning() const { return core_->ThreadRunning(); }
  // Whether frames are being captured (a source or a graph is running).
  bool Capturing() const { return core_->Capturing(); }
  float FrameRate() const { return core_->FrameRate(); }
  int TargetWidth() const { return core_->TargetWidth(); }
  int TargetHeight() const { return core_->TargetHeight(); }
  int Quantiser() { return core_->Quantiser(); }
  std::uint32_t PacketsSent() const { return core_->PacketsSent(); }
  bool FileGraphRunning() const { return core_->FileGraphRunning(); }
  bool DeviceGraphRunning() const { return core_->DeviceGraphRunning(); }
  const GrabberCbAudioXC& AudioGrabber() const { return core_->AudioGrabber(); }

 private:
  // Shared with the thread started for it (see CaptureCore).
  std::shared_ptr<CaptureCore> core_ = std::make_shared<CaptureCore>();
  std::thread thread_;
  DWORD readyWaitMs_ = kCaptureThreadReadyMs;
  DWORD stopWaitMs_ = kCaptureStopWaitMs;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CAPTUREENGINE_H
