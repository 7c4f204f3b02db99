/*
 * Owns the program's current paint manager, works out the system's version, theme colours and
 * optional drawing functions, and spreads system changes to whoever paints. The other code reaches
 * all this through g_PaintManager, whose object is built and destroyed by explicit calls.
 * Installing a manager makes it current, prepares it, tells the command manager and the registered
 * bridges, and only then deletes the old one. A system message enters at
 * RelaySystemNoticeToManagers and goes to the paint manager, then the bridges, then the command
 * manager; IsPmNoticeTarget limits which windows of a frame may set this off.
 */
#include "ExtPmHolder.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtGdiPlatform.h"
#include "ExtPaintManager.h"
#include "ExtPmBridge.h"
#include "ExtPmDraw.h"
#include "ExtPmMonitor.h"
#include "ExtResourceManager.h"
#include "ExtStaticSlot.h"

namespace {

// Static storage for the one holder; its life is set by ExtPaintManagerHolderBuild and
// ExtPaintManagerHolderDestroy.
ExtStaticSlot<PaintManagerHolder> g_paintManagerHolder;

// What a command icon's disabled image needs of a manager's look.
ExtDisabledIconLook DisabledIconLookOf(CExtPaintManager* pPM) {
  // Filled anew on each call, so the result holds the colours the given manager has at that
  // moment.
  ExtDisabledIconLook look;
  look.bManager = true;
  look.nThemeId = static_cast<unsigned>(pPM->GetThemeId());
  look.nXpColorScheme = pPM->GetXpColorScheme();
  look.clrFace = pPM->GetColor(COLOR_BTNFACE);
  look.clrXpDisabledBase = pPM->GetColor(kExtXpClrLightFace);
  look.clrTint = pPM->GetIconDisabledColor();
  look.fAlphaChange = pPM->GetIconDisabledFactor();
  look.clrGlyph = pPM->GetColor(kExtClrTextOut);
  return look;
}

// What the image code reads of the system: the holder's platform flags and
// its msimg32 AlphaBlend, as they stand.
ExtGdiPlatform::Facts ImageCodeFacts() {
  ExtGdiPlatform::Facts facts;
  // Null when msimg32 was not loaded or after Shutdown. The cast goes through void* because the
  // stored pointer has a generic function type.
  facts.pAlphaBlend =
      reinterpret_cast<ExtGdiPlatform::AlphaBlendProc>(reinterpret_cast<void*>(g_PaintManager.m_pfnAlphaBlend));
  facts.bNtFamily = g_PaintManager.m_bIsWinNT;
  facts.bWin9x = g_PaintManager.m_bIsWin9x;
  facts.bWin2000OrLater = g_PaintManager.m_bIsWin2000orLater;
  return facts;
}

// The base of the resource manager's dialog font: the installed look's
// normal font.
HFONT InstalledBaseFont() {
  // CurrentPaintManager installs the default manager when there is none, so asking for this font
  // can create one.
  return static_cast<HFONT>(CurrentPaintManager()->Font(CExtPaintManager::kFontNormal).GetSafeHandle());
}

}  // namespace

// The system seam ----------------------------------------------------------------

class PaintManagerHolder::SystemSeam : public ExtPmSystem {
 public:
  // Gives the managers their view of the system through the holder, so that the holder's overrides
  // take effect in one place.
  explicit SystemSeam(PaintManagerHolder& holder) : m_holder(holder) {}
  COLORREF SysColor(int nIndex) const override { return ::GetSysColor(nIndex); }
  int ScreenBitsPerPixel() const override {
    // Only a positive override counts here; zero or less asks the screen. The :: below picks the
    // global function, as the plain name would call this method again.
    const int nOverride = m_holder.GetScreenBitsOverride();
    return nOverride > 0 ? nOverride : ::ScreenBitsPerPixel();
  }
  int XpColorScheme() const override { return m_holder.m_nXpColorScheme; }
  bool IsAppThemedApi() const override {
    // Here zero is a real override and means not themed. A negative value asks the theme API.
    const int nOverride = m_holder.GetSchemeOverride();
    return nOverride >= 0 ? nOverride > 0 : m_holder.m_UxTheme.IsAppThemed();
  }
  // Not the same answer as IsAppThemedApi: this flag also needs the task-band colours to have been
  // read, so the API can say yes while the flag says no.
  bool IsAppThemedFlag() const override { return m_holder.m_bIsAppThemed; }
  void ClearAppThemedFlag() override { m_holder.m_bIsAppThemed = false; }
  void DetectXpColorScheme() override { m_holder.DetectXpColorScheme(); }
  COLORREF TaskBandColor(int nIndex) const override {
    // An index out of range gives 0, which is black, and not a "no colour" mark.
    return (nIndex >= 0 && nIndex < kTaskBandColorCount) ? m_holder.m_clrTaskBand[nIndex] : 0;
  }

