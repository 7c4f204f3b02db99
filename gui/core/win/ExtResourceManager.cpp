/*
 * Finds and loads strings, menus, accelerators and bitmaps by language, formats values by locale
 * and supplies a dialog font. With the custom-language switch off, look-ups go to the current MFC
 * resource module and Windows picks the language. With it on, the registered instances are
 * searched first and then that module, in the requested language and after that in the fallback.
 * The typed loaders then copy the raw resource into a ResourceBuffer and decode it. One holder,
 * built on first use, owns the installed manager and gives the image code its resource finder.
 */
#include "ExtResourceManager.h"

#include <cstring>

#include "ExtBitmap.h"
#include "ExtResourceData.h"

namespace {

// The RT_ constants follow the build's character type, while the A functions used here need narrow
// pointers.
const LPCSTR kTypeString = MAKEINTRESOURCEA(6);
const LPCSTR kTypeMenu = MAKEINTRESOURCEA(4);
const LPCSTR kTypeAccelerator = MAKEINTRESOURCEA(9);
const LPCSTR kTypeBitmap = MAKEINTRESOURCEA(2);

// Both outputs are optional, here and in the look-ups below.
void Report(WORD* pLangOut, WORD nLang, HINSTANCE* pInstOut, HINSTANCE hInst) {
  if (pLangOut != NULL)
    *pLangOut = nLang;
  if (pInstOut != NULL)
    *pInstOut = hInst;
}

// The installed look's base font, handed in by the paint managers' holder.
CExtResourceManager::BaseFontSourceFn g_pfnBaseFontSource = nullptr;

}  // namespace

// The source is asked only when a dialog font is built; a font already cached stays as it is.
void CExtResourceManager::SetBaseFontSource(BaseFontSourceFn pfnSource) { g_pfnBaseFontSource = pfnSource; }

// ---------------------------------------------------------------------------
// Resource instances and buffers.

CExtResourceManager::RscInstEntry::~RscInstEntry() = default;

void CExtResourceManager::ResourceBuffer::Free() {
  delete[] m_pData;
  m_pData = NULL;
  m_nSize = 0;
}

// The old contents are gone whatever the result, and a size of 0 gives false with an empty buffer.
bool CExtResourceManager::ResourceBuffer::Alloc(DWORD nSize, bool bZero) {
  Free();
  if (nSize == 0)
    return false;
  m_pData = new BYTE[nSize];
  m_nSize = nSize;
  if (bZero)
    std::memset(m_pData, 0, nSize);
  return true;
}

// True does not promise data: a resource of size 0 loads successfully and leaves the buffer empty,
// which is why callers check IsEmpty before they use the pointer.
bool CExtResourceManager::ResourceBuffer::Load(HINSTANCE hInst, HRSRC hResource) {
  Free();
  if (hResource == NULL)
    return false;
  HGLOBAL hGlobal = ::LoadResource(hInst, hResource);
  if (hGlobal == NULL)
    return false;
  const void* pData = ::LockResource(hGlobal);
  const DWORD nSize = ::SizeofResource(hInst, hResource);
  if (nSize == 0)
    return true;
  if (pData == NULL || !Alloc(nSize, false))
    return false;
  // Copied because the locked memory belongs to the module and disappears when that is unloaded.
  std::memcpy(m_pData, pData, nSize);
  return true;
}

bool CExtResourceManager::ResourceBuffer::FindAndLoad(HINSTANCE hInst, LPCSTR sType, LPCSTR sName,
                                                      WORD nLang) {
  Free();
  HRSRC hResource = ::FindResourceExA(hInst, sType, sName, nLang);
  return hResource != NULL && Load(hInst, hResource);
}

// ---------------------------------------------------------------------------
// Settings.

CExtResourceManager::CExtResourceManager(bool bCustomLanguage, WORD nLanguage, int nLayoutSetting)
    : m_nFlags(bCustomLanguage ? kCustomLanguage : 0),
      m_nLanguage(nLanguage),
      m_nLayoutSetting(nLayoutSetting) {}

// The manager owns the entries it was given through AppendInstance.
CExtResourceManager::~CExtResourceManager() {
  for (RscInstEntry* pEntry : m_instances)
    delete pEntry;
}

