#include "CallSession.h"

#include "NetTrace.h"
#include "TransferTiming.h"

#include <optional>

namespace orvo::media {

namespace {

CString AddressText(const PeerRecord& peer) {
  CString text;
  text.Format("%s:%d", static_cast<const char*>(peer.address), peer.port);
  return text;
}

}  // namespace

const char* CallStateName(CallState state) {
  switch (state) {
    case CallState::Idle: return "idle";
    case CallState::Calling: return "calling";
    case CallState::InCall: return "in call";
  }
  return "?";
}

CallSession::CallSession(CallSessionOwner& owner, const CallSessionKind& kind)
    : owner_(owner), kind_(kind), ticks_(SystemTicks()), ringSound_(&MakeProgramRingSound) {}

CallSession::~CallSession() { Shutdown(); }

void CallSession::SetCallerCheck(CallerCheck check) {
  std::lock_guard<std::mutex> hold(lock_);
  callerCheck_ = std::move(check);
}

void CallSession::SetTimings(const CallTimings& timings) {
  std::lock_guard<std::mutex> hold(lock_);
  timings_ = timings;
  requests_.SetAnswerKeptMs(timings.answerKeptMs);
  requests_.SetCallerSilenceMs(timings.callerSilenceMs);
}

void CallSession::SetTickSource(TickSource ticks) {
  std::lock_guard<std::mutex> hold(lock_);
  ticks_ = std::move(ticks);
}

void CallSession::SetRingSoundFactory(RingSoundFactory factory) {
  std::lock_guard<std::mutex> hold(lock_);
  ringSound_ = factory;
}

void CallSession::SetRefuseSeam(std::function<void()> seam) {
  std::lock_guard<std::mutex> hold(lock_);
  refuseSeam_ = std::move(seam);
}

std::uint32_t CallSession::Now() const {
  TickSource ticks;
  {
    std::lock_guard<std::mutex> hold(lock_);
    ticks = ticks_;
  }
  return ticks();
}

void CallSession::MoveTo(CallState next, const char* why) {
  const CallState was = state_.exchange(next);
  if (was != next) {
    net::NetTrace("%s call: %s -> %s (%s)\r\n", kind_.name, CallStateName(was), CallStateName(next), why);
  }
}

bool CallSession::SendText(const PeerRecord& peer, std::uint8_t type, const char* text) {
  net::P2PSender* sender = sender_.load();
  return sender != nullptr && sender->SendCStr(peer, type, text);
}

bool CallSession::SendRequest(const PeerRecord& peer, const CString& body) {
  net::P2PSender* sender = sender_.load();
  return sender != nullptr &&
         sender->SendTyped(peer, kind_.requestType, reinterpret_cast<const std::uint8_t*>(static_cast<const char*>(body)),
                           body.GetLength());
}

bool CallSession::Request(const PeerRecord& peer, const CString& body) {
  std::lock_guard<std::mutex> transition(transition_);
  if (InCall()) {
    return false;  // one call at a time: the peer of this one stays
  }
  resender_.Stop();  // a request that still waits is replaced
  {
    std::lock_guard<std::mutex> hold(lock_);
    peer_ = peer;
    request_ = body;
    echoFrom_.Empty();
  }
  // Waiting before the send: the answer may come back before it returns.
  MoveTo(CallState::Calling, "request");
  if (!SendRequest(peer, body)) {
    MoveTo(CallState::Idle, "request not sent");
    return false;
  }
  resender_.Start([this](StoppableThread& self) { Resend(self); });
  return true;
}

void CallSession::Resend(StoppableThread& self) {
  std::uint32_t every;
  {
    std::lock_guard<std::mutex> hold(lock_);
    every = timings_.requestResendMs;
  }
  // Whoever moves the state on stops this thread; it never takes the
  // transition lock, which they hold meanwhile.
  while (!self.WaitFor(every)) {
    if (state_.load() != CallState::Calling) {
      return;
    }
    PeerRecord peer;
    CString body;
    {
      std::lock_guard<std::mutex> hold(lock_);
      peer = peer_;
      body = request_;
    }
    net::NetTrace("%s call: no answer yet, request sent again to %s\r\n", kind_.name,
                  static_cast<const char*>(AddressText(peer)));
    SendRequest(peer, body);
  }
}

void CallSession::SettleRequest(const PeerRecord& caller, const char* answer, Keep keep) {
  const CString source = AddressText(caller);
  const std::uint32_t now = Now();
  std::lock_guard<std::mutex> hold(lock_);
  if (keep == Keep::Nothing) {
    requests_.Release(source);
  } else {
    requests_.Answered(source, answer, keep == Keep::WhileInCall, now);
  }
}

bool CallSession::Answer(const PeerRecord& peer, const char* answer, Keep keep) {
  const bool sent = SendText(peer, kind_.answerType, answer);
  // An answer that never left gives nothing to repeat, and the request is
  // no longer the window's: the caller's next request rings again.
  SettleRequest(peer, answer, sent ? keep : Keep::Nothing);
  return sent;
}

void CallSession::OnRequest(const PeerRecord& from, const CString& body) {
  const CString source = AddressText(from);
  CallerCheck check;
  CallTimings timings;
  RingSoundFactory sound;
  {
    std::lock_guard<std::mutex> hold(lock_);
    check = callerCheck_;
    timings = timings_;
    sound = ringSound_;
  }
  if (!check || !check(source)) {
    net::NetTrace("call request from %s: not announced by the service, dropped\r\n", static_cast<const char*>(source));
    return;
  }
  {
    std::lock_guard<std::mutex> transition(transition_);
    const std::uint32_t now = Now();
    CallRequestMemory::Lookup seen;
    bool ringingHere = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      seen = requests_.Heard(source, now);
      ringingHere = ringingFrom_ == source;
    }
    if (seen.seen == CallRequestMemory::Seen::Answered) {
      SendText(from, kind_.answerType, seen.answer);  // the first answer may have been lost
      return;
    }
    if (seen.seen == CallRequestMemory::Seen::Held) {
      // The window holds this request already; the repeat says that its
      // caller still calls.
      net::NetTrace("%s call: request from %s again, still held\r\n", kind_.name, static_cast<const char*>(source));
      return;
    }
    if (seen.seen == CallRequestMemory::Seen::Left) {
      net::NetTrace("%s call: request from %s left unanswered, repeat dropped\r\n", kind_.name,
                    static_cast<const char*>(source));
      return;
    }
    // The switch and "Busy" are decided afresh for every request: a repeat
    // gets them again while, and only while, their cause lasts.
    if (accept_.load() == 0) {
      SendText(from, kind_.answerType, kAnswerDenied);
      return;
    }
    if (InCall()) {
      SendText(from, kind_.answerType, kAnswerBusy);
      return;
    }
    if (ring_.IsRinging()) {
      if (!ringingHere) {
        SendText(from, kind_.answerType, kAnswerBusy);
      }
      return;  // the same caller again: its ring goes on
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      ringingFrom_ = source;
      requests_.Held(source, now);
    }
    // Reset here, not on the ring thread, so that an answer given before
    // the thread runs still ends the ring.
    callEvent_.Reset();
    ring_.Start(callEvent_, timings, sound);
  }
  owner_.IncomingRequest(from, body);
}

