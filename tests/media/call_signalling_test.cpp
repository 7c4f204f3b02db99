// The call managers' signalling as tables of messages in and messages and
// events out, with the network replaced by recorders the test delivers from.
#include "AudioChatManager.h"
#include "CallSignals.h"
#include "NetTrace.h"
#include "RichCallManager.h"
#include "call_fakes.h"
#include "test_support.h"
#ifdef _WIN32
#include "import_redirect.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvo::media {
namespace {

using test::Peer;
using test::RecordingAudioPath;
using test::RecordingSender;
using test::RecordingWindow;
using test::SentMessage;
using Strings = std::vector<std::string>;

const PeerRecord kAlice = Peer("10.0.0.1", 5001, "alice");
const PeerRecord kBob = Peer("10.0.0.2", 5002, "bob");
const PeerRecord kMallory = Peer("10.0.0.3", 5003, "mallory");

std::atomic<int> g_ringPlays{0};
class CountingRing : public RingSound {
 public:
  void PlayOnce() override { ++g_ringPlays; }
};
std::unique_ptr<RingSound> MakeCountingRing(const RingLoadWait&) { return std::make_unique<CountingRing>(); }

// Waits for something a manager's own thread does (five seconds on a
// quiet machine, more on a slow one).
bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(5000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string Address(const PeerRecord& peer) { return std::string(peer.address) + ":" + std::to_string(peer.port); }

// One program's manager with its recorders. The service announced the
// peers in `announced`.
template <class Manager>
struct Side {
  explicit Side(PeerRecord self) : self(self) {
    manager.SetSender(&sender);
    manager.SetEventSink(&window);
    manager.SetCallerCheck([this](const CString& from) { return announced.count(std::string(from)) != 0; });
    auto path = std::make_unique<RecordingAudioPath>();
    audio = path.get();
    manager.SetAudioPath(std::move(path));
    CallTimings timings;
    timings.watchdogPollMs = 2;
    // A request goes out once unless a test asks for its repeats.
    timings.requestResendMs = 3600000;
    manager.Session().SetTimings(timings);
    manager.Session().SetTickSource([this] { return clock.load(); });
    manager.Session().SetRingSoundFactory(&MakeCountingRing);
  }
  void Announce(const PeerRecord& peer) { announced.insert(Address(peer)); }
  std::vector<SentMessage> Sent() { return sender.Take(); }

  PeerRecord self;
  RecordingSender sender;
  RecordingWindow window;
  RecordingAudioPath* audio = nullptr;
  std::set<std::string> announced;
  std::atomic<std::uint32_t> clock{100000};
  // On the heap: the thread checker forgets the locks of a freed block, but
  // not of a stack frame, where one test's manager would lie where another
  // test's lay and their lock orders would be taken for one manager's.
  std::unique_ptr<Manager> owned = std::make_unique<Manager>();
  Manager& manager = *owned;
};

using VideoSide = Side<RichCallManager>;
using VoiceSide = Side<AudioChatManager>;

// Hands a message to the manager as the hub's dispatcher would.
void Deliver(VideoSide& to, const PeerRecord& from, int type, const std::string& body) {
  const CString text(body.c_str());
  switch (type) {
    case kCallRequestType: to.manager.OnCallRequest(from, text); break;
    case kCallAnswerType: to.manager.OnCallAnswer(from, text); break;
    case kCallHangUpType: to.manager.OnHangUp(from, text); break;
    case kCallAudioType:
      to.manager.OnAudioPacket(from, reinterpret_cast<const std::uint8_t*>(body.data()), int(body.size()));
      break;
    default: FAIL() << "no video handler for " << type;
  }
}

void Deliver(VoiceSide& to, const PeerRecord& from, int type, const std::string& body) {
  const CString text(body.c_str());
  switch (type) {
    case kChatRequestType: to.manager.OnChatRequest(from, text); break;
    case kChatAnswerType: to.manager.OnChatAnswer(from, text); break;
    case kChatHangUpType: to.manager.OnHangUp(from, text); break;
    case kChatAudioType:
      to.manager.OnAudioPacket(from, reinterpret_cast<const std::uint8_t*>(body.data()), int(body.size()));
      break;
    default: FAIL() << "no voice handler for " << type;
  }
}

// Delivers everything `from` sent to `to` (all of it must be for `to`).
template <class S>
void Pump(S& from, S& to) {
  for (const auto& m : from.Sent()) {
    ASSERT_EQ(m.to, Address(to.self));
    Deliver(to, from.self, m.type, m.body);
  }
}

std::string Describe(const std::vector<SentMessage>& sent) {
  std::string out;
  for (const auto& m : sent) out += std::to_string(m.type) + " " + m.body + " to " + m.to + ";";
  return out;
}

// Alice calls Bob and Bob accepts: both in a call.
template <class S>
void Connect(S& alice, S& bob, int requestType) {
  bob.Announce(alice.self);
  if constexpr (std::is_same_v<S, VideoSide>) {
    ASSERT_TRUE(alice.manager.RequestCall(bob.self, "hi"));
  } else {
    ASSERT_TRUE(alice.manager.RequestChat(bob.self, "hi"));
  }
  auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].type, requestType);
  Deliver(bob, alice.self, sent[0].type, sent[0].body);
  if constexpr (std::is_same_v<S, VideoSide>) {
    bob.manager.AcceptCall(alice.self);
  } else {
    bob.manager.AcceptChat(alice.self);
  }
  Pump(bob, alice);
  alice.window.Take();
  bob.window.Take();
  alice.audio->Take();
  bob.audio->Take();
}

TEST(CallRequestBody, ParsedTable) {
  struct Case {
    const char* body;
    bool hasBandwidth;
    int bandwidth;
    const char* greeting;
  };
  const Case cases[] = {
      {"bw:30\r\nmsg:Hi", true, 30, "Hi"},
      {"msg:Hi", false, 0, "Hi"},                         // keeps the previous bandwidth
      {"\r\n\r\nbw:20\r\n\r\nmsg:a:b", true, 20, "a:b"},  // empty lines skipped
      {"bw:40\r\nbw:20", true, 20, ""},                   // the last one wins
      {"bw:x", true, 10, ""},                             // no digits: 0, kept within range
      {"bw:7", true, 10, ""},
      {"bw:51", true, 50, ""},
      {"bw:99999999999999999999999999999", true, 50, ""},  // no overflow
      {"bw:-5", true, 10, ""},
      {"bw:25kbit", true, 25, ""},
      {"msg:", false, 0, ""},
      {"hello", false, 0, ""},
  };
  for (const auto& c : cases) {
    const CallRequest request = ParseCallRequest(c.body);
    EXPECT_EQ(request.hasBandwidth, c.hasBandwidth) << c.body;
    if (c.hasBandwidth) {
      EXPECT_EQ(request.bandwidth, c.bandwidth) << c.body;
    }
    EXPECT_STREQ(request.greeting, c.greeting) << c.body;
  }
}

TEST(VideoCall, RequestCarriesBandwidthAndGreeting) {
  VideoSide alice(kAlice), bob(kBob);
  alice.manager.SetBandwidth(30);
  ASSERT_TRUE(alice.manager.RequestCall(kBob, "Hi"));
  auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 80);
  EXPECT_EQ(sent[0].body, "bw:30\r\nmsg:Hi");
  EXPECT_EQ(sent[0].to, "10.0.0.2:5002");
  EXPECT_EQ(alice.manager.Session().State(), CallState::Calling);

  bob.Announce(kAlice);
  Deliver(bob, kAlice, 80, sent[0].body);
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:Hi"});
  EXPECT_EQ(bob.manager.Bandwidth(), 30);
  EXPECT_TRUE(bob.manager.Session().IsRinging());
  EXPECT_TRUE(bob.Sent().empty());
  bob.manager.DenyCall(kAlice);
  EXPECT_FALSE(bob.manager.Session().IsRinging()) << "refusing ends the ring";
}

// Each row: Bob's state and switch, then who asks; what Bob answers and
// whether his window hears of it.
TEST(VideoCall, IncomingRequestTable) {
  enum Before { Idle, Ringing, InCall };
  struct Case {
    const char* what;
    Before before;
    std::uint8_t accept;
    PeerRecord from;
    bool announced;
    const char* answer;  // "" = none
    bool event;
  };
  const Case cases[] = {
      {"idle, accepting", Idle, 1, kMallory, true, "", true},
      {"switch off", Idle, 0, kMallory, true, "Denied", false},
      {"switch off during a call", InCall, 0, kMallory, true, "Denied", false},
      {"during a call", InCall, 1, kMallory, true, "Busy", false},
      {"while another caller rings", Ringing, 1, kMallory, true, "Busy", false},
      {"the ringing caller again", Ringing, 1, kAlice, true, "", false},
      {"never announced by the service", Idle, 1, kMallory, false, "", false},
      {"never announced, switch off", Idle, 0, kMallory, false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoSide alice(kAlice), bob(kBob);
    bob.Announce(kAlice);
    if (c.before == InCall) {
      Connect(alice, bob, 80);
    } else if (c.before == Ringing) {
      Deliver(bob, kAlice, 80, "bw:10\r\nmsg:first");
      bob.window.Take();
    }
    if (c.announced) bob.Announce(c.from);
    bob.manager.SetAccept(c.accept);
    Deliver(bob, c.from, 80, "bw:20\r\nmsg:second");
    const auto sent = bob.Sent();
    if (*c.answer == '\0') {
      EXPECT_TRUE(sent.empty()) << Describe(sent);
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].type, 81);
      EXPECT_EQ(sent[0].body, c.answer);
      EXPECT_EQ(sent[0].to, Address(c.from));
    }
    EXPECT_EQ(bob.window.Take().size(), c.event ? 1u : 0u);
    if (c.before == InCall) {
      EXPECT_TRUE(bob.manager.InCall()) << "the call goes on";
    }
    bob.manager.DenyCall(c.from);
  }
}

