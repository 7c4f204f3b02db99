// A named set of command items and the icons they show. The profile owns
// both; an item's icon index points into the profile's icon array, so
// removing an icon moves every later index down by one.
//
// Classes in this file: CExtCmdProfile. Functions: CmdToolBarResourceParse.
#ifndef ORVO_GUI_EXTCMDPROFILE_H
#define ORVO_GUI_EXTCMDPROFILE_H

#include <vector>

#include "ExtCmdItem.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CArchive;
class CExtCmdIcon;
class CWnd;

// A toolbar resource (RT_TOOLBAR): version, button width and height, count
// and that many command ids (0 = separator), unsigned 16-bit words. False
// when the block is shorter than its own count says (8 + 2 x count bytes)
// or the button size is zero.
struct CmdToolBarResource {
  WORD wVersion = 0, wWidth = 0, wHeight = 0;
  std::vector<UINT> ids;
};
bool CmdToolBarResourceParse(const BYTE* pData, size_t nSize, CmdToolBarResource& res);

class CExtCmdProfile {
 public:
  explicit CExtCmdProfile(LPCTSTR lpszName = NULL);
  CExtCmdProfile(const CExtCmdProfile&) = delete;
  CExtCmdProfile& operator=(const CExtCmdProfile&) = delete;

  virtual ~CExtCmdProfile();
  virtual bool SetupCommand(const CExtCmdItem& cmdTemplate, bool bReplaceOld = false, bool* pbWasAddedNew = NULL);
  virtual bool RemoveCommand(UINT nCmdId, bool* pbCommandExisted = NULL);
  virtual void RemoveAllCommands();
  virtual void RemoveCommandsByFlags(DWORD dwStateMask, DWORD dwExMask, bool bAllStateBits, bool bAllExBits);
  virtual CExtCmdItem* AllocateCommand(UINT nCmdId = 0);
  virtual CExtCmdItem* GetCommand(UINT nCmdId);
  // Takes pIcon into the array when bTakeOwnership, else copies it; a null
  // or empty icon drops the command's icon. Storing the pointer the command
  // already holds changes nothing.
  virtual bool SetCommandIcon(UINT nCmdId, CExtCmdIcon* pIcon, bool bTakeOwnership);
  virtual CExtCmdIcon* GetCommandIconPtr(UINT nCmdId);
  virtual bool IsCommand(UINT nCmdId);
#ifdef _WIN32
  virtual bool UpdateFromMenuResource(UINT nMenuId, bool bReplaceOld = false, bool bLoadTips = true);
  virtual bool UpdateFromMenu(HMENU hMenu, bool bReplaceOld = false, bool bRecursive = true, bool bLoadTips = true);
  virtual bool UpdateFromToolBarResource(UINT nResourceId, UINT** ppCmdIds = NULL, UINT* pnCmdCount = NULL,
                                         bool bReplaceOld = false, bool bLoadTips = true,
                                         COLORREF clrTransparent = COLORREF(0xFFFFFFFF));
  virtual bool UpdateFromToolBar(CWnd* pToolBar, bool bReplaceOld = false, bool bLoadTips = true);
#endif
  virtual bool MarkCommandList(const UINT* pCmdIds, bool bOn);
  virtual bool CmdProfileSerialize(CArchive& ar, bool bEnableThrowException = false);
#ifdef _WIN32
  virtual bool SaveOrLoadRegistry(LPCTSTR lpszCompany, LPCTSTR lpszApplication, bool bSave, HKEY hKeyRoot,
                                  bool bEnableThrowException = false);
#endif
  virtual void OnPaintManagerChanged(CExtPaintManager* pPM);
  virtual void OnSysColorChange(CExtPaintManager* pPM);
  virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
  virtual void OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy);
  virtual void OnThemeChanged(CExtPaintManager* pPM, UINT_PTR wParam, LONG_PTR lParam);
  virtual void ResetUsageStatistics();
  virtual void AssignFrom(const CExtCmdProfile& other);
  virtual CExtCmdItem* CreateItem(const CExtCmdItem& cmdTemplate);

  // The profile stream's two directions over a memory block (the registry
  // save and load use them).
  bool SaveStream(CFile& file, bool bEnableThrowException);
  bool LoadStream(CFile& file, bool bEnableThrowException);

  // Items in the map's order (tests and the stream walk them).
  std::vector<CExtCmdItem*> Items() const;
  int GetIconCount() const { return static_cast<int>(m_icons.GetSize()); }
  CExtCmdIcon* GetIcon(int nIndex) const;

  // Fields, in the order the command layer keeps them.
  CString m_sName;
  UINT m_nRarelyUsedPercent = 10;
  DWORD m_nTotalTickCount = 0;
  CMap<UINT, UINT, CExtCmdItem*, CExtCmdItem*> m_cmds;
  CArray<CExtCmdIcon*, CExtCmdIcon*> m_icons;
  DWORD m_dwData = 0;

 private:
  void DropIcon(int nIndex);
  void DeleteAllIcons();
};

#endif  // ORVO_GUI_EXTCMDPROFILE_H
