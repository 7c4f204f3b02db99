// The repeated hole-punch probe: when each repeat falls due, a new
// rendezvous with the same caller starting over, the thread that sends
// them ending with Stop, and a rendezvous for which no thread can be made.
#include "ProbeRepeater.h"
#include "refusing_thread_maker.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace orvo::net;

namespace {

PeerRecord At(const char* address, std::int32_t port) { return PeerRecord{address, "", port}; }

std::vector<std::string> Names(const std::vector<PeerRecord>& peers) {
  std::vector<std::string> out;
  for (const PeerRecord& p : peers) out.push_back(std::string(p.address) + ":" + std::to_string(p.port));
  return out;
}

TEST(ProbeSchedule, RepeatsFallDueInTurn) {
  ProbeSchedule s;
  const std::uint32_t t0 = 0xFFFFFF00u;  // the tick wraps on the way
  s.Add(At("1.2.3.4", 4000), t0);
  struct Step { std::uint32_t at; std::vector<std::string> due; std::optional<std::uint32_t> wait; };
  const Step steps[] = {
      {0, {}, 500},
      {499, {}, 1},
      {500, {"1.2.3.4:4000"}, 1000},
      {900, {}, 600},
      {2999, {"1.2.3.4:4000"}, 1},
      {3000, {"1.2.3.4:4000"}, std::nullopt},
      {9000, {}, std::nullopt},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    EXPECT_EQ(step.due, Names(s.TakeDue(t0 + step.at)));
    EXPECT_EQ(step.wait, s.Wait(t0 + step.at));
  }
  EXPECT_TRUE(s.Empty());
}

TEST(ProbeSchedule, ANewRendezvousWithTheSameCallerStartsOver) {
  ProbeSchedule s;
  s.Add(At("1.2.3.4", 4000), 0);
  s.Add(At("5.6.7.8", 4000), 100);
  EXPECT_EQ(std::vector<std::string>{"1.2.3.4:4000"}, Names(s.TakeDue(500)));
  s.Add(At("1.2.3.4", 4000), 550);  // replaces, does not add
  EXPECT_EQ(std::vector<std::string>{"5.6.7.8:4000"}, Names(s.TakeDue(600)));
  EXPECT_EQ(450u, s.Wait(600));
  EXPECT_EQ(std::vector<std::string>{"1.2.3.4:4000"}, Names(s.TakeDue(1050)));
  s.Add(At("1.2.3.4", 4001), 1050);  // another port is another caller
  EXPECT_EQ((std::vector<std::string>{"1.2.3.4:4000", "5.6.7.8:4000", "1.2.3.4:4001"}), Names(s.TakeDue(5000)));
}

class Sent {
 public:
  void Add(const PeerRecord& p) {
    std::lock_guard<std::mutex> guard(lock_);
    sent_.push_back(std::string(p.address));
    changed_.notify_all();
  }
  bool WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(orvo::test::ScaledWaitMs(30000)),
                             [&] { return sent_.size() >= count; });
  }
  bool WaitForAddress(const std::string& address) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(orvo::test::ScaledWaitMs(30000)),
                             [&] { return std::count(sent_.begin(), sent_.end(), address) > 0; });
  }
  long Count(const std::string& address) {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<long>(std::count(sent_.begin(), sent_.end(), address));
  }
  std::vector<std::string> Get() {
    std::lock_guard<std::mutex> guard(lock_);
    return sent_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> sent_;
};

TEST(ProbeRepeater, SendsEachRepeatThenStopsAndStartsAgain) {
  Sent sent;
  ProbeRepeater r([&](const PeerRecord& p) { sent.Add(p); });
  r.Schedule(At("1.2.3.4", 4000));
  ASSERT_TRUE(sent.WaitFor(3)) << sent.Get().size() << " repeats sent";
  r.Stop();
  EXPECT_EQ((std::vector<std::string>{"1.2.3.4", "1.2.3.4", "1.2.3.4"}), sent.Get());
  // Stop drops what is pending: a repeat sent after it returned is one it
  // did not drop (one sent before, by a thread that stalled past the first
  // repeat, is not). A later rendezvous repeats again; its first repeat
  // comes after any that the dropped one would have had.
  r.Schedule(At("5.6.7.8", 4000));
  r.Stop();
  const long sentBeforeStop = sent.Count("5.6.7.8");
  r.Schedule(At("9.9.9.9", 4000));
  ASSERT_TRUE(sent.WaitForAddress("9.9.9.9"));
  r.Stop();
  EXPECT_EQ("9.9.9.9", sent.Get().back());
  EXPECT_EQ(sentBeforeStop, sent.Count("5.6.7.8")) << "a repeat of the stopped rendezvous came after Stop";
}

// Scheduled on a peer's request: without a thread the rendezvous goes
// without repeats (nothing is thrown at the thread that read the request),
// and the next rendezvous starts the thread.
TEST(ProbeRepeater, WithoutAThreadARendezvousGoesWithoutRepeats) {
  Sent sent;
  std::atomic<bool> refuse{true};
  ProbeRepeater r([&](const PeerRecord& p) { sent.Add(p); }, orvo::test::RefusingWhile(refuse));
  r.Schedule(At("1.2.3.4", 4000));
  refuse = false;
  r.Schedule(At("5.6.7.8", 4000));
  ASSERT_TRUE(sent.WaitFor(3)) << sent.Get().size() << " repeats sent";
  r.Stop();
  EXPECT_EQ((std::vector<std::string>{"5.6.7.8", "5.6.7.8", "5.6.7.8"}), sent.Get());
}

}  // namespace