 private:
  PaintManagerHolder& m_holder;
};

// The holder ------------------------------------------------------------------------

namespace {

// Task-band colours reported with the scheme override, as the Luna themes
// give them (edge light, highlight, shadow, dark shadow, fill, fill hint,
// accent hint).
const COLORREF kLunaTaskBand[3][ExtPmSystem::kTaskBandColorCount] = {
    {RGB(255, 255, 255), RGB(241, 239, 226), RGB(116, 151, 224), RGB(0, 45, 150), RGB(236, 233, 216),
     RGB(158, 190, 245), RGB(0, 84, 227)},
    {RGB(255, 255, 255), RGB(241, 239, 226), RGB(165, 179, 124), RGB(96, 119, 66), RGB(236, 233, 216),
     RGB(217, 217, 167), RGB(139, 161, 105)},
    {RGB(255, 255, 255), RGB(241, 239, 226), RGB(177, 178, 200), RGB(124, 124, 148), RGB(236, 233, 216),
     RGB(225, 226, 236), RGB(181, 182, 204)},
};

}  // namespace

// The seam's constructor just keeps the reference, so handing it *this before the body has run
// reads no member yet.
PaintManagerHolder::PaintManagerHolder() : m_mapBridges(10), m_pSystem(std::make_unique<SystemSeam>(*this)) {
  CExtCmdIcon::SetLookSource(&DisabledIconLookOf);
  CExtCmdIcon::SetMarkPainters(&PaintMenuCheckMark, &PaintMenuRadioDot);
  CExtResourceManager::SetBaseFontSource(&InstalledBaseFont);
  // These defaults stand if the version query fails; otherwise ReadOsVersion replaces both.
  m_strOsVer = "Unknown";
  ZeroMemory(&m_osVerInfo, sizeof(m_osVerInfo));
  for (COLORREF& clr : m_clrTaskBand) clr = 0;
  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof(info));
  // GetVersionExA fails unless the size of the structure is filled in first.
  info.dwOSVersionInfoSize = sizeof(info);
  if (::GetVersionExA(&info)) ReadOsVersion(info);
  DetectXpColorScheme();
  // This must follow ReadOsVersion, which sets the flag. The flag demands the NT family, so a 9x
  // system gets none of these functions.
  if (m_bIsWin2000orLater) {
    m_hMsImg32 = ::LoadLibraryA("msimg32.dll");
    if (m_hMsImg32 != NULL) {
      // A function the DLL does not export leaves null in its pointer, so each pointer needs its
      // own test before use.
      m_pfnGradientFill = ::GetProcAddress(m_hMsImg32, "GradientFill");
      m_pfnAlphaBlend = ::GetProcAddress(m_hMsImg32, "AlphaBlend");
      m_pfnAlphaDIBBlend = ::GetProcAddress(m_hMsImg32, "AlphaDIBBlend");
      m_pfnTransparentBlt = ::GetProcAddress(m_hMsImg32, "TransparentBlt");
      m_pfnTransparentDIBits = ::GetProcAddress(m_hMsImg32, "TransparentDIBits");
    }
  }
  // The load adds a reference to a DLL that is already in the process; Shutdown gives it back.
  m_hUser32 = ::LoadLibraryA("user32.dll");
  if (m_hUser32 != NULL) {
    m_pfnAnimateWindow = ::GetProcAddress(m_hUser32, "AnimateWindow");
    m_pfnSetLayeredWindowAttributes = ::GetProcAddress(m_hUser32, "SetLayeredWindowAttributes");
    m_pfnUpdateLayeredWindow = ::GetProcAddress(m_hUser32, "UpdateLayeredWindow");
  }
  // Comes last because ImageCodeFacts reads the version flags and the AlphaBlend pointer set
  // above.
  ExtGdiPlatform::SetFactsSource(&ImageCodeFacts);
}

