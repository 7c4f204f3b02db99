// The pure parts between camera and screen: capture quality, scaling of
// grabbed pictures, the frame throttle, the test pattern, the packet store
// and the player's pacing, driven by a fake clock.
#include "CaptureQuality.h"
#include "FrameScaler.h"
#include "FrameThrottle.h"
#include "PictureFit.h"
#include "PlaybackPacer.h"
#include "TestPattern.h"
#include "VideoFrameSource.h"
#include "VideoPacketStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvo::media {
namespace {

TEST(CaptureQualityTable, EachCodeGivesItsRateSizeAndQuantiser) {
  struct Row {
    int code;
    float rate;
    std::uint16_t sizeCode;
    int quantiser;
  } rows[] = {{10, 15, 1, 7}, {20, 15, 2, 5}, {30, 15, 2, 3}, {40, 15, 2, 0}, {50, 30, 2, 0}};
  for (const Row& r : rows) {
    const CaptureQuality* q = FindCaptureQuality(r.code);
    ASSERT_NE(q, nullptr) << r.code;
    EXPECT_EQ(q->frameRate, r.rate) << r.code;
    EXPECT_EQ(q->sizeCode, r.sizeCode) << r.code;
    EXPECT_EQ(q->quantiser, r.quantiser) << r.code;
  }
  // Codes between two rows, past the last one or below zero give null; they are not rounded to a
  // neighbouring row.
  for (int other : {0, 5, 15, 60, -10}) EXPECT_EQ(FindCaptureQuality(other), nullptr) << other;
}

// A picture whose every pixel says where it came from: blue = x, green = y.
std::vector<std::uint8_t> Coordinates(int width, int height, int rowBytes) {
  // Padding bytes keep 0xEE. A scaler that read them as a pixel would give x = 0xEEE, or 3822,
  // which is far outside these pictures.
  std::vector<std::uint8_t> p(static_cast<std::size_t>(rowBytes) * height, 0xEE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &p[static_cast<std::size_t>(y) * rowBytes + x * 3];
      px[0] = static_cast<std::uint8_t>(x);
      px[1] = static_cast<std::uint8_t>(y);
      // The third byte carries what does not fit in the first two: bits 8 to 11 of x in the low
      // half, those of y in the high half. For x = 638 and y = 478 the pixel is 0x7E, 0xDE, 0x21.
      px[2] = static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4));
    }
  return p;
}

// Puts x together again from the first byte and the low half of the third. The scaled picture is
// indexed with rows of width * 3 bytes, without padding.
int XAt(const std::vector<std::uint8_t>& out, int width, int x, int y) {
  const std::uint8_t* px = &out[(static_cast<std::size_t>(y) * width + x) * 3];
  return px[0] | ((px[2] & 0x0F) << 8);
}
int YAt(const std::vector<std::uint8_t>& out, int width, int x, int y) {
  const std::uint8_t* px = &out[(static_cast<std::size_t>(y) * width + x) * 3];
  return px[1] | ((px[2] >> 4) << 8);
}

TEST(FrameScaler, HalvesSixFortyByFourEightyByTakingEverySecondPixelOfEverySecondRow) {
  const GrabbedPicture src = DescribeGrabbedPicture(640, 480);
  const auto in = Coordinates(640, 480, src.rowBytes);
  std::vector<std::uint8_t> out(320 * 240 * 3);
  ASSERT_TRUE(ScaleGrabbedPicture(in.data(), in.size(), src, 320, 240, out.data()));
  // The points include both edges: output pixel 319 must come from source pixel 638, and output
  // row 239 from source row 478. Rows keep their order, so nothing is flipped on the way.
  for (int y : {0, 1, 117, 239})
    for (int x : {0, 1, 200, 319}) {
      EXPECT_EQ(XAt(out, 320, x, y), 2 * x);
      EXPECT_EQ(YAt(out, 320, x, y), 2 * y);
    }
}

TEST(FrameScaler, EqualSizesCopyRows) {
  const GrabbedPicture src = DescribeGrabbedPicture(320, 240);
  const auto in = Coordinates(320, 240, src.rowBytes);
  std::vector<std::uint8_t> out(320 * 240 * 3);
  ASSERT_TRUE(ScaleGrabbedPicture(in.data(), in.size(), src, 320, 240, out.data()));
  // A row of 320 pixels takes 960 bytes, already a multiple of four. The source has no padding,
  // and the two buffers can be compared as a whole.
  EXPECT_EQ(out, std::vector<std::uint8_t>(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(out.size())));
}

