// Our ATL-compatible layer, COM objects: object roots, COM maps, the object
// classes that give an implementation its IUnknown, class factories, the
// coclass helper, IDispatch over a type library and IProvideClassInfo2.
//
// Classes in this file:
//   _ATL_INTMAP_ENTRY, BEGIN_COM_MAP ...     interface tables for QueryInterface
//   CComObjectRootEx<ThreadModel>            reference count / outer unknown
//   CComObject<T>                            a stand-alone object
//   CComContainedObject<T>, CComAggObject<T> an object inside an aggregate
//   CComCreator<T>                           creation for the object map
//   CComClassFactory                         IClassFactory over a creator
//   CComCoClass<T, pclsid>                   coclass identity and registration
//   CComTypeInfoHolder                       type information, loaded once
//   IDispatchImpl<T, piid, plibid, ...>      a dual interface's IDispatch
//   IProvideClassInfo2Impl<...>              the coclass's type information
//   OBJECT_ENTRY_AUTO                        an object-map entry
#pragma once

#include <cstddef>
#include <ocidl.h>

#include <new>

#include "atlbase.h"

namespace ATL {

struct _ATL_INTMAP_ENTRY {
  const IID* piid;
  DWORD_PTR dw;  // offset of the interface in the class
};

// Offset of a base interface inside a class.
#define offsetofclass(base, derived) \
  (reinterpret_cast<DWORD_PTR>(static_cast<base*>(reinterpret_cast<derived*>(8))) - 8)

HRESULT WINAPI AtlInternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* entries,
                                         REFIID iid, void** ppv);

template <class ThreadModel>
class CComObjectRootEx {
 public:
  CComObjectRootEx() : m_dwRef(0) {}

  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
  ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
  ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
  HRESULT OuterQueryInterface(REFIID iid, void** ppv) {
    return m_pOuterUnknown->QueryInterface(iid, ppv);
  }
  void SetVoid(void*) {}
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}

  static HRESULT WINAPI InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* entries,
                                               REFIID iid, void** ppv) {
    return AtlInternalQueryInterface(pThis, entries, iid, ppv);
  }

  union {
    LONG m_dwRef;                // own count (stand-alone object)
    IUnknown* m_pOuterUnknown;   // the aggregate's unknown (contained object)
  };
};

#define BEGIN_COM_MAP(x)                                                         \
 public:                                                                         \
  typedef x _ComMapClass;                                                        \
  HRESULT _InternalQueryInterface(REFIID iid, void** ppv) {                      \
    return this->InternalQueryInterface(this, _GetEntries(), iid, ppv);          \
  }                                                                              \
  IUnknown* GetUnknown() {                                                       \
    return reinterpret_cast<IUnknown*>(reinterpret_cast<char*>(this) +          \
                                       _GetEntries()->dw);                       \
  }                                                                              \
  static const ::ATL::_ATL_INTMAP_ENTRY* _GetEntries() {                         \
    static const ::ATL::_ATL_INTMAP_ENTRY _entries[] = {
#define COM_INTERFACE_ENTRY_IID(iid, x) {&iid, offsetofclass(x, _ComMapClass)},
#define COM_INTERFACE_ENTRY(x) {&__uuidof(x), offsetofclass(x, _ComMapClass)},
// An interface reached through one of several bases that derive from it.
#define COM_INTERFACE_ENTRY2(x, x2)                                              \
  {&__uuidof(x), reinterpret_cast<DWORD_PTR>(static_cast<x*>(static_cast<x2*>(  \
                     reinterpret_cast<_ComMapClass*>(8)))) - 8},
#define END_COM_MAP()                                                            \
  {nullptr, 0}                                                                   \
  };                                                                             \
  return _entries;                                                               \
  }                                                                              \
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;                                  \
  virtual ULONG STDMETHODCALLTYPE Release() = 0;                                 \
  STDMETHOD(QueryInterface)(REFIID, void**) = 0;

