// The pop-up animation without windows: the kind chosen at reset, the step
// bookkeeping of the 30 ms timer and the frames of the pixel-mixing kinds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MenuKeyFilter.h"
#include "PopupAnimation.h"

using namespace popupanim;

namespace {

// The position lives behind a shared pointer, so copies of the returned function go on through one
// sequence instead of each starting over. The draws repeat from the start once used up. The list
// must not be empty, because its size is the divisor.
RandomFn Fixed(std::vector<int> draws) {
  auto pos = std::make_shared<size_t>(0);
  return [draws, pos]() { return draws[(*pos)++ % draws.size()]; };
}

TEST(PopupAnimation, ResolveKind) {
  // Kinds outside the known range (11, -3) end at once as kind 0, and so do 4 and 7 at 8 bits. The
  // rows of kind 1 fit a draw taken modulo 11: 21 leaves 10, while 12 leaves 1, which is moved on
  // to 1 + 3 = 4.
  struct Case {
    int nKind, nBits, nDraw, nWant;
    bool bEnded;
  } cases[] = {
      {4, 32, 0, 4, false},    {0, 32, 0, 0, true},     {-1, 32, 0, -1, false}, {-2, 32, 0, -2, false},
      {11, 32, 0, 0, true},    {-3, 32, 0, 0, true},    {1, 32, 0, 4, false},   {1, 32, 11, 4, false},
      {1, 32, 12, 1 + 3, false}, {1, 32, 9, 9, false},  {1, 32, 21, 10, false}, {7, 8, 0, 0, true},
      {4, 8, 0, 0, true},      {-1, 8, 0, -1, false},   {10, 16, 0, 10, false},
  };
  for (const Case& c : cases) {
    const KindChoice got = ResolveKind(c.nKind, c.nBits, Fixed({c.nDraw}));
    EXPECT_EQ(got.nKind, c.nWant) << "kind " << c.nKind << " bits " << c.nBits << " draw " << c.nDraw;
    EXPECT_EQ(got.bEnded, c.bEnded) << "kind " << c.nKind << " bits " << c.nBits;
  }
  // A random default never settles on none or random, whatever the draw.
  for (int draw = 0; draw < 50; ++draw) {
    const int k = ResolveKind(kRandom, 32, Fixed({draw})).nKind;
    EXPECT_TRUE(k >= 2 && k <= 10) << "draw " << draw << " gave " << k;
  }
}

TEST(PopupAnimation, CachedImagesByKind) {
  for (int k = -2; k <= 10; ++k) {
    const bool bWant = k != 0 && k != 1;
    EXPECT_EQ(NeedsCachedImages(k, 32), bWant) << k;
  }
  // Colour depth matters by kind: at 8 bits the fade goes without images, the boxes still need
  // them.
  EXPECT_FALSE(NeedsCachedImages(kFade, 8));
  EXPECT_TRUE(NeedsCachedImages(kBoxes, 8));
}

// A stepped animation ends on its sixth tick, however late the timer runs.
TEST(PopupAnimation, SteppedKindEndsOnSixthTick) {
  for (long long elapsed : {0LL, 14LL, 30LL, 31LL, 90LL, 1000LL}) {
    // The elapsed time must not alter the first five steps, so a late timer skips no frame. It
    // shows only in the ending step: 101 below 15 ms, 120 from there on, even at 1000 ms.
    for (int kind : {-2, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
      AnimationSteps s;
      std::vector<int> seen;
      int endedAt = 0;
      // The bound of 8 stops the loop if the end never comes; endedAt then stays 0 and the check
      // below reports it.
      for (int tick = 1; tick <= 8 && endedAt == 0; ++tick) {
        const TickResult r = AdvanceTick(s, kind, elapsed);
        seen.push_back(s.nStep);
        if (r == TickResult::kEnded) {
          endedAt = tick;
        } else {
          EXPECT_EQ(r, TickResult::kRunning);
        }
      }
      EXPECT_EQ(endedAt, 6) << "kind " << kind << " elapsed " << elapsed;
      // This has to be an assertion that stops the test, since the next lines read five elements
      // and seen[5].
      ASSERT_EQ(seen.size(), 6u);
      EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), std::vector<int>({20, 40, 60, 80, 100}));
      EXPECT_EQ(seen[5], elapsed < 15 ? 101 : 120) << "elapsed " << elapsed;
      EXPECT_EQ(s.nPrevStep, 100);
      // A tick after the end must leave the step as it is, so a leftover timer message changes
      // nothing.
      EXPECT_EQ(AdvanceTick(s, kind, elapsed), TickResult::kAlreadyEnded);
      EXPECT_EQ(s.nStep, seen[5]);
    }
  }
}

TEST(PopupAnimation, InstantAndIdleKinds) {
  AnimationSteps s;
  EXPECT_EQ(AdvanceTick(s, kInstant, 30), TickResult::kEnded);
  EXPECT_TRUE(s.bEnded);
  // Idle differs from ended: the step stays 0 and the end flag stays clear.
  for (int kind : {0, 1}) {
    AnimationSteps t;
    EXPECT_EQ(AdvanceTick(t, kind, 30), TickResult::kIdle);
    EXPECT_EQ(t.nStep, 0);
    EXPECT_FALSE(t.bEnded);
  }
}