LPCDLGTEMPLATE CExtResourceManager::OnAdjustDialogTemplate(LPCDLGTEMPLATE, CWnd*, bool, bool) {
  return NULL;
}

bool CExtResourceManager::IsCustomLanguage() const { return (m_nFlags & kCustomLanguage) != 0; }

// Returns whether the switch changed, not its new state.
bool CExtResourceManager::SetCustomLanguage(bool bOn) {
  if (IsCustomLanguage() == bOn)
    return false;
  m_nFlags = static_cast<WORD>(bOn ? (m_nFlags | kCustomLanguage) : (m_nFlags & ~kCustomLanguage));
  return true;
}

// A setting of -1 derives the direction from the language, giving 1 for right-to-left and 0
// otherwise; another setting is returned unchanged.
int CExtResourceManager::GetLayoutDirection() const {
  if (m_nLayoutSetting != -1)
    return m_nLayoutSetting;
  const WORD nLang = IsCustomLanguage() ? m_nLanguage : ::GetUserDefaultLangID();
  return ExtResourceData::IsRightToLeftLanguage(nLang) ? 1 : 0;
}

int CExtResourceManager::GetLayoutSetting() const { return m_nLayoutSetting; }

// Returns the previous setting, so a caller can put it back later.
int CExtResourceManager::SetLayoutSetting(int nSetting) {
  const int nOld = m_nLayoutSetting;
  m_nLayoutSetting = nSetting;
  return nOld;
}

WORD CExtResourceManager::GetLanguage() const { return m_nLanguage; }

// Returns the language just set, not the previous one as SetLayoutSetting does.
WORD CExtResourceManager::SetLanguage(WORD nLanguage) {
  m_nLanguage = nLanguage;
  return m_nLanguage;
}

WORD CExtResourceManager::GetDefaultLanguage() const { return kDefaultLanguage; }

// Takes ownership: the entry must come from new and be added once, since the destructor deletes
// each pointer in the list. The order of adding is the order of searching.
void CExtResourceManager::AppendInstance(RscInstEntry* pEntry) { m_instances.push_back(pEntry); }

// ---------------------------------------------------------------------------
// Locale formatting: the manager's language and the default language (with
// the switch on), then the user's and the system's default locales, then 0;
// the first non-zero answer, else the last one.

std::vector<LCID> CExtResourceManager::LocaleChain() const {
  std::vector<LCID> chain;
  // Five locales are tried with the switch on and three with it off. If the manager's language is
  // also the default one, the same locale is simply asked twice.
  if (IsCustomLanguage()) {
    chain.push_back(MAKELCID(GetLanguage(), SORT_DEFAULT));
    chain.push_back(MAKELCID(GetDefaultLanguage(), SORT_DEFAULT));
  }
  chain.push_back(LOCALE_USER_DEFAULT);
  chain.push_back(LOCALE_SYSTEM_DEFAULT);
  chain.push_back(0);
  return chain;
}

// The expansion ends in a return, so it has to be the last statement of its function, and the call
// is evaluated anew with each lcid. A buffer that is too small also answers 0, so such a call
// walks the whole chain before it fails.
#define ORVO_EXT_LOCALE_CHAIN(call)   \
  int nResult = 0;                    \
  for (LCID lcid : LocaleChain()) {   \
    nResult = call;                   \
    if (nResult != 0)                 \
      break;                          \
  }                                   \
  return nResult

int CExtResourceManager::GetLocaleInfo(LCTYPE nType, LPSTR pBuffer, int nSize) {
  ORVO_EXT_LOCALE_CHAIN(::GetLocaleInfoA(lcid, nType, pBuffer, nSize));
}

int CExtResourceManager::GetTimeFormat(DWORD dwFlags, const SYSTEMTIME* pTime, LPCSTR pFormat,
                                       LPSTR pBuffer, int nSize) {
  ORVO_EXT_LOCALE_CHAIN(::GetTimeFormatA(lcid, dwFlags, pTime, pFormat, pBuffer, nSize));
}

