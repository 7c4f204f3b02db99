/*
 * Manages the ordered rows of a popup menu and the tree of child menus below them. A row is first
 * built as a local record, from a menu source or from a single insert call, and a copy of it then
 * goes into m_items. The child menu pointer travels with that copy, so from then on the list's
 * record is the one through which the child is ended. Removal ends the child before its record
 * leaves the list. Recent files and window lists fill in their command items first and insert by
 * id afterwards, because insertion copies the command's texts into the row.
 */
#include "ExtPopupMenuCore.h"

#include <algorithm>

namespace {

// These ids mark the place in a menu source where the recent files go, and BuildItems makes no row
// for them.
bool IsRecentFilePlaceholder(UINT nId) { return nId >= kCmdMruFirst && nId <= kCmdMruLast; }

// A name as menu text: every '&' doubled, so that it shows as itself and
// never takes the access key.
CString EscapeAmpersands(const CString& strName) {
  CString str(strName);
  str.Replace("&", "&&");
  return str;
}

// A string resource, or its English fallback.
CString LoadMenuString(ExtMenuServices& services, UINT nId, const char* pszFallback) {
  CString str;
  if (!services.LoadResourceString(nId, str) || str.IsEmpty()) str = pszFallback;
  return str;
}

// Works like LoadMenuString but reads the library's own strings, through LoadLibraryString.
CString LoadLibraryMenuString(ExtMenuServices& services, UINT nId, const char* pszFallback) {
  CString str;
  if (!services.LoadLibraryString(nId, str) || str.IsEmpty()) str = pszFallback;
  return str;
}

}  // namespace

// Fills the record from one item of a source. On false the record may be half filled, for example
// with an id but no text, and BuildItems keeps it like that.
bool ExtMenuItemData::UpdateFromMenu(HWND hWndCmdRecv, const ExtMenuSource& menu, int nPos,
                                     bool bNoRefToCmdManager) {
  ExtMenuSource::Item item;
  if (!menu.GetItem(nPos, item)) return false;
  m_hWndCmdReceiver = hWndCmdRecv;
  m_nPosition = nPos;
  if (item.eKind == ExtMenuSource::kSeparator) {
    m_strText.Empty();
    m_nCmdId = kMenuCmdSeparator;
    MeasureItem();
    return true;
  }
  if (item.bDefault) m_nDisplayFlags |= kDisplayBold;
  if (item.eKind == ExtMenuSource::kSubMenu) {
    if (m_pSubPopup == nullptr && m_pOwner != nullptr) m_pSubPopup = m_pOwner->NewChildPopup();
    // The id is changed after this check, so a record that IsPopup has a child menu here.
    // BuildItems relies on that when it uses the child at once.
    if (m_pSubPopup == nullptr) return false;
    m_pSubPopup->SetCmdReceiver(hWndCmdRecv, true);
    m_nCmdId = kMenuCmdSubPopup;
    SetPopupText(item.strText);
    MeasureItem();
    return true;
  }
  // Without a usable id the record keeps the kind it had before the call.
  if (item.eKind != ExtMenuSource::kCommand || item.nId == 0) return false;
  // Set before the state and text, since Enable and SetText both ignore a separator.
  m_nCmdId = item.nId;
  CString strText = item.strText;
  // Own-data rows take their state and text from the source and never ask for a command. Other
  // rows need a known command.
  if (bNoRefToCmdManager) {
    m_nDataFlags |= kDataOwn;
    Enable(!item.bGrayed);
    Check(item.bChecked);
  } else {
    ExtMenuServices* pServices = ExtMenuServicesCurrent();
    const CExtCmdItem* pCmd = pServices != nullptr ? pServices->GetCommand(hWndCmdRecv, item.nId) : nullptr;
    if (pCmd == nullptr) return false;
    // The command's menu text comes first, then its toolbar text, and the source's text stays if
    // both are empty.
    if (!pCmd->m_sMenuText.IsEmpty())
      strText = pCmd->m_sMenuText;
    else if (!pCmd->m_sToolbarText.IsEmpty())
      strText = pCmd->m_sToolbarText;
    m_strAccelText = pCmd->m_sAccelText;
  }
  // Comes after the command's accelerator is copied, so a tab in the chosen text replaces it:
  // "Copy\tCtrl+C" ends with "Ctrl+C".
  SetPopupText(strText);
  MeasureItem();
  return true;
}

