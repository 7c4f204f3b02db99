// The DLL's entry points: the merged proxy/stub of IAFRAX first, then the
// module with its one coclass; registration adds the two component
// categories that let pages script the control without a prompt.
#include <comcat.h>

#include <cwchar>

#include "AFRAX.h"
#include "resource.h"

extern "C" {
BOOL WINAPI PrxDllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
HRESULT WINAPI PrxDllCanUnloadNow();
HRESULT WINAPI PrxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
HRESULT WINAPI PrxDllRegisterServer();
HRESULT WINAPI PrxDllUnregisterServer();
}

namespace {

class COrvo5AFRAXModule : public CAtlDllModuleT<COrvo5AFRAXModule> {
 public:
  DECLARE_LIBID(LIBID_Orvo5AFRAXLib)
  DECLARE_REGISTRY_APPID_RESOURCEID(IDR_ORVO5AFRAX, "{6DE6A489-B257-4B08-ABF0-AE066723222C}")
};

COrvo5AFRAXModule _AtlModule;

// {7DD95801-9882-11CF-9FA9-00AA006C42C4}, {7DD95802-...}
const CATID kSafeForScripting = {0x7DD95801, 0x9882, 0x11CF,
                                 {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
const CATID kSafeForInitializing = {0x7DD95802, 0x9882, 0x11CF,
                                    {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};

// Registration runs with the system's locale, whatever the calling thread
// was set to.
class SystemThreadLocale {
 public:
  SystemThreadLocale() : previous_(GetThreadLocale()) { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
  ~SystemThreadLocale() { SetThreadLocale(previous_); }

 private:
  LCID previous_;
};

HRESULT WithCategoryRegistrar(HRESULT (*work)(ICatRegister*, const CATID&, const wchar_t*),
                              const CATID& catid, const wchar_t* description) {
  ICatRegister* registrar = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatRegister, reinterpret_cast<void**>(&registrar));
  if (FAILED(hr)) return hr;
  hr = work(registrar, catid, description);
  registrar->Release();
  return hr;
}

HRESULT CreateCategory(ICatRegister* registrar, const CATID& catid, const wchar_t* description) {
  CATEGORYINFO info = {};
  info.catid = catid;
  info.lcid = 0x409;
  // The description field holds 127 characters and the terminator.
  std::size_t n = std::wcslen(description);
  if (n > 127) n = 127;
  std::wmemcpy(info.szDescription, description, n);
  info.szDescription[n] = L'\0';
  return registrar->RegisterCategories(1, &info);
}

HRESULT MarkClass(ICatRegister* registrar, const CATID& catid, const wchar_t*) {
  CATID ids[1] = {catid};
  return registrar->RegisterClassImplCategories(CLSID_AFRAX, 1, ids);
}

// Creates the category and marks the control with it; the first failure.
HRESULT RegisterCategory(const CATID& catid, const wchar_t* description) {
  HRESULT hr = WithCategoryRegistrar(CreateCategory, catid, description);
  if (SUCCEEDED(hr)) hr = WithCategoryRegistrar(MarkClass, catid, description);
  return hr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (!PrxDllMain(instance, reason, reserved)) return FALSE;
  if (reason == DLL_PROCESS_ATTACH) _AtlModule.SetModuleInstance(instance);
  return _AtlModule.DllMain(reason, reserved);
}

STDAPI DllCanUnloadNow() {
  HRESULT hr = PrxDllCanUnloadNow();
  if (hr != S_OK) return hr;
  return _AtlModule.DllCanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (PrxDllGetClassObject(rclsid, riid, ppv) == S_OK) return S_OK;
  return _AtlModule.DllGetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer() {
  HRESULT hr;
  {
    SystemThreadLocale locale;
    hr = _AtlModule.DllRegisterServer();
  }
  if (FAILED(hr)) return hr;
  PrxDllRegisterServer();
  hr = RegisterCategory(kSafeForScripting, L"Controls that are safely scriptable");
  HRESULT second = RegisterCategory(kSafeForInitializing,
                                    L"Controls safely initializable from persistent data");
  return FAILED(hr) ? hr : second;
}

STDAPI DllUnregisterServer() {
  HRESULT hr;
  {
    SystemThreadLocale locale;
    hr = _AtlModule.DllUnregisterServer();
  }
  if (FAILED(hr)) return hr;
  // The proxy's keys are made first so that removing them cannot fail on a
  // half-registered machine. The category marks stay, as they are shared.
  hr = PrxDllRegisterServer();
  if (SUCCEEDED(hr)) hr = PrxDllUnregisterServer();
  return hr;
}
