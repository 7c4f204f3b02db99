// Our ATL-compatible layer, base part: what an in-process COM server needs
// from a module. Names follow ATL so that a control reads as an ATL control.
//
// Classes in this file:
//   CComSingleThreadModel, CComMultiThreadModel  reference-count operations
//   _ATL_REGMAP_ENTRY                             a registry-script replacement
//   _ATL_OBJMAP_ENTRY                             one coclass of the object map
//   CAtlModule                                    lock count, critical section,
//                                                 registrar, object map walk
//   CAtlDllModuleT<T>                             the DLL entry points
#pragma once

#ifndef _WIN32
#error "framework/atl is for Windows builds"
#endif

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <string>

namespace ATL {

class CComSingleThreadModel {
 public:
  static ULONG Increment(LONG* p) { return static_cast<ULONG>(++*p); }
  static ULONG Decrement(LONG* p) { return static_cast<ULONG>(--*p); }
};

class CComMultiThreadModel {
 public:
  static ULONG Increment(LONG* p) { return static_cast<ULONG>(InterlockedIncrement(p)); }
  static ULONG Decrement(LONG* p) { return static_cast<ULONG>(InterlockedDecrement(p)); }
};

struct _ATL_REGMAP_ENTRY {
  LPCOLESTR szKey;
  LPCOLESTR szData;
};

// One coclass. Entries link themselves into the module's list while static
// objects are constructed (OBJECT_ENTRY_AUTO).
struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  HRESULT(WINAPI* pfnUpdateRegistry)(BOOL bRegister);
  HRESULT(WINAPI* pfnCreateInstance)(IUnknown* outer, REFIID riid, void** ppv);
  _ATL_OBJMAP_ENTRY* pNext;
};

class CAtlModule {
 public:
  CAtlModule();
  virtual ~CAtlModule();
  CAtlModule(const CAtlModule&) = delete;
  CAtlModule& operator=(const CAtlModule&) = delete;

  // Module lock: objects and class objects alive, LockServer(TRUE) calls.
  LONG Lock() { return InterlockedIncrement(&m_nLockCnt); }
  LONG Unlock() { return InterlockedDecrement(&m_nLockCnt); }
  LONG GetLockCount() const { return m_nLockCnt; }

  HINSTANCE GetModuleInstance() const { return m_hInst; }
  void SetModuleInstance(HINSTANCE h) { m_hInst = h; }
  bool InitFailed() const { return m_bInitFailed; }

  // Runs registry script `id` (resource type "REGISTRY") with %MODULE%, the
  // module's own replacements and `extra` (terminated by a null key).
  HRESULT UpdateRegistryFromResource(UINT id, BOOL bRegister,
                                     const _ATL_REGMAP_ENTRY* extra = nullptr);
  // The type library in the module's resources (TYPELIB 1).
  HRESULT RegisterTypeLib();
  HRESULT UnRegisterTypeLib();
  // Loads the module's type library: the registered one, else the file.
  HRESULT LoadTypeLib(REFGUID libid, WORD major, WORD minor, ITypeLib** lib);

  static void AddObjectEntry(_ATL_OBJMAP_ENTRY* entry);
  static _ATL_OBJMAP_ENTRY* ObjectEntries();

  CRITICAL_SECTION m_csStaticDataInitType;  // guards lazily loaded type information

 protected:
  virtual LPCOLESTR ModuleAppId() const { return nullptr; }

  HRESULT RegisterObjects(BOOL bRegister);
  // The type library inside this module's file (and the file's path).
  HRESULT LoadModuleTypeLib(ITypeLib** lib, std::wstring* path = nullptr);
  HRESULT ClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

  LONG m_nLockCnt = 0;
  HINSTANCE m_hInst = nullptr;
  bool m_bInitFailed = false;
};

// The module of the DLL; set by CAtlModule's constructor.
extern CAtlModule* _pAtlModule;

template <class T>
class CAtlDllModuleT : public CAtlModule {
 public:
  BOOL WINAPI DllMain(DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
      if (m_bInitFailed) return FALSE;
      DisableThreadLibraryCalls(m_hInst);
    }
    return TRUE;
  }
  HRESULT DllCanUnloadNow() { return GetLockCount() == 0 ? S_OK : S_FALSE; }
  HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return ClassObject(rclsid, riid, ppv);
  }
  // The module's script (APPID), then each coclass and the type library.
  HRESULT DllRegisterServer(BOOL bRegTypeLib = TRUE) {
    HRESULT hr = T::UpdateRegistryAppId(TRUE);
    if (SUCCEEDED(hr)) hr = RegisterObjects(TRUE);
    if (SUCCEEDED(hr) && bRegTypeLib) hr = RegisterTypeLib();
    return hr;
  }
  HRESULT DllUnregisterServer(BOOL bUnRegTypeLib = TRUE) {
    HRESULT hr = RegisterObjects(FALSE);
    if (SUCCEEDED(hr) && bUnRegTypeLib) UnRegisterTypeLib();
    if (SUCCEEDED(hr)) hr = T::UpdateRegistryAppId(FALSE);
    return hr;
  }

 protected:
  LPCOLESTR ModuleAppId() const override { return T::GetAppId(); }
};

#define DECLARE_LIBID(libid) \
  static const GUID& GetLibraryId() { return libid; }

#define DECLARE_REGISTRY_APPID_RESOURCEID(resid, appid)                       \
  static LPCOLESTR GetAppId() { return OLESTR(appid); }                        \
  static HRESULT WINAPI UpdateRegistryAppId(BOOL bRegister) {                  \
    return ::ATL::_pAtlModule->UpdateRegistryFromResource(resid, bRegister);   \
  }

}  // namespace ATL

using namespace ATL;
