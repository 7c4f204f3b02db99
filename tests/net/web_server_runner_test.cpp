// The web-server thread's start/stop handshake and the owner's login
// attempts.
#include "LoginAttempts.h"
#include "WebServerRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orvo::net;

namespace {

// Counts servers started and still running; Wait blocks until Stop.
struct Census {
  std::atomic<int> started{0};
  std::atomic<int> running{0};
};

class FakeServer : public LocalWebServer {
 public:
  explicit FakeServer(Census& census) : census_(census) {}
  bool Start(const WebServerSettings& settings) override {
    settings_ = settings;
    ++census_.started;
    ++census_.running;
    std::lock_guard<std::mutex> guard(lock_);
    up_ = true;
    return true;
  }
  void Stop() override {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
    cv_.notify_all();
  }
  void Wait() override {
    std::unique_lock<std::mutex> guard(lock_);
    cv_.wait(guard, [this] { return stop_; });
    if (up_) --census_.running;
    up_ = false;
  }

 private:
  Census& census_;
  WebServerSettings settings_;
  std::mutex lock_;
  std::condition_variable cv_;
  bool stop_ = false;
  bool up_ = false;
};

}  // namespace

TEST(WebServerRunner, ServedFoldersAreRootPublicAndProtected) {
  WebServerSettings s = BuildWebServerSettings("brisk", "c:/Pub/", "c:/Prot/", "friend", "secret", 9090);
  EXPECT_EQ(9090, s.port);
  EXPECT_EQ("brisk", std::string(s.runAsUser));
  ASSERT_EQ(3u, s.directories.size());
  EXPECT_EQ("/", std::string(s.directories[0].alias));
  EXPECT_EQ("c:/Pub/", std::string(s.directories[0].directory));
  EXPECT_TRUE(s.directories[0].userName.IsEmpty());
  EXPECT_EQ("_PUB_", std::string(s.directories[1].alias));
  EXPECT_EQ("c:/Pub/", std::string(s.directories[1].directory));
  EXPECT_EQ("_PF_", std::string(s.directories[2].alias));
  EXPECT_EQ("c:/Prot/", std::string(s.directories[2].directory));
  EXPECT_EQ("friend", std::string(s.directories[2].userName));
  EXPECT_EQ("secret", std::string(s.directories[2].password));
  for (const WebDirectory& d : s.directories) EXPECT_EQ(1, d.flag);
}

TEST(WebServerRunner, StopAtAnyMomentLeavesNoServerAndNoThread) {
  Census census;
  WebServerRunner runner;
  for (int i = 0; i < 60; ++i) {
    runner.Start([&] { return std::make_unique<FakeServer>(census); }, WebServerSettings());
    if (i % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    runner.Stop();
    ASSERT_EQ(0, census.running.load()) << i;
    ASSERT_FALSE(runner.ThreadRunning());
  }
  EXPECT_GT(census.started.load(), 0);
}

TEST(WebServerRunner, WithoutAServerNothingStarts) {
  WebServerRunner runner;
  runner.Start(WebServerFactory(), WebServerSettings());
  EXPECT_FALSE(runner.ThreadRunning());
  runner.Stop();
}

TEST(LoginAttempts, TriesUpToFiveTimesWithPausesBetween) {
  struct Case { int succeedAt; bool pauseOk; int tries; int pauses; bool result; };
  const Case cases[] = {
      {1, true, 1, 0, true},
      {3, true, 3, 2, true},
      {0, true, 5, 4, false},   // never
      {0, false, 1, 1, false},  // the owner closes during the first pause
  };
  for (const Case& c : cases) {
    int tries = 0, pauses = 0;
    bool ok = RunLoginAttempts(kRestartLoginAttempts, kLoginRetryIntervalMs,
                               [&] { return ++tries == c.succeedAt; },
                               [&](std::uint32_t ms) {
                                 EXPECT_EQ(kLoginRetryIntervalMs, ms);
                                 ++pauses;
                                 return c.pauseOk;
                               });
    EXPECT_EQ(c.result, ok);
    EXPECT_EQ(c.tries, tries);
    EXPECT_EQ(c.pauses, pauses);
  }
}
