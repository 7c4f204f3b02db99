#include "IncomingCalls.h"

#include "CallQuality.h"
#include "CallRequestDialog.h"
#include "CallResources.h"
#include "CallerFlow.h"

#include <cstdarg>
#include <cstdio>

using orvo::app::AnswerAction;
using orvo::app::CallKind;
using orvo::app::CallRequest;
using orvo::app::QuestionChoice;
using orvo::app::RequestAction;

bool IncomingCalls::Create() {
  notices_.Attach(owner_.GetSafeHwnd());
  mediaMessages_.Open();
  videoWindow_.SetHandler(this);
  voiceWindow_.SetHandler(this);
  const bool video = videoWindow_.CreateModeless(&owner_) != FALSE;
  const bool voice = voiceWindow_.CreateModeless(&owner_) != FALSE;
  return video && voice;
}

void IncomingCalls::Destroy() {
  notices_.Detach();
  mediaMessages_.Close();
}

void IncomingCalls::UseHub(const std::shared_ptr<orvo::media::CallingHub>& hub) {
  hub_ = hub;
  ++generation_;
  notices_.SetHub(generation_);
  if (hub_ == nullptr) return;
  hub_->VoiceCalls().SetEventSink(&notices_);
  hub_->VideoCalls().SetEventSink(&notices_);
  hub_->VoiceCalls().SetMainWindow(owner_.GetSafeHwnd());
  hub_->VideoCalls().SetMainWindow(owner_.GetSafeHwnd());
}

void IncomingCalls::HubStopping() {
  if (hub_ != nullptr) {
    hub_->VoiceCalls().SetEventSink(nullptr);
    hub_->VideoCalls().SetEventSink(nullptr);
    // The hub's stop ends a call with its hang-up but says nothing to this
    // side: the video call's media would run on without a window.
    hub_->VideoCalls().StopAudio();
    hub_->VideoCalls().StopVideo();
  }
  hub_.reset();
  ++generation_;
  notices_.SetHub(generation_);
  notices_.Clear();
  if (voiceWindow_.GetSafeHwnd() != nullptr) voiceWindow_.ShowWindow(SW_HIDE);
  if (videoWindow_.GetSafeHwnd() != nullptr) videoWindow_.ShowWindow(SW_HIDE);
}

void IncomingCalls::Say(const char* format, ...) const {
  if (!report_) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  report_(CString(line));
}

bool IncomingCalls::HubRuns(std::uint64_t generation) const {
  return hub_ != nullptr && generation == generation_ && hub_->IsRunning();
}

bool IncomingCalls::CallRunning(CallKind kind) const {
  if (hub_ == nullptr) return false;
  return kind == CallKind::kVoice ? hub_->VoiceCalls().InChat() : hub_->VideoCalls().InCall();
}

void IncomingCalls::OnRequestNotice(CallKind kind) {
  // A notice may stand for several requests (an earlier post failed), or
  // for none (posted by someone else): the queue decides.
  while (std::optional<CallRequest> request = notices_.Take(kind)) Handle(*request);
}

void IncomingCalls::Handle(const CallRequest& request) {
  const bool voice = request.kind == CallKind::kVoice;
  const CallKind other = voice ? CallKind::kVideo : CallKind::kVoice;
  const RequestAction action = orvo::app::DecideRequest({HubRuns(request.hub), questionOpen_, CallRunning(other)});
  if (action == RequestAction::kDrop) return;
  if (action == RequestAction::kRefuseBusy) {
    Say("%s request from %s refused: busy", voice ? "voice" : "video", static_cast<const char*>(request.caller.address));
    Refuse(request, true);
    return;
  }
  // The bandwidth the request asked for, before the question's nested loop
  // lets another request (refused) overwrite it.
  const int asked = voice ? 0 : hub_->VideoCalls().Bandwidth();
  if (voice)
    Say("voice request: %s", static_cast<const char*>(request.text));
  else
    Say("video request (bw %d): %s", asked, static_cast<const char*>(request.text));
  const QuestionChoice choice = Ask(request);
  const bool callRunning = CallRunning(CallKind::kVoice) || CallRunning(CallKind::kVideo);
  const bool hubRuns = HubRuns(request.hub);
  const bool hungUp = hubRuns && CallerHungUp(request);
  switch (orvo::app::DecideAnswer({choice, hubRuns, callRunning, hungUp})) {
    case AnswerAction::kAccept:
      Accept(request, asked);
      break;
    case AnswerAction::kDeny:
      Refuse(request, false);
      break;
    case AnswerAction::kLeave:
      // Nothing is answered; the caller, still dialing, is not asked again.
      LeaveUnanswered(request);
      break;
    case AnswerAction::kRelease:
      // Nothing is answered, and the request is no longer this window's:
      // the ring ends, and the caller's next request is decided afresh.
      if (choice == QuestionChoice::kWithdrawn || hungUp)
        Say("%s request withdrawn: the caller hung up", voice ? "voice" : "video");
      CloseQuestion(request);
      break;
    case AnswerAction::kNone:
      Say("%s request dropped: the service that took it has stopped", voice ? "voice" : "video");
      break;
  }
}

