// CArchive: buffered little-endian serialisation with MFC's stored layout
// (see ARCHIVE-FORMAT.md).
#include "afx.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "strformat.h"

namespace {

// Tags of the object stream.
constexpr WORD wNullTag = 0;
// Has bit 15 set, so ReadClass sees a class tag; a class record follows it in the stream.
constexpr WORD wNewClassTag = 0xFFFF;
// Or'ed with the index of a class already in the map: class 1 is written as 0x8001. Only indices
// below wBigObjectTag take this form, so the largest is 0xFFFE and never meets wNewClassTag.
constexpr WORD wClassTag = 0x8000;
// The same mark for 32-bit tags. ReadClass widens short tags to this form, so one test covers
// both.
constexpr DWORD dwBigClassTag = 0x80000000;
// Announces that the real tag follows as a DWORD. An object index of 0x7FFF or more therefore has
// to use the long form.
constexpr WORD wBigObjectTag = 0x7FFF;
// Upper limit for the map count; it keeps every index clear of the class bit in dwBigClassTag.
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;

// Strings arrive in chunks, so that a stored length is never trusted for
// one allocation.
constexpr UINT kStringChunk = 64 * 1024;

}  // namespace

// Maps addresses of objects and of run-time classes to one common numbering. Index 0 means null,
// so real entries start at 1.
struct _AfxArchiveStoreMap {
  std::unordered_map<const void*, DWORD> index;
};

// The loading counterpart: an entry's position in the vector is its index. Both sides must add
// entries in the same order, or later references resolve to the wrong item.
struct _AfxArchiveLoadMap {
  struct Entry {
    void* p;
    // Tells which cast of p is valid; it is checked before an index from the stream is used.
    bool isClass;
  };
  std::vector<Entry> entries;
  // Filled only where the stored schema differs from the class's present one; a missing entry
  // means they agree.
  std::unordered_map<const CRuntimeClass*, UINT> schemas;  // versionable classes: schema read
};

// Sets up the buffer for one direction. A buffer passed in lpBuf is used in place and stays the
// caller's; otherwise one is allocated here and freed by the destructor.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(NULL), m_nMode(nMode), m_bUserBuf(lpBuf != NULL), m_nBufSize(nBufSize), m_pFile(pFile),
      m_lpBufCur(NULL), m_lpBufMax(NULL), m_lpBufStart(NULL), m_bEndOfFile(FALSE), m_nMapCount(0),
      m_pStoreMap(NULL), m_pLoadArray(NULL), m_nObjectSchema(static_cast<UINT>(-1)), m_nHashSize(2053),
      m_nGrowSize(1024) {
  // Must come before GetFilePath, which is called through the pointer.
  if (pFile == NULL) AfxThrowInvalidArgException();
  if (m_nBufSize < 16) m_nBufSize = 16;
  m_strFileName = pFile->GetFilePath();
  m_lpBufStart = m_bUserBuf ? static_cast<BYTE*>(lpBuf) : new BYTE[static_cast<std::size_t>(m_nBufSize)];
  if (IsLoading()) {
    m_lpBufCur = m_lpBufMax = m_lpBufStart;  // empty: the first read fills it
  } else {
    m_lpBufCur = m_lpBufStart;
    // When storing, m_lpBufMax is the end of the buffer; when loading, it is the end of the bytes
    // read so far. The difference to m_lpBufCur is thus free room in one case and unread data in
    // the other.
    m_lpBufMax = m_lpBufStart + m_nBufSize;
  }
}

CArchive::~CArchive() {
  // A destructor must not throw: a failing final flush is dropped (call
  // Close() to see it).
  try {
    // Close clears m_pFile, so an archive closed earlier is not flushed again here.
    if (m_pFile != NULL && !(m_nMode & bNoFlushOnDelete)) Close();
  } catch (CException* e) {
    // MFC exceptions are caught by pointer, and the one who catches and does not rethrow has to
    // delete them.
    e->Delete();
  }
  // Runs also after a failed Close, so the maps are freed in either case.
  Abort();
  if (!m_bUserBuf) delete[] m_lpBufStart;
  m_lpBufStart = NULL;
}

// Drops the maps and detaches the file without flushing: bytes still in the buffer are not
// written. The mapped objects themselves are not deleted.
void CArchive::Abort() {
  delete m_pStoreMap;
  m_pStoreMap = NULL;
  delete m_pLoadArray;
  m_pLoadArray = NULL;
  m_pFile = NULL;
}

// Lets a failure in Flush reach the caller; m_pFile is then still set. After success, further
// reads and writes throw genericException.
void CArchive::Close() {
  Flush();
  m_pFile = NULL;
}

// Brings the file in step with the archive. Storing writes out the buffer; loading moves the file
// back over unread bytes: with 100 bytes buffered and 40 consumed, it seeks by -60.
void CArchive::Flush() {
  if (m_pFile == NULL) return;
  if (IsStoring()) {
    if (m_lpBufCur != m_lpBufStart) m_pFile->Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
    // Reset after the write, so the same bytes are not written again by the next flush.
    m_lpBufCur = m_lpBufStart;
  } else {
    // Give back what was read ahead, so that the file's position is where
    // the archive's reading stopped.
    if (m_lpBufMax != m_lpBufCur) m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
    // Marks the buffer as empty. Otherwise the bytes just given back to the file would be
    // delivered twice.
    m_lpBufCur = m_lpBufMax;
  }
}

// ReadObject sets the value just before it calls Serialize. A second call gives (UINT)-1, so a
// Serialize that needs the schema more than once must keep it in a local.
UINT CArchive::GetObjectSchema() {
  UINT nResult = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);  // can be asked once per object
  return nResult;
}

// Separates two misuses: an archive opened for storing gives writeOnly, a closed or aborted one
// genericException.
void CArchive::CheckLoading() const {
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
  if (m_pFile == NULL) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
}

void CArchive::CheckStoring() const {
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
  if (m_pFile == NULL) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
}

// Does not throw when the file ends early; the caller has to compare what is buffered with what it
// needs.
void CArchive::FillBuffer(UINT nAtLeast) {
  // Keep the unread bytes, then read until nAtLeast are there or the file
  // has nothing more.
  std::size_t nUnread = static_cast<std::size_t>(m_lpBufMax - m_lpBufCur);
  // The two ranges can overlap, hence memmove.
  if (nUnread > 0 && m_lpBufCur != m_lpBufStart) std::memmove(m_lpBufStart, m_lpBufCur, nUnread);
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + nUnread;
  while (static_cast<std::size_t>(m_lpBufMax - m_lpBufCur) < nAtLeast && !m_bEndOfFile) {
    UINT nRoom = static_cast<UINT>(m_lpBufStart + m_nBufSize - m_lpBufMax);
    // With a full buffer the Read below would ask for 0 bytes, and its result 0 would be taken for
    // the end of the file.
    if (nRoom == 0) break;
    UINT nRead = m_pFile->Read(m_lpBufMax, nRoom);
    if (nRead == 0) m_bEndOfFile = TRUE;
    m_lpBufMax += nRead;
  }
}

// Returns the number of bytes delivered, which is short only when the file ends. With a 4096-byte
// buffer holding 100 unread bytes, a request for 10000 takes those 100, then 8192 straight from
// the file, then 1708 through the buffer.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  if (nMax == 0) return 0;
  if (lpBuf == NULL) AfxThrowInvalidArgException();
  BYTE* pOut = static_cast<BYTE*>(lpBuf);
  UINT nLeft = nMax;
  // From the buffer first.
  UINT nAvail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
  UINT nTemp = std::min(nAvail, nLeft);
  std::memcpy(pOut, m_lpBufCur, nTemp);
  m_lpBufCur += nTemp;
  pOut += nTemp;
  // If anything is still wanted here, the buffer is empty, so reading directly from the file keeps
  // the bytes in order.
  nLeft -= nTemp;
  // Large remainders straight from the file, whole buffers at a time.
  while (nLeft >= static_cast<UINT>(m_nBufSize) && !m_bEndOfFile) {
    UINT nRead = m_pFile->Read(pOut, nLeft - nLeft % static_cast<UINT>(m_nBufSize));
    if (nRead == 0) m_bEndOfFile = TRUE;
    pOut += nRead;
    nLeft -= nRead;
  }
  // The tail through the buffer.
  if (nLeft > 0 && !m_bEndOfFile) {
    FillBuffer(nLeft);
    // The file may have ended before nLeft bytes arrived, so copy no more than is there.
    nTemp = std::min(static_cast<UINT>(m_lpBufMax - m_lpBufCur), nLeft);
    std::memcpy(pOut, m_lpBufCur, nTemp);
    m_lpBufCur += nTemp;
    nLeft -= nTemp;
  }
  return nMax - nLeft;
}

// For data that must be complete. When it throws, part of lpBuf may already be overwritten.
void CArchive::EnsureRead(void* lpBuf, UINT nCount) {
  if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// Collects small writes in the buffer. A block that exactly fills the room is still only copied;
// the flush comes with the next write.
void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  if (nMax == 0) return;
  if (lpBuf == NULL) AfxThrowInvalidArgException();
  const BYTE* pIn = static_cast<const BYTE*>(lpBuf);
  UINT nRoom = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
  if (nMax <= nRoom) {
    std::memcpy(m_lpBufCur, pIn, nMax);
    m_lpBufCur += nMax;
    return;
  }
  // Older bytes must reach the file before a large block bypasses the buffer, or the stream order
  // would change.
  Flush();
  if (nMax >= static_cast<UINT>(m_nBufSize)) {
    m_pFile->Write(pIn, nMax);
  } else {
    std::memcpy(m_lpBufCur, pIn, nMax);
    m_lpBufCur += nMax;
  }
}

CArchive& CArchive::_WriteRaw(const void* p, UINT n) {
  Write(p, n);
  return *this;
}

// Short cut for values that lie wholly in the buffer; otherwise EnsureRead refills or throws
// endOfFile.
CArchive& CArchive::_ReadRaw(void* p, UINT n) {
  CheckLoading();
  if (static_cast<UINT>(m_lpBufMax - m_lpBufCur) >= n) {
    std::memcpy(p, m_lpBufCur, n);
    m_lpBufCur += n;
  } else {
    EnsureRead(p, n);
  }
  return *this;
}

// Stores the bit pattern as an integer, so that floats get the same byte order as DWORDs. Copying
// with memcpy avoids reading a float through a pointer of another type.
CArchive& CArchive::operator<<(float f) {
  DWORD bits;
  std::memcpy(&bits, &f, sizeof bits);
  return _WriteLE(bits);
}

CArchive& CArchive::operator<<(double d) {
  ULONGLONG bits;
  std::memcpy(&bits, &d, sizeof bits);
  return _WriteLE(bits);
}

// Reads the unsigned form and converts back: the stored bits 0xFFFFFFFF become -1.
CArchive& CArchive::operator>>(LONG& l) {
  DWORD dw;
  _ReadLE(dw);
  l = static_cast<LONG>(dw);
  return *this;
}

CArchive& CArchive::operator>>(float& f) {
  DWORD bits;
  _ReadLE(bits);
  std::memcpy(&f, &bits, sizeof f);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  ULONGLONG bits;
  _ReadLE(bits);
  std::memcpy(&d, &bits, sizeof d);
  return *this;
}

CArchive& CArchive::operator>>(LONGLONG& dwdw) {
  ULONGLONG u;
  _ReadLE(u);
  dwdw = static_cast<LONGLONG>(u);
  return *this;
}

#ifdef _WIN32
CArchive& CArchive::operator>>(int& i) {
  LONG l;
  *this >> l;
  i = l;
  return *this;
}

// The detour through LONG keeps the bits: 0xFFFFFFFF is read as -1 and converts back to
// 4294967295.
CArchive& CArchive::operator>>(unsigned& u) {
  LONG l;
  *this >> l;
  u = static_cast<unsigned>(l);
  return *this;
}
#endif

CArchive& CArchive::operator>>(short& w) {
  WORD u;
  _ReadLE(u);
  w = static_cast<short>(u);
  return *this;
}

CArchive& CArchive::operator>>(char& ch) {
  BYTE b;
  *this >> b;
  ch = static_cast<char>(b);
  return *this;
}

// Uses the shortest form that fits, with all bits set as the escape to the next one. 5 takes 2
// bytes; 70000 is 0xFFFF followed by a DWORD. 0xFFFF itself must also use the longer form, as it
// would read as the escape.
void CArchive::WriteCount(DWORD_PTR dwCount) {
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if constexpr (sizeof(DWORD_PTR) == 8) {
    if (dwCount < 0xFFFFFFFF) {
      *this << static_cast<DWORD>(dwCount);
    } else {
      *this << static_cast<DWORD>(0xFFFFFFFF);
      *this << static_cast<ULONGLONG>(dwCount);
    }
  } else {
    *this << static_cast<DWORD>(dwCount);
  }
}

// Follows the same escapes as WriteCount. The result is whatever the stream says, so callers
// should not allocate by it in advance.
DWORD_PTR CArchive::ReadCount() {
  WORD wCount;
  *this >> wCount;
  if (wCount != 0xFFFF) return wCount;
  DWORD dwCount;
  *this >> dwCount;
  if constexpr (sizeof(DWORD_PTR) == 8) {
    if (dwCount != 0xFFFFFFFF) return dwCount;
    ULONGLONG qwCount;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
  } else {
    return dwCount;
  }
}

