// What the menu thread hooks do with one call: only HC_ACTION calls are
// events (negative codes and peeks that leave the message pass untouched),
// double-clicks are not button events, only client button downs reach the
// window under the cursor after closing the menu, and the keyboard
// decisions with and without a live menu.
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