// The owner refuses a ringing request with "Busy" (it is busy with a
// question or a call the session does not know of): the ring ends, the
// caller hears "Busy" and no call begins on either side.
TEST(VideoCall, RefusedAsBusyByTheOwner) {
  VideoSide alice(kAlice), bob(kBob);
  bob.Announce(kAlice);
  ASSERT_TRUE(alice.manager.RequestCall(kBob, "hi"));
  Pump(alice, bob);
  EXPECT_EQ(bob.window.Take().size(), 1u);
  ASSERT_TRUE(bob.manager.Session().IsRinging());
  EXPECT_TRUE(bob.manager.RefuseCallBusy(kAlice));
  EXPECT_FALSE(bob.manager.Session().IsRinging());
  const auto sent = bob.Sent();
  ASSERT_EQ(sent.size(), 1u) << Describe(sent);
  EXPECT_EQ(sent[0].type, 81);
  EXPECT_EQ(sent[0].body, "Busy");
  Deliver(alice, kBob, sent[0].type, sent[0].body);
  EXPECT_EQ(alice.window.Take(), Strings{"busy"});
  EXPECT_EQ(alice.manager.Session().State(), CallState::Idle);
  EXPECT_EQ(bob.manager.Session().State(), CallState::Idle);
}

TEST(VoiceCall, RefusedAsBusyByTheOwner) {
  VoiceSide alice(kAlice), bob(kBob);
  bob.Announce(kAlice);
  ASSERT_TRUE(alice.manager.RequestChat(kBob, "hi"));
  Pump(alice, bob);
  bob.window.Take();
  EXPECT_TRUE(bob.manager.RefuseChatBusy(kAlice));
  EXPECT_FALSE(bob.manager.Session().IsRinging());
  const auto sent = bob.Sent();
  ASSERT_EQ(sent.size(), 1u) << Describe(sent);
  EXPECT_EQ(sent[0].type, 71);
  EXPECT_EQ(sent[0].body, "Busy");
  Deliver(alice, kBob, sent[0].type, sent[0].body);
  EXPECT_EQ(alice.window.Take(), Strings{"busy"});
  EXPECT_TRUE(alice.audio->Take().empty()) << "a busy answer opens no microphone";
}

// The window refuses a caller (Deny, or Busy while it is busy) just as
// another caller's request comes in: the refused ring has ended and the new
// one rings. The refusal returns at once, and the window's thread is free
// to ask about the new caller; it does not wait through the new ring.
template <class S>
void ARefusalDoesNotWaitForTheNextCallersRing(int requestType, int answerType, const std::string& textTag) {
  struct Refusal {
    const char* name;
    const char* answer;
  };
  for (const Refusal refusal : {Refusal{"Deny", "Denied"}, Refusal{"RefuseBusy", "Busy"}}) {
    SCOPED_TRACE(refusal.name);
    S bob(kBob);
    bob.Announce(kAlice);
    bob.Announce(kMallory);
    CallTimings timings;
    timings.watchdogPollMs = 2;
    timings.requestResendMs = 3600000;
    timings.ringWaitMs = 600000;  // a ring waited for holds the refusal for minutes
    bob.manager.Session().SetTimings(timings);
    Deliver(bob, kAlice, requestType, textTag + "from alice");
    ASSERT_TRUE(bob.manager.Session().IsRinging());
    std::atomic<bool> mallorysRequestCame{false};
    bob.manager.Session().SetRefuseSeam([&] {
      if (mallorysRequestCame.exchange(true)) return;
      EXPECT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); })) << "Alice's ring did not end";
      std::thread receive([&] { Deliver(bob, kMallory, requestType, textTag + "from mallory"); });
      receive.join();
    });
    std::atomic<bool> refused{false};
    std::thread window([&] {
      const bool busy = std::string(refusal.answer) == "Busy";
      if constexpr (std::is_same_v<S, VideoSide>) {
        busy ? bob.manager.RefuseCallBusy(kAlice) : bob.manager.DenyCall(kAlice);
      } else {
        busy ? bob.manager.RefuseChatBusy(kAlice) : bob.manager.DenyChat(kAlice);
      }
      refused = true;
    });
    EXPECT_TRUE(Eventually([&] { return refused.load(); })) << "the refusal waited for Mallory's ring";
    EXPECT_TRUE(mallorysRequestCame.load());
    EXPECT_TRUE(bob.manager.Session().IsRinging()) << "Mallory's request does not ring";
    EXPECT_EQ(bob.window.Take(), (Strings{"request:10.0.0.1:5001:from alice", "request:10.0.0.3:5003:from mallory"}));
    const auto sent = bob.Sent();
    ASSERT_EQ(sent.size(), 1u) << Describe(sent);
    EXPECT_EQ(sent[0].to, "10.0.0.1:5001");
    EXPECT_EQ(sent[0].type, answerType);
    EXPECT_EQ(sent[0].body, refusal.answer);
    // The window asks about Mallory and refuses her too: her ring ends (and
    // so does a refusal above still waiting for it).
    if constexpr (std::is_same_v<S, VideoSide>) {
      bob.manager.DenyCall(kMallory);
    } else {
      bob.manager.DenyChat(kMallory);
    }
    window.join();
    EXPECT_FALSE(bob.manager.Session().IsRinging());
  }
}

TEST(VideoCall, ARefusalDoesNotWaitForTheNextCallersRing) {
  ARefusalDoesNotWaitForTheNextCallersRing<VideoSide>(80, 81, "msg:");
}
TEST(VoiceCall, ARefusalDoesNotWaitForTheNextCallersRing) {
  ARefusalDoesNotWaitForTheNextCallersRing<VoiceSide>(70, 71, "");
}

TEST(VideoCall, AcceptStartsTheCallOnlyWhenSent) {
  for (bool sendWorks : {true, false}) {
    SCOPED_TRACE(sendWorks);
    VideoSide bob(kBob);
    bob.Announce(kAlice);
    Deliver(bob, kAlice, 80, "bw:10\r\nmsg:hi");
    bob.sender.ok = sendWorks;
    bob.manager.AcceptCall(kAlice);
    const auto sent = bob.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "Accepted");
    EXPECT_EQ(bob.manager.InCall(), sendWorks);
    EXPECT_FALSE(bob.manager.Session().IsRinging());
  }
}

