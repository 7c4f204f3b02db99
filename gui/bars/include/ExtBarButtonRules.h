// The state and the decisions of one toolbar button, kept apart from
// windows: its command ids, style bits and flag bytes with their rules
// (a zero id makes a separator, a style without the pressed bit forgets
// that the arrow part was pressed), the check-box cycle of a click, the
// measuring of a face from its icon and text sizes, the arrow part of a
// drop-down button, the side a drop-down opens to, and what the command
// update of the frame writes into the style bits. CExtBarButton
// (win/ExtBarButton.cpp) keeps one ExtBarButtonState and carries these out.
//
// Classes in this file: ExtBarButtonState, ExtBarMeasureInput.
// Functions: ExtBarMeasure, ExtBarDropDownRect, ExtBarTrackAlignment,
// ExtChevronTrackAlignment,
// ExtBarReleaseStyle, ExtBarCmdUiEnable, ExtBarCmdUiCheck, ExtBarTipText,
// ExtBarStripMnemonics, ExtBarButtonTextOf, ExtBarMnemonicOf.
#ifndef ORVO_GUI_EXTBARBUTTONRULES_H
#define ORVO_GUI_EXTBARBUTTONRULES_H

#include "afx.h"
#include "afxwintypes.h"

// The toolbar button style bits: the values of the common control's
// button states as the framework's toolbar keeps them (state in the high
// word).
namespace ExtTbbs {
constexpr DWORD kSeparator = 0x00000001;      // TBBS_SEPARATOR
constexpr DWORD kCheckBox = 0x00000002;       // TBBS_CHECKBOX
constexpr DWORD kChecked = 0x00010000;        // TBBS_CHECKED
constexpr DWORD kPressed = 0x00020000;        // TBBS_PRESSED
constexpr DWORD kDisabled = 0x00040000;       // TBBS_DISABLED
constexpr DWORD kHidden = 0x00080000;         // TBBS_HIDDEN
constexpr DWORD kIndeterminate = 0x00100000;  // TBBS_INDETERMINATE
}  // namespace ExtTbbs

// The layouts whose wrap flags a button keeps.
enum ExtTbLayout : int { kTbLayoutHorz = 0, kTbLayoutVert = 1, kTbLayoutFloat = 2 };

class ExtBarButtonState {
 public:
  // Flag byte 1.
  enum : BYTE {
    kWrapHorz = 0x01, kWrapVert = 0x02, kWrapFloat = 0x04, kVisible = 0x08, kHover = 0x10,
    kCtrlNoDelete = 0x20, kVertical = 0x40, kMenuTopLevel = 0x80
  };
  // Flag byte 2.
  enum : BYTE {
    kMenuDestroy = 0x01, kAppendMdi = 0x02, kSeparatedDropDown = 0x04, kAutoChangeId = 0x08,
    kArrowPressed = 0x10, kNoRotate = 0x20, kCtrlVisibleVert = 0x40, kHotKeyboard = 0x80
  };

  explicit ExtBarButtonState(UINT nCmdId = 0, DWORD dwStyle = 0);

  // The effective id becomes nCmdId; unless bEffectiveOnly the command id
  // too, and the separator bit follows it (set for 0, cleared otherwise).
  // True when the effective id changed.
  bool SetCmdID(UINT nCmdId, bool bEffectiveOnly);
  UINT GetCmdID(bool bEffective) const { return bEffective ? m_nEffectiveCmdId : m_nCmdId; }

  // Replaces the style: without the pressed bit the arrow part is no longer
  // the pressed part; a separator has no command.
  void SetStyle(DWORD dwStyle);
  // (style less dwRemove) plus the bits of dwAdd that are not in dwRemove.
  static DWORD ModifiedStyle(DWORD dwStyle, DWORD dwAdd, DWORD dwRemove);
  void ModifyStyle(DWORD dwAdd, DWORD dwRemove) { SetStyle(ModifiedStyle(m_dwStyle, dwAdd, dwRemove)); }
  DWORD GetStyle() const { return m_dwStyle; }

  bool IsWrap(int nLayout) const { return (m_nFlags1 & WrapBit(nLayout)) != 0; }
  void SetWrap(int nLayout, bool bOn) { SetBit1(WrapBit(nLayout), bOn); }
  static BYTE WrapBit(int nLayout);

