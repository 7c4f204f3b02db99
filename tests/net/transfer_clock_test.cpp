// Peer file transfer on a clock the test turns: which feedback the
// receiving side sends, and when, as blocks arrive and the sender pauses;
// the sender's steps; whole transfers between a sender core and a receiver
// pool over a simulated link that loses, doubles and reorders datagrams.
#include "FileReceiver.h"
#include "FileReceiverPool.h"
#include "FileSendCore.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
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

// A notifier that keeps every notice (message and wParam) in `notices`.
TransferNotifier RecordInto(std::vector<std::pair<UINT, WPARAM>>& notices) {
  return [&notices](UINT message, WPARAM wParam, LPARAM) {
    notices.emplace_back(message, wParam);
    return true;
  };
}

class ReceiverClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("orvo5-clock-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    ReceiveTarget target;
    target.incomingFolder = dir.string().c_str();
    receiver = std::make_unique<FileReceiver>(PeerRecord{"10.0.0.1", "", 1}, 7, &log, nullptr, target, 0);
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
  // Still silent: no second status report for the same blocks. The report
  // did not bring the sender back (lost on the way): an idle report after a
  // second of the quiet spell, then one every five seconds.
  Looks(last + 2 * kQuietReportMs, last + kIdleAfterMs);
  EXPECT_EQ(1, log.Count(kFeedbackStatus)) << log.Kinds();
  EXPECT_EQ(0, log.Count(kFeedbackIdle)) << log.Kinds();
  Looks(last + kIdleAfterMs + 25, last + kIdleAfterMs + kIdleReportMs);
  EXPECT_EQ(1, log.Count(kFeedbackIdle)) << log.Kinds();
  Looks(last + kIdleAfterMs + kIdleReportMs + 25, last + kIdleAfterMs + kIdleReportMs + 75);
  EXPECT_EQ(2, log.Count(kFeedbackIdle)) << log.Kinds();
  EXPECT_EQ(1, log.Count(kFeedbackStatus)) << log.Kinds();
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
    Looks(now + 1, now + std::max(kQuietGapFactor * c.gap, kQuietReportMs) + 20);
    EXPECT_EQ(c.status + 1, log.Count(kFeedbackStatus)) << log.Kinds();
    EXPECT_EQ(0, log.Count(kFeedbackIdle)) << log.Kinds();
  }
}

TEST_F(ReceiverClockTest, NoBlockAfterTheFileInfoBringsAnIdleReportAfterASecond) {
  Looks(1, kIdleAfterMs);
  EXPECT_EQ(0u, log.sent.size()) << log.Kinds();
  Looks(kIdleAfterMs + 25, kIdleAfterMs + 100);
  EXPECT_EQ(1, log.Count(kFeedbackIdle)) << log.Kinds();
  EXPECT_EQ(0, log.Count(kFeedbackStatus)) << log.Kinds();
}

// A round that ends with blocks missing asks for them at once, whatever the
// once-a-second rule says: a status report of the first 50 lost blocks and
// the next wanted block.
TEST_F(ReceiverClockTest, ARoundEndWithBlocksMissingAsksForThemAtOnce) {
  for (std::uint32_t i = 0; i < 10; ++i) Block(i, 1 + i);
  Block(12, 11);
  ASSERT_EQ(0u, log.sent.size()) << log.Kinds();
  Packet(12);
  ASSERT_EQ(FileReceiver::Outcome::Continue, receiver->OnRoundEnd(12));
  ASSERT_EQ(1u, log.sent.size()) << log.Kinds();
  EXPECT_EQ(kFeedbackStatus, log.sent[0].kind);
  std::optional<FeedbackReport> report = ParseFeedbackReport(log.sent[0].rest);
  ASSERT_TRUE(report);
  EXPECT_EQ(13u, report->nextWanted);
  std::vector<std::uint32_t> expected = {10, 11};
  for (std::uint32_t i = 13; expected.size() < static_cast<std::size_t>(kMaxReportedLost); ++i) expected.push_back(i);
  EXPECT_EQ(expected, report->lost);
}