// Writes neither length nor terminator. For ReadString to find the end of the line, the caller has
// to write the line end itself.
void CArchive::WriteString(LPCTSTR lpsz) {
  if (lpsz == NULL) AfxThrowInvalidArgException();
  Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// One line: characters up to "\n" or "\r" (the character after a "\r" is
// taken as its line end, as MFC does). The buffer holds nMax + 1 chars.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == NULL) AfxThrowInvalidArgException();
  CheckLoading();
  UINT nRead = 0;
  BOOL bLineEnd = FALSE;
  BYTE ch = 0;
  // The room is tested first, so a character that no longer fits stays in the archive for the next
  // call.
  while (nRead < nMax && Read(&ch, 1) == 1) {
    if (ch == '\n' || ch == '\r') {
      if (ch == '\r') Read(&ch, 1);
      bLineEnd = TRUE;
      break;
    }
    lpsz[nRead++] = static_cast<char>(ch);
  }
  lpsz[nRead] = 0;
  // A blank line returns lpsz with an empty string, while NULL means that nothing was there; loops
  // over lines rely on this difference.
  return (nRead == 0 && !bLineEnd) ? NULL : lpsz;
}

BOOL CArchive::ReadString(CString& rString) {
  CheckLoading();
  rString.Empty();
  BOOL bAny = FALSE;
  BYTE ch = 0;
  while (Read(&ch, 1) == 1) {
    bAny = TRUE;
    if (ch == '\n') break;
    if (ch == '\r') {
      if (Read(&ch, 1) == 1 && ch != '\n') rString.AppendChar(static_cast<char>(ch));
      break;
    }
    rString.AppendChar(static_cast<char>(ch));
  }
  // TRUE for a blank line too, since its line end was read; FALSE only at the end of the data.
  return bAny;
}

/////////////////////////////////////////////////////////////////////////////
// Strings

namespace {

// Lengths below 255 take one byte; 300 becomes FF 2C 01. The WORD form stops at 0xFFFD because
// ReadStringLength takes 0xFFFE as the UTF-16 mark, so 0xFFFE goes on to the DWORD form.
void WriteStringLength(CArchive& ar, UINT_PTR nLength) {
  if (nLength < 255) {
    ar << static_cast<BYTE>(nLength);
  } else {
    ar << static_cast<BYTE>(0xFF);
    if (nLength < 0xFFFE) {
      ar << static_cast<WORD>(nLength);
    } else {
      ar << static_cast<WORD>(0xFFFF);
      if (nLength < 0xFFFFFFFF) {
        ar << static_cast<DWORD>(nLength);
      } else {
        ar << static_cast<DWORD>(0xFFFFFFFF);
        ar << static_cast<ULONGLONG>(nLength);
      }
    }
  }
}

// The length in characters; nCharSize 2 when the string was stored as
// UTF-16 (marked by the length 0xFFFE).
ULONGLONG ReadStringLength(CArchive& ar, int& nCharSize) {
  nCharSize = 1;
  BYTE bLength;
  ar >> bLength;
  if (bLength < 0xFF) return bLength;
  WORD wLength;
  ar >> wLength;
  if (wLength == 0xFFFE) {
    nCharSize = 2;
    // After the mark the length starts over in its byte form: FF FE FF 05 means five UTF-16 units.
    ar >> bLength;
    if (bLength < 0xFF) return bLength;
    ar >> wLength;
  }
  if (wLength < 0xFFFF) return wLength;
  DWORD dwLength;
  ar >> dwLength;
  if (dwLength < 0xFFFFFFFF) return dwLength;
  ULONGLONG qwLength;
  ar >> qwLength;
  return qwLength;
}

}  // namespace

// Writes by length and without a terminator, so zero characters inside the string are kept.
CArchive& AFXAPI operator<<(CArchive& ar, const CString& string) {
  UINT nLength = static_cast<UINT>(string.GetLength());
  WriteStringLength(ar, nLength);
  ar.Write(string.GetString(), nLength);
  return ar;
}

