// Fragments of large messages: cutting, numbering and reassembly per peer.
#include "FragmentQueueLoop.h"
#include "PacketAssembler.h"
#include "PacketSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <utility>
#include <vector>

using namespace orvo::net;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The pattern repeats every 256 bytes, which no fragment's share of data is a multiple of, so
// swapped or shifted fragments change the result. The seed tells messages apart.
Bytes Message(int length, int seed = 1) {
  Bytes b(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + seed);
  return b;
}

PeerRecord Peer(const char* address, int port) {
  PeerRecord p;
  p.address = address;
  p.port = port;
  return p;
}

// Empties the splitter's queue, so fragments left there from an earlier Split would come out in
// front of this message's. Callers start with an empty queue.
std::vector<Bytes> Cut(PacketSplitter& splitter, const PeerRecord& peer, const Bytes& message) {
  EXPECT_TRUE(splitter.Split(peer, message.data(), static_cast<int>(message.size())));
  std::vector<Bytes> out;
  while (auto f = splitter.PopFragment()) out.push_back(f->bytes);
  return out;
}

// A first fragment written out field by field.
Bytes First(std::uint16_t seq, std::uint16_t count, Bytes data) {
  // Little-endian number with the top bit set as the mark of a first fragment, then the fragment
  // count: First(5, 3, {1}) gives the bytes 05 80 03 00 01.
  Bytes b = {static_cast<std::uint8_t>(seq & 0xFF), static_cast<std::uint8_t>((seq >> 8) | 0x80),
             static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}
Bytes Further(std::uint16_t seq, Bytes data) {
  // The number alone, without mark or count: Further(40, {9}) gives 28 00 09.
  Bytes b = {static_cast<std::uint8_t>(seq & 0xFF), static_cast<std::uint8_t>(seq >> 8)};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Keeps a copy of each rebuilt message with the sender it was credited to, in order of completion.
struct Collector : CallBackAssembler {
  std::vector<std::pair<std::string, Bytes>> got;
  void OnAssembled(const CString& from, std::uint8_t type, const std::uint8_t* data, int length) override {
    EXPECT_EQ(130, type);
    got.emplace_back(std::string(from), Bytes(data, data + length));
  }
};

}  // namespace

// A datagram holds 511 bytes. The first has a 4-byte header and room for 507, each further one a
// 2-byte header and room for 509, so 1016 = 507 + 509 fills two and one byte more needs a third.
// An empty message still sends its header.
TEST(PacketSplitter, SizesAndCountsAtTheBoundaries) {
  struct Case { int length; std::vector<std::size_t> sizes; };
  const Case cases[] = {
      {0, {4}},
      {1, {5}},
      {507, {511}},
      {508, {511, 3}},
      {1016, {511, 511}},
      {1017, {511, 511, 3}},
  };
  for (const Case& c : cases) {
    PacketSplitter splitter;
    splitter.SetMaximumFragmentSize(kTransportFragmentSize);
    std::vector<Bytes> frags = Cut(splitter, Peer("10.0.0.1", 5000), Message(c.length));
    ASSERT_EQ(c.sizes.size(), frags.size()) << c.length;
    for (std::size_t i = 0; i < frags.size(); ++i) EXPECT_EQ(c.sizes[i], frags[i].size()) << c.length;
    // The count the receiver will go by, in bytes 2 and 3 of the first fragment, must match what
    // was really cut.
    EXPECT_EQ(frags.size(), ReadLe16(&frags[0][2])) << c.length;
    EXPECT_EQ(frags.size(), FragmentCountFor(static_cast<std::uint32_t>(c.length), 511)) << c.length;
  }
}

TEST(PacketSplitter, WireBytesOfATwoFragmentMessage) {
  PacketSplitter splitter;
  splitter.SetMaximumFragmentSize(kTransportFragmentSize);
  // A number with two different bytes, so that a swapped byte order would show.
  splitter.SetNextSequence(Peer("10.0.0.1", 5000), 0x123);
  Bytes message = Message(508);
  std::vector<Bytes> frags = Cut(splitter, Peer("10.0.0.1", 5000), message);
  ASSERT_EQ(2u, frags.size());
  EXPECT_EQ(0x23, frags[0][0]);
  EXPECT_EQ(0x81, frags[0][1]);  // 0x0123 | 0x8000, little-endian
  EXPECT_EQ(2, frags[0][2]);
  EXPECT_EQ(0, frags[0][3]);
  EXPECT_TRUE(std::equal(message.begin(), message.begin() + 507, frags[0].begin() + 4));
  EXPECT_EQ(0x24, frags[1][0]);
  EXPECT_EQ(0x01, frags[1][1]);
  EXPECT_EQ(message[507], frags[1][2]);
}

TEST(PacketSplitter, SequenceWrapsAfter30000PerDestination) {
  PacketSplitter splitter;
  splitter.SetMaximumFragmentSize(kTransportFragmentSize);
  PeerRecord a = Peer("10.0.0.1", 5000), b = Peer("10.0.0.2", 5000);
  // The three fragments take 29999, 30000 and 0: the highest number is 30000, and 0 follows it.
  splitter.SetNextSequence(a, 29999);
  std::vector<Bytes> fa = Cut(splitter, a, Message(1500));  // 3 fragments
  ASSERT_EQ(3u, fa.size());
  EXPECT_EQ(29999 | 0x8000, ReadLe16(&fa[0][0]));
  EXPECT_EQ(30000, ReadLe16(&fa[1][0]));
  EXPECT_EQ(0, ReadLe16(&fa[2][0]));
  // Another destination has its own numbering.
  std::vector<Bytes> fb = Cut(splitter, b, Message(10));
  EXPECT_EQ(0 | 0x8000, ReadLe16(&fb[0][0]));
  // Goes on at 1, where the first message to this destination stopped, untouched by the one sent
  // to the other.
  std::vector<Bytes> fa2 = Cut(splitter, a, Message(10));
  EXPECT_EQ(1 | 0x8000, ReadLe16(&fa2[0][0]));
}

TEST(PacketAssembler, RoundTripOfManySizesAcrossTheWrap) {
  PacketSplitter splitter;
  splitter.SetMaximumFragmentSize(kTransportFragmentSize);
  PeerRecord peer = Peer("10.0.0.1", 5000);
  // The first seven messages use up 29990 to 29999, so the three fragments of the 1017-byte
  // message are numbered 30000, 0 and 1 and the wrap falls inside a message.
  splitter.SetNextSequence(peer, 29990);
  Collector sink;
  PacketAssembler assembler(&sink);
  std::vector<Bytes> sent;
  for (int length : {0, 1, 506, 507, 508, 509, 1016, 1017, 4000, 20000}) {
    sent.push_back(Message(length, length));
    for (const Bytes& f : Cut(splitter, peer, sent.back()))
      assembler.AddFragment("10.0.0.1:5000", f.data(), static_cast<int>(f.size()));
  }
  ASSERT_EQ(sent.size(), sink.got.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i], sink.got[i].second) << i;
    EXPECT_EQ("10.0.0.1:5000", sink.got[i].first);
  }
}

