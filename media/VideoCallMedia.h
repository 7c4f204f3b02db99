// The video of one video call: the capture engine (camera or a synthetic
// source) and two players, the peer's picture and the local preview.
// Start and Stop run on the thread of the call's window, which owns the
// players' windows and runs their timers.
#ifndef ORVO_MEDIA_VIDEOCALLMEDIA_H
#define ORVO_MEDIA_VIDEOCALLMEDIA_H

#include "CaptureEngine.h"
#include "VideoPlayer.h"

#include <memory>

namespace orvo::media {

class VideoCallMedia {
 public:
  VideoCallMedia() = default;
  ~VideoCallMedia();
  VideoCallMedia(const VideoCallMedia&) = delete;
  VideoCallMedia& operator=(const VideoCallMedia&) = delete;

  // Creates and starts both players, then the capture thread with the
  // quality code, sending to `sink`. False when the capture thread did not
  // start (the players then stop again).
  bool Start(CallBackVideo* sink, int bandwidth);
  // Ends and joins the capture thread, then stops and closes the local and
  // the remote player.
  void Stop();
  void PlayRemote(const std::uint8_t* data, int length) { remote_.AddPacket(data, length); }
  void PlayLocal(const std::uint8_t* data, int length) { local_.AddPacket(data, length); }
  void SetRemoteWindow(HWND parent) { remote_.SetParentWindow(parent); }
  void SetLocalWindow(HWND parent) { local_.SetParentWindow(parent); }

  // Seams: the picture source and what the players decode.
  void SetFrameSource(std::shared_ptr<VideoFrameSource> source) { capture_.SetFrameSource(std::move(source)); }
  void SetRemoteFrameObserver(VideoFrameObserver observer) { remote_.SetFrameObserver(std::move(observer)); }
  void SetLocalFrameObserver(VideoFrameObserver observer) { local_.SetFrameObserver(std::move(observer)); }
  CaptureEngine& Capture() { return capture_; }
  VideoPlayer& RemotePlayer() { return remote_; }
  VideoPlayer& LocalPlayer() { return local_; }

 private:
  CaptureEngine capture_;
  VideoPlayer remote_;
  VideoPlayer local_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOCALLMEDIA_H
