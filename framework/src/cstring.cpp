// CString: reference-counted narrow string with copy on write.
#include "afxstr.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

// Stores narrow text behind a counted header, shared between copies until one of them writes. A
// CString holds just the character pointer, and GetData steps back from it to this header. Changes
// follow one pattern: PrepareWrite makes the buffer private and large enough, the characters are
// written, and SetLength sets length and terminator. Empty strings can share one static buffer
// that is not counted, and a locked buffer is copied instead of shared.
struct CString::Data {  // NOLINT
  std::atomic<long> nRefs;  // -1 = locked (never shared)
  int nDataLength;          // characters, without the terminator
  int nAllocLength;         // room for characters, without the terminator
  // The characters follow the header in the same allocation, which is what lets GetData find the
  // header again.
  char* chars() { return reinterpret_cast<char*>(this + 1); }
  // A locked buffer (-1) does not count as shared, so its owner goes on writing in place.
  bool IsShared() const { return nRefs.load(std::memory_order_acquire) > 1; }
  bool IsLocked() const { return nRefs.load(std::memory_order_acquire) < 0; }
};

namespace {

// The shared empty string: never freed, never written.
struct NilString {
  CString::Data* data() { return reinterpret_cast<CString::Data*>(storage); }
  // Raw bytes aligned for the header; the extra 8 hold the terminator.
  alignas(CString::Data) unsigned char storage[sizeof(CString::Data) + 8];
};

// Built on first use, so strings constructed during static initialisation in other files find it
// ready.
CString::Data* NilData() {
  static CString::Data* nil = [] {
    static NilString s;
    // A count of 2 makes it look shared, so PrepareWrite forks instead of writing to it.
    auto* d = new (s.storage) CString::Data{{2}, 0, 0};
    d->chars()[0] = 0;
    return d;
  }();
  return nil;
}

// Largest length accepted; beyond it the request is treated as an
// allocation failure, as a 32-bit process would see it.
constexpr long long kMaxLength = INT_MAX / 2;

// Takes a long long so that callers can add two int lengths without overflow before the check.
int CheckedLength(long long n) {
  if (n < 0) AfxThrowInvalidArgException();
  if (n > kMaxLength) AfxThrowMemoryException();
  return static_cast<int>(n);
}

// Returns an empty buffer with one reference. Room comes in steps of 16 and exceeds the request:
// 15 gives 16, and 16 gives 32.
CString::Data* Allocate(int nLength) {
  // Allocation rounded up so that small appends do not reallocate each time.
  long long nAlloc = (static_cast<long long>(nLength) + 16) & ~15LL;
  // Near the limit the rounding is given up, so that the room itself stays within kMaxLength.
  if (nAlloc > kMaxLength) nAlloc = nLength;
  void* p = std::malloc(sizeof(CString::Data) + static_cast<std::size_t>(nAlloc) + 1);
  if (p == nullptr) AfxThrowMemoryException();
  auto* d = new (p) CString::Data{{1}, 0, static_cast<int>(nAlloc)};
  d->chars()[0] = 0;
  return d;
}

// Counterpart of Allocate: the header was built by placement new in malloc memory, so it is
// destroyed by hand and then freed.
void Free(CString::Data* d) {
  d->~Data();
  std::free(d);
}

bool IsTrimSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool InSet(char c, LPCSTR set) {
  for (; *set != 0; ++set) {
    if (*set == c) return true;
  }
  return false;
}

// Changes A to Z only, whatever the locale; bytes from 0x80 up stay as they are.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int SafeLen(LPCSTR psz) { return psz == nullptr ? 0 : CheckedLength(static_cast<long long>(std::strlen(psz))); }

}  // namespace

CString::Data* CString::GetData() const { return reinterpret_cast<Data*>(m_pszData) - 1; }

// Only sets the pointer: it neither releases the old buffer nor counts the new one. Callers have
// to do both where needed.
void CString::Attach(Data* pData) { m_pszData = pData->chars(); }

