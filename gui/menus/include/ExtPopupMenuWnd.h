// The themed popup menu window: the menu content (ExtPopupMenuCore: items,
// building, the command-UI pass, layout) with a window. Menus are built
// from a menu handle or resource, from commands or from own records; the
// recent-file and MDI window lists are added from the running application;
// PaintContent draws the whole menu through the installed paint manager
// into any DC, so a menu can be rendered without a window.
//
// Tracking: TrackPopupMenu makes the menu the one tracked menu of the
// process (MenuTrackingState.h), shows it beside a point or an excluded
// rectangle on its monitor, and feeds it the thread's mouse and keys
// through thread hooks; the menu never takes the activation or the focus.
// The chosen command goes to the command receiver (through its command
// profile, else as a posted WM_COMMAND) and, in a modal track, to the
// caller's result variable.
//
// Ownership: a menu handed to TrackPopupMenu (outside no-track mode) is the
// tracking state's from that call on, whatever the call returns: it must be
// a heap object, and the caller drops its pointer and never deletes it. A
// false answer has deleted it already; only a menu that was never the
// caller's to hand over (the tracked menu itself, a sub-menu of another
// menu) is left where it was. The state deletes a tracked menu when
// tracking ends; code that may end tracking keeps the menu's HWND and tests
// that afterwards, never the object. In no-track mode the menu stays the
// caller's whatever the answer.
//
// Classes in this file: CExtPopupMenuWnd (with CExtPopupMenuCmdUI,
// MenuPrepareRequest, ItemCoveringNotification).
// Functions: IsMenuTracking, CancelMenuTracking, ExtMenuInstallServices.
#ifndef ORVO_GUI_EXTPOPUPMENUWND_H
#define ORVO_GUI_EXTPOPUPMENUWND_H

#ifndef _WIN32
#error "ExtPopupMenuWnd.h is for the Windows builds"
#endif

#include <vector>

#include "ExtMenuInplaceEditWnd.h"
#include "ExtPopupBaseWnd.h"
#include "ExtPopupMenuCore.h"
#include "ExtPmPaintData.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtRegisteredMessages.h"
#include "MenuMouseRules.h"
#include "MenuScroll.h"
#include "MenuTrackingState.h"
#include "afxwin.h"

class CMDIFrameWnd;
class CExtPaintManager;