int CExtResourceManager::GetDateFormat(DWORD dwFlags, const SYSTEMTIME* pDate, LPCSTR pFormat,
                                       LPSTR pBuffer, int nSize) {
  ORVO_EXT_LOCALE_CHAIN(::GetDateFormatA(lcid, dwFlags, pDate, pFormat, pBuffer, nSize));
}

int CExtResourceManager::GetNumberFormat(DWORD dwFlags, LPCSTR pValue, const NUMBERFMTA* pFormat,
                                         LPSTR pBuffer, int nSize) {
  ORVO_EXT_LOCALE_CHAIN(::GetNumberFormatA(lcid, dwFlags, pValue, pFormat, pBuffer, nSize));
}

int CExtResourceManager::GetCurrencyFormat(DWORD dwFlags, LPCSTR pValue,
                                           const CURRENCYFMTA* pFormat, LPSTR pBuffer, int nSize) {
  ORVO_EXT_LOCALE_CHAIN(::GetCurrencyFormatA(lcid, dwFlags, pValue, pFormat, pBuffer, nSize));
}

#undef ORVO_EXT_LOCALE_CHAIN

// ---------------------------------------------------------------------------
// Finding and loading.

HINSTANCE CExtResourceManager::ModuleForLookup(WORD* pLangOut, HINSTANCE* pInstOut) const {
  // The outputs are filled before the resource is looked for, so they can be set even when the
  // caller then fails. The language reported is the manager's default, whichever one Windows goes
  // on to pick.
  HINSTANCE hInst = AfxGetResourceHandle();
  if (hInst != NULL)
    Report(pLangOut, GetDefaultLanguage(), pInstOut, hInst);
  return hInst;
}

HINSTANCE CExtResourceManager::FindResourceInList(LPCSTR sType, LPCSTR sName, WORD nLang,
                                                  WORD* pLangOut, HRSRC* pResOut) {
  // The first instance that has the resource wins, in the order they were added. Without a match
  // the outputs keep their old values.
  for (RscInstEntry* pEntry : m_instances) {
    if (pEntry == NULL || pEntry->GetInstance() == NULL)
      continue;
    HRSRC hResource = ::FindResourceExA(pEntry->GetInstance(), sType, sName, nLang);
    if (hResource != NULL) {
      if (pLangOut != NULL)
        *pLangOut = nLang;
      if (pResOut != NULL)
        *pResOut = hResource;
      return pEntry->GetInstance();
    }
  }
  return NULL;
}

// Searches the registered instances alone; unlike LoadResourceInLanguage it does not go on to the
// MFC resource module.
bool CExtResourceManager::LoadResourceFromList(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName,
                                               WORD nLang, WORD* pLangOut, HINSTANCE* pInstOut) {
  HRSRC hResource = NULL;
  HINSTANCE hInst = FindResourceInList(sType, sName, nLang, pLangOut, &hResource);
  if (hInst == NULL || !buffer.Load(hInst, hResource))
    return false;
  if (pInstOut != NULL)
    *pInstOut = hInst;
  return true;
}

HINSTANCE CExtResourceManager::FindResourceInLanguage(LPCSTR sType, LPCSTR sName, WORD nLang,
                                                      WORD* pLangOut, HRSRC* pResOut) {
  if (!IsCustomLanguage()) {
    HINSTANCE hInst = ModuleForLookup(pLangOut, NULL);
    // FindResourceA takes the name before the type, the reverse of FindResourceExA.
    HRSRC hResource = hInst != NULL ? ::FindResourceA(hInst, sName, sType) : NULL;
    // Written even when nothing was found, so the caller gets NULL here; the custom-language path
    // below leaves the output untouched on failure.
    if (pResOut != NULL)
      *pResOut = hResource;
    return hResource != NULL ? hInst : NULL;
  }
  // Registered instances come first, so they can override a resource that the MFC resource module
  // has as well.
  if (HINSTANCE hInst = FindResourceInList(sType, sName, nLang, pLangOut, pResOut))
    return hInst;
  HINSTANCE hModule = AfxGetResourceHandle();
  if (hModule == NULL)
    return NULL;
  HRSRC hResource = ::FindResourceExA(hModule, sType, sName, nLang);
  if (hResource == NULL)
    return NULL;
  if (pLangOut != NULL)
    *pLangOut = nLang;
  if (pResOut != NULL)
    *pResOut = hResource;
  return hModule;
}

