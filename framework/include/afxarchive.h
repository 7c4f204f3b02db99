// CArchive: MFC's binary serialisation over a CFile, with its stored byte
// layout (framework/ARCHIVE-FORMAT.md): little-endian numbers, counted
// strings, and tagged objects and classes.
//
// Reading: Read/ReadString return short at the end of the data; the >>
// operators and the object readers throw CArchiveException (endOfFile,
// badIndex, badClass, badSchema). A count or tag read from the stream is
// never trusted for an allocation: collections grow as elements arrive.
#ifndef ORVO_AFXARCHIVE_H
#define ORVO_AFXARCHIVE_H

#include "afxexcept.h"
#include "afxobject.h"
#include "afxstr.h"

class CFile;
struct _AfxArchiveLoadMap;
struct _AfxArchiveStoreMap;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
  ~CArchive();

  // Attributes
  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
  CFile* GetFile() const { return m_pFile; }
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  void* m_pDocument;
  CString m_strFileName;

  // Raw bytes
  UINT Read(void* lpBuf, UINT nMax);
  void EnsureRead(void* lpBuf, UINT nCount);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  void Close();
  void Abort();

  // Text lines: WriteString writes the characters only; ReadString reads
  // through the next "\n" (dropping "\r\n"), FALSE/NULL at the end.
  void WriteString(LPCTSTR lpsz);
  LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  BOOL ReadString(CString& rString);

  // Objects
  CObject* ReadObject(const CRuntimeClass* pClass);
  void WriteObject(const CObject* pOb);
  void MapObject(const CObject* pOb);
  void WriteClass(const CRuntimeClass* pClassRef);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                           DWORD* pObTag = NULL);
  void SerializeClass(const CRuntimeClass* pClassRef);
  void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
  void SetLoadParams(UINT nGrowBy = 1024);

  // Element counts: WORD below 0xFFFF, else 0xFFFF and a DWORD (and on
  // 64-bit builds 0xFFFFFFFF and a QWORD beyond that).
  DWORD_PTR ReadCount();
  void WriteCount(DWORD_PTR dwCount);

  // Numbers, little-endian
  CArchive& operator<<(BYTE by) { return _WriteRaw(&by, sizeof by); }
  CArchive& operator<<(WORD w) { return _WriteLE(w); }
  CArchive& operator<<(LONG l) { return _WriteLE(static_cast<DWORD>(l)); }
  CArchive& operator<<(DWORD dw) { return _WriteLE(dw); }
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator<<(LONGLONG dwdw) { return _WriteLE(static_cast<ULONGLONG>(dwdw)); }
  CArchive& operator<<(ULONGLONG dwdw) { return _WriteLE(dwdw); }
#ifdef _WIN32  // natively LONG is int and DWORD is unsigned
  CArchive& operator<<(int i) { return *this << static_cast<LONG>(i); }
  CArchive& operator<<(unsigned u) { return *this << static_cast<LONG>(u); }
#endif
  CArchive& operator<<(short w) { return *this << static_cast<WORD>(w); }
  CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }

  CArchive& operator>>(BYTE& by) { return _ReadRaw(&by, sizeof by); }
  CArchive& operator>>(WORD& w) { return _ReadLE(w); }
  CArchive& operator>>(DWORD& dw) { return _ReadLE(dw); }
  CArchive& operator>>(LONG& l);
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(LONGLONG& dwdw);
  CArchive& operator>>(ULONGLONG& dwdw) { return _ReadLE(dwdw); }
#ifdef _WIN32
  CArchive& operator>>(int& i);
  CArchive& operator>>(unsigned& u);
#endif
  CArchive& operator>>(short& w);
  CArchive& operator>>(char& ch);

  // Strings: MFC's narrow form (see ARCHIVE-FORMAT.md)
  friend CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
  friend CArchive& AFXAPI operator>>(CArchive& ar, CString& string);

  // Objects by pointer
  friend CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
  friend CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
  friend CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

 private:
  CArchive(const CArchive&) = delete;
  void operator=(const CArchive&) = delete;

  template <typename T>
  CArchive& _WriteLE(T v) {
    BYTE b[sizeof(T)];
    for (unsigned i = 0; i < sizeof(T); ++i) b[i] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
    return _WriteRaw(b, sizeof b);
  }
  template <typename T>
  CArchive& _ReadLE(T& v) {
    BYTE b[sizeof(T)];
    _ReadRaw(b, sizeof b);
    T r = 0;
    for (unsigned i = 0; i < sizeof(T); ++i) r = static_cast<T>(r | (static_cast<T>(b[i]) << (8 * i)));
    v = r;
    return *this;
  }
  CArchive& _WriteRaw(const void* p, UINT n);
  CArchive& _ReadRaw(void* p, UINT n);
  void FillBuffer(UINT nAtLeast);
  void CheckLoading() const;
  void CheckStoring() const;

  UINT m_nMode;
  BOOL m_bUserBuf;
  int m_nBufSize;
  CFile* m_pFile;
  BYTE* m_lpBufCur;
  BYTE* m_lpBufMax;
  BYTE* m_lpBufStart;
  BOOL m_bEndOfFile;  // the file returned fewer bytes than asked

  // Object maps: index 0 is the null object; classes and objects share the
  // index space in the order they are met. The load map remembers which
  // index holds a class and which an object, so that a stream cannot make
  // one be used as the other.
  UINT m_nMapCount;
  _AfxArchiveStoreMap* m_pStoreMap;
  _AfxArchiveLoadMap* m_pLoadArray;
  UINT m_nObjectSchema;
  UINT m_nHashSize;
  UINT m_nGrowSize;
};

#endif  // ORVO_AFXARCHIVE_H
