// The interface of windows that track the mouse with the capture (control
// bars, floating frames and buttons): whoever takes their capture away
// tells them through it, so that a resize, drag or press in progress ends
// cleanly. Its capture operations are the system's own, unchanged.
//
// Classes in this file: CExtMouseCaptureSink.
#ifndef ORVO_GUI_EXTMOUSECAPTURESINK_H
#define ORVO_GUI_EXTMOUSECAPTURESINK_H

#ifndef _WIN32
#error "ExtMouseCaptureSink.h is for the Windows builds"
#endif

#include "afxwintypes.h"

class CExtMouseCaptureSink {
 public:
  virtual ~CExtMouseCaptureSink() = default;
  // The capture went elsewhere: any tracking that relied on it is cancelled.
  virtual void OnMouseCaptureLost() = 0;

  // The capture operations (named apart from CWnd's, which a window that
  // is a sink inherits too).
  static HWND SetMouseCapture(HWND hWnd) { return ::SetCapture(hWnd); }
  static HWND GetMouseCapture() { return ::GetCapture(); }
  static bool ReleaseMouseCapture() { return ::ReleaseCapture() != FALSE; }
};

#endif  // ORVO_GUI_EXTMOUSECAPTURESINK_H