// Received files from a named peer land in a folder of its name below the
// incoming folder, in the folders its path names, made as needed.
TEST(FileReceiverFolders, FoldersBelowTheIncomingFolderAreMadeForANamedPeer) {
  const fs::path dir = fs::temp_directory_path() / ("orvo5-folders-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  {
    FeedbackLog log;
    ReceiveTarget target;
    target.incomingFolder = dir.string().c_str();
    FileReceiver receiver(PeerRecord{"10.0.0.1", "tovik", 1}, 2, &log, nullptr, target, 0);
    std::lock_guard<std::mutex> guard(receiver.Lock());
    const std::string info = "/docs/2024/x.txt\r\n3\r\n506\r\n0\r\n";
    ASSERT_EQ(FileReceiver::Outcome::Continue,
              receiver.OnFileInfo(reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()), 0));
    EXPECT_TRUE(fs::is_directory(dir / "tovik" / "docs" / "2024"));
    ASSERT_EQ(FileReceiver::Outcome::Done, receiver.OnBlock(0, reinterpret_cast<const std::uint8_t*>("abc"), 3, 1));
    std::ifstream in(dir / "tovik" / "docs" / "2024" / "x.txt", std::ios::binary);
    EXPECT_EQ("abc", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// A file info this side refuses ends the transfer with a reason the window
// can tell apart: a file larger than a transfer carries (4 GiB among them)
// is "too large"; anything else it cannot take is "cannot write". Either
// way the sender hears a stop.
// The pool puts a new receiver in its map before it processes the file
// info: a watchdog look in between finds a transfer just begun, not one
// whose sender has been silent since the clock began.
TEST_F(ReceiverClockTest, ANewReceiverIsNotSilentBeforeItsFileInfo) {
  const std::uint32_t made = kTransferSilenceMs + 40000;
  ReceiveTarget target;
  target.incomingFolder = dir.string().c_str();
  std::vector<std::pair<UINT, WPARAM>> notices;
  FileReceiver fresh(PeerRecord{"10.0.0.1", "", 1}, 3, &log, RecordInto(notices), target, made);
  EXPECT_EQ(FileReceiver::Outcome::Continue, fresh.OnWatchdog(made + kWatchdogPassMs));
  EXPECT_TRUE(notices.empty()) << "notice " << notices[0].first << " " << notices[0].second;
  // Silent from then on, it ends as any transfer does.
  EXPECT_EQ(FileReceiver::Outcome::Dropped, fresh.OnWatchdog(made + kTransferSilenceMs + 1));
}

// The download window asks its peer for a file once. When nothing answers
// (the request or every answer was lost, or the peer would not send), the
// window hears after a minute that the source was lost instead of waiting
// for ever; a file info or a refusal in time ends the wait. A file info of
// another file from that address is no answer (the hub admits only the
// file asked for): it is stopped, and the wait goes on.
TEST_F(ReceiverClockTest, ARequestThatNothingAnswersEndsAfterAMinute) {
  struct Case {
    const char* answer;
    std::uint32_t code;  // of the answer at 5 s; 0: none
    const char* info;    // of a file info
    std::vector<std::pair<UINT, WPARAM>> notices;
    int stops;  // sent to the peer
  } cases[] = {
      {"none", 0, "", {{kReceiveEndedMessage, kEndPeerSilent}}, 0},
      {"the file info", kCodeFileInfo, "/f.bin\r\n10\r\n506\r\n0\r\n", {{kReceiveInfoMessage, 10}}, 0},
      {"a refusal", kCodeNotAvailable, "", {{kReceiveEndedMessage, kEndNotAvailable}}, 0},
      {"another file's info", kCodeFileInfo, "/g.bin\r\n10\r\n506\r\n0\r\n",
       {{kReceiveEndedMessage, kEndPeerSilent}}, 1},
  };
  const std::uint32_t asked = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    std::vector<std::pair<UINT, WPARAM>> notices;
    FeedbackLog feedback;
    FileReceiverPool pool(&feedback);
    pool.SetIncomingFolder(dir.string().c_str());
    pool.SetAdmission([](const CString&, const CString* named) {
      return named == nullptr || *named == "/f.bin" ? Admission::AskedFor : Admission::Refuse;
    });
    pool.SetNotifier(RecordInto(notices));
    pool.ExpectTransfer("10.0.0.1:1", asked);
    pool.WatchdogPass(asked + 1000);
    if (c.code != 0) {
      const std::string info = c.info;
      pool.ProcessFilePacket(PeerRecord{"10.0.0.1", "", 1}, "10.0.0.1:1", 0, c.code,
                             reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()),
                             asked + 4000);
    }
    // Watchdog passes a second apart until just after the minute: all
    // but the lost source's notice come before it.
    const bool endsSilent = c.notices.back() == std::pair<UINT, WPARAM>(kReceiveEndedMessage, kEndPeerSilent);
    for (std::uint32_t t = asked + 2000; t <= asked + kTransferSilenceMs + 1000; t += 1000) {
      if (t == asked + kTransferSilenceMs) {
        EXPECT_EQ(c.notices.size() - (endsSilent ? 1 : 0), notices.size()) << "too early";
      }
      pool.WatchdogPass(t);
    }
    EXPECT_EQ(c.notices, notices);
    EXPECT_EQ(c.stops, feedback.Count(kFeedbackStop)) << feedback.Kinds();
    pool.DropAll();
  }
}

