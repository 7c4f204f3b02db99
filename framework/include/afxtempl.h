// Collection templates: CArray, CList, CMap, and the typed pointer
// collections CTypedPtrArray, CTypedPtrList, CTypedPtrMap; with the helper
// templates CopyElements, CompareElements, HashKey and SerializeElements.
//
// Behaviour callers can see is MFC's:
// - CArray grows by m_nGrowBy (0 = an eighth of the size, 4..1024 elements);
//   new elements are zero-filled and default-constructed in place; removal
//   destroys elements and moves the tail down; a bad index throws
//   CInvalidArgException.
// - CList and CMap take nodes from blocks of nBlockSize (10).
// - CMap has a fixed hash table (17 buckets unless InitHashTable says
//   otherwise); a new key goes to the head of its bucket; iteration runs
//   bucket by bucket, so the order of keys is fixed by the hash function,
//   the table size and the order of insertion.
// - Removing the element just returned by GetNext/GetNextAssoc during
//   iteration is safe.
// Unlike MFC, an element passed by reference from the same array (e.g.
// a.Add(a[0])) is copied before the array grows.
#ifndef ORVO_AFXTEMPL_H
#define ORVO_AFXTEMPL_H

#include "afx.h"
#include "afxplex_.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

/////////////////////////////////////////////////////////////////////////////
// Helpers

template <class TYPE>
AFX_INLINE void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, INT_PTR nCount) {
  while (nCount-- > 0) *pDest++ = *pSrc++;
}

// Elements are compared with their own operator==. Raw character pointers are therefore compared
// by address, while a CString element against an LPCSTR argument uses the CString operators. Find
// and the map lookups depend on this, so an element or key type needs an operator== that accepts
// the argument type.
template <class TYPE, class ARG_TYPE>
AFX_INLINE BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

// Default hash: the key's value shifted right by 4 bits (pointers and small
// integers alike), as MFC does.
template <class ARG_KEY>
AFX_INLINE UINT AFXAPI HashKey(ARG_KEY key) {
  // The shift comes before the cut to 32 bits, so bits 4 to 35 of a 64-bit pointer take part. For
  // example 0x1230 gives 0x123, while the integers 0 to 15 all give 0 and so share one bucket.
  return static_cast<UINT>(static_cast<DWORD>(((DWORD_PTR)key) >> 4));
}

// Strings: h = h * 33 + c over the characters (signed, as Windows' char).
AFX_INLINE UINT _AfxHashString(LPCSTR key) {
  // A null key throws here instead of being dereferenced below. An empty string is valid and
  // hashes to 0.
  if (key == NULL) AfxThrowInvalidArgException();
  // The sum is unsigned and wraps on overflow. For example "ab" gives 97, then 97 * 33 + 98 =
  // 3299, which is bucket 1 of 17. A byte of 0x80 or more is sign-extended first, so it adds a
  // value close to 2^32, which acts as a subtraction.
  UINT nHash = 0;
  while (*key) nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key++)));
  return nHash;
}
// CMap calls HashKey<ARG_KEY>, so a specialisation applies only when its type matches ARG_KEY
// exactly, including const and reference. Without this one an LPCSTR would be hashed by address,
// and the same text held elsewhere would not find its CString key.
template <>
AFX_INLINE UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) { return _AfxHashString(key); }
template <>
AFX_INLINE UINT AFXAPI HashKey<LPSTR>(LPSTR key) { return _AfxHashString(key); }
// CString keys and LPCSTR keys go through the same hash, so text gives the same value whichever
// form the map takes as its ARG_KEY.
template <>
AFX_INLINE UINT AFXAPI HashKey<const CString&>(const CString& key) { return _AfxHashString(key); }
template <>
AFX_INLINE UINT AFXAPI HashKey<CString&>(CString& key) { return _AfxHashString(key); }
template <>
AFX_INLINE UINT AFXAPI HashKey<CString>(CString key) { return _AfxHashString(key); }
// Folds both halves so that the upper 32 bits count as well. For example 0x0000001200000340 gives
// 0x34 from the low half and 0x1 from the high half, together 0x35.
template <>
AFX_INLINE UINT AFXAPI HashKey<LONGLONG>(LONGLONG key) {
  return HashKey<DWORD>(static_cast<DWORD>(key & 0xFFFFFFFF)) ^ HashKey<DWORD>(static_cast<DWORD>(static_cast<ULONGLONG>(key) >> 32));
}
template <>
AFX_INLINE UINT AFXAPI HashKey<ULONGLONG>(ULONGLONG key) {
  // The unsigned twin of the LONGLONG version; equal bit patterns give equal hashes in both.
  return HashKey<DWORD>(static_cast<DWORD>(key & 0xFFFFFFFF)) ^ HashKey<DWORD>(static_cast<DWORD>(key >> 32));
}