TEST(FrameScaler, WidthsOffTheEightGridKeepTheirRowsStraight) {
  // 326 wide: the rows of the grabbed DIB are 980 bytes apart, the encoder
  // takes 320 pixels of each.
  const GrabbedPicture src = DescribeGrabbedPicture(326, 240);
  EXPECT_EQ(src.width, 320);
  EXPECT_EQ(src.widthRemainder, 6);
  EXPECT_EQ(src.rowBytes, 980);
  // All 326 columns are drawn, so a wrong row step shows up. With steps of 960 instead of 980
  // bytes, output row 1 would begin at source pixel 320 of row 0 and XAt would give 320 instead of
  // 0.
  const auto in = Coordinates(326, 240, src.rowBytes);
  std::vector<std::uint8_t> out(320 * 240 * 3);
  ASSERT_TRUE(ScaleGrabbedPicture(in.data(), in.size(), src, 320, 240, out.data()));
  for (int y : {0, 1, 100, 239}) {
    EXPECT_EQ(XAt(out, 320, 0, y), 0) << y;
    EXPECT_EQ(YAt(out, 320, 0, y), y) << y;
    EXPECT_EQ(XAt(out, 320, 319, y), 319) << y;
    EXPECT_EQ(YAt(out, 320, 319, y), y) << y;
  }
}

TEST(FrameScaler, ShortSamplesAreRefusedBeforeAnyCopy) {
  const GrabbedPicture src = DescribeGrabbedPicture(320, 240);
  // One byte less than needed is the closest case that must fail. It is tried with scaling and
  // with equal sizes.
  std::vector<std::uint8_t> in(GrabbedBytesNeeded(src) - 1, 1);
  std::vector<std::uint8_t> out(160 * 120 * 3, 0);
  EXPECT_FALSE(ScaleGrabbedPicture(in.data(), in.size(), src, 160, 120, out.data()));
  // A 320x240 result takes 230400 bytes and the output has 57600, so this call depends on the
  // refusal coming before the first write.
  EXPECT_FALSE(ScaleGrabbedPicture(in.data(), in.size(), src, 320, 240, out.data()));
  EXPECT_EQ(out, std::vector<std::uint8_t>(160 * 120 * 3, 0));
  EXPECT_FALSE(ScaleGrabbedPicture(in.data(), in.size(), DescribeGrabbedPicture(0, 240), 160, 120, out.data()));
  // Rounded down to the grid of eight, as 326 became 320, a width of 5 leaves no pixels to take.
  EXPECT_FALSE(ScaleGrabbedPicture(in.data(), in.size(), DescribeGrabbedPicture(5, 240), 160, 120, out.data()));
}

TEST(FrameThrottle, TakesAFrameOnlyAfterTheRateAllows) {
  struct Row {
    float rate;
    std::uint32_t gap;
    bool taken;
  } rows[] = {
      {15, 57, true}, {15, 56, false},   // 1000/15 - 10 = 56.7
      {30, 24, true}, {30, 23, false},   // 1000/30 - 10 = 23.3
  };
  for (const Row& r : rows) {
    FrameThrottle t;
    t.SetFrameRate(r.rate);
    // The first Take succeeds and makes 1000 the time from which the next gap is measured.
    ASSERT_TRUE(t.Take(1000));
    EXPECT_EQ(t.Take(1000 + r.gap), r.taken) << r.rate << " fps, " << r.gap << " ms";
  }
  // The tick count wraps after 49 days.
  FrameThrottle t;
  // Unsigned subtraction carries the gap across the wrap: 0x10 is 32 ms after 0xFFFFFFF0 and 0x30
  // is 64 ms after it. The refused Take must not move the mark, or the last gap would be 32 ms
  // again and be refused too.
  ASSERT_TRUE(t.Take(0xFFFFFFF0u));
  EXPECT_FALSE(t.Take(0x10));
  EXPECT_TRUE(t.Take(0x30));
}

TEST(FrameThrottle, ACameraAtSixtyFramesGivesWhatTheQualityAsks) {
  struct Row {
    int quality;
    int taken;
  } rows[] = {{10, 15}, {40, 15}, {50, 30}};
  for (const Row& r : rows) {
    FrameThrottle t;
    t.SetFrameRate(FindCaptureQuality(r.quality)->frameRate);
    int taken = 0;
    // Sixty ticks spread over one second, at 0, 16, 33, 50, 66 ms and so on. At 15 fps a gap of 50
    // ms is too short and 66 is enough, so every fourth frame is taken, 15 in all. At 30 fps 33 ms
    // is enough, which takes every second frame.
    for (std::uint32_t i = 0; i < 60; ++i) taken += t.Take(5000 + i * 1000 / 60) ? 1 : 0;
    EXPECT_EQ(taken, r.taken) << "quality " << r.quality;
  }
}

