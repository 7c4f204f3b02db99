// File senders and receivers end to end over an in-memory link that can
// drop, duplicate and reorder datagrams: files arrive byte for byte, a peer
// that may not deliver is stopped, feedback from a stranger is ignored,
// ids are given back, the watchdog drops a silent transfer, a request for
// which no thread can be made is refused.
#include "memory_link.h"
#include "refusing_thread_maker.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

using namespace orvo::net;
namespace fs = std::filesystem;

using orvo::test::Link;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Pattern(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

class Events {
 public:
  TransferNotifier Notifier() {
    return [this](UINT m, WPARAM w, LPARAM l) {
      if (m == kSendInfoMessage) delete reinterpret_cast<CString*>(l);
      std::lock_guard<std::mutex> guard(lock_);
      seen_.push_back({m, w});
      cv_.notify_all();
      return true;
    };
  }
  // The first of the messages, with its wParam; 0 when none came within
  // `seconds` (times the machine's speed factor).
  UINT Wait(std::vector<UINT> ms, WPARAM& w, int seconds) {
    std::unique_lock<std::mutex> guard(lock_);
    UINT got = 0;
    cv_.wait_for(guard, std::chrono::milliseconds(orvo::test::ScaledWaitMs(static_cast<std::uint32_t>(seconds) * 1000)),
                 [&] {
      for (auto& [m, v] : seen_)
        for (UINT want : ms)
          if (m == want) {
            got = m;
            w = v;
            return true;
          }
      return false;
    });
    return got;
  }

 private:
  std::mutex lock_;  // guards seen_
  std::condition_variable cv_;
  std::vector<std::pair<UINT, WPARAM>> seen_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("orvo5-engine-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    fs::create_directories(dir / "pub");
    fs::create_directories(dir / "in");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void Wire(Link& link, FTThreadPool& senders, FileReceiverPool& receivers, Admission admission) {
    senders.SetPublicFolder((dir / "pub").string().c_str());
    senders.SetNotifier(sent.Notifier());
    receivers.SetIncomingFolder((dir / "in").string().c_str());
    receivers.SetNotifier(received.Notifier());
    receivers.SetAdmission([admission](const CString&, const CString*) { return admission; });
    link.Start(&senders, &receivers);
  }
  fs::path dir;
  Events sent, received;
};

TEST_F(EngineTest, FilesArriveByteIdenticalAlsoOverALossyLink) {
  struct Case {
    std::size_t size;
    double loss;
  } cases[] = {{1, 0}, {505, 0}, {506, 0}, {507, 0}, {506 * 230 + 3, 0}, {1, 0.05}, {507, 0.05}, {506 * 120 + 9, 0.05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, loss " + std::to_string(c.loss));
    Events s, r;  // outlive the link and the pools that tell them
    Link link(c.loss, static_cast<unsigned>(c.size));
    FTThreadPool senders(&link.senderEnd);
    FileReceiverPool receivers(&link.receiverEnd);
    orvo::test::StopAtEnd stopAtEnd(link);
    Wire(link, senders, receivers, Admission::IncomingOnly);
    senders.SetNotifier(s.Notifier());
    receivers.SetNotifier(r.Notifier());
    receivers.StartWatchdog();
    std::string bytes = Pattern(c.size, static_cast<unsigned>(c.size));
    std::string name = "f" + std::to_string(c.size) + ".bin";
    WriteAll(dir / "pub" / name, bytes);
    ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, ("/_PUB_/" + name).c_str(), RequestOrigin::Peer));
    WPARAM w = 0;
    ASSERT_EQ(kReceiveCompleteMessage, r.Wait({kReceiveCompleteMessage, kReceiveEndedMessage}, w, 120));
    EXPECT_TRUE(ReadAll(dir / "in" / name) == bytes);
    EXPECT_EQ(kSendCompleteMessage, s.Wait({kSendCompleteMessage, kSendEndedMessage}, w, 60));
    link.Stop();
  }
}

TEST_F(EngineTest, ARefusedPeerIsStoppedAndNothingIsWritten) {
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::Refuse);
  WriteAll(dir / "pub" / "x.txt", "data");
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer));
  WPARAM w = 9;
  EXPECT_EQ(kSendEndedMessage, sent.Wait({kSendEndedMessage, kSendCompleteMessage}, w, 20));
  EXPECT_EQ(kEndStoppedByPeer, w);
  EXPECT_TRUE(fs::is_empty(dir / "in"));
  EXPECT_EQ(0u, receivers.Count());
}

