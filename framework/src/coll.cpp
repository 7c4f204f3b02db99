// Run-time classes of the named collections and the stored form of the
// object collections.
#include "afxcoll.h"

// Registers the run-time classes of the collections and moves the object collections through a
// CArchive. Each Serialize calls the base class, then writes a count and its elements, or reads
// them back in the same order. Objects pass through the archive's operators, so an object held
// twice is stored once and both places share it after loading.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

void CObArray::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    for (INT_PTR i = 0; i < m_nSize; i++) ar << m_pData[i];
  } else {
    // Grows as objects arrive: the stored count is not trusted.
    DWORD_PTR nCount = ar.ReadCount();
    // Replaces the old contents; the objects they pointed to are not deleted here.
    RemoveAll();
    for (DWORD_PTR i = 0; i < nCount; i++) {
      CObject* pOb = NULL;
      ar >> pOb;
      Add(pOb);
    }
  }
}

// Written from head to tail and loaded with AddTail, so the order is kept. Loading adds to the
// elements already in the list.
void CObList::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext) ar << pNode->data;
  } else {
    DWORD_PTR nNewCount = ar.ReadCount();
    // A count of 0 skips the loop. If the data runs out first, the archive throws, and what was
    // added stays.
    while (nNewCount--) {
      CObject* newData = NULL;
      ar >> newData;
      AddTail(newData);
    }
  }
}

void CMapWordToOb::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    // With no elements there is no association to start from, so the count alone is stored.
    if (m_nCount == 0) return;
    for (CAssoc* pAssoc = _FirstInBucketsFrom(0); pAssoc != NULL; pAssoc = _Next(pAssoc)) {
      ar << pAssoc->key;
      ar << pAssoc->value;
    }
  } else {
    DWORD_PTR nNewCount = ar.ReadCount();
    while (nNewCount--) {
      WORD newKey = 0;
      CObject* newValue = NULL;
      // Key before value, as they were written; swapping the two would misread the rest of the
      // stream.
      ar >> newKey;
      ar >> newValue;
      SetAt(newKey, newValue);
    }
  }
}

// Like CMapWordToOb, but the keys are stored as counted strings. The pairs follow bucket order, so
// the order in the stream carries no meaning.
void CMapStringToOb::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    if (m_nCount == 0) return;
    for (CAssoc* pAssoc = _FirstInBucketsFrom(0); pAssoc != NULL; pAssoc = _Next(pAssoc)) {
      ar << pAssoc->key;
      ar << pAssoc->value;
    }
  } else {
    DWORD_PTR nNewCount = ar.ReadCount();
    while (nNewCount--) {
      CString newKey;
      CObject* newValue = NULL;
      ar >> newKey;
      ar >> newValue;
      SetAt(newKey, newValue);
    }
  }
}
