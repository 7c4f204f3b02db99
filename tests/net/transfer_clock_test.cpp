// Peer file transfer on a clock the test turns: which feedback the
// receiving side sends, and when, as blocks arrive and the sender pauses.
#include "FileReceiver.h"
#include "FileSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace orvo::net;
namespace fs = std::filesystem;

namespace {

// Keeps every feedback message a receiver sends.
class FeedbackLog : public P2PSender {
 public:
  bool SendRaw(const PeerRecord&, const std::uint8_t* data, int length) override {
    std::optional<FeedbackView> v = length > 1 ? ParseFeedbackBody(data + 1, length - 1) : std::nullopt;
    if (data[0] == kFileFeedbackType && v) sent.push_back(*v);
    return true;
  }
  bool SendString(const PeerRecord&, std::uint8_t, const CString&) override { return false; }
  bool SendCStr(const PeerRecord&, std::uint8_t, const char*) override { return false; }
  bool SendTyped(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
  bool SendData(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }

  int Count(std::uint8_t kind) const {
    int n = 0;
    for (const FeedbackView& v : sent) n += v.kind == kind ? 1 : 0;
    return n;
  }
  std::string Kinds() const {
    std::string s;
    for (const FeedbackView& v : sent) s += std::to_string(v.kind) + " ";
    return s;
  }
  std::vector<FeedbackView> sent;
};

class ReceiverClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("orvo5-clock-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    ReceiveTarget target;
    target.incomingFolder = dir.string().c_str();
    receiver = std::make_unique<FileReceiver>(PeerRecord{"10.0.0.1", "", 1}, 7, &log, nullptr, target);
    std::string info = "/f.bin\r\n" + std::to_string(kBlocks * kFileBlockSize) + "\r\n506\r\n0\r\n";
    Packet(0);
    ASSERT_EQ(FileReceiver::Outcome::Continue,
              receiver->OnFileInfo(reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()), 0));
  }
  void TearDown() override {
    receiver.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void Packet(std::uint32_t now) { receiver->TouchPacketTime(now); }
  void Block(std::uint32_t index, std::uint32_t now) {
    Packet(now);
    std::vector<std::uint8_t> data(kFileBlockSize, static_cast<std::uint8_t>(index));
    ASSERT_EQ(FileReceiver::Outcome::Continue, receiver->OnBlock(index, data.data(), static_cast<int>(data.size()), now));
  }
  // Watchdog looks every 25 ms from `from` up to `to`.
  void Looks(std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t t = from; t <= to; t += 25) receiver->OnWatchdog(t);
  }
  static constexpr std::uint32_t kBlocks = 2000;
  fs::path dir;
  FeedbackLog log;
  std::unique_ptr<FileReceiver> receiver;
};

TEST_F(ReceiverClockTest, ASenderThatUsedUpItsWindowGetsAStatusReportWithoutAnIdleReport) {
  // 501 blocks at one a millisecond, then the sender waits for a report.
  for (std::uint32_t i = 0; i <= kSendAheadBlocks; ++i) Block(i, 1 + i);
  std::uint32_t last = 1 + kSendAheadBlocks;
  Looks(last, last + kQuietReportMs);
  EXPECT_EQ(0u, log.sent.size()) << "before the sender is quiet long enough: " << log.Kinds();
  Looks(last + kQuietReportMs + 25, last + 2 * kQuietReportMs);
  ASSERT_EQ(1u, log.sent.size()) << log.Kinds();
  EXPECT_EQ(kFeedbackStatus, log.sent[0].kind);
  std::optional<FeedbackReport> report = ParseFeedbackReport(log.sent[0].rest);
  ASSERT_TRUE(report);
  EXPECT_EQ(kSendAheadBlocks + 1, report->nextWanted);
  EXPECT_FLOAT_EQ(1.0f, report->rate);
  // Still silent: no second status report for the same blocks; the idle
  // rule keeps its own time.
  Looks(last + 2 * kQuietReportMs, last + kIdleReportMs);
  EXPECT_EQ(1, log.Count(kFeedbackStatus)) << log.Kinds();
  EXPECT_EQ(0, log.Count(kFeedbackIdle)) << log.Kinds();
}

TEST_F(ReceiverClockTest, QuietReportsOnlyWhenTheSenderStops) {
  struct Case {
    std::uint32_t gap;     // ms between blocks
    std::uint32_t blocks;  // sent at that pace
    int status;            // status reports seen while they flow
  } cases[] = {
      {1, 300, 0},    // fast and steady: the once-a-second rule alone
      {100, 30, 2},   // the starting pace: once a second
      {300, 11, 2},   // slower than the quiet time, yet steady: still once a second
      {1000, 5, 2},   // one a second: each block may bring the once-a-second report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap));
    TearDown();  // a fresh receiver and folder for each case
    log.sent.clear();
    SetUp();
    std::uint32_t now = 0;
    for (std::uint32_t i = 0; i < c.blocks; ++i) {
      Looks(now + 1, now + c.gap - 1);
      now += c.gap;
      Block(i, now);
    }
    EXPECT_EQ(c.status, log.Count(kFeedbackStatus)) << log.Kinds();
    // Then the sender stops: one status report soon after.
    Looks(now + 1, now + std::max(kQuietGapFactor * c.gap, kQuietReportMs) + 30);
    EXPECT_EQ(c.status + 1, log.Count(kFeedbackStatus)) << log.Kinds();
    EXPECT_EQ(0, log.Count(kFeedbackIdle)) << log.Kinds();
  }
}

TEST_F(ReceiverClockTest, NoBlocksSinceTheLastReportMeansTheIdleRuleAlone) {
  Looks(1, kIdleReportMs);
  EXPECT_EQ(0u, log.sent.size()) << log.Kinds();
  Looks(kIdleReportMs + 25, kIdleReportMs + 100);
  EXPECT_EQ(1, log.Count(kFeedbackIdle)) << log.Kinds();
  EXPECT_EQ(0, log.Count(kFeedbackStatus)) << log.Kinds();
}

}  // namespace