// The caller's side: which answers from whom, in which state, do what.
TEST(VideoCall, AnswerTable) {
  enum Before { Idle, Calling, InCall };
  struct Case {
    const char* what;
    Before before;
    PeerRecord from;
    const char* body;
    const char* event;  // "" = none
    CallState after;
  };
  const Case cases[] = {
      {"accepted", Calling, kBob, "Accepted", "accepted", CallState::InCall},
      {"busy", Calling, kBob, "Busy", "busy", CallState::Idle},
      {"denied", Calling, kBob, "Denied", "denied", CallState::Idle},
      {"other text", Calling, kBob, "accepted", "", CallState::Calling},
      {"forged: another address", Calling, kMallory, "Accepted", "", CallState::Calling},
      {"forged: same address, other port", Calling, Peer("10.0.0.2", 6000), "Accepted", "", CallState::Calling},
      {"forged: denied from another address", Calling, kMallory, "Denied", "", CallState::Calling},
      {"never asked", Idle, kBob, "Accepted", "", CallState::Idle},
      {"already in the call", InCall, kBob, "Accepted", "", CallState::InCall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoSide alice(kAlice), bob(kBob);
    if (c.before == Calling) {
      alice.manager.RequestCall(kBob, "hi");
    } else if (c.before == InCall) {
      Connect(alice, bob, 80);
    }
    alice.Sent();
    Deliver(alice, c.from, 81, c.body);
    const auto events = alice.window.Take();
    if (*c.event == '\0') {
      EXPECT_TRUE(events.empty());
    } else {
      EXPECT_EQ(events, Strings{c.event});
    }
    EXPECT_EQ(alice.manager.Session().State(), c.after);
    EXPECT_TRUE(alice.Sent().empty());
  }
}

// Everything `from` sent until `count` messages of `type` came; the rest
// is kept in `others`.
template <class S>
std::vector<SentMessage> SentUntil(S& from, int type, std::size_t count, std::vector<SentMessage>* others = nullptr) {
  std::vector<SentMessage> matching;
  Eventually([&] {
    for (auto& m : from.Sent()) {
      if (m.type == type) {
        matching.push_back(std::move(m));
      } else if (others != nullptr) {
        others->push_back(std::move(m));
      }
    }
    return matching.size() >= count;
  });
  return matching;
}

template <class S>
void SetResend(S& side, std::uint32_t ms) {
  CallTimings timings;
  timings.watchdogPollMs = 2;
  timings.requestResendMs = ms;
  side.manager.Session().SetTimings(timings);
}

// A datagram may be lost: the request goes out again, unchanged, until an
// answer comes or the caller gives up; then no more.
TEST(VideoCall, RequestGoesOutAgainUntilAnswered) {
  struct Case {
    const char* what;
    const char* answer;  // nullptr: the caller hangs up
    CallState after;
  };
  const Case cases[] = {
      {"accepted", "Accepted", CallState::InCall},
      {"busy", "Busy", CallState::Idle},
      {"denied", "Denied", CallState::Idle},
      {"withdrawn", nullptr, CallState::Idle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoSide alice(kAlice);
    SetResend(alice, 1);
    alice.manager.SetBandwidth(20);
    ASSERT_TRUE(alice.manager.RequestCall(kBob, "hi"));
    const auto requests = SentUntil(alice, 80, 3);
    ASSERT_GE(requests.size(), 3u) << "the request went out " << requests.size() << " times";
    for (const auto& m : requests) {
      EXPECT_EQ(m.to, "10.0.0.2:5002");
      EXPECT_EQ(m.body, "bw:20\r\nmsg:hi");
    }
    if (c.answer != nullptr) {
      Deliver(alice, kBob, 81, c.answer);
    } else {
      alice.manager.HangUp();
    }
    EXPECT_EQ(alice.manager.Session().State(), c.after);
    alice.Sent();
    // The sending thread is joined before the answer's handling returns:
    // a repeat now would be one too many. Whatever it could still send is
    // in by the time the manager has joined all its threads.
    alice.manager.Shutdown();
    const auto late = alice.Sent();
    const bool hungUp = c.after == CallState::InCall;  // the shutdown ends the call
    EXPECT_EQ(late.size(), hungUp ? 1u : 0u) << Describe(late);
    for (const auto& m : late) EXPECT_EQ(m.type, 82) << Describe(late);
  }
}

// What Bob answers to Alice's request when it comes again, after what he
// did with the first. An answer is given again only while its cause lasts:
// "Busy" and the switch's "Denied" are decided afresh, the user's "Denied"
// lasts a fixed while, a question that ended with nothing to carry out
// frees the caller, and a question the user closed without answering
// (Escape, the close box) keeps Alice's repeats unanswered while they keep
// coming, and only while.
TEST(VideoCall, RepeatedRequestTable) {
  enum First { Rings, AskedAfterTheRing, Denied, RefusedBusy, Accepted, BusyInAnEndedCall, BusyInARunningCall,
               BusyThenSwitchedOff, SwitchedOff, DeniedLongAgo, DeniedAndRepeated, CallEnded, QuestionClosed,
               QuestionClosedAfterTheRing, AcceptNotSent, DenyNotSent, AcceptedDuringAnotherCall, Left,
               LeftAfterTheRing, LeftAndRepeating, LeftAndSilentSince, LeftThenRequestedOnce };
  struct Case {
    const char* what;
    First first;
    const char* answer;  // to the repeat; "" = none
    bool rings;          // the repeat is a new request for the window
    bool inCall;         // Bob is in a call at the end
  };
  const Case cases[] = {
      {"still ringing", Rings, "", false, false},
      {"the ring has ended, the window still asks", AskedAfterTheRing, "", false, false},
      {"denied", Denied, "Denied", false, false},
      {"refused as busy by the window: the window decides again", RefusedBusy, "", true, false},
      {"accepted: the call goes on", Accepted, "Accepted", false, true},
      {"busy with a call that has ended since", BusyInAnEndedCall, "", true, false},
      {"busy with a call that still runs", BusyInARunningCall, "Busy", false, true},
      {"busy with a call, switched off since", BusyThenSwitchedOff, "Denied", false, true},
      {"denied by the switch, switched on since", SwitchedOff, "", true, false},
      {"denied long ago", DeniedLongAgo, "", true, false},
      {"denied, and the repeats renewed nothing", DeniedAndRepeated, "", true, false},
      {"a new call after the last one ended", CallEnded, "", true, false},
      {"the question closed with nothing to carry out, while ringing", QuestionClosed, "", true, false},
      {"the question closed with nothing to carry out, after the ring", QuestionClosedAfterTheRing, "", true, false},
      {"the acceptance was not sent", AcceptNotSent, "", true, false},
      {"the denial was not sent", DenyNotSent, "", true, false},
      {"accepted while another call had begun", AcceptedDuringAnotherCall, "Busy", false, true},
      {"left unanswered while ringing: Alice still dials", Left, "", false, false},
      {"left unanswered after the ring", LeftAfterTheRing, "", false, false},
      {"left unanswered, its repeats kept coming for longer than the silence", LeftAndRepeating, "", false, false},
      {"left unanswered, and Alice silent since: a new call", LeftAndSilentSince, "", true, false},
      {"left unanswered, one repeat, then silent: a new call", LeftThenRequestedOnce, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoSide bob(kBob);
    bob.Announce(kAlice);
    bob.Announce(kMallory);
    const bool shortRing = c.first == AskedAfterTheRing || c.first == QuestionClosedAfterTheRing ||
                           c.first == AcceptedDuringAnotherCall || c.first == LeftAfterTheRing;
    CallTimings timings;
    timings.watchdogPollMs = 2;
    timings.ringRounds = shortRing ? 1 : kRingRounds;
    timings.ringWaitMs = shortRing ? 1 : kRingWaitMs;
    bob.manager.Session().SetTimings(timings);
    const std::string request = "bw:10\r\nmsg:hi";
    const bool busyFirst = c.first == BusyInAnEndedCall || c.first == BusyInARunningCall ||
                           c.first == BusyThenSwitchedOff;
    if (busyFirst) {
      Deliver(bob, kMallory, 80, request);
      bob.manager.AcceptCall(kMallory);
    }
    if (c.first == SwitchedOff) bob.manager.SetAccept(0);
    Deliver(bob, kAlice, 80, request);
    if (busyFirst) {
      const auto busy = bob.Sent();
      ASSERT_FALSE(busy.empty());
      EXPECT_EQ(busy.back().body, "Busy") << Describe(busy);
    }
    switch (c.first) {
      case AskedAfterTheRing:
        ASSERT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); }));
        break;
      case Denied:
        bob.manager.DenyCall(kAlice);
        break;
      case RefusedBusy:
        bob.manager.RefuseCallBusy(kAlice);
        break;
      case Accepted:
        bob.manager.AcceptCall(kAlice);
        break;
      case BusyInAnEndedCall:
        Deliver(bob, kMallory, 82, "HangUp");
        break;
      case BusyThenSwitchedOff:
        bob.manager.SetAccept(0);
        break;
      case SwitchedOff:
        bob.manager.SetAccept(1);
        break;
      case DeniedLongAgo:
        bob.manager.DenyCall(kAlice);
        bob.clock += kAnswerKeptMs + 1;
        break;
      case DeniedAndRepeated: {
        bob.manager.DenyCall(kAlice);
        bob.clock += kAnswerKeptMs / 2;
        bob.Sent();
        Deliver(bob, kAlice, 80, request);
        const auto again = bob.Sent();
        ASSERT_EQ(again.size(), 1u) << Describe(again);
        EXPECT_EQ(again[0].body, "Denied") << "a repeat within the while";
        bob.clock += kAnswerKeptMs / 2 + 1;
        break;
      }
      case CallEnded:
        bob.manager.AcceptCall(kAlice);
        Deliver(bob, kAlice, 82, "HangUp");
        break;
      case QuestionClosed:
        ASSERT_TRUE(bob.manager.Session().IsRinging());
        bob.manager.CallQuestionClosed(kAlice);
        EXPECT_FALSE(bob.manager.Session().IsRinging()) << "nobody is asked: the ring ends";
        break;
      case QuestionClosedAfterTheRing:
        ASSERT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); }));
        bob.manager.CallQuestionClosed(kAlice);
        break;
      case AcceptNotSent:
        bob.sender.ok = false;
        bob.manager.AcceptCall(kAlice);
        bob.sender.ok = true;
        break;
      case DenyNotSent:
        bob.sender.ok = false;
        bob.manager.DenyCall(kAlice);
        bob.sender.ok = true;
        break;
      case AcceptedDuringAnotherCall:
        // Alice's question is still up when Mallory's call begins.
        ASSERT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); }));
        Deliver(bob, kMallory, 80, request);
        bob.manager.AcceptCall(kMallory);
        ASSERT_TRUE(bob.manager.InCall());
        bob.manager.AcceptCall(kAlice);  // ignored: a call runs
        break;
      case Left:
        ASSERT_TRUE(bob.manager.Session().IsRinging());
        bob.manager.LeaveCallUnanswered(kAlice);
        EXPECT_FALSE(bob.manager.Session().IsRinging()) << "nobody is asked: the ring ends";
        break;
      case LeftAfterTheRing:
        ASSERT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); }));
        bob.manager.LeaveCallUnanswered(kAlice);
        break;
      case LeftAndRepeating:
        bob.manager.LeaveCallUnanswered(kAlice);
        // Each repeat comes just within the silence after the one before,
        // three times the silence in all.
        for (int i = 0; i < 3; ++i) {
          bob.clock += kCallerSilenceMs;
          Deliver(bob, kAlice, 80, request);
        }
        bob.clock += kCallerSilenceMs;
        break;
      case LeftAndSilentSince:
        bob.manager.LeaveCallUnanswered(kAlice);
        bob.clock += kCallerSilenceMs + 1;
        break;
      case LeftThenRequestedOnce:
        bob.manager.LeaveCallUnanswered(kAlice);
        bob.clock += kCallerSilenceMs;
        Deliver(bob, kAlice, 80, request);
        bob.clock += kCallerSilenceMs + 1;
        break;
      case Rings:
      case BusyInARunningCall:
        break;
    }
    bob.Sent();
    bob.window.Take();
    Deliver(bob, kAlice, 80, request);
    const auto sent = bob.Sent();
    if (*c.answer == '\0') {
      EXPECT_TRUE(sent.empty()) << Describe(sent);
    } else {
      ASSERT_EQ(sent.size(), 1u) << Describe(sent);
      EXPECT_EQ(sent[0].type, 81);
      EXPECT_EQ(sent[0].body, c.answer);
      EXPECT_EQ(sent[0].to, "10.0.0.1:5001");
    }
    const auto events = bob.window.Take();
    EXPECT_EQ(events.size(), c.rings ? 1u : 0u) << (events.empty() ? "" : events[0]);
    if (c.rings && !shortRing) {  // a short ring may be over already
      EXPECT_TRUE(bob.manager.Session().IsRinging()) << "the repeat rings";
    }
    EXPECT_EQ(bob.manager.InCall(), c.inCall);
    bob.manager.DenyCall(kAlice);
  }
}