PaintManagerHolder::~PaintManagerHolder() { Shutdown(); }

// Bound to the object inside the slot, so it needs no assignment when the holder is built.
PaintManagerHolder& g_PaintManager = g_paintManagerHolder.m_object;

void ExtPaintManagerHolderBuild() { g_paintManagerHolder.Build(); }

void ExtPaintManagerHolderDestroy() { g_paintManagerHolder.Destroy(); }

void PaintManagerHolder::Shutdown() {
  // Shutdown can be called early and runs again from the destructor; the flag keeps the libraries
  // from being freed twice.
  if (m_bShutDown) return;
  m_bShutDown = true;
  // No dialog font is built from a manager that is going.
  CExtResourceManager::SetBaseFontSource(nullptr);
  // The image code blends by hand from here on: msimg32 goes.
  ExtGdiPlatform::SetFactsSource(nullptr);
  // Forgets the bridges without deleting them, as they belong to others. None is told that the
  // manager goes.
  m_mapBridges.RemoveAll();
  if (m_hMsImg32 != NULL) ::FreeLibrary(m_hMsImg32);
  if (m_hUser32 != NULL) ::FreeLibrary(m_hUser32);
  m_hMsImg32 = m_hUser32 = NULL;
  // The pointers lead into libraries just released, so they are cleared before the manager's
  // destructor runs.
  m_pfnGradientFill = m_pfnAlphaBlend = m_pfnAlphaDIBBlend = m_pfnTransparentBlt = m_pfnTransparentDIBits = nullptr;
  m_pfnAnimateWindow = m_pfnSetLayeredWindowAttributes = m_pfnUpdateLayeredWindow = nullptr;
  delete m_pPaintManager;
  m_pPaintManager = nullptr;
}

// Derives every version flag and the readable name from one structure. Later code tests the flags
// and not the numbers.
void PaintManagerHolder::ReadOsVersion(const OSVERSIONINFOA& info) {
  m_osVerInfo = info;
  const DWORD p = info.dwPlatformId, ma = info.dwMajorVersion, mi = info.dwMinorVersion;
  m_bIsWin32s = p == VER_PLATFORM_WIN32s;
  m_bIsWin9x = p == VER_PLATFORM_WIN32_WINDOWS;
  m_bIsWin95 = m_bIsWin9x && ma == 4 && mi == 0;
  m_bIsWin98 = m_bIsWin9x && ma == 4 && mi != 0;
  // True within the 9x family only: 4.10 and 4.90 pass, while Windows XP does not. For NT systems
  // use the flags below.
  m_bIsWin98orLater = m_bIsWin9x && (ma >= 5 || (ma == 4 && mi != 0));
  m_bIsWinNT = p == VER_PLATFORM_WIN32_NT;
  m_bIsWinNT4 = m_bIsWinNT && ma == 4;
  m_bIsWin2000 = m_bIsWinNT && ma == 5 && mi == 0;
  m_bIsWinXP = m_bIsWinNT && ma == 5 && mi == 1;
  m_bIsWinNT4orLater = m_bIsWinNT && ma > 3;
  m_bIsWin2000orLater = m_bIsWinNT && ma > 4;
  // Version 5.0 is excluded by hand; 5.1, 5.2 and 6.0 pass. Version 5.2 is thus "XP or later"
  // though m_bIsWinXP is false for it.
  m_bIsWinXPorLater = m_bIsWinNT && ma > 4 && !(ma == 5 && mi == 0);
  const char* pszName = "";
  if (m_bIsWin32s) {
    pszName = "Win32s";
  } else if (m_bIsWin9x) {
    pszName = !m_bIsWin98orLater ? "Windows 95" : (m_bIsWin98 ? "Windows 98" : "Windows 98 or later");
  } else if (m_bIsWinNT) {
    // Only 5.0 and 5.1 have names of their own. Version 5.2 gets an empty name, and 4.0 or 6.1 the
    // plain "Windows NT".
    if (ma == 5)
      pszName = (mi == 0) ? "Windows 2000" : (mi == 1 ? "Windows XP" : "");
    else
      pszName = "Windows NT";
  }
  // For example "Windows XP v.5.1 (build 2600) Service Pack 3". Without a service pack the text
  // ends in a space.
  m_strOsVer.Format("%s v.%lu.%lu (build %lu) %s", pszName, static_cast<unsigned long>(ma),
                    static_cast<unsigned long>(mi), static_cast<unsigned long>(info.dwBuildNumber),
                    info.szCSDVersion);
}

