// The callee's side of calls for the window that answers them (the
// resident main window, and the test host that plays it): the two call
// windows, made once and hidden, the question for each request, the answer
// or refusal, and the hang-up from either side.
//
// The hub's managers report to CallNotices; the owner routes the four call
// messages of CallMessages.h to the On...Notice operations. Everything here
// runs on the owner's thread. While a question is up the owner's thread
// runs a nested message loop: a request that arrives then is refused as
// busy, and once the question ends its answer is carried out only if the
// hub that asked still runs, no other call began and the caller still calls
// (IncomingCallRules.h). A question whose caller hung up ends by itself.
// The media's messages (a sound card that cannot be opened) are shown here
// too, from the owner's message loop, never where a call's locks are held.
//
// Classes in this file: IncomingCalls.
#ifndef ORVO_APP_INCOMINGCALLS_H
#define ORVO_APP_INCOMINGCALLS_H

#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "CallNotices.h"
#include "IncomingCallDialogs.h"
#include "IncomingCallRules.h"
#include "MediaMessageWindow.h"

#include <afxwin.h>

#include <cstdint>
#include <functional>
#include <memory>

class IncomingCalls : public orvo::media::IncomingCallHandler, public orvo::media::IncomingAudioCallHandler {
 public:
  // Hears what the calls do, one line each (the test host prints them).
  using Report = std::function<void(const CString& line)>;

  explicit IncomingCalls(CWnd& owner) : owner_(owner) {}
  IncomingCalls(const IncomingCalls&) = delete;
  IncomingCalls& operator=(const IncomingCalls&) = delete;

  void SetReport(Report report) { report_ = std::move(report); }
  // In the owner's initialisation: the hidden call windows, and the notices
  // and the media's messages start reaching the owner's thread.
  bool Create();
  // When the owner goes (its WM_DESTROY): no notice is posted after this.
  void Destroy();

  // The hub that takes calls from now on: its managers report here and get
  // the owner's window for their sound devices.
  void UseHub(const std::shared_ptr<orvo::media::CallingHub>& hub);
  // The hub is about to stop: its reports end, waiting requests are
  // dropped, and a call on screen ends there too (its window hidden, the
  // video call's camera and players stopped).
  void HubStopping();

  // The owner's handlers of the call messages.
  void OnRequestNotice(orvo::app::CallKind kind);
  void OnEndedNotice(orvo::app::CallKind kind);

  bool QuestionOpen() const { return questionOpen_; }
  CAudioChatIncomingDialog& VoiceWindow() { return voiceWindow_; }
  CVideoCallIncomingDialog& VideoWindow() { return videoWindow_; }

  // "Hang Up" in the call windows.
  void EndIncomingCall() override;
  void IncomingCallIdle() override {}
  void EndIncomingAudioCall() override;
  void IncomingAudioCallIdle() override {}

 private:
  void Handle(const orvo::app::CallRequest& request);
  // Runs the question modally; how the user ended it.
  orvo::app::QuestionChoice Ask(const orvo::app::CallRequest& request);
  void Accept(const orvo::app::CallRequest& request, int askedBandwidth);
  void Refuse(const orvo::app::CallRequest& request, bool busy);
  // The question ended without an answer to carry out.
  void CloseQuestion(const orvo::app::CallRequest& request);
  // The user closed the question without answering.
  void LeaveUnanswered(const orvo::app::CallRequest& request);
  // The caller of the request has stopped calling (its repeats stopped).
  bool CallerHungUp(const orvo::app::CallRequest& request) const;
  bool HubRuns(std::uint64_t generation) const;
  bool CallRunning(orvo::app::CallKind kind) const;
  void Say(const char* format, ...) const;

  CWnd& owner_;
  Report report_;
  CallNotices notices_;
  orvo::media::MediaMessageWindow mediaMessages_;
  CAudioChatIncomingDialog voiceWindow_;
  CVideoCallIncomingDialog videoWindow_;
  std::shared_ptr<orvo::media::CallingHub> hub_;
  std::uint64_t generation_ = 0;
  bool questionOpen_ = false;
};

#endif  // ORVO_APP_INCOMINGCALLS_H
