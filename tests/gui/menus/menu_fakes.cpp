/*
 * Backs the menu content tests with fixed, predictable answers in place of a window and real menu
 * data. While a FakeServices lives it is the installed menu services object, so menu code that
 * asks for commands, text sizes or strings gets them from its own manager and tables. TableMenu
 * and FakeRecentFiles answer by position from their rows, and DumpItems flattens a built menu into
 * one string to compare.
 */
#include "menu_fakes.h"

namespace menutest {

// Static, so the counts carry over from one test to the next in the same process unless a test
// resets them.
int FakeMenu::s_nLive = 0;
int FakeMenu::s_nDeleted = 0;

// The current services are saved before this object replaces them; nested instances must therefore
// be destroyed in reverse order, or a dead one could be reinstalled.
FakeServices::FakeServices() : m_pPrevious(ExtMenuServicesCurrent()) { ExtMenuSetServices(this); }

FakeServices::~FakeServices() { ExtMenuSetServices(m_pPrevious); }

CExtCmdItem* FakeServices::GetCommand(HWND, UINT nCmdId) { return m_manager.GetCommand(nullptr, nCmdId); }

CExtCmdItem* FakeServices::AllocateCommand(HWND, UINT nCmdId) {
  return m_bFailAllocate ? nullptr : m_manager.AllocateCommand(nullptr, nCmdId);
}

CExtCmdIcon* FakeServices::GetCommandIconPtr(HWND, UINT nCmdId) { return m_manager.GetCommandIconPtr(nullptr, nCmdId); }

// Width depends on length alone: "Open" is 28 wide, or 32 in bold.
SIZE FakeServices::MeasureMenuText(const CString& strText, bool bBold) {
  return SIZE{strText.GetLength() * (bBold ? 8 : 7), 13};
}

bool FakeServices::LoadResourceString(UINT nId, CString& strOut) {
  // The first entry wins for a duplicate id; a miss leaves strOut untouched.
  for (const auto& entry : m_strings)
    if (entry.first == nId) {
      strOut = entry.second.c_str();
      return true;
    }
  return false;
}

CExtCmdItem* FakeServices::AddCommand(UINT nCmdId, const char* pszMenuText, const char* pszAccel, bool bRare) {
  CExtCmdItem cmd(nCmdId);
  cmd.m_sMenuText = pszMenuText;
  cmd.m_sAccelText = pszAccel;
  m_manager.SetupCommand(nullptr, cmd, true);
  CExtCmdItem* pCmd = m_manager.GetCommand(nullptr, nCmdId);
  // The flag goes on the manager's own record, which is also what the caller receives, not on the
  // local cmd.
  if (pCmd != nullptr) pCmd->SetUsageExempt(!bRare);
  return pCmd;
}

bool TableMenu::GetItem(int nPos, Item& item) const {
  if (nPos < 0 || nPos >= GetItemCount()) return false;
  const Row& row = m_rows[static_cast<size_t>(nPos)];
  item.eKind = row.eKind;
  item.nId = row.nId;
  item.strText = row.text.c_str();
  item.bGrayed = row.bGrayed;
  item.bChecked = row.bChecked;
  return true;
}

UINT TableMenu::GetItemId(int nPos) const {
  if (nPos < 0 || nPos >= GetItemCount()) return 0;
  const Row& row = m_rows[static_cast<size_t>(nPos)];
  // Like Win32 GetMenuItemID, a sub-menu row yields -1 as unsigned, even though GetItem still
  // reports its nId.
  return row.eKind == kSubMenu ? 0xFFFFFFFF : row.nId;
}

const ExtMenuSource* TableMenu::GetSubMenu(int nPos) const {
  if (nPos < 0 || nPos >= GetItemCount()) return nullptr;
  return m_rows[static_cast<size_t>(nPos)].pSub;
}

bool FakeRecentFiles::GetDisplayName(int nIndex, CString& strName) const {
  if (nIndex < 0 || nIndex >= GetSize()) return false;
  strName = m_names[static_cast<size_t>(nIndex)].c_str();
  return true;
}

// A command, a separator and a sub-menu give, for example, "Open|Ctrl+O,-,>Recent".
std::string DumpItems(const ExtPopupMenuCore& menu) {
  std::string out;
  for (int i = 0; i < menu.ItemGetCount(); ++i) {
    if (!out.empty()) out += ",";
    const ExtMenuItemData* p = menu.ItemGetInfo(i);
    if (p->IsSeparator()) {
      out += "-";
      continue;
    }
    if (p->IsPopup()) out += ">";
    out += p->GetText().GetString();
    if (!p->GetAccelText().IsEmpty()) out += std::string("|") + p->GetAccelText().GetString();
  }
  return out;
}

}  // namespace menutest
