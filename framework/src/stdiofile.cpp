// CStdioFile: a C run-time stream with line reading and writing.
#include "afx.h"

#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

void ThrowErrno(const CString& strFileName) {
  // errno is saved first because a later call may change it.
  int e = errno;
  AfxThrowFileException(CFileException::ErrnoToException(e), e, strFileName);
}

}  // namespace

CStdioFile::CStdioFile() : m_pStream(NULL) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream) {}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL) {
  CFileException e;
  // A constructor cannot return FALSE, so the failure Open recorded in the local exception is
  // thrown again with the same cause, error and name.
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
  // A stream that is not marked for closing stays open for its owner. Abort is used rather than
  // Close because it ignores errors, and a destructor should not throw.
  if (m_pStream != NULL && m_bCloseOnDelete) Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pException) {
  // An object that already holds a stream is refused, since opening again would lose the old one.
  // Failures are reported through pException, if given, and FALSE.
  if (m_pStream != NULL || lpszFileName == NULL) {
    if (pException != NULL) pException->Init(CFileException::genericException, ERROR_INVALID_PARAMETER, lpszFileName);
    return FALSE;
  }
  // The stream's mode from the open flags, as MFC builds it: create gives
  // "w" ("a" without truncation), write alone "a", else "r"; '+' when the
  // access asked for differs from that mode's.
  char szMode[4];
  // The longest mode is three letters and the terminator, such as "w+b", which just fills szMode.
  int nMode = 0;
  if (nOpenFlags & modeCreate) szMode[nMode++] = (nOpenFlags & modeNoTruncate) ? 'a' : 'w';
  else if (nOpenFlags & modeWrite) szMode[nMode++] = 'a';
  else szMode[nMode++] = 'r';
  // The two halves test different flags: 'r' gains '+' when modeReadWrite is set, 'w' and 'a' when
  // modeWrite is not. So modeCreate alone gives "w+", and modeCreate with modeWrite gives "w".
  if ((szMode[0] == 'r' && (nOpenFlags & modeReadWrite)) || (szMode[0] != 'r' && !(nOpenFlags & modeWrite)))
    szMode[nMode++] = '+';
#ifdef _WIN32
  szMode[nMode++] = (nOpenFlags & typeBinary) ? 'b' : 't';
#endif
  szMode[nMode] = 0;
  // Without modeCreate the file must exist, as with CreateFile(OPEN_EXISTING).
  if (!(nOpenFlags & modeCreate) && szMode[0] == 'a') {
    // fopen in an append mode would create a missing file, so opening it for reading first turns
    // that case into an error.
    FILE* probe = std::fopen(lpszFileName, "rb");
    if (probe == NULL) {
      int e = errno;
      if (pException != NULL) pException->Init(CFileException::ErrnoToException(e), e, lpszFileName);
      return FALSE;
    }
    std::fclose(probe);
  }
  m_pStream = std::fopen(lpszFileName, szMode);
  if (m_pStream == NULL) {
    int e = errno;
    if (pException != NULL) pException->Init(CFileException::ErrnoToException(e), e, lpszFileName);
    return FALSE;
  }
  // The name is stored only on success; later exceptions quote it.
  m_strFileName = lpszFileName;
  m_bCloseOnDelete = TRUE;
  // While the stream is open m_hFile is NULL, and Close and Abort set it to hFileNull. The methods
  // here test m_pStream, not the handle.
  m_hFile = NULL;
  return TRUE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == NULL || m_pStream == NULL) AfxThrowInvalidArgException();
  std::size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
  // Nothing read at end of file returns 0; nothing read before it is an error. A short count is
  // normal for the last block.
  if (n == 0 && !std::feof(m_pStream)) ThrowErrno(m_strFileName);
  if (std::ferror(m_pStream)) {
    // The stream's error flag is sticky: left set, it would make the next successful read look
    // like a failure.
    std::clearerr(m_pStream);
    ThrowErrno(m_strFileName);
  }
  return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == NULL || m_pStream == NULL) AfxThrowInvalidArgException();
  // A partial write also throws, without saying how many bytes went out.
  if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount) ThrowErrno(m_strFileName);
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (lpsz == NULL || m_pStream == NULL) AfxThrowInvalidArgException();
  if (std::fputs(lpsz, m_pStream) == EOF) ThrowErrno(m_strFileName);
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == NULL || nMax == 0 || m_pStream == NULL) AfxThrowInvalidArgException();
  // fgets takes an int, so larger counts are clamped. The count includes the terminator, so at
  // most nMax - 1 characters are read, and a newline stays in the buffer, unlike in the CString
  // overload.
  int n = nMax > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(nMax);
  LPTSTR lpszResult = std::fgets(lpsz, n, m_pStream);
  if (lpszResult == NULL && !std::feof(m_pStream)) {
    std::clearerr(m_pStream);
    ThrowErrno(m_strFileName);
  }
  return lpszResult;
}