// Leaves m_pszData as it was, possibly pointing to freed memory, so a caller that goes on using
// the string must attach another buffer at once.
void CString::Release() {
  Data* d = GetData();
  if (d == NilData()) return;
  // The last owner takes the count from 1 to 0; a locked buffer goes from -1 to -2 and is freed as
  // well, having one owner.
  if (d->nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0) Free(d);
}

CString::CString() { Attach(NilData()); }

CString::CString(const CString& stringSrc) {
  Data* src = stringSrc.GetData();
  if (src == NilData()) {
    Attach(src);
  } else if (src->IsLocked()) {
    Attach(NilData());
    SetString(stringSrc.m_pszData, src->nDataLength);
  } else {
    // Relaxed order is enough, because the source's own reference keeps the buffer alive
    // meanwhile.
    src->nRefs.fetch_add(1, std::memory_order_relaxed);
    Attach(src);
  }
}

// Takes over the buffer with its reference, so no count changes; the source is left as a valid
// empty string.
CString::CString(CString&& stringSrc) noexcept {
  m_pszData = stringSrc.m_pszData;
  stringSrc.Attach(NilData());
}

CString::CString(LPCSTR lpsz) {
  Attach(NilData());
  // A pointer value that is really a 16-bit resource number must not be read as text; it is loaded
  // as a string resource.
  if (lpsz != nullptr && IS_INTRESOURCE(lpsz)) {
    LoadString(LOWORD(lpsz));
  } else {
    SetString(lpsz);
  }
}

