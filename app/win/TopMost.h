// Makes a window top-most without moving or sizing it (the voice-call
// windows and the callee's questions stay above the others).
#ifndef ORVO_APP_TOPMOST_H
#define ORVO_APP_TOPMOST_H

#include <afxwin.h>

inline void MakeTopMost(CWnd& window) {
  ::SetWindowPos(window.GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

#endif  // ORVO_APP_TOPMOST_H
