// The download window's pure parts: the name it proposes for Save As, the
// progress it shows, how each notice of the hub ends it, and the coalescing
// of progress notices.
#include "AppTexts.h"
#include "DownloadName.h"
#include "DownloadProgress.h"
#include "ProgressCoalescer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace orvo::app {
namespace {

// The name is what follows the last slash of either kind, so "..\\..\\x" leaves only "x". Spaces
// at both ends and dots at the end go, which can leave nothing, and characters Windows forbids
// become "_". Device names get a "_" in front, matched without regard to case on the part before
// the first dot: "con.txt" and "COM1.tar.gz" are caught, "CONSOLE" and "COM10" are not.
TEST(PlainSaveNameTest, Table) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/docs/a.txt", "a.txt"},
      {"a.txt", "a.txt"},  // no '/': the whole path
      {"/_PUB_/photos/", ""},
      {"", ""},
      {"/_PUB_/..\\..\\x", "x"},
      {"/_PUB_/sub\\x.bin", "x.bin"},
      {"..", ""},
      {"/a/...", ""},
      {"/a/x. . ", "x"},  // Windows would drop them anyway
      {"/a/  x", "x"},
      {"/a/a:b", "a_b"},  // would be a stream of file a
      {"C:x", "C_x"},
      {"/a/<>\"|?*", "______"},
      {"/a/tab\there\x7f", "tab_here_"},
      {"/CON", "_CON"},
      {"/con.txt", "_con.txt"},
      {"/Nul", "_Nul"},
      {"/COM1.tar.gz", "_COM1.tar.gz"},
      {"/LPT9", "_LPT9"},
      {"/CONOUT$", "_CONOUT$"},
      {"/CON .txt", "_CON .txt"},
      {"/CONSOLE", "CONSOLE"},
      {"/COM10", "COM10"},
      {"/LPT0", "_LPT0"},
      {"/clock$.txt", "_clock$.txt"},
      {"/x/\xe9t\xe9.txt", "\xe9t\xe9.txt"},  // code-page letters stay
  };
  for (const Case& c : cases) EXPECT_STREQ(c.name, PlainSaveName(c.path)) << "path \"" << c.path << "\"";
}

TEST(PlainSaveNameTest, TitleCarriesThePlainName) {
  EXPECT_STREQ("a.txt - Orvo5", DownloadTitle(PlainSaveName("/docs/a.txt")));
  EXPECT_STREQ(" - Orvo5", DownloadTitle(PlainSaveName("/docs/")));
}

// Percentages round down, so 100 appears only when everything has arrived: one byte short of
// 0xFFFFFFFF is still 99. 42949673 is the smallest count that reaches 1 percent of that total, as
// 42949672 x 100 stays below it. A total of 0 gives 0 instead of a division by zero.
TEST(ProgressPercentTest, SixtyFourBitProductsAndTheEnds) {
  struct Case {
    std::uint64_t received, total;
    int percent;
  } cases[] = {
      {0, 0, 0},  // an announced size of 0
      {5, 0, 0},
      {0, 100, 0},
      {50, 100, 50},
      {99, 100, 99},
      {100, 100, 100},
      {150, 100, 100},  // more than announced: stops at 100
      {0xFFFFFFFFull, 0xFFFFFFFFull, 100},
      {0xFFFFFFFEull, 0xFFFFFFFFull, 99},
      {0x80000000ull, 0xFFFFFFFFull, 50},  // x 100 would overflow 32 bits
      {42949673ull, 0xFFFFFFFFull, 1},
      {33153120ull / 3, 33153120ull, 33},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.percent, ProgressPercent(c.received, c.total)) << c.received << " of " << c.total;
}

