// CMemFile: a file in a memory block that grows in steps of nGrowBytes.
#include "afx.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Presents a block of memory as a file. Reads, writes and seeks share one position, which may lie
// past the file's length, while the block may be larger than that length. Write and SetLength ask
// GrowFile for room before they touch any bytes. A block that came from growth is freed by the
// file; one passed to Attach is left to the caller, who takes the current block back with Detach.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL), m_bAutoDelete(FALSE) {
  // Attach looks at the old block and its ownership before replacing them, so both must already be
  // set here.
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  if (m_lpBuffer != NULL && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = NULL;
}

// With a nonzero nGrowBytes the block must come from malloc, because GrowFile may hand it to
// std::realloc, which can also move it.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (lpBuffer == NULL && nBufferSize != 0) AfxThrowInvalidArgException();
  if (m_lpBuffer != NULL && m_bAutoDelete) Free(m_lpBuffer);
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = nBufferSize;
  // A fixed block is a file of that size; a growable one starts empty.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_lpBuffer = lpBuffer;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* lpBuffer = m_lpBuffer;
  m_lpBuffer = NULL;
  m_nFileSize = 0;
  m_nBufferSize = 0;
  m_nPosition = 0;
  return lpBuffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) {
  // std::realloc with size zero has no portable result, so zero becomes a plain free.
  if (nBytes == 0) {
    Free(lpMem);
    return NULL;
  }
  return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes) {
  return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  // A block the file does not own cannot grow.
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  SIZE_T dwNewBufferSize = m_nBufferSize;
  // Rounds the shortfall up to whole steps: with a 1024-byte block, steps of 1024 and 1500 bytes
  // wanted, (476 + 1023) / 1024 is 1 step, giving 2048.
  SIZE_T nSteps = (dwNewLen - dwNewBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
  if (nSteps > (static_cast<SIZE_T>(-1) - dwNewBufferSize) / m_nGrowBytes) AfxThrowMemoryException();
  dwNewBufferSize += nSteps * m_nGrowBytes;
  BYTE* lpNew = m_lpBuffer == NULL ? Alloc(dwNewBufferSize) : Realloc(m_lpBuffer, dwNewBufferSize);
  // A failed realloc leaves the old block allocated and m_lpBuffer still points to it, so the
  // contents survive the exception.
  if (lpNew == NULL) AfxThrowMemoryException();
  m_lpBuffer = lpNew;
  m_nBufferSize = dwNewBufferSize;
}

ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > static_cast<SIZE_T>(-1)) AfxThrowMemoryException();
  SIZE_T n = static_cast<SIZE_T>(dwNewLen);
  if (n > m_nBufferSize) GrowFile(n);
  // Bytes that come into the file are zero, never old heap contents.
  if (n > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, n - m_nFileSize);
  if (n < m_nPosition) m_nPosition = n;
  m_nFileSize = n;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == NULL) AfxThrowInvalidArgException();
  // Seek may leave the position beyond the end; without this test the unsigned subtraction below
  // would wrap.
  if (m_nPosition >= m_nFileSize) return 0;
  SIZE_T nLeft = m_nFileSize - m_nPosition;
  UINT nRead = nLeft < nCount ? static_cast<UINT>(nLeft) : nCount;
  Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
  m_nPosition += nRead;
  return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == NULL) AfxThrowInvalidArgException();
  if (m_nPosition > static_cast<SIZE_T>(-1) - nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL);
  // Growth comes before any change to position or length, so a throw leaves both as they were.
  // With length 4, position 10 and 2 bytes to write, bytes 4 to 9 become zero and the length ends
  // at 12.
  if (m_nPosition + nCount > m_nBufferSize) GrowFile(m_nPosition + nCount);
  // A write after a seek past the end fills the gap with zeros.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
  m_nPosition += nCount;
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                   : nFrom == end       ? static_cast<LONGLONG>(m_nFileSize)
                                                        : -1;
  if (base < 0) AfxThrowInvalidArgException();
  // Adding 1 before negating keeps LLONG_MIN from overflowing. From base 10, offset -10 tests 9 >=
  // 10 and lands on 0; offset -11 tests 10 >= 10 and is refused.
  if ((lOff < 0 && -(lOff + 1) >= base) || (lOff > 0 && lOff > LLONG_MAX - base))
    AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK);
  LONGLONG pos = base + lOff;
  if (static_cast<ULONGLONG>(pos) > static_cast<SIZE_T>(-1))
    AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK);
  m_nPosition = static_cast<SIZE_T>(pos);
  return m_nPosition;
}

ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }

void CMemFile::Flush() {}

void CMemFile::Close() {
  // With no growth step and no block, a later Write of one or more bytes throws from GrowFile.
  m_nGrowBytes = 0;
  m_nPosition = 0;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  if (m_lpBuffer != NULL && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = NULL;
}

void CMemFile::Abort() { Close(); }

UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
  (void)nCommand;
  (void)nCount;
  (void)ppBufStart;
  (void)ppBufMax;
  return 0;  // the archive keeps its own buffer for memory files too
}

CFile* CMemFile::Duplicate() const { AfxThrowNotSupportedException(); }
void CMemFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CMemFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
