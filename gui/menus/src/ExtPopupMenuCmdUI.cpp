// The command-UI pass over a menu's records.
#include "ExtPopupMenuCore.h"

namespace {

// Window-menu commands and the ids of the MDI window list are kept away from the update handlers.
bool IsUpdatedByHandlers(UINT nCmdId) {
  return !IsSystemCommandId(nCmdId) && !(nCmdId >= kCmdMdiFirst && nCmdId <= kCmdMdiLast);
}

}  // namespace

// Walks the rows, refreshes accelerator texts and lets the sink update each ordinary command.
// Child menus are handled through their own pass.
void ExtPopupMenuCore::UpdateCmdUICore(ExtMenuCmdUISink& sink) {
  if ((m_dwMenuFlags & kMenuTopLevel) != 0 && (m_dwTrackFlags & kTrackNoCmdUI) != 0) return;
  bool bRelayout = false;
  // The count and the record are read anew on every step: a handler may
  // have inserted or removed items.
  for (int i = 0; i < ItemGetCount(); ++i) {
    ExtMenuItemData* pRecord = ItemGetInfo(i);
    const UINT nCmdId = pRecord->GetCmdID();
    if (pRecord->IsCommand() && !IsSystemCommandId(nCmdId)) {
      if (const CExtCmdItem* pCmd = Services().GetCommand(pRecord->m_hWndCmdReceiver, nCmdId)) {
        // The accelerator text is part of the measured width, so the row is measured again after
        // it is refreshed.
        pRecord->m_strAccelText = pCmd->m_sAccelText;
        pRecord->UpdateAccessChar();
        pRecord->MeasureItem();
      }
    }
    if (pRecord->IsOwnData() || pRecord->IsSeparator()) continue;
    if (pRecord->IsPopup()) {
      if (pRecord->m_pSubPopup != nullptr) pRecord->m_pSubPopup->UpdateCmdUIAsSubMenu(sink);
      continue;
    }
    if (pRecord->m_dwIconAreaCheckBox != 0) {
      bRelayout = true;
      continue;
    }
    // This stays the last use of the row in a step, since the handler may change the list and
    // leave pRecord pointing at nothing valid.
    if (IsUpdatedByHandlers(nCmdId)) sink.DoUpdate(*this, i, nCmdId);
  }
  // One layout pass after the loop serves all the check box rows.
  if (bRelayout) SyncLayout();
}

// Finds the row by index first, then by id. Popup rows give nullptr.
ExtMenuItemData* ExtPopupMenuCore::CmdUIRecord(int nIndex, UINT nCmdId) {
  ExtMenuItemData* pRecord = ItemGetInfo(nIndex);
  // The handler may have moved its record by inserting or removing items.
  if (pRecord == nullptr || pRecord->GetCmdID() != nCmdId) pRecord = ItemGetInfo(ItemFindPosForCmdID(nCmdId));
  if (pRecord == nullptr || pRecord->IsPopup()) return nullptr;
  return pRecord;
}

void ExtPopupMenuCore::CmdUIEnable(int nIndex, UINT nCmdId, bool bOn) {
  ExtMenuItemData* pRecord = CmdUIRecord(nIndex, nCmdId);
  if (pRecord == nullptr || pRecord->IsSeparator()) return;
  // A row marked as always enabled stays enabled whatever the handler asks.
  pRecord->Enable((pRecord->m_nStateFlags & ExtMenuItemData::kStateAlwaysEnabled) != 0 || bOn);
}

void ExtPopupMenuCore::CmdUISetCheck(int nIndex, UINT nCmdId, bool bCheck) {
  if (ExtMenuItemData* pRecord = CmdUIRecord(nIndex, nCmdId)) pRecord->Check(bCheck);
}

void ExtPopupMenuCore::CmdUISetRadio(int nIndex, UINT nCmdId, bool bOn) {
  ExtMenuItemData* pRecord = CmdUIRecord(nIndex, nCmdId);
  if (pRecord == nullptr) return;
  BYTE& state = pRecord->m_nStateFlags;
  state = static_cast<BYTE>(bOn ? (state | ExtMenuItemData::kStateRadio) : (state & ~ExtMenuItemData::kStateRadio));
}

void ExtPopupMenuCore::CmdUISetText(int nIndex, UINT nCmdId, const char* pszText) {
  ExtMenuItemData* pRecord = CmdUIRecord(nIndex, nCmdId);
  if (pRecord == nullptr || pszText == nullptr) return;
  pRecord->SetText(pszText);
  // The new text can change both the width and the access key, and measuring updates both.
  pRecord->MeasureItem();
}
