// The rows of the outer dock bar, where toolbars and the menu bar dock: a
// toolbar keeps a preferred place and length in its row-position record; a
// row that does not fit its line is first packed toward the row start, then
// its toolbars are compressed down to their minimal lengths, and only then
// does a toolbar wrap onto a further line (the entry list keeps one row).
// No Windows call here: the dock bar builds the items from its bars, hands
// them over and moves the windows the pass placed.
//
// Classes in this file: RowPositionRecord, OuterLayoutItem, OuterRowState,
// OuterRowInput, LiveMoveDecision, AdjacentRowPlace. Functions:
// BuildRowOrder, FitRow, LayoutRow, EqualizeRowThickness, CloseLayoutRow,
// BringToFrontOfRowOrder, DecideLiveMove, PlaceInAdjacentRow.
//
// Coordinates are dock-bar client coordinates. "Along" is the row's
// direction (x in a horizontal dock bar), "across" the other one.
#ifndef ORVO_GUI_OUTERROWLAYOUT_H
#define ORVO_GUI_OUTERROWLAYOUT_H

#include <cstdint>
#include <vector>

#include "barlayout.h"

namespace extdock {

using orvo_afx::LayRect;
using orvo_afx::LaySize;

// Kept inside each toolbar; the layout reads and completes it.
struct RowPositionRecord {
  std::int32_t nOrder = 0;        // priority in the row, 1 = highest; 0 = none yet
  LayRect rcPreferred;            // where the user last put the bar; empty = none
  std::int32_t nPreferredLengthHorz = 0;
  std::int32_t nPreferredLengthVert = 0;
  std::uint32_t dwFlags = kNotYetDragged;
  static constexpr std::uint32_t kNotYetDragged = 0x1;
  void Reset() { *this = RowPositionRecord(); }
};

// One visible bar of the row being laid out.
struct OuterLayoutItem {
  void* pBar = nullptr;
  RowPositionRecord* record = nullptr;  // the toolbar's record; null for other bars
  bool fitsByCompressing = true;  // a foreign bar or a library bar in fixed mode: fitting runs at the row end
  bool matchesRowThickness = false;
  LaySize sizeCalc;  // the size the bar asks for (a whole-row bar: the available length)
  LaySize sizeMin;   // non-client size plus the bar's minimal size
  LayRect rcPlaced;
  LayRect rcCurrent;
};

// What one pass found out besides the places.
struct OuterRowState {
  int lines = 1;
  bool compressed = false;
};

struct OuterRowInput {
  bool bHorz = true;
  bool bFloating = false;  // the dock bar belongs to a floating frame
  LaySize available;       // the room the dock bar has
};

// Along/across views of a rectangle and a size.
int NearEdge(const LayRect& r, bool bHorz);
int FarEdge(const LayRect& r, bool bHorz);
int Length(const LayRect& r, bool bHorz);
int Length(const LaySize& s, bool bHorz);
void MoveAlong(LayRect& r, int delta, bool bHorz);
bool IsEmptyRect(const LayRect& r);

// Completes the records (order numbers, preferred rectangles and lengths)
// and answers the item indices from the highest priority to the lowest;
// items without a record come last in row order.
std::vector<int> BuildRowOrder(std::vector<OuterLayoutItem>& items);

// Makes items nFirst..nLast fit into [0, nMaxLength): packed back toward
// the start, then compressed down to their minimal lengths, last first.
// False: the last item must go to a new line (rcPlaced is then left as it
// was). *pbCanReposition turns false when the row could not be compressed;
// *pbCompressed is raised when the line was compressed and starts exactly
// at 0 with more than one item while it begins or ends the row's items, or
// when an item still overruns the row after the fit.
bool FitRow(std::vector<OuterLayoutItem>& items, const std::vector<int>& order, int nFirst, int nLast,
            int nMaxLength, bool bHorz, bool* pbCanReposition, bool* pbCompressed);

// Among items nFirst..nLast that match the row thickness, when there are at
// least two, each one's across far edge becomes its near edge plus the
// largest across size among them.
void EqualizeRowThickness(std::vector<OuterLayoutItem>& items, int nFirst, int nLast, bool bHorz);

// Closes a line: the layout point moves across by the line's thickness and
// back to the start along; the size grows to hold it (less the one-pixel
// overlap of rows).
void CloseLayoutRow(int* pnThickness, LaySize* pSize, LayRect* pPt, bool bHorz);

// Lays one entry row of visible bars out, starting at *pPt (left, top used)
// and growing *pSizeFixed. The records are completed. Every item's rcPlaced
// is its new window; the caller moves the bars whose rcPlaced differs from
// rcCurrent.
OuterRowState LayoutRow(std::vector<OuterLayoutItem>& items, const OuterRowInput& in, LaySize* pSizeFixed,
                        LayRect* pPt);

// Gives the bar of item `front` priority 1 and shifts the others with a
// record behind it, keeping their order; bars with no number yet get
// numbers from four times entryCount upward, in row order.
void BringToFrontOfRowOrder(std::vector<RowPositionRecord*>& rowRecords, int front, int entryCount);

// What a toolbar dragged along its own row does, decided from a first pass
// over the row (with the bar's preferred place already moved by the drag):
// change its preferred length (a compressed single line), just follow its
// preferred place (room in the direction of the move, or several loose
// lines), or take its placed rectangle as preferred and maybe swap with the
// neighbour it passes.
struct LiveMoveDecision {
  enum class Kind { kNothing, kFollow, kResize, kSwapTest } kind = Kind::kNothing;
  bool bringToFront = false;
  int newLength = 0;   // kResize: the bar's new preferred length
  int swapWith = -1;   // kSwapTest: the item to swap with, -1 none
  bool reportCompressed = false;  // the move's compressed out-flag
};
LiveMoveDecision DecideLiveMove(const std::vector<OuterLayoutItem>& items, int bar, int delta, const OuterRowState& first,
                                int length, bool bHorz);

// Where a toolbar dragged off its row lands in the adjacent row: `fits`
// false when the row has no room for it; else the index (in the target
// row) it goes in front of (-1: after the last bar) and its new near edge.
// The target row's bars keep their order.
struct AdjacentRowPlace {
  bool fits = false;
  int insertBefore = -1;
  int nearEdge = 0;
};
struct AlongSpan {
  int nearEdge = 0, farEdge = 0;
};
AdjacentRowPlace PlaceInAdjacentRow(int barNear, int barLength, int delta, const std::vector<AlongSpan>& targetRow,
                                    int clientLength);

}  // namespace extdock

#endif  // ORVO_GUI_OUTERROWLAYOUT_H