TEST(DownloadProgressTest, AWholeDownload) {
  DownloadProgress d;
  EXPECT_STREQ(kConnectingText, d.StatusText());
  EXPECT_TRUE(d.PeerReached());
  EXPECT_FALSE(d.PeerReached()) << "the file is asked for once";
  EXPECT_EQ(DownloadProgress::Phase::kRequested, d.CurrentPhase());
  EXPECT_STREQ(kConnectingText, d.StatusText());
  // No value means the size was accepted and the download goes on; Started returns an end only
  // when it refuses the size.
  EXPECT_FALSE(d.Started(984 * 1024 + 1000));
  EXPECT_STREQ(kDownloadingText, d.StatusText());
  EXPECT_STREQ("0KB of 984KB downloaded", d.CounterText());
  EXPECT_EQ(0, d.Percent());
  // Both figures round down: the 1023 odd bytes don't make a 685th KB, and 701439 of 1008616 bytes
  // is 69.5 percent, shown as 69.
  d.Progress(684 * 1024 + 1023);
  EXPECT_STREQ("684KB of 984KB downloaded", d.CounterText());
  EXPECT_EQ(69, d.Percent());
  std::optional<HandOverEnd> end = d.Completed();
  ASSERT_TRUE(end);
  EXPECT_EQ(HandOverEnd::kWindowSuccess, end->box);
  EXPECT_STREQ(kDownloadedText, end->text);
  EXPECT_EQ(kExitDone, end->exitCode);
}

// A progress notice before the size divides by the initial total of 100.
TEST(DownloadProgressTest, ProgressBeforeTheSize) {
  DownloadProgress d;
  d.Progress(40);
  EXPECT_EQ(40, d.Percent());
  EXPECT_STREQ("0KB of 0KB downloaded", d.CounterText());
  d.Progress(5000);
  EXPECT_EQ(100, d.Percent());
}

TEST(DownloadProgressTest, SizeZeroAndTooLarge) {
  DownloadProgress zero;
  EXPECT_FALSE(zero.Started(0));
  // An announced size of 0 is accepted, and bytes that arrive all the same leave the bar at 0.
  zero.Progress(10);
  EXPECT_EQ(0, zero.Percent());
  EXPECT_STREQ("0KB of 0KB downloaded", zero.CounterText());

  DownloadProgress largest;
  EXPECT_FALSE(largest.Started(DownloadProgress::kLargestSize));
  // The largest size is odd, so its half loses a fraction and lies just under 50 percent, which
  // rounds down to 49.
  largest.Progress(DownloadProgress::kLargestSize / 2);
  EXPECT_EQ(49, largest.Percent());
  EXPECT_STREQ("2097151KB of 4194303KB downloaded", largest.CounterText());

  DownloadProgress big;
  // One byte over the limit ends the download at once, before any block is received.
  std::optional<HandOverEnd> end = big.Started(DownloadProgress::kLargestSize + 1);
  ASSERT_TRUE(end);
  EXPECT_STREQ(kTooLargeText, end->text);
  EXPECT_EQ(kExitFailed, end->exitCode);
  EXPECT_EQ(DownloadProgress::Phase::kEnded, big.CurrentPhase());
}

