// The video of one video call: the capture engine (camera or a synthetic
// source) and two players, the peer's picture and the local preview.
// Start and Stop run on the thread of the call's window, which owns the
// players' windows and runs their timers.
#ifndef ORVO_MEDIA_VIDEOCALLMEDIA_H
#define ORVO_MEDIA_VIDEOCALLMEDIA_H

#include "CallMedia.h"  // first: Winsock 2 before <windows.h>

#include "CaptureEngine.h"
#include "VideoPlayer.h"

#include <memory>
#include <string>

namespace orvo::media {

class VideoCallMedia : public CallVideoMedia {
 public:
  VideoCallMedia() = default;
  ~VideoCallMedia() override;
  VideoCallMedia(const VideoCallMedia&) = delete;
  VideoCallMedia& operator=(const VideoCallMedia&) = delete;

  // Creates and starts both players, then the capture thread with the
  // quality code, sending to `sink`. A thread slow to start still takes the
  // start once it runs. False when no capture thread could be had (the
  // players then stop again).
  bool Start(CallBackVideo* sink, int bandwidth) override;
  // Ends the capture thread (waiting for it only up to the engine's stop
  // wait; `sink` gets nothing more either way), then stops and closes the
  // local and the remote player.
  void Stop() override;
  void PlayRemote(const std::uint8_t* data, int length) override { remote_.AddPacket(data, length, kVideoPacketFlag); }
  void PlayLocal(const std::uint8_t* data, int length) override { local_.AddPacket(data, length, kVideoPacketFlag); }
  void SetRemoteWindow(WindowHandle parent) override { remote_.SetParentWindow(parent); }
  void SetLocalWindow(WindowHandle parent) override { local_.SetParentWindow(parent); }

  // A media file played through the capture engine's file graph in place
  // of the camera (empty: the camera or the frame source).
  void SetMediaFile(std::wstring path) { mediaFile_ = std::move(path); }
  // Seams: the picture source and what the players decode.
  void SetFrameSource(std::shared_ptr<VideoFrameSource> source) { capture_.SetFrameSource(std::move(source)); }
  void SetRemoteFrameObserver(VideoFrameObserver observer) { remote_.SetFrameObserver(std::move(observer)); }
  void SetLocalFrameObserver(VideoFrameObserver observer) { local_.SetFrameObserver(std::move(observer)); }
  CaptureEngine& Capture() { return capture_; }
  VideoPlayer& RemotePlayer() { return remote_; }
  VideoPlayer& LocalPlayer() { return local_; }

 private:
  CaptureEngine capture_;
  std::wstring mediaFile_;
  VideoPlayer remote_;
  VideoPlayer local_;
};

// The video of the program's calls (each hub's video-call manager gets one).
std::unique_ptr<CallVideoMedia> MakeProgramVideoMedia();

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOCALLMEDIA_H