// Whether the caller of a request Bob's window holds has hung up: a caller
// that repeats its request and then goes silent for longer than the
// silence has; one that never repeated (it sends once and waits, as a
// program that does not repeat does) never has.
TEST(VideoCall, WithdrawnRequestTable) {
  struct Case {
    const char* what;
    int repeats;               // repeats of Alice's request, kCallerSilenceMs apart
    std::uint32_t silenceMs;   // then this long without a word
    bool answeredFirst;        // Bob denied before the silence
    const PeerRecord* asked;   // whose request is looked at
    bool withdrawn;
  };
  const Case cases[] = {
      {"sent once, silent for long", 0, 10 * kCallerSilenceMs, false, &kAlice, false},
      {"repeated, silent for the silence", 1, kCallerSilenceMs, false, &kAlice, false},
      {"repeated, silent for longer", 1, kCallerSilenceMs + 1, false, &kAlice, true},
      {"repeated thrice, silent for longer", 3, kCallerSilenceMs + 1, false, &kAlice, true},
      {"repeated, still repeating", 4, 0, false, &kAlice, false},
      {"denied, silent for longer", 1, kCallerSilenceMs + 1, true, &kAlice, false},
      {"someone else's request", 1, kCallerSilenceMs + 1, false, &kMallory, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoSide bob(kBob);
    bob.Announce(kAlice);
    const std::string request = "bw:10\r\nmsg:hi";
    Deliver(bob, kAlice, 80, request);
    for (int i = 0; i < c.repeats; ++i) {
      bob.clock += kCallerSilenceMs;
      Deliver(bob, kAlice, 80, request);
    }
    if (c.answeredFirst) bob.manager.DenyCall(kAlice);
    bob.clock += c.silenceMs;
    EXPECT_EQ(bob.manager.CallRequestWithdrawn(*c.asked), c.withdrawn);
    EXPECT_EQ(bob.window.Take().size(), 1u) << "the repeats were taken for new requests";
    if (!c.withdrawn) continue;
    // A word from Alice again: she still calls after all.
    Deliver(bob, kAlice, 80, request);
    EXPECT_FALSE(bob.manager.CallRequestWithdrawn(kAlice));
    EXPECT_TRUE(bob.window.Take().empty());
    bob.manager.DenyCall(kAlice);
  }
}

// The memory holds a few callers only, but the request the window asks
// about stays held however many callers come meanwhile: each of them rings
// once the first ring is over, and the window refuses it as busy.
TEST(VideoCall, ManyCallersRefusedWhileAQuestionIsUpLeaveItHeld) {
  VideoSide bob(kBob);
  bob.Announce(kAlice);
  CallTimings timings;
  timings.watchdogPollMs = 2;
  timings.ringRounds = 1;
  timings.ringWaitMs = 1;
  bob.manager.Session().SetTimings(timings);
  const std::string request = "bw:10\r\nmsg:hi";
  Deliver(bob, kAlice, 80, request);
  ASSERT_EQ(bob.window.Take().size(), 1u);
  for (int i = 0; i < 3 * static_cast<int>(CallRequestMemory::kCallers); ++i) {
    SCOPED_TRACE(i);
    const PeerRecord other = Peer("10.0.1.1", 6000 + i);
    bob.Announce(other);
    ASSERT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); }));
    Deliver(bob, other, 80, request);
    ASSERT_EQ(bob.window.Take().size(), 1u) << "caller " << i << " was not put to the window";
    bob.manager.RefuseCallBusy(other);
    bob.clock += 100;
    Deliver(bob, kAlice, 80, request);  // Alice dials on
  }
  bob.Sent();
  Deliver(bob, kAlice, 80, request);
  EXPECT_TRUE(bob.Sent().empty()) << "Alice's request was forgotten while asked about";
  EXPECT_TRUE(bob.window.Take().empty());
  EXPECT_FALSE(bob.manager.CallRequestWithdrawn(kAlice));
  bob.manager.AcceptCall(kAlice);
  EXPECT_TRUE(bob.manager.InCall());
}

// A question closed with nothing to carry out frees the caller of a voice
// call too, and only the ring of that caller ends.
TEST(VoiceCall, QuestionClosedUnansweredRingsAgainOnTheNextRequest) {
  VoiceSide bob(kBob);
  bob.Announce(kAlice);
  bob.Announce(kMallory);
  Deliver(bob, kAlice, 70, "hello");
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:hello"});
  bob.manager.ChatQuestionClosed(kMallory);  // not the ringing caller
  EXPECT_TRUE(bob.manager.Session().IsRinging()) << "another caller's question ended this ring";
  bob.manager.ChatQuestionClosed(kAlice);
  EXPECT_FALSE(bob.manager.Session().IsRinging());
  EXPECT_TRUE(bob.Sent().empty()) << "closing the question answers nothing";
  Deliver(bob, kAlice, 70, "hello");
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:hello"}) << "the same friend calls again";
  EXPECT_TRUE(bob.manager.Session().IsRinging());
  bob.manager.DenyChat(kAlice);
}

// The user closes a voice call's question without answering: the ring of
// that caller ends, nothing is sent, and the caller, dialing on, is not
// asked about again; once it has been silent a while, it may call anew.
TEST(VoiceCall, QuestionLeftUnansweredIsNotAskedAgainWhileTheCallerDials) {
  VoiceSide bob(kBob);
  bob.Announce(kAlice);
  bob.Announce(kMallory);
  Deliver(bob, kAlice, 70, "hello");
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:hello"});
  bob.manager.LeaveChatUnanswered(kMallory);  // not the ringing caller
  EXPECT_TRUE(bob.manager.Session().IsRinging()) << "another caller's question ended this ring";
  bob.manager.LeaveChatUnanswered(kAlice);
  EXPECT_FALSE(bob.manager.Session().IsRinging());
  for (int i = 0; i < 4; ++i) {
    bob.clock += kCallerSilenceMs / 2;
    Deliver(bob, kAlice, 70, "hello");
    EXPECT_TRUE(bob.window.Take().empty()) << "asked again at repeat " << i;
    EXPECT_FALSE(bob.manager.Session().IsRinging());
  }
  EXPECT_TRUE(bob.Sent().empty()) << "leaving the question answers nothing";
  bob.clock += kCallerSilenceMs + 1;
  Deliver(bob, kAlice, 70, "hello");
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:hello"}) << "the same friend calls again";
  EXPECT_TRUE(bob.manager.Session().IsRinging());
  bob.manager.DenyChat(kAlice);
}

