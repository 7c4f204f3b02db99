// In-place edit items of a popup menu: each item with a bound text gets an
// edit window, a hidden child of the menu's window, right after the window
// is made. The item's receiver is asked first (the creation request) and
// may supply a window of its own; the menu then only shows, hides, places
// and focuses that window through its handle, whatever its class. Else the
// item makes a CInPlaceEditWnd, whose host is the menu: Escape returns to
// the menu, the caller's bound string may be written only while the caller
// waits in a modal track, and the item forgets the edit when it deletes
// itself.
#include <memory>

#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtWndChecks.h"

namespace {

using extchk::IsLive;

// The edit's callbacks find their item when they run: the records may have
// moved since the edit was made.
struct EditBinding {
  CExtPopupMenuWnd* pPopup = nullptr;
  CWnd* pEdit = nullptr;
  ExtMenuItemData* Item() const { return pPopup->ItemOfInplaceEdit(pEdit); }
};

}  // namespace

bool ExtMenuItemData::CreateInplaceEdit(CExtPopupMenuWnd* pParentPopup, const RECT& rcEdit) {
  if (m_pBoundText == nullptr || pParentPopup == nullptr || pParentPopup->GetSafeHwnd() == NULL) return false;
  m_pInplaceEdit = nullptr;
  if (IsLive(m_hWndCmdReceiver)) {
    CExtPopupMenuWnd::InplaceEditCreateRequest request{&m_pInplaceEdit, pParentPopup,    this,  m_pBoundText,
                                                       m_pfnValidate,   m_pfnTextChanged, m_pfnFilter,
                                                       m_lCallbackCookie, rcEdit};
    ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgCreateInplaceEdit, reinterpret_cast<WPARAM>(&request), 0);
    // The receiver's window serves as it is: never taken for ours.
    if (m_pInplaceEdit != nullptr) return true;
  }
  auto binding = std::make_shared<EditBinding>();
  binding->pPopup = pParentPopup;
  CExtPopupMenuWnd::CInPlaceEditWnd::Validator validate;
  if (m_pfnValidate != nullptr)
    validate = [binding, pfn = m_pfnValidate, lCookie = m_lCallbackCookie](const CString& strText) {
      return pfn(binding->Item(), strText.GetString(), lCookie);
    };
  CExtPopupMenuWnd::CInPlaceEditWnd::TextChanged textChanged;
  if (m_pfnTextChanged != nullptr)
    textChanged = [binding, pfn = m_pfnTextChanged, lCookie = m_lCallbackCookie](const CString& strText) {
      pfn(binding->Item(), strText.GetString(), lCookie);
    };
  CExtPopupMenuWnd::CInPlaceEditWnd::Filter filter;
  if (m_pfnFilter != nullptr)
    filter = [binding, pfn = m_pfnFilter, lCookie = m_lCallbackCookie](UINT nMessage, WPARAM wParam, LPARAM lParam,
                                                                       LRESULT&) {
      return pfn(binding->Item(), nMessage, wParam, lParam, lCookie);
    };
  CExtPopupMenuWnd::CInPlaceEditWnd* pEdit =
      new CExtPopupMenuWnd::CInPlaceEditWnd(m_pBoundText, validate, textChanged, filter, pParentPopup);
  binding->pEdit = pEdit;
  m_pInplaceEdit = pEdit;
  if (pEdit->Create(pParentPopup, rcEdit, m_nCmdId, pParentPopup->IsLayoutRightToLeft())) return true;
  // A window that was made and died deleted the object and cleared the
  // field (the host's notice); one never made leaves both to us.
  if (m_pInplaceEdit == pEdit) {
    m_pInplaceEdit = nullptr;
    delete pEdit;
  }
  return false;
}

