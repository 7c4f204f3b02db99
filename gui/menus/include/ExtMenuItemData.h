// One entry of a popup menu: a command, a separator, an entry that opens a
// sub-menu or an in-place edit field. The menu keeps its entries by value,
// in order; the position in that array is the entry's index everywhere.
//
// The record and its operations are pure: commands, icons and text sizes
// come through ExtMenuServices, which the Windows build answers from the
// command manager and the paint manager and the tests answer from fakes.
//
// Classes in this file: ExtMenuItemData (CExtPopupMenuWnd::MENUITEMDATA),
// ExtMenuServices. Functions: ExtMenuUpperChar, ExtMenuServicesCurrent,
// ExtMenuSetServices.
#ifndef ORVO_GUI_EXTMENUITEMDATA_H
#define ORVO_GUI_EXTMENUITEMDATA_H

#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "afxstr.h"

#ifndef _WIN32
#ifndef ORVO_NATIVE_HWND_DECLARED
#define ORVO_NATIVE_HWND_DECLARED
typedef struct HWND__* HWND;
#endif
#endif

class CWnd;
class CExtPopupMenuWnd;
class ExtMenuSource;
class ExtPopupMenuCore;

// Command ids with a fixed meaning in menus.
enum : UINT {
  kMenuCmdSeparator = 0,
  kMenuCmdSubPopup = 0xFFFFFFFF,
};

// The upper case of a character as the menus compare access keys (0 when
// there is none).
char ExtMenuUpperChar(char ch);

// What the menus ask of the rest of the library.
class ExtMenuServices {
 public:
  virtual ~ExtMenuServices() = default;
  // The command of an id in the profile that serves the receiver; null
  // when the profile does not know it.
  virtual CExtCmdItem* GetCommand(HWND hWndCmdReceiver, UINT nCmdId) = 0;
  // Takes the command or makes it in that profile; null on failure.
  virtual CExtCmdItem* AllocateCommand(HWND hWndCmdReceiver, UINT nCmdId) = 0;
  virtual CExtCmdIcon* GetCommandIconPtr(HWND hWndCmdReceiver, UINT nCmdId) = 0;
  // Size of a single text line in the menu font (bold or normal).
  virtual SIZE MeasureMenuText(const CString& strText, bool bBold) = 0;
  // The look's menu metrics.
  virtual int GetMenuSeparatorHeight() = 0;
  virtual int GetMenuRowExtraSpace() = 0;
  virtual RECT GetMenuBorderMargins() = 0;
  virtual int GetThemeId() = 0;
  // Extra width and least height of tool-button items.
  virtual SIZE GetBarButtonExtraSize(const ExtPopupMenuCore* pOwner) = 0;
  // A string resource in the user-interface language; false when missing.
  virtual bool LoadResourceString(UINT nId, CString& strOut) = 0;
  // A string of the library's own (the recent-file texts), looked up in the
  // library's module even where the application pointed its resource
  // handle at another one.
  virtual bool LoadLibraryString(UINT nId, CString& strOut) { return LoadResourceString(nId, strOut); }
  // Library-wide switches.
  virtual bool IsLargeMenuIcons() { return false; }
  virtual bool IsFirstLetterAccessKey() { return false; }
};

// The services the menus use; never null once the library (or a test) set
// them.
ExtMenuServices* ExtMenuServicesCurrent();
void ExtMenuSetServices(ExtMenuServices* pServices);

class ExtMenuItemData {
 public:
  // Display flags.
  enum : BYTE {
    kDisplaySelected = 0x01,
    kDisplayShown = 0x02,
    kDisplayAlways = 0x04,
    kDisplayReserved = 0x08,
    kDisplayToolButton = 0x10,
    kDisplayWrap = 0x20,
    kDisplayBold = 0x40,
    kDisplayPopupDisabled = 0x80,
  };
  // State flags.
  enum : BYTE {
    kStateAlwaysEnabled = 0x01,
    kStateNoIconArea = 0x02,
    kStateEnabledLook = 0x04,
    kStateChecked = 0x08,
    kStateRadio = 0x10,
    kStateEnabled = 0x20,
    kStateCheckKind2 = 0x40,
    kStateIconAreaChecked = 0x80,
  };
  // Data flags.
  enum : BYTE { kDataOwn = 0x01, kDataEmptyText = 0x02, kDataDefault = 0x04 };
  // Edit flags.
  enum : BYTE { kEditInitial = 0x01, kEditBuffered = 0x02 };

  typedef bool (*ValidateCallback)(ExtMenuItemData* pItem, const char* pszText, LPARAM lCookie);
  typedef void (*TextChangedCallback)(ExtMenuItemData* pItem, const char* pszText, LPARAM lCookie);
  typedef bool (*FilterCallback)(ExtMenuItemData* pItem, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                 LPARAM lCookie);
  // An item's own action, run instead of its command when the item is
  // chosen (Enter, a click, its access key) outside help mode: the item is
  // redrawn and the menu stays open.
  typedef void (*ActionCallback)(CExtPopupMenuWnd* pPopup, ExtMenuItemData* pItem);
  // Runs before the item's command is delivered; true: the command goes no
  // further and the menu stays open (the callback may close it itself).
  typedef bool (*CommandCallback)(CExtPopupMenuWnd* pPopup, ExtMenuItemData* pItem);

  explicit ExtMenuItemData(ExtPopupMenuCore* pOwner = nullptr);
  // Copies every field; the child menu is shared, never duplicated: only
  // DestroyPopup deletes it, and no record's destructor does.
  ExtMenuItemData(const ExtMenuItemData& other);
  ExtMenuItemData& operator=(const ExtMenuItemData& other);
  ~ExtMenuItemData() = default;

