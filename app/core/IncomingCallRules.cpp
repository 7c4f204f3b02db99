#include "IncomingCallRules.h"

namespace orvo::app {

RequestAction DecideRequest(const RequestSituation& situation) {
  if (!situation.fromRunningHub) return RequestAction::kDrop;
  if (situation.questionOpen || situation.otherCallRunning) return RequestAction::kRefuseBusy;
  return RequestAction::kAsk;
}

AnswerAction DecideAnswer(const AnswerSituation& situation) {
  if (!situation.sameHubRunning) return AnswerAction::kNone;
  switch (situation.choice) {
    case QuestionChoice::kAnswer:
      return situation.callRunning ? AnswerAction::kNone : AnswerAction::kAccept;
    case QuestionChoice::kDeny:
      return AnswerAction::kDeny;
    case QuestionChoice::kNeither:
      break;
  }
  return AnswerAction::kNone;
}

}  // namespace orvo::app
