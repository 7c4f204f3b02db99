// Where a dragged toolbar or menu bar goes while the pointer moves: the
// frame's four outer dock bars each catch the pointer in a zone along their
// side, and the bar then moves along its own row, gets a row of its own,
// changes rows or docks at another side; outside every zone it floats at the
// pointer. No Windows call here: the drag state gathers the rectangles and
// carries the answers out (ExtFixedModeDrag.cpp).
//
// Classes in this file: FixedDropSide, FixedDropPlan, RowBand. Functions:
// GrowFrameArea, SideCatchZones, PlanFixedModeDrop, MakeRowBand,
// ClassifyInBand, ShouldResetRecordForDrag, FitsInFullRow, RowSwapRegion,
// FloatCorner.
//
// Rectangles are screen coordinates unless a name says otherwise. Sides are
// indexed in the order they are tried: top, bottom, left, right.
#ifndef ORVO_GUI_FIXEDMODEDROP_H
#define ORVO_GUI_FIXEDMODEDROP_H

#include <array>
#include <vector>

#include "OuterRowLayout.h"

namespace extdock {

enum FixedDropSideIndex { kDropTop = 0, kDropBottom = 1, kDropLeft = 2, kDropRight = 3, kDropSides = 4 };

// The dock bar ids of the sides, in the order they are tried.
constexpr std::array<unsigned, kDropSides> kDropSideIds = {59419u, 59422u, 59420u, 59421u};
// The side index of a dock bar id, -1 for any other id.
int DropSideOf(unsigned nDockBarId);

// How far a catch zone reaches into the frame past its dock bar, and how far
// around the zone the pointer still counts as over it (half as much again).
constexpr int kCatchInward = 12;
constexpr int kCatchSlack = kCatchInward * 3 / 2;

// One side as the drag step sees it.
struct FixedDropSide {
  bool exists = false;   // the frame has an outer dock bar there
  bool visible = false;  // WS_VISIBLE
  LayRect window;        // the dock bar's window rectangle
};

// The frame's window rectangle grown by twice the border sizes.
LayRect GrowFrameArea(const LayRect& frame, int cxBorder, int cyBorder);

// The zones in which each side catches the pointer (before the slack).
std::array<LayRect, kDropSides> SideCatchZones(const std::array<FixedDropSide, kDropSides>& sides,
                                               const LayRect& frameArea);

// What the step does: float at once, or try the listed sides in order.
// `firstIsPresent` says the first side tried is the one the bar is docked
// at (its own dock bar).
struct FixedDropPlan {
  bool floatAtPointer = false;
  std::vector<int> sides;
  bool firstIsPresent = false;
};
// nPresentSide: the side the bar is docked at, -1 when floating or docked
// elsewhere. Ctrl floats the bar; so does a pointer outside the frame area.
// Sides without a dock bar are never tried.
FixedDropPlan PlanFixedModeDrop(const std::array<FixedDropSide, kDropSides>& sides, const LayRect& frameArea,
                                int nPresentSide, int x, int y, bool bCtrl);

// The band of the bar's row across the dock bar: the row's united window
// rectangle grown by one pixel on both sides across the row, its edge toward
// the frame's border then moved 2 pixels inward (the near edge at the top
// and left, the far edge at the bottom and right).
struct RowBand {
  int nearEdge = 0, farEdge = 0;  // across the row
};
RowBand MakeRowBand(const LayRect& rowUnion, int nSide);
enum class BandPlace { kInside, kBefore, kAfter };
// kInside strictly between the edges; past the near edge (toward larger
// coordinates) the pointer lies after the row, else before it.
BandPlace ClassifyInBand(const RowBand& band, int across);

// Whether a drag that starts moving a toolbar along its row forgets the
// toolbar's remembered place first: it has an order number, does not take a
// whole row, and either no drag used the record yet or (in a horizontal
// dock bar) the preferred rectangle is at least as wide or as tall as the
// dock bar's client area.
bool ShouldResetRecordForDrag(const RowPositionRecord& rec, bool bWholeRow, bool bHorzDock, const LaySize& client);

// A full neighbouring row still takes the bar when the lengths of its bars
// plus the bar's minimal length stay below the dock bar's client length.
bool FitsInFullRow(const std::vector<int>& rowLengths, int barMinLength, int clientLength);

// The region (dock-bar client coordinates) a pointer must leave for the two
// rows to change places: the neighbouring row's united rectangle stretched
// over the dock bar's whole length and shifted across the row by the
// distance between the two rows' far edges, toward the bar's row when the
// neighbour lies before it and away from it when after.
LayRect RowSwapRegion(const LayRect& neighbourUnion, const LayRect& ownUnion, int dockLength, bool bHorz);

// The top-left corner of a bar floated at the pointer: m is the smaller side
// of the bar's gripper rectangle.
void FloatCorner(int x, int y, int m, int* pLeft, int* pTop);

}  // namespace extdock

#endif  // ORVO_GUI_FIXEDMODEDROP_H