void CallSession::StopRinging() {
  callEvent_.Set();
  ring_.Join();
}

void CallSession::BeginCall(const PeerRecord& peer, const char* why) {
  // The ring thread makes, plays and releases a sound object of its own:
  // it must have ended before the call's voice path opens the sound card.
  // It takes no transition lock, so it is joined under it, and no new ring
  // can start meanwhile.
  StopRinging();
  {
    std::lock_guard<std::mutex> hold(lock_);
    peer_ = peer;
    echoFrom_.Empty();
  }
  lastHeard_ = Now();
  MoveTo(CallState::InCall, why);
  watchdog_.Start([this](StoppableThread& self) { Watch(self); });
  owner_.CallBegan();
}

bool CallSession::Accept(const PeerRecord& peer) {
  std::lock_guard<std::mutex> transition(transition_);
  if (InCall()) {
    // Ignored, but no longer the window's to answer: the caller's next
    // request hears that this side is busy.
    SettleRequest(peer, nullptr, Keep::Nothing);
    return false;
  }
  // The ring ends before the answer leaves: the caller talks as soon as it
  // has the answer, and what comes before this side is in the call is lost.
  // Ending a ring that is still loading its sound may take a while.
  StopRinging();
  if (!Answer(peer, kAnswerAccepted, Keep::WhileInCall)) {
    return false;
  }
  BeginCall(peer, "accepted here");
  return true;
}