// Stored form of elements: CString as a counted string, plain data bit for
// bit (little-endian as in memory). Specialise for other types; class
// types without a specialisation throw CNotSupportedException.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  // The branch is chosen at compile time from the element type, so a type that lacks the archive
  // operators still compiles as long as it takes one of the other branches.
  if constexpr (std::is_same_v<TYPE, CString>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) ar << pElements[i];
      else ar >> pElements[i];
    }
  } else if constexpr (!std::is_trivially_copyable_v<TYPE>) {
    // Bits of an object with its own copy semantics are not a stored form;
    // such element types need their own SerializeElements.
    (void)ar;
    (void)pElements;
    // A count of zero passes without an exception, so an empty collection of such a type can still
    // be stored and loaded. The exception comes with the first real element.
    if (nCount > 0) AfxThrowNotSupportedException();
  } else {
    UINT_PTR nLeft = static_cast<UINT_PTR>(nCount);
    BYTE* p = reinterpret_cast<BYTE*>(pElements);
    // The archive takes a UINT byte count, so large arrays go in chunks of whole elements below 2
    // GB. With 8-byte elements a chunk is 268435455 elements, or 2147483640 bytes, and no element
    // is split across two calls. Chunking does not change the stored bytes.
    const UINT_PTR nChunk = 0x7FFFFFFF / sizeof(TYPE);
    while (nLeft > 0) {
      UINT_PTR n = nLeft < nChunk ? nLeft : nChunk;
      if (ar.IsStoring()) ar.Write(p, static_cast<UINT>(n * sizeof(TYPE)));
      else ar.EnsureRead(p, static_cast<UINT>(n * sizeof(TYPE)));
      p += n * sizeof(TYPE);
      nLeft -= n;
    }
  }
}

namespace orvo_afx {

// Zero-fills and default-constructs, as MFC's collections do.
template <class TYPE>
void ConstructRaw(TYPE* p, INT_PTR nCount) {
  // Callers may pass a zero count, for instance when a size does not change; nothing is touched
  // then.
  if (nCount <= 0) return;
  std::memset(static_cast<void*>(p), 0, static_cast<std::size_t>(nCount) * sizeof(TYPE));
  // TYPE is written without parentheses, so a class runs its default constructor while a plain
  // type gets no initialiser of its own. That is why the memory is zeroed first. The slots must be
  // raw on entry, because a live element here would be overwritten without its destructor running.
  for (INT_PTR i = 0; i < nCount; ++i) ::new (static_cast<void*>(p + i)) TYPE;
}

// Ends the lifetime of the elements but keeps the memory. The slots are raw afterwards and must be
// constructed again, or be the target of RelocateRaw, before they are assigned to.
template <class TYPE>
void DestroyRaw(TYPE* p, INT_PTR nCount) {
  for (INT_PTR i = 0; i < nCount; ++i) p[i].~TYPE();
}

// Moves nCount constructed elements to uninitialised memory at pDest
// (ranges may overlap when moving down or up).
template <class TYPE>
void RelocateRaw(TYPE* pDest, TYPE* pSrc, INT_PTR nCount) {
  // With equal pointers the loops below would construct each element over itself and then destroy
  // it, so that case has to leave here. RemoveAt with a count of 0 relies on it.
  if (nCount <= 0 || pDest == pSrc) return;
  if constexpr (std::is_trivially_copyable_v<TYPE>) {
    // memmove rather than memcpy, because InsertAt and RemoveAt shift elements within one block
    // and the ranges can overlap.
    std::memmove(static_cast<void*>(pDest), static_cast<const void*>(pSrc), static_cast<std::size_t>(nCount) * sizeof(TYPE));
  } else if (pDest < pSrc) {
    // Moving down runs upwards through the elements. Each source slot is destroyed right after its
    // move and so is raw when a later element lands on it. Shifting slots 3 and 4 to 1 and 2 fills
    // slot 1 first, then slot 2.
    for (INT_PTR i = 0; i < nCount; ++i) {
      ::new (static_cast<void*>(pDest + i)) TYPE(std::move(pSrc[i]));
      pSrc[i].~TYPE();
    }
  } else {
    // Moving up runs from the last element back. Shifting slots 1 to 3 up by two fills 5, 4 and 3
    // in that order; starting at slot 1 would construct over the still living element in slot 3.
    for (INT_PTR i = nCount - 1; i >= 0; --i) {
      ::new (static_cast<void*>(pDest + i)) TYPE(std::move(pSrc[i]));
      pSrc[i].~TYPE();
    }
  }
}

}  // namespace orvo_afx

/////////////////////////////////////////////////////////////////////////////
// CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  // No memory is taken until the first SetSize with a size above zero.
  CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
  ~CArray() override { _Free(); }

  // Attributes
  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  // Gives -1 for an empty array, so a loop with i <= GetUpperBound() does not run at all.
  INT_PTR GetUpperBound() const { return m_nSize - 1; }
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

  // Operations
  void FreeExtra();
  // Destroys the elements and gives the block back, but keeps the growth step, since -1 means no
  // change.
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR nIndex) const {
    _CheckIndex(nIndex);
    return m_pData[nIndex];
  }
  TYPE& GetAt(INT_PTR nIndex) {
    _CheckIndex(nIndex);
    return m_pData[nIndex];
  }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
    _CheckIndex(nIndex);
    m_pData[nIndex] = newElement;
  }
  const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }

  // The pointer is good until the next call that may grow, shrink or free the block. It can be
  // NULL when the array is empty.
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  // The index is taken before the growth, because m_nSize already counts the new element
  // afterwards.
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);

  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, CArray* pNewArray);

  void Serialize(CArchive& ar) override;

 protected:
  // Slots from 0 to m_nSize - 1 hold constructed elements and those from m_nSize to m_nMaxSize - 1
  // are raw memory. Every method has to restore this, because _Free and SetSize destroy exactly
  // m_nSize elements. The pointer is NULL when m_nMaxSize is 0.
  TYPE* m_pData;
  INT_PTR m_nSize;
  INT_PTR m_nMaxSize;
  // Growth step in elements; 0 lets SetSize choose a step from the current size.
  INT_PTR m_nGrowBy;

 private:
  void _CheckIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
  }
  // Returns raw memory without constructing anything. The limit keeps the byte count within half
  // the address range, so the multiplication below cannot wrap. A failed allocation becomes the
  // framework's memory exception instead of std::bad_alloc.
  static TYPE* _Allocate(INT_PTR nCount) {
    if (nCount < 0 || static_cast<UINT_PTR>(nCount) > static_cast<UINT_PTR>(-1) / 2 / sizeof(TYPE))
      AfxThrowInvalidArgException();
    void* p = ::operator new(static_cast<std::size_t>(nCount) * sizeof(TYPE), std::nothrow);
    if (p == NULL) AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
  }
  void _Free() {
    if (m_pData != NULL) {
      orvo_afx::DestroyRaw(m_pData, m_nSize);
      ::operator delete(static_cast<void*>(m_pData));
      m_pData = NULL;
    }
    m_nSize = m_nMaxSize = 0;
  }
};

