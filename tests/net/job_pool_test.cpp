// The worker pool of a window's queued jobs: a burst never starts more
// than its workers, every queued job runs, Stop joins.
#include "JobPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace orvo::net;

TEST(JobPool, BurstRunsEveryJobOnBoundedWorkers) {
  JobPool pool(3);
  std::atomic<int> running{0}, most{0}, done{0};
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(pool.Submit([&] {
      int now = ++running;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      --running;
      ++done;
    }));
    EXPECT_LE(pool.Workers(), 3);
  }
  pool.Stop();  // runs what is queued, then joins
  EXPECT_EQ(200, done.load());
  EXPECT_LE(most.load(), 3);
  EXPECT_EQ(0, pool.Workers());
  EXPECT_EQ(0u, pool.Queued());
}

TEST(JobPool, TakesJobsAgainAfterStopAndSurvivesThrowingJobs) {
  JobPool pool(2);
  std::atomic<int> done{0};
  for (int round = 0; round < 20; ++round) {
    pool.Submit([] { throw 1; });
    pool.Submit([&] { ++done; });
    pool.Stop();
  }
  EXPECT_EQ(20, done.load());
}
