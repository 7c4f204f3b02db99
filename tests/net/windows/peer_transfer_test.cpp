// Peer file transfer between two hubs on loopback: a fetch from the main
// hub's shared folder and a send into its incoming folder, byte for byte,
// the requests and sends the hub must refuse, and the transfers that come
// from an address that another program had before.
#include "peer_hubs.h"

#include "FileTransferWire.h"
#include "test_support.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace orvo::net;
using namespace orvo::test;

namespace {

class PeerTransferTest : public PeerHubsTest {
 protected:
  void SetUp() override {
    PeerHubsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Connect(caller, waiter));
  }
  // Sends a local file into the main hub's incoming folder; the end message.
  UINT Send(const std::string& local, const std::string& remoteName, WPARAM& wParam, int seconds = 120) {
    callerSends.Clear();
    if (!caller.SendFileWithRemoteName(local.c_str(), remoteName.c_str())) return 0;
    UINT message = 0;
    if (!callerSends.WaitFor({kSendCompleteMessage, kSendEndedMessage}, message, wParam, seconds)) return 0;
    return message;
  }
};

TEST_F(PeerTransferTest, FetchesAreByteIdentical) {
  for (std::size_t size : {std::size_t(1), std::size_t(505), std::size_t(506), std::size_t(507),
                           std::size_t(3 * 1024 * 1024 + 17)}) {
    SCOPED_TRACE(size);
    std::string bytes = PatternBytes(size, static_cast<unsigned>(size));
    std::string name = "f" + std::to_string(size) + ".bin";
    ASSERT_TRUE(WriteFileBytes(publicDir + "/" + name, bytes));
    std::string target = outDir + "/" + name;
    WPARAM w = 0;
    EXPECT_EQ(kReceiveCompleteMessage, Fetch("/_PUB_/" + name, target, w));
    EXPECT_TRUE(ReadFileBytes(target) == bytes) << "fetched file differs";
    EXPECT_EQ(bytes.size(), callerReceives.Last(kReceiveInfoMessage));
  }
}

TEST_F(PeerTransferTest, SendsLandInTheIncomingFolderByteIdentical) {
  ASSERT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  for (std::size_t size : {std::size_t(1), std::size_t(505), std::size_t(506), std::size_t(507),
                           std::size_t(2 * 1024 * 1024 + 5)}) {
    SCOPED_TRACE(size);
    std::string bytes = PatternBytes(size, static_cast<unsigned>(size) + 7);
    std::string local = outDir + "/s" + std::to_string(size) + ".bin";
    ASSERT_TRUE(WriteFileBytes(local, bytes));
    std::string name = "s" + std::to_string(size) + ".bin";
    WPARAM w = 0;
    EXPECT_EQ(kSendCompleteMessage, Send(local, name, w));
    EXPECT_TRUE(ReadFileBytes(incomingDir + "/" + name) == bytes) << "received file differs";
  }
}

TEST_F(PeerTransferTest, AnExistingFileInTheIncomingFolderIsKept) {
  ASSERT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  ASSERT_TRUE(WriteFileBytes(incomingDir + "/same.txt", "mine"));
  std::string local = outDir + "/same.txt";
  ASSERT_TRUE(WriteFileBytes(local, "theirs"));
  WPARAM w = 0;
  ASSERT_EQ(kSendCompleteMessage, Send(local, "same.txt", w));
  EXPECT_EQ("mine", ReadFileBytes(incomingDir + "/same.txt"));
  EXPECT_EQ("theirs", ReadFileBytes(incomingDir + "/same (1).txt"));
}

TEST_F(PeerTransferTest, AnEmptyFileIsNotAvailable) {
  ASSERT_TRUE(WriteFileBytes(publicDir + "/empty.txt", ""));
  WPARAM w = 9;
  EXPECT_EQ(kReceiveEndedMessage, Fetch("/_PUB_/empty.txt", outDir + "/empty.txt", w, 20));
  EXPECT_EQ(kEndNotAvailable, w);
  // The main hub tells its own end on its own thread, and it may come after
  // the caller has heard the answer: wait for it.
  UINT sent = 0;
  WPARAM sentEnd = 0;
  ASSERT_TRUE(mainSends.WaitFor({kSendEndedMessage}, sent, sentEnd, 20)) << "the main hub told no end of its send";
  EXPECT_EQ(kEndNotAvailable, sentEnd);
  EXPECT_FALSE(FileExists(outDir + "/empty.txt"));
}

