// The workers of relayed answers and pushed downloads: every job starts at
// once on a thread of its own, however many others a stalled page holds;
// a cut returns while jobs still wait on their pages, tells them, and
// starts nothing more; ended workers are joined as new jobs start; the
// set's end leaves a job stuck on a silent page to end by itself.
#include "MessageWorkers.h"

#include "returns_without_waiting.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace orvo::net;
using orvo::test::ReturnsWithoutWaiting;
using orvo::test::ScaledWaitMs;

namespace {

// Pages that send nothing until the test lets them: every job that reads
// one waits at the gate. Shared with the jobs, which may outlive the set
// that ran them.
class SilentPages {
 public:
  // Waits until the test opens the pages; then notes whether the job may
  // go on, as the set says.
  void Read(const MessageWorkers::KeepRunning& keepRunning) {
    std::unique_lock<std::mutex> guard(lock_);
    ++entered_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
    if (keepRunning()) ++keptRunning_;
    ++left_;
    changed_.notify_all();
  }
  void Open() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitEntered(int count) {
    return WaitFor([&] { return entered_ >= count; });
  }
  bool WaitLeft(int count) {
    return WaitFor([&] { return left_ >= count; });
  }
  int Entered() { return Read(entered_); }
  int Left() { return Read(left_); }
  int KeptRunning() { return Read(keptRunning_); }

 private:
  template <class Done>
  bool WaitFor(Done done) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(ScaledWaitMs(10000)), done);
  }
  int Read(const int& count) {
    std::lock_guard<std::mutex> guard(lock_);
    return count;
  }

  std::mutex lock_;  // guards the counts and the flag below
  std::condition_variable changed_;
  int entered_ = 0;
  int left_ = 0;
  int keptRunning_ = 0;
  bool open_ = false;
};

// Opens the pages on every way out of a test, so that no job waits for
// ever.
struct OpenAtEnd {
  std::shared_ptr<SilentPages> pages;
  ~OpenAtEnd() { pages->Open(); }
};

MessageWorkers::Job ReadFrom(const std::shared_ptr<SilentPages>& pages) {
  return [pages](const MessageWorkers::KeepRunning& keepRunning) { pages->Read(keepRunning); };
}

template <class Done>
bool PollUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledWaitMs(10000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

// Every job waits on its silent page until all of them are there: with any
// limit on the threads below their number, the later ones would wait for
// the stalled ones and never arrive.
TEST(MessageWorkers, EveryJobStartsAtOnceWhileOthersStall) {
  constexpr int kJobs = 24;
  auto pages = std::make_shared<SilentPages>();
  MessageWorkers workers;
  OpenAtEnd open{pages};
  for (int i = 0; i < kJobs; ++i) ASSERT_TRUE(workers.Start(ReadFrom(pages))) << "job " << i;
  EXPECT_TRUE(pages->WaitEntered(kJobs)) << pages->Entered() << " of " << kJobs
                                         << " jobs started while the others waited on their pages";
  EXPECT_EQ(kJobs, workers.Running());
  pages->Open();
  ASSERT_TRUE(pages->WaitLeft(kJobs)) << pages->Left() << " of " << kJobs << " ended";
  EXPECT_EQ(kJobs, pages->KeptRunning());
  EXPECT_TRUE(PollUntil([&] { return workers.Running() == 0; })) << workers.Running() << " still running";
}

// A worker whose job ended is joined when the next job starts: a long run
// of jobs, one after another, leaves no thread behind but the last.
TEST(MessageWorkers, EndedWorkersAreJoinedAsNewJobsStart) {
  MessageWorkers workers;
  std::atomic<int> done{0};
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(workers.Start([&](const MessageWorkers::KeepRunning&) { ++done; }));
    ASSERT_TRUE(PollUntil([&] { return workers.Running() == 0; })) << "job " << i << " did not end";
  }
  EXPECT_EQ(100, done.load());
  EXPECT_LE(workers.Threads(), 1) << "threads of ended jobs are kept";
}

TEST(MessageWorkers, AThrowingJobLeavesTheOthersRunning) {
  MessageWorkers workers;
  std::atomic<int> done{0};
  ASSERT_TRUE(workers.Start([](const MessageWorkers::KeepRunning&) { throw 1; }));
  ASSERT_TRUE(workers.Start([&](const MessageWorkers::KeepRunning&) { ++done; }));
  EXPECT_TRUE(PollUntil([&] { return done.load() == 1 && workers.Running() == 0; }))
      << done.load() << " done, " << workers.Running() << " running";
}

// Two jobs wait on their pages. The cut returns while they still wait;
// the set starts nothing more (a message that comes after the cut opens no
// page), and the waiting jobs learn they are cut once their pages send.
TEST(MessageWorkers, CutReturnsAtOnceAndStartsNoJob) {
  auto pages = std::make_shared<SilentPages>();
  MessageWorkers workers;
  OpenAtEnd open{pages};
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(workers.Start(ReadFrom(pages)));
  ASSERT_TRUE(pages->WaitEntered(2)) << pages->Entered() << " of 2 started";

  EXPECT_TRUE(ReturnsWithoutWaiting([&] { workers.Cut(); }, [&] { pages->Open(); }))
      << "the cut waited for the jobs on the silent pages";
  EXPECT_EQ(0, pages->Left()) << "the pages sent nothing, yet a job ended before the cut returned";
  EXPECT_TRUE(workers.IsCut());
  std::atomic<int> late{0};
  EXPECT_FALSE(workers.Start([&](const MessageWorkers::KeepRunning&) { ++late; }));

  pages->Open();
  ASSERT_TRUE(pages->WaitLeft(2)) << pages->Left() << " of 2 ended";
  EXPECT_EQ(0, pages->KeptRunning()) << "a running job was not told of the cut";
  EXPECT_TRUE(PollUntil([&] { return workers.Running() == 0; })) << workers.Running() << " still running";
  EXPECT_EQ(0, late.load());
}

// The set's end cuts and waits a moment; a job that its silent page still
// holds is left to end by itself, and ends cleanly after the set is gone
// when the page sends.
TEST(MessageWorkers, EndLeavesAJobOnASilentPageToEndByItself) {
  auto pages = std::make_shared<SilentPages>();
  auto workers = std::make_unique<MessageWorkers>(50);
  OpenAtEnd open{pages};
  ASSERT_TRUE(workers->Start(ReadFrom(pages)));
  ASSERT_TRUE(pages->WaitEntered(1));
  EXPECT_TRUE(ReturnsWithoutWaiting([&] { workers.reset(); }, [&] { pages->Open(); }))
      << "the set's end waited for the job on the silent page";
  EXPECT_EQ(0, pages->Left());
  pages->Open();
  ASSERT_TRUE(pages->WaitLeft(1));
  EXPECT_EQ(0, pages->KeptRunning());
}
