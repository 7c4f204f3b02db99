// The themed popup menu window: the menu content (ExtPopupMenuCore: items,
// building, the command-UI pass, layout) with a window. Menus are built
// from a menu handle or resource, from commands or from own records; the
// recent-file and MDI window lists are added from the running application;
// PaintContent draws the whole menu through the installed paint manager
// into any DC, so a menu can be rendered without a window.
//
// Tracking is still the least form its first users (the dialog frame's
// themed system menu, buttons' drop-down menus, edits' context menus)
// need: shown at a point or beside an excluded rectangle, tracked until an
// item is picked, Escape is pressed or the menu loses the activation; the
// picked command goes to the command receiver through its command profile,
// or back to the caller of a modal track.
//
// Classes in this file: CExtPopupMenuWnd (with CExtPopupMenuCmdUI).
// Functions: IsMenuTracking, CancelMenuTracking, ExtMenuInstallServices.
#ifndef ORVO_GUI_EXTPOPUPMENUWND_H
#define ORVO_GUI_EXTPOPUPMENUWND_H

#ifndef _WIN32
#error "ExtPopupMenuWnd.h is for the Windows builds"
#endif

#include <vector>

#include "ExtPopupMenuCore.h"
#include "afxwin.h"

class CMDIFrameWnd;
class CExtPaintManager;

class CExtPopupMenuWnd : public CWnd, public ExtPopupMenuCore {
  DECLARE_DYNAMIC(CExtPopupMenuWnd)

 public:
  // Track flags.
  enum : UINT {
    kAlignMask = 0x0F,
    kAlignRightToLeft = 3,
    kAlignLeftToRight = 4,
    kAlignLeft = 1,
    kAlignBottom = 6,
    kSelectFirst = 0x40,
    // The track returns when the menu has closed (the object is deleted
    // by then).
    kModal = 0x80,
    // The picked command is stored at the caller's pointer and not sent.
    kReturnCommand = 0x200,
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
  // Library switch: the item painters pass the rarely-used marks on.
  static bool g_bMenuHighlightRarely;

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
  bool IsNoTrackMode() const override { return m_bNoTrack; }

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
  CExtPopupMenuWnd* ItemGetPopup(int nIndex) const;

  // Draws the whole menu into the DC at the origin of its content.
  virtual void PaintContent(CDC& dc);
  virtual void PaintItems(CDC& dc);
  // The items of a palette (tool buttons in rows).
  virtual void PaintToolButtonItems(CDC& dc);
  // The default drawing of one item record.
  void PaintItemDefault(CDC& dc, const DRAWITEMDATA& draw, bool bNoIcon, bool bNoText, bool bNoCheck,
                        bool bForceEnabled, bool bNoSelection);
  bool IsLayoutRightToLeft() const;
  // Shown without tracking (painted into a DC by its owner).
  void SetNoTrackMode(bool bOn) { m_bNoTrack = bOn; }

  // Shows the menu at (x, y) (its top-left, or its top-right for
  // right-to-left placement), or, with an excluded rectangle (the button
  // that opened it), beside that rectangle on the side the alignment code
  // names. After a successful track the menu deletes itself when it
  // closes; false: nothing shown, the caller deletes it. With kModal the
  // track returns after the menu has gone; with kReturnCommand the picked
  // id, or 0, is stored at pnResultCmdId.
  virtual bool TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude = NULL, void* pCookie = NULL,
                              void* pfnPaintExclude = NULL, UINT* pnResultCmdId = NULL, bool bPerform = true);
  // A command row from the receiver's profile (0: a separator) at nPos
  // (-1: the end).
  virtual bool InsertCommandItem(UINT nCmdId, int nPos = -1) { return ItemInsert(nCmdId, nPos); }
  // Another popup as a sub-menu row; on success this menu owns it.
  virtual bool InsertSubMenu(CExtPopupMenuWnd* pPopup, int nPos, LPCTSTR lpszText) {
    return pPopup != nullptr && pPopup != this && ItemInsertSpecPopup(pPopup, nPos, lpszText);
  }
  void SetIconBandWidth(UINT nWidth) { SetLeftAreaWidth(static_cast<int>(nWidth)); }
  CWnd* GetCommandReceiver() const { return CWnd::FromHandle(m_hWndCmdReceiver); }
  static int GetShadowSize() { return 0; }
  int GetItemCount() const { return ItemGetCount(); }
  int GetSelectedIndex() const { return m_nSelected; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  int ItemAt(CPoint pt) const;
  void MoveSelection(int nStep);
  void Pick(int nIndex);
  void Close();
  void Select(int nIndex);
  CPoint PlaceBeside(UINT nFlags, const RECT& rcExclude, int cx, int cy) const;
  void RunModal();

  bool m_bClosing = false;
  bool m_bDeleteOnDestroy = false;
  bool m_bNoTrack = false;
  UINT* m_pnResultCmdId = nullptr;
};

// The services of the menus in the Windows builds: the command manager,
// the installed paint manager's fonts and metrics, the resource manager.
void ExtMenuInstallServices();

// True while a popup menu is tracked.
bool IsMenuTracking();
// Closes the tracked popup menu, unless none is tracked or it is closing.
void CancelMenuTracking();

#endif  // ORVO_GUI_EXTPOPUPMENUWND_H
