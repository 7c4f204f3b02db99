// The content of a popup menu without its window: the item list and its
// operations, building from a menu description, the recent-file and MDI
// window lists, the layout (displayed items, content size, tool-button
// rows, item rectangles) and the list of visible items with their
// rarely-used marks. CExtPopupMenuWnd adds the window, tracking and
// painting on top of it; the tests drive it natively through fakes.
//
// Functions that could fail give checked results: a bad index makes a
// getter return its neutral value and a setter return false; a negative
// index never means "all" (ItemRemoveAll empties the menu).
//
// Classes in this file: ExtPopupMenuCore, ExtMenuSource, ExtMenuRecentFiles,
// ExtMdiChildInfo, ExtVisibleItem.
#ifndef ORVO_GUI_EXTPOPUPMENUCORE_H
#define ORVO_GUI_EXTPOPUPMENUCORE_H

#include <vector>

#include "ExtGuiIds.h"
#include "ExtMenuItemData.h"
#include "afxtempl.h"

// A menu to build from: the Windows build reads an HMENU, the tests a
// table.
class ExtMenuSource {
 public:
  enum EKind { kSeparator, kCommand, kSubMenu, kOther };
  struct Item {
    EKind eKind = kOther;
    UINT nId = 0;
    CString strText;
    bool bGrayed = false;
    bool bChecked = false;
    bool bDefault = false;
  };
  virtual ~ExtMenuSource() = default;
  virtual int GetItemCount() const = 0;
  // False when the item cannot be read.
  virtual bool GetItem(int nPos, Item& item) const = 0;
  // The id as GetMenuItemID reports it (-1 for a sub-menu).
  virtual UINT GetItemId(int nPos) const = 0;
  // The sub-menu at a position (owned by this source), null when none.
  virtual const ExtMenuSource* GetSubMenu(int nPos) const = 0;
};

// The application's recent-file list as the menus see it.
class ExtMenuRecentFiles {
 public:
  virtual ~ExtMenuRecentFiles() = default;
  virtual int GetSize() const = 0;
  // The name shown for entry nIndex (0-based), shortened relative to the
  // current folder; false when there is none.
  virtual bool GetDisplayName(int nIndex, CString& strName) const = 0;
};

// One MDI child window in the order the MDI client numbers them.
struct ExtMdiChildInfo {
  UINT nId;
  CString strTitle;
  bool bVisible;
  bool bActive;
};

// Runs the application's update handler of one command item (the
// Windows build routes it through the receiver's command targets).
class ExtMenuCmdUISink {
 public:
  virtual ~ExtMenuCmdUISink() = default;
  virtual void DoUpdate(ExtPopupMenuCore& menu, int nIndex, UINT nCmdId) = 0;
};

// One visible item for one paint.
struct ExtVisibleItem {
  enum : BYTE {
    kRarelyUsed = 0x01,
    kRarelyUsedPrev = 0x02,
    kRarelyUsedNext = 0x04,
    kSeparator = 0x08,
    kSubMenu = 0x10,
  };
  int nIndex = -1;
  BYTE nKind = 0;
  UINT nCmdId = 0;
  RECT rcItem{0, 0, 0, 0};
  RECT rcBackground{0, 0, 0, 0};
};

class ExtPopupMenuCore {
 public:
  typedef ExtMenuItemData MENUITEMDATA;
  typedef CArray<ExtMenuItemData, ExtMenuItemData&> ItemArray;

  // Menu flags and the track flags the content reads (ExtGuiIds.h), also
  // by their class names.
  enum : DWORD {
    kMenuTopLevel = kExtMenuTopLevel,
    kMenuNeedsScrolling = kExtMenuNeedsScrolling,
    kMenuHasHidden = kExtMenuHasHidden,
    kMenuShowAll = kExtMenuShowAll,
  };
  enum : DWORD {
    kTrackShowAll = kExtTrackShowAll,
    kTrackNoCommand = kExtTrackReturnCommand,
    kTrackNoCmdUI = kExtTrackNoCmdUI,
    kTrackCustomDraw = kExtTrackCustomDraw,
    kTrackPalette = kExtTrackHorizontal,
    kTrackPaletteBackground = kExtTrackPaletteBackground,
  };
  enum : UINT {
    kCmdRecentFileBase = 0xE10F,  // + n for the n-th file
    kCmdMdiFirstChild = 0xFF00,
    kCmdMoreWindows = 0xFF09,
  };
  enum : int { kLeastIconArea = 22, kLeastMenuWidth = 80, kExpandRowHeight = 13 };

