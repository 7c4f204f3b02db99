// The module: lock count, object map, registry scripts and type library.
#include <string>
#include <vector>

#include "RegistrarScript.h"
#include "atlcom.h"

namespace ATL {

// Ties a COM server binary to the system: it hands out class factories, runs registry scripts held
// in the module's resources and loads its embedded type library. Class entries are pushed onto one
// global linked list, which RegisterObjects and ClassObject later walk. For registration, each
// entry's callback can go through AtlUpdateClassRegistry to UpdateRegistryFromResource, which
// fills in placeholders, parses the script and applies it through Win32Registry. A CAtlModule must
// be constructed before AtlUpdateClassRegistry is called, because that function reaches the module
// through this pointer.
CAtlModule* _pAtlModule = nullptr;

namespace {

// Constant-initialised, so entries may link in from any static constructor.
_ATL_OBJMAP_ENTRY* g_objectEntries = nullptr;

// Converts to the ANSI code page in two passes: the first call measures, the second fills. A null
// pointer yields an empty string.
std::string Narrow(LPCOLESTR text) {
  if (!text) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the terminator, so 1 means empty text and 0 means the conversion failed.
  if (n <= 1) return std::string();
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
  // Drops the terminator the API wrote: "abc" gives n = 4 and a final length of 3.
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

HKEY RootKey(orvo::atl::RegRoot root) {
  switch (root) {
    case orvo::atl::RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case orvo::atl::RegRoot::CurrentUser: return HKEY_CURRENT_USER;
    case orvo::atl::RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case orvo::atl::RegRoot::Users: return HKEY_USERS;
  }
  return HKEY_CLASSES_ROOT;
}

// The script's view of the real registry.
class Win32Registry : public orvo::atl::RegistryTarget {
 public:
  bool CreateKey(orvo::atl::RegRoot root, const std::string& path) override {
    HKEY key = nullptr;
    // An existing key is opened rather than rejected, so registering twice succeeds.
    if (RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  bool SetValue(orvo::atl::RegRoot root, const std::string& path, const std::string& name,
                const orvo::atl::RegValue& value) override {
    HKEY key = nullptr;
    // Opens without creating, so the key must already exist when a value is set.
    if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
      return false;
    LONG status;
    if (value.type == orvo::atl::RegValue::Type::Dword) {
      DWORD n = value.number;
      status = RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n),
                              sizeof n);
    } else {
      status = RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(value.text.c_str()),
                              static_cast<DWORD>(value.text.size() + 1));
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  bool DeleteTree(orvo::atl::RegRoot root, const std::string& path) override {
    LONG status = RegDeleteTreeA(RootKey(root), path.c_str());
    // A key that is already gone counts as deleted, so unregistering twice still succeeds.
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
      RegDeleteKeyA(RootKey(root), path.c_str());  // the key itself stays after RegDeleteTree
      HKEY key = nullptr;
      // Success is judged by the outcome: if the path can still be opened, the key survived and
      // the deletion is reported as failed.
      if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
      }
      return true;
    }
    return false;
  }
  bool HasSubkeys(orvo::atl::RegRoot root, const std::string& path) override {
    HKEY key = nullptr;
    if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    // Starts at zero so that a failed query reads as no subkeys. Values in the key do not count.
    DWORD subkeys = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return subkeys > 0;
  }
};

std::string ModulePath(HINSTANCE module) {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  // A return of MAX_PATH means the path was cut off; a truncated path is treated like a failure
  // and becomes an empty string.
  return (n == 0 || n >= MAX_PATH) ? std::string() : std::string(path, n);
}

std::wstring WideModulePath(HINSTANCE module) {
  wchar_t path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return (n == 0 || n >= MAX_PATH) ? std::wstring() : std::wstring(path, n);
}

}  // namespace

CAtlModule::CAtlModule() {
  // Without its lock the module cannot load its type information safely:
  // DllMain refuses to load.
  if (!InitializeCriticalSectionAndSpinCount(&m_csStaticDataInitType, 0)) m_bInitFailed = true;
  // Set even when the lock failed, so m_bInitFailed has to be checked separately.
  _pAtlModule = this;
}

CAtlModule::~CAtlModule() {
  if (!m_bInitFailed) DeleteCriticalSection(&m_csStaticDataInitType);
  // Clears the pointer only if it is still ours; a module constructed later keeps its
  // registration.
  if (_pAtlModule == this) _pAtlModule = nullptr;
}

// Links the caller's entry itself at the front, without a copy. The entry must therefore outlive
// the list, and walks meet the newest entry first.
void CAtlModule::AddObjectEntry(_ATL_OBJMAP_ENTRY* entry) {
  entry->pNext = g_objectEntries;
  g_objectEntries = entry;
}

_ATL_OBJMAP_ENTRY* CAtlModule::ObjectEntries() { return g_objectEntries; }

HRESULT CAtlModule::UpdateRegistryFromResource(UINT id, BOOL bRegister,
                                               const _ATL_REGMAP_ENTRY* extra) {
  HRSRC found = FindResourceA(m_hInst, MAKEINTRESOURCEA(id), "REGISTRY");
  if (!found) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  HGLOBAL loaded = LoadResource(m_hInst, found);
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return E_FAIL;
  // Resource data carries no guaranteed terminator, so its length comes from SizeofResource.
  std::string_view text(data, SizeofResource(m_hInst, found));

  orvo::atl::RegReplacements replacements;
  replacements["MODULE"] = ModulePath(m_hInst);
  if (LPCOLESTR appid = ModuleAppId()) replacements["APPID"] = Narrow(appid);
  // The list ends at the first null key. Extras are added after MODULE and APPID, so an extra with
  // the same name replaces the built-in value.
  for (; extra && extra->szKey; ++extra) replacements[Narrow(extra->szKey)] = Narrow(extra->szData);
  if (replacements["MODULE"].empty()) return E_FAIL;

  orvo::atl::RegScript script;
  // The whole script is parsed before anything is applied, so a syntax error leaves the registry
  // untouched.
  if (!orvo::atl::ParseRegistryScript(text, replacements, script)) return DISP_E_EXCEPTION;
  Win32Registry registry;
  return orvo::atl::ApplyRegistryScript(script, bRegister != FALSE, registry) ? S_OK : E_FAIL;
}

HRESULT WINAPI AtlUpdateClassRegistry(UINT id, BOOL bRegister, DWORD misc_status) {
  // The largest DWORD, 4294967295, needs 10 digits and a terminator, which fits in 16 characters.
  wchar_t misc[16];
  wsprintfW(misc, L"%lu", static_cast<unsigned long>(misc_status));
  const _ATL_REGMAP_ENTRY extra[] = {{L"OLEMISC", misc}, {nullptr, nullptr}};
  return _pAtlModule->UpdateRegistryFromResource(id, bRegister, extra);
}

HRESULT CAtlModule::RegisterObjects(BOOL bRegister) {
  for (_ATL_OBJMAP_ENTRY* e = g_objectEntries; e; e = e->pNext) {
    HRESULT hr = e->pfnUpdateRegistry(bRegister);
    // Stops at the first failure; entries handled before it stay as they are.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CAtlModule::ClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (_ATL_OBJMAP_ENTRY* e = g_objectEntries; e; e = e->pNext) {
    if (!InlineIsEqualGUID(rclsid, *e->pclsid)) continue;
    auto* factory = new (std::nothrow) CComClassFactory(e->pfnCreateInstance);
    if (!factory) return E_OUTOFMEMORY;
    // Holds a reference across QueryInterface. Once it is released, a successful caller's own
    // reference keeps the factory alive.
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAtlModule::LoadModuleTypeLib(ITypeLib** lib, std::wstring* path) {
  std::wstring file = WideModulePath(m_hInst);
  // The path is handed back even if loading then fails.
  if (path) *path = file;
  return LoadTypeLibEx(file.c_str(), REGKIND_NONE, lib);
}

HRESULT CAtlModule::RegisterTypeLib() {
  std::wstring path;
  ITypeLib* lib = nullptr;
  HRESULT hr = LoadModuleTypeLib(&lib, &path);
  if (FAILED(hr)) return hr;
  // The global qualifier is required: inside the class, the plain name would find this member
  // function.
  hr = ::RegisterTypeLib(lib, path.data(), nullptr);
  lib->Release();
  return hr;
}

HRESULT CAtlModule::UnRegisterTypeLib() {
  ITypeLib* lib = nullptr;
  HRESULT hr = LoadModuleTypeLib(&lib);
  if (FAILED(hr)) return hr;
  TLIBATTR* attr = nullptr;
  hr = lib->GetLibAttr(&attr);
  if (SUCCEEDED(hr)) {
    hr = ::UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                             attr->syskind);
    // The attribute block belongs to the library, so it must be returned before the library is
    // released.
    lib->ReleaseTLibAttr(attr);
  }
  lib->Release();
  return hr;
}

// Prefers the registered library for the user's default locale. On success the caller owns the
// reference in lib.
HRESULT CAtlModule::LoadTypeLib(REFGUID libid, WORD major, WORD minor, ITypeLib** lib) {
  HRESULT hr = LoadRegTypeLib(libid, major, minor, LOCALE_USER_DEFAULT, lib);
  if (SUCCEEDED(hr)) return hr;
  // Not registered (yet): the copy inside this module serves as well.
  return LoadModuleTypeLib(lib);
}

}  // namespace ATL