// Every change of length comes through here except the removal in RemoveAt. There are four cases:
// free everything, allocate the first block, work within the capacity, or move to a larger block.
// A move invalidates references and pointers to elements, which is why callers copy their argument
// first.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  // The default of -1 leaves the step alone; 0 or more replaces it even when the size stays the
  // same.
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  if (nNewSize == 0) {
    _Free();
  } else if (m_pData == NULL) {
    // The growth step is also the smallest first block: SetSize(3, 16) allocates 16 slots and
    // constructs 3 of them.
    INT_PTR nAllocSize = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
    m_pData = _Allocate(nAllocSize);
    orvo_afx::ConstructRaw(m_pData, nNewSize);
    m_nSize = nNewSize;
    m_nMaxSize = nAllocSize;
  } else if (nNewSize <= m_nMaxSize) {
    // Inside the capacity only the difference is constructed or destroyed and the block stays in
    // place. Shrinking therefore returns no memory unless the new size is 0; FreeExtra does that.
    if (nNewSize > m_nSize) orvo_afx::ConstructRaw(m_pData + m_nSize, nNewSize - m_nSize);
    else if (m_nSize > nNewSize) orvo_afx::DestroyRaw(m_pData + nNewSize, m_nSize - nNewSize);
    m_nSize = nNewSize;
  } else {
    INT_PTR nGrowArrayBy = m_nGrowBy;
    if (nGrowArrayBy == 0) {
      // An eighth of the size, between 4 and 1024 elements.
      nGrowArrayBy = m_nSize / 8;
      // For example size 100 gives a step of 12, size 20 gives 2 and is raised to 4, and size
      // 10000 gives 1250 and is cut to 1024.
      nGrowArrayBy = nGrowArrayBy < 4 ? 4 : (nGrowArrayBy > 1024 ? 1024 : nGrowArrayBy);
    }
    // Takes the larger of the request and the capacity plus one step. With 100 of 100 slots used,
    // asking for 101 allocates 112, while asking for 200 allocates exactly 200.
    INT_PTR nNewMax = nNewSize < m_nMaxSize + nGrowArrayBy ? m_nMaxSize + nGrowArrayBy : nNewSize;
    // The new block is obtained before the old one is touched, so when the allocation throws, the
    // array still has its elements.
    TYPE* pNewData = _Allocate(nNewMax);
    // Relocation also ends the lifetime of the old elements, so the old block is then released as
    // plain memory; running destructors on it would destroy them twice.
    orvo_afx::RelocateRaw(pNewData, m_pData, m_nSize);
    orvo_afx::ConstructRaw(pNewData + m_nSize, nNewSize - m_nSize);
    ::operator delete(static_cast<void*>(m_pData));
    m_pData = pNewData;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
  }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  // With the same array on both sides, src.m_nSize would already be the enlarged size after
  // SetSize and the copy would run past the end.
  if (this == &src) AfxThrowInvalidArgException();
  INT_PTR nOldSize = m_nSize;
  SetSize(m_nSize + src.m_nSize);
  // CopyElements assigns, so its targets must be live objects; SetSize has just constructed them.
  CopyElements<TYPE>(m_pData + nOldSize, src.m_pData, src.m_nSize);
  return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  // Copying an array onto itself does nothing, whereas Append rejects the same case with an
  // exception.
  if (this == &src) return;
  // Elements that survive the resize are assigned over, not rebuilt. The growth step of src is not
  // taken over.
  SetSize(src.m_nSize);
  CopyElements<TYPE>(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  TYPE* pNewData = NULL;
  // With no elements left, the block is freed and none replaces it, so the array returns to its
  // initial state with a NULL pointer.
  if (m_nSize != 0) {
    pNewData = _Allocate(m_nSize);
    orvo_afx::RelocateRaw(pNewData, m_pData, m_nSize);
  }
  ::operator delete(static_cast<void*>(m_pData));
  m_pData = pNewData;
  m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  // An index beyond the end also creates the slots in between: with size 3, index 6 gives size 7,
  // and slots 3 to 5 hold default elements.
  if (nIndex >= m_nSize) {
    TYPE temp(newElement);  // the argument may live in this array
    SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(temp);
  } else {
    // An existing slot is assigned in place. Nothing is reallocated, so the argument needs no copy
    // even when it refers to this array.
    m_pData[nIndex] = newElement;
  }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  // Unlike RemoveAt, a count of 0 is rejected here.
  if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
  TYPE temp(newElement);  // the argument may live in this array
  if (nIndex >= m_nSize) {
    // At or past the end there is nothing to shift. With size 2, inserting 2 elements at index 5
    // gives size 7; slots 2 to 4 stay default and 5 and 6 are filled below.
    SetSize(nIndex + nCount, -1);
  } else {
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    // Open the gap: the new tail slots hold fresh elements; move the old
    // elements up over them and re-create the gap.
    orvo_afx::DestroyRaw(m_pData + nOldSize, nCount);
    // Inserting 2 at index 1 of A B C D grows the array to 6 and destroys the fresh slots 4 and 5.
    // B C D then move to slots 3 to 5, leaving 1 and 2 raw. The target slots past the old end must
    // be raw, because relocation constructs into them.
    orvo_afx::RelocateRaw(m_pData + nIndex + nCount, m_pData + nIndex, nOldSize - nIndex);
    // The closing loop assigns to the gap, so it must hold live objects again. All of its slots
    // are raw at this point, on either side of the old end.
    orvo_afx::ConstructRaw(m_pData + nIndex, nCount);
  }
  while (nCount--) m_pData[nIndex++] = temp;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  INT_PTR nUpperBound = nIndex + nCount;
  // A range that reaches past the end is rejected as a whole, not shortened. A count of 0 is
  // accepted and changes nothing, even at an index equal to the size.
  if (nIndex < 0 || nCount < 0 || nUpperBound > m_nSize || nUpperBound < nIndex) AfxThrowInvalidArgException();
  INT_PTR nMoveCount = m_nSize - nUpperBound;
  orvo_afx::DestroyRaw(m_pData + nIndex, nCount);
  // Removing 2 at index 1 of 5 elements moves slots 3 and 4 down to 1 and 2. The capacity stays as
  // it was, even when no elements remain.
  orvo_afx::RelocateRaw(m_pData + nIndex, m_pData + nUpperBound, nMoveCount);
  m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, CArray* pNewArray) {
  // Inserting an array into itself is refused, since its elements would shift while they are being
  // read.
  if (pNewArray == NULL || nStartIndex < 0 || pNewArray == this) AfxThrowInvalidArgException();
  if (pNewArray->GetSize() > 0) {
    // Opens the whole gap in one move by inserting copies of the first element; the loop below
    // then overwrites them with the real values. An empty source does nothing.
    InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->GetSize());
    for (INT_PTR i = 0; i < pNewArray->GetSize(); i++) SetAt(nStartIndex + i, pNewArray->GetAt(i));
  }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    SerializeElements<TYPE>(ar, m_pData, m_nSize);
  } else {
    // The stored count is not trusted for one allocation: the array grows
    // in steps as the elements arrive, so a hostile count ends in
    // CArchiveException (end of file) rather than a huge allocation.
    DWORD_PTR nCount = ar.ReadCount();
    // The old contents go only after the count has been read, so a failure in ReadCount leaves
    // them in place. Loading replaces the contents here, while CList and CMap add to what they
    // hold.
    SetSize(0, -1);
    const DWORD_PTR kStep = 4096;
    for (DWORD_PTR nDone = 0; nDone < nCount;) {
      DWORD_PTR n = nCount - nDone < kStep ? nCount - nDone : kStep;
      // A count of 10000 is loaded by growing to 4096, 8192 and then 10000. The target address is
      // computed again after each call, because growth may have moved the block.
      SetSize(static_cast<INT_PTR>(nDone + n), -1);
      SerializeElements<TYPE>(ar, m_pData + nDone, static_cast<INT_PTR>(n));
      nDone += n;
    }
  }
}

