// The portability seam on Windows: Win32 file and find calls.
#ifdef _WIN32
#include "port.h"

namespace orvo_afx::port {
namespace {

// Returns the thread's last error as a nonzero code. The functions below use 0 for success, so a
// failure that left no error set becomes ERROR_INVALID_PARAMETER. Call it straight after the
// failing API, before another call can replace the stored code.
LONG LastError() {
  DWORD e = ::GetLastError();
  return e == 0 ? ERROR_INVALID_PARAMETER : static_cast<LONG>(e);
}

}  // namespace

// Returns 0 and stores the handle, or returns an error code and leaves *phFile untouched.
LONG OpenFile(LPCSTR lpszFileName, UINT nOpenFlags, HANDLE* phFile) {
  DWORD dwAccess = 0;
  // The access bits are compared as one value, not tested as separate flags, so a combination that
  // matches no case is refused before any file is touched.
  switch (nOpenFlags & 3) {
    case CFile::modeRead: dwAccess = GENERIC_READ; break;
    case CFile::modeWrite: dwAccess = GENERIC_WRITE; break;
    case CFile::modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: return ERROR_INVALID_PARAMETER;
  }
  // The CFile names say what others are denied, while the Win32 flags say what they are allowed,
  // so the mapping is inverted: shareDenyWrite becomes FILE_SHARE_READ.
  DWORD dwShareMode = 0;
  switch (nOpenFlags & 0x70) {
    case CFile::shareCompat:
    case CFile::shareExclusive: dwShareMode = 0; break;
    case CFile::shareDenyWrite: dwShareMode = FILE_SHARE_READ; break;
    case CFile::shareDenyRead: dwShareMode = FILE_SHARE_WRITE; break;
    case CFile::shareDenyNone: dwShareMode = FILE_SHARE_WRITE | FILE_SHARE_READ; break;
    default: return ERROR_INVALID_PARAMETER;
  }
  SECURITY_ATTRIBUTES sa;
  sa.nLength = sizeof(sa);
  sa.lpSecurityDescriptor = nullptr;
  sa.bInheritHandle = (nOpenFlags & CFile::modeNoInherit) == 0;
  DWORD dwCreateFlag = OPEN_EXISTING;
  // modeNoTruncate matters only together with modeCreate: OPEN_ALWAYS keeps the contents of an
  // existing file, CREATE_ALWAYS empties it. Without modeCreate a missing file is an error.
  if (nOpenFlags & CFile::modeCreate) dwCreateFlag = (nOpenFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & CFile::osNoBuffer) dwFlags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & CFile::osWriteThrough) dwFlags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & CFile::osRandomAccess) dwFlags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & CFile::osSequentialScan) dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;
  HANDLE h = ::CreateFileA(lpszFileName, dwAccess, dwShareMode, &sa, dwCreateFlag, dwFlags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  *phFile = h;
  return 0;
}

LONG ReadFile(HANDLE hFile, void* lpBuf, UINT nCount, UINT* pnRead) {
  DWORD n = 0;
  // The leading :: is needed, since the plain name would find this wrapper first. Reading at end
  // of file succeeds with a count of 0.
  if (!::ReadFile(hFile, lpBuf, nCount, &n, nullptr)) {
    *pnRead = 0;
    return LastError();
  }
  *pnRead = n;
  return 0;
}

LONG WriteFile(HANDLE hFile, const void* lpBuf, UINT nCount, UINT* pnWritten) {
  DWORD n = 0;
  if (!::WriteFile(hFile, lpBuf, nCount, &n, nullptr)) {
    *pnWritten = n;
    return LastError();
  }
  *pnWritten = n;
  return 0;
}

// An nFrom other than begin or current counts as the end. *pNewPos is written only on success.
LONG SeekFile(HANDLE hFile, LONGLONG lOff, UINT nFrom, ULONGLONG* pNewPos) {
  LARGE_INTEGER li;
  li.QuadPart = lOff;
  LARGE_INTEGER result;
  DWORD method = nFrom == CFile::begin ? FILE_BEGIN : nFrom == CFile::current ? FILE_CURRENT : FILE_END;
  if (!::SetFilePointerEx(hFile, li, &result, method)) return LastError();
  *pNewPos = static_cast<ULONGLONG>(result.QuadPart);
  return 0;
}

