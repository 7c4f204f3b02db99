// What a window message does to the menu bar's keyboard access, decided
// without windows: Alt pressed and released alone lights the first button,
// mnemonics open menus (the search in sibling toolbars is the shell's),
// arrows, Enter and Escape drive the lit button, Alt+Space and Alt+minus
// open the system menus, an Alt+keypad character code is left alone, and
// the host's SC_KEYMENU (Alt or F10 released while a control other than
// the bar's host has the focus) reaches the bar too. The menu bar gathers
// the facts, asks, and carries the answer out.
//
// A key becomes a character (ToAsciiEx) only when the rules ask for it
// (kNeedCharacter): that call can consume a pending dead key of the
// keyboard layout, so it must never run for a key the user types into a
// control. The rules ask only for a key press with Alt held (Ctrl up: Ctrl
// with Alt is AltGr, which types characters) or while the bar is in
// keyboard mode.
//
// Classes in this file: menubarkeys::KeyFacts, menubarkeys::KeyBytes,
// menubarkeys::KeyStep. Functions: menubarkeys::DecideKey,
// menubarkeys::DecideMnemonic, menubarkeys::IsAltKeypadKey.
#ifndef ORVO_GUI_MENUBARKEYRULES_H
#define ORVO_GUI_MENUBARKEYRULES_H

#include <cstdint>

namespace menubarkeys {

// The window messages the rules read (Windows' values).
enum Message : unsigned {
  kMsgActivate = 0x0006,
  kMsgSetFocus = 0x0007,
  kMsgKillFocus = 0x0008,
  kMsgQueryOpen = 0x0013,
  kMsgActivateApp = 0x001C,
  kMsgContextMenu = 0x007B,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgSysKeyDown = 0x0104,
  kMsgSysKeyUp = 0x0105,
  kMsgCommand = 0x0111,
  kMsgSysCommand = 0x0112,
  kMsgMouseButtonFirst = 0x0201,  // WM_LBUTTONDOWN
  kMsgMouseButtonLast = 0x020A,   // WM_MOUSEWHEEL
  kMsgMdiFirst = 0x0222,          // WM_MDIACTIVATE
  kMsgMdiLast = 0x0228,           // WM_MDIICONARRANGE
};

// The virtual keys the rules read (Windows' values).
enum Key : int {
  kKeyClear = 0x0C,
  kKeyEnter = 0x0D,
  kKeyAlt = 0x12,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyInsert = 0x2D,
  kKeyNumpad0 = 0x60,
  kKeyNumpad9 = 0x69,
  kKeySubtract = 0x6D,
  kKeyF10 = 0x79,
  kKeyOemMinus = 0xBD,
};

enum : unsigned {
  kScKeyMenu = 0xF100,      // SC_KEYMENU
  kKeyDataAltDown = 1u << 29,  // KF_ALTDOWN in a key message's lParam
};

// The window arrangement and pane commands an in-place active OLE server
// owns in an MDI host: 0xE130-0xE135 and 0xE150-0xE151.
bool IsOleOwnedMdiCommand(unsigned nCmdId);

// VK_NUMPAD0-VK_NUMPAD9, or with NumLock off the keys the keypad digits
// send then (Insert, End, Down, PageDown, Left, Clear, Right, Home, Up,
// PageUp).
bool IsAltKeypadKey(int nKey, bool bNumLock);

// What the menu bar knows when a message comes.
struct KeyFacts {
  unsigned nMessage = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  bool bBarWindow = true;          // the bar's window exists
  bool bInFrame = false;           // the bar docks in a frame (false: hosted in a dialog or plain window)
  bool bHasDockSite = false;
  bool bFrameUsable = true;        // in a frame: the docking frame exists and is enabled
  bool bMdiHost = false;
  bool bOleInPlaceActive = false;
  bool bPrintPreview = false;
  bool bComboDropped = false;      // a dropped-down combo box has the focus
  bool bCtrl = false, bShift = false;  // GetKeyState
  bool bAltNow = false;            // GetAsyncKeyState(VK_MENU)
  bool bNumLock = true;
  bool bKeyboardMode = false;
  bool bToolbarMenuTracked = false;
  bool bPopupTracked = false;      // a popup menu is tracked
  int nButtons = 0;
  // An Alt release outside a frame that is not the foreground window
  // counts only where the frame belongs to the foreground window.
  bool bActivationAllowed = true;
  bool bActivePopupElsewhere = false;  // the active window is a pop-up other than the docking frame
  bool bHasActiveMdiChild = false;
  bool bFirstIsDocButton = false;  // the row starts with the MDI document button
  int nKeyboardIndex = -1;         // the lit button in keyboard mode
  bool bSelectedCanTrack = false;  // it opens a menu
  bool bSelectedIsCommand = false; // its id is a command id
};

// The two process-wide bytes shared by every menu bar, and one of this
// bar's own: an Alt release the rules let pass is not taken back by the
// SC_KEYMENU that the window's default handling makes of it.
struct KeyBytes {
  bool bAltUsed = false;    // the next Alt release must not activate the bar
  bool bAltKeypad = false;  // a character code is being typed with Alt held
  bool bAltReleaseLetPass = false;
};

enum class KeyAction : int {
  kNone,               // nothing to do
  kPostRebuild,        // PostMenuRebuild
  kActivate,           // WM_CANCELMODE to the focus window unless a popup menu is tracked, TrackButtonMenu(0)
  kLeaveKeyboardMode,  // LeaveKeyboardMode(true)
  kFrameSystemMenu,    // LeaveKeyboardMode(true), TrackFrameSystemMenu(null, true)
  kMdiDocumentMenu,    // LeaveKeyboardMode(true), WM_CANCELMODE unless a popup menu is tracked, the toolbar's TrackButtonMenu(0)
  kMdiChildSystemMenu, // LeaveKeyboardMode(true), TrackMdiChildSystemMenu(null, true)
  kNeedCharacter,      // translate the key and ask DecideMnemonic
  kMovePrev,           // keyboard index to the previous visible button, wrapping
  kMoveNext,           // keyboard index to the next visible button, wrapping
  kOpenSelected,       // WM_CANCELMODE to the focus window, keyboard mode off, open the lit button's menu
  kClickSelected,      // the lit button's click
  kRepaintHighlight,   // UpdateKeyboardHighlight(true)
};

struct KeyStep {
  bool bConsumed = false;
  KeyAction eAction = KeyAction::kNone;
};

// One message through the rules; the bytes change as the rules say.
KeyStep DecideKey(const KeyFacts& facts, KeyBytes& bytes);

// Where the translated character's mnemonic was found.
enum class MnemonicHit : int {
  kNone,           // in no button of this bar nor of its sibling toolbars
  kMenuButton,     // a button that opens a menu
  kCommandButton,  // any other button
};

enum class MnemonicAction : int {
  kNone,
  kOpenMenu,        // WM_CANCELMODE unless a popup menu is tracked, LeaveKeyboardMode(true), the toolbar's TrackButtonMenu(index, true, false, no animation)
  kDeliverCommand,  // WM_CANCELMODE unless a popup menu is tracked, LeaveKeyboardMode(true), the button's OnDeliverCommand
};

struct MnemonicStep {
  bool bConsumed = false;
  MnemonicAction eAction = MnemonicAction::kNone;
};

// After kNeedCharacter: ch is the upper-cased character (0: the key gives
// none) and hit what the search for it found.
MnemonicStep DecideMnemonic(const KeyFacts& facts, KeyBytes& bytes, char ch, MnemonicHit hit);

}  // namespace menubarkeys

#endif  // ORVO_GUI_MENUBARKEYRULES_H