HINSTANCE CExtResourceManager::FindResourceWithFallback(LPCSTR sType, LPCSTR sName, WORD nLang,
                                                        WORD nFallback, WORD* pLangOut,
                                                        HRSRC* pResOut) {
  HINSTANCE hInst = FindResourceInLanguage(sType, sName, nLang, pLangOut, pResOut);
  // The second look-up is skipped when both languages are equal, as it would only repeat the
  // first.
  if (hInst == NULL && nFallback != nLang)
    hInst = FindResourceInLanguage(sType, sName, nFallback, pLangOut, pResOut);
  return hInst;
}

HINSTANCE CExtResourceManager::FindResource(LPCSTR sType, LPCSTR sName, WORD* pLangOut,
                                            HRSRC* pResOut) {
  return FindResourceWithFallback(sType, sName, GetLanguage(), GetDefaultLanguage(), pLangOut,
                                  pResOut);
}

bool CExtResourceManager::LoadResourceInLanguage(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName,
                                                 WORD nLang, WORD* pLangOut, HINSTANCE* pInstOut) {
  if (!IsCustomLanguage()) {
    HINSTANCE hInst = ModuleForLookup(pLangOut, pInstOut);
    return hInst != NULL && buffer.FindAndLoad(hInst, sType, sName, 0x0400);
  }
  HRSRC hResource = NULL;
  HINSTANCE hInst = FindResourceInLanguage(sType, sName, nLang, pLangOut, &hResource);
  if (hInst == NULL || !buffer.Load(hInst, hResource))
    return false;
  if (pInstOut != NULL)
    *pInstOut = hInst;
  return true;
}

bool CExtResourceManager::LoadResourceWithFallback(ResourceBuffer& buffer, LPCSTR sType,
                                                   LPCSTR sName, WORD nLang, WORD nFallback,
                                                   WORD* pLangOut, HINSTANCE* pInstOut) {
  // The fallback is also tried when the resource was found but could not be loaded;
  // FindResourceWithFallback reacts only to a failed search.
  if (LoadResourceInLanguage(buffer, sType, sName, nLang, pLangOut, pInstOut))
    return true;
  return nFallback != nLang &&
         LoadResourceInLanguage(buffer, sType, sName, nFallback, pLangOut, pInstOut);
}

bool CExtResourceManager::LoadResource(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName,
                                       WORD* pLangOut, HINSTANCE* pInstOut) {
  return LoadResourceWithFallback(buffer, sType, sName, GetLanguage(), GetDefaultLanguage(),
                                  pLangOut, pInstOut);
}

// ---------------------------------------------------------------------------
// Typed loaders.

bool CExtResourceManager::LoadStringInLanguage(CString& sText, UINT nID, WORD nLang,
                                               WORD nFallback, WORD* pLangOut,
                                               HINSTANCE* pInstOut) {
  if (!IsCustomLanguage()) {
    // The module serves only the outputs and the null check here; CString does its own look-up.
    if (ModuleForLookup(pLangOut, pInstOut) == NULL)
      return false;
    return sText.LoadString(nID) != FALSE;
  }
  ResourceBuffer block;
  // String resources are stored in blocks of 16, numbered from 1. For ID 1000, 1000 >> 4 is 62, so
  // the block is 63, and the low four bits give entry 8 within it.
  LPCSTR sBlock = MAKEINTRESOURCEA((nID >> 4) + 1);
  if (!LoadResourceWithFallback(block, kTypeString, sBlock, nLang, nFallback, pLangOut, pInstOut))
    return false;
  std::u16string text;
  if (!ExtResourceData::ReadBlockString(block.GetData(), block.GetSize(),
                                        nID & (ExtResourceData::kStringsPerBlock - 1), &text))
    return false;
  // Cleared only once the entry has been read, so on this path a failed look-up leaves the
  // caller's text alone.
  sText.Empty();
  // An empty entry is a success. It has to return before the conversion, because
  // WideCharToMultiByte rejects a length of 0.
  if (text.empty())
    return true;
  // Both character types are 16 bits wide on Windows, so the UTF-16 text can be passed on as it
  // is.
  const LPCWSTR pWide = reinterpret_cast<LPCWSTR>(text.c_str());
  const int nWide = static_cast<int>(text.size());
  const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pWide, nWide, NULL, 0, NULL, NULL);
  if (nBytes <= 0)
    return false;
  // The length was passed explicitly, so nBytes leaves out the ending zero and the extra element
  // supplies it: three ASCII letters give nBytes 3 and a vector of 4.
  std::vector<char> narrow(static_cast<size_t>(nBytes) + 1, '\0');
  ::WideCharToMultiByte(CP_ACP, 0, pWide, nWide, narrow.data(), nBytes, NULL, NULL);
  sText = narrow.data();
  return true;
}