void PaintManagerHolder::DetectXpColorScheme() {
  // Reset first, so that each early return below leaves the state at not themed with no scheme.
  m_bIsAppThemed = false;
  m_nXpColorScheme = kExtSchemeNone;
  // A negative override asks the system. Zero forces the unthemed state, and 1 to 3 pick rows 0 to
  // 2 of the Luna table, so override 2 copies row 1.
  if (m_nSchemeOverride >= 0) {
    m_nXpColorScheme = m_nSchemeOverride;
    m_bIsAppThemed = m_nSchemeOverride > 0;
    if (m_nSchemeOverride >= 1 && m_nSchemeOverride <= 3)
      std::copy(kLunaTaskBand[m_nSchemeOverride - 1], kLunaTaskBand[m_nSchemeOverride - 1] + 7, m_clrTaskBand);
    return;
  }
  if (!m_UxTheme.IsAppThemed()) return;
  WCHAR szFile[MAX_PATH] = L"", szColor[MAX_PATH] = L"";
  if (m_UxTheme.GetCurrentThemeName(szFile, MAX_PATH, szColor, MAX_PATH, nullptr, 0) == S_OK) {
    // The search below is case-sensitive and the theme file comes with its path, hence the
    // lower-casing and the substring match.
    for (WCHAR* p = szFile; *p; ++p) *p = static_cast<WCHAR>(std::towlower(*p));
    if (std::wcsstr(szFile, L"luna.msstyles") != nullptr) {
      for (WCHAR* p = szColor; *p; ++p) *p = static_cast<WCHAR>(std::towlower(*p));
      // The colour name must match in full. Another name, or a theme file other than Luna, leaves
      // the scheme at kExtSchemeNone.
      if (std::wcscmp(szColor, L"normalcolor") == 0)
        m_nXpColorScheme = kExtSchemeBlue;
      else if (std::wcscmp(szColor, L"homestead") == 0)
        m_nXpColorScheme = kExtSchemeOlive;
      else if (std::wcscmp(szColor, L"metallic") == 0)
        m_nXpColorScheme = kExtSchemeSilver;
    }
  }
  // TMT_EDGELIGHTCOLOR .. TMT_EDGEFILLCOLOR, TMT_FILLCOLORHINT, TMT_ACCENTCOLORHINT.
  static const int kProps[ExtPmSystem::kTaskBandColorCount] = {3804, 3805, 3806, 3807, 3808, 3821, 3823};
  // Done for themes other than Luna too, so m_bIsAppThemed can be true while the scheme is
  // kExtSchemeNone.
  if (m_UxTheme.OpenThemeData(::GetDesktopWindow(), L"TASKBAND")) {
    int nRead = 0;
    for (; nRead < ExtPmSystem::kTaskBandColorCount; ++nRead)
      if (m_UxTheme.GetThemeColor(2, 0, kProps[nRead], &m_clrTaskBand[nRead]) != S_OK) break;
    // The flag needs all the colours. If the fifth read fails, nRead stops at 4, the flag stays
    // false and the array holds four new values beside older ones.
    if (nRead == ExtPmSystem::kTaskBandColorCount) m_bIsAppThemed = true;
    m_UxTheme.CloseThemeData();
  }
}

ExtPmSystem& PaintManagerHolder::System() { return *m_pSystem; }

// Creates the default manager on first use. The pointer remains the holder's and dies when another
// manager is installed.
CExtPaintManager* PaintManagerHolder::GetPaintManager() {
  EnsurePaintManagerInstalled();
  return m_pPaintManager;
}