TEST(PacketAssembler, ReorderingWithinTheWindowAndDuplicates) {
  PacketSplitter splitter;
  splitter.SetMaximumFragmentSize(kTransportFragmentSize);
  PeerRecord peer = Peer("10.0.0.1", 5000);
  Bytes message = Message(2500);  // 5 fragments
  std::vector<Bytes> f = Cut(splitter, peer, message);
  ASSERT_EQ(5u, f.size());
  Collector sink;
  PacketAssembler assembler(&sink);
  // 2 waits until 1 arrives, and 4 until 3 does. The second 2 comes after its turn has passed, and
  // the last 4 after the message is complete; neither may add bytes or deliver the message again.
  for (int i : {0, 2, 1, 2, 4, 3, 4})
    assembler.AddFragment("p", f[static_cast<std::size_t>(i)].data(), static_cast<int>(f[static_cast<std::size_t>(i)].size()));
  ASSERT_EQ(1u, sink.got.size());
  EXPECT_EQ(message, sink.got[0].second);
}

TEST(FragmentStream, GapOfSixDropsTheOpenMessage) {
  // Fragments 5, 7, 8, 9, 10, 11, 12 (6 lost); 5 opens a 3-fragment message,
  // 10 opens a 3-fragment message that completes with 11 and 12.
  FragmentStream stream;
  std::vector<Bytes> done;
  auto add = [&](const Bytes& b) { stream.Add(b.data(), static_cast<int>(b.size()), done); };
  add(First(5, 3, {1}));
  add(Further(7, {2}));
  add(Further(8, {3}));
  add(Further(9, {4}));
  add(First(10, 3, {5}));
  add(Further(11, {6}));
  // 7 to 11 wait behind the missing 6, and five are still held in case it comes late. The sixth,
  // 12, makes the stream give 6 up: the message opened by 5 is dropped, 7 to 9 belong to no open
  // message, and 10 to 12 make a whole one.
  EXPECT_EQ(5u, stream.WaitingCount());
  EXPECT_TRUE(done.empty());
  add(Further(12, {7}));
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ((Bytes{5, 6, 7}), done[0]);
  EXPECT_EQ(13u, stream.Expected());
  EXPECT_EQ(0u, stream.WaitingCount());
}