TEST_F(ReceiverClockTest, ARefusedFileInfoSaysWhy) {
  struct Case {
    const char* info;
    WPARAM why;
  } cases[] = {
      {"/big.bin\r\n4294967296\r\n506\r\n0\r\n", kEndTooLarge},
      {"/big.bin\r\n33153121\r\n506\r\n0\r\n", kEndTooLarge},
      {"/odd.bin\r\n100\r\n505\r\n0\r\n", kEndCannotWrite},
      {"/none.bin\r\n0\r\n506\r\n0\r\n", kEndCannotWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    std::vector<std::pair<UINT, WPARAM>> notices;
    TransferNotifier notify = RecordInto(notices);
    FeedbackLog feedback;
    ReceiveTarget target;
    target.incomingFolder = dir.string().c_str();
    FileReceiver fresh(PeerRecord{"10.0.0.1", "", 1}, 9, &feedback, notify, target, 0);
    std::string info = c.info;
    EXPECT_EQ(FileReceiver::Outcome::Dropped,
              fresh.OnFileInfo(reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()), 0));
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(kReceiveEndedMessage, notices[0].first);
    EXPECT_EQ(c.why, notices[0].second);
    EXPECT_EQ(1, feedback.Count(kFeedbackStop)) << feedback.Kinds();
  }
}
#ifdef _WIN32
// The file the user chose to save a download as is open in another program
// that does not let it be replaced (an editor with the document open): the
// download ends at its file info, before any block comes for nothing. Where
// the other program takes the file only while the blocks arrive, the whole
// download stays under its temporary name instead of being thrown away.
TEST_F(ReceiverClockTest, AChosenFileHeldByAnotherProgram) {
  struct Case {
    const char* name;
    bool heldAtTheStart;
  } cases[] = {{"open.doc", true}, {"taken.doc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string chosen = (dir / c.name).string();
    {
      std::ofstream older(chosen, std::ios::binary);
      older << "older";
    }
    const auto holdIt = [&] {
      return ::CreateFileA(chosen.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    };
    HANDLE held = c.heldAtTheStart ? holdIt() : INVALID_HANDLE_VALUE;
    if (c.heldAtTheStart) {
      ASSERT_NE(INVALID_HANDLE_VALUE, held);
    }
    std::vector<std::pair<UINT, WPARAM>> notices;
    TransferNotifier notify = RecordInto(notices);
    FeedbackLog feedback;
    ReceiveTarget target;
    target.incomingFolder = dir.string().c_str();
    target.chosenFile = chosen.c_str();
    auto fresh = std::make_unique<FileReceiver>(PeerRecord{"10.0.0.1", "", 1}, 4, &feedback, notify, target, 0);
    const std::string data(506 * 2 + 3, 'n');
    const std::string info = "/x.doc\r\n" + std::to_string(data.size()) + "\r\n506\r\n0\r\n";
    FileReceiver::Outcome outcome =
        fresh->OnFileInfo(reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()), 0);
    if (c.heldAtTheStart) {
      EXPECT_EQ(FileReceiver::Outcome::Dropped, outcome);
    } else {
      ASSERT_EQ(FileReceiver::Outcome::Continue, outcome);
      for (std::uint32_t i = 0; i < 3 && outcome == FileReceiver::Outcome::Continue; ++i) {
        if (i == 2) held = holdIt();  // before the last block
        const std::uint32_t n = i < 2 ? 506 : 3;
        outcome = fresh->OnBlock(i, reinterpret_cast<const std::uint8_t*>(data.data()) + 506 * i, static_cast<int>(n),
                                10 + i);
      }
      EXPECT_EQ(FileReceiver::Outcome::Dropped, outcome);
    }
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(kReceiveEndedMessage, notices.back().first);
    EXPECT_EQ(kEndCannotWrite, notices.back().second);
    const bool started = std::any_of(notices.begin(), notices.end(),
                                     [](const std::pair<UINT, WPARAM>& n) { return n.first == kReceiveInfoMessage; });
    EXPECT_EQ(!c.heldAtTheStart, started) << "the download started though its file could not be replaced";
    EXPECT_EQ(1, feedback.Count(kFeedbackStop)) << feedback.Kinds();
    fresh.reset();
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ("older", files[c.name]);
    const std::string kept = std::string(c.name) + ".0.orvo5part";
    if (c.heldAtTheStart) {
      EXPECT_EQ(0u, files.count(kept)) << "nothing was written";
    } else {
      EXPECT_TRUE(files[kept] == data) << "the whole download was thrown away";
    }
    std::error_code ignored;
    fs::remove(dir / c.name, ignored);
    fs::remove(dir / kept, ignored);
  }
}
#endif

// --- The sender's steps ---------------------------------------------------

// Reads blocks of a file held in memory (which outlives the reader).
BlockReader MemoryReader(const std::string& file) {
  return [&file](std::uint64_t at, std::uint8_t* into, std::uint32_t max) {
    std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(max, file.size() - at));
    std::memcpy(into, file.data() + at, n);
    return n;
  };
}

