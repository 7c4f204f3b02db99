// The themed popup menu window, in the least form its first users need:
// a top-level menu filled from a menu handle (the system menu), shown at a
// point, tracked until an item is picked, Escape is pressed or the menu
// loses the activation; the picked command goes to the command receiver
// through its command profile. Sub-menus, tear-offs, animation, shadows
// and the menu bar's tracking come with the menu layer itself.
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
    kSelectFirst = 0x40,
    kModal = 0x80,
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
  // right-to-left placement). After a successful track the menu deletes
  // itself when it closes; false: nothing shown, the caller deletes it.
  virtual bool TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude = NULL, void* pCookie = NULL,
                              void* pfnPaintExclude = NULL, UINT* pnResultCmdId = NULL, bool bPerform = true);
  static int GetShadowSize() { return 0; }
  HWND GetCmdReceiverHWND() const { return m_hWndCmdReceiver; }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int GetSelectedIndex() const { return m_nSelected; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  struct Item {
    UINT nCmdId;  // 0: separator
    CString strText;
    bool bEnabled;
  };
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
  std::vector<Item> m_items;
};

// True while a popup menu is tracked.
bool IsMenuTracking();
// Closes the tracked popup menu, unless none is tracked or it is closing.
void CancelMenuTracking();

#endif  // ORVO_GUI_EXTPOPUPMENUWND_H
