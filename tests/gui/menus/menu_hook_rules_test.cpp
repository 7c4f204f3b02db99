// What the menu thread hooks do with one call: only HC_ACTION calls are
// events (negative codes and peeks that leave the message pass untouched),
// double-clicks are not button events, only client button downs reach the
// window under the cursor after closing the menu, whose release is then
// eaten, and the keyboard decisions with and without a live menu.
#include <gtest/gtest.h>

#include "MenuHookRules.h"

using namespace menuhooks;

TEST(MenuHookRules, OnlyTheActionCodeIsAnEvent) {
  EXPECT_TRUE(IsEvent(kHcAction));
  for (int nCode : {-1, -5, 1, 2, kHcNoRemove}) EXPECT_FALSE(IsEvent(nCode)) << nCode;
}

TEST(MenuHookRules, MouseMessagesByKind) {
  struct Case {
    unsigned nMessage;
    MouseKind nKind;
    bool bClientDown;
  };
  const Case kCases[] = {
      {0x0200, kMouseMove, false},    {0x020A, kMouseWheel, false},   {0x0201, kMouseButton, true},
      {0x0202, kMouseButton, false},  {0x0204, kMouseButton, true},   {0x0205, kMouseButton, false},
      {0x0207, kMouseButton, true},   {0x0208, kMouseButton, false},  {0x00A1, kMouseButton, false},
      {0x00A5, kMouseButton, false},  {0x00A8, kMouseButton, false},
      // Double-clicks and the X buttons are not menu events.
      {0x0203, kMouseOther, false},   {0x0206, kMouseOther, false},   {0x0209, kMouseOther, false},
      {0x00A3, kMouseOther, false},   {0x020B, kMouseOther, false},   {0x0000, kMouseOther, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.nKind, ClassifyMouse(c.nMessage)) << std::hex << c.nMessage;
    EXPECT_EQ(c.bClientDown, IsClientButtonDown(c.nMessage)) << std::hex << c.nMessage;
  }
}

TEST(MenuHookRules, KeysWithAndWithoutALiveMenu) {
  struct Case {
    const char* name;
    KeyFacts facts;
    KeyAction nAction;
  };
  // Fields: live menu, key up, admitted, bar tracking, modifier or Alt.
  const Case kCases[] = {
      {"admitted down", {true, false, true, false, false}, kKeyHandle},
      {"down too soon", {true, false, false, false, false}, kKeyEat},
      {"up of a live menu", {true, true, true, false, true}, kKeyEat},
      {"modifier up, no live menu", {false, true, false, false, true}, kKeyCancel},
      {"modifier up while a bar tracks", {false, true, false, true, true}, kKeyEat},
      {"plain up, no live menu", {false, true, false, false, false}, kKeyEat},
      {"down, no live menu", {false, false, true, false, true}, kKeyEat},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.nAction, DecideKey(c.facts)) << c.name;
}

// After a press outside closed the menu: its release (client or non-client,
// the same button) is eaten and ends the eater; the press itself going on,
// moves and other buttons' releases pass and keep it; any other press or
// double-click, or the time bound passing, ends it and passes.
TEST(MenuHookRules, TheClosingPressHasItsReleaseEaten) {
  struct Case {
    const char* name;
    ClosingClick armed;
    unsigned nMessage;
    int x, y;
    unsigned long nElapsedMs;
    ClosingClickAction nAction;
  };
  const ClosingClick kLeft{0x0201, 600, 450}, kRight{0x0204, 10, 20};
  const Case kCases[] = {
      {"left up", kLeft, 0x0202, 600, 450, 100, kClosingEat},
      {"left up elsewhere", kLeft, 0x0202, 640, 470, 4999, kClosingEat},
      {"left up on a frame", kLeft, 0x00A2, 600, 450, 100, kClosingEat},
      {"left up at the bound", kLeft, 0x0202, 600, 450, kClosingClickMs, kClosingEat},
      {"left up past the bound", kLeft, 0x0202, 600, 450, kClosingClickMs + 1, kClosingEnd},
      {"the press itself", kLeft, 0x0201, 600, 450, 0, kClosingPassOn},
      {"move", kLeft, 0x0200, 610, 450, 50, kClosingPassOn},
      {"wheel", kLeft, 0x020A, 600, 450, 50, kClosingPassOn},
      {"right up", kLeft, 0x0205, 600, 450, 50, kClosingPassOn},
      {"left press elsewhere", kLeft, 0x0201, 601, 450, 50, kClosingEnd},
      {"right press", kLeft, 0x0204, 600, 450, 50, kClosingEnd},
      {"left double-click", kLeft, 0x0203, 600, 450, 50, kClosingEnd},
      {"press on a frame", kLeft, 0x00A1, 600, 450, 50, kClosingEnd},
      {"right up after a right press", kRight, 0x0205, 10, 20, 50, kClosingEat},
      {"left up after a right press", kRight, 0x0202, 10, 20, 50, kClosingPassOn},
      {"middle up after a right press", kRight, 0x0208, 10, 20, 50, kClosingPassOn},
      {"not a mouse message", kLeft, 0x0100, 600, 450, 50, kClosingPassOn},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.nAction, DecideClosingClick(c.armed, c.nMessage, c.x, c.y, c.nElapsedMs)) << c.name;
}

// A click outside a bar's drop-down ends the bar's tracking with the menu,
// unless it is a press on the button that opened the menu (the bar takes
// that press and ends the tracking itself).
TEST(MenuHookRules, AnOutsideClickEndsBarTrackingUnlessOnTheOpeningButton) {
  EXPECT_TRUE(OutsideClickEndsBarTracking(true, true, false));   // a press elsewhere
  EXPECT_FALSE(OutsideClickEndsBarTracking(true, true, true));   // a press on the opener
  EXPECT_TRUE(OutsideClickEndsBarTracking(true, false, true));   // a non-client press there
  EXPECT_FALSE(OutsideClickEndsBarTracking(false, true, false)); // not a bar's menu
}
