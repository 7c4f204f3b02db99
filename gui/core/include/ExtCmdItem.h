// One command of a command profile: its texts, its icon (an index into the
// profile's icon array), its enabled and check state and how often the user
// picked it. Menus, bars and buttons look a command up in the profile bound
// to their window and deliver it through the item.
//
// Classes in this file: CExtCmdItem, CExtCmdItemUI (Windows builds).
// Functions: IsValidCommandId, IsSystemCommandId, IsReservedCommandId,
// CmdItemSplitMenuText, CmdItemSplitResourceString, CmdDeliveryMessage.
#ifndef ORVO_GUI_EXTCMDITEM_H
#define ORVO_GUI_EXTCMDITEM_H

#include "afx.h"
#ifdef _WIN32
#include "afxwin_cmd.h"
#endif

class CExtCmdProfile;
class CExtPaintManager;
class CWnd;

// Reserved id ranges of the framework's own commands.
constexpr UINT kCmdSysFirst = 0xF000, kCmdSysLast = 0xF1EF;      // system menu
constexpr UINT kCmdMruFirst = 0xE110, kCmdMruLast = 0xE11F;      // recent files
constexpr UINT kCmdVerbFirst = 0xE210, kCmdVerbLast = 0xE21F;    // object verbs
constexpr UINT kCmdMdiFirst = 0xFF00, kCmdMdiLast = 0xFF09;      // window list

inline bool IsValidCommandId(UINT nCmdId) { return nCmdId >= 1 && nCmdId <= 0x7FFFFFFF; }
inline bool IsSystemCommandId(UINT nCmdId) { return nCmdId >= kCmdSysFirst && nCmdId <= kCmdSysLast; }
bool IsReservedCommandId(UINT nCmdId);

// A menu item's text without CR and LF, trimmed; the part before a TAB is
// the menu text, the part after it the accelerator text.
void CmdItemSplitMenuText(const CString& strItem, CString& strMenu, CString& strAccel);
// A command's string resource: TABs become spaces, CRs go, trimmed; the part
// before a LF is the status text and the part after it the tip text. False
// for a string that is empty after that.
bool CmdItemSplitResourceString(CString strText, CString& strStatus, CString& strTip);

// The message that delivers a command: WM_COMMAND (id, 0), or for system
// commands WM_SYSCOMMAND with the cursor position packed as x | y << 16.
struct CmdDelivery {
  UINT nMessage;
  UINT_PTR wParam;
  LONG_PTR lParam;
};
CmdDelivery CmdDeliveryMessage(UINT nCmdId, int xCursor, int yCursor);

class CExtCmdItem {
 public:
  // State flags.
  enum : DWORD {
    kDisabled = 0x01,
    kChecked = 0x02,
    kRadio = 0x04,
    kIndeterminate = 0x08,
    kUsageExempt = 0x10,
    kUsageFrozen = 0x20,
    kUsageNotStored = 0x40,
  };

  explicit CExtCmdItem(UINT nCmdId = 0);
  CExtCmdItem(const CExtCmdItem& other);
  CExtCmdItem& operator=(const CExtCmdItem& other) {
    Assign(other);
    return *this;
  }

  virtual void Assign(const CExtCmdItem& other);
  virtual void UpdateFrom(const CExtCmdItem* pOther);
  virtual void NormalizeUsage();
  virtual ~CExtCmdItem();
  virtual void ResetTipTexts();
  virtual bool LoadTextsFromResource();
  virtual void FillMissingFrom(const CExtCmdItem* pOther);

  virtual void SetUsageExempt(bool bOn);
  virtual bool IsUsageExempt() const;
  virtual bool IsRarelyUsed() const;
  virtual void SetUsageFrozen(bool bOn);
  virtual bool IsUsageFrozen() const;
  virtual void Enable(bool bOn);
  virtual bool IsEnabled() const;
  virtual void SetCheck(bool bOn);
  virtual bool IsChecked() const;
  virtual void SetRadio(bool bOn);
  virtual bool IsRadio() const;
  virtual void SetIndeterminate(bool bOn);
  virtual bool IsIndeterminate() const;
  // State bits that the menu, bar and tool bar code give their meaning to:
  // 0x40 and 0x80 up to 0x20000000; and the extra flag 0x01.
  virtual void SetStateBit(DWORD dwBit, bool bOn);
  virtual bool GetStateBit(DWORD dwBit) const;
  virtual void SetExtraFlag(bool bOn);
  virtual bool GetExtraFlag() const;

#ifdef _WIN32
  virtual bool DoUpdate(CCmdTarget* pTarget, UINT nIndex);
  virtual bool DeliverToOwnerOf(CWnd* pWnd, bool bSend);
  virtual bool DeliverToWnd(CWnd* pWnd, bool bSend);
  virtual bool Deliver(HWND hWnd, bool bSend);
#endif

  virtual DWORD GetUsageCount() const;
  virtual UINT GetUsagePercent() const;
  virtual void IncrementUsage();
  virtual void ResetUsage();
  virtual DWORD GetProfileUsageTotal() const;
  virtual UINT GetRarelyUsedPercent() const;
  virtual UINT SetRarelyUsedPercent(UINT nPercent);

  virtual bool OnPaintManagerChanged(CExtPaintManager* pPM);
  virtual bool OnSysColorChange(CExtPaintManager* pPM);
  virtual bool OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
  virtual bool OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy);
  virtual bool OnThemeChanged(CExtPaintManager* pPM, UINT_PTR wParam, LONG_PTR lParam);

  virtual CString& GetTextForDisplay(CString& strText) const;
  virtual CString GetDisplayText() const;
  virtual CString GetStatusText() const;
  virtual bool IsUsageStored() const;

  // Fields, in the order the command layer keeps them.
  CExtCmdProfile* m_pProfile = nullptr;
  UINT m_nCmdId = 0;
  int m_nIconIdx = -1;
  DWORD m_dwStateFlags = 0;
  DWORD m_dwExStateFlags = 0;
  CString m_sMenuText, m_sToolbarText, m_sTipTool, m_sTipStatus, m_sAccelText;
  DWORD m_dwData = 0;
  DWORD m_nUsageTickCount = 0;

 private:
  class CExtCmdIcon* OwnIcon() const;
};

#ifdef _WIN32
// Updates one command item through the framework's command routing.
class CExtCmdItemUI : public CCmdUI {
 public:
  CExtCmdItemUI(CExtCmdItem* pCmd, UINT nIndexMax);
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetRadio(BOOL bOn = TRUE) override;
  void SetText(LPCTSTR lpszText) override;

  CExtCmdItem* m_pCmd;
};
#endif

#endif  // ORVO_GUI_EXTCMDITEM_H
