// The UxTheme binding: the module, the 48 entry points bound by name and a
// wrapper of each, and the operations the button painters use on top.
#include "ExtPmUxTheme.h"

#include <shlwapi.h>

// The position of a name is the slot of its function: the constructor resolves name i into
// m_pfn[i], and the wrappers pick their slot by a constant. A name inserted, dropped or moved here
// needs the same change in those constants, or a wrapper calls a function of another signature.
// "OpenThemeData" is slot 0, "DrawThemeText" slot 3 and "DrawThemeBackgroundEx" slot 47.
const char* const UxThemeApi::kEntryNames[kEntryCount] = {
    "OpenThemeData",
    "CloseThemeData",
    "DrawThemeBackground",
    "DrawThemeText",
    "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent",
    "GetThemePartSize",
    "GetThemeTextExtent",
    "GetThemeTextMetrics",
    "GetThemeBackgroundRegion",
    "HitTestThemeBackground",
    "DrawThemeEdge",
    "DrawThemeIcon",
    "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent",
    "GetThemeColor",
    "GetThemeMetric",
    "GetThemeString",
    "GetThemeBool",
    "GetThemeInt",
    "GetThemeEnumValue",
    "GetThemePosition",
    "GetThemeFont",
    "GetThemeRect",
    "GetThemeMargins",
    "GetThemeIntList",
    "GetThemePropertyOrigin",
    "SetWindowTheme",
    "GetThemeFilename",
    "GetThemeSysColor",
    "GetThemeSysColorBrush",
    "GetThemeSysBool",
    "GetThemeSysSize",
    "GetThemeSysFont",
    "GetThemeSysString",
    "GetThemeSysInt",
    "IsThemeActive",
    "IsAppThemed",
    "GetWindowTheme",
    "EnableThemeDialogTexture",
    "IsThemeDialogTextureEnabled",
    "GetThemeAppProperties",
    "SetThemeAppProperties",
    "GetCurrentThemeName",
    "GetThemeDocumentationProperty",
    "DrawThemeParentBackground",
    "EnableTheming",
    "DrawThemeBackgroundEx",
};

// This holds the count but not the order of the names; if the table had fewer than 48 of them, its
// last slots would be null pointers.
static_assert(UxThemeApi::kEntryCount == 48, "UxTheme binds 48 entry points");

namespace {

// The type of an entry point is the type of its published declaration
// (named only, never called: the module is bound by name).
#define ORVO_UX_PROC(name) decltype(&::name)

// Packs the version of the common controls with the major number in the high word and the minor in
// the low word. Version 5.82 gives 0x00050052 and 6.0 gives 0x00060000. The result is 0 when the
// library, its DllGetVersion or the call itself fails.
DWORD ReadComCtlVersion() {
  HMODULE hComCtl = ::GetModuleHandleA("COMCTL32.DLL");
  bool bLoaded = false;
  // GetModuleHandleA takes no reference, so only a library loaded by this function is freed at its
  // end.
  if (hComCtl == NULL) {
    hComCtl = ::LoadLibraryA("COMCTL32.DLL");
    bLoaded = hComCtl != NULL;
  }
  DWORD dwVersion = 0;
  if (hComCtl != NULL) {
    typedef HRESULT(CALLBACK * DllGetVersionProc)(DLLVERSIONINFO*);
    DllGetVersionProc pfn =
        reinterpret_cast<DllGetVersionProc>(reinterpret_cast<void (*)()>(::GetProcAddress(hComCtl, "DllGetVersion")));
    if (pfn != nullptr) {
      DLLVERSIONINFO dvi;
      ZeroMemory(&dvi, sizeof(dvi));
      // DllGetVersion reads cbSize to learn which form of the record it may fill, so it has to be
      // set before the call.
      dvi.cbSize = sizeof(dvi);
      // The mask keeps the minor number from spilling into the major number's half.
      if (SUCCEEDED(pfn(&dvi))) dwVersion = (dvi.dwMajorVersion << 16) | (dvi.dwMinorVersion & 0xFFFF);
    }
  }
  if (bLoaded) ::FreeLibrary(hComCtl);
  return dwVersion;
}

}  // namespace