bool CExtResourceManager::LoadString(CString& sText, UINT nID, WORD* pLangOut,
                                     HINSTANCE* pInstOut) {
  return LoadStringInLanguage(sText, nID, GetLanguage(), GetDefaultLanguage(), pLangOut, pInstOut);
}

bool CExtResourceManager::LoadMenuInLanguage(CMenu& menu, LPCSTR sName, WORD nLang,
                                             WORD nFallback, WORD* pLangOut,
                                             HINSTANCE* pInstOut) {
  // The old menu is destroyed before the search, so a failed load leaves the caller without a
  // menu.
  menu.DestroyMenu();
  HMENU hMenu = NULL;
  if (!IsCustomLanguage()) {
    HINSTANCE hInst = ModuleForLookup(pLangOut, pInstOut);
    hMenu = hInst != NULL ? ::LoadMenuA(hInst, sName) : NULL;
  } else {
    ResourceBuffer buffer;
    // The emptiness check matters because a resource of size 0 loads successfully but gives no
    // template to build from.
    if (LoadResourceWithFallback(buffer, kTypeMenu, sName, nLang, nFallback, pLangOut, pInstOut) &&
        !buffer.IsEmpty())
      hMenu = ::LoadMenuIndirectA(buffer.GetData());
  }
  return hMenu != NULL && menu.Attach(hMenu);
}

bool CExtResourceManager::LoadMenu(CMenu& menu, LPCSTR sName, WORD* pLangOut,
                                   HINSTANCE* pInstOut) {
  return LoadMenuInLanguage(menu, sName, GetLanguage(), GetDefaultLanguage(), pLangOut, pInstOut);
}

