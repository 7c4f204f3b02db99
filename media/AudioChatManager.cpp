/*
 * Ties a voice call's session to its audio: session_ reports the call's start, answers and end
 * through the overrides here, which run the audio path or pass the news to the window's sink.
 * audioLock_ keeps opening, closing and playing apart, and audioRunning_ lets a repeated start or
 * end pass without effect.
 */
#include "AudioChatManager.h"

namespace orvo::media {

namespace {
const CallSessionKind kVoiceCall = {kChatRequestType, kChatAnswerType, kChatHangUpType, false, false, "voice"};
}  // namespace

AudioChatManager::AudioChatManager() : session_(*this, kVoiceCall), audio_(MakeSoundDevice()) {}

AudioChatManager::~AudioChatManager() {
  // The session is shut down first; CallEnded then does nothing if the audio has already been
  // stopped.
  session_.Shutdown();
  CallEnded();
}

void AudioChatManager::SetAudioPath(std::unique_ptr<CallAudioPath> audio) {
  std::lock_guard<std::mutex> hold(audioLock_);
  // A null path, or one offered while audio runs, is dropped and audio_ stays as it was.
  if (!audioRunning_.load() && audio) {
    audio_ = std::move(audio);
  }
}

void AudioChatManager::CallBegan() {
  std::lock_guard<std::mutex> hold(audioLock_);
  if (audioRunning_.load()) {
    return;
  }
  audio_->SetSink(this);
  audio_->SetWindow(window_.load());
  audio_->Open();
  audio_->StartPlayback();
  audio_->StartCapture();
  audioRunning_ = true;
}

void AudioChatManager::CallEnded() {
  std::lock_guard<std::mutex> hold(audioLock_);
  if (!audioRunning_.load()) {
    return;
  }
  audioRunning_ = false;
  audio_->StopPlayback();
  audio_->StopCapture();
  audio_->Close();
}

void AudioChatManager::OnAudioPacket(const PeerRecord& from, const std::uint8_t* data, int length) {
  if (!session_.HearMedia(from)) {
    return;
  }
  std::lock_guard<std::mutex> hold(audioLock_);
  if (audioRunning_.load()) {
    audio_->PlayPacket(data, length);
  }
}

void AudioChatManager::SendAudioPacket(const std::uint8_t* data, int length) {
  // Takes no audioLock_: CallEnded holds it during StopCapture, so a capture thread waiting for it
  // here while being joined would deadlock.
  session_.Send(kChatAudioType, data, length, false);
}

void AudioChatManager::IncomingRequest(const PeerRecord& caller, const CString& body) {
  if (CallBackAudioChat* sink = sink_.load()) {
    sink->OnChatRequest(caller, body);
  }
}

void AudioChatManager::Answered(CallAnswer answer) {
  CallBackAudioChat* sink = sink_.load();
  if (sink == nullptr) return;
  switch (answer) {
    case CallAnswer::Accepted: sink->OnChatAccepted(); break;
    case CallAnswer::Busy: sink->OnChatBusy(); break;
    case CallAnswer::Denied: sink->OnChatDenied(); break;
    case CallAnswer::Other: break;
  }
}

void AudioChatManager::Disconnected() {
  if (CallBackAudioChat* sink = sink_.load()) {
    sink->OnChatDisconnected();
  }
}

}  // namespace orvo::media