// Requests that must not leave the shared folder: each is answered "file
// not available", and the hub still serves afterwards.
TEST_F(PeerTransferTest, HostileRequestsAreRefused) {
  ASSERT_TRUE(WriteFileBytes(root + "/secret.txt", "secret"));
  ASSERT_TRUE(WriteFileBytes(publicDir + "/ok.txt", "shared"));
  std::string winRoot = root;
  for (char& c : winRoot)
    if (c == '/') c = '\\';
  const std::string requests[] = {
      "/_PUB_/../secret.txt",
      "/../secret.txt",
      "/_PUB_/..\\secret.txt",
      "/_PUB_/sub/../../secret.txt",
      "/_PUB_/" + root + "/secret.txt",
      "/_PUB_/" + winRoot + "\\secret.txt",
      "/_PUB_/ok.txt:stream",
      "/_PUB_/ok.txt::$DATA",
      "/_PUB_/CON",
      "/_PUB_/nul.txt",
      "/_PUB_/.. /secret.txt",
      "/_PF_/secret.txt",
      "/_SF_/" + root + "/secret.txt|secret.txt",
      "/_PUB_/" + std::string(500, 'a'),
  };
  for (const std::string& request : requests) {
    SCOPED_TRACE(request);
    WPARAM w = 9;
    EXPECT_EQ(kReceiveEndedMessage, Fetch(request, outDir + "/got.txt", w, 20));
    EXPECT_EQ(kEndNotAvailable, w);
    EXPECT_FALSE(FileExists(outDir + "/got.txt"));
  }
  WPARAM w = 0;
  EXPECT_EQ(kReceiveCompleteMessage, Fetch("/_PUB_/ok.txt", outDir + "/ok.txt", w));
  EXPECT_EQ("shared", ReadFileBytes(outDir + "/ok.txt"));
}

// Sends the main hub must refuse: names that climb out of the incoming
// folder, and any send from a peer that has not logged in.
TEST_F(PeerTransferTest, HostileSendsAreRefused) {
  std::string local = outDir + "/payload.txt";
  ASSERT_TRUE(WriteFileBytes(local, "payload"));
  WPARAM w = 9;
  EXPECT_EQ(kSendEndedMessage, Send(local, "nologin.txt", w, 20));
  EXPECT_EQ(kEndStoppedByPeer, w);
  EXPECT_FALSE(FileExists(incomingDir + "/nologin.txt"));

  ASSERT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  const char* names[] = {"../escaped.txt", "/../escaped.txt", "..\\escaped.txt", "a/../../escaped.txt",
                         "c:/escaped.txt", "Z:\\tmp\\escaped.txt", "x.txt:ads", "COM1", "aux.log"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    w = 9;
    EXPECT_EQ(kSendEndedMessage, Send(local, name, w, 20));
    EXPECT_EQ(kEndStoppedByPeer, w);
    EXPECT_FALSE(FileExists(root + "/escaped.txt"));
  }
  EXPECT_EQ(kSendCompleteMessage, Send(local, "fine.txt", w));
  EXPECT_EQ("payload", ReadFileBytes(incomingDir + "/fine.txt"));
  // Nothing was left behind in the incoming folder but the one file.
  WIN32_FIND_DATAA found;
  HANDLE h = ::FindFirstFileA((incomingDir + "/*").c_str(), &found);
  int files = 0;
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (::FindNextFileA(h, &found));
    ::FindClose(h);
  }
  EXPECT_EQ(1, files);
}

TEST_F(PeerTransferTest, WithTheIncomingFolderOffSendsAreRefused) {
  ASSERT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  main.EnableIncomingFolder(0);
  std::string local = outDir + "/off.txt";
  ASSERT_TRUE(WriteFileBytes(local, "x"));
  WPARAM w = 9;
  EXPECT_EQ(kSendEndedMessage, Send(local, "off.txt", w, 20));
  EXPECT_EQ(kEndStoppedByPeer, w);
  EXPECT_FALSE(FileExists(incomingDir + "/off.txt"));
}

// A fetch takes only the file it asked for. A transfer of another file
// from the same address and port (the friend's sender still going to the
// program that had this address before) is stopped, and the chosen file
// is not made of it; the file asked for still comes.
TEST_F(PeerTransferTest, AFetchTakesOnlyTheFileItAskedFor) {
  ASSERT_TRUE(WriteFileBytes(publicDir + "/wanted.bin", "wanted"));
  ASSERT_TRUE(WriteFileBytes(publicDir + "/stale.bin", "stale"));
  const std::string target = outDir + "/wanted.bin";
  // The main hub leaves the request unanswered, so that only the other
  // transfer comes.
  main.EnableSharedFolders(0);
  callerReceives.Clear();
  caller.SetReceiveFilePath(target.c_str());
  ASSERT_TRUE(caller.RequestPeerFile("/_PUB_/wanted.bin"));
  const std::string callerAddress = "127.0.0.1:" + std::to_string(caller.Transport().LocalPort());
  std::optional<PeerRecord> callerOnMain = main.FindPeerByAddress(callerAddress.c_str());
  ASSERT_TRUE(callerOnMain) << "the main hub does not know " << callerAddress;
  mainSends.Clear();
  ASSERT_TRUE(main.SendFile(*callerOnMain, "/_PUB_/stale.bin"));
  UINT message = 0;
  WPARAM w = 9;
  ASSERT_TRUE(mainSends.WaitFor({kSendCompleteMessage, kSendEndedMessage}, message, w, 60)) << "the send never ended";
  EXPECT_EQ(kSendEndedMessage, message) << "the fetch took the other file";
  EXPECT_EQ(kEndStoppedByPeer, w);
  EXPECT_FALSE(FileExists(target)) << "the chosen file holds '" << ReadFileBytes(target) << "'";
  EXPECT_EQ(0u, callerReceives.Last(kReceiveInfoMessage)) << "the window heard of the other file";

  main.EnableSharedFolders(1);
  EXPECT_EQ(kReceiveCompleteMessage, Fetch("/_PUB_/wanted.bin", target, w));
  EXPECT_EQ("wanted", ReadFileBytes(target));
}

