// What the dock bars ask of the bars they hold: whether a bar is one of the
// library's and of which kind, whether it takes a whole row, its minimum
// extents, its nested dock bar when it is a container, and the mark a bar
// carries while a dock bar re-parents it. Kept in one place so that every
// dock bar operation asks the same way.
#ifndef ORVO_GUI_DOCKING_WIN_EXTDOCKBARBARS_H
#define ORVO_GUI_DOCKING_WIN_EXTDOCKBARBARS_H

#include <initializer_list>
#include <vector>

#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "barlayout.h"

namespace extdockwin {

inline CExtControlBar* LibraryBar(CControlBar* pBar) { return DYNAMIC_DOWNCAST(CExtControlBar, pBar); }

// A resizable library bar: its stored sizes are laid out, it is never
// wrapped and never leaves a placeholder.
inline bool IsResizableLibraryBar(CControlBar* pBar) {
  CExtControlBar* p = LibraryBar(pBar);
  return p != nullptr && !p->IsFixedMode();
}

// A library bar that keeps a row to itself (the menu bar).
inline bool TakesWholeRow(CControlBar* pBar) {
  CExtControlBar* p = LibraryBar(pBar);
  return p != nullptr && p->IsFixedModeForLayout() && p->OccupiesWholeRow();
}

// While a dock bar or a docking operation moves bars, their layout is
// frozen: WM_SIZE fits no child window, and a position change restores no
// row length and re-lays no floating frame (the move is the library's, not
// the user's). The freeze lasts as long as the object; a bar already
// frozen by an enclosing move (a re-parenting inside a float or a nested
// docking) is left to that move, so that it stays frozen until the whole
// move is done. A bar that was sized meanwhile has its child fitted once,
// when its freeze ends. Bars are found again by their windows at the end:
// a move may destroy some of them.
class LayoutFreeze {
 public:
  explicit LayoutFreeze(std::initializer_list<CControlBar*> bars);
  ~LayoutFreeze();
  LayoutFreeze(const LayoutFreeze&) = delete;
  LayoutFreeze& operator=(const LayoutFreeze&) = delete;

 private:
  std::vector<HWND> m_windows;  // the bars this freeze froze
};

// The dock bar nested in a container bar: the container's first child
// window when that is a library dock bar; null for any other bar.
CExtDockBar* NestedDockBarOf(CControlBar* pBar);

// The library dock bar of a window handle, if it is one and still lives.
inline CExtDockBar* LiveDockBar(HWND hWnd) {
  return ::IsWindow(hWnd) ? DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWnd)) : nullptr;
}

inline orvo_afx::LayRect Lay(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
inline CRect Rect(const orvo_afx::LayRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// A window's rectangle in another window's client coordinates.
inline CRect WindowRectIn(HWND hWnd, HWND hWndTo) {
  CRect rect;
  ::GetWindowRect(hWnd, &rect);
  ::MapWindowPoints(NULL, hWndTo, reinterpret_cast<POINT*>(&rect), 2);
  rect.NormalizeRect();  // a mirrored parent swaps the edges
  return rect;
}

// The CalcDynamicLayout mode a docked bar (or a dock bar itself) is asked
// with: a floating dynamic bar by its most recent width, else by its side.
inline DWORD DockedLayoutMode(DWORD dwStyle) {
  if ((dwStyle & CBRS_SIZE_DYNAMIC) && (dwStyle & CBRS_FLOATING)) return LM_HORZ | LM_MRUWIDTH;
  if (dwStyle & CBRS_ORIENT_HORZ) return LM_HORZ | LM_HORZDOCK;
  return LM_VERTDOCK;
}

// The control id of a bar's window (0 without one): a placeholder's value.
UINT BarId(CControlBar* pBar);

}  // namespace extdockwin

#endif  // ORVO_GUI_DOCKING_WIN_EXTDOCKBARBARS_H