TEST(TestPattern, CounterReadsBackAtEverySize) {
  for (int w : {160, 176, 320, 326}) {
    const int h = w * 3 / 4;
    // Of these widths only 326 has padded rows, 980 bytes for 978 of pixels, so there the drawing
    // and the reading must both step by rowBytes.
    const int rowBytes = Rgb24RowBytes(w);
    std::vector<std::uint8_t> pic(static_cast<std::size_t>(rowBytes) * h);
    // The values cover no bit set, the lowest alone, the highest and lowest together, a mixture
    // and all sixteen.
    for (std::uint32_t n : {0u, 1u, 0x8001u, 12345u, 65535u}) {
      DrawTestPattern(n, w, h, rowBytes, pic.data());
      std::uint16_t read = 0;
      ASSERT_TRUE(ReadTestPatternCounter(pic.data(), w, h, rowBytes, read)) << w << " " << n;
      EXPECT_EQ(read, n & 0xFFFF);
    }
  }
  // Grey at 128 is neither lit nor dark, so the reader must report failure instead of making up a
  // number.
  std::vector<std::uint8_t> grey(320 * 240 * 3, 128);
  std::uint16_t read = 0;
  EXPECT_FALSE(ReadTestPatternCounter(grey.data(), 320, 240, 960, read));
}

TEST(TestPattern, IsBottomUpAndMoves) {
  std::vector<std::uint8_t> a(160 * 120 * 3), b(a.size());
  DrawTestPattern(1, 160, 120, 480, a.data());
  DrawTestPattern(2, 160, 120, 480, b.data());
  // Counter cells are at the top of the picture: the end of the buffer.
  EXPECT_NE(std::vector<std::uint8_t>(a.begin(), a.begin() + 480 * 60),
            std::vector<std::uint8_t>(b.begin(), b.begin() + 480 * 60));
  // Frame 1 lights only the last of 16 cells (row 2, column 8 from the top).
  const std::uint8_t* topRight = &a[(120 - 1 - 30) * 480 + 150 * 3];
  // Rows counted from the top are turned round for the bottom-up buffer: row 10 from the top is
  // buffer row 109. This is the first cell, which stays dark for counter 1.
  const std::uint8_t* topLeft = &a[(120 - 1 - 10) * 480 + 10 * 3];
  EXPECT_GT(topRight[0], 200);
  EXPECT_LT(topLeft[0], 30);
}

TEST(VideoPacketStore, KeepsTheNewestFiveInArrivalOrder) {
  VideoPacketStore store;
  EXPECT_FALSE(store.HasPacket());
  EXPECT_FALSE(store.Take().has_value());
  // Packets 1 and 2 are pushed out by 6 and 7, hence two overflows. Each pass gives the address of
  // the same loop variable, so the different values read back below also show that Add copies the
  // bytes.
  for (std::uint8_t i = 1; i <= 7; ++i) store.Add(&i, 1, kVideoPacketFlag);
  EXPECT_EQ(store.Count(), 5u);
  EXPECT_EQ(store.Overflows(), 2u);
  for (std::uint8_t i = 3; i <= 7; ++i) {
    auto p = store.Take();
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(p->length, 1);
    EXPECT_EQ(p->data[0], i);
  }
  EXPECT_FALSE(store.HasPacket());
}

TEST(VideoPacketStore, EveryAddSetsTheAutoResetEvent) {
  VideoPacketStore store;
  EXPECT_FALSE(store.Added().Wait(0)) << "set before any add";
  const std::uint8_t packet[3] = {1, 2, 3};
  store.Add(packet, 3, kVideoPacketFlag);
  EXPECT_TRUE(store.Added().Wait(0));
  // The packet is still in the store, yet the event is clear: it tells of an add, not of whether
  // packets are waiting.
  EXPECT_FALSE(store.Added().Wait(0)) << "the wait did not reset it";
  store.Add(packet, 3, kVideoPacketFlag);
  EXPECT_TRUE(store.Added().Wait(0)) << "the second add did not set it";
}

