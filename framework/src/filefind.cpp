// CFileFind: a folder listing with MFC's one-ahead iteration (FindNextFile
// answers whether more entries follow the one it moves to).
#include "afx.h"
#include "port.h"

#include <memory>

// Lists the entries that match a pattern, reading one entry ahead. FindFile loads the first match
// into next, and FindNextFile must then be called once before the getters have a current entry.
// With a single match FindFile answers TRUE and the first FindNextFile answers FALSE, yet that
// entry is current and still has to be handled. The search state lives in one _AfxFindData, which
// Close frees.
IMPLEMENT_DYNAMIC(CFileFind, CObject)

struct _AfxFindData {
  std::unique_ptr<orvo_afx::port::FindHandle> handle;
  orvo_afx::port::FindEntry found;  // the current entry
  orvo_afx::port::FindEntry next;   // the entry after it
  BOOL bHasFound = FALSE;
  BOOL bHasNext = FALSE;
  CString root;  // folder of the pattern, with its separator
};

CFileFind::CFileFind() : m_pData(NULL) {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  delete m_pData;
  m_pData = NULL;
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD dwUnused) {
  (void)dwUnused;
  // Drops any earlier search first, so after a failed FindFile the getters have nothing old to
  // report.
  Close();
  CString pattern(pstrName == NULL ? "*.*" : pstrName);
  auto data = std::make_unique<_AfxFindData>();
  data->handle = orvo_afx::port::FindFirst(pattern, data->next);
  if (!data->handle) return FALSE;
  data->bHasNext = TRUE;
  int nSep = -1;
  for (int i = 0; i < pattern.GetLength(); ++i) {
    if (pattern[i] == '\\' || pattern[i] == '/' || pattern[i] == ':') nSep = i;
  }
  // For "C:\tmp\*.txt" nSep is 6 and root becomes "C:\tmp\". Without a separator nSep stays -1 and
  // root is empty, so GetFilePath returns the bare name.
  data->root = pattern.Left(nSep + 1);
  m_pData = data.release();
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (m_pData == NULL || !m_pData->bHasNext) return FALSE;
  // Must come before Next, which receives the next entry as its output.
  m_pData->found = m_pData->next;
  m_pData->bHasFound = TRUE;
  m_pData->bHasNext = m_pData->handle->Next(m_pData->next);
  return m_pData->bHasNext;
}

ULONGLONG CFileFind::GetLength() const {
  // 0 can mean an empty file or no current entry.
  return (m_pData != NULL && m_pData->bHasFound) ? m_pData->found.size : 0;
}

CString CFileFind::GetFileName() const {
  return (m_pData != NULL && m_pData->bHasFound) ? m_pData->found.name : CString();
}

CString CFileFind::GetRoot() const {
  if (m_pData == NULL) return CString();
  CString root = m_pData->root;
  // Strips the trailing separator, but a lone "/" is kept by the length test.
  if (root.GetLength() > 1 && (root.Right(1) == "\\" || root.Right(1) == "/")) root.Truncate(root.GetLength() - 1);
  return root;
}

CString CFileFind::GetFilePath() const {
  if (m_pData == NULL || !m_pData->bHasFound) return CString();
  return m_pData->root + m_pData->found.name;
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
  if (pTimeStamp == NULL || m_pData == NULL || !m_pData->bHasFound) return FALSE;
  *pTimeStamp = m_pData->found.lastWrite;
  return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  if (m_pData == NULL || !m_pData->bHasFound) return FALSE;
  // One shared bit is enough; the entry need not have all the attributes in the mask.
  return (m_pData->found.attributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const {
  // m_pData is used below without a test of its own, so this check has to stay first.
  if (!IsDirectory()) return FALSE;
  const CString& name = m_pData->found.name;
  return name == "." || name == "..";
}
