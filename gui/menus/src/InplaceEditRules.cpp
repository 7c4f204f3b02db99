// Rules of an in-place edit field in a menu item.
#include "InplaceEditRules.h"

#include <algorithm>

#include "MenuKeyRules.h"

namespace inplaceedit {

KeyDown EditSession::DecideKeyDown(int nVirtualKey, bool bAltHeld) {
  if (nVirtualKey == menukeys::kKeyAlt || bAltHeld) return KeyDown::kCloseMenu;
  if (nVirtualKey == menukeys::kKeyEscape) return KeyDown::kBackToMenu;
  if (nVirtualKey == menukeys::kKeyEnter) return KeyDown::kCommit;
  return KeyDown::kEdit;
}

Commit EditSession::OnEnter(const CString& strText, const Validator& validate, bool bHasTextChangedCallback) {
  Commit commit;
  if (validate && !validate(strText)) return commit;
  // Only an accepted text commits: a refused Enter leaves the edit as if
  // it had not been pressed, so losing the focus still restores the
  // bound text.
  m_bCommitted = true;
  commit.bAccepted = true;
  commit.eDelivery = bHasTextChangedCallback ? Delivery::kCallback : Delivery::kBoundString;
  return commit;
}

EditText EditSession::AfterEdit(const EditText& before, const EditText& after, const Validator& validate) {
  if (validate && after.strText != before.strText && !validate(after.strText)) return before;
  return after;
}

EditText EditSession::DeleteSelection(const EditText& text) {
  const int nLength = text.strText.GetLength();
  const int nStart = std::max(0, std::min({text.nSelStart, text.nSelEnd, nLength}));
  const int nEnd = std::min(nLength, std::max(text.nSelStart, text.nSelEnd));
  EditText out;
  if (nEnd > nStart)
    out.strText = text.strText.Left(nStart) + text.strText.Mid(nEnd);
  else if (nStart < nLength)
    out.strText = text.strText.Left(nStart) + text.strText.Mid(nStart + 1);
  else
    out.strText = text.strText;
  out.nSelStart = out.nSelEnd = nStart;
  return out;
}

EditText EditSession::SelectAll(const EditText& text) {
  EditText out = text;
  out.nSelStart = 0;
  out.nSelEnd = text.strText.GetLength();
  return out;
}

}  // namespace inplaceedit
