// Framework exceptions and the AfxThrow functions.
#include "afx.h"

#include <cstdio>
#include <cstring>

// Turns failures into exception objects thrown by pointer, and turns those objects back into
// readable text. The AfxThrow functions at the end pick or allocate the object; a handler catches
// the pointer, may ask for GetErrorMessage or ReportError, and finishes with Delete. Simple
// exceptions have one fixed sentence per class, while file and archive exceptions hold a cause
// number that selects a sentence and a name to put into it. Each GetErrorMessage that has a text
// hands it to CopyMessage, so truncation and the help context work alike for them.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Truncates to fit and always terminates what it writes. With "Out of memory." (14 characters) and
// nMaxError 5, n becomes 4 and the buffer receives "Out " plus the terminator. The help context is
// cleared even when there is no buffer and the answer is FALSE.
BOOL CopyMessage(LPCSTR text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  std::size_t n = std::strlen(text);
  if (n >= nMaxError) n = nMaxError - 1;
  std::memcpy(lpszError, text, n);
  lpszError[n] = 0;
  return TRUE;
}

}  // namespace

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() {}

// Handlers call this instead of the delete operator because they cannot tell a heap object from a
// static one. With auto-delete on, the object is gone on return and must not be touched again;
// such an object must have come from new.
void CException::Delete() {
  if (m_bAutoDelete > 0) delete this;
}

// The base class has no text: it leaves an empty string in the buffer and answers FALSE, which
// sends ReportError to its fallback.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError != nullptr && nMaxError > 0) *lpszError = 0;
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char szMessage[512];
  // The exception's own text wins. Only without one is the string resource nMessageID tried, and
  // the fixed sentence covers both an ID of 0 and a failed load, so szMessage is filled on each
  // path.
  if (!GetErrorMessage(szMessage, sizeof szMessage)) {
    CString strId;
    if (nMessageID == 0 || !strId.LoadString(nMessageID)) strId = "An unsupported operation was attempted.";
    CopyMessage(strId, szMessage, sizeof szMessage, nullptr);
  }
#ifdef _WIN32
  return MessageBoxA(nullptr, szMessage, nullptr, nType | MB_ICONEXCLAMATION);
#else
  (void)nType;
  // There is no dialog to answer here, so the text goes to stderr and the result is fixed; nType
  // has no effect.
  std::fprintf(stderr, "%s\n", szMessage);
  return 1;
#endif
}

CSimpleException::CSimpleException() : CException(TRUE) {}
CSimpleException::CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
CSimpleException::~CSimpleException() {}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  return CopyMessage(_GetMessageText(), lpszError, nMaxError, pnHelpContext);
}

// Defines the two constructors, the destructor and the _GetMessageText that
// CSimpleException::GetErrorMessage reads. The text should be a string literal, since only its
// pointer is returned.
#define ORVO_SIMPLE_EXCEPTION(name, text) \
  name::name() : CSimpleException() {} \
  name::name(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {} \
  name::~name() {} \
  LPCSTR name::_GetMessageText() const { return text; }

ORVO_SIMPLE_EXCEPTION(CMemoryException, "Out of memory.")
ORVO_SIMPLE_EXCEPTION(CNotSupportedException, "An unsupported operation was attempted.")
ORVO_SIMPLE_EXCEPTION(CInvalidArgException, "Encountered an improper argument.")
ORVO_SIMPLE_EXCEPTION(CResourceException, "A required resource was unavailable.")
ORVO_SIMPLE_EXCEPTION(CUserException, "Unknown error.")

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName) {
  // The base default constructor has switched auto-delete on, so an object made with new is freed
  // by Delete. One on the stack must not get a Delete call.
  Init(cause, lOsError, lpszArchiveName);
}
CFileException::~CFileException() {}

void CFileException::Init(int cause, LONG lOsError, LPCTSTR lpszArchiveName) {
  m_cause = cause;
  m_lOsError = lOsError;
  m_strFileName = lpszArchiveName;
}

