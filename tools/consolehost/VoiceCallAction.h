// The console host's voice call (keys voice-*): as caller it reaches a
// named peer through the rendezvous server (no login, like a hand-over
// window), calls it and talks from a WAVE or raw PCM file in place of the
// microphone; as callee it answers every voice call from an announced
// peer. Either side records what its playback hears as raw 8000 Hz 16-bit
// mono PCM, one 80 ms block per received packet (the part the playback
// did not take is silence).
#ifndef ORVO_CONSOLEHOST_VOICECALLACTION_H
#define ORVO_CONSOLEHOST_VOICECALLACTION_H

#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "VoiceCallOptions.h"

#include <afx.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class VoiceCallAction : public orvo::media::CallBackAudioChat, public orvo::net::CallBackHP2P {
 public:
  explicit VoiceCallAction(const VoiceCallOptions& options) : options_(options) {}

  bool Calling() const { return !options_.callPeer.IsEmpty(); }
  bool Answering() const { return options_.answer; }
  void Attach(orvo::media::CallingHub& hub);
  bool StartCall();
  // On the host's thread between its waits; false when the caller is done.
  bool Poll();
  void Finish();

  // Network threads: they only note events.
  void OnChatRequest(const orvo::net::PeerRecord& caller, const CString& text) override;
  void OnChatAccepted() override { accepted_ = true; }
  void OnChatDenied() override { refused_ = true; }
  void OnChatBusy() override {
    busy_ = true;
    refused_ = true;
  }
  void OnChatDisconnected() override { disconnected_ = true; }
  void OnHP2PSucceeded() override { rendezvousOk_ = true; }
  void OnHP2PFailed() override { rendezvousFailed_ = true; }

 private:
  VoiceCallOptions options_;
  orvo::media::CallingHub* hub_ = nullptr;
  std::atomic<bool> rendezvousOk_{false}, rendezvousFailed_{false}, requested_{false};
  std::atomic<bool> accepted_{false}, refused_{false}, busy_{false}, disconnected_{false};
  std::mutex requestLock_;  // guards pendingCaller_ and ringing_
  orvo::net::PeerRecord pendingCaller_;
  bool ringing_ = false;
  DWORD callStarted_ = 0;
  std::shared_ptr<class VoiceRecorder> recorder_;
  std::shared_ptr<class FileSource> source_;
};

#endif  // ORVO_CONSOLEHOST_VOICECALLACTION_H