// The list ---------------------------------------------------------------------------------------

ExtPopupMenuCore::ExtPopupMenuCore() = default;

ExtPopupMenuCore::~ExtPopupMenuCore() {
  // Records never delete their child menus themselves; the menu ends them
  // (directly: the window class's part of this object is already gone).
  for (int i = 0; i < ItemGetCount(); ++i) {
    ExtMenuItemData& r = At(i);
    // The child is picked up before the pointer is cleared, and the pointer is cleared before the
    // delete, so no record names a dead menu.
    ExtPopupMenuCore* pChild = r.IsPopup() ? r.m_pSubPopup : nullptr;
    r.m_pSubPopup = nullptr;
    delete pChild;
  }
}

ExtMenuItemData* ExtPopupMenuCore::ItemGetInfo(int nIndex) { return IsValidIndex(nIndex) ? &At(nIndex) : nullptr; }

const ExtMenuItemData* ExtPopupMenuCore::ItemGetInfo(int nIndex) const {
  return IsValidIndex(nIndex) ? &At(nIndex) : nullptr;
}

// A bad index gives 0, an id that UpdateFromCmdItem refuses for command rows.
UINT ExtPopupMenuCore::ItemGetCmdID(int nIndex) const { return IsValidIndex(nIndex) ? At(nIndex).GetCmdID() : 0; }

const CExtCmdIcon& ExtPopupMenuCore::ItemGetIcon(int nIndex) const {
  static const CExtCmdIcon kNoIcon;
  return IsValidIndex(nIndex) ? At(nIndex).GetIcon() : kNoIcon;
}

CString ExtPopupMenuCore::ItemGetText(int nIndex) const {
  return IsValidIndex(nIndex) ? At(nIndex).GetText() : CString();
}

CString ExtPopupMenuCore::ItemGetAccelText(int nIndex) const {
  return IsValidIndex(nIndex) ? At(nIndex).GetAccelText() : CString();
}

// Starts one past nStartAfter, so -1 searches the whole list and passing the last hit finds the
// next row with the same id. Gives -1 if there is none.
int ExtPopupMenuCore::ItemFindPosForCmdID(UINT nCmdId, int nStartAfter) const {
  for (int i = std::max(nStartAfter + 1, 0); i < ItemGetCount(); ++i)
    if (At(i).GetCmdID() == nCmdId) return i;
  return -1;
}

bool ExtPopupMenuCore::ItemSetPopupIcon(int nIndex, const CExtCmdIcon& icon) {
  return IsValidIndex(nIndex) && At(nIndex).SetPopupIcon(icon);
}

bool ExtPopupMenuCore::ItemSetPopupText(int nIndex, const char* pszText) {
  if (!IsValidIndex(nIndex)) return false;
  At(nIndex).SetPopupText(pszText);
  At(nIndex).MeasureItem();
  return true;
}

bool ExtPopupMenuCore::ItemSetAccelText(int nIndex, const char* pszText) {
  return IsValidIndex(nIndex) && At(nIndex).SetAccelTextAlways(pszText);
}

ExtPopupMenuCore* ExtPopupMenuCore::ItemGetPopupCore(int nIndex) const {
  return IsValidIndex(nIndex) && At(nIndex).IsPopup() ? At(nIndex).m_pSubPopup : nullptr;
}

// Either bit is enough to show a row, so clearing one of them may leave it displayed.
bool ExtPopupMenuCore::ItemIsDisplayed(int nIndex) const {
  return IsValidIndex(nIndex) &&
         (At(nIndex).m_nDisplayFlags & (ExtMenuItemData::kDisplayShown | ExtMenuItemData::kDisplayAlways)) != 0;
}

