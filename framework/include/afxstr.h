// CString: the framework's narrow (ANSI) string, reference-counted with
// copy on write.
//
// Classes in this file: CString (CStringA is the same type), _AfxFormatArg.
//
// Layout: the object holds one pointer to the characters; in front of them
// sits a header {reference count, length, allocated length}. Copies share the
// buffer; the first change to a shared buffer makes a private copy. A buffer
// taken with GetBuffer/LockBuffer is not shared until released.
//
// Format/AppendFormat follow the Windows printf conventions whatever the
// build: "%ld"/"%lu"/"%lx" read 32 bits (Windows' LONG), "%I64d" and "%lld"
// 64 bits, "%I32d" 32 bits, "%Id" pointer width, "%p" upper-case hex of
// pointer width. The variadic forms take typed arguments, so a CString may be
// passed for "%s" directly; FormatV takes a va_list as MFC does.
#ifndef ORVO_AFXSTR_H
#define ORVO_AFXSTR_H

#include "afxdefs.h"

#include <cstddef>
#include <type_traits>

class CString;

// One argument of a typed Format call.
struct _AfxFormatArg {
  enum Kind { kNone, kSigned, kUnsigned, kDouble, kString, kWideString, kPointer };
  Kind kind = kNone;
  union {
    long long i;
    unsigned long long u;
    double d;
    const char* s;
    const wchar_t* ws;
    const void* p;
  };
  _AfxFormatArg() : u(0) {}
};

template <typename T>
_AfxFormatArg _AfxMakeFormatArg(const T& v) {
  using D = std::decay_t<T>;
  _AfxFormatArg a;
  if constexpr (std::is_same_v<D, CString>) {
    a.kind = _AfxFormatArg::kString;
    a.s = v.GetString();
  } else if constexpr (std::is_same_v<D, bool>) {
    a.kind = _AfxFormatArg::kUnsigned;
    a.u = v ? 1u : 0u;
  } else if constexpr (std::is_enum_v<D>) {
    a.kind = _AfxFormatArg::kSigned;
    a.i = static_cast<long long>(v);
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    a.kind = _AfxFormatArg::kSigned;
    a.i = static_cast<long long>(v);
  } else if constexpr (std::is_integral_v<D>) {
    a.kind = _AfxFormatArg::kUnsigned;
    a.u = static_cast<unsigned long long>(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    a.kind = _AfxFormatArg::kDouble;
    a.d = static_cast<double>(v);
  } else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*> ||
                       std::is_same_v<D, unsigned char*> || std::is_same_v<D, const unsigned char*> ||
                       std::is_same_v<D, signed char*> || std::is_same_v<D, const signed char*>) {
    a.kind = _AfxFormatArg::kString;
    a.s = reinterpret_cast<const char*>(static_cast<std::add_const_t<std::remove_pointer_t<D>>*>(v));
  } else if constexpr (std::is_same_v<D, wchar_t*> || std::is_same_v<D, const wchar_t*>) {
    a.kind = _AfxFormatArg::kWideString;
    a.ws = static_cast<const wchar_t*>(v);
  } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    a.kind = _AfxFormatArg::kPointer;
    a.p = nullptr;
  } else if constexpr (std::is_pointer_v<D>) {
    a.kind = _AfxFormatArg::kPointer;
    a.p = reinterpret_cast<const void*>(static_cast<std::add_const_t<std::remove_pointer_t<D>>*>(v));
  } else {
    static_assert(std::is_pointer_v<D>, "CString::Format takes numbers, pointers, C strings and CString");
  }
  return a;
}

class CString {
 public:
  // Construction
  CString();
  CString(const CString& stringSrc);
  CString(CString&& stringSrc) noexcept;
  CString(LPCSTR lpsz);  // a MAKEINTRESOURCE value loads that string resource
  CString(LPCSTR lpch, int nLength);
  CString(const unsigned char* psz);
  explicit CString(char ch, int nRepeat = 1);
  ~CString();

  CString& operator=(const CString& stringSrc);
  CString& operator=(CString&& stringSrc) noexcept;
  CString& operator=(LPCSTR lpsz);
  CString& operator=(const unsigned char* psz);
  CString& operator=(char ch);

  // Attributes
  int GetLength() const;
  BOOL IsEmpty() const;
  void Empty();
  char GetAt(int nIndex) const;
  void SetAt(int nIndex, char ch);
  char operator[](int nIndex) const;
  operator LPCSTR() const { return m_pszData; }
  LPCSTR GetString() const { return m_pszData; }
  int GetAllocLength() const;

  void SetString(LPCSTR psz);
  void SetString(LPCSTR psz, int nLength);

  // Concatenation
  void Append(LPCSTR psz);
  void Append(LPCSTR psz, int nLength);
  void Append(const CString& strSrc);
  void AppendChar(char ch);
  CString& operator+=(const CString& string);
  CString& operator+=(LPCSTR lpsz);
  CString& operator+=(char ch);

