#include "ExtBarButtonCmdUI.h"

#include "ExtCmdItem.h"

ExtBarButtonCmdUI::ExtBarButtonCmdUI(CExtBarButton* pButton, int nIndex, int nIndexMax) : m_pButton(pButton) {
  m_nID = pButton->GetCmdID(true);
  m_nIndex = UINT(nIndex);
  m_nIndexMax = UINT(nIndexMax);
  m_pOther = pButton->GetBar() != nullptr ? pButton->GetBar()->HostWnd() : nullptr;
  const CRuntimeClass* pChevron = CRuntimeClass::FromName("CExtBarContentExpandButton");
  m_bChevron = pChevron != nullptr && pButton->IsKindOf(pChevron);
}

CExtCmdItem* ExtBarButtonCmdUI::ButtonCmdItem() const {
  // The handler answers for the effective id, but the state goes to the
  // item of the command the button was created with: an auto-change
  // button stands for that command whatever its menu chose last (the
  // chosen command's own item is updated with that menu).
  return m_pButton->GetCmdItem(false);
}

void ExtBarButtonCmdUI::SetButtonStyle(DWORD dwStyle) {
  if (m_pButton->GetStyle() == dwStyle) return;
  m_pButton->SetStyle(dwStyle);
  m_pButton->RedrawButton(true);
}

void ExtBarButtonCmdUI::Enable(BOOL bOn) {
  if (m_bChevron) return;
  m_bEnableChanged = TRUE;
  SetButtonStyle(ExtBarCmdUiEnable(m_pButton->GetStyle(), bOn != FALSE));
  if (CExtCmdItem* pItem = ButtonCmdItem()) pItem->Enable(bOn != FALSE);
}

void ExtBarButtonCmdUI::SetCheck(int nCheck) {
  if (m_bChevron) return;
  const DWORD dwStyle = ExtBarCmdUiCheck(m_pButton->GetStyle(), nCheck);
  SetButtonStyle(dwStyle);
  if (CExtCmdItem* pItem = ButtonCmdItem())
    pItem->SetCheck((dwStyle & (ExtTbbs::kChecked | ExtTbbs::kIndeterminate)) != 0);
}

void ExtBarButtonCmdUI::SetRadio(BOOL bOn) {
  if (m_bChevron) return;
  SetButtonStyle(ExtBarCmdUiCheck(m_pButton->GetStyle(), bOn ? 1 : 0));
  if (CExtCmdItem* pItem = ButtonCmdItem()) pItem->SetRadio(bOn != FALSE);
}

void ExtBarButtonCmdUI::SetText(LPCTSTR) {}
