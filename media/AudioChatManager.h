// A voice call: signalling (messages 70, 71, 72) and the voice path
// (message 206). The manager starts its audio when a call begins and stops
// it on every way a call ends.
#ifndef ORVO_MEDIA_AUDIOCHATMANAGER_H
#define ORVO_MEDIA_AUDIOCHATMANAGER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallBacks.h"
#include "CallMedia.h"
#include "CallSession.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace orvo::media {

class AudioChatManager : public CallBackAudio, protected CallSessionOwner {
 public:
  AudioChatManager();
  ~AudioChatManager() override;

  void SetEventSink(CallBackAudioChat* sink) { sink_.store(sink); }
  void SetSender(net::P2PSender* sender) { session_.SetSender(sender); }
  void SetCallerCheck(CallerCheck check) { session_.SetCallerCheck(std::move(check)); }
  void SetMainWindow(WindowHandle window) { window_.store(window); }
  CallSession& Session() { return session_; }

  // The feature switch for voice calls.
  void SetAccept(std::uint8_t on) { session_.AcceptFlag().store(on); }
  std::uint8_t Accepting() { return session_.AcceptFlag().load(); }

  CallAudioPath& Audio() { return *audio_; }
  void SetAudioPath(std::unique_ptr<CallAudioPath> audio);

  bool RequestChat(const PeerRecord& peer, const CString& text) { return session_.Request(peer, text); }
  void OnChatRequest(const PeerRecord& from, const CString& text) { session_.OnRequest(from, text); }
  void AcceptChat(const PeerRecord& peer) { session_.Accept(peer); }
  bool DenyChat(const PeerRecord& peer) { return session_.Deny(peer); }
  bool RefuseChatBusy(const PeerRecord& peer) { return session_.RefuseBusy(peer); }
  // The window's question ended with no answer to carry out.
  void ChatQuestionClosed(const PeerRecord& caller) { session_.QuestionClosed(caller); }
  // The user closed the question without answering.
  void LeaveChatUnanswered(const PeerRecord& caller) { session_.LeaveUnanswered(caller); }
  // The caller of the request the window holds has hung up.
  bool ChatRequestWithdrawn(const PeerRecord& caller) const { return session_.RequestWithdrawn(caller); }
  void OnChatAnswer(const PeerRecord& from, const CString& body) { session_.OnAnswer(from, body); }
  void HangUp() { session_.HangUp(); }
  void OnHangUp(const PeerRecord& from, const CString& body) { session_.OnHangUp(from, body); }
  bool InChat() const { return session_.InCall(); }
  bool AudioRunning() const { return audioRunning_.load(); }

  void OnAudioPacket(const PeerRecord& from, const std::uint8_t* data, int length);
  void SendAudioPacket(const std::uint8_t* data, int length) override;

  void Shutdown() { session_.Shutdown(); }

 protected:
  void IncomingRequest(const PeerRecord& caller, const CString& body) override;
  void Answered(CallAnswer answer) override;
  void Disconnected() override;
  void CallBegan() override;  // StartChatAudio
  void CallEnded() override;  // stops and closes the audio

 private:
  CallSession session_;
  std::atomic<CallBackAudioChat*> sink_{nullptr};
  std::atomic<WindowHandle> window_{nullptr};
  std::mutex audioLock_;  // guards audio_ and its open state against the receive thread's plays
  std::unique_ptr<CallAudioPath> audio_;
  std::atomic<bool> audioRunning_{false};
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_AUDIOCHATMANAGER_H
