/*
 * Decides how buttons, links, labels, group boxes and edit commands look and behave, from plain
 * values alone: no window is asked and nothing is kept between calls. Callers gather style bits,
 * text, rectangles and state flags, and get back a part, a paint state, a format word or a yes or
 * no. The constants repeat the Windows values, so a raw window style can be passed in and the
 * format returned can go to DrawText. For links, Classify judges the raw text, while ShellText and
 * HandlerCommand build the argument and the command line without asking Classify.
 */
#include "ExtControlLogic.h"

#include <algorithm>
#include <cctype>

#include "ExtPmGlyphTable.h"

namespace {

bool StartsWithNoCase(const std::string& s, const char* pszPrefix) {
  for (size_t i = 0; pszPrefix[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    if (std::tolower(static_cast<unsigned char>(s[i])) != pszPrefix[i]) return false;
  }
  return true;
}

// Style bits of buttons and statics (the values of the Windows headers).
enum : unsigned long {
  // Centre is both side bits together (0x100 | 0x200), so kBsCenter also serves as the mask of its
  // pair; kBsVCenter does the same for top and bottom.
  kBsLeft = 0x100,
  kBsRight = 0x200,
  kBsCenter = 0x300,
  kBsTop = 0x400,
  kBsBottom = 0x800,
  kBsVCenter = 0xC00,
  kBsDefPushButton = 1,
  kBsPushLike = 0x1000,
  kBsFlat = 0x8000,
  kSsTypeMask = 0x1F,
  kSsCenter = 1,
  kSsRight = 2,
  kSsLeftNoWordWrap = 12,
  kSsNoPrefix = 0x80,
  kSsCenterImage = 0x200,
};

// DrawText flags.
enum : unsigned {
  kDtCenter = 0x01,
  kDtRight = 0x02,
  kDtVCenter = 0x04,
  kDtSingleLine = 0x20,
  kDtWordBreak = 0x10,
  kDtExpandTabs = 0x40,
  kDtNoPrefix = 0x800,
  kDtEndEllipsis = 0x8000,
};

}  // namespace

// Button -----------------------------------------------------------------------

int ExtButtonLogic::SplitArrowWidth() { return ExtPmBuiltinGlyph(kExtGlyphDropDown).GetWidth() + 6; }

ExtButtonLogic::EPart ExtButtonLogic::HitPart(const RECT& rcClient, int x, int y, bool bOverWindow, bool bSplit) {
  if (!bOverWindow || x < rcClient.left || x >= rcClient.right || y < rcClient.top || y >= rcClient.bottom)
    return kPartNone;
  // The arrow is the rightmost strip: with a client 100 wide and a 15 pixel arrow, x from 85 to 99
  // hits it.
  if (bSplit && x >= rcClient.right - SplitArrowWidth()) return kPartArrow;
  return kPartMain;
}

// The types are the BS_ numbers: 2 and 3 are check boxes, 4 and 9 radio buttons, 5 and 6
// three-state boxes.
bool ExtButtonLogic::IsCheckType(unsigned nType) {
  switch (nType) {
    case 2: case 3: case 4: case 5: case 6: case 9:
      return true;
  }
  return false;
}

bool ExtButtonLogic::IsPushType(unsigned nType) { return nType == 0 || nType == 1 || nType == 8 || nType == 11; }

bool ExtButtonLogic::IsRadioType(unsigned nType) { return nType == 4 || nType == 9; }

// Neither bit or both bits of a pair fall through to centre. A style of 0x900 (0x100 | 0x800)
// gives left and bottom.
unsigned ExtButtonLogic::TextAlignFromStyle(unsigned long dwStyle) {
  unsigned nAlign = kTextAlignCentre;
  switch (dwStyle & kBsCenter) {
    case kBsLeft: nAlign = kTextAlignLeft; break;
    case kBsRight: nAlign = kTextAlignRight; break;
  }
  switch (dwStyle & kBsVCenter) {
    case kBsTop: return nAlign | kTextAlignTop;
    case kBsBottom: return nAlign | kTextAlignBottom;
  }
  return nAlign | kTextAlignVCentre;
}

char ExtButtonLogic::MnemonicOf(const std::string& strText) {
  // Stopping one short leaves out a trailing "&", which has no letter after it, and i + 1 keeps
  // the test right for an empty text. "A&&B &Copy" gives 'C'.
  for (size_t i = 0; i + 1 < strText.size(); ++i) {
    if (strText[i] != '&') continue;
    if (strText[i + 1] == '&') {
      ++i;  // a literal ampersand
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(strText[i + 1])));
  }
  return 0;
}