CString::CString(LPCSTR lpch, int nLength) {
  Attach(NilData());
  SetString(lpch, nLength);
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(char ch, int nRepeat) {
  Attach(NilData());
  // Zero or a negative count gives an empty string, not an error.
  if (nRepeat > 0) {
    LPSTR p = PrepareWrite(CheckedLength(nRepeat));
    std::memset(p, ch, static_cast<std::size_t>(nRepeat));
    SetLength(nRepeat);
  }
}

CString::~CString() { Release(); }

CString& CString::operator=(const CString& stringSrc) {
  // Strings that already share a buffer need no work.
  if (this == &stringSrc || m_pszData == stringSrc.m_pszData) return *this;
  // The copy takes its reference first; after the swap its destructor releases the old buffer.
  CString copy(stringSrc);
  std::swap(m_pszData, copy.m_pszData);
  return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept {
  if (this != &stringSrc) {
    Release();
    m_pszData = stringSrc.m_pszData;
    stringSrc.Attach(NilData());
  }
  return *this;
}

CString& CString::operator=(LPCSTR lpsz) {
  SetString(lpsz);
  return *this;
}

CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }

CString& CString::operator=(char ch) {
  SetString(&ch, 1);
  return *this;
}

int CString::GetLength() const { return GetData()->nDataLength; }
BOOL CString::IsEmpty() const { return GetLength() == 0; }
int CString::GetAllocLength() const { return GetData()->nAllocLength; }
long CString::_GetRefCount() const { return GetData()->nRefs.load(); }

void CString::Empty() {
  Data* d = GetData();
  if (d->nDataLength == 0) return;
  // A locked buffer is kept and just cut to length 0, so the pointer held by its owner stays
  // valid.
  if (d->IsLocked()) {
    SetLength(0);
  } else {
    Release();
    Attach(NilData());
  }
}

char CString::GetAt(int nIndex) const {
  // An index equal to the length is allowed and gives the terminator; SetAt refuses it, so the
  // terminator cannot be overwritten there.
  if (nIndex < 0 || nIndex > GetLength()) AfxThrowInvalidArgException();
  return m_pszData[nIndex];
}

char CString::operator[](int nIndex) const { return GetAt(nIndex); }

void CString::SetAt(int nIndex, char ch) {
  if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
  // Makes the buffer private first, or the change would show in every string that shares it.
  LPSTR p = PrepareWrite(GetLength());
  p[nIndex] = ch;
}

// Moves this string to a private buffer with room for nLength, keeping as much text as fits. If
// Allocate throws, the string is unchanged.
void CString::Fork(int nLength) {
  Data* old = GetData();
  int nOld = old->nDataLength;
  Data* d = Allocate(nLength);
  int nCopy = std::min(nOld, nLength);
  std::memcpy(d->chars(), old->chars(), static_cast<std::size_t>(nCopy));
  d->chars()[nCopy] = 0;
  d->nDataLength = nCopy;
  // Comes after the copy, since it may free the old buffer.
  Release();
  Attach(d);
}

// Grows a buffer that has one owner; PrepareWrite sends shared ones to Fork. With room for 16, a
// need of 17 gives 24, while a need of 100 gives exactly 100.
void CString::Reallocate(int nLength) {
  Data* old = GetData();
  if (old == NilData()) {
    Attach(Allocate(nLength));
    return;
  }
  // Grow by half again, so that repeated appends cost amortised O(1).
  long long nNew = old->nAllocLength + old->nAllocLength / 2;
  if (nNew < nLength) nNew = nLength;
  if (nNew > kMaxLength) nNew = nLength;
  // Saved and put back after the move, so that a locked buffer stays locked.
  long nRefs = old->nRefs.load();
  void* p = std::realloc(static_cast<void*>(old), sizeof(Data) + static_cast<std::size_t>(nNew) + 1);
  // After a failed realloc the old block is still valid, and the string is unchanged.
  if (p == nullptr) AfxThrowMemoryException();
  Data* d = static_cast<Data*>(p);
  d->nRefs.store(nRefs);
  d->nAllocLength = static_cast<int>(nNew);
  Attach(d);
}

// To be called before any write to the characters. Afterwards the buffer belongs to this string
// alone and has room for nLength; the length itself does not change. The pointer holds until the
// next call that may fork or reallocate.
LPSTR CString::PrepareWrite(int nLength) {
  CheckedLength(nLength);
  Data* d = GetData();
  if (d == NilData() || d->IsShared()) {
    // At least the present length, so that a small request does not cut the text: sharing 10
    // characters, PrepareWrite(3) still copies all 10.
    Fork(std::max(nLength, d->nDataLength));
  } else if (d->nAllocLength < nLength) {
    Reallocate(nLength);
  }
  return m_pszData;
}

// Writes in place without checking for other owners, so PrepareWrite has to come first. It does
// not grow the buffer: a length beyond the room throws.
void CString::SetLength(int nLength) {
  Data* d = GetData();
  if (nLength < 0 || nLength > d->nAllocLength) AfxThrowInvalidArgException();
  if (d == NilData()) return;  // only a zero length can reach here
  d->nDataLength = nLength;
  m_pszData[nLength] = 0;
}

void CString::SetString(LPCSTR psz) { SetString(psz, SafeLen(psz)); }

void CString::SetString(LPCSTR psz, int nLength) {
  if (nLength == 0) {
    Empty();
    return;
  }
  if (nLength < 0 || psz == nullptr) AfxThrowInvalidArgException();
  // The source may lie inside this string's own buffer.
  const char* pOld = m_pszData;
  // Kept as an offset, because the source address loses its use once this string moves to another
  // buffer.
  std::size_t nOffset = static_cast<std::size_t>(psz - pOld);
  bool bInside = psz >= pOld && nOffset <= static_cast<std::size_t>(GetLength());
  if (bInside && !GetData()->IsShared()) {
    std::memmove(m_pszData, psz, static_cast<std::size_t>(nLength));
    SetLength(nLength);
    return;
  }
  CString keep(*this);  // keeps a shared source alive while this one forks
  LPSTR p = PrepareWrite(nLength);
  // After a fork the old text is read through keep, which still holds the former buffer.
  std::memcpy(p, bInside ? keep.m_pszData + nOffset : psz, static_cast<std::size_t>(nLength));
  SetLength(nLength);
}

void CString::Append(LPCSTR psz) { Append(psz, SafeLen(psz)); }

// The source may be part of this same string: for "ab" appended to itself the offset is 0, the new
// length 4, and the text comes from keep, giving "abab".
void CString::Append(LPCSTR psz, int nLength) {
  if (nLength < 0) AfxThrowInvalidArgException();
  if (nLength == 0) return;
  if (psz == nullptr) AfxThrowInvalidArgException();
  int nOld = GetLength();
  std::size_t nOffset = static_cast<std::size_t>(psz - m_pszData);
  bool bInside = psz >= m_pszData && nOffset <= static_cast<std::size_t>(nOld);
  int nNew = CheckedLength(static_cast<long long>(nOld) + nLength);
  CString keep;
  // The second reference makes PrepareWrite fork. It is taken only for an inside source, so
  // ordinary appends keep a count of 1 and can grow through Reallocate.
  if (bInside) keep = *this;  // the buffer may move or fork below
  LPSTR p = PrepareWrite(nNew);
  std::memmove(p + nOld, bInside ? keep.m_pszData + nOffset : psz, static_cast<std::size_t>(nLength));
  SetLength(nNew);
}

void CString::Append(const CString& strSrc) { Append(strSrc.m_pszData, strSrc.GetLength()); }
void CString::AppendChar(char ch) { Append(&ch, 1); }

CString& CString::operator+=(const CString& string) {
  Append(string);
  return *this;
}
CString& CString::operator+=(LPCSTR lpsz) {
  Append(lpsz);
  return *this;
}
CString& CString::operator+=(char ch) {
  AppendChar(ch);
  return *this;
}

CString operator+(const CString& string1, const CString& string2) {
  CString s;
  // Reserves the sum of both lengths, so the two appends need no further allocation.
  s.Preallocate(CheckedLength(static_cast<long long>(string1.GetLength()) + string2.GetLength()));
  s.Append(string1);
  s.Append(string2);
  return s;
}
CString operator+(const CString& string, LPCSTR lpsz) {
  CString s(string);
  s.Append(lpsz);
  return s;
}
CString operator+(LPCSTR lpsz, const CString& string) {
  CString s(lpsz);
  s.Append(string);
  return s;
}
CString operator+(const CString& string, char ch) {
  CString s(string);
  s.AppendChar(ch);
  return s;
}
CString operator+(char ch, const CString& string) {
  CString s(ch);
  s.Append(string);
  return s;
}

// A null pointer compares as an empty string. The comparison ends at the first zero character, so
// anything after an embedded zero is ignored.
int CString::Compare(LPCSTR lpsz) const { return std::strcmp(m_pszData, lpsz == nullptr ? "" : lpsz); }

int CString::CompareNoCase(LPCSTR lpsz) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pszData);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(lpsz == nullptr ? "" : lpsz);
  for (;; ++a, ++b) {
    int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
    int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
    // Testing ca is enough for the end: if only the other string ends, the two values differ
    // already.
    if (ca != cb || ca == 0) return ca - cb;
  }
}