bool PaintManagerHolder::EnsurePaintManagerInstalled() {
  return m_pPaintManager != nullptr || InstallPaintManager(nullptr);
}

// Copies the keys because a bridge may register or remove bridges while it handles a notice, which
// would upset a walk over the live map. Callers check IsBridgeInstalled again before each call,
// since a copied pointer may have been removed by then.
std::vector<CExtPmBridge*> PaintManagerHolder::SnapshotBridges() const {
  std::vector<CExtPmBridge*> bridges;
  bridges.reserve(static_cast<size_t>(m_mapBridges.GetCount()));
  for (POSITION pos = m_mapBridges.GetStartPosition(); pos != NULL;) {
    void* pKey = nullptr;
    void* pValue = nullptr;
    m_mapBridges.GetNextAssoc(pos, pKey, pValue);
    bridges.push_back(static_cast<CExtPmBridge*>(pKey));
  }
  return bridges;
}

// Takes ownership of pNew: the holder deletes it when it is replaced or at shutdown, so it must
// come from new.
bool PaintManagerHolder::InstallPaintManager(CExtPaintManager* pNew) {
  // Without this test, installing the current manager again would delete it at the end while it is
  // still in use.
  if (m_pPaintManager != nullptr && m_pPaintManager == pNew) return true;
  // Null asks for the default look, also when another manager is installed, which is then replaced
  // by a fresh CExtPaintManagerXP.
  if (pNew == nullptr) {
    pNew = new CExtPaintManagerXP;
    if (!pNew->IsKindOf(RUNTIME_CLASS(CExtPaintManager))) {
      delete pNew;
      return false;
    }
  }
  CExtPaintManager* pOld = m_pPaintManager;
  // Made current before it is prepared, so code run by the steps below that asks for the current
  // manager gets this one and does not install another.
  m_pPaintManager = pNew;
  pNew->SyncSysColors();
  pNew->InitTranslatedColors();
  pNew->CreateBrushes();
  CmdManagerOnPaintManagerChanged();
  // Every bridge hears of the new manager before the old one goes: a window
  // that still paints with the old one during its notice finds it alive.
  for (CExtPmBridge* pBridge : SnapshotBridges())
    if (IsBridgeInstalled(pBridge)) pBridge->NotifyManagerReplaced(pNew);
  // On the first install pOld is null and this does nothing. Otherwise pointers to the old manager
  // are dead from here on.
  delete pOld;
  return true;
}

void PaintManagerHolder::InstallBridge(CExtPmBridge* pBridge) {
  // The map serves as a set: the bridge is the key and the value is unused, so registering twice
  // leaves one entry. The pointer is not owned, so a bridge must be removed before it is
  // destroyed.
  if (pBridge != nullptr) m_mapBridges.SetAt(pBridge, nullptr);
}

void PaintManagerHolder::UninstallBridge(CExtPmBridge* pBridge) {
  // May be called during a notice; the loops then skip the removed bridge.
  if (pBridge != nullptr) m_mapBridges.RemoveKey(pBridge);
}

bool PaintManagerHolder::IsBridgeInstalled(CExtPmBridge* pBridge) const {
  void* pValue = nullptr;
  return m_mapBridges.Lookup(pBridge, pValue) != FALSE;
}

namespace {

// Classes of the bar areas, found by name so that this file does not
// depend on them: a frame's status bar and its outer dock bars.
HWND HwndOf(CWnd* pWnd) { return pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL; }

bool IsKindOfNamed(CObject* pObject, LPCSTR lpszClass) { return ExtPmIsKindOfNamed(pObject, lpszClass); }

}  // namespace

