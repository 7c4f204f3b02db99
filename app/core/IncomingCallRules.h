// What the window that answers calls does with a call request, and with the
// user's answer to its question.
//
// The question is a modal dialog: while it is up the window's thread runs a
// nested message loop, in which another request may arrive and the service
// may stop or start again. A request that comes while a question is up, or
// while a call of the other kind runs, is refused as busy (one call, one
// question at a time). The answer is carried out only if the hub that
// raised the request still runs, no call began meanwhile and the caller
// has not hung up; the question of a caller that hung up ends by itself,
// so that it does not keep the next caller busy.
//
// Classes in this file: RequestSituation, RequestAction, QuestionChoice,
// AnswerSituation, AnswerAction. Functions: DecideRequest, DecideAnswer.
#ifndef ORVO_APP_INCOMINGCALLRULES_H
#define ORVO_APP_INCOMINGCALLRULES_H

namespace orvo::app {

struct RequestSituation {
  bool fromRunningHub;    // raised by the hub that runs now
  bool questionOpen;      // a call question is up
  bool otherCallRunning;  // a call of the other kind runs
};

enum class RequestAction {
  kAsk,         // ask the user
  kRefuseBusy,  // answer "Busy" at once
  kDrop,        // the request's hub has gone: nobody can answer it
};

RequestAction DecideRequest(const RequestSituation& situation);

// How the question ended: its two buttons, any other way of the user's
// (Escape, the close box), which answers nothing, or by itself because its
// caller hung up.
enum class QuestionChoice { kAnswer, kDeny, kNeither, kWithdrawn };

struct AnswerSituation {
  QuestionChoice choice;
  bool sameHubRunning;  // the hub that raised the request still runs
  bool callRunning;     // a call of either kind runs now
  bool callerHungUp;    // the caller has stopped calling
};

enum class AnswerAction {
  kAccept,
  kDeny,
  kLeave,    // the user left the request unanswered: the caller, still dialing, is not asked again
  kRelease,  // nothing to carry out: the caller's next request is decided afresh
  kNone,     // the request's hub has gone: nobody can answer it
};

AnswerAction DecideAnswer(const AnswerSituation& situation);

}  // namespace orvo::app

#endif  // ORVO_APP_INCOMINGCALLRULES_H
