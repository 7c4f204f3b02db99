// What a key pressed while a popup menu is tracked does, decided without
// windows: the keys of an in-place edit that has the focus, the menu's
// navigation keys (with Left and Right swapped in a right-to-left layout,
// closing a sub-menu level, moving to the neighbouring drop-down of a menu
// bar), Enter, and the choice among items that share a mnemonic. The menu
// window carries the decision out.
//
// Classes in this file: menukeys::KeyContext, menukeys::KeyDecision,
// menukeys::EnterContext, menukeys::MnemonicDecision. Functions:
// menukeys::DecideKey, menukeys::DecideEnter, menukeys::DecideMnemonic.
#ifndef ORVO_GUI_MENUKEYRULES_H
#define ORVO_GUI_MENUKEYRULES_H

#include "afxwintypes.h"

class ExtPopupMenuCore;

namespace menukeys {

// The virtual keys the rules read (Windows' values).
enum Key : int {
  kKeyEnter = 0x0D,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyAlt = 0x12,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyA = 0x41,
  kKeyC = 0x43,
  kKeyV = 0x56,
  kKeyX = 0x58,
  kKeyF4 = 0x73,
};

// The current item as the key rules see it.
enum ItemKind : int {
  kItemNone = 0,       // no current item (or a scroll area, the expand row, the tear-off bar)
  kItemCommand,        // a command (or an item whose sub-menu is a colour menu)
  kItemSubMenu,        // opens a sub-menu
  kItemInplaceEdit,    // carries an in-place edit
  kItemActionCallback  // runs its own action and keeps the menu open
};

struct KeyContext {
  int nKey = 0;
  bool bCtrl = false, bShift = false, bAlt = false;
  bool bRightToLeft = false;
  bool bTopLevel = true;
  bool bPalette = false;       // horizontal navigation
  bool bBarTracking = false;   // the menu is a menu bar's or toolbar's drop-down
  bool bExpandShown = false;   // the expand row is shown
  bool bEditHasFocus = false;  // an in-place edit of this menu has the focus
  ItemKind eCurrent = kItemNone;
  bool bCurrentSubMenuOpen = false;   // the current item's sub-menu is open
  bool bCurrentIconOnly = false;      // the current item is an icon-only palette item
  bool bCurrentEditDropDown = false;  // the current in-place edit item has a drop-down sub-menu
};

enum class KeyAction : int {
  kPassOn,       // not consumed: the key goes on
  kConsume,      // consumed, nothing more happens
  kEndTracking,  // tracking ends without a command
  kNavigate,     // select the target of nCode without opening it (expand row: expand)
  kExpand,       // show the hidden items
  kCloseLevel,   // a sub-menu returns the focus to its parent, which keeps its item
  kOpenCurrent,  // open the current item's sub-menu (pending item cleared)
  kPostPrev,     // the menu bar opens the previous drop-down
  kPostNext,     // the menu bar opens the next drop-down
  kEnter,        // DecideEnter
  kMnemonic,     // the character of the key picks an item: DecideMnemonic
  // Keys of an in-place edit that has the focus.
  kEditCancelMode,       // WM_CANCELMODE posted to the menu: tracking ends
  kEditFocusMenu,        // the focus goes back to the menu
  kEditCopy,             // WM_COPY to the edit
  kEditCut,              // WM_CUT to the edit
  kEditPaste,            // WM_PASTE to the edit
  kEditDeleteSelection,  // the edit's delete-selection message
  kEditSelectAll,        // the edit's select-all message
  kLetThrough,           // not consumed, and the hook lets the key reach the edit
};

struct KeyDecision {
  KeyAction eAction = KeyAction::kPassOn;
  int nCode = 0;  // the navigation code of kNavigate
};

KeyDecision DecideKey(const KeyContext& ctx);

// Enter.
struct EnterContext {
  ItemKind eCurrent = kItemNone;
  bool bHelpMode = false;
  bool bEditExists = false, bEditEnabled = false, bEditVisible = false;
};

enum class EnterAction : int {
  kSelectDefault,   // no current item: select the default item, if any, without opening it
  kRunAction,       // the item's action runs, the item is redrawn, the menu stays
  kOpenSubMenu,     // as Right: open the sub-menu
  kCommand,         // the command callback, else tracking ends with the item's command
  kEditLetThrough,  // the visible edit gets the Enter key
  kEditShow,        // the edit is placed on its item, shown and focused
  kNothing,
};

EnterAction DecideEnter(const EnterContext& ctx);

// Mnemonics: the character of the key against the items' access keys.
struct MnemonicDecision {
  int nSelect = -1;     // item to select with its sub-menu opened; -1 none
  int nActivate = -1;   // item to activate as Enter would; -1 none
  bool bPassOn = true;  // nothing matched: the key goes on
};

// nCurrent is the current item (below 0: none). A single character (the
// keyboard layout's translation of the key) picks the next item after the
// current one with that access key; only when it is the one item with
// that key is it activated too, so that repeated presses cycle through
// items that share a key.
MnemonicDecision DecideMnemonic(const ExtPopupMenuCore& menu, char ch, int nCurrent);

}  // namespace menukeys

#endif  // ORVO_GUI_MENUKEYRULES_H
