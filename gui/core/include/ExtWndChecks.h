// The small questions every layer of the library asks of the windows and
// rectangles it meets (does a handle still name a window, does a window carry
// the visible style, does a rectangle hold no pixel or a given point, the
// rectangle grown on every side) and the clock that menu animations and tips
// measure their delays with: one definition for every layer.
#ifndef ORVO_GUI_EXTWNDCHECKS_H
#define ORVO_GUI_EXTWNDCHECKS_H

#include <ctime>

#include "ExtGdiTypes.h"

namespace extchk {

inline bool IsEmptyRc(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

inline long long ClockMs() { return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

#ifdef _WIN32
inline bool IsLive(HWND hWnd) { return hWnd != NULL && ::IsWindow(hWnd); }

// The window's own visible style, whatever its parents'.
inline bool HasVisibleStyle(HWND hWnd) { return hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// Whether the window's rectangle holds a screen point (never for no window).
inline bool WindowHolds(HWND hWnd, POINT pt) {
  RECT rc;
  return hWnd != NULL && ::GetWindowRect(hWnd, &rc) && ::PtInRect(&rc, pt);
}
#endif

// The rectangle grown by d on every side (shrunk where d is negative).
inline RECT Inflated(const RECT& rc, int d) { return RECT{rc.left - d, rc.top - d, rc.right + d, rc.bottom + d}; }

// Whether a point lies inside a rectangle, right and bottom edges excluded.
inline bool RectHolds(const RECT& rc, const POINT& pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace extchk

#endif
