// Message-map entries (ON_WM_*, ON_COMMAND, ON_NOTIFY, ON_MESSAGE ...).
//
// Each entry converts the handler from its own type to AFX_PMSG through a
// static_cast to the exact member type first, so a handler whose signature
// does not match the message fails to compile instead of being called with
// the wrong arguments. Reflected messages are the original message plus
// WM_REFLECT_BASE, as the parent sends them to the child's object.
#ifndef ORVO_AFXMSG__H
#define ORVO_AFXMSG__H

#include "afxwin_cmd.h"

// Builds the rows of message-map tables. The entry macros expand to a braced initialiser with the
// message, the notification code, the first and last id, a signature tag and the handler pointer,
// followed by a comma, so they can be listed one after another. The tag records the handler's
// parameter form, because the pointer itself is stored in one common type; tag and cast must
// therefore be changed together. Command and notification rows match by code and id range, while
// window-message rows leave those fields 0. The named control macros are shorthand for ON_CONTROL.
#define WM_REFLECT_BASE 0xBC00

// When a class has overloads of the handler's name, the cast also picks the one with the exact
// signature.
#define _AFX_PMSG(type, pmf) _AfxPmsg(static_cast<type>(pmf))

// Commands, command ranges and command-UI updates.
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(), &memberFxn)},
// The handler receives the id and answers whether it dealt with the command; FALSE lets the search
// for a handler go on.
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX, _AFX_PMSG(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT), &memberFxn)},
// One row covers both ends and what lies between: with 100 to 109, command 104 calls the handler
// with 104. The bounds are cut to 16 bits.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(UINT), &memberFxn)},
// Uses the same tag as ON_COMMAND_EX, since the handler's form is the same and only the id range
// is wider.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX, _AFX_PMSG(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT), &memberFxn)},
// The cast through WORD keeps the low 16 bits of the code, so a code of -1 is stored as 0xFFFF and
// not as 0xFFFFFFFF.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  {WM_COMMAND, (UINT)(WORD)CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), &memberFxn)},
// The handler also gets the id, so that one function can tell the items of the range apart.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, (UINT)(WORD)CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI_RANGE, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(CCmdUI*, UINT), &memberFxn)},

// Control notifications through WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigCmd_v, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(), &memberFxn)},
// Suits a row of like controls, for example radio buttons with consecutive ids; the handler tells
// them apart by the id.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(UINT), &memberFxn)},
// BN_CLICKED is 0, the same code a menu command carries, so a button and a menu item with one id
// reach the same handler.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Buttons send this and the two focus codes below only with the BS_NOTIFY style; radio and
// owner-drawn buttons send the double click without it.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Comes after the edit control has redrawn its text, whereas EN_UPDATE comes before it, in time to
// resize the control.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// Needs the LBS_NOTIFY style, and is sent for the user's choice but not for a selection set by
// LB_SETCURSEL.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Sent for the user's choice only; code that calls CB_SETCURSEL must do the handler's work itself.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// Reports typing in the edit part, so a drop-down list without one never sends it.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// A static control reports clicks only with the SS_NOTIFY style, and it needs an id of its own to
// be told apart.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// WM_NOTIFY.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_v, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), &memberFxn)},
// Notification codes are mostly negative, and the table keeps their low 16 bits: NM_CLICK is -2
// and is stored as 0xFFFE.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &memberFxn)},
// The handler gets the id as well and answers whether it is done; the notification's own result
// goes through the LRESULT pointer, not through the BOOL.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_EX, _AFX_PMSG(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &memberFxn)},
// Shares its tag with ON_NOTIFY_EX, because both handlers take the id, the header and the result
// pointer.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX, _AFX_PMSG(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &memberFxn)},

// Reflected notifications, handled by the control's own object.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_v, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(), &memberFxn)},
// The BOOL tells whether the control used the notification up; FALSE lets the parent handle it
// too. The ids are 0 because the row belongs to the control itself.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_b, _AFX_PMSG(BOOL (AFX_MSG_CALL CCmdTarget::*)(), &memberFxn)},
// WM_NOTIFY is 0x004E, so the reflected row carries 0xBC4E and cannot be confused with
// notifications from the control's own children.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v, _AFX_PMSG(void (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), &memberFxn)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b, _AFX_PMSG(BOOL (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), &memberFxn)},
// The handler is CtlColor and not OnCtlColor, and it takes no CWnd pointer, since the control
// being coloured is the object itself.
#define ON_WM_CTLCOLOR_REFLECT() \
  {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, _AFX_PMSG(HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, UINT), &ThisClass::CtlColor)},
