// The paint-manager holder: the one process-wide object that owns the
// installed paint manager, knows every themed window that must hear of a
// new manager or a system change (their CExtPmBridge), and keeps what the
// managers need to know of the operating system: its version flags, the
// UxTheme entry points, the Windows XP colour scheme and the optional
// msimg32/user32 entry points.
//
// Notices go to a snapshot of the registered bridges: a bridge that a
// notice unregisters (a window closing) is skipped, one it registers hears
// the next notice. A replaced manager is deleted only after every bridge
// has heard of its successor.
//
// Classes in this file: PaintManagerHolder (its UxTheme binding: ExtPmUxTheme.h).
#ifndef ORVO_GUI_EXTPMHOLDER_H
#define ORVO_GUI_EXTPMHOLDER_H

#ifndef _WIN32
#error "ExtPmHolder.h is for the Windows builds"
#endif

#include <memory>
#include <vector>

#include "ExtPmSystem.h"
#include "ExtPmUxTheme.h"
#include "afxcoll.h"
#include "afxwin.h"

class CExtPaintManager;
class CExtPmBridge;

class PaintManagerHolder {
 public:
  PaintManagerHolder();
  ~PaintManagerHolder();
  PaintManagerHolder(const PaintManagerHolder&) = delete;
  PaintManagerHolder& operator=(const PaintManagerHolder&) = delete;

  // The installed manager (a default CExtPaintManagerXP when none was
  // installed yet).
  CExtPaintManager* GetPaintManager();
  CExtPaintManager* GetHeldPaintManager() const { return m_pPaintManager; }
  bool EnsurePaintManagerInstalled();
  // Takes ownership of pNew (null: a default XP manager) and runs its
  // colour, font and brush set-up, then tells the command manager and
  // every bridge; the old manager is deleted after that.
  bool InstallPaintManager(CExtPaintManager* pNew);

  void InstallBridge(CExtPmBridge* pBridge);
  void UninstallBridge(CExtPmBridge* pBridge);
  bool IsBridgeInstalled(CExtPmBridge* pBridge) const;
  int GetBridgeCount() const { return static_cast<int>(m_mapBridges.GetCount()); }

  // Relays of the system notices; pWnd is the window that heard it.
  LRESULT OnSysColorChange(CWnd* pWnd);
  LRESULT OnSettingChange(CWnd* pWnd, UINT uFlags, LPCTSTR lpszSection);
  LRESULT OnDisplayChange(CWnd* pWnd, int nBitsPerPixel, int cx, int cy);
  LRESULT OnThemeChanged(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  // One window per frame acts on a notice.
  static bool IsPmNoticeTarget(CWnd* pWnd);

  void DetectXpColorScheme();

  // Releases the manager, the bridges and the modules; called once from the
  // application's exit (the destructor does it when nobody did).
  void Shutdown();

  // What the colour computations read of the system, with the overrides
  // below applied.
  ExtPmSystem& System();
  // Seams of the tests: a Luna scheme (1-3) with visual styles, 0 for
  // "visual styles off", -1 for what the system says; a screen depth, 0 for
  // the real one.
  void SetSchemeOverride(int nScheme) { m_nSchemeOverride = nScheme; }
  void SetScreenBitsOverride(int nBits) { m_nScreenBitsOverride = nBits; }
  int GetSchemeOverride() const { return m_nSchemeOverride; }
  int GetScreenBitsOverride() const { return m_nScreenBitsOverride; }

  // Operating system --------------------------------------------------------
  CString m_strOsVer;
  OSVERSIONINFOA m_osVerInfo;
  bool m_bIsWin32s = false, m_bIsWin9x = false, m_bIsWin95 = false, m_bIsWin98 = false,
       m_bIsWin98orLater = false, m_bIsWinNT = false, m_bIsWinNT4 = false, m_bIsWin2000 = false,
       m_bIsWinXP = false, m_bIsWinNT4orLater = false, m_bIsWin2000orLater = false, m_bIsWinXPorLater = false,
       m_bIsAppThemed = false;
  COLORREF m_clrTaskBand[ExtPmSystem::kTaskBandColorCount];
  UxThemeApi m_UxTheme;
  int m_nXpColorScheme = kExtSchemeNone;
  BYTE m_nNoticeFlags = 0;

  HMODULE m_hMsImg32 = nullptr;
  FARPROC m_pfnGradientFill = nullptr, m_pfnAlphaBlend = nullptr, m_pfnAlphaDIBBlend = nullptr,
          m_pfnTransparentBlt = nullptr, m_pfnTransparentDIBits = nullptr;
  HMODULE m_hUser32 = nullptr;
  FARPROC m_pfnAnimateWindow = nullptr, m_pfnSetLayeredWindowAttributes = nullptr,
          m_pfnUpdateLayeredWindow = nullptr;

  // Fills the OS flags and description from a version record.
  void ReadOsVersion(const OSVERSIONINFOA& info);

 private:
  class SystemSeam;
  std::vector<CExtPmBridge*> SnapshotBridges() const;

  CExtPaintManager* m_pPaintManager = nullptr;
  CMapPtrToPtr m_mapBridges;
  std::unique_ptr<SystemSeam> m_pSystem;
  int m_nSchemeOverride = -1;
  int m_nScreenBitsOverride = 0;
  bool m_bShutDown = false;
};

// The process-wide holder, built and destroyed by the library's start-up
// (ExtLibraryStatics.h) through these two steps.
extern PaintManagerHolder& g_PaintManager;
void ExtPaintManagerHolderBuild();
void ExtPaintManagerHolderDestroy();

// The system notices a themed window relays to the command manager's icons
// (when the window is a notice target: PaintManagerHolder::IsPmNoticeTarget).
LRESULT CmdManagerRelaySysColorChange(CExtPaintManager* pPM, CWnd* pWnd);
LRESULT CmdManagerRelaySettingChange(CExtPaintManager* pPM, CWnd* pWnd, UINT uFlags, LPCTSTR lpszSection);
LRESULT CmdManagerRelayDisplayChange(CExtPaintManager* pPM, CWnd* pWnd, INT nBitsPerPixel, INT cx, INT cy);
LRESULT CmdManagerRelayThemeChanged(CExtPaintManager* pPM, CWnd* pWnd, WPARAM wParam, LPARAM lParam);
// One system notice a window received (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE,
// WM_DISPLAYCHANGE or WM_THEMECHANGED, with the message's own values) told
// to the installed paint manager and its bridges, then to the command
// manager's icons for pPM, the manager the window paints with. Every
// themed window (buttons, bars) relays through this one switch. False, and
// nothing told, for any other message.
bool RelaySystemNoticeToManagers(CWnd* pWnd, CExtPaintManager* pPM, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The installed manager; installs the default on first use.
CExtPaintManager* CurrentPaintManager();
bool EnsurePaintManagerInstalled();
bool InstallPaintManager(CExtPaintManager* pNew);
// Dispatches this thread's pending WM_NCPAINT, WM_ERASEBKGND and WM_PAINT
// messages, each when its flag is set (after a re-frame, so that the new
// look shows at once).
void PassPaintMessages(bool bNcPaint, bool bEraseBkgnd, bool bPaint);

#endif  // ORVO_GUI_EXTPMHOLDER_H