// Same byte order as Compare; no locale is consulted.
int CString::Collate(LPCSTR lpsz) const { return Compare(lpsz); }
int CString::CollateNoCase(LPCSTR lpsz) const { return CompareNoCase(lpsz); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - std::max(nFirst, 0)); }

// Out-of-range arguments are clamped, not refused: on "Hello", Mid(3, 10) gives "lo".
CString CString::Mid(int nFirst, int nCount) const {
  int nLength = GetLength();
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (static_cast<long long>(nFirst) + nCount > nLength) nCount = nLength - nFirst;
  // For a start beyond the end, the line above made the count negative (length 5, start 9: -4);
  // this makes it 0.
  if (nFirst > nLength) nCount = 0;
  // The whole string is returned as a shared copy without moving characters.
  if (nFirst == 0 && nCount == nLength) return *this;
  return CString(m_pszData + nFirst, nCount);
}

CString CString::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= GetLength()) return *this;
  return CString(m_pszData, nCount);
}

CString CString::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int nLength = GetLength();
  if (nCount >= nLength) return *this;
  return CString(m_pszData + nLength - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const {
  return Left(static_cast<int>(std::strspn(m_pszData, lpszCharSet == nullptr ? "" : lpszCharSet)));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const {
  return Left(static_cast<int>(std::strcspn(m_pszData, lpszCharSet == nullptr ? "" : lpszCharSet)));
}

// Skips leading delimiters, returns the next token and moves iStart behind the delimiter that
// ended it. For "a,,b" and ",": from 0 comes "a" with iStart 2, then "b" with iStart 5, then an
// empty string with iStart -1. Loops should test iStart, not the text.
CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const {
  int nLength = GetLength();
  if (iStart >= 0 && iStart < nLength) {
    if (pszTokens == nullptr || *pszTokens == 0) {
      // No delimiters: the rest is the token. (The position moves to the end
      // so that a loop "until -1" ends with the next call.)
      CString rest(m_pszData + iStart);
      iStart = nLength;
      return rest;
    }
    LPCSTR pszPlace = m_pszData + iStart;
    int nIncluding = static_cast<int>(std::strspn(pszPlace, pszTokens));
    // Not met when only delimiters remain; the call then ends with -1 instead of an empty token.
    if (iStart + nIncluding < nLength) {
      pszPlace += nIncluding;
      int nExcluding = static_cast<int>(std::strcspn(pszPlace, pszTokens));
      int iFrom = iStart + nIncluding;
      iStart = iFrom + nExcluding + 1;
      return Mid(iFrom, nExcluding);
    }
  }
  iStart = -1;
  return CString();
}

CString& CString::MakeUpper() {
  int n = GetLength();
  // PrepareWrite would give even an empty string a buffer of its own, so leave early.
  if (n == 0) return *this;
  LPSTR p = PrepareWrite(n);
  for (int i = 0; i < n; ++i) p[i] = AsciiUpper(p[i]);
  return *this;
}

CString& CString::MakeLower() {
  int n = GetLength();
  if (n == 0) return *this;
  LPSTR p = PrepareWrite(n);
  for (int i = 0; i < n; ++i) p[i] = AsciiLower(p[i]);
  return *this;
}

CString& CString::MakeReverse() {
  int n = GetLength();
  if (n == 0) return *this;
  LPSTR p = PrepareWrite(n);
  std::reverse(p, p + n);
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  if (chOld == chNew) return 0;
  int n = GetLength();
  int nCount = 0;
  for (int i = 0; i < n; ++i) {
    if (m_pszData[i] == chOld) {
      // Forks at the first match only, so a string without chOld goes on sharing. The loop reads
      // m_pszData anew each time, as this call may change it.
      if (nCount == 0) PrepareWrite(n);
      m_pszData[i] = chNew;
      ++nCount;
    }
  }
  return nCount;
}

// Counts the matches first to get the final size, then builds the result apart from the source, so
// either argument may point into this string. Inserted text is not searched again. For "a-b-c"
// with "-" replaced by "--", the size is 5 + 1 * 2 = 7.
int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
  int nOldLen = SafeLen(lpszOld);
  if (nOldLen == 0) return 0;
  int nNewLen = SafeLen(lpszNew);
  int nLength = GetLength();
  int nCount = 0;
  // Continues behind each match, so overlapping ones do not count: "aaa" holds "aa" once.
  for (LPCSTR p = std::strstr(m_pszData, lpszOld); p != nullptr; p = std::strstr(p + nOldLen, lpszOld)) {
    ++nCount;
  }
  if (nCount == 0) return 0;
  CString result;
  result.Preallocate(CheckedLength(static_cast<long long>(nLength) +
                                   static_cast<long long>(nNewLen - nOldLen) * nCount));
  LPCSTR pStart = m_pszData;
  for (LPCSTR p = std::strstr(pStart, lpszOld); p != nullptr; p = std::strstr(pStart, lpszOld)) {
    result.Append(pStart, static_cast<int>(p - pStart));
    result.Append(lpszNew, nNewLen);
    pStart = p + nOldLen;
  }
  result.Append(pStart, static_cast<int>(m_pszData + nLength - pStart));
  *this = std::move(result);
  return nCount;
}

int CString::Remove(char chRemove) {
  int n = GetLength();
  // Nothing to remove, so a shared buffer is left shared.
  if (std::memchr(m_pszData, chRemove, static_cast<std::size_t>(n)) == nullptr) return 0;
  LPSTR p = PrepareWrite(n);
  int j = 0;
  for (int i = 0; i < n; ++i) {
    // Moves the kept characters forward in place; j never passes i, so no unread character is
    // overwritten.
    if (p[i] != chRemove) p[j++] = p[i];
  }
  SetLength(j);
  return n - j;
}

int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch).GetString()); }