// Names DrawItem without the On prefix and without an id: the control draws its own items here,
// while ON_WM_DRAWITEM serves the parent.
#define ON_WM_DRAWITEM_REFLECT() \
  {WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vDRAWREFLECT, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(LPDRAWITEMSTRUCT), &ThisClass::DrawItem)},
#define ON_WM_MEASUREITEM_REFLECT() \
  {WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vMEASUREREFLECT, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(LPMEASUREITEMSTRUCT), &ThisClass::MeasureItem)},

// Window messages, each with MFC's handler name and signature.
#define ON_WM_CREATE() \
  {WM_CREATE, 0, 0, 0, AfxSig_is, _AFX_PMSG(int (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), &ThisClass::OnCreate)},
// Arrives while the child windows still exist, so their contents can still be read.
#define ON_WM_DESTROY() \
  {WM_DESTROY, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnDestroy)},
// The last message a window gets, after its children are gone.
#define ON_WM_NCDESTROY() \
  {WM_NCDESTROY, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnNcDestroy)},
#define ON_WM_CLOSE() \
  {WM_CLOSE, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnClose)},
#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnPaint)},
// TRUE says that the background is done; FALSE leaves it marked for erasing at the next paint.
#define ON_WM_ERASEBKGND() \
  {WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, _AFX_PMSG(BOOL (AFX_MSG_CALL CWnd::*)(CDC*), &ThisClass::OnEraseBkgnd)},
#define ON_WM_NCPAINT() \
  {WM_NCPAINT, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnNcPaint)},
#define ON_WM_NCCALCSIZE() \
  {WM_NCCALCSIZE, 0, 0, 0, AfxSig_vbNCCALC, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), &ThisClass::OnNcCalcSize)},
// The point is in screen coordinates, and the answer is a hit-test code such as HTCAPTION.
#define ON_WM_NCHITTEST() \
  {WM_NCHITTEST, 0, 0, 0, AfxSig_lp, _AFX_PMSG(LRESULT (AFX_MSG_CALL CWnd::*)(CPoint), &ThisClass::OnNcHitTest)},
#define ON_WM_NCACTIVATE() \
  {WM_NCACTIVATE, 0, 0, 0, AfxSig_bb, _AFX_PMSG(BOOL (AFX_MSG_CALL CWnd::*)(BOOL), &ThisClass::OnNcActivate)},
// The handler gets the kind of resize and then the client width and height, which are both 0 when
// the window is minimised.
#define ON_WM_SIZE() \
  {WM_SIZE, 0, 0, 0, AfxSig_vwii, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, int, int), &ThisClass::OnSize)},
#define ON_WM_MOVE() \
  {WM_MOVE, 0, 0, 0, AfxSig_vii, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(int, int), &ThisClass::OnMove)},
#define ON_WM_TIMER() \
  {WM_TIMER, 0, 0, 0, AfxSig_vw_p, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT_PTR), &ThisClass::OnTimer)},
// The two numbers are the hit-test code and the mouse message. TRUE ends the processing, so the
// cursor set by the handler stays.
#define ON_WM_SETCURSOR() \
  {WM_SETCURSOR, 0, 0, 0, AfxSig_bWww, _AFX_PMSG(BOOL (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), &ThisClass::OnSetCursor)},
// The point is in client coordinates and the UINT holds the MK_ key flags, as for the other
// client-area button messages below.
#define ON_WM_LBUTTONDOWN() \
  {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDown)},
#define ON_WM_LBUTTONUP() \
  {WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonUp)},
// Only windows whose class has CS_DBLCLKS get it. It takes the place of the second button-down
// message, so the first click has already been handled.
#define ON_WM_LBUTTONDBLCLK() \
  {WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDblClk)},
#define ON_WM_RBUTTONDOWN() \
  {WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonDown)},
#define ON_WM_RBUTTONUP() \
  {WM_RBUTTONUP, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonUp)},
#define ON_WM_RBUTTONDBLCLK() \
  {WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonDblClk)},
#define ON_WM_MBUTTONDOWN() \
  {WM_MBUTTONDOWN, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnMButtonDown)},
#define ON_WM_MBUTTONUP() \
  {WM_MBUTTONUP, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnMButtonUp)},
#define ON_WM_MBUTTONDBLCLK() \
  {WM_MBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnMButtonDblClk)},
#define ON_WM_MOUSEMOVE() \
  {WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnMouseMove)},
// Comes only after a TrackMouseEvent request, which is used up by the message and must be made
// again for the next hover.
#define ON_WM_MOUSEHOVER() \
  {WM_MOUSEHOVER, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnMouseHover)},