// Several system codes share one cause: a write-protected disk and an already existing file both
// become accessDenied. Code that must tell them apart has to look at m_lOsError, which keeps the
// original number.
int PASCAL CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_FILE_EXISTS: return accessDenied;
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    default: return genericException;
  }
}

// The counterpart for C runtime error numbers, with the same kind of result. Numbers without a
// case become genericException.
int PASCAL CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case 2: return fileNotFound;   // ENOENT
    case 13: return accessDenied;  // EACCES
    case 24: return tooManyOpenFiles;  // EMFILE
    case 28: return diskFull;      // ENOSPC
    case 22: return badSeek;       // EINVAL
    default: return genericException;
  }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  // Zero means success and simply returns, so a caller can pass on a result without testing it
  // first.
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  // The errno value itself lands in m_lOsError, so that field holds a system code or an errno
  // depending on which function threw.
  if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // Indexed directly by m_cause, so the order must follow the numbering of the cause constants. A
  // new cause needs its sentence at the matching position.
  static const char* const kTexts[] = {
      "No error occurred.",
      "An unspecified error occurred while accessing %s.",
      "%s was not found.",
      "%s contains an incorrect path.",
      "%s could not be opened because there are too many open files.",
      "Access to %s was denied.",
      "An incorrect file handle was associated with %s.",
      "%s could not be removed because it is the current directory.",
      "%s could not be created because the directory is full.",
      "Seek failed on %s",
      "A hardware I/O error was reported while accessing %s.",
      "A sharing violation occurred while accessing %s.",
      "A locking violation occurred while accessing %s.",
      "Disk full while accessing %s.",
      "An attempt was made to access %s past its end.",
  };
  // The table has 15 entries, valid from 0 to 14. A cause of -1 or 15 falls back to
  // genericException instead of reading outside it.
  int cause = (m_cause >= 0 && m_cause < static_cast<int>(_countof(kTexts))) ? m_cause : genericException;
  CString text;
  // GetString supplies the plain character pointer that %s needs. The first sentence has no %s,
  // and the surplus argument is then ignored.
  text.Format(kTexts[cause], m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString());
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}
CArchiveException::~CArchiveException() {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // Also indexed by m_cause, but with the archive causes, whose numbering is separate from the
  // file causes. The 9 entries cover 0 to 8.
  static const char* const kTexts[] = {
      "No error occurred.",
      "An unexpected error occurred while reading %s.",
      "An attempt was made to write to the reading %s.",
      "An unexpected end of file was encountered while reading %s.",
      "An attempt was made to read from the writing %s.",
      "%s has a bad format.",
      "%s contained an unexpected object.",
      "%s contains an incorrect schema.",
      "The archive buffer of %s is full.",
  };
  int cause = (m_cause >= 0 && m_cause < static_cast<int>(_countof(kTexts))) ? m_cause : genericException;
  CString text;
  text.Format(kTexts[cause], m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString());
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

// The simple exceptions are thrown as statics: throwing must not allocate
// (least of all when memory ran out), and Delete() leaves them alone.
void AFXAPI AfxThrowMemoryException() {
  // Constructed on the first call and shared by later throws, so a handler must release it through
  // Delete, never with the delete operator.
  static CMemoryException s(FALSE);
  throw &s;
}
void AFXAPI AfxThrowNotSupportedException() {
  static CNotSupportedException s(FALSE);
  throw &s;
}
void AFXAPI AfxThrowInvalidArgException() {
  static CInvalidArgException s(FALSE);
  throw &s;
}
void AFXAPI AfxThrowResourceException() {
  static CResourceException s(FALSE);
  throw &s;
}
void AFXAPI AfxThrowUserException() {
  static CUserException s(FALSE);
  throw &s;
}
void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  // Unlike the simple exceptions, this one carries data of its own for each throw, so it is
  // allocated. The handler that ends the exception owns it and frees it with Delete.
  throw new CFileException(cause, lOsError, lpszFileName);
}
void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}
