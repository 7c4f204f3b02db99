// The background of the themed controls (buttons, labels, group boxes):
// taken from the parent when the look inherits backgrounds and the control
// has no colour of its own, else its colour or the look's dialog face.
#ifndef ORVO_GUI_EXTCONTROLBACKGROUND_H
#define ORVO_GUI_EXTCONTROLBACKGROUND_H

#ifndef _WIN32
#error "ExtControlBackground.h is for the Windows builds"
#endif

#include "afxwin.h"

// Paints rc of the control's client area; bMayInherit false forces the
// fill. True when the parent painted it (inherited).
bool ExtPaintControlBackground(CDC& dc, CWnd* pWnd, const RECT& rc, COLORREF clrBackground, bool bMayInherit = true);

// The text colour of a label or group-box caption: the control's own colour
// for the state (clrOwn, -1 for none), else the look's custom text colour,
// else button text or, disabled, button shadow.
COLORREF ExtControlTextColor(CWnd* pWnd, bool bEnabled, COLORREF clrOwn);

#endif  // ORVO_GUI_EXTCONTROLBACKGROUND_H
