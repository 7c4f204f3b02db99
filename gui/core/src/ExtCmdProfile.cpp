/*
 * Stores one profile's commands and icons, and reads and writes its usage counts as a stream.
 * Commands live in a map by id and icons in a separate array that items refer to by index, so
 * removing an icon means renumbering the items behind it. The profile owns both and deletes them.
 * New items are copied from a template and then tied to this profile. Saving writes the total and
 * the non-zero counts, and loading applies them only to commands that already exist, so commands
 * must be set up before a stream is loaded.
 */
#include "ExtCmdProfile.h"

#include <memory>

#include "ExtCmdIcon.h"
#include "ExtRegistryArchive.h"
#include "afxarchive.h"

namespace {

constexpr UINT kItemHashSize = 17;
constexpr INT_PTR kItemBlockSize = 10;
// Allocated ids count down from the top to 1, past the framework's reserved
// ranges: a menu item with a window-list id is taken for a window of the
// list (it would activate a window), a system command's id is delivered as
// WM_SYSCOMMAND, and recent-file and object-verb ids are routed to the
// framework's own handlers.
constexpr UINT kFirstAllocatedId = 65534;

// The signed reading rejects 0 and also ids from 0x80000000 upward: 0xFFFFFFFF reads as -1.
bool IsBelowOne(UINT nCmdId) { return static_cast<int>(nCmdId) < 1; }

// Low byte first, whatever the machine's own order: the bytes 0x34, 0x12 give 0x1234.
WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

}  // namespace

// Reads four header words (version, width, height, count) followed by one word per id. A count of
// 3 therefore needs 8 + 2 * 3 = 14 bytes, and extra bytes at the end are ignored. After a failure
// the header fields may already be filled, but the id list is empty.
bool CmdToolBarResourceParse(const BYTE* pData, size_t nSize, CmdToolBarResource& res) {
  res = CmdToolBarResource();
  if (pData == nullptr || nSize < 8) return false;
  res.wVersion = ReadWord(pData);
  res.wWidth = ReadWord(pData + 2);
  res.wHeight = ReadWord(pData + 4);
  const WORD wCount = ReadWord(pData + 6);
  // The count comes from the resource: the words it announces must be there.
  if (8 + 2 * static_cast<size_t>(wCount) > nSize) return false;
  if (res.wWidth == 0 || res.wHeight == 0) return false;
  res.ids.reserve(wCount);
  for (WORD i = 0; i < wCount; ++i) res.ids.push_back(ReadWord(pData + 8 + 2 * i));
  return true;
}

CExtCmdProfile::CExtCmdProfile(LPCTSTR lpszName)
    : m_sName(lpszName != nullptr ? lpszName : ""), m_cmds(kItemBlockSize) {
  m_cmds.InitHashTable(kItemHashSize);
}

CExtCmdProfile::~CExtCmdProfile() {
  DeleteAllIcons();
  RemoveAllCommands();
}

// Returns a snapshot, so a caller can change the map while looping over it. The pointers still
// belong to the profile and die with their commands, and the order is the map's, not that of the
// ids.
std::vector<CExtCmdItem*> CExtCmdProfile::Items() const {
  std::vector<CExtCmdItem*> items;
  items.reserve(static_cast<size_t>(m_cmds.GetCount()));
  for (POSITION pos = m_cmds.GetStartPosition(); pos != NULL;) {
    UINT nCmdId = 0;
    CExtCmdItem* pItem = nullptr;
    m_cmds.GetNextAssoc(pos, nCmdId, pItem);
    items.push_back(pItem);
  }
  return items;
}

// An index of -1 marks a command without an icon, and the range check turns it into null.
CExtCmdIcon* CExtCmdProfile::GetIcon(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_icons.GetSize()) return nullptr;
  return m_icons.GetAt(nIndex);
}

CExtCmdItem* CExtCmdProfile::CreateItem(const CExtCmdItem& cmdTemplate) { return new CExtCmdItem(cmdTemplate); }

