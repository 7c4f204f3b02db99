// Shows a stream of video packets: keeps the newest few in a store, decodes
// them with XviD and draws them into a picture window, paced by the sender's
// time stamps. The player lives in a wrapper window (class "Brakenfold
// KXWrap Class") that a dialog places into one of its controls; the
// wrapper's timer drives the playback on the UI thread, so the player stops
// with its window. Packets may be added from any thread.
//
// Decoded pictures can also go to an observer (tests, recording).
#ifndef ORVO_MEDIA_VIDEOPLAYER_H
#define ORVO_MEDIA_VIDEOPLAYER_H

#include "PlaybackPacer.h"
#include "VideoCodec.h"
#include "VideoDisplay.h"
#include "VideoPacketHeader.h"
#include "VideoPacketStore.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvo::media {

constexpr std::size_t kPlayerWorkBytes = 500000;  // longest packet the player takes
constexpr UINT_PTR kPlaybackTimer = 1;
// Asks the wrapper's own thread to stop (wParam 0) or close (1) the player:
// windows can only be destroyed by the thread that made them.
constexpr UINT kMsgPlayerStopClose = WM_USER + 70;
// How long a stop from another thread waits for the window's thread.
constexpr UINT kCrossThreadStopMs = 2000;

// A decoded picture: bottom-up BGR rows width x 3 bytes apart.
using VideoFrameObserver =
    std::function<void(const VideoPacketHeader& header, const std::uint8_t* picture, int width, int height)>;

class VideoPlayer {
 public:
  VideoPlayer();
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // The wrapper window: a child filling `parent` (SetParentWindow), or of
  // the desktop at the video size when no parent is set.
  bool CreatePlayerWindow();  // CreateWindow is a macro of <windows.h>
  void SetParentWindow(HWND parent);
  bool Start();
  void Stop();
  void Close();
  bool Running() const { return running_; }

  // Any thread: a copy of the packet goes into the store with its flag
  // (kVideoPacketFlag).
  void AddPacket(const std::uint8_t* data, int length, std::uint16_t flag);
  void SetFrameObserver(VideoFrameObserver observer) { observer_ = std::move(observer); }

  HWND WrapperWindow() const { return wrapper_; }
  // Whether the work buffer could be had (without it nothing is shown).
  bool HasWorkBuffer() const { return work_ != nullptr; }
  HWND PictureWindow() const { return display_.Handle(); }
  int VideoWidth() const { return videoWidth_; }
  int VideoHeight() const { return videoHeight_; }
  std::uint32_t FramesShown() const { return framesShown_; }
  std::uint32_t PacketsRefused() const { return packetsRefused_; }

  // One playback step (the timer's work); public for tests that drive it.
  void Step(std::uint32_t nowMs);

 private:
  static LRESULT CALLBACK WrapperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer();
  void SetupDisplay();
  void FitPictureWindow();
  void ShowPending();
  void TakeNext(std::uint32_t nowMs);
  void Resize(int width, int height);
  // From another thread: has the window's thread do it; false when that
  // thread did not answer in time (the windows are then cut loose from this
  // object and go with their thread).
  bool ForwardToWindowThread(bool close);
  void StopHere();
  void CloseHere();

  VideoDisplay display_;
  VideoCodec decoder_{false};
  bool running_ = false;
  float frameRate_ = 15.0f;
  int videoWidth_ = 160, videoHeight_ = 120;
  HWND parent_ = nullptr;
  HWND wrapper_ = nullptr;
  DWORD windowThread_ = 0;  // the thread that made the windows
  // The packet being shown: kPlayerWorkBytes of global memory, made once;
  // each packet taken from the store is copied here.
  std::uint8_t* work_ = nullptr;
  bool pending_ = false;  // the work buffer holds a packet waiting for its display time
  VideoPacketHeader pendingHeader_;
  PlaybackPacer pacer_;
  VideoPacketStore store_;
  VideoFrameObserver observer_;
  std::vector<std::uint8_t> flipped_;
  std::uint32_t framesShown_ = 0;
  std::uint32_t packetsRefused_ = 0;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOPLAYER_H