std::vector<std::uint8_t> Report(std::uint32_t nextWanted, std::vector<std::uint32_t> lost = {}, float rate = 1.0f) {
  FeedbackReport r;
  r.rate = rate;
  r.nextWanted = nextWanted;
  r.lost = std::move(lost);
  std::vector<std::uint8_t> m = BuildFeedbackReport(0, kFeedbackStatus, r);
  return std::vector<std::uint8_t>(m.begin() + kFeedbackHeader, m.end());
}

// Steps a core from `now` up to `until`, as its thread would with no
// feedback coming; returns the codes of the datagrams sent.
std::vector<std::uint32_t> StepUntil(FileSendCore& core, std::uint32_t& now, std::uint32_t until) {
  std::vector<std::uint32_t> codes;
  while (now <= until) {
    SendStep step = core.Tick(now);
    for (const auto& p : step.packets) codes.push_back(ParseFilePacketBody(p.data() + 1, static_cast<int>(p.size()) - 1)->code);
    if (step.ended) break;
    now = step.wakeAt;
  }
  return codes;
}

TEST(SendCore, StopsAtItsWindowGoesOnAtAReportAndEndsItsRound) {
  const std::uint32_t blocks = 800;
  std::string file(blocks * kFileBlockSize - 6, 'z');
  FileSendCore core(
      3, "/f.bin", file.size(),
      MemoryReader(file),
      nullptr, 0);
  std::uint32_t now = 0;
  core.OnFeedback(kFeedbackStart, std::vector<std::uint8_t>(8, 0), now);
  std::vector<std::uint32_t> codes = StepUntil(core, now, 1000);
  // A report at the desired rate keeps the interval.
  core.OnFeedback(kFeedbackStatus, Report(0, {}, kDesiredReceiveRate), now);
  EXPECT_EQ(kStartPacketIntervalMs, core.PacketInterval());
  std::vector<std::uint32_t> more = StepUntil(core, now, 55000);
  codes.insert(codes.end(), more.begin(), more.end());
  // The file info, then blocks 0..500 at the starting interval, then nothing.
  ASSERT_EQ(2u + kSendAheadBlocks, codes.size());
  EXPECT_EQ(kCodeFileInfo, codes.front());
  EXPECT_EQ(kSendAheadBlocks, codes.back());
  // A loss-free report halves the interval and moves the window on, to the
  // end of the round; a lost block is sent again before any new one. The
  // round end goes again now and then while nothing is heard.
  core.OnFeedback(kFeedbackStatus, Report(kSendAheadBlocks + 1, {17}), now);
  EXPECT_EQ(kStartPacketIntervalMs / 2, core.PacketInterval());
  codes = StepUntil(core, now, now + kTransferSilenceMs + 1000);
  const std::size_t sent = 1 + (blocks - kSendAheadBlocks - 1);
  ASSERT_GT(codes.size(), sent + 1);
  EXPECT_EQ(17u, codes.front());
  EXPECT_EQ(kSendAheadBlocks + 1, codes[1]);
  EXPECT_EQ(blocks - 1, codes[sent - 1]);
  std::vector<std::uint32_t> ends(codes.begin() + static_cast<std::ptrdiff_t>(sent), codes.end());
  EXPECT_EQ(std::vector<std::uint32_t>(ends.size(), kCodeRoundEnd), ends);
  EXPECT_LE(ends.size(), kTransferSilenceMs / kRoundEndAgainMs + 1);
  // Silent for 60 s after the last report: the sender gives up.
  EXPECT_TRUE(core.Ended());
  codes = StepUntil(core, now, now + 1000);
  EXPECT_TRUE(codes.empty());
}

