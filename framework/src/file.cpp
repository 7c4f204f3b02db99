// CFile: a file handle with MFC's error reporting.
#include "afx.h"
#include "port.h"

// Wraps a system file handle and turns the error codes of the port functions into CFileException
// throws. Open stores the handle, the other operations pass it to the port layer, and ThrowIf
// checks what comes back. A handle equal to hFileNull means closed: most operations then throw an
// invalid-argument exception, while Flush, Close and Abort accept it. m_bCloseOnDelete decides
// whether the destructor closes the handle.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Does nothing for 0, so it can wrap a port call directly. Otherwise the code is translated to a
// cause and thrown together with the original number and the name.
void ThrowIf(LONG lError, const CString& strFileName) {
  if (lError != 0) AfxThrowFileException(CFileException::OsErrorToException(lError), lError, strFileName);
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// The caller keeps responsibility for this handle: the destructor leaves it open, although an
// explicit Close or Abort does close it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
  // Open reports through this local object, which dies with the constructor, so its fields are
  // copied into a new exception on the heap.
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  // A destructor must not throw: errors of the final close are dropped.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pException) {
  // An open file is refused, not silently replaced; Close must come first.
  if (m_hFile != hFileNull) {
    if (pException != NULL) pException->Init(CFileException::genericException, ERROR_INVALID_PARAMETER, lpszFileName);
    return FALSE;
  }
  if (lpszFileName == NULL || *lpszFileName == 0) {
    if (pException != NULL) pException->Init(CFileException::badPath, ERROR_PATH_NOT_FOUND, lpszFileName);
    return FALSE;
  }
  m_strFileName = orvo_afx::port::FullPath(lpszFileName);
  HANDLE h = hFileNull;
  // The text and binary flags are masked out, so the port layer never sees them.
  LONG lError = orvo_afx::port::OpenFile(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), &h);
  if (lError != 0) {
    if (pException != NULL) {
      pException->Init(CFileException::OsErrorToException(lError), lError, lpszFileName);
    }
    return FALSE;
  }
  // Set only after success, so a failed Open leaves the object closed and ready for another try.
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  // Tested first, so a zero count succeeds even with a null buffer or a closed file.
  if (nCount == 0) return 0;
  if (lpBuf == NULL || m_hFile == hFileNull) AfxThrowInvalidArgException();
  UINT nRead = 0;
  ThrowIf(orvo_afx::port::ReadFile(m_hFile, lpBuf, nCount, &nRead), m_strFileName);
  return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == NULL || m_hFile == hFileNull) AfxThrowInvalidArgException();
  UINT nWritten = 0;
  ThrowIf(orvo_afx::port::WriteFile(m_hFile, lpBuf, nCount, &nWritten), m_strFileName);
  // A short write means the disk is full.
  if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  // Relies on end being the highest of the three origins.
  if (m_hFile == hFileNull || nFrom > end) AfxThrowInvalidArgException();
  ULONGLONG pos = 0;
  ThrowIf(orvo_afx::port::SeekFile(m_hFile, lOff, nFrom, &pos), m_strFileName);
  return pos;
}

ULONGLONG CFile::GetPosition() const {
  if (m_hFile == hFileNull) AfxThrowInvalidArgException();
  ULONGLONG pos = 0;
  // Moving by 0 from the current place changes nothing but reports the position.
  ThrowIf(orvo_afx::port::SeekFile(m_hFile, 0, current, &pos), m_strFileName);
  return pos;
}

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }
void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::GetLength() const {
  if (m_hFile == hFileNull) AfxThrowInvalidArgException();
  ULONGLONG len = 0;
  ThrowIf(orvo_afx::port::GetFileLength(m_hFile, &len), m_strFileName);
  return len;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  if (m_hFile == hFileNull) AfxThrowInvalidArgException();
  ThrowIf(orvo_afx::port::SetFileLength(m_hFile, dwNewLen), m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  ThrowIf(orvo_afx::port::FlushFile(m_hFile), m_strFileName);
}

void CFile::Close() {
  LONG lError = 0;
  if (m_hFile != hFileNull) lError = orvo_afx::port::CloseFile(m_hFile);
  // Reset before the error is thrown: even after a failed close the object counts as closed, and
  // the destructor will not close the same handle twice.
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
  ThrowIf(lError, CString());
}

// Like Close, but drops the error, which is why the destructor can use it.
void CFile::Abort() {
  if (m_hFile != hFileNull) orvo_afx::port::CloseFile(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CFile* CFile::Duplicate() const {
  if (m_hFile == hFileNull) AfxThrowInvalidArgException();
  HANDLE h = hFileNull;
  ThrowIf(orvo_afx::port::DuplicateFile(m_hFile, &h), m_strFileName);
  CFile* pFile = new CFile(h);
  // The handle constructor left this FALSE, so the setting is copied from the source. The caller
  // owns the returned object and must delete it.
  pFile->m_bCloseOnDelete = m_bCloseOnDelete;
  pFile->m_strFileName = m_strFileName;
  return pFile;
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
  ThrowIf(orvo_afx::port::LockFileRange(m_hFile, dwPos, dwCount, TRUE), m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
  ThrowIf(orvo_afx::port::LockFileRange(m_hFile, dwPos, dwCount, FALSE), m_strFileName);
}

UINT CFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
  (void)nCount;
  (void)ppBufStart;
  (void)ppBufMax;
  return nCommand == bufferCheck ? 0 : 0;  // plain files have no direct buffer
}

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the stored name used by the path getters and error messages; the file on disk and
// the open handle stay as they are.
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

CString CFile::GetFileName() const {
  int n = m_strFileName.GetLength();
  // Scans back to the last separator. For "C:\a\b.txt" i stops at 4 and Mid(5) gives "b.txt";
  // without a separator i ends at -1 and the whole name is returned.
  int i = n - 1;
  while (i >= 0 && m_strFileName[i] != '\\' && m_strFileName[i] != '/' && m_strFileName[i] != ':') --i;
  return m_strFileName.Mid(i + 1);
}

// The name without its extension (what Explorer shows with extensions hidden).
CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // Only the last extension goes: "a.tar.gz" becomes "a.tar". A dot at position 0 does not count,
  // so ".profile" stays whole.
  return dot > 0 ? name.Left(dot) : name;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  // A failure is reported under the old name.
  ThrowIf(orvo_afx::port::RenameFile(lpszOldName, lpszNewName), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
  ThrowIf(orvo_afx::port::RemoveFile(lpszFileName), lpszFileName);
}
