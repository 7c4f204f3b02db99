// Small drawing helpers of the painters in this folder. Every painter
// keeps the caller's DC as it found it (colours, modes, font, selected
// objects and clip region) by holding an ExtDcKeeper for its body.
#ifndef ORVO_GUI_EXTPMDRAW_H
#define ORVO_GUI_EXTPMDRAW_H

#include <functional>

#include "ExtDcKeeper.h"
#include "ExtPmButtonLogic.h"
#include "afxwin.h"

class CExtPaintManager;

// The rectangle moved in by n pixels on every side.
inline RECT ExtPmDeflated(const RECT& rc, int n) { return RECT{rc.left + n, rc.top + n, rc.right - n, rc.bottom - n}; }
// A docked toolbar that inherits its parent's background: the looks leave
// its border and gripper background unpainted.
bool ExtPmIsInheritingDockedToolbar(const CObject* pSource);
// A solid fill that leaves the DC's background colour as it was.
void ExtPmFillSolid(HDC hDC, const RECT& rc, COLORREF clr);
// Top and left edges in one colour, bottom and right in another.
void ExtPmDraw3dFrame(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
// The same without its four corner pixels.
void ExtPmDrawCornerlessFrame(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
// A colour choice made real: its colour, else the manager's colour of its id.
COLORREF ExtPmResolve(CExtPaintManager& pm, const ExtPmColorChoice& choice, CObject* pHelperSrc, LPARAM lParam);
// True when the object is of the named class (or derived from it); false
// while that class does not exist in the program.
bool ExtPmIsKindOfNamed(const CObject* pObject, LPCSTR lpszClass);
// A popup menu (CExtPopupMenuWnd) laid out right to left by its own
// query; false for any other source.
bool ExtPmIsPopupRightToLeft(const CObject* pSource);
// A bar whose owner window (when it keeps one) or parent frame has the
// WS_EX_LAYOUTRTL style.
bool ExtPmIsBarInRightToLeftWindow(CObject* pBar);
// The window of an object that is a window with a handle, else null.
HWND ExtPmHwndOf(CObject* pObject);
// The depth the painters go by: the tests' override, else the DC's own.
int ExtPmDeviceBits(HDC hDC);
// The screen's depth as the painters go by it: the tests' override, else
// the screen's own.
int ExtPmScreenBits();
// A gradient from clrStart at the top (vertical) or left to clrEnd at the
// bottom or right.
void ExtPmGradientFromTo(CDC& dc, const RECT& rc, COLORREF clrStart, COLORREF clrEnd, bool bVertical, int nSteps);

// Where a bar sits (all false for an object that is no CControlBar): it has
// a dock site; it is held by a dock bar; it is docked, docked at the left or
// right side, floating, as the library's bar answers them itself
// (ExtPmControlBarFacts: docked is also true without a dock site). For a
// framework bar of another kind, from its fields: docked in one of its
// frame's four dock bars (59419-59422), a left or right one; floating with
// a dock site, none of the four and a parent frame.
struct ExtPmBarPlace {
  bool bHasDockSite = false;
  bool bInDockBar = false;
  bool bDocked = false;
  bool bDockedVertically = false;
  bool bFloating = false;
};
ExtPmBarPlace ExtPmBarPlaceOf(const CObject* pBar);
// The client rectangle of hOther in hWnd's client coordinates, or in
// coordinates of hWnd's window rectangle when bClientArea is false.
RECT ExtPmClientRectIn(HWND hOther, HWND hWnd, bool bClientArea);

// A 16 x 16 icon whose colour bitmap and mask the callback draws; the
// bitmaps and DCs are deleted on every path once the icon holds copies.
HICON ExtPmMakeIcon16(const std::function<void(HDC hColorDC, HDC hMaskDC)>& draw);

#endif  // ORVO_GUI_EXTPMDRAW_H