  bool IsSeparator() const { return (m_dwStyle & ExtTbbs::kSeparator) != 0; }
  bool IsDisabled() const { return (m_dwStyle & ExtTbbs::kDisabled) != 0; }
  bool IsIndeterminate() const { return (m_dwStyle & ExtTbbs::kIndeterminate) != 0; }
  bool IsPressed() const { return (m_dwStyle & (ExtTbbs::kChecked | ExtTbbs::kPressed)) != 0; }
  bool IsHidden() const { return (m_dwStyle & ExtTbbs::kHidden) != 0; }

  bool Bit1(BYTE b) const { return (m_nFlags1 & b) != 0; }
  bool Bit2(BYTE b) const { return (m_nFlags2 & b) != 0; }
  void SetBit1(BYTE b, bool bOn) { m_nFlags1 = BYTE(bOn ? (m_nFlags1 | b) : (m_nFlags1 & ~b)); }
  void SetBit2(BYTE b, bool bOn) { m_nFlags2 = BYTE(bOn ? (m_nFlags2 | b) : (m_nFlags2 & ~b)); }

  UINT m_nCmdId = 0;
  UINT m_nEffectiveCmdId = 0;
  DWORD m_dwStyle = 0;
  BYTE m_nFlags1 = kVisible;
  BYTE m_nFlags2 = 0;
};

// What the measuring of a button face needs to know; the caller measures
// the icon and the text (the text with the bar's font for the orientation).
struct ExtBarMeasureInput {
  CSize sizePreCalc{0, 0};
  bool bHorizontal = true;
  bool bSeparator = false;
  bool bHasCmdItem = true;  // the effective id has a command item
  bool bCtrlShown = false;  // a hosted control is shown: its window size counts
  CSize sizeCtrl{0, 0};
  CSize sizeIcon{0, 0};     // 0 x 0 without an icon or with an empty one
  bool bLargeIcon = false;
  CSize sizeText{0, 0};     // DT_CALCRECT of the text without mnemonics; 0 x 0 without text
  bool bArrowRoom = false;  // can track a menu on a bar that is not a menu bar
  CSize sizeArrowHorz{0, 0}, sizeArrowVert{0, 0};  // the drop-down glyphs
  CSize sizeExtra{0, 0};    // the look's extra size
};
CSize ExtBarMeasure(const ExtBarMeasureInput& in);

// The arrow part of a drop-down button's rectangle: the bottom strip of a
// rotating button on a bar docked at the left or right, else a strip at the
// trailing side (the leading side in a right-to-left bar).
CRect ExtBarDropDownRect(const CRect& rc, bool bDockedVertRotating, bool bRightToLeft, CSize sizeArrowHorz,
                         CSize sizeArrowVert);

// The alignment code of a drop-down for the bar's side: docked, by its dock
// bar's id; not docked, by the side bits of the bar's style.
int ExtBarTrackAlignment(bool bDocked, UINT nDockBarId, DWORD dwBarStyle);

// The track flags of the chevron's menu from a button's alignment: the
// palette arrangement (0x10000) when the bar asks for it; when the look
// joins an expand menu to its button, the joining choice is left to the
// look (0x20, never 0x10).
int ExtChevronTrackAlignment(int nBase, bool bPaletteMenu, bool bExpandMenuCombined);

// The style after a left-button release: without the pressed bit; released
// over the pressed button itself, an enabled check box toggles its check
// (an indeterminate one loses that third state first).
DWORD ExtBarReleaseStyle(DWORD dwStyle, bool bOverSameButton);

// The command update's Enable and SetCheck on a style.
DWORD ExtBarCmdUiEnable(DWORD dwStyle, bool bOn);
DWORD ExtBarCmdUiCheck(DWORD dwStyle, int nCheck);

// A button's tip: the command's tip text, with its accelerator in
// parentheses after one blank when shortcuts are shown; empty without a tip
// text (an accelerator never stands alone).
CString ExtBarTipText(const CString& strTip, const CString& strAccel, bool bShowShortcut);

// A text as measured: "&&" becomes "&", every other '&' is dropped.
CString ExtBarStripMnemonics(const CString& strText);
// A command's button text as a button shows it: cut before the first TAB.
CString ExtBarButtonTextOf(const CString& strToolbarText);
// The mnemonic of a text: the character after the first '&' that is not
// the last character (the caller upper-cases it as the system does); 0
// without one.
char ExtBarMnemonicOf(const CString& strText);

#endif  // ORVO_GUI_EXTBARBUTTONRULES_H