// Binds whatever the system offers and reports no failure: without the module the slots stay null
// and the wrappers answer with their fallback values. No theme is opened yet; that is left to Open
// or OpenThemeData.
UxThemeApi::UxThemeApi() {
  ZeroMemory(m_szBuffer, sizeof(m_szBuffer));
  for (FARPROC& pfn : m_pfn) pfn = nullptr;
  m_hModule = ::GetModuleHandleA("UxTheme.dll");
  // A module already in the process is used without a reference of its own. Only one loaded here
  // sets m_bLoadedHere, which tells the destructor to free it.
  if (m_hModule == NULL) {
    m_hModule = ::LoadLibraryA("UxTheme.dll");
    m_bLoadedHere = m_hModule != NULL;
  }
  // A name the installed module does not export leaves its own slot null, so one missing function
  // does not disable the others.
  if (m_hModule != NULL)
    for (int i = 0; i < kEntryCount; ++i) m_pfn[i] = ::GetProcAddress(m_hModule, kEntryNames[i]);
  // IsUsable compares this stored value and does not ask the library again.
  m_dwComCtlVersion = ReadComCtlVersion();
}

UxThemeApi::~UxThemeApi() {
  // The theme is closed first because that calls into the module which the next line may unload.
  CloseThemeData();
  if (m_bLoadedHere && m_hModule != NULL) ::FreeLibrary(m_hModule);
}

// Puts another function into a slot and hands back the former one, so that the caller can restore
// it. The new function must have the signature the slot's wrapper expects, since nothing here
// checks it. A null result means either an index outside 0 to 47 or a slot that was empty.
FARPROC UxThemeApi::ReplaceEntry(int nIndex, FARPROC pfn) {
  if (nIndex < 0 || nIndex >= kEntryCount) return nullptr;
  FARPROC pfnOld = m_pfn[nIndex];
  m_pfn[nIndex] = pfn;
  return pfnOld;
}

// Theme data ---------------------------------------------------------------------

bool UxThemeApi::OpenThemeData(HWND hWnd, LPCWSTR pszClassList) {
  // The object holds one theme at a time. The former one is closed before the new one is tried, so
  // after a failed open no theme is left, and m_hTheme is already null if the entry is missing.
  CloseThemeData();
  auto pfn = EntryOf<ORVO_UX_PROC(OpenThemeData)>(kOpenThemeData);
  if (pfn == nullptr) return false;
  m_hTheme = pfn(hWnd, pszClassList);
  return m_hTheme != nullptr;
}

// Closing with no theme open counts as success, so repeated calls are harmless to the caller's
// result.
HRESULT UxThemeApi::CloseThemeData() {
  if (m_hTheme == nullptr) return S_OK;
  auto pfn = EntryOf<ORVO_UX_PROC(CloseThemeData)>(kCloseThemeData);
  // S_FALSE here means that the module had no function to close the handle with.
  const HRESULT hr = pfn != nullptr ? pfn(m_hTheme) : S_FALSE;
  // The handle is forgotten even if the system reports a failure, so it is not passed on a second
  // time.
  m_hTheme = nullptr;
  return hr;
}

// The model for the drawing and query wrappers below: fetch the typed entry, pass m_hTheme in
// front of the caller's arguments, and return S_FALSE if there is nothing to call. SUCCEEDED
// accepts S_FALSE, so a caller that must know whether anything was drawn or filled in has to
// compare with S_OK.
HRESULT UxThemeApi::DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                                        const RECT* pClipRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(DrawThemeBackground)>(kDrawThemeBackground);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pRect, pClipRect) : S_FALSE;
}

