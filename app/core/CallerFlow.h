// The caller's window of a voice or a video call, as decisions: what each
// event does in each phase of the call (the status shown, the box, what is
// asked of the hub, how the process ends). The window carries the steps
// out; events that come too late or twice change nothing.
//
// A hand-over process is started by a web page, which names the peer: the
// window first asks "Call <peer>?" and dials only when the user says Call.
//
//   confirming -> dialing (Call) -> requested (peer reached) -> connected
//   (accepted) -> ended; every phase may end, and an ended call stays ended.
//
// Classes in this file: CallerFlow. Functions: CallConfirmText, CallBoxText.
#ifndef ORVO_APP_CALLERFLOW_H
#define ORVO_APP_CALLERFLOW_H

#include <afx.h>

namespace orvo::app {

// Texts of the caller's window and of its boxes ("%s" is the peer).
constexpr const char kCallConfirmFormat[] = "Call %s?";
constexpr const char kCallDialingText[] = "Dialing ...";
constexpr const char kCallConnectedText[] = "Connected.";
constexpr const char kCallDeniedText[] = "Denied.";
constexpr const char kCallBusyText[] = "Peer busy.";
constexpr const char kCallDisconnectedText[] = "Disconnected.";
constexpr const char kCallRefusedFormat[] = "%s refused to answer your call.";
constexpr const char kCallPeerBusyFormat[] = "%s is busy.";
constexpr const char kCallEndedText[] = "The call is disconnected.";
constexpr const char kCallRendezvousFailedFormat[] = "Failed to connect %s.";
// How long a window that ends a call stays (hidden) before the process
// ends, so that the hang-up goes out first.
constexpr unsigned kCallEndWaitMs = 500;

CString CallConfirmText(const CString& peer);
// A box text with the peer put in where it has "%s".
CString CallBoxText(const char* format, const CString& peer);

class CallerFlow {
 public:
  enum class Kind { kVoice, kVideo };
  enum class Phase { kConfirming, kDialing, kRequested, kConnected, kEnded };
  enum class Event {
    kConfirmed,         // the user said Call
    kClosed,            // Escape or the close box: Cancel before dialing, else a hang-up
    kHangUp,            // "Hang Up"
    kDialFailed,        // the rendezvous request or the call request was not sent
    kPeerReached,       // the rendezvous succeeded
    kRendezvousFailed,  // the rendezvous failed
    kAccepted,
    kDenied,
    kBusy,
    kDisconnected,      // the peer hung up, or no media came for too long
  };
  // What the window does with the hub, in this order.
  enum Effect : unsigned {
    kDial = 0x01,         // show "Hang Up" and start the rendezvous
    kRequest = 0x02,      // send the call request
    kCallLayout = 0x04,   // video: the large layout, then start video and audio
    kHangUpCall = 0x08,   // hang the call up (sends the hang-up when a call runs)
    kStopMedia = 0x10,    // video: stop audio and video
    kHide = 0x20,
    kWait = 0x40,         // wait kCallEndWaitMs before ending
    kEnd = 0x80,          // post WM_QUIT with the exit code
  };
  struct Step {
    bool changed = false;        // false: nothing to do
    const char* status = nullptr;  // new status text, when not null
    const char* box = nullptr;     // box to show (a format with the peer), when not null
    unsigned effects = 0;
    int exitCode = 0;
    bool Has(Effect e) const { return (effects & e) != 0; }
  };

  explicit CallerFlow(Kind kind) : kind_(kind) {}

  Step On(Event event);
  Phase CurrentPhase() const { return phase_; }

 private:
  Kind kind_;
  Phase phase_ = Phase::kConfirming;
};

}  // namespace orvo::app

#endif  // ORVO_APP_CALLERFLOW_H