// Changes just the kDisplayAlways bit: a row that also has kDisplayShown remains displayed after
// bOn is false.
bool ExtPopupMenuCore::ItemSetDisplayed(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex)) return false;
  BYTE& flags = At(nIndex).m_nDisplayFlags;
  flags = static_cast<BYTE>(bOn ? (flags | ExtMenuItemData::kDisplayAlways) : (flags & ~ExtMenuItemData::kDisplayAlways));
  SyncLayout();
  return true;
}

// Takes a child menu apart from the inside: its open submenus are closed, its rows are removed,
// which ends the grandchildren in the same way, and then the child itself goes. Rows without a
// child are left alone, so callers need not check.
void ExtPopupMenuCore::EndChild(ExtMenuItemData& record) {
  if (!record.IsPopup() || record.m_pSubPopup == nullptr) return;
  ExtPopupMenuCore* pChild = record.m_pSubPopup;
  pChild->SetCmdReceiver(m_hWndCmdReceiver, true);
  pChild->CloseSubMenus();
  pChild->BuildItems(nullptr, false, false);
  // With an owner set, DestroyPopup goes through DeleteChildPopup instead of a plain delete.
  if (record.m_pOwner == nullptr) record.m_pOwner = this;
  record.DestroyPopup();
}

// The index must be valid. The child is ended while its record is still in the list, and the
// selection is dropped because the later rows move down by one.
void ExtPopupMenuCore::RemoveAt(int nIndex) {
  EndChild(At(nIndex));
  m_items.RemoveAt(nIndex);
  m_nSelected = -1;
}

bool ExtPopupMenuCore::ItemRemove(int nIndex) {
  // A negative index is a failed look-up, never "all": ItemRemoveAll
  // empties the menu.
  if (!IsValidIndex(nIndex)) return false;
  RemoveAt(nIndex);
  SyncLayout();
  return true;
}

void ExtPopupMenuCore::ItemRemoveAll() {
  // A null source makes BuildItems empty the list and return at once, before it touches the flags
  // or the layout. The layout is therefore done below.
  BuildItems(nullptr, (m_dwMenuFlags & kMenuTopLevel) != 0, false);
  m_nSelected = -1;
  SyncLayout();
}

int ExtPopupMenuCore::ItemRemoveAllSeparators() {
  int nRemoved = 0;
  // Goes backwards, so that removing a row does not shift those still to be visited. Separators
  // have no child menu to end and can be taken out directly.
  for (int i = ItemGetCount() - 1; i >= 0; --i) {
    if (!At(i).IsSeparator()) continue;
    m_items.RemoveAt(i);
    ++nRemoved;
  }
  m_nSelected = -1;
  if (nRemoved > 0) SyncLayout();
  return nRemoved;
}

namespace {

// Returns whether the bit changed, not its old value, so callers can skip measuring when nothing
// is different.
bool SetBit(BYTE& flags, BYTE bit, bool bOn) {
  const bool bWas = (flags & bit) != 0;
  flags = static_cast<BYTE>(bOn ? (flags | bit) : (flags & ~bit));
  return bWas != bOn;
}

}  // namespace

bool ExtPopupMenuCore::ItemIsWrap(int nIndex) const {
  return IsValidIndex(nIndex) && (At(nIndex).m_nDisplayFlags & ExtMenuItemData::kDisplayWrap) != 0;
}

bool ExtPopupMenuCore::ItemSetWrap(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex)) return false;
  // MeasureItem does not look at this bit, so the row keeps its size.
  SetBit(At(nIndex).m_nDisplayFlags, ExtMenuItemData::kDisplayWrap, bOn);
  return true;
}

bool ExtPopupMenuCore::ItemIsToolButton(int nIndex) const {
  return IsValidIndex(nIndex) && (At(nIndex).m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) != 0;
}

bool ExtPopupMenuCore::ItemSetToolButton(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex)) return false;
  if (SetBit(At(nIndex).m_nDisplayFlags, ExtMenuItemData::kDisplayToolButton, bOn)) At(nIndex).MeasureItem();
  return true;
}