bool CallSession::Refuse(const PeerRecord& peer, const char* answer, Keep keep) {
  std::uint64_t refused = 0;
  bool sent = false;
  std::function<void()> seam;
  {
    // Under the transition lock no new ring starts meanwhile, so the event
    // ends the ring that rings now and no other.
    std::lock_guard<std::mutex> transition(transition_);
    refused = ring_.Current();
    callEvent_.Set();
    sent = Answer(peer, answer, keep);
    std::lock_guard<std::mutex> hold(lock_);
    seam = refuseSeam_;
  }
  if (seam) seam();
  // A new caller's request may ring from here on: its ring is not waited
  // for, or the window's thread would stand still for all of it, unable to
  // ask about or refuse that very caller.
  ring_.Join(refused);
  return sent;
}

bool CallSession::Deny(const PeerRecord& peer) { return Refuse(peer, kAnswerDenied, Keep::AWhile); }

bool CallSession::RefuseBusy(const PeerRecord& peer) { return Refuse(peer, kAnswerBusy, Keep::Nothing); }

void CallSession::QuestionClosed(const PeerRecord& caller) {
  const CString source = AddressText(caller);
  // Under the transition lock no new ring starts meanwhile, so the event
  // below ends this caller's ring and no other.
  std::lock_guard<std::mutex> transition(transition_);
  bool ringingHere = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.Release(source);
    ringingHere = ringingFrom_ == source;
  }
  if (ringingHere) {
    StopRinging();  // nobody is asked any more
  }
}

void CallSession::LeaveUnanswered(const PeerRecord& caller) {
  const CString source = AddressText(caller);
  const std::uint32_t now = Now();
  // As in QuestionClosed: no new ring starts meanwhile.
  std::lock_guard<std::mutex> transition(transition_);
  bool ringingHere = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.LeftUnanswered(source, now);
    ringingHere = ringingFrom_ == source;
  }
  if (ringingHere) {
    StopRinging();  // nobody is asked any more
  }
}

bool CallSession::RequestWithdrawn(const PeerRecord& caller) const {
  const CString source = AddressText(caller);
  const std::uint32_t now = Now();
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.Withdrawn(source, now);
}

void CallSession::OnAnswer(const PeerRecord& from, const CString& body) {
  const CallAnswer answer = ParseCallAnswer(body);
  {
    std::lock_guard<std::mutex> transition(transition_);
    PeerRecord called;
    {
      std::lock_guard<std::mutex> hold(lock_);
      called = peer_;
    }
    if (state_.load() != CallState::Calling || !IsFromPeer(AddressText(from), called)) {
      net::NetTrace("call answer from %s: no request of ours waits for it, dropped\r\n",
                    static_cast<const char*>(AddressText(from)));
      return;
    }
    if (answer == CallAnswer::Other) {
      return;
    }
    resender_.Stop();
    if (answer == CallAnswer::Accepted) {
      BeginCall(called, "accepted by the peer");
    } else {
      MoveTo(CallState::Idle, "refused by the peer");
    }
  }
  owner_.Answered(answer);
}

void CallSession::EndCall(bool sendHangUp, bool echoExpected, const char* why) {
  MoveTo(CallState::Idle, why);
  callEvent_.Set();
  watchdog_.Stop();
  owner_.CallEnded();
  PeerRecord peer;
  {
    std::lock_guard<std::mutex> hold(lock_);
    peer = peer_;
    requests_.Forget(AddressText(peer));  // the peer's next request is a new call
    if (echoExpected) {
      echoFrom_ = AddressText(peer);
    }
  }
  if (sendHangUp) {
    SendText(peer, kind_.hangUpType, kHangUpText);
  }
}

void CallSession::HangUp() {
  std::lock_guard<std::mutex> transition(transition_);
  if (InCall()) {
    EndCall(true, true, "hung up here");
  } else if (state_.load() == CallState::Calling) {
    resender_.Stop();
    MoveTo(CallState::Idle, "request withdrawn");  // a late "Accepted" then starts nothing
  }
}

void CallSession::OnHangUp(const PeerRecord& from, const CString&) {
  const CString source = AddressText(from);
  bool raise = false;
  {
    std::lock_guard<std::mutex> transition(transition_);
    PeerRecord peer;
    {
      std::lock_guard<std::mutex> hold(lock_);
      peer = peer_;
    }
    if (InCall() && IsFromPeer(source, peer)) {
      EndCall(true, false, "hung up by the peer");
      raise = true;
    } else if (!InCall()) {
      std::lock_guard<std::mutex> hold(lock_);
      if (!echoFrom_.IsEmpty() && echoFrom_ == source) {
        echoFrom_.Empty();
        raise = true;
      }
    }
  }
  if (raise) {
    owner_.Disconnected();
  } else {
    net::NetTrace("hang-up from %s: not the peer of a call, dropped\r\n", static_cast<const char*>(source));
  }
}

