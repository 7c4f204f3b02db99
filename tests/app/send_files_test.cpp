// The send-files window's pure parts: the user name's check, the remote
// path of each file, the progress it shows, and how each notice of the hub
// ends it; and the sign-up dialog's check of its fields.
#include "AccountChecks.h"
#include "AppTexts.h"
#include "SendFilesBatch.h"
#include "SettingRefusal.h"
#include "TransferTiming.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace orvo::app {
namespace {

constexpr std::uint64_t kLargest = 33000000;

// The user name is the sender's folder at the receiver: accepted exactly
// when the receiver takes it as one name below its incoming folder. An
// account whose name holds two dots ("a..b") is such a name: refused, the
// window said that its own correct account was not.
TEST(UploadUserTest, Table) {
  struct Case {
    const char* user;
    bool accepted;
  } cases[] = {
      {"brisk", true},      {"a.b", true},  {".hidden", true}, {"name with space", true},
      {"a..b", true},       {"j...smith", true},
      {"", false},          {"/", false},   {"a/b", false},    {"a\\b", false},
      {"..", false},        {".", false},   {"..\\..\\x", false}, {"../x", false},
      {"a.", false},        {"a ", false},  {"c:x", false},    {"CON", false}, {"a?b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.accepted, IsAcceptableUploadUser(c.user)) << "\"" << c.user << "\"";
}

TEST(UploadRemotePathTest, TheNameAfterTheLastBackslashUnderTheUserName) {
  struct Case {
    const char* local;
    const char* remote;
  } cases[] = {
      {"C:\\docs\\a.bin", "/brisk/a.bin"},
      {"Z:\\deep\\er\\folder\\x y.txt", "/brisk/x y.txt"},
      {"\\\\server\\share\\f", "/brisk/f"},
      {"plain.txt", "/brisk/plain.txt"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.remote, UploadRemotePath("brisk", c.local)) << c.local;
  EXPECT_STREQ("Send Files to tovik - Orvo5", SendFilesTitle("tovik"));
}

// Brings a batch to the point where files are chosen.
SendFilesBatch Choosing() {
  SendFilesBatch b(kLargest);
  EXPECT_TRUE(b.PeerReached());
  EXPECT_FALSE(b.UploadLogin(true));
  EXPECT_EQ(SendFilesBatch::Phase::kChoosing, b.CurrentPhase());
  return b;
}

TEST(SendFilesBatchTest, TwoFilesOneAfterTheOther) {
  SendFilesBatch b = Choosing();
  ASSERT_FALSE(b.AddFile({"C:\\a", "/u/a"}, 3072));
  ASSERT_FALSE(b.AddFile({"C:\\b", "/u/b"}, 1024));
  EXPECT_EQ(4096u, b.TotalSize());
  EXPECT_STREQ("0KB of 4KB sent", b.OverallCounterText());
  std::optional<UploadFile> first = b.Begin();
  ASSERT_TRUE(first);
  EXPECT_STREQ("C:\\a", first->local);
  EXPECT_STREQ("/u/a", first->remote);

  b.FileStarted(3072);
  EXPECT_EQ(0, b.CurrentPercent());
  b.Progress(1536);
  EXPECT_EQ(50, b.CurrentPercent());
  EXPECT_EQ(37, b.OverallPercent());  // 1536 x 100 / 4096
  EXPECT_STREQ("1KB of 3KB sent", b.CurrentCounterText());
  EXPECT_STREQ("1KB of 4KB sent", b.OverallCounterText());

  SendFilesBatch::Next next = b.FileFinished(3072);
  ASSERT_TRUE(next.file);
  EXPECT_FALSE(next.end);
  EXPECT_STREQ("/u/b", next.file->remote);
  EXPECT_EQ(100, b.CurrentPercent());  // whole until the next one starts
  EXPECT_EQ(75, b.OverallPercent());

  b.FileStarted(1024);
  b.Progress(512);
  EXPECT_EQ(87, b.OverallPercent());
  EXPECT_EQ(3584u, b.OverallSent());
  next = b.FileFinished(1024);
  EXPECT_FALSE(next.file);
  ASSERT_TRUE(next.end);
  EXPECT_EQ(HandOverEnd::kWindowSuccess, next.end->box);
  EXPECT_STREQ(kFilesSentText, next.end->text);
  EXPECT_EQ(kExitDone, next.end->exitCode);
  EXPECT_EQ(100, b.CurrentPercent());
  EXPECT_EQ(100, b.OverallPercent());
  EXPECT_STREQ("4KB of 4KB sent", b.OverallCounterText());
  // Notices still queued change nothing.
  b.Progress(10);
  EXPECT_FALSE(b.Failed(net::kEndPeerSilent));
  EXPECT_FALSE(b.Cancelled());
  EXPECT_EQ(100, b.OverallPercent());
}

// Percentages are exact for sizes near 4 GiB: the products are 64-bit.
TEST(SendFilesBatchTest, PercentagesOfLargeSizesAreExact) {
  SendFilesBatch b(0xFFFFFFFFull);
  ASSERT_TRUE(b.PeerReached());
  ASSERT_FALSE(b.UploadLogin(true));
  ASSERT_FALSE(b.AddFile({"C:\\big", "/u/big"}, 0xFFFFFFFFull));
  ASSERT_FALSE(b.AddFile({"C:\\big2", "/u/big2"}, 0xFFFFFFFFull));
  ASSERT_TRUE(b.Begin());
  b.FileStarted(0xFFFFFFFFull);
  b.Progress(0xFFFFFFFEull);
  EXPECT_EQ(99, b.CurrentPercent());
  EXPECT_EQ(49, b.OverallPercent());
  EXPECT_STREQ("4194303KB of 4194303KB sent", b.CurrentCounterText());
  EXPECT_STREQ("4194303KB of 8388607KB sent", b.OverallCounterText());
  ASSERT_TRUE(b.FileFinished(0xFFFFFFFFull).file);
  EXPECT_EQ(50, b.OverallPercent());
}

// No size divides by zero: before any file, and for a file of size 0 (which
// the sender refuses).
TEST(SendFilesBatchTest, ZeroSizesShowNothingSent) {
  SendFilesBatch b = Choosing();
  EXPECT_EQ(0, b.CurrentPercent());
  EXPECT_EQ(0, b.OverallPercent());
  EXPECT_STREQ("0KB of 0KB sent", b.CurrentCounterText());
  ASSERT_FALSE(b.AddFile({"C:\\empty", "/u/empty"}, 0));
  ASSERT_TRUE(b.Begin());
  b.FileStarted(0);
  b.Progress(0);
  EXPECT_EQ(0, b.CurrentPercent());
  EXPECT_EQ(0, b.OverallPercent());
  std::optional<HandOverEnd> end = b.Failed(net::kEndNotAvailable);
  ASSERT_TRUE(end);
  EXPECT_STREQ(kFileOpenFailedText, end->text);
}

TEST(SendFilesBatchTest, AChosenFileThatCannotBeSentEndsBeforeAnythingIsSent) {
  struct Case {
    std::optional<std::uint64_t> size;
    const char* text;
  } cases[] = {
      {std::nullopt, kSelectedFileUnreadableText},
      {kLargest + 1, kSelectedFileTooLargeText},
      {0x100000000ull, kSelectedFileTooLargeText},  // 4 GiB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SendFilesBatch b = Choosing();
    ASSERT_FALSE(b.AddFile({"C:\\ok", "/u/ok"}, kLargest));  // the largest that goes
    std::optional<HandOverEnd> end = b.AddFile({"C:\\bad", "/u/bad"}, c.size);
    ASSERT_TRUE(end);
    EXPECT_EQ(HandOverEnd::kApplicationNotice, end->box);
    EXPECT_STREQ(c.text, end->text);
    EXPECT_EQ(kExitFailed, end->exitCode);
    EXPECT_FALSE(b.Begin()) << "a file would be sent after the batch ended";
  }
}

TEST(SendFilesBatchTest, EachFailureOfTheSenderHasItsText) {
  struct Case {
    std::uint64_t reason;
    HandOverEnd::Box box;
    const char* text;
  } cases[] = {
      {net::kEndPeerSilent, HandOverEnd::kWindowNotice, kLostReceiverText},
      {net::kEndNotAvailable, HandOverEnd::kWindowNotice, kFileOpenFailedText},
      {net::kEndStoppedByPeer, HandOverEnd::kWindowNotice, kCancelledByReceiverText},
      {net::kEndTooLarge, HandOverEnd::kWindowNotice, kSelectedFileTooLargeText},
      {net::kEndCannotWrite, HandOverEnd::kNoBox, nullptr},
      {77, HandOverEnd::kNoBox, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    SendFilesBatch b = Choosing();
    ASSERT_FALSE(b.AddFile({"C:\\a", "/u/a"}, 10));
    ASSERT_TRUE(b.Begin());
    b.FileStarted(10);
    std::optional<HandOverEnd> end = b.Failed(c.reason);
    ASSERT_TRUE(end);
    EXPECT_EQ(c.box, end->box);
    if (c.text != nullptr) {
      EXPECT_STREQ(c.text, end->text);
    }
    EXPECT_EQ(kExitFailed, end->exitCode);
    EXPECT_FALSE(b.FileFinished(10).end) << "a second end";
  }
}

TEST(SendFilesBatchTest, TheRoadToTheChooser) {
  {
    SendFilesBatch b(kLargest);
    HandOverEnd end = b.AccountRefused();
    EXPECT_STREQ(kOwnAccountRefusedText, end.text);
    EXPECT_EQ(HandOverEnd::kApplicationNotice, end.box);
    EXPECT_FALSE(b.PeerReached());
  }
  {
    // The service did not answer the account's check: said as such, not
    // as a wrong account, and the window ends.
    SendFilesBatch b(kLargest);
    HandOverEnd end = b.ServiceSilent();
    EXPECT_STREQ(kServiceSilentText, end.text);
    EXPECT_EQ(HandOverEnd::kApplicationNotice, end.box);
    EXPECT_EQ(kExitFailed, end.exitCode);
    EXPECT_FALSE(b.PeerReached());
  }
  {
    SendFilesBatch b(kLargest);
    EXPECT_STREQ(kFileReceiverUnreachableText, b.ConnectFailed().text);
  }
  {
    SendFilesBatch b(kLargest);
    std::optional<HandOverEnd> end = b.RendezvousFailed();
    ASSERT_TRUE(end);
    EXPECT_STREQ(kConnectionSetupFailedText, end->text);
    EXPECT_FALSE(b.PeerReached());
  }
  {
    // The peer is reached once; a late failure notice changes nothing.
    SendFilesBatch b(kLargest);
    EXPECT_TRUE(b.PeerReached());
    EXPECT_FALSE(b.PeerReached());
    EXPECT_FALSE(b.RendezvousFailed());
    std::optional<HandOverEnd> end = b.UploadLogin(false);
    ASSERT_TRUE(end);
    EXPECT_STREQ(kUploadAccountRefusedText, end->text);
    EXPECT_FALSE(b.UploadLogin(true));
    EXPECT_EQ(SendFilesBatch::Phase::kEnded, b.CurrentPhase());
  }
  {
    SendFilesBatch b = Choosing();
    std::optional<HandOverEnd> end = b.ChooserCancelled();
    ASSERT_TRUE(end);
    EXPECT_EQ(HandOverEnd::kNoBox, end->box);
    EXPECT_EQ(kExitCancelled, end->exitCode);
  }
  {
    // Cancel while the upload account is being proved: its answer, when it
    // comes, opens no chooser.
    SendFilesBatch b(kLargest);
    ASSERT_TRUE(b.PeerReached());
    ASSERT_TRUE(b.Cancelled());
    EXPECT_FALSE(b.UploadLogin(true));
    EXPECT_NE(SendFilesBatch::Phase::kChoosing, b.CurrentPhase());
  }
}

TEST(SignUpProblemTest, Table) {
  const CString endBlank = SettingRefusalText(SettingProblem{&HostConfig::password, SettingFault::kEndBlank});
  struct Case {
    SignUpFields fields;
    const char* problem;
  } cases[] = {
      {{"u", "p", "p", "e@x"}, ""},
      {{"u", "p", "P", "e@x"}, kPasswordMismatchText},  // case counts
      {{"u", "pw", "pw ", "e@x"}, kPasswordMismatchText},
      {{"u", "p", "p", ""}, kFillRequiredFieldsText},  // even with matching passwords
      {{"", "p", "q", "e@x"}, kFillRequiredFieldsText},  // empty beats mismatch
      {{"u", "", "", "e@x"}, kFillRequiredFieldsText},
      {{"u", "p", "", "e@x"}, kFillRequiredFieldsText},
      // The account would be made with a password that the settings file
      // gives back without its blank: refused before it is sent.
      {{"u", "secret ", "secret ", "e@x"}, endBlank},
      {{"u", " secret", " secret", "e@x"}, endBlank},
      {{"u", "se cret", "se cret", "e@x"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields.userName) + "|" + std::string(c.fields.password) + "|" +
                 std::string(c.fields.retypedPassword) + "|" + std::string(c.fields.email));
    EXPECT_STREQ(c.problem, SignUpProblem(c.fields));
  }
}

}  // namespace
}  // namespace orvo::app