// The text is wide in every build, and nLength counts characters, not bytes. S_FALSE means no text
// was drawn, which leaves the caller free to draw it by other means.
HRESULT UxThemeApi::DrawThemeText(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int nLength, DWORD dwTextFlags,
                                  DWORD dwTextFlags2, const RECT* pRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(DrawThemeText)>(kDrawThemeText);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pszText, nLength, dwTextFlags, dwTextFlags2, pRect)
                        : S_FALSE;
}

// Goes from the outer rectangle of a part to the room inside its borders; GetThemeBackgroundExtent
// goes the other way. On S_FALSE pContentRect is not written, so it should hold a usable value
// beforehand.
HRESULT UxThemeApi::GetThemeBackgroundContentRect(HDC hDC, int iPartId, int iStateId, const RECT* pBoundingRect,
                                                  RECT* pContentRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeBackgroundContentRect)>(kGetThemeBackgroundContentRect);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pBoundingRect, pContentRect) : S_FALSE;
}

// Goes from a content rectangle to the outer rectangle that would enclose it, for sizing a part
// around known content.
HRESULT UxThemeApi::GetThemeBackgroundExtent(HDC hDC, int iPartId, int iStateId, const RECT* pContentRect,
                                             RECT* pExtentRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeBackgroundExtent)>(kGetThemeBackgroundExtent);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pContentRect, pExtentRect) : S_FALSE;
}

// On S_FALSE pSize keeps what the caller put there, so a default size can be set before the call.
HRESULT UxThemeApi::GetThemePartSize(HDC hDC, int iPartId, int iStateId, RECT* pRect, THEMESIZE eSize,
                                     SIZE* pSize) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemePartSize)>(kGetThemePartSize);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pRect, eSize, pSize) : S_FALSE;
}

// Measures with the font and flags of the part, so the flags should match those later given to
// DrawThemeText. pExtentRect is untouched on S_FALSE.
HRESULT UxThemeApi::GetThemeTextExtent(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int nLength,
                                       DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeTextExtent)>(kGetThemeTextExtent);
  return pfn != nullptr
             ? pfn(m_hTheme, hDC, iPartId, iStateId, pszText, nLength, dwTextFlags, pBoundingRect, pExtentRect)
             : S_FALSE;
}

HRESULT UxThemeApi::GetThemeTextMetrics(HDC hDC, int iPartId, int iStateId, TEXTMETRICW* pMetrics) const {
  // The system's function fills the wide record (the declaration at hand
  // names the record of the build's character set).
  typedef HRESULT(WINAPI * Proc)(HTHEME, HDC, int, int, TEXTMETRICW*);
  // The entry is cast to the local Proc and not to the declared type, so pMetrics must be a wide
  // record even in a build with narrow characters.
  auto pfn = ThemeEntryOf<Proc>(kGetThemeTextMetrics);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pMetrics) : S_FALSE;
}

// A region received through pRegion belongs to the caller, who deletes it with DeleteObject. On
// S_FALSE no handle is stored.
HRESULT UxThemeApi::GetThemeBackgroundRegion(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                                             HRGN* pRegion) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeBackgroundRegion)>(kGetThemeBackgroundRegion);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pRect, pRegion) : S_FALSE;
}

// The hit code is written through pwHitTestCode only by the system's function; on S_FALSE it keeps
// its former value.
HRESULT UxThemeApi::HitTestThemeBackground(HDC hDC, int iPartId, int iStateId, DWORD dwOptions, const RECT* pRect,
                                           HRGN hRgn, POINT ptTest, WORD* pwHitTestCode) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(HitTestThemeBackground)>(kHitTestThemeBackground);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, dwOptions, pRect, hRgn, ptTest, pwHitTestCode)
                        : S_FALSE;
}

