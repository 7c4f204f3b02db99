// The one command manager of the process: every command profile by name,
// and which profile serves which window. A null profile name stands for
// "default", the profile the manager makes when it is built; an empty name
// names no profile (except in SetupProfile, which takes it as "default").
//
// The manager lives in CommandManagerHolder, which the library's start-up
// builds and its exit destroys; CmdManagerFromHolder never makes one.
//
// Classes in this file: CExtCmdManager, CommandManagerHolder. Functions:
// CmdManagerFromHolder, CmdManagerBindWindow, CmdProfileNameForWindow,
// CmdManagerOnPaintManagerChanged (the relays of system notices to the
// manager are the paint-manager holder's: ExtPmHolder.h).
#ifndef ORVO_GUI_EXTCMDMANAGER_H
#define ORVO_GUI_EXTCMDMANAGER_H

#include "ExtCmdProfile.h"
#include "afxcoll.h"

class CExtCmdManager {
 public:
  CExtCmdManager();
  CExtCmdManager(const CExtCmdManager&) = delete;
  CExtCmdManager& operator=(const CExtCmdManager&) = delete;
  virtual ~CExtCmdManager();

  virtual void RemoveAllCommands(LPCTSTR lpszProfileName);
  virtual void OnPaintManagerChanged();
  virtual void OnSysColorChange(CExtPaintManager* pPM);
  virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
  virtual void OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy);
  virtual void OnThemeChanged(CExtPaintManager* pPM, UINT_PTR wParam, LONG_PTR lParam);

  CExtCmdProfile* FindProfile(LPCTSTR lpszProfileName) const;
  bool SetupCommand(LPCTSTR lpszProfileName, const CExtCmdItem& cmdTemplate, bool bReplaceOld = false,
                    bool* pbWasAddedNew = NULL);
  bool RemoveCommand(LPCTSTR lpszProfileName, UINT nCmdId, bool* pbCommandExisted = NULL);
  bool RemoveCommandsByFlags(LPCTSTR lpszProfileName, DWORD dwStateMask, DWORD dwExMask, bool bAllStateBits,
                             bool bAllExBits);
  CExtCmdItem* AllocateCommand(LPCTSTR lpszProfileName, UINT nCmdId = 0);
  CExtCmdItem* GetCommand(LPCTSTR lpszProfileName, UINT nCmdId);
  bool SetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdId, const CExtCmdIcon& icon);
  CExtCmdIcon* GetCommandIconPtr(LPCTSTR lpszProfileName, UINT nCmdId);
  // Never null: a shared empty icon when there is none.
  CExtCmdIcon& GetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdId);
  bool MarkCommandList(LPCTSTR lpszProfileName, const UINT* pCmdIds, bool bOn);
#ifdef _WIN32
  bool UpdateFromMenu(LPCTSTR lpszProfileName, HMENU hMenu, bool bReplaceOld = false, bool bRecursive = true,
                      bool bLoadTips = true);
  bool UpdateFromMenuResource(LPCTSTR lpszProfileName, UINT nMenuId, bool bReplaceOld = false,
                              bool bLoadTips = true);
  // AddProfile, then binds the window (when given). A profile object
  // refused by AddProfile refuses the whole call: false, nothing bound.
  bool SetupProfile(LPCTSTR lpszProfileName, HWND hWnd = NULL, CExtCmdProfile* pNewProfile = NULL);
#endif
  // SetupProfile without a window: enters the profile (pNewProfile, or a
  // new one) under its name (null or empty: "default") unless the name is
  // taken; the manager owns what it entered. A profile object offered under
  // a taken name is not taken: false, and it stays the caller's. Else true.
  bool AddProfile(LPCTSTR lpszProfileName, CExtCmdProfile* pNewProfile);

  // Window bindings by window handle (as a pointer-sized key).
  bool BindWindowKey(LPCTSTR lpszProfileName, void* pWindowKey);
  CExtCmdProfile* ProfileOfWindowKey(void* pWindowKey) const;
  int GetProfileCount() const { return static_cast<int>(m_profiles.GetCount()); }

 private:
  CMapStringToPtr m_profiles;  // name -> owned CExtCmdProfile
  CMapPtrToPtr m_windows;      // window -> CExtCmdProfile (not owned)
};

// Builds the manager (with its "default" profile) and deletes it. The
// library's start-up builds the process's holder; a holder built later (a
// test's) is the current one while it lives.
class CommandManagerHolder {
 public:
  CommandManagerHolder();
  ~CommandManagerHolder();
  CommandManagerHolder(const CommandManagerHolder&) = delete;
  CommandManagerHolder& operator=(const CommandManagerHolder&) = delete;
  CExtCmdManager* GetManager() const { return m_pManager; }

 private:
  CExtCmdManager* m_pManager;
  CommandManagerHolder* m_pOuter;  // the holder current before this one
};

// The manager of the living holder, or null.
CExtCmdManager* CmdManagerFromHolder();

void CmdManagerOnPaintManagerChanged();

#ifdef _WIN32
bool CmdManagerBindWindow(LPCTSTR lpszProfileName, HWND hWnd);
// The profile of the window or of the nearest window above it (a bar's
// dock site counts as its parent); null (= "default") when none.
LPCTSTR CmdProfileNameForWindow(HWND hWnd);
#endif

#endif  // ORVO_GUI_EXTCMDMANAGER_H
