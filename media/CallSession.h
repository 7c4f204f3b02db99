// The signalling of one kind of call (voice or video), shared by the two
// call managers: at most one call with one peer, its request, answer and
// hang-up messages, the ring thread and the no-media watchdog.
//
// A request is sent again until it is answered or withdrawn; the called
// side knows a repeat by its caller's address and, while the answer's cause
// lasts, answers it as it answered the first (CallRequestMemory). When the
// repeats stop before an answer, the caller has hung up: its question need
// not wait for the user any more.
//
// What a message may do depends on who sent it:
//   - requests only from addresses the service announced to this hub;
//   - an answer only from the peer this side called, while it waits;
//   - a hang-up only from the call's peer (or, once, as the echo of our own
//     hang-up from the peer we just left);
//   - media only from the call's peer during the call.
//
// A hang-up is one datagram, sent once; the peer answers it with its own.
// A call that ends for silence therefore cannot count on hearing back: the
// silent peer may have hung up and gone, its hang-up lost on the way. A
// voice call waits a while for that echo and then tells its window all the
// same, or the window would show a call that no longer runs.
#ifndef ORVO_MEDIA_CALLSESSION_H
#define ORVO_MEDIA_CALLSESSION_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CallEvent.h"
#include "CallMedia.h"
#include "CallRequestMemory.h"
#include "CallSignals.h"
#include "CallThreads.h"
#include "CallTimings.h"
#include "P2PSender.h"

#include <afx.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace orvo::media {

enum class CallState { Idle, Calling, InCall };

const char* CallStateName(CallState state);

// The manager's side of a session: the events it raises on its window and
// what it does to its media when a call starts and ends.
class CallSessionOwner {
 public:
  virtual ~CallSessionOwner() = default;
  // An accepted request: parse it and tell the window (slot 0).
  virtual void IncomingRequest(const PeerRecord& caller, const CString& body) = 0;
  virtual void Answered(CallAnswer answer) = 0;  // slots 1 to 3
  virtual void Disconnected() = 0;               // slot 4
  // The call has begun (media may start) and ended (media stop).
  virtual void CallBegan() = 0;
  virtual void CallEnded() = 0;
};

struct CallSessionKind {
  std::uint8_t requestType;
  std::uint8_t answerType;
  std::uint8_t hangUpType;
  // Whether the no-media watchdog raises "disconnected" itself (a video
  // call does; a voice call hangs up and leaves it to the peer's echo, or
  // to the end of the wait for it).
  bool watchdogRaisesDisconnected;
  // Whether the no-media watchdog's thread runs with COM (a video call's
  // does, for the media objects it may reach).
  bool watchdogUsesCom;
  const char* name;  // "voice" or "video", for traces
};

// Decides whether a datagram's source "ip:port" was announced by the
// service in this session.
using CallerCheck = std::function<bool(const CString& from)>;

class CallSession {
 public:
  CallSession(CallSessionOwner& owner, const CallSessionKind& kind);
  ~CallSession();
  CallSession(const CallSession&) = delete;
  CallSession& operator=(const CallSession&) = delete;

  void SetSender(net::P2PSender* sender) { sender_.store(sender); }
  void SetCallerCheck(CallerCheck check);
  void SetTimings(const CallTimings& timings);
  void SetTickSource(TickSource ticks);
  void SetRingSoundFactory(RingSoundFactory factory);
  // Seam: runs in Deny and RefuseBusy once the answer has left, before the
  // refused ring is waited for.
  void SetRefuseSeam(std::function<void()> seam);

  // The feature switch: 0 refuses every request with "Denied".
  std::atomic<std::uint8_t>& AcceptFlag() { return accept_; }