// A popup row is enabled unless its own disabled bit is set. For a command either state bit is
// enough, and separators are never enabled.
bool ExtPopupMenuCore::ItemIsEnabled(int nIndex) const {
  if (!IsValidIndex(nIndex)) return false;
  const ExtMenuItemData& r = At(nIndex);
  if (r.IsSeparator()) return false;
  if (r.IsPopup()) return (r.m_nDisplayFlags & ExtMenuItemData::kDisplayPopupDisabled) == 0;
  return (r.m_nStateFlags & (ExtMenuItemData::kStateAlwaysEnabled | ExtMenuItemData::kStateEnabled)) != 0;
}

bool ExtPopupMenuCore::ItemEnable(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex) || At(nIndex).IsSeparator()) return false;
  At(nIndex).Enable(bOn);
  return true;
}

bool ExtPopupMenuCore::ItemIsBold(int nIndex) const {
  return IsValidIndex(nIndex) && (At(nIndex).m_nDisplayFlags & ExtMenuItemData::kDisplayBold) != 0;
}

bool ExtPopupMenuCore::ItemSetBold(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex)) return false;
  if (SetBit(At(nIndex).m_nDisplayFlags, ExtMenuItemData::kDisplayBold, bOn)) At(nIndex).MeasureItem();
  return true;
}

bool ExtPopupMenuCore::ItemIsDefault(int nIndex) const {
  return IsValidIndex(nIndex) && (At(nIndex).m_nDataFlags & ExtMenuItemData::kDataDefault) != 0;
}

// A default row is also shown in bold, and taking the default away removes the bold too, even if
// it was set separately. Bold widens the row, hence the measuring.
bool ExtPopupMenuCore::ItemSetDefault(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex)) return false;
  SetBit(At(nIndex).m_nDataFlags, ExtMenuItemData::kDataDefault, bOn);
  if (SetBit(At(nIndex).m_nDisplayFlags, ExtMenuItemData::kDisplayBold, bOn)) At(nIndex).MeasureItem();
  return true;
}

bool ExtPopupMenuCore::ItemIsEnabledAppearance(int nIndex) const {
  return IsValidIndex(nIndex) && (At(nIndex).m_nStateFlags & ExtMenuItemData::kStateEnabledLook) != 0;
}

bool ExtPopupMenuCore::ItemSetEnabledAppearance(int nIndex, bool bOn) {
  if (!IsValidIndex(nIndex)) return false;
  SetBit(At(nIndex).m_nStateFlags, ExtMenuItemData::kStateEnabledLook, bOn);
  return true;
}

// Searches the rows after nStartAfter and then wraps round to those before it: with 5 rows and a
// start of 2 the order is 3, 4, 0, 1. The start row itself is not tried again. Just displayed,
// enabled rows can match.
int ExtPopupMenuCore::ItemFindByAccessChar(char ch, int nStartAfter) const {
  if (ch == '0') return -1;
  const char chUpper = ExtMenuUpperChar(ch);
  if (chUpper == 0) return -1;
  const int nCount = ItemGetCount();
  const int nFirst = std::max(nStartAfter + 1, 0);
  auto matches = [&](int i) {
    const ExtMenuItemData& r = At(i);
    if (r.IsSeparator() || !r.HasAccessChar() || !ItemIsDisplayed(i)) return false;
    return ItemIsEnabled(i) && r.GetAccessChar() == chUpper;
  };
  for (int i = nFirst; i < nCount; ++i)
    if (matches(i)) return i;
  for (int i = 0; i < std::min(nStartAfter, nCount); ++i)
    if (matches(i)) return i;
  return -1;
}

