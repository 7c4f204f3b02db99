// The rules of an in-place edit field in a menu item, without the window:
// what a key does (Enter commits, Escape goes back to the menu, Alt
// closes it, other keys edit), a change the validation callback refuses
// is undone with its selection, deleting the selection or the character
// after the caret, and losing the focus shows the bound text again unless
// the edit was committed. Where the committed text goes is decided here
// too: to the text-changed callback, or without one to the caller's bound
// string (which the caller keeps alive as long as the menu).
//
// Classes in this file: inplaceedit::EditText, inplaceedit::EditSession,
// inplaceedit::Commit.
#ifndef ORVO_GUI_INPLACEEDITRULES_H
#define ORVO_GUI_INPLACEEDITRULES_H

#include <functional>

#include "afxstr.h"

namespace inplaceedit {

// The control's text and selection (start may lie after end, as the
// control reports a selection made leftwards).
struct EditText {
  CString strText;
  int nSelStart = 0, nSelEnd = 0;
};

// Answers whether a proposed text is accepted; empty = every text is.
typedef std::function<bool(const CString& strText)> Validator;

enum class KeyDown {
  kBackToMenu,  // Escape: the focus goes back to the menu, which selects the item again; nothing written
  kCommit,      // Enter
  kCloseMenu,   // Alt, or any key with Alt held: WM_CANCELMODE to the menu
  kEdit,        // the control edits; the result is validated (AfterEdit)
};

// Where an accepted text goes (nowhere: a refused one).
enum class Delivery { kCallback, kBoundString, kNowhere };

struct Commit {
  bool bAccepted = false;  // a refused text leaves the edit open and unchanged
  Delivery eDelivery = Delivery::kNowhere;
};

class EditSession {
 public:
  // Creation: the text starts as the caller's bound string, uncommitted.
  void Begin() { m_bCommitted = false; }
  bool IsCommitted() const { return m_bCommitted; }

  static KeyDown DecideKeyDown(int nVirtualKey, bool bAltHeld);

  // Enter with the control's text. An accepted text is committed and goes
  // to the text-changed callback when there is one, else to the bound
  // string; the menu then closes.
  Commit OnEnter(const CString& strText, const Validator& validate, bool bHasTextChangedCallback);

  // A key or character the control has applied: the text and selection
  // to keep (the old ones when the new text is refused).
  static EditText AfterEdit(const EditText& before, const EditText& after, const Validator& validate);

  // Losing the focus: the text the hidden control keeps.
  CString OnKillFocus(const CString& strCurrent, const CString& strBound) const {
    return m_bCommitted ? strCurrent : strBound;
  }

  // The delete key: the selection goes, or, with none, the character after
  // the caret (nothing at the end of the text).
  static EditText DeleteSelection(const EditText& text);
  static EditText SelectAll(const EditText& text);

 private:
  bool m_bCommitted = false;
};

}  // namespace inplaceedit

#endif  // ORVO_GUI_INPLACEEDITRULES_H
