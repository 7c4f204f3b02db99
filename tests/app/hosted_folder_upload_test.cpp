// The Hosted Folder's upload on its thread: one at a time, its result taken
// once after its end was told, and an owner that ends while the service
// holds the upload's reply ends at once, leaving the held upload behind.
#include "HostedFolderUpload.h"

#include "returns_without_waiting.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

namespace orvo::app {
namespace {

// A reply the test hands out when it likes.
class HeldReply {
 public:
  bool Wait() {
    std::unique_lock<std::mutex> guard(lock_);
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return given_; });
    return answer_;
  }
  void Give(bool answer) {
    std::lock_guard<std::mutex> guard(lock_);
    answer_ = answer;
    given_ = true;
    changed_.notify_all();
  }
  bool WaitUntilWaiting() {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(test::ScaledWaitMs(10000)), [this] { return waiting_; });
  }

 private:
  std::mutex lock_;  // guards waiting_, given_ and answer_
  std::condition_variable changed_;
  bool waiting_ = false;
  bool given_ = false;
  bool answer_ = false;
};

// Counts the ends told; Wait returns once `n` were.
class EndsTold {
 public:
  HostedFolderUpload::Ended Callback() {
    return [this] {
      std::lock_guard<std::mutex> guard(lock_);
      ++told_;
      changed_.notify_all();
    };
  }
  bool Wait(int n) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(test::ScaledWaitMs(10000)), [&] { return told_ >= n; });
  }

 private:
  std::mutex lock_;  // guards told_
  std::condition_variable changed_;
  int told_ = 0;
};

TEST(HostedFolderUpload, OneAtATimeAndEachResultOnce) {
  EndsTold ends;
  HostedFolderUpload upload;
  auto reply = std::make_shared<HeldReply>();
  EXPECT_FALSE(upload.TakeResult().has_value()) << "nothing ran yet";
  ASSERT_TRUE(upload.Start([reply] { return reply->Wait(); }, ends.Callback()));
  ASSERT_TRUE(reply->WaitUntilWaiting());
  EXPECT_TRUE(upload.Running());
  EXPECT_FALSE(upload.Start([] { return true; }, ends.Callback())) << "a second upload while one runs";
  EXPECT_FALSE(upload.TakeResult().has_value()) << "a result while it runs";
  reply->Give(true);
  ASSERT_TRUE(ends.Wait(1));
  EXPECT_EQ(std::optional<bool>(true), upload.TakeResult());
  EXPECT_FALSE(upload.TakeResult().has_value()) << "the same result twice";
  // The next one, failing: its result is its own.
  ASSERT_TRUE(upload.Start([] { return false; }, ends.Callback()));
  ASSERT_TRUE(ends.Wait(2));
  EXPECT_EQ(std::optional<bool>(false), upload.TakeResult());
  // An upload that throws has failed.
  ASSERT_TRUE(upload.Start([]() -> bool { throw 1; }, ends.Callback()));
  ASSERT_TRUE(ends.Wait(3));
  EXPECT_EQ(std::optional<bool>(false), upload.TakeResult());
}

// The owner goes (Exit) while the service holds the reply: it does not wait
// for the reply, and the upload, let go later, ends by itself.
TEST(HostedFolderUpload, TheOwnersEndDoesNotWaitForAHeldReply) {
  auto reply = std::make_shared<HeldReply>();
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> jobEnded = finished->get_future();
  auto upload = std::make_unique<HostedFolderUpload>(50);
  ASSERT_TRUE(upload->Start(
      [reply, finished] {
        const bool answer = reply->Wait();
        finished->set_value();
        return answer;
      },
      nullptr));
  ASSERT_TRUE(reply->WaitUntilWaiting());
  EXPECT_TRUE(test::ReturnsWithoutWaiting([&] { upload.reset(); }, [&] { reply->Give(true); }))
      << "the owner's end waited for the held reply";
  reply->Give(true);
  EXPECT_EQ(std::future_status::ready, jobEnded.wait_for(std::chrono::milliseconds(test::ScaledWaitMs(10000))));
}

// An upload that ends within the owner's wait is joined there.
TEST(HostedFolderUpload, TheOwnersEndJoinsAnUploadThatEnds) {
  auto reply = std::make_shared<HeldReply>();
  std::atomic<bool> ended{false};
  {
    HostedFolderUpload upload(test::ScaledWaitMs(10000));
    ASSERT_TRUE(upload.Start(
        [reply, &ended] {
          const bool answer = reply->Wait();
          ended = true;
          return answer;
        },
        nullptr));
    ASSERT_TRUE(reply->WaitUntilWaiting());
    reply->Give(false);
  }
  EXPECT_TRUE(ended.load());
}

}  // namespace
}  // namespace orvo::app
