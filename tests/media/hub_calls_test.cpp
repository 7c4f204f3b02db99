// The hub's call wiring: the dispatcher's rows reach the managers with the
// sender's own address, and only callers the service announced may ring.
#include "HubCalls.h"
#include "call_fakes.h"

#include <gtest/gtest.h>

namespace orvo::media {
namespace {

using net::MessageChannel;
using test::RecordingSender;
using test::RecordingWindow;

struct Hub {
  Hub() {
    dispatcher.SetRunning(true);
    // As the hub wires them: the dispatcher's server rows tell what is
    // attached to the hub.
    for (std::uint8_t type : {61, 63, 64}) {
      dispatcher.SetTextHandler(type, [this, type](const CString&, const CString& text) {
        attachments.NoteServerText(type, text);
      });
    }
    calls.Voice().SetEventSink(&window);
    calls.Video().SetEventSink(&window);
    calls.Voice().SetAudioPath(std::make_unique<test::RecordingAudioPath>());
    calls.Video().SetAudioPath(std::make_unique<test::RecordingAudioPath>());
    calls.Voice().Session().SetRingSoundFactory(nullptr);
    calls.Video().Session().SetRingSoundFactory(nullptr);
  }
  void Receive(MessageChannel channel, const char* from, std::uint8_t type, const std::string& body) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    dispatcher.Dispatch(channel, from, type, bytes, int(body.size()));
  }
  net::MessageDispatcher dispatcher;
  RecordingSender sender;
  net::PeerDirectory peers;
  RecordingWindow window;
  net::HubAttachPoint attachments;
  HubCalls calls{dispatcher, sender, peers, attachments};
};

TEST(HubCalls, OnlyCallersTheServiceAnnouncedMayRing) {
  struct Case {
    const char* what;
    MessageChannel channel;
    std::uint8_t type;
    const char* announcement;
    bool rings;
  };
  const Case cases[] = {
      {"61 on the push channel", MessageChannel::Push, 61, "10.0.0.1\r\n5001", true},
      {"64 from the rendezvous server", MessageChannel::RendezvousDatagram, 64, "10.0.0.1\r\n5001\r\n", true},
      {"61 for another port", MessageChannel::Push, 61, "10.0.0.1\r\n5002", false},
      {"64 from a peer's datagram", MessageChannel::PeerDatagram, 64, "10.0.0.1\r\n5001", false},
      {"61 without a port", MessageChannel::Push, 61, "10.0.0.1", false},
      {"61 with a port out of range", MessageChannel::Push, 61, "10.0.0.1\r\n99999999999999", false},
      {"63 is no announcement of a caller", MessageChannel::Push, 63, "success\r\n10.0.0.1\r\n5001", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hub hub;
    hub.Receive(c.channel, c.channel == MessageChannel::Push ? "" : "1.2.3.4:4445", c.type, c.announcement);
    hub.Receive(MessageChannel::PeerDatagram, "10.0.0.1:5001", 70, "Voice call");
    hub.Receive(MessageChannel::PeerDatagram, "10.0.0.1:5001", 80, "bw:20\r\nmsg:Video call");
    const auto events = hub.window.Take();
    EXPECT_EQ(events.size(), c.rings ? 2u : 0u);
    hub.calls.Voice().DenyChat(net::PeerFromAddressText("10.0.0.1:5001"));
    hub.calls.Video().DenyCall(net::PeerFromAddressText("10.0.0.1:5001"));
  }
}

TEST(HubCalls, RequestsAreAnsweredAtTheirSource) {
  Hub hub;
  net::PeerRecord known;
  known.address = "192.168.7.7";  // where getClient said the peer is
  known.userName = "alice";
  known.port = 7000;
  hub.peers.StoreByAddress("10.0.0.1:5001", known);
  hub.Receive(MessageChannel::Push, "", 64, "10.0.0.1\r\n5001");
  hub.Receive(MessageChannel::PeerDatagram, "10.0.0.1:5001", 70, "Voice call");
  EXPECT_EQ(hub.window.Take(), std::vector<std::string>{"request:10.0.0.1:5001:Voice call"});
  hub.calls.Voice().AcceptChat(net::PeerFromAddressText("10.0.0.1:5001"));
  const auto sent = hub.sender.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].to, "10.0.0.1:5001") << "answered where it came from";
  EXPECT_TRUE(hub.calls.Voice().InChat());
  // Stopping the hub ends the call (72 sent) and forgets the announcements.
  hub.attachments.Stopping();
  EXPECT_FALSE(hub.calls.Voice().InChat());
  EXPECT_EQ(hub.sender.Take().size(), 1u);
  EXPECT_FALSE(hub.calls.WasAnnounced("10.0.0.1:5001"));
}

// Calls that went are no longer told: an announcement or a stop of the
// hub after that reaches nothing.
TEST(HubCalls, CallsThatWentAreDetachedFromTheHub) {
  net::MessageDispatcher dispatcher;
  RecordingSender sender;
  net::PeerDirectory peers;
  net::HubAttachPoint attachments;
  {
    HubCalls calls{dispatcher, sender, peers, attachments};
    attachments.NoteServerText(64, "10.0.0.1\r\n5001");
    EXPECT_TRUE(calls.WasAnnounced("10.0.0.1:5001"));
  }
  attachments.NoteServerText(64, "10.0.0.2\r\n5001");
  attachments.Stopping();
  EXPECT_TRUE(sender.Take().empty());
}

TEST(HubCalls, NothingIsNotedWhileTheHubDoesNotRun) {
  Hub hub;
  hub.dispatcher.SetRunning(false);
  hub.Receive(MessageChannel::Push, "", 61, "10.0.0.1\r\n5001");
  EXPECT_FALSE(hub.calls.WasAnnounced("10.0.0.1:5001"));
}

}  // namespace
}  // namespace orvo::media
