/*
 * Drives one side of a video call from the host's own thread. Attach hooks the object to a hub and
 * chooses what plays the camera; StartCall begins the rendezvous, and repeated Poll calls carry
 * the call on from there. Hub callbacks set flags or store the caller, and Poll turns these into
 * requests, answers and the start or stop of the media. Decoded frames take a separate path
 * through OnFrame, which counts and records them under its own lock. Finish comes last, as it ends
 * a running call before it prints the totals.
 */
#include "VideoCallAction.h"

#include "TestPattern.h"
#include "VideoCallMedia.h"
#include "VideoFrameSource.h"

#include <fstream>
#include <iterator>
#include <vector>

using orvo::media::VideoCallMedia;

namespace {

// Null when the hub's video side is of another type, so callers test the result before use.
VideoCallMedia* VideoOf(orvo::media::CallingHub& hub) {
  return dynamic_cast<VideoCallMedia*>(hub.VideoCalls().Video());
}

}  // namespace

VideoCallAction::~VideoCallAction() {
  if (recordFile_ != nullptr) std::fclose(recordFile_);
}

void VideoCallAction::Attach(orvo::media::CallingHub& hub) {
  hub_ = &hub;
  hub.VideoCalls().SetEventSink(this);
  hub.SetHP2PCallback(this);
  hub.VideoCalls().SetBandwidth(options_.bandwidth);
  VideoCallMedia* video = VideoOf(hub);
  // The event sink, rendezvous callback and bandwidth are already set by now, so calls can still
  // be signalled; only the frame source and the recording are left out.
  if (video == nullptr) return;
  std::shared_ptr<orvo::media::VideoFrameSource> source;
  // A media file takes precedence over `source`, and `source` then stays null, so no frame source
  // is set below.
  if (!options_.mediaFile.IsEmpty()) {
    wchar_t path[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, options_.mediaFile, -1, path, MAX_PATH);
    video->SetMediaFile(path);
    std::printf("video source %s: media file through the file graph\n", static_cast<const char*>(options_.mediaFile));
  } else if (options_.source == "pattern") {
    source = std::make_shared<orvo::media::TestPatternSource>(options_.sourceWidth, options_.sourceHeight,
                                                             static_cast<float>(options_.sourceFps));
  } else {
    std::ifstream in(static_cast<const char*>(options_.source), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto file = std::make_shared<orvo::media::RawVideoFileSource>(std::move(bytes), options_.sourceWidth,
                                                                 options_.sourceHeight,
                                                                 static_cast<float>(options_.sourceFps), true);
    std::printf("video source %s: %u frames of %dx%d\n", static_cast<const char*>(options_.source),
                static_cast<unsigned>(file->FrameCount()), options_.sourceWidth, options_.sourceHeight);
    source = file;
  }
  if (source) video->SetFrameSource(source);
  video->SetRemoteFrameObserver([this](const orvo::media::VideoPacketHeader& h, const std::uint8_t* picture, int w,
                                       int height) { OnFrame(h, picture, w, height); });
  if (!options_.record.IsEmpty()) recordFile_ = std::fopen(options_.record, "wb");
}

// Only begins the rendezvous. The call request itself goes out from Poll once OnHP2PSucceeded has
// been reported.
bool VideoCallAction::StartCall() {
  std::printf("video call: rendezvous with %s...\n", static_cast<const char*>(options_.callPeer));
  std::fflush(stdout);
  return hub_ != nullptr && hub_->StartHP2P(options_.callPeer);
}

// Stores the caller for Poll to answer on the host's thread. A second request that comes before
// the next Poll replaces the first, so only the latest caller is answered.
void VideoCallAction::OnCallRequest(const orvo::net::PeerRecord& caller, const CString& greeting) {
  std::lock_guard<std::mutex> hold(requestLock_);
  pendingCaller_ = caller;
  ringing_ = true;
  // The manager has taken the request's bandwidth ("bw:") before it tells.
  std::printf("video call request from %s:%d (bw %d): %s\n", static_cast<const char*>(caller.address), caller.port,
              hub_ != nullptr ? hub_->VideoCalls().Bandwidth() : 0, static_cast<const char*>(greeting));
  std::fflush(stdout);
}

void VideoCallAction::OnFrame(const orvo::media::VideoPacketHeader& header, const std::uint8_t* picture, int width,
                              int height) {
  std::uint16_t counter = 0;
  const bool readable = orvo::media::ReadTestPatternCounter(picture, width, height, width * 3, counter);
  std::lock_guard<std::mutex> hold(framesLock_);
  ++framesReceived_;
  if (readable) {
    // A repeated or lower counter counts once, and the comparison then goes on from it: 5, 7, 6, 8
    // gives one. Starting from -1 lets a first counter of 0 pass. Frames without a readable
    // counter leave the comparison value alone.
    if (static_cast<int>(counter) <= lastCounter_) ++framesOutOfOrder_;
    lastCounter_ = counter;
  }
  std::printf("video frame %u %dx%d key %d counter %s\n", header.sequence, width, height, header.IsKeyFrame() ? 1 : 0,
              readable ? std::to_string(counter).c_str() : "-");
  if (recordFile_ != nullptr) {
    // The decoded picture is bottom-up; the file is top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    // Rows are packed without padding. At 320x240 a row has 960 bytes, so writing begins at offset
    // 229440 (960 * 239) and works back to 0.
    for (int y = height - 1; y >= 0; --y) std::fwrite(picture + row * y, 1, row, recordFile_);
    std::fflush(recordFile_);
  }
}

void VideoCallAction::StartMedia() {
  if (mediaRunning_ || hub_ == nullptr) return;
  mediaRunning_ = true;
  // The talking time is measured from here, not from the request, so ringing does not use it up.
  callStarted_ = GetTickCount();
  const bool video = hub_->VideoCalls().StartVideo(0);
  const bool audio = hub_->VideoCalls().StartAudio();
  std::printf("video call running: video %s, audio %s\n", video ? "on" : "off", audio ? "on" : "off");
  std::fflush(stdout);
}

void VideoCallAction::StopMedia() {
  if (!mediaRunning_ || hub_ == nullptr) return;
  mediaRunning_ = false;
  // Taken before the capture is stopped, for the summary. A second StopMedia returns at the top
  // and keeps this number.
  if (VideoCallMedia* video = VideoOf(*hub_)) sentAtStop_ = video->Capture().PacketsSent();
  hub_->VideoCalls().StopVideo();
  hub_->VideoCalls().StopAudio();
}

bool VideoCallAction::Poll() {
  if (hub_ == nullptr) return false;
  if (Calling()) {
    if (rendezvousFailed_.exchange(false)) {
      std::printf("video call: rendezvous failed\n");
      return false;
    }
    // The exchange lets the request out once, however often Poll runs. The flag is not touched
    // until the rendezvous has succeeded.
    if (rendezvousOk_ && !requested_.exchange(true)) {
      std::printf("video call: requesting\n");
      hub_->Calls().RequestVideoCall("Hello from the console host");
    }
    if (refused_) {
      // OnCallBusy sets `busy_` before `refused_`, so a busy peer is not shown as a denial.
      std::printf("video call: refused (%s)\n", busy_ ? "busy" : "denied");
      return false;
    }
    if (accepted_.exchange(false)) StartMedia();
    if (mediaRunning_ && GetTickCount() - callStarted_ >= options_.seconds * 1000) {
      hub_->VideoCalls().HangUp();
      StopMedia();
      return false;
    }
  }
  if (Answering()) {
    orvo::net::PeerRecord caller;
    bool ring = false;
    {
      std::lock_guard<std::mutex> hold(requestLock_);
      ring = ringing_;
      ringing_ = false;
      // Copied under the lock so that the call is accepted outside it, without holding up
      // OnCallRequest on its network thread.
      caller = pendingCaller_;
    }
    if (ring) {
      hub_->VideoCalls().AcceptCall(caller);
      // Media starts only if the hub is in a call after the answer.
      if (hub_->VideoCalls().InCall()) StartMedia();
    }
  }
  if (disconnected_.exchange(false)) {
    std::printf("video call disconnected\n");
    StopMedia();
    // A caller is done at this point; a callee goes on waiting for the next request.
    if (Calling()) return false;
  }
  std::fflush(stdout);
  return true;
}

void VideoCallAction::Finish() {
  if (mediaRunning_ && hub_ != nullptr) hub_->VideoCalls().HangUp();
  StopMedia();
  std::lock_guard<std::mutex> hold(framesLock_);
  std::printf("video summary: sent %u, received %u, out of order %u\n", sentAtStop_, framesReceived_,
              framesOutOfOrder_);
  std::fflush(stdout);
}
