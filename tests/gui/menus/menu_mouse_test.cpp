// The mouse button rules of a tracked menu without windows: releases and
// presses outside the menu, on the item tip and on the bar button that
// opened it, the tear-off bar, the scroll areas, the expand row, disabled
// items, edit items, sub-menu items and commands; cursor movement in and
// out of menu levels; and the status-line prompt of a selected item.
#include <gtest/gtest.h>

#include "MenuMouseRules.h"

using namespace menumouse;
using menukeys::ItemKind;

namespace {

// Sets only the direction and the hit; the other fields keep ButtonEvent's defaults. The table
// leans on those defaults meaning a left, client-area event inside a top-level menu, since its
// rows clear bLeft, bClient, bInMenu or bTopLevel by hand to get the opposite. Changing a default
// changes what many rows test.
ButtonEvent Up(int nHit = kHitNone) {
  ButtonEvent e;
  e.bUp = true;
  e.nHit = nHit;
  return e;
}

// Built from Up so that a press and a release with the same hit differ in bUp alone.
ButtonEvent Down(int nHit = kHitNone) {
  ButtonEvent e = Up(nHit);
  e.bUp = false;
  return e;
}

// The hit 3 stands for an item row. The item counts as enabled here; the row for a disabled item
// clears bSelectable again through With.
ButtonEvent OnItem(ItemKind kind, bool bUp = true) {
  ButtonEvent e = bUp ? Up(3) : Down(3);
  e.bSelectable = true;
  e.eItem = kind;
  return e;
}

// Takes the event by value, so the change is made to a copy and the finished event can be written
// inline in a table row. Being a template, it serves both ButtonEvent and MoveEvent.
template <class E, class F>
E With(E e, F change) {
  change(e);
  return e;
}

// The table checks only the eAction of each decision. The flags that DecideButton returns beside
// it, bShowEdit and bDropCurrent, are checked after the loop.
TEST(MenuMouseRules, Table) {
  // Clears bInMenu and nothing else, so it can be passed to With as it is or called first inside
  // another change that adds more flags.
  const auto outside = [](ButtonEvent& e) { e.bInMenu = false; };
  struct Case {
    const char* name;
    ButtonEvent e;
    ButtonAction want;
  } cases[] = {
      {"over the menu's own edit", With(Down(3), [](ButtonEvent& e) { e.bOverOwnEdit = true; }),
       ButtonAction::kEditLetThrough},
      {"left release outside the top level", With(Up(), outside), ButtonAction::kDestroy},
      {"left release outside a sub-menu", With(Up(), [&](ButtonEvent& e) { outside(e), e.bTopLevel = false; }),
       ButtonAction::kToParent},
      {"left release on the item tip", With(Up(), [&](ButtonEvent& e) { outside(e), e.bOnItemTip = true; }),
       ButtonAction::kNothing},
      {"release on the opening bar button",
       With(Up(),
            [&](ButtonEvent& e) {
              outside(e);
              // Without these two flags this is the plain release outside the top level, which
              // destroys the menu.
              e.bBarTracking = e.bOnOpeningBarButton = true;
            }),
       ButtonAction::kNothing},
      {"non-client release on the opening bar button",
       With(Up(),
            [&](ButtonEvent& e) {
              outside(e);
              e.bBarTracking = e.bOnOpeningBarButton = true;
              // The only difference from the row before, and it turns kNothing into kDestroy: the
              // opening button is spared for client-area releases only.
              e.bClient = false;
            }),
       ButtonAction::kDestroy},
      {"press on the opening button of a joined menu",
       With(Down(), [&](ButtonEvent& e) { outside(e), e.bJoinedInExclude = true; }), ButtonAction::kDestroy},
      {"press outside", With(Down(), outside), ButtonAction::kNothing},
      {"right release outside", With(Up(), [&](ButtonEvent& e) { outside(e), e.bLeft = false, e.bRight = true; }),
       ButtonAction::kNothing},
      {"middle release outside", With(Up(), [&](ButtonEvent& e) { outside(e), e.bLeft = false; }),
       ButtonAction::kDestroy},
      {"press on the tear-off bar", With(Down(kHitTearOff), [](ButtonEvent& e) { e.bTearOffEnabled = true; }),
       ButtonAction::kTearOff},
      {"release on the tear-off bar", With(Up(kHitTearOff), [](ButtonEvent& e) { e.bTearOffEnabled = true; }),
       ButtonAction::kNothing},
      {"release on the scroll-down area", Up(kHitScrollDown), ButtonAction::kScroll},
      {"release on the scroll-up area", Up(kHitScrollUp), ButtonAction::kScroll},
      {"release on the expand row", With(Up(kHitExpand), [](ButtonEvent& e) { e.bHiddenUnexpanded = true; }),
       ButtonAction::kExpand},
      {"release on an expanded menu's expand row", Up(kHitExpand), ButtonAction::kNothing},
      {"release on the menu's frame", Up(kHitNone), ButtonAction::kNothing},
      {"non-client release on the frame", With(Up(kHitNone), [](ButtonEvent& e) { e.bClient = false; }),
       ButtonAction::kDestroy},
      {"disabled item keeps the menu",
       With(OnItem(menukeys::kItemCommand), [](ButtonEvent& e) { e.bSelectable = false; }), ButtonAction::kDeselect},
      {"press on a command does nothing yet", OnItem(menukeys::kItemCommand, false), ButtonAction::kNothing},
      {"release on a command", OnItem(menukeys::kItemCommand), ButtonAction::kCommand},
      {"release on an action item", OnItem(menukeys::kItemActionCallback), ButtonAction::kRunAction},
      {"action item in help mode",
       With(OnItem(menukeys::kItemActionCallback), [](ButtonEvent& e) { e.bHelpMode = true; }), ButtonAction::kCommand},
      {"release on a closed sub-menu item", OnItem(menukeys::kItemSubMenu), ButtonAction::kOpenSubMenu},
      {"release on an open sub-menu item",
       With(OnItem(menukeys::kItemSubMenu), [](ButtonEvent& e) { e.bSubMenuOpen = true; }), ButtonAction::kNothing},
      {"edit item beside its field", OnItem(menukeys::kItemInplaceEdit), ButtonAction::kShowEdit},
      {"edit item on the field of its shown edit",
       With(OnItem(menukeys::kItemInplaceEdit), [](ButtonEvent& e) { e.bClickOnEdit = e.bEditVisible = true; }),
       ButtonAction::kNothing},
      {"edit item on the field of its hidden edit",
       With(OnItem(menukeys::kItemInplaceEdit), [](ButtonEvent& e) { e.bClickOnEdit = true; }), ButtonAction::kShowEdit},
      {"edit item on its field in help mode",
       With(OnItem(menukeys::kItemInplaceEdit), [](ButtonEvent& e) { e.bClickOnEdit = e.bHelpMode = true; }),
       ButtonAction::kNothing},
  };
  // The actions are cast to int so that a failure prints them as numbers; the row's name tells
  // which rule broke. EXPECT lets the remaining rows run after a failure.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(DecideButton(c.e).eAction), static_cast<int>(c.want)) << c.name;

  // One event is changed step by step from here, so each check also carries the flags set before
  // it.
  ButtonEvent edit = OnItem(menukeys::kItemInplaceEdit);
  edit.bEditEnabled = true;
  EXPECT_TRUE(DecideButton(edit).bShowEdit) << "an enabled hidden edit is shown";
  edit.bClickOnEdit = true;
  EXPECT_TRUE(DecideButton(edit).bShowEdit) << "a click on its field shows it too";
  // The edit is now enabled, clicked on and already visible, so there is nothing left to show and
  // bShowEdit must be false.
  edit.bEditVisible = true;
  EXPECT_FALSE(DecideButton(edit).bShowEdit);
  ButtonEvent sub = OnItem(menukeys::kItemSubMenu);
  // The flag concerns the current item, not the sub-menu item under the cursor. Without it the
  // same release is the table's closed sub-menu row, which wants kOpenSubMenu.
  sub.bCurrentHasEdit = true;
  EXPECT_TRUE(DecideButton(sub).bDropCurrent) << "the current edit item is dropped before the sub-menu opens";
}

// Builds a move inside the menu with item 1 as both the current and the hovered one. Move(1)
// therefore stays where it was and wants kNothing, while Move(2) goes to another item and wants
// kSelect.
MoveEvent Move(int nHit, ItemKind kind = menukeys::kItemCommand) {
  MoveEvent e;
  e.nHit = nHit;
  e.eItem = kind;
  // Item hits count from 0 up; a negative hit is an area that cannot be selected.
  e.bSelectable = nHit >= 0;
  e.nCurrent = 1;
  e.nHover = 1;
  return e;
}

TEST(MenuMouseRules, Movement) {
  struct Case {
    const char* name;
    MoveEvent e;
    MoveAction want;
    // The flags are filled by position, and a row that leaves them out demands that they are all
    // false. The closed sub-menu row, with four times false and then true, true, wants hideTip and
    // armPending and nothing else.
    bool deselect = false, destroy = false, armExpand = false, showTip = false, hideTip = false, armPending = false;
  } cases[] = {
      {"over the menu's own edit", With(Move(2), [](MoveEvent& e) { e.bOverOwnEdit = true; }),
       MoveAction::kEditLetThrough},
      {"while an edit has the focus", With(Move(2), [](MoveEvent& e) { e.bEditHasFocus = true; }),
       MoveAction::kNothing},
      {"out of a sub-menu: first the parent",
       With(Move(2), [](MoveEvent& e) { e.bInMenu = false, e.bTopLevel = false; }), MoveAction::kOfferToParent},
      {"the parent took it",
       With(Move(2), [](MoveEvent& e) { e.bInMenu = false, e.bTopLevel = false, e.bParentTook = true; }),
       MoveAction::kLeaveToParent, false, true},
      {"the parent took it and let it through",
       With(Move(2),
            [](MoveEvent& e) {
              // The same move with bParentTook unset wants kOfferToParent, so the decision takes
              // two rounds: first the offer, then this call with the parent's answer.
              e.bInMenu = false, e.bTopLevel = false, e.bParentTook = true;
              // The action stays kLeaveToParent, but bDestroy goes from true to false: a parent
              // that let the move through does not cost the sub-menu its window.
              e.bParentLetThrough = true;
            }),
       MoveAction::kLeaveToParent},
      {"out of the top level", With(Move(2), [](MoveEvent& e) { e.bInMenu = false; }), MoveAction::kLeave, true},
      {"out while the open sub-menu has a current item",
       With(Move(2), [](MoveEvent& e) { e.bInMenu = false, e.bCurrentChildHasCurrent = true; }), MoveAction::kLeave},
      {"out of a menu that is not the focus menu",
       With(Move(2), [](MoveEvent& e) { e.bInMenu = false, e.bFocusMenu = false; }), MoveAction::kLeave},
      {"onto the expand row", Move(kHitExpand), MoveAction::kExpandRow, false, false, true},
      {"on the expand row again", With(Move(kHitExpand), [](MoveEvent& e) { e.bExpandHoverArmed = true; }),
       MoveAction::kExpandRow},
      {"onto the tear-off bar", With(Move(kHitTearOff), [](MoveEvent& e) { e.bTearOffEnabled = true; }),
       MoveAction::kTearOffBar, false, false, false, true},
      {"onto a scroll area", Move(kHitScrollDown), MoveAction::kScroll},
      {"onto a disabled item", With(Move(2), [](MoveEvent& e) { e.bSelectable = false; }), MoveAction::kDeselect},
      {"on the current item", Move(1), MoveAction::kNothing},
      {"onto a command: its tip", Move(2), MoveAction::kSelect, false, false, false, true},
      {"tip taken over by the receiver", With(Move(2), [](MoveEvent& e) { e.bReceiverCoversTip = true; }),
       MoveAction::kSelect},
      {"onto a closed sub-menu item: 500 ms timer", Move(2, menukeys::kItemSubMenu), MoveAction::kSelect, false, false,
       false, false, true, true},
      {"onto an open sub-menu item", With(Move(2, menukeys::kItemSubMenu), [](MoveEvent& e) { e.bSubMenuOpen = true; }),
       MoveAction::kSelect, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    // Decided once for each row, so the action and the six flags come from the same call.
    const MoveDecision d = DecideMove(c.e);
    EXPECT_EQ(static_cast<int>(d.eAction), static_cast<int>(c.want)) << c.name;
    EXPECT_EQ(d.bDeselect, c.deselect) << c.name;
    EXPECT_EQ(d.bDestroy, c.destroy) << c.name;
    EXPECT_EQ(d.bArmExpand, c.armExpand) << c.name;
    EXPECT_EQ(d.bShowTip, c.showTip) << c.name;
    EXPECT_EQ(d.bHideTip, c.hideTip) << c.name;
    EXPECT_EQ(d.bArmPending, c.armPending) << c.name;
  }
}

// Ids such as 0xF060 map to 0xEF00 plus their distance from 0xF000 divided by 16: 0x60 / 16 = 6
// gives 0xEF06, and 0xF120 gives 0xEF12. The rule has an exception, as 0xF100 would give 0xEF10
// but wants 57345. That value is also the answer for id 0, for 0xFFFFFFFF and for an item that is
// not a command, even when its id is an ordinary 100.
TEST(MenuMouseRules, StatusPrompts) {
  struct Case {
    UINT id;
    bool command;
    UINT want;
  } cases[] = {
      {100, true, 100},       {0xF000, true, 0xEF00}, {0xF060, true, 0xEF06},
      {0xF120, true, 0xEF12}, {0xF130, true, 0xEF13}, {0xF100, true, 57345},
      {0, true, 57345},       {100, false, 57345},    {0xFFFFFFFF, true, 57345},
  };
  // std::hex affects only the id in the message; the two compared values are still printed in
  // decimal.
  for (const Case& c : cases) EXPECT_EQ(PromptIdForCommand(c.id, c.command), c.want) << std::hex << c.id;
}

}  // namespace
