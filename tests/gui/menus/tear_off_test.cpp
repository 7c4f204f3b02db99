// Tearing a menu off without windows: the drag's phases, a drag out of
// the area that hides the menu and puts the bar at the cursor less
// (30, 10), a drag back that shows the menu again, a release outside that
// ends tracking and leaves the bar, a receiver that does not answer, a
// floating window that dies, and the active-listener scope.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TearOffTracker.h"

using namespace tearoff;

namespace {

const RECT kBar{50, 95, 250, 104};  // the menu's tear-off bar on the screen

TEST(TearOff, TheArea) {
  TearOffTracker t(POINT{300, 300});  // started away from the bar
  struct Case {
    POINT pt;
    bool bar;
    bool want;
  } cases[] = {
      {{296, 296}, true, true},   {{304, 304}, true, true},  {{305, 300}, true, false}, {{100, 80}, true, true},
      {{100, 118}, true, true},   {{100, 119}, true, false}, {{100, 79}, true, false},  {{250, 100}, true, false},
      {{100, 100}, false, false},  // the menu window is gone: only the start rectangle counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.IsPointInArea(c.pt, c.bar ? &kBar : nullptr), c.want) << c.pt.x << "," << c.pt.y;
}

TEST(TearOff, DragOutAndBackAndReleaseOutside) {
  TearOffTracker t(POINT{100, 100});
  EXPECT_EQ(t.CurrentPhase(), kPhaseStarting);
  ASSERT_TRUE(t.OnStartAnswered(true));
  t.BeginLoop();
  EXPECT_EQ(t.CurrentPhase(), kPhaseDragging);
  ASSERT_TRUE(t.ShouldContinue(true, true));

  // Still on the bar: the floating window only keeps the mouse.
  StepActions a = t.DragStep(POINT{102, 101}, true, true, &kBar, true, false, POINT{0, 0}, false);
  EXPECT_TRUE(a.bCapture);
  EXPECT_FALSE(a.bHideMenu || a.bShowBar || a.bMoveBar || a.bShowMenu);

  // 100 pixels below: the menu goes, the bar appears at the cursor less (30, 10).
  a = t.DragStep(POINT{102, 200}, true, true, &kBar, true, false, POINT{0, 0}, false);
  EXPECT_TRUE(a.bHideMenuTips);
  EXPECT_TRUE(a.bHideMenu);
  EXPECT_TRUE(a.bMoveBar);
  EXPECT_EQ(a.ptBar.x, 72);
  EXPECT_EQ(a.ptBar.y, 190);
  EXPECT_TRUE(a.bHookFrame);
  EXPECT_TRUE(a.bShowBar);
  EXPECT_TRUE(t.Flags() & TearOffTracker::kLeftOnce);

  // Further on: the bar follows; the first-time steps are not repeated.
  a = t.DragStep(POINT{150, 220}, true, true, &kBar, false, true, POINT{72, 190}, true);
  EXPECT_FALSE(a.bHideMenuTips || a.bHideBarFirst || a.bHideMenu || a.bHookFrame || a.bShowBar);
  EXPECT_EQ(a.ptBar.x, 120);
  EXPECT_EQ(a.ptBar.y, 210);
  a = t.DragStep(POINT{150, 220}, true, true, &kBar, false, true, POINT{120, 210}, true);
  EXPECT_FALSE(a.bMoveBar) << "already there";

  // Back onto the bar: the bar hides and the menu shows again.
  a = t.DragStep(POINT{100, 100}, true, true, &kBar, false, true, POINT{120, 210}, true);
  EXPECT_TRUE(a.bHideBar);
  EXPECT_TRUE(a.bShowMenu);
  EXPECT_TRUE(a.bCapture);

  // Out again and released there: tracking ends, the bar stays.
  a = t.DragStep(POINT{400, 400}, true, true, &kBar, true, false, POINT{120, 210}, true);
  EXPECT_TRUE(a.bHideMenu);
  EXPECT_FALSE(a.bHideBar);
  t.OnRelease();
  EXPECT_FALSE(t.ShouldContinue(true, true));
  const EndActions e = t.End(true, true, false, true);
  EXPECT_TRUE(e.bSendFinished);
  EXPECT_EQ(t.CurrentPhase(), kPhaseFinished);
  EXPECT_TRUE(e.bCancelTracking);
  EXPECT_TRUE(e.bCancelBars);
  EXPECT_TRUE(t.IsDone());
  EXPECT_FALSE(t.IsCancelled());
  // A step after the end does nothing.
  a = t.DragStep(POINT{500, 500}, true, true, &kBar, false, true, POINT{0, 0}, true);
  EXPECT_FALSE(a.bMoveBar || a.bCapture);
}

TEST(TearOff, ReleasedOnTheBarKeepsTheMenu) {
  TearOffTracker t(POINT{100, 100});
  ASSERT_TRUE(t.OnStartAnswered(true));
  t.BeginLoop();
  t.DragStep(POINT{101, 100}, true, true, &kBar, true, false, POINT{0, 0}, false);
  t.OnRelease();
  const EndActions e = t.End(true, true, true, false);
  EXPECT_TRUE(e.bSendFinished);
  EXPECT_FALSE(e.bCancelTracking) << "the menu is still shown";
}

TEST(TearOff, FailuresEndTheDragSilently) {
  TearOffTracker noAnswer(POINT{100, 100});
  EXPECT_FALSE(noAnswer.OnStartAnswered(false));
  EXPECT_TRUE(noAnswer.IsCancelled());

  TearOffTracker died(POINT{100, 100});
  ASSERT_TRUE(died.OnStartAnswered(true));
  died.BeginLoop();
  EXPECT_FALSE(died.ShouldContinue(true, false));
  EXPECT_TRUE(died.IsCancelled());
  EXPECT_FALSE(died.IsDone());

  TearOffTracker menuGone(POINT{100, 100});
  ASSERT_TRUE(menuGone.OnStartAnswered(true));
  menuGone.BeginLoop();
  EXPECT_FALSE(menuGone.ShouldContinue(false, true));
  const EndActions e = menuGone.End(false, true, false, true);
  EXPECT_FALSE(e.bSendFinished || e.bCancelTracking) << "nothing is sent for a menu that is gone";

  for (int i = 0; i < 2; ++i) {
    TearOffTracker t(POINT{100, 100});
    ASSERT_TRUE(t.OnStartAnswered(true));
    t.BeginLoop();
    const StepActions a = t.DragStep(POINT{100, 300}, i == 0, i == 1, &kBar, true, false, POINT{0, 0}, false);
    EXPECT_TRUE(a.bCancel) << (i == 0 ? "no usable bar" : "no cursor");
    EXPECT_FALSE(a.bHideMenu);
    EXPECT_FALSE(t.ShouldContinue(true, true));
  }
}

struct Listener {};

TEST(TearOff, ActiveScopeClearsTheSlotOnEveryWayOut) {
  Listener* pActive = nullptr;
  Listener a, b;
  {
    ActiveScope<Listener> scope(pActive, &a);
    EXPECT_EQ(pActive, &a);
  }
  EXPECT_EQ(pActive, nullptr);
  try {
    ActiveScope<Listener> scope(pActive, &a);
    throw std::runtime_error("drag failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(pActive, nullptr) << "left by an exception";
  {
    ActiveScope<Listener> outer(pActive, &a);
    pActive = &b;  // another listener took over
  }
  EXPECT_EQ(pActive, &b) << "only the scope's own object is cleared";
}

}  // namespace
