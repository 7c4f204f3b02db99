// The menu bar's keyboard rules without windows: what users do with Alt,
// mnemonics, arrows, Enter, Escape, F10, Alt+Space, Alt+minus and Alt+keypad
// codes as message sequences through the rules (with the process-wide
// bytes carried from message to message), and sweeps of every key in every
// state: keys typed into a control outside keyboard mode are never taken,
// a key becomes a character only with Alt held (not AltGr) or in keyboard
// mode, and keyboard mode takes every key.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MenuBarKeyRules.h"

using namespace menubarkeys;

namespace {

constexpr std::intptr_t kAltBit = static_cast<std::intptr_t>(kKeyDataAltDown);

const char* ActionName(KeyAction a) {
  switch (a) {
    case KeyAction::kNone: return "none";
    case KeyAction::kPostRebuild: return "rebuild";
    case KeyAction::kActivate: return "activate";
    case KeyAction::kLeaveKeyboardMode: return "leave";
    case KeyAction::kFrameSystemMenu: return "frame-menu";
    case KeyAction::kMdiDocumentMenu: return "doc-menu";
    case KeyAction::kMdiChildSystemMenu: return "child-menu";
    case KeyAction::kNeedCharacter: return "char";
    case KeyAction::kMovePrev: return "prev";
    case KeyAction::kMoveNext: return "next";
    case KeyAction::kOpenSelected: return "open";
    case KeyAction::kClickSelected: return "click";
    case KeyAction::kRepaintHighlight: return "repaint";
  }
  return "?";
}

std::string Describe(const KeyStep& s) {
  return std::string(s.bConsumed ? "eat " : "pass ") + ActionName(s.eAction);
}

// A bar hosted in a dialog with four menu buttons, nothing tracked.
KeyFacts DialogBar() {
  KeyFacts f;
  f.nButtons = 4;
  return f;
}

KeyFacts Key(KeyFacts f, unsigned nMessage, int nKey, bool bAltHeld) {
  f.nMessage = nMessage;
  f.wParam = static_cast<std::uintptr_t>(nKey);
  f.lParam = bAltHeld ? kAltBit : 0;
  return f;
}

// A user's sequence: each message with the bar's keyboard mode as the
// previous steps left it (activate turns it on, leave and open turn it
// off), the bytes carried along.
struct Typed {
  unsigned nMessage;
  int nKey;
  bool bAlt;
};

// Only "F" is a mnemonic (of a menu button); characters are the letters.
std::vector<std::string> Type(KeyFacts f, const std::vector<Typed>& keys, KeyBytes& b) {
  std::vector<std::string> got;
  for (const Typed& t : keys) {
    const KeyFacts msg = Key(f, t.nMessage, t.nKey, t.bAlt);
    KeyStep s = DecideKey(msg, b);
    std::string line = Describe(s);
    if (s.eAction == KeyAction::kNeedCharacter) {
      const char ch = t.nKey >= 'A' && t.nKey <= 'Z' ? static_cast<char>(t.nKey) : 0;
      const MnemonicStep m =
          DecideMnemonic(msg, b, ch, ch == 'F' ? MnemonicHit::kMenuButton : MnemonicHit::kNone);
      line += m.eAction == MnemonicAction::kOpenMenu ? " open" : m.bConsumed ? " eat" : " pass";
      if (m.eAction == MnemonicAction::kOpenMenu) f.bKeyboardMode = false;
    }
    got.push_back(line);
    if (s.eAction == KeyAction::kActivate) f.bKeyboardMode = true, f.nKeyboardIndex = 0;
    if (s.eAction == KeyAction::kLeaveKeyboardMode || s.eAction == KeyAction::kOpenSelected)
      f.bKeyboardMode = false;
  }
  return got;
}

std::string Join(const std::vector<std::string>& v) {
  std::ostringstream out;
  for (size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v[i];
  return out.str();
}

TEST(MenuBarKeys, UserSequences) {
  const unsigned D = kMsgSysKeyDown, U = kMsgSysKeyUp, KD = kMsgKeyDown, KU = kMsgKeyUp;
  struct Case {
    const char* name;
    std::vector<Typed> keys;
    const char* want;
    bool bMenuButton;  // the lit button opens a menu
  } cases[] = {
      {"Alt alone lights the first button and opens nothing", {{D, kKeyAlt, true}, {U, kKeyAlt, true}},
       "pass none, eat activate", true},
      {"Right and Left move the light, Escape removes it",
       {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {KD, kKeyRight, false}, {KU, kKeyRight, false},
        {KD, kKeyLeft, false}, {KD, kKeyEscape, false}, {KU, kKeyEscape, false}},
       "pass none, eat activate, eat next, eat none, eat prev, eat leave, pass none", true},
      {"Down opens the lit menu",
       {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {KD, kKeyDown, false}},
       "pass none, eat activate, eat open", true},
      {"Enter opens the lit menu", {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {KD, kKeyEnter, false}},
       "pass none, eat activate, eat open", true},
      {"Enter clicks a lit command button, Down only repaints it",
       {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {KD, kKeyDown, false}, {KD, kKeyEnter, false}},
       "pass none, eat activate, eat repaint, eat click", false},
      {"Alt again leaves keyboard mode", {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {D, kKeyAlt, true}, {U, kKeyAlt, true}},
       "pass none, eat activate, eat none, eat leave", true},
      {"Alt with another key, released: nothing lit",
       {{D, kKeyAlt, true}, {D, 'X', true}, {U, 'X', true}, {U, kKeyAlt, true}},
       "pass none, pass char pass, eat none, pass none", true},
      {"Alt+F opens File at once; Alt's release then is eaten with the menu open",
       {{D, kKeyAlt, true}, {D, 'F', true}},
       "pass none, pass char open", true},
      {"Alt+0196 on the keypad, NumLock on: the character's, the bar stays off",
       {{D, kKeyAlt, true}, {D, kKeyNumpad0, true}, {U, kKeyNumpad0, true}, {D, kKeyNumpad0 + 1, true},
        {D, kKeyNumpad9, true}, {D, kKeyNumpad0 + 6, true}, {U, kKeyNumpad0 + 6, true}, {U, kKeyAlt, true}},
       "pass none, pass none, pass none, pass none, pass none, pass none, pass none, pass none", true},
      {"F10 in keyboard mode leaves it; its release is the bar's",
       {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {D, kKeyF10, false}, {U, kKeyF10, false}},
       "pass none, eat activate, eat leave, pass none", true},
      {"a letter in keyboard mode is a mnemonic", {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {KD, 'F', false}},
       "pass none, eat activate, pass char open", true},
      {"a letter no button has in keyboard mode goes on, the light stays",
       {{D, kKeyAlt, true}, {U, kKeyAlt, true}, {KD, 'Q', false}, {KD, kKeyRight, false}},
       "pass none, eat activate, pass char pass, eat next", true},
  };
  for (const Case& c : cases) {
    KeyFacts f = DialogBar();
    f.bSelectedCanTrack = c.bMenuButton;
    f.bSelectedIsCommand = !c.bMenuButton;
    KeyBytes b;
    EXPECT_EQ(Join(Type(f, c.keys, b)), c.want) << c.name;
  }
}

// Alt+keypad with NumLock off: the keypad digits arrive as Insert, End,
// Down, ...; the Alt release that ends the code leaves the bar alone, and
// the SC_KEYMENU the window's default handling may make of it too.
TEST(MenuBarKeys, AltKeypadCodeWithNumLockOff) {
  KeyFacts f = DialogBar();
  f.bNumLock = false;
  KeyBytes b;
  const int digits[] = {kKeyInsert, kKeyClear, kKeyPageUp, kKeyRight};  // 0 5 9 6
  EXPECT_EQ(Describe(DecideKey(Key(f, kMsgSysKeyDown, kKeyAlt, true), b)), "pass none");
  for (int k : digits) {
    EXPECT_EQ(Describe(DecideKey(Key(f, kMsgSysKeyDown, k, true), b)), "pass none") << k;
    EXPECT_TRUE(b.bAltKeypad);
    EXPECT_EQ(Describe(DecideKey(Key(f, kMsgSysKeyUp, k, true), b)), "pass none") << k;
  }
  EXPECT_EQ(Describe(DecideKey(Key(f, kMsgSysKeyUp, kKeyAlt, true), b)), "pass none");
  EXPECT_FALSE(b.bAltKeypad);
  KeyFacts menu = f;
  menu.nMessage = kMsgSysCommand;
  menu.wParam = kScKeyMenu;
  EXPECT_EQ(Describe(DecideKey(menu, b)), "eat none");
}

// With the focus on a control of the dialog, Alt and F10 reach the bar as
// the host's SC_KEYMENU (lParam 0) when the key itself did not.
TEST(MenuBarKeys, KeyMenuCommandFromTheHost) {
  struct Case {
    const char* name;
    bool bKeyboardMode, bPopup, bBarMenu, bComboDropped;
    int nButtons;
    std::intptr_t lParam;
    bool bAllowed;
    const char* want;
  } cases[] = {
      {"Alt or F10 lights the first button", false, false, false, false, 4, 0, true, "eat activate"},
      {"again in keyboard mode: off", true, false, false, false, 4, 0, true, "eat leave"},
      {"a bar menu is open: nothing, and no native menu loop", false, true, true, false, 4, 0, true, "eat none"},
      {"a popup menu is open", false, true, false, false, 4, 0, true, "eat none"},
      {"no buttons: the window's own handling", false, false, false, false, 0, 0, true, "pass none"},
      {"a dropped combo box keeps the key", false, false, false, true, 4, 0, true, "pass none"},
      {"Alt+Space outside a frame: the native system menu", false, false, false, false, 4, ' ', true, "pass none"},
      {"Alt+letter that no button has: the window's own handling", false, false, false, false, 4, 'q', true,
       "pass none"},
      {"a character in keyboard mode", true, false, false, false, 4, 'q', true, "eat none"},
      {"a frame not in the foreground's tree", false, false, false, false, 4, 0, false, "eat none"},
  };
  for (const Case& c : cases) {
    KeyFacts f = DialogBar();
    f.nMessage = kMsgSysCommand;
    f.wParam = kScKeyMenu | 0x3;  // the low four bits are the system's
    f.lParam = c.lParam;
    f.bKeyboardMode = c.bKeyboardMode;
    f.bPopupTracked = c.bPopup;
    f.bToolbarMenuTracked = c.bBarMenu;
    f.bComboDropped = c.bComboDropped;
    f.nButtons = c.nButtons;
    f.bActivationAllowed = c.bAllowed;
    KeyBytes b;
    EXPECT_EQ(Describe(DecideKey(f, b)), c.want) << c.name;
  }
  // Other system commands are the host's.
  KeyFacts close = DialogBar();
  close.nMessage = kMsgSysCommand;
  close.wParam = 0xF060;
  KeyBytes b;
  EXPECT_EQ(Describe(DecideKey(close, b)), "pass none");
}

// An Alt release that the rules let pass (the Alt-used byte) is not taken
// back by its SC_KEYMENU; a key between them ends that.
TEST(MenuBarKeys, LetPassAltReleaseIsNotActivatedThroughKeyMenu) {
  KeyFacts f = DialogBar();
  KeyBytes b;
  DecideKey(Key(f, kMsgSysKeyDown, kKeyAlt, true), b);
  KeyFacts focus = f;
  focus.nMessage = kMsgKillFocus;
  DecideKey(focus, b);  // the focus moved while Alt was down
  EXPECT_EQ(Describe(DecideKey(Key(f, kMsgSysKeyUp, kKeyAlt, true), b)), "pass none");
  KeyFacts menu = f;
  menu.nMessage = kMsgSysCommand;
  menu.wParam = kScKeyMenu;
  EXPECT_EQ(Describe(DecideKey(menu, b)), "eat none");
  // F10 later: its own key messages clear the mark, its SC_KEYMENU lights.
  DecideKey(Key(f, kMsgSysKeyDown, kKeyAlt, true), b);
  DecideKey(focus, b);
  DecideKey(Key(f, kMsgSysKeyUp, kKeyAlt, true), b);
  DecideKey(Key(f, kMsgSysKeyDown, kKeyF10, false), b);
  DecideKey(Key(f, kMsgSysKeyUp, kKeyF10, false), b);
  EXPECT_EQ(Describe(DecideKey(menu, b)), "eat activate");
}

TEST(MenuBarKeys, AltReleaseTable) {
  struct Case {
    const char* name;
    bool bBarMenu, bPopup, bPreview, bCombo, bAllowed, bCtrl, bShift;
    int nButtons;
    const char* want;
  } cases[] = {
      {"plain", false, false, false, false, true, false, false, 3, "eat activate"},
      {"a bar menu is tracked", true, true, false, false, true, false, false, 3, "eat none"},
      {"no buttons", false, false, false, false, true, false, false, 0, "eat none"},
      {"frame outside the foreground's tree", false, false, false, false, false, false, false, 3, "eat none"},
      {"print preview", false, false, true, false, true, false, false, 3, "pass none"},
      {"dropped combo box", false, false, false, true, true, false, false, 3, "pass none"},
      // Ctrl or Shift with Alt: not the bar's Alt (a character, a layout switch).
      {"Ctrl+Alt release", false, false, false, false, true, true, false, 3, "pass none"},
      {"Shift+Alt release", false, false, false, false, true, false, true, 3, "eat none"},
  };
  for (const Case& c : cases) {
    KeyFacts f = DialogBar();
    f.bToolbarMenuTracked = c.bBarMenu;
    f.bPopupTracked = c.bPopup;
    f.bPrintPreview = c.bPreview;
    f.bComboDropped = c.bCombo;
    f.bActivationAllowed = c.bAllowed;
    f.bCtrl = c.bCtrl;
    f.bShift = c.bShift;
    f.nButtons = c.nButtons;
    KeyBytes b;
    EXPECT_EQ(Describe(DecideKey(Key(f, kMsgSysKeyUp, kKeyAlt, true), b)), c.want) << c.name;
  }
}

TEST(MenuBarKeys, SystemMenuKeysInFramesAndMdiHosts) {
  struct Case {
    const char* name;
    bool bInFrame, bMdi;
    unsigned nMessage;
    int nKey;
    bool bChild, bDocButton, bPreview, bPopupElsewhere;
    const char* want;
    bool bAltUsedAfter;
  } cases[] = {
      {"Alt+Space in a frame", true, false, kMsgSysKeyDown, kKeySpace, false, false, false, false, "eat frame-menu", false},
      {"Alt+Space up", true, false, kMsgSysKeyUp, kKeySpace, false, false, false, false, "eat none", false},
      {"Alt+Space during print preview", true, false, kMsgSysKeyDown, kKeySpace, false, false, true, false, "eat none",
       false},
      {"Alt+Space with another pop-up active", true, false, kMsgSysKeyDown, kKeySpace, false, false, false, true,
       "eat none", false},
      {"Alt+Space outside a frame is a mnemonic", false, false, kMsgSysKeyDown, kKeySpace, false, false, false, false,
       "pass char", false},
      {"Alt+minus without a child", true, true, kMsgSysKeyDown, kKeyOemMinus, false, false, false, false, "eat leave",
       true},
      {"Alt+minus with a document button", true, true, kMsgSysKeyDown, kKeySubtract, true, true, false, false,
       "eat doc-menu", false},
      {"Alt+minus with a child", true, true, kMsgSysKeyDown, kKeyOemMinus, true, false, false, false, "eat child-menu",
       false},
      {"Alt+minus as WM_KEYDOWN", true, true, kMsgKeyDown, kKeyOemMinus, true, false, false, false, "eat leave", false},
      {"Alt+minus in a frame that is not MDI is a mnemonic", true, false, kMsgSysKeyDown, kKeyOemMinus, true, false,
       false, false, "pass char", false},
  };
  for (const Case& c : cases) {
    KeyFacts f = DialogBar();
    f.bInFrame = c.bInFrame;
    f.bHasDockSite = c.bInFrame;
    f.bMdiHost = c.bMdi;
    f.bHasActiveMdiChild = c.bChild;
    f.bFirstIsDocButton = c.bDocButton;
    f.bPrintPreview = c.bPreview;
    f.bActivePopupElsewhere = c.bPopupElsewhere;
    KeyBytes b;
    EXPECT_EQ(Describe(DecideKey(Key(f, c.nMessage, c.nKey, true), b)), c.want) << c.name;
    EXPECT_EQ(b.bAltUsed, c.bAltUsedAfter) << c.name;
  }
}

TEST(MenuBarKeys, OtherMessages) {
  struct Case {
    const char* name;
    unsigned nMessage;
    std::uintptr_t wParam;
    bool bKeyboardMode, bBarMenu, bDockSite, bMdiOle, bAltNow;
    const char* want;
    bool bAltUsedAfter;
  } cases[] = {
      {"WM_QUERYOPEN of a docked bar", kMsgQueryOpen, 0, false, false, true, false, false, "pass rebuild", false},
      {"WM_QUERYOPEN outside a frame", kMsgQueryOpen, 0, false, false, false, false, false, "pass none", false},
      {"activation marks Alt used", kMsgActivate, 1, false, false, false, false, false, "pass none", true},
      {"WM_ACTIVATEAPP", kMsgActivateApp, 1, false, false, false, false, false, "pass none", true},
      {"WM_SETFOCUS", kMsgSetFocus, 0, false, false, false, false, false, "pass none", true},
      {"a menu command with Alt down", kMsgCommand, 100, false, false, false, false, true, "pass none", true},
      {"a menu command with Alt up", kMsgCommand, 100, false, false, false, false, false, "pass none", false},
      {"an accelerator leaves the byte", kMsgCommand, 0x10064, false, false, false, false, true, "pass none", false},
      {"window arrangement of an OLE server", kMsgCommand, 0xE131, false, false, true, true, false, "eat none", false},
      {"pane command of an OLE server", kMsgCommand, 0xE151, false, false, true, true, false, "eat none", false},
      {"WM_MDITILE of an OLE server", 0x226, 0, false, false, true, true, false, "eat none", false},
      {"WM_MDIACTIVATE without OLE", 0x222, 0, false, false, true, false, false, "pass none", false},
      {"context menu in keyboard mode", kMsgContextMenu, 0, true, false, false, false, false, "eat none", false},
      {"context menu with a bar menu open", kMsgContextMenu, 0, false, true, false, false, false, "eat none", false},
      {"context menu otherwise", kMsgContextMenu, 0, false, false, false, false, false, "pass none", false},
      {"a click leaves keyboard mode", 0x201, 0, true, false, false, false, false, "pass leave", false},
      {"a wheel leaves keyboard mode", 0x20A, 0, true, false, false, false, false, "pass leave", false},
      {"a click outside keyboard mode", 0x204, 0, false, false, false, false, false, "pass none", false},
      {"a mouse move does nothing", 0x200, 0, true, false, false, false, false, "pass none", false},
  };
  for (const Case& c : cases) {
    KeyFacts f = DialogBar();
    f.nMessage = c.nMessage;
    f.wParam = c.wParam;
    f.bKeyboardMode = c.bKeyboardMode;
    f.bToolbarMenuTracked = c.bBarMenu;
    f.bHasDockSite = f.bInFrame = c.bDockSite;
    f.bMdiHost = f.bOleInPlaceActive = c.bMdiOle;
    f.bAltNow = c.bAltNow;
    KeyBytes b;
    EXPECT_EQ(Describe(DecideKey(f, b)), c.want) << c.name;
    EXPECT_EQ(b.bAltUsed, c.bAltUsedAfter) << c.name;
  }
  // Nothing without a bar window, nor in a disabled frame.
  KeyFacts f = Key(DialogBar(), kMsgSysKeyUp, kKeyAlt, true);
  f.bBarWindow = false;
  KeyBytes b;
  EXPECT_EQ(Describe(DecideKey(f, b)), "pass none");
  f = Key(DialogBar(), kMsgSysKeyUp, kKeyAlt, true);
  f.bInFrame = true;
  f.bFrameUsable = false;
  EXPECT_EQ(Describe(DecideKey(f, b)), "pass none");
}

TEST(MenuBarKeys, Mnemonics) {
  struct Case {
    const char* name;
    bool bKeyboardMode, bAltNow;
    char ch;
    MnemonicHit hit;
    bool bConsumed;
    MnemonicAction want;
    bool bAltUsedAfter;
  } cases[] = {
      {"a menu button's letter opens it", false, true, 'F', MnemonicHit::kMenuButton, true, MnemonicAction::kOpenMenu,
       false},
      {"a command button's letter delivers it", false, true, 'S', MnemonicHit::kCommandButton, true,
       MnemonicAction::kDeliverCommand, true},
      {"a command button in keyboard mode, Alt up", true, false, 'S', MnemonicHit::kCommandButton, true,
       MnemonicAction::kDeliverCommand, false},
      {"no button has it: the key goes on", false, true, 'Q', MnemonicHit::kNone, false, MnemonicAction::kNone, true},
      {"no button has it in keyboard mode", true, false, 'Q', MnemonicHit::kNone, false, MnemonicAction::kNone, true},
      {"no character (F4) with Alt: the key goes on", false, true, 0, MnemonicHit::kNone, false, MnemonicAction::kNone,
       true},
      {"no character in keyboard mode: eaten", true, false, 0, MnemonicHit::kNone, true, MnemonicAction::kNone, true},
  };
  for (const Case& c : cases) {
    KeyFacts f = DialogBar();
    f.bKeyboardMode = c.bKeyboardMode;
    f.bAltNow = c.bAltNow;
    KeyBytes b;
    MnemonicStep s = DecideMnemonic(f, b, c.ch, c.hit);
    EXPECT_EQ(s.bConsumed, c.bConsumed) << c.name;
    EXPECT_EQ(static_cast<int>(s.eAction), static_cast<int>(c.want)) << c.name;
    EXPECT_EQ(b.bAltUsed, c.bAltUsedAfter) << c.name;
  }
}

// Every key message of every key in every combination of the states that
// matter (Alt held, Ctrl, Shift, keyboard mode, print preview, dropped
// combo, NumLock, a keypad code running, frame, MDI host).
class EveryKey {
 public:
  template <typename Check>
  static void Sweep(Check check) {
    const unsigned messages[] = {kMsgKeyDown, kMsgKeyUp, kMsgSysKeyDown, kMsgSysKeyUp};
    for (unsigned nMessage : messages)
      for (int nKey = 0; nKey < 256; ++nKey)
        for (int state = 0; state < (1 << 10); ++state) {
          KeyFacts f = DialogBar();
          const bool bAlt = state & 1;
          f.bCtrl = (state & 2) != 0;
          f.bShift = (state & 4) != 0;
          f.bKeyboardMode = (state & 8) != 0;
          f.nKeyboardIndex = f.bKeyboardMode ? 1 : -1;
          f.bPrintPreview = (state & 16) != 0;
          f.bComboDropped = (state & 32) != 0;
          f.bNumLock = (state & 64) != 0;
          f.bInFrame = f.bHasDockSite = (state & 256) != 0;
          f.bMdiHost = f.bInFrame && (state & 512) != 0;
          f = Key(f, nMessage, nKey, bAlt);
          KeyBytes b;
          b.bAltKeypad = (state & 128) != 0;
          const KeyStep s = DecideKey(f, b);
          check(f, bAlt, (state & 128) != 0, s);
        }
  }
};

std::string Where(const KeyFacts& f, bool bAlt) {
  std::ostringstream out;
  out << "message 0x" << std::hex << f.nMessage << " key 0x" << f.wParam << std::dec << (bAlt ? " alt" : "")
      << (f.bCtrl ? " ctrl" : "") << (f.bShift ? " shift" : "") << (f.bKeyboardMode ? " keyboard-mode" : "")
      << (f.bPrintPreview ? " preview" : "") << (f.bComboDropped ? " combo" : "") << (f.bNumLock ? "" : " numlock-off")
      << (f.bInFrame ? " frame" : "") << (f.bMdiHost ? " mdi" : "");
  return out.str();
}

// A key is turned into a character (which may consume a pending dead key)
// only when it is pressed with Alt held and Ctrl up, or in keyboard mode,
// and never while print preview or a dropped combo box has the keys.
TEST(MenuBarKeys, CharacterOnlyForAltOrKeyboardModePresses) {
  int nAsked = 0;
  EveryKey::Sweep([&](const KeyFacts& f, bool bAlt, bool, const KeyStep& s) {
    if (s.eAction != KeyAction::kNeedCharacter) return;
    ++nAsked;
    const bool bDown = f.nMessage == kMsgKeyDown || f.nMessage == kMsgSysKeyDown;
    EXPECT_TRUE(bDown) << Where(f, bAlt);
    EXPECT_TRUE((bAlt && !f.bCtrl) || f.bKeyboardMode) << Where(f, bAlt);
    EXPECT_FALSE(f.bPrintPreview || f.bComboDropped) << Where(f, bAlt);
    EXPECT_FALSE(s.bConsumed) << Where(f, bAlt);
  });
  EXPECT_GT(nAsked, 0);
}

// Outside keyboard mode a key without Alt held, Alt itself aside, is the
// focused control's: never consumed, nothing done. Ctrl+Alt (AltGr) keys
// are the control's too.
TEST(MenuBarKeys, TypingIntoAControlIsNeverTaken) {
  EveryKey::Sweep([](const KeyFacts& f, bool bAlt, bool, const KeyStep& s) {
    if (f.bKeyboardMode || static_cast<int>(f.wParam) == kKeyAlt) return;
    if (bAlt && !f.bCtrl) return;
    EXPECT_FALSE(s.bConsumed) << Where(f, bAlt);
    EXPECT_EQ(s.eAction, KeyAction::kNone) << Where(f, bAlt) << " " << ActionName(s.eAction);
  });
}

// Keyboard mode takes every key: consumed, or handed to the mnemonic
// search; only print preview and a dropped combo box keep keys (and the
// keypad code rule, which never starts in keyboard mode without Alt).
TEST(MenuBarKeys, KeyboardModeTakesEveryKey) {
  EveryKey::Sweep([](const KeyFacts& f, bool bAlt, bool bKeypadRunning, const KeyStep& s) {
    if (!f.bKeyboardMode || f.bPrintPreview || f.bComboDropped || bKeypadRunning) return;
    if (bAlt && IsAltKeypadKey(static_cast<int>(f.wParam), f.bNumLock)) return;
    EXPECT_TRUE(s.bConsumed || s.eAction == KeyAction::kNeedCharacter) << Where(f, bAlt) << " " << Describe(s);
  });
}

// Key releases never open or move anything: at most Alt's release lights
// the bar or ends keyboard mode.
TEST(MenuBarKeys, ReleasesOpenNothing) {
  EveryKey::Sweep([](const KeyFacts& f, bool bAlt, bool, const KeyStep& s) {
    const bool bUp = f.nMessage == kMsgKeyUp || f.nMessage == kMsgSysKeyUp;
    if (!bUp || s.eAction == KeyAction::kNone) return;
    EXPECT_EQ(static_cast<int>(f.wParam), kKeyAlt) << Where(f, bAlt) << " " << Describe(s);
    EXPECT_TRUE(s.eAction == KeyAction::kActivate || s.eAction == KeyAction::kLeaveKeyboardMode) << Where(f, bAlt);
  });
}

TEST(MenuBarKeys, AltKeypadKeys) {
  std::string on, off;
  for (int k = 0; k < 256; ++k) {
    if (IsAltKeypadKey(k, true)) on += std::to_string(k) + " ";
    if (IsAltKeypadKey(k, false)) off += std::to_string(k) + " ";
  }
  EXPECT_EQ(on, "96 97 98 99 100 101 102 103 104 105 ");
  EXPECT_EQ(off, "12 33 34 35 36 37 38 39 40 45 96 97 98 99 100 101 102 103 104 105 ");
}

}  // namespace
