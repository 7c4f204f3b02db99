// Scrolling and expanding a popup menu without windows: the scroll limit,
// a 100-item menu scrolled to its end and back by the timer's steps, the
// scroll that brings a selected item into view, the hover time on the
// expand row and the bands of the expand effect.
#include <gtest/gtest.h>

#include <vector>

#include "MenuScroll.h"

using namespace menuscroll;

namespace {

std::vector<LONG> EdgesOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(MenuScroll, MinScrollOffset) {
  struct Case {
    const char* name;
    ScrollMetrics m;
    int want;
  } cases[] = {
      {"taller content", {2000, 700, 2, 2, 4, 0, 0}, -(2000 - 700 + 2 + 2 + 4)},
      {"with expand row and tear-off bar", {2000, 700, 2, 2, 4, 13, 9}, -(2000 - 700 + 2 + 2 + 4 + 13 + 9)},
      {"exactly fitting", {692, 700, 2, 2, 4, 0, 0}, 0},
      // Shorter content never scrolls: the offset stays 0, not positive.
      {"shorter content", {300, 700, 2, 2, 4, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MinScrollOffset(c.m), c.want) << c.name;
}

// A 100-item menu of 20-pixel rows in a 700-pixel window: the cursor on
// the scroll-down area scrolls 5 pixels a tick down to the end and stops
// there; on the scroll-up area back to 0; off both areas it stops at once.
TEST(MenuScroll, HundredItemsScrollToTheirEndsAndStop) {
  const int nMin = MinScrollOffset(ScrollMetrics{100 * 20, 700, 2, 2, 0, 0, 0});
  ASSERT_EQ(nMin, -1304);
  int nOffset = 0, nTicks = 0;
  for (;;) {
    const ScrollStep step = StepScroll(nOffset, nMin, false, true);
    ASSERT_GE(step.nOffset, nMin);
    ASSERT_LE(step.nOffset, 0);
    if (!step.bStop) {
      EXPECT_EQ(step.nOffset, nOffset - 5) << "tick " << nTicks;
    }
    nOffset = step.nOffset;
    ++nTicks;
    if (step.bStop) break;
    ASSERT_LT(nTicks, 1000) << "never stopped";
  }
  EXPECT_EQ(nOffset, nMin);
  EXPECT_EQ(nTicks, 1304 / 5 + 1) << "260 whole steps, then the last 4 pixels";
  nTicks = 0;
  while (!StepScroll(nOffset, nMin, true, false).bStop) {
    nOffset = StepScroll(nOffset, nMin, true, false).nOffset;
    ASSERT_LT(++nTicks, 1000);
  }
  nOffset = StepScroll(nOffset, nMin, true, false).nOffset;
  EXPECT_EQ(nOffset, 0);
  const ScrollStep idle = StepScroll(-100, nMin, false, false);
  EXPECT_TRUE(idle.bStop);
  EXPECT_EQ(idle.nOffset, -100);
  // A menu that fits never moves.
  EXPECT_EQ(StepScroll(0, 0, false, true).nOffset, 0);
  EXPECT_TRUE(StepScroll(0, 0, false, true).bStop);
}

// Content 2..698 inside a 700-pixel window, margins 2 and 2, scroll
// areas 12 high, minimum offset -500.
TEST(MenuScroll, SelectingScrollsTheItemIntoView) {
  struct Case {
    const char* name;
    int offset;
    RECT item;
    int expand;
    int want;
    bool changed;
  } cases[] = {
      // Bottom limit 698 - 12: the item's bottom goes 4 pixels above it.
      {"item under the scroll-down area", -100, {0, 680, 100, 700}, 0, -100 + (686 - 4 - 700), true},
      {"with the expand row too", -100, {0, 680, 100, 700}, 13, -100 + (673 - 4 - 700), true},
      // At the end the scroll-down area is not counted: the content bottom
      // is the limit, and an item above it stays.
      {"at the end", -500, {0, 680, 100, 690}, 0, -500, false},
      {"one step before the end", -499, {0, 680, 100, 690}, 0, -500, true},
      {"item in view", -100, {0, 300, 100, 320}, 0, -100, false},
      // Top limit 2 + 12 while scrolled.
      {"item under the scroll-up area", -100, {0, 8, 100, 28}, 0, -100 + (14 + 4 - 8), true},
      {"near the top the offset stops at 0", -5, {0, 8, 100, 28}, 0, 0, true},
      {"never past the end", -495, {0, 690, 100, 720}, 0, -500, true},
  };
  for (const Case& c : cases) {
    IntoViewInput in;
    in.nOffset = c.offset;
    in.nMinOffset = -500;
    in.rcItem = c.item;
    in.rcContent = RECT{0, 2, 200, 698};
    in.nScrollUpHeight = in.nScrollDownHeight = 12;
    in.nExpandHeight = c.expand;
    in.nMarginTop = in.nMarginBottom = 2;
    const IntoView got = ScrollIntoView(in);
    EXPECT_EQ(got.nOffset, c.want) << c.name;
    EXPECT_EQ(got.bChanged, c.changed) << c.name;
  }
}

TEST(MenuScroll, ExpandHoverEndsAfterThirtyTicks) {
  ExpandHover hover;
  EXPECT_FALSE(hover.IsArmed());
  hover.Arm();
  int nTicks = 0;
  while (!hover.Tick()) ASSERT_LT(++nTicks, 100);
  EXPECT_EQ(nTicks + 1, 30) << "1500 at 50 a tick from 0: 900 ms of 30 ms ticks";
  EXPECT_FALSE(hover.IsArmed()) << "the time returns to 0";
}

TEST(MenuScroll, ExpandBandsGrowBetweenTheOldItems) {
  const RECT content{2, 2, 102, 102};
  // Items at 2-22 (old), 22-42 (new), 42-62 (new), 62-102 (old, last).
  const std::vector<ExpandBandEntry> entries = {
      {{2, 2, 102, 22}, false}, {{2, 22, 102, 42}, true}, {{2, 42, 102, 62}, true}, {{2, 62, 102, 80}, false}};
  std::vector<ExpandEffectRects> bands = ComputeExpandBands(entries, content, 50, false);
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_EQ(EdgesOf(bands[0].rcDest), (std::vector<LONG>{2, 2, 102, 22}));
  EXPECT_EQ(EdgesOf(bands[1].rcDest), (std::vector<LONG>{2, 22, 102, 32})) << "a new item at half height";
  EXPECT_EQ(EdgesOf(bands[2].rcDest), (std::vector<LONG>{2, 32, 102, 42}));
  EXPECT_EQ(EdgesOf(bands[3].rcSource), (std::vector<LONG>{2, 62, 102, 102})) << "the last band reaches the bottom";
  EXPECT_EQ(EdgesOf(bands[3].rcDest), (std::vector<LONG>{2, 42, 102, 82})) << "the old item moved up, uncut";
  // Joined above its button: the same bands end at the bottom edge.
  bands = ComputeExpandBands(entries, content, 50, true);
  EXPECT_EQ(EdgesOf(bands[0].rcDest), (std::vector<LONG>{2, 22, 102, 42}));
  EXPECT_EQ(bands[3].rcDest.bottom, 102);
  // At 100 every band has its full height; at 0 the new ones are empty.
  bands = ComputeExpandBands(entries, content, 100, false);
  for (const ExpandEffectRects& pair : bands)
    EXPECT_EQ(pair.rcDest.bottom - pair.rcDest.top, pair.rcSource.bottom - pair.rcSource.top);
  bands = ComputeExpandBands(entries, content, 0, false);
  EXPECT_EQ(bands[1].rcDest.bottom, bands[1].rcDest.top);
  EXPECT_EQ(EdgesOf(ExpandGrowRect(content, 30)), (std::vector<LONG>{2, 2, 102, 32}));
  EXPECT_EQ(EdgesOf(ExpandGrowRect(content, 120)), (std::vector<LONG>{2, 2, 102, 102})) << "a late tick's step";
}

}  // namespace