// Alice's first request and Bob's first answer are lost on the way: the
// repeats still bring both into the call, and Bob is asked once.
template <class S>
void LostRequestAndLostAnswer(int requestType, int answerType) {
  S alice(kAlice), bob(kBob);
  bob.Announce(kAlice);
  SetResend(alice, 1);
  if constexpr (std::is_same_v<S, VideoSide>) {
    ASSERT_TRUE(alice.manager.RequestCall(kBob, "hi"));
  } else {
    ASSERT_TRUE(alice.manager.RequestChat(kBob, "hi"));
  }
  auto requests = SentUntil(alice, requestType, 2);  // the first is lost
  ASSERT_GE(requests.size(), 2u) << "the request never went out again";
  Deliver(bob, kAlice, requestType, requests[1].body);
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:hi"});
  if constexpr (std::is_same_v<S, VideoSide>) {
    bob.manager.AcceptCall(kAlice);
  } else {
    bob.manager.AcceptChat(kAlice);
  }
  const auto answer = bob.Sent();  // lost
  ASSERT_EQ(answer.size(), 1u) << Describe(answer);
  EXPECT_EQ(answer[0].body, "Accepted");
  requests = SentUntil(alice, requestType, 1);
  ASSERT_FALSE(requests.empty()) << "the request never went out again";
  Deliver(bob, kAlice, requestType, requests[0].body);
  EXPECT_TRUE(bob.window.Take().empty()) << "Bob was asked twice";
  const auto again = bob.Sent();
  ASSERT_EQ(again.size(), 1u) << Describe(again);
  EXPECT_EQ(again[0].type, answerType);
  EXPECT_EQ(again[0].body, "Accepted");
  Deliver(alice, kBob, answerType, again[0].body);
  EXPECT_EQ(alice.window.Take(), Strings{"accepted"});
  EXPECT_EQ(alice.manager.Session().State(), CallState::InCall);
  EXPECT_EQ(bob.manager.Session().State(), CallState::InCall);
}

TEST(VideoCall, LostRequestAndLostAnswerStillConnect) { LostRequestAndLostAnswer<VideoSide>(80, 81); }
TEST(VoiceCall, LostRequestAndLostAnswerStillConnect) { LostRequestAndLostAnswer<VoiceSide>(70, 71); }

TEST(VideoCall, HangUpEchoGivesOneDisconnectedEachSide) {
  VideoSide alice(kAlice), bob(kBob);
  Connect(alice, bob, 80);
  alice.manager.HangUp();
  EXPECT_FALSE(alice.manager.InCall());
  auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 82);
  EXPECT_EQ(sent[0].body, "HangUp");
  Deliver(bob, kAlice, 82, "HangUp");
  EXPECT_EQ(bob.window.Take(), Strings{"disconnected"});
  EXPECT_FALSE(bob.manager.InCall());
  Pump(bob, alice);  // Bob's echo
  EXPECT_EQ(alice.window.Take(), Strings{"disconnected"});
  // A repeated echo, or Bob's echo coming back to him, raises nothing more.
  Deliver(alice, kBob, 82, "HangUp");
  EXPECT_TRUE(alice.window.Take().empty());
  EXPECT_TRUE(alice.Sent().empty());
  EXPECT_TRUE(bob.window.Take().empty());
}

TEST(VideoCall, HangUpFromAnyoneButThePeerIsDropped) {
  VideoSide alice(kAlice), bob(kBob);
  Connect(alice, bob, 80);
  Deliver(alice, kMallory, 82, "HangUp");
  Deliver(alice, Peer("10.0.0.2", 5003), 82, "HangUp");
  EXPECT_TRUE(alice.manager.InCall());
  EXPECT_TRUE(alice.window.Take().empty());
  EXPECT_TRUE(alice.Sent().empty());
  // Nor does a stranger's hang-up raise anything on an idle side.
  VideoSide carol(Peer("10.0.0.4", 5004));
  Deliver(carol, kMallory, 82, "HangUp");
  EXPECT_TRUE(carol.window.Take().empty());
}

TEST(VideoCall, CancelledRequestIgnoresALateAcceptance) {
  VideoSide alice(kAlice);
  alice.manager.RequestCall(kBob, "hi");
  alice.manager.HangUp();
  Deliver(alice, kBob, 81, "Accepted");
  EXPECT_FALSE(alice.manager.InCall());
  EXPECT_TRUE(alice.window.Take().empty());
}

// Every change of a session's state is traced once, with its reason; an
// operation that changes nothing traces nothing.
TEST(VideoCall, EachRealChangeOfStateIsTracedOnce) {
  std::mutex lock;
  Strings traced;
  net::SetNetTraceSink([&](const char* text) {
    std::string line(text);
    if (line.find(" -> ") == std::string::npos) return;
    std::lock_guard<std::mutex> hold(lock);
    traced.push_back(line);
  });
  {
    VideoSide alice(kAlice);
    alice.manager.RequestCall(kBob, "hi");
    Deliver(alice, kBob, 81, "Busy");
    alice.manager.HangUp();  // idle already
    alice.manager.RequestCall(kBob, "hi");
    alice.manager.HangUp();
    Deliver(alice, kBob, 81, "Accepted");  // too late: dropped
    alice.manager.RequestCall(kBob, "hi");
    Deliver(alice, kBob, 81, "Accepted");
    alice.manager.HangUp();
  }  // the manager ends idle
  net::SetNetTraceSink({});
  const Strings expected = {
      "video call: idle -> calling (request)\r\n",  // answered "Busy"
      "video call: calling -> idle (refused by the peer)\r\n",
      "video call: idle -> calling (request)\r\n",  // hung up before the answer
      "video call: calling -> idle (request withdrawn)\r\n",
      "video call: idle -> calling (request)\r\n",  // accepted, then hung up
      "video call: calling -> in call (accepted by the peer)\r\n",
      "video call: in call -> idle (hung up here)\r\n",
  };
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(expected, traced);
}

TEST(VideoCall, WatchdogHangsUpWithDisconnected) {
  std::atomic<int> reads{0};  // outlives the watchdog that counts
  VideoSide alice(kAlice), bob(kBob);
  alice.manager.Session().SetTickSource([&] {
    ++reads;
    return alice.clock.load();
  });
  Connect(alice, bob, 80);
  alice.manager.StartAudio();
  // Audio from Bob keeps the call; the clock moves past the limit between.
  // The clock moves on only once the watchdog has looked twice since the
  // packet: a watchdog that read the packet's time before it came must not
  // then read a clock two steps on.
  for (int i = 0; i < 3; ++i) {
    alice.clock += 20000;
    Deliver(alice, kBob, 129, std::string(134, 'x'));
    const int before = reads.load();
    ASSERT_TRUE(Eventually([&] { return reads.load() > before + 2; })) << "the watchdog stopped looking";
  }
  EXPECT_TRUE(alice.manager.InCall());
  // A stranger's packets do not keep it.
  alice.clock += 20000;
  Deliver(alice, kMallory, 129, std::string(134, 'x'));
  alice.clock += 10001;
  ASSERT_TRUE(Eventually([&] { return !alice.manager.InCall(); }));
  ASSERT_TRUE(Eventually([&] { return !alice.window.Take().empty(); })) << "disconnected";
  auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 82);
  // Bob's echo raises no second event.
  Deliver(alice, kBob, 82, "HangUp");
  EXPECT_TRUE(alice.window.Take().empty());
  EXPECT_TRUE(alice.manager.StopAudio()) << "the window stops a video call's media";
}

TEST(VideoCall, MediaOnlyFromThePeerDuringTheCall) {
  struct Case {
    const char* what;
    bool inCall;
    PeerRecord from;
    bool played;
  };
  const Case cases[] = {
      {"the peer in a call", true, kBob, true},
      {"a stranger in a call", true, kMallory, false},
      {"the peer's address, other port", true, Peer("10.0.0.2", 9), false},
      {"the peer before any call", false, kBob, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoSide alice(kAlice), bob(kBob);
    if (c.inCall) Connect(alice, bob, 80);
    alice.manager.StartAudio();
    alice.audio->Take();
    Deliver(alice, c.from, 129, std::string(134, 'x'));
    const auto actions = alice.audio->Take();
    EXPECT_EQ(actions.size(), c.played ? 1u : 0u);
  }
}

TEST(VideoCall, CapturedAudioGoesToThePeerOnlyInACall) {
  VideoSide alice(kAlice), bob(kBob);
  alice.manager.StartAudio();
  const std::uint8_t packet[134] = {2, 0x80};
  alice.audio->sink->SendAudioPacket(packet, sizeof packet);
  EXPECT_TRUE(alice.Sent().empty());
  Connect(alice, bob, 80);
  alice.audio->sink->SendAudioPacket(packet, sizeof packet);
  const auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 129);
  EXPECT_TRUE(sent[0].large);
  EXPECT_EQ(sent[0].to, "10.0.0.2:5002");
}

