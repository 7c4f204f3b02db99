// The decisions of the themed controls (push button, hyperlink, label,
// edit, group box) kept apart from the window code so that they are tested
// natively: the button's state bits and hit parts, its styles and keys, the
// link texts that may reach the shell and how they are handed over, the
// label's text format, the group box's caption box and the edit commands'
// enabled states.
//
// Classes in this file: ExtButtonLogic, ExtLinkLogic, ExtLabelLogic,
// ExtGroupBoxLogic, ExtEditCommandLogic.
#ifndef ORVO_GUI_EXTCONTROLLOGIC_H
#define ORVO_GUI_EXTCONTROLLOGIC_H

#include <string>

#include "ExtGdiTypes.h"

class ExtButtonLogic {
 public:
  // State bits of a button.
  enum : unsigned {
    kStateFocusRect = 0x01,
    kStateBorder = 0x02,
    kStateHover = 0x04,
    kStatePushed = 0x08,
    kStateTracking = 0x10,
    kStateSpaceDown = 0x20,
    kStateSplit = 0x40,
    kStateAdoptCommand = 0x80,
    kStateDefault = kStateFocusRect | kStateBorder,
  };
  // Parts under the pointer.
  enum EPart : int { kPartNone = 0, kPartMain = 1, kPartArrow = 2 };
  // The width of the arrow part of a split button: the drop-down arrow
  // glyph plus 6 pixels.
  static int SplitArrowWidth();
  // Which part of the client rectangle (client coordinates) holds the
  // point; bOverWindow: the window under the pointer is this button.
  static EPart HitPart(const RECT& rcClient, int x, int y, bool bOverWindow, bool bSplit);

  // Button types (style & 15).
  static bool IsCheckType(unsigned nType);
  static bool IsPushType(unsigned nType);
  static bool IsRadioType(unsigned nType);
  // The text alignment code of a button: one horizontal and one vertical
  // value.
  enum : unsigned {
    kTextAlignLeft = 0,
    kTextAlignCentre = 1,
    kTextAlignRight = 2,
    kTextAlignTop = 4,
    kTextAlignVCentre = 8,
    kTextAlignBottom = 16,
  };
  // The text alignment code of a button style.
  static unsigned TextAlignFromStyle(unsigned long dwStyle);

  // The upper-cased character after the first '&' of the text, or 0 when
  // the text has no '&' before its last character ("&&" is a literal).
  static char MnemonicOf(const std::string& strText);
  // Whether a released key clicks the button: no Shift or Ctrl held and the
  // key is the text's mnemonic.
  static bool IsMnemonicKey(const std::string& strText, unsigned nVirtualKey, bool bShiftOrCtrl);

  // What a button's window tells at paint time.
  struct PaintFacts {
    unsigned nButtonType = 0;   // style & 15
    unsigned long dwStyle = 0;  // the window style
    unsigned nStateBits = 0;    // kState... bits
    bool bHasFocus = false;     // the window has the keyboard focus
    bool bEnabled = true;
    bool bChecked = false;       // a check or radio button's check
    bool bHasIcon = false;       // an icon of its own
    bool bMenuTracking = false;  // a popup menu is tracked
    bool bInControlBar = false;  // the parent is a control bar
    bool bSplit = false;         // split mode
    EPart nPressedPart = kPartNone;
  };
  // How the face is painted.
  struct PaintState {
    bool bFocus = false;
    bool bDefault = false;
    bool bPushed = false;
    bool bPushedDropDown = false;
    bool bFlat = false;
    bool bHover = false;
    bool bEnabled = true;
    bool bBorder = false;
    // A check or radio button without an icon gets the check glyph as its
    // icon (it stays there: later paints find an icon).
    bool bCheckGlyph = false;
    bool operator==(const PaintState& o) const {
      return bFocus == o.bFocus && bDefault == o.bDefault && bPushed == o.bPushed &&
             bPushedDropDown == o.bPushedDropDown && bFlat == o.bFlat && bHover == o.bHover && bEnabled == o.bEnabled &&
             bBorder == o.bBorder && bCheckGlyph == o.bCheckGlyph;
    }
  };
  static PaintState PaintStateOf(const PaintFacts& f);
};

class ExtLinkLogic {
 public:
  enum EKind : int {
    kRefused = 0,  // never handed to the shell
    kWeb = 1,      // http, https or an address beginning with "www." or "web."
    kMail = 2,     // mailto
  };
  // What a link text is. Only web and mail addresses may be opened; empty
  // text, control characters and every other scheme or plain name (a file,
  // a program) are refused.
  static EKind Classify(const std::string& strUrl);
  // The text as the shell gets it: "www." and "web." addresses get
  // "http://" in front; characters that could end, split or escape a
  // quoted argument (space, double quote, backslash, '<', '>', '^', '|',
  // '`') and bytes outside printable ASCII are percent-encoded.
  static std::string ShellText(const std::string& strUrl);
  // The handler's command line cut before its "%1" (and the quote in front
  // of a quoted "%1"), then the address appended as one quoted argument.
  static std::string HandlerCommand(const std::string& strCommand, const std::string& strShellText);
  // A web address: the ".htm" handler is tried first.
  static bool IsWebAddressText(const std::string& strUrl);
};

class ExtLabelLogic {
 public:
  // The DrawText format of a static control's text (SS_NOPREFIX keeps "&"
  // as it is).
  static unsigned TextFormat(unsigned long dwStyle, const std::string& strText);
};

class ExtGroupBoxLogic {
 public:
  enum EAlign : int { kAlignFromStyle = 0, kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 3 };
  // The alignment that applies: from the button style for kAlignFromStyle.
  static EAlign EffectiveAlign(int nAlign, unsigned long dwStyle);
  // The caption box for a text of the size given in a client rectangle,
  // widened by 2 pixels on each side and always within the client area
  // (narrow boxes clamp it).
  static RECT CaptionRect(const RECT& rcClient, SIZE sizeText, EAlign eAlign);
};

class ExtEditCommandLogic {
 public:
  // The standard edit commands.
  enum : unsigned {
    kUndo = 0xE12B,
    kCut = 0xE123,
    kCopy = 0xE122,
    kPaste = 0xE125,
    kClear = 0xE120,
    kSelectAll = 0xE12A,
  };
  struct Facts {
    bool bReadOnly;
    bool bCanUndo;
    bool bClipboardHasText;
    int nSelStart;
    int nSelEnd;
    int nTextLength;
  };
  static bool IsEditCommand(unsigned nCmdId);
  // Whether the command is enabled; a refused command is not run either.
  static bool IsEnabled(unsigned nCmdId, const Facts& facts);
};

#endif  // ORVO_GUI_EXTCONTROLLOGIC_H