int CString::Insert(int nIndex, LPCSTR pstr) {
  int nLength = GetLength();
  if (nIndex < 0) nIndex = 0;
  if (nIndex > nLength) nIndex = nLength;
  CString ins(pstr);  // may alias this string
  int nInsert = ins.GetLength();
  if (nInsert == 0) return nLength;
  int nNew = CheckedLength(static_cast<long long>(nLength) + nInsert);
  LPSTR p = PrepareWrite(nNew);
  // Opens the gap from the end of the text: inserting "c" at 2 in "abd" moves "d" to 3 and leaves
  // 2 free.
  std::memmove(p + nIndex + nInsert, p + nIndex, static_cast<std::size_t>(nLength - nIndex));
  std::memcpy(p + nIndex, ins.GetString(), static_cast<std::size_t>(nInsert));
  SetLength(nNew);
  return nNew;
}

int CString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  if (nCount < 0) nCount = 0;
  int nLength = GetLength();
  // An index behind the end makes nCount negative, and nothing is deleted.
  if (static_cast<long long>(nCount) + nIndex > nLength) nCount = nLength - nIndex;
  if (nCount > 0) {
    int nNew = nLength - nCount;
    // Asks for the old length, not the new one, because the tail still has to be moved from there.
    LPSTR p = PrepareWrite(nLength);
    std::memmove(p + nIndex, p + nIndex + nCount, static_cast<std::size_t>(nNew - nIndex));
    SetLength(nNew);
  }
  return GetLength();
}