// The edge and flag values are passed on as they come, in the form DrawEdge uses.
HRESULT UxThemeApi::DrawThemeEdge(HDC hDC, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge, UINT uFlags,
                                  RECT* pContentRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(DrawThemeEdge)>(kDrawThemeEdge);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pDestRect, uEdge, uFlags, pContentRect) : S_FALSE;
}

// The image list stays the caller's; this only passes it on for the one draw.
HRESULT UxThemeApi::DrawThemeIcon(HDC hDC, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST hImageList,
                                  int iImageIndex) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(DrawThemeIcon)>(kDrawThemeIcon);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pRect, hImageList, iImageIndex) : S_FALSE;
}

// False covers both a part the theme does not define and the case without an entry to ask, so
// callers can take either as a sign to draw the part themselves.
bool UxThemeApi::IsThemePartDefined(int iPartId, int iStateId) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(IsThemePartDefined)>(kIsThemePartDefined);
  return pfn != nullptr && pfn(m_hTheme, iPartId, iStateId) != FALSE;
}

// Without an entry the part counts as opaque, and DrawPart then leaves out the parent's
// background.
bool UxThemeApi::IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(IsThemeBackgroundPartiallyTransparent)>(kIsThemeBackgroundPartiallyTransparent);
  return pfn != nullptr && pfn(m_hTheme, iPartId, iStateId) != FALSE;
}

// This and the property getters that follow look up one value by part, state and property. On
// S_FALSE the output is left as it was, so callers should initialise it or test for S_OK.
HRESULT UxThemeApi::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeColor)>(kGetThemeColor);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pColor) : S_FALSE;
}

// Unlike GetThemeInt it takes a device context, because a metric may be scaled for the device.
HRESULT UxThemeApi::GetThemeMetric(HDC hDC, int iPartId, int iStateId, int iPropId, int* piVal) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeMetric)>(kGetThemeMetric);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, iPropId, piVal) : S_FALSE;
}

// The size counts wide characters and includes the terminating null. On S_FALSE the buffer is not
// even terminated.
HRESULT UxThemeApi::GetThemeString(int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeString)>(kGetThemeString);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pszBuff, cchMaxBuffChars) : S_FALSE;
}

// The answer arrives through pfVal, so the returned HRESULT must not be read as the value of the
// property.
HRESULT UxThemeApi::GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL* pfVal) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeBool)>(kGetThemeBool);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pfVal) : S_FALSE;
}

HRESULT UxThemeApi::GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeInt)>(kGetThemeInt);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, piVal) : S_FALSE;
}

// The value comes back as a plain int, to be compared with the constants of the enumeration the
// property belongs to.
HRESULT UxThemeApi::GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeEnumValue)>(kGetThemeEnumValue);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, piVal) : S_FALSE;
}

HRESULT UxThemeApi::GetThemePosition(int iPartId, int iStateId, int iPropId, POINT* pPoint) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemePosition)>(kGetThemePosition);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pPoint) : S_FALSE;
}

// Fills the wide LOGFONTW, so a font made from it needs CreateFontIndirectW whatever the build's
// character set.
HRESULT UxThemeApi::GetThemeFont(HDC hDC, int iPartId, int iStateId, int iPropId, LOGFONTW* pFont) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeFont)>(kGetThemeFont);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, iPropId, pFont) : S_FALSE;
}

HRESULT UxThemeApi::GetThemeRect(int iPartId, int iStateId, int iPropId, RECT* pRect) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeRect)>(kGetThemeRect);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pRect) : S_FALSE;
}

HRESULT UxThemeApi::GetThemeMargins(HDC hDC, int iPartId, int iStateId, int iPropId, RECT* pRect,
                                    MARGINS* pMargins) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeMargins)>(kGetThemeMargins);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, iPropId, pRect, pMargins) : S_FALSE;
}

HRESULT UxThemeApi::GetThemeIntList(int iPartId, int iStateId, int iPropId, INTLIST* pIntList) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeIntList)>(kGetThemeIntList);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pIntList) : S_FALSE;
}

