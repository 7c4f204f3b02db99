// The framework's window layer: everything that puts windows on the screen.
//
// Headers gathered here: afxwin_cmd.h (command targets, message maps,
// CCmdUI), afxmsg_.h (map entries), afxwin_gdi.h (CDC and GDI objects),
// afxwin_menu.h (CMenu), afxwin_wnd.h (CWnd, handle maps, hooks, thread
// state), afxwin_dlg.h (CDialog, data exchange), afxwin_ctrl.h (standard
// controls), afxwin_frame.h (CFrameWnd), afxwin_bar.h (CControlBar, CDockContext),
// afxwin_dock.h (CDockBar, CMiniFrameWnd, CMiniDockFrameWnd), afxwin_mdi.h
// (CMDIFrameWnd, CMDIChildWnd),
// afxwin_app.h (CWinApp and the
// Afx functions of the application). Common controls are in afxcmn.h,
// standard dialogs in afxdlgs.h.
#ifndef ORVO_AFXWIN_H
#define ORVO_AFXWIN_H

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

#include "afxwin_cmd.h"
#include "afxmsg_.h"
#include "afxwin_gdi.h"
#include "afxwin_menu.h"
#include "afxwin_wnd.h"
#include "afxwin_dlg.h"
#include "afxwin_ctrl.h"
#include "afxwin_frame.h"
#include "afxwin_bar.h"
#include "afxwin_dock.h"
#include "afxwin_mdi.h"
#include "afxwin_app.h"

#endif  // ORVO_AFXWIN_H