TEST(DownloadProgressTest, EachEnd) {
  using Event = std::optional<HandOverEnd> (*)(DownloadProgress&);
  // Each event meets a fresh download that has already started, so the rows don't depend on one
  // another. Reasons 0 to 4 have a text each; an unknown one such as 77 shows no box but must
  // still end the download as failed.
  struct Case {
    const char* what;
    Event event;
    HandOverEnd::Box box;
    const char* text;
    int exitCode;
  } cases[] = {
      {"rendezvous failed", [](DownloadProgress& d) { return d.RendezvousFailed(); },
       HandOverEnd::kApplicationNotice, kConnectionSetupFailedText, kExitFailed},
      {"sender silent", [](DownloadProgress& d) { return d.Failed(0); }, HandOverEnd::kWindowNotice,
       kLostConnectionText, kExitFailed},
      {"not available", [](DownloadProgress& d) { return d.Failed(1); }, HandOverEnd::kWindowNotice,
       kFileMissingText, kExitFailed},
      {"cancelled by the sender", [](DownloadProgress& d) { return d.Failed(2); }, HandOverEnd::kWindowNotice,
       kCancelledBySenderText, kExitFailed},
      {"cannot write", [](DownloadProgress& d) { return d.Failed(3); }, HandOverEnd::kWindowNotice,
       kCannotSaveText, kExitFailed},
      {"too large", [](DownloadProgress& d) { return d.Failed(4); }, HandOverEnd::kWindowNotice, kTooLargeText,
       kExitFailed},
      {"unknown reason", [](DownloadProgress& d) { return d.Failed(77); }, HandOverEnd::kNoBox, nullptr,
       kExitFailed},
      {"cancel", [](DownloadProgress& d) { return d.Cancelled(); }, HandOverEnd::kNoBox, nullptr, kExitCancelled},
      {"complete", [](DownloadProgress& d) { return d.Completed(); }, HandOverEnd::kWindowSuccess, kDownloadedText,
       kExitDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DownloadProgress d;
    ASSERT_TRUE(d.PeerReached());
    ASSERT_FALSE(d.Started(2048));
    std::optional<HandOverEnd> end = c.event(d);
    ASSERT_TRUE(end);
    EXPECT_EQ(c.box, end->box);
    // EXPECT_STREQ takes two null pointers as equal and a null as different from "", so the rows
    // without a box demand a null text.
    EXPECT_STREQ(c.text, end->text);
    EXPECT_EQ(c.exitCode, end->exitCode);
    // Whatever was still queued for the window ends nothing a second time.
    d.Progress(1024);
    // Had the notice counted, 1024 bytes would read 1KB; the counter stays where it was when the
    // download ended.
    EXPECT_STREQ("0KB of 2KB downloaded", d.CounterText());
    EXPECT_FALSE(d.PeerReached());
    EXPECT_FALSE(d.Started(10));
    EXPECT_FALSE(d.Completed());
    EXPECT_FALSE(d.Failed(0));
    EXPECT_FALSE(d.RendezvousFailed());
    EXPECT_FALSE(d.Cancelled());
  }
}

TEST(DownloadProgressTest, EndsBeforeTheTransfer) {
  DownloadProgress refused;
  // ConnectFailed and SaveCancelled return the end itself, not an optional one. They too close the
  // download: a later PeerReached must not ask for the file, and a later rendezvous failure must
  // not show a box.
  HandOverEnd end = refused.ConnectFailed();
  EXPECT_EQ(HandOverEnd::kApplicationNotice, end.box);
  EXPECT_STREQ(kFileSourceUnreachableText, end.text);
  EXPECT_FALSE(refused.PeerReached());

  DownloadProgress cancelled;
  end = cancelled.SaveCancelled();
  EXPECT_EQ(HandOverEnd::kNoBox, end.box);
  EXPECT_EQ(kExitCancelled, end.exitCode);
  EXPECT_FALSE(cancelled.RendezvousFailed());
}

constexpr UINT kProgress = net::kReceiveProgressMessage;
constexpr UINT kComplete = net::kReceiveCompleteMessage;

// A window's queue: what was posted, in order.
class FakeQueue {
 public:
  // The returned function keeps a pointer to this queue, so the queue has to outlive every
  // notifier made from it. Its result plays the part of a post that succeeded or failed; a refused
  // one leaves neither an entry nor a count.
  net::TransferNotifier Poster() {
    return [this](UINT m, WPARAM w, LPARAM) {
      std::lock_guard<std::mutex> guard(lock_);
      if (refuse_) return false;
      queue_.emplace_back(m, w);
      // The peak is taken as the notice goes in, since a second waiting notice might be popped
      // again before a test could look.
      if (m == kProgress) maxProgressWaiting_ = std::max(maxProgressWaiting_, ++progressWaiting_);
      ready_.notify_all();
      return true;
    };
  }
  // Blocks until something is posted, so a notice that never comes hangs the test instead of
  // failing it. The single-threaded tests check Size first for that reason.
  std::pair<UINT, WPARAM> Pop() {
    std::unique_lock<std::mutex> guard(lock_);
    ready_.wait(guard, [this] { return !queue_.empty(); });
    std::pair<UINT, WPARAM> m = queue_.front();
    queue_.pop_front();
    if (m.first == kProgress) --progressWaiting_;
    return m;
  }
  std::size_t Size() {
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.size();
  }
  void Refuse(bool refuse) {
    std::lock_guard<std::mutex> guard(lock_);
    refuse_ = refuse;
  }
  int MaxProgressWaiting() {
    std::lock_guard<std::mutex> guard(lock_);
    return maxProgressWaiting_;
  }

 private:
  std::mutex lock_;  // guards every member below
  std::condition_variable ready_;
  std::deque<std::pair<UINT, WPARAM>> queue_;
  // Progress notices posted and not yet popped; the next field keeps the highest value this one
  // has reached.
  int progressWaiting_ = 0;
  int maxProgressWaiting_ = 0;
  bool refuse_ = false;
};

TEST(ProgressCoalescerTest, OneProgressNoticeWaitsAtATime) {
  FakeQueue queue;
  ProgressCoalescer coalescer(kProgress);
  net::TransferNotifier notify = coalescer.Wrap(queue.Poster());
  EXPECT_TRUE(notify(net::kReceiveInfoMessage, 3000, 0));
  // Only 506 is posted; 1012 and 1518 replace the value kept by the coalescer. All three calls
  // return true, since a report that was merged is not a failed one. With the size notice that
  // makes two entries.
  for (WPARAM bytes : {506u, 1012u, 1518u}) EXPECT_TRUE(notify(kProgress, bytes, 0));
  ASSERT_EQ(2u, queue.Size());
  EXPECT_EQ(net::kReceiveInfoMessage, queue.Pop().first);
  EXPECT_EQ(kProgress, queue.Pop().first);
  EXPECT_EQ(1518u, coalescer.Take()) << "the window reads the newest value";
  // Take has freed the place, so this report is posted anew. The completion then goes through
  // although a progress notice is waiting: only progress is merged, and the order is kept.
  EXPECT_TRUE(notify(kProgress, 3000, 0));
  EXPECT_TRUE(notify(kComplete, 0, 0));
  ASSERT_EQ(2u, queue.Size());
  EXPECT_EQ(kProgress, queue.Pop().first);
  EXPECT_EQ(3000u, coalescer.Take());
  EXPECT_EQ(kComplete, queue.Pop().first);
}

TEST(ProgressCoalescerTest, ARefusedPostIsNotCountedAsWaiting) {
  FakeQueue queue;
  ProgressCoalescer coalescer(kProgress);
  net::TransferNotifier notify = coalescer.Wrap(queue.Poster());
  queue.Refuse(true);
  // If the failed post were remembered as waiting, the coalescer would hold back every later
  // report: no notice would reach the window, and so nothing would call Take.
  EXPECT_FALSE(notify(kProgress, 10, 0));
  queue.Refuse(false);
  EXPECT_TRUE(notify(kProgress, 20, 0));
  ASSERT_EQ(1u, queue.Size());
  EXPECT_EQ(20u, queue.Pop().second);
}

// A receiver thread reporting every block as fast as it can while the
// window handles its queue: the queue never holds more than one progress
// notice, and the last value the window reads before the end is the last
// one reported. The window is slow for certain: it takes its first notice
// only once half the blocks have been reported, so those reports cost it
// one notice, not thousands.
TEST(ProgressCoalescerTest, AFastTransferAgainstASlowWindow) {
  constexpr WPARAM kBlocks = 100000;
  constexpr WPARAM kBeforeTheWindow = kBlocks / 2;
  FakeQueue queue;
  ProgressCoalescer coalescer(kProgress);
  net::TransferNotifier notify = coalescer.Wrap(queue.Poster());
  // Can be fulfilled only once, which is why the thread compares for equality with the halfway
  // block.
  std::promise<void> halfReported;
  std::thread receiver([&] {
    for (WPARAM i = 1; i <= kBlocks; ++i) {
      notify(kProgress, i * 506, 0);
      if (i == kBeforeTheWindow) halfReported.set_value();
      if (i % 64 == 0) std::this_thread::yield();  // let the window in now and then
    }
    // Posted after the last block by the same thread, so when the window pops it, every progress
    // notice has been popped before.
    notify(kComplete, 0, 0);
  });
  halfReported.get_future().wait();
  WPARAM shown = 0;
  int handled = 0;
  for (;;) {
    std::pair<UINT, WPARAM> m = queue.Pop();
    if (m.first == kComplete) break;
    ASSERT_EQ(kProgress, m.first);
    // The value comes from the coalescer, not from the notice: the first one was posted with 506,
    // though at least 50000 blocks have been reported by now.
    WPARAM value = coalescer.Take();
    if (handled == 0) {
      EXPECT_GE(value, kBeforeTheWindow * 506) << "the first notice read an old value";
    }
    // An equal value passes; only a smaller one is an error.
    EXPECT_GE(value, shown) << "progress went back";
    shown = value;
    ++handled;
  }
  receiver.join();
  // The last report, 100000 x 506 = 50600000, must not be lost: either it is posted itself or a
  // notice still waiting picks it up.
  EXPECT_EQ(kBlocks * 506, shown);
  EXPECT_EQ(1, queue.MaxProgressWaiting());
  // At most one notice for the first half, and one for each later block.
  EXPECT_LE(handled, static_cast<int>(kBlocks - kBeforeTheWindow + 1));
  std::printf("%d progress notices handled for %d blocks\n", handled, static_cast<int>(kBlocks));
}

}  // namespace
}  // namespace orvo::app