  friend CString operator+(const CString& string1, const CString& string2);
  friend CString operator+(const CString& string, LPCSTR lpsz);
  friend CString operator+(LPCSTR lpsz, const CString& string);
  friend CString operator+(const CString& string, char ch);
  friend CString operator+(char ch, const CString& string);

  // Comparison
  int Compare(LPCSTR lpsz) const;
  int CompareNoCase(LPCSTR lpsz) const;
  int Collate(LPCSTR lpsz) const;
  int CollateNoCase(LPCSTR lpsz) const;

  // Extraction
  CString Mid(int nFirst, int nCount) const;
  CString Mid(int nFirst) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCSTR lpszCharSet) const;
  CString SpanExcluding(LPCSTR lpszCharSet) const;
  // Next token after iStart: leading delimiters are skipped, a run of
  // delimiters counts as one; at the end the result is empty and iStart -1.
  CString Tokenize(LPCSTR pszTokens, int& iStart) const;

  // Upper/lower case (ASCII letters, as the C locale does)
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Editing; the counts returned are as MFC's.
  int Replace(char chOld, char chNew);
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
  int Remove(char chRemove);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCSTR pstr);
  int Delete(int nIndex, int nCount = 1);
  CString& Truncate(int nNewLength);

  // Trimming: white space is space, TAB, LF, VT, FF and CR.
  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(LPCSTR lpszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(LPCSTR lpszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(LPCSTR lpszTargets);

  // Searching
  int Find(char ch) const;
  int Find(char ch, int nStart) const;
  int Find(LPCSTR lpszSub) const;
  int Find(LPCSTR lpszSub, int nStart) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;

  // Formatting
  template <typename... Args>
  void Format(LPCSTR lpszFormat, const Args&... args) {
    const _AfxFormatArg a[] = {_AfxMakeFormatArg(args)..., _AfxFormatArg()};
    _FormatTyped(FALSE, lpszFormat, a, sizeof...(Args));
  }
  template <typename... Args>
  void Format(UINT nFormatID, const Args&... args) {
    CString strFormat;
    if (!strFormat.LoadString(nFormatID)) return;
    Format(strFormat.GetString(), args...);
  }
  template <typename... Args>
  void AppendFormat(LPCSTR lpszFormat, const Args&... args) {
    const _AfxFormatArg a[] = {_AfxMakeFormatArg(args)..., _AfxFormatArg()};
    _FormatTyped(TRUE, lpszFormat, a, sizeof...(Args));
  }
  template <typename... Args>
  void AppendFormat(UINT nFormatID, const Args&... args) {
    CString strFormat;
    if (!strFormat.LoadString(nFormatID)) return;
    AppendFormat(strFormat.GetString(), args...);
  }
  void FormatV(LPCSTR lpszFormat, va_list argList);
  void AppendFormatV(LPCSTR lpszFormat, va_list argList);

  // String resources of the current resource module, else the framework's
  // standard string of the id (AfxGetStandardString); FALSE when neither
  // has it. Natively there are no resources, only the standard strings.
  BOOL LoadString(UINT nID);

  // Raw buffer access
  LPSTR GetBuffer(int nMinBufLength);
  LPSTR GetBuffer();
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);
  LPSTR GetBufferSetLength(int nNewLength);
  void FreeExtra();
  void Preallocate(int nLength);
  LPSTR LockBuffer();
  void UnlockBuffer();

  // Implementation
  void _FormatTyped(BOOL bAppend, LPCSTR lpszFormat, const _AfxFormatArg* pArgs, std::size_t nArgs);
  // Reference count of the buffer (1 = unshared; -1 = locked). For tests.
  long _GetRefCount() const;

 public:
  struct Data;  // buffer header (implementation)

 private:
  BOOL LoadResourceString(UINT nID);
  Data* GetData() const;
  void Attach(Data* pData);
  void Release();
  // Makes the buffer private and able to hold nLength characters.
  LPSTR PrepareWrite(int nLength);
  void Reallocate(int nLength);
  void Fork(int nLength);
  void SetLength(int nLength);

  LPSTR m_pszData;
};

typedef CString CStringA;

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCSTR s2);
bool operator==(LPCSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCSTR s2);
bool operator!=(LPCSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, LPCSTR s2);
bool operator<(LPCSTR s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator>(const CString& s1, LPCSTR s2);
bool operator>(LPCSTR s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, LPCSTR s2);
bool operator<=(LPCSTR s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, LPCSTR s2);
bool operator>=(LPCSTR s1, const CString& s2);
inline bool operator==(const CString& s1, char ch) { return s1.GetLength() == 1 && s1.GetAt(0) == ch; }
inline bool operator!=(const CString& s1, char ch) { return !(s1 == ch); }

#endif  // ORVO_AFXSTR_H
