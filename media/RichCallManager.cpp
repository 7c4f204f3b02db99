#include "RichCallManager.h"

namespace orvo::media {

RichCallManager::~RichCallManager() {
  // The call ends before the video goes, so no packet reaches a player
  // being destroyed.
  Session().Shutdown();
  StopVideo();
}

void RichCallManager::SetVideoMedia(std::unique_ptr<CallVideoMedia> video) {
  std::lock_guard<std::mutex> hold(videoLock_);
  if (!videoRunning_.load()) {
    video_ = std::move(video);
  }
}

bool RichCallManager::StartVideo(int bandwidth) {
  std::lock_guard<std::mutex> hold(videoLock_);
  if (videoRunning_.load() || !video_) {
    return false;
  }
  if (!video_->Start(this, bandwidth != 0 ? bandwidth : Bandwidth())) {
    return false;
  }
  videoRunning_ = true;
  return true;
}

bool RichCallManager::StopVideo() {
  std::lock_guard<std::mutex> hold(videoLock_);
  if (!videoRunning_.load()) {
    return false;
  }
  videoRunning_ = false;
  video_->Stop();
  return true;
}

void RichCallManager::OnVideoPacket(const PeerRecord& from, const std::uint8_t* data, int length) {
  if (!videoRunning_.load() || !Session().HearMedia(from)) {
    return;
  }
  std::lock_guard<std::mutex> hold(videoLock_);
  if (videoRunning_.load()) {
    video_->PlayRemote(data, length);
  }
}

void RichCallManager::SendVideoPacket(const std::uint8_t* data, int length) {
  Session().Send(kCallVideoType, data, length, true);
  if (videoRunning_.load()) {
    // Not under videoLock_: StopVideo holds it while it waits for the
    // capture thread that calls here. The players outlive the capture's
    // calls: the stop clears its sink before it closes them.
    video_->PlayLocal(data, length);
  }
}

void RichCallManager::SetRemoteVideoWindow(WindowHandle parent) {
  std::lock_guard<std::mutex> hold(videoLock_);
  if (video_) video_->SetRemoteWindow(parent);
}

void RichCallManager::SetLocalVideoWindow(WindowHandle parent) {
  std::lock_guard<std::mutex> hold(videoLock_);
  if (video_) video_->SetLocalWindow(parent);
}

}  // namespace orvo::media