TEST_F(EngineTest, WithTheIncomingFolderOffOnlyTheChosenFileIsWritten) {
  Events again;  // outlives the link and the pools that tell it
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::AskedForChosenOnly);
  WriteAll(dir / "pub" / "x.txt", "data");
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer));
  WPARAM w = 9;
  EXPECT_EQ(kSendEndedMessage, sent.Wait({kSendEndedMessage, kSendCompleteMessage}, w, 20));
  EXPECT_EQ(kEndStoppedByPeer, w);
  EXPECT_TRUE(fs::is_empty(dir / "in"));
  receivers.SetReceivePath((dir / "chosen.txt").string().c_str());
  receivers.SetNotifier(again.Notifier());
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer));
  EXPECT_EQ(kReceiveCompleteMessage, again.Wait({kReceiveCompleteMessage, kReceiveEndedMessage}, w, 20));
  EXPECT_EQ("data", ReadAll(dir / "chosen.txt"));
}

TEST_F(EngineTest, FeedbackFromAnotherPeerIsIgnored) {
  Link link(1.0);  // nothing the sender sends arrives
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  WriteAll(dir / "pub" / "x.txt", "data");
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer));
  senders.ProcessFeedBackPacket("10.9.9.9:2", 0, kFeedbackStop, {});
  senders.ProcessFeedBackPacket("10.9.9.9:2", 0, kFeedbackComplete, {});
  WPARAM w = 0;
  // The sender takes its feedback in order: had the stranger's stop counted,
  // it would have ended before it heard its own peer's completion.
  senders.ProcessFeedBackPacket(link.receiverKey, 0, kFeedbackComplete, {});
  EXPECT_EQ(kSendCompleteMessage, sent.Wait({kSendEndedMessage, kSendCompleteMessage}, w, 5));
}

TEST_F(EngineTest, TransferIdsAreGivenBackAndNeverOverbooked) {
  Link link(1.0);  // a peer that never answers keeps every sender busy
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  WriteAll(dir / "pub" / "x.txt", "data");
  for (int i = 0; i < kTransferIds; ++i)
    ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer)) << i;
  EXPECT_FALSE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer));
  // One ends (the receiver says it has the file): its id is free again.
  senders.ProcessFeedBackPacket(link.receiverKey, 17, kFeedbackComplete, {});
  WPARAM w;
  ASSERT_EQ(kSendCompleteMessage, sent.Wait({kSendCompleteMessage}, w, 5));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(orvo::test::ScaledWaitMs(5000));
  while (senders.ActiveCount() == kTransferIds && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/x.txt", RequestOrigin::Peer));
  senders.StopAll();
  EXPECT_EQ(0, senders.ActiveCount());
}

// A peer's request arrives on the thread that receives datagrams: a
// failure to make the sender's thread must refuse the request, not end that
// thread, and must not keep the id it was given.
TEST_F(EngineTest, ARequestWithoutAThreadIsRefusedAndKeepsNoId) {
  std::atomic<bool> refuse{true};
  Link link;
  FTThreadPool senders(&link.senderEnd, orvo::test::RefusingWhile(refuse));
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  WriteAll(dir / "pub" / "x.txt", "data");
  for (int i = 0; i <= kTransferIds; ++i)  // more refusals than there are ids
    ASSERT_FALSE(senders.SendFileToPeer(link.receiverPeer, "/_PUB_/x.txt", RequestOrigin::Peer)) << i;
  EXPECT_EQ(0, senders.ActiveCount());
  refuse = false;
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/_PUB_/x.txt", RequestOrigin::Peer));
  WPARAM w = 0;
  EXPECT_EQ(kReceiveCompleteMessage, received.Wait({kReceiveCompleteMessage, kReceiveEndedMessage}, w, 60));
  EXPECT_EQ("data", ReadAll(dir / "in" / "x.txt"));
}

TEST_F(EngineTest, TheWatchdogDropsASilentTransferAndItsPart) {
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  std::string info = "/half.bin\r\n5060\r\n506\r\n0\r\n";
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, kCodeFileInfo,
                              reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()));
  std::string block(506, 'x');
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, 0, reinterpret_cast<const std::uint8_t*>(block.data()),
                              506);
  // Blocks that do not fit the file are dropped, not written.
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, 10, reinterpret_cast<const std::uint8_t*>(block.data()),
                              506);
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, 1, reinterpret_cast<const std::uint8_t*>(block.data()),
                              100);
  ASSERT_EQ(1u, receivers.Count());
  // A pass that read the time just before the receive thread stamped a
  // newer packet time: not a silence of 49 days.
  receivers.WatchdogPass(TransferTick() - 5000);
  ASSERT_EQ(1u, receivers.Count());
  receivers.WatchdogPass(TransferTick() + kTransferSilenceMs + 1000);
  EXPECT_EQ(0u, receivers.Count());
  WPARAM w = 9;
  EXPECT_EQ(kReceiveEndedMessage, received.Wait({kReceiveEndedMessage}, w, 1));
  EXPECT_EQ(kEndPeerSilent, w);
  EXPECT_TRUE(fs::is_empty(dir / "in"));
}