HACCEL CExtResourceManager::LoadAcceleratorsInLanguage(LPCSTR sName, WORD nLang, WORD nFallback,
                                                       WORD* pLangOut, HINSTANCE* pInstOut) {
  if (!IsCustomLanguage()) {
    HINSTANCE hInst = ModuleForLookup(pLangOut, pInstOut);
    return hInst != NULL ? ::LoadAcceleratorsA(hInst, sName) : NULL;
  }
  ResourceBuffer buffer;
  if (!LoadResourceWithFallback(buffer, kTypeAccelerator, sName, nLang, nFallback, pLangOut,
                                pInstOut))
    return NULL;
  const auto entries = ExtResourceData::ReadAccelerators(buffer.GetData(), buffer.GetSize());
  // A table without entries is reported as not loaded, since CreateAcceleratorTableA needs at
  // least one.
  if (entries.empty())
    return NULL;
  // Entries in the resource are padded to 8 bytes while an ACCEL takes 6, so they are converted
  // one by one rather than cast.
  std::vector<ACCEL> table;
  for (const auto& e : entries)
    table.push_back(ACCEL{e.fVirt, e.key, e.cmd});
  // The caller has to destroy this table with DestroyAcceleratorTable; one from LoadAcceleratorsA
  // above is freed by the system when the process ends.
  return ::CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

HACCEL CExtResourceManager::LoadAccelerators(LPCSTR sName, WORD* pLangOut, HINSTANCE* pInstOut) {
  return LoadAcceleratorsInLanguage(sName, GetLanguage(), GetDefaultLanguage(), pLangOut, pInstOut);
}

bool CExtResourceManager::LoadBitmapInLanguage(CExtBitmap& bitmap, LPCSTR sName, WORD nLang,
                                               WORD nFallback, WORD* pLangOut,
                                               HINSTANCE* pInstOut) {
  // Emptied first, so a failed load does not leave the previous image in place.
  bitmap.Empty();
  if (!IsCustomLanguage()) {
    HINSTANCE hInst = ModuleForLookup(pLangOut, pInstOut);
    // The handle from LoadBitmapA belongs to this method, which deletes it once the image has been
    // taken over.
    HBITMAP hBitmap = hInst != NULL ? ::LoadBitmapA(hInst, sName) : NULL;
    if (hBitmap == NULL)
      return false;
    bitmap.FromBitmap(hBitmap);
    ::DeleteObject(hBitmap);
    return !bitmap.IsEmpty();
  }
  // The bitmap comes from the resource found in the language (or the
  // fallback), not from a second look-up by name, which would take the
  // thread's language.
  HRSRC hResource = NULL;
  HINSTANCE hInst = FindResourceWithFallback(kTypeBitmap, sName, nLang, nFallback, pLangOut, &hResource);
  ResourceBuffer buffer;
  if (hInst == NULL || !buffer.Load(hInst, hResource) || buffer.IsEmpty())
    return false;
  // Set only after the data has loaded, whereas the language was already reported by the search.
  if (pInstOut != NULL)
    *pInstOut = hInst;
  // A bitmap resource starts at its info header, without the file header that a .bmp file has in
  // front.
  bitmap.LoadBmpFromBuffer(buffer.GetData(), buffer.GetSize(), false, false, true);
  return !bitmap.IsEmpty();
}

bool CExtResourceManager::LoadBitmap(CExtBitmap& bitmap, LPCSTR sName, WORD* pLangOut,
                                     HINSTANCE* pInstOut) {
  return LoadBitmapInLanguage(bitmap, sName, GetLanguage(), GetDefaultLanguage(), pLangOut,
                              pInstOut);
}

// ---------------------------------------------------------------------------
// Dialog font.

LPCSTR CExtResourceManager::GetFontFaceName() const {
  // NULL stands for no face chosen, so callers need not test for an empty string.
  return m_sFontFaceName.IsEmpty() ? NULL : static_cast<LPCSTR>(m_sFontFaceName);
}

bool CExtResourceManager::SetFontFaceName(LPCSTR sFaceName) {
  if (sFaceName == NULL || *sFaceName == '\0') {
    m_sFontFaceName.Empty();
    m_fontDialog.DeleteObject();
    return true;
  }
  // The same name keeps the cached font, and with it the handles already given to windows.
  if (m_sFontFaceName == sFaceName)
    return true;
  m_sFontFaceName = sFaceName;
  // The cached font still has the old face; deleting it makes the next GetDialogFont build a new
  // one.
  m_fontDialog.DeleteObject();
  return true;
}

// Builds the font on the first request and caches it until the face name changes. The manager
// keeps ownership of the handle, so callers must not delete it. NULL means that no face is set or
// that the font could not be made.
HFONT CExtResourceManager::GetDialogFont() {
  if (m_sFontFaceName.IsEmpty())
    return NULL;
  if (m_fontDialog.GetSafeHandle() != NULL)
    return static_cast<HFONT>(m_fontDialog.GetSafeHandle());
  // The base is the installed look's font; the face is ours, cut to what a
  // LOGFONT holds.
  LOGFONTA lf;
  ZeroMemory(&lf, sizeof lf);
  const BaseFontSourceFn pfnBase = g_pfnBaseFontSource;
  HFONT hBase = pfnBase != nullptr ? pfnBase() : NULL;
  // Without a source, or when its font cannot be read, the stock GUI font supplies the size and
  // weight instead.
  if (hBase == NULL || ::GetObjectA(hBase, sizeof lf, &lf) == 0) {
    ZeroMemory(&lf, sizeof lf);
    if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) == 0)
      return NULL;
  }
  const std::string face =
      ExtResourceData::CutFaceName(static_cast<LPCSTR>(m_sFontFaceName));
  // The field must be larger than the longest cut name, so that at least one byte stays free for
  // the ending zero.
  static_assert(sizeof lf.lfFaceName > ExtResourceData::kMaxFaceChars, "face field too small");
  // Cleared in full because the copy below brings no ending zero: a 5-letter face over a 12-letter
  // base name would otherwise keep the last 7 old letters.
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  std::memcpy(lf.lfFaceName, face.c_str(), face.size());
  if (!m_fontDialog.CreateFontIndirect(&lf))
    return NULL;
  return static_cast<HFONT>(m_fontDialog.GetSafeHandle());
}