// Searches in the same wrapping order, without regard to case. The full text must match, including
// any '&'. Separators have empty text and cannot match, as an empty search is refused above the
// loops.
int ExtPopupMenuCore::ItemFindByText(const char* pszText, int nStartAfter) const {
  if (pszText == nullptr || *pszText == '\0') return -1;
  const int nCount = ItemGetCount();
  const int nFirst = std::max(nStartAfter + 1, 0);
  for (int i = nFirst; i < nCount; ++i)
    if (At(i).GetText().CompareNoCase(pszText) == 0) return i;
  for (int i = 0; i < std::min(nStartAfter, nCount); ++i)
    if (At(i).GetText().CompareNoCase(pszText) == 0) return i;
  return -1;
}

// A check box row counts as displayed here even if neither display bit is set.
bool ExtPopupMenuCore::IsNothingDisplayed() const {
  for (int i = 0; i < ItemGetCount(); ++i)
    if (ItemIsDisplayed(i) || At(i).m_dwIconAreaCheckBox != 0) return false;
  return true;
}

// Turns an empty, unattached menu into a top-level one. It is refused if the menu is already
// top-level, has a parent or holds rows, so a second call returns false.
bool ExtPopupMenuCore::CreatePopupMenuCore(HWND hWndCmdRecv) {
  if ((m_dwMenuFlags & kMenuTopLevel) != 0 || m_pParent != nullptr || ItemGetCount() > 0) return false;
  m_dwMenuFlags |= kMenuTopLevel;
  m_pParent = nullptr;
  m_hWndCmdReceiver = hWndCmdRecv;
  m_nContentWidth = m_nContentHeight = 1;
  return true;
}

void ExtPopupMenuCore::SetCmdReceiver(HWND hWnd, bool bThisLevelOnly) {
  m_hWndCmdReceiver = hWnd;
  for (int i = 0; i < ItemGetCount(); ++i) {
    ExtMenuItemData& r = At(i);
    // Just command rows take the new window here. Popup rows keep theirs, and their menus are told
    // through the call below.
    if (r.IsCommand()) r.m_hWndCmdReceiver = hWnd;
    if (!bThisLevelOnly && r.IsPopup() && r.m_pSubPopup != nullptr) r.m_pSubPopup->SetCmdReceiver(hWnd, true);
  }
}

// Inserting and building ---------------------------------------------------------------------------

bool ExtPopupMenuCore::ItemInsertRecord(int nPos, const ExtMenuItemData& record) {
  // A position of -1 appends, and the row count itself is also a valid place. On success the
  // list's copy shares the child menu with the caller's record, so the caller must not destroy it
  // any more.
  if (nPos == -1) nPos = ItemGetCount();
  if (nPos < 0 || nPos > ItemGetCount()) return false;
  ExtMenuItemData copy(record);
  m_items.InsertAt(nPos, copy);
  return true;
}

// A submenu has its parent do the layout. A menu that is neither top-level nor attached is left
// alone.
void ExtPopupMenuCore::RelayoutAfterInsert() {
  if ((m_dwMenuFlags & kMenuTopLevel) != 0)
    SyncLayout();
  else if (m_pParent != nullptr)
    m_pParent->SyncLayout();
}

// Inserts a separator, a popup or a known command. For a command the texts come from the command
// item, and pszText and pIcon are not used.
bool ExtPopupMenuCore::ItemInsert(UINT nCmdId, int nPos, const char* pszText, const CExtCmdIcon* pIcon,
                                  HWND hWndCmdRecv) {
  if (nPos == -1) nPos = ItemGetCount();
  if (nPos < 0 || nPos > ItemGetCount()) return false;
  ExtMenuItemData record(this);
  record.m_hWndCmdReceiver = hWndCmdRecv != nullptr ? hWndCmdRecv : m_hWndCmdReceiver;
  // A new record is already a separator, so it just needs its position and size.
  if (nCmdId == kMenuCmdSeparator) {
    record.m_nPosition = nPos;
    record.MeasureItem();
  } else if (nCmdId == kMenuCmdSubPopup) {
    static const CExtCmdIcon kNoIcon;
    record.ConstructPopup(nPos, pszText, pIcon != nullptr ? *pIcon : kNoIcon, nullptr);
    if (record.m_pSubPopup == nullptr) return false;
    record.m_pSubPopup->m_pParent = this;
  } else {
    const CExtCmdItem* pCmd = Services().GetCommand(record.m_hWndCmdReceiver, nCmdId);
    if (pCmd == nullptr || !record.UpdateFromCmdItem(pCmd, nPos)) return false;
  }
  if (!ItemInsertRecord(nPos, record)) {
    // The record does not end its child by itself, so a new child menu must be ended here when the
    // insertion fails.
    record.DestroyPopup();
    return false;
  }
  RelayoutAfterInsert();
  return true;
}