CString& CString::Truncate(int nNewLength) {
  if (nNewLength < 0 || nNewLength > GetLength()) AfxThrowInvalidArgException();
  if (nNewLength < GetLength()) {
    // SetLength writes a terminator into the buffer, which must not happen while other strings
    // share it.
    PrepareWrite(GetLength());
    SetLength(nNewLength);
  }
  return *this;
}

CString& CString::TrimRight() {
  int n = GetLength();
  int e = n;
  while (e > 0 && IsTrimSpace(m_pszData[e - 1])) --e;
  // The scan only reads; a string with nothing to trim keeps sharing its buffer.
  if (e != n) Truncate(e);
  return *this;
}

CString& CString::TrimRight(char chTarget) {
  int n = GetLength();
  int e = n;
  while (e > 0 && m_pszData[e - 1] == chTarget) --e;
  if (e != n) Truncate(e);
  return *this;
}

CString& CString::TrimRight(LPCSTR lpszTargets) {
  if (lpszTargets == nullptr || *lpszTargets == 0) return *this;
  int n = GetLength();
  int e = n;
  while (e > 0 && InSet(m_pszData[e - 1], lpszTargets)) --e;
  if (e != n) Truncate(e);
  return *this;
}

CString& CString::TrimLeft() {
  int n = GetLength();
  int b = 0;
  while (b < n && IsTrimSpace(m_pszData[b])) ++b;
  if (b != 0) Delete(0, b);
  return *this;
}

CString& CString::TrimLeft(char chTarget) {
  int n = GetLength();
  int b = 0;
  while (b < n && m_pszData[b] == chTarget) ++b;
  if (b != 0) Delete(0, b);
  return *this;
}

CString& CString::TrimLeft(LPCSTR lpszTargets) {
  if (lpszTargets == nullptr || *lpszTargets == 0) return *this;
  int n = GetLength();
  int b = 0;
  while (b < n && InSet(m_pszData[b], lpszTargets)) ++b;
  if (b != 0) Delete(0, b);
  return *this;
}

// Cutting the end first leaves fewer characters for TrimLeft to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCSTR lpszTargets) { return TrimRight(lpszTargets).TrimLeft(lpszTargets); }

int CString::Find(char ch) const { return Find(ch, 0); }

int CString::Find(char ch, int nStart) const {
  if (nStart < 0 || nStart >= GetLength()) return -1;
  LPCSTR p = std::strchr(m_pszData + nStart, ch);
  return p == nullptr ? -1 : static_cast<int>(p - m_pszData);
}

int CString::Find(LPCSTR lpszSub) const { return Find(lpszSub, 0); }

