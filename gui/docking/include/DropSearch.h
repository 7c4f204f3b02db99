// Where a dragged resizable bar would go for a pointer position: float,
// dock beside another bar, dock at a side next to the frame's central area
// or at the frame's edge, stay where it is, or (marker look) dock where the
// dock marker under the pointer says. No Windows call here: the drag state
// gathers the rectangles, the windows under the pointer and the bars'
// sizes (ExtDropTarget.cpp) and carries the answer out.
//
// Classes in this file: DropSide, DropTargetBar, DropSearchInput,
// DropSearchResult. Functions: SearchDropTarget, DropKindOfMarker,
// FloatOutline, DockHighlightRect.
//
// Rectangles are screen coordinates; right and bottom edges are excluded.
// Sides are indexed in the order they are tried: top, bottom, left, right.
#ifndef ORVO_GUI_DROPSEARCH_H
#define ORVO_GUI_DROPSEARCH_H

#include <array>
#include <cstdint>

#include "barlayout.h"

namespace extdock {

using orvo_afx::LayRect;
using orvo_afx::LaySize;

// The drop-target kinds.
enum DropKind : int {
  kDropFloat = 0,
  kDropBesideTop = 1,  // 1-4: above, below, left of, right of the target bar
  kDropCentralTop = 5,  // 5-8: at a side next to the central area
  kDropEdgeTop = 9,  // 9-12: at a frame edge (ring 1)
  kDropStay = 13,
  kDropMarkerOuterTop = 14,  // 14-17: outer markers
  kDropMarkerInnerTop = 18,  // 18-21: inner markers over a window
  kDropMarkerBarTop = 22,  // 22-25: inner markers over a bar
  kDropKindLast = 25,
};

// The alignment mask of each side (the bar's dock style is tested against
// it), in the order the sides are tried.
constexpr std::array<std::uint32_t, 4> kDropSideMasks = {0x2800u, 0x8200u, 0x1400u, 0x4100u};

// How deep the strips and bands are.
constexpr int kBesideStrip = 32;   // beside another bar
constexpr int kEdgeInflate = 12;   // the inner area grown by this before the edge bands
constexpr int kEdgeBand = 16;      // frame-edge band
constexpr int kCentralStrip = 12;  // along the central area
constexpr int kSingleBarMaxMin = 64;
constexpr int kMinExtent = 8;

// One side of the frame as the search sees it.
struct DropSide {
  unsigned innermostRing = 0;  // ring of the side's innermost dock bar
  // The two perpendicular sides' dock bars of that same ring hold no bars.
  bool perpendicularRingsEmpty = false;
};

// A bar the dragged bar may dock beside.
struct DropTargetBar {
  bool present = false;
  LayRect rect;         // the rectangle whose strips are tried
  LayRect dockBarRect;  // the window of the target's dock bar
  bool inLibraryDockBar = true;  // docked in one of the library's dock bars (not floating)
  bool floating = false;
  int side = 0;  // the side it is docked at (0-3; a floating bar counts as top)
  LaySize minSize;
  bool acceptsEachOther = true;  // both bars' may-dock answers
  bool isDraggedBar = false;     // the one bar under the pointer is the dragged bar itself
};

struct DropSearchInput {
  int x = 0, y = 0;
  bool ctrl = false;
  bool markerLook = false;  // tracking mode 1

  // The dragged bar.
  bool floating = false;
  std::uint32_t dockStyle = 0;
  LaySize minSize;          // its minimal width and height (raised to 8 here)
  LaySize dockedHorzSize;   // docked at the top or bottom (the height counts)
  LaySize dockedVertSize;   // docked at the left or right (the width counts)
  unsigned ownRing = 0;     // ring of the dock bar holding it
  bool canDockBeside = true;

  // Marker look: the kind of the dock marker under the pointer (0 none),
  // and whether what it docks into still exists and accepts the bar.
  int markerKind = 0;
  bool markerUsable = true;
  // Marker look, docked bar: the pointer is over its own side dock bar.
  bool pointerInOwnDockBar = false;
  // Classic look, floating bar: the pointer is inside its floating frame.
  bool pointerInOwnFrame = false;

  // The first bar under the pointer other than the dragged one.
  DropTargetBar beside;
  // The only bar under the pointer, when exactly one is.
  DropTargetBar single;

  LayRect innerArea;    // inside the inner edges of the four outer dock bars
  LayRect frameWindow;  // the dock site's window
  LayRect centralArea;  // the client area less every bar
  std::array<DropSide, 4> sides;

  // Kind 0's outline: its size, the pointer's offset into it, and the dock
  // site's top-left corner by which the stored outline is shifted.
  LaySize floatSize;
  LaySize floatGrab;
  LaySize siteOrigin;
};

struct DropSearchResult {
  int kind = kDropFloat;
  unsigned ring = 0;
  LayRect rect;
  bool secondOrientation = false;
  enum Target { kNone, kBeside, kSingle } target = kNone;
  bool dockingOff = false;
};

DropSearchResult SearchDropTarget(const DropSearchInput& in);

// The kind of a marker of a direction (0 top, 1 bottom, 2 left, 3 right):
// over a bar, over another window, or at the frame's central area (no
// window); other directions never dock.
int DropKindOfMarker(int nDirection, bool bHasWindow, bool bWindowIsBar);

// Kind 0's outline as stored (shifted by the dock site's corner).
LayRect FloatOutline(const DropSearchInput& in);

// The drop highlight of a lit marker of a direction (0-3) over `base` (the
// window it docks into, or the outer markers' area): half of a bar it docks
// beside, else the dragged bar's docked depth, at least the highlight's
// minimal 30 pixels. False for other directions.
constexpr int kHighlightMin = 30;
bool DockHighlightRect(int nDirection, const LayRect& base, bool bBarTarget, const LaySize& dockedDepth,
                       LayRect* pRect);

}  // namespace extdock

#endif  // ORVO_GUI_DROPSEARCH_H