/////////////////////////////////////////////////////////////////////////////
// CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  // Nodes live in CPlex blocks and keep their address until they are freed, so a POSITION stays
  // valid while other elements come and go. The data member is constructed only while the node is
  // in the list; on the free list pNext links the spare nodes.
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  // A block size of zero or less falls back to 10, which keeps NewNode from asking for an empty
  // block.
  explicit CList(INT_PTR nBlockSize = 10)
      : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_pNodeFree(NULL), m_pBlocks(NULL),
        m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CList() override { RemoveAll(); }

  // Attributes
  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The head and tail of an empty list throw CInvalidArgException.
  TYPE& GetHead() { ENSURE(m_pNodeHead != NULL); return m_pNodeHead->data; }
  const TYPE& GetHead() const { ENSURE(m_pNodeHead != NULL); return m_pNodeHead->data; }
  TYPE& GetTail() { ENSURE(m_pNodeTail != NULL); return m_pNodeTail->data; }
  const TYPE& GetTail() const { ENSURE(m_pNodeTail != NULL); return m_pNodeTail->data; }

  // Operations
  TYPE RemoveHead();
  TYPE RemoveTail();
  POSITION AddHead(ARG_TYPE newElement);
  POSITION AddTail(ARG_TYPE newElement);
  void AddHead(CList* pNewList);
  void AddTail(CList* pNewList);
  void RemoveAll();

  // A POSITION is the node's address, and NULL means an empty list or the end of an iteration.
  POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
  POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
  // The position moves on before the element is returned, and becomes NULL after the last one. The
  // returned element can therefore be removed without disturbing the loop, whereas removing the
  // one at rPosition would leave it stale.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* pNode = _Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* pNode = _Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* pNode = _Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* pNode = _Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
  }
  TYPE& GetAt(POSITION position) { return _Node(position)->data; }
  const TYPE& GetAt(POSITION position) const { return _Node(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { _Node(pos)->data = newElement; }
  void RemoveAt(POSITION position);

  POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
  POSITION FindIndex(INT_PTR nIndex) const;

  void Serialize(CArchive& ar) override;

 protected:
  CNode* m_pNodeHead;
  CNode* m_pNodeTail;
  INT_PTR m_nCount;
  // Spare nodes ready for NewNode. They point into m_pBlocks, so both must be cleared together.
  CNode* m_pNodeFree;
  struct CPlex* m_pBlocks;
  INT_PTR m_nBlockSize;

  CNode* NewNode(CNode* pPrev, CNode* pNext);
  void FreeNode(CNode* pNode);

 private:
  // Turns a POSITION back into its node. NULL and the start marker used by maps are rejected, but
  // a position whose node has been removed cannot be recognised here.
  static CNode* _Node(POSITION pos) {
    ENSURE(pos != NULL && pos != BEFORE_START_POSITION);
    return reinterpret_cast<CNode*>(pos);
  }
};

// Takes a node from the free list, adding a block when none is left. Only the new node's own links
// are set; the caller must still connect the neighbours and the head or tail.
template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(CNode* pPrev, CNode* pNext) {
  if (m_pNodeFree == NULL) {
    CPlex* pNewBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CNode));
    CNode* pNode = static_cast<CNode*>(pNewBlock->data());
    // Chained in reverse so that nodes are handed out in address order.
    pNode += m_nBlockSize - 1;
    for (INT_PTR i = m_nBlockSize - 1; i >= 0; i--, pNode--) {
      pNode->pNext = m_pNodeFree;
      m_pNodeFree = pNode;
    }
  }
  CNode* pNode = m_pNodeFree;
  m_pNodeFree = m_pNodeFree->pNext;
  pNode->pPrev = pPrev;
  pNode->pNext = pNext;
  // The data must be a live object on return, because callers assign the element to it.
  orvo_afx::ConstructRaw(&pNode->data, 1);
  m_nCount++;
  return pNode;
}

