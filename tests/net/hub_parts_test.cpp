// Small parts of the hub: peers, the reconnect pause, the service defaults.
#include "PeerDirectory.h"
#include "ReconnectPause.h"
#include "ServerSettings.h"

#include <gtest/gtest.h>

using namespace orvo::net;

TEST(PeerDirectory, ResolveCreatesOnceAndCopiesOut) {
  PeerDirectory peers;
  EXPECT_FALSE(peers.FindPeerByAddress("10.1.2.3:4567"));
  PeerRecord r = peers.ResolvePeer("10.1.2.3:4567");
  EXPECT_EQ("10.1.2.3", std::string(r.address));
  EXPECT_EQ(4567, r.port);
  r.port = 1;  // a copy: the stored record is unchanged
  EXPECT_EQ(4567, peers.FindPeerByAddress("10.1.2.3:4567")->port);
  PeerRecord named;
  named.userName = "tovik";
  peers.StoreByName("tovik", named);
  EXPECT_EQ("tovik", std::string(peers.FindPeerByName("tovik")->userName));
  peers.Clear();
  EXPECT_EQ(0u, peers.NameCount() + peers.AddressCount());
}

TEST(ReconnectPause, GrowsOnlyWhileConnectionsBringNothing) {
  ReconnectPause pause;
  EXPECT_EQ(0u, pause.After(3, 0));
  EXPECT_EQ(kFirstEmptyPauseMs, pause.After(0, 0));
  EXPECT_EQ(2 * kFirstEmptyPauseMs, pause.After(0, 0));
  for (int i = 0; i < 20; ++i) pause.After(0, 10);
  EXPECT_EQ(kLongestEmptyPauseMs, pause.After(0, 0));
  EXPECT_EQ(0u, pause.After(1, 0));
  EXPECT_EQ(kFirstEmptyPauseMs, pause.After(0, 0));
}

// An idle connection that the service, or a proxy on the way, ends after a
// while brought no frame but is no spin: the reader connects again at once,
// however often that happens, for a pause would leave the program
// unreachable each time. One that ended sooner than the longest pause
// still counts as empty.
TEST(ReconnectPause, AConnectionThatStayedOpenIsFollowedAtOnce) {
  ReconnectPause pause;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(0u, pause.After(0, 60000)) << "idle connection " << i;
  EXPECT_EQ(0u, pause.After(0, kLongestEmptyPauseMs));
  EXPECT_EQ(kFirstEmptyPauseMs, pause.After(0, kLongestEmptyPauseMs - 1));
  EXPECT_EQ(2 * kFirstEmptyPauseMs, pause.After(0, 0));
  EXPECT_EQ(0u, pause.After(0, 120000));
  EXPECT_EQ(kFirstEmptyPauseMs, pause.After(0, 0)) << "the growth starts again after one that stayed open";
}

TEST(ServerSettings, DefaultsPointAtTheService) {
  ServerSettings s;
  EXPECT_EQ(80, s.webServicePort);
  EXPECT_EQ(4445, s.rendezvousPort);
  EXPECT_TRUE(s.webServiceHost.IsEmpty());
  FillServerSettingsDefaults(s);
  EXPECT_EQ(1, s.flag);
  EXPECT_EQ(std::string(kDefaultWebServiceHost), std::string(s.webServiceHost));
  EXPECT_EQ(s.webServiceHost, s.rendezvousHost);
  EXPECT_EQ(std::string(kDefaultConferenceHost), std::string(s.conferenceHost));
  EXPECT_EQ("tovik", std::string(s.userName));
  EXPECT_EQ("lumo", std::string(s.password));
}