// A depth of 0 changes only the window itself, 1 its direct children too, and so on. Each level
// gets the same cached handle, which has to stay alive as long as the windows use it, since
// WM_SETFONT does not pass on ownership.
void CExtResourceManager::ApplyDialogFont(HWND hWnd, int nDepth, bool bRedraw) {
  if (hWnd == NULL || !::IsWindow(hWnd))
    return;
  HFONT hFont = GetDialogFont();
  // Without a chosen face the windows keep the fonts they have.
  if (hFont == NULL)
    return;
  ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw ? TRUE : FALSE);
  if (nDepth <= 0)
    return;
  for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != NULL;
       hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    ApplyDialogFont(hChild, nDepth - 1, bRedraw);
}

// ---------------------------------------------------------------------------
// The holder.

namespace {

// The images' finder of a resource's module: the installed manager's
// current languages.
HINSTANCE FindWithInstalledManager(LPCTSTR sType, LPCTSTR sName, HRSRC* pResOut) {
  // Goes through the holder on each call, so a newly installed manager is used from the next image
  // on.
  return ResourceManagerFromHolder()->FindResource(sType, sName, NULL, pResOut);
}

}  // namespace

// Only the function's address is stored here, so the finder does not call back into the holder
// while that is still being built.
ResourceManagerHolder::ResourceManagerHolder() { CExtBitmap::SetResourceFinder(&FindWithInstalledManager); }

ResourceManagerHolder::~ResourceManagerHolder() {
  // Unregistered before the manager is deleted, so the image code cannot reach a manager that is
  // gone.
  CExtBitmap::SetResourceFinder(nullptr);
  delete m_pManager;
}

ResourceManagerHolder& ResourceManagerHolder::Instance() {
  // Built on the first call and destroyed at program exit, together with the manager it owns.
  static ResourceManagerHolder holder;
  return holder;
}

CExtResourceManager* ResourceManagerHolder::Get() {
  // A default manager is made on demand, so callers get one even if none was ever installed.
  if (m_pManager == NULL)
    m_pManager = new CExtResourceManager();
  return m_pManager;
}

// Takes ownership of the manager; NULL installs a fresh default one. Pointers obtained earlier
// from Get become invalid when a different manager goes in, so callers should fetch it again
// rather than keep it.
void ResourceManagerHolder::Install(CExtResourceManager* pManager) {
  if (pManager != NULL && pManager == m_pManager)
    return;  // deleting it first would install a freed object
  delete m_pManager;
  m_pManager = pManager != NULL ? pManager : new CExtResourceManager();
}

CExtResourceManager* ResourceManagerFromHolder() {
  return ResourceManagerHolder::Instance().Get();
}

void InstallResourceManager(CExtResourceManager* pManager) {
  ResourceManagerHolder::Instance().Install(pManager);
}

// Points MFC's resource handle at the application's own instance until the scope ends. Nested
// scopes restore correctly because they are destroyed in reverse order.
ResourceHandleScope::ResourceHandleScope() : m_hPrevious(AfxGetResourceHandle()) {
  AfxSetResourceHandle(AfxGetInstanceHandle());
}

ResourceHandleScope::~ResourceHandleScope() { AfxSetResourceHandle(m_hPrevious); }

bool ExtLoadLibraryString(CString& strOut, UINT nId) {
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  // Must precede LoadString, whose look-up reads the MFC resource handle. It needs a name as well:
  // an unnamed temporary would restore the old handle before the next line.
  const ResourceHandleScope scope;
  return pResources != nullptr && pResources->LoadString(strOut, nId);
}
