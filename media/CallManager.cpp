/*
 * Runs a video call's signalling through session_ and its voice path under audioLock_. The
 * session's begin and end hooks are empty in this class, so the sound needs explicit calls of
 * StartAudio and StopAudio. The quality code travels in the request text: RequestCall writes
 * bandwidth_ into it, and IncomingRequest takes over the caller's.
 */
#include "CallManager.h"

namespace orvo::media {

namespace {
const CallSessionKind kVideoCall = {kCallRequestType, kCallAnswerType, kCallHangUpType, true, true, "video"};
}  // namespace

CallManager::CallManager() : session_(*this, kVideoCall), audio_(MakeSoundDevice()) {}

CallManager::~CallManager() { Shutdown(); }

void CallManager::Shutdown() {
  session_.Shutdown();
  StopAudio();
}

void CallManager::SetAudioPath(std::unique_ptr<CallAudioPath> audio) {
  std::lock_guard<std::mutex> hold(audioLock_);
  if (!audioRunning_.load() && audio) {
    audio_ = std::move(audio);
  }
}

bool CallManager::RequestCall(const PeerRecord& peer, const CString& greeting) {
  return session_.Request(peer, FormatCallRequest(bandwidth_.load(), greeting));
}

// True goes only to the call that started the audio, false to one that found it running; StopAudio
// answers likewise.
bool CallManager::StartAudio() {
  std::lock_guard<std::mutex> hold(audioLock_);
  if (audioRunning_.load()) {
    return false;
  }
  audio_->SetSink(this);
  audio_->SetWindow(window_.load());
  audio_->Open();
  audio_->StartPlayback();
  audio_->StartCapture();
  audioRunning_ = true;
  return true;
}

bool CallManager::StopAudio() {
  std::lock_guard<std::mutex> hold(audioLock_);
  if (!audioRunning_.load()) {
    return false;
  }
  audioRunning_ = false;
  audio_->StopPlayback();
  audio_->StopCapture();
  audio_->Close();
  return true;
}

void CallManager::OnAudioPacket(const PeerRecord& from, const std::uint8_t* data, int length) {
  // While no audio runs, HearMedia is not asked at all. The flag is read again under the lock,
  // since StopAudio may have closed the path in between.
  if (!audioRunning_.load() || !session_.HearMedia(from)) {
    return;
  }
  std::lock_guard<std::mutex> hold(audioLock_);
  if (audioRunning_.load()) {
    audio_->PlayPacket(data, length);
  }
}

void CallManager::SendAudioPacket(const std::uint8_t* data, int length) {
  session_.Send(kCallAudioType, data, length, true);
}

void CallManager::IncomingRequest(const PeerRecord& caller, const CString& body) {
  const CallRequest request = ParseCallRequest(body);
  if (request.hasBandwidth) {
    // Stored before the sink hears of the request, so the window can already read it; a request
    // without a code leaves the old value.
    bandwidth_ = request.bandwidth;
  }
  if (CallBackCall* sink = sink_.load()) {
    sink->OnCallRequest(caller, request.greeting);
  }
}

void CallManager::Answered(CallAnswer answer) {
  CallBackCall* sink = sink_.load();
  if (sink == nullptr) return;
  switch (answer) {
    case CallAnswer::Accepted: sink->OnCallAccepted(); break;
    case CallAnswer::Busy: sink->OnCallBusy(); break;
    case CallAnswer::Denied: sink->OnCallDenied(); break;
    case CallAnswer::Other: break;
  }
}

void CallManager::Disconnected() {
  if (CallBackCall* sink = sink_.load()) {
    sink->OnCallDisconnected();
  }
}

}  // namespace orvo::media
