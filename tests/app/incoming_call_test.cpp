// What the window that answers calls decides for a request and for the
// user's answer, and the queue through which the hub's threads hand it the
// requests (a notice carries nothing; the payload waits here).
#include "CallRequestQueue.h"
#include "IncomingCallRules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orvo::app {
namespace {

// Checks two decision functions row by row, then the queue that passes call requests from pushing
// threads to a taking one. Request builds the payload for the queue tests: the caller is fixed,
// while kind, text and hub vary, so the text tells which request came out. DecideRequest and
// DecideAnswer get their whole situation as an argument and share nothing with the queue. The last
// test runs two pushers and a taker on one queue, and its order of joins matters.
CallRequest Request(CallKind kind, const char* text, std::uint64_t hub = 1) {
  CallRequest r;
  r.kind = kind;
  r.caller.address = "10.0.0.1";
  r.caller.port = 5001;
  r.caller.userName = "alice";
  r.text = text;
  r.hub = hub;
  return r;
}

TEST(IncomingCallRules, RequestTable) {
  struct Case {
    const char* what;
    RequestSituation situation;
    RequestAction action;
  };
  // The first flag outranks the others: when it is false the request is dropped even with a
  // question up. When it is true, either of the other two is enough for kRefuseBusy, so only
  // {true, false, false} asks the user.
  const Case cases[] = {
      {"nothing else going on", {true, false, false}, RequestAction::kAsk},
      {"a question is up (the nested loop)", {true, true, false}, RequestAction::kRefuseBusy},
      {"a call of the other kind runs", {true, false, true}, RequestAction::kRefuseBusy},
      {"both", {true, true, true}, RequestAction::kRefuseBusy},
      {"raised by a hub stopped since", {false, false, false}, RequestAction::kDrop},
      {"stopped hub, question up", {false, true, false}, RequestAction::kDrop},
  };
  for (const Case& c : cases) EXPECT_EQ(c.action, DecideRequest(c.situation)) << c.what;
}

TEST(IncomingCallRules, AnswerTable) {
  struct Case {
    const char* what;
    AnswerSituation situation;
    AnswerAction action;
  };
  // The rows fix an order of precedence. A false second member gives kNone whatever the choice;
  // next, kWithdrawn or a true last member gives kRelease, even for Deny. Only then does the third
  // member count, and it changes kAnswer alone, from kAccept to kRelease.
  const Case cases[] = {
      {"Answer", {QuestionChoice::kAnswer, true, false, false}, AnswerAction::kAccept},
      {"Deny", {QuestionChoice::kDeny, true, false, false}, AnswerAction::kDeny},
      {"Escape or the close box", {QuestionChoice::kNeither, true, false, false}, AnswerAction::kLeave},
      {"Answer after the service stopped or restarted", {QuestionChoice::kAnswer, false, false, false},
       AnswerAction::kNone},
      {"Deny after the service stopped", {QuestionChoice::kDeny, false, false, false}, AnswerAction::kNone},
      {"Escape after the service stopped", {QuestionChoice::kNeither, false, false, false}, AnswerAction::kNone},
      {"Answer while another call began meanwhile", {QuestionChoice::kAnswer, true, true, false},
       AnswerAction::kRelease},
      {"Deny while another call runs still refuses", {QuestionChoice::kDeny, true, true, false}, AnswerAction::kDeny},
      {"Escape while another call runs", {QuestionChoice::kNeither, true, true, false}, AnswerAction::kLeave},
      {"the question ended by itself: the caller hung up", {QuestionChoice::kWithdrawn, true, false, true},
       AnswerAction::kRelease},
      {"ended by itself, and the caller is back", {QuestionChoice::kWithdrawn, true, false, false},
       AnswerAction::kRelease},
      {"Answer just after the caller hung up starts no call", {QuestionChoice::kAnswer, true, false, true},
       AnswerAction::kRelease},
      {"Deny after the caller hung up", {QuestionChoice::kDeny, true, false, true}, AnswerAction::kRelease},
      {"Escape after the caller hung up", {QuestionChoice::kNeither, true, false, true}, AnswerAction::kRelease},
      {"ended by itself, then the service stopped", {QuestionChoice::kWithdrawn, false, false, true},
       AnswerAction::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(c.action, DecideAnswer(c.situation)) << c.what;
}

TEST(CallRequestQueue, TakesByKindInOrder) {
  CallRequestQueue queue;
  EXPECT_FALSE(queue.Take(CallKind::kVoice).has_value()) << "a notice with nothing waiting finds nothing";
  ASSERT_TRUE(queue.Push(Request(CallKind::kVoice, "v1")));
  ASSERT_TRUE(queue.Push(Request(CallKind::kVideo, "w1", 2)));
  ASSERT_TRUE(queue.Push(Request(CallKind::kVoice, "v2")));
  // The video request lies between the two voice ones, so Take has to reach past v1 without
  // removing it and leave v1 and v2 in their order.
  auto w = queue.Take(CallKind::kVideo);
  ASSERT_TRUE(w.has_value());
  EXPECT_STREQ("w1", w->text);
  EXPECT_EQ(2u, w->hub);
  EXPECT_STREQ("alice", w->caller.userName);
  EXPECT_FALSE(queue.Take(CallKind::kVideo).has_value());
  EXPECT_STREQ("v1", queue.Take(CallKind::kVoice)->text);
  EXPECT_STREQ("v2", queue.Take(CallKind::kVoice)->text);
  EXPECT_EQ(0u, queue.Size());
}

TEST(CallRequestQueue, FullDropsTheNewestAndClearEmpties) {
  CallRequestQueue queue;
  for (std::size_t i = 0; i < CallRequestQueue::kCapacity; ++i)
    ASSERT_TRUE(queue.Push(Request(CallKind::kVideo, std::to_string(i).c_str())));
  // A refused push changes nothing: the size stays at kCapacity and the oldest request, "0", is
  // still the first one out.
  EXPECT_FALSE(queue.Push(Request(CallKind::kVideo, "late")));
  EXPECT_EQ(CallRequestQueue::kCapacity, queue.Size());
  EXPECT_STREQ("0", queue.Take(CallKind::kVideo)->text);
  queue.Clear();
  EXPECT_EQ(0u, queue.Size());
  EXPECT_FALSE(queue.Take(CallKind::kVideo).has_value());
}

// Network threads push while the window's thread takes: every request is
// taken once.
TEST(CallRequestQueue, PushersAndATakerMeetUnderTheLock) {
  CallRequestQueue queue;
  constexpr int kPerThread = 400;
  std::atomic<int> dropped{0};
  std::atomic<bool> done{false};
  std::set<std::string> taken;
  std::thread taker([&] {
    for (;;) {
      // The flag is read before the queue is drained. Read afterwards, it could turn true just
      // after an empty pass, and a request pushed in between would stay behind.
      const bool last = done.load();
      for (CallKind kind : {CallKind::kVoice, CallKind::kVideo})
        while (auto r = queue.Take(kind)) taken.insert(std::string(r->text));
      if (last) return;
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> pushers;
  for (int t = 0; t < 2; ++t) {
    // The thread number is captured by value because the loop changes t while the thread runs.
    pushers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const std::string text = std::to_string(t) + ":" + std::to_string(i);
        // A full queue refuses the push, so the same text is offered again until it is taken in.
        // The counter therefore counts refusals, not lost requests.
        while (!queue.Push(Request(t == 0 ? CallKind::kVoice : CallKind::kVideo, text.c_str()))) {
          ++dropped;
          std::this_thread::yield();
        }
      }
    });
  }
  // The flag may be set only after both pushers have ended, since the taker makes just one more
  // pass once it sees it.
  for (std::thread& p : pushers) p.join();
  done = true;
  // The set has no lock of its own, so it is read only after the taker has ended. Its texts are
  // unique ("0:0" to "1:399"), so losing one would leave fewer than 800.
  taker.join();
  EXPECT_EQ(2u * kPerThread, taken.size());
  EXPECT_EQ(0u, queue.Size());
}

}  // namespace
}  // namespace orvo::app
