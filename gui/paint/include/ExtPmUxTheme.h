// The UxTheme binding of the paint-manager holder: the module (taken when
// loaded, else loaded here), the common-controls version, and 48 entry
// points bound by name, each with a wrapper of its own. A wrapper calls its
// entry point when bound; a wrapper of an HRESULT function answers S_FALSE
// (1) when it is not, every other wrapper its neutral answer (false, 0,
// null, nothing). The theme-data wrappers work on the binding's current
// theme handle (OpenThemeData or Open, use, CloseThemeData or Close); with
// no theme open they answer as for a missing entry.
//
// Classes in this file: UxThemeApi.
#ifndef ORVO_GUI_EXTPMUXTHEME_H
#define ORVO_GUI_EXTPMUXTHEME_H

#ifndef _WIN32
#error "ExtPmUxTheme.h is for the Windows builds"
#endif

// The framework first: it decides how <windows.h> is read.
#include "afxwin.h"
// (kept apart: the system's headers come after it)
#include <commctrl.h>
#include <uxtheme.h>

class UxThemeApi {
 public:
  // The entry points, in binding order.
  enum EEntry : int {
    kOpenThemeData,
    kCloseThemeData,
    kDrawThemeBackground,
    kDrawThemeText,
    kGetThemeBackgroundContentRect,
    kGetThemeBackgroundExtent,
    kGetThemePartSize,
    kGetThemeTextExtent,
    kGetThemeTextMetrics,
    kGetThemeBackgroundRegion,
    kHitTestThemeBackground,
    kDrawThemeEdge,
    kDrawThemeIcon,
    kIsThemePartDefined,
    kIsThemeBackgroundPartiallyTransparent,
    kGetThemeColor,
    kGetThemeMetric,
    kGetThemeString,
    kGetThemeBool,
    kGetThemeInt,
    kGetThemeEnumValue,
    kGetThemePosition,
    kGetThemeFont,
    kGetThemeRect,
    kGetThemeMargins,
    kGetThemeIntList,
    kGetThemePropertyOrigin,
    kSetWindowTheme,
    kGetThemeFilename,
    kGetThemeSysColor,
    kGetThemeSysColorBrush,
    kGetThemeSysBool,
    kGetThemeSysSize,
    kGetThemeSysFont,
    kGetThemeSysString,
    kGetThemeSysInt,
    kIsThemeActive,
    kIsAppThemed,
    kGetWindowTheme,
    kEnableThemeDialogTexture,
    kIsThemeDialogTextureEnabled,
    kGetThemeAppProperties,
    kSetThemeAppProperties,
    kGetCurrentThemeName,
    kGetThemeDocumentationProperty,
    kDrawThemeParentBackground,
    kEnableTheming,
    kDrawThemeBackgroundEx,
    kEntryCount
  };
  static const char* const kEntryNames[kEntryCount];

  UxThemeApi();
  ~UxThemeApi();
  UxThemeApi(const UxThemeApi&) = delete;
  UxThemeApi& operator=(const UxThemeApi&) = delete;

  bool IsEntryBound(int nIndex) const { return m_pfn[nIndex] != nullptr; }
  DWORD GetComCtlVersion() const { return m_dwComCtlVersion; }
  HTHEME GetCurrentTheme() const { return m_hTheme; }
  bool IsThemeOpen() const { return m_hTheme != nullptr; }
  // Seam of the tests: an entry point in place of the bound one (null: as
  // if UxTheme lacked it); the previous one is answered.
  FARPROC ReplaceEntry(int nIndex, FARPROC pfn);