  UINT GetCmdID() const { return m_nCmdId; }
  bool IsSeparator() const { return m_nCmdId == kMenuCmdSeparator; }
  bool IsPopup() const { return m_nCmdId == kMenuCmdSubPopup; }
  bool IsCommand() const { return !IsSeparator() && !IsPopup(); }
  bool IsOwnData() const { return (m_nDataFlags & kDataOwn) != 0; }
  bool IsInplaceEdit() const { return m_pBoundText != nullptr; }

  CString GetText() const;
  CString GetAccelText() const;
  void SetText(const char* pszText);
  void SetAccelText(const char* pszText);
  bool SetAccelTextAlways(const char* pszText);
  void SetTip(const char* pszText);
  void GetTip(CString& strOut) const;
  bool SetPopupText(const char* pszText);
  void UpdateAccessChar();
  char GetAccessChar() const { return m_cAccessKey; }
  bool HasAccessChar() const { return m_cAccessKey != 0; }
  bool Enable(bool bOn);
  bool Check(bool bOn);
  CExtCmdItem* GetCmdItem() const;
  CExtCmdIcon* GetIconPtr() const;
  // Never null; the stand-in for "no icon" is shared and read-only.
  const CExtCmdIcon& GetIcon() const;
  bool SetPopupIcon(const CExtCmdIcon& icon);
  void GetSpacing(int* pLeft, int* pTop, int* pRight, int* pBottom) const;
  int GetTotalHeight() const;
  int GetTotalWidth() const;
  void GetCachedRect(RECT& rcOut, bool bInner) const { rcOut = bInner ? m_rcInner : m_rcOuter; }
  void SetCachedRect(const RECT& rc, bool bInner) { (bInner ? m_rcInner : m_rcOuter) = rc; }
  void EmptyCachedRects();
  void GetBoundText(CString& strOut) const;
  bool UpdateFromCmdItem(const CExtCmdItem* pCmdItem, int nPosition);
  // Fills the record from the item at nPos of a menu; a sub-menu item gets
  // a new (empty) child menu. False when the item cannot be used.
  bool UpdateFromMenu(HWND hWndCmdRecv, const ExtMenuSource& menu, int nPos, bool bNoRefToCmdManager);
  // Makes the record a sub-menu entry with pChild (a new child when null
  // and the record has none yet).
  void ConstructPopup(int nPosition, const char* pszText, const CExtCmdIcon& icon, ExtPopupMenuCore* pChild);
  // Empties the own icon and destroys and deletes the child menu.
  void DestroyPopup();
  void MeasureItem(ExtMenuServices* pServices = nullptr);
  // The in-place field inside an item rectangle.
  void CalcEditRect(RECT& rcOut, const RECT& rcItem, bool bRightToLeft) const;
  // Windows builds (ExtPopupMenuInplace.cpp): the item's edit window, a
  // hidden child of the popup at rcEdit. The item's receiver is offered
  // the creation request first and may supply a window of its own; else
  // the item makes a CInPlaceEditWnd. False for an item without bound
  // text or when no window could be made (the field stays null).
  bool CreateInplaceEdit(CExtPopupMenuWnd* pParentPopup, const RECT& rcEdit);

  // Fields, in declaration order.
  ExtPopupMenuCore* m_pSubPopup = nullptr;
  int m_nPosition = -100;
  UINT m_nCmdId = 0;
  CString m_strText;
  CString m_strAccelText;
  CString m_strTip;
  CExtCmdIcon m_iconOwn;
  int m_nWidth = 0;
  int m_nHeight = 0;
  RECT m_rcInner{0, 0, 0, 0};
  RECT m_rcOuter{0, 0, 0, 0};
  int m_nIconAreaWidth = 0;
  int m_nSpacing[4] = {-1, -1, -1, -1};
  BYTE m_nDisplayFlags = 0;
  BYTE m_nStateFlags = kStateEnabled;
  BYTE m_nDataFlags = 0;
  DWORD m_dwReserved1 = 0;
  DWORD m_dwIconAreaCheckBox = 0;
  char m_cAccessKey = 0;
  HWND m_hWndCmdReceiver = nullptr;
  CWnd* m_pInplaceEdit = nullptr;
  // Set, the entry is an in-place edit field showing this string of the
  // caller's. Enter without a text-changed callback writes the typed text
  // into it, whenever the menu closes: a menu tracked without waiting (a
  // bar's drop-down, a context menu) outlives the code that filled it, so
  // the string must live as long as the menu (a member of the window or
  // object that receives the menu's commands, never a local of the code
  // that tracks it).
  CString* m_pBoundText = nullptr;
  ValidateCallback m_pfnValidate = nullptr;
  TextChangedCallback m_pfnTextChanged = nullptr;
  FilterCallback m_pfnFilter = nullptr;
  LPARAM m_lCallbackCookie = 0;
  int m_nEditWidth = 0;
  BYTE m_nEditFlags = kEditInitial;
  CString m_strEditBuffer;
  DWORD m_dwReserved2 = 0;
  ExtPopupMenuCore* m_pOwner = nullptr;
  // The item's own action and the callback before its command (null: none).
  ActionCallback m_pfnAction = nullptr;
  CommandCallback m_pfnCommand = nullptr;

 private:
  void CopyFrom(const ExtMenuItemData& other);
};

#endif  // ORVO_GUI_EXTMENUITEMDATA_H