// The node must already be unlinked, with head and tail updated. When the last element goes,
// RemoveAll walks from m_pNodeHead, and a node still linked there would have its data destroyed
// twice.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode) {
  pNode->data.~TYPE();
  pNode->pNext = m_pNodeFree;
  m_pNodeFree = pNode;
  m_nCount--;
  if (m_nCount == 0) RemoveAll();  // an empty list gives its blocks back
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  // Destructors run over the linked nodes only, because spare nodes hold no data. This must come
  // before FreeDataChain, which releases plain memory and knows nothing of the elements.
  for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext) pNode->data.~TYPE();
  m_nCount = 0;
  m_pNodeHead = m_pNodeTail = m_pNodeFree = NULL;
  if (m_pBlocks != NULL) m_pBlocks->FreeDataChain();
  m_pBlocks = NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement) {
  // The element is copied before a node is taken, so a copy that throws leaves the list unchanged.
  TYPE temp(newElement);
  CNode* pNewNode = NewNode(NULL, m_pNodeHead);
  pNewNode->data = std::move(temp);
  if (m_pNodeHead != NULL) m_pNodeHead->pPrev = pNewNode;
  else m_pNodeTail = pNewNode;
  m_pNodeHead = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement) {
  TYPE temp(newElement);
  CNode* pNewNode = NewNode(m_pNodeTail, NULL);
  pNewNode->data = std::move(temp);
  if (m_pNodeTail != NULL) m_pNodeTail->pNext = pNewNode;
  else m_pNodeHead = pNewNode;
  m_pNodeTail = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList) {
  ENSURE(pNewList != NULL && pNewList != this);
  // Walking the source from its tail keeps its order: adding 1 2 in front of 3 4 gives 1 2 3 4.
  // Elements are copied and the source list stays as it is.
  POSITION pos = pNewList->GetTailPosition();
  while (pos != NULL) AddHead(pNewList->GetPrev(pos));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList) {
  ENSURE(pNewList != NULL && pNewList != this);
  POSITION pos = pNewList->GetHeadPosition();
  while (pos != NULL) AddTail(pNewList->GetNext(pos));
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  ENSURE(m_pNodeHead != NULL);
  CNode* pOldNode = m_pNodeHead;
  // The value is moved out first, because FreeNode destroys the data and may release the whole
  // block when this was the last element.
  TYPE returnValue = std::move(pOldNode->data);
  m_pNodeHead = pOldNode->pNext;
  if (m_pNodeHead != NULL) m_pNodeHead->pPrev = NULL;
  else m_pNodeTail = NULL;
  FreeNode(pOldNode);
  return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  ENSURE(m_pNodeTail != NULL);
  CNode* pOldNode = m_pNodeTail;
  TYPE returnValue = std::move(pOldNode->data);
  m_pNodeTail = pOldNode->pPrev;
  if (m_pNodeTail != NULL) m_pNodeTail->pNext = NULL;
  else m_pNodeHead = NULL;
  FreeNode(pOldNode);
  return returnValue;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
  // With no position the element goes to the head; InsertAfter sends it to the tail instead.
  if (position == NULL) return AddHead(newElement);
  TYPE temp(newElement);
  CNode* pOldNode = _Node(position);
  // The new node takes its links from the old node before that node's pPrev is changed; in the
  // opposite order it would point back to itself.
  CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
  pNewNode->data = std::move(temp);
  if (pOldNode->pPrev != NULL) pOldNode->pPrev->pNext = pNewNode;
  else m_pNodeHead = pNewNode;
  pOldNode->pPrev = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
  if (position == NULL) return AddTail(newElement);
  TYPE temp(newElement);
  CNode* pOldNode = _Node(position);
  CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
  pNewNode->data = std::move(temp);
  if (pOldNode->pNext != NULL) pOldNode->pNext->pPrev = pNewNode;
  else m_pNodeTail = pNewNode;
  pOldNode->pNext = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  CNode* pOldNode = _Node(position);
  // The head and tail tests are independent, so removing the sole element updates both ends to
  // NULL before FreeNode sees a count of 0.
  if (pOldNode == m_pNodeHead) m_pNodeHead = pOldNode->pNext;
  else pOldNode->pPrev->pNext = pOldNode->pNext;
  if (pOldNode == m_pNodeTail) m_pNodeTail = pOldNode->pPrev;
  else pOldNode->pNext->pPrev = pOldNode->pPrev;
  FreeNode(pOldNode);
}