// The video of a call as words: what the manager did to it.
class RecordingVideo : public CallVideoMedia {
 public:
  bool Start(CallBackVideo* s, int bandwidth) override {
    sink = s;
    Add("start:" + std::to_string(bandwidth));
    return true;
  }
  void Stop() override { Add("stop"); }
  void PlayRemote(const std::uint8_t*, int length) override { Add("remote:" + std::to_string(length)); }
  void PlayLocal(const std::uint8_t*, int length) override { Add("local:" + std::to_string(length)); }
  void SetRemoteWindow(WindowHandle) override {}
  void SetLocalWindow(WindowHandle) override {}
  Strings Take() {
    std::lock_guard<std::mutex> hold(lock);
    return std::move(actions);
  }
  CallBackVideo* sink = nullptr;

 private:
  void Add(std::string action) {
    std::lock_guard<std::mutex> hold(lock);
    actions.push_back(std::move(action));
  }
  std::mutex lock;  // guards actions
  Strings actions;
};

// Our own video packets go to the peer (130) while in a call, and to our
// preview while the video runs.
TEST(VideoCall, OwnVideoGoesToThePeerAndToThePreview) {
  VideoSide alice(kAlice), bob(kBob);
  auto media = std::make_unique<RecordingVideo>();
  RecordingVideo* video = media.get();
  alice.manager.SetVideoMedia(std::move(media));
  Connect(alice, bob, 80);
  ASSERT_TRUE(alice.manager.StartVideo(0));
  EXPECT_EQ(video->Take(), Strings{"start:10"});
  ASSERT_NE(video->sink, nullptr);
  const std::uint8_t packet[40] = {2};
  video->sink->SendVideoPacket(packet, sizeof packet);
  auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 130);
  EXPECT_TRUE(sent[0].large) << "video goes out in fragments";
  EXPECT_EQ(sent[0].to, "10.0.0.2:5002");
  EXPECT_EQ(video->Take(), Strings{"local:40"});

  ASSERT_TRUE(alice.manager.StopVideo());
  EXPECT_EQ(video->Take(), Strings{"stop"});
  video->sink->SendVideoPacket(packet, sizeof packet);  // a last frame of the capture
  EXPECT_TRUE(video->Take().empty()) << "the preview shows nothing once the video stopped";
}

#ifdef _WIN32
// COM calls of the program's own code, by thread.
std::mutex g_comLock;  // guards g_comInits and g_comUninits
std::vector<DWORD> g_comInits, g_comUninits;
using CoInitializeExCall = HRESULT(WINAPI*)(LPVOID, DWORD);
using CoUninitializeCall = void(WINAPI*)();
void* Ole32Entry(const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ole32.dll"), name));
}
const auto g_realCoInitializeEx = reinterpret_cast<CoInitializeExCall>(Ole32Entry("CoInitializeEx"));
const auto g_realCoUninitialize = reinterpret_cast<CoUninitializeCall>(Ole32Entry("CoUninitialize"));

HRESULT WINAPI CountedCoInitializeEx(LPVOID reserved, DWORD model) {
  {
    std::lock_guard<std::mutex> hold(g_comLock);
    g_comInits.push_back(::GetCurrentThreadId());
  }
  return g_realCoInitializeEx(reserved, model);
}

void WINAPI CountedCoUninitialize() {
  {
    std::lock_guard<std::mutex> hold(g_comLock);
    g_comUninits.push_back(::GetCurrentThreadId());
  }
  g_realCoUninitialize();
}

// Which thread told the window that the call ended.
class DisconnectThread : public CallBackCall {
 public:
  void OnCallRequest(const PeerRecord&, const CString&) override {}
  void OnCallAccepted() override {}
  void OnCallDenied() override {}
  void OnCallBusy() override {}
  void OnCallDisconnected() override { thread = ::GetCurrentThreadId(); }
  std::atomic<DWORD> thread{0};
};

// The video call's no-media watchdog runs with COM: initialised on its
// thread when it starts, uninitialised there when it ends; each watchdog
// of the two sides once.
TEST(VideoCall, TheWatchdogThreadRunsWithCom) {
  orvo::test::ImportRedirect init("ole32.dll", "CoInitializeEx", reinterpret_cast<void*>(&CountedCoInitializeEx));
  orvo::test::ImportRedirect uninit("ole32.dll", "CoUninitialize", reinterpret_cast<void*>(&CountedCoUninitialize));
  ASSERT_TRUE(init.Active() && uninit.Active()) << "the media code calls no COM set-up";
  DisconnectThread window;
  {
    VideoSide alice(kAlice), bob(kBob);
    Connect(alice, bob, 80);
    alice.manager.SetEventSink(&window);
    alice.clock += kNoMediaTimeoutMs + 1;
    ASSERT_TRUE(Eventually([&] { return window.thread.load() != 0; })) << "the watchdog never ended the call";
  }  // the managers join their threads
  std::lock_guard<std::mutex> hold(g_comLock);
  std::vector<DWORD> inits = g_comInits, uninits = g_comUninits;
  EXPECT_EQ(1, std::count(inits.begin(), inits.end(), window.thread.load())) << "COM set up on the watchdog";
  std::sort(inits.begin(), inits.end());
  std::sort(uninits.begin(), uninits.end());
  EXPECT_EQ(inits, uninits) << "every thread that set COM up took it down";
  EXPECT_EQ(2u, inits.size()) << "one watchdog on each side";
  EXPECT_EQ(0, std::count(inits.begin(), inits.end(), ::GetCurrentThreadId()));
}
#endif

TEST(VideoCall, RingPlaysItsRoundsAndAnAnswerEndsIt) {
  VideoSide bob(kBob);
  bob.Announce(kAlice);
  CallTimings timings;
  timings.ringWaitMs = 1;
  bob.manager.Session().SetTimings(timings);
  g_ringPlays = 0;
  Deliver(bob, kAlice, 80, "msg:hi");
  ASSERT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); }));
  EXPECT_EQ(g_ringPlays.load(), kRingRounds);

  timings.ringWaitMs = 60000;
  bob.manager.Session().SetTimings(timings);
  g_ringPlays = 0;
  bob.Announce(kMallory);  // Alice's request again would be the one the window holds
  Deliver(bob, kMallory, 80, "msg:again");
  bob.manager.AcceptCall(kMallory);  // joins the ring: it must end at once
  EXPECT_FALSE(bob.manager.Session().IsRinging());
  EXPECT_LE(g_ringPlays.load(), 1);
}

TEST(VoiceCall, AcceptingStartsTheAudioOnBothSidesAndHangUpStopsIt) {
  VoiceSide alice(kAlice), bob(kBob);
  bob.Announce(kAlice);
  ASSERT_TRUE(alice.manager.RequestChat(kBob, "Voice call from alice"));
  auto sent = alice.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 70);
  EXPECT_EQ(sent[0].body, "Voice call from alice") << "the text goes unparsed";
  Deliver(bob, kAlice, 70, sent[0].body);
  EXPECT_EQ(bob.window.Take(), Strings{"request:10.0.0.1:5001:Voice call from alice"});
  EXPECT_TRUE(bob.audio->Take().empty()) << "no audio while it rings";
  bob.manager.AcceptChat(kAlice);
  EXPECT_EQ(bob.audio->Take(), (Strings{"open", "play", "capture"}));
  Pump(bob, alice);
  EXPECT_EQ(alice.audio->Take(), (Strings{"open", "play", "capture"}));
  EXPECT_EQ(alice.window.Take(), Strings{"accepted"});

  Deliver(alice, kBob, 206, std::string(134, 'x'));
  EXPECT_EQ(alice.audio->Take(), Strings{"packet:134"});

  bob.manager.HangUp();
  EXPECT_EQ(bob.audio->Take(), (Strings{"stop-play", "stop-capture", "close"}));
  Pump(bob, alice);
  EXPECT_EQ(alice.audio->Take(), (Strings{"stop-play", "stop-capture", "close"}));
  EXPECT_EQ(alice.window.Take(), Strings{"disconnected"});
  Pump(alice, bob);
  EXPECT_EQ(bob.window.Take(), Strings{"disconnected"});
  EXPECT_TRUE(bob.Sent().empty());
}

TEST(VoiceCall, ForgedAcceptanceStartsNoMicrophone) {
  VoiceSide alice(kAlice);
  Deliver(alice, kMallory, 71, "Accepted");  // never asked
  alice.manager.RequestChat(kBob, "hi");
  Deliver(alice, kMallory, 71, "Accepted");  // asked someone else
  EXPECT_TRUE(alice.audio->Take().empty());
  EXPECT_FALSE(alice.manager.InChat());
  Deliver(alice, kBob, 71, "Busy");
  EXPECT_EQ(alice.window.Take(), Strings{"busy"});
  Deliver(alice, kBob, 71, "Accepted");  // the answer was already given
  EXPECT_TRUE(alice.audio->Take().empty());
}