// Builds the line from pieces of up to 127 characters, so 300 characters and a newline take three
// reads. The newline is dropped. An empty line returns TRUE with an empty string; FALSE means the
// end of the file came before any text.
BOOL CStdioFile::ReadString(CString& rString) {
  if (m_pStream == NULL) AfxThrowInvalidArgException();
  rString.Empty();
  const int nMaxSize = 128;
  char buf[nMaxSize];
  BOOL bAny = FALSE;
  for (;;) {
    LPTSTR lpszResult = std::fgets(buf, nMaxSize, m_pStream);
    if (lpszResult == NULL) {
      if (!std::feof(m_pStream)) {
        std::clearerr(m_pStream);
        ThrowErrno(m_strFileName);
      }
      break;
    }
    bAny = TRUE;
    int nLen = static_cast<int>(std::strlen(buf));
    rString.Append(buf, nLen);
    // A piece without a newline means the line goes on. If the file ends there, the next fgets
    // returns NULL and the text gathered so far is still returned with TRUE.
    if (nLen > 0 && buf[nLen - 1] == '\n') break;
  }
  int nLen = rString.GetLength();
  if (nLen > 0 && rString[nLen - 1] == '\n') rString.Truncate(nLen - 1);
  return bAny;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  if (m_pStream == NULL || nFrom > end) AfxThrowInvalidArgException();
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
#ifdef _WIN32
  if (_fseeki64(m_pStream, lOff, whence) != 0)
#else
  if (fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
#endif
    AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
  return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const {
  if (m_pStream == NULL) AfxThrowInvalidArgException();
#ifdef _WIN32
  long long pos = _ftelli64(m_pStream);
#else
  long long pos = ftello(m_pStream);
#endif
  if (pos < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::GetLength() const {
  CStdioFile* self = const_cast<CStdioFile*>(this);
  ULONGLONG pos = GetPosition();
  // Measures by seeking to the end and back, so even this const method moves the stream for a
  // moment. Seeking also writes out buffered data, which is therefore counted in the length.
  ULONGLONG len = self->Seek(0, end);
  self->Seek(static_cast<LONGLONG>(pos), begin);
  return len;
}

void CStdioFile::Flush() {
  if (m_pStream != NULL && std::fflush(m_pStream) != 0) ThrowErrno(m_strFileName);
}

void CStdioFile::Close() {
  int nErr = 0;
  // fclose ends the stream even when it reports an error, so the members are reset before the
  // throw and a second Close does nothing. Unlike Abort, this closes the stream whatever
  // m_bCloseOnDelete says.
  if (m_pStream != NULL) nErr = std::fclose(m_pStream);
  m_pStream = NULL;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  if (nErr != 0) ThrowErrno(m_strFileName);
}

void CStdioFile::Abort() {
  // The result of fclose is ignored, so data that could not be flushed is lost without notice.
  if (m_pStream != NULL && m_bCloseOnDelete) std::fclose(m_pStream);
  m_pStream = NULL;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
}

CFile* CStdioFile::Duplicate() const { AfxThrowNotSupportedException(); }
void CStdioFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CStdioFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
