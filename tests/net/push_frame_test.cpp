// The push channel's frame reader against bodies that arrive in pieces.
#include "PushFrameReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace orvo::net;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one frame: the lead byte, the payload length as four bytes with the highest first, then
// the payload. The length leaves out the five header bytes, so 300 bytes of payload give 0, 0, 1,
// 0x2C after the lead.
Bytes Frame(const Bytes& payload, std::uint8_t lead = 0) {
  std::uint32_t n = static_cast<std::uint32_t>(payload.size());
  Bytes b = {lead, static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
             static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Stops at the first zero byte, so a payload holding one has to be given as Bytes.
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Hands out the body in pieces ending at the given offsets, each read never
// giving more than the reader asked for.
class PiecewiseSource : public ByteSource {
 public:
  // The cuts have to be in ascending order, because Read takes the first one beyond its position.
  // A cut at or past the end of the body changes nothing.
  PiecewiseSource(Bytes body, std::vector<std::size_t> cuts, bool failAtEnd = false)
      : body_(std::move(body)), cuts_(std::move(cuts)), failAtEnd_(failAtEnd) {}
  int Read(std::uint8_t* buffer, int want) override {
    ++reads;
    if (pos_ >= body_.size()) return failAtEnd_ ? -1 : 0;
    std::size_t limit = body_.size();
    // Stops at the next cut still ahead. That cut lies beyond pos_, so a read that asks for at
    // least one byte gets at least one, and 0 is left to mean the end of the body.
    for (std::size_t c : cuts_)
      if (c > pos_) { limit = std::min(limit, c); break; }
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(want), limit - pos_);
    std::memcpy(buffer, body_.data() + pos_, n);
    pos_ += n;
    return static_cast<int>(n);
  }
  int reads = 0;

 private:
  Bytes body_;
  std::vector<std::size_t> cuts_;
  std::size_t pos_ = 0;
  bool failAtEnd_;
};

struct ReadRun {
  std::vector<Bytes> payloads;
  PushReadResult result;
};

// A negative stopAfter never stops the reader. Otherwise the check turns false once that many
// payloads have arrived. Each payload is copied, so the run does not lean on the reader's buffer
// afterwards.
ReadRun ReadAll(ByteSource& source, int stopAfter = -1) {
  ReadRun run;
  run.result = ReadPushFrames(
      source, [&] { return stopAfter < 0 || static_cast<int>(run.payloads.size()) < stopAfter; },
      [&](const std::uint8_t* p, int n) { run.payloads.emplace_back(p, p + n); });
  return run;
}

}  // namespace

TEST(PushFrameReader, FramesSplitAtEveryBytePositionArriveWhole) {
  // The literals are split after the hex escape because the escape would otherwise take in the "a"
  // of "alice" as another hex digit.
  Bytes body = Join({Frame(Text("\x01" "alice")), Frame(Text("\x3F" "success\r\n10.0.0.1\r\n4000")),
                     Frame(Bytes(300, 0x41))});
  for (std::size_t cut = 1; cut < body.size(); ++cut) {
    // The second cut leaves a middle piece of one byte, one of up to seven, or none, so headers
    // and payloads get split twice as well.
    for (std::size_t second : {cut + 1, cut + 7, body.size()}) {
      PiecewiseSource source(body, {cut, second});
      ReadRun run = ReadAll(source);
      ASSERT_EQ(3u, run.payloads.size()) << cut;
      EXPECT_EQ(Text("\x01" "alice"), run.payloads[0]);
      EXPECT_EQ(Bytes(300, 0x41), run.payloads[2]);
      EXPECT_EQ(PushEnd::ConnectionEnded, run.result.end);
    }
  }
}