// For a known id the template is merged: bReplaceOld lets its values win, otherwise they only fill
// gaps. Both cases return true with pbWasAddedNew false.
bool CExtCmdProfile::SetupCommand(const CExtCmdItem& cmdTemplate, bool bReplaceOld, bool* pbWasAddedNew) {
  if (pbWasAddedNew != nullptr) *pbWasAddedNew = false;
  if (IsBelowOne(cmdTemplate.m_nCmdId)) return false;
  CExtCmdItem* pItem = nullptr;
  if (m_cmds.Lookup(cmdTemplate.m_nCmdId, pItem)) {
    if (bReplaceOld)
      pItem->UpdateFrom(&cmdTemplate);
    else
      pItem->FillMissingFrom(&cmdTemplate);
    return true;
  }
  pItem = CreateItem(cmdTemplate);
  // The copy carries the template's profile pointer, which may be null or name another profile.
  pItem->m_pProfile = this;
  m_cmds.SetAt(cmdTemplate.m_nCmdId, pItem);
  if (pbWasAddedNew != nullptr) *pbWasAddedNew = true;
  return true;
}

// Closes the gap in the array and moves the higher indices down: after dropping 1 of 0 to 2, an
// item at 2 points to 1. An item still holding the dropped index is shifted too, so the caller
// must remove it from the map first or reset its index afterwards.
void CExtCmdProfile::DropIcon(int nIndex) {
  if (nIndex < 0 || nIndex >= m_icons.GetSize()) return;
  delete m_icons.GetAt(nIndex);
  m_icons.RemoveAt(nIndex);
  for (CExtCmdItem* pItem : Items())
    if (pItem->m_nIconIdx >= nIndex) --pItem->m_nIconIdx;
}

void CExtCmdProfile::DeleteAllIcons() {
  for (INT_PTR i = 0; i < m_icons.GetSize(); ++i) delete m_icons.GetAt(i);
  m_icons.RemoveAll();
}

bool CExtCmdProfile::RemoveCommand(UINT nCmdId, bool* pbCommandExisted) {
  if (pbCommandExisted != nullptr) *pbCommandExisted = false;
  if (IsBelowOne(nCmdId)) return false;
  CExtCmdItem* pItem = nullptr;
  // Removing an unknown command counts as success; pbCommandExisted tells the two cases apart.
  if (!m_cmds.Lookup(nCmdId, pItem)) return true;
  if (pbCommandExisted != nullptr) *pbCommandExisted = true;
  // The index is saved because the item is deleted before its icon is dropped.
  const int nIconIdx = pItem->m_nIconIdx;
  m_cmds.RemoveKey(nCmdId);
  delete pItem;
  if (nIconIdx >= 0) DropIcon(nIconIdx);
  return true;
}

void CExtCmdProfile::RemoveAllCommands() {
  for (CExtCmdItem* pItem : Items()) delete pItem;
  m_cmds.RemoveAll();
}

// A command matches when it has at least one masked bit in either word. With bAllStateBits or
// bAllExBits it must have all the bits of that mask: for mask 0x6, a command with only 0x2 then
// stays. Two zero masks remove nothing.
void CExtCmdProfile::RemoveCommandsByFlags(DWORD dwStateMask, DWORD dwExMask, bool bAllStateBits,
                                           bool bAllExBits) {
  std::vector<UINT> ids;
  for (const CExtCmdItem* pItem : Items()) {
    const DWORD s = pItem->m_dwStateFlags & dwStateMask, x = pItem->m_dwExStateFlags & dwExMask;
    if (s == 0 && x == 0) continue;
    if (bAllStateBits && s != dwStateMask) continue;
    if (bAllExBits && x != dwExMask) continue;
    ids.push_back(pItem->m_nCmdId);
  }
  // Removal starts only after the matching is done, because it deletes items that the loop above
  // still reads.
  for (UINT nCmdId : ids) RemoveCommand(nCmdId);
}

// A non-zero id must be unused, and 0 asks for the highest free id outside the reserved ranges.
// Null means the id is taken or not valid, or that none is left.
CExtCmdItem* CExtCmdProfile::AllocateCommand(UINT nCmdId) {
  if (nCmdId != 0) {
    if (IsCommand(nCmdId)) return nullptr;
  } else {
    for (UINT nTry = kFirstAllocatedId; nTry >= 1 && nCmdId == 0; --nTry)
      if (!IsReservedCommandId(nTry) && !IsCommand(nTry)) nCmdId = nTry;
    if (nCmdId == 0) return nullptr;
  }
  CExtCmdItem cmdTemplate(nCmdId);
  if (!SetupCommand(cmdTemplate, false)) return nullptr;
  return GetCommand(nCmdId);
}

