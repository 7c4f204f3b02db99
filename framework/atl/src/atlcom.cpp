// COM map look-up, the class factory and type information.
#include "atlcom.h"

namespace ATL {

// Searches a map that ends at an entry with a null piid. The dw of an entry is the byte offset
// from pThis to that interface's subobject, so pThis must be the address the offsets were computed
// from.
HRESULT WINAPI AtlInternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* entries,
                                         REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!pThis || !entries || !entries->piid) return E_INVALIDARG;
  // IUnknown is the first interface of the map.
  if (InlineIsEqualGUID(iid, IID_IUnknown)) {
    // COM compares objects by their IUnknown pointer, so this query has to give the same address
    // each time; taking the first entry ensures that.
    auto* unknown = reinterpret_cast<IUnknown*>(static_cast<char*>(pThis) + entries->dw);
    unknown->AddRef();
    *ppv = unknown;
    return S_OK;
  }
  // The first match wins, and the reference is counted through the very pointer that is handed
  // out.
  for (; entries->piid; ++entries) {
    if (InlineIsEqualGUID(iid, *entries->piid)) {
      auto* unknown = reinterpret_cast<IUnknown*>(static_cast<char*>(pThis) + entries->dw);
      unknown->AddRef();
      *ppv = unknown;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

STDMETHODIMP CComClassFactory::QueryInterface(REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (InlineIsEqualGUID(iid, IID_IUnknown) || InlineIsEqualGUID(iid, IID_IClassFactory)) {
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CComClassFactory::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&m_dwRef));
}

STDMETHODIMP_(ULONG) CComClassFactory::Release() {
  // The count is kept in a local because m_dwRef no longer exists after delete this.
  LONG left = InterlockedDecrement(&m_dwRef);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CComClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  return m_creator(outer, riid, ppv);
}

STDMETHODIMP CComClassFactory::LockServer(BOOL lock) {
  if (lock)
    _pAtlModule->Lock();
  else
    _pAtlModule->Unlock();
  return S_OK;
}

// Loads the type info on first use and caches it in m_pInfo. The module's critical section covers
// both test and load, so two threads cannot load it twice. A failed load leaves the cache empty,
// and the next call tries again.
HRESULT CComTypeInfoHolder::GetTI(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  HRESULT hr = S_OK;
  EnterCriticalSection(&_pAtlModule->m_csStaticDataInitType);
  if (!m_pInfo) {
    ITypeLib* lib = nullptr;
    hr = _pAtlModule->LoadTypeLib(*m_plibid, m_wMajor, m_wMinor, &lib);
    if (SUCCEEDED(hr)) {
      hr = lib->GetTypeInfoOfGuid(*m_pguid, &m_pInfo);
      lib->Release();
    }
  }
  if (m_pInfo) {
    // This reference belongs to the caller; the cache keeps its own.
    m_pInfo->AddRef();
    *info = m_pInfo;
  }
  LeaveCriticalSection(&_pAtlModule->m_csStaticDataInitType);
  return hr;
}

HRESULT CComTypeInfoHolder::GetTypeInfo(UINT itinfo, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  // There is one type info, so 0 is the only valid index.
  if (itinfo != 0) return DISP_E_BADINDEX;
  return GetTI(info);
}

HRESULT CComTypeInfoHolder::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) {
  ITypeInfo* info = nullptr;
  HRESULT hr = GetTI(&info);
  if (FAILED(hr)) return hr;
  hr = info->GetIDsOfNames(names, count, ids);
  info->Release();
  return hr;
}

HRESULT CComTypeInfoHolder::Invoke(IDispatch* self, DISPID id, REFIID riid, LCID, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                   UINT* arg_err) {
  // IDispatch reserves riid, which must be IID_NULL.
  if (!InlineIsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* info = nullptr;
  HRESULT hr = GetTI(&info);
  if (FAILED(hr)) return hr;
  // The call goes through the vtable of self, which must therefore be the interface that m_pguid
  // describes.
  hr = info->Invoke(self, id, flags, params, result, excep, arg_err);
  info->Release();
  return hr;
}

}  // namespace ATL