  // Sends the request body; the session then waits for the peer's answer,
  // sending the request again meanwhile.
  bool Request(const PeerRecord& peer, const CString& body);
  void OnRequest(const PeerRecord& from, const CString& body);
  bool Accept(const PeerRecord& peer);
  bool Deny(const PeerRecord& peer);
  // Refuses a request with "Busy": the owner is busy with another call or
  // question that the session does not know of.
  bool RefuseBusy(const PeerRecord& peer);
  // The owner's question about the caller's request ended with no answer
  // to carry out (the caller hung up, or another call began before the
  // user's answer): nothing is sent, the ring ends, and the caller's next
  // request is decided afresh.
  void QuestionClosed(const PeerRecord& caller);
  // The user closed the question without answering (Escape, the close
  // box): nothing is sent and the ring ends; the caller, still dialing, is
  // not asked about again while its repeats keep coming, and once it has
  // been silent for a while (it hung up) its next request rings again.
  void LeaveUnanswered(const PeerRecord& caller);
  // Whether the caller whose request the owner holds has hung up: it sent
  // its request again and has been silent for a while since. A caller that
  // sends its request once is never taken for gone.
  bool RequestWithdrawn(const PeerRecord& caller) const;
  void OnAnswer(const PeerRecord& from, const CString& body);
  void HangUp();
  void OnHangUp(const PeerRecord& from, const CString& body);
  // A media packet: true when it comes from the call's peer during the
  // call (the watchdog then hears it).
  bool HearMedia(const PeerRecord& from);
  // The peer of the call, when in one.
  bool CallPeer(PeerRecord& peer) const;
  bool Send(std::uint8_t type, const std::uint8_t* data, int length, bool large);

  CallState State() const { return state_.load(); }
  bool InCall() const { return state_.load() == CallState::InCall; }
  bool IsRinging() const { return ring_.IsRinging(); }
  // Ends the call as a hang-up would and joins the ring and the watchdog
  // (the hub stops or the manager goes).
  void Shutdown();

 private:
  // The one place the state changes (under transition_); a real change is
  // traced with its reason.
  void MoveTo(CallState next, const char* why);
  // Ends the ring and waits for its thread.
  void StopRinging();
  void BeginCall(const PeerRecord& peer, const char* why);
  void EndCall(bool sendHangUp, bool echoExpected, const char* why);
  void Watch(StoppableThread& self);
  // After the watchdog's hang-up of a voice call at `since`: raises
  // "disconnected" once the echo of `peer` is overdue, unless it came (or
  // another call began) meanwhile.
  void AwaitHangUpEcho(StoppableThread& self, const CString& peer, std::uint32_t since);
  bool SendRequest(const PeerRecord& peer, const CString& body);
  // Sends the waiting request again until the state leaves Calling.
  void Resend(StoppableThread& self);
  bool SendText(const PeerRecord& peer, std::uint8_t type, const char* text);
  // What the request's repeats get of the window's answer to it.
  enum class Keep { Nothing, AWhile, WhileInCall };
  // Answers the request the window held, and settles it: the answer is
  // kept for its repeats as `keep` says (nothing when it was not sent).
  bool Answer(const PeerRecord& peer, const char* answer, Keep keep);
  void SettleRequest(const PeerRecord& caller, const char* answer, Keep keep);
  // Ends the ring and answers the request with `answer`.
  bool Refuse(const PeerRecord& peer, const char* answer, Keep keep);
  std::uint32_t Now() const;

  CallSessionOwner& owner_;
  const CallSessionKind kind_;
  std::atomic<net::P2PSender*> sender_{nullptr};
  std::atomic<std::uint8_t> accept_{1};
  std::atomic<CallState> state_{CallState::Idle};
  std::atomic<std::uint32_t> lastHeard_{0};

  // guards peer_, request_, ringingFrom_, echoFrom_, requests_, callerCheck_, timings_, ticks_, ringSound_,
  // refuseSeam_
  mutable std::mutex lock_;
  PeerRecord peer_;          // the peer called, or of the call
  CString request_;          // the body of the request that waits for its answer
  CString ringingFrom_;      // the caller of the current ring
  CString echoFrom_;         // the peer just hung up on, whose echo is awaited
  CallRequestMemory requests_{kAnswerKeptMs, kCallerSilenceMs};
  CallerCheck callerCheck_;
  CallTimings timings_;
  TickSource ticks_;
  RingSoundFactory ringSound_;
  std::function<void()> refuseSeam_;

  // Serialises the state changes of user operations, answers, hang-ups and
  // the watchdog, so that a call begins and ends once.
  std::mutex transition_;
  CallEvent callEvent_;
  RingThread ring_;
  StoppableThread watchdog_;
  StoppableThread resender_;
  StoppableThread echoWait_;  // started by the watchdog only
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CALLSESSION_H