// Inserts a row that brings its own text, icon and state, so the id need not be known to the
// services. The own-data mark is what keeps later look-ups from asking for a command.
bool ExtPopupMenuCore::ItemInsertCommand(UINT nCmdId, int nPos, const char* pszText, const char* pszAccelText,
                                         const CExtCmdIcon* pIcon, int nCheckKind, HWND hWndCmdRecv) {
  if (nPos == -1) nPos = ItemGetCount();
  if (nPos < 0 || nPos > ItemGetCount()) return false;
  if (nCmdId == kMenuCmdSeparator || nCmdId == kMenuCmdSubPopup) {
    if (!ItemInsert(nCmdId, nPos, pszText, pIcon, hWndCmdRecv)) return false;
    // The -1 for appending was replaced by a real index above, so At(nPos) is the row just
    // inserted.
    At(nPos).m_nDataFlags |= ExtMenuItemData::kDataOwn;
    return true;
  }
  ExtMenuItemData record(this);
  record.m_hWndCmdReceiver = hWndCmdRecv != nullptr ? hWndCmdRecv : m_hWndCmdReceiver;
  record.m_nDataFlags |= ExtMenuItemData::kDataOwn;
  record.m_nCmdId = nCmdId;
  record.m_nPosition = nPos;
  record.SetText(pszText);
  record.SetAccelText(pszAccelText);
  if (pIcon != nullptr && !pIcon->IsEmpty()) record.m_iconOwn = *pIcon;
  record.UpdateAccessChar();
  static const BYTE kCheckKinds[4] = {0, ExtMenuItemData::kStateChecked, ExtMenuItemData::kStateCheckKind2,
                                      ExtMenuItemData::kStateRadio};
  // Kinds 1 to 3 pick a bit from the table, where 3 is the radio mark. Other values add no mark
  // and are not an error.
  if (nCheckKind >= 1 && nCheckKind <= 3) record.m_nStateFlags |= kCheckKinds[nCheckKind];
  record.MeasureItem();
  if (!ItemInsertRecord(nPos, record)) return false;
  RelayoutAfterInsert();
  return true;
}

// Hangs an existing menu into this one as a submenu. After success it belongs to this menu, whose
// destructor deletes it. A null child or a bad position is refused before the child is changed.
bool ExtPopupMenuCore::ItemInsertSpecPopup(ExtPopupMenuCore* pChild, int nPos, const char* pszText,
                                           const CExtCmdIcon* pIcon) {
  if (pChild == nullptr) return false;
  if (nPos == -1) nPos = ItemGetCount();
  if (nPos < 0 || nPos > ItemGetCount()) return false;
  pChild->m_dwMenuFlags &= ~kMenuTopLevel;
  ExtMenuItemData record(this);
  record.m_hWndCmdReceiver = m_hWndCmdReceiver;
  static const CExtCmdIcon kNoIcon;
  record.ConstructPopup(nPos, pszText, pIcon != nullptr ? *pIcon : kNoIcon, pChild);
  record.m_nDisplayFlags |= ExtMenuItemData::kDisplayShown;
  pChild->m_pParent = this;
  if (!ItemInsertRecord(nPos, record)) return false;
  RelayoutAfterInsert();
  return true;
}