HRESULT UxThemeApi::GetThemePropertyOrigin(int iPartId, int iStateId, int iPropId, PROPERTYORIGIN* pOrigin) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemePropertyOrigin)>(kGetThemePropertyOrigin);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pOrigin) : S_FALSE;
}

// Here too the buffer size is in wide characters, not bytes.
HRESULT UxThemeApi::GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszFileName,
                                     int cchMaxBuffChars) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(GetThemeFilename)>(kGetThemeFilename);
  return pfn != nullptr ? pfn(m_hTheme, iPartId, iStateId, iPropId, pszFileName, cchMaxBuffChars) : S_FALSE;
}

// The system values: a null theme asks for the system's own.
COLORREF UxThemeApi::GetThemeSysColor(int iColorId) const {
  // These wrappers use EntryOf where the part wrappers use ThemeEntryOf, since they also work with
  // no theme open. The fallback 0 is the same value as black, so a caller cannot tell the two
  // apart.
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysColor)>(kGetThemeSysColor);
  return pfn != nullptr ? pfn(m_hTheme, iColorId) : 0;
}

// A brush returned here belongs to the caller and is released with DeleteObject; NULL means there
// was none to make.
HBRUSH UxThemeApi::GetThemeSysColorBrush(int iColorId) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysColorBrush)>(kGetThemeSysColorBrush);
  return pfn != nullptr ? pfn(m_hTheme, iColorId) : NULL;
}

// False stands both for a setting that is off and for a missing entry.
bool UxThemeApi::GetThemeSysBool(int iBoolId) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysBool)>(kGetThemeSysBool);
  return pfn != nullptr && pfn(m_hTheme, iBoolId) != FALSE;
}

// A size of 0 is also the answer without an entry, so it should not be used as a divisor
// unchecked.
int UxThemeApi::GetThemeSysSize(int iSizeId) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysSize)>(kGetThemeSysSize);
  return pfn != nullptr ? pfn(m_hTheme, iSizeId) : 0;
}

HRESULT UxThemeApi::GetThemeSysFont(int iFontId, LOGFONTW* pFont) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysFont)>(kGetThemeSysFont);
  return pfn != nullptr ? pfn(m_hTheme, iFontId, pFont) : S_FALSE;
}

HRESULT UxThemeApi::GetThemeSysString(int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysString)>(kGetThemeSysString);
  return pfn != nullptr ? pfn(m_hTheme, iStringId, pszStringBuff, cchMaxStringChars) : S_FALSE;
}

HRESULT UxThemeApi::GetThemeSysInt(int iIntId, int* piValue) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeSysInt)>(kGetThemeSysInt);
  return pfn != nullptr ? pfn(m_hTheme, iIntId, piValue) : S_FALSE;
}

// Takes the clip rectangle and other choices in pOptions instead of a separate pClipRect.
HRESULT UxThemeApi::DrawThemeBackgroundEx(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                                          const DTBGOPTS* pOptions) const {
  auto pfn = ThemeEntryOf<ORVO_UX_PROC(DrawThemeBackgroundEx)>(kDrawThemeBackgroundEx);
  return pfn != nullptr ? pfn(m_hTheme, hDC, iPartId, iStateId, pRect, pOptions) : S_FALSE;
}

// Windows and the application -------------------------------------------------------

HRESULT UxThemeApi::SetWindowTheme(HWND hWnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList) const {
  // This acts on the window alone and does not touch m_hTheme; a theme already open stays the one
  // the drawing wrappers use.
  auto pfn = EntryOf<ORVO_UX_PROC(SetWindowTheme)>(kSetWindowTheme);
  return pfn != nullptr ? pfn(hWnd, pszSubAppName, pszSubIdList) : S_FALSE;
}

bool UxThemeApi::IsThemeActive() const {
  auto pfn = EntryOf<ORVO_UX_PROC(IsThemeActive)>(kIsThemeActive);
  return pfn != nullptr && pfn() != FALSE;
}