// Images of W x H, look and background each one solid colour.
struct Images {
  // The frame starts with a marker value that neither source image uses, so a pixel nobody wrote
  // can be told from a composed one.
  Images(int w, int h, std::uint32_t look, std::uint32_t back)
      : w(w), h(h), vLook(w * h, look), vBack(w * h, back), vFrame(w * h, 0xDEADBEEF) {}
  // The view holds bare pointers into the vectors, so it is valid only while this object lives and
  // its vectors keep their storage.
  FrameImages View() { return FrameImages{vLook.data(), vBack.data(), vFrame.data(), w, h}; }
  std::uint32_t At(int c, int rFromBottom) const { return vFrame[rFromBottom * w + c]; }
  int w, h;
  std::vector<std::uint32_t> vLook, vBack, vFrame;
};

TEST(PopupAnimation, FadeMixesEachChannel) {
  // Second row, lowest byte: (0x30 x 40 + 0x64 x 60) / 100 = 7920 / 100 = 79 = 0x4F, rounded down.
  // Step 120, reached by the ending tick, must give the plain look and not overshoot.
  struct Case {
    std::uint32_t look, back;
    int p;
    std::uint32_t want;
  } cases[] = {
      // (look x 40 + background x 60) / 100 per byte; the fourth byte is 0.
      {0x00FFFFFF, 0x00000000, 40, 0x00666666},
      {0xFF102030, 0x80C8A064, 40, 0x007E6C4F},
      {0x00123456, 0x00ABCDEF, 0, 0x00ABCDEF},
      {0x00123456, 0x00ABCDEF, 100, 0x00123456},
      {0x00123456, 0x00ABCDEF, 120, 0x00123456},
  };
  for (const Case& c : cases) {
    Images im(3, 2, c.look, c.back);
    ASSERT_TRUE(ComposePixelFrame(kFade, c.p, c.p - 20, im.View(), Fixed({0})));
    for (std::uint32_t px : im.vFrame) EXPECT_EQ(px, c.want) << std::hex << c.look << " over " << c.back << " at " << std::dec << c.p;
  }
}

constexpr std::uint32_t kLook = 0x00112233, kBack = 0x00AABBCC;

TEST(PopupAnimation, BoxesAtFullStepShowLookInEvery32ndRowFromBottom) {
  // A side of 70 is no multiple of 32, so the cells cut off at the edges are covered too.
  Images im(70, 70, kLook, kBack);
  ASSERT_TRUE(ComposePixelFrame(kBoxes, 100, 80, im.View(), Fixed({0})));
  for (int r = 0; r < 70; ++r)
    for (int c = 0; c < 70; ++c)
      ASSERT_EQ(im.At(c, r), r % 32 == 0 ? kLook : kBack) << "column " << c << " row from bottom " << r;
}

TEST(PopupAnimation, BoxesMidwayTakeLookInLeftPartOfEachCell) {
  Images im(64, 4, kLook, kBack);
  ASSERT_TRUE(ComposePixelFrame(kBoxes, 40, 20, im.View(), Fixed({0})));
  // Rows 0..3 from the bottom: 100 - r*100/32 >= 90, not below 40.
  for (int c = 0; c < 64; ++c) EXPECT_EQ(im.At(c, 2), (c % 32) * 100 / 32 < 40 ? kLook : kBack) << c;
  // Column 12 gives 12 * 100 / 32 = 37, below 40; column 13 gives exactly 40, which no longer
  // counts.
  EXPECT_EQ(im.At(12, 0), kLook);
  EXPECT_EQ(im.At(13, 0), kBack);
}

TEST(PopupAnimation, CirclesAndHolesAtFullStep) {
  Images circles(40, 40, kLook, kBack), holes(40, 40, kLook, kBack);
  ASSERT_TRUE(ComposePixelFrame(kCircles, 100, 80, circles.View(), Fixed({0})));
  EXPECT_FALSE(ComposePixelFrame(kHoles, 100, 80, holes.View(), Fixed({0})));  // radius 0
  // Each 32-pixel cell has its centre at (16, 16), and the distance must be strictly below the
  // radius of 16. Point (5, 5) lies about 15.6 away and is inside, (4, 4) about 17 and outside,
  // (0, 16) exactly 16 and outside.
  struct Point {
    int c, r;
    std::uint32_t want;
  } points[] = {{16, 16, kLook}, {0, 16, kBack}, {16, 1, kLook}, {1, 1, kBack}, {5, 5, kLook},
                {4, 4, kBack},   {31, 16, kLook}, {32 + 5, 5, kLook}};
  for (const Point& pt : points)
    EXPECT_EQ(circles.At(pt.c, pt.r), pt.want) << pt.c << "," << pt.r;
  ASSERT_TRUE(ComposePixelFrame(kHoles, 50, 30, holes.View(), Fixed({0})));  // radius 8
  EXPECT_EQ(holes.At(16, 16), kBack);
  EXPECT_EQ(holes.At(16, 9), kBack);
  EXPECT_EQ(holes.At(16, 8), kLook);
  EXPECT_EQ(holes.At(0, 0), kLook);
}