// Counts along the chain from the head, so the cost rises with the index. An index outside the
// list gives NULL, not an exception.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return NULL;
  CNode* pNode = m_pNodeHead;
  while (nIndex--) pNode = pNode->pNext;
  return reinterpret_cast<POSITION>(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  // The search begins behind startAfter, so passing the last result back in finds the next equal
  // element, and NULL starts at the head.
  CNode* pNode = startAfter == NULL ? m_pNodeHead : _Node(startAfter)->pNext;
  for (; pNode != NULL; pNode = pNode->pNext) {
    if (CompareElements<TYPE>(&pNode->data, &searchValue)) return reinterpret_cast<POSITION>(pNode);
  }
  return NULL;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext) SerializeElements<TYPE>(ar, &pNode->data, 1);
  } else {
    // Loaded elements are appended to those already present, so a caller who wants a replacement
    // must empty the list first. The count only drives the loop and reserves no memory in advance.
    DWORD_PTR nNewCount = ar.ReadCount();
    while (nNewCount--) {
      TYPE newData[1];
      SerializeElements<TYPE>(ar, newData, 1);
      AddTail(newData[0]);
    }
  }
}

/////////////////////////////////////////////////////////////////////////////
// CMap

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  // Key and value of one association (PLookup, PGetFirstAssoc).
  class CPair {
   public:
    // The key is const because its hash decides the bucket; changing it in place would make the
    // association unreachable by lookup.
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval) {}
  };

 protected:
  // The real node behind each CPair that the map hands out, which is why PGetNextAssoc may cast a
  // pair back to it. Associations do not move when the table is resized, so a pair pointer stays
  // valid until its key is removed.
  class CAssoc : public CPair {
    friend class CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>;
    CAssoc* pNext;
    // Keeping the full hash lets InitHashTable and _Next find the bucket without hashing the key
    // again.
    UINT nHashValue;  // the key's full hash; bucket = nHashValue % table size

   public:
    explicit CAssoc(ARG_KEY key) : CPair(key), pNext(NULL), nHashValue(0) {}
  };

 public:
  // CTypedPtrMap uses these names to declare variables of the base map's own types.
  typedef KEY BASE_KEY;
  typedef ARG_KEY BASE_ARG_KEY;
  typedef VALUE BASE_VALUE;
  typedef ARG_VALUE BASE_ARG_VALUE;

  explicit CMap(INT_PTR nBlockSize = 10)
      : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_pFreeList(NULL), m_pBlocks(NULL),
        m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CMap() override { RemoveAll(); }

  // Attributes
  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // rValue is left untouched when the key is missing, so a caller can set a default beforehand.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    if (pAssoc == NULL) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const {
    UINT nHashBucket, nHashValue;
    return GetAssocAt(key, nHashBucket, nHashValue);
  }
  CPair* PLookup(ARG_KEY key) {
    UINT nHashBucket, nHashValue;
    return GetAssocAt(key, nHashBucket, nHashValue);
  }

  // Operations
  VALUE& operator[](ARG_KEY key);
  // Goes through operator[], so a new key is first inserted with a default value and then
  // assigned; an existing key gets its value replaced.
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  // The start is a marker, not a node; GetNextAssoc looks up the first association when it meets
  // it. An empty map gives NULL, so a loop on the position does not begin.
  POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
  const CPair* PGetFirstAssoc() const;
  CPair* PGetFirstAssoc();
  const CPair* PGetNextAssoc(const CPair* pAssoc) const;
  CPair* PGetNextAssoc(const CPair* pAssoc);

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // Sets the number of buckets (a prime such as 17 is usual). Unlike MFC,
  // associations already present are moved into the new table.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

  void Serialize(CArchive& ar) override;

 protected:
  CAssoc** m_pHashTable;
  UINT m_nHashTableSize;
  INT_PTR m_nCount;
  CAssoc* m_pFreeList;
  struct CPlex* m_pBlocks;
  INT_PTR m_nBlockSize;

  CAssoc* NewAssoc(ARG_KEY key);
  void FreeAssoc(CAssoc* pAssoc);
  CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const;
  CAssoc* _FirstInBucketsFrom(UINT nBucket) const {
    if (m_pHashTable == NULL) return NULL;
    for (; nBucket < m_nHashTableSize; nBucket++) {
      if (m_pHashTable[nBucket] != NULL) return m_pHashTable[nBucket];
    }
    return NULL;
  }
  // Follows the chain, then the later buckets. An association with hash 3299 in a table of 17 sits
  // in bucket 1, so the search goes on from bucket 2. After the last bucket the start equals the
  // table size and the result is NULL.
  CAssoc* _Next(const CAssoc* pAssoc) const {
    if (pAssoc->pNext != NULL) return pAssoc->pNext;
    return _FirstInBucketsFrom(pAssoc->nHashValue % m_nHashTableSize + 1);
  }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  // The bucket is found by a remainder, so a size of 0 would divide by zero.
  if (nHashSize == 0) AfxThrowInvalidArgException();
  CAssoc** pOld = m_pHashTable;
  UINT nOldSize = m_nHashTableSize;
  m_pHashTable = NULL;
  // An empty map without bAllocNow just records the size, and the table is then created by the
  // first insertion. With associations present a table is needed at once to hold them.
  if (bAllocNow || m_nCount != 0) {
    CAssoc** pNew = new (std::nothrow) CAssoc*[nHashSize];
    if (pNew == NULL) {
      // The old table goes back and the size has not been changed yet, so the map keeps working
      // after the exception.
      m_pHashTable = pOld;
      AfxThrowMemoryException();
    }
    std::memset(pNew, 0, sizeof(CAssoc*) * nHashSize);
    m_pHashTable = pNew;
  }
  m_nHashTableSize = nHashSize;
  if (pOld != NULL) {
    // Re-bucket in the old iteration order, each to the head of its bucket.
    for (UINT b = 0; b < nOldSize; b++) {
      for (CAssoc* p = pOld[b]; p != NULL;) {
        // The next link is saved first, because relinking overwrites pNext. Putting each
        // association at the head can reverse the order inside a bucket, so iteration order may
        // differ after a resize.
        CAssoc* pNext = p->pNext;
        UINT nBucket = p->nHashValue % m_nHashTableSize;
        p->pNext = m_pHashTable[nBucket];
        m_pHashTable[nBucket] = p;
        p = pNext;
      }
    }
    delete[] pOld;
  }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable != NULL) {
    // Destructors must run while the table still exists, since the chains are the only way to tell
    // live associations from spare ones. The chosen table size is kept for the next insertion.
    for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
      for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) pAssoc->CAssoc::~CAssoc();
    }
    delete[] m_pHashTable;
    m_pHashTable = NULL;
  }
  m_nCount = 0;
  m_pFreeList = NULL;
  if (m_pBlocks != NULL) m_pBlocks->FreeDataChain();
  m_pBlocks = NULL;
}

