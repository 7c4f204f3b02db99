// CRecentFileList: the most recently used files and their menu items.
#include "afxadv.h"

#include "abbrevname.h"

// Keeps a fixed number of file names, newest first, and shows them as menu items with consecutive
// command IDs. Add and Remove shift the array so that used slots stay together at the front, which
// UpdateMenu relies on when it stops at the first empty name. ReadList and WriteList exchange the
// names with the application's profile, so the choice between registry and INI file must be made
// before they run. A size below 1 is raised to 1, so slot 0 exists.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nSize(nSize > 0 ? nSize : 1),
      m_nMaxDisplayLength(nMaxDispLen),
      m_arrNames(new CString[static_cast<std::size_t>(m_nSize)]) {}

CRecentFileList::~CRecentFileList() { delete[] m_arrNames; }

CString& CRecentFileList::operator[](int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
  return m_arrNames[nIndex];
}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
  if (lpszPathName == nullptr || *lpszPathName == 0) return;
  // Copied first, because the argument may point into a slot that the shift overwrites.
  CString strPath(lpszPathName);
  // Already listed (names compare without case): it moves up from there.
  int nFrom = m_nSize - 1;
  for (int i = 0; i < m_nSize; ++i) {
    if (m_arrNames[i].CompareNoCase(strPath) == 0) {
      nFrom = i;
      break;
    }
  }
  // Runs downwards so that no name is overwritten before it has moved. With A B C D, adding C
  // gives C A B D (nFrom is 2), while adding E gives E A B C and drops D.
  for (int i = nFrom; i > 0; --i) m_arrNames[i] = m_arrNames[i - 1];
  m_arrNames[0] = strPath;
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
  for (int i = nIndex; i < m_nSize - 1; ++i) m_arrNames[i] = m_arrNames[i + 1];
  m_arrNames[m_nSize - 1].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
  if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
  std::string path(static_cast<LPCTSTR>(m_arrNames[nIndex]));
  // A file right in the current folder shows as its name.
  if (lpszCurDir != nullptr && nCurDir > 0 && path.size() > static_cast<std::size_t>(nCurDir) &&
      lstrcmpiA(std::string(path, 0, static_cast<std::size_t>(nCurDir)).c_str(), lpszCurDir) == 0 &&
      path.find('\\', static_cast<std::size_t>(nCurDir) + 1) == std::string::npos) {
    std::size_t nStart = static_cast<std::size_t>(nCurDir);
    if (path[nStart] == '\\') ++nStart;
    path = path.substr(nStart);
  }
  strName = orvo_afx::AbbreviatePath(path, m_nMaxDisplayLength, bAtLeastName != FALSE).c_str();
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  CMenu* pMenu = pCmdUI->m_pMenu;
  // Read before file names replace the text, so that it can be put back when the list is empty.
  if (m_strOriginal.IsEmpty() && pMenu != nullptr) pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
  if (m_arrNames[0].IsEmpty()) {
    // No files: the item keeps its own text and cannot be chosen.
    if (pMenu != nullptr)
      for (int i = 1; i < m_nSize; ++i) pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    if (!m_strOriginal.IsEmpty() && pMenu != nullptr)
      pMenu->ModifyMenu(pCmdUI->m_nID, MF_BYCOMMAND | MF_STRING, pCmdUI->m_nID, m_strOriginal);
    pCmdUI->Enable(FALSE);
    return;
  }
  if (pMenu == nullptr) return;
  // The old items go, the list's come in their place.
  for (int i = 0; i < m_nSize; ++i) pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
  char szCurDir[MAX_PATH + 1] = "";
  DWORD nCurDir = ::GetCurrentDirectory(MAX_PATH, szCurDir);
  // A result above the buffer size is the size needed, not a length; 0 turns off the comparison
  // with the current folder.
  if (nCurDir > MAX_PATH) nCurDir = 0;
  int nAdded = 0;
  for (int i = 0; i < m_nSize; ++i) {
    CString strName;
    if (!GetDisplayName(strName, i, szCurDir, static_cast<int>(nCurDir))) break;
    CString strText;
    // The digit is the access key: the first nine items get 1 to 9, the tenth gets 0. Ampersands
    // in a name are escaped so that they show as text.
    strText.Format("&%d %s", (i + 1) % 10, orvo_afx::MenuEscapeAmpersands(static_cast<LPCTSTR>(strName)).c_str());
    pMenu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                      pCmdUI->m_nID + static_cast<UINT>(i), strText);
    ++nAdded;
  }
  // The caller's walk continues after the inserted items.
  pCmdUI->m_nIndex += static_cast<UINT>(nAdded - 1);
  pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
  // Tells the menu update that the enabled state is settled, so it does not gray the item for lack
  // of a handler.
  pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  for (int i = 0; i < m_nSize; ++i) {
    CString strEntry;
    // Entries count from 1: a format of "File%d" gives File1 for slot 0.
    strEntry.Format(m_strEntryFormat, i + 1);
    m_arrNames[i] = pApp->GetProfileString(m_strSectionName, strEntry, "");
  }
}

void CRecentFileList::WriteList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  // Empty slots are visited too; otherwise names from an earlier, longer list would come back at
  // the next ReadList.
  for (int i = 0; i < m_nSize; ++i) {
    CString strEntry;
    strEntry.Format(m_strEntryFormat, i + 1);
    // Empty entries are removed rather than written empty.
    pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[i].IsEmpty() ? nullptr : (LPCTSTR)m_arrNames[i]);
  }
}