CExtCmdItem* CExtCmdProfile::GetCommand(UINT nCmdId) {
  if (IsBelowOne(nCmdId)) return nullptr;
  CExtCmdItem* pItem = nullptr;
  return m_cmds.Lookup(nCmdId, pItem) ? pItem : nullptr;
}

bool CExtCmdProfile::IsCommand(UINT nCmdId) { return GetCommand(nCmdId) != nullptr; }

CExtCmdIcon* CExtCmdProfile::GetCommandIconPtr(UINT nCmdId) {
  CExtCmdItem* pItem = GetCommand(nCmdId);
  return pItem != nullptr ? GetIcon(pItem->m_nIconIdx) : nullptr;
}

// A null or empty icon removes the present one. Without ownership the icon is copied, so the
// caller's object stays its own; with ownership the pointer itself is stored.
bool CExtCmdProfile::SetCommandIcon(UINT nCmdId, CExtCmdIcon* pIcon, bool bTakeOwnership) {
  // An offered icon is the profile's to delete on every failing path.
  std::unique_ptr<CExtCmdIcon> owned(bTakeOwnership ? pIcon : nullptr);
  if (IsBelowOne(nCmdId)) return false;
  if (pIcon != nullptr && pIcon->IsEmpty()) {
    owned.reset();
    pIcon = nullptr;
  }
  CExtCmdItem* pItem = GetCommand(nCmdId);
  if (pItem == nullptr) return false;
  CExtCmdIcon* pOld = GetIcon(pItem->m_nIconIdx);
  if (pIcon == nullptr) {
    if (pItem->m_nIconIdx >= 0) {
      const int nIndex = pItem->m_nIconIdx;
      DropIcon(nIndex);
      // DropIcon has just shifted this item's index along with the others, so it must be reset
      // here.
      pItem->m_nIconIdx = -1;
    }
    return true;
  }
  if (pOld != nullptr) {
    // Storing the icon the command already holds would delete it and keep
    // the dangling pointer; it changes nothing.
    if (pOld == pIcon) {
      owned.release();
      return true;
    }
    if (bTakeOwnership) {
      // The new icon takes over the old one's slot, so no other item's index changes.
      m_icons.SetAt(pItem->m_nIconIdx, owned.release());
      delete pOld;
    } else {
      *pOld = *pIcon;
    }
    return true;
  }
  CExtCmdIcon* pStored = bTakeOwnership ? owned.release() : new CExtCmdIcon(*pIcon);
  pItem->m_nIconIdx = static_cast<int>(m_icons.Add(pStored));
  return true;
}

// Walks a list that ends with 0. Unknown and system ids make the result false, but the remaining
// ids are still marked.
bool CExtCmdProfile::MarkCommandList(const UINT* pCmdIds, bool bOn) {
  if (pCmdIds == nullptr) return false;
  bool bAll = true;
  for (; *pCmdIds != 0; ++pCmdIds) {
    CExtCmdItem* pItem = IsSystemCommandId(*pCmdIds) ? nullptr : GetCommand(*pCmdIds);
    if (pItem == nullptr) {
      bAll = false;
      continue;
    }
    pItem->SetUsageExempt(bOn);
  }
  return bAll;
}

void CExtCmdProfile::OnPaintManagerChanged(CExtPaintManager* pPM) {
  for (CExtCmdItem* pItem : Items()) pItem->OnPaintManagerChanged(pPM);
}

void CExtCmdProfile::OnSysColorChange(CExtPaintManager* pPM) {
  for (CExtCmdItem* pItem : Items()) pItem->OnSysColorChange(pPM);
}

void CExtCmdProfile::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection) {
  for (CExtCmdItem* pItem : Items()) pItem->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdProfile::OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy) {
  for (CExtCmdItem* pItem : Items()) pItem->OnDisplayChange(pPM, nBitsPerPixel, cx, cy);
}

void CExtCmdProfile::OnThemeChanged(CExtPaintManager* pPM, UINT_PTR wParam, LONG_PTR lParam) {
  for (CExtCmdItem* pItem : Items()) pItem->OnThemeChanged(pPM, wParam, lParam);
}

