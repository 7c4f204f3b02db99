// The layout of a dock bar's rows and the choice of a dock bar while a bar
// is dragged, without any Windows call (the dock bar, the drag loop and
// their tests share it).
//
// Functions in this file: DockRowsLayout, DragRectAround, ChooseDockTarget.
//
// Rows of a horizontal dock bar run left to right and are stacked top to
// bottom (a vertical one is the same turned by a quarter). A bar keeps its
// place along its row when it lies further on than the bars before it push
// it; a bar running past the end of the room is pulled back inside, and
// one starting beyond the end goes to a new row of its own. Neighbours in
// a row overlap by a border width (cxBorder2), rows by cyBorder2, so that
// the bars' border lines fall together.
#ifndef ORVO_FRAMEWORK_WIN_DOCKLAYOUT_H
#define ORVO_FRAMEWORK_WIN_DOCKLAYOUT_H

#include <cstdint>
#include <functional>
#include <vector>

#include "afxcoll.h"
#include "barlayout.h"

namespace orvo_afx {

// What the layout asks of a docked bar: false for a hidden bar; otherwise
// its wanted size and its current rectangle in the dock bar.
using DockBarInfo = std::function<bool(void* pBar, LaySize* pSize, LayRect* pCurrent)>;

struct DockPlacement {
  void* bar = nullptr;
  LayRect rect;
};

// Lays out the rows of m_arrBars (see dockrows.h) in room `sizeMax`.
// bFloating: the dock bar of a floating frame (bars simply follow each
// other, nothing is kept or pulled back). A bar that wraps gets a row end
// inserted before it in arr. Answers the size the rows take (0 across
// when no bar is visible) and, in placements, every visible bar's rectangle.
LaySize DockRowsLayout(CPtrArray& arr, bool bHorz, bool bFloating, LaySize sizeMax, int cxBorder2, int cyBorder2,
                       const DockBarInfo& info, std::vector<DockPlacement>* placements);

// Moves rect so that the point lies inside it: along each axis where it
// does not, the rectangle is centred on the point.
LayRect DragRectAround(LayRect rect, int x, int y);

// A dock bar a dragged bar may land in: its window rectangle on the
// screen and its CBRS_ alignment.
struct DockTarget {
  LayRect window;
  std::uint32_t align = 0;
};

// The target under a drag: the rectangle of the bar's own orientation is
// tried against the dock bars of that orientation first, then the other
// one against the others; only the sides in dwDockStyle count. An empty
// dock bar (no bars: zero thickness) counts as a line one pixel wide.
// Answers the index into targets, or -1 (float); *pHorz tells which
// rectangle matched. forceFloat (the control key) never docks.
int ChooseDockTarget(const std::vector<DockTarget>& targets, const LayRect& rectHorz, const LayRect& rectVert,
                     bool barHorz, std::uint32_t dwDockStyle, bool forceFloat, bool* pHorz);

}  // namespace orvo_afx

#endif  // ORVO_FRAMEWORK_WIN_DOCKLAYOUT_H