// A report that lists more than 20 lost blocks moves the window back to
// the first of them, even when it lies only a few hundred blocks back: a
// sender 501 blocks ahead of block 0 then sends only the resends. With 20
// lost the window stays at the reported next wanted block and new blocks
// follow the resends.
TEST(SendCore, MoreThanTwentyLostBlocksMoveTheWindowBackToTheFirst) {
  struct Case {
    std::uint32_t lost;
    bool newBlocksFollow;
  } cases[] = {{20, true}, {21, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lost) + " lost");
    std::string file(900 * kFileBlockSize, 'w');
    FileSendCore core(3, "/f.bin", file.size(), MemoryReader(file), nullptr, 0);
    std::uint32_t now = 0;
    core.OnFeedback(kFeedbackStart, std::vector<std::uint8_t>(8, 0), now);
    // The file info and blocks 0..500 at the starting interval (a report
    // on the way keeps the sender from giving up): the window is used up.
    StepUntil(core, now, 1000);
    core.OnFeedback(kFeedbackStatus, Report(0, {}, kDesiredReceiveRate), now);
    ASSERT_EQ(kSendAheadBlocks, StepUntil(core, now, 55000).back());
    std::vector<std::uint32_t> lost;
    for (std::uint32_t i = 0; i < c.lost; ++i) lost.push_back(i);
    core.OnFeedback(kFeedbackStatus, Report(kSendAheadBlocks + 1, lost, kDesiredReceiveRate), now);
    std::vector<std::uint32_t> codes = StepUntil(core, now, now + 5000);
    ASSERT_GE(codes.size(), lost.size());
    EXPECT_EQ(lost, std::vector<std::uint32_t>(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(lost.size())));
    if (c.newBlocksFollow) {
      ASSERT_GT(codes.size(), lost.size());
      EXPECT_EQ(kSendAheadBlocks + 1, codes[lost.size()]);
    } else {
      EXPECT_EQ(lost.size(), codes.size()) << "new blocks went beyond the window";
    }
  }
}

TEST(SendCore, ASenderThatHearsNothingStartsAgainAFewTimes) {
  std::string file(506 * 100, 's');
  FileSendCore core(3, "/f.bin", file.size(), MemoryReader(file), nullptr, 0);
  std::uint32_t now = 0;
  core.OnFeedback(kFeedbackStart, std::vector<std::uint8_t>(8, 0), now);
  std::vector<std::uint32_t> codes = StepUntil(core, now, kTransferSilenceMs + 1000);
  EXPECT_EQ(1 + kStartAgainTimes, std::count(codes.begin(), codes.end(), kCodeFileInfo));
  // Each start runs the round from block 0.
  auto secondInfo = std::find(codes.begin() + 1, codes.end(), kCodeFileInfo);
  ASSERT_NE(codes.end(), secondInfo);
  EXPECT_EQ(0u, *(secondInfo + 1));
  EXPECT_TRUE(core.Ended());  // and it still gives up after 60 s of silence

  // One report heard: no start again.
  FileSendCore heard(3, "/f.bin", file.size(), MemoryReader(file), nullptr, 0);
  now = 0;
  heard.OnFeedback(kFeedbackStart, std::vector<std::uint8_t>(8, 0), now);
  codes = StepUntil(heard, now, 1200);
  heard.OnFeedback(kFeedbackStatus, Report(5), now);
  std::vector<std::uint32_t> more = StepUntil(heard, now, kTransferSilenceMs);
  codes.insert(codes.end(), more.begin(), more.end());
  EXPECT_EQ(1, std::count(codes.begin(), codes.end(), kCodeFileInfo));
}

TEST(SendCore, ACancelEndsWithItsCode) {
  std::string file(5000, 'c');
  FileSendCore core(
      3, "/f.bin", file.size(),
      MemoryReader(file),
      nullptr, 0);
  std::uint32_t now = 0;
  core.OnFeedback(kFeedbackStart, std::vector<std::uint8_t>(8, 0), now);
  StepUntil(core, now, 250);
  core.OnFeedback(kFeedbackCancel, {}, now);
  std::vector<std::uint32_t> codes = StepUntil(core, now, now + 1000);
  EXPECT_EQ(std::vector<std::uint32_t>{kCodeCancelled}, codes);
  EXPECT_TRUE(core.Ended());
}

// --- Whole transfers on a simulated clock ----------------------------------

// A sender core and a receiver pool joined by a link with a delay of 1 ms
// that loses, doubles and reorders datagrams at one rate. The clock jumps
// from one event to the next. A batch sends its files one after another
// from the same address, as the send-files window does, each under the next
// transfer id, and stops at the first that fails.
class SimulatedTransfer {
 public:
  struct Result {
    bool received = false;   // the receiver completed
    bool senderHeard = false;  // the sender got the completion
    std::uint32_t endedAt = 0;
    std::uint32_t longestPause = 0;  // between two datagrams of the sender
    std::map<int, int> feedback;     // kind -> count
  };
  struct BatchFile {
    std::string path;  // as the file info names it
    std::string bytes;
  };
  // How each file of a batch ended at its sender.
  struct SenderEnd {
    bool heardComplete = false;
    bool failed = false;  // ended without the completion, for `reason`
    WPARAM reason = 0;
  };

