// The rendezvous exchange against a recording link: the datagrams to the
// server, what each server message and hello stores, and who may log in.
#include "PeerRendezvous.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace orvo::net;

namespace {

class RecordingLink : public RendezvousLink {
 public:
  bool SendToServer(const CString& text) override {
    server.push_back(std::string(text));
    order.push_back("server " + server.back().substr(0, server.back().find('\r')));
    return serverUp;
  }
  bool SendToPeer(const PeerRecord& peer, std::uint8_t type, const CString& text) override {
    peers.push_back(std::string(FormatPeerAddress(peer.address, peer.port)) + " " + std::to_string(type) + " " +
                    std::string(text));
    order.push_back("peer " + peers.back());
    return true;
  }
  void RepeatProbe(const PeerRecord& caller) override {
    order.push_back("repeat " + std::string(FormatPeerAddress(caller.address, caller.port)));
  }
  CString LocalEndpoint() override { return "5000|192.168.1.2|"; }
  // The look-ups answer at once.
  void LookUpClient(const CString& name, std::function<void(const PeerRecord&)> found) override {
    if (name == "tovik") found(PeerRecord{"10.1.1.1", "tovik", 7000});
  }
  void ReachServer(std::function<void(ServerWay&)> answer) override {
    class Way : public ServerWay {
     public:
      explicit Way(RecordingLink& link) : link_(link) {}
      bool Send(const CString& text) override { return link_.SendToServer(text); }
      CString LocalEndpoint() override { return link_.LocalEndpoint(); }

     private:
      RecordingLink& link_;
    } way(*this);
    answer(way);
  }
  CString OwnUserName() override { return "brisk"; }
  IncomingAccount Incoming() override { return account; }
  void RendezvousFailed() override { ++failures; }

  std::vector<std::string> server, peers, order;
  bool serverUp = true;
  IncomingAccount account{"c:/in/", "friend", "letmein", true};
  int failures = 0;
};

class Result : public CallBackHP2P {
 public:
  void OnHP2PSucceeded() override { ++ok; }
  void OnHP2PFailed() override { ++failed; }
  int ok = 0, failed = 0;
};

TEST(PeerRendezvous, CallerAndCalleeDatagrams) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  ASSERT_TRUE(r.Start("tovik"));
  EXPECT_EQ((std::vector<std::string>{"Dummy", "HP2P_C2S_START_REQ\r\ntovik\r\n5000|192.168.1.2|"}), link.server);
  link.server.clear();
  r.OnHP2PRequest("1.2.3.4\r\n4000");
  EXPECT_EQ((std::vector<std::string>{"Dummy", "HP2P_F2S_START_RESP\r\n1.2.3.4\r\n4000\r\nbrisk\r\n5000|192.168.1.2|"}),
            link.server);
  EXPECT_EQ(std::vector<std::string>{"1.2.3.4:4000 0 "}, link.peers);  // the probe
  // The probe goes before the answer to the server, so that this side's
  // translator is open before the caller can know where to send; the
  // repeats follow the answer.
  EXPECT_EQ((std::vector<std::string>{"server Dummy", "server HP2P_C2S_START_REQ", "peer 1.2.3.4:4000 0 ",
                                      "server Dummy", "server HP2P_F2S_START_RESP", "repeat 1.2.3.4:4000"}),
            link.order);
  EXPECT_TRUE(peers.FindPeerByAddress("1.2.3.4:4000"));
  link.serverUp = false;
  EXPECT_FALSE(r.Start("tovik"));
}

// The callee answers each announcement of a caller anew: a second 61 from
// the same caller (its first probe or answer was lost) replaces the record
// and punches again.
TEST(PeerRendezvous, ASecondRequestFromTheSameCallerReplacesItsRecordAndProbesAgain) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  r.OnHP2PRequest("1.2.3.4\r\n4000");
  // Meanwhile the record was bound to a name.
  peers.StoreByAddress("1.2.3.4:4000", PeerRecord{"1.2.3.4", "tovik", 4000});
  link.order.clear();
  r.OnHP2PRequest("1.2.3.4\r\n4000");
  EXPECT_EQ((std::vector<std::string>{"peer 1.2.3.4:4000 0 ", "server Dummy", "server HP2P_F2S_START_RESP",
                                      "repeat 1.2.3.4:4000"}),
            link.order);
  std::optional<PeerRecord> record = peers.FindPeerByAddress("1.2.3.4:4000");
  ASSERT_TRUE(record);
  EXPECT_EQ("", std::string(record->userName)) << "the old record was kept";
  EXPECT_EQ(4000, record->port);
}

