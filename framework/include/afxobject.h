// CObject and run-time class information.
//
// Classes in this file: CRuntimeClass, CObject, AFX_CLASSINIT.
// Macros: DECLARE/IMPLEMENT_DYNAMIC, DECLARE/IMPLEMENT_DYNCREATE,
// DECLARE/IMPLEMENT_SERIAL, RUNTIME_CLASS, ASSERT_KINDOF, STATIC_DOWNCAST.
//
// Every class implemented with one of the IMPLEMENT_ macros is entered in a
// process-wide list at static initialisation, so that it can be found and
// created by name (CRuntimeClass::FromName / CreateObject(name)). Archives
// create objects by name only for serialisable classes (schema other than
// 0xFFFF), as MFC does.
#ifndef ORVO_AFXOBJECT_H
#define ORVO_AFXOBJECT_H

#include "afxdefs.h"

class CObject;
class CArchive;
struct CRuntimeClass;

#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass {
  // Attributes
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // schema number of the loaded class; 0xFFFF = not serialisable
  CObject*(PASCAL* m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // Operations
  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // Lookup and creation by class name among the registered classes.
  static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
  static CObject* PASCAL CreateObject(LPCSTR lpszClassName);

  // Implementation: archive form {WORD schema, WORD length, name bytes}.
  void Store(CArchive& ar) const;
  static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);

  // Unused: kept for MFC's layout (the list is linked through AFX_CLASSINIT).
  CRuntimeClass* m_pNextClass;
  const struct AFX_CLASSINIT* m_pClassInit;
};

// Registers a run-time class in the process-wide list (static object; the
// list is linked through these objects, the class data stays read-only).
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
  CRuntimeClass* m_pClass;
  AFX_CLASSINIT* m_pNext;
};
void AFXAPI AfxClassInit(CRuntimeClass* pNewClass);

class AFX_NOVTABLE CObject {
 public:
  // Object model: the run-time class query, the deleting destructor and the
  // serialisation hook, in this order.
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = 0;

 protected:
  CObject() {}

 private:
  CObject(const CObject& objectSrc) = delete;
  void operator=(const CObject& objectSrc) = delete;

 public:
  BOOL IsSerializable() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;

  static const CRuntimeClass classCObject;
};

#define _RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))
#define RUNTIME_CLASS(class_name) _RUNTIME_CLASS(class_name)

#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define ASSERT_VALID(pOb) ((void)0)

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
  (class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// The run-time class query is declared without `override` so that classes
// written either way compile; clang's consistency warning is silenced for
// this one declaration.
#ifdef __clang__
#define _AFX_OVERRIDE_WARNING_OFF \
  _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define _AFX_OVERRIDE_WARNING_ON _Pragma("clang diagnostic pop")
#else
#define _AFX_OVERRIDE_WARNING_OFF
#define _AFX_OVERRIDE_WARNING_ON
#endif

#define DECLARE_DYNAMIC(class_name) \
 public: \
  static const CRuntimeClass class##class_name; \
  _AFX_OVERRIDE_WARNING_OFF \
  virtual CRuntimeClass* GetRuntimeClass() const; \
  _AFX_OVERRIDE_WARNING_ON

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name) \
  static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name) \
  friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
  const CRuntimeClass class_name::class##class_name = { \
      #class_name, sizeof(class class_name), wSchema, pfnNew, \
      RUNTIME_CLASS(base_class_name), nullptr, nullptr}; \
  static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name)); \
  [[maybe_unused]] CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
  [[maybe_unused]] CObject* PASCAL class_name::CreateObject() { return new class_name; } \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
  [[maybe_unused]] CObject* PASCAL class_name::CreateObject() { return new class_name; } \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
  CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) { \
    pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name)); \
    return ar; \
  }

#endif  // ORVO_AFXOBJECT_H