  SimulatedTransfer(const fs::path& in, double loss, unsigned seed) : loss_(loss), rng_(seed), receivers_(&toSender_) {
    toSender_.link = this;
    receivers_.SetIncomingFolder(in.string().c_str());
    receivers_.SetAdmission([](const CString&, const CString*) { return Admission::IncomingOnly; });
    receivers_.SetNotifier([this](UINT m, WPARAM, LPARAM) {
      if (m == kReceiveCompleteMessage) result_.received = true;
      return true;
    });
  }

  // Drops the first datagram that `which` picks (once).
  using Pick = std::function<bool(bool fromSender, const std::vector<std::uint8_t>& d)>;
  void DropOnce(Pick which) { drops_.push_back(std::move(which)); }

  // Holds back the first datagram that `which` picks (once) by `ms`.
  void DelayOnce(Pick which, std::uint32_t ms) { delays_.emplace_back(std::move(which), ms); }

  Result Run(const std::string& file, std::uint32_t limitMs) {
    RunBatch({{"/f.bin", file}}, 9, limitMs);
    return result_;
  }

  // Sends the files one after another, the first under `firstId`; stops at
  // the first file that ends without the completion.
  std::vector<SenderEnd> RunBatch(const std::vector<BatchFile>& files, std::uint8_t firstId, std::uint32_t limitMs) {
    std::vector<SenderEnd> ends;
    std::unique_ptr<FileSendCore> core;
    std::uint32_t now = 0, senderAt = 0, watchdogAt = 0, lastSent = 0;
    auto start = [&] {
      const BatchFile& f = files[ends.size()];
      ends.emplace_back();
      SenderEnd* end = &ends.back();
      core = std::make_unique<FileSendCore>(
          static_cast<std::uint8_t>(firstId + ends.size() - 1), f.path.c_str(), f.bytes.size(), MemoryReader(f.bytes),
          [this, end](UINT m, WPARAM w, LPARAM l) {
            if (m == kSendInfoMessage) delete reinterpret_cast<CString*>(l);
            if (m == kSendCompleteMessage) end->heardComplete = result_.senderHeard = true;
            if (m == kSendEndedMessage) {
              end->failed = true;
              end->reason = w;
            }
            return true;
          },
          now);
      core->OnFeedback(kFeedbackStart, std::vector<std::uint8_t>(8, 0), now);
      senderAt = now;
    };
    ends.reserve(files.size());
    start();
    bool senderDone = false;
    while (now < limitMs && !(senderDone && queue_.empty())) {
      while (!queue_.empty() && queue_.begin()->first <= now) {
        auto [fromSender, d] = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        if (fromSender) {
          std::optional<FilePacketView> p = ParseFilePacketBody(d.data() + 1, static_cast<int>(d.size()) - 1);
          receivers_.ProcessFilePacket(senderPeer_, "10.0.0.1:1", p->id, p->code, p->data, p->length, now);
        } else if (!senderDone) {
          std::optional<FeedbackView> f = ParseFeedbackBody(d.data() + 1, static_cast<int>(d.size()) - 1);
          // The pool hands a sender only the feedback of its own id.
          if (f->id == static_cast<std::uint8_t>(firstId + ends.size() - 1)) {
            core->OnFeedback(f->kind, f->rest, now);
            senderAt = now;  // feedback wakes the sender's thread
          }
        }
      }
      if (!senderDone && now >= senderAt) {
        SendStep step = core->Tick(now);
        for (auto& p : step.packets) {
          result_.longestPause = std::max(result_.longestPause, now - lastSent);
          lastSent = now;
          Send(true, std::move(p), now);
        }
        senderAt = step.wakeAt;
        if (step.ended) {
          // The next file leaves once the previous one was heard complete.
          if (ends.back().heardComplete && ends.size() < files.size())
            start();
          else
            senderDone = true;
        }
      }
      if (now >= watchdogAt) watchdogAt = now + receivers_.WatchdogPass(now);
      std::uint32_t next = watchdogAt;
      if (!senderDone) next = std::min(next, senderAt);
      if (!queue_.empty()) next = std::min(next, queue_.begin()->first);
      now = std::max(next, now);
      result_.endedAt = now;
    }
    return ends;
  }