// Also needs a TrackMouseEvent request, usually renewed from the mouse-move handler when the
// pointer comes back.
#define ON_WM_MOUSELEAVE() \
  {WM_MOUSELEAVE, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnMouseLeave)},
// The distance is a signed short in units of 120: one notch towards the user is -120, which is
// 0xFF88 in the message. The point is in screen coordinates, unlike that of the button messages.
#define ON_WM_MOUSEWHEEL() \
  {WM_MOUSEWHEEL, 0, 0, 0, AfxSig_bwsp, _AFX_PMSG(BOOL (AFX_MSG_CALL CWnd::*)(UINT, short, CPoint), &ThisClass::OnMouseWheel)},
// The non-client mouse messages share the tag of the client ones, but here the UINT is a hit-test
// code and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() \
  {WM_NCLBUTTONDOWN, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcLButtonDown)},
#define ON_WM_NCLBUTTONUP() \
  {WM_NCLBUTTONUP, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcLButtonUp)},
#define ON_WM_NCLBUTTONDBLCLK() \
  {WM_NCLBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcLButtonDblClk)},
#define ON_WM_NCRBUTTONDOWN() \
  {WM_NCRBUTTONDOWN, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcRButtonDown)},
#define ON_WM_NCRBUTTONUP() \
  {WM_NCRBUTTONUP, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcRButtonUp)},
#define ON_WM_NCRBUTTONDBLCLK() \
  {WM_NCRBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcRButtonDblClk)},
#define ON_WM_NCMBUTTONDOWN() \
  {WM_NCMBUTTONDOWN, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcMButtonDown)},
#define ON_WM_NCMBUTTONUP() \
  {WM_NCMBUTTONUP, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcMButtonUp)},
#define ON_WM_NCMOUSEMOVE() \
  {WM_NCMOUSEMOVE, 0, 0, 0, AfxSig_vwp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &ThisClass::OnNcMouseMove)},
// A menu asked for by keyboard comes with the point (-1, -1), so the handler must choose a place
// itself.
#define ON_WM_CONTEXTMENU() \
  {WM_CONTEXTMENU, 0, 0, 0, AfxSig_vWp, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(CWnd*, CPoint), &ThisClass::OnContextMenu)},
#define ON_WM_CANCELMODE() \
  {WM_CANCELMODE, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnCancelMode)},
// The CWnd is the window that gains the capture. A drag in progress should be ended here, as no
// button-up message may follow.
#define ON_WM_CAPTURECHANGED() \
  {WM_CAPTURECHANGED, 0, 0, 0, AfxSig_vW, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(CWnd*), &ThisClass::OnCaptureChanged)},
// The DWORD is the id of the thread that owns the other window, not a window handle.
#define ON_WM_ACTIVATEAPP() \
  {WM_ACTIVATEAPP, 0, 0, 0, AfxSig_vbh, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(BOOL, DWORD), &ThisClass::OnActivateApp)},
#define ON_WM_ACTIVATE() \
  {WM_ACTIVATE, 0, 0, 0, AfxSig_vwWb, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CWnd*, BOOL), &ThisClass::OnActivate)},
// The CWnd is the window that lost the focus and may be NULL; for ON_WM_KILLFOCUS it is the one
// that gains it.
#define ON_WM_SETFOCUS() \
  {WM_SETFOCUS, 0, 0, 0, AfxSig_vW, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(CWnd*), &ThisClass::OnSetFocus)},
#define ON_WM_KILLFOCUS() \
  {WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(CWnd*), &ThisClass::OnKillFocus)},
// The system uses the low four bits of the command itself, so compare after masking: 0xF012 &
// 0xFFF0 gives 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() \
  {WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), &ThisClass::OnSysCommand)},
#define ON_WM_SYSCOLORCHANGE() \
  {WM_SYSCOLORCHANGE, 0, 0, 0, AfxSig_vv, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnSysColorChange)},
#define ON_WM_SETTINGCHANGE() \
  {WM_SETTINGCHANGE, 0, 0, 0, AfxSig_vws, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, LPCTSTR), &ThisClass::OnSettingChange)},
// The UINT is the colour depth in bits per pixel, and the two integers are the new screen width
// and height.
#define ON_WM_DISPLAYCHANGE() \
  {WM_DISPLAYCHANGE, 0, 0, 0, AfxSig_vwii, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, int, int), &ThisClass::OnDisplayChange)},
// The default handling of this message is what sends WM_SIZE and WM_MOVE, so a handler that does
// not pass it on suppresses both.
#define ON_WM_WINDOWPOSCHANGED() \
  {WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_vPOS, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), &ThisClass::OnWindowPosChanged)},
