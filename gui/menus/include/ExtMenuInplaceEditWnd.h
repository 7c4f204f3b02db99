// The edit field inside a menu item: a child edit control of the popup
// menu, shown when its item is activated. Enter commits the text (to the
// text-changed callback, or without one to the caller's bound string, which
// lives as long as the menu), Escape returns to the menu, Alt closes it; a
// change the validation callback refuses is undone with its selection;
// losing the focus hides the field and shows the bound text again unless
// it was committed. No context menu. The menu's keyboard hook turns
// Delete and Ctrl+A into the delete-selection and select-all messages.
//
// The object is made with new and deletes itself after its window is
// destroyed; its host (the popup menu) is told first, so that the item
// holding it can forget it.
//
// Classes in this file: ExtMenuInplaceEditHost, CExtMenuInplaceEditWnd.
#ifndef ORVO_GUI_EXTMENUINPLACEEDITWND_H
#define ORVO_GUI_EXTMENUINPLACEEDITWND_H

#ifndef _WIN32
#error "ExtMenuInplaceEditWnd.h is for the Windows builds"
#endif

#include <functional>

#include "InplaceEditRules.h"
#include "afxwin.h"

class CExtMenuInplaceEditWnd;

// What the edit asks of the popup menu it lives in.
class ExtMenuInplaceEditHost {
 public:
  virtual ~ExtMenuInplaceEditHost() = default;
  // Escape: the focus goes back to the menu, which deselects and selects
  // its current item again (that hides the edit).
  virtual void OnInplaceEditEscape(CExtMenuInplaceEditWnd* pEdit) = 0;
  // The edit's window is gone and the object is about to be deleted.
  virtual void OnInplaceEditDestroyed(CExtMenuInplaceEditWnd* pEdit) = 0;
};

class CExtMenuInplaceEditWnd : public CEdit {
 public:
  typedef inplaceedit::Validator Validator;
  typedef std::function<void(const CString& strText)> TextChanged;
  // Sees every message first; true when it handled it (result in lResult).
  typedef std::function<bool(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)> Filter;

  CExtMenuInplaceEditWnd(CString* pBoundText, Validator validate, TextChanged textChanged, Filter filter,
                         ExtMenuInplaceEditHost* pHost);
  ~CExtMenuInplaceEditWnd() override;

  // A hidden child of the popup at rect with the item's command id, in the
  // menu font, showing the bound text all selected; false when the window
  // cannot be made.
  virtual bool Create(CWnd* pParentPopup, const RECT& rect, UINT nControlId, bool bRightToLeft = false);
  bool IsCommitted() const { return m_session.IsCommitted(); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  inplaceedit::EditText ReadText() const;
  void Restore(const inplaceedit::EditText& text);
  LRESULT EditValidated(UINT message, WPARAM wParam, LPARAM lParam);
  void OnEnter();
  void DeleteSelection();
  void PostCancelMode();
  CString BoundText() const { return m_pBoundText != nullptr ? *m_pBoundText : CString(); }

  CString* m_pBoundText;
  Validator m_validate;
  TextChanged m_textChanged;
  Filter m_filter;
  ExtMenuInplaceEditHost* m_pHost;
  CString m_strBuffer;  // the bound text as it was at creation
  inplaceedit::EditSession m_session;
};

#endif  // ORVO_GUI_EXTMENUINPLACEEDITWND_H
