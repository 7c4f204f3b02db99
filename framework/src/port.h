// The portability seam: the few operating-system calls of the core
// (files, folder listings), as Win32 calls on Windows and POSIX calls in the
// native build. Every function returns a Win32 error code (0 = success), so
// that callers and their exceptions see the same values in both builds.
#pragma once

#include "afx.h"

#include <memory>

namespace orvo_afx::port {

LONG OpenFile(LPCSTR lpszFileName, UINT nOpenFlags, HANDLE* phFile);
LONG ReadFile(HANDLE hFile, void* lpBuf, UINT nCount, UINT* pnRead);
LONG WriteFile(HANDLE hFile, const void* lpBuf, UINT nCount, UINT* pnWritten);
LONG SeekFile(HANDLE hFile, LONGLONG lOff, UINT nFrom, ULONGLONG* pNewPos);
LONG GetFileLength(HANDLE hFile, ULONGLONG* pLength);
LONG SetFileLength(HANDLE hFile, ULONGLONG nLength);
LONG FlushFile(HANDLE hFile);
LONG CloseFile(HANDLE hFile);
LONG DuplicateFile(HANDLE hFile, HANDLE* phNew);
LONG LockFileRange(HANDLE hFile, ULONGLONG nPos, ULONGLONG nCount, BOOL bLock);
LONG RenameFile(LPCSTR lpszOldName, LPCSTR lpszNewName);
LONG RemoveFile(LPCSTR lpszFileName);
CString FullPath(LPCSTR lpszFileName);

// One entry of a folder listing.
struct FindEntry {
  CString name;
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME lastWrite = {0, 0};
};

class FindHandle {
 public:
  virtual ~FindHandle() = default;
  // FALSE when the listing has no more entries.
  virtual BOOL Next(FindEntry& entry) = 0;
};

// Starts a listing for a pattern "folder\\*.txt" (or with '/'); NULL when
// nothing matches.
std::unique_ptr<FindHandle> FindFirst(LPCSTR lpszPattern, FindEntry& first);

}  // namespace orvo_afx::port
