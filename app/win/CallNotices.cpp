/*
 * Carries the call managers' reports over to the window's thread. Voice and video requests both go
 * through Raise, which queues the request and then posts a notice; the end of a call is only
 * posted.
 */
#include "CallNotices.h"

#include "CallMessages.h"

using orvo::app::CallKind;

void CallNotices::Raise(CallKind kind, const orvo::net::PeerRecord& caller, const CString& text) {
  orvo::app::CallRequest request;
  request.kind = kind;
  request.caller = caller;
  request.text = text;
  request.hub = hub_.load();
  // A full queue drops the request: its caller's ring plays out unanswered.
  if (!queue_.Push(std::move(request))) return;
  // Posted after the push, so that a window woken by the notice finds the request in the queue.
  poster_.Post(kind == CallKind::kVoice ? kVoiceCallRequestMessage : kVideoCallRequestMessage);
}

void CallNotices::OnCallRequest(const orvo::net::PeerRecord& caller, const CString& greeting) {
  Raise(CallKind::kVideo, caller, greeting);
}

void CallNotices::OnChatRequest(const orvo::net::PeerRecord& caller, const CString& requestText) {
  Raise(CallKind::kVoice, caller, requestText);
}

void CallNotices::OnCallDisconnected() { poster_.Post(kVideoCallEndedMessage); }

void CallNotices::OnChatDisconnected() { poster_.Post(kVoiceCallEndedMessage); }