TEST(PushFrameReader, OneByteAtATime) {
  Bytes body = Join({Frame(Text("\x02" "7\r\n/a.txt")), Frame(Text("\x04" "x"))});
  std::vector<std::size_t> cuts;
  // With a cut at every offset each read gives a single byte, however many the reader wants.
  for (std::size_t i = 1; i <= body.size(); ++i) cuts.push_back(i);
  PiecewiseSource source(body, cuts);
  ReadRun run = ReadAll(source);
  EXPECT_EQ(2u, run.payloads.size());
}

TEST(PushFrameReader, ZeroLengthFrameEndsTheConnection) {
  // The frame after the empty one is well formed, yet it is not delivered; the one before it is.
  Bytes body = Join({Frame(Text("\x01" "a")), Frame({}), Frame(Text("\x01" "b"))});
  PiecewiseSource source(body, {});
  ReadRun run = ReadAll(source);
  ASSERT_EQ(1u, run.payloads.size());
  EXPECT_EQ(PushEnd::ZeroLengthFrame, run.result.end);
}

TEST(PushFrameReader, OversizeFrameIsReadAndDropped) {
  // 8192 bytes is the largest payload delivered. A longer one has to be consumed to its last byte,
  // or the header of the "after" frame would be looked for inside it.
  for (std::size_t size : {8192u, 8193u, 20000u}) {
    Bytes big(size, 0x5A);
    big[0] = 1;
    Bytes body = Join({Frame(big), Frame(Text("\x01" "after"))});
    PiecewiseSource source(body, {3, 4000, 8000});
    ReadRun run = ReadAll(source);
    if (size <= 8192) {
      ASSERT_EQ(2u, run.payloads.size());
      EXPECT_EQ(big, run.payloads[0]);
    } else {
      ASSERT_EQ(1u, run.payloads.size()) << size;
      EXPECT_EQ(Text("\x01" "after"), run.payloads[0]);
      EXPECT_EQ(1, run.result.droppedFrames);
    }
  }
}

TEST(PushFrameReader, HugeAnnouncedLengthWithShortBodyEndsCleanly) {
  // The announced length is 4294967295, which does not fit a signed 32-bit int, and only three
  // payload bytes follow.
  Bytes body = {0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
  PiecewiseSource source(body, {});
  ReadRun run = ReadAll(source);
  EXPECT_TRUE(run.payloads.empty());
  EXPECT_EQ(PushEnd::ConnectionEnded, run.result.end);
}

TEST(PushFrameReader, TruncatedFramesAndFailedReadsEndTheConnection) {
  Bytes whole = Frame(Text("\x01" "alice"));
  // The whole frame has 11 bytes: keep 0 is an empty body, 1 to 4 cut the header, 5 leaves the
  // header alone and 6 to 10 cut the payload. A read that fails gives the same end as one that
  // returns 0.
  for (std::size_t keep = 0; keep < whole.size(); ++keep) {
    for (bool fail : {false, true}) {
      PiecewiseSource source(Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)), {}, fail);
      ReadRun run = ReadAll(source);
      EXPECT_TRUE(run.payloads.empty()) << keep;
      EXPECT_EQ(PushEnd::ConnectionEnded, run.result.end);
    }
  }
}

TEST(PushFrameReader, StopsBetweenFramesWhenTheHubStops) {
  Bytes body = Join({Frame(Text("\x01" "a")), Frame(Text("\x01" "b")), Frame(Text("\x01" "c"))});
  PiecewiseSource source(body, {});
  // The third frame is there to be read, so the end has to be Stopped and not ConnectionEnded.
  ReadRun run = ReadAll(source, 2);
  EXPECT_EQ(2u, run.payloads.size());
  EXPECT_EQ(PushEnd::Stopped, run.result.end);
}

TEST(PushFrameReader, LeadByteIsNotInterpreted) {
  Bytes body = Join({Frame(Text("\x01" "a"), 0xFF), Frame(Text("\x01" "b"), 0x42)});
  PiecewiseSource source(body, {});
  EXPECT_EQ(2u, ReadAll(source).payloads.size());
}
