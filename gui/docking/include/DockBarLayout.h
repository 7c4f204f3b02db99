// The layout pass of the library's dock bar: its rows placed one after the
// other, a bar that no longer fits wrapped into a new row, the size the
// rows take. No Windows call here; the dock bar asks each bar for its size
// (which may itself change the entry list: the first resizable bar of a row
// distributes the row and may break it) and carries out the moves.
//
// Classes in this file: LayoutBarInfo, LayoutAction, DockBarLayoutInput,
// DockBarLayoutResult. Functions: LayoutDockBar.
//
// Rows of a horizontal dock bar run left to right and are stacked top to
// bottom; a vertical dock bar is the same turned by a quarter. Rows overlap
// by one pixel (a row end gives back one pixel, the pass adds one at the
// end), so that the bars' border lines fall together.
#ifndef ORVO_GUI_DOCKBARLAYOUT_H
#define ORVO_GUI_DOCKBARLAYOUT_H

#include <functional>
#include <vector>

#include "afxcoll.h"
#include "barlayout.h"

namespace extdock {

using orvo_afx::LayRect;
using orvo_afx::LaySize;

struct LayoutBarInfo {
  bool visible = false;
  bool floating = false;    // the bar itself floats (the row re-merge looks at docked bars only)
  bool wrappable = true;    // false for a resizable library bar: it is never wrapped
  LaySize minExtent;        // below this length along the row it wraps
  LayRect current;          // its window in dock-bar client coordinates
};

// What the pass asks of a bar: a cheap look (visible, floating, current
// window, minimum) and the size it wants in the running mode (asking it may
// change the entry list).
struct LayoutBarQuery {
  std::function<LayoutBarInfo(void* bar)> look;
  std::function<LaySize(void* bar)> size;
};

struct LayoutAction {
  enum class Kind { kMove, kDelayShow } kind = Kind::kDelayShow;
  void* bar = nullptr;
  LayRect rect;  // kMove: the bar's new window in dock-bar client coordinates
};

struct DockBarLayoutInput {
  bool bHorz = true;       // rows run along x
  bool bFloating = false;  // the dock bar of a floating frame
  LaySize available;       // room for the rows
  LaySize base;            // the size the pass starts from (the platform bar's fixed size)
  bool bStretch = false, bHorzCall = true;  // the layout call's own arguments
  bool bRemergeRows = false;  // the library's row re-merge option
};

struct DockBarLayoutResult {
  LaySize size;
  std::vector<LayoutAction> actions;  // in order
  int wraps = 0;                      // row ends inserted
  int merges = 0;                     // row ends removed by the re-merge option
};

// One pass over arr (changed where bars wrap or rows merge). The walk is
// bounded: at most one wrap, one merge and one second asking per bar entry
// the list held when the pass began, so a list that keeps changing under
// the pass (bars breaking their rows as they are asked) still ends.
// The pass's rows give back one pixel each; a dock bar's size gets one
// pixel back in each direction it was not stretched in.
void AddBackRowOverlap(LaySize& size, bool bStretch, bool bHorzCall);

DockBarLayoutResult LayoutDockBar(CPtrArray& arr, const DockBarLayoutInput& in, const LayoutBarQuery& query);

}  // namespace extdock

#endif  // ORVO_GUI_DOCKBARLAYOUT_H
