#include "IncomingCallRules.h"

namespace orvo::app {

RequestAction DecideRequest(const RequestSituation& situation) {
  if (!situation.fromRunningHub) return RequestAction::kDrop;
  if (situation.questionOpen || situation.otherCallRunning) return RequestAction::kRefuseBusy;
  return RequestAction::kAsk;
}

AnswerAction DecideAnswer(const AnswerSituation& situation) {
  if (!situation.sameHubRunning) return AnswerAction::kNone;
  // Nobody would hear an answer: an acceptance would start a call with no
  // one at the other end.
  if (situation.callerHungUp) return AnswerAction::kRelease;
  switch (situation.choice) {
    case QuestionChoice::kAnswer:
      return situation.callRunning ? AnswerAction::kRelease : AnswerAction::kAccept;
    case QuestionChoice::kDeny:
      return AnswerAction::kDeny;
    case QuestionChoice::kNeither:
      return AnswerAction::kLeave;
    case QuestionChoice::kWithdrawn:
      break;
  }
  return AnswerAction::kRelease;
}

}  // namespace orvo::app