TEST(VideoPacketStore, RecordsKeepTheirBytesAndTheirFlag) {
  VideoPacketStore store;
  const std::uint8_t first[2] = {0xAA, 0xBB};
  const std::uint8_t second[1] = {0xCC};
  store.Add(first, 2, kVideoPacketFlag);
  // A flag other than the usual one shows that the store keeps what it was given for each record.
  store.Add(second, 1, 0x1234);
  auto a = store.Take();
  auto b = store.Take();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(std::vector<std::uint8_t>(a->data.get(), a->data.get() + a->length),
            (std::vector<std::uint8_t>{0xAA, 0xBB}));
  EXPECT_EQ(a->flag, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(b->data.get(), b->data.get() + b->length), std::vector<std::uint8_t>{0xCC});
  EXPECT_EQ(b->flag, 0x1234);
}

VideoPacketHeader Frame(std::uint16_t sequence, std::uint32_t stamp, bool key) {
  VideoPacketHeader h;
  h.sequence = sequence;
  h.tickCount = stamp;
  // 2 is the value Encode reports for a key frame, and 0 the one for a P-frame.
  h.keyFlag = key ? 2 : 0;
  return h;
}

// Runs the pacer the way the player's timer does: offered frames arrive all
// at once, and the timer fires when the pacer asks. Returns when each frame
// was shown.
std::vector<std::uint32_t> ShowTimes(const std::vector<VideoPacketHeader>& frames, std::uint32_t start) {
  PlaybackPacer pacer;
  pacer.Reset(start);
  std::vector<std::uint32_t> shown;
  std::uint32_t now = start;
  for (const VideoPacketHeader& f : frames) {
    // A refused frame leaves no entry, so the result can be shorter than the input. Callers check
    // its size before they index it.
    if (!pacer.Accepts(f)) continue;
    // Schedule returns true when the frame is due now. Otherwise the fake clock jumps ahead by the
    // delay the pacer asks for, as if the timer had fired exactly then.
    if (!pacer.Schedule(f, now)) now += pacer.Delay(now);
    shown.push_back(now);
    // Shown comes last: it tells the pacer which sequence number the next P-frame has to follow.
    pacer.Shown(f);
  }
  return shown;
}

TEST(PlaybackPacer, FramesAHundredMillisecondsApartAreShownEightyApart) {
  std::vector<VideoPacketHeader> frames;
  // The stamps start at 777000 and the local clock at 5000, so the pacer can use only differences
  // between stamps, not their absolute values.
  for (std::uint16_t i = 0; i < 5; ++i) frames.push_back(Frame(i, 777000 + 100u * i, i == 0));
  const auto shown = ShowTimes(frames, 5000);
  ASSERT_EQ(shown.size(), 5u);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 80u) << i;
}

TEST(PlaybackPacer, AForgedStampWaitsAtMostHalfASecond) {
  // The second stamp is an hour ahead, and its wait is cut to 500 ms. The third lies before both
  // others and must give no wait, not a huge unsigned difference.
  const auto shown = ShowTimes({Frame(0, 1000, true), Frame(1, 1000 + 3600000, false), Frame(2, 0, false)}, 0);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1] - shown[0], 500u);
  EXPECT_EQ(shown[2], shown[1]);  // a stamp from the past: at once
}

TEST(PlaybackPacer, AfterALostFramePFramesWaitForTheNextKeyFrame) {
  PlaybackPacer pacer;
  pacer.Reset(0);
  EXPECT_FALSE(pacer.Accepts(Frame(0, 0, false))) << "no P-frame before the first key frame";
  ASSERT_TRUE(pacer.Accepts(Frame(0, 0, true)));
  pacer.Schedule(Frame(0, 0, true), 0);
  pacer.Shown(Frame(0, 0, true));
  EXPECT_TRUE(pacer.Accepts(Frame(1, 100, false)));
  // Frame 1 was accepted but never passed to Shown, so frame 0 is still the last one shown and 2
  // does not follow it.
  EXPECT_FALSE(pacer.Accepts(Frame(2, 200, false))) << "1 was lost";
  EXPECT_FALSE(pacer.Accepts(Frame(3, 300, false)));
  EXPECT_TRUE(pacer.Accepts(Frame(30, 3000, true)));
  EXPECT_TRUE(pacer.Schedule(Frame(30, 3000, true), 50)) << "a key frame after a gap is shown at once";
}

