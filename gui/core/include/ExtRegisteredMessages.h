// The library's registered window messages: library windows talk to each
// other and to the application through them. Each id comes from
// RegisterWindowMessageA with the full name of the member that holds it, so
// every process on the desktop gets the same id for the same name. The ids
// are filled in by the library's start-up (ExtLibraryStatics), in table
// order, before any window exists.
//
// A failed registration leaves the id 0, which is WM_NULL: ExtIsMessage
// never takes 0 for a match.
//
// Any process may send or post a registered message to our windows, so a
// message whose WPARAM or LPARAM carries a pointer is honoured only when it
// comes from the receiving thread itself: ExtSendPointerMessage sends it
// and ExtIsOwnPointerMessage tells the receiver that it is that send.
//
// Classes and functions in this file: ExtMsg (indexes), g_ExtMsgNames,
// g_nExtMsgIds, ExtMsgId, ExtIsMessage, ExtSendPointerMessage,
// ExtIsOwnPointerMessage.
#ifndef ORVO_GUI_EXTREGISTEREDMESSAGES_H
#define ORVO_GUI_EXTREGISTEREDMESSAGES_H

#include "afx.h"

// In registration order.
enum ExtMsg : int {
  kExtMsgPaintInheritedBackground = 0,
  kExtMsgPrepareMenu,
  kExtMsgPrepareOneMenuLevel,
  kExtMsgPrepareDesktopBk,
  kExtMsgPopupNext,
  kExtMsgPopupPrev,
  kExtMsgNotifyMenuExpanded,
  kExtMsgNotifyMenuClosed,
  kExtMsgPopupDrawItem,
  kExtMsgPopupDrawLeftArea,
  kExtMsgPopupDrawBackground,
  kExtMsgCreateInplaceEdit,
  kExtMsgItemCoveringNotification,
  kExtMsgTearOff,
  kExtMsgCustomFloatPos,
  kExtMsgNotifyColorChanged,
  kExtMsgNotifyColorChangedFinally,
  kExtMsgNotifyCustColor,
  kExtMsgInplaceEditDeleteSelection,
  kExtMsgInplaceEditSelectAll,
  kExtMsgPrepareSystemMenu,
  kExtMsgQueryFocusChangingEnabled,
  kExtMsgQueryRepositionCalcEffect,
  kExtMsgQueryIcon,
  kExtMsgPutToPopupMenu,
  kExtMsgConstructPopupMenu,
  kExtMsgDrawTrackedArea,
  kExtMsgCustomNcAreaQuery,
  kExtMsgFindDynamicBarSite,
  kExtMsgTrackButtonMenu,
  kExtMsgContinueTrackMenu,
  kExtMsgColorChanged,
  kExtMsgCount
};

// The registration strings, by index.
extern const char* const g_ExtMsgNames[kExtMsgCount];
// The ids, by index; 0 until the start-up registered them (or when a
// registration failed).
extern UINT g_nExtMsgIds[kExtMsgCount];

inline UINT ExtMsgId(ExtMsg nIndex) { return g_nExtMsgIds[nIndex]; }
// True when nMessage is the registered message of that index.
inline bool ExtIsMessage(UINT nMessage, ExtMsg nIndex) {
  return g_nExtMsgIds[nIndex] != 0 && nMessage == g_nExtMsgIds[nIndex];
}

#ifdef _WIN32
// Sends a registered message whose parameters carry pointers to a window
// of this thread; 0 without sending when the id is 0 or the window belongs
// to another thread.
LRESULT ExtSendPointerMessage(HWND hWnd, ExtMsg nIndex, WPARAM wParam, LPARAM lParam);
// True inside a window procedure when the message being handled is that
// message with exactly these parameters, sent by ExtSendPointerMessage on
// this thread (not sent by another thread or process, not posted).
bool ExtIsOwnPointerMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);
#endif

#endif  // ORVO_GUI_EXTREGISTEREDMESSAGES_H
