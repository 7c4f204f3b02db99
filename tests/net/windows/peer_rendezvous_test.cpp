// Rendezvous, hellos and the incoming-folder login between two hubs on
// loopback, through the stand-in's rendezvous server.
#include "peer_hubs.h"
#include "wait_until.h"

#include <atomic>
#include <memory>

using namespace orvo::net;
using namespace orvo::test;

namespace {

CString KeyOf(const PeerRecord& r) { return FormatPeerAddress(r.address, r.port); }

CString Local(int port) { return FormatPeerAddress("127.0.0.1", port); }

TEST_F(PeerHubsTest, RendezvousLeavesBothSidesKnowingEachOther) {
  long since = standin.LastSeq();
  ASSERT_TRUE(Connect(caller, waiter));
  PeerRecord current = caller.Peers().CurrentPeer();
  EXPECT_EQ("tovik", std::string(current.userName));
  EXPECT_EQ(main.Transport().LocalPort(), current.port);
  EXPECT_TRUE(caller.FindPeerByAddress(KeyOf(current)));
  // The main hub stored the caller under the address the server saw.
  EXPECT_TRUE(main.FindPeerByAddress(Local(caller.Transport().LocalPort())));
  std::string request = standin.Wait("rendezvous", since, "&what=start-request", 5);
  EXPECT_NE(std::string::npos, request.find("\"callee\": \"tovik\""));
  EXPECT_FALSE(standin.Wait("rendezvous", since, "&what=start-response", 5).empty());
}

// The failure comes as message 63 from the rendezvous server: the hub
// leaves its running state, and the call messages that follow (a caller
// window's slots) are dropped like every other.
TEST_F(PeerHubsTest, ARendezvousWithAnAbsentUserFails) {
  std::atomic<int> delivered{0};
  for (std::uint8_t type : {70, 71, 72, 80, 81, 82})
    caller.Dispatcher().SetTextHandler(type, [&delivered](const CString&, const CString&) { ++delivered; });
  for (std::uint8_t type : {129, 130, 206})
    caller.Dispatcher().SetByteHandler(type, [&delivered](const CString&, const std::uint8_t*, int) { ++delivered; });
  caller.SetHP2PCallback(&waiter);
  ASSERT_TRUE(caller.StartHP2P("nobody"));
  EXPECT_EQ(2, waiter.Wait(20));
  EXPECT_FALSE(caller.IsRunning());
  EXPECT_FALSE(caller.FileReceivers().WatchdogRunning());
  const std::uint8_t body[] = {'x'};
  for (std::uint8_t type : {70, 71, 72, 80, 81, 82, 129, 206})
    caller.OnMessage(MessageChannel::PeerDatagram, Local(main.Transport().LocalPort()), type, body, 1);
  caller.OnMessage(MessageChannel::Assembler, "", 130, body, 1);
  EXPECT_EQ(0, delivered.load()) << "call messages delivered after the failed rendezvous";
}

TEST_F(PeerHubsTest, FolderLoginAnswersSuccessOnlyForTheIncomingAccount) {
  ASSERT_TRUE(Connect(caller, waiter));
  EXPECT_FALSE(caller.AuthenticatePeerFolder("friend", "wrong"));
  EXPECT_FALSE(caller.AuthenticatePeerFolder("Friend", "letmein"));
  EXPECT_TRUE(caller.AuthenticatePeerFolder("friend", "letmein"));
  EXPECT_TRUE(main.Rendezvous().LoggedIn(Local(caller.Transport().LocalPort())));
  // Switched off, the folder answers "fail" whatever the account.
  main.EnableIncomingFolder(0);
  EXPECT_FALSE(caller.AuthenticatePeerFolder("friend", "letmein"));
  EXPECT_FALSE(main.Rendezvous().LoggedIn(Local(caller.Transport().LocalPort())));
}

TEST_F(PeerHubsTest, HellosBindTheSourceAddressesBothWays) {
  Communicator other;
  Configure(other, "brisk", "brisk");
  long since = standin.LastSeq();
  ASSERT_TRUE(other.Start());
  ASSERT_FALSE(standin.Wait("push-open", since, "&user=brisk", 30).empty());
  int mainPort = main.Transport().LocalPort(), otherPort = other.Transport().LocalPort();
  ASSERT_EQ(200, standin.Post("/control/endpoint?user=tovik&address=127.0.0.1&port=" + std::to_string(mainPort)));
  ASSERT_EQ(200, standin.Post("/control/endpoint?user=brisk&address=127.0.0.1&port=" + std::to_string(otherPort)));
  // The main hub learns of brisk (getClient) and says hello: brisk does not
  // know tovik by name yet, so nothing is bound there.
  ASSERT_EQ(200, standin.Post("/control/push?user=tovik&type=1", "brisk"));
  ASSERT_TRUE(WaitUntil([&] { return main.FindPeerByName("brisk").has_value(); }));
  // Now brisk learns of tovik: 50 to tovik, which binds and answers 51.
  ASSERT_EQ(200, standin.Post("/control/push?user=brisk&type=1", "tovik"));
  ASSERT_TRUE(WaitUntil([&] { return other.FindPeerByAddress(Local(mainPort)).has_value(); }));
  std::optional<PeerRecord> atOther = other.FindPeerByAddress(Local(mainPort));
  ASSERT_TRUE(atOther);
  EXPECT_EQ("tovik", std::string(atOther->userName));
  std::optional<PeerRecord> atMain = main.FindPeerByAddress(Local(otherPort));
  ASSERT_TRUE(atMain);
  EXPECT_EQ("brisk", std::string(atMain->userName));
  other.Stop();
}

TEST_F(PeerHubsTest, ASessionHelloBindsOnlyWhileWaitingAndOnce) {
  // Message 3 makes brisk's hub greet the main hub with 52; the main hub
  // waits for no peer, so the greeting binds nothing.
  Communicator other;
  Configure(other, "brisk", "brisk");
  long since = standin.LastSeq();
  ASSERT_TRUE(other.Start());
  ASSERT_FALSE(standin.Wait("push-open", since, "&user=brisk", 30).empty());
  int mainPort = main.Transport().LocalPort(), otherPort = other.Transport().LocalPort();
  // A datagram of brisk's that follows the greeting from the same socket
  // arrives after it: a recorder in a call's slot of the main hub (no call
  // runs here) tells when.
  auto followed = std::make_shared<std::atomic<bool>>(false);
  const CString otherAddress = Local(otherPort);
  main.Dispatcher().SetTextHandler(kChatRequestType, [followed, otherAddress](const CString& from, const CString&) {
    if (from == otherAddress) *followed = true;
  });
  std::string body = "x\r\n127.0.0.1\r\n" + std::to_string(mainPort);
  ASSERT_EQ(200, standin.Post("/control/push?user=brisk&type=3", body));
  // brisk's reader hands its frames on one after another: once the record
  // of the next frame (64) is there, the greeting has gone.
  ASSERT_EQ(200, standin.Post("/control/push?user=brisk&type=64", "10.9.9.9\r\n9"));
  ASSERT_TRUE(WaitUntil([&] { return other.FindPeerByAddress("10.9.9.9:9").has_value(); }))
      << "brisk's hub did not handle the frame after message 3";
  ASSERT_TRUE(other.FindPeerByAddress(Local(mainPort)));
  ASSERT_TRUE(other.Transport().SendCStr(PeerRecord{"127.0.0.1", "", mainPort}, kChatRequestType, "after"));
  ASSERT_TRUE(WaitUntil([&] { return followed->load(); })) << "the datagram after the greeting did not arrive";
  EXPECT_FALSE(main.FindPeerByAddress(Local(otherPort)));
  other.Stop();
}

}  // namespace
