// A video call: the signalling and voice of CallManager, and the video of
// the camera and the two players (message 130) behind the CallVideoMedia
// seam, which the video code fills.
#ifndef ORVO_MEDIA_RICHCALLMANAGER_H
#define ORVO_MEDIA_RICHCALLMANAGER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallManager.h"

namespace orvo::media {

class RichCallManager : public CallManager, public CallBackVideo {
 public:
  RichCallManager() = default;
  ~RichCallManager() override;

  // The camera and the players; replaced only while video does not run.
  void SetVideoMedia(std::unique_ptr<CallVideoMedia> video);
  CallVideoMedia* Video() { return video_.get(); }

  // 0 takes the bandwidth the request carried (or our own).
  bool StartVideo(int bandwidth);
  bool StopVideo();
  bool VideoRunning() const { return videoRunning_.load(); }
  // A whole video packet rebuilt from its fragments, with its real sender.
  void OnVideoPacket(const PeerRecord& from, const std::uint8_t* data, int length);
  void SendVideoPacket(const std::uint8_t* data, int length) override;
  void SetRemoteVideoWindow(WindowHandle parent);
  void SetLocalVideoWindow(WindowHandle parent);

 private:
  std::mutex videoLock_;  // guards video_ and its running state against the receive thread
  std::unique_ptr<CallVideoMedia> video_;
  std::atomic<bool> videoRunning_{false};
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_RICHCALLMANAGER_H
