// What a mouse button does to a tracked popup menu, decided without
// windows from where the event lies (an in-place edit of the menu, outside
// it, on the item tip, on the bar button that opened it, a scroll area,
// the expand row, the tear-off bar or an item) and what the item is. The
// menu window carries the decision out and, after every step that can
// destroy a window, checks its saved window handle before going on.
//
// Classes in this file: menumouse::ButtonEvent, menumouse::ButtonDecision.
// Functions: menumouse::DecideButton, menumouse::PromptIdForCommand.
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
  bool bClickOnEdit = false;  // inside the item's edit field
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

// The status-line prompt of the selected item: a command's own id, the
// framework's prompts for the system commands, else the idle prompt.
constexpr UINT kIdlePromptId = 57345;
UINT PromptIdForCommand(UINT nCmdId, bool bCommandItem);

}  // namespace menumouse

#endif  // ORVO_GUI_MENUMOUSERULES_H
