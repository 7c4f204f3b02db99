// Keyboard rules of the menu bar.
#include "MenuBarKeyRules.h"

#ifdef _WIN32
#include <windows.h>
static_assert(menubarkeys::kKeyLeft == VK_LEFT && menubarkeys::kKeyF10 == VK_F10 &&
                  menubarkeys::kKeyOemMinus == VK_OEM_MINUS && menubarkeys::kKeySubtract == VK_SUBTRACT &&
                  menubarkeys::kKeyClear == VK_CLEAR && menubarkeys::kKeyNumpad9 == VK_NUMPAD9,
              "the menu bar's key rules use Windows' virtual-key values");
static_assert(menubarkeys::kMsgSysKeyUp == WM_SYSKEYUP && menubarkeys::kMsgQueryOpen == WM_QUERYOPEN &&
                  menubarkeys::kMsgMdiLast == WM_MDIICONARRANGE && menubarkeys::kMsgMouseButtonLast == WM_MOUSEWHEEL &&
                  menubarkeys::kScKeyMenu == SC_KEYMENU && menubarkeys::kKeyDataAltDown == (KF_ALTDOWN << 16),
              "the menu bar's key rules use Windows' message values");
#endif

namespace menubarkeys {

namespace {

KeyStep Pass(KeyAction eAction = KeyAction::kNone) { return KeyStep{false, eAction}; }
KeyStep Consume(KeyAction eAction = KeyAction::kNone) { return KeyStep{true, eAction}; }

bool IsKeyMessage(unsigned nMessage) {
  return nMessage == kMsgKeyDown || nMessage == kMsgKeyUp || nMessage == kMsgSysKeyDown || nMessage == kMsgSysKeyUp;
}

bool IsFocusOrActivation(unsigned nMessage) {
  return nMessage == kMsgActivate || nMessage == kMsgActivateApp || nMessage == kMsgSetFocus ||
         nMessage == kMsgKillFocus;
}

bool IsNavigationKey(int nKey) {
  return nKey == kKeyLeft || nKey == kKeyUp || nKey == kKeyRight || nKey == kKeyDown || nKey == kKeyEnter ||
         nKey == kKeyEscape;
}

unsigned LowWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
unsigned HighWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }

// Alt pressed or released without Ctrl and Shift.
KeyStep AltKey(const KeyFacts& f, KeyBytes& b, bool bUp) {
  if (f.bKeyboardMode) return bUp ? Consume(KeyAction::kLeaveKeyboardMode) : Consume();
  if (!bUp) {
    b.bAltUsed = false;
    return Pass();
  }
  if (b.bAltUsed) {
    b.bAltReleaseLetPass = true;
    return Pass();
  }
  if (f.bToolbarMenuTracked || f.nButtons <= 0 || !f.bActivationAllowed) return Consume();
  return Consume(KeyAction::kActivate);
}

// Alt+Space in a frame, Alt+minus in an MDI host.
KeyStep SystemMenuKey(const KeyFacts& f, KeyBytes& b, int nKey, bool bUp) {
  if (f.bPrintPreview || bUp || f.bActivePopupElsewhere) return Consume();
  if (nKey == kKeySpace) return Consume(KeyAction::kFrameSystemMenu);
  if (f.nMessage != kMsgSysKeyDown) return Consume(KeyAction::kLeaveKeyboardMode);
  if (!f.bHasActiveMdiChild) {
    b.bAltUsed = true;
    return Consume(KeyAction::kLeaveKeyboardMode);
  }
  return Consume(f.bFirstIsDocButton ? KeyAction::kMdiDocumentMenu : KeyAction::kMdiChildSystemMenu);
}

// Keyboard mode: the lit button and the keys that move or open it.
KeyStep KeyboardModeKey(const KeyFacts& f, int nKey) {
  switch (nKey) {
    case kKeyEscape:
      return Consume(KeyAction::kLeaveKeyboardMode);
    case kKeyLeft:
      return Consume(KeyAction::kMovePrev);
    case kKeyRight:
      return Consume(KeyAction::kMoveNext);
    case kKeyEnter:
    case kKeyUp:
    case kKeyDown:
      if (f.bPopupTracked || f.nKeyboardIndex < 0) return Consume();
      if (f.bSelectedCanTrack) return Consume(KeyAction::kOpenSelected);
      if (nKey == kKeyEnter && f.bSelectedIsCommand) return Consume(KeyAction::kClickSelected);
      return Consume(KeyAction::kRepaintHighlight);
    default:
      return Consume(KeyAction::kRepaintHighlight);
  }
}

// SC_KEYMENU: the window's default handling of an Alt or F10 release (or
// of an Alt+character) that reached a window other than the bar's host;
// the host is the top-level window, which receives it whatever has the
// focus. Alt and F10 light the first button as Alt does on the host, and
// leave keyboard mode again; the native menu loop never starts on a
// window whose menu is the bar.
KeyStep KeyMenuCommand(const KeyFacts& f, KeyBytes& b, bool bBlocked) {
  const bool bAltReleaseLetPass = b.bAltReleaseLetPass;
  b.bAltReleaseLetPass = false;
  if (bBlocked) return Pass();
  if (f.bPopupTracked || f.bToolbarMenuTracked) return Consume();
  // Alt+character: the key down went through the mnemonic rules already
  // and found no button; the window's default handling answers it.
  if (f.lParam != 0) return f.bKeyboardMode ? Consume() : Pass();
  if (bAltReleaseLetPass) return Consume();
  if (f.bKeyboardMode) return Consume(KeyAction::kLeaveKeyboardMode);
  if (f.nButtons <= 0) return Pass();
  if (!f.bActivationAllowed) return Consume();
  return Consume(KeyAction::kActivate);
}

KeyStep OtherMessage(const KeyFacts& f, KeyBytes& b, bool bBlocked) {
  if (f.nMessage == kMsgContextMenu) return (f.bToolbarMenuTracked || f.bKeyboardMode) ? Consume() : Pass();
  if (f.nMessage >= kMsgMouseButtonFirst && f.nMessage <= kMsgMouseButtonLast)
    return Pass(f.bKeyboardMode ? KeyAction::kLeaveKeyboardMode : KeyAction::kNone);
  if (f.nMessage == kMsgSysCommand && (f.wParam & 0xFFF0) == kScKeyMenu) return KeyMenuCommand(f, b, bBlocked);
  return Pass();
}

}  // namespace

