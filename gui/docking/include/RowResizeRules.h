// The arithmetic of the two splitter drags of a docked resizable bar, and of
// the row lengths given back when a bar is shown again or takes the focus.
// No Windows call here; the bar's tracking loops read the cursor and the
// windows, ask these rules and store what they answer.
//
// Classes in this file: DockSide, RowResizeInput, BarResizeCommit,
// OutlineBounds, TrackerRect. Functions: IsHorizontalSide, NewRowThickness,
// NewBarLength, CommitBarResize, BarOutlineBounds, TrackerRectAt,
// ShrinkRoundRobin, ExpandToFreedLength.
//
// Row resizing changes the thickness of the bar's row (the splitter between
// two rows); bar resizing moves length between the bar and its neighbour in
// the row (the splitter between two bars). Neither leaves a bar below its
// minimum extent.
#ifndef ORVO_GUI_ROWRESIZERULES_H
#define ORVO_GUI_ROWRESIZERULES_H

#include <vector>

namespace extdock {

enum class DockSide { kTop, kBottom, kLeft, kRight };
inline bool IsHorizontalSide(DockSide side) { return side == DockSide::kTop || side == DockSide::kBottom; }

struct RowResizeInput {
  DockSide side = DockSide::kTop;
  int frameWidth = 0, frameHeight = 0;  // the dock site frame's window
  int minExtentHorz = 0, minExtentVert = 0;
  int cursorX = 0, cursorY = 0;  // in the bar's window coordinates
  int splitterThickness = 0;     // of the row splitter, across the row
  int currentThickness = 0;
};

// The row thickness that the cursor asks for: at least twice the minimum
// extent across the row and at most what the frame leaves. False (nothing
// happens) when the frame is too small for any row.
bool NewRowThickness(const RowResizeInput& in, int* pThickness);

// The bar's new length while its trailing (or leading) splitter follows the
// cursor p (window coordinates along the row); s is that splitter's
// thickness along the row, L the bar's length, m its minimum.
int NewBarLength(bool bTrailing, int p, int s, int L, int m);

// The end of a bar resize: the neighbour gains trackValue (the bar's length
// minus its new length); a neighbour that would drop below its minimum stops
// there and the bar gives back the shortfall; the bar is never left below
// its minimum. Without a neighbour nothing changes.
struct BarResizeCommit {
  int length = 0;
  int neighbourLength = 0;
};
BarResizeCommit CommitBarResize(int length, int minLength, bool bHasNeighbour, int neighbourLength,
                                int neighbourMin, int trackValue);

// Where the outline of a bar resize may go along the row (screen
// coordinates). extentsBefore and extentsAfter are the extents of the
// visible bars of the row before and after the bar (a resizable library
// bar counts with its minimum extent, any other bar with its window
// length).
struct OutlineBounds {
  int lower = 0, upper = 0;
  int Clamp(int v) const;
};
OutlineBounds BarOutlineBounds(bool bTrailing, int barStart, int barEnd, int minLength, int dockStart,
                               int dockEnd, int extentsBefore, int extentsAfter);

// A tracked outline: it spans [spanLow, spanHigh) across the resize axis
// and is `thickness` wide centred on trackPos along it. bAxisVertical: the
// resize moves along y (the outline is a horizontal strip).
struct TrackerRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
TrackerRect TrackerRectAt(bool bAxisVertical, int spanLow, int spanHigh, int trackPos, int thickness);

// Takes `amount` pixels from the bars one pixel each in turn, round after
// round, leaving out bars at or below their minimum (lengths and minimums
// side by side; a bar marked in `skip` gives nothing). Answers the pixels
// that could not be taken.
int ShrinkRoundRobin(std::vector<int>& lengths, const std::vector<int>& minimums, const std::vector<bool>& skip,
                     int amount);

// A bar taking the focus while at its minimum: every other bar of the row
// drops to its minimum and the bar at nThis gets what they gave up.
void ExpandToFreedLength(std::vector<int>& lengths, const std::vector<int>& minimums, int nThis);

}  // namespace extdock

#endif  // ORVO_GUI_ROWRESIZERULES_H