 private:
  struct ToSender : P2PSender {
    SimulatedTransfer* link;
    bool SendRaw(const PeerRecord&, const std::uint8_t* data, int length) override {
      link->Feedback(std::vector<std::uint8_t>(data, data + length));
      return true;
    }
    bool SendString(const PeerRecord&, std::uint8_t, const CString&) override { return false; }
    bool SendCStr(const PeerRecord&, std::uint8_t, const char*) override { return false; }
    bool SendTyped(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
    bool SendData(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
  };
  void Feedback(std::vector<std::uint8_t> d) {
    std::optional<FeedbackView> f = ParseFeedbackBody(d.data() + 1, static_cast<int>(d.size()) - 1);
    if (f) ++result_.feedback[f->kind];
    Send(false, std::move(d), receiveTime_);
  }
  // Queues a datagram for delivery 1 ms on (2 ms when reordered behind the
  // next one); lost or doubled at the link's rate.
  void Send(bool fromSender, std::vector<std::uint8_t> d, std::uint32_t now) {
    receiveTime_ = now;
    for (auto it = drops_.begin(); it != drops_.end(); ++it)
      if ((*it)(fromSender, d)) {
        drops_.erase(it);
        return;
      }
    for (auto it = delays_.begin(); it != delays_.end(); ++it)
      if (it->first(fromSender, d)) {
        queue_.emplace(now + 1 + it->second, std::make_pair(fromSender, std::move(d)));
        delays_.erase(it);
        return;
      }
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng_) < loss_) return;
    int copies = u(rng_) < loss_ ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      std::uint32_t at = now + (u(rng_) < loss_ ? 2 : 1);
      queue_.emplace(at, std::make_pair(fromSender, d));
    }
  }

  double loss_;
  std::mt19937 rng_;
  std::multimap<std::uint32_t, std::pair<bool, std::vector<std::uint8_t>>> queue_;
  std::uint32_t receiveTime_ = 0;
  std::vector<Pick> drops_;
  std::vector<std::pair<Pick, std::uint32_t>> delays_;
  ToSender toSender_;
  FileReceiverPool receivers_;
  PeerRecord senderPeer_{"10.0.0.1", "", 1};
  Result result_;
};