TEST(PopupAnimation, NoiseDrawsOnlyFromARange) {
  Images im(4, 1, kLook, kBack);
  im.vFrame.assign(4, kBack);
  int calls = 0;
  RandomFn counting = [&calls]() { return ++calls * 7; };
  // The range is the step minus the previous step, here 0 and then -20. Neither may use up a draw,
  // and 0 could not serve as a divisor.
  EXPECT_FALSE(ComposePixelFrame(kNoise, 40, 40, im.View(), counting));
  EXPECT_FALSE(ComposePixelFrame(kNoise, 20, 40, im.View(), counting));
  EXPECT_EQ(calls, 0);
  // d = 20: a pixel takes the look when the draw % 20 > 11.
  ASSERT_TRUE(ComposePixelFrame(kNoise, 40, 20, im.View(), Fixed({12, 11, 19, 40})));
  EXPECT_EQ(im.vFrame, std::vector<std::uint32_t>({kLook, kBack, kLook, kBack}));
}

TEST(PopupAnimation, FrameNeedsAllImages) {
  Images im(2, 2, kLook, kBack);
  FrameImages v = im.View();
  v.pBackground = nullptr;
  EXPECT_FALSE(ComposePixelFrame(kFade, 40, 20, v, Fixed({0})));
  // All images are present here; the roll is refused because it moves the look and does not mix
  // pixels.
  EXPECT_FALSE(ComposePixelFrame(kRoll, 40, 20, im.View(), Fixed({0})));
  EXPECT_EQ(im.vFrame[0], 0xDEADBEEFu);
}

TEST(PopupAnimation, MotionTargets) {
  const RECT c{10, 20, 110, 70};  // 100 x 50
  // At step 40 the look is still 60 percent away: 60 pixels across and 30 down. Roll on side 0
  // therefore starts at 10 - 60 = -50 and 20 - 30 = -10, while slide shifts only the vertical
  // position.
  struct Case {
    int kind, side, p;
    RECT want;
    bool clip;
  } cases[] = {
      {kRoll, 0, 40, {-50, -10, 50, 40}, false},   // in from the top-left
      {kRoll, 2, 40, {-50, 50, 50, 100}, true},    // above its rectangle: from the bottom-left
      {kRoll, 3, 40, {70, -10, 170, 40}, true},    // left of it: from the top-right
      {kSlide, 1, 40, {10, -10, 110, 40}, false},
      {kRollStretch, 0, 40, {10, 20, 50, 40}, false},
      {kRollStretch, 3, 40, {70, 20, 110, 40}, true},
      {kRollStretch, 2, 40, {-50, 50, -10, 70}, true},
      {kSlideStretch, 2, 40, {10, 50, 110, 70}, true},
      {kSlideStretch, 3, 40, {10, 20, 110, 40}, false},
      {kRoll, 0, 100, {10, 20, 110, 70}, false},
  };
  for (const Case& k : cases) {
    MotionTarget t;
    ASSERT_TRUE(ComputeMotionTarget(k.kind, k.side, k.p, c, t));
    // RECT has no equality operator, so the edges are compared as vectors, which also print
    // readably on failure.
    EXPECT_EQ(std::vector<LONG>({t.rcDest.left, t.rcDest.top, t.rcDest.right, t.rcDest.bottom}),
              std::vector<LONG>({k.want.left, k.want.top, k.want.right, k.want.bottom}))
        << "kind " << k.kind << " side " << k.side;
    EXPECT_EQ(t.bClip, k.clip) << "kind " << k.kind << " side " << k.side;
  }
  MotionTarget t;
  EXPECT_FALSE(ComputeMotionTarget(kFade, 0, 40, c, t));
}

TEST(MenuKeyFilter, KeysCloserThan20msAreEaten) {
  // The presses run through one filter, so their order matters. An eaten press does not restart
  // the wait: 20 passes although 19 came just before. Time running backwards counts by distance:
  // after 45, 30 is 15 away and eaten, 10 is 35 away and admitted.
  struct Press {
    long long t;
    bool edit, want;
  } presses[] = {
      {0, false, true},  {5, false, false},   {10, false, false}, {19, false, false}, {20, false, true},
      {25, true, true},  {30, false, false},  {45, false, true},  {30, false, false}, {10, false, true},
  };
  menukeys::MenuKeyFilter f;
  for (const Press& p : presses) EXPECT_EQ(f.Admit(p.t, p.edit), p.want) << "at " << p.t;
  // Presses 5 ms apart move one step per 20 ms.
  menukeys::MenuKeyFilter g;
  int handled = 0;
  // Of the 20 presses, those at 1000, 1020, 1040, 1060 and 1080 pass.
  for (long long t = 1000; t < 1100; t += 5) handled += g.Admit(t, false) ? 1 : 0;
  EXPECT_EQ(handled, 5);
}

}  // namespace