TEST(FragmentStream, StrayFurtherFragmentSetsExpected) {
  FragmentStream stream;
  std::vector<Bytes> done;
  Bytes f = Further(40, {9});
  stream.Add(f.data(), static_cast<int>(f.size()), done);
  EXPECT_TRUE(done.empty());
  // The stray fragment is not delivered, and Expected stays at its own number, 40. Fragment 41 is
  // still taken at once below, because it is a first fragment and no message is open.
  EXPECT_EQ(40u, stream.Expected());
  EXPECT_FALSE(stream.MessageOpen());
  Bytes g = First(41, 1, {3});
  stream.Add(g.data(), static_cast<int>(g.size()), done);
  ASSERT_EQ(1u, done.size());
}

TEST(FragmentStream, ExpectsZeroAfter30000AndDropsFarAhead) {
  FragmentStream stream;
  std::vector<Bytes> done;
  auto add = [&](const Bytes& b) { stream.Add(b.data(), static_cast<int>(b.size()), done); };
  add(Further(29999, {9}));  // a stray one: sets the numbering
  add(First(30000, 2, {1}));
  // The number after 30000 is 0, and the message opened there is still short of one fragment.
  EXPECT_EQ(0u, stream.Expected());
  add(Further(20000, {2}));  // more than 15000 ahead of 0: stale
  // Distances are counted round the circle of numbers, so 20000 lies behind 0 rather than ahead.
  // Were it kept, it would sit among the waiting fragments and count towards giving up a gap.
  EXPECT_EQ(0u, stream.WaitingCount());
  add(Further(0, {3}));
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ((Bytes{1, 3}), done[0]);
}

TEST(FragmentStream, WaitingOrderKeeps29999Before2) {
  FragmentStream stream;
  std::vector<Bytes> done;
  auto add = [&](const Bytes& b) { stream.Add(b.data(), static_cast<int>(b.size()), done); };
  // The seven fragments are 29997 to 30000, then 0, 1 and 2.
  add(First(29997, 7, {0}));  // open, expect 29998
  add(Further(2, {6}));
  add(Further(29999, {2}));
  add(Further(0, {4}));
  add(Further(30000, {3}));
  add(Further(1, {5}));
  // Five are the most that can wait without the gap being given up. They must be ordered by their
  // distance from 29998, where 29999 is 1 away and 2 is 5 away; a plain numeric order would put 0,
  // 1 and 2 first and spoil the message.
  EXPECT_EQ(5u, stream.WaitingCount());
  add(Further(29998, {1}));  // fills the gap: everything follows in order
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ((Bytes{0, 1, 2, 3, 4, 5, 6}), done[0]);
}

TEST(FragmentStream, HostileFragmentsAreDroppedSafely) {
  struct Case { const char* what; Bytes bytes; };
  // Three cases are too short for their header, two have an unusable count, two a number above
  // 30000, and the last makes a datagram of 604 bytes where 511 is the most a sender cuts.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x00}},
      {"first without count", {0x00, 0x80, 0x01}},
      {"count 0", First(0, 0, {1, 2})},
      {"count beyond the limit", First(0, 0xFFFF, {1})},
      {"sequence above 30000", Further(30001, {1})},
      {"first with sequence 32767", First(32767, 1, {1})},
      {"longer than a datagram", First(0, 1, Bytes(600, 1))},  // would be a whole message
  };
  for (const Case& c : cases) {
    // A new stream for each case, so that one bad fragment cannot hide the effect of another.
    FragmentStream stream;
    std::vector<Bytes> done;
    stream.Add(c.bytes.data(), static_cast<int>(c.bytes.size()), done);
    EXPECT_TRUE(done.empty()) << c.what;
    EXPECT_FALSE(stream.MessageOpen()) << c.what;
    // Nothing of it holds the stream: the next whole message arrives.
    const Bytes next = First(1, 1, {9});
    stream.Add(next.data(), static_cast<int>(next.size()), done);
    EXPECT_EQ(done, std::vector<Bytes>{Bytes{9}}) << c.what;
  }
}