class SimulatedTransferTest : public ReceiverClockTest {
 protected:
  std::string Received() {
    std::ifstream in(dir / "f.bin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::string Pattern(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
  }
};

TEST_F(SimulatedTransferTest, FiveMegabytesWithoutLossNeedNoIdleReport) {
  std::string file = Pattern(5000000, 5);
  SimulatedTransfer link(dir, 0, 1);
  SimulatedTransfer::Result r = link.Run(file, 600000);
  ASSERT_TRUE(r.received) << "at " << r.endedAt << " ms";
  EXPECT_TRUE(r.senderHeard);
  EXPECT_TRUE(Received() == file);
  EXPECT_EQ(0, r.feedback[kFeedbackIdle]) << "status reports " << r.feedback[kFeedbackStatus];
  // The sender never waits long for a report.
  EXPECT_LT(r.longestPause, 300u);
}

TEST_F(SimulatedTransferTest, FilesArriveByteIdenticalOverALossyLink) {
  struct Case {
    std::size_t size;
    double loss;
  } cases[] = {{1, 0},    {506, 0},    {507, 0},    {506 * 1200 + 3, 0},
               {1, 0.05}, {506, 0.05}, {507, 0.05}, {506 * 1200 + 3, 0.05}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, loss " + std::to_string(c.loss));
    for (unsigned run = 0; run < 3; ++run, ++seed) {
      TearDown();
      SetUp();
      std::string file = Pattern(c.size, seed);
      SimulatedTransfer link(dir, c.loss, seed);
      SimulatedTransfer::Result r = link.Run(file, 3600000);
      ASSERT_TRUE(r.received) << "seed " << seed << ", at " << r.endedAt << " ms";
      EXPECT_TRUE(Received() == file) << "seed " << seed;
      // The sender learns it too, even when a completion message was lost.
      EXPECT_TRUE(r.senderHeard) << "seed " << seed << ", at " << r.endedAt << " ms";
    }
  }
}

SimulatedTransfer::Pick SenderCode(std::uint32_t code) {
  return [code](bool fromSender, const std::vector<std::uint8_t>& d) {
    return fromSender && ParseFilePacketBody(d.data() + 1, static_cast<int>(d.size()) - 1)->code == code;
  };
}

SimulatedTransfer::Pick FeedbackKind(std::uint8_t kind) {
  return [kind](bool fromSender, const std::vector<std::uint8_t>& d) { return !fromSender && d.size() > 2 && d[2] == kind; };
}

// A batch of more files than there are transfer ids gives an id again well
// within the time the receiver remembers a finished transfer. Whether the
// new transfer's file info comes after its first block or is lost, the
// sender is never told that a file is complete that was not written; a late
// file info still brings the file.
TEST_F(SimulatedTransferTest, AnIdThatComesRoundIsNeverToldItsFileIsComplete) {
  std::vector<SimulatedTransfer::BatchFile> files;
  for (unsigned k = 0; k < 260; ++k) files.push_back({"/f" + std::to_string(k) + ".bin", Pattern(100 + k, k)});
  // The file info of id 0 the second time round.
  auto secondInfoOfId0 = [] {
    int seen = 0;
    return SimulatedTransfer::Pick([seen](bool fromSender, const std::vector<std::uint8_t>& d) mutable {
      if (!fromSender) return false;
      std::optional<FilePacketView> p = ParseFilePacketBody(d.data() + 1, static_cast<int>(d.size()) - 1);
      return p && p->id == 0 && p->code == kCodeFileInfo && ++seen == 2;
    });
  };
  for (bool late : {true, false}) {
    SCOPED_TRACE(late ? "the file info comes after the first block" : "the file info is lost");
    TearDown();
    SetUp();
    SimulatedTransfer link(dir, 0, 1);
    if (late)
      link.DelayOnce(secondInfoOfId0(), kStartPacketIntervalMs + 50);
    else
      link.DropOnce(secondInfoOfId0());
    std::vector<SimulatedTransfer::SenderEnd> ends = link.RunBatch(files, 0, 3600000);
    ASSERT_GT(ends.size(), 256u) << "the batch stopped at file " << ends.size() << ", before the id came round";
    for (std::size_t k = 0; k < ends.size(); ++k) {
      std::ifstream in(dir / ("f" + std::to_string(k) + ".bin"), std::ios::binary);
      std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (ends[k].heardComplete) {
        EXPECT_TRUE(got == files[k].bytes) << "file " << k << " (id " << k % 256 << ") told complete, "
                                           << got.size() << " of " << files[k].bytes.size() << " bytes written";
      }
    }
    if (late) {
      EXPECT_EQ(files.size(), ends.size()) << "the file with the late file info did not arrive, the batch stopped";
    } else {
      // Its sender hears nothing and says so.
      ASSERT_EQ(257u, ends.size());
      EXPECT_FALSE(ends[256].heardComplete);
      EXPECT_TRUE(ends[256].failed && ends[256].reason == kEndPeerSilent) << "reason " << ends[256].reason;
    }
  }
}

TEST_F(SimulatedTransferTest, ALostPacketThatNothingWouldRepeatCostsAboutASecond) {
  const std::string file = Pattern(506 * 60 + 7, 11);
  const std::uint32_t last = LastBlockIndex(file.size());
  struct Case {
    const char* lost;
    std::vector<SimulatedTransfer::Pick> picks;
    std::uint32_t extraMs;  // at most this much longer than without the loss
  } cases[] = {
      {"the file info", {SenderCode(kCodeFileInfo)}, kStartAgainMs + 1000},
      {"the last block and the round end", {SenderCode(last), SenderCode(kCodeRoundEnd)}, kIdleAfterMs + 1000},
      {"a block and the first status report", {SenderCode(5), FeedbackKind(kFeedbackStatus)}, kIdleAfterMs + 1000},
      {"the completion message", {FeedbackKind(kFeedbackComplete)}, kRoundEndAgainMs + kSendWaitMs + 10},
      {"the completion message twice",
       {FeedbackKind(kFeedbackComplete), FeedbackKind(kFeedbackComplete)},
       2 * (kRoundEndAgainMs + kSendWaitMs) + 10},
  };
  std::uint32_t plain = 0;
  {
    SimulatedTransfer link(dir, 0, 1);
    SimulatedTransfer::Result r = link.Run(file, 600000);
    ASSERT_TRUE(r.received);
    plain = r.endedAt;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lost);
    TearDown();
    SetUp();
    SimulatedTransfer link(dir, 0, 1);
    for (const auto& pick : c.picks) link.DropOnce(pick);
    SimulatedTransfer::Result r = link.Run(file, 600000);
    if (!r.received) {
      ADD_FAILURE() << "not received; the link stood still at " << r.endedAt << " ms";
      continue;
    }
    EXPECT_TRUE(r.senderHeard);
    EXPECT_TRUE(Received() == file);
    EXPECT_LE(r.endedAt, plain + c.extraMs) << "without the loss " << plain << " ms";
  }
}

}  // namespace