TEST(VoiceCall, WatchdogHangsUpWithoutAnEvent) {
  VoiceSide alice(kAlice), bob(kBob);
  Connect(alice, bob, 70);
  alice.clock += 30001;
  ASSERT_TRUE(Eventually([&] { return !alice.manager.InChat(); }));
  Strings stopped;
  ASSERT_TRUE(Eventually([&] {
    for (auto& a : alice.audio->Take()) stopped.push_back(std::move(a));
    return stopped.size() >= 3;
  }));
  EXPECT_EQ(stopped, (Strings{"stop-play", "stop-capture", "close"})) << "audio stopped";
  // The hang-up goes out after the audio stops, on the watchdog's thread.
  std::vector<SentMessage> sent;
  ASSERT_TRUE(Eventually([&] {
    for (auto& m : alice.Sent()) sent.push_back(std::move(m));
    return !sent.empty();
  })) << "no hang-up sent";
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 72);
  EXPECT_TRUE(alice.window.Take().empty());
}

// Collects what a side sends until something came (a watchdog sends on its
// own thread).
std::vector<SentMessage> SentEventually(VoiceSide& side) {
  std::vector<SentMessage> sent;
  Eventually([&] {
    for (auto& m : side.Sent()) sent.push_back(std::move(m));
    return !sent.empty();
  });
  return sent;
}

Strings EventsEventually(VoiceSide& side) {
  Strings events;
  Eventually([&] {
    for (auto& e : side.window.Take()) events.push_back(std::move(e));
    return !events.empty();
  });
  return events;
}

// Alice hangs up and her program ends at once; her hang-up, one datagram,
// is lost on the way. Bob hears nothing more: his watchdog ends the silent
// call, nobody is left to answer its hang-up, and his call window must
// still learn that the call is over rather than say "Connected." for good.
TEST(VoiceCall, AHangUpLostOnTheWayStillEndsTheCallAtThePeersWindow) {
  VoiceSide bob(kBob);
  {
    VoiceSide alice(kAlice);
    Connect(alice, bob, 70);
    alice.manager.HangUp();
    const auto lost = alice.Sent();
    ASSERT_EQ(lost.size(), 1u) << Describe(lost);
    EXPECT_EQ(lost[0].type, 72);
  }  // Alice's program has ended
  ASSERT_TRUE(bob.manager.InChat());
  bob.clock += kNoMediaTimeoutMs + 1;
  const auto sent = SentEventually(bob);
  ASSERT_EQ(sent.size(), 1u) << "Bob's watchdog hung up: " << Describe(sent);
  EXPECT_EQ(sent[0].type, 72);
  EXPECT_FALSE(bob.manager.InChat());
  EXPECT_TRUE(bob.window.Take().empty()) << "the echo may still come";
  bob.clock += kHangUpEchoWaitMs + 1;
  EXPECT_EQ(EventsEventually(bob), Strings{"disconnected"}) << "Bob's window was never told that the call is over";
  bob.manager.Shutdown();
  EXPECT_TRUE(bob.window.Take().empty()) << "a second event";
}

// After the watchdog's hang-up the window hears of the end once: from the
// peer's echo, or when the echo is overdue; a new call meanwhile keeps it.
TEST(VoiceCall, TheWatchdogsHangUpEndsTheCallAtTheWindowOnce) {
  enum class Then { EchoAtOnce, NoEcho, EchoAfterTheWait, CalledAgain };
  struct Case {
    const char* what;
    Then then;
    Strings events;  // the window's, after the wait has ended and the manager stopped
    bool inChat;     // when the wait has ended
  };
  const Case cases[] = {
      {"the peer echoes the hang-up", Then::EchoAtOnce, {"disconnected"}, false},
      {"no echo", Then::NoEcho, {"disconnected"}, false},
      {"the echo comes too late", Then::EchoAfterTheWait, {"disconnected"}, false},
      {"the peer calls again and is answered", Then::CalledAgain, {"request:10.0.0.1:5001:again"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VoiceSide alice(kAlice), bob(kBob);
    Connect(alice, bob, 70);
    bob.clock += kNoMediaTimeoutMs + 1;
    const auto sent = SentEventually(bob);
    ASSERT_EQ(sent.size(), 1u) << Describe(sent);
    ASSERT_EQ(sent[0].type, 72);
    Strings events;
    switch (c.then) {
      case Then::EchoAtOnce:
        Deliver(bob, kAlice, 72, "HangUp");
        events = bob.window.Take();
        EXPECT_EQ(events, Strings{"disconnected"}) << "the echo raises it at once";
        break;
      case Then::CalledAgain:
        Deliver(bob, kAlice, 70, "again");
        bob.manager.AcceptChat(kAlice);
        break;
      case Then::NoEcho:
      case Then::EchoAfterTheWait:
        break;
    }
    bob.clock += kHangUpEchoWaitMs + 1;
    if (c.then == Then::NoEcho || c.then == Then::EchoAfterTheWait) {
      events = EventsEventually(bob);
    }
    if (c.then == Then::EchoAfterTheWait) {
      Deliver(bob, kAlice, 72, "HangUp");
    }
    EXPECT_EQ(bob.manager.InChat(), c.inChat);
    bob.manager.Shutdown();  // joins the wait: whatever it raises is here now
    for (auto& e : bob.window.Take()) events.push_back(std::move(e));
    EXPECT_EQ(events, c.events);
  }
}

// A ring tone that is slow to load (a sound card that takes its time):
// loading waits, up to a bound, for the voice path to open, so that a
// voice path opened while the ring still holds its sound object is seen.
struct RingWitness {
  std::mutex lock;  // guards the fields below
  std::condition_variable changed;
  int soundsAlive = 0;  // counts a sound from the start of its loading
  bool loading = false;
  bool opened = false;
  bool openedDuringRing = false;
};
RingWitness g_witness;

class WitnessedRing : public RingSound {
 public:
  ~WitnessedRing() override {
    std::lock_guard<std::mutex> hold(g_witness.lock);
    --g_witness.soundsAlive;
  }
  void PlayOnce() override {}
};

std::unique_ptr<RingSound> MakeSlowRing(const RingLoadWait&) {
  std::unique_lock<std::mutex> hold(g_witness.lock);
  ++g_witness.soundsAlive;
  g_witness.loading = true;
  g_witness.changed.wait_for(hold, std::chrono::milliseconds(orvo::test::ScaledWaitMs(300)),
                             [] { return g_witness.opened; });
  return std::make_unique<WitnessedRing>();
}

class WitnessAudioPath : public RecordingAudioPath {
 public:
  void Open() override {
    {
      std::lock_guard<std::mutex> hold(g_witness.lock);
      g_witness.openedDuringRing = g_witness.soundsAlive > 0;
      g_witness.opened = true;
    }
    g_witness.changed.notify_all();
    RecordingAudioPath::Open();
  }
};

// The receive thread stamps the last packet with a time newer than the one
// the watchdog has just read: that is no silence, and the call goes on.
TEST(VoiceCall, WatchdogKeepsACallWhoseLastPacketIsNewerThanItsClock) {
  std::atomic<int> reads{0};  // outlives the watchdog that counts
  VoiceSide alice(kAlice), bob(kBob);
  alice.manager.Session().SetTickSource([&] {
    ++reads;
    return alice.clock.load();
  });
  Connect(alice, bob, 70);
  alice.clock += 10;
  Deliver(alice, kBob, 206, std::string(134, 'x'));
  alice.clock -= 10;
  const int before = reads.load();
  ASSERT_TRUE(Eventually([&] { return reads.load() > before + 20; })) << "the watchdog looks at the clock";
  EXPECT_TRUE(alice.manager.InChat());
  EXPECT_TRUE(alice.Sent().empty()) << "no hang-up";
}

TEST(VoiceCall, TheRingHasEndedBeforeTheVoicePathOpens) {
  VoiceSide bob(kBob);
  bob.Announce(kAlice);
  bob.manager.SetAudioPath(std::make_unique<WitnessAudioPath>());
  bob.manager.Session().SetRingSoundFactory(&MakeSlowRing);
  Deliver(bob, kAlice, 70, "Voice call from alice");
  ASSERT_TRUE(Eventually([] {
    std::lock_guard<std::mutex> hold(g_witness.lock);
    return g_witness.loading;
  })) << "the ring thread loads its sound";
  bob.manager.AcceptChat(kAlice);
  EXPECT_TRUE(bob.manager.InChat());
  std::lock_guard<std::mutex> hold(g_witness.lock);
  EXPECT_TRUE(g_witness.opened);
  EXPECT_FALSE(g_witness.openedDuringRing) << "the voice path opened while the ring held its sound";
  EXPECT_EQ(g_witness.soundsAlive, 0);
}

// Notes, when the answer leaves, whether the callee still rings.
class AnswerWitness : public RecordingSender {
 public:
  explicit AnswerWitness(std::uint8_t answerType) : answerType_(answerType) {}
  bool SendCStr(const net::PeerRecord& peer, std::uint8_t type, const char* text) override {
    if (type == answerType_ && session != nullptr) ringingAtAnswer = session->IsRinging();
    return RecordingSender::SendCStr(peer, type, text);
  }
  CallSession* session = nullptr;
  std::atomic<bool> ringingAtAnswer{false};

 private:
  std::uint8_t answerType_;
};

// The caller talks as soon as it has the answer: a callee still ending a
// ring that is slow to load its sound would lose the first words.
template <class S>
void TheRingHasEndedBeforeTheAnswerLeaves(int requestType, int answerType) {
  AnswerWitness witness(static_cast<std::uint8_t>(answerType));  // outlives bob, who hangs up
  S bob(kBob);
  bob.Announce(kAlice);
  witness.session = &bob.manager.Session();
  bob.manager.SetSender(&witness);
  Deliver(bob, kAlice, requestType, requestType == 80 ? "bw:10\r\nmsg:hi" : "hi");
  ASSERT_TRUE(bob.manager.Session().IsRinging());
  if constexpr (std::is_same_v<S, VideoSide>) {
    bob.manager.AcceptCall(kAlice);
  } else {
    bob.manager.AcceptChat(kAlice);
  }
  const auto sent = witness.Take();
  ASSERT_EQ(sent.size(), 1u) << Describe(sent);
  EXPECT_EQ(sent[0].body, "Accepted");
  EXPECT_FALSE(witness.ringingAtAnswer.load()) << "the answer left while the ring went on";
  EXPECT_TRUE(bob.manager.Session().InCall());
}
TEST(VideoCall, TheRingHasEndedBeforeTheAnswerLeaves) { TheRingHasEndedBeforeTheAnswerLeaves<VideoSide>(80, 81); }
TEST(VoiceCall, TheRingHasEndedBeforeTheAnswerLeaves) { TheRingHasEndedBeforeTheAnswerLeaves<VoiceSide>(70, 71); }

// A ring tone whose sound card another program holds: its load waits and
// tries again, as long as the ring has not ended, up to a bound that only a
// load nobody stops reaches.
struct HeldCard {
  std::mutex lock;  // guards the fields below
  bool loading = false;
  bool gaveUp = false;      // the ring's end stopped the load
  bool ranToBound = false;  // nothing did
};
HeldCard g_heldCard;

std::unique_ptr<RingSound> MakeRingOfAHeldCard(const RingLoadWait& wait) {
  {
    std::lock_guard<std::mutex> hold(g_heldCard.lock);
    g_heldCard.loading = true;
  }
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(3000));
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < bound) ended = wait(20);
  std::lock_guard<std::mutex> hold(g_heldCard.lock);
  (ended ? g_heldCard.gaveUp : g_heldCard.ranToBound) = true;
  return nullptr;  // the card never came free
}