// Collects the text in a local string and moves it to the target at the end; an exception in
// between leaves the target unchanged.
CArchive& AFXAPI operator>>(CArchive& ar, CString& string) {
  int nCharSize = 1;
  ULONGLONG nLength = ReadStringLength(ar, nCharSize);
  ULONGLONG nBytes = nLength * static_cast<ULONGLONG>(nCharSize);
  // Checked before nBytes is used, as the product may have wrapped for a huge length.
  if (nLength > static_cast<ULONGLONG>(INT_MAX / 2)) AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
  CString result;
  std::vector<BYTE> chunk;
  std::vector<wchar_t> wide;
  for (ULONGLONG nDone = 0; nDone < nBytes;) {
    // kStringChunk is even, so a two-byte character is not split between chunks.
    UINT n = static_cast<UINT>(std::min<ULONGLONG>(nBytes - nDone, kStringChunk));
    chunk.resize(n);
    ar.EnsureRead(chunk.data(), n);
    if (nCharSize == 1) {
      result.Append(reinterpret_cast<const char*>(chunk.data()), static_cast<int>(n));
    } else {
      for (UINT i = 0; i + 1 < n; i += 2) wide.push_back(static_cast<wchar_t>(chunk[i] | (chunk[i + 1] << 8)));
    }
    nDone += n;
  }
  if (nCharSize == 2) {
    wide.push_back(0);
    std::string text;
    orvo_afx::AppendWide(text, wide.data(), wide.size());
    result.SetString(text.data(), static_cast<int>(text.size()));
  }
  string = std::move(result);
  return ar;
}

/////////////////////////////////////////////////////////////////////////////
// Objects and classes

void CArchive::SetStoreParams(UINT nHashSize, UINT nBlockSize) {
  (void)nBlockSize;
  // Takes effect only if called before the store map exists, because the size is used once when
  // MapObject creates it.
  m_nHashSize = nHashSize;
}

void CArchive::SetLoadParams(UINT nGrowBy) { m_nGrowSize = nGrowBy; }

// Gives an object an index without writing or reading it. For references to match, the storing and
// the loading code must call it at corresponding points.
void CArchive::MapObject(const CObject* pOb) {
  if (IsStoring()) {
    if (m_pStoreMap == NULL) {
      m_pStoreMap = new _AfxArchiveStoreMap;
      m_pStoreMap->index.reserve(m_nHashSize);
      // Index 0 is the null tag, so numbering starts at 1.
      m_nMapCount = 1;
    }
    if (pOb != NULL && m_pStoreMap->index.find(pOb) == m_pStoreMap->index.end()) {
      m_pStoreMap->index[pOb] = m_nMapCount++;
    }
  } else {
    if (m_pLoadArray == NULL) {
      m_pLoadArray = new _AfxArchiveLoadMap;
      // Placeholder for index 0: a null reference finds a NULL pointer here, and the first real
      // entry gets position 1.
      m_pLoadArray->entries.push_back({NULL, false});
      m_nMapCount = 1;
    }
    m_pLoadArray->entries.push_back({const_cast<CObject*>(pOb), false});
    m_nMapCount++;
  }
}