// The steps are ordered: later ones overrule earlier ones, so the control bar and split rules must
// stay after the check-button rules.
ExtButtonLogic::PaintState ExtButtonLogic::PaintStateOf(const PaintFacts& f) {
  PaintState s;
  s.bFocus = f.bHasFocus && (f.nStateBits & kStateFocusRect) != 0;
  s.bDefault = f.nButtonType == kBsDefPushButton;
  s.bPushed = (f.nStateBits & kStatePushed) != 0;
  s.bEnabled = f.bEnabled;
  s.bFlat = (f.dwStyle & kBsFlat) != 0;
  // A tracked menu takes the hover away (the pointer is over the menu).
  s.bHover = (f.nStateBits & kStateHover) != 0 && !f.bMenuTracking;
  s.bBorder = (f.nStateBits & kStateBorder) != 0;
  if (IsCheckType(f.nButtonType)) {
    if ((f.dwStyle & kBsPushLike) == 0) {
      // A plain check or radio button: flat, no focus frame; its check is
      // the glyph, or the pressed look of an icon of its own.
      s.bFocus = false;
      s.bFlat = true;
      if (!f.bHasIcon)
        s.bCheckGlyph = true;
      else if (f.bChecked)
        s.bPushed = true;
    } else if (f.bChecked) {
      s.bPushed = true;
    }
  }
  if (f.bInControlBar) {
    s.bFocus = false;
    s.bFlat = true;
  }
  // A split button's pressed arrow shows as the drop-down part pushed.
  if (f.bSplit && f.nPressedPart == kPartArrow) {
    // Pressing the arrow sets the same pushed bit as pressing the main part, so the pushed look is
    // moved over here instead of showing on both.
    s.bPushed = false;
    s.bPushedDropDown = true;
  }
  return s;
}

bool ExtButtonLogic::IsMnemonicKey(const std::string& strText, unsigned nVirtualKey, bool bShiftOrCtrl) {
  if (bShiftOrCtrl) return false;
  const char ch = MnemonicOf(strText);
  // Virtual-key codes of letters and digits equal their upper-case ASCII codes, which is the form
  // MnemonicOf returns.
  return ch != 0 && static_cast<unsigned char>(ch) == nVirtualKey;
}

// Links ------------------------------------------------------------------------

ExtLinkLogic::EKind ExtLinkLogic::Classify(const std::string& strUrl) {
  if (strUrl.empty()) return kRefused;
  for (unsigned char ch : strUrl)
    if (ch < 0x20 || ch == 0x7F) return kRefused;
  if (StartsWithNoCase(strUrl, "http://") || StartsWithNoCase(strUrl, "https://") ||
      StartsWithNoCase(strUrl, "www.") || StartsWithNoCase(strUrl, "web."))
    return strUrl.size() > 4 ? kWeb : kRefused;
  if (StartsWithNoCase(strUrl, "mailto:") && strUrl.size() > 7) return kMail;
  return kRefused;
}

bool ExtLinkLogic::IsWebAddressText(const std::string& strUrl) { return Classify(strUrl) == kWeb; }

// "%" itself is not encoded, so text that already holds "%20" is not encoded twice. A quote (0x22)
// becomes "%22".
std::string ExtLinkLogic::ShellText(const std::string& strUrl) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string strOut;
  if (StartsWithNoCase(strUrl, "www.") || StartsWithNoCase(strUrl, "web.")) strOut = "http://";
  for (unsigned char ch : strUrl) {
    // Characters that end, split or escape a quoted argument, or that a
    // command interpreter would read, travel percent-encoded.
    const bool bEncode = ch <= 0x20 || ch >= 0x7F || ch == '"' || ch == '\\' || ch == '<' || ch == '>' ||
                         ch == '^' || ch == '|' || ch == '`';
    if (!bEncode) {
      strOut += static_cast<char>(ch);
      continue;
    }
    strOut += '%';
    strOut += kHex[ch >> 4];
    strOut += kHex[ch & 15];
  }
  return strOut;
}

// Cuts the registered command at its placeholder, dropping whatever follows, and appends the text
// as one quoted argument. The command app -u "%1" with text t becomes app -u "t"; one without a
// placeholder gets the argument at its end.
std::string ExtLinkLogic::HandlerCommand(const std::string& strCommand, const std::string& strShellText) {
  std::string strHead = strCommand;
  const size_t nQuoted = strHead.find("\"%1\"");
  const size_t nPlain = strHead.find("%1");
  // The quoted form counts only when it holds the first %1; then the cut starts at its opening
  // quote, so no stray quote is left.
  if (nQuoted != std::string::npos && nQuoted + 1 == nPlain)
    strHead.erase(nQuoted);
  else if (nPlain != std::string::npos)
    strHead.erase(nPlain);
  while (!strHead.empty() && (strHead.back() == ' ' || strHead.back() == '\t')) strHead.pop_back();
  return strHead + " \"" + strShellText + "\"";
}