// Answering, refusing or putting the question away ends a ring that is
// still loading its sound: the load gives up instead of trying the held
// card on while the window waits, and the answer leaves.
template <class S>
void AnAnswerEndsARingThatLoadsItsSound(int requestType) {
  struct Case {
    const char* name;
    std::function<void(S&)> act;
    const char* answer;  // nothing sent when null
  };
  const Case cases[] = {
      {"accept",
       [](S& s) {
         if constexpr (std::is_same_v<S, VideoSide>)
           s.manager.AcceptCall(kAlice);
         else
           s.manager.AcceptChat(kAlice);
       },
       "Accepted"},
      {"deny",
       [](S& s) {
         if constexpr (std::is_same_v<S, VideoSide>)
           s.manager.DenyCall(kAlice);
         else
           s.manager.DenyChat(kAlice);
       },
       "Denied"},
      {"escape",
       [](S& s) {
         if constexpr (std::is_same_v<S, VideoSide>)
           s.manager.LeaveCallUnanswered(kAlice);
         else
           s.manager.LeaveChatUnanswered(kAlice);
       },
       nullptr},
      {"question closed",
       [](S& s) {
         if constexpr (std::is_same_v<S, VideoSide>)
           s.manager.CallQuestionClosed(kAlice);
         else
           s.manager.ChatQuestionClosed(kAlice);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> hold(g_heldCard.lock);
      g_heldCard.loading = g_heldCard.gaveUp = g_heldCard.ranToBound = false;
    }
    S bob(kBob);
    bob.Announce(kAlice);
    bob.manager.Session().SetRingSoundFactory(&MakeRingOfAHeldCard);
    Deliver(bob, kAlice, requestType, requestType == 80 ? "bw:10\r\nmsg:hi" : "hi");
    ASSERT_TRUE(Eventually([] {
      std::lock_guard<std::mutex> hold(g_heldCard.lock);
      return g_heldCard.loading;
    })) << "the ring thread loads its sound";
    c.act(bob);
    const auto sent = bob.Sent();
    if (c.answer != nullptr) {
      ASSERT_EQ(sent.size(), 1u) << Describe(sent);
      EXPECT_EQ(sent[0].body, c.answer);
    } else {
      EXPECT_TRUE(sent.empty()) << Describe(sent);
    }
    EXPECT_TRUE(Eventually([&] { return !bob.manager.Session().IsRinging(); })) << "the ring went on";
    std::lock_guard<std::mutex> hold(g_heldCard.lock);
    EXPECT_TRUE(g_heldCard.gaveUp) << "the load of the ring's sound went on after the ring had ended"
                                   << (g_heldCard.ranToBound ? " (to the test's bound)" : "");
  }
}
TEST(VideoCall, AnAnswerEndsARingThatLoadsItsSound) { AnAnswerEndsARingThatLoadsItsSound<VideoSide>(80); }
TEST(VoiceCall, AnAnswerEndsARingThatLoadsItsSound) { AnAnswerEndsARingThatLoadsItsSound<VoiceSide>(70); }

// The hub's receive thread between two programs: whatever one side sends,
// the other one gets, on this thread, while the test's thread plays the
// users (and the caller's capture).
class Wire {
 public:
  Wire(VoiceSide& a, VoiceSide& b) : a_(a), b_(b), thread_([this] { Run(); }) {}
  ~Wire() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    while (!stop_.load()) {
      const bool toB = Carry(a_, b_);
      const bool toA = Carry(b_, a_);
      const bool carried = toA || toB;
      if (!carried) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  static bool Carry(VoiceSide& from, VoiceSide& to) {
    const auto sent = from.Sent();
    for (const auto& m : sent) Deliver(to, from.self, m.type, m.body);
    return !sent.empty();
  }
  VoiceSide& a_;
  VoiceSide& b_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Waits until `window` has raised `event`; what it raised is kept in `seen`.
bool Raised(RecordingWindow& window, Strings& seen, const std::string& event) {
  return Eventually([&] {
    for (auto& e : window.Take()) seen.push_back(std::move(e));
    return std::find(seen.begin(), seen.end(), event) != seen.end();
  });
}

bool Played(RecordingAudioPath& audio, Strings& actions) {
  return Eventually([&] {
    for (auto& a : audio.Take()) actions.push_back(std::move(a));
    return std::any_of(actions.begin(), actions.end(), [](const std::string& a) { return a.rfind("packet:", 0) == 0; });
  });
}

// The steps of the answering host's crashing run, again and again: a
// request rings, the user answers on one thread while the datagrams are
// handled on another, the caller's voice arrives, the caller hangs up.
TEST(VoiceCall, RequestRingAnswerAndHangUpFromTwoThreads) {
  VoiceSide alice(kAlice), bob(kBob);
  bob.Announce(kAlice);
  CallTimings timings;
  timings.watchdogPollMs = 1;
  timings.ringWaitMs = 5;
  bob.manager.Session().SetTimings(timings);
  Wire wire(alice, bob);
  const std::uint8_t packet[134] = {2, 0x80};
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Strings aliceSaw, bobSaw, bobAudio;
    ASSERT_TRUE(alice.manager.RequestChat(kBob, "Voice call from alice"));
    ASSERT_TRUE(Raised(bob.window, bobSaw, "request:10.0.0.1:5001:Voice call from alice"));
    bob.manager.AcceptChat(kAlice);
    ASSERT_TRUE(bob.manager.InChat());
    ASSERT_TRUE(Raised(alice.window, aliceSaw, "accepted"));
    ASSERT_TRUE(Eventually([&] {
      alice.manager.SendAudioPacket(packet, sizeof packet);  // the caller's capture
      return Played(*bob.audio, bobAudio);
    })) << "Bob's playback got none of Alice's voice";
    alice.manager.HangUp();
    ASSERT_TRUE(Raised(bob.window, bobSaw, "disconnected"));
    ASSERT_TRUE(Raised(alice.window, aliceSaw, "disconnected")) << "Bob's echo";
    ASSERT_TRUE(Eventually([&] { return !bob.manager.InChat() && !bob.manager.AudioRunning(); }));
    EXPECT_FALSE(bob.manager.Session().IsRinging());
  }
}

TEST(VoiceCall, EndingTheManagerHangsUp) {
  VoiceSide bob(kBob);
  {
    VoiceSide alice(kAlice);
    Connect(alice, bob, 70);
    alice.manager.Shutdown();
    auto sent = alice.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 72);
    EXPECT_EQ(alice.audio->Take(), (Strings{"stop-play", "stop-capture", "close"}));
  }
}

}  // namespace
}  // namespace orvo::media