// Builds an association that is counted but not yet in a bucket; operator[] must still set its
// hash and link it in. Spare nodes are chained from the end of the block, so they are handed out
// in address order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key) {
  if (m_pFreeList == NULL) {
    CPlex* newBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CAssoc));
    CAssoc* pAssoc = static_cast<CAssoc*>(newBlock->data());
    pAssoc += m_nBlockSize - 1;
    for (INT_PTR i = m_nBlockSize - 1; i >= 0; i--, pAssoc--) {
      pAssoc->pNext = m_pFreeList;
      m_pFreeList = pAssoc;
    }
  }
  CAssoc* pAssoc = m_pFreeList;
  // The next spare node is read before the memory is cleared, because the zero fill also wipes
  // pNext. The fill is there because the constructor gives value no initialiser.
  CAssoc* pNextFree = pAssoc->pNext;
  std::memset(static_cast<void*>(pAssoc), 0, sizeof(CAssoc));
  ::new (static_cast<void*>(pAssoc)) CAssoc(key);
  m_pFreeList = pNextFree;
  m_nCount++;
  return pAssoc;
}

// Expects the association to be out of its chain already. Removing the last one calls RemoveAll,
// which deletes the table too, so callers must not touch the table afterwards.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc) {
  pAssoc->CAssoc::~CAssoc();
  pAssoc->pNext = m_pFreeList;
  m_pFreeList = pAssoc;
  m_nCount--;
  if (m_nCount == 0) RemoveAll();  // an empty map gives its blocks back
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(
    ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const {
  // Bucket and hash are set even when nothing is found, so that operator[] can insert without
  // hashing again. Keys that compare equal must also hash equal, or they are never matched.
  nHashValue = HashKey<ARG_KEY>(key);
  nHashBucket = nHashValue % m_nHashTableSize;
  if (m_pHashTable == NULL) return NULL;
  for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
    // The stored hash is checked first, which spares the key comparison for most other keys that
    // merely share the bucket.
    if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) return pAssoc;
  }
  return NULL;
}

