// What the menu thread hooks do with one call, without windows: whether the
// call is an event at all, which kind of mouse message it is, and what the
// keyboard hook does with a key while a menu is or is not tracked.
#pragma once

namespace menuhooks {

// Hook codes (the Windows values).
constexpr int kHcAction = 0;
constexpr int kHcNoRemove = 3;

// A call with a negative code is passed straight on, and a peek that leaves
// the message in the queue (HC_NOREMOVE) is not an event: the same message
// comes again when it is taken out.
constexpr bool IsEvent(int nCode) { return nCode == kHcAction; }

enum MouseKind { kMouseOther, kMouseMove, kMouseWheel, kMouseButton };

// Button downs and ups of the left, right and middle buttons, client and
// non-client; double-clicks are "other" and pass untouched.
MouseKind ClassifyMouse(unsigned nMessage);
// The downs whose click still reaches the window under the cursor after it
// closed the menu.
bool IsClientButtonDown(unsigned nMessage);

// After a click outside closed the menu, the press went on to the window
// under the cursor and its release is eaten. Until then the eater sees the
// thread's mouse; it ends at that release, at any other press and after
// kClosingClickMs.
constexpr unsigned long kClosingClickMs = 5000;

struct ClosingClick {
  unsigned nDown = 0;  // the press that closed the menu (a client button down)
  int x = 0, y = 0;    // where (screen)
};

enum ClosingClickAction {
  kClosingPassOn,  // not the release: goes on, the eater stays
  kClosingEat,     // the release: eaten, the eater ends
  kClosingEnd,     // goes on, the eater ends
};

ClosingClickAction DecideClosingClick(const ClosingClick& armed, unsigned nMessage, int x, int y,
                                      unsigned long nElapsedMs);

// A click outside a bar's drop-down closes it. Bar tracking (the open
// button, pressed) ends with the menu, except for a press on the bar button
// that opened the menu: that press goes on to the bar, which must still see
// its menu as open (so that the press closes the menu instead of opening it
// again) and ends the tracking itself.
constexpr bool OutsideClickEndsBarTracking(bool bBarTracking, bool bClientButtonDown, bool bOnOpeningButton) {
  return bBarTracking && !(bClientButtonDown && bOnOpeningButton);
}

enum KeyAction {
  kKeyPassOn,    // CallNextHookEx
  kKeyEat,       // the key never reaches its window
  kKeyHandle,    // the menu's key operation decides
  kKeyCancel,    // cancel menu tracking, then pass on
};

struct KeyFacts {
  bool bMenuLive = false;      // a menu is tracked, not closing, its window live
  bool bKeyUp = false;         // bit 31 of the key data
  bool bAdmitted = false;      // the 20 ms filter lets it through
  bool bBarTracking = false;   // a toolbar's menu is tracked
  bool bModifierOrAlt = false; // IsModifierOrAltKey of the key data
};

KeyAction DecideKey(const KeyFacts& facts);

}  // namespace menuhooks
