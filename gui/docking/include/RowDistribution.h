// How a row of a dock bar shares its length among its resizable bars, when
// the frame lays out its dock bars. No Windows call here: the bar asks each
// entry what it is, and carries the answer out (stored sizes, window moves).
//
// Classes in this file: RowBarKind, RowBarInfo, RowBarSize, RowPlacement,
// RowDistribution. Functions: AvailableRowLength, DistributeRow.
//
// Length is the extent along the row, thickness the extent across it. Only
// the first visible resizable bar of a row distributes (the others find
// their sizes already set when the layout reaches them). A row whose bars do
// not fit even at their minimums is broken in two (a null is inserted into
// the entry list) rather than squeezing bars below their minimum; what is
// left over (or missing) is handed out one pixel per bar, round after
// round, so that the bars keep their proportions roughly while the row is
// resized.
#ifndef ORVO_GUI_ROWDISTRIBUTION_H
#define ORVO_GUI_ROWDISTRIBUTION_H

#include <functional>
#include <vector>

#include "afxcoll.h"

namespace extdock {

enum class RowBarKind {
  kResizable,  // a resizable library bar: its stored docked size is laid out
  kFixed,      // a fixed-size library bar (a toolbar): its window keeps its size
  kOther,      // a bar of another class: its window keeps its size
};

struct RowBarInfo {
  bool visible = false;
  RowBarKind kind = RowBarKind::kOther;
  int length = 0;     // resizable: the stored docked length; others: the window's length
  int thickness = 0;  // resizable: the stored row thickness
  int minLength = 0;  // resizable: the minimum extent along the row
};
using RowBarQuery = std::function<RowBarInfo(void* bar)>;

// The new stored size of a resizable bar of the row.
struct RowBarSize {
  void* bar = nullptr;
  int length = 0;
  int thickness = 0;
};

// Where a visible bar of the row starts along it (dock-bar client
// coordinates; its place across the row stays).
struct RowPlacement {
  void* bar = nullptr;
  int offset = 0;
};

struct RowDistribution {
  enum class Outcome {
    kNotFirst,     // not the row's first visible resizable bar (or not in the list): nothing to do
    kRowBroken,    // bars before it overflow: a null now starts its own row; nothing else changed
    kDistributed,  // sizes and placements below
  };
  Outcome outcome = Outcome::kNotFirst;
  std::vector<RowBarSize> sizes;         // every visible resizable bar of the row
  std::vector<RowPlacement> placements;  // every visible bar of the row, in order
};

// The length a row may use: the running layout's extent when the layout
// rectangle is neither empty nor zero in that direction, else the dock
// bar's client extent, and at least 3 when that is below 1.
int AvailableRowLength(int layoutExtent, bool layoutEmpty, int clientExtent);

// Distributes the row of pThis. borders2 is the doubled border thickness
// the row starts with (two system border widths across the row's ends).
// May insert nulls into arr (a row that does not fit is broken).
RowDistribution DistributeRow(CPtrArray& arr, const void* pThis, int available, int borders2,
                              const RowBarQuery& query);

}  // namespace extdock

#endif  // ORVO_GUI_ROWDISTRIBUTION_H