bool IsOleOwnedMdiCommand(unsigned nCmdId) {
  return (nCmdId >= 0xE130 && nCmdId <= 0xE135) || (nCmdId >= 0xE150 && nCmdId <= 0xE151);
}

bool IsAltKeypadKey(int nKey, bool bNumLock) {
  if (nKey >= kKeyNumpad0 && nKey <= kKeyNumpad9) return true;
  if (bNumLock) return false;
  switch (nKey) {
    case kKeyInsert:
    case kKeyEnd:
    case kKeyDown:
    case kKeyPageDown:
    case kKeyLeft:
    case kKeyClear:
    case kKeyRight:
    case kKeyHome:
    case kKeyUp:
    case kKeyPageUp:
      return true;
    default:
      return false;
  }
}

KeyStep DecideKey(const KeyFacts& f, KeyBytes& b) {
  if (!f.bBarWindow) return Pass();
  if (f.nMessage == kMsgQueryOpen) return Pass(f.bHasDockSite ? KeyAction::kPostRebuild : KeyAction::kNone);
  if (f.bInFrame && !f.bFrameUsable) return Pass();
  if (IsFocusOrActivation(f.nMessage)) {
    b.bAltUsed = true;
    return Pass();
  }
  if (f.bMdiHost && f.bOleInPlaceActive) {
    if (f.nMessage == kMsgCommand && IsOleOwnedMdiCommand(LowWord(f.wParam))) return Consume();
    if (f.nMessage >= kMsgMdiFirst && f.nMessage <= kMsgMdiLast) return Consume();
  }
  const bool bBlocked = f.bPrintPreview || f.bComboDropped;
  if (f.nMessage == kMsgCommand && HighWord(f.wParam) == 0) {
    b.bAltUsed = f.bAltNow;
    return OtherMessage(f, b, bBlocked);
  }
  if (!IsKeyMessage(f.nMessage)) return OtherMessage(f, b, bBlocked);

  b.bAltReleaseLetPass = false;
  const bool bUp = f.nMessage == kMsgKeyUp || f.nMessage == kMsgSysKeyUp;
  const int nKey = static_cast<int>(f.wParam & 0xFF);
  const bool bAlt = (static_cast<std::uintptr_t>(f.lParam) & kKeyDataAltDown) != 0;

  // A character code typed on the keypad with Alt held, and the Alt
  // release that ends it, belong to the control that gets the character.
  if (bAlt && IsAltKeypadKey(nKey, f.bNumLock)) {
    b.bAltKeypad = true;
    b.bAltUsed = false;
    return Pass();
  }
  if (b.bAltKeypad) {
    b.bAltKeypad = false;
    b.bAltReleaseLetPass = bUp && nKey == kKeyAlt;
    return Pass();
  }
  if (nKey == kKeyAlt && !f.bCtrl && !f.bShift) return bBlocked ? Pass() : AltKey(f, b, bUp);
  // Ctrl with Alt is AltGr on many layouts: its keys type characters into
  // the focused control and are never the menu's.
  const bool bMenuAlt = bAlt && !f.bCtrl;
  if (bMenuAlt && ((f.bInFrame && nKey == kKeySpace) ||
                   (f.bMdiHost && (nKey == kKeySubtract || nKey == kKeyOemMinus))))
    return SystemMenuKey(f, b, nKey, bUp);
  // F10 in keyboard mode leaves it, as its release outside lights the bar.
  if (f.bKeyboardMode && nKey == kKeyF10 && !bBlocked)
    return bUp ? Consume() : Consume(KeyAction::kLeaveKeyboardMode);
  if (bMenuAlt || (f.bKeyboardMode && !IsNavigationKey(nKey))) {
    if (bBlocked) return Pass();
    if (bUp) return Consume();
    return Pass(KeyAction::kNeedCharacter);
  }
  if (f.bKeyboardMode) {
    if (bBlocked) return Pass();
    if (bUp) return Consume();
    return KeyboardModeKey(f, nKey);
  }
  return Pass();
}

MnemonicStep DecideMnemonic(const KeyFacts& f, KeyBytes& b, char ch, MnemonicHit hit) {
  if (ch == 0) {
    b.bAltUsed = true;
    return MnemonicStep{f.bKeyboardMode, MnemonicAction::kNone};
  }
  switch (hit) {
    case MnemonicHit::kMenuButton:
      return MnemonicStep{true, MnemonicAction::kOpenMenu};
    case MnemonicHit::kCommandButton:
      b.bAltUsed = f.bAltNow;
      return MnemonicStep{true, MnemonicAction::kDeliverCommand};
    default:
      b.bAltUsed = true;
      return MnemonicStep{false, MnemonicAction::kNone};
  }
}

}  // namespace menubarkeys
