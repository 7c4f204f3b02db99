// The outlines a bar draws while it is resized or dragged: the splitter
// line of a row or bar resize, the outline of a drag. The record is first
// offered to the bar's frame (CExtControlBar::g_nMsgDrawTrackedArea), which
// may paint it itself; otherwise the library inverts it with the halftone
// pattern, so drawing the same record twice erases it.
//
// Classes in this file: TrackedAreaRecord. Functions: DrawTrackedArea,
// ExtDrawOutlineOnWindow.
#ifndef ORVO_GUI_EXTTRACKEDAREA_H
#define ORVO_GUI_EXTTRACKEDAREA_H

#ifndef _WIN32
#error "ExtTrackedArea.h is for the Windows builds"
#endif

#include "afxwin.h"

class CExtControlBar;

// The record sent with g_nMsgDrawTrackedArea (WPARAM; honoured only from
// the sending thread itself).
struct TrackedAreaRecord {
  enum : int { kRowSplitter = 0, kBarSplitter = 1, kDragOutline = 2 };
  enum : BYTE { kErase = 0x01, kHandled = 0x02 };
  CExtControlBar* pBar = nullptr;
  HDC hDC = NULL;
  int nKind = kRowSplitter;
  RECT rc{0, 0, 0, 0};  // in the DC's coordinates
  BYTE nFlags = 0;      // kErase; the receiver sets kHandled when it painted

  // Offers the record to the bar's frame; true when the frame painted it.
  bool NotifyDrawTrackedArea();
};

// Offers the record, then inverts it with the halftone pattern unless the
// frame painted it: splitter lines as whole rectangles, a drag outline as a
// frame as thick as the window sizing border.
void DrawTrackedArea(TrackedAreaRecord& record);

// Draws (or, drawn again, erases) an outline on a window's DC (a frame, or
// the desktop window for outlines that may leave the frame); rcScreen in
// screen coordinates.
void ExtDrawOutlineOnWindow(CExtControlBar* pBar, HWND hWnd, int nKind, const RECT& rcScreen, bool bErase);

#endif  // ORVO_GUI_EXTTRACKEDAREA_H