// The module is tested as well as the entry because ReplaceEntry can fill a slot even when no
// module was found.
bool UxThemeApi::IsAppThemed() const {
  auto pfn = EntryOf<ORVO_UX_PROC(IsAppThemed)>(kIsAppThemed);
  return m_hModule != NULL && pfn != nullptr && pfn() != FALSE;
}

// Returns the handle the window itself last opened. It is not stored in m_hTheme and is not closed
// by this object.
HTHEME UxThemeApi::GetWindowTheme(HWND hWnd) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetWindowTheme)>(kGetWindowTheme);
  return pfn != nullptr ? pfn(hWnd) : nullptr;
}

HRESULT UxThemeApi::EnableThemeDialogTexture(HWND hWnd, DWORD dwFlags) const {
  auto pfn = EntryOf<ORVO_UX_PROC(EnableThemeDialogTexture)>(kEnableThemeDialogTexture);
  return pfn != nullptr ? pfn(hWnd, dwFlags) : S_FALSE;
}

bool UxThemeApi::IsThemeDialogTextureEnabled(HWND hWnd) const {
  auto pfn = EntryOf<ORVO_UX_PROC(IsThemeDialogTextureEnabled)>(kIsThemeDialogTextureEnabled);
  return pfn != nullptr && pfn(hWnd) != FALSE;
}

// The fallback 0 has no permission bit set, which makes IsUsable answer false.
DWORD UxThemeApi::GetThemeAppProperties() const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeAppProperties)>(kGetThemeAppProperties);
  return pfn != nullptr ? pfn() : 0;
}

// The flags hold for the whole application, and IsUsable reads them back on each call that reaches
// that test.
void UxThemeApi::SetThemeAppProperties(DWORD dwFlags) const {
  auto pfn = EntryOf<ORVO_UX_PROC(SetThemeAppProperties)>(kSetThemeAppProperties);
  if (pfn != nullptr) pfn(dwFlags);
}

// Each of the three buffers is followed by its own size in wide characters. The answer concerns
// the system's current theme, not the one held in m_hTheme.
HRESULT UxThemeApi::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                        int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetCurrentThemeName)>(kGetCurrentThemeName);
  return pfn != nullptr
             ? pfn(pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars, pszSizeBuff, cchMaxSizeChars)
             : S_FALSE;
}

// The theme is named by its file, so no theme needs to be open.
HRESULT UxThemeApi::GetThemeDocumentationProperty(LPCWSTR pszThemeName, LPCWSTR pszPropertyName, LPWSTR pszValueBuff,
                                                  int cchMaxValChars) const {
  auto pfn = EntryOf<ORVO_UX_PROC(GetThemeDocumentationProperty)>(kGetThemeDocumentationProperty);
  return pfn != nullptr ? pfn(pszThemeName, pszPropertyName, pszValueBuff, cchMaxValChars) : S_FALSE;
}

// Needs a window but no open theme, as it is the parent of hWnd that supplies the picture.
HRESULT UxThemeApi::DrawThemeParentBackground(HWND hWnd, HDC hDC, const RECT* pRect) const {
  auto pfn = EntryOf<ORVO_UX_PROC(DrawThemeParentBackground)>(kDrawThemeParentBackground);
  // The published declaration takes a writable rectangle it never changes.
  return pfn != nullptr ? pfn(hWnd, hDC, const_cast<RECT*>(pRect)) : S_FALSE;
}

HRESULT UxThemeApi::EnableTheming(bool bEnable) const {
  auto pfn = EntryOf<ORVO_UX_PROC(EnableTheming)>(kEnableTheming);
  return pfn != nullptr ? pfn(bEnable ? TRUE : FALSE) : S_FALSE;
}

// The button painters' operations ------------------------------------------------------

