// The video-call manager's call state and signalling (messages 80, 81, 82)
// and the call's voice path (audio packets of message 129). RichCallManager
// adds the video.
#ifndef ORVO_MEDIA_CALLMANAGER_H
#define ORVO_MEDIA_CALLMANAGER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallBacks.h"
#include "CallMedia.h"
#include "CallSession.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace orvo::media {

class CallManager : public CallBackAudio, protected CallSessionOwner {
 public:
  CallManager();
  ~CallManager() override;

  void SetEventSink(CallBackCall* sink) { sink_.store(sink); }
  void SetSender(net::P2PSender* sender) { session_.SetSender(sender); }
  void SetCallerCheck(CallerCheck check) { session_.SetCallerCheck(std::move(check)); }
  void SetMainWindow(WindowHandle window) { window_.store(window); }
  CallSession& Session() { return session_; }

  // The feature switch for video calls (1 accepts requests, 0 refuses).
  void SetAccept(std::uint8_t on) { session_.AcceptFlag().store(on); }
  std::uint8_t Accepting() { return session_.AcceptFlag().load(); }
  // The capture quality code (10 to 50): the caller's own, or the one the
  // last request asked for.
  int Bandwidth() const { return bandwidth_.load(); }
  void SetBandwidth(int value) { bandwidth_.store(value); }

  // The voice path; replaced only while audio does not run.
  CallAudioPath& Audio() { return *audio_; }
  void SetAudioPath(std::unique_ptr<CallAudioPath> audio);

  bool RequestCall(const PeerRecord& peer, const CString& greeting);
  void OnCallRequest(const PeerRecord& from, const CString& body) { session_.OnRequest(from, body); }
  void AcceptCall(const PeerRecord& peer) { session_.Accept(peer); }
  bool DenyCall(const PeerRecord& peer) { return session_.Deny(peer); }
  bool RefuseCallBusy(const PeerRecord& peer) { return session_.RefuseBusy(peer); }
  // The window's question ended with no answer to carry out.
  void CallQuestionClosed(const PeerRecord& caller) { session_.QuestionClosed(caller); }
  // The user closed the question without answering.
  void LeaveCallUnanswered(const PeerRecord& caller) { session_.LeaveUnanswered(caller); }
  // The caller of the request the window holds has hung up.
  bool CallRequestWithdrawn(const PeerRecord& caller) const { return session_.RequestWithdrawn(caller); }
  void OnCallAnswer(const PeerRecord& from, const CString& body) { session_.OnAnswer(from, body); }
  void HangUp() { session_.HangUp(); }
  void OnHangUp(const PeerRecord& from, const CString& body) { session_.OnHangUp(from, body); }
  bool InCall() const { return session_.InCall(); }

  bool StartAudio();
  bool StopAudio();
  bool AudioRunning() const { return audioRunning_.load(); }
  void OnAudioPacket(const PeerRecord& from, const std::uint8_t* data, int length);
  void SendAudioPacket(const std::uint8_t* data, int length) override;

  // Ends the call and joins its threads (the hub stops).
  void Shutdown();

 protected:
  void IncomingRequest(const PeerRecord& caller, const CString& body) override;
  void Answered(CallAnswer answer) override;
  void Disconnected() override;
  void CallBegan() override {}
  void CallEnded() override {}

 private:
  CallSession session_;
  std::atomic<CallBackCall*> sink_{nullptr};
  std::atomic<WindowHandle> window_{nullptr};
  std::atomic<int> bandwidth_{kDefaultBandwidth};
  std::mutex audioLock_;  // guards audio_ and its open state against the receive thread's plays
  std::unique_ptr<CallAudioPath> audio_;
  std::atomic<bool> audioRunning_{false};
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLMANAGER_H