  ExtPopupMenuCore();
  ExtPopupMenuCore(const ExtPopupMenuCore&) = delete;
  ExtPopupMenuCore& operator=(const ExtPopupMenuCore&) = delete;
  // Destroys the child menus of the items.
  virtual ~ExtPopupMenuCore();

  // Child menus: made and ended by the window class (or a test's fake).
  virtual ExtPopupMenuCore* NewChildPopup() = 0;
  virtual void DeleteChildPopup(ExtPopupMenuCore* pChild) = 0;
  // Asks the open sub-menus of this menu to close (nothing without windows).
  virtual void CloseSubMenus() {}
  // The popup is shown without tracking (no rarely-used marks).
  virtual bool IsNoTrackMode() const { return false; }

  // The item list ---------------------------------------------------------
  int ItemGetCount() const { return static_cast<int>(m_items.GetSize()); }
  bool IsValidIndex(int nIndex) const { return nIndex >= 0 && nIndex < ItemGetCount(); }
  // The record, or null for a bad index.
  ExtMenuItemData* ItemGetInfo(int nIndex);
  const ExtMenuItemData* ItemGetInfo(int nIndex) const;
  UINT ItemGetCmdID(int nIndex) const;
  const CExtCmdIcon& ItemGetIcon(int nIndex) const;
  CString ItemGetText(int nIndex) const;
  CString ItemGetAccelText(int nIndex) const;
  int ItemFindPosForCmdID(UINT nCmdId, int nStartAfter = -1) const;
  bool ItemSetPopupIcon(int nIndex, const CExtCmdIcon& icon);
  bool ItemSetPopupText(int nIndex, const char* pszText);
  bool ItemSetAccelText(int nIndex, const char* pszText);
  ExtPopupMenuCore* ItemGetPopupCore(int nIndex) const;
  bool ItemIsDisplayed(int nIndex) const;
  bool ItemSetDisplayed(int nIndex, bool bOn);
  bool ItemRemove(int nIndex);
  // Empties the menu (child menus destroyed) and re-lays it out.
  void ItemRemoveAll();
  int ItemRemoveAllSeparators();
  bool ItemIsWrap(int nIndex) const;
  bool ItemSetWrap(int nIndex, bool bOn);
  bool ItemIsToolButton(int nIndex) const;
  bool ItemSetToolButton(int nIndex, bool bOn);
  bool ItemIsEnabled(int nIndex) const;
  bool ItemEnable(int nIndex, bool bOn);
  bool ItemIsBold(int nIndex) const;
  bool ItemSetBold(int nIndex, bool bOn);
  bool ItemIsDefault(int nIndex) const;
  bool ItemSetDefault(int nIndex, bool bOn);
  bool ItemIsEnabledAppearance(int nIndex) const;
  bool ItemSetEnabledAppearance(int nIndex, bool bOn);
  int ItemFindByAccessChar(char ch, int nStartAfter = -1) const;
  int ItemFindByText(const char* pszText, int nStartAfter = -1) const;
  bool IsNothingDisplayed() const;
  bool CreatePopupMenuCore(HWND hWndCmdRecv);
  void SetCmdReceiver(HWND hWnd, bool bThisLevelOnly = false);
  HWND GetCmdReceiverHWND() const { return m_hWndCmdReceiver; }
  void SetLeftAreaWidth(int nWidth) { m_nLeftAreaWidth = nWidth; }

  // Inserting and building ----------------------------------------------------
  bool ItemInsert(UINT nCmdId, int nPos = -1, const char* pszText = nullptr,
                  const CExtCmdIcon* pIcon = nullptr, HWND hWndCmdRecv = nullptr);
  bool ItemInsertCommand(UINT nCmdId, int nPos = -1, const char* pszText = nullptr,
                         const char* pszAccelText = nullptr, const CExtCmdIcon* pIcon = nullptr, int nCheckKind = 0,
                         HWND hWndCmdRecv = nullptr);
  bool ItemInsertSpecPopup(ExtPopupMenuCore* pChild, int nPos, const char* pszText,
                           const CExtCmdIcon* pIcon = nullptr);
  // Copies a filled record into the list (-1 = append); false for a bad
  // position.
  bool ItemInsertRecord(int nPos, const ExtMenuItemData& record);
  // Rebuilds the whole menu from a source (null empties it); recent-file
  // placeholders become the list's files unless bNoRefToCmdManager.
  bool BuildItems(const ExtMenuSource* pSource, bool bTopLevel, bool bNoRefToCmdManager,
                  const ExtMenuRecentFiles* pRecentFiles = nullptr);
  // Appends the numbered MDI window list.
  bool AppendMdiWindowList(const std::vector<ExtMdiChildInfo>& children);

