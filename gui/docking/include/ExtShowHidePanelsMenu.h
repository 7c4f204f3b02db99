// The "&Show/hide panels" sub-menu that the caption's Options button and a
// toolbar's chevron put into their menus: the frame's bars, each a command
// that shows or hides its bar (BuildBarsPopupMenu).
//
// Functions: AppendShowHidePanelsMenu.
#ifndef ORVO_GUI_EXTSHOWHIDEPANELSMENU_H
#define ORVO_GUI_EXTSHOWHIDEPANELSMENU_H

#ifndef _WIN32
#error "ExtShowHidePanelsMenu.h is for the Windows builds"
#endif

#include "afxwin.h"

class CExtPopupMenuWnd;

// Appends the sub-menu item (string 30009 of the executable, else
// "&Show/hide panels") and fills its sub-menu with the frame's bars (event
// nEventType). With bRemoveIfEmpty an item whose sub-menu stays empty is
// taken out again; true when the item stays.
bool AppendShowHidePanelsMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nEventType, CWnd* pSource,
                              UINT nMsgId, LPARAM lExtra, bool bRemoveIfEmpty);

#endif  // ORVO_GUI_EXTSHOWHIDEPANELSMENU_H