TEST(PacketAssembler, TwoPeersInterleavedDoNotCorruptEachOther) {
  // Both senders use the same numbers, so the sender's address is all that keeps the fragments
  // apart. The messages make 6 and 4 fragments, sent in turn.
  PacketSplitter splitterA, splitterB;  // two senders, each numbering from 0
  splitterA.SetMaximumFragmentSize(kTransportFragmentSize);
  splitterB.SetMaximumFragmentSize(kTransportFragmentSize);
  PeerRecord me = Peer("10.0.0.9", 7000);
  Bytes ma = Message(3000, 3), mb = Message(2000, 4);
  std::vector<Bytes> fa = Cut(splitterA, me, ma), fb = Cut(splitterB, me, mb);
  Collector sink;
  PacketAssembler assembler(&sink);
  for (std::size_t i = 0; i < std::max(fa.size(), fb.size()); ++i) {
    if (i < fa.size()) assembler.AddFragment("10.0.0.1:1", fa[i].data(), static_cast<int>(fa[i].size()));
    if (i < fb.size()) assembler.AddFragment("10.0.0.2:2", fb[i].data(), static_cast<int>(fb[i].size()));
  }
  ASSERT_EQ(2u, sink.got.size());
  // The shorter message completes first, so each is matched by its sender and not by its position.
  for (auto& g : sink.got) {
    EXPECT_EQ(g.first == "10.0.0.1:1" ? ma : mb, g.second);
  }
}

TEST(PacketAssembler, KeepsABoundedNumberOfPeerStreams) {
  Collector sink;
  PacketAssembler assembler(&sink);
  for (int i = 0; i < 100; ++i) {
    // Announces two fragments and sends one, so each of the 100 senders leaves a message open. The
    // number of streams must stop at the limit however many senders appear.
    Bytes f = First(0, 2, {1});
    CString from;
    from.Format("10.0.0.%d:1", i);
    assembler.AddFragment(from, f.data(), static_cast<int>(f.size()));
  }
  EXPECT_EQ(kMaxFragmentStreams, assembler.StreamCount());
}

// The send-queue loop on a clock the test turns: a video frame's fragments
// and one queued while they go leave one at a time, never two within
// 4 ms, in their order; with nothing queued the loop still pauses.
TEST(FragmentQueue, AtMostOneFragmentEveryFourMilliseconds) {
  PacketSplitter splitter;
  splitter.SetMaximumFragmentSize(kTransportFragmentSize);
  const PeerRecord peer = Peer("10.0.0.1", 5000);
  // 507 + 4 × 509 = 2543 bytes fill five fragments, and the last 2 bytes need a sixth.
  const Bytes frame = Message(5 * 509);  // cut into 6 fragments
  ASSERT_TRUE(splitter.Split(peer, frame.data(), static_cast<int>(frame.size())));
  const std::size_t queued = splitter.QueuedCount();
  ASSERT_GT(queued, 2u);

  std::atomic<bool> running{true};
  // Moves only when the loop pauses, so the times recorded are exact and do not depend on the
  // machine.
  std::uint32_t now = 0;
  std::vector<std::pair<std::uint32_t, Bytes>> sent;  // time, bytes
  std::vector<std::uint32_t> pauses;
  const std::uint32_t endAt = 100;
  RunFragmentQueue(
      splitter, running, [&](const QueuedFragment& f) { sent.emplace_back(now, f.bytes); },
      [&](std::uint32_t ms) {
        pauses.push_back(ms);
        now += ms;
        // Queued from within a pause while most of the frame is still waiting, so the small
        // message has to line up behind it.
        if (now == 8) splitter.Split(peer, frame.data(), 10);  // a small message joins the queue
        // The one way out of the loop: it goes on pausing after the queue has run dry, until this
        // flag falls.
        if (now >= endAt) running = false;
      });

  ASSERT_EQ(queued + 1, sent.size());
  for (std::size_t i = 1; i < sent.size(); ++i)
    EXPECT_GE(sent[i].first - sent[i - 1].first, kFragmentPacingMs) << "fragments " << i - 1 << " and " << i;
  EXPECT_EQ(0u, splitter.QueuedCount());
  // Each pause has the same length, and the pauses alone add up to endAt, whether or not a
  // fragment was there to send.
  EXPECT_EQ(std::vector<std::uint32_t>(endAt / kFragmentPacingMs, kFragmentPacingMs), pauses);
  // The frame's fragments in their order, the small message after them.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // A new splitter numbers from 0, so with the first-fragment mark masked off the number equals
    // the position sent. The mark itself must be on the frame's first fragment and on the small
    // message, at position 6.
    EXPECT_EQ(i, static_cast<std::size_t>(ReadLe16(sent[i].second.data()) & 0x7FFF)) << i;
    EXPECT_EQ(i == 0 || i == queued, (ReadLe16(sent[i].second.data()) & kFirstFragmentFlag) != 0) << i;
  }
}
