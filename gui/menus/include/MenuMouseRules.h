// What a mouse button or cursor movement does to a tracked popup menu, decided without
// windows from where the event lies (an in-place edit of the menu, outside
// it, on the item tip, on the bar button that opened it, a scroll area,
// the expand row, the tear-off bar or an item) and what the item is. The
// menu window carries the decision out and, after every step that can
// destroy a window, checks its saved window handle before going on.
//
// Classes in this file: menumouse::ButtonEvent, menumouse::ButtonDecision,
// menumouse::MoveEvent, menumouse::MoveDecision. Functions:
// menumouse::DecideButton, menumouse::DecideMove, menumouse::PromptIdForCommand.
#ifndef ORVO_GUI_MENUMOUSERULES_H
#define ORVO_GUI_MENUMOUSERULES_H

#include "MenuKeyRules.h"
#include "afxwintypes.h"

namespace menumouse {

// Pseudo items of a hit test.
enum Hit : int { kHitNone = -1, kHitScrollUp = -2, kHitScrollDown = -3, kHitExpand = -4, kHitTearOff = -5 };

struct ButtonEvent {
  bool bUp = false;                   // a button release (else a press or another mouse message)
  bool bLeft = true, bRight = false;  // which button (neither: the middle one)
  bool bClient = true;                // client (else non-client) message
  bool bOverOwnEdit = false;          // the window under the point is an in-place edit of this menu
  bool bInMenu = true;                // the window under the point is this menu's
  bool bOnItemTip = false;            // on the item tip window
  bool bTopLevel = true;
  bool bBarTracking = false;         // a bar's drop-down is tracked
  bool bOnOpeningBarButton = false;  // on the bar button that opened the menu
  bool bJoinedInExclude = false;     // the menu's edge is joined to its exclude rectangle and the point lies in it
  bool bTearOffEnabled = false;
  bool bHiddenUnexpanded = false;  // hidden items not yet shown
  bool bHelpMode = false;
  int nHit = kHitNone;  // the hit test inside the menu
  // The item hit.
  bool bSelectable = false;  // enabled, displayed, not a separator
  menukeys::ItemKind eItem = menukeys::kItemNone;
  bool bSubMenuOpen = false;
  bool bClickOnEdit = false;  // inside the item's edit field (its edit shown or hidden)
  bool bEditEnabled = false, bEditVisible = false;
  bool bCurrentHasEdit = false;  // the current item carries an in-place edit
};

enum class ButtonAction : int {
  kNothing,         // consumed, nothing happens
  kEditLetThrough,  // the edit's item becomes current (no opening); the edit gets the mouse
  kToParent,        // a sub-menu hands the event to its parent; destroyed when the parent took it
  kDestroy,         // the menu closes (DestroyPopup)
  kTearOff,         // the drag that tears the menu off starts
  kScroll,          // StartScrolling on the scroll area
  kExpand,          // the hidden items are shown
  kDeselect,        // DeselectCurrentItem and the menu takes the focus
  kShowEdit,        // the menu takes the focus, selects the item without opening, shows its edit (bShowEdit)
  kOpenSubMenu,     // SelectItem with opening (the current edit item dropped first: bDropCurrent)
  kCommand,         // the command callback, else tracking ends with the item's command
  kRunAction,       // the item's action runs, the item is redrawn, the menu stays
};

struct ButtonDecision {
  ButtonAction eAction = ButtonAction::kNothing;
  bool bShowEdit = false;     // kShowEdit: the edit is enabled and hidden
  bool bDropCurrent = false;  // kOpenSubMenu: the current item has an edit to drop first
};

ButtonDecision DecideButton(const ButtonEvent& e);

// Cursor movement over a tracked menu.
struct MoveEvent {
  bool bOverOwnEdit = false;   // the window under the point is an in-place edit of this menu
  bool bEditHasFocus = false;  // an in-place edit of this menu has the focus
  bool bInMenu = true;
  bool bTopLevel = true;
  bool bParentTook = false;  // outside a sub-menu: the parent level took the movement
  bool bParentLetThrough = false;
  bool bFocusMenu = true;  // this menu is the tracking state's focus menu
  int nCurrent = -1, nHover = -1;
  bool bCurrentChildHasCurrent = false;  // the current item's open sub-menu has a current item itself
  int nHit = kHitNone;
  bool bTearOffEnabled = false;
  bool bSelectable = false;
  menukeys::ItemKind eItem = menukeys::kItemNone;
  bool bSubMenuOpen = false;
  bool bTipsOn = true;              // tips on menus are enabled
  bool bReceiverCoversTip = false;  // the receiver took over the item-covering notification
  bool bHoverTakesFocus = true;     // the library setting that lets hovering take the focus
  bool bExpandHoverArmed = false;   // the expand row's hover time is running
};

enum class MoveAction : int {
  kNothing,
  kEditLetThrough,  // the edit's item becomes current (no opening); the edit gets the movement
  kOfferToParent,   // a sub-menu first offers the movement to its parent (then decide again with the answer)
  kLeaveToParent,   // the parent took it: hover -1, this sub-menu is destroyed unless let through (bDestroy)
  kLeave,           // outside: hover -1, the current item dropped when bDeselect
  kExpandRow,       // deselect; focus when allowed; arm the expand hover timer when bArmExpand
  kTearOffBar,      // deselect (tip kept), focus, size cursor, the tear-off tip when bShowTip
  kScroll,          // StartScrolling
  kDeselect,        // deselect and take the focus
  kSelect,          // clear pending, focus, select without opening (sub-menu's first item), hover = item;
                    // then the item's tip (bShowTip) or, for a closed sub-menu, the pending timer (bArmPending)
};

struct MoveDecision {
  MoveAction eAction = MoveAction::kNothing;
  bool bDeselect = false;
  bool bDestroy = false;
  bool bArmExpand = false;
  bool bFocus = false;
  bool bShowTip = false;
  bool bHideTip = false;
  bool bArmPending = false;
};

MoveDecision DecideMove(const MoveEvent& e);

// The status-line prompt of the selected item: a command's own id, the
// framework's prompts for the system commands, else the idle prompt.
constexpr UINT kIdlePromptId = 57345;
UINT PromptIdForCommand(UINT nCmdId, bool bCommandItem);

}  // namespace menumouse

#endif  // ORVO_GUI_MENUMOUSERULES_H