// Label --------------------------------------------------------------------------

unsigned ExtLabelLogic::TextFormat(unsigned long dwStyle, const std::string& strText) {
  unsigned nFormat = kDtWordBreak;
  switch (dwStyle & kSsTypeMask) {
    case kSsCenter: nFormat = kDtCenter | kDtWordBreak; break;
    case kSsRight: nFormat = kDtRight | kDtWordBreak; break;
    case kSsLeftNoWordWrap: nFormat = 0; break;
  }
  if (strText.find('\t') != std::string::npos) nFormat |= kDtExpandTabs;
  // A text with line breaks must stay multi-line, since DrawText ignores breaks in single-line
  // mode.
  if ((dwStyle & kSsCenterImage) != 0 && strText.find("\r\n") == std::string::npos)
    nFormat |= kDtSingleLine | kDtVCenter;
  // Text that is not the program's own (a name, a message) shows "&" as it is.
  if ((dwStyle & kSsNoPrefix) != 0) nFormat |= kDtNoPrefix;
  // DrawText centres vertically only in single-line mode, so that flag does nothing for wrapped
  // text. Style 0x201 with "Hi" gives 0x8035.
  return nFormat | kDtEndEllipsis | kDtVCenter;
}

// Group box -----------------------------------------------------------------------

ExtGroupBoxLogic::EAlign ExtGroupBoxLogic::EffectiveAlign(int nAlign, unsigned long dwStyle) {
  // An alignment outside the range means none was set, and the style decides.
  if (nAlign >= kAlignLeft && nAlign <= kAlignCenter) return static_cast<EAlign>(nAlign);
  switch (dwStyle & kBsCenter) {
    case kBsRight: return kAlignRight;
    case kBsCenter: return kAlignCenter;
  }
  return kAlignLeft;
}

// With a client of 0 to 100 and a centred text 30 wide, the span is 9 to 91, x is 9 + (82 - 30) /
// 2 = 35, and the result runs from 33 to 67 with its padding.
RECT ExtGroupBoxLogic::CaptionRect(const RECT& rcClient, SIZE sizeText, EAlign eAlign) {
  const LONG nInset = 9, nPad = 2;
  const LONG nLeft = rcClient.left + nInset;
  const LONG nRight = std::max(nLeft, rcClient.right - nInset);
  const LONG cx = std::min<LONG>(std::max<LONG>(sizeText.cx, 0), nRight - nLeft);
  LONG x = nLeft;
  if (eAlign == kAlignRight)
    x = nRight - cx;
  else if (eAlign == kAlignCenter)
    x = nLeft + (nRight - nLeft - cx) / 2;
  RECT rc{x - nPad, rcClient.top, x + cx + nPad, rcClient.top + std::max<LONG>(sizeText.cy, 0)};
  // The left edge is clamped first and the right edge held at or beyond it, so a tiny box gives an
  // empty rectangle, never an inverted one.
  rc.left = std::min(std::max(rc.left, rcClient.left), std::max(rcClient.left, rcClient.right));
  rc.right = std::max(rc.left, std::min(rc.right, rcClient.right));
  rc.bottom = std::min(rc.bottom, std::max(rcClient.bottom, rcClient.top));
  return rc;
}

// Edit commands ---------------------------------------------------------------------

bool ExtEditCommandLogic::IsEditCommand(unsigned nCmdId) {
  switch (nCmdId) {
    case kUndo: case kCut: case kCopy: case kPaste: case kClear: case kSelectAll:
      return true;
  }
  return false;
}

bool ExtEditCommandLogic::IsEnabled(unsigned nCmdId, const Facts& f) {
  const bool bSelection = f.nSelStart != f.nSelEnd;
  switch (nCmdId) {
    case kUndo: return f.bCanUndo && !f.bReadOnly;
    case kCut: return bSelection && !f.bReadOnly;
    case kCopy: return bSelection;
    case kPaste: return f.bClipboardHasText && !f.bReadOnly;
    case kClear: return bSelection && !f.bReadOnly;
    // Off when everything is selected already: with 5 characters, 0 to 5 disables it and 0 to 3
    // does not. The end may lie beyond the text, hence >=.
    case kSelectAll: return f.nTextLength > 0 && !(f.nSelStart == 0 && f.nSelEnd >= f.nTextLength);
  }
  return false;
}
