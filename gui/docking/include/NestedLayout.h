// The arithmetic of nested docking: how the dock bar inside a container
// bar shares the container's client area among its rows and bars, where a
// bar dropped beside another one goes (the other bar's rectangle split at
// a side), and which drop a programmatic "dock next to this bar" stands
// for. No Windows call here: the container's dock bar asks each entry for
// its stored and minimal sizes, and moves the windows itself.
//
// Classes in this file: NestedBarInfo, NestedRow, NestedLayout,
// NestedPlacement, NestedPass, BesideSplit, NextToBarDrop. Functions:
// CollectNestedLayout, RunNestedRowPass, NestedMinSize, SplitBeside,
// NextToBarDropOf.
//
// Length is the extent along a row, thickness the extent across it. A
// horizontal nested dock bar (its id is the top or bottom one) stacks its
// rows from the top and lays each row's bars out from the left; a vertical
// one stacks its rows from the left and lays the bars out downward.
#ifndef ORVO_GUI_NESTEDLAYOUT_H
#define ORVO_GUI_NESTEDLAYOUT_H

#include <functional>
#include <vector>

#include "afxcoll.h"
#include "barlayout.h"

namespace extdock {

using orvo_afx::LayRect;
using orvo_afx::LaySize;

// What the pass asks of a bar entry: whether it shows, its stored sizes in
// the nested dock bar's orientation, and its minimums.
struct NestedBarInfo {
  bool visible = false;
  int length = 0;
  int thickness = 0;
  int minLength = 0;
  int minThickness = 0;
};
using NestedBarQuery = std::function<NestedBarInfo(void* bar)>;

// One row of visible bars.
struct NestedRow {
  std::vector<void*> bars;
  std::vector<NestedBarInfo> info;  // parallel to bars
  int nThickness = 0;     // the first bar's stored thickness
  int nMinThickness = 0;  // the smallest minimal thickness of the row's bars
  int nLength = 0;        // the sum of the bars' stored lengths
};

// The rows of the whole nested dock bar (only rows that hold a visible bar).
struct NestedLayout {
  std::vector<NestedRow> rows;
  int nTotalThickness = 0;
  int nTotalMinThickness = 0;
  int nMaxMinLength = 0;  // the largest sum of minimal lengths along a row
  int nVisibleBars = 0;
};

// Walks the entries from index 1: a null entry that is not the last one
// starts a new row, a visible bar joins the current row; placeholders and
// hidden bars are skipped.
NestedLayout CollectNestedLayout(const CPtrArray& arr, const NestedBarQuery& query);

// Where a bar goes and the stored sizes it keeps.
struct NestedPlacement {
  void* bar = nullptr;
  int length = 0;
  int thickness = 0;
  LayRect rect;  // nested dock bar client coordinates
};

struct NestedPass {
  std::vector<NestedPlacement> places;  // every visible bar, row after row
  bool bCrossAtMinimum = false;  // the rows could not shrink to the client's thickness
  bool bLengthAtMinimum = false;  // some row could not shrink to the client's length
  bool bStepBoundHit = false;  // the pixel walks stopped at their iteration bound
};

// The nested row pass for a client area of the given size: the client's
// thickness shared out among the rows a pixel at a time, in turn (a row
// never shrinks below its minimal thickness), then each row's length among
// its bars the same way (a bar never below its minimal length), then the
// bars stacked row after row. Every walk is bounded: it ends when the
// difference is shared out, when no row or bar can give more, or after a
// fixed number of steps, whatever the sizes it is given.
NestedPass RunNestedRowPass(const NestedLayout& layout, LaySize client, bool bHorz);

// The smallest size the container's dock bar can take, as the container
// reports it: (total minimal thickness, largest minimal row length) for a
// horizontal nested dock bar, (largest minimal row length, the same) for a
// vertical one.
LaySize NestedMinSize(const NestedLayout& layout, bool bHorz);

// The rectangle of a docked bar split for a bar docked beside it: the new
// bar takes percent of the extent at the side (0 top, 1 bottom, 2 left, 3
// right; height for top and bottom, width for left and right, rounded to
// the nearest), the bar that was there the rest.
struct BesideSplit {
  LayRect other;   // the bar docked beside
  LayRect target;  // the bar that was there
};
BesideSplit SplitBeside(const LayRect& rc, int side, int percent);

// The drop that docks a bar next to another, by the other bar's dock bar id
// (59419 top, 59420 left, 59421 right, 59422 bottom, anything else
// floating): a kind 1-4 (above, below, left of, right of the other bar) and
// the second-orientation flag.
struct NextToBarDrop {
  int kind = 0;
  bool bSecondOrientation = false;
};
NextToBarDrop NextToBarDropOf(unsigned nDockBarId, bool bSideways, bool bAfter);

}  // namespace extdock

#endif  // ORVO_GUI_NESTEDLAYOUT_H
