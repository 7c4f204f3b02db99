// A call made with a bound (a command to the service from the window's
// thread), which a prompt before the user holds, and the gate through which the jobs of a hub's run act on it:
// the caller gets its answer when it comes in time and returns at the
// bound when it does not, the held call ends later by itself with what it
// shares; a closed gate lets no act in.
#include "BoundedCall.h"
#include "RunGate.h"

#include "returns_without_waiting.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace orvo::net;
using orvo::test::ReturnsWithoutWaiting;
using orvo::test::ScaledWaitMs;

namespace {

// A reply the service holds until the test lets it go; shared with the
// call, which may outlive the caller's wait.
class HeldReply {
 public:
  // The call's side: waits for the release, then brings the reply back.
  void Wait() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return released_; });
    left_ = true;
    changed_.notify_all();
  }
  void Release() {
    std::lock_guard<std::mutex> guard(lock_);
    released_ = true;
    changed_.notify_all();
  }
  bool WaitLeft() {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(ScaledWaitMs(10000)), [this] { return left_; });
  }

 private:
  std::mutex lock_;  // guards the flags below
  std::condition_variable changed_;
  bool released_ = false;
  bool left_ = false;
};

TEST(CallWithin, AnAnswerInTimeIsTheCallers) {
  auto reply = std::make_shared<int>(0);
  EXPECT_TRUE(CallWithin(ScaledWaitMs(30000), [reply] { *reply = 42; }));
  EXPECT_EQ(42, *reply);
  // A call that throws has ended too; the caller goes on.
  EXPECT_TRUE(CallWithin(ScaledWaitMs(30000), [] { throw 1; }));
}

// The caller returns at the bound while the reply is still held: the
// release comes only after it returned. The held call then ends by itself
// and writes only into what it shares.
TEST(CallWithin, AHeldReplyLeavesTheCallerAtTheBound) {
  auto held = std::make_shared<HeldReply>();
  auto reply = std::make_shared<std::atomic<int>>(0);
  bool answered = true;
  EXPECT_TRUE(ReturnsWithoutWaiting(
      [&] {
        answered = CallWithin(50, [held, reply] {
          held->Wait();
          *reply = 42;
        });
      },
      [&] { held->Release(); }))
      << "the caller waited for the held reply";
  EXPECT_FALSE(answered) << "a reply released only after the caller returned counted as in time";
  EXPECT_EQ(0, reply->load());
  held->Release();
  EXPECT_TRUE(held->WaitLeft()) << "the held call did not end after its release";
}

// A prompt that the call puts before the user (the system's login for a
// proxy) holds the bound: an answer that comes after the user took four
// bounds to answer is still the caller's. Once the prompt is answered the
// bound runs on for the service, and a reply it then holds leaves the
// caller at the bound. Prompts that find nothing to ask (WinINet's, after
// most requests) come and go at once and give the service no time: a call
// that keeps busy between them still meets the bound.
TEST(CallWithin, APromptBeforeTheUserHoldsTheBound) {
  const std::uint32_t kBoundMs = ScaledWaitMs(500);
  auto reply = std::make_shared<int>(0);
  EXPECT_TRUE(CallWithin(kBoundMs, [reply, kBoundMs] {
    {
      UserPromptUp asking;
      // The user's time at the prompt, not a wait for anything.
      std::this_thread::sleep_for(std::chrono::milliseconds(4 * kBoundMs));
    }
    *reply = 42;
  })) << "the bound ran out while the user was at the prompt";
  EXPECT_EQ(42, *reply);

  auto held = std::make_shared<HeldReply>();
  bool answered = true;
  EXPECT_TRUE(ReturnsWithoutWaiting(
      [&] {
        answered = CallWithin(kBoundMs, [held] {
          { UserPromptUp asking; }
          held->Wait();
        });
      },
      [&] { held->Release(); }))
      << "an answered prompt left the caller waiting for the service without a bound";
  EXPECT_FALSE(answered);
  held->Release();
  EXPECT_TRUE(held->WaitLeft()) << "the held call did not end after its release";

  auto stop = std::make_shared<std::atomic<bool>>(false);
  answered = true;
  EXPECT_TRUE(ReturnsWithoutWaiting(
      [&] {
        answered = CallWithin(kBoundMs, [stop] {
          while (!stop->load()) {
            { UserPromptUp nothingAsked; }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        });
      },
      [&] { stop->store(true); }))
      << "prompts that asked nothing gave the service the bound again";
  EXPECT_FALSE(answered);
  stop->store(true);

  // Outside a bounded call a prompt holds nothing.
  { UserPromptUp asking; }
}

TEST(RunGate, LetsActsInOnlyUntilClosed) {
  RunGate gate;
  int acts = 0;
  EXPECT_TRUE(gate.Pass([&] { ++acts; }));
  EXPECT_FALSE(gate.Closed());
  gate.Close();
  EXPECT_TRUE(gate.Closed());
  EXPECT_FALSE(gate.Pass([&] { ++acts; }));
  EXPECT_EQ(1, acts);
}

// Acts of several threads while the gate closes: once Close returned, no
// act is under way and none begins.
TEST(RunGate, CloseLeavesNoActUnderWay) {
  RunGate gate;
  std::atomic<int> inside{0};
  std::atomic<int> begunAfterClose{0};
  std::atomic<bool> closed{false};
  std::atomic<int> started{0};
  std::vector<std::thread> actors;
  for (int i = 0; i < 4; ++i) {
    actors.emplace_back([&] {
      ++started;
      while (gate.Pass([&] {
        if (closed.load()) ++begunAfterClose;
        ++inside;
        std::this_thread::yield();
        --inside;
      })) {
      }
    });
  }
  while (started.load() < 4) std::this_thread::yield();
  gate.Close();
  closed = true;
  const int underWay = inside.load();
  for (std::thread& actor : actors) actor.join();
  EXPECT_EQ(0, underWay) << "acts under way after Close returned";
  EXPECT_EQ(0, begunAfterClose.load()) << "acts begun after Close returned";
}

}  // namespace