// Writes the full class record the first time and a reference to its index afterwards.
void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  if (pClassRef == NULL) AfxThrowInvalidArgException();
  CheckStoring();
  // A class that cannot be created by name could never be read back.
  if (pClassRef->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
  if (m_pStoreMap == NULL) MapObject(NULL);
  auto it = m_pStoreMap->index.find(pClassRef);
  if (it != m_pStoreMap->index.end()) {
    DWORD nClassIndex = it->second;
    // Index 1 gives 0x8001. Index 0x7FFF must take the long form, since or'ed with the class bit
    // it would equal wNewClassTag.
    if (nClassIndex < wBigObjectTag) {
      *this << static_cast<WORD>(wClassTag | nClassIndex);
    } else {
      *this << wBigObjectTag;
      *this << static_cast<DWORD>(dwBigClassTag | nClassIndex);
    }
    return;
  }
  *this << wNewClassTag;
  pClassRef->Store(*this);
  m_pStoreMap->index[pClassRef] = m_nMapCount++;
  if (m_nMapCount > nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

// For two objects of one class the stream holds: new-class tag, class record (index 1), first
// object's data (index 2); then 0x8001 and the second object's data (index 3). Writing the first
// object again yields just 0x0002.
void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (m_pStoreMap == NULL) MapObject(NULL);
  if (pOb == NULL) {
    *this << wNullTag;
    return;
  }
  auto it = m_pStoreMap->index.find(pOb);
  if (it != m_pStoreMap->index.end()) {
    DWORD nObIndex = it->second;
    if (nObIndex < wBigObjectTag) {
      *this << static_cast<WORD>(nObIndex);
    } else {
      *this << wBigObjectTag;
      *this << nObIndex;
    }
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  // Entered before Serialize, so that an object reached again through its own members is written
  // as a reference instead of recursing without end. The class comes before it and has the lower
  // index.
  m_pStoreMap->index[pOb] = m_nMapCount++;
  if (m_nMapCount > nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
  const_cast<CObject*>(pOb)->Serialize(*this);
}

// Reads one tag. A class tag yields the class; an object tag yields NULL, with the index in
// *pObTag for ReadObject to resolve.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  CheckLoading();
  if (m_pLoadArray == NULL) {
    m_pLoadArray = new _AfxArchiveLoadMap;
    m_pLoadArray->entries.push_back({NULL, false});
    m_nMapCount = 1;
  }
  WORD wTag;
  *this >> wTag;
  DWORD obTag;
  // Moves the class bit of a short tag from bit 15 to bit 31: 0x8001 becomes 0x80000001, the same
  // as in the long form.
  if (wTag == wBigObjectTag) *this >> obTag;
  else obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

  if (!(obTag & dwBigClassTag)) {
    // An object tag where a class was wanted.
    if (pObTag == NULL) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    *pObTag = obTag;
    return NULL;
  }

  CRuntimeClass* pClassRef = NULL;
  UINT nSchema = 0;
  // Tests the raw tag, because after widening wNewClassTag is 0x80007FFF, which is also the long
  // reference to class index 0x7FFF.
  if (wTag == wNewClassTag) {
    pClassRef = CRuntimeClass::Load(*this, &nSchema);
    // Only serialisable classes may be created from a stream.
    if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF)
      AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    // The versionable flag is not part of the number. A versionable class accepts another schema,
    // which is remembered for later objects of that class; for others a difference is an error.
    if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
      if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
        AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
      m_pLoadArray->schemas[pClassRef] = nSchema;
    }
    if (m_nMapCount >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_pLoadArray->entries.push_back({pClassRef, true});
    m_nMapCount++;
  } else {
    DWORD nClassIndex = obTag & ~dwBigClassTag;
    // The index comes from the stream, so its range and kind are checked before the cast.
    if (nClassIndex == 0 || nClassIndex >= m_pLoadArray->entries.size() || !m_pLoadArray->entries[nClassIndex].isClass)
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    pClassRef = static_cast<CRuntimeClass*>(m_pLoadArray->entries[nClassIndex].p);
    auto it = m_pLoadArray->schemas.find(pClassRef);
    nSchema = it != m_pLoadArray->schemas.end() ? it->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
  }

  if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
    AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  // ReadObject takes the schema here and sets m_nObjectSchema itself around Serialize; without
  // pSchema it is left for GetObjectSchema.
  if (pSchema != NULL) *pSchema = nSchema;
  else m_nObjectSchema = nSchema;
  return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  // No pObTag is passed when loading, so finding an object tag here throws badIndex.
  if (IsStoring()) WriteClass(pClassRef);
  else ReadClass(pClassRef, &m_nObjectSchema);
}

// Creates the next object, or returns one read before. A repeated reference gives the same pointer
// again, so a caller that owns the results must not delete each of them blindly.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  CheckLoading();
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  CObject* pOb;
  if (pClassRef == NULL) {
    // A reference to an object read before (0 = null).
    if (obTag >= m_pLoadArray->entries.size() || m_pLoadArray->entries[obTag].isClass)
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    pOb = static_cast<CObject*>(m_pLoadArray->entries[obTag].p);
    // ReadClass checks the type only for class tags, so a reference to an earlier object is
    // checked here.
    if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
      AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  } else {
    pOb = pClassRef->CreateObject();
    if (pOb == NULL) AfxThrowMemoryException();
    if (m_nMapCount >= nMaxMapCount) {
      // Not yet in the map or returned to anyone, so it has to be deleted here.
      delete pOb;
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    // Same order as in WriteObject: after the class and before Serialize, so that references back
    // to this object resolve while its members are being read.
    m_pLoadArray->entries.push_back({pOb, false});
    m_nMapCount++;
    // Serialize may read nested objects, which set the schema for themselves; the outer value is
    // restored afterwards.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    pOb->Serialize(*this);
    m_nObjectSchema = nSchemaSave;
  }
  return pOb;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb) {
  ar.WriteObject(pOb);
  return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb) {
  // NULL means that any class is accepted; the caller has to check the type before casting down.
  pOb = ar.ReadObject(NULL);
  return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb) {
  pOb = ar.ReadObject(NULL);
  return ar;
}
