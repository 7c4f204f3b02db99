// What the capture thread works with: a camera through a DirectShow graph
// (capture filter -> Sample Grabber -> Null Renderer), or a synthetic source
// through the same grabber callback; the pictures scaled and throttled by
// the call's quality, encoded with XviD, the video packet header put in
// front and each packet handed to the CallBackVideo sink.
//
// Two alternative graphs take the camera's place when asked by thread
// message: the device graph (a capture device's video and its line input)
// and the file graph (a media file's video and sound). Their pictures go
// through the same grabber; their sound reaches the audio grabber, which
// only tells the capture thread. One picture source runs at a time.
//
// All graph work and all encoding happen on the capture thread, driven by
// thread messages. The core is shared by the CaptureEngine that starts the
// thread and by the thread itself: a thread the engine stopped waiting for
// (a camera driver whose stop does not return) still has its graph, its
// grabbers and its settings, and ends by itself with them. Messages posted
// before the thread has made its queue wait here, in order, and go into the
// queue the moment it exists. Once the sink is cleared, no packet reaches
// the old one.
#ifndef ORVO_MEDIA_CAPTURECORE_H
#define ORVO_MEDIA_CAPTURECORE_H

#include "CallBacks.h"  // first: Winsock 2 before <windows.h>

#include "AlternativeGraph.h"
#include "DirectShowSupport.h"
#include "GrabberCbAudioXC.h"
#include "GrabberCbXC.h"
#include "VideoFrameSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

class CaptureCore {
 public:
  CaptureCore();
  ~CaptureCore() = default;
  CaptureCore(const CaptureCore&) = delete;
  CaptureCore& operator=(const CaptureCore&) = delete;

  // Settings (any thread).
  void SetSink(CallBackVideo* sink);  // waits for a packet being handed to the old one
  void SetQuality(int code);
  void SetSize(int sizeCode);
  void SetFrameSource(std::shared_ptr<VideoFrameSource> source);
  using CameraBinder = std::function<bool(ComRef<IBaseFilter>& filter, BSTR* name)>;
  void SetCameraBinder(CameraBinder binder);
  void SetBeforeReady(std::function<void()> beforeReady) { beforeReady_ = std::move(beforeReady); }
  // Takes over from `other`, whose thread was left to end by itself: its
  // sink (which that thread then calls no more), quality, size, picture
  // source, camera and start seam.
  void TakeOverFrom(CaptureCore& other);

  // The thread's life, as its engine sees it.
  void ThreadStarting();    // a thread is being made for this core
  void ThreadNotStarted();  // it could not be made
  // Whether a thread may be started: none was, or the last one is ending.
  bool NeedsThread();
  // Waits up to `ms` for the thread's queue; true when the thread has it or
  // is still coming (its messages then wait for it).
  bool WaitForQueue(DWORD ms);
  // Waits up to `ms` for the thread to end; true when it has.
  bool WaitForEnd(DWORD ms);
  // Posts to the thread, or holds the message for a thread that has no
  // queue yet. False when no thread will take it (wParam stays the caller's).
  bool Post(UINT message, WPARAM wParam = 0);
  // The thread's body.
  void ThreadMain();

  bool ThreadRunning() const { return threadId_.load() != 0; }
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
  enum class ThreadState { kNone, kStarting, kQueue, kLeaving, kEnded };
  struct HeldMessage {
    UINT message;
    WPARAM wParam;
  };

  void TakeQueue(DWORD id);
  void LeaveQueue();
  void Finished();
  static void FreeMessageData(UINT message, WPARAM wParam);
  bool HandleThreadMessage(const MSG& msg);  // false: end the thread
  void HandToSink(const std::uint8_t* data, int length);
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

  std::mutex sinkLock_;  // guards sink_, held while a packet is handed to it
  CallBackVideo* sink_ = nullptr;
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

  std::mutex threadLock_;  // guards threadState_ and held_, and the id's handover
  std::condition_variable threadChanged_;
  ThreadState threadState_ = ThreadState::kNone;
  std::vector<HeldMessage> held_;          // posted before the thread had its queue
  std::atomic<DWORD> threadId_{0};         // while the thread has its queue
  std::function<void()> beforeReady_;      // set before a thread starts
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

#endif  // ORVO_MEDIA_CAPTURECORE_H