// A missing key is inserted with a default value, so reading through this operator can enlarge the
// map; Lookup and PLookup do not. The reference stays valid until the key is removed.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  UINT nHashBucket, nHashValue;
  CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
  if (pAssoc == NULL) {
    // The table gets the recorded size, so the bucket computed above still applies.
    if (m_pHashTable == NULL) InitHashTable(m_nHashTableSize);
    pAssoc = NewAssoc(key);
    pAssoc->nHashValue = nHashValue;
    pAssoc->pNext = m_pHashTable[nHashBucket];
    m_pHashTable[nHashBucket] = pAssoc;
  }
  return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_pHashTable == NULL) return FALSE;
  UINT nHashValue = HashKey<ARG_KEY>(key);
  // Points to the link that leads to the current association, whether that is the table slot or a
  // predecessor's pNext. The head of a chain therefore needs no separate case.
  CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
  for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != NULL; pAssoc = pAssoc->pNext) {
    if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) {
      *ppAssocPrev = pAssoc->pNext;
      // This may have deleted the table along with the last association, so the method returns at
      // once without following another link.
      FreeAssoc(pAssoc);
      return TRUE;
    }
    ppAssocPrev = &pAssoc->pNext;
  }
  return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
  // Calling again after the position has become NULL throws, so loops must test the position
  // before each call.
  ENSURE(m_pHashTable != NULL && rNextPosition != NULL);
  CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
  if (rNextPosition == BEFORE_START_POSITION) pAssocRet = _FirstInBucketsFrom(0);
  ENSURE(pAssocRet != NULL);
  // The successor is found before the pair is returned, so the caller may remove the returned key
  // and carry on. Removing the key that comes next would leave the position stale.
  rNextPosition = reinterpret_cast<POSITION>(_Next(pAssocRet));
  rKey = pAssocRet->key;
  rValue = pAssocRet->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetFirstAssoc() const {
  return m_nCount == 0 ? NULL : _FirstInBucketsFrom(0);
}
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetFirstAssoc() {
  return m_nCount == 0 ? NULL : _FirstInBucketsFrom(0);
}
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetNextAssoc(
    const CPair* pPairRet) const {
  ENSURE(pPairRet != NULL);
  // The next pair is reached through the given one, so a caller who removes pairs while walking
  // must fetch the next pair before removing the current one.
  return _Next(static_cast<const CAssoc*>(pPairRet));
}
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetNextAssoc(
    const CPair* pPairRet) {
  ENSURE(pPairRet != NULL);
  return _Next(static_cast<const CAssoc*>(pPairRet));
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    if (m_nCount == 0) return;
    for (CAssoc* pAssoc = _FirstInBucketsFrom(0); pAssoc != NULL; pAssoc = _Next(pAssoc)) {
      // SerializeElements takes a non-const pointer because it serves both directions; while
      // storing, the key is just read.
      KEY* pKey = const_cast<KEY*>(&pAssoc->key);
      SerializeElements<KEY>(ar, pKey, 1);
      SerializeElements<VALUE>(ar, &pAssoc->value, 1);
    }
  } else {
    DWORD_PTR nNewCount = ar.ReadCount();
    while (nNewCount--) {
      KEY newKey[1];
      VALUE newValue[1];
      SerializeElements<KEY>(ar, newKey, 1);
      SerializeElements<VALUE>(ar, newValue, 1);
      // Loaded pairs are merged into the present contents, and a key that already exists gets the
      // new value. Insertion at the bucket head means a chain stored as B, A comes back as A, B in
      // an empty map of the same table size.
      SetAt(newKey[0], newValue[0]);
    }
  }
}

/////////////////////////////////////////////////////////////////////////////
// Typed pointer collections over CPtrArray/CObArray, CPtrList/CObList and
// the pointer maps.

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  // The casts are unchecked, so the array must hold nothing but pointers that really are of type
  // TYPE. The wrapper adds no data of its own.
  TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
  // Treats the stored pointer slot itself as a TYPE, so assigning through the reference changes
  // the array. TYPE must therefore be a pointer with the same representation as the base element.
  TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray<BASE_CLASS, TYPE>& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray<BASE_CLASS, TYPE>& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  // The non-const forms return the node's own slot as a TYPE reference, and the const forms return
  // a pointer by value. Both forward to the base class, which does the checking and linking.
  TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
  TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
  TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
  TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
  TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
  TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
  TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
  TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
  TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
  TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
  TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
  TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  // A method declared here hides base overloads of the same name, so one that takes a whole list
  // has to be called with the base class named.
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
  POSITION Find(TYPE searchValue, POSITION startAfter = NULL) const { return BASE_CLASS::Find(searchValue, startAfter); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
 public:
  explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
    // The base map fills a variable of its own value type, which is then cast. rValue is written
    // only when the key was found.
    typename BASE_CLASS::BASE_VALUE v;
    if (!BASE_CLASS::Lookup(key, v)) return FALSE;
    rValue = (VALUE)v;
    return TRUE;
  }
  // As in the base map, a missing key may be inserted by this call; the reference is the stored
  // slot seen as a VALUE.
  VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    // Key and value are received in the base types first, because the base method needs references
    // to exactly those types.
    typename BASE_CLASS::BASE_KEY k;
    typename BASE_CLASS::BASE_VALUE v;
    BASE_CLASS::GetNextAssoc(rPosition, k, v);
    rKey = (KEY)k;
    rValue = (VALUE)v;
  }
};

#endif  // ORVO_AFXTEMPL_H
