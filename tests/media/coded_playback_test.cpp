// The playback buffer's arithmetic against a fake play cursor: sound goes
// behind the cursor's guard, a nearly full buffer drops a packet, and a
// peer that stops sending leaves silence, not a 240 ms loop.
#include "CodedPlayback.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvo::media {
namespace {

// A looping buffer whose cursors the test sets. Bytes start as 0x55, the
// "old sound" that must never be replayed.
class FakeBuffer : public PlaybackBuffer {
 public:
  explicit FakeBuffer(std::uint32_t size = kPlaybackBufferBytes) : bytes(size, 0x55) {}
  bool Positions(std::uint32_t& p, std::uint32_t& w) override {
    p = play;
    w = write;
    return true;
  }
  bool Write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t count) override {
    EXPECT_LE(offset + count, bytes.size());
    std::copy(data, data + count, bytes.begin() + offset);
    return true;
  }
  bool Silence(std::uint32_t offset, std::uint32_t count) override {
    EXPECT_LE(offset + count, bytes.size());
    std::fill(bytes.begin() + offset, bytes.begin() + offset + count, 0);
    return true;
  }
  bool RestoreIfLost() override {
    const bool was = lost;
    lost = false;
    return was;
  }
  std::size_t CountOld() const { return std::count(bytes.begin(), bytes.end(), 0x55); }

  std::uint32_t play = 0, write = 0;
  bool lost = false;
  std::vector<std::uint8_t> bytes;
};

class Recorder : public PlaybackObserver {
 public:
  void OnPlayed(const std::uint8_t*, std::size_t count) override { heard += count; }
  std::size_t heard = 0;
};

std::vector<std::uint8_t> Packet() {
  GsmCodec codec;
  std::vector<std::uint8_t> pcm(kCaptureBlockBytes);
  for (std::size_t i = 0; i < pcm.size(); i += 2) pcm[i + 1] = static_cast<std::uint8_t>((i / 2) % 40);
  std::vector<std::uint8_t> packet(kCaptureBlockPacketBytes);
  GsmEncodePacket(codec, pcm.data(), pcm.size(), packet.data(), packet.size());
  return packet;
}

TEST(CodedPlayback, PacketsFillTheSpaceBehindThePlayCursor) {
  struct Case {
    const char* what;
    std::uint32_t writeOffsetBefore;  // reached by earlier packets
    std::uint32_t play;
    std::uint32_t written;
  };
  const Case cases[] = {
      {"plenty of room", 0, 3000, 1280},
      {"cut at the guard", 0, 1000, 968},
      {"across the end", 3000, 2000, 1280},
      {"across the end, cut", 3200, 500, 1108},
      {"almost full: dropped", 1280, 1312, 0},
      {"one byte short of the guard: dropped", 1280, 1280 + 32, 0},
  };
  const auto packet = Packet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBuffer buffer;
    CodedPlayback playback(buffer);
    auto recorder = std::make_shared<Recorder>();
    // Reach the starting offset with earlier packets cut at the guard.
    while (playback.WriteOffset() < c.writeOffsetBefore) {
      buffer.play = std::min(playback.WriteOffset() + 1280, c.writeOffsetBefore) + kPlayCursorGuard;
      ASSERT_TRUE(playback.PlayPacket(packet.data(), int(packet.size())));
    }
    ASSERT_EQ(playback.WriteOffset(), c.writeOffsetBefore);
    playback.SetObserver(recorder);
    buffer.play = c.play;
    playback.PlayPacket(packet.data(), int(packet.size()));
    EXPECT_EQ(recorder->heard, c.written);
    EXPECT_EQ(playback.WriteOffset(), (c.writeOffsetBefore + c.written) % kPlaybackBufferBytes);
  }
}

TEST(CodedPlayback, HeaderOnlyAndHostilePacketsPlayNothing) {
  FakeBuffer buffer;
  CodedPlayback playback(buffer);
  buffer.play = 3000;
  const std::uint8_t headerOnly[2] = {0x02, 0x80};
  EXPECT_FALSE(playback.PlayPacket(headerOnly, 2));
  const std::uint8_t shortFrame[20] = {0x02, 0x80, 0xD0};
  EXPECT_FALSE(playback.PlayPacket(shortFrame, sizeof shortFrame));
  EXPECT_FALSE(playback.PlayPacket(nullptr, 134));
  EXPECT_EQ(playback.WriteOffset(), 0u);
  EXPECT_EQ(buffer.CountOld(), buffer.bytes.size());
}

// The peer stops: within one check of running low the rest of the buffer
// is silence, and once the cursor passes the last sound that goes too.
TEST(CodedPlayback, StarvingBufferFallsSilentInsteadOfLooping) {
  FakeBuffer buffer;
  CodedPlayback playback(buffer);
  const auto packet = Packet();
  buffer.play = 3000;
  ASSERT_TRUE(playback.PlayPacket(packet.data(), int(packet.size())));  // sound in [0, 1280)
  const std::size_t oldBefore = buffer.CountOld();

  buffer.play = 900;  // 380 bytes (under 40 ms) left to play
  buffer.write = 1000;
  playback.CheckStarvation();
  EXPECT_EQ(playback.Marker(), int(900 - kPlayCursorGuard));
  // Nothing old remains outside the sound still queued and the guard.
  for (std::uint32_t i = 1280; i < kPlaybackBufferBytes; ++i) ASSERT_EQ(buffer.bytes[i], 0) << i;
  for (std::uint32_t i = 0; i < 868; ++i) ASSERT_EQ(buffer.bytes[i], 0) << "played sound at " << i;
  EXPECT_NE(buffer.bytes[1000], 0x00) << "queued sound is kept";
  EXPECT_LT(buffer.CountOld(), oldBefore);

  buffer.play = 1400;  // the cursor has passed the last sound
  buffer.write = 1500;
  playback.CheckStarvation();
  EXPECT_EQ(playback.Marker(), CodedPlayback::kStarved);
  EXPECT_EQ(std::count(buffer.bytes.begin(), buffer.bytes.end(), 0), std::ptrdiff_t(buffer.bytes.size()));
  // Starved: nothing more is written until a packet comes.
  buffer.bytes.assign(buffer.bytes.size(), 0x55);
  playback.CheckStarvation();
  EXPECT_EQ(buffer.CountOld(), buffer.bytes.size());
}

// A buffer cut to exactly the guard (full) is not mistaken for an empty one.
TEST(CodedPlayback, FullBufferIsNotSilenced) {
  FakeBuffer buffer;
  CodedPlayback playback(buffer);
  const auto packet = Packet();
  buffer.play = 1000;
  ASSERT_TRUE(playback.PlayPacket(packet.data(), int(packet.size())));
  ASSERT_EQ(playback.WriteOffset(), 1000u - kPlayCursorGuard);
  buffer.write = 1100;
  const auto before = buffer.bytes;
  playback.CheckStarvation();
  EXPECT_TRUE(buffer.bytes == before);
}

TEST(CodedPlayback, LostBufferIsRestoredAsSilenceBeforeWriting) {
  FakeBuffer buffer;
  CodedPlayback playback(buffer);
  const auto packet = Packet();
  buffer.play = 3000;
  buffer.lost = true;
  ASSERT_TRUE(playback.PlayPacket(packet.data(), int(packet.size())));
  EXPECT_EQ(buffer.CountOld(), 0u);
  EXPECT_FALSE(buffer.lost);
}

}  // namespace
}  // namespace orvo::media