// The main hub remembers the last transfer finished from an address, to
// tell a sender that missed its completion again. A new hand-over from that
// address (its login to the incoming folder) begins its transfer ids anew:
// a packet of its own under the finished transfer's id, whose file info
// was lost, is not told that its file is complete.
TEST_F(PeerTransferTest, ANewHandOverIsNotToldTheLastOnesFileIsComplete) {
  // The caller's feedback, as it arrives, before its senders take it.
  std::mutex lock;  // guards feedback
  std::condition_variable arrived;
  std::vector<std::pair<int, int>> feedback;  // id, kind
  caller.Dispatcher().SetByteHandler(kFileFeedbackType, [&](const CString& from, const std::uint8_t* body, int length) {
    std::optional<FeedbackView> f = ParseFeedbackBody(body, length);
    if (!f) return;
    {
      std::lock_guard<std::mutex> guard(lock);
      feedback.emplace_back(f->id, f->kind);
    }
    arrived.notify_all();
    caller.FileSenders().ProcessFeedBackPacket(from, f->id, f->kind, std::move(f->rest));
  });
  auto completions = [&](int id) {
    std::lock_guard<std::mutex> guard(lock);
    return std::count(feedback.begin(), feedback.end(), std::make_pair(id, int{kFeedbackComplete}));
  };

  ASSERT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  const std::string local = outDir + "/first.txt";
  ASSERT_TRUE(WriteFileBytes(local, "first"));
  WPARAM w = 0;
  ASSERT_EQ(kSendCompleteMessage, Send(local, "first.txt", w));
  int finished = -1;
  {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [id, kind] : feedback)
      if (kind == kFeedbackComplete) finished = id;
  }
  ASSERT_NE(-1, finished) << "no completion came";

  // The next hand-over from this address logs in. Every answer to the
  // finished transfer came before the login's answer.
  ASSERT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  const auto before = completions(finished);
  const PeerRecord mainPeer = caller.Peers().CurrentPeer();
  const std::vector<std::uint8_t> block = BuildFilePacket(static_cast<std::uint8_t>(finished), 0, "x", 1);
  ASSERT_TRUE(caller.Transport().SendRaw(mainPeer, block.data(), static_cast<int>(block.size())));
  // A file info the main hub refuses, under an id of no transfer: its
  // stop comes after any answer to the block.
  const int marker = (finished + 128) % 256;
  const std::vector<std::uint8_t> refused =
      BuildFileInfoPacket(static_cast<std::uint8_t>(marker), "../outside.txt", 1, 0);
  ASSERT_TRUE(caller.Transport().SendRaw(mainPeer, refused.data(), static_cast<int>(refused.size())));
  {
    std::unique_lock<std::mutex> guard(lock);
    const bool stopped = arrived.wait_for(guard, std::chrono::milliseconds(ScaledWaitMs(30000)), [&] {
      return std::count(feedback.begin(), feedback.end(), std::make_pair(marker, int{kFeedbackStop})) > 0;
    });
    ASSERT_TRUE(stopped) << "the refused file info brought no stop; " << feedback.size() << " feedback messages came";
  }
  EXPECT_EQ(before, completions(finished)) << "the new hand-over's transfer " << finished << " was told it is complete";
  EXPECT_FALSE(FileExists(incomingDir + "/../outside.txt"));
}

TEST_F(PeerTransferTest, StopEndsRunningTransfersAndLeavesNoPart) {
  std::string bytes = PatternBytes(3 * 1024 * 1024, 3);
  ASSERT_TRUE(WriteFileBytes(publicDir + "/big.bin", bytes));
  caller.SetReceiveFilePath((outDir + "/big.bin").c_str());
  ASSERT_TRUE(caller.RequestPeerFile("/_PUB_/big.bin"));
  UINT m = 0;
  WPARAM w = 0;
  ASSERT_TRUE(callerReceives.WaitFor({kReceiveProgressMessage}, m, w, 20));
  caller.Stop();
  main.Stop();
  EXPECT_EQ(0, main.FileSenders().ActiveCount());
  EXPECT_EQ(0u, caller.FileReceivers().Count());
  WIN32_FIND_DATAA found;
  HANDLE h = ::FindFirstFileA((outDir + "/*.orvo5part").c_str(), &found);
  EXPECT_EQ(INVALID_HANDLE_VALUE, h);
  if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  EXPECT_FALSE(FileExists(outDir + "/big.bin"));
}

}  // namespace