TEST(PeerRendezvous, SessionInitGreetsThePeerWithTheOwnName) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  r.OnSessionInit("not read\r\n7.7.7.7\r\n7100");
  EXPECT_EQ(std::vector<std::string>{"7.7.7.7:7100 52 brisk"}, link.peers);
  std::optional<PeerRecord> record = peers.FindPeerByAddress("7.7.7.7:7100");
  ASSERT_TRUE(record);
  EXPECT_EQ("7.7.7.7", std::string(record->address));
}

TEST(PeerRendezvous, ResultSetsTheCurrentPeerOrFails) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  Result result;
  r.SetCallback(&result);
  r.Start("tovik");
  r.OnHP2PResult("fail");
  EXPECT_EQ(1, result.failed);
  EXPECT_EQ(1, link.failures);
  r.OnHP2PResult("success\r\n5.6.7.8\r\n0900");
  EXPECT_EQ(1, result.ok);
  PeerRecord current = peers.CurrentPeer();
  EXPECT_EQ("tovik", std::string(current.userName));
  EXPECT_EQ(900, current.port);
  EXPECT_TRUE(peers.FindPeerByAddress("5.6.7.8:0900"));  // under both keys
  EXPECT_TRUE(peers.FindPeerByAddress("5.6.7.8:900"));
}

TEST(PeerRendezvous, AnnouncedPeerKeepsAnExistingRecord) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  peers.StoreByAddress("1.1.1.1:5", PeerRecord{"1.1.1.1", "old", 5});
  r.OnHP2PPeer("1.1.1.1\r\n5");
  EXPECT_EQ("old", std::string(peers.FindPeerByAddress("1.1.1.1:5")->userName));
  r.OnHP2PPeer("2.2.2.2\r\n6");
  EXPECT_TRUE(peers.FindPeerByAddress("2.2.2.2:6"));
}

TEST(PeerRendezvous, SessionHelloBindsOnlyTheAwaitedPeerOnce) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  r.OnSessionHello("9.9.9.9:1", "mallory");
  EXPECT_FALSE(peers.FindPeerByAddress("9.9.9.9:1"));
  r.Start("tovik");
  r.OnSessionHello("3.3.3.3:3", "tovik");
  r.OnSessionHello("9.9.9.9:1", "mallory");
  EXPECT_EQ("tovik", std::string(peers.FindPeerByAddress("3.3.3.3:3")->userName));
  EXPECT_FALSE(peers.FindPeerByAddress("9.9.9.9:1"));
}

TEST(PeerRendezvous, HellosNeedANamedRecord) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  r.OnHello("8.8.8.8:8", "tovik");  // not known by name yet
  EXPECT_TRUE(link.peers.empty());
  r.OnConnectPeer("tovik");
  EXPECT_EQ(std::vector<std::string>{"10.1.1.1:7000 50 brisk"}, link.peers);
  r.OnHello("8.8.8.8:8", "tovik");
  EXPECT_EQ("10.1.1.1:7000 51 brisk", link.peers.back());
  EXPECT_TRUE(peers.FindPeerByAddress("8.8.8.8:8"));
  r.OnConnectPeer("nobody");
  EXPECT_EQ(2u, link.peers.size());
}

TEST(PeerRendezvous, FolderLoginTable) {
  struct Case {
    const char* body;
    bool enabled;
    const char* folder;
    const char* answer;
  } cases[] = {
      {"friend\r\nletmein", true, "c:/in/", "success"},
      {"friend\r\nLetmein", true, "c:/in/", "fail"},
      {"Friend\r\nletmein", true, "c:/in/", "fail"},
      {"friend", true, "c:/in/", "fail"},
      {"friend\r\nletmein", false, "c:/in/", "fail"},
      {"friend\r\nletmein", true, "", "fail"},
  };
  for (const Case& c : cases) {
    PeerDirectory peers;
    RecordingLink link;
    link.account.enabled = c.enabled;
    link.account.folder = c.folder;
    PeerRendezvous r(peers, link);
    r.OnFolderLogin("4.4.4.4:4", c.body);  // unknown source: no answer
    EXPECT_TRUE(link.peers.empty());
    peers.StoreByAddress("4.4.4.4:4", PeerRecord{"4.4.4.4", "", 4});
    r.OnFolderLogin("4.4.4.4:4", c.body);
    ASSERT_EQ(1u, link.peers.size());
    EXPECT_EQ(std::string("4.4.4.4:4 105 ") + c.answer, link.peers[0]) << c.body;
    EXPECT_EQ(std::string(c.answer) == "success", r.LoggedIn("4.4.4.4:4"));
  }
}

