// The pieces of peer file transfer: wire formats and their bounds, path
// rules, the lost-block tracker, the windowed writer and the interval.
#include "BlockFileWriter.h"
#include "FileTransferWire.h"
#include "ReceivedBlockTracker.h"
#include "SendInterval.h"
#include "TransferPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

using namespace orvo::net;

namespace {

std::vector<std::uint8_t> BytesOf(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

TEST(FileTransferWire, FileInfoIsCheckedBeforeUse) {
  struct Case {
    const char* text;
    bool ok;
    bool tooLarge;  // refused as a file beyond what one transfer carries
  } cases[] = {
      {"/a.txt\r\n1\r\n506\r\n0\r\n", true, false},
      {"/a.txt\r\n33153120\r\n506\r\n0\r\n", true, false},   // the largest file
      {"/a.txt\r\n33153121\r\n506\r\n0\r\n", false, true},  // one byte beyond the block indexes
      {"/a.txt\r\n4294967296\r\n506\r\n0\r\n", false, true},  // 4 GiB
      {"/a.txt\r\n0\r\n506\r\n0\r\n", false, false},
      {"/a.txt\r\n100\r\n505\r\n0\r\n", false, false},
      {"/a.txt\r\n100\r\n0\r\n0\r\n", false, false},
      {"/a.txt\r\n100\r\n-506\r\n", false, false},
      {"/a.txt\r\n-1\r\n506\r\n", false, false},
      {"/a.txt\r\n18446744073709551617\r\n506\r\n", false, false},
      {"/a.txt\r\n1x\r\n506\r\n", false, false},
      {"/a.txt\r\n100\r\n", false, false},
      {"/a.txt\r\n4294967296\r\n", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b = BytesOf(c.text);
    EXPECT_EQ(c.ok, ParseFileInfo(b.data(), static_cast<int>(b.size())).has_value()) << c.text;
    EXPECT_EQ(c.tooLarge, AnnouncesTooLargeFile(b.data(), static_cast<int>(b.size()))) << c.text;
  }
  CString text = FormatFileInfo("/x y.bin", 33153120ULL, 506, 0);
  EXPECT_EQ("/x y.bin\r\n33153120\r\n506\r\n0\r\n", std::string(text));
}

TEST(FileTransferWire, PacketAndFeedbackBounds) {
  std::uint8_t body[600] = {7, 0x34, 0x12, 0, 0};
  EXPECT_FALSE(ParseFilePacketBody(body, 4));                  // no full code
  EXPECT_EQ(0u, ParseFilePacketBody(body, 5)->length);        // a control code
  EXPECT_EQ(0x1234u, ParseFilePacketBody(body, 5)->code);
  EXPECT_EQ(506, ParseFilePacketBody(body, 511)->length);     // a whole block
  EXPECT_FALSE(ParseFilePacketBody(body, 512));               // more than a block
  EXPECT_FALSE(ParseFeedbackBody(body, 2));
  ASSERT_TRUE(ParseFeedbackBody(body, 3));

  FeedbackReport r;
  r.rate = 0.75f;
  r.nextWanted = 70000;
  for (std::uint32_t i = 0; i < 60; ++i) r.lost.push_back(i * 3);
  std::vector<std::uint8_t> m = BuildFeedbackReport(9, kFeedbackStatus, r);
  ASSERT_EQ(14u + 4 * 50, m.size());  // at most 50 listed
  std::optional<FeedbackView> v = ParseFeedbackBody(m.data() + 1, static_cast<int>(m.size()) - 1);
  ASSERT_TRUE(v);
  EXPECT_EQ(9, v->id);
  EXPECT_EQ(kFeedbackStatus, v->kind);
  std::optional<FeedbackReport> back = ParseFeedbackReport(v->rest);
  ASSERT_TRUE(back);
  EXPECT_EQ(0.75f, back->rate);
  EXPECT_EQ(70000u, back->nextWanted);
  ASSERT_EQ(50u, back->lost.size());
  EXPECT_EQ(147u, back->lost.back());
  // A report shorter than its count says, or than its fixed part, is dropped.
  for (std::size_t cut : {std::size_t(1), std::size_t(4), std::size_t(4 * 50)}) {
    std::vector<std::uint8_t> shorter(v->rest.begin(), v->rest.end() - static_cast<long>(cut));
    EXPECT_FALSE(ParseFeedbackReport(shorter)) << cut;
  }
  EXPECT_FALSE(ParseFeedbackReport(std::vector<std::uint8_t>(9)));
}

TEST(FileTransferWire, BlocksOfAFile) {
  EXPECT_EQ(0u, LastBlockIndex(1));
  EXPECT_EQ(0u, LastBlockIndex(506));
  EXPECT_EQ(1u, LastBlockIndex(507));
  EXPECT_EQ(65519u, LastBlockIndex(kMaxFileBytes));
  EXPECT_EQ(1u, BlockLength(507, 1));
  EXPECT_EQ(506u, BlockLength(507, 0));
  EXPECT_EQ(0u, BlockLength(507, 2));
}

TEST(TransferPaths, PeerRequestsStayInsideTheSharedFolder) {
  struct Case {
    const char* request;
    const char* localFile;  // null: refused
    const char* announced;
  } cases[] = {
      {"/_PUB_/docs/x.txt", "c:/pub/docs/x.txt", "/docs/x.txt"},
      {"/docs/x.txt", "c:/pub/docs/x.txt", "/docs/x.txt"},
      {"/_PUB_/a b/c.d.e", "c:/pub/a b/c.d.e", "/a b/c.d.e"},
      {"/_PUB_/../x.txt", nullptr, nullptr},
      {"/_PUB_/a/../../x.txt", nullptr, nullptr},
      {"/..", nullptr, nullptr},
      {"/_PUB_/a\\..\\x.txt", nullptr, nullptr},
      {"/_PUB_/c:/windows/win.ini", nullptr, nullptr},
      {"/_PUB_/x.txt:secret", nullptr, nullptr},
      {"/_PUB_/x.txt::$DATA", nullptr, nullptr},
      {"/_PUB_/CON", nullptr, nullptr},
      {"/_PUB_/lpt1.txt", nullptr, nullptr},
      {"/_PUB_/com9", nullptr, nullptr},
      {"/_PUB_/x.", nullptr, nullptr},
      {"/_PUB_/.. /x", nullptr, nullptr},
      {"/_PUB_/a*b", nullptr, nullptr},
      {"/_PUB_/", nullptr, nullptr},
      {"/_PF_/x.txt", nullptr, nullptr},
      {"/_SF_/c:/a.txt|a.txt", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<ResolvedRequest> r = ResolveRequestPath(c.request, "c:/pub/", "c:/prot/", RequestOrigin::Peer);
    ASSERT_EQ(c.localFile != nullptr, r.has_value()) << c.request;
    if (!r) continue;
    EXPECT_EQ(c.localFile, std::string(r->localFile)) << c.request;
    EXPECT_EQ(c.announced, std::string(r->announcedPath)) << c.request;
  }
  CString longest = CString("/_PUB_/") + CString('a', kMaxRequestPath);
  EXPECT_FALSE(ResolveRequestPath(longest, "c:/pub/", "", RequestOrigin::Peer));
  EXPECT_FALSE(ResolveRequestPath("/x.txt", "", "", RequestOrigin::Peer));  // nothing shared
}

TEST(TransferPaths, TheLocalUsersSendNamesAnyFile) {
  std::optional<ResolvedRequest> r =
      ResolveRequestPath("/_SF_/c:/a.txt|a.txt", "c:/pub/", "c:/prot/", RequestOrigin::LocalUser);
  ASSERT_TRUE(r);
  EXPECT_EQ("c:/a.txt", std::string(r->localFile));
  EXPECT_EQ("a.txt", std::string(r->announcedPath));
  EXPECT_FALSE(ResolveRequestPath("/_SF_/c:/a.txt", "", "", RequestOrigin::LocalUser));
}

// A fetch knows the file it asked for by the path the sender names for the
// request: the same rewriting as the sender's, for every form of request.
TEST(TransferPaths, AFetchKnowsTheNameItsFileWillCarry) {
  struct Case {
    const char* request;
    const char* announced;
  } cases[] = {
      {"/_PUB_/docs/x.txt", "/docs/x.txt"},
      {"/_PF_/docs/x.txt", "/docs/x.txt"},
      {"/docs/x.txt", "/docs/x.txt"},
      {"docs/x.txt", "docs/x.txt"},
      {"/_SF_/c:/a.txt|b.txt", "b.txt"},
      {"/_pub_/x.txt", "/_pub_/x.txt"},  // prefixes are matched as written
  };
  for (const Case& c : cases) EXPECT_EQ(c.announced, std::string(AnnouncedPath(c.request))) << c.request;
  // What the sender names is what the fetch expects.
  for (const char* request : {"/_PUB_/docs/x.txt", "/docs/x.txt"}) {
    std::optional<ResolvedRequest> r = ResolveRequestPath(request, "c:/pub/", "", RequestOrigin::Peer);
    ASSERT_TRUE(r) << request;
    EXPECT_EQ(std::string(AnnouncedPath(request)), std::string(r->announcedPath)) << request;
  }
}

TEST(TransferPaths, ReceivedFilesLandBelowTheIncomingFolder) {
  struct Case {
    const char* user;
    const char* path;
    const char* target;  // null: refused
  } cases[] = {
      {"tovik", "/docs/x.txt", "c:/in/tovik/docs/x.txt"},
      {"", "x.txt", "c:/in/x.txt"},
      {"", "/a//b.txt", "c:/in/a/b.txt"},
      {"", "../x.txt", nullptr},
      {"", "/a/../../x.txt", nullptr},
      {"..", "x.txt", nullptr},
      {"a/b", "x.txt", nullptr},
      {"", "c:/x.txt", nullptr},
      {"", "\\\\server\\share\\x", nullptr},
      {"", "x.txt:ads", nullptr},
      {"", "NUL", nullptr},
      {"", "", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<CString> t = IncomingTarget("c:/in/", c.user, c.path);
    ASSERT_EQ(c.target != nullptr, t.has_value()) << c.path;
    if (t) {
      EXPECT_EQ(c.target, std::string(*t));
    }
  }
  EXPECT_EQ("c:/in/a (2).txt", std::string(NumberedPath("c:/in/a.txt", 2)));
  EXPECT_EQ("c:/in.d/a (1)", std::string(NumberedPath("c:/in.d/a", 1)));
}

// A temporary name is the target's with a tail, its own name cut short in
// front of the tail where the whole would pass the longest entry name or
// path; never cut inside a character of two bytes; unchanged when nothing
// fits.
TEST(TemporaryPath, TheTargetsNameIsCutWhereTheTailWouldNotFit) {
  const std::string tail = ".0.orvo5part";  // 12 characters
  const std::string longName(kLongestEntryName - 2, 'n');
  const std::string folder = "c:/in/";
  struct Case {
    std::string target;
    std::string expected;
  } cases[] = {
      {"c:/in/a.txt", "c:/in/a.txt" + tail},
      {"c:\\in\\a.txt", "c:\\in\\a.txt" + tail},
      {"a.txt", "a.txt" + tail},
      // The entry: 253 + 12 passes 255, so 243 of the name stay.
      {"/" + longName, "/" + longName.substr(0, kLongestEntryName - tail.size()) + tail},
      // The path: folder and name fit 259, with the tail they would not.
      {folder + std::string(kLongestPath - folder.size() - 5, 'p'),
       folder + std::string(kLongestPath - folder.size() - tail.size(), 'p') + tail},
      // A two-byte character is not split: its lead byte goes with it.
      {"/" + std::string(kLongestEntryName - tail.size() - 1, 'x') + "\x82\xa0" + "yy",
       "/" + std::string(kLongestEntryName - tail.size() - 1, 'x') + tail},
      // Not even the tail fits behind the folder: left as it was (its open
      // fails as the target's would).
      {std::string(kLongestPath - 4, 'f') + "/abc", std::string(kLongestPath - 4, 'f') + "/abc" + tail},
  };
  for (const Case& c : cases) {
    const std::string got(TemporaryPathFor(c.target.c_str(), tail.c_str()));
    EXPECT_EQ(c.expected, got) << c.target.size() << " characters: " << c.target.substr(0, 40);
  }
}

TEST(ReceivedBlockTracker, LostBlocksAndCompletion) {
  ReceivedBlockTracker t;
  t.SetLastIndex(3);
  for (std::uint32_t i : {0u, 1u, 3u}) t.MarkReceived(i);
  EXPECT_EQ(std::vector<std::uint32_t>{2}, t.Lost(50));
  EXPECT_FALSE(t.Complete());
  EXPECT_FLOAT_EQ(0.75f, t.ReceiveRate());
  EXPECT_FALSE(t.MarkReceived(1));  // a duplicate
  t.MarkReceived(2);                // the last gap: complete, though not the last block
  EXPECT_TRUE(t.Complete());

  ReceivedBlockTracker r;
  r.SetLastIndex(9);
  r.MarkReceived(0);
  r.RoundEnded();  // blocks 1..9 never came
  EXPECT_EQ(9u, r.LostCount());
  EXPECT_EQ(10u, r.Next());
  r.ResetRate();
  EXPECT_FLOAT_EQ(1.0f, r.ReceiveRate());
}

TEST(SendInterval, AdjustsToTheReportedRate) {
  struct Case {
    std::uint32_t interval;
    float rate;
    std::uint32_t next;
  } cases[] = {
      {100, 1.0f, 50},   {1, 1.0f, 1},     {100, 0.98f, 100}, {100, 0.96f, 200}, {100, 0.0f, 200},
      {1, 0.9f, 2},      {10000, 0.5f, 10000},
      {100, std::numeric_limits<float>::quiet_NaN(), 100},
      {100, -3.0f, 100}, {100, 7.0f, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(c.next, AdjustInterval(c.interval, c.rate)) << c.interval << " " << c.rate;
}

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    path = (std::filesystem::temp_directory_path() /
            ("orvo5-writer-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++)))
               .string();
  }
  void TearDown() override { std::remove(path.c_str()); }
  std::string Content() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string Block(std::uint32_t i, std::uint32_t n) { return std::string(n, static_cast<char>('A' + i % 50)); }
  void Put(BlockFileWriter& w, std::uint32_t i, std::uint32_t n) {
    std::string b = Block(i, n);
    ASSERT_TRUE(w.Write(i, reinterpret_cast<const std::uint8_t*>(b.data()), n));
  }
  std::string path;
};

TEST_F(WriterTest, OutOfOrderFarAheadAndLateBlocksAllLand) {
  const std::uint32_t blocks = 700, last = 17;
  std::uint64_t size = std::uint64_t(blocks - 1) * 506 + last;
  BlockFileWriter w;
  ASSERT_TRUE(w.Open(path.c_str(), size, 506));
  // Far ahead of both windows first, then the front, with a resend of an
  // old block and of the last block of a window.
  std::vector<std::uint32_t> order = {650, 0, 2, 1};
  for (std::uint32_t i = 3; i < blocks; ++i)
    if (i != 650 && i != 99) order.push_back(i);
  order.push_back(99);
  order.push_back(3);
  for (std::uint32_t i : order) Put(w, i, i == blocks - 1 ? last : 506);
  ASSERT_TRUE(w.Close());
  std::string want;
  for (std::uint32_t i = 0; i < blocks; ++i) want += Block(i, i == blocks - 1 ? last : 506);
  EXPECT_TRUE(Content() == want);
}

TEST_F(WriterTest, ABlockRewrittenLaterKeepsTheWholeFile) {
  BlockFileWriter w;
  ASSERT_TRUE(w.Open(path.c_str(), 10 * 506, 506));
  for (std::uint32_t i = 0; i < 10; ++i) Put(w, i, 506);
  Put(w, 3, 506);
  ASSERT_TRUE(w.Close());
  EXPECT_EQ(10u * 506, Content().size());
}

}  // namespace