// The sender's cancel (0xFFF2): the transfer is removed at once, its part
// deleted, and the window told that the sender stopped it.
TEST_F(EngineTest, TheSendersCancelDropsTheTransferAndItsPart) {
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  std::string info = "/half.bin\r\n5060\r\n506\r\n0\r\n";
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, kCodeFileInfo,
                              reinterpret_cast<const std::uint8_t*>(info.data()), static_cast<int>(info.size()));
  std::string block(506, 'x');
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, 0, reinterpret_cast<const std::uint8_t*>(block.data()),
                              506);
  ASSERT_EQ(1u, receivers.Count());
  ASSERT_FALSE(fs::is_empty(dir / "in")) << "no part was written";
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 4, kCodeCancelled, nullptr, 0);
  EXPECT_EQ(0u, receivers.Count());
  WPARAM w = 9;
  EXPECT_EQ(kReceiveEndedMessage, received.Wait({kReceiveEndedMessage, kReceiveCompleteMessage}, w, 1));
  EXPECT_EQ(kEndStoppedByPeer, w);
  EXPECT_EQ(2u, w);
  EXPECT_TRUE(fs::is_empty(dir / "in"));
}

TEST_F(EngineTest, TheSameIdFromTwoPeersIsTwoTransfers) {
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  std::string infoA = "/a.txt\r\n1\r\n506\r\n0\r\n", infoB = "/b.txt\r\n1\r\n506\r\n0\r\n";
  PeerRecord other{"10.0.0.3", "", 3};
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 1, kCodeFileInfo,
                              reinterpret_cast<const std::uint8_t*>(infoA.data()), static_cast<int>(infoA.size()));
  receivers.ProcessFilePacket(other, "10.0.0.3:3", 1, kCodeFileInfo,
                              reinterpret_cast<const std::uint8_t*>(infoB.data()), static_cast<int>(infoB.size()));
  EXPECT_EQ(2u, receivers.Count());
  receivers.ProcessFilePacket(link.senderPeer, link.senderKey, 1, 0, reinterpret_cast<const std::uint8_t*>("A"), 1);
  receivers.ProcessFilePacket(other, "10.0.0.3:3", 1, 0, reinterpret_cast<const std::uint8_t*>("B"), 1);
  EXPECT_EQ("A", ReadAll(dir / "in" / "a.txt"));
  EXPECT_EQ("B", ReadAll(dir / "in" / "b.txt"));
}

// The sender of a file beyond the block indexes names its real size, which
// the receiver refuses as too large: the person downloading reads that, not
// that the file does not exist. Nothing is written.
TEST_F(EngineTest, AFileBeyondTheBlockIndexesIsRefusedAsTooLarge) {
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  {
    std::ofstream big(dir / "pub" / "big.bin", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(kMaxFileBytes));
    big.put('x');  // one byte more than a transfer can carry
  }
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, "/big.bin", RequestOrigin::Peer));
  WPARAM w = 0;
  EXPECT_EQ(kSendEndedMessage, sent.Wait({kSendEndedMessage}, w, 10));
  EXPECT_EQ(kEndTooLarge, w);
  EXPECT_EQ(kReceiveEndedMessage, received.Wait({kReceiveEndedMessage, kReceiveInfoMessage}, w, 10));
  EXPECT_EQ(kEndTooLarge, w);
  link.Stop();  // every datagram handled: the refused transfer is gone
  EXPECT_EQ(0u, receivers.Count());
  EXPECT_TRUE(fs::is_empty(dir / "in"));
}

