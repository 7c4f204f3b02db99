// The named collections: arrays, lists and maps of bytes, words, pointers,
// objects and strings, on the templates of afxtempl.h, with MFC's member
// names and (for the object and string ones) MFC's stored form.
//
// Classes in this file: CByteArray, CWordArray, CDWordArray, CUIntArray,
// CPtrArray, CObArray, CStringArray, CPtrList, CObList, CStringList,
// CMapWordToPtr, CMapPtrToWord, CMapPtrToPtr, CMapWordToOb,
// CMapStringToPtr, CMapStringToOb, CMapStringToString.
#ifndef ORVO_AFXCOLL_H
#define ORVO_AFXCOLL_H

#include "afxtempl.h"

// Binds the array, list and map templates to fixed element types and gives each result its own
// run-time class. Most behaviour is inherited; what is added here is text overloads, key lookup,
// block-size constructors and Serialize overrides for collections of CObject pointers. Classes
// declared with DECLARE_SERIAL can be recreated by CArchive from a stored class name, while
// DECLARE_DYNAMIC ones only support run-time type checks. String collections store CString but
// accept plain LPCTSTR text.
class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_SERIAL(CByteArray)
};

class CWordArray : public CArray<WORD, WORD> {
  DECLARE_SERIAL(CWordArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_SERIAL(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
};

// Dynamic only: a raw address read back in another run would point to nothing meaningful.
class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
};

// Stored as a count and the objects (with class and object tags).
class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_SERIAL(CObArray)
 public:
  // Overridden because the elements are pointers: the objects behind them must be stored, not
  // their addresses.
  void Serialize(CArchive& ar) override;
};

// The using declarations keep the inherited CString overloads visible beside the LPCTSTR ones,
// which would otherwise hide them.
class CStringArray : public CArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)
 public:
  using CArray<CString, const CString&>::Add;
  using CArray<CString, const CString&>::SetAt;
  using CArray<CString, const CString&>::SetAtGrow;
  using CArray<CString, const CString&>::InsertAt;
  // The explicit CString selects the inherited overload. If that one were hidden, the CString
  // would convert back to LPCTSTR and this function would call itself without end.
  INT_PTR Add(LPCTSTR newElement) { return Add(CString(newElement)); }
  void SetAt(INT_PTR nIndex, LPCTSTR newElement) { SetAt(nIndex, CString(newElement)); }
  void SetAtGrow(INT_PTR nIndex, LPCTSTR newElement) { SetAtGrow(nIndex, CString(newElement)); }
  // The text is converted once and the inherited overload places the copies: InsertAt(2, "x", 3)
  // fills indexes 2, 3 and 4.
  void InsertAt(INT_PTR nIndex, LPCTSTR newElement, INT_PTR nCount = 1) { InsertAt(nIndex, CString(newElement), nCount); }
};

class CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  // Explicit, so that a plain number passed where a list is expected does not silently become an
  // empty list.
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
  void Serialize(CArchive& ar) override;
};

// Follows the same pattern as CStringArray: each LPCTSTR overload builds a CString and forwards to
// the inherited function made visible below.
class CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
  using CList<CString, const CString&>::AddHead;
  using CList<CString, const CString&>::AddTail;
  using CList<CString, const CString&>::InsertBefore;
  using CList<CString, const CString&>::InsertAfter;
  using CList<CString, const CString&>::SetAt;
  using CList<CString, const CString&>::Find;
  POSITION AddHead(LPCTSTR newElement) { return AddHead(CString(newElement)); }
  POSITION AddTail(LPCTSTR newElement) { return AddTail(CString(newElement)); }
  POSITION InsertBefore(POSITION position, LPCTSTR newElement) { return InsertBefore(position, CString(newElement)); }
  POSITION InsertAfter(POSITION position, LPCTSTR newElement) { return InsertAfter(position, CString(newElement)); }
  void SetAt(POSITION pos, LPCTSTR newElement) { SetAt(pos, CString(newElement)); }
  // Converting first makes the search compare text, not the address of the caller's buffer.
  POSITION Find(LPCTSTR searchValue, POSITION startAfter = NULL) const { return Find(CString(searchValue), startAfter); }
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)
 public:
  explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
  DECLARE_DYNAMIC(CMapPtrToWord)
 public:
  explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap<void*, void*, WORD, WORD>(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
 public:
  explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_SERIAL(CMapWordToOb)
 public:
  explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, CObject*, CObject*>(nBlockSize) {}
  // As in CObArray, the values are pointers, so the objects themselves have to go through the
  // archive.
  void Serialize(CArchive& ar) override;
};

// Keys are kept as CString but passed as LPCTSTR, so the map owns its key text and the caller's
// buffer may change after an insertion.
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
 public:
  explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, void*, void*>(nBlockSize) {}
  // The stored key equal to `key` (stays valid while the key is in the map).
  BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
    const CPair* p = PLookup(key);
    // On a miss rKey is left untouched, so callers must test the result before using it.
    if (p == NULL) return FALSE;
    // Points into the map's own key, not at the caller's text. The caller must neither free nor
    // modify it.
    rKey = p->key;
    return TRUE;
  }
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
  DECLARE_SERIAL(CMapStringToOb)
 public:
  explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, CObject*, CObject*>(nBlockSize) {}
  BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
    const CPair* p = PLookup(key);
    if (p == NULL) return FALSE;
    // The pointer is borrowed from the stored CString and dies with that entry.
    rKey = p->key;
    return TRUE;
  }
  void Serialize(CArchive& ar) override;
};

// Both key and value are stored as CString and passed in as LPCTSTR, so the map keeps its own copy
// of both texts.
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
  DECLARE_SERIAL(CMapStringToString)
 public:
  explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, CString, LPCTSTR>(nBlockSize) {}
  // Gives access to the stored key only; the mapped string is not returned.
  BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
    const CPair* p = PLookup(key);
    if (p == NULL) return FALSE;
    rKey = p->key;
    return TRUE;
  }
};

#endif  // ORVO_AFXCOLL_H