bool UxThemeApi::IsUsable(bool bRequireComCtl6) const {
  // An override of 0 or more decides alone, before the system is asked: 0 means no, anything
  // greater yes.
  if (m_nUsableOverride >= 0) return m_nUsableOverride != 0;
  if (m_hModule == nullptr || !IsThemeActive()) return false;
  if ((GetThemeAppProperties() & STAP_ALLOW_CONTROLS) == 0) return false;
  return !bRequireComCtl6 || HIWORD(m_dwComCtlVersion) >= 6;
}

// Opens a theme for a window, or keeps the one at hand if it already fits, so painters can call
// this before each draw. An explicit class list wins over the window's class name; either is cut
// to 259 characters and a null.
bool UxThemeApi::Open(HWND hWnd, LPCWSTR pszClassList) {
  WCHAR szClass[260] = {0};
  if (pszClassList != nullptr && pszClassList[0] != 0)
    ::lstrcpynW(szClass, pszClassList, 260);
  else if (hWnd != NULL)
    ::GetClassNameW(hWnd, szClass, 260);
  // With no name to open, the call ends before the theme already held is touched.
  if (szClass[0] == 0) return false;
  // The held theme is reused only for the same window, still alive, and the same class regardless
  // of case. With a null window the class alone decides.
  if (m_hTheme != nullptr && m_hThemeWnd == hWnd && (hWnd == NULL || ::IsWindow(hWnd)) &&
      ::lstrcmpiW(m_szThemeClass, szClass) == 0)
    return true;
  // Close comes before OpenThemeData because it checks whether the old window still exists and
  // also clears the key, so a failed open leaves no key behind.
  Close(false);
  if (!OpenThemeData(hWnd, szClass)) return false;
  // The window and class are recorded only after success; together they are the key the reuse test
  // compares.
  m_hThemeWnd = hWnd;
  ::lstrcpynW(m_szThemeClass, szClass, 260);
  return true;
}

// With bKeep the theme and its key stay, so that the next Open for the same window and class can
// reuse them.
void UxThemeApi::Close(bool bKeep) {
  if (bKeep) return;
  // The data of a theme opened for a window goes with the window: closing
  // it afterwards would hand the system a handle it no longer knows.
  if (m_hThemeWnd == NULL || ::IsWindow(m_hThemeWnd))
    CloseThemeData();
  else
    m_hTheme = nullptr;
  // Without a theme the key must be empty too, or a later Open could match it.
  m_hThemeWnd = NULL;
  m_szThemeClass[0] = 0;
}

HRESULT UxThemeApi::DrawBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect) const {
  return DrawThemeBackground(hDC, iPartId, iStateId, pRect, pClipRect);
}

bool UxThemeApi::IsPartiallyTransparent(int iPartId, int iStateId) const {
  return IsThemeBackgroundPartiallyTransparent(iPartId, iStateId);
}

HRESULT UxThemeApi::DrawParentBackground(HWND hWnd, HDC hDC, const RECT* pRect) const {
  return DrawThemeParentBackground(hWnd, hDC, pRect);
}

// Draws a part complete with what shows through it. The parent's background must come first, as it
// would otherwise cover the part. It is drawn into the whole of pRect, while pClipRect limits only
// the part; its result is dropped, and the caller gets that of the part.
HRESULT UxThemeApi::DrawPart(HWND hWnd, HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                             const RECT* pClipRect) const {
  if (hWnd != NULL && IsPartiallyTransparent(iPartId, iStateId)) DrawParentBackground(hWnd, hDC, pRect);
  return DrawBackground(hDC, iPartId, iStateId, pRect, pClipRect);
}

// Passes 0 for the second set of text flags, so callers needing those must use DrawThemeText.
HRESULT UxThemeApi::DrawPartText(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int nLength, DWORD dwFlags,
                                 const RECT* pRect) const {
  return DrawThemeText(hDC, iPartId, iStateId, pszText, nLength, dwFlags, 0, pRect);
}
