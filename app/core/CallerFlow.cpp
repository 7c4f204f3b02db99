/*
 * Runs the caller's side of a call as a table-driven state machine. On looks up the row for the
 * event and current phase, moves to the row's next phase and returns a Step for the window to
 * carry out; without a matching row the Step stays unchanged. No row starts from kEnded, which
 * makes that phase final.
 */
#include "CallerFlow.h"

#include "AppTexts.h"

namespace orvo::app {

namespace {

using Phase = CallerFlow::Phase;
using Event = CallerFlow::Event;
using Kind = CallerFlow::Kind;

// One bit per phase lets a row name several: kCallRuns is 2 | 4 | 8 = 14, which leaves out
// kConfirming (1) and kEnded (16).
constexpr unsigned Bit(Phase p) { return 1u << static_cast<unsigned>(p); }
constexpr unsigned kBeforeAnswer = Bit(Phase::kDialing) | Bit(Phase::kRequested);
constexpr unsigned kCallRuns = Bit(Phase::kDialing) | Bit(Phase::kRequested) | Bit(Phase::kConnected);
constexpr unsigned kAnswerAwaited = Bit(Phase::kRequested);
constexpr unsigned kAnswered = Bit(Phase::kRequested) | Bit(Phase::kConnected);

using F = CallerFlow;
constexpr unsigned kVoiceEnd = F::kHangUpCall | F::kHide | F::kWait | F::kEnd;
constexpr unsigned kVideoHangUp = F::kHangUpCall | F::kStopMedia | F::kHide | F::kWait | F::kEnd;
// No hang-up or wait here: the peer has refused, and video starts its media only once accepted.
constexpr unsigned kVideoRefused = F::kHide | F::kEnd;
constexpr unsigned kVideoEnded = F::kStopMedia | F::kHide | F::kEnd;

struct CallRow {
  Event event;
  unsigned from;  // phases the event acts in
  Phase to;
  const char* status;
  const char* box;
  unsigned voiceEffects;
  unsigned videoEffects;
  int exitCode;
};

// Rows for the same event must not share a phase, as the first match wins. kClosed has two: while
// confirming it only ends with kExitCancelled, and in a running voice call it yields 0x08 | 0x20 |
// 0x40 | 0x80 = 0xE8 with kExitDone.
const CallRow kCallRows[] = {
    {Event::kConfirmed, Bit(Phase::kConfirming), Phase::kDialing, kCallDialingText, nullptr, F::kDial, F::kDial, 0},
    {Event::kClosed, Bit(Phase::kConfirming), Phase::kEnded, nullptr, nullptr, F::kEnd, F::kEnd, kExitCancelled},
    {Event::kClosed, kCallRuns, Phase::kEnded, nullptr, nullptr, kVoiceEnd, kVideoHangUp, kExitDone},
    {Event::kHangUp, kCallRuns, Phase::kEnded, nullptr, nullptr, kVoiceEnd, kVideoHangUp, kExitDone},
    {Event::kDialFailed, kBeforeAnswer, Phase::kEnded, nullptr, kUserUnreachableText, F::kEnd, F::kEnd, kExitFailed},
    {Event::kPeerReached, Bit(Phase::kDialing), Phase::kRequested, nullptr, nullptr, F::kRequest, F::kRequest, 0},
    {Event::kRendezvousFailed, Bit(Phase::kDialing), Phase::kEnded, nullptr, kCallRendezvousFailedFormat, F::kEnd,
     F::kEnd, kExitFailed},
    {Event::kAccepted, kAnswerAwaited, Phase::kConnected, kCallConnectedText, nullptr, 0, F::kCallLayout, 0},
    {Event::kDenied, kAnswerAwaited, Phase::kEnded, kCallDeniedText, kCallRefusedFormat, kVoiceEnd, kVideoRefused,
     kExitFailed},
    {Event::kBusy, kAnswerAwaited, Phase::kEnded, kCallBusyText, kCallPeerBusyFormat, kVoiceEnd, kVideoRefused,
     kExitFailed},
    {Event::kDisconnected, kAnswered, Phase::kEnded, kCallDisconnectedText, kCallEndedText, kVoiceEnd, kVideoEnded,
     kExitDone},
};

}  // namespace

CString CallConfirmText(const CString& peer) { return CallBoxText(kCallConfirmFormat, peer); }

CString CallBoxText(const char* format, const CString& peer) {
  CString text;
  // The peer is passed as an argument, so a "%" in it is printed as it stands; the format itself
  // may take no more than this one string.
  text.Format(format, static_cast<const char*>(peer));
  return text;
}

CallerFlow::Step CallerFlow::On(Event event) {
  Step step;
  for (const CallRow& row : kCallRows) {
    // Late or repeated events end here: a second kAccepted finds the phase at kConnected, outside
    // kAnswerAwaited, and changes nothing.
    if (row.event != event || (row.from & Bit(phase_)) == 0) continue;
    phase_ = row.to;
    step.changed = true;
    step.status = row.status;
    step.box = row.box;
    step.effects = kind_ == Kind::kVoice ? row.voiceEffects : row.videoEffects;
    step.exitCode = row.exitCode;
    break;
  }
  return step;
}

}  // namespace orvo::app