// Many windows of a frame can receive the same system message. This picks the one that acts on it,
// so that the managers do not refresh once for each window.
bool PaintManagerHolder::IsPmNoticeTarget(CWnd* pWnd) {
  if (pWnd == nullptr) return true;
  if (IsKindOfNamed(pWnd, "CExtStatusControlBar")) return true;
  // A frame window stands for itself; another window is judged by the frame that holds it.
  CFrameWnd* pFrame =
      pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pWnd) : pWnd->GetParentFrame();
  if (pFrame == nullptr) return true;
  if (IsKindOfNamed(pFrame, "CExtMiniDockFrameWnd")) {
    // A floating bar's frame has no say of its own, so the search moves up to the frame above it.
    pFrame = pFrame->GetParentFrame();
    if (pFrame == nullptr) return true;
  }
  if (IsKindOfNamed(pFrame, "CMiniFrameWnd")) return true;
  struct BarQuery {
    UINT nId;
    LPCSTR lpszClass;
  } const kBars[] = {{0xE801, "CExtStatusControlBar"}, {0xE81B, "CExtDockOuterBar"}, {0xE81E, "CExtDockOuterBar"},
                     {0xE81C, "CExtDockOuterBar"},     {0xE81D, "CExtDockOuterBar"}};
  // The first bar found with the right class decides. With a status bar, the dock bars and the
  // frame itself get false; without one, the 0xE81B dock bar is next in line. A frame with none of
  // these bars lets each of its windows through.
  for (const BarQuery& q : kBars) {
    CWnd* pBar = reinterpret_cast<CWnd*>(pFrame->GetControlBar(q.nId));
    if (pBar != nullptr && IsKindOfNamed(pBar, q.lpszClass)) return pBar == pWnd;
  }
  return true;
}

LRESULT PaintManagerHolder::OnSysColorChange(CWnd* pWnd) {
  if (!IsPmNoticeTarget(pWnd) || m_pPaintManager == nullptr) return 0;
  CExtPaintManager* pManager = m_pPaintManager;
  LRESULT lResult = 0;
  // The manager updates itself first, so a bridge that repaints during its notice already gets the
  // new colours.
  pManager->OnSysColorChange();
  for (CExtPmBridge* pBridge : SnapshotBridges())
    if (IsBridgeInstalled(pBridge)) lResult = pBridge->NotifySysColorChange(pManager, HwndOf(pWnd));
  // The last bridge notified gives the result; with no bridge it is 0.
  return lResult;
}

LRESULT PaintManagerHolder::OnSettingChange(CWnd* pWnd, UINT uFlags, LPCTSTR lpszSection) {
  if (!IsPmNoticeTarget(pWnd) || m_pPaintManager == nullptr) return 0;
  // Clears bit 0 and keeps the other bits. The display and theme notices do the same, the system
  // colour notice does not.
  m_nNoticeFlags &= static_cast<BYTE>(~1u);
  CExtPaintManager* pManager = m_pPaintManager;
  LRESULT lResult = 0;
  pManager->OnSettingChange(uFlags, lpszSection);
  for (CExtPmBridge* pBridge : SnapshotBridges())
    if (IsBridgeInstalled(pBridge)) lResult = pBridge->NotifySettingChange(pManager, HwndOf(pWnd), uFlags, lpszSection);
  return lResult;
}

LRESULT PaintManagerHolder::OnDisplayChange(CWnd* pWnd, int nBitsPerPixel, int cx, int cy) {
  if (!IsPmNoticeTarget(pWnd) || m_pPaintManager == nullptr) return 0;
  m_nNoticeFlags &= static_cast<BYTE>(~1u);
  CExtPaintManager* pManager = m_pPaintManager;
  LRESULT lResult = 0;
  pManager->OnDisplayChange(nBitsPerPixel, cx, cy);
  for (CExtPmBridge* pBridge : SnapshotBridges())
    if (IsBridgeInstalled(pBridge))
      lResult = pBridge->NotifyDisplayChange(pManager, HwndOf(pWnd), nBitsPerPixel, cx, cy);
  return lResult;
}

LRESULT PaintManagerHolder::OnThemeChanged(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
  if (!IsPmNoticeTarget(pWnd) || m_pPaintManager == nullptr) return 0;
  m_nNoticeFlags &= static_cast<BYTE>(~1u);
  CExtPaintManager* pManager = m_pPaintManager;
  LRESULT lResult = 0;
  // As with the other notices, the manager takes in the new theme before a bridge can ask it for
  // colours.
  pManager->OnThemeChanged(wParam, lParam);
  for (CExtPmBridge* pBridge : SnapshotBridges())
    if (IsBridgeInstalled(pBridge)) lResult = pBridge->NotifyThemeChange(pManager, HwndOf(pWnd), wParam, lParam);
  return lResult;
}