// Sent before the change: the handler can alter the structure in place to move, limit or stop it.
#define ON_WM_WINDOWPOSCHANGING() \
  {WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_vPOS, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), &ThisClass::OnWindowPosChanging)},
// Can arrive before WM_CREATE, so the handler must not rely on what OnCreate sets up.
#define ON_WM_GETMINMAXINFO() \
  {WM_GETMINMAXINFO, 0, 0, 0, AfxSig_vMMI, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(MINMAXINFO*), &ThisClass::OnGetMinMaxInfo)},
// The UINT is 0 when the cause is a direct ShowWindow call; other values name a change in the
// parent or another window.
#define ON_WM_SHOWWINDOW() \
  {WM_SHOWWINDOW, 0, 0, 0, AfxSig_vbw, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(BOOL, UINT), &ThisClass::OnShowWindow)},
#define ON_WM_MOUSEACTIVATE() \
  {WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_iWww, _AFX_PMSG(int (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), &ThisClass::OnMouseActivate)},
#define ON_WM_QUERYNEWPALETTE() \
  {WM_QUERYNEWPALETTE, 0, 0, 0, AfxSig_bv, _AFX_PMSG(BOOL (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnQueryNewPalette)},
// The CWnd is the window that changed the palette. A handler must not realise its own palette when
// that is itself, or the message would go round endlessly.
#define ON_WM_PALETTECHANGED() \
  {WM_PALETTECHANGED, 0, 0, 0, AfxSig_vW, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(CWnd*), &ThisClass::OnPaletteChanged)},
// The parent's form: the CWnd is the child about to be drawn and the UINT its kind. The brush is
// not freed by the system, so the handler's class must keep it alive.
#define ON_WM_CTLCOLOR() \
  {WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWw, _AFX_PMSG(HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},
#define ON_WM_DRAWITEM() \
  {WM_DRAWITEM, 0, 0, 0, AfxSig_vOWNER, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(int, LPDRAWITEMSTRUCT), &ThisClass::OnDrawItem)},
// Can arrive while the control is still being created, before a CWnd is attached to it.
#define ON_WM_MEASUREITEM() \
  {WM_MEASUREITEM, 0, 0, 0, AfxSig_vMEASURE, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(int, LPMEASUREITEMSTRUCT), &ThisClass::OnMeasureItem)},
// The three numbers are the virtual key, the repeat count and the key flags; ON_WM_CHAR uses the
// same form with a character code first.
#define ON_WM_KEYDOWN() \
  {WM_KEYDOWN, 0, 0, 0, AfxSig_vwww, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), &ThisClass::OnKeyDown)},
#define ON_WM_KEYUP() \
  {WM_KEYUP, 0, 0, 0, AfxSig_vwww, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), &ThisClass::OnKeyUp)},
#define ON_WM_CHAR() \
  {WM_CHAR, 0, 0, 0, AfxSig_vwww, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), &ThisClass::OnChar)},
#define ON_WM_SYSKEYDOWN() \
  {WM_SYSKEYDOWN, 0, 0, 0, AfxSig_vwww, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), &ThisClass::OnSysKeyDown)},
#define ON_WM_SYSKEYUP() \
  {WM_SYSKEYUP, 0, 0, 0, AfxSig_vwww, _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), &ThisClass::OnSysKeyUp)},
// The answer is a set of DLGC_ flags that tells the dialog which keys, such as arrows or Tab, the
// control wants for itself.
#define ON_WM_GETDLGCODE() \
  {WM_GETDLGCODE, 0, 0, 0, AfxSig_uv, _AFX_PMSG(UINT (AFX_MSG_CALL CWnd::*)(), &ThisClass::OnGetDlgCode)},
// The macro's name differs from its message, which is WM_HELP, and the handler answers a BOOL.
#define ON_WM_HELPINFO() \
  {WM_HELP, 0, 0, 0, AfxSig_vHELPINFO, _AFX_PMSG(BOOL (AFX_MSG_CALL CWnd::*)(HELPINFO*), &ThisClass::OnHelpInfo)},

// User and registered messages.
#define ON_MESSAGE(message, memberFxn) \
  {message, 0, 0, 0, AfxSig_lwl, _AFX_PMSG(LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM), &memberFxn)},
// A registered message has its number only at run time, so the row holds 0xC000 as a marker and
// the address of the variable in the tag field. The argument must be a UINT variable that lives as
// long as the table, not a constant.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&nMessageVariable), _AFX_PMSG(LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM), &memberFxn)},
#define ON_THREAD_MESSAGE(message, memberFxn) ON_MESSAGE(message, memberFxn)

#endif  // ORVO_AFXMSG__H