// Keeps every datagram a sender sends, for a look at the wire.
class Wiretap : public P2PSender {
 public:
  bool SendRaw(const PeerRecord&, const std::uint8_t* data, int length) override {
    std::lock_guard<std::mutex> guard(lock_);
    sent_.emplace_back(data, data + length);
    cv_.notify_all();
    return true;
  }
  bool SendString(const PeerRecord&, std::uint8_t, const CString&) override { return false; }
  bool SendCStr(const PeerRecord&, std::uint8_t, const char*) override { return false; }
  bool SendTyped(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
  bool SendData(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
  // The first `n` datagrams (fewer when they do not come in time).
  std::vector<std::vector<std::uint8_t>> First(std::size_t n, int seconds) {
    std::unique_lock<std::mutex> guard(lock_);
    cv_.wait_for(guard, std::chrono::milliseconds(orvo::test::ScaledWaitMs(static_cast<std::uint32_t>(seconds) * 1000)),
                 [&] { return sent_.size() >= n; });
    return sent_;
  }

 private:
  std::mutex lock_;  // guards sent_
  std::condition_variable cv_;
  std::vector<std::vector<std::uint8_t>> sent_;
};

// On the wire a too large file is its file info with the real size, then
// the sender's cancel: a receiver that takes any size ends at the cancel
// instead of waiting for blocks that never come.
TEST_F(EngineTest, ATooLargeFileIsAnnouncedWithItsSizeAndCancelled) {
  Wiretap tap;
  FTThreadPool senders(&tap);
  senders.SetPublicFolder((dir / "pub").string().c_str());
  {
    std::ofstream big(dir / "pub" / "big.bin", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(kMaxFileBytes));
    big.put('x');
  }
  ASSERT_TRUE(senders.SendFileToPeer(PeerRecord{"10.0.0.2", "", 2}, "/_PUB_/big.bin", RequestOrigin::Peer));
  std::vector<std::vector<std::uint8_t>> wire = tap.First(2, 10);
  senders.StopAll();
  std::string codes;
  for (const auto& d : wire) {
    std::optional<FilePacketView> p = ParseFilePacketBody(d.data() + 1, static_cast<int>(d.size()) - 1);
    codes += p ? std::to_string(p->code) + " " : "? ";
  }
  ASSERT_EQ(2u, wire.size()) << "codes sent: " << codes;
  std::optional<FilePacketView> info = ParseFilePacketBody(wire[0].data() + 1, static_cast<int>(wire[0].size()) - 1);
  ASSERT_TRUE(info);
  EXPECT_EQ(kCodeFileInfo, info->code);
  EXPECT_EQ("/big.bin\r\n" + std::to_string(kMaxFileBytes + 1) + "\r\n506\r\n0\r\n",
            std::string(reinterpret_cast<const char*>(info->data), static_cast<std::size_t>(info->length)));
  std::optional<FilePacketView> cancel = ParseFilePacketBody(wire[1].data() + 1, static_cast<int>(wire[1].size()) - 1);
  ASSERT_TRUE(cancel);
  EXPECT_EQ(kCodeCancelled, cancel->code);
  EXPECT_EQ(info->id, cancel->id);
}

// A folder whose path is short enough that a name near the longest an entry
// may be still fits the longest path (Windows' limit; under Wine the test's
// own folder is too deep for that). Elsewhere paths have no such limit.
fs::path ShortFolder(const fs::path& dir) {
#ifdef _WIN32
  (void)dir;
  return fs::path("C:\\o5e");
#else
  return dir / "s";
#endif
}

// A file whose name is as long as a name may be, near the longest path too,
// lands under that name: its temporary name while it arrives is never what
// refuses it.
TEST_F(EngineTest, AFileWhoseNameIsAtTheLimitArrivesUnderIt) {
  const fs::path in = ShortFolder(dir);
  std::error_code ignored;
  fs::remove_all(in, ignored);
  fs::create_directories(in);
  const std::string inText = in.string() + "/";
  std::size_t length = kLongestEntryName - 2;
#ifdef _WIN32
  length = std::min<std::size_t>(length, kLongestPath - 2 - inText.size());
#endif
  const std::string name(length, 'L');
  Link link;
  FTThreadPool senders(&link.senderEnd);
  FileReceiverPool receivers(&link.receiverEnd);
  orvo::test::StopAtEnd stopAtEnd(link);
  Wire(link, senders, receivers, Admission::IncomingOnly);
  receivers.SetIncomingFolder(in.string().c_str());
  const std::string bytes = Pattern(506 * 3 + 7, 11);
  WriteAll(dir / "pub" / "short.bin", bytes);
  const std::string request = "/_SF_/" + (dir / "pub" / "short.bin").string() + "|/" + name;
  ASSERT_TRUE(senders.SendFileToPeer(link.receiverPeer, request.c_str(), RequestOrigin::LocalUser));
  WPARAM w = 9;
  EXPECT_EQ(kReceiveCompleteMessage, received.Wait({kReceiveCompleteMessage, kReceiveEndedMessage}, w, 30))
      << "ended with " << w;
  EXPECT_TRUE(ReadAll(in / name) == bytes) << name.size() << " characters in " << inText;
  link.Stop();
  fs::remove_all(in, ignored);
}

}  // namespace