  // The command-UI pass ----------------------------------------------------------
  // Lets the handlers set enable, check, radio and text of every command
  // record, sub-menus included. Handlers may insert or remove items: the
  // pass reads the record and the count anew after each one.
  void UpdateCmdUICore(ExtMenuCmdUISink& sink);
  // A sub-menu's own pass, run by its parent's: the window class runs its
  // (overridable) UpdateCmdUI, so a menu class of its own updates its rows
  // its way also when it is a sub-menu.
  virtual void UpdateCmdUIAsSubMenu(ExtMenuCmdUISink& sink) { UpdateCmdUICore(sink); }
  // What a handler writes; the record at nIndex must still be the command
  // nCmdId, else nothing is written.
  void CmdUIEnable(int nIndex, UINT nCmdId, bool bOn);
  void CmdUISetCheck(int nIndex, UINT nCmdId, bool bCheck);
  void CmdUISetRadio(int nIndex, UINT nCmdId, bool bOn);
  void CmdUISetText(int nIndex, UINT nCmdId, const char* pszText);

  // Layout ------------------------------------------------------------------------
  virtual void SyncLayout();
  virtual void RecalcToolButtonLayout();
  void WrapToolButtons(bool bWrap, int nFirst = 0, int nLast = -1);
  bool IsRowBreakAfter(int nIndex) const;
  bool IsHorizontalNavigation() const { return (m_dwTrackFlags & kTrackPalette) != 0; }
  // Content rectangle (client coordinates, frame included; with hidden
  // items the expand row below the items too). It starts at the content
  // origin: (0, 0), except in a window that also covers the rectangle the
  // menu is joined to.
  RECT GetContentRect() const;
  void SetContentOrigin(POINT pt) { m_ptContentOrigin = pt; }
  // The expand row of a menu with hidden items; false when it has none.
  bool GetExpandRect(RECT& rcOut) const;
  // An item's rectangle inside its spacing (bInner) or with it; empty for a
  // hidden or bad item. Kept in the record until the next layout or scroll
  // step (EmptyItemRects).
  bool GetItemRect(int nIndex, RECT& rcOut, bool bInner) const;
  bool CalcItemRect(int nIndex, RECT& rcOut, bool bInner) const;
  void BuildVisibleItemList(std::vector<ExtVisibleItem>& list) const;
  // Empties the kept rectangles of every record (the scroll offset moved).
  void EmptyItemRects();
  void CollectVisibleItems(std::vector<ExtVisibleItem>& list) const;

  // State read by painting and tracking.
  DWORD m_dwMenuFlags = 0;
  DWORD m_dwTrackFlags = 0;
  int m_nContentWidth = 0;
  int m_nContentHeight = 0;
  int m_nSelected = -1;
  int m_nScrollOffset = 0;
  int m_nLeftAreaWidth = 0;
  // The height of the content rectangle of a window cut to the screen (the
  // menu then scrolls); 0 when the whole content shows.
  int m_nViewHeight = 0;
  bool m_bTearOff = false;
  int m_nTearOffHeight = 0;
  ExtPopupMenuCore* m_pParent = nullptr;
  POINT m_ptContentOrigin{0, 0};

 protected:
  ExtMenuServices& Services() const { return *ExtMenuServicesCurrent(); }
  ExtMenuItemData& At(int nIndex) { return m_items[nIndex]; }
  const ExtMenuItemData& At(int nIndex) const { return m_items[nIndex]; }
  // Empties and destroys the child menu of a sub-menu record.
  void EndChild(ExtMenuItemData& record);
  void RemoveAt(int nIndex);
  void RelayoutAfterInsert();
  bool InsertRecentFiles(const ExtMenuRecentFiles& files, int nInsertPos);
  bool IsRarelyUsedCommand(const ExtMenuItemData& record) const;
  ExtMenuItemData* CmdUIRecord(int nIndex, UINT nCmdId);

  ItemArray m_items;
  HWND m_hWndCmdReceiver = nullptr;
};

#endif  // ORVO_GUI_EXTPOPUPMENUCORE_H
