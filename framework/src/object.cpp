// CObject and run-time classes: kind tests, creation, the class list.
#include "afx.h"

#include <cstring>
#include <mutex>

namespace {

// Head of the list of registered classes. Registration happens during static
// initialisation; the lock covers classes registered later (modules loaded
// at run time) against concurrent lookups.
AFX_CLASSINIT* g_pFirstClass = nullptr;

std::mutex& ClassListLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr, nullptr};

CObject::~CObject() {}

CRuntimeClass* CObject::GetRuntimeClass() const { return _RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive& ar) { (void)ar; }

void CObject::AssertValid() const { ASSERT(this != NULL); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  if (pObject != nullptr && pObject->IsKindOf(pClass)) return pObject;
  return nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CObject* CRuntimeClass::CreateObject() {
  if (m_pfnCreateObject == nullptr) {
    TRACE("Error: Trying to create object which is not DECLARE_DYNCREATE or DECLARE_SERIAL: %s.\n",
          m_lpszClassName);
    return nullptr;
  }
  return (*m_pfnCreateObject)();
}

void AFXAPI AfxClassInit(CRuntimeClass* pNewClass) {
  // Classes registered without a static AFX_CLASSINIT get a node that lives
  // as long as the process.
  new AFX_CLASSINIT(pNewClass);
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass), m_pNext(nullptr) {
  std::lock_guard<std::mutex> hold(ClassListLock());
  m_pNext = g_pFirstClass;
  g_pFirstClass = this;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  if (std::strcmp(lpszClassName, "CObject") == 0) return _RUNTIME_CLASS(CObject);
  std::lock_guard<std::mutex> hold(ClassListLock());
  for (AFX_CLASSINIT* p = g_pFirstClass; p != nullptr; p = p->m_pNext) {
    if (std::strcmp(p->m_pClass->m_lpszClassName, lpszClassName) == 0) return p->m_pClass;
  }
  return nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* pClass = FromName(lpszClassName);
  if (pClass == nullptr) {
    TRACE("Warning: Cannot find %s CRuntimeClass.  Class not defined.\n", lpszClassName);
    return nullptr;
  }
  return pClass->CreateObject();
}

void CRuntimeClass::Store(CArchive& ar) const {
  WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
  ar << static_cast<WORD>(m_wSchema) << nLen;
  ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD wSchema = 0;
  WORD nLen = 0;
  char szClassName[64];
  ar >> wSchema;
  *pwSchemaNum = wSchema;
  ar >> nLen;
  // Class names longer than MFC's 64-byte buffer are refused, as MFC does.
  if (nLen >= sizeof(szClassName) || ar.Read(szClassName, nLen) != nLen) return nullptr;
  szClassName[nLen] = 0;
  CRuntimeClass* pClass = FromName(szClassName);
  if (pClass == nullptr) TRACE("Warning: Cannot load %s from archive.  Class not defined.\n", szClassName);
  return pClass;
}