bool CallSession::HearMedia(const PeerRecord& from) {
  if (!InCall()) {
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (from.address != peer_.address || from.port != peer_.port) {
      return false;
    }
  }
  lastHeard_ = Now();
  return true;
}

bool CallSession::CallPeer(PeerRecord& peer) const {
  if (!InCall()) {
    return false;
  }
  std::lock_guard<std::mutex> hold(lock_);
  peer = peer_;
  return true;
}

bool CallSession::Send(std::uint8_t type, const std::uint8_t* data, int length, bool large) {
  PeerRecord peer;
  net::P2PSender* sender = sender_.load();
  if (sender == nullptr || !CallPeer(peer)) {
    return false;
  }
  return large ? sender->SendData(peer, type, data, length) : sender->SendTyped(peer, type, data, length);
}

void CallSession::Watch(StoppableThread& self) {
  std::optional<ThreadComApartment> com;
  if (kind_.watchdogUsesCom) com.emplace();
  CallTimings timings;
  {
    std::lock_guard<std::mutex> hold(lock_);
    timings = timings_;
  }
  // last-heard was set when the call began, before this thread started.
  while (InCall()) {
    if (self.WaitFor(timings.watchdogPollMs)) {
      return;  // the call ended
    }
    if (!InCall()) {
      return;
    }
    // The receive thread stamps last-heard meanwhile, possibly later than
    // the time read here: a stamp from the future is no silence.
    const std::uint32_t heard = lastHeard_.load();
    if (net::TransferElapsed(Now(), heard) <= timings.noMediaTimeoutMs) {
      continue;
    }
    // Whoever ends the call meanwhile stops this thread: never wait for the
    // transition lock without listening for that.
    while (!transition_.try_lock()) {
      if (self.WaitFor(5)) return;
    }
    std::unique_lock<std::mutex> transition(transition_, std::adopt_lock);
    if (!InCall()) {
      return;
    }
    if (kind_.watchdogRaisesDisconnected) {
      EndCall(true, false, "no media");
      transition.unlock();
      owner_.Disconnected();
    } else {
      // Read before the hang-up leaves: its echo can come at once.
      const std::uint32_t endedAt = Now();
      EndCall(true, true, "no media");
      CString peer;
      {
        std::lock_guard<std::mutex> hold(lock_);
        peer = echoFrom_;
      }
      echoWait_.Start([this, peer, endedAt](StoppableThread& echo) { AwaitHangUpEcho(echo, peer, endedAt); });
    }
    return;
  }
}

void CallSession::AwaitHangUpEcho(StoppableThread& self, const CString& peer, std::uint32_t since) {
  CallTimings timings;
  {
    std::lock_guard<std::mutex> hold(lock_);
    timings = timings_;
  }
  for (;;) {
    if (self.WaitFor(timings.watchdogPollMs)) {
      return;  // the hub stops
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (echoFrom_ != peer) {
        return;  // the echo raised the event, or another call began
      }
    }
    if (net::TransferElapsed(Now(), since) > timings.hangUpEchoWaitMs) {
      break;
    }
  }
  // The echo and this wait both take the awaited peer under the transition
  // lock: whichever comes first raises the one event.
  while (!transition_.try_lock()) {
    if (self.WaitFor(5)) return;
  }
  std::unique_lock<std::mutex> transition(transition_, std::adopt_lock);
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (peer.IsEmpty() || echoFrom_ != peer) {
      return;
    }
    echoFrom_.Empty();
  }
  transition.unlock();
  net::NetTrace("%s call: %s never answered the hang-up, the call has ended here\r\n", kind_.name,
                static_cast<const char*>(peer));
  owner_.Disconnected();
}

void CallSession::Shutdown() {
  {
    std::lock_guard<std::mutex> transition(transition_);
    if (InCall()) {
      EndCall(true, false, "shut down");
    }
    MoveTo(CallState::Idle, "shut down");
    std::lock_guard<std::mutex> hold(lock_);
    requests_.Clear();
  }
  resender_.Stop();
  callEvent_.Set();
  ring_.Join();
  watchdog_.Stop();
  echoWait_.Stop();  // after the watchdog, which starts it
}

}  // namespace orvo::media