// Unlike the search for a character, a start equal to the length is allowed: an empty lpszSub is
// found there.
int CString::Find(LPCSTR lpszSub, int nStart) const {
  if (lpszSub == nullptr || nStart < 0 || nStart > GetLength()) return -1;
  LPCSTR p = std::strstr(m_pszData + nStart, lpszSub);
  return p == nullptr ? -1 : static_cast<int>(p - m_pszData);
}

// Like the other searches here it stops at the first zero character, so text behind an embedded
// zero is not seen.
int CString::ReverseFind(char ch) const {
  LPCSTR p = std::strrchr(m_pszData, ch);
  return p == nullptr ? -1 : static_cast<int>(p - m_pszData);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
  if (lpszCharSet == nullptr) return -1;
  LPCSTR p = std::strpbrk(m_pszData, lpszCharSet);
  return p == nullptr ? -1 : static_cast<int>(p - m_pszData);
}

// Gives write access for at least the present text. The string does not notice what is written, so
// ReleaseBuffer must follow before the length is used again.
LPSTR CString::GetBuffer(int nMinBufLength) {
  return PrepareWrite(std::max(nMinBufLength, GetLength()));
}

LPSTR CString::GetBuffer() { return PrepareWrite(GetLength()); }

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength == -1) {
    // The caller's buffer is trusted only up to the allocated length.
    const void* z = std::memchr(m_pszData, 0, static_cast<std::size_t>(GetAllocLength()) + 1);
    // If no terminator lies within the room, the whole room becomes the length, and SetLength then
    // writes one.
    nNewLength = z == nullptr ? GetAllocLength() : static_cast<int>(static_cast<LPCSTR>(z) - m_pszData);
  }
  SetLength(nNewLength);
}

void CString::ReleaseBufferSetLength(int nNewLength) { SetLength(nNewLength); }

LPSTR CString::GetBufferSetLength(int nNewLength) {
  LPSTR p = GetBuffer(nNewLength);
  // Sets the length before the caller has written; characters beyond the old text are undefined
  // until filled in.
  SetLength(nNewLength);
  return p;
}

// Moves the text to a freshly sized buffer. Some slack remains because Allocate rounds up: 20
// characters get room for 32.
void CString::FreeExtra() {
  Data* d = GetData();
  if (d == NilData() || d->IsLocked() || d->nAllocLength == d->nDataLength) return;
  // Copies by pointer and length, since the copy constructor would just share the large buffer.
  CString copy(m_pszData, d->nDataLength);
  *this = std::move(copy);
}

void CString::Preallocate(int nLength) { PrepareWrite(std::max(nLength, GetLength())); }

// Ends with a buffer of its own in each case, as PrepareWrite forks the shared empty string too;
// the -1 below therefore hits no other string.
LPSTR CString::LockBuffer() {
  LPSTR p = PrepareWrite(std::max(GetLength(), 1));
  GetData()->nRefs.store(-1);
  return p;
}

void CString::UnlockBuffer() {
  Data* d = GetData();
  // Back to a single owner: while locked, copies got their own buffers, so no other reference
  // exists.
  if (d != NilData() && d->IsLocked()) d->nRefs.store(1);
}

bool operator==(const CString& s1, const CString& s2) {
  // Different lengths settle it without looking at the text.
  return s1.GetLength() == s2.GetLength() && s1.Compare(s2) == 0;
}
bool operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
bool operator==(LPCSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool operator!=(const CString& s1, const CString& s2) { return !(s1 == s2); }
bool operator!=(const CString& s1, LPCSTR s2) { return !(s1 == s2); }
bool operator!=(LPCSTR s1, const CString& s2) { return !(s1 == s2); }
bool operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool operator<(const CString& s1, LPCSTR s2) { return s1.Compare(s2) < 0; }
// The operands are swapped to use the member function, so the sign of the test is reversed; the
// other operators with the pointer on the left do the same.
bool operator<(LPCSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool operator>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) > 0; }
bool operator>(LPCSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool operator<=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <= 0; }
bool operator<=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool operator>=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) >= 0; }
bool operator>=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }
