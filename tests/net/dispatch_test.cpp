// The dispatcher: every type from every kind of source, running or not.
#include "MessageDispatcher.h"
#include "MessageText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace orvo::net;

namespace {

// What the tests expect of each type, written out apart from the route table so that a wrong row
// there shows up. Type 130 is in neither of the first two sets because its source is the
// assembler; the byte set cuts across the sources.
const std::set<int> kServerTypes = {1, 2, 3, 4, 61, 63, 64};
const std::set<int> kPeerTypes = {50, 51, 52, 70, 71, 72, 80, 81, 82, 101, 102, 103, 104, 105, 129, 206};
const std::set<int> kByteTypes = {102, 103, 129, 130, 206};
const MessageChannel kChannels[] = {MessageChannel::Push, MessageChannel::RendezvousDatagram,
                                    MessageChannel::PeerDatagram, MessageChannel::Assembler};

struct Recorded {
  int type;
  std::string from;
  std::string body;
};

// A dispatcher whose every slot records what reaches it.
class DispatchTest : public ::testing::Test {
 protected:
  // Fills the slots from the route table itself, by the body kind of each row, so a message that
  // gets past the dispatcher's checks leaves a record. A test may put its own handler in a slot
  // afterwards.
  void SetUp() override {
    for (int i = 0; i < kMessageRouteCount; ++i) {
      // A copy for the handlers to capture by value: they run long after this loop has ended.
      int type = kMessageRoutes[i].type;
      if (kMessageRoutes[i].body == BodyKind::Text) {
        ASSERT_TRUE(dispatcher.SetTextHandler(static_cast<std::uint8_t>(type), [this, type](const CString& from, const CString& text) {
          got.push_back({type, std::string(from), std::string(text)});
        }));
      } else {
        ASSERT_TRUE(dispatcher.SetByteHandler(static_cast<std::uint8_t>(type), [this, type](const CString& from, const std::uint8_t* b, int n) {
          // The length is passed on, so a zero byte inside a byte body would stay in the record.
          got.push_back({type, std::string(from), std::string(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n))});
        }));
      }
    }
  }
  MessageDispatcher dispatcher;
  std::vector<Recorded> got;
};

// The expected admission rule, for a running dispatcher. Server types may come by push or as a
// rendezvous datagram, peer types as a peer datagram, and 130 from the assembler; a type outside
// the sets is refused everywhere.
bool Accepted(int type, MessageChannel channel) {
  if (kServerTypes.count(type)) return channel == MessageChannel::Push || channel == MessageChannel::RendezvousDatagram;
  if (kPeerTypes.count(type)) return channel == MessageChannel::PeerDatagram;
  if (type == 130) return channel == MessageChannel::Assembler;
  return false;
}

}  // namespace

TEST(MessageRoutes, TableHasEveryTypeWithItsSourceAndBody) {
  // 7 server types, 16 peer types and type 130 make 24 rows. With the loop below finding a route
  // for each of these 24 and for no other value, a missing or an extra row fails the test.
  EXPECT_EQ(static_cast<int>(kServerTypes.size() + kPeerTypes.size() + 1), kMessageRouteCount);
  for (int type = 0; type < 256; ++type) {
    const MessageRoute* route = FindMessageRoute(static_cast<std::uint8_t>(type));
    bool known = kServerTypes.count(type) || kPeerTypes.count(type) || type == 130;
    // An assertion that stops the test, since the body kind is read through the pointer next.
    ASSERT_EQ(known, route != nullptr) << type;
    if (route) {
      EXPECT_EQ(kByteTypes.count(type) ? BodyKind::Bytes : BodyKind::Text, route->body) << type;
    }
  }
}

// Runs 2 × 256 × 4 = 2048 dispatches. The record is cleared before each, so its size alone tells
// whether this one message reached a handler.
TEST_F(DispatchTest, EveryTypeFromEveryChannelRunningAndNot) {
  const std::uint8_t body[] = {'h', 'i'};
  for (bool running : {false, true}) {
    dispatcher.SetRunning(running);
    for (int type = 0; type < 256; ++type) {
      for (MessageChannel channel : kChannels) {
        got.clear();
        DispatchResult r = dispatcher.Dispatch(channel, "1.2.3.4:5", static_cast<std::uint8_t>(type), body, 2);
        bool expected = running && Accepted(type, channel);
        ASSERT_EQ(expected ? 1u : 0u, got.size()) << type << " " << ChannelName(channel) << " " << running;
        if (expected) {
          EXPECT_EQ(DispatchResult::Handled, r);
          EXPECT_EQ(type, got[0].type);
          EXPECT_EQ("hi", got[0].body);
          EXPECT_EQ("1.2.3.4:5", got[0].from);
        } else if (!running) {
          // When stopped, NotRunning is the answer even for an unknown type or a wrong channel, so
          // the running state takes precedence over the route.
          EXPECT_EQ(DispatchResult::NotRunning, r);
        }
      }
    }
  }
}

TEST_F(DispatchTest, ServerMessagesNeverOpenPeerWork) {
  dispatcher.SetRunning(true);
  const std::uint8_t body[] = {'x'};
  // A 102 on the push channel must not reach the file receiver, a datagram
  // of type 2 from a peer must not start a relayed request.
  EXPECT_EQ(DispatchResult::WrongChannel, dispatcher.Dispatch(MessageChannel::Push, "", 102, body, 1));
  // WrongChannel, and not NoHandler, shows that the source was what stopped the message: SetUp has
  // filled the slots of these types.
  EXPECT_EQ(DispatchResult::WrongChannel, dispatcher.Dispatch(MessageChannel::PeerDatagram, "9.9.9.9:1", 2, body, 1));
  EXPECT_EQ(DispatchResult::WrongChannel, dispatcher.Dispatch(MessageChannel::PeerDatagram, "9.9.9.9:1", 130, body, 1));
  EXPECT_TRUE(got.empty());
}

TEST_F(DispatchTest, PacketsWithoutATypeByteAreDropped) {
  dispatcher.SetRunning(true);
  // The first byte of a packet is its type. No bytes, or a null pointer whatever its length, is
  // malformed; a lone type byte is a whole message with an empty body.
  const std::uint8_t one[] = {1};
  EXPECT_EQ(DispatchResult::Malformed, dispatcher.DispatchPacket(MessageChannel::Push, "", one, 0));
  EXPECT_EQ(DispatchResult::Malformed, dispatcher.DispatchPacket(MessageChannel::Push, "", nullptr, 5));
  EXPECT_EQ(DispatchResult::Handled, dispatcher.DispatchPacket(MessageChannel::Push, "", one, 1));
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ("", got[0].body);
}

TEST_F(DispatchTest, TextBodiesEndAtAZeroByte) {
  dispatcher.SetRunning(true);
  // Type 1 has a text body, which ends at the first zero: of the four bytes after the type, the
  // handler sees "bo" and the last 'b' is lost.
  const std::uint8_t packet[] = {1, 'b', 'o', 0, 'b'};
  dispatcher.DispatchPacket(MessageChannel::Push, "", packet, 5);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ("bo", got[0].body);
}

// A handler that ends the run (a failed rendezvous, from message 63) does
// so at once, without waiting for itself: every later message is dropped,
// the calls' among them.
TEST_F(DispatchTest, AHandlerThatStopsAdmittingDropsWhatFollows) {
  dispatcher.SetRunning(true);
  // Takes the place of the recording handler from SetUp. It calls back into the dispatcher from
  // inside Dispatch, so StopAdmitting must not wait for handlers under way, or this test would
  // hang.
  ASSERT_TRUE(dispatcher.SetTextHandler(63, [this](const CString&, const CString& text) {
    got.push_back({63, "", std::string(text)});
    dispatcher.StopAdmitting();
  }));
  const std::uint8_t fail[] = {'f', 'a', 'i', 'l'};
  // The message that stops the run still counts as handled; the stop applies from the next one.
  EXPECT_EQ(DispatchResult::Handled, dispatcher.Dispatch(MessageChannel::Push, "", 63, fail, 4));
  EXPECT_FALSE(dispatcher.IsRunning());
  // Each of these comes by its proper channel, so the stopped state is the one reason left to
  // refuse it.
  for (int type : {70, 71, 72, 80, 81, 82, 129, 206}) {
    EXPECT_EQ(DispatchResult::NotRunning, dispatcher.Dispatch(MessageChannel::PeerDatagram, "1.2.3.4:5",
                                                              static_cast<std::uint8_t>(type), fail, 4))
        << type;
  }
  EXPECT_EQ(DispatchResult::NotRunning, dispatcher.Dispatch(MessageChannel::Assembler, "", 130, fail, 4));
  EXPECT_EQ(1u, got.size());
}

TEST(MessageDispatcher, EmptySlotDropsAndWrongKindIsRefused) {
  MessageDispatcher dispatcher;
  dispatcher.SetRunning(true);
  // Type 2 may come by push, so the message passes the route check and fails at the empty slot.
  EXPECT_EQ(DispatchResult::NoHandler, dispatcher.Dispatch(MessageChannel::Push, "", 2, nullptr, 0));
  // A slot takes the handler kind of its route: 102 carries bytes and 1 carries text, so both are
  // refused the other kind, and 7 has no route to hang a handler on.
  EXPECT_FALSE(dispatcher.SetTextHandler(102, [](const CString&, const CString&) {}));
  EXPECT_FALSE(dispatcher.SetByteHandler(1, [](const CString&, const std::uint8_t*, int) {}));
  EXPECT_FALSE(dispatcher.SetTextHandler(7, [](const CString&, const CString&) {}));
}

// A run of line ends separates once and gives no empty line. FirstLine stops at the first line
// end, even at the very start: for the third case it gives an empty text, while SplitLines begins
// with "a".
TEST(MessageText, LinesSplitAtRunsOfLineEnds) {
  struct Case { const char* text; std::vector<std::string> lines; const char* first; };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, "a"},
      {"a\r\n\r\nb", {"a", "b"}, "a"},
      {"\r\na\nb\r", {"a", "b"}, ""},
      {"whole", {"whole"}, "whole"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<CString> lines = SplitLines(c.text);
    ASSERT_EQ(c.lines.size(), lines.size()) << c.text;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(c.lines[i], std::string(lines[i]));
    EXPECT_EQ(std::string(c.first), std::string(FirstLine(c.text)));
  }
}