QuestionChoice IncomingCalls::Ask(const CallRequest& request) {
  CVideoCallRequestDialog videoQuestion(&owner_);
  CAudioChatRequestDialog voiceQuestion(&owner_);
  CAudioChatRequestDialog& question = request.kind == CallKind::kVoice ? voiceQuestion : videoQuestion;
  question.SetCallMessage(request.text);
  // The question goes once its caller hangs up, or it would keep every
  // later caller busy until the user comes back to it; and once the
  // service that took the request has stopped, as nobody can answer it.
  question.SetStillAsked([this, &request] { return HubRuns(request.hub) && !CallerHungUp(request); });
  questionOpen_ = true;
  const INT_PTR result = question.DoModal();
  questionOpen_ = false;
  Say("%s request answered %d", request.kind == CallKind::kVoice ? "voice" : "video", static_cast<int>(result));
  if (result == IDC_CALL_ANSWER) return QuestionChoice::kAnswer;
  if (result == IDC_CALL_DENY) return QuestionChoice::kDeny;
  if (result == kQuestionWithdrawn) return QuestionChoice::kWithdrawn;
  return QuestionChoice::kNeither;
}

void IncomingCalls::Accept(const CallRequest& request, int askedBandwidth) {
  if (request.kind == CallKind::kVoice) {
    // The manager starts the voice path itself once the answer is sent.
    hub_->VoiceCalls().AcceptChat(request.caller);
    if (!hub_->VoiceCalls().InChat()) {
      Say("voice call: the answer was not sent");
      return;
    }
    voiceWindow_.ShowCall(request.text, orvo::app::kCallConnectedText);
    Say("voice call running");
    return;
  }
  orvo::media::RichCallManager& calls = hub_->VideoCalls();
  calls.SetRemoteVideoWindow(videoWindow_.RemotePicture());
  calls.SetLocalVideoWindow(videoWindow_.LocalPicture());
  calls.AcceptCall(request.caller);
  if (!calls.InCall()) {
    Say("video call: the answer was not sent");
    return;
  }
  const int quality = orvo::app::AnsweredVideoQuality(askedBandwidth);
  const bool video = calls.StartVideo(quality);
  const bool audio = calls.StartAudio();
  videoWindow_.ShowCall(request.text, orvo::app::kCallConnectedText);
  Say("video call running at %d: video %s, audio %s", quality, video ? "on" : "off", audio ? "on" : "off");
}

void IncomingCalls::Refuse(const CallRequest& request, bool busy) {
  if (request.kind == CallKind::kVoice) {
    if (busy)
      hub_->VoiceCalls().RefuseChatBusy(request.caller);
    else
      hub_->VoiceCalls().DenyChat(request.caller);
  } else {
    if (busy)
      hub_->VideoCalls().RefuseCallBusy(request.caller);
    else
      hub_->VideoCalls().DenyCall(request.caller);
  }
}

void IncomingCalls::CloseQuestion(const CallRequest& request) {
  if (request.kind == CallKind::kVoice)
    hub_->VoiceCalls().ChatQuestionClosed(request.caller);
  else
    hub_->VideoCalls().CallQuestionClosed(request.caller);
}

void IncomingCalls::LeaveUnanswered(const CallRequest& request) {
  if (request.kind == CallKind::kVoice)
    hub_->VoiceCalls().LeaveChatUnanswered(request.caller);
  else
    hub_->VideoCalls().LeaveCallUnanswered(request.caller);
}

bool IncomingCalls::CallerHungUp(const CallRequest& request) const {
  if (hub_ == nullptr) return false;
  return request.kind == CallKind::kVoice ? hub_->VoiceCalls().ChatRequestWithdrawn(request.caller)
                                          : hub_->VideoCalls().CallRequestWithdrawn(request.caller);
}

void IncomingCalls::OnEndedNotice(CallKind kind) {
  // A call that runs now is a newer one than the notice's.
  if (CallRunning(kind)) return;
  if (kind == CallKind::kVoice) {
    voiceWindow_.ShowWindow(SW_HIDE);
    Say("voice call ended");
    return;
  }
  videoWindow_.ShowWindow(SW_HIDE);
  if (hub_ != nullptr) {
    hub_->VideoCalls().StopAudio();
    hub_->VideoCalls().StopVideo();
  }
  Say("video call ended");
}

void IncomingCalls::EndIncomingCall() {
  if (hub_ != nullptr) {
    hub_->VideoCalls().HangUp();
    hub_->VideoCalls().StopAudio();
    hub_->VideoCalls().StopVideo();
  }
  videoWindow_.ShowWindow(SW_HIDE);
  Say("video call hung up");
}

void IncomingCalls::EndIncomingAudioCall() {
  if (hub_ != nullptr) hub_->VoiceCalls().HangUp();
  voiceWindow_.ShowWindow(SW_HIDE);
  Say("voice call hung up");
}
