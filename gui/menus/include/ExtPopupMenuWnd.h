// The themed popup menu window, in the least form its first users need:
// a top-level menu filled from a menu handle (the system menu, a button's
// drop-down menu) or item by item (an edit's context menu), shown at a
// point or beside an excluded rectangle, tracked until an item is picked,
// Escape is pressed or the menu loses the activation; the picked command
// goes to the command receiver through its command profile, or back to the
// caller of a modal track. A sub-menu item shows its title only. Opening
// sub-menus, tear-offs, animation, shadows and the menu bar's tracking
// come with the menu layer itself.
//
// Classes in this file: CExtPopupMenuWnd. Functions: IsMenuTracking,
// CancelMenuTracking.
#ifndef ORVO_GUI_EXTPOPUPMENUWND_H
#define ORVO_GUI_EXTPOPUPMENUWND_H

#ifndef _WIN32
#error "ExtPopupMenuWnd.h is for the Windows builds"
#endif

#include <vector>

#include "afxwin.h"

class CExtPopupMenuWnd : public CWnd {
 public:
  // Track flags.
  enum : UINT {
    kAlignMask = 0x0F,
    kAlignRightToLeft = 3,
    kAlignLeftToRight = 4,
    kAlignLeft = 1,
    kAlignBottom = 6,
    kSelectFirst = 0x40,
    // The track returns when the menu has closed.
    kModal = 0x80,
    // The picked command is stored at the caller's pointer and not sent.
    kReturnCommand = 0x200,
  };

  CExtPopupMenuWnd();
  ~CExtPopupMenuWnd() override;

  // Prepares an empty menu for the receiver; false when it already holds one.
  virtual bool CreatePopupMenu(HWND hWndCmdReceiver);
  // Items of the menu (its first sub-menu with bPopupMenu); the receiver's
  // command profile is updated from it first unless bNoRefToCmdMngr.
  virtual bool UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu = true, bool bTopLevel = true,
                              bool bNoRefToCmdMngr = false);
  // Shows the menu at (x, y) (its top-left, or its top-right for
  // right-to-left placement), or, with an excluded rectangle (the button
  // that opened it), beside that rectangle on the side the alignment code
  // names. After a successful track the menu deletes itself when it
  // closes; false: nothing shown, the caller deletes it. A modal track
  // returns after the menu has gone (the object is deleted by then); with
  // kReturnCommand the picked id, or 0, is stored at pnResultCmdId.
  virtual bool TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude = NULL, void* pCookie = NULL,
                              void* pfnPaintExclude = NULL, UINT* pnResultCmdId = NULL, bool bPerform = true);
  // A command row (0: a separator) at the end (nPos -1); its text is the
  // given one, else the menu text of the receiver's command profile.
  virtual bool InsertCommandItem(UINT nCmdId, int nPos = -1, LPCTSTR lpszText = NULL);
  // Another popup as a sub-menu row (this menu deletes it).
  virtual bool InsertSubMenu(CExtPopupMenuWnd* pPopup, int nPos, LPCTSTR lpszText);
  void SetIconBandWidth(UINT nWidth) { m_nIconBandWidth = nWidth; }
  UINT GetIconBandWidth() const { return m_nIconBandWidth; }
  static int GetShadowSize() { return 0; }
  HWND GetCmdReceiverHWND() const { return m_hWndCmdReceiver; }
  CWnd* GetCommandReceiver() const { return CWnd::FromHandle(m_hWndCmdReceiver); }
  // The row texts, for tests and dumps.
  CString GetItemText(int nIndex) const { return m_items[nIndex].strText; }
  UINT GetItemCmdId(int nIndex) const { return m_items[nIndex].nCmdId; }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int GetSelectedIndex() const { return m_nSelected; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  struct Item {
    UINT nCmdId;  // 0: separator or sub-menu
    CString strText;
    bool bEnabled;
    CExtPopupMenuWnd* pSubMenu = nullptr;  // owned
  };
  bool IsRow(const Item& item) const { return item.nCmdId != 0 || item.pSubMenu != nullptr; }
  CPoint PlaceBeside(UINT nFlags, const RECT& rcExclude, int cx, int cy) const;
  void RunModal();
  void Paint(CDC& dc);
  int ItemAt(CPoint pt) const;
  void MoveSelection(int nStep);
  void Pick(int nIndex);
  void Close();

  HWND m_hWndCmdReceiver = NULL;
  bool m_bCreated = false;
  bool m_bClosing = false;
  int m_nSelected = -1;
  int m_cyItem = 20;
  UINT m_nIconBandWidth = 0;
  UINT* m_pnResultCmdId = nullptr;
  std::vector<Item> m_items;
};

// True while a popup menu is tracked.
bool IsMenuTracking();
// Closes the tracked popup menu, unless none is tracked or it is closing.
void CancelMenuTracking();

#endif  // ORVO_GUI_EXTPOPUPMENUWND_H