class CExtPopupMenuWnd : public CExtPopupBaseWnd,
                         public ExtPopupMenuCore,
                         public ExtMenuInplaceEditHost,
                         public ExtPmPopupFacts {
  DECLARE_DYNCREATE(CExtPopupMenuWnd)

 public:
  // The edit field of an in-place edit item (ExtMenuInplaceEditWnd.h).
  typedef CExtMenuInplaceEditWnd CInPlaceEditWnd;
  // Track flags (ExtGuiIds.h), also by their class names.
  enum : UINT {
    kAlignMask = kExtTrackAlignMask,
    kAlignAtPoint = kExtTrackAlignAtPoint,
    kAlignRightOf = kExtTrackAlignRightOf,
    kAlignCentreH = kExtTrackAlignCentreH,
    kAlignLeftOf = kExtTrackAlignLeftOf,
    kAlignBelow = kExtTrackAlignBelow,
    kAlignCentreV = kExtTrackAlignCentreV,
    kAlignAbove = kExtTrackAlignAbove,
    kJoinAlways = kExtTrackJoinAlways,
    kJoinByLook = kExtTrackJoinByLook,
    kJoinMask = kExtTrackJoinMask,
    kSelectFirst = kExtTrackSelectFirst,
    kModal = kExtTrackModal,
    kExpandHidden = kExtTrackShowAll,
    kReturnCommand = kExtTrackReturnCommand,
    kNoCmdUI = kExtTrackNoCmdUI,
    kCustomDraw = kExtTrackCustomDraw,
    kNoShadow = kExtTrackNoShadow,
    kHelpMode = kExtTrackHelpMode,
    kNoTrack = kExtTrackNoTrack,
    kNoAnimation = kExtTrackNoAnimation,
    kHorizontal = kExtTrackHorizontal,
    kPaletteBk = kExtTrackPaletteBackground,
    kTearOff = kExtTrackTearOff,
  };

  // The record of the two prepare messages (wParam = its address, lParam
  // = the menu). The receiver may answer in its flags.
  struct MenuPrepareRequest {
    enum : BYTE { kItemsChanged = 0x01, kCancel = 0x02, kOneLevel = 0x04 };
    BYTE nFlags;
    CExtPopupMenuWnd* pPopup;
  };
  // The record of g_nMsgCreateInplaceEdit (wParam = its address, lParam
  // 0), sent to an in-place edit item's receiver before the menu makes
  // the item's edit itself. A receiver that makes its own edit window (a
  // child of pPopup at rcEdit, client coordinates) stores it at
  // *ppEditWnd; the menu then only shows, hides and focuses that window.
  struct InplaceEditCreateRequest {
    CWnd** ppEditWnd;
    CWnd* pPopup;
    ExtMenuItemData* pItem;
    CString* pBoundText;
    ExtMenuItemData::ValidateCallback pfnValidate;
    ExtMenuItemData::TextChangedCallback pfnTextChanged;
    ExtMenuItemData::FilterCallback pfnFilter;
    LPARAM lCookie;
    RECT rcEdit;
  };
  // The record of g_nMsgItemCoveringNotification (wParam = its address).
  struct ItemCoveringNotification {
    enum : int { kLeave = 0, kCurrent = 1, kHoverOpen = 2 };
    enum : BYTE { kNoTip = 0x04 };
    CExtPopupMenuWnd* pPopup;
    void* pBarButton;
    int nItem;
    int nKind;
    BYTE nFlags;
  };

  // The record of the registered drawing messages (lParam = its address).
  struct DRAWBACKGROUNDDATA {
    enum : DWORD { kPaintedBackground = 0x01, kPaintedFrame = 0x02 };
    HDC hDC;
    RECT rcClient;
    CExtPopupMenuWnd* pPopup;
    DWORD dwFlags;
  };
  struct DRAWLEFTAREADATA {
    HDC hDC;
    const RECT* pRect;
    CExtPopupMenuWnd* pPopup;
  };
  struct DRAWITEMDATA {
    enum : BYTE { kOffered = 0x01, kSubMenu = 0x02, kRare = 0x04, kRarePrev = 0x08, kRareNext = 0x10 };
    HDC hDC;
    const RECT* pItemRect;
    const RECT* pBackgroundRect;
    const ExtMenuItemData* pItem;
    CExtPopupMenuWnd* pPopup;
    BYTE nFlags;
  };
  // Their LPARAM points at the record above: sent only to a receiver of
  // this thread (ExtSendPointerMessage), which may check the send with
  // ExtIsOwnPointerMessage.
  static const UINT& g_nMsgPopupDrawItem;
  static const UINT& g_nMsgPopupDrawLeftArea;
  static const UINT& g_nMsgPopupDrawBackground;
  // Library switch: the item painters pass the rarely-used marks on (on by
  // default; the application turns it off at start-up).
  static bool g_bMenuHighlightRarely;
  // Library switches: menus are placed in the monitor's work area; rarely
  // used items are hidden behind the expand row until expanded (on by
  // default; the application turns it off at start-up, so that its menus,
  // whose commands keep no usage counts, open with every item shown).
  static bool g_bUseWorkArea;
  static bool g_bMenuHideRarely;
  // Library options of the menus, off at start: a text without '&' takes
  // its first letter as its access key; icons of menu rows count and draw
  // twice their size.
  static bool g_bMenuFirstLetterAccessKey;
  static bool g_bMenuLargeIcons;
  // Library switches of the expand row: hovering it takes the focus and,
  // resting there, shows the hidden items (on at start); the expand effect
  // scales each band of rows into its place instead of cutting it to its
  // height (off at start).
  static bool g_bMenuHoverTakesFocus;
  static bool g_bMenuExpandStretch;

  // The command-UI object of one pass: writes into the records.
  class CExtPopupMenuCmdUI : public CCmdUI {
   public:
    CExtPopupMenuCmdUI(CExtPopupMenuWnd& popup, HWND hWndCmdRecv);
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;
    HWND m_hWndCmdRecv;
    CExtPopupMenuWnd* m_pPopup;
  };

  CExtPopupMenuWnd();
  ~CExtPopupMenuWnd() override;

  ExtPopupMenuCore* NewChildPopup() override;
  void DeleteChildPopup(ExtPopupMenuCore* pChild) override;
  // No-track mode as the level answers it (its own switch, track flag
  // kNoTrack, else its parent's): no rarely-used marks in its rows.
  bool IsNoTrackMode() const override { return QueryModeFlag(); }

  // Prepares an empty top-level menu for the receiver; false when it is
  // already one, has a parent or has items.
  virtual bool CreatePopupMenu(HWND hWndCmdReceiver);
  // Items of the menu (its first sub-menu with bPopupMenu); the receiver's
  // command profile is updated from it first unless bNoRefToCmdMngr.
  virtual bool UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu = true, bool bTopLevel = true,
                              bool bNoRefToCmdMngr = false);
  virtual bool LoadMenu(HWND hWndCmdReceiver, UINT nResourceId, bool bPopupMenu = true,
                        bool bNoRefToCmdMngr = false);
  // A new Windows menu of the records (the caller destroys it); null when
  // it cannot be made.
  virtual HMENU ExportToMenu(bool bDeep = true) const;
  virtual bool UpdateMdiWindowsMenu(CWnd* pMdiFrame = NULL);
  // Runs the command-UI pass over this menu and its sub-menus.
  virtual void UpdateCmdUI();
  void UpdateCmdUIAsSubMenu(ExtMenuCmdUISink&) override { UpdateCmdUI(); }
  CExtPopupMenuWnd* ItemGetPopup(int nIndex) const;
  // ItemInsert and ItemInsertCommand with a Windows icon (null: none). The
  // icon is copied: the caller keeps and destroys its handle.
  bool ItemInsertWithIcon(UINT nCmdId, int nPos = -1, const char* pszText = nullptr, HICON hIcon = NULL,
                          HWND hWndCmdRecv = NULL);
  bool ItemInsertExWithIcon(UINT nCmdId, int nPos = -1, const char* pszText = nullptr,
                            const char* pszAccelText = nullptr, HICON hIcon = NULL, int nCheckKind = 0,
                            HWND hWndCmdRecv = NULL);

  // Draws the whole menu into the DC at the origin of its content.
  virtual void PaintContent(CDC& dc);
  // The window's painting: the menu, then its shadow once the opening
  // animation has ended.
  void PaintContent(CDC& dc, bool bOffScreen) override;
  void PaintAnimated(CDC& dc) override;
  virtual void PaintItems(CDC& dc);
  // The items of a palette (tool buttons in rows).
  virtual void PaintToolButtonItems(CDC& dc);
  // Paints the level at once through its window DC, its child windows (an
  // in-place edit) left alone: the frame of a running animation, else the
  // menu. Nothing without a window.
  void RepaintNow();
  // Refreshes the frame of this level and paints it at once, then each
  // parent up to the top level; RepaintOpenChain starts at the deepest open
  // sub-menu below this level instead. Painting asks the receiver, which
  // may end the tracking: levels gone meanwhile are skipped.
  void RepaintChain();
  void RepaintOpenChain();
  // Hides the window, lets what lay beneath it (the owner) repaint, shows
  // it again where it was and paints it, with no opening animation.
  virtual void RefreshWithoutAnimation();
  // Whether the item painters offer each row to the receiver first: never
  // in no-track mode, else when the tracked top-level menu was tracked with
  // kCustomDraw (its sub-menus are shown without it).
  bool IsCustomDrawOffered() const;
  // The default drawing of one item record.
  void PaintItemDefault(CDC& dc, const DRAWITEMDATA& draw, bool bNoIcon, bool bNoText, bool bNoCheck,
                        bool bForceEnabled, bool bNoSelection);
  // The painter of a sub-menu joined to the item that opened it (pCookie =
  // the item's index in the parent menu): draws that item into the
  // sub-menu's window over the excluded rectangle, outside the sub-menu's
  // content.
  static void PaintParentItemCallback(void* pCookie, CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen,
                                      int nPlacementSide);
  bool IsLayoutRightToLeft() const override;
  // The frame painters' question: the toolbar whose button this menu is
  // drawn joined to. The toolbars' painter is handed the toolbar's window
  // object as its cookie, so only with that painter is the cookie a bar.
  CObject* PopupJoinedToolbar() const override {
    return IsCombinedWithBarButton() ? static_cast<CObject*>(GetCombinedCookie()) : nullptr;
  }
  // The painters mirror this menu's rows, tool buttons and separators by it.
  bool IsPopupLayoutRightToLeft() const override { return IsLayoutRightToLeft(); }
  RECT GetContentRect() const { return ExtPopupMenuCore::GetContentRect(); }
  void GetContentRect(RECT& rc) const override { rc = ExtPopupMenuCore::GetContentRect(); }
  // Shown without tracking (painted into a DC by its owner).
  void SetNoTrackMode(bool bOn) { m_bNoTrack = bOn; }

  // Tracking ---------------------------------------------------------------
  // Shows the menu at the screen point (x, y) (-1, -1: the cursor's), or,
  // with an excluded rectangle (the button that opened it), beside that
  // rectangle on the side the alignment names, and tracks it. Takes the
  // menu over (see the file's comment) unless kNoTrack: after a false
  // answer the menu is gone. With kModal the
  // call returns after the menu has gone and *pnResultCmdId then holds the
  // chosen id or 0; without it *pnResultCmdId is only cleared (the command
  // comes as a message). When the menu is drawn joined to the excluded
  // rectangle (kJoinAlways, or kJoinByLook where the look allows it),
  // pfnPaintCombined draws the opener there, inside the menu's window,
  // with pCookie.
  virtual bool TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude = NULL, void* pCookie = NULL,
                              PaintCombinedAreaFn pfnPaintCombined = NULL, UINT* pnResultCmdId = NULL,
                              bool bCookieIsObject = true);
  // Prepare, lay out, create, place, animate and show this one level.
  virtual bool ShowPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude, void* pCookie,
                             PaintCombinedAreaFn pfnPaintCombined, bool bCookieIsObject);
  virtual bool CreatePopupWindow(HWND hWndParent);
  // Forgets everything one showing of the level left behind: the current,
  // pending and hover items, the scroll offset and delta, the hover time on
  // the expand row, the track flags, the service areas, the placement and
  // the menu flags (the caller keeps those it needs). A level shown again
  // starts afresh: a hover timer that ran when it closed arms nothing.
  virtual void ResetTrackingData();
  // The window rectangle on the monitor (empty: nothing to show).
  virtual RECT CalcWindowRect();
  virtual SIZE GetMenuSize() const;
  // Hides the open levels and delivers the command (0: none) to the
  // receiver (hWndReceiver, else the menu's own). Ends tracking: the menu
  // object may be gone on return.
  virtual void EndTrackingWithCommand(UINT nCmdId, HWND hWndReceiver = NULL);
  // Dispatches every waiting message of the thread; false when WM_QUIT was
  // met (it is posted again, once, for the loop that owns the thread).
  static bool PumpWaitingMessages(bool bRunIdle = false);
  // Dispatches the waiting non-client paint, erase and paint messages.
  static void PassPaintMessages(bool bNcPaint = true, bool bErase = true, bool bPaint = true);

  // Input from the thread hooks (true: the event is eaten; bPassOn: the
  // event goes on to its window).
  virtual bool OnMouseMove(UINT nMessage, CPoint ptClient, bool& bPassOn);
  virtual bool OnMouseWheel(UINT nMessage, const MOUSEHOOKSTRUCT* pInfo, bool& bPassOn);
  virtual bool OnMouseInput(UINT nMessage, CPoint ptClient, bool& bPassOn);
  // A key-down while the menu is tracked: the focus menu's edit keys,
  // navigation, levels, Enter and mnemonics (ExtPopupMenuKeys.cpp).
  virtual bool OnKeyboardInput(UINT nVirtKey, UINT nRepeat, UINT nFlags, bool& bPassOn);
  // The item a navigation code selects (menunav codes), -4 for the expand
  // row, -1 for none.
  virtual int FindNavigationTarget(int nCode) const;
  // The character a key gives with the current keyboard state and the
  // main thread's layout (0: none). Replaceable for tests.
  typedef char (*KeyToCharFn)(UINT nVirtKey, UINT nScanCode);
  static KeyToCharFn g_pfnKeyToChar;
  // The item opens a colour menu: Enter, and a click while that menu is
  // open, choose the item as a command.
  bool ItemOpensColorMenu(int nIndex) const;

  // Selection and levels (ExtPopupMenuMouse.cpp). SelectItem makes nIndex
  // current (below 0: none), with bOpen opens its sub-menu, with
  // bSelectFirstInSub selects the first item there. DeselectCurrentItem
  // drops the current item and destroys its open sub-menu. A pending item
  // (below 0: none) opens on the hover timer. Each may destroy windows:
  // callers test their saved HWND afterwards.
  virtual void SelectItem(int nIndex, bool bOpen = false, bool bRepaint = true, bool bSelectFirstInSub = false);
  virtual void DeselectCurrentItem(bool bRepaint, bool bHideTip);
  virtual void SetPendingItem(int nIndex);
  virtual void ExpandHiddenItems();
  virtual void DestroyPopup(bool bFromDestructor = false);

  // In-place edits (ExtPopupMenuInplace.cpp). After the window is made,
  // every in-place edit item gets its edit, hidden. Showing places the
  // item's edit on its field, shows it without activation and gives it the
  // focus; hiding hides it when visible. False when the item has no live
  // edit.
  bool CreateInplaceEdits();
  bool ShowInplaceEdit(int nIndex);
  bool HideInplaceEdit(int nIndex);
  // True when hWnd is the live in-place edit window of an item of this
  // level (its index at *pnIndex).
  bool IsInplaceEditWindow(HWND hWnd, int* pnIndex = nullptr) const;
  // The edit's host.
  void OnInplaceEditEscape(CExtMenuInplaceEditWnd* pEdit) override;
  void OnInplaceEditDestroyed(CExtMenuInplaceEditWnd* pEdit) override;
  // The item whose edit window pEdit is (null when none).
  ExtMenuItemData* ItemOfInplaceEdit(const CWnd* pEdit);
  // The item under a client point; -1 none (also outside the window).
  virtual int HitTest(CPoint ptClient) const;
  virtual bool IsPointInMenu(CPoint ptClient) const;

  // Mouse, timers, scrolling (ExtPopupMenuMouse.cpp) -------------------------
  // Pseudo items of HitTest and GetItemRect (menumouse::Hit).
  enum : int { kItemNone = -1, kItemScrollUp = -2, kItemScrollDown = -3, kItemExpand = -4, kItemTearOff = -5 };
  // The item or pseudo item under a client point; bOnItemArea: not on a
  // scroll area, the expand row or the tear-off bar; bOnEdit: inside the
  // item's in-place field.
  virtual int HitTest(CPoint ptClient, bool& bOnItemArea, bool& bOnEdit) const;
  // An item's rectangle (kept until the next layout or scroll step), or a
  // pseudo item's while it is shown; false (empty) otherwise.
  bool GetItemRect(int nIndex, RECT& rcOut, bool bInner) const;
  // Scrolling starts on a scroll area (timer 0x29C); false elsewhere.
  bool StartScrolling(int nIndex);
  // The lowest scroll offset: 0 or negative.
  int GetMinScrollOffset() const;
  // Drops the window region, the cached images and the animation timer.
  virtual void ReleaseResources();
  void HideItemTip(bool bAlways = true);
  bool IsItemTipVisible() const;
  // The style of this level's item tips (CExtPopupMenuTipWnd styles): a
  // balloon. Every item tip is shown in it, whatever style another tip of
  // the level (the tear-off bar's) left in the embedded tip window.
  virtual int GetItemTipStyle() const { return CExtPopupMenuTipWnd::kStyleBalloon; }
  // Asked of a sub-menu before its item opens it; a menu class may keep
  // its levels from opening. This class always agrees.
  virtual bool CanShowPopup() const { return true; }
  // The class's constant table: its name and the registered messages its
  // own class adds (indexes of the library's message table,
  // ExtRegisteredMessages.h), each registered under the class's name; a
  // derived menu class's table names its base class's table.
  struct ClassTable {
    const char* pszClassName;
    const ExtMsg* pMessages;
    int nMessages;
    const ClassTable* pBase;
  };
  virtual const ClassTable& GetClassTable() const;
  // The scroll areas of a menu cut to the screen, after every layout.
  void RecalcServiceRects();
  // The menu's own handling of WM_TIMER (0x29B, 0x29C, 0x29E), WM_SETCURSOR,
  // WM_ACTIVATEAPP and WM_CANCELMODE; false passes the message on.
  bool OnMouseSideMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // The sub-popup of this level that is open (shown), null when none.
  CExtPopupMenuWnd* GetOpenChild() const;
  CExtPopupMenuWnd* GetParentMenu() const { return static_cast<CExtPopupMenuWnd*>(m_pParent); }
  // The level's own item tip.
  CExtPopupMenuTipWnd& GetItemTip() { return m_wndItemTip; }

  // Tear-off bar (ExtMenuTearOff.cpp) ---------------------------------------
  // The drag that tears the menu off (ExtMenuTearOff.h).
  class TEAROFFNOTIFICATON;
  friend class TEAROFFNOTIFICATON;
  // Track flag kTearOff: a bar at the top of the menu.
  bool IsTearOffEnabled() const { return (m_dwTrackFlags & kTearOff) != 0; }
  // The look's height of the bar.
  virtual int GetTearOffHeight() const;
  // The bar in client coordinates; false when the menu has none.
  bool GetTearOffRect(RECT& rcClient) const;
  bool IsPointInTearOffBar(CPoint ptClient) const;
  // Runs the drag from the bar (pressed at ptScreen) until the mouse is
  // released or a key pressed; true when the menu was torn off. Tracking
  // may have ended on return: callers test the menu's saved HWND, never
  // the object.
  virtual bool DoTearOff(CPoint ptScreen);
  // The cursor is over the bar: the size-all cursor and the bar's tip.
  void ShowTearOffTip();
  // The visible floating window of the drag that runs (null when none),
  // and the rectangle its frame last reported (null when none).
  static HWND GetTearOffWindow();
  static const RECT* GetTearOffWindowRect();
  // Tips on menus (items, cells, the tear-off bar); the tear-off tip's style.
  static bool g_bMenuShowTips;
  static int g_nTearOffTipStyle;

  // The no-track mode (kNoTrack, else the parent's answer).
  bool QueryModeFlag() const override;
  // Help mode (kHelpMode, else the parent's answer): the arrow cursor.
  bool QueryArrowCursor() const override;
  // Outside no-track mode the running opening animation holds all input
  // of the menus back (the tracking state's input lock).
  void StartAnimation() override;
  void DropCachedImages() override;
  bool AreShadowsEnabled() const override;
  virtual bool IsTopLevel() const { return (m_dwMenuFlags & kMenuTopLevel) != 0; }
  UINT GetTrackFlags() const { return m_dwTrackFlags; }
  void SetTrackFlags(UINT nFlags) { m_dwTrackFlags = nFlags; }
  HWND GetCmdReceiver() const { return m_hWndCmdReceiver; }
  int GetCurrentItem() const { return m_nSelected; }
  int GetPlacementSide() const { return m_nPlacementSide; }
  const RECT& GetExcludeRect() const { return m_rcExcludeArea; }
  // Opened beside a rectangle (the owner button), not at a point.
  bool IsExcludeRectGiven() const { return m_bRectGiven; }
  void SetFocusToThis();
  void ReleaseFocus();
  static CExtPopupMenuWnd* GetFocusMenu();
  static MenuTrackingState& GetTrackingState();

  // A command row from the receiver's profile (0: a separator) at nPos
  // (-1: the end).
  virtual bool InsertCommandItem(UINT nCmdId, int nPos = -1) { return ItemInsert(nCmdId, nPos); }
  // Another popup as a sub-menu row; on success this menu owns it.
  // The row shows the icon when one is given (a copy).
  virtual bool InsertSubMenu(CExtPopupMenuWnd* pPopup, int nPos, LPCTSTR lpszText,
                             const CExtCmdIcon* pIcon = nullptr) {
    return pPopup != nullptr && pPopup != this && ItemInsertSpecPopup(pPopup, nPos, lpszText, pIcon);
  }
  void SetIconBandWidth(UINT nWidth) { SetLeftAreaWidth(static_cast<int>(nWidth)); }
  CWnd* GetCommandReceiver() const { return CWnd::FromHandle(m_hWndCmdReceiver); }
  int GetItemCount() const { return ItemGetCount(); }
  int GetSelectedIndex() const { return m_nSelected; }

  BOOL DestroyWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 protected:
  void OnAnimationEnded() override;
  // A click on a level in no-track mode repaints its open chain (the base
  // only brings a pop-up to the top).
  void OnNoTrackMouseActivate() override;
  // Lays the tear-off bar out from the track flags; paints it.
  void SyncTearOffBar();
  void PaintTearOffBar(CDC& dc);
  // The left band's drawing message to the receiver (none without a band).
  void PaintLeftArea(CDC& dc);
  // Offers the receiver the menu's background and frame
  // (g_nMsgPopupDrawBackground); dwPainted: what it painted
  // (DRAWBACKGROUNDDATA flags). False when the send closed the menu.
  bool OfferBackground(CDC& dc, DWORD& dwPainted);

  // The registered messages of the menus (ExtRegisteredMessages.h).
  static const UINT& g_nMsgPrepareMenu;
  static const UINT& g_nMsgPrepareOneMenuLevel;
  static const UINT& g_nMsgPrepareDesktopBk;
  static const UINT& g_nMsgPopupNext;
  static const UINT& g_nMsgPopupPrev;
  static const UINT& g_nMsgNotifyMenuExpanded;
  static const UINT& g_nMsgNotifyMenuClosed;
  static const UINT& g_nMsgCreateInplaceEdit;
  static const UINT& g_nMsgItemCoveringNotification;
  static const UINT& g_nMsgTearOff;
  static const UINT& g_nMsgCustomFloatPos;

 private:
  // Keys (ExtPopupMenuKeys.cpp).
  void CloseLevelToParent();
  void OpenItemByKey(int nIndex);
  bool OnEnterKey(bool& bPassOn);
  void ActivateItemByKey(int nIndex);
  bool OnMnemonicKey(UINT nVirtKey, UINT nScanCode);
  // The edit windows died with this window (ExtPopupMenuInplace.cpp).
  void ForgetInplaceEdits();
  bool SendPrepare(UINT nMessageIndex, bool bOneLevel);
  void RefreshSystemCommands();
  void RefreshSystemCommandText(int nIndex, HWND hWnd);
  void RunModalLoop(HWND hWndMenu);
  void JoinWindowToExclude(int nSide);
  // Gives the window a copy of the joined region (the window owns the
  // copy); nothing for a menu that is not joined.
  void ApplyWindowRegion(HWND hWnd);
  void PaintJoint(CDC& dc);
  bool IsInputLocked() const;

  bool m_bNoTrack = false;
  bool m_bHadWindow = false;   // the window was created (PostNcDestroy acts)
  bool m_bRectGiven = false;
  bool m_bCookieIsObject = false;
  int m_nPlacementSide = 0;
  RECT m_rcWindow{0, 0, 0, 0};
  CRgn m_rgnWindow;
  CExtPopupMenuTipWnd m_wndItemTip;

  // Mouse, timers, scrolling (ExtPopupMenuMouse.cpp).
  bool CanTakeMouse() const;
  CPoint ParentPoint(POINT ptScreen) const;
  void FillItemFacts(int nIndex, menumouse::ButtonEvent& e) const;
  menukeys::ItemKind ItemKindOf(int nIndex) const;
  menukeys::ItemKind ClickKindOf(int nIndex, bool bSubMenuOpen) const;
  // An item's own action (the item redrawn, the menu open), and its
  // command: the item's command callback first, else tracking ends with it.
  void RunItemAction(int nIndex);
  void RunItemCommand(int nIndex);
  void ShowPrompt(UINT nPromptId);
  void ShowItemTip(int nIndex);
  void ScrollItemIntoView(int nIndex);
  void OpenSubPopup(int nIndex, bool bSelectFirst);
  bool OnMenuSetCursor(LRESULT& lResult);
  void OnPendingItemTimer();
  void OnScrollTimer();
  void OnExpandHoverTimer();
  void WatchPointerLeave();
  void OnPointerLeft();
  bool PaintExpandEffect(CDC& dc);
  void PaintScrollAreas(CDC& dc, bool bExcludeOnly);
  void SendItemCovering(int nIndex, int nKind);
  int m_nPendingItem = -1;
  int m_nHoverItem = -1;
  int m_nScrollStep = 5;
  int m_nScrollAccelTime = 0;
  int m_nScrollDelta = 0;
  menuscroll::ExpandHover m_expandHover;
  bool m_bNoItemTip = false;  // the receiver answered the last item-covering notification
  RECT m_rcScrollUp{0, 0, 0, 0};
  RECT m_rcScrollDown{0, 0, 0, 0};
};

// The services of the menus in the Windows builds: the command manager,
// the installed paint manager's fonts and metrics, the resource manager.
void ExtMenuInstallServices();

// True while a popup menu is tracked.
bool IsMenuTracking();
// Closes the tracked popup menu, unless none is tracked or it is closing.
void CancelMenuTracking();

#endif  // ORVO_GUI_EXTPOPUPMENUWND_H
