// The web-server thread's start/stop handshake and the owner's login
// attempts.
#include "LoginAttempts.h"
#include "WebServerRunner.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace orvo::net;
using orvo::test::ScaledWaitMs;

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
  WebServerSettings s =
      BuildWebServerSettings("brisk", "c:/Pub/", "c:/Prot/", "friend", "secret", 9090, "www.orvo5.com", 80);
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

// Folder URLs are sent to the service the hub logs in to, wherever the
// installation has it.
TEST(WebServerRunner, FolderUrlsRedirectToTheServiceTheHubUses) {
  struct Case {
    const char* host;
    std::int32_t port;
    const char* address;
  };
  const Case cases[] = {
      {"www.orvo5.com", 80, "http://www.orvo5.com/"},
      {"127.0.0.1", 41234, "http://127.0.0.1:41234/"},
      {"service.example", 8080, "http://service.example:8080/"},
  };
  for (const Case& c : cases) {
    WebServerSettings s = BuildWebServerSettings("brisk", "c:/Pub/", "c:/Prot/", "friend", "secret", 90, c.host, c.port);
    EXPECT_EQ(c.address, std::string(s.serviceAddress)) << c.host << ":" << c.port;
  }
}

TEST(WebServerRunner, StopAtAnyMomentLeavesNoServerAndNoThread) {
  Census census;
  WebServerRunner runner;
  int startedAtLastStop = 0;
  for (int i = 0; i < 60; ++i) {
    const int startedBefore = census.started.load();
    // A thread that outlived its stop would start its server now.
    ASSERT_EQ(startedAtLastStop, startedBefore) << "a server of round " << i - 1 << " started after its stop";
    runner.Start([&] { return std::make_unique<FakeServer>(census); }, WebServerSettings());
    if (i % 3 == 1) {
      // This time the stop comes once the server is up (else at once).
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledWaitMs(10000));
      while (census.started.load() == startedBefore && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
      }
      ASSERT_LT(startedBefore, census.started.load()) << "the server of round " << i << " never started";
    }
    runner.Stop();
    startedAtLastStop = census.started.load();
    ASSERT_LE(startedAtLastStop - startedBefore, 1) << "round " << i << " started more than one server";
    ASSERT_EQ(0, census.running.load()) << i;
    ASSERT_FALSE(runner.ThreadRunning());
  }
}

// A server that fails at the step it is told to, with an error number,
// and says when the runner has reached that step.
class FailingServer : public LocalWebServer {
 public:
  enum Step { kNone, kSockets, kStart };
  FailingServer(Step failAt, std::uint32_t error, std::promise<void>& reached)
      : failAt_(failAt), error_(error), reached_(reached) {}
  bool InitialiseSockets() override {
    if (failAt_ != kSockets) return true;
    reached_.set_value();
    return false;
  }
  bool Start(const WebServerSettings&) override {
    reached_.set_value();
    return failAt_ != kStart;
  }
  void Stop() override {}
  void Wait() override {}
  std::uint32_t LastError() const override { return error_; }

 private:
  Step failAt_;
  std::uint32_t error_;
  std::promise<void>& reached_;
};

// The thread tells its steps on the standard output, a failure with the
// error number of the step that failed.
TEST(WebServerRunner, TellsItsStepsAndFailuresWithTheirNumbers) {
  struct Case {
    FailingServer::Step failAt;
    std::uint32_t error;
    const char* output;
  };
  const Case cases[] = {
      {FailingServer::kSockets, 10091, "Failed to initialise sockets, GetLastError:10091\n"},
      {FailingServer::kStart, 10048,
       "Web server is starting...\nFailed to start the web server, GetLastError:10048\nWeb server has shut down...\n"},
      {FailingServer::kNone, 0, "Web server is starting...\nWeb server has shut down...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::promise<void> reached;
    WebServerRunner runner;
    ::testing::internal::CaptureStdout();
    runner.Start([&] { return std::make_unique<FailingServer>(c.failAt, c.error, reached); }, WebServerSettings());
    // The step is taken under the runner's lock, which Stop waits for: the
    // thread has told it by the time Stop returns.
    reached.get_future().wait();
    runner.Stop();
    EXPECT_EQ(c.output, ::testing::internal::GetCapturedStdout());
  }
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

// The plan as a window drives it: each step is an event (an attempt's
// result, the pause's timer, the user stopping the service), and the plan
// says what comes next. 'f' failed attempt, 's' succeeded attempt, 't' the
// pause's timer, 'c' cancel; after each step: whether the plan is active
// and pausing, and the step's own answer where it has one.
TEST(LoginAttempts, PlanFollowsTheOwnersEvents) {
  struct Case {
    const char* what;
    int attempts;
    const char* steps;
    const char* answers;  // per step: '1' true, '0' false, '-' no answer
    bool activeAtEnd;
    bool pausingAtEnd;
    int made;
  };
  const Case cases[] = {
      {"one attempt refused: no pause after the last", 1, "f", "0", false, false, 1},
      {"five refused", 5, "ftftftftf", "1111111" "10", false, false, 5},
      {"third succeeds", 5, "ftfts", "1111-", false, false, 3},
      {"cancelled during a pause: the timer starts nothing", 5, "fct", "1-0", false, false, 1},
      {"a stray timer before any failure", 5, "t", "0", true, false, 0},
      {"a second failure report while pausing changes nothing", 5, "ff", "10", true, true, 1},
      {"no attempts asked: one is made", 0, "f", "0", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoginAttemptPlan plan;
    plan.Begin(c.attempts);
    EXPECT_TRUE(plan.Active());
    std::string answers;
    for (const char* s = c.steps; *s; ++s) {
      switch (*s) {
        case 'f': answers += plan.AttemptFailed() ? '1' : '0'; break;
        case 't': answers += plan.PauseEnded() ? '1' : '0'; break;
        case 's': plan.Succeeded(); answers += '-'; break;
        case 'c': plan.Cancel(); answers += '-'; break;
      }
    }
    EXPECT_EQ(c.answers, answers);
    EXPECT_EQ(c.activeAtEnd, plan.Active());
    EXPECT_EQ(c.pausingAtEnd, plan.Pausing());
    EXPECT_EQ(c.made, plan.AttemptsMade());
  }
}