// Replaces all rows with those of the source and does the same for its submenus. A null source
// just empties the menu and leaves its flags and parent as they were.
bool ExtPopupMenuCore::BuildItems(const ExtMenuSource* pSource, bool bTopLevel, bool bNoRefToCmdManager,
                                  const ExtMenuRecentFiles* pRecentFiles) {
  // Removing the records does not delete their child menus, so these are ended first.
  for (int i = 0; i < ItemGetCount(); ++i) EndChild(At(i));
  m_items.RemoveAll();
  m_nSelected = -1;
  if (pSource == nullptr) return true;
  m_dwMenuFlags = bTopLevel ? (m_dwMenuFlags | kMenuTopLevel) : (m_dwMenuFlags & ~kMenuTopLevel);
  if (bTopLevel) m_pParent = nullptr;
  int nRecentPos = -1;
  const int nCount = pSource->GetItemCount();
  for (int nPos = 0; nPos < nCount; ++nPos) {
    if (IsRecentFilePlaceholder(pSource->GetItemId(nPos))) {
      // Counts the rows built so far, not the place in the source, as the two differ once an item
      // has been skipped. Further placeholders do not move it.
      if (nRecentPos < 0) nRecentPos = ItemGetCount();
      continue;
    }
    ExtMenuItemData record(this);
    record.m_hWndCmdReceiver = m_hWndCmdReceiver;
    // A record that could not be built is kept as far as it got: the menu
    // keeps one row for each item of the source.
    record.UpdateFromMenu(m_hWndCmdReceiver, *pSource, nPos, bNoRefToCmdManager);
    // Two separators in a row become one. Save, separator, placeholder, separator, Exit is built
    // as Save, separator, Exit with nRecentPos 2. Two recent files then go in at 2 and 3, and
    // their own closing separator at 4, before Exit.
    if (record.IsSeparator() && ItemGetCount() > 0 && At(ItemGetCount() - 1).IsSeparator()) {
      record.DestroyPopup();
      continue;
    }
    if (record.IsPopup()) {
      ExtPopupMenuCore* pChild = record.m_pSubPopup;
      pChild->SetCmdReceiver(m_hWndCmdReceiver, true);
      if (const ExtMenuSource* pSub = pSource->GetSubMenu(nPos))
        pChild->BuildItems(pSub, false, bNoRefToCmdManager, pRecentFiles);
      // Set after the child's rows are built and before the record goes into the list, so that the
      // child's later inserts reach this menu's layout.
      pChild->m_pParent = this;
    }
    if (!ItemInsertRecord(-1, record)) record.DestroyPopup();
  }
  // Recent files are commands, so they are left out when the menu must not refer to the command
  // manager.
  if (nRecentPos >= 0 && !bNoRefToCmdManager && pRecentFiles != nullptr &&
      !InsertRecentFiles(*pRecentFiles, nRecentPos))
    return false;
  SyncLayout();
  return true;
}

// Gives each named file a command item, fills in its texts and inserts it, starting at nInsertPos.
// On failure it returns false and the rows inserted so far remain.
bool ExtPopupMenuCore::InsertRecentFiles(const ExtMenuRecentFiles& files, int nInsertPos) {
  ExtMenuServices& services = Services();
  int nInserted = 0;
  for (int n = 1; n <= files.GetSize(); ++n) {
    CString strName;
    if (!files.GetDisplayName(n - 1, strName) || strName.IsEmpty()) continue;
    // n counts from 1 and includes files without a name, so a file's id follows its place in the
    // list: the third file has base + 3 even if the second was skipped.
    const UINT nCmdId = kCmdRecentFileBase + static_cast<UINT>(n);
    CExtCmdItem* pCmd = services.GetCommand(m_hWndCmdReceiver, nCmdId);
    if (pCmd == nullptr) pCmd = services.AllocateCommand(m_hWndCmdReceiver, nCmdId);
    if (pCmd == nullptr) return false;
    const CString strMenuName = EscapeAmpersands(strName);
    // File 3 is shown as "&3 name" with the access key 3. File 12 is shown as "1&2 name", so its
    // key is the last digit, 2.
    if (n < 10)
      pCmd->m_sMenuText.Format("&%d %s", n, strMenuName.GetString());
    else
      pCmd->m_sMenuText.Format("%d&%d %s", n / 10, n % 10, strMenuName.GetString());
    pCmd->m_sToolbarText.Format(LoadLibraryMenuString(services, 30004, "Recent file %d").GetString(), n);
    // The status text takes the plain name, because the doubled '&' belongs in menu text alone.
    pCmd->m_sTipStatus.Format(LoadLibraryMenuString(services, 30005, "Recent file %d (\"%s\")").GetString(), n,
                              strName.GetString());
    pCmd->m_sTipTool = pCmd->m_sTipStatus;
    // Files without a name leave no gap: each goes after the last inserted.
    if (!ItemInsert(nCmdId, nInsertPos + nInserted)) return false;
    ++nInserted;
  }
  // The closing separator is added just when at least one file went in, so an empty list leaves no
  // stray line.
  if (nInserted > 0 && !ItemInsert(kMenuCmdSeparator, nInsertPos + nInserted)) return false;
  return true;
}