bool CExtPopupMenuWnd::CreateInplaceEdits() {
  const HWND hSelf = GetSafeHwnd();
  if (hSelf == NULL) return false;
  bool bAll = true;
  for (int i = 0; i < ItemGetCount(); ++i) {
    ExtMenuItemData* pItem = ItemGetInfo(i);
    if (!pItem->IsInplaceEdit()) continue;
    RECT rcItem{0, 0, 0, 0}, rcEdit{0, 0, 0, 0};
    GetItemRect(i, rcItem, true);
    pItem->CalcEditRect(rcEdit, rcItem, IsLayoutRightToLeft());
    bAll = pItem->CreateInplaceEdit(this, rcEdit) && bAll;
    if (!::IsWindow(hSelf)) return false;
  }
  return bAll;
}

ExtMenuItemData* CExtPopupMenuWnd::ItemOfInplaceEdit(const CWnd* pEdit) {
  if (pEdit == nullptr) return nullptr;
  for (int i = 0; i < ItemGetCount(); ++i)
    if (ItemGetInfo(i)->m_pInplaceEdit == pEdit) return ItemGetInfo(i);
  return nullptr;
}

bool CExtPopupMenuWnd::IsInplaceEditWindow(HWND hWnd, int* pnIndex) const {
  if (hWnd == NULL) return false;
  for (int i = 0; i < ItemGetCount(); ++i) {
    const CWnd* pEdit = ItemGetInfo(i)->m_pInplaceEdit;
    if (pEdit != nullptr && pEdit->GetSafeHwnd() == hWnd) {
      if (pnIndex != nullptr) *pnIndex = i;
      return true;
    }
  }
  return false;
}

bool CExtPopupMenuWnd::ShowInplaceEdit(int nIndex) {
  ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  const HWND hEdit = pItem != nullptr && pItem->m_pInplaceEdit != nullptr ? pItem->m_pInplaceEdit->GetSafeHwnd()
                                                                          : HWND(NULL);
  if (!IsLive(hEdit) || !::IsWindowEnabled(hEdit)) return false;
  RECT rcItem{0, 0, 0, 0}, rcEdit{0, 0, 0, 0};
  GetItemRect(nIndex, rcItem, true);
  pItem->CalcEditRect(rcEdit, rcItem, IsLayoutRightToLeft());
  ::SetWindowPos(hEdit, NULL, rcEdit.left, rcEdit.top, rcEdit.right - rcEdit.left, rcEdit.bottom - rcEdit.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::SetFocus(hEdit);
  return true;
}

bool CExtPopupMenuWnd::HideInplaceEdit(int nIndex) {
  const ExtMenuItemData* pItem = ItemGetInfo(nIndex);
  const HWND hEdit = pItem != nullptr && pItem->m_pInplaceEdit != nullptr ? pItem->m_pInplaceEdit->GetSafeHwnd()
                                                                          : HWND(NULL);
  if (!IsLive(hEdit)) return false;
  if (::IsWindowVisible(hEdit)) ::ShowWindow(hEdit, SW_HIDE);
  return true;
}

void CExtPopupMenuWnd::ForgetInplaceEdits() {
  for (int i = 0; i < ItemGetCount(); ++i) ItemGetInfo(i)->m_pInplaceEdit = nullptr;
}

// The edit's host -------------------------------------------------------------------------------------------

void CExtPopupMenuWnd::OnInplaceEditEscape(CExtMenuInplaceEditWnd*) {
  const HWND hSelf = GetSafeHwnd();
  if (hSelf == NULL) return;
  const int nItem = m_nSelected;
  // The edit hides itself and shows the bound text again as it loses the
  // focus.
  ::SetFocus(hSelf);
  if (!::IsWindow(hSelf)) return;
  DeselectCurrentItem(true, false);
  if (::IsWindow(hSelf)) SelectItem(nItem, false, true, false);
}

void CExtPopupMenuWnd::OnInplaceEditDestroyed(CExtMenuInplaceEditWnd* pEdit) {
  if (ExtMenuItemData* pItem = ItemOfInplaceEdit(pEdit)) pItem->m_pInplaceEdit = nullptr;
}