// A stand-alone object: its own reference count; the module stays loaded
// while it lives.
template <class Base>
class CComObject : public Base {
 public:
  CComObject() { _pAtlModule->Lock(); }
  ~CComObject() {
    this->m_dwRef = -(LONG_MAX / 2);  // a stray AddRef in FinalRelease cannot resurrect
    this->FinalRelease();
    _pAtlModule->Unlock();
  }
  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG left = this->InternalRelease();
    if (left == 0) delete this;
    return left;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** ppv) override {
    return this->_InternalQueryInterface(iid, ppv);
  }

  // A new object with no references yet, FinalConstruct done.
  static HRESULT WINAPI CreateInstance(CComObject<Base>** pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    auto* p = new (std::nothrow) CComObject<Base>();
    if (!p) return E_OUTOFMEMORY;
    p->InternalAddRef();
    HRESULT hr = p->FinalConstruct();
    p->InternalRelease();
    if (FAILED(hr)) {
      delete p;
      return hr;
    }
    *pp = p;
    return S_OK;
  }
};

// The implementation inside an aggregate: its IUnknown is the outer one.
template <class Base>
class CComContainedObject : public Base {
 public:
  explicit CComContainedObject(IUnknown* outer) { this->m_pOuterUnknown = outer; }
  STDMETHOD_(ULONG, AddRef)() override { return this->OuterAddRef(); }
  STDMETHOD_(ULONG, Release)() override { return this->OuterRelease(); }
  STDMETHOD(QueryInterface)(REFIID iid, void** ppv) override {
    return this->OuterQueryInterface(iid, ppv);
  }
};

// The aggregated object's own (non-delegating) IUnknown.
template <class Contained>
class CComAggObject : public IUnknown {
 public:
  explicit CComAggObject(IUnknown* outer) : m_contained(outer) { _pAtlModule->Lock(); }
  virtual ~CComAggObject() {
    m_dwRef = -(LONG_MAX / 2);
    m_contained.FinalRelease();
    _pAtlModule->Unlock();
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&m_dwRef)); }
  STDMETHOD_(ULONG, Release)() override {
    LONG left = InterlockedDecrement(&m_dwRef);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (InlineIsEqualGUID(iid, IID_IUnknown)) {
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return m_contained._InternalQueryInterface(iid, ppv);
  }
  HRESULT FinalConstruct() { return m_contained.FinalConstruct(); }

  LONG m_dwRef = 0;
  CComContainedObject<Contained> m_contained;
};

// Creation for the object map: aggregated when an outer unknown is given
// (which may only ask for IUnknown), stand-alone otherwise.
template <class T>
class CComCreator {
 public:
  static HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) {
      if (!InlineIsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
      auto* p = new (std::nothrow) CComAggObject<T>(outer);
      if (!p) return E_OUTOFMEMORY;
      p->AddRef();
      HRESULT hr = p->FinalConstruct();
      if (SUCCEEDED(hr)) hr = p->QueryInterface(riid, ppv);
      p->Release();
      return hr;
    }
    CComObject<T>* p = nullptr;
    HRESULT hr = CComObject<T>::CreateInstance(&p);
    if (FAILED(hr)) return hr;
    p->AddRef();
    hr = p->QueryInterface(riid, ppv);
    p->Release();
    return hr;
  }
};

// IClassFactory for one coclass; keeps the module loaded while it lives.
class CComClassFactory : public IClassFactory {
 public:
  using Creator = HRESULT(WINAPI*)(IUnknown*, REFIID, void**);
  explicit CComClassFactory(Creator creator) : m_creator(creator) { _pAtlModule->Lock(); }
  virtual ~CComClassFactory() { _pAtlModule->Unlock(); }

  STDMETHOD(QueryInterface)(REFIID iid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** ppv) override;
  STDMETHOD(LockServer)(BOOL lock) override;

 private:
  LONG m_dwRef = 0;
  Creator m_creator;
};

template <class T, const CLSID* pclsid>
class CComCoClass {
 public:
  static const CLSID& WINAPI GetObjectCLSID() { return *pclsid; }
  // The control's OLE status for %OLEMISC%; DECLARE_OLEMISC_STATUS replaces it.
  static DWORD _GetMiscStatus() { return 0; }
};

#define DECLARE_OLEMISC_STATUS(x) \
  static DWORD _GetMiscStatus() { return x; }