LONG GetFileLength(HANDLE hFile, ULONGLONG* pLength) {
  LARGE_INTEGER li;
  if (!::GetFileSizeEx(hFile, &li)) return LastError();
  *pLength = static_cast<ULONGLONG>(li.QuadPart);
  return 0;
}

LONG SetFileLength(HANDLE hFile, ULONGLONG nLength) {
  ULONGLONG pos = 0;
  // SetEndOfFile cuts or extends the file at the current position, so the seek has to come first.
  // The position stays at nLength afterwards; a caller that needs the old one must restore it.
  LONG e = SeekFile(hFile, static_cast<LONGLONG>(nLength), CFile::begin, &pos);
  if (e != 0) return e;
  if (!::SetEndOfFile(hFile)) return LastError();
  return 0;
}

LONG FlushFile(HANDLE hFile) { return ::FlushFileBuffers(hFile) ? 0 : LastError(); }

LONG CloseFile(HANDLE hFile) { return ::CloseHandle(hFile) ? 0 : LastError(); }

LONG DuplicateFile(HANDLE hFile, HANDLE* phNew) {
  HANDLE hProcess = ::GetCurrentProcess();
  // Both handles refer to one open file and so share its position, but each must be closed by
  // itself. DUPLICATE_SAME_ACCESS makes the access argument of 0 irrelevant.
  if (!::DuplicateHandle(hProcess, hFile, hProcess, phNew, 0, FALSE, DUPLICATE_SAME_ACCESS)) return LastError();
  return 0;
}

LONG LockFileRange(HANDLE hFile, ULONGLONG nPos, ULONGLONG nCount, BOOL bLock) {
  // Win32 takes each 64-bit value as two halves: nPos 0x100000005 gives lo 5 and hi 1.
  DWORD lo = static_cast<DWORD>(nPos), hi = static_cast<DWORD>(nPos >> 32);
  DWORD clo = static_cast<DWORD>(nCount), chi = static_cast<DWORD>(nCount >> 32);
  BOOL ok = bLock ? ::LockFile(hFile, lo, hi, clo, chi) : ::UnlockFile(hFile, lo, hi, clo, chi);
  return ok ? 0 : LastError();
}

LONG RenameFile(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  return ::MoveFileA(lpszOldName, lpszNewName) ? 0 : LastError();
}

LONG RemoveFile(LPCSTR lpszFileName) { return ::DeleteFileA(lpszFileName) ? 0 : LastError(); }

CString FullPath(LPCSTR lpszFileName) {
  char buf[MAX_PATH * 2];
  char* part = nullptr;
  DWORD n = ::GetFullPathNameA(lpszFileName, sizeof buf, buf, &part);
  // When the buffer is too small, the call returns the size it needs instead of a length, so n >=
  // sizeof buf means buf holds no usable path. In that case, as on failure, the name comes back as
  // given.
  if (n == 0 || n >= sizeof buf) return CString(lpszFileName);
  return CString(buf, static_cast<int>(n));
}

namespace {

void ToEntry(const WIN32_FIND_DATAA& fd, FindEntry& e) {
  e.name = fd.cFileName;
  e.attributes = fd.dwFileAttributes;
  // The cast must come before the shift, or the high half would be lost in 32 bits. High 1 and low
  // 0 give 4294967296.
  e.size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
  e.lastWrite = fd.ftLastWriteTime;
}

// Owns the search handle, which must be released with FindClose, not CloseHandle.
class Win32Find : public FindHandle {
 public:
  explicit Win32Find(HANDLE h) : h_(h) {}
  ~Win32Find() override { ::FindClose(h_); }
  BOOL Next(FindEntry& entry) override {
    WIN32_FIND_DATAA fd;
    // The end of the matches and a real error both come back as FALSE, with entry unchanged.
    if (!::FindNextFileA(h_, &fd)) return FALSE;
    ToEntry(fd, entry);
    return TRUE;
  }

 private:
  HANDLE h_;
};

}  // namespace

std::unique_ptr<FindHandle> FindFirst(LPCSTR lpszPattern, FindEntry& first) {
  WIN32_FIND_DATAA fd;
  HANDLE h = ::FindFirstFileA(lpszPattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  // Opening the search already yields the first match, so it is handed out here and Next continues
  // with the second.
  ToEntry(fd, first);
  return std::make_unique<Win32Find>(h);
}

}  // namespace orvo_afx::port
#endif  // _WIN32