CExtPaintManager* CurrentPaintManager() { return g_PaintManager.GetPaintManager(); }
bool EnsurePaintManagerInstalled() { return g_PaintManager.EnsurePaintManagerInstalled(); }
bool InstallPaintManager(CExtPaintManager* pNew) { return g_PaintManager.InstallPaintManager(pNew); }

void PassPaintMessages(bool bNcPaint, bool bEraseBkgnd, bool bPaint) {
  const struct {
    bool bWanted;
    UINT nMsg;
  } kinds[] = {{bNcPaint, WM_NCPAINT}, {bEraseBkgnd, WM_ERASEBKGND}, {bPaint, WM_PAINT}};
  // The kinds go in the order frame, background, content. The filter takes one message kind for
  // any window of the calling thread, so keyboard and mouse input stays queued. Each kind is
  // dispatched at most 256 times.
  for (const auto& kind : kinds) {
    if (!kind.bWanted) continue;
    MSG msg;
    // WM_PAINT stays in the queue until the window validates itself: one
    // look per pending message, never a loop on the same one.
    for (int n = 0; n < 256 && ::PeekMessage(&msg, NULL, kind.nMsg, kind.nMsg, PM_REMOVE); ++n)
      ::DispatchMessage(&msg);
  }
}

LRESULT CmdManagerRelaySysColorChange(CExtPaintManager* pPM, CWnd* pWnd) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  // Tests the window itself, so it can also be called apart from the holder's notice. The result
  // is 0 whether or not anything was passed on.
  if (pManager == nullptr || !PaintManagerHolder::IsPmNoticeTarget(pWnd)) return 0;
  pManager->OnSysColorChange(pPM);
  return 0;
}

LRESULT CmdManagerRelaySettingChange(CExtPaintManager* pPM, CWnd* pWnd, UINT uFlags, LPCTSTR lpszSection) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr || !PaintManagerHolder::IsPmNoticeTarget(pWnd)) return 0;
  pManager->OnSettingChange(pPM, uFlags, lpszSection);
  return 0;
}

LRESULT CmdManagerRelayDisplayChange(CExtPaintManager* pPM, CWnd* pWnd, INT nBitsPerPixel, INT cx, INT cy) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr || !PaintManagerHolder::IsPmNoticeTarget(pWnd)) return 0;
  pManager->OnDisplayChange(pPM, nBitsPerPixel, cx, cy);
  return 0;
}

LRESULT CmdManagerRelayThemeChanged(CExtPaintManager* pPM, CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr || !PaintManagerHolder::IsPmNoticeTarget(pWnd)) return 0;
  pManager->OnThemeChanged(pPM, wParam, lParam);
  return 0;
}

// True means the message is one of the four handled kinds, even if the window was no notice target
// and nothing was refreshed.
bool RelaySystemNoticeToManagers(CWnd* pWnd, CExtPaintManager* pPM, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_SYSCOLORCHANGE:
      // The holder goes before the command manager in each case, so the paint manager is up to
      // date when the commands react. pPM goes to the command manager only; the holder uses its
      // own manager.
      g_PaintManager.OnSysColorChange(pWnd);
      CmdManagerRelaySysColorChange(pPM, pWnd);
      return true;
    case WM_SETTINGCHANGE:
      g_PaintManager.OnSettingChange(pWnd, static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
      CmdManagerRelaySettingChange(pPM, pWnd, static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
      return true;
    case WM_DISPLAYCHANGE:
      // Drops the remembered screen depth first; otherwise the handlers below could still work
      // with the old one.
      ForgetScreenBitsPerPixel();
      // The message carries the depth in wParam and the size in lParam: 0x04380780 gives a width
      // of 0x0780 = 1920 and a height of 0x0438 = 1080.
      g_PaintManager.OnDisplayChange(pWnd, static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
      CmdManagerRelayDisplayChange(pPM, pWnd, static_cast<INT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return true;
    case WM_THEMECHANGED:
      g_PaintManager.OnThemeChanged(pWnd, wParam, lParam);
      CmdManagerRelayThemeChanged(pPM, pWnd, wParam, lParam);
      return true;
    default:
      return false;
  }
}