TEST(PlaybackPacer, AfterSequence65535OnlyAKeyFrameGoesOn) {
  PlaybackPacer pacer;
  pacer.Reset(0);
  // Shown alone is enough to set the last sequence number, so the test need not play 65535 frames
  // first.
  pacer.Shown(Frame(65535, 0, true));
  // The 16-bit number wraps to 0 here, but 0 does not count as the successor of 65535.
  EXPECT_FALSE(pacer.Accepts(Frame(0, 66, false)));
  EXPECT_TRUE(pacer.Accepts(Frame(0, 66, true)));
}

TEST(PlaybackPacer, AnEmptyStorePollsEveryTenMilliseconds) {
  PlaybackPacer pacer;
  pacer.Reset(100);
  // Idle at 100 makes the next poll due at 110. Delay gives what is left of that and stays at 0
  // once the time has passed, as at 200.
  pacer.Idle(100);
  EXPECT_EQ(pacer.Delay(100), 10u);
  EXPECT_EQ(pacer.Delay(110), 0u);
  EXPECT_EQ(pacer.Delay(200), 0u);
}

TEST(PictureFit, DrawnSizeKeepsTheVideoAspect) {
  struct Row {
    int ww, wh, vw, vh, dw, dh;
  } rows[] = {
      {320, 240, 160, 120, 320, 240},  // same aspect: the window
      {400, 240, 320, 240, 320, 240},  // wider window: full height
      {320, 400, 320, 240, 320, 240},  // taller window: full width
      {176, 144, 320, 240, 176, 132},
  };
  // In the last row the width decides: 176 pixels at 4:3 give a height of 132, while the full
  // height of 144 would need 192 pixels of width.
  for (const Row& r : rows) {
    const PictureRect d = FitDrawnSize(r.ww, r.wh, r.vw, r.vh);
    EXPECT_EQ(d.width, r.dw) << r.ww << "x" << r.wh;
    EXPECT_EQ(d.height, r.dh) << r.ww << "x" << r.wh;
  }
  // The picture is 240 high in a window of 400. The other 160 rows are split into bands of 80
  // above and below, and together the three must cover the whole height.
  const PaintLayout l = LayOutPaint(320, 400, 320, 240);
  ASSERT_EQ(l.bandCount, 2);
  EXPECT_EQ(l.picture.y, 80);
  EXPECT_EQ(l.bands[0].height + l.bands[1].height + l.picture.height, 400);
}

TEST(PictureFit, AWrapperNarrowerThanTheVideoStillGetsAPicture) {
  // The width limits the size: 160 at 4:3 gives 120 rows, and the 80 left over are halved to put
  // the picture at y = 40.
  const PictureRect r = FitPictureWindow(160, 200, 320, 240);
  EXPECT_EQ(r.width, 160);
  EXPECT_EQ(r.height, 120);
  EXPECT_EQ(r.y, 40);
}

TEST(RawVideoFileSource, DeliversFramesBottomUpAndLoops) {
  // Two 2x2 frames, top row first as FFmpeg writes them.
  std::vector<std::uint8_t> file;
  // Each byte names its frame and row as frame * 16 + row, so the bottom row of the second frame
  // is filled with 17.
  for (std::uint8_t frame = 0; frame < 2; ++frame)
    for (std::uint8_t row = 0; row < 2; ++row)
      for (int i = 0; i < 6; ++i) file.push_back(static_cast<std::uint8_t>(frame * 16 + row));
  file.push_back(99);  // a partial frame at the end is not a frame
  RawVideoFileSource source(file, 2, 2, 10.0f, true);
  EXPECT_EQ(source.FrameCount(), 2u);
  std::vector<std::uint8_t> picture;
  // The third picture is frame 0 again: the source starts over after its two whole frames and
  // skips the odd byte at the end.
  for (std::uint8_t frame : {0, 1, 0}) {
    ASSERT_TRUE(source.NextFrame(picture));
    ASSERT_EQ(picture.size(), 16u);  // rows of 6 bytes padded to 8
    EXPECT_EQ(picture[0], frame * 16 + 1) << "the bottom row comes first";
    EXPECT_EQ(picture[8], frame * 16 + 0);
  }
  RawVideoFileSource once(file, 2, 2, 10.0f, false);
  EXPECT_TRUE(once.NextFrame(picture));
  EXPECT_TRUE(once.NextFrame(picture));
  // Without looping, the end of the file is reported as false once both frames are delivered.
  EXPECT_FALSE(once.NextFrame(picture));
}

}  // namespace
}  // namespace orvo::media