void CExtCmdProfile::ResetUsageStatistics() {
  for (CExtCmdItem* pItem : Items()) pItem->ResetUsage();
  m_nTotalTickCount = 0;
}

void CExtCmdProfile::AssignFrom(const CExtCmdProfile& other) {
  if (&other == this) return;
  m_sName = other.m_sName;
  m_nRarelyUsedPercent = other.m_nRarelyUsedPercent;
  m_nTotalTickCount = other.m_nTotalTickCount;
  m_dwData = other.m_dwData;
  RemoveAllCommands();
  for (const CExtCmdItem* pOther : other.Items()) {
    CExtCmdItem* pItem = CreateItem(*pOther);
    // The copied item still points to the other profile until this line.
    pItem->m_pProfile = this;
    m_cmds.SetAt(pItem->m_nCmdId, pItem);
  }
  DeleteAllIcons();
  // Icons are cloned in the same order into an empty array, so the copied indices stay valid and
  // each profile deletes its own objects.
  for (INT_PTR i = 0; i < other.m_icons.GetSize(); ++i) m_icons.Add(new CExtCmdIcon(*other.m_icons.GetAt(i)));
}

// The profile stream -------------------------------------------------------

namespace {

// Writes a header text, two version words, four zero words, the total, then pairs of id and count.
// Id 0 ends the list, which works because SetupCommand accepts no command with that id.
void StoreProfileStream(CExtCmdProfile& profile, CArchive& ar) {
  CString strHeader;
  strHeader.Format("Velmora (v. %s) command profile", static_cast<LPCTSTR>(LibraryVersionText('.')));
  ar << strHeader;
  ar << LibraryVersion(false) << LibraryVersion(true);
  for (int i = 0; i < 4; ++i) ar << DWORD(0);
  ar << profile.m_nTotalTickCount;
  for (const CExtCmdItem* pItem : profile.Items()) {
    if (!pItem->IsUsageStored()) continue;
    ar << DWORD(pItem->m_nCmdId) << pItem->m_nUsageTickCount;
  }
  ar << DWORD(0);
}

bool LoadProfileStream(CExtCmdProfile& profile, CArchive& ar) {
  CString strHeader;
  ar >> strHeader;
  DWORD dwWords[6];
  for (DWORD& dw : dwWords) ar >> dw;
  // Checked before anything in the profile changes, so a stream with another value here leaves the
  // counts as they were.
  if (dwWords[1] != LibraryVersion(true)) return false;
  DWORD dwTotal = 0;
  ar >> dwTotal;
  profile.m_nTotalTickCount = dwTotal;
  for (;;) {
    DWORD dwCmdId = 0, dwCount = 0;
    ar >> dwCmdId;
    if (dwCmdId == 0) break;
    // The count is read even for an unknown command, to keep the stream in step for the next pair.
    ar >> dwCount;
    if (CExtCmdItem* pItem = profile.GetCommand(dwCmdId)) pItem->m_nUsageTickCount = dwCount;
  }
  return true;
}

}  // namespace

bool CExtCmdProfile::CmdProfileSerialize(CArchive& ar, bool bEnableThrowException) {
  try {
    if (ar.IsStoring()) {
      StoreProfileStream(*this, ar);
      return true;
    }
    return LoadProfileStream(*this, ar);
  } catch (CException* e) {
    // Rethrowing leaves the exception object to the outer handler; when it is swallowed, it must
    // be deleted here.
    if (bEnableThrowException) throw;
    e->Delete();
    return false;
  }
}

bool CExtCmdProfile::SaveStream(CFile& file, bool bEnableThrowException) {
  bool bResult = false;
  {
    CArchive ar(&file, CArchive::store, 4096);
    bResult = CmdProfileSerialize(ar, bEnableThrowException);
    // Close writes out the buffered rest, while Abort gives up the archive after a failure. Both
    // happen before the file is rewound for the next reader.
    if (bResult) ar.Close();
    else ar.Abort();
  }
  file.SeekToBegin();
  return bResult;
}

bool CExtCmdProfile::LoadStream(CFile& file, bool bEnableThrowException) {
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load, 4096);
  const bool bResult = CmdProfileSerialize(ar, bEnableThrowException);
  // Loading has nothing to flush, so the archive is simply let go.
  ar.Abort();
  return bResult;
}