// Adds the visible windows after the existing rows, numbered 1 to 9, with a single further command
// if there are more. A separator comes first unless the menu is empty or already ends with one.
bool ExtPopupMenuCore::AppendMdiWindowList(const std::vector<ExtMdiChildInfo>& children) {
  ExtMenuServices& services = Services();
  if (ItemGetCount() > 0 && !At(ItemGetCount() - 1).IsSeparator() && !ItemInsert(kMenuCmdSeparator, -1))
    return false;
  int n = 0;
  for (const ExtMdiChildInfo& child : children) {
    // Hidden windows use up no number: if the second of three is hidden, the third is shown as 2.
    if (!child.bVisible) continue;
    ++n;
    if (n <= 9) {
      CExtCmdItem* pCmd = services.GetCommand(m_hWndCmdReceiver, child.nId);
      if (pCmd == nullptr) pCmd = services.AllocateCommand(m_hWndCmdReceiver, child.nId);
      if (pCmd == nullptr) return false;
      // The item's texts are filled in before ItemInsert, which copies the menu text into the row.
      pCmd->m_sMenuText.Format("&%d %s", n, EscapeAmpersands(child.strTitle).GetString());
      pCmd->m_sToolbarText = pCmd->m_sMenuText;
      pCmd->m_sTipStatus.Format(LoadMenuString(services, 30006, "Document \"%s\"").GetString(),
                                child.strTitle.GetString());
      pCmd->m_sTipTool = pCmd->m_sTipStatus;
      pCmd->SetRadio(child.bActive);
      if (!ItemInsert(child.nId, -1)) return false;
      // ItemInsert copies texts but not the radio state, so the mark for the active window is set
      // on the new row as well as on the command.
      BYTE& state = At(ItemGetCount() - 1).m_nStateFlags;
      state = static_cast<BYTE>(child.bActive ? (state | ExtMenuItemData::kStateRadio)
                                              : (state & ~ExtMenuItemData::kStateRadio));
      continue;
    }
    // Reached by the tenth visible window. It adds a separator and one command in place of the
    // remaining windows, and the break below ends the list.
    if (!ItemInsert(kMenuCmdSeparator, -1)) return false;
    CExtCmdItem* pCmd = services.GetCommand(m_hWndCmdReceiver, kCmdMoreWindows);
    if (pCmd == nullptr) pCmd = services.AllocateCommand(m_hWndCmdReceiver, kCmdMoreWindows);
    if (pCmd == nullptr) return false;
    pCmd->m_sMenuText = LoadMenuString(services, 30007, "More Windows");
    pCmd->m_sToolbarText = pCmd->m_sMenuText;
    pCmd->m_sTipStatus = LoadMenuString(services, 30008, "Manage opened document windows");
    pCmd->m_sTipTool = pCmd->m_sTipStatus;
    // Always the "More Windows" command, also when a hidden child moved the
    // tenth visible one to another id.
    if (!ItemInsert(kCmdMoreWindows, -1)) return false;
    break;
  }
  SyncLayout();
  return true;
}