  // Theme data ----------------------------------------------------------------
  bool OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
  HRESULT CloseThemeData();
  HRESULT DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect) const;
  HRESULT DrawThemeText(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int nLength, DWORD dwTextFlags,
                        DWORD dwTextFlags2, const RECT* pRect) const;
  HRESULT GetThemeBackgroundContentRect(HDC hDC, int iPartId, int iStateId, const RECT* pBoundingRect,
                                        RECT* pContentRect) const;
  HRESULT GetThemeBackgroundExtent(HDC hDC, int iPartId, int iStateId, const RECT* pContentRect,
                                   RECT* pExtentRect) const;
  HRESULT GetThemePartSize(HDC hDC, int iPartId, int iStateId, RECT* pRect, THEMESIZE eSize, SIZE* pSize) const;
  HRESULT GetThemeTextExtent(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int nLength, DWORD dwTextFlags,
                             const RECT* pBoundingRect, RECT* pExtentRect) const;
  HRESULT GetThemeTextMetrics(HDC hDC, int iPartId, int iStateId, TEXTMETRICW* pMetrics) const;
  HRESULT GetThemeBackgroundRegion(HDC hDC, int iPartId, int iStateId, const RECT* pRect, HRGN* pRegion) const;
  HRESULT HitTestThemeBackground(HDC hDC, int iPartId, int iStateId, DWORD dwOptions, const RECT* pRect, HRGN hRgn,
                                 POINT ptTest, WORD* pwHitTestCode) const;
  HRESULT DrawThemeEdge(HDC hDC, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge, UINT uFlags,
                        RECT* pContentRect) const;
  HRESULT DrawThemeIcon(HDC hDC, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST hImageList,
                        int iImageIndex) const;
  bool IsThemePartDefined(int iPartId, int iStateId) const;
  bool IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId) const;
  HRESULT GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor) const;
  HRESULT GetThemeMetric(HDC hDC, int iPartId, int iStateId, int iPropId, int* piVal) const;
  HRESULT GetThemeString(int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars) const;
  HRESULT GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL* pfVal) const;
  HRESULT GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal) const;
  HRESULT GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal) const;
  HRESULT GetThemePosition(int iPartId, int iStateId, int iPropId, POINT* pPoint) const;
  HRESULT GetThemeFont(HDC hDC, int iPartId, int iStateId, int iPropId, LOGFONTW* pFont) const;
  HRESULT GetThemeRect(int iPartId, int iStateId, int iPropId, RECT* pRect) const;
  HRESULT GetThemeMargins(HDC hDC, int iPartId, int iStateId, int iPropId, RECT* pRect, MARGINS* pMargins) const;
  HRESULT GetThemeIntList(int iPartId, int iStateId, int iPropId, INTLIST* pIntList) const;
  HRESULT GetThemePropertyOrigin(int iPartId, int iStateId, int iPropId, PROPERTYORIGIN* pOrigin) const;
  HRESULT GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszFileName, int cchMaxBuffChars) const;
  COLORREF GetThemeSysColor(int iColorId) const;
  HBRUSH GetThemeSysColorBrush(int iColorId) const;
  bool GetThemeSysBool(int iBoolId) const;
  int GetThemeSysSize(int iSizeId) const;
  HRESULT GetThemeSysFont(int iFontId, LOGFONTW* pFont) const;
  HRESULT GetThemeSysString(int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars) const;
  HRESULT GetThemeSysInt(int iIntId, int* piValue) const;
  HRESULT DrawThemeBackgroundEx(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const DTBGOPTS* pOptions) const;

  // Windows and the application -------------------------------------------------
  HRESULT SetWindowTheme(HWND hWnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList) const;
  bool IsThemeActive() const;
  bool IsAppThemed() const;
  HTHEME GetWindowTheme(HWND hWnd) const;
  HRESULT EnableThemeDialogTexture(HWND hWnd, DWORD dwFlags) const;
  bool IsThemeDialogTextureEnabled(HWND hWnd) const;
  DWORD GetThemeAppProperties() const;
  void SetThemeAppProperties(DWORD dwFlags) const;
  HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                              LPWSTR pszSizeBuff, int cchMaxSizeChars) const;
  HRESULT GetThemeDocumentationProperty(LPCWSTR pszThemeName, LPCWSTR pszPropertyName, LPWSTR pszValueBuff,
                                        int cchMaxValChars) const;
  HRESULT DrawThemeParentBackground(HWND hWnd, HDC hDC, const RECT* pRect) const;
  HRESULT EnableTheming(bool bEnable) const;

  // The operations the button painters use. IsUsable: the module loaded,
  // a theme active and allowed for controls, with bRequireComCtl6 also a
  // common-controls library of version 6 or later.
  bool IsUsable(bool bRequireComCtl6) const;
  // Opens the theme of a class list for a window (the window's own class
  // when the list is empty) and keeps it: the same window, while it still
  // exists, and the same classes reuse it; anything else closes it first.
  bool Open(HWND hWnd, LPCWSTR pszClassList);
  // Closes the kept theme unless bKeep. A theme kept for a window that is
  // gone meanwhile is only forgotten: its data went with the window.
  void Close(bool bKeep);
  HWND GetThemeWindow() const { return m_hThemeWnd; }
  HRESULT DrawBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect) const;
  bool IsPartiallyTransparent(int iPartId, int iStateId) const;
  HRESULT DrawParentBackground(HWND hWnd, HDC hDC, const RECT* pRect) const;
  // The parent's background first when the part is partly transparent,
  // then the part; the result of the part's drawing.
  HRESULT DrawPart(HWND hWnd, HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect) const;
  HRESULT DrawPartText(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int nLength, DWORD dwFlags,
                       const RECT* pRect) const;
  // Seam of the tests: 1 usable, 0 not usable, -1 as the system says.
  void SetUsableOverride(int nOverride) { m_nUsableOverride = nOverride; }

 private:
  template <typename Proc>
  Proc EntryOf(EEntry eEntry) const {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(m_pfn[eEntry]));
  }
  // The entry when it is bound and a theme is open, else null.
  template <typename Proc>
  Proc ThemeEntryOf(EEntry eEntry) const {
    return m_hTheme != nullptr ? EntryOf<Proc>(eEntry) : nullptr;
  }

  HTHEME m_hTheme = nullptr;
  HWND m_hThemeWnd = NULL;
  WCHAR m_szThemeClass[260] = {0};
  int m_nUsableOverride = -1;
  HMODULE m_hModule = nullptr;
  bool m_bLoadedHere = false;
  DWORD m_dwComCtlVersion = 0;
  char m_szBuffer[260];
  FARPROC m_pfn[kEntryCount];
};

#endif  // ORVO_GUI_EXTPMUXTHEME_H
