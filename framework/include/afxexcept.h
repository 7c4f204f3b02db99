// Framework exceptions, thrown by pointer and released with Delete().
//
// Classes in this file: CException, CSimpleException, CMemoryException,
// CNotSupportedException, CInvalidArgException, CResourceException,
// CUserException, CFileException, CArchiveException.
// Functions: AfxThrow*Exception. Macros: TRY/CATCH/AND_CATCH/END_CATCH,
// CATCH_ALL/END_CATCH_ALL, THROW, THROW_LAST, DELETE_EXCEPTION.
//
// As in MFC, the "simple" exceptions (memory, not supported, invalid
// argument, resource, user) are thrown as static objects whose Delete() does
// nothing, so that throwing them never allocates; file and archive
// exceptions are allocated and deleted by the catcher. An exception caught
// with the CATCH macros is deleted at END_CATCH unless it is re-thrown.
#ifndef ORVO_AFXEXCEPT_H
#define ORVO_AFXEXCEPT_H

#include "afxobject.h"
#include "afxstr.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException();
  explicit CException(BOOL bAutoDelete);
  virtual ~CException() = 0;

  // Deletes the exception when it was allocated (m_bAutoDelete).
  void Delete();

  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const;
  // Shows the message in a message box on Windows, on stderr natively.
  virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException();
  explicit CSimpleException(BOOL bAutoDelete);
  ~CSimpleException() override;
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const override;

 protected:
  // The text GetErrorMessage reports.
  virtual LPCSTR _GetMessageText() const = 0;
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException();
  explicit CMemoryException(BOOL bAutoDelete);
  ~CMemoryException() override;

 protected:
  LPCSTR _GetMessageText() const override;
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException();
  explicit CNotSupportedException(BOOL bAutoDelete);
  ~CNotSupportedException() override;

 protected:
  LPCSTR _GetMessageText() const override;
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException();
  explicit CInvalidArgException(BOOL bAutoDelete);
  ~CInvalidArgException() override;

 protected:
  LPCSTR _GetMessageText() const override;
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException();
  explicit CResourceException(BOOL bAutoDelete);
  ~CResourceException() override;

 protected:
  LPCSTR _GetMessageText() const override;
};

class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException();
  explicit CUserException(BOOL bAutoDelete);
  ~CUserException() override;

 protected:
  LPCSTR _GetMessageText() const override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = CFileException::none, LONG lOsError = -1,
                          LPCTSTR lpszArchiveName = NULL);
  ~CFileException() override;

  void Init(int cause = CFileException::none, LONG lOsError = -1, LPCTSTR lpszArchiveName = NULL);

  // Maps a Win32 error code to a cause.
  static int PASCAL OsErrorToException(LONG lOsError);
  // Maps a C run-time errno value to a cause.
  static int PASCAL ErrnoToException(int nErrno);
  static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);
  static void PASCAL ThrowErrno(int nErrno, LPCTSTR lpszFileName = NULL);

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none,
    genericException,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema,
    bufferFull
  };

  explicit CArchiveException(int cause = CArchiveException::none, LPCTSTR lpszArchiveName = NULL);
  ~CArchiveException() override;

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = NULL);
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = NULL);

// Deletes the exception caught by the enclosing CATCH unless re-thrown.
struct AFX_EXCEPTION_LINK {
  CException* m_pException = nullptr;
  AFX_EXCEPTION_LINK() = default;
  AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
  AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
  ~AFX_EXCEPTION_LINK() {
    if (m_pException != nullptr) m_pException->Delete();
  }
};

#define TRY \
  { \
    AFX_EXCEPTION_LINK _afxExceptionLink; \
    try {
#define CATCH(class, e) \
  } \
  catch (class* e) { \
    _afxExceptionLink.m_pException = e;
#define AND_CATCH(class, e) \
  } \
  catch (class* e) { \
    _afxExceptionLink.m_pException = e;
#define END_CATCH \
  } \
  }
#define CATCH_ALL(e) \
  } \
  catch (CException* e) { \
    _afxExceptionLink.m_pException = e;
#define AND_CATCH_ALL(e) \
  } \
  catch (CException* e) { \
    _afxExceptionLink.m_pException = e;
#define END_CATCH_ALL \
  } \
  }
#define END_TRY \
  } \
  catch (CException * e) { \
    _afxExceptionLink.m_pException = e; \
  } \
  }
#define THROW(e) throw e
#define THROW_LAST() \
  do { \
    _afxExceptionLink.m_pException = nullptr; \
    throw; \
  } while (0)
#define DELETE_EXCEPTION(e) \
  do { \
    (e)->Delete(); \
  } while (0)

#endif  // ORVO_AFXEXCEPT_H
