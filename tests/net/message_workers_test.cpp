// The workers of pushed downloads: every queued download runs on a few
// threads; a cut drops the queue, tells the running download, and returns
// while that download still waits on its page; the pool's end leaves a
// download stuck on a silent page to end by itself.
#include "PushedDownloadPool.h"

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

// A page that sends nothing until the test lets it: the download that reads
// it waits at the gate. Shared with the download, which may outlive the
// pool that ran it.
class SilentPage {
 public:
  void Entered() {
    std::lock_guard<std::mutex> guard(lock_);
    entered_ = true;
    changed_.notify_all();
  }
  // Waits until the test opens the page; then whether the download may go
  // on, as the pool says.
  void Read(const PushedDownloadPool::KeepRunning& keepRunning) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return open_; });
    keptRunning_ = keepRunning();
    left_ = true;
    changed_.notify_all();
  }
  void Open() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitEntered() { return WaitFor([this] { return entered_; }); }
  bool WaitLeft() { return WaitFor([this] { return left_; }); }
  bool HasLeft() {
    std::lock_guard<std::mutex> guard(lock_);
    return left_;
  }
  bool KeptRunning() {
    std::lock_guard<std::mutex> guard(lock_);
    return keptRunning_;
  }

 private:
  template <class Done>
  bool WaitFor(Done done) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(ScaledWaitMs(10000)), done);
  }

  std::mutex lock_;  // guards the flags below
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
  bool left_ = false;
  bool keptRunning_ = true;
};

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

TEST(PushedDownloadPool, EveryQueuedDownloadRunsOnItsFewWorkers) {
  std::atomic<int> running{0}, most{0}, done{0};
  {
    PushedDownloadPool pool(2);
    for (int i = 0; i < 100; ++i) {
      ASSERT_TRUE(pool.Submit([&](const PushedDownloadPool::KeepRunning& keepRunning) {
        EXPECT_TRUE(keepRunning());
        const int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --running;
        ++done;
      }));
      EXPECT_LE(pool.Workers(), 2);
    }
    EXPECT_TRUE(PollUntil([&] { return done.load() == 100; })) << done.load() << " of 100 ran";
    EXPECT_EQ(0u, pool.Queued());
  }
  EXPECT_LE(most.load(), 2);
}

TEST(PushedDownloadPool, AThrowingDownloadLeavesTheWorker) {
  PushedDownloadPool pool(1);
  std::atomic<int> done{0};
  ASSERT_TRUE(pool.Submit([](const PushedDownloadPool::KeepRunning&) { throw 1; }));
  ASSERT_TRUE(pool.Submit([&](const PushedDownloadPool::KeepRunning&) { ++done; }));
  EXPECT_TRUE(PollUntil([&] { return done.load() == 1; }));
  EXPECT_EQ(1, pool.Workers());
}

// One download waits on its page and two wait for a worker. The cut
// returns while the first still waits; the queued ones never run (their
// pages are never opened), the first learns it is cut once its page sends,
// and the pool takes nothing more.
TEST(PushedDownloadPool, CutReturnsAtOnceAndOpensNoQueuedPage) {
  auto page = std::make_shared<SilentPage>();
  PushedDownloadPool pool(1);
  std::atomic<int> queuedRan{0};
  ASSERT_TRUE(pool.Submit([page](const PushedDownloadPool::KeepRunning& keepRunning) {
    page->Entered();
    page->Read(keepRunning);
  }));
  ASSERT_TRUE(page->WaitEntered());
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(pool.Submit([&](const PushedDownloadPool::KeepRunning&) { ++queuedRan; }));
  }
  EXPECT_EQ(2u, pool.Queued());

  EXPECT_TRUE(ReturnsWithoutWaiting([&] { pool.Cut(); }, [&] { page->Open(); }))
      << "the cut waited for the download on the silent page";
  EXPECT_FALSE(page->HasLeft()) << "the page sent nothing, yet the download ended before the cut returned";
  EXPECT_TRUE(pool.IsCut());
  EXPECT_EQ(0u, pool.Queued());
  EXPECT_FALSE(pool.Submit([&](const PushedDownloadPool::KeepRunning&) { ++queuedRan; }));

  page->Open();
  ASSERT_TRUE(page->WaitLeft());
  EXPECT_FALSE(page->KeptRunning()) << "the running download was not told of the cut";
  EXPECT_TRUE(PollUntil([&] { return pool.Workers() == 0; })) << pool.Workers() << " workers left";
  EXPECT_EQ(0, queuedRan.load());
}

// The pool's end cuts and waits a moment; a download that its silent page
// still holds is left to end by itself, and ends cleanly after the pool is
// gone when the page sends.
TEST(PushedDownloadPool, EndLeavesADownloadOnASilentPageToEndByItself) {
  auto page = std::make_shared<SilentPage>();
  auto pool = std::make_unique<PushedDownloadPool>(2, 50);
  ASSERT_TRUE(pool->Submit([page](const PushedDownloadPool::KeepRunning& keepRunning) {
    page->Entered();
    page->Read(keepRunning);
  }));
  ASSERT_TRUE(page->WaitEntered());
  EXPECT_TRUE(ReturnsWithoutWaiting([&] { pool.reset(); }, [&] { page->Open(); }))
      << "the pool's end waited for the download on the silent page";
  EXPECT_FALSE(page->HasLeft());
  page->Open();
  ASSERT_TRUE(page->WaitLeft());
  EXPECT_FALSE(page->KeptRunning());
}