// This side's requests are known by source and file: a file info of
// another file, or from another source, was not asked for; a refusal,
// which names no file, answers any request to its source. The chosen file
// waits for a source's last request: a file asked of it before is no
// longer asked for, one asked of another source still is.
TEST(PeerRendezvous, WhatThisSideAskedFor) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  r.MarkAskedFor("4.4.4.4:4", "/old.txt");
  r.MarkAskedFor("4.4.4.4:44", "/a.txt");
  r.MarkAskedFor("4.4.4.4:4", "/a.txt");
  struct Case {
    const char* from;
    const char* file;  // null: any
    bool asked;
  } cases[] = {
      {"4.4.4.4:4", "/a.txt", true},    {"4.4.4.4:4", "/old.txt", false}, {"4.4.4.4:4", "/c.txt", false},
      {"4.4.4.4:4", "/A.txt", false},   {"4.4.4.4:44", "/a.txt", true},   {"4.4.4.4:444", "/a.txt", false},
      {"4.4.4.4:4", nullptr, true},     {"4.4.4.4:444", nullptr, false},  {"4.4.4.4:", nullptr, false},
  };
  for (const Case& c : cases) {
    const bool asked = c.file != nullptr ? r.AskedFor(c.from, c.file) : r.AskedFor(c.from);
    EXPECT_EQ(c.asked, asked) << c.from << " " << (c.file != nullptr ? c.file : "(any)");
  }
}

// Replies come while the login waits (once it has sent its request): only
// the current peer's counts, whatever a stranger answers.
TEST(PeerRendezvous, FolderLoginReplyCountsOnlyFromTheCurrentPeer) {
  class ReplyingLink : public RecordingLink {
   public:
    bool SendToPeer(const PeerRecord& peer, std::uint8_t type, const CString& text) override {
      RecordingLink::SendToPeer(peer, type, text);
      if (type == kFolderLoginType && rendezvous != nullptr) rendezvous->OnFolderLoginReply(from, "success");
      return true;
    }
    PeerRendezvous* rendezvous = nullptr;
    CString from;
  };
  struct Case {
    const char* from;
    bool accepted;
  } cases[] = {
      {"6.6.6.6:6", false},  // a stranger
      {"5.5.5.6:5", false},  // the current peer's port at another address
      {"5.5.5.5:6", false},  // the current peer's address from another port
      {"5.5.5.5:5", true},   // the current peer
  };
  for (const Case& c : cases) {
    PeerDirectory peers;
    ReplyingLink link;
    PeerRendezvous r(peers, link);
    link.rendezvous = &r;
    link.from = c.from;
    peers.SetCurrentPeer(PeerRecord{"5.5.5.5", "tovik", 5});
    EXPECT_EQ(c.accepted, r.AuthenticatePeerFolder("friend", "letmein", 300)) << "a success from " << c.from;
    EXPECT_EQ("5.5.5.5:5 104 friend\r\nletmein", link.peers.back());
  }
}

// A reply with an empty body is no answer: the login waits on for its whole
// time and is then refused. (The reply comes while the request is sent,
// so it is there at the first look.)
TEST(PeerRendezvous, AnEmptyFolderLoginReplyKeepsTheLoginWaiting) {
  class EmptyReplyLink : public RecordingLink {
   public:
    bool SendToPeer(const PeerRecord& peer, std::uint8_t type, const CString& text) override {
      RecordingLink::SendToPeer(peer, type, text);
      if (type == kFolderLoginType && rendezvous != nullptr) rendezvous->OnFolderLoginReply("5.5.5.5:5", "");
      return true;
    }
    PeerRendezvous* rendezvous = nullptr;
  };
  PeerDirectory peers;
  EmptyReplyLink link;
  PeerRendezvous r(peers, link);
  link.rendezvous = &r;
  peers.SetCurrentPeer(PeerRecord{"5.5.5.5", "tovik", 5});
  constexpr std::uint32_t kWaitMs = 300;
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(r.AuthenticatePeerFolder("friend", "letmein", kWaitMs));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  // A lower bound only: a loaded machine makes the wait longer, never shorter.
  EXPECT_GE(waited.count(), static_cast<long long>(kWaitMs) - 20) << "the empty reply ended the wait";
}

// The wait for the folder's answer ends as soon as the caller gives it up,
// with the login refused, long before its time-out.
TEST(PeerRendezvous, FolderLoginWaitEndsWhenAbandoned) {
  PeerDirectory peers;
  RecordingLink link;
  PeerRendezvous r(peers, link);
  peers.SetCurrentPeer(PeerRecord{"5.5.5.5", "tovik", 5});
  std::atomic<bool> abandon{false};
  std::atomic<bool> result{true};
  std::thread waiter([&] { result = r.AuthenticatePeerFolder("friend", "letmein", 600000, &abandon); });
  auto began = std::chrono::steady_clock::now();
  abandon = true;
  waiter.join();
  EXPECT_FALSE(result.load());
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(orvo::test::ScaledWaitMs(60000)))
      << "the wait ran on";
  EXPECT_EQ("5.5.5.5:5 104 friend\r\nletmein", link.peers.back());
}

}  // namespace
