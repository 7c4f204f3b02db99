// How the menu bar answers requests to open a button's menu, decided
// without windows: a track request is never carried out inside the
// caller's call but posted to the bar; the posted request opens the menu
// when another menu is open at that moment (moving from one open menu to
// the next) and otherwise only lights the button for the keyboard; the lit
// button's style follows the keyboard index; and Right and Left at the top
// level of an open menu walk the row (in a frame with the host's and the
// maximised MDI child's system menus as extra stops).
//
// Functions: menubartrack::DecideTrackRequest,
// menubartrack::DecideTrackMessage, menubartrack::DecideHighlight,
// menubartrack::DecideWalk.
#ifndef ORVO_GUI_MENUBARTRACKRULES_H
#define ORVO_GUI_MENUBARTRACKRULES_H

namespace menubartrack {

// TrackButtonMenu(index, ...) of the menu bar.
enum class TrackRequest : int {
  kAlreadyOpen,  // that button's menu is open: true at once
  kRefused,      // the bar is not shown: false
  kPost,         // LeaveKeyboardMode(true), post the track message, true
};

TrackRequest DecideTrackRequest(bool bToolbarMenuTracked, int nTrackedIndex, int nIndex, bool bBarShown);

// The posted "CExtToolControlBar::g_nMsgTrackButtonMenu" (wParam = index).
struct TrackMessageFacts {
  bool bHostEnabled = true;  // the owner or parent outside a frame, the docking frame in one
  int nButtons = 0;
  int nIndex = 0;
  bool bCanTrack = false;    // the button at nIndex can open a menu
  bool bPopupTracking = false;
  bool bKeyboardMode = false;
};

enum class TrackMessageAction : int {
  kNothing,
  kOpenMenu,       // the toolbar's TrackButtonMenu(index, true, false, lParam): the next open menu
  kLightButton,    // CancelBarTrackingAll, release the capture, keyboard mode on with this index, highlight
  kLeaveAndCancel, // LeaveKeyboardMode(true), CancelBarTrackingAll
};

struct TrackMessageStep {
  TrackMessageAction eAction = TrackMessageAction::kNothing;
  bool bCancelModeToFocus = false;  // WM_CANCELMODE to the focus window first
};

TrackMessageStep DecideTrackMessage(const TrackMessageFacts& facts);

// UpdateKeyboardHighlight: the style bits that change.
constexpr unsigned kStylePressed = 0x20000;          // TBBS_PRESSED
constexpr unsigned kStyleCheckedPressed = 0x30000;   // TBBS_CHECKED | TBBS_PRESSED

struct HighlightFacts {
  bool bKeyboardMode = false;
  int nKeyboardIndex = -1;
  int nHighlighted = -1;
  bool bRepaint = false;  // the caller asks for the buttons to be repainted
};

struct HighlightStep {
  bool bOnlyLeaveKeyboardMode = false;  // both indexes -1: keyboard mode off, nothing else
  bool bCloseDroppedCombo = false;
  int nClear = -1;                      // button that loses nClearMask
  unsigned nClearMask = 0;
  int nSet = -1;                        // button that gains kStylePressed
  bool bRedrawButtons = false;          // nClear and nSet are redrawn
  bool bUpdateBar = false;
  int nNewHighlighted = -1;
  int nNewKeyboardIndex = -1;
};

HighlightStep DecideHighlight(const HighlightFacts& facts);

// "CExtPopupMenuWnd::g_nMsgPopupNext" (bNext) and "...g_nMsgPopupPrev".
struct WalkFacts {
  bool bNext = true;
  int nTracked = -1;             // the button whose menu is open, -1 none
  bool bSystemMenuShown = false; // MenuBarTrackState bit 1
  bool bInFrame = false;
  bool bPrintPreview = false;
  bool bFrameMenuOption = false; // MenuBarFlags bit 5
  bool bChildMenuOption = false; // MenuBarFlags bit 6 in an MDI host
  bool bChildMaximised = false;  // an active maximised MDI child
  bool bFirstIsDocButton = false; // the row starts with the MDI document button (the child's menu)
  int nFirstVisible = -1, nLastVisible = -1;
  int nStepTarget = -1;          // the visible-button search from nTracked, wrapping
};

enum class WalkStop : int {
  kNone,
  kButton,            // TrackButtonMenu(nIndex)
  kFrameSystemMenu,   // TrackFrameSystemMenu
  kChildSystemMenu,   // TrackMdiChildSystemMenu (the document button's menu when there is one)
};

struct WalkStep {
  bool bConsumed = true;
  WalkStop eStop = WalkStop::kNone;
  int nIndex = -1;
  // A system-menu stop (whose option bit is set, or it would not be a
  // stop) that cannot be shown (a window without a system menu, a popup
  // that fails): the message is passed on to the host unconsumed, for the
  // host's own handling of the walk.
  bool bPassOnWhenNotShown = false;
};

WalkStep DecideWalk(const WalkFacts& facts);

}  // namespace menubartrack

#endif  // ORVO_GUI_MENUBARTRACKRULES_H