// The coclass's script: %MODULE%, %APPID% and %OLEMISC%.
HRESULT WINAPI AtlUpdateClassRegistry(UINT id, BOOL bRegister, DWORD misc_status);
#define DECLARE_REGISTRY_RESOURCEID(x)                               \
  static HRESULT WINAPI UpdateRegistry(BOOL bRegister) {             \
    return ::ATL::AtlUpdateClassRegistry(x, bRegister, _GetMiscStatus()); \
  }

#define DECLARE_NOT_AGGREGATABLE(x)
#define DECLARE_AGGREGATABLE(x)
#define DECLARE_PROTECT_FINAL_CONSTRUCT()

// Links a coclass into the object map while static objects are built.
template <class T>
class CAtlObjectEntry {
 public:
  explicit CAtlObjectEntry(const CLSID* clsid) {
    m_entry.pclsid = clsid;
    m_entry.pfnUpdateRegistry = &T::UpdateRegistry;
    m_entry.pfnCreateInstance = &CComCreator<T>::CreateInstance;
    m_entry.pNext = nullptr;
    CAtlModule::AddObjectEntry(&m_entry);
  }

 private:
  _ATL_OBJMAP_ENTRY m_entry;
};
#define OBJECT_ENTRY_AUTO(clsid, class) \
  static ::ATL::CAtlObjectEntry<class> __objMap_##class(&clsid);

// Type information of one interface or coclass in a type library, loaded on
// first use under the module's type-information lock.
class CComTypeInfoHolder {
 public:
  CComTypeInfoHolder(const GUID* guid, const GUID* libid, WORD major, WORD minor)
      : m_pguid(guid), m_plibid(libid), m_wMajor(major), m_wMinor(minor) {}
  HRESULT GetTI(ITypeInfo** info);
  HRESULT GetTypeInfo(UINT itinfo, LCID, ITypeInfo** info);
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids);
  HRESULT Invoke(IDispatch* self, DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* excep, UINT* arg_err);

 private:
  const GUID* m_pguid;
  const GUID* m_plibid;
  WORD m_wMajor, m_wMinor;
  ITypeInfo* m_pInfo = nullptr;  // kept for the module's life
};

template <class T, const IID* piid, const GUID* plibid, WORD wMajor = 1, WORD wMinor = 0>
class IDispatchImpl : public T {
 public:
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT itinfo, LCID lcid, ITypeInfo** info) override {
    return _tih.GetTypeInfo(itinfo, lcid, info);
  }
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                           DISPID* ids) override {
    return _tih.GetIDsOfNames(riid, names, count, lcid, ids);
  }
  STDMETHOD(Invoke)(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                    VARIANT* result, EXCEPINFO* excep, UINT* arg_err) override {
    return _tih.Invoke(static_cast<IDispatch*>(this), id, riid, lcid, flags, params, result,
                       excep, arg_err);
  }

 protected:
  static CComTypeInfoHolder _tih;
};
template <class T, const IID* piid, const GUID* plibid, WORD wMajor, WORD wMinor>
CComTypeInfoHolder IDispatchImpl<T, piid, plibid, wMajor, wMinor>::_tih(piid, plibid, wMajor,
                                                                        wMinor);

template <const CLSID* pcoclsid, const IID* psrcid, const GUID* plibid, WORD wMajor = 1,
          WORD wMinor = 0>
class IProvideClassInfo2Impl : public IProvideClassInfo2 {
 public:
  STDMETHOD(GetClassInfo)(ITypeInfo** info) override { return _tih.GetTypeInfo(0, 0, info); }
  STDMETHOD(GetGUID)(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    if (psrcid) *guid = *psrcid;
    return psrcid ? S_OK : E_FAIL;
  }

 protected:
  static CComTypeInfoHolder _tih;
};
template <const CLSID* pcoclsid, const IID* psrcid, const GUID* plibid, WORD wMajor, WORD wMinor>
CComTypeInfoHolder IProvideClassInfo2Impl<pcoclsid, psrcid, plibid, wMajor, wMinor>::_tih(
    pcoclsid, plibid, wMajor, wMinor);

}  // namespace ATL
